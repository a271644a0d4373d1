// The parts of the POSIX file functions, as they use each other: the descriptor of an open file
// and what each of the files beside this one gives.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace PosixFiles {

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

// The folder that holds Target, where its temporary is written.
inline std::filesystem::path FolderOf(const std::filesystem::path& Target)
{
    return Target.has_parent_path() ? Target.parent_path() : std::filesystem::path(".");
}

inline bool Synced(int Fd)
{
    if (fsync(Fd) == 0)
        return true;
    // A file system that cannot sync still holds the data the system has accepted.
    return errno == EINVAL || errno == ENOTSUP;
}

// Descriptors.cpp

// Opens a regular file without ever waiting: a pipe would wait for a writer or a reader, and a
// device may do anything on opening, so what the name stands for is looked at before it is opened
// and again, through the descriptor, after (it may have changed in between). Gives the file and
// its status; an open that fails throws What with the system's reason.
TDescriptor OpenRegular(const char* What, const std::string& FileName,
                        const std::filesystem::path& Name, int Access, struct stat& Status);

// Writes all of Bytes at Offset on; gives how many were written before a failure (errno set).
bool WriteAt(int Fd, std::string_view Bytes, off_t Offset, std::size_t& Written);

// InPlace.cpp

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
                  std::string_view Bytes);

// Access.cpp

// The new file takes the old one's place and so all of its access: owner, group, permission bits
// and the access attributes. Only root may give a file to another owner, and a player may keep
// the group only if he belongs to it; false when anything cannot be given exactly, for then the
// new file would let others do more, or the owner less, than the old one did. What the new file
// has already is not set again: a file system that takes no owners or bits at all (a FAT stick)
// gives every file the same, and refuses to be asked.
bool TakeAccess(int New, int Old, const struct stat& Status);

// Temporaries.cpp

// Removes a named temporary file unless the rename has made it the target.
struct TTemporary
{
    std::filesystem::path Name;
    bool Kept = false;
    ~TTemporary()
    {
        std::error_code Ignored;
        if (!Kept && !Name.empty())
            std::filesystem::remove(Name, Ignored);
    }
};

// The new file in Folder: unnamed where the system can, else under a temporary name (Name) that
// did not exist before, so that two saves at once never write into the same file. Gives no file,
// with errno set, when the folder refuses it.
TDescriptor CreateNewFile(const std::filesystem::path& Folder, std::filesystem::path& Name);

// Gives the unnamed new file a temporary name in Folder, just before the rename. False, with
// errno set, when it cannot be named.
bool GiveName(int Fd, const std::filesystem::path& Folder, std::filesystem::path& Name);

// Temporaries of the game's own pattern that a save killed long ago left in Folder. One written
// now is never that old; what cannot be removed stays.
void RemoveLeftovers(const std::filesystem::path& Folder);

} // namespace PosixFiles
