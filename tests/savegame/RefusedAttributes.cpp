// An fsetxattr, an fremovexattr, an fchmod and an fgetxattr of this program's own that fail when a
// test asks and otherwise call the C library's: the file functions call the program's, not the
// library's.
#include "RefusedAttributes.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>

namespace {
// Each switch keeps its value until it is set again, so a test that turns one on must turn it off
// before later tests run.
bool TheRefusal = false;
bool TheRemovalRefusal = false;
bool TheModeRefusal = false;
// Empty means that no reading is refused, whatever the device and inode hold.
std::string TheUnreadable;
dev_t TheUnreadableDevice = 0;
ino_t TheUnreadableInode = 0;

template <typename TFunction> TFunction* Library(const char* Name)
{
    // RTLD_NEXT searches only the objects loaded after this one; a default lookup could return the
    // program's own function, which would then call itself without end.
    return reinterpret_cast<TFunction*>(dlsym(RTLD_NEXT, Name));
}
} // namespace

void RefusedAttributes::Refuse(bool Refused)
{
    TheRefusal = Refused;
}

void RefusedAttributes::RefuseRemoval(bool Refused)
{
    TheRemovalRefusal = Refused;
}

void RefusedAttributes::RefuseModeChange(bool Refused)
{
    TheModeRefusal = Refused;
}

void RefusedAttributes::RefuseReading(const std::string& Name, dev_t Device, ino_t Inode)
{
    TheUnreadable = Name;
    TheUnreadableDevice = Device;
    TheUnreadableInode = Inode;
}

extern "C" ssize_t fgetxattr(int Fd, const char* Name, void* Value, size_t Size) noexcept
{
    struct stat Status
    {
    };
    // Device and inode identify the file, so a hard link to it is refused too, while a new file
    // renamed over its name is not. If fstat fails, the library's call reports the error.
    if (!TheUnreadable.empty() && TheUnreadable == Name && fstat(Fd, &Status) == 0 &&
        Status.st_dev == TheUnreadableDevice && Status.st_ino == TheUnreadableInode) {
        errno = EIO;
        return -1;
    }
    // Looked up once, at the first call that goes through.
    static const auto Get = Library<ssize_t(int, const char*, void*, size_t)>("fgetxattr");
    return Get(Fd, Name, Value, Size);
}

extern "C" int fsetxattr(int Fd, const char* Name, const void* Value, size_t Size, int Flags)
{
    if (TheRefusal) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto Set = Library<int(int, const char*, const void*, size_t, int)>("fsetxattr");
    return Set(Fd, Name, Value, Size, Flags);
}

extern "C" int fremovexattr(int Fd, const char* Name)
{
    if (TheRemovalRefusal) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto Remove = Library<int(int, const char*)>("fremovexattr");
    return Remove(Fd, Name);
}

extern "C" int fchmod(int Fd, mode_t Mode)
{
    // Only changes through a descriptor come here; a chmod by path still works.
    if (TheModeRefusal) {
        errno = EPERM;
        return -1;
    }
    static const auto Change = Library<int(int, mode_t)>("fchmod");
    return Change(Fd, Mode);
}
