// Whole-file reading and the careful replacement of a file, on POSIX systems.
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/FileErrors.h"
#include "platform/SysUtils.h"

namespace fs = std::filesystem;

namespace {

struct TCloser
{
    void operator()(std::FILE* File) const noexcept { std::fclose(File); }
};
using TFile = std::unique_ptr<std::FILE, TCloser>;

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

// The existing file opened for writing, and for reading too where the player may read it. Its
// refusal is the save's refusal: a file the player may not write is not replaced either.
TDescriptor OpenExisting(const fs::path& Target, const std::string& FileName)
{
    // Not blocking, so that a pipe without a reader is refused rather than waited for.
    constexpr int Flags = O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    TDescriptor File(open(Target.c_str(), O_RDWR | Flags));
    if (!File && errno == EACCES)
        File = TDescriptor(open(Target.c_str(), O_WRONLY | Flags));
    if (!File)
        FileErrors::OpenForWritingFailed(FileName, errno);
    fcntl(File.Get(), F_SETFL, fcntl(File.Get(), F_GETFL) & ~O_NONBLOCK);
    return File;
}

bool WriteAll(int Fd, std::string_view Bytes)
{
    while (!Bytes.empty()) {
        const ssize_t Written = write(Fd, Bytes.data(), Bytes.size());
        if (Written < 0 && errno == EINTR)
            continue;
        if (Written <= 0)
            return false;
        Bytes.remove_prefix(static_cast<std::size_t>(Written));
    }
    return true;
}

bool Synced(int Fd)
{
    if (fsync(Fd) == 0)
        return true;
    // A file system that cannot sync still holds the data the system has accepted.
    return errno == EINVAL || errno == ENOTSUP;
}

// The bytes of an open file from its start, or nothing when it cannot be read (a file the
// player may write but not read).
std::optional<std::string> ReadAll(int Fd)
{
    std::string Bytes;
    char Buffer[1 << 14];
    for (;;) {
        const ssize_t Got = pread(Fd, Buffer, sizeof Buffer, static_cast<off_t>(Bytes.size()));
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            return std::nullopt;
        if (Got == 0)
            return Bytes;
        Bytes.append(Buffer, static_cast<std::size_t>(Got));
    }
}

// Bytes written over the file from its start, and the file then cut to their length.
bool Overwrite(int Fd, std::string_view Bytes)
{
    return lseek(Fd, 0, SEEK_SET) == 0 && WriteAll(Fd, Bytes) &&
           ftruncate(Fd, static_cast<off_t>(Bytes.size())) == 0 && Synced(Fd);
}

// Writing in place, for a folder that takes no new file while the file itself may be written.
// The old bytes are kept in memory, and a failed write puts them back. The new bytes go over the
// old ones from the start and the file is cut to length only after them, so that the old bytes
// fit again in the space the file already had. A file the player may not read has nothing kept:
// a failed write leaves it cut short, as a plain "create or truncate" save would. A power cut in
// the middle may leave a mixture of the two games; this is the one way a save may damage the
// saved game, and it is taken only where the folder leaves no other way.
void WriteInPlace(int Fd, const std::string& FileName, std::string_view Bytes)
{
    const std::optional<std::string> Kept = ReadAll(Fd);
    if (Overwrite(Fd, Bytes))
        return;
    const int ErrorCode = errno;
    if (Kept)
        Overwrite(Fd, *Kept);
    FileErrors::WriteFailed(FileName, ErrorCode);
}

// A pipe or a device is written as it is: there is nothing to replace and nothing to keep.
void WriteSpecial(int Fd, const std::string& FileName, std::string_view Bytes)
{
    if (!WriteAll(Fd, Bytes) || !Synced(Fd))
        FileErrors::WriteFailed(FileName, errno);
}

// Removes the temporary file unless the rename has made it the target.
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

// A new file beside Target, opened for writing, that did not exist before: two saves at once,
// from two copies of the program, never write into the same temporary. Gives no file, with errno
// set, when the folder refuses it.
TDescriptor CreateTemporary(const fs::path& Target, fs::path& Name)
{
    static unsigned long long Counter = 0;
    const auto Clock = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    constexpr int Attempts = 100;
    for (int Attempt = 0;; ++Attempt) {
        const unsigned long long Unique = Clock * 1000003ull + ++Counter;
        char Suffix[32];
        std::snprintf(Suffix, sizeof Suffix, ".%016llx.tmp", Unique);
        const fs::path Candidate =
            Target.parent_path() / Target.filename().string().insert(0, 1, '.').append(Suffix);
        TDescriptor File(open(Candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (File) {
            Name = Candidate;
            return File;
        }
        if (errno != EEXIST || Attempt + 1 == Attempts)
            return File;
    }
}

// The new file takes the old one's place and so its owner, group and permission bits: a save
// kept private or shared with a group stays so. Only root may give a file to another owner, and
// a player may keep the group only if he belongs to it; what the system refuses stays as a new
// file has it.
void TakeOwnerAndMode(int Fd, const struct stat& Old)
{
    [[maybe_unused]] const bool OwnerKept = fchown(Fd, Old.st_uid, Old.st_gid) == 0 ||
                                            fchown(Fd, static_cast<uid_t>(-1), Old.st_gid) == 0;
    // After the owner, whose change clears the set-user-ID and set-group-ID bits.
    [[maybe_unused]] const bool ModeKept = fchmod(Fd, Old.st_mode & 07777) == 0;
}

// The rename lives in the folder: until the folder reaches the disk, a power cut may bring back
// the old file (never a damaged one). A folder that cannot be opened (one the player may write in
// but not list) or whose file system cannot sync it is left as it is.
void SyncFolder(const fs::path& Target, const std::string& FileName)
{
    const fs::path Folder = Target.has_parent_path() ? Target.parent_path() : fs::path(".");
    const TDescriptor File(open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (File && !Synced(File.Get()))
        FileErrors::WriteFailed(FileName, errno);
}

} // namespace

std::string ReadFileBytes(const std::string& FileName)
{
    std::error_code Ignored;
    // A folder opens for reading on POSIX systems and fails only at the first read; it is
    // reported as what it is, a name that cannot be opened as a file.
    if (fs::is_directory(FileName, Ignored))
        FileErrors::OpenFailed(FileName, EISDIR);
    errno = 0;
    const TFile File(std::fopen(FileName.c_str(), "rb"));
    if (!File)
        FileErrors::OpenFailed(FileName, errno);
    std::string Bytes;
    char Buffer[1 << 14];
    for (;;) {
        const std::size_t Got = std::fread(Buffer, 1, sizeof Buffer, File.get());
        if (Got < sizeof Buffer && std::ferror(File.get()))
            FileErrors::ReadFailed(FileName, errno);
        Bytes.append(Buffer, Got);
        if (Got < sizeof Buffer)
            return Bytes;
    }
}

void WriteFileAtomically(const std::string& FileName, std::string_view Bytes)
{
    const fs::path Target = FinalTarget(FileName);
    struct stat Old
    {
    };
    const bool Exists = stat(Target.c_str(), &Old) == 0;
    if (Exists && S_ISDIR(Old.st_mode))
        FileErrors::WriteFailed(FileName, EISDIR);
    TDescriptor Existing;
    if (Exists) {
        Existing = OpenExisting(Target, FileName);
        if (!S_ISREG(Old.st_mode))
            return WriteSpecial(Existing.Get(), FileName, Bytes);
    }
    // The guard is declared before the file, so that the file is closed before it is removed.
    TTemporary Temporary;
    TDescriptor File = CreateTemporary(Target, Temporary.Name);
    if (!File) {
        const int ErrorCode = errno;
        if (Existing && (ErrorCode == EACCES || ErrorCode == EPERM))
            return WriteInPlace(Existing.Get(), FileName, Bytes);
        FileErrors::OpenForWritingFailed(FileName, ErrorCode);
    }
    Existing = TDescriptor();
    if (Exists)
        TakeOwnerAndMode(File.Get(), Old);
    if (!WriteAll(File.Get(), Bytes))
        FileErrors::WriteFailed(FileName, errno);
    // A write by anyone but root clears the set-user-ID and set-group-ID bits, so they are given
    // again once the bytes are in (the other bits were set before, and kept a private save so).
    if (Exists && (Old.st_mode & (S_ISUID | S_ISGID)) != 0)
        (void)fchmod(File.Get(), Old.st_mode & 07777);
    if (!Synced(File.Get()))
        FileErrors::WriteFailed(FileName, errno);
    if (close(File.Release()) != 0)
        FileErrors::WriteFailed(FileName, errno);
    std::error_code Error;
    fs::rename(Temporary.Name, Target, Error);
    if (Error)
        FileErrors::WriteFailed(FileName, Error.default_error_condition().value());
    Temporary.Kept = true;
    SyncFolder(Target, FileName);
}
