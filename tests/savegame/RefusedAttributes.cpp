// An fsetxattr of this program's own that fails when a test asks and otherwise calls the C
// library's: the file functions call the program's, not the library's.
#include "RefusedAttributes.h"

#include <dlfcn.h>
#include <sys/xattr.h>

#include <cerrno>

namespace {
bool TheRefusal = false;
} // namespace

void RefusedAttributes::Refuse(bool Refused)
{
    TheRefusal = Refused;
}

extern "C" int fsetxattr(int Fd, const char* Name, const void* Value, size_t Size, int Flags)
{
    if (TheRefusal) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto Library =
        reinterpret_cast<int (*)(int, const char*, const void*, size_t, int)>(
            dlsym(RTLD_NEXT, "fsetxattr"));
    return Library(Fd, Name, Value, Size, Flags);
}
