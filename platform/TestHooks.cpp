// The storage of the test hooks.
#include "Hooks.h"

#include <utility>

namespace {
// Keeps one function object per hook for the whole process, empty until it is set. A setter moves
// the new callable over the old one, and the matching getter returns a reference to that same
// object, so a change shows at the next read.
TestHooks::TMessageHandler TheMessageHandler;
std::function<int(int)> TheRandomSource;
std::function<void(int)> TheSleep;
std::function<void(const TControl&)> TheMoveObserver;
std::function<void()> TheRandomizeCounter;
std::function<void()> ThePostObserver;
} // namespace

void TestHooks::SetMessageHandler(TMessageHandler Handler)
{
    TheMessageHandler = std::move(Handler);
}
void TestHooks::SetRandomSource(std::function<int(int)> Draw)
{
    TheRandomSource = std::move(Draw);
}
void TestHooks::SetRandomizeCounter(std::function<void()> Reseeded)
{
    TheRandomizeCounter = std::move(Reseeded);
}
void TestHooks::SetSleep(std::function<void(int)> SleepFor)
{
    TheSleep = std::move(SleepFor);
}

void TestHooks::SetMoveObserver(std::function<void(const TControl&)> Observer)
{
    TheMoveObserver = std::move(Observer);
}

void TestHooks::SetPostObserver(std::function<void()> Observer)
{
    // A hook must not replace itself while it runs, since the assignment destroys the callable
    // being executed.
    ThePostObserver = std::move(Observer);
}

const TestHooks::TMessageHandler& Hooks::MessageHandler()
{
    // Test it before the call: an empty std::function throws std::bad_function_call.
    return TheMessageHandler;
}
const std::function<int(int)>& Hooks::RandomSource()
{
    return TheRandomSource;
}
const std::function<void(int)>& Hooks::SleepFor()
{
    return TheSleep;
}
const std::function<void()>& Hooks::RandomizeCounter()
{
    return TheRandomizeCounter;
}
const std::function<void(const TControl&)>& Hooks::MoveObserver()
{
    return TheMoveObserver;
}
const std::function<void()>& Hooks::PostObserver()
{
    // A reference kept by the caller follows later sets; a copy would not.
    return ThePostObserver;
}
