// An open, a read and a rename of this program's own that fail when a test asks and otherwise
// call the C library's: the file functions call the program's, not the library's.
// The checked variants of the library's own would stand in the way of an open of the program's.
#undef _FORTIFY_SOURCE
#include "RefusedCalls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

namespace {
bool TheUnnamedRefusal = false;
int TheUnnamedRefused = 0;

int TheReadError = 0;
int TheReadsLeft = 0;
int TheFailedReadsLeft = 0;

int TheRenameError = 0;
std::vector<std::string> TheRenamed;

template <typename TFunction> TFunction* Library(const char* Name)
{
    return reinterpret_cast<TFunction*>(dlsym(RTLD_NEXT, Name));
}

bool IsRegularFile(int Fd)
{
    struct stat Status
    {
    };
    return fstat(Fd, &Status) == 0 && S_ISREG(Status.st_mode);
}
} // namespace

void RefusedCalls::RefuseUnnamedFiles(bool Refused)
{
    TheUnnamedRefusal = Refused;
    TheUnnamedRefused = 0;
}

int RefusedCalls::UnnamedFilesRefused()
{
    return TheUnnamedRefused;
}

void RefusedCalls::FailReads(int Error, int After, int Times)
{
    TheReadError = Error;
    TheReadsLeft = After;
    TheFailedReadsLeft = Times;
}

void RefusedCalls::FailRenames(int Error)
{
    TheRenameError = Error;
    TheRenamed.clear();
}

std::vector<std::string> RefusedCalls::Renamed()
{
    return TheRenamed;
}

extern "C" int open(const char* Path, int Flags, ...)
{
    mode_t Mode = 0;
    if ((Flags & O_CREAT) != 0 || (Flags & O_TMPFILE) == O_TMPFILE) {
        va_list Arguments;
        va_start(Arguments, Flags);
        Mode = static_cast<mode_t>(va_arg(Arguments, int));
        va_end(Arguments);
    }
    if (TheUnnamedRefusal && (Flags & O_TMPFILE) == O_TMPFILE) {
        ++TheUnnamedRefused;
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto Open = Library<int(const char*, int, ...)>("open");
    return Open(Path, Flags, Mode);
}

extern "C" ssize_t read(int Fd, void* Buffer, size_t Size)
{
    if (TheFailedReadsLeft > 0 && IsRegularFile(Fd)) {
        if (TheReadsLeft > 0) {
            --TheReadsLeft;
        } else {
            --TheFailedReadsLeft;
            errno = TheReadError;
            return -1;
        }
    }
    static const auto Read = Library<ssize_t(int, void*, size_t)>("read");
    return Read(Fd, Buffer, Size);
}

extern "C" int rename(const char* From, const char* To) noexcept
{
    TheRenamed.emplace_back(From);
    if (TheRenameError != 0) {
        errno = TheRenameError;
        return -1;
    }
    static const auto Rename = Library<int(const char*, const char*)>("rename");
    return Rename(From, To);
}
