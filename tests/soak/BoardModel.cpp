// The board model of the long-running tests.
#include "BoardModel.h"

namespace {

// Four directions of the eight suffice. A scan by rows, left to right, meets the first cell of a
// run before its others, so a run never has to be followed backwards.
constexpr int Directions[4][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};

bool OnBoard(int Col, int Row)
{
    return Col >= 0 && Col < BoardSize && Row >= 0 && Row < BoardSize;
}

// Counts forward only, so the caller must pass the run's first cell. An empty cell would count a
// run of empty ones.
int RunLength(const TMap& Cells, int Col, int Row, int ColStep, int RowStep)
{
    const int Colour = Cells[Col][Row];
    int Length = 0;
    while (OnBoard(Col, Row) && Cells[Col][Row] == Colour) {
        ++Length;
        Col += ColStep;
        Row += RowStep;
    }
    return Length;
}

} // namespace

TState Now()
{
    return {Board, Points, DestroyedLines};
}

TScanResult RemoveRuns(TMap& Cells)
{
    TScanResult Result;
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col) {
            if (Cells[Col][Row] == 0)
                continue;
            for (const auto& [ColStep, RowStep] : Directions) {
                const int Length = RunLength(Cells, Col, Row, ColStep, RowStep);
                if (Length < 4)
                    continue;
                // Clearing at once means that a crossing run loses the shared ball: a column of
                // four that crosses a removed row keeps three and stays.
                for (int I = 0; I < Length; ++I)
                    Cells[Col + I * ColStep][Row + I * RowStep] = 0;
                ++Result.Lines;
                Result.Points += Length;
                // The starting cell is now empty, and a further direction would count empty cells
                // as a run.
                break;
            }
        }
    return Result;
}

std::vector<TReach> Reachable(const TMap& Cells, TCell From)
{
    const TRoutes Routes = ReferenceRoutes(Cells, From);
    std::vector<TReach> Found;
    for (const TCell& Cell : Routes.Order)
        Found.push_back({Cell, Routes.Steps[Cell.Col][Cell.Row]});
    return Found;
}

// From must hold a ball and differ from To, or the moved ball would be erased. The move is made on
// a copy.
bool CompletesRun(const TMap& Cells, TCell From, TCell To)
{
    TMap After = Cells;
    After[To.Col][To.Row] = After[From.Col][From.Row];
    After[From.Col][From.Row] = 0;
    for (const auto& [ColStep, RowStep] : Directions) {
        // The run through To: back to its first cell, then forward along it.
        int Col = To.Col, Row = To.Row;
        // Without the walk back, a ball landing third of four would count only 2.
        while (OnBoard(Col - ColStep, Row - RowStep) &&
               After[Col - ColStep][Row - RowStep] == After[To.Col][To.Row]) {
            Col -= ColStep;
            Row -= RowStep;
        }
        if (RunLength(After, Col, Row, ColStep, RowStep) >= 4)
            return true;
    }
    return false;
}

int BallCount(const TMap& Cells)
{
    int Count = 0;
    for (const auto& Column : Cells)
        for (const auto Cell : Column)
            Count += Cell != 0 ? 1 : 0;
    return Count;
}
