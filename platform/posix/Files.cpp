// Reading a file and the careful replacement of a file, on POSIX systems.
#include "platform/Files.h"

#include <fcntl.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/FileErrors.h"
#include "platform/posix/FileParts.h"

namespace fs = std::filesystem;
using namespace PosixFiles;

namespace {

// A write beyond the process's file size limit (ulimit -f) would end the game with SIGXFSZ;
// ignored, the write fails with EFBIG instead, which is reported as a full disk is. The game
// never wants that signal; it is set at each save, whatever changed it since.
void IgnoreFileSizeSignal()
{
    signal(SIGXFSZ, SIG_IGN);
}

// The file a name stands for once every symbolic link on the way is followed. The link is the
// player's way of keeping the save elsewhere: it stays, and the file it points to is written, as
// opening the name for writing would do. A dangling link gives the name it points to, which the
// save then creates. A relative link counts from the folder that holds it.
fs::path FinalTarget(const std::string& FileName)
{
    // As many links as the system follows in one open, so that a loop fails as that open does.
    constexpr int MaxLinks = 40;
    fs::path Name(FileName);
    for (int Links = 0;; ++Links) {
        std::error_code Error;
        if (!fs::is_symlink(Name, Error))
            return Name;
        if (Links == MaxLinks)
            FileErrors::OpenForWritingFailed(FileName, ELOOP);
        const fs::path Link = fs::read_symlink(Name, Error);
        if (Error)
            FileErrors::OpenForWritingFailed(FileName, Error.value());
        Name = Link.is_absolute() ? Link : Name.parent_path() / Link;
    }
}

bool WriteAll(int Fd, std::string_view Bytes)
{
    std::size_t Written = 0;
    return WriteAt(Fd, Bytes, 0, Written);
}

// The rename lives in the folder: until the folder reaches the disk, a power cut may bring back
// the old file (never a damaged one). A folder that cannot be opened (one the player may write in
// but not list) or whose file system cannot sync it is left as it is.
void SyncFolder(const fs::path& Folder, const std::string& FileName)
{
    const TDescriptor File(open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (File && !Synced(File.Get()))
        FileErrors::WriteFailed(FileName, errno);
}

} // namespace

void ReadFileInPieces(const std::string& FileName,
                      const std::function<bool(std::string_view Piece)>& Take)
{
    struct stat Status
    {
    };
    const TDescriptor File =
        OpenRegular(FileErrors::Opening, FileName, fs::path(FileName), O_RDONLY, Status);
    char Buffer[ReadPieceSize];
    for (;;) {
        const ssize_t Got = read(File.Get(), Buffer, sizeof Buffer);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            FileErrors::ReadFailed(FileName, errno);
        if (Got == 0 || !Take(std::string_view(Buffer, static_cast<std::size_t>(Got))))
            return;
    }
}

void WriteFileAtomically(const std::string& FileName, std::string_view Bytes)
{
    IgnoreFileSizeSignal();
    const fs::path Target = FinalTarget(FileName);
    const fs::path Folder = FolderOf(Target);
    struct stat Old
    {
    };
    TDescriptor Existing;
    if (stat(Target.c_str(), &Old) == 0) {
        if (S_ISDIR(Old.st_mode))
            FileErrors::WriteFailed(FileName, EISDIR);
        Existing = OpenRegular(FileErrors::OpeningForWriting, FileName, Target, O_RDWR, Old);
    }
    // The guard is declared before the file, so that the file is closed before it is removed.
    TTemporary Temporary;
    TDescriptor File = CreateNewFile(Folder, Temporary.Name);
    if (!File) {
        const int ErrorCode = errno;
        if (Existing && (ErrorCode == EACCES || ErrorCode == EPERM))
            return WriteInPlace(Existing.Get(), Old, FileName, Bytes);
        FileErrors::OpenForWritingFailed(FileName, ErrorCode);
    }
    if (Existing && !TakeAccess(File.Get(), Existing.Get(), Old)) {
        File = TDescriptor();
        return WriteInPlace(Existing.Get(), Old, FileName, Bytes);
    }
    if (!WriteAll(File.Get(), Bytes))
        FileErrors::WriteFailed(FileName, errno);
    // A write by anyone but root clears the set-user-ID and set-group-ID bits, so they are given
    // again once the bytes are in (the other bits were set before, and kept a private save so).
    if (Existing && (Old.st_mode & (S_ISUID | S_ISGID)) != 0)
        (void)fchmod(File.Get(), Old.st_mode & 07777);
    if (!Synced(File.Get()))
        FileErrors::WriteFailed(FileName, errno);
    if (Temporary.Name.empty() && !GiveName(File.Get(), Folder, Temporary.Name))
        FileErrors::WriteFailed(FileName, errno);
    if (close(File.Release()) != 0)
        FileErrors::WriteFailed(FileName, errno);
    if (rename(Temporary.Name.c_str(), Target.c_str()) != 0) {
        const int ErrorCode = errno;
        // A file that is a mount point of its own (a container's volume, EBUSY), one of another
        // owner in a sticky folder (EPERM) and a folder that spans file systems (EXDEV) keep their
        // place; the file itself may still be written.
        if (Existing && (ErrorCode == EBUSY || ErrorCode == EPERM || ErrorCode == EXDEV)) {
            std::error_code Ignored;
            fs::remove(std::exchange(Temporary.Name, {}), Ignored);
            return WriteInPlace(Existing.Get(), Old, FileName, Bytes);
        }
        FileErrors::WriteFailed(FileName, ErrorCode);
    }
    Temporary.Kept = true;
    Existing = TDescriptor();
    SyncFolder(Folder, FileName);
    RemoveLeftovers(Folder);
}
