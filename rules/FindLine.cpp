// The length of a run: the one part of the search for runs that needs nothing of the window.
#include "window/Unit1.h"

int TForm1::FindLine(int Col, int Row, int ColStep, int RowStep)
{
    // A start off the board has no value to match; it counts nothing rather than reading
    // outside the grid.
    if (!ExitMap(Col, Row))
        return 0;
    const std::int32_t Value = Board[Col][Row];
    int Length = 0;
    // No run is longer than the board is wide; the bound also ends a walk that does not move.
    while (Length < BoardSize && ExitMap(Col, Row) && Board[Col][Row] == Value) {
        ++Length;
        Col += ColStep;
        Row += RowStep;
    }
    return Length;
}
