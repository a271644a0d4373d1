// A disk that is full for this process: while a TFullDisk lives, no file may grow beyond a limit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#ifdef _WIN32

// Windows limits no file's size per process, and a disk of the test machine is not to be filled:
// the tests of a full disk are skipped there.
class TFullDisk
{
public:
    explicit TFullDisk(std::uint64_t) {}
    static constexpr const char* Unavailable =
        "Windows has no file size limit per process to make a disk full for one test";
    static constexpr int Reason = 112; // ERROR_DISK_FULL
};

#else

#include <signal.h>
#include <sys/resource.h>

#include <cerrno>

// Tests run as root, which no file permission stops; the file size limit stops every process.
// A write past the limit fails with EFBIG, as a full disk fails with ENOSPC, and SIGXFSZ, which
// would end the process, is ignored meanwhile. Both are restored on destruction.
class TFullDisk
{
public:
    explicit TFullDisk(std::uint64_t Limit)
    {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &FOld), 0);
        FOldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit Full = FOld;
        Full.rlim_cur = static_cast<rlim_t>(Limit);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &Full), 0);
    }
    ~TFullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        signal(SIGXFSZ, FOldHandler);
    }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    // Why a disk cannot be made full here, or null when it can.
    static constexpr const char* Unavailable = nullptr;
    // The system's error code of a write that does not fit.
    static constexpr int Reason = EFBIG;

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = SIG_DFL;
};

#endif

// Skips the test where no disk can be made full for it, saying why.
#define SKIP_WITHOUT_FULL_DISK()                                                                   \
    if (TFullDisk::Unavailable)                                                                    \
    GTEST_SKIP() << TFullDisk::Unavailable
