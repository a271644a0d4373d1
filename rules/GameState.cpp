// The one instance of the game state; everything starts at zero, before the window exists.
#include "rules/GameState.h"

TMap Board{};
TMap WaveMap{};
TMap WayMap{};

bool Selected = false;
std::int32_t SelCol = 0;
std::int32_t SelRow = 0;
std::int32_t DestroyedLines = 0;
std::int32_t Points = 0;
bool Moved = false;
bool LineRemoved = false;
