// A picture being drawn: a grid of straight-alpha RGBA pixels, stored top row first.
#pragma once

#include <cstdint>
#include <vector>

struct TRgba
{
    std::uint8_t R = 0, G = 0, B = 0;
    std::uint8_t A = 255; // 0 transparent .. 255 opaque; the colour is not premultiplied
    bool operator==(const TRgba& Other) const
    {
        return R == Other.R && G == Other.G && B == Other.B && A == Other.A;
    }
};

struct TRaster
{
    int Width = 0;
    int Height = 0;
    std::vector<TRgba> Pixels; // Width * Height entries, row by row from the top

    TRaster(int AWidth, int AHeight, TRgba Fill)
        : Width(AWidth), Height(AHeight),
          Pixels(static_cast<std::size_t>(AWidth) * static_cast<std::size_t>(AHeight), Fill)
    {}

    // X in 0 .. Width - 1, Y in 0 .. Height - 1; nothing checks the range.
    TRgba& At(int X, int Y) { return Pixels[static_cast<std::size_t>(Y) * Width + X]; }
    const TRgba& At(int X, int Y) const { return Pixels[static_cast<std::size_t>(Y) * Width + X]; }
};
