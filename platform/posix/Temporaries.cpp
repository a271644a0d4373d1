// The new file of a save on POSIX systems: unnamed until it is complete, or under a short
// temporary name; and the temporaries that killed saves left behind.
#include "platform/posix/FileParts.h"

#include <dirent.h>
#include <fcntl.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/TemporaryFiles.h"

namespace fs = std::filesystem;

namespace {

// A file that the system can make without a name, to be named only when it is complete: a save
// killed before that leaves nothing behind. Naming it later goes through /proc, without which
// the file could not be named at all, so it is used only where /proc is there.
bool CanNameUnnamedFiles()
{
    static const bool Can = access("/proc/self/fd", X_OK) == 0;
    return Can;
}

// A file made under a fresh name, or the reason it was not, from errno.
TemporaryFiles::TAttempt Outcome(bool Made)
{
    if (Made)
        return TemporaryFiles::TAttempt::Made;
    return errno == EEXIST ? TemporaryFiles::TAttempt::Taken : TemporaryFiles::TAttempt::Refused;
}

} // namespace

PosixFiles::TDescriptor PosixFiles::CreateNewFile(const fs::path& Folder, fs::path& Name)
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
    TDescriptor File;
    const std::optional<std::string> Made =
        TemporaryFiles::MakeUnique(getpid(), [&](const std::string& Candidate) {
            File = TDescriptor(
                open((Folder / Candidate).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            return Outcome(bool(File));
        });
    if (Made)
        Name = Folder / *Made;
    return File;
}

bool PosixFiles::GiveName(int Fd, const fs::path& Folder, fs::path& Name)
{
    const std::string Self = "/proc/self/fd/" + std::to_string(Fd);
    const std::optional<std::string> Made =
        TemporaryFiles::MakeUnique(getpid(), [&](const std::string& Candidate) {
            return Outcome(linkat(AT_FDCWD, Self.c_str(), AT_FDCWD, (Folder / Candidate).c_str(),
                                  AT_SYMLINK_FOLLOW) == 0);
        });
    if (Made)
        Name = Folder / *Made;
    return Made.has_value();
}

void PosixFiles::RemoveLeftovers(const fs::path& Folder)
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
