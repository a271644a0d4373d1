// An fsync of this program's own that records the flushes of folders and then calls the C
// library's: the file functions call fsync of the program, not of the library. It also ends the
// process at a file's flush, or fails the flush, when a test asks.
#include "FolderSyncs.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

namespace {
std::optional<std::filesystem::path> TheWatched;
std::vector<FolderSyncs::TSync> TheSyncs;
bool TheKill = false;
int TheFileSyncError = 0;
} // namespace

void FolderSyncs::FailFileSyncs(int Error)
{
    TheFileSyncError = Error;
}

void FolderSyncs::KillAtFileSync()
{
    TheKill = true;
}

void FolderSyncs::Watch(const std::filesystem::path& File)
{
    TheWatched = std::filesystem::absolute(File);
    TheSyncs.clear();
}

std::vector<FolderSyncs::TSync> FolderSyncs::Stop()
{
    TheWatched.reset();
    return std::exchange(TheSyncs, {});
}

extern "C" int fsync(int Fd)
{
    struct stat Info
    {
    };
    if (TheKill && fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode))
        raise(SIGKILL);
    if (TheFileSyncError != 0 && fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode)) {
        errno = TheFileSyncError;
        return -1;
    }
    if (TheWatched && fstat(Fd, &Info) == 0 && S_ISDIR(Info.st_mode)) {
        std::ifstream In(*TheWatched, std::ios::binary);
        TheSyncs.push_back({Info.st_dev, Info.st_ino, {std::istreambuf_iterator<char>(In), {}}});
    }
    static const auto Library = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return Library(Fd);
}
