// Tests of the run length measured from one cell in one direction.
#include <gtest/gtest.h>

#include <vector>

#include "window/Unit1.h"

namespace {

// Lays balls on an empty board and checks how long a run FindLine measures from a start cell in
// one direction. The table test clears Board through Init for each case, since the board is global
// and would keep the previous case's balls, then places the balls and compares the count. A second
// test covers starts outside the board and a step of zero.
struct TBall
{
    int Col;
    int Row;
    int Colour;
};

// The numbers after the balls are start column, start row, column step, row step and expected
// length. So 2, 4, 1, 0, 3 starts at column 2 of row 4, goes right and expects 3.
struct TFindLineCase
{
    const char* What;
    std::vector<TBall> Balls;
    int Col, Row, ColStep, RowStep;
    int Length;
};

TEST(FindLine, countsTheStartAndTheCellsBeyondItThatHoldItsValue)
{
    // In the one-way case the start is the second of four balls, so the one behind it is not
    // counted. In the last case the ball at column 4 leaves columns 0 to 3 at zero, and the run of
    // zeros from 0, 0 is 4 long.
    const TFindLineCase Cases[] = {
        {"a lone ball", {{3, 3, 2}}, 3, 3, 1, 0, 1},
        {"four to the right", {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}}, 0, 0, 1, 0, 4},
        {"stops at another colour",
         {{0, 2, 1}, {1, 2, 1}, {2, 2, 1}, {3, 2, 1}, {4, 2, 2}, {5, 2, 2}},
         0,
         2,
         1,
         0,
         4},
        {"stops at the right edge", {{5, 1, 4}, {6, 1, 4}, {7, 1, 4}, {8, 1, 4}}, 5, 1, 1, 0, 4},
        {"stops at the bottom edge", {{2, 5, 6}, {2, 6, 6}, {2, 7, 6}, {2, 8, 6}}, 2, 5, 0, 1, 4},
        {"looks one way only", {{1, 4, 3}, {2, 4, 3}, {3, 4, 3}, {4, 4, 3}}, 2, 4, 1, 0, 3},
        {"down and to the right",
         {{1, 1, 5}, {2, 2, 5}, {3, 3, 5}, {4, 4, 5}, {5, 5, 5}},
         1,
         1,
         1,
         1,
         5},
        {"down and to the left from the top-right corner",
         {{8, 0, 7}, {7, 1, 7}, {6, 2, 7}, {5, 3, 7}},
         8,
         0,
         -1,
         1,
         4},
        {"down and to the left stops at the left edge",
         {{3, 2, 7}, {2, 3, 7}, {1, 4, 7}, {0, 5, 7}},
         3,
         2,
         -1,
         1,
         4},
        {"a whole column",
         {{6, 0, 1},
          {6, 1, 1},
          {6, 2, 1},
          {6, 3, 1},
          {6, 4, 1},
          {6, 5, 1},
          {6, 6, 1},
          {6, 7, 1},
          {6, 8, 1}},
         6,
         0,
         0,
         1,
         9},
        {"empty cells make a run of their own value", {{4, 0, 1}}, 0, 0, 1, 0, 4},
    };
    for (const auto& Case : Cases) {
        TForm1::Init(true, false, false);
        for (const auto& Ball : Case.Balls)
            Board[Ball.Col][Ball.Row] = Ball.Colour;
        // A copy to compare with afterwards, as measuring must not change the board.
        const TMap Before = Board;
        EXPECT_EQ(TForm1::FindLine(Case.Col, Case.Row, Case.ColStep, Case.RowStep), Case.Length)
            << Case.What;
        EXPECT_EQ(Board, Before) << Case.What;
    }
}

// No caller does either; both still give a defined answer instead of reading off the grid or
// walking for ever.
TEST(FindLine, startOffTheBoardCountsNothingAndAStepThatStaysPutEndsAtNine)
{
    TForm1::Init(true, false, false);
    // The first step would enter the board at 0, 0, yet a start outside it already settles the
    // answer at 0.
    EXPECT_EQ(TForm1::FindLine(-1, 0, 1, 0), 0);
    EXPECT_EQ(TForm1::FindLine(9, 8, -1, 1), 0);
    EXPECT_EQ(TForm1::FindLine(0, 9, 0, 1), 0);
    // With no step the cell keeps matching itself, so only a limit on the count ends the walk, at
    // the board's side of 9.
    EXPECT_EQ(TForm1::FindLine(4, 4, 0, 0), 9);
}

} // namespace
