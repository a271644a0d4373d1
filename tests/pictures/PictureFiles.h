// Independent readers of the picture files the game ships, strict enough to reject a file that a
// Windows or PNG reader would misread: 24-bit bitmaps, PNG and Windows icons.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using TFileBytes = std::vector<std::uint8_t>;

// The whole file; throws std::runtime_error naming the path when it cannot be read.
TFileBytes ReadBytes(const std::filesystem::path& Path);

struct TPixel
{
    int R = 0, G = 0, B = 0, A = 255;
    bool SameColour(const TPixel& Other) const
    {
        return R == Other.R && G == Other.G && B == Other.B;
    }
};

// A decoded picture, top row first, X to the right.
struct TImageData
{
    int Width = 0;
    int Height = 0;
    std::vector<TPixel> Pixels;
    const TPixel& At(int X, int Y) const { return Pixels[static_cast<std::size_t>(Y) * Width + X]; }
};

// A Windows bitmap with a BITMAPINFOHEADER, 24 bits, uncompressed, rows stored bottom-up and padded
// to four bytes, the file exactly as long as its headers say. Throws std::runtime_error saying
// which of these fails.
TImageData DecodeBmp24(const TFileBytes& File);

// The same at one bit a pixel: a colour table of exactly two entries (blue, green, red, zero)
// between the headers and the rows, which are padded to four bytes with zero bits. Throws
// std::runtime_error saying what fails.
TImageData DecodeBmp1(const TFileBytes& File);

// A non-interlaced 8-bit RGBA PNG: its zlib stream inflated (stored, fixed and dynamic Huffman
// blocks) and its rows unfiltered (None, Sub, Up, Average, Paeth), with every chunk CRC and the
// Adler-32 checked. Throws std::runtime_error saying what is wrong otherwise.
TImageData DecodePng(const TFileBytes& File);

// One image of a Windows icon, its directory entry checked against its DIB header.
struct TIconEntry
{
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;
    TImageData Image;          // colours from the DIB; A is 0 where the AND mask says transparent
    std::vector<bool> MaskSet; // the AND mask, top row first: true = transparent
    bool Png = false;          // a PNG image, whose mask is where its alpha is 0
};

// Every image of a .ico file: the directory, each PNG image or DIB header (width, double height,
// one plane, BI_RGB, sizes) and the colour and mask data. Throws std::runtime_error on any
// mismatch.
std::vector<TIconEntry> DecodeIco(const TFileBytes& File);
