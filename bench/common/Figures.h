// What the measuring programs share: medians, the printed rows of figures, and the processor time
// and wakeups of a process's threads as Linux accounts them.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
