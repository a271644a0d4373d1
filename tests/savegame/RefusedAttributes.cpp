// An fsetxattr, an fremovexattr and an fchmod of this program's own that fail when a test asks
// and otherwise call the C library's: the file functions call the program's, not the library's.
#include "RefusedAttributes.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>

namespace {
bool TheRefusal = false;
bool TheRemovalRefusal = false;
bool TheModeRefusal = false;

template <typename TFunction> TFunction* Library(const char* Name)
{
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
    if (TheModeRefusal) {
        errno = EPERM;
        return -1;
    }
    static const auto Change = Library<int(int, mode_t)>("fchmod");
    return Change(Fd, Mode);
}
