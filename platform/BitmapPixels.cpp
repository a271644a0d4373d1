// The pixels of a Windows bitmap file, uncompressed or run-length encoded, decoded within the
// bounds that its checked headers gave.
#include "BitmapFile.h"

#include <algorithm>
#include <array>
#include <utility>

#include "PictureData.h"

namespace {
// Each decoded pixel gets 0xFF in its top byte, whatever the file holds in a fourth byte.
constexpr std::uint32_t Opaque = 0xFF000000u;
constexpr std::uint32_t Black = Opaque;

// One colour channel of a pixel through its mask, widened or narrowed to 8 bits.
std::uint32_t Channel(std::uint32_t Pixel, std::uint32_t Mask)
{
    // With no bit set, the loop below would never find one and Max would be a zero divisor.
    if (Mask == 0)
        return 0;
    int Shift = 0;
    while (!((Mask >> Shift) & 1u))
        ++Shift;
    // Dividing by the largest value the mask can give maps full strength to 255 at any width. With
    // mask 0x7C00, Shift is 10 and Max 31, so 16 becomes 16 * 255 / 31 = 131 and 31 becomes 255.
    // The product needs 64 bits when a mask is wide.
    const std::uint64_t Max = Mask >> Shift;
    const std::uint64_t Value = (Pixel & Mask) >> Shift;
    return static_cast<std::uint32_t>(Value * 255 / Max);
}

// Decodes one picture through either Uncompressed or RunLength. It keeps references to the layout
// and the picture and a view of the bytes, so all three must outlive it, and the picture must
// already have its full size because Line points into its pixels.
class TDecoder
{
public:
    TDecoder(std::string_view Bytes, const TBitmapLayout& Layout, TPictureData& Picture)
        : FBytes(Bytes), FLayout(Layout), FPicture(Picture)
    {
        // Read once, not at every pixel: a picture of a few colours has many pixels of each.
        for (std::uint32_t Index = 0; Index < FTable.size(); ++Index)
            FTable[Index] = TableEntry(Index);
    }

    // The colour of index Index in the table; black beyond it.
    std::uint32_t Indexed(std::uint32_t Index) const { return FTable[Index & 0xFF]; }

    // Row is counted as the file stores the rows.
    std::uint32_t* Line(int Row) const
    {
        const int Y = FLayout.TopDown ? Row : FLayout.Height - 1 - Row;
        return FPicture.Pixels.data() + static_cast<std::size_t>(Y) * FLayout.Width;
    }

    // Reads without bounds checks of its own: it relies on ReadBitmapLayout having found Stride *
    // Height bytes behind PixelsAt.
    void Uncompressed() const
    {
        const int Depth = FLayout.BitCount;
        const std::size_t Stride =
            (static_cast<std::size_t>(FLayout.Width) * static_cast<std::size_t>(Depth) + 31) / 32 *
            4;
        for (int Row = 0; Row < FLayout.Height; ++Row) {
            const std::size_t RowAt = FLayout.PixelsAt + static_cast<std::size_t>(Row) * Stride;
            std::uint32_t* Out = Line(Row);
            for (int X = 0; X < FLayout.Width; ++X) {
                const auto Bit = static_cast<std::size_t>(X) * static_cast<std::size_t>(Depth);
                const std::size_t At = RowAt + Bit / 8;
                if (Depth <= 8) {
                    const unsigned Byte = static_cast<unsigned char>(FBytes[At]);
                    // The leftmost pixel sits in the highest bits. At 4 bits, X = 1 gives Shift 0,
                    // the low half of the byte; at 1 bit, X = 10 is in the row's second byte with
                    // Shift 8 - 1 - 2 = 5.
                    const unsigned Shift = 8 - static_cast<unsigned>(Depth) - Bit % 8;
                    Out[X] = Indexed((Byte >> Shift) & ((1u << Depth) - 1));
                } else if (Depth == 24) {
                    // The bytes come as blue, green, red, so read as a little-endian number they
                    // already form 0xRRGGBB.
                    Out[X] = Opaque | ReadLE(FBytes, At, 3);
                } else {
                    const std::uint32_t Pixel = ReadLE(FBytes, At, Depth / 8);
                    Out[X] = Opaque | Channel(Pixel, FLayout.Masks[0]) << 16 |
                             Channel(Pixel, FLayout.Masks[1]) << 8 |
                             Channel(Pixel, FLayout.Masks[2]);
                }
            }
        }
    }

    // Runs of one index, runs of literal indices, line ends and jumps, two bytes a code.
    std::string RunLength() const
    {
        const bool Four = FLayout.Compression == TBitmapCompression::Rle4;
        std::size_t At = FLayout.PixelsAt;
        // At moves forward only after the bytes it passes are known to be there, so End - At never
        // wraps below zero.
        const std::size_t End = FLayout.PixelsAt + FLayout.PixelsSize;
        int X = 0;
        int Row = 0;
        // Also refuses pixels once Row has reached Height, so Line is never asked for a row
        // outside the picture.
        const auto Fits = [&](unsigned Count) {
            return Row < FLayout.Height && X + static_cast<int>(Count) <= FLayout.Width;
        };
        const char* const PastEdge = "сжатые точки выходят за края рисунка";
        while (End - At >= 2) {
            const unsigned First = static_cast<unsigned char>(FBytes[At]);
            const unsigned Second = static_cast<unsigned char>(FBytes[At + 1]);
            At += 2;
            if (First > 0) {
                if (!Fits(First))
                    return PastEdge;
                std::uint32_t* Out = Line(Row) + X;
                for (unsigned I = 0; I < First; ++I) {
                    // At 4 bits the two halves of the byte alternate, the high one first: a count
                    // of 5 with 0x12 gives 1, 2, 1, 2, 1.
                    const unsigned Index = Four ? (I % 2 ? Second & 0xF : Second >> 4) : Second;
                    Out[I] = Indexed(Index);
                }
                X += static_cast<int>(First);
            } else if (Second == 0) {
                // Line ends after the last row lead nowhere and are let be.
                X = 0;
                Row = std::min(Row + 1, FLayout.Height);
            } else if (Second == 1) {
                // The end mark is accepted at any position; pixels not reached keep the black they
                // were filled with.
                return {};
            } else if (Second == 2) {
                // A jump cut short leaves the loop for the check at the end, as a cut literal run
                // does.
                if (End - At < 2)
                    break;
                X += static_cast<unsigned char>(FBytes[At]);
                Row += static_cast<unsigned char>(FBytes[At + 1]);
                At += 2;
                // X equal to Width and Row equal to Height are allowed as resting places; writing
                // a pixel there is what Fits refuses.
                if (X > FLayout.Width || Row > FLayout.Height)
                    return PastEdge;
            } else {
                // Literal indices, padded to a whole number of 16-bit words.
                const std::size_t Size = ((Four ? (Second + 1) / 2 : Second) + 1) / 2 * 2;
                // Five literals take 3 bytes at 4 bits, padded to 4, and 5 bytes at 8 bits, padded
                // to 6. The padding must be present too, since At later steps over all of Size.
                if (End - At < Size)
                    break;
                if (!Fits(Second))
                    return PastEdge;
                std::uint32_t* Out = Line(Row) + X;
                for (unsigned I = 0; I < Second; ++I) {
                    const unsigned Byte =
                        static_cast<unsigned char>(FBytes[At + (Four ? I / 2 : I)]);
                    Out[I] = Indexed(Four ? (I % 2 ? Byte & 0xF : Byte >> 4) : Byte);
                }
                X += static_cast<int>(Second);
                At += Size;
            }
        }
        // Data that ends without its end mark is whole only once every row has ended.
        if (Row >= FLayout.Height)
            return {};
        return "сжатые точки рисунка обрываются";
    }

private:
    std::uint32_t TableEntry(std::uint32_t Index) const
    {
        // Above 8 bits Colours is 0, so the table is simply filled with black and not consulted.
        if (Index >= FLayout.Colours)
            return Black;
        const std::size_t At = FLayout.ColoursAt + Index * FLayout.EntrySize;
        // Three bytes are read for either entry size; the fourth of a longer entry is left out.
        return Opaque | ReadLE(FBytes, At, 3);
    }

    std::string_view FBytes;
    const TBitmapLayout& FLayout;
    TPictureData& FPicture;
    std::array<std::uint32_t, 256> FTable{};
};
} // namespace

std::string DecodeBitmapPixels(std::string_view Bytes, const TBitmapLayout& Layout,
                               TPictureData& Picture)
{
    // Decoding goes into a separate picture, so a failure halfway leaves the caller's picture as
    // it was.
    TPictureData Decoded;
    Decoded.Width = Layout.Width;
    Decoded.Height = Layout.Height;
    // The black fill is what gives a colour to pixels that jumps, early line ends or an early end
    // mark pass over.
    Decoded.Pixels.assign(
        static_cast<std::size_t>(Layout.Width) * static_cast<std::size_t>(Layout.Height), Black);
    const TDecoder Decoder(Bytes, Layout, Decoded);
    if (Layout.Compression == TBitmapCompression::Rle8 ||
        Layout.Compression == TBitmapCompression::Rle4) {
        if (std::string Problem = Decoder.RunLength(); !Problem.empty())
            return Problem;
    } else {
        Decoder.Uncompressed();
    }
    Picture = std::move(Decoded);
    return {};
}

std::string ReadWindowsBitmap(std::string_view Bytes, TPictureData& Picture)
{
    TBitmapLayout Layout;
    std::string Problem = ReadBitmapLayout(Bytes, Layout);
    if (Problem.empty())
        Problem = DecodeBitmapPixels(Bytes, Layout, Picture);
    return Problem;
}
