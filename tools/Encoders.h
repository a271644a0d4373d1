// Byte-exact encoders for the picture files the game ships: Windows bitmaps, PNG and Windows icons.
// Each gives the whole file; the same raster always gives the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "Raster.h"

using TBytes = std::vector<std::uint8_t>;

// An uncompressed 24-bit Windows bitmap (BITMAPINFOHEADER, bottom-up rows padded to four bytes,
// 96 pixels per inch). Alpha is dropped: the caller has already flattened the picture.
TBytes EncodeBmp24(const TRaster& Picture);

// A bitmap of two colours at one bit a pixel (BITMAPINFOHEADER, a colour table of the two,
// bottom-up rows padded to four bytes, 96 pixels per inch): the same pixels as the 24-bit form in a
// twenty-fourth of the bytes. Entry 0 is the colour of the top left pixel. Throws
// std::invalid_argument if the picture has more than two colours; alpha is dropped.
TBytes EncodeBmp1(const TRaster& Picture);

// An 8-bit RGBA PNG, non-interlaced, compressed by libpng at zlib's strongest level, with no
// chunks beyond the image's own. Throws std::runtime_error when libpng fails.
TBytes EncodePng(const TRaster& Picture);

// One image of a Windows icon: the raster and its colour depth, 4, 8 or 32 bits per pixel.
struct TIconImage
{
    const TRaster* Picture;
    int BitsPerPixel;
};

// A .ico file holding the images in the given order, each a DIB with its AND mask. At 4 and 8 bits
// a pixel is either opaque (alpha >= 128) or transparent, and the colours are reduced to a palette
// of 16 or 256 entries whose entry 0 is the black of the transparent pixels. Images are at most
// 256 pixels wide and high.
TBytes EncodeIco(const std::vector<TIconImage>& Images);
