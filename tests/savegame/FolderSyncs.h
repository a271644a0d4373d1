// The flushes of folders that this test program asks the system for, seen by standing in for the
// C library's fsync; a save killed at the flush of its new file; and flushes of files that fail.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace FolderSyncs {

struct TSync
{
    dev_t Device;
    ino_t Inode;
    std::string Watched; // the watched file's bytes when the folder was flushed
};

// Starts recording anew; every flush of a folder records the folder and what File then holds.
void Watch(const std::filesystem::path& File);
// Ends the recording and gives what it saw.
std::vector<TSync> Stop();
// From now on the process ends with SIGKILL at the first flush of a regular file, as a save ends
// when the game is killed between writing its new file and the rename. For a child process.
void KillAtFileSync();
// While Error is not 0, every flush of a regular file fails with it, as a disk that cannot take
// the bytes the system accepted (EIO) fails them.
void FailFileSyncs(int Error);

} // namespace FolderSyncs
