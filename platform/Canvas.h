// The pixels of a client area at the design's size, for the back ends that compose the
// windowless controls themselves, and the drawing of a picture into them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/PictureData.h"

struct TCanvas
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels; // 0xRRGGBB, row by row from the top
};

// Picture at (Left, Top), cut to Width x Height and to the canvas; with Transparent, the pixels
// of its transparent colour are left out.
inline void DrawPicture(TCanvas& Canvas, const TPictureData& Picture, int Left, int Top, int Width,
                        int Height, bool Transparent)
{
    if (Picture.Empty())
        return;
    const std::uint32_t Key = Picture.TransparentColour();
    const int Columns = std::min(Width, Picture.Width);
    const int Rows = std::min(Height, Picture.Height);
    for (int Y = std::max(0, -Top); Y < Rows && Top + Y < Canvas.Height; ++Y) {
        std::uint32_t* Line =
            Canvas.Pixels.data() + static_cast<std::size_t>(Top + Y) * Canvas.Width;
        for (int X = std::max(0, -Left); X < Columns && Left + X < Canvas.Width; ++X) {
            const std::uint32_t Colour = Picture.At(X, Y);
            if (!Transparent || Colour != Key)
                Line[Left + X] = Colour;
        }
    }
}
