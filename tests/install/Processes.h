// Running programs from a test: to the end with their output, or in the background.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Names mapped to values; a name mapped to nullopt is removed from the environment.
using TEnvironmentChanges = std::map<std::string, std::optional<std::string>>;

struct TRunResult
{
    int ExitCode = -1;  // -1 when the program did not exit normally
    std::string Output; // standard output and standard error, interleaved
};

// Runs Arguments[0] (found on the test's PATH when it has no slash) with the test's environment
// changed by Changes, in WorkingFolder when given, and waits for it.
TRunResult RunToEnd(const std::vector<std::string>& Arguments,
                    const TEnvironmentChanges& Changes = {},
                    const std::filesystem::path& WorkingFolder = {});

// Starts the program like RunToEnd, with its output going to LogFile, and returns at once.
pid_t Start(const std::vector<std::string>& Arguments, const TEnvironmentChanges& Changes,
            const std::filesystem::path& WorkingFolder, const std::filesystem::path& LogFile);

// Whether the child Pid is still running; reaps it when it has ended.
bool StillRunning(pid_t Pid);

// The exit code of the child Pid once it has ended, waiting at most Bound; nullopt when it is
// still running then, or when it was ended by a signal.
std::optional<int> WaitForExit(pid_t Pid, std::chrono::milliseconds Bound);

// Ends the child Pid (SIGKILL) and reaps it.
void Kill(pid_t Pid);

// The target of a /proc/PID/... link such as "exe" or "cwd"; empty when it cannot be read.
std::filesystem::path ProcessLink(pid_t Pid, const char* Link);
