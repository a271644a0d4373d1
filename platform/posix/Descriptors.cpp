// Descriptors of regular files on POSIX systems: opened without waiting, and written whole.
#include "platform/posix/FileParts.h"

#include <fcntl.h>

#include "platform/FileErrors.h"
#include "platform/SysUtils.h"

namespace fs = std::filesystem;

namespace {

FileErrors::TNotAFile KindOf(mode_t Mode)
{
    if (S_ISFIFO(Mode))
        return FileErrors::TNotAFile::Pipe;
    if (S_ISSOCK(Mode))
        return FileErrors::TNotAFile::Socket;
    if (S_ISCHR(Mode) || S_ISBLK(Mode))
        return FileErrors::TNotAFile::Device;
    return FileErrors::TNotAFile::Other;
}

// Refuses what stands under a name unless it is a regular file; a folder is reported as the
// system's own error, as What's other failures are.
void CheckRegular(const char* What, const std::string& FileName, mode_t Mode)
{
    if (S_ISDIR(Mode))
        throw EFOpenError(FileErrors::Report(What, FileName, SysErrorMessage(EISDIR)));
    if (!S_ISREG(Mode))
        FileErrors::NotAFile(What, FileName, KindOf(Mode));
}

} // namespace

PosixFiles::TDescriptor PosixFiles::OpenRegular(const char* What, const std::string& FileName,
                                                const fs::path& Name, int Access,
                                                struct stat& Status)
{
    if (stat(Name.c_str(), &Status) == 0)
        CheckRegular(What, FileName, Status.st_mode);
    TDescriptor File(open(Name.c_str(), Access | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    // A file the player may write but not read is opened for writing alone.
    if (!File && errno == EACCES && Access == O_RDWR)
        File = TDescriptor(open(Name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!File)
        throw EFOpenError(FileErrors::Report(What, FileName, SysErrorMessage(errno)));
    if (fstat(File.Get(), &Status) != 0)
        throw EFOpenError(FileErrors::Report(What, FileName, SysErrorMessage(errno)));
    CheckRegular(What, FileName, Status.st_mode);
    fcntl(File.Get(), F_SETFL, fcntl(File.Get(), F_GETFL) & ~O_NONBLOCK);
    return File;
}

bool PosixFiles::WriteAt(int Fd, std::string_view Bytes, off_t Offset, std::size_t& Written)
{
    Written = 0;
    while (Written < Bytes.size()) {
        const ssize_t Got = pwrite(Fd, Bytes.data() + Written, Bytes.size() - Written,
                                   Offset + static_cast<off_t>(Written));
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got <= 0) {
            if (Got == 0)
                errno = ENOSPC;
            return false;
        }
        Written += static_cast<std::size_t>(Got);
    }
    return true;
}
