// The state of the game in progress: the board, the two grids of the route search, the counters
// and the flags that carry a turn from one window event to the next. It exists once, for the whole
// program, and every operation of the game reads and writes it directly.
#pragma once

#include <array>
#include <cstdint>

// 9 x 9 cells indexed [column][row], both 0 .. 8; column 0 is the left, row 0 the top.
using TMap = std::array<std::array<std::int32_t, 9>, 9>;

constexpr int BoardSize = 9;
// A cell (column, row) is the square of CellSize pixels whose top-left corner is
// (column * CellSize, row * CellSize) in the window's client area.
constexpr int CellSize = 30;
constexpr int ColourCount = 7;

// The neighbours of a cell as column and row steps, always taken in this order: left, right,
// up, down. The order decides which of several shortest routes a ball walks.
constexpr int Neighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

extern TMap Board;   // 0 empty, 1 .. 7 a ball of that colour
extern TMap WaveMap; // the wave marks of the route search
extern TMap WayMap;  // the route numbers of the route search

extern bool Selected; // a ball was clicked and no release over the board has used it yet
extern std::int32_t SelCol, SelRow;
extern std::int32_t DestroyedLines;
extern std::int32_t Points;
extern bool Moved;       // the last move found a route and was carried out
extern bool LineRemoved; // the current scan for runs has removed at least one
