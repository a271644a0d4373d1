// The extended attributes of files, which the POSIX file functions carry from an old file to its
// replacement, on the web build's file systems: the page's storage and memory have none, and the
// C library that Emscripten brings has no such calls, so each says that attributes are not
// supported here, as a file system without them does.
#include <sys/types.h>

#include <cerrno>
#include <cstddef>

extern "C" {

ssize_t flistxattr(int, char*, std::size_t)
{
    errno = ENOTSUP;
    return -1;
}

ssize_t fgetxattr(int, const char*, void*, std::size_t)
{
    errno = ENOTSUP;
    return -1;
}

int fsetxattr(int, const char*, const void*, std::size_t, int)
{
    errno = ENOTSUP;
    return -1;
}

int fremovexattr(int, const char*)
{
    errno = ENOTSUP;
    return -1;
}
}
