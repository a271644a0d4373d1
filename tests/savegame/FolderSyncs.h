// The flushes of folders that this test program asks the system for, seen by standing in for the
// C library's fsync.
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

} // namespace FolderSyncs
