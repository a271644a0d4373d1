// The random generator and the sleep.
#include "System.h"

#include <chrono>
#include <random>

#include "Backend.h"
#include "Hooks.h"

namespace {
// Draws and reseeds share one engine, built on first use, and the public functions ask their hooks
// before they touch the engine or the back end.
std::mt19937& Generator()
{
    static std::mt19937 TheGenerator{5489u};
    return TheGenerator;
}
} // namespace

void Randomize()
{
    if (const auto& Reseeded = Hooks::RandomizeCounter())
        Reseeded();
    if (Hooks::RandomSource())
        return;
    // Nanoseconds, so that calls in quick succession still get different seeds.
    const auto Now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // The count is split into two halves because seed_seq keeps only 32 bits of each value.
    std::seed_seq Seed{static_cast<unsigned>(Now), static_cast<unsigned>(Now >> 32)};
    Generator().seed(Seed);
}

int Random(int Range)
{
    if (Range < 1)
        return 0;
    if (const auto& Source = Hooks::RandomSource())
        return Source(Range);
    return std::uniform_int_distribution<int>(0, Range - 1)(Generator());
}

void Sleep(int Milliseconds)
{
    // Asked before the check for 0 or less, so the hook receives those values too.
    if (const auto& SleepFor = Hooks::SleepFor()) {
        SleepFor(Milliseconds);
        return;
    }
    if (Milliseconds > 0)
        Backend::SleepFor(Milliseconds);
}
