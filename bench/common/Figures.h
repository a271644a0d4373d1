// What the measuring programs share: medians, the printed rows of figures, the alternating runs of
// a game and its floor, and the processor time and wakeups of a process's threads as Linux
// accounts them.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// The median of Values; 0 for none.
inline double Median(std::vector<double> Values)
{
    if (Values.empty())
        return 0;
    std::sort(Values.begin(), Values.end());
    const size_t Middle = Values.size() / 2;
    return Values.size() % 2 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2;
}

inline std::string Fixed(double Value, int Digits)
{
    char Text[64];
    std::snprintf(Text, sizeof Text, "%.*f", Digits, Value);
    return Text;
}

// One row of bench/run's table: name, value and goal, separated by tabs.
inline void Row(const std::string& Figure, const std::string& Value, const std::string& Goal)
{
    std::printf("%s\t%s\t%s\n", Figure.c_str(), Value.c_str(), Goal.c_str());
    std::fflush(stdout);
}

// One start of a program: the time to its first frame and its peak resident memory.
struct TRun
{
    double StartupMs = 0;
    long PeakKb = 0;
};

// What the runs of one program gave.
struct TRuns
{
    std::vector<double> StartupMs;
    std::vector<double> PeakKb;
};

// Runs each of Count programs Rounds times, RunOnce(Index) a start of program Index, in turns
// that alternate their order too, so that a drift of the machine falls on all alike and neither
// program always follows the other. Returns the runs that failed.
template <class TRunOnce>
int RunAlternately(int Rounds, size_t Count, TRunOnce RunOnce, std::vector<TRuns>& Runs)
{
    Runs.assign(Count, TRuns{});
    int Failed = 0;
    for (int Round = 0; Round < Rounds; ++Round)
        for (size_t I = 0; I < Count; ++I) {
            const size_t Index = Round % 2 ? Count - 1 - I : I;
            if (const std::optional<TRun> Result = RunOnce(Index)) {
                Runs[Index].StartupMs.push_back(Result->StartupMs);
                Runs[Index].PeakKb.push_back(static_cast<double>(Result->PeakKb));
            } else {
                ++Failed;
            }
        }
    return Failed;
}

// The rows of a game's start-up and memory against its floor's: Prefix leads every row, Lead the
// start-up rows; Game and Floor name the programs in the rows of their own figures, MemoryGoal is
// the goal of the memory ratio.
inline void StartupRows(const std::string& Prefix, const std::string& Lead, const std::string& Game,
                        const std::string& Floor, const TRuns& GameRuns, const TRuns& FloorRuns,
                        const std::string& MemoryGoal = "<= 1.10")
{
    const double GameMs = Median(GameRuns.StartupMs), FloorMs = Median(FloorRuns.StartupMs);
    const double GameKb = Median(GameRuns.PeakKb), FloorKb = Median(FloorRuns.PeakKb);
    const std::string Count = " (median of " + std::to_string(GameRuns.StartupMs.size()) + ")";
    Row(Prefix + Lead + Game + Count, Fixed(GameMs, 1) + " ms", "");
    Row(Prefix + Lead + Floor, Fixed(FloorMs, 1) + " ms", "");
    Row(Prefix + "start-up ratio " + Game + " / floor",
        Fixed(FloorMs > 0 ? GameMs / FloorMs : 0, 3), "<= 1.10");
    Row(Prefix + "peak resident memory: " + Game, Fixed(GameKb / 1024, 1) + " MiB", "");
    Row(Prefix + "peak resident memory: " + Floor, Fixed(FloorKb / 1024, 1) + " MiB", "");
    Row(Prefix + "peak memory ratio " + Game + " / floor",
        Fixed(FloorKb > 0 ? GameKb / FloorKb : 0, 3), MemoryGoal);
}

struct TThreadTotals
{
    long long RunNs = 0;    // time on a processor, from the scheduler's statistics
    long long Switches = 0; // voluntary and involuntary context switches
};

// Summed over the threads of the process that are alive now.
inline TThreadTotals ThreadTotals(pid_t Pid)
{
    namespace fs = std::filesystem;
    TThreadTotals Totals;
    std::error_code Error;
    for (const auto& Task :
         fs::directory_iterator("/proc/" + std::to_string(Pid) + "/task", Error)) {
        std::ifstream Schedule(Task.path() / "schedstat");
        long long RunNs = 0;
        if (Schedule >> RunNs)
            Totals.RunNs += RunNs;
        std::ifstream Counters(Task.path() / "status");
        for (std::string Line; std::getline(Counters, Line);)
            if (Line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                Line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                Totals.Switches += std::stoll(Line.substr(Line.find(':') + 1));
    }
    return Totals;
}
