// Start-up, memory and idle of the game against the floor, measured from outside the programs:
// each run is a fresh process started here, timed from just before its exec to the end of its first
// painted frame (noted by the preloaded probe), its peak resident memory taken from the kernel's
// account of the finished child. Runs alternate between the programs, so that a drift of the
// machine falls on all of them alike. Needs a display (Xvfb): bench/run provides one.
//
// Prints one row per figure: name, value and goal, separated by tabs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "common/Figures.h"

namespace fs = std::filesystem;

namespace {

constexpr int DefaultRuns = 15;
constexpr unsigned RunTimeoutSeconds = 30;
constexpr auto IdleSpan = std::chrono::seconds(10);

long long MonotonicNanoseconds()
{
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<long long>(Now.tv_sec) * 1000000000LL + Now.tv_nsec;
}

struct TProgram
{
    std::string Label;
    std::string Path;
    std::vector<std::string> Arguments;
    std::string Piece; // the name under which the floor notes the piece's own time
};

std::optional<long long> ReadStamp(const fs::path& File)
{
    std::ifstream In(File);
    long long Stamp = 0;
    if (In >> Stamp)
        return Stamp;
    return std::nullopt;
}

// Starts Program in Folder with the probe preloaded; the child's output goes to Log.
pid_t Start(const TProgram& Program, const fs::path& Folder, const fs::path& Stamp, bool ExitAfter,
            const fs::path& Log)
{
    std::vector<std::string> Words{Program.Path};
    Words.insert(Words.end(), Program.Arguments.begin(), Program.Arguments.end());
    const pid_t Child = fork();
    if (Child != 0)
        return Child;
    if (chdir(Folder.c_str()) != 0)
        _exit(126);
    const int Out = open(Log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (Out >= 0) {
        dup2(Out, 1);
        dup2(Out, 2);
        close(Out);
    }
    setenv("LD_PRELOAD", ROVELLA_BENCH_PROBE, 1);
    setenv("ROVELLA_BENCH_PAINTED", Stamp.c_str(), 1);
    if (Program.Piece.empty())
        unsetenv("ROVELLA_BENCH_PIECES");
    else
        setenv("ROVELLA_BENCH_PIECES", (Folder / "pieces").c_str(), 1);
    if (ExitAfter)
        setenv("ROVELLA_BENCH_EXIT", "1", 1);
    else
        unsetenv("ROVELLA_BENCH_EXIT");
    unsetenv("QT_QPA_PLATFORM");
    std::vector<char*> Argv;
    for (std::string& Word : Words)
        Argv.push_back(Word.data());
    Argv.push_back(nullptr);
    execv(Argv[0], Argv.data());
    _exit(127);
}

void OnAlarm(int) {}

// Waits for the child to end, asleep, so that the wait costs the child no processor time; on a
// timeout it is killed and the run fails.
bool Finish(pid_t Child, rusage& Usage)
{
    struct sigaction Action
    {
    };
    Action.sa_handler = OnAlarm; // without SA_RESTART, so that the alarm ends the wait
    sigaction(SIGALRM, &Action, nullptr);
    alarm(RunTimeoutSeconds);
    int Status = 0;
    const pid_t Done = wait4(Child, &Status, 0, &Usage);
    alarm(0);
    if (Done != Child) {
        kill(Child, SIGKILL);
        wait4(Child, &Status, 0, &Usage);
        return false;
    }
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

std::optional<TRun> RunOnce(const TProgram& Program, const fs::path& Folder)
{
    const fs::path Stamp = Folder / "painted";
    fs::remove(Stamp);
    const long long Started = MonotonicNanoseconds();
    const pid_t Child = Start(Program, Folder, Stamp, true, Folder / "programs.log");
    if (Child < 0)
        return std::nullopt;
    rusage Usage{};
    const bool Ended = Finish(Child, Usage);
    const auto Painted = ReadStamp(Stamp);
    if (!Ended || !Painted)
        return std::nullopt;
    return TRun{static_cast<double>(*Painted - Started) / 1e6, Usage.ru_maxrss};
}

std::string Signed(double Value, int Digits)
{
    return (Value >= 0 ? "+" : "") + Fixed(Value, Digits);
}

// The pieces' own times that the floor noted, one list per piece, in microseconds.
std::map<std::string, std::vector<double>> ReadPieces(const fs::path& File)
{
    std::map<std::string, std::vector<double>> Pieces;
    std::ifstream In(File);
    std::string Name;
    double Microseconds = 0;
    while (In >> Name >> Microseconds)
        Pieces[Name].push_back(Microseconds);
    return Pieces;
}

// The CPU time of every thread of the process so far, dead threads included, in clock ticks.
long long CpuTicks(pid_t Pid)
{
    std::ifstream In("/proc/" + std::to_string(Pid) + "/stat");
    std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    // The program's name may hold blanks; the fields after it are counted from its closing ")".
    std::istringstream Fields(Text.substr(Text.rfind(')') + 2));
    std::string Field;
    long long UserTicks = 0, SystemTicks = 0;
    for (int Index = 3; Fields >> Field; ++Index) {
        if (Index == 14)
            UserTicks = std::stoll(Field);
        if (Index == 15) {
            SystemTicks = std::stoll(Field);
            break;
        }
    }
    return UserTicks + SystemTicks;
}

void MeasureIdle(const TProgram& Game, const fs::path& Folder)
{
    const fs::path Stamp = Folder / "painted";
    fs::remove(Stamp);
    const pid_t Child = Start(Game, Folder, Stamp, false, Folder / "programs.log");
    const auto Deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(RunTimeoutSeconds);
    while (!ReadStamp(Stamp) && std::chrono::steady_clock::now() < Deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!ReadStamp(Stamp)) {
        kill(Child, SIGKILL);
        waitpid(Child, nullptr, 0);
        Row("idle: CPU time in 10 s after the first frame", "failed: no frame", "< 10 ms");
        return;
    }
    const long long TicksBefore = CpuTicks(Child);
    const TThreadTotals Before = ThreadTotals(Child);
    std::this_thread::sleep_for(IdleSpan);
    const long long TicksAfter = CpuTicks(Child);
    const TThreadTotals After = ThreadTotals(Child);
    kill(Child, SIGTERM);
    waitpid(Child, nullptr, 0);

    const double TickMs = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    Row("idle: CPU time in 10 s after the first frame (scheduler)",
        Fixed(static_cast<double>(After.RunNs - Before.RunNs) / 1e6, 3) + " ms", "< 10 ms");
    Row("idle: CPU time in 10 s (utime+stime)",
        Fixed(static_cast<double>(TicksAfter - TicksBefore) * TickMs, 0) + " ms (ticks of " +
            Fixed(TickMs, 0) + " ms)",
        "< 10 ms");
    Row("idle: wakeups (context switches) in 10 s",
        std::to_string(After.Switches - Before.Switches), "0");
}

fs::path ScratchFolder()
{
    std::string Template = (fs::temp_directory_path() / "rovella-bench-XXXXXX").string();
    if (!mkdtemp(Template.data()))
        return {};
    const fs::path Folder = Template;
    fs::copy(fs::path(ROVELLA_SOURCE_DIR) / "Bitmaps", Folder / "Bitmaps",
             fs::copy_options::recursive);
    return Folder;
}

bool PicturesPresent(const fs::path& Folder)
{
    for (int Colour = 1; Colour <= 7; ++Colour)
        if (!fs::is_regular_file(Folder / "Bitmaps" / (std::to_string(Colour) + ".bmp")))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int Rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultRuns;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_startup: needs an X display (run it through bench/run)\n");
        return 2;
    }
    const fs::path Folder = ScratchFolder();
    if (Folder.empty() || !PicturesPresent(Folder)) {
        std::fprintf(stderr,
                     "bench_startup: the ball pictures Bitmaps/1.bmp .. 7.bmp are missing\n");
        return 2;
    }

    const TProgram Game{"rovella", ROVELLA_GAME, {}, ""};
    const TProgram Floor{"floor", ROVELLA_FLOOR, {}, ""};
    // The pieces are set against the same program without options, which carries the same
    // resources: its difference from the floor is that of the resources compiled in.
    const std::vector<TProgram> Extras{
        {"floor with the game's resources", ROVELLA_FLOOR_PIECES, {}, ""},
        {"the game's font looked up", ROVELLA_FLOOR_PIECES, {"--font"}, "font"},
        {"the board picture read", ROVELLA_FLOOR_PIECES, {"--board"}, "board"},
        {"3 ball pictures read", ROVELLA_FLOOR_PIECES, {"--balls"}, "balls"},
        {"the window icon read", ROVELLA_FLOOR_PIECES, {"--icon"}, "icon"},
        {"all four", ROVELLA_FLOOR_PIECES, {"--font", "--board", "--balls", "--icon"}, ""},
    };
    std::vector<const TProgram*> Order{&Game, &Floor};
    for (const TProgram& Extra : Extras)
        Order.push_back(&Extra);

    // One run of each first, unmeasured: it brings the programs and libraries into the page cache.
    for (const TProgram* Program : Order)
        RunOnce(*Program, Folder);
    fs::remove(Folder / "pieces");

    std::vector<TRuns> Runs;
    const int Failed = RunAlternately(
        Rounds, Order.size(), [&](size_t Index) { return RunOnce(*Order[Index], Folder); }, Runs);
    StartupRows("", "start-up to first frame: ", "rovella", "floor", Runs[0], Runs[1]);
    const double FloorKb = Median(Runs[1].PeakKb);
    // Whole start-ups vary by a few milliseconds from run to run, more than any piece costs; the
    // pieces' times are therefore taken inside the program, their memory from whole runs.
    Row("beyond the floor: the game's resources compiled in",
        "peak " + Signed((Median(Runs[2].PeakKb) - FloorKb) / 1024, 2) + " MiB", "");
    const auto Pieces = ReadPieces(Folder / "pieces");
    for (size_t I = 3; I < Order.size(); ++I) {
        std::string Value;
        if (const auto Found = Pieces.find(Order[I]->Piece); Found != Pieces.end())
            Value = Fixed(Median(Found->second) / 1000, 2) + " ms, ";
        Value +=
            "peak " + Signed((Median(Runs[I].PeakKb) - Median(Runs[2].PeakKb)) / 1024, 2) + " MiB";
        Row("beyond the floor: " + Order[I]->Label, Value, "");
    }
    if (Failed)
        Row("start-up runs that failed", std::to_string(Failed), "0");

    MeasureIdle(Game, Folder);

    std::error_code Ignored;
    fs::remove_all(Folder, Ignored);
    return Failed ? 1 : 0;
}
