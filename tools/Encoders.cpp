// Windows bitmap and Windows icon files written byte by byte; PNG through libpng, whose deflate
// (zlib's) makes the icons a fraction of their raw size.
#include "Encoders.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <tuple>

namespace {

// Turns a TRaster into the bytes of a BMP, PNG or ICO file held in memory. The bitmap and icon
// encoders append little-endian fields with Put16 and Put32, share RowStride and PutInfoHeader,
// and write their rows from the bottom up. EncodeIco has IconDib encode the images first, since
// its directory needs their sizes, and stores them uncompressed; at 4 or 8 bits IconDib takes its
// colours from MakePalette. EncodePng lays out the pixels and row pointers, then leaves the format
// to WritePng. Input that a format cannot hold is refused with an exception.
void Put16(TBytes& Out, std::uint32_t Value)
{
    Out.push_back(static_cast<std::uint8_t>(Value));
    Out.push_back(static_cast<std::uint8_t>(Value >> 8));
}

void Put32(TBytes& Out, std::uint32_t Value)
{
    Put16(Out, Value & 0xFFFF);
    Put16(Out, Value >> 16);
}

// Rows of a DIB are padded to whole 32-bit words.
std::uint32_t RowStride(int Width, int BitsPerPixel)
{
    // Thirty pixels of 24 bits are 720 bits: (720 + 31) / 32 gives 23 words, so 92 bytes for 90
    // bytes of colour.
    return static_cast<std::uint32_t>((Width * BitsPerPixel + 31) / 32 * 4);
}

void PutInfoHeader(TBytes& Out, int Width, int Height, int BitsPerPixel, std::uint32_t ImageSize,
                   std::uint32_t PixelsPerMetre)
{
    Put32(Out, 40);
    Put32(Out, static_cast<std::uint32_t>(Width));
    // A positive height declares the bottom row as the first one stored, which is why the encoders
    // count Y down.
    Put32(Out, static_cast<std::uint32_t>(Height));
    Put16(Out, 1);
    Put16(Out, static_cast<std::uint32_t>(BitsPerPixel));
    Put32(Out, 0); // BI_RGB
    Put32(Out, ImageSize);
    Put32(Out, PixelsPerMetre);
    Put32(Out, PixelsPerMetre);
    Put32(Out, 0);
    Put32(Out, 0);
}

using TKey = std::tuple<int, int, int>;

// The squared distance is enough for comparing, and its largest value, 3 * 255 * 255 = 195075,
// fits an int.
int Distance2(const TRgba& A, const TRgba& B)
{
    const int DR = A.R - B.R, DG = A.G - B.G, DB = A.B - B.B;
    return DR * DR + DG * DG + DB * DB;
}

// Up to MaxEntries colours for the opaque pixels: every distinct colour when they fit, otherwise
// median cut, which keeps the few dark shades of a small drawing apart better than a fixed palette.
std::vector<TRgba> MakePalette(const std::map<TKey, int>& Counts, std::size_t MaxEntries)
{
    using TBox = std::vector<std::pair<TKey, int>>;
    // Starts with one box of all colours and their pixel counts. Boxes are split until there are
    // MaxEntries or none can be divided.
    std::vector<TBox> Boxes{TBox(Counts.begin(), Counts.end())};
    auto Channel = [](const TKey& Key, int C) {
        return C == 0 ? std::get<0>(Key) : C == 1 ? std::get<1>(Key) : std::get<2>(Key);
    };
    auto Widest = [&](const TBox& Box, int& BestChannel) {
        // Starting below zero lets even a range of 0 set BestChannel. On equal ranges the earlier
        // channel wins, red before green before blue.
        int Best = -1;
        for (int C = 0; C < 3; ++C) {
            int Lo = 255, Hi = 0;
            for (const auto& Entry : Box) {
                Lo = std::min(Lo, Channel(Entry.first, C));
                Hi = std::max(Hi, Channel(Entry.first, C));
            }
            if (Hi - Lo > Best) {
                Best = Hi - Lo;
                BestChannel = C;
            }
        }
        return Best;
    };
    while (Boxes.size() < MaxEntries) {
        std::size_t Split = Boxes.size();
        int SplitChannel = 0, SplitRange = 0;
        for (std::size_t I = 0; I < Boxes.size(); ++I) {
            int C = 0;
            const int Range = Boxes[I].size() > 1 ? Widest(Boxes[I], C) : 0;
            if (Range > SplitRange) {
                SplitRange = Range;
                SplitChannel = C;
                Split = I;
            }
        }
        // No box spans more than one colour any longer, so every distinct colour has its own entry
        // and further splitting is impossible.
        if (Split == Boxes.size())
            break;
        TBox& Box = Boxes[Split];
        // Colours equal in this channel keep the order they had, so the same picture gives the
        // same palette on each run.
        std::stable_sort(Box.begin(), Box.end(), [&](const auto& A, const auto& B) {
            return Channel(A.first, SplitChannel) < Channel(B.first, SplitChannel);
        });
        int Total = 0;
        for (const auto& Entry : Box)
            Total += Entry.second;
        std::size_t Cut = 0;
        // Moves the cut while the lower part holds at most half the pixels. Counts 3, 1, 1, 1
        // total 6 and cut after the first colour; the bound on Cut leaves at least one colour for
        // the upper part.
        for (int Seen = 0; Cut + 1 < Box.size() && 2 * (Seen + Box[Cut].second) <= Total; ++Cut)
            Seen += Box[Cut].second;
        // With counts 5 and 1 the first colour alone exceeds half and Cut stays 0; raising it to 1
        // keeps the lower box from becoming empty.
        Cut = std::max<std::size_t>(Cut, 1);
        TBox Upper(Box.begin() + static_cast<std::ptrdiff_t>(Cut), Box.end());
        Box.resize(Cut);
        // Growing Boxes may move its elements, so the reference Box must not be used after this.
        Boxes.push_back(std::move(Upper));
    }
    std::vector<TRgba> Palette;
    for (const TBox& Box : Boxes) {
        long Sum[3] = {0, 0, 0}, Weight = 0;
        for (const auto& Entry : Box) {
            for (int C = 0; C < 3; ++C)
                Sum[C] += static_cast<long>(Channel(Entry.first, C)) * Entry.second;
            Weight += Entry.second;
        }
        auto Mean = [&](int C) {
            // Adding half the weight rounds to the nearest value. A box of a single colour gives
            // back exactly that colour.
            return static_cast<std::uint8_t>((Sum[C] + Weight / 2) / Weight);
        };
        Palette.push_back(TRgba{Mean(0), Mean(1), Mean(2), 255});
    }
    return Palette;
}

TBytes IconDib(const TRaster& Picture, int BitsPerPixel)
{
    const int W = Picture.Width, H = Picture.Height;
    const std::uint32_t ColourStride = RowStride(W, BitsPerPixel);
    const std::uint32_t MaskStride = RowStride(W, 1);
    TBytes Out;
    // An icon's header counts the colour rows and the mask rows together, hence twice the height.
    PutInfoHeader(Out, W, 2 * H, BitsPerPixel, (ColourStride + MaskStride) * H, 0);

    auto Opaque = [&](int X, int Y) {
        // At 32 bits the alpha channel is stored, so the mask hides just the fully clear pixels.
        // The palette depths have no partial alpha and split at the middle.
        return BitsPerPixel == 32 ? Picture.At(X, Y).A != 0 : Picture.At(X, Y).A >= 128;
    };
    std::vector<TRgba> Palette;
    if (BitsPerPixel != 32) {
        std::map<TKey, int> Counts;
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X)
                if (Opaque(X, Y)) {
                    const TRgba& P = Picture.At(X, Y);
                    ++Counts[TKey(P.R, P.G, P.B)];
                }
        const std::size_t Entries = std::size_t{1} << BitsPerPixel;
        // Entry 0 is kept black for the transparent pixels: where the mask is set, black leaves
        // the background unchanged. A 16-colour image thus has 15 entries for its own colours.
        Palette.push_back(TRgba{0, 0, 0, 255});
        for (const TRgba& Entry : MakePalette(Counts, Entries - 1))
            Palette.push_back(Entry);
        // The colour table must have its full length, because the header's zero colour count means
        // 2 to the power of the depth.
        Palette.resize(Entries, TRgba{0, 0, 0, 255});
        for (const TRgba& Entry : Palette) {
            Out.push_back(Entry.B);
            Out.push_back(Entry.G);
            Out.push_back(Entry.R);
            Out.push_back(0);
        }
    }
    auto Nearest = [&](const TRgba& P) {
        // The search skips entry 0, so an opaque pixel never gets the index meant for transparent
        // ones. On a tie the lower index stays, which prefers real entries to the black padding.
        std::size_t Best = 1;
        for (std::size_t I = 2; I < Palette.size(); ++I)
            if (Distance2(P, Palette[I]) < Distance2(P, Palette[Best]))
                Best = I;
        return static_cast<std::uint8_t>(Best);
    };
    for (int Y = H - 1; Y >= 0; --Y) {
        TBytes Row;
        for (int X = 0; X < W; ++X) {
            const TRgba& P = Picture.At(X, Y);
            if (BitsPerPixel == 32) {
                Row.insert(Row.end(), {P.B, P.G, P.R, P.A});
                continue;
            }
            // At 4 bits two pixels share a byte, the even X in the high half and the odd X in the
            // low half.
            const std::uint8_t Index = Opaque(X, Y) ? Nearest(P) : 0;
            if (BitsPerPixel == 8)
                Row.push_back(Index);
            else if (X % 2 == 0)
                Row.push_back(static_cast<std::uint8_t>(Index << 4));
            else
                Row.back() |= Index;
        }
        Row.resize(ColourStride, 0);
        Out.insert(Out.end(), Row.begin(), Row.end());
    }
    // The one-bit mask follows the colour rows. A set bit marks a transparent pixel, with the
    // leftmost pixel in the highest bit.
    for (int Y = H - 1; Y >= 0; --Y) {
        TBytes Row(MaskStride, 0);
        for (int X = 0; X < W; ++X)
            if (!Opaque(X, Y))
                Row[X / 8] |= static_cast<std::uint8_t>(0x80 >> (X % 8));
        Out.insert(Out.end(), Row.begin(), Row.end());
    }
    return Out;
}

void AppendToBytes(png_structp Png, png_bytep Data, png_size_t Size)
{
    auto* Out = static_cast<TBytes*>(png_get_io_ptr(Png));
    Out->insert(Out->end(), Data, Data + Size);
}

// Given a null flush function, libpng would install its own, which treats the io pointer as a
// FILE; here that pointer is a TBytes.
void FlushNothing(png_structp) {}

// libpng reports its errors by a long jump back here, past nothing that needs destroying: this
// function holds no C++ object of its own, and Out is the caller's. The settings are fixed, as
// the committed pictures are compared with a fresh run byte for byte: the strongest compression,
// the library's own choice of filter per row, no time or text chunks.
bool WritePng(int Width, int Height, png_bytepp Rows, TBytes& Out)
{
    png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (Png == nullptr)
        return false;
    png_infop Info = png_create_info_struct(Png);
    // Info is tested before setjmp, so a failed allocation and a later libpng error share this
    // cleanup. After an error Out may hold part of a picture.
    if (Info == nullptr || setjmp(png_jmpbuf(Png))) {
        png_destroy_write_struct(&Png, &Info);
        return false;
    }
    png_set_write_fn(Png, &Out, AppendToBytes, FlushNothing);
    png_set_compression_level(Png, Z_BEST_COMPRESSION);
    png_set_IHDR(Png, Info, static_cast<png_uint_32>(Width), static_cast<png_uint_32>(Height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(Png, Info);
    png_write_image(Png, Rows);
    png_write_end(Png, nullptr);
    png_destroy_write_struct(&Png, &Info);
    return true;
}

} // namespace

TBytes EncodeBmp24(const TRaster& Picture)
{
    const std::uint32_t Stride = RowStride(Picture.Width, 24);
    const std::uint32_t ImageSize = Stride * static_cast<std::uint32_t>(Picture.Height);
    TBytes Out{'B', 'M'};
    // File header, info header and pixels: a 30 x 30 picture has 92 * 30 = 2760 bytes of rows and
    // a file of 2814.
    Put32(Out, 14 + 40 + ImageSize);
    Put32(Out, 0);
    Put32(Out, 14 + 40);
    PutInfoHeader(Out, Picture.Width, Picture.Height, 24, ImageSize, 3780);
    for (int Y = Picture.Height - 1; Y >= 0; --Y) {
        const std::size_t RowAt = Out.size();
        for (int X = 0; X < Picture.Width; ++X) {
            const TRgba& P = Picture.At(X, Y);
            Out.insert(Out.end(), {P.B, P.G, P.R});
        }
        Out.resize(RowAt + Stride, 0);
    }
    return Out;
}

TBytes EncodeBmp1(const TRaster& Picture)
{
    auto Same = [](const TRgba& A, const TRgba& B) {
        return A.R == B.R && A.G == B.G && A.B == B.B;
    };
    // Colours are collected in the order they first occur, ignoring alpha. The first becomes index
    // 0, and a third distinct one throws.
    std::vector<TRgba> Palette;
    for (const TRgba& P : Picture.Pixels)
        if (Palette.empty() ||
            (!Same(P, Palette[0]) && (Palette.size() < 2 || !Same(P, Palette[1])))) {
            if (Palette.size() == 2)
                throw std::invalid_argument("a one-bit bitmap holds two colours at most");
            Palette.push_back(P);
        }
    // The table needs two entries even for a picture of one colour, so that colour is repeated.
    Palette.resize(2, Palette.empty() ? TRgba{} : Palette[0]);
    const std::uint32_t Stride = RowStride(Picture.Width, 1);
    const std::uint32_t ImageSize = Stride * static_cast<std::uint32_t>(Picture.Height);
    const std::uint32_t PixelsAt = 14 + 40 + 2 * 4;
    TBytes Out{'B', 'M'};
    Put32(Out, PixelsAt + ImageSize);
    Put32(Out, 0);
    Put32(Out, PixelsAt);
    PutInfoHeader(Out, Picture.Width, Picture.Height, 1, ImageSize, 3780);
    for (const TRgba& Entry : Palette)
        Out.insert(Out.end(), {Entry.B, Entry.G, Entry.R, 0});
    for (int Y = Picture.Height - 1; Y >= 0; --Y) {
        const std::size_t RowAt = Out.size();
        Out.resize(RowAt + Stride, 0);
        for (int X = 0; X < Picture.Width; ++X)
            if (!Same(Picture.At(X, Y), Palette[0]))
                Out[RowAt + static_cast<std::size_t>(X / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (X % 8));
    }
    return Out;
}

TBytes EncodePng(const TRaster& Picture)
{
    TBytes Pixels;
    for (int Y = 0; Y < Picture.Height; ++Y)
        for (int X = 0; X < Picture.Width; ++X) {
            const TRgba& P = Picture.At(X, Y);
            Pixels.insert(Pixels.end(), {P.R, P.G, P.B, P.A});
        }
    // The row pointers lead into Pixels, so they are taken once it has stopped growing.
    std::vector<png_bytep> Rows;
    for (int Y = 0; Y < Picture.Height; ++Y)
        Rows.push_back(Pixels.data() + static_cast<std::size_t>(Y) * 4 * Picture.Width);
    TBytes Out;
    if (!WritePng(Picture.Width, Picture.Height, Rows.data(), Out))
        throw std::runtime_error("libpng could not write a picture");
    return Out;
}

TBytes EncodeIco(const std::vector<TIconImage>& Images)
{
    std::vector<TBytes> Dibs;
    for (const TIconImage& Image : Images) {
        if (Image.Picture->Width > 256 || Image.Picture->Height > 256)
            throw std::invalid_argument("an icon image is larger than 256 pixels");
        if (Image.BitsPerPixel != 4 && Image.BitsPerPixel != 8 && Image.BitsPerPixel != 32)
            throw std::invalid_argument("an icon image has an unsupported colour depth");
        Dibs.push_back(IconDib(*Image.Picture, Image.BitsPerPixel));
    }
    TBytes Out;
    Put16(Out, 0);
    Put16(Out, 1); // an icon, not a cursor
    Put16(Out, static_cast<std::uint32_t>(Images.size()));
    // Image data begins after the 6-byte header and 16 bytes per directory entry. With two images
    // the first starts at 38; if it is 16 x 16 at 32 bits it takes 40 + 1024 + 64 = 1128 bytes,
    // and the second starts at 1166.
    std::uint32_t Offset = static_cast<std::uint32_t>(6 + 16 * Images.size());
    for (std::size_t I = 0; I < Images.size(); ++I) {
        const TRaster& P = *Images[I].Picture;
        Out.push_back(static_cast<std::uint8_t>(P.Width & 0xFF)); // 0 stands for 256
        Out.push_back(static_cast<std::uint8_t>(P.Height & 0xFF));
        Out.push_back(Images[I].BitsPerPixel == 4 ? 16 : 0);
        Out.push_back(0);
        Put16(Out, 1);
        Put16(Out, static_cast<std::uint32_t>(Images[I].BitsPerPixel));
        Put32(Out, static_cast<std::uint32_t>(Dibs[I].size()));
        Put32(Out, Offset);
        Offset += static_cast<std::uint32_t>(Dibs[I].size());
    }
    // The images must follow in directory order, as the offsets above were summed in that order.
    for (const TBytes& Dib : Dibs)
        Out.insert(Out.end(), Dib.begin(), Dib.end());
    return Out;
}
