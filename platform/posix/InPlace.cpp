// Writing into an existing file in place on POSIX systems, its old bytes put back if the write
// fails.
#include "platform/posix/FileParts.h"

#include <algorithm>
#include <optional>

#include "platform/FileErrors.h"
#include "platform/Files.h"

namespace {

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

} // namespace

void PosixFiles::WriteInPlace(int Fd, const struct stat& Old, const std::string& FileName,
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
