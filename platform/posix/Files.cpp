// Reading a file and the careful replacement of a file, on POSIX systems.
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/FileErrors.h"
#include "platform/SysUtils.h"
#include "platform/TemporaryFiles.h"

namespace fs = std::filesystem;

namespace {

// A file descriptor, closed with its owner.
class TDescriptor
{
public:
    explicit TDescriptor(int Fd = -1) : FFd(Fd) {}
    TDescriptor(TDescriptor&& Other) noexcept : FFd(std::exchange(Other.FFd, -1)) {}
    TDescriptor& operator=(TDescriptor&& Other) noexcept
    {
        std::swap(FFd, Other.FFd);
        return *this;
    }
    ~TDescriptor()
    {
        if (FFd >= 0)
            close(FFd);
    }
    int Get() const { return FFd; }
    explicit operator bool() const { return FFd >= 0; }
    int Release() { return std::exchange(FFd, -1); }

private:
    int FFd;
};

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

// Opens a regular file without ever waiting: a pipe would wait for a writer or a reader, and a
// device may do anything on opening, so what the name stands for is looked at before it is opened
// and again, through the descriptor, after (it may have changed in between). Gives the file and
// its status; an open that fails throws What with the system's reason.
TDescriptor OpenRegular(const char* What, const std::string& FileName, const fs::path& Name,
                        int Access, struct stat& Status)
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

fs::path FolderOf(const fs::path& Target)
{
    return Target.has_parent_path() ? Target.parent_path() : fs::path(".");
}

// Writes all of Bytes at Offset on; gives how many were written before a failure (errno set).
bool WriteAt(int Fd, std::string_view Bytes, off_t Offset, std::size_t& Written)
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

bool WriteAll(int Fd, std::string_view Bytes)
{
    std::size_t Written = 0;
    return WriteAt(Fd, Bytes, 0, Written);
}

bool Synced(int Fd)
{
    if (fsync(Fd) == 0)
        return true;
    // A file system that cannot sync still holds the data the system has accepted.
    return errno == EINVAL || errno == ENOTSUP;
}

// Up to Limit bytes of an open file from its start, or nothing when it cannot be read (a file
// the player may write but not read).
std::optional<std::string> ReadStart(int Fd, std::size_t Limit)
{
    std::string Bytes;
    char Buffer[ReadPieceSize];
    while (Bytes.size() < Limit) {
        const std::size_t Wanted = std::min(sizeof Buffer, Limit - Bytes.size());
        const ssize_t Got = pread(Fd, Buffer, Wanted, static_cast<off_t>(Bytes.size()));
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            return std::nullopt;
        if (Got == 0)
            break;
        Bytes.append(Buffer, static_cast<std::size_t>(Got));
    }
    return Bytes;
}

// Writing in place, where the new file cannot take the old one's place. The new bytes go over
// the old ones from the start and the file is cut to their length only after them, so a failed
// write has touched only the bytes it covered: those are kept in memory beforehand and put back,
// and the old length with them; the old bytes fit again in the space the file already had, also
// under a file size limit. All of a file of a save's size is kept, so that even a failed flush
// after the cut is undone; of a larger file (no save of this game), only what the write covers.
// A file the player may not read has nothing kept: a failed write leaves it cut short, as a
// plain "create or truncate" save would. A power cut in the middle may leave a mixture of the two
// games; this is the one way a save may damage the saved game, and it is taken only where no
// other way is left.
void WriteInPlace(int Fd, const struct stat& Old, const std::string& FileName,
                  std::string_view Bytes)
{
    constexpr std::size_t KeptWhole = 1 << 20;
    const auto OldSize = static_cast<std::size_t>(Old.st_size);
    const std::optional<std::string> Kept =
        ReadStart(Fd, OldSize <= KeptWhole ? OldSize : Bytes.size());
    std::size_t Written = 0;
    bool Cut = false;
    if (WriteAt(Fd, Bytes, 0, Written)) {
        Cut = ftruncate(Fd, static_cast<off_t>(Bytes.size())) == 0;
        if (Cut && Synced(Fd))
            return;
    }
    const int ErrorCode = errno;
    if (Kept) {
        const std::size_t Touched = Cut ? Kept->size() : std::min(Written, Kept->size());
        std::size_t Restored = 0;
        WriteAt(Fd, std::string_view(*Kept).substr(0, Touched), 0, Restored);
        if (!Cut || Kept->size() == OldSize) {
            [[maybe_unused]] const bool Length = ftruncate(Fd, Old.st_size) == 0;
        }
        Synced(Fd);
    }
    FileErrors::WriteFailed(FileName, ErrorCode);
}

// Removes a named temporary file unless the rename has made it the target.
struct TTemporary
{
    fs::path Name;
    bool Kept = false;
    ~TTemporary()
    {
        std::error_code Ignored;
        if (!Kept && !Name.empty())
            fs::remove(Name, Ignored);
    }
};

// A file that the system can make without a name, to be named only when it is complete: a save
// killed before that leaves nothing behind. Naming it later goes through /proc, without which
// the file could not be named at all, so it is used only where /proc is there.
bool CanNameUnnamedFiles()
{
    static const bool Can = access("/proc/self/fd", X_OK) == 0;
    return Can;
}

// The new file in Folder: unnamed where the system can, else under a temporary name (Name) that
// did not exist before, so that two saves at once never write into the same file. Gives no file,
// with errno set, when the folder refuses it.
TDescriptor CreateNewFile(const fs::path& Folder, fs::path& Name)
{
#ifdef O_TMPFILE
    if (CanNameUnnamedFiles()) {
        TDescriptor File(open(Folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        // A file system or a system without unnamed files says so; every other refusal is the
        // folder's, which a named file would meet too.
        if (File || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return File;
    }
#endif
    constexpr int Attempts = 100;
    for (int Attempt = 0;; ++Attempt) {
        const fs::path Candidate =
            Folder / TemporaryFiles::Name(TemporaryFiles::NextUnique(getpid()));
        TDescriptor File(open(Candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (File) {
            Name = Candidate;
            return File;
        }
        if (errno != EEXIST || Attempt + 1 == Attempts)
            return File;
    }
}

// Gives the unnamed new file a temporary name in Folder, just before the rename. False, with
// errno set, when it cannot be named.
bool GiveName(int Fd, const fs::path& Folder, fs::path& Name)
{
    const std::string Self = "/proc/self/fd/" + std::to_string(Fd);
    constexpr int Attempts = 100;
    for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
        const fs::path Candidate =
            Folder / TemporaryFiles::Name(TemporaryFiles::NextUnique(getpid()));
        if (linkat(AT_FDCWD, Self.c_str(), AT_FDCWD, Candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            Name = Candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The extended attributes that decide who may do what with a file: the access control lists
// (POSIX and NFSv4) and the labels of the security modules. A folder's default list is not a
// file's.
bool CarriesAccess(const std::string& Name)
{
    if (Name.rfind("system.", 0) == 0)
        return Name != "system.posix_acl_default";
    return Name == "security.selinux" || Name == "security.SMACK64";
}

std::vector<std::string> AttributeNames(int Fd)
{
    std::vector<std::string> Names;
    const ssize_t Size = flistxattr(Fd, nullptr, 0);
    if (Size <= 0)
        return Names;
    std::string List(static_cast<std::size_t>(Size), '\0');
    const ssize_t Got = flistxattr(Fd, List.data(), List.size());
    for (std::size_t At = 0; Got > 0 && At < static_cast<std::size_t>(Got);) {
        Names.emplace_back(List.c_str() + At);
        At += Names.back().size() + 1;
    }
    return Names;
}

std::optional<std::string> Attribute(int Fd, const std::string& Name)
{
    const ssize_t Size = fgetxattr(Fd, Name.c_str(), nullptr, 0);
    if (Size < 0)
        return std::nullopt;
    std::string Value(static_cast<std::size_t>(Size), '\0');
    const ssize_t Got = fgetxattr(Fd, Name.c_str(), Value.data(), Value.size());
    if (Got < 0)
        return std::nullopt;
    Value.resize(static_cast<std::size_t>(Got));
    return Value;
}

// The access attributes of the old file on the new one, exactly: each copied where it differs,
// and those the new file has of its own (a list inherited from the folder's default) removed.
// The player's own attributes (user.*) go along where the system lets them, as a courtesy.
bool TakeAttributes(int New, int Old)
{
    const std::vector<std::string> OldNames = AttributeNames(Old);
    for (const std::string& Name : OldNames) {
        const bool Access = CarriesAccess(Name);
        if (!Access && Name.rfind("user.", 0) != 0)
            continue;
        const std::optional<std::string> Value = Attribute(Old, Name);
        if (!Value) {
            if (Access)
                return false;
            continue;
        }
        if (Attribute(New, Name) == Value)
            continue;
        const bool Set = fsetxattr(New, Name.c_str(), Value->data(), Value->size(), 0) == 0;
        if (!Set && Access)
            return false;
    }
    for (const std::string& Name : AttributeNames(New))
        if (CarriesAccess(Name) && !Attribute(Old, Name) && fremovexattr(New, Name.c_str()) != 0)
            return false;
    return true;
}

// The new file takes the old one's place and so all of its access: owner, group, permission bits
// and the access attributes. Only root may give a file to another owner, and a player may keep
// the group only if he belongs to it; false when anything cannot be given exactly, for then the
// new file would let others do more, or the owner less, than the old one did. What the new file
// has already is not set again: a file system that takes no owners or bits at all (a FAT stick)
// gives every file the same, and refuses to be asked.
bool TakeAccess(int New, int Old, const struct stat& Status)
{
    struct stat Given
    {
    };
    const auto Same = [&](bool Mode) {
        return fstat(New, &Given) == 0 && Given.st_uid == Status.st_uid &&
               Given.st_gid == Status.st_gid &&
               (!Mode || (Given.st_mode & 07777) == (Status.st_mode & 07777));
    };
    if (!Same(false) && fchown(New, Status.st_uid, Status.st_gid) != 0)
        return false;
    if (!TakeAttributes(New, Old))
        return false;
    // After the owner, whose change clears the set-user-ID and set-group-ID bits, and after the
    // access list, which sets the bits from its entries.
    if (!Same(true) && fchmod(New, Status.st_mode & 07777) != 0)
        return false;
    return Same(true);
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

// Temporaries of the game's own pattern that a save killed long ago left in Folder. One written
// now is never that old; what cannot be removed stays.
void RemoveLeftovers(const fs::path& Folder)
{
    DIR* Listing = opendir(Folder.c_str());
    if (!Listing)
        return;
    const auto Now = std::chrono::system_clock::now();
    while (const dirent* Entry = readdir(Listing)) {
        if (!TemporaryFiles::IsTemporary(Entry->d_name))
            continue;
        struct stat Status
        {
        };
        if (fstatat(dirfd(Listing), Entry->d_name, &Status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(Status.st_mode))
            continue;
        const auto Changed = std::chrono::system_clock::from_time_t(Status.st_mtime);
        if (Now - Changed >= TemporaryFiles::LeftoverAge)
            unlinkat(dirfd(Listing), Entry->d_name, 0);
    }
    closedir(Listing);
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
    if (!WriteAll(File.Get(), Bytes) || !Synced(File.Get()))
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
