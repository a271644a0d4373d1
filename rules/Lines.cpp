// Runs of four or more: taking them off ball by ball and scoring them.
#include <cstdint>
#include <limits>

#include "platform/Forms.h"
#include "window/TurnPolicy.h"
#include "window/Unit1.h"

namespace {
// The four directions of a run, in the order they are tried at a cell: right, down and to the
// right, down, down and to the left. Each leads away from the cell the scan reaches first, so a
// run is always measured from that end.
constexpr int Directions[4][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};

constexpr int MinimumRun = 4;

// The counters have no upper limit, but a loaded game may bring them close to the limits of 32
// bits; there the sum stops at the limit instead of wrapping.
std::int32_t SaturatingAdd(std::int32_t Counter, std::int32_t Amount)
{
    const std::int64_t Sum = std::int64_t{Counter} + Amount;
    if (Sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (Sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(Sum);
}
} // namespace

void TForm1::DestroyLines()
{
    // The removal of each ball lets the window handle its events. For as long as the scan runs,
    // the turn policy keeps that input off the board and the sprites (clicks and releases
    // dropped, menu commands deferred), so that a run is taken off and scored as it was found.
    TTurnGuard Scan;
    LineRemoved = false;
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col) {
            // A cell emptied earlier in this scan stays empty: it starts no run and ends any run
            // through it, so of two runs sharing a ball the one reached first goes whole.
            if (Board[Col][Row] == 0)
                continue;
            for (const auto& [ColStep, RowStep] : Directions)
                if (FindLine(Col, Row, ColStep, RowStep) >= MinimumRun) {
                    DestroySpheres(Col, Row, FindLine(Col, Row, ColStep, RowStep), ColStep,
                                   RowStep);
                    break;
                }
        }
}

void TForm1::DestroySpheres(int Col, int Row, int Length, int ColStep, int RowStep)
{
    for (int I = 0; I < Length; ++I) {
        const int BallCol = Col + I * ColStep, BallRow = Row + I * RowStep;
        RemoveSphere(FindSphere(BallCol * CellSize, BallRow * CellSize));
        // The window repaints without this ball before the next one goes, so that the player
        // sees the run taken off ball by ball.
        Application->ProcessMessages();
        Board[BallCol][BallRow] = 0;
    }
    Data(Length, 1);
    LineRemoved = true;
}

void TForm1::Data(int PointsToAdd, int LinesToAdd)
{
    DestroyedLines = SaturatingAdd(DestroyedLines, LinesToAdd);
    Points = SaturatingAdd(Points, PointsToAdd);
    ShowCounters();
}
