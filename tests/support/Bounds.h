// How long a C++ test waits for another process before it gives up, scaled for a slow machine.
#pragma once

#include <chrono>
#include <cstdlib>
#include <string>

// Bound scaled by ROVELLA_TEST_TIMEOUT_SCALE (a number such as 2 or 1.5, default 1), as the
// bounds of the shell-driven tests are (bounds.sh). A wait ends as soon as its condition holds,
// so the bound costs time only when a test fails.
inline std::chrono::milliseconds ScaledBound(std::chrono::milliseconds Bound)
{
    const char* Text = std::getenv("ROVELLA_TEST_TIMEOUT_SCALE");
    if (!Text || !*Text)
        return Bound;
    char* End = nullptr;
    const double Scale = std::strtod(Text, &End);
    if (*End != '\0' || !(Scale > 0))
        return Bound;
    return std::chrono::milliseconds(
        static_cast<long long>(static_cast<double>(Bound.count()) * Scale));
}

// A started program reaches the state a test looks for, or ends: generous for two busy cores.
inline std::chrono::milliseconds ProgramBound()
{
    return ScaledBound(std::chrono::seconds(60));
}
