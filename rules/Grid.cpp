// Init, ExitMap and EmptyPos: the small operations on grids.
#include "window/Unit1.h"

void TForm1::Init(bool ClearBoard, bool ClearWaveMap, bool ClearWayMap)
{
    // A grid whose selector is false keeps every value: a move clears only the two grids of the
    // route search and leaves the balls where they are.
    if (ClearBoard)
        Board = TMap{};
    if (ClearWaveMap)
        WaveMap = TMap{};
    if (ClearWayMap)
        WayMap = TMap{};
}

bool TForm1::ExitMap(int Col, int Row)
{
    // In spite of its name, true means that the cell lies on the board.
    return Col >= 0 && Col < BoardSize && Row >= 0 && Row < BoardSize;
}

int TForm1::EmptyPos(TMap Map)
{
    // Only exactly 0 is empty: a negative value or one above the colours, which only a loaded
    // game can bring, still fills its cell.
    int Count = 0;
    for (const auto& Column : Map)
        for (const std::int32_t Cell : Column)
            Count += Cell == 0 ? 1 : 0;
    return Count;
}
