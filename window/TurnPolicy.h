// What the window does with input that arrives while a turn is under way. A turn lets the window
// handle events in its midst (the pauses of a move, the removal of each ball of a run), so that it
// keeps repainting; the input handled there must not touch the board it is working on.
#pragma once

// Greater than 0 while a turn or a removal of runs is under way.
extern int TurnDepth;

// Marks the work under way for as long as it lives, also when an error ends that work. When the
// outermost guard ends, the menu commands deferred meanwhile are queued to run next.
class TTurnGuard
{
public:
    TTurnGuard() noexcept { ++TurnDepth; }
    ~TTurnGuard();
    TTurnGuard(const TTurnGuard&) = delete;
    TTurnGuard& operator=(const TTurnGuard&) = delete;
};

inline bool TurnRunning()
{
    return TurnDepth > 0;
}
