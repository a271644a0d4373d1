// Readers of Windows bitmaps, stored-deflate PNG and Windows icons, written from the file formats
// and not from the generator, so that a fault in its encoders shows up here.
#include "PictureFiles.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const std::string& What)
{
    throw std::runtime_error(What);
}

void Need(bool Condition, const std::string& What)
{
    if (!Condition)
        Fail(What);
}

std::uint32_t Le(const TFileBytes& F, std::size_t At, int Bytes)
{
    Need(At + static_cast<std::size_t>(Bytes) <= F.size(), "the file ends early");
    std::uint32_t Value = 0;
    for (int I = Bytes - 1; I >= 0; --I)
        Value = Value << 8 | F[At + static_cast<std::size_t>(I)];
    return Value;
}

std::uint32_t Be32(const TFileBytes& F, std::size_t At)
{
    Need(At + 4 <= F.size(), "the file ends early");
    return std::uint32_t{F[At]} << 24 | std::uint32_t{F[At + 1]} << 16 |
           std::uint32_t{F[At + 2]} << 8 | F[At + 3];
}

std::uint32_t Crc(const std::uint8_t* Data, std::size_t Size)
{
    std::uint32_t C = 0xFFFFFFFFu;
    for (std::size_t I = 0; I < Size; ++I) {
        C ^= Data[I];
        for (int K = 0; K < 8; ++K)
            C = (C >> 1) ^ (0xEDB88320u & (0u - (C & 1u)));
    }
    return ~C;
}

std::size_t Stride(int Width, int Bits)
{
    return static_cast<std::size_t>((Width * Bits + 31) / 32 * 4);
}

struct TDibHeader
{
    int Width, Height, Bits;
    std::uint32_t ImageSize;
};

TDibHeader ReadInfoHeader(const TFileBytes& F, std::size_t At)
{
    Need(Le(F, At, 4) == 40, "the DIB header is not a BITMAPINFOHEADER");
    Need(Le(F, At + 12, 2) == 1, "the DIB has more than one plane");
    Need(Le(F, At + 16, 4) == 0, "the DIB is compressed");
    return {static_cast<int>(Le(F, At + 4, 4)), static_cast<int>(Le(F, At + 8, 4)),
            static_cast<int>(Le(F, At + 14, 2)), Le(F, At + 20, 4)};
}

} // namespace

TFileBytes ReadBytes(const std::filesystem::path& Path)
{
    std::ifstream In(Path, std::ios::binary);
    if (!In)
        Fail("cannot open " + Path.string());
    return TFileBytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

TImageData DecodeBmp24(const TFileBytes& F)
{
    Need(F.size() >= 54 && F[0] == 'B' && F[1] == 'M', "not a Windows bitmap");
    Need(Le(F, 2, 4) == F.size(), "the file size in the header is wrong");
    const std::size_t Offset = Le(F, 10, 4);
    const TDibHeader H = ReadInfoHeader(F, 14);
    Need(H.Bits == 24, "not 24 bits per pixel");
    Need(H.Width > 0 && H.Height > 0, "not a bottom-up bitmap of positive size");
    const std::size_t RowBytes = Stride(H.Width, 24);
    Need(Offset == 54, "the pixels do not follow the headers");
    Need(H.ImageSize == 0 || H.ImageSize == RowBytes * static_cast<std::size_t>(H.Height),
         "the image size in the header is wrong");
    Need(Offset + RowBytes * static_cast<std::size_t>(H.Height) == F.size(),
         "the file length does not match the rows");
    TImageData Image{H.Width, H.Height, {}};
    Image.Pixels.resize(static_cast<std::size_t>(H.Width) * static_cast<std::size_t>(H.Height));
    for (int Row = 0; Row < H.Height; ++Row) {
        const std::size_t At = Offset + RowBytes * static_cast<std::size_t>(Row);
        const int Y = H.Height - 1 - Row;
        for (int X = 0; X < H.Width; ++X) {
            const std::size_t P = At + 3 * static_cast<std::size_t>(X);
            Image.Pixels[static_cast<std::size_t>(Y) * H.Width + X] = {F[P + 2], F[P + 1], F[P],
                                                                       255};
        }
        for (std::size_t Pad = At + 3 * static_cast<std::size_t>(H.Width); Pad < At + RowBytes;
             ++Pad)
            Need(F[Pad] == 0, "row padding is not zero");
    }
    return Image;
}

TImageData DecodeStoredPng(const TFileBytes& F)
{
    static const std::array<std::uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Need(F.size() > 8 && std::equal(Signature.begin(), Signature.end(), F.begin()),
         "no PNG signature");
    TImageData Image;
    TFileBytes Zlib;
    bool SawEnd = false;
    for (std::size_t At = 8; At < F.size() && !SawEnd;) {
        const std::uint32_t Length = Be32(F, At);
        Need(At + 12 + Length <= F.size(), "a chunk runs past the end");
        const std::string Type(F.begin() + static_cast<std::ptrdiff_t>(At + 4),
                               F.begin() + static_cast<std::ptrdiff_t>(At + 8));
        Need(Crc(F.data() + At + 4, Length + 4) == Be32(F, At + 8 + Length),
             "bad CRC in chunk " + Type);
        const std::size_t Data = At + 8;
        if (Type == "IHDR") {
            Need(Length == 13 && At == 8, "IHDR is not the first chunk of 13 bytes");
            Image.Width = static_cast<int>(Be32(F, Data));
            Image.Height = static_cast<int>(Be32(F, Data + 4));
            Need(F[Data + 8] == 8 && F[Data + 9] == 6, "not 8-bit RGBA");
            Need(F[Data + 10] == 0 && F[Data + 11] == 0 && F[Data + 12] == 0,
                 "unknown compression, filter or interlace method");
        } else if (Type == "IDAT") {
            Zlib.insert(Zlib.end(), F.begin() + static_cast<std::ptrdiff_t>(Data),
                        F.begin() + static_cast<std::ptrdiff_t>(Data + Length));
        } else if (Type == "IEND") {
            Need(At + 12 == F.size(), "data after IEND");
            SawEnd = true;
        }
        At += 12 + Length;
    }
    Need(SawEnd && Image.Width > 0 && Image.Height > 0, "no IHDR or no IEND");
    Need(Zlib.size() >= 6 && (Zlib[0] * 256 + Zlib[1]) % 31 == 0 && (Zlib[0] & 0x0F) == 8,
         "bad zlib header");
    TFileBytes Raw;
    std::size_t At = 2;
    for (bool Last = false; !Last;) {
        Need(At + 5 <= Zlib.size(), "the deflate stream ends early");
        Need((Zlib[At] & 0x06) == 0, "a deflate block is compressed, not stored");
        Last = Zlib[At] & 1;
        const std::uint32_t Len = Le(Zlib, At + 1, 2), NLen = Le(Zlib, At + 3, 2);
        Need((Len ^ 0xFFFF) == NLen, "a stored block's length check fails");
        Need(At + 5 + Len <= Zlib.size(), "a stored block runs past the end");
        Raw.insert(Raw.end(), Zlib.begin() + static_cast<std::ptrdiff_t>(At + 5),
                   Zlib.begin() + static_cast<std::ptrdiff_t>(At + 5 + Len));
        At += 5 + Len;
    }
    Need(At + 4 == Zlib.size(), "the zlib stream has no Adler-32 at its end");
    std::uint32_t A = 1, B = 0;
    for (std::uint8_t Byte : Raw) {
        A = (A + Byte) % 65521;
        B = (B + A) % 65521;
    }
    Need((B << 16 | A) == Be32(Zlib, At), "bad Adler-32");
    const std::size_t RowBytes = 1 + 4 * static_cast<std::size_t>(Image.Width);
    Need(Raw.size() == RowBytes * static_cast<std::size_t>(Image.Height),
         "the image data has the wrong length");
    for (int Y = 0; Y < Image.Height; ++Y) {
        const std::size_t Row = RowBytes * static_cast<std::size_t>(Y);
        Need(Raw[Row] == 0, "a scanline uses a filter");
        for (int X = 0; X < Image.Width; ++X) {
            const std::size_t P = Row + 1 + 4 * static_cast<std::size_t>(X);
            Image.Pixels.push_back({Raw[P], Raw[P + 1], Raw[P + 2], Raw[P + 3]});
        }
    }
    return Image;
}

std::vector<TIconEntry> DecodeIco(const TFileBytes& F)
{
    Need(Le(F, 0, 2) == 0 && Le(F, 2, 2) == 1, "not an icon file");
    const std::size_t Count = Le(F, 4, 2);
    std::vector<TIconEntry> Entries;
    std::size_t Expected = 6 + 16 * Count;
    for (std::size_t I = 0; I < Count; ++I) {
        const std::size_t Dir = 6 + 16 * I;
        TIconEntry E;
        E.Width = F.at(Dir) == 0 ? 256 : F.at(Dir);
        E.Height = F.at(Dir + 1) == 0 ? 256 : F.at(Dir + 1);
        E.BitsPerPixel = static_cast<int>(Le(F, Dir + 6, 2));
        const std::size_t Size = Le(F, Dir + 8, 4), At = Le(F, Dir + 12, 4);
        Need(At == Expected, "the images are not packed one after the other");
        Need(At + Size <= F.size(), "an image runs past the end");
        Need(F[Dir + 2] == (E.BitsPerPixel == 4 ? 16 : 0), "wrong colour count in the directory");
        Need(Le(F, Dir + 4, 2) == 1, "the directory entry has no single plane");
        // A PNG image (the largest size) holds its transparency in its alpha.
        static const std::uint8_t PngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (Size >= 8 && std::equal(std::begin(PngSignature), std::end(PngSignature),
                                    F.begin() + static_cast<std::ptrdiff_t>(At))) {
            Need(E.BitsPerPixel == 32, "a PNG image is not of 32 bits in the directory");
            E.Image =
                DecodeStoredPng(TFileBytes(F.begin() + static_cast<std::ptrdiff_t>(At),
                                           F.begin() + static_cast<std::ptrdiff_t>(At + Size)));
            Need(E.Image.Width == E.Width && E.Image.Height == E.Height,
                 "the PNG image disagrees with the directory");
            for (const TPixel& P : E.Image.Pixels)
                E.MaskSet.push_back(P.A == 0);
            E.Png = true;
            Expected = At + Size;
            Entries.push_back(std::move(E));
            continue;
        }
        const TDibHeader H = ReadInfoHeader(F, At);
        Need(H.Width == E.Width && H.Height == 2 * E.Height && H.Bits == E.BitsPerPixel,
             "the DIB header disagrees with the directory");
        const std::size_t Palette = E.BitsPerPixel <= 8 ? 4u << E.BitsPerPixel : 0;
        const std::size_t ColourRow = Stride(E.Width, E.BitsPerPixel), MaskRow = Stride(E.Width, 1);
        const std::size_t Colours = At + 40 + Palette;
        const std::size_t Mask = Colours + ColourRow * static_cast<std::size_t>(E.Height);
        Need(Size == 40 + Palette + (ColourRow + MaskRow) * static_cast<std::size_t>(E.Height),
             "the image size in the directory is wrong");
        E.Image = {E.Width, E.Height, {}};
        for (int Y = 0; Y < E.Height; ++Y) {
            const std::size_t Row = static_cast<std::size_t>(E.Height - 1 - Y);
            for (int X = 0; X < E.Width; ++X) {
                const bool Transparent = F[Mask + Row * MaskRow + X / 8] & (0x80 >> (X % 8));
                const std::size_t C = Colours + Row * ColourRow;
                TPixel P;
                if (E.BitsPerPixel == 32) {
                    const std::size_t Q = C + 4 * static_cast<std::size_t>(X);
                    P = {F[Q + 2], F[Q + 1], F[Q], F[Q + 3]};
                } else {
                    const int Index = E.BitsPerPixel == 8
                                          ? F[C + X]
                                          : (X % 2 ? F[C + X / 2] & 0x0F : F[C + X / 2] >> 4);
                    const std::size_t Q = At + 40 + 4 * static_cast<std::size_t>(Index);
                    P = {F[Q + 2], F[Q + 1], F[Q], Transparent ? 0 : 255};
                }
                E.Image.Pixels.push_back(P);
                E.MaskSet.push_back(Transparent);
            }
        }
        Expected = At + Size;
        Entries.push_back(std::move(E));
    }
    Need(Expected == F.size(), "the file has bytes after its last image");
    return Entries;
}
