// A model of the board that the long-running tests hold the game against: what a scan for runs
// must remove and score, which free cells a ball can reach and in how many steps. It is written
// from the rules, apart from the game's code, so that the two can disagree.
#pragma once

#include <vector>

#include "rules/GameState.h"
#include "support/ReferenceRoutes.h"

// The game's board and counters as they stand now.
struct TState
{
    TMap Cells;
    int Points = 0;
    int Lines = 0;
};
TState Now();

// What one scan took off: the runs and their balls.
struct TScanResult
{
    int Lines = 0;
    int Points = 0;
};

// One scan of the whole board, as the rules make it: cells row by row, left to right; at a ball
// the directions right, down-right, down, down-left, and the first that gives four or more of its
// colour is taken off; a cell emptied earlier in the scan ends every run through it.
TScanResult RemoveRuns(TMap& Cells);

// The free cells that a ball at From can reach, in steps between cells that share a side, with
// the number of steps of the shortest route to each, nearest first. From itself is not among
// them.
struct TReach
{
    TCell Cell;
    int Steps = 0;
};
std::vector<TReach> Reachable(const TMap& Cells, TCell From);

// True when the ball at From, moved to the free cell To, would stand in a run of four or more.
bool CompletesRun(const TMap& Cells, TCell From, TCell To);

// The number of cells that hold a ball.
int BallCount(const TMap& Cells);
