// The route search: the wave of distance marks and the route traced back along it.
#include <array>

#include "window/Unit1.h"

namespace {

struct TCell
{
    int Col;
    int Row;
};
} // namespace

void TForm1::Wave(int StartCol, int StartRow, int TargetCol, int TargetRow)
{
    for (int Col = 0; Col < BoardSize; ++Col)
        for (int Row = 0; Row < BoardSize; ++Row)
            WaveMap[Col][Row] = Board[Col][Row] > 0 ? -1 : 0;
    // The start is searched from whatever stands in it: normally the ball that is to move.
    WaveMap[StartCol][StartRow] = 1;

    // Each level of the wave is one pass of the classic scan, which marks every free 0 beside a
    // cell of mark Level with Level + 1. Only the cells marked in the previous pass can hold
    // Level, so keeping them in a list marks the same cells with the same values as scanning all
    // 81 cells would, without the scan. The list of a level is at most the whole board.
    std::array<TCell, BoardSize * BoardSize> Lists[2];
    int Counts[2] = {1, 0};
    Lists[0][0] = {StartCol, StartRow};
    int Current = 0;
    for (int Level = 1;; ++Level) {
        const int Next = 1 - Current;
        Counts[Next] = 0;
        for (int I = 0; I < Counts[Current]; ++I) {
            const TCell Cell = Lists[Current][static_cast<size_t>(I)];
            for (const auto& [ColStep, RowStep] : Neighbours) {
                const int Col = Cell.Col + ColStep, Row = Cell.Row + RowStep;
                if (ExitMap(Col, Row) && WaveMap[Col][Row] == 0) {
                    WaveMap[Col][Row] = Level + 1;
                    Lists[Next][static_cast<size_t>(Counts[Next]++)] = {Col, Row};
                }
            }
        }
        // The search stops only between levels: the level that reaches the target is marked
        // whole, and the cells beyond it stay 0. A level that marks nothing ends it too.
        if (WaveMap[TargetCol][TargetRow] > 0 || Counts[Next] == 0)
            return;
        Current = Next;
    }
}

void TForm1::Way(int StartCol, int StartRow, int Col, int Row)
{
    // The start's mark is always 1, so each cell is numbered with its own wave mark.
    const std::int32_t Mark = WaveMap[Col][Row];
    WayMap[Col][Row] = Mark - WaveMap[StartCol][StartRow] + 1;
    // Of the neighbours one step nearer the start, the first in the fixed order is taken: that
    // alone decides which of several shortest routes the ball walks. At the start no neighbour
    // holds 0, since the first level marked every free one, so the trace ends there.
    for (const auto& [ColStep, RowStep] : Neighbours) {
        const int NextCol = Col + ColStep, NextRow = Row + RowStep;
        if (ExitMap(NextCol, NextRow) && WaveMap[NextCol][NextRow] == Mark - 1) {
            Way(StartCol, StartRow, NextCol, NextRow);
            return;
        }
    }
}
