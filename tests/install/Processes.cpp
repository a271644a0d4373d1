// Programs started with fork and exec, so that a test sets their environment and folder exactly.
#include "Processes.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

// Starts every child through Spawn, which prepares the environment, forks, redirects the standard
// streams and executes the program. RunToEnd waits for the child and reads its output back from a
// temporary file; Start hands the pid to the caller, who passes it to StillRunning, WaitForExit or
// Kill. Once one of these has reaped the child, the pid must not be signalled again, since the
// system may reuse it.
extern char** environ;

namespace fs = std::filesystem;

namespace {

std::vector<std::string> ChangedEnvironment(const TEnvironmentChanges& Changes)
{
    std::vector<std::string> Result;
    for (char** Entry = environ; *Entry; ++Entry) {
        const std::string Line = *Entry;
        // Changed names are dropped here and those with a value are added below, so a new value
        // replaces the inherited one and a nullopt simply stays out.
        if (Changes.count(Line.substr(0, Line.find('='))) == 0)
            Result.push_back(Line);
    }
    for (const auto& [Name, Value] : Changes)
        if (Value)
            Result.push_back(Name + "=" + *Value);
    return Result;
}

pid_t Spawn(const std::vector<std::string>& Arguments, const TEnvironmentChanges& Changes,
            const fs::path& WorkingFolder, const fs::path& LogFile)
{
    // Everything the child needs is built before fork: after it only async-signal-safe calls.
    std::vector<std::string> Environment = ChangedEnvironment(Changes);
    // These hold pointers into the strings of Arguments and Environment, which must stay unchanged
    // until execvpe; both arrays end with a null pointer.
    std::vector<char*> Argv, Envp;
    for (const std::string& A : Arguments)
        Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    for (std::string& E : Environment)
        Envp.push_back(E.data());
    Envp.push_back(nullptr);
    const std::string Folder = WorkingFolder.string(), Log = LogFile.string();

    const pid_t Pid = fork();
    if (Pid != 0)
        return Pid;
    // Opened before chdir, so a relative log path counts from the test's folder and not from the
    // child's.
    const int Out = open(Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int In = open("/dev/null", O_RDONLY);
    // _exit skips the exit handlers and stream buffers that the child inherited from the test;
    // plain exit would run and flush them a second time.
    if (Out < 0 || In < 0 || dup2(In, 0) < 0 || dup2(Out, 1) < 0 || dup2(Out, 2) < 0)
        _exit(127);
    if (!Folder.empty() && chdir(Folder.c_str()) != 0)
        _exit(127);
    execvpe(Argv[0], Argv.data(), Envp.data()); // searches the test's own PATH
    _exit(127);
}

std::string ReadText(const fs::path& File)
{
    std::ifstream In(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

} // namespace

TRunResult RunToEnd(const std::vector<std::string>& Arguments, const TEnvironmentChanges& Changes,
                    const fs::path& WorkingFolder)
{
    std::string Template = (fs::temp_directory_path() / "rovella-run-XXXXXX").string();
    const int Fd = mkstemp(Template.data());
    if (Fd < 0)
        return {};
    // Only the name is needed from here on: the child opens the file again by its path.
    close(Fd);
    const pid_t Pid = Spawn(Arguments, Changes, WorkingFolder, Template);
    TRunResult Result;
    int Status = 0;
    while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal leaves ExitCode at -1.
    if (WIFEXITED(Status))
        Result.ExitCode = WEXITSTATUS(Status);
    Result.Output = ReadText(Template);
    std::remove(Template.c_str());
    return Result;
}

pid_t Start(const std::vector<std::string>& Arguments, const TEnvironmentChanges& Changes,
            const fs::path& WorkingFolder, const fs::path& LogFile)
{
    return Spawn(Arguments, Changes, WorkingFolder, LogFile);
}

bool StillRunning(pid_t Pid)
{
    int Status = 0;
    // Zero means the child has not ended. For one reaped earlier waitpid gives -1, which also
    // counts as not running.
    return waitpid(Pid, &Status, WNOHANG) == 0;
}

std::optional<int> WaitForExit(pid_t Pid, std::chrono::milliseconds Bound)
{
    const auto Deadline = std::chrono::steady_clock::now() + Bound;
    for (bool Last = false; !Last;) {
        // Noted before polling, so one more poll follows the deadline: a child that ended during
        // the last sleep is still seen, and a Bound of zero polls once.
        Last = std::chrono::steady_clock::now() >= Deadline;
        int Status = 0;
        const pid_t Done = waitpid(Pid, &Status, WNOHANG);
        if (Done == Pid)
            return WIFEXITED(Status) ? std::optional<int>(WEXITSTATUS(Status)) : std::nullopt;
        if (Done < 0)
            return std::nullopt;
        usleep(20000);
    }
    return std::nullopt;
}

void Kill(pid_t Pid)
{
    // SIGKILL cannot be caught or ignored, so the blocking wait below is not left to the program's
    // goodwill.
    kill(Pid, SIGKILL);
    int Status = 0;
    while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
    }
}

fs::path ProcessLink(pid_t Pid, const char* Link)
{
    std::error_code Error;
    // With an error code a vanished process gives an empty path instead of an exception, and
    // callers that poll just see no match.
    const fs::path Target = fs::read_symlink(fs::path("/proc") / std::to_string(Pid) / Link, Error);
    return Error ? fs::path() : Target;
}
