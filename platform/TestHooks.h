// Hooks through which tests and benchmarks stand in for the person, the clock and the memory:
// scripted random draws, counted reseeds, recorded message boxes, shortened sleeps and a posted
// call that finds no memory. The program itself never sets them.
#pragma once

#include <functional>
#include <string>

class TControl;

namespace TestHooks {

enum class TMessageKind
{
    Message,
    Error
};

// Takes the place of every modal box (messages and error reports): the box is not shown and the
// call returns at once. Null restores the real boxes.
using TMessageHandler =
    std::function<void(TMessageKind Kind, const std::string& Caption, const std::string& Text)>;
void SetMessageHandler(TMessageHandler Handler);

// Takes the place of the random generator: Draw(Range) must give 0 .. Range - 1. Randomize does
// nothing while it is set. Null restores the generator.
void SetRandomSource(std::function<int(int Range)> Draw);

// Called at every Randomize, whether or not a random source is set, so that a test can count
// the reseeds. Null stops the calls.
void SetRandomizeCounter(std::function<void()> Reseeded);

// Takes the place of the sleep; it receives the milliseconds asked for. Null restores the sleep.
void SetSleep(std::function<void(int Milliseconds)> SleepFor);

// Called whenever a control on a parent moves, after the window system has been told: a benchmark
// times a ball's steps by it. Null stops the calls.
void SetMoveObserver(std::function<void(const TControl& Moved)> Observer);

// Called at every Application->Post before the call joins the queue: what it throws fails the
// Post, as std::bad_alloc does when the memory is full. Null stops the calls.
void SetPostObserver(std::function<void()> Observer);

} // namespace TestHooks
