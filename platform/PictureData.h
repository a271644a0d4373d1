// The decoded picture behind a TPicture, in a form that every back end draws from.
#pragma once

#include <cstdint>
#include <vector>

class TPictureData
{
public:
    int Width = 0;
    int Height = 0;
    // 0xFFRRGGBB for each pixel, row by row from the top; Width * Height of them. The top byte
    // is always 0xFF, so that a back end may draw straight from this buffer as opaque pixels of
    // 32 bits; At gives the colour alone.
    std::vector<std::uint32_t> Pixels;

    bool Empty() const { return Pixels.empty(); }
    // The colour a transparent image leaves out: that of the bottom-left pixel. Not for an empty
    // picture.
    std::uint32_t TransparentColour() const { return At(0, Height - 1); }
    // 0xRRGGBB.
    std::uint32_t At(int X, int Y) const
    {
        return Pixels[static_cast<size_t>(Y) * static_cast<size_t>(Width) +
                      static_cast<size_t>(X)] &
               0xFFFFFFu;
    }
};
