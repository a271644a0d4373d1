// The game's pictures, drawn in code: the board, the seven balls and the spider of the icon.
#pragma once

#include "Raster.h"

constexpr TRgba BoardBackground{245, 244, 246, 255};
constexpr TRgba GridLine{155, 144, 165, 255};
// The colour the game makes transparent in a ball picture; DrawBall never gives it to a pixel of
// the ball itself.
constexpr TRgba KeyColour{255, 0, 255, 255};

constexpr int BoardPixels = 270;
constexpr int BallPixels = 30;

// The board: 270 x 270, background BoardBackground, one-pixel GridLine lines at x = 0, 30 .. 240
// and y = 0, 30 .. 240, each the full height or width, and the 81 crossings in the background.
TRaster DrawBoard();

// The ball of colour 1 .. 7 on a 30 x 30 cell: a shaded disc centred on pixel (15, 15) with
// radius 13, lit from the top left, its edge blended against BoardBackground; every pixel the disc
// does not touch is KeyColour, the bottom-left one included. Opaque throughout.
TRaster DrawBall(int Colour);

// The icon at Size x Size pixels (16 .. 256): a dark red spider seen from above, head up, with two
// pairs of legs reaching up and two down, on a transparent background.
TRaster DrawSpider(int Size);
