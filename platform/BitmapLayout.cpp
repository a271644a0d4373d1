// The headers of a Windows bitmap file, checked against the file they came in.
#include "BitmapFile.h"

namespace {
// The next header starts right behind these 14 bytes, so the fixed offsets used below are 14 plus
// a field's place in that header: a width 4 bytes into it is read at 18.
constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t CoreHeaderSize = 12;
constexpr std::size_t InfoHeaderSize = 40;

// Whether [At, At + Size) lies inside Bytes, without overflow for any declared size.
bool Inside(std::string_view Bytes, std::uint64_t At, std::uint64_t Size)
{
    // The subtraction runs only once At is known not to exceed the size, so it cannot wrap. In a
    // file of 100 bytes, At 90 with Size 20 fails because 20 is more than the 10 left.
    return At <= Bytes.size() && Size <= Bytes.size() - At;
}

std::string TooLarge(std::int64_t Width, std::int64_t Height)
{
    return "рисунок слишком велик: " + std::to_string(Width) + " × " + std::to_string(Height) +
           " точек, а допускается не больше " + std::to_string(MaxPictureSide) + " × " +
           std::to_string(MaxPictureSide);
}

// Whether the depth is one of those read, and the compression one that the depth allows.
std::string CheckDepth(std::uint32_t BitCount, std::uint32_t Compression, TBitmapLayout& Layout)
{
    switch (BitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return "глубина цвета " + std::to_string(BitCount) + " бит на точку не поддерживается";
    }
    Layout.BitCount = static_cast<int>(BitCount);
    // Kind is stored even when the pair is refused, so after a failure Layout is only partly
    // filled and must not be decoded from.
    const auto Pairs = [&](TBitmapCompression Kind, bool Allowed) -> std::string {
        Layout.Compression = Kind;
        if (Allowed)
            return {};
        return "сжатие " + std::to_string(Compression) + " не подходит к глубине цвета " +
               std::to_string(BitCount) + " бит на точку";
    };
    switch (Compression) {
    // Rows without compression suit every depth accepted above; each other kind is tied to its own
    // depths.
    case 0:
        return Pairs(TBitmapCompression::None, true);
    case 1:
        return Pairs(TBitmapCompression::Rle8, BitCount == 8);
    case 2:
        return Pairs(TBitmapCompression::Rle4, BitCount == 4);
    case 3:
        return Pairs(TBitmapCompression::BitFields, BitCount == 16 || BitCount == 32);
    default:
        return "сжатие " + std::to_string(Compression) + " не поддерживается";
    }
}
} // namespace

std::string ReadBitmapLayout(std::string_view Bytes, TBitmapLayout& Layout)
{
    // A Layout used before keeps nothing of the earlier file, such as its masks or its colour
    // count.
    Layout = TBitmapLayout{};
    // The 18 bytes asked for cover both reads that follow: the pixel offset in bytes 10 to 13 and
    // the header size in bytes 14 to 17.
    if (Bytes.size() < FileHeaderSize + 4 || Bytes.substr(0, 2) != "BM")
        return "это не рисунок в формате BMP";
    const std::uint32_t PixelsAt = ReadLE(Bytes, 10, 4);
    const std::uint32_t HeaderSize = ReadLE(Bytes, FileHeaderSize, 4);
    switch (HeaderSize) {
    case CoreHeaderSize:
    case InfoHeaderSize:
    case 52:
    case 56:
    case 108:
    case 124:
        break;
    case 16:
    case 64:
        return "рисунки OS/2 второй версии не поддерживаются";
    default:
        return "заголовок рисунка повреждён";
    }
    // Once the whole header is inside, the reads at fixed offsets need no checks of their own: the
    // 12-byte header ends at 26, just behind its last field, and the 40-byte one at 54, behind the
    // last field read at 46.
    if (!Inside(Bytes, FileHeaderSize, HeaderSize))
        return "файл рисунка обрезан";

    // Signed 64-bit values hold every size a header can declare, and let the lowest 32-bit height
    // be negated without overflow.
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::uint32_t BitCount = 0;
    std::uint32_t Compression = 0;
    std::uint64_t Colours = 0;
    std::uint32_t CompressedSize = 0;
    if (HeaderSize == CoreHeaderSize) {
        // The 12-byte header of OS/2 1.x: unsigned 16-bit sizes, always bottom-up, and a full
        // table of 3-byte colours.
        Width = ReadLE(Bytes, 18, 2);
        Height = ReadLE(Bytes, 20, 2);
        BitCount = ReadLE(Bytes, 24, 2);
        Layout.EntrySize = 3;
        // Checked here because CheckDepth would let 16 and 32 bits through, which this header does
        // not offer. Compression and Colours stay 0: plain rows and a full table.
        if (BitCount != 1 && BitCount != 4 && BitCount != 8 && BitCount != 24)
            return "глубина цвета " + std::to_string(BitCount) + " бит на точку не поддерживается";
    } else {
        // The cast brings back the sign: a stored height of 0xFFFFFFF6 becomes -10, which means
        // ten rows stored from the top down.
        Width = static_cast<std::int32_t>(ReadLE(Bytes, 18, 4));
        Height = static_cast<std::int32_t>(ReadLE(Bytes, 22, 4));
        BitCount = ReadLE(Bytes, 28, 2);
        Compression = ReadLE(Bytes, 30, 4);
        CompressedSize = ReadLE(Bytes, 34, 4);
        Colours = ReadLE(Bytes, 46, 4);
    }
    Layout.TopDown = Height < 0;
    if (Height < 0)
        Height = -Height;
    if (Width <= 0 || Height == 0)
        return "размеры рисунка недопустимы";
    // The limit is on the product, not on each side: 2048 × 512 passes. Two 31-bit sizes multiply
    // without overflow in 64 bits, and whatever passes fits the int fields below.
    if (Width * Height > MaxPicturePixels)
        return TooLarge(Width, Height);
    Layout.Width = static_cast<int>(Width);
    Layout.Height = static_cast<int>(Height);
    if (std::string Problem = CheckDepth(BitCount, Compression, Layout); !Problem.empty())
        return Problem;
    const bool Compressed = Layout.Compression == TBitmapCompression::Rle8 ||
                            Layout.Compression == TBitmapCompression::Rle4;
    if (Compressed && Layout.TopDown)
        return "сжатый рисунок не может храниться сверху вниз";

    std::uint64_t HeadersEnd = FileHeaderSize + HeaderSize;
    if (Layout.Compression == TBitmapCompression::BitFields) {
        // A 40-byte header is followed by the masks; the later headers hold them.
        const std::uint64_t MasksAt = HeaderSize == InfoHeaderSize ? HeadersEnd : 54;
        // Only separate masks move the end of the headers, from 54 to 66. In the longer headers
        // the masks also start at 54, but inside the header already counted.
        if (HeaderSize == InfoHeaderSize)
            HeadersEnd += 12;
        if (!Inside(Bytes, MasksAt, 12))
            return "маски цветов выходят за пределы файла";
        for (int I = 0; I < 3; ++I)
            Layout.Masks[I] = ReadLE(Bytes, MasksAt + 4 * static_cast<std::size_t>(I), 4);
    } else if (BitCount == 16) {
        // Without declared masks a 16-bit pixel has five bits a channel, red highest, and its top
        // bit is ignored.
        Layout.Masks[0] = 0x7C00;
        Layout.Masks[1] = 0x03E0;
        Layout.Masks[2] = 0x001F;
    } else if (BitCount == 32) {
        // The top byte of a 32-bit pixel belongs to no channel here.
        Layout.Masks[0] = 0xFF0000;
        Layout.Masks[1] = 0x00FF00;
        Layout.Masks[2] = 0x0000FF;
    }

    if (BitCount <= 8) {
        const std::uint64_t Full = std::uint64_t{1} << BitCount;
        // Refusing the excess first also keeps the table small: the product below is at most 256 *
        // 4 = 1024 bytes.
        if (Colours > Full)
            return "в таблице цветов " + std::to_string(Colours) + " цветов, а при глубине " +
                   std::to_string(BitCount) + " бит на точку их не больше " + std::to_string(Full);
        // A count of 0 stands for the full table: 16 entries at 4 bits, 256 at 8.
        if (Colours == 0)
            Colours = Full;
        // The table may reach into the pixel data (a writer that declared more colours than
        // it wrote); only the file's end bounds it.
        if (!Inside(Bytes, HeadersEnd, Colours * Layout.EntrySize))
            return "таблица цветов выходит за пределы файла";
        Layout.ColoursAt = static_cast<std::size_t>(HeadersEnd);
        Layout.Colours = static_cast<std::size_t>(Colours);
    }

    if (PixelsAt < HeadersEnd)
        return "точки рисунка начинаются внутри его заголовка";
    // At least one byte is left after this, so the size taken for compressed data is never 0.
    if (PixelsAt >= Bytes.size())
        return "файл рисунка обрезан: в нём нет точек";
    Layout.PixelsAt = PixelsAt;
    const std::uint64_t Available = Bytes.size() - PixelsAt;
    if (Compressed) {
        // A size of 0 leaves the compressed data to run to the end of the file.
        if (CompressedSize > Available)
            return "файл рисунка обрезан";
        Layout.PixelsSize = static_cast<std::size_t>(CompressedSize ? CompressedSize : Available);
    } else {
        // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
        // = 4 words, so 16 bytes hold 15 of colour. TDecoder::Uncompressed steps by the same
        // formula, and the two must stay alike.
        const std::uint64_t Stride = (static_cast<std::uint64_t>(Width) * BitCount + 31) / 32 * 4;
        if (Stride * static_cast<std::uint64_t>(Height) > Available)
            return "файл рисунка обрезан";
        Layout.PixelsSize = static_cast<std::size_t>(Stride * static_cast<std::uint64_t>(Height));
    }
    return {};
}
