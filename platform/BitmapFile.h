// Windows bitmap files read into pictures, by one reader for every back end: each size and
// offset that the headers declare is checked against the file before a byte behind it is read,
// and nothing is set aside for a picture larger than a ball could ever be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TPictureData;

// The most pixels a picture may have. A ball picture larger than the whole window could only
// cover the board; far above anything a ball shows, and it keeps a picture under 4 MiB.
constexpr int MaxPictureSide = 1024;
constexpr std::int64_t MaxPicturePixels = std::int64_t{MaxPictureSide} * MaxPictureSide;
// The most bytes a picture file may have: the pixels of the largest picture at 32 bits with room
// to spare for its headers, colour table and what writers add (a colour profile, padding). A
// longer file is refused before it is read whole.
constexpr std::size_t MaxPictureFileSize = std::size_t{8} << 20;

enum class TBitmapCompression
{
    None,      // BI_RGB
    Rle8,      // BI_RLE8, 8 bits a pixel only
    Rle4,      // BI_RLE4, 4 bits a pixel only
    BitFields, // BI_BITFIELDS, 16 or 32 bits a pixel, with three colour masks
};

// What the headers of a bitmap file declare, each part of it found to lie inside the file.
struct TBitmapLayout
{
    int Width = 0;
    int Height = 0; // rows; Width * Height is at most MaxPicturePixels
    bool TopDown = false;
    int BitCount = 0; // 1, 4, 8, 16, 24 or 32
    TBitmapCompression Compression = TBitmapCompression::None;
    // The colour table of a picture of 1, 4 or 8 bits a pixel: Colours entries of EntrySize
    // bytes (4, or 3 after the 12-byte header) from ColoursAt, each blue, green, red.
    std::size_t ColoursAt = 0;
    std::size_t Colours = 0;
    std::size_t EntrySize = 4;
    // Red, green and blue of a pixel of 16 or 32 bits.
    std::uint32_t Masks[3] = {};
    // The pixel data: Size bytes from At. Uncompressed, exactly the rows the picture needs.
    std::size_t PixelsAt = 0;
    std::size_t PixelsSize = 0;
};

// Reads the headers of a bitmap file. Empty when Layout now describes a picture that can be
// decoded from Bytes; otherwise why not, a Russian clause in lower case without a final stop.
// Reads no byte outside Bytes and allocates nothing.
std::string ReadBitmapLayout(std::string_view Bytes, TBitmapLayout& Layout);

// Decodes the pixels of a file whose Layout ReadBitmapLayout gave, into Picture (which it
// replaces only on success). Empty on success, otherwise the reason, as above: compressed data
// may run past the picture or end too soon. Pixels that compressed data skips, or whose index
// lies beyond the colour table, are black, as on the system that defined the format.
std::string DecodeBitmapPixels(std::string_view Bytes, const TBitmapLayout& Layout,
                               TPictureData& Picture);

// Both of the above: the picture of a whole bitmap file, or the reason why there is none.
std::string ReadWindowsBitmap(std::string_view Bytes, TPictureData& Picture);

// The little-endian number in the Size (at most 4) bytes at At, which the caller has found to lie
// inside Bytes.
inline std::uint32_t ReadLE(std::string_view Bytes, std::size_t At, int Size)
{
    std::uint32_t Value = 0;
    for (int I = Size - 1; I >= 0; --I)
        Value = (Value << 8) | static_cast<unsigned char>(Bytes[At + static_cast<std::size_t>(I)]);
    return Value;
}
