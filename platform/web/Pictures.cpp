// Pictures in the page: uncompressed Windows bitmaps of 24 and 32 bits a pixel, the form the
// game's own pictures have, and the design's pictures compiled into the program.
#include <cstring>

#include "DesignPictures.h"
#include "platform/Backend.h"
#include "platform/PictureData.h"

namespace {
std::uint32_t ReadLE(const std::string& Bytes, size_t At, int Size)
{
    std::uint32_t Value = 0;
    for (int I = Size - 1; I >= 0; --I)
        Value = (Value << 8) | static_cast<unsigned char>(Bytes[At + static_cast<size_t>(I)]);
    return Value;
}
} // namespace

// The headers, the size and the length of the pixels have been checked by the caller.
bool Backend::DecodeBitmap(const std::string& Bytes, TPictureData& Picture, std::string& Problem)
{
    const std::uint32_t Offset = ReadLE(Bytes, 10, 4);
    const auto Width = static_cast<std::int32_t>(ReadLE(Bytes, 18, 4));
    const auto Height = static_cast<std::int32_t>(ReadLE(Bytes, 22, 4));
    const std::uint32_t BitCount = ReadLE(Bytes, 28, 2);
    const std::uint32_t Compression = ReadLE(Bytes, 30, 4);
    if (Compression != 0 || (BitCount != 24 && BitCount != 32)) {
        Problem = "поддерживаются только несжатые рисунки в 24 и 32 бита на точку";
        return false;
    }
    const bool TopDown = Height < 0;
    const int Rows = TopDown ? -Height : Height;
    const size_t PixelBytes = BitCount / 8;
    const size_t Stride = (static_cast<size_t>(Width) * BitCount + 31) / 32 * 4;
    if (Offset + Stride * static_cast<size_t>(Rows) > Bytes.size()) {
        Problem = "файл рисунка обрезан";
        return false;
    }
    Picture.Width = Width;
    Picture.Height = Rows;
    Picture.Pixels.resize(static_cast<size_t>(Width) * static_cast<size_t>(Rows));
    for (int Y = 0; Y < Rows; ++Y) {
        const size_t Line = Offset + Stride * static_cast<size_t>(TopDown ? Y : Rows - 1 - Y);
        for (int X = 0; X < Width; ++X) {
            const auto* Pixel =
                reinterpret_cast<const unsigned char*>(Bytes.data() + Line + PixelBytes * X);
            Picture.Pixels[static_cast<size_t>(Y) * Width + X] =
                (static_cast<std::uint32_t>(Pixel[2]) << 16) |
                (static_cast<std::uint32_t>(Pixel[1]) << 8) | Pixel[0];
        }
    }
    return true;
}

bool Backend::LoadResourcePicture(const std::string& Name, TPictureData& Picture)
{
    const std::string* Bytes = DesignPicture(Name);
    std::string Problem;
    return Bytes && DecodeBitmap(*Bytes, Picture, Problem);
}
