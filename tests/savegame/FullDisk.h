// A disk that is full for this process: while a TFullDisk lives, no file may grow beyond a limit.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

// Tests run as root, which no file permission stops; the file size limit stops every process.
// A write past the limit fails with EFBIG, as a full disk fails with ENOSPC, and SIGXFSZ, which
// would end the process, is ignored meanwhile. Both are restored on destruction.
class TFullDisk
{
public:
    explicit TFullDisk(rlim_t Limit)
    {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &FOld), 0);
        FOldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit Full = FOld;
        Full.rlim_cur = Limit;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &Full), 0);
    }
    ~TFullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        signal(SIGXFSZ, FOldHandler);
    }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = SIG_DFL;
};
