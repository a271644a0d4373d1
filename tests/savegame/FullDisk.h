// A full disk for one test: while a TFullDisk lives, files cannot grow (beyond a limit, on POSIX).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#ifdef _WIN32

#include <cstdio>
#include <filesystem>

// Windows limits no file's size per process, so the disk is made full for real: a filler file
// beside the current folder takes every byte that is left while a TFullDisk lives, and is removed
// on destruction. Only a small disk of the tests' own is ever filled (tests/windows puts the test
// folders on one); elsewhere the test is skipped.
class TFullDisk
{
public:
    explicit TFullDisk(std::uint64_t)
    {
        std::FILE* Filler = std::fopen(FillerName().string().c_str(), "wb");
        EXPECT_NE(Filler, nullptr);
        if (!Filler)
            return;
        std::setvbuf(Filler, nullptr, _IONBF, 0);
        // Whole pages while they fit, then single bytes into what is left of the last one.
        static const char Zeros[4096] = {};
        while (std::fwrite(Zeros, sizeof Zeros, 1, Filler) == 1) {
        }
        while (std::fwrite(Zeros, 1, 1, Filler) == 1) {
        }
        std::fclose(Filler);
    }
    ~TFullDisk()
    {
        std::error_code Ignored;
        std::filesystem::remove(FillerName(), Ignored);
    }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    // Why the disk of the current folder is not to be filled, or null when it may be.
    static const char* Unavailable()
    {
        std::error_code Error;
        const auto Space = std::filesystem::space(std::filesystem::current_path(), Error);
        if (!Error && Space.capacity <= SmallDisk)
            return nullptr;
        return "Windows has no file size limit per process, and only a small disk of the tests' "
               "own is filled: the test of Windows on a full disk runs this test on one";
    }
    static constexpr int Reason = 112; // ERROR_DISK_FULL

private:
    static constexpr std::uintmax_t SmallDisk = 16u << 20;
    static std::filesystem::path FillerName()
    {
        return std::filesystem::current_path().parent_path() / "rovella-full-disk";
    }
};

#elif defined(__EMSCRIPTEN__)

// The browser build's files have no size limit, and its tests under Node write the machine's real
// disk, which is not to be filled: the page's own scenarios try a failing storage instead.
class TFullDisk
{
public:
    explicit TFullDisk(std::uint64_t) {}
    static const char* Unavailable()
    {
        return "the browser build's files have no size limit per process; the page's scenarios "
               "try a failing storage";
    }
    static constexpr int Reason = 0;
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
    static const char* Unavailable() { return nullptr; }
    // The system's error code of a write that does not fit.
    static constexpr int Reason = EFBIG;

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = SIG_DFL;
};

#endif

// Skips the test where no disk can be made full for it, saying why.
#define SKIP_WITHOUT_FULL_DISK()                                                                   \
    if (const char* Why = TFullDisk::Unavailable())                                                \
    GTEST_SKIP() << Why
