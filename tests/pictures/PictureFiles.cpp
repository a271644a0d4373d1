// Readers of Windows bitmaps, PNG and Windows icons, written from the file formats (deflate's
// among them) and not from the generator or its libraries, so that a fault in its encoders shows
// up here.
#include "PictureFiles.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Throwing means that a caller gets a whole picture or none. The noreturn mark lets
// THuffman::Decode end in this call without a return value.
[[noreturn]] void Fail(const std::string& What)
{
    throw std::runtime_error(What);
}

// The condition is worked out before the call, so a bounds check has to stand in an earlier
// statement than the read it guards, or to the left of it in the same && chain.
void Need(bool Condition, const std::string& What)
{
    if (!Condition)
        Fail(What);
}

// Reads a little-endian number of up to 4 bytes, from its last byte back to its first: 0E 01 gives
// 0x010E, which is 270.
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
    // Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return std::uint32_t{F[At]} << 24 | std::uint32_t{F[At + 1]} << 16 |
           std::uint32_t{F[At + 2]} << 8 | F[At + 3];
}

// The CRC-32 of PNG chunks, worked out bit by bit without a table. The bytes of "123456789" give
// 0xCBF43926.
std::uint32_t Crc(const std::uint8_t* Data, std::size_t Size)
{
    std::uint32_t C = 0xFFFFFFFFu;
    for (std::size_t I = 0; I < Size; ++I) {
        C ^= Data[I];
        // 0 - (C & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // mixed in only for a set bit.
        for (int K = 0; K < 8; ++K)
            C = (C >> 1) ^ (0xEDB88320u & (0u - (C & 1u)));
    }
    return ~C;
}

// Rows of a DIB are padded to a multiple of 4 bytes: 270 pixels of 1 bit need 34 bytes and take
// 36.
std::size_t Stride(int Width, int Bits)
{
    return static_cast<std::size_t>((Width * Bits + 31) / 32 * 4);
}

struct TDibHeader
{
    int Width, Height, Bits;
    std::uint32_t ImageSize;
};

// Checks the fixed fields and returns the rest for the caller to judge. A negative height, which
// marks a top-down bitmap, stays negative through the cast; the height in an icon counts the
// mask's rows too.
TDibHeader ReadInfoHeader(const TFileBytes& F, std::size_t At)
{
    Need(Le(F, At, 4) == 40, "the DIB header is not a BITMAPINFOHEADER");
    Need(Le(F, At + 12, 2) == 1, "the DIB has more than one plane");
    Need(Le(F, At + 16, 4) == 0, "the DIB is compressed");
    return {static_cast<int>(Le(F, At + 4, 4)), static_cast<int>(Le(F, At + 8, 4)),
            static_cast<int>(Le(F, At + 14, 2)), Le(F, At + 20, 4)};
}

// Deflate's bits, least significant first, as its format defines them.
class TBitReader
{
public:
    // The reader keeps a reference, so Data must outlive it.
    explicit TBitReader(const TFileBytes& Data, std::size_t At) : Data(Data), At(At) {}

    // The first bit read becomes the lowest of the result: from the byte 0x05, Bits(1) gives 1 and
    // then Bits(2) gives 2. Bits(0) gives 0 and reads nothing, which the symbols without extra
    // bits rely on.
    std::uint32_t Bits(int Count)
    {
        std::uint32_t Value = 0;
        for (int I = 0; I < Count; ++I) {
            Need(At < Data.size(), "the deflate stream ends early");
            Value |= static_cast<std::uint32_t>(Data[At] >> Bit & 1) << I;
            if (++Bit == 8) {
                Bit = 0;
                ++At;
            }
        }
        return Value;
    }

    // The byte after the current one's remaining bits, where stored blocks and the end begin.
    std::size_t AlignToByte()
    {
        // On a byte boundary the position must stay put, or a whole unread byte would be lost.
        if (Bit != 0) {
            Bit = 0;
            ++At;
        }
        return At;
    }

    // Moves whole bytes and leaves Bit alone, so it belongs after AlignToByte. It does not check
    // the end; Inflate does that before the call.
    void Skip(std::size_t Bytes) { At += Bytes; }

private:
    const TFileBytes& Data;
    // The next bit to read is bit Bit (0 .. 7) of byte At.
    std::size_t At;
    int Bit = 0;
};

// A canonical Huffman code from its code lengths, decoded bit by bit.
class THuffman
{
public:
    // A counting sort: Count[L] is the number of codes of length L, and Symbol lists the used
    // symbols by length, then by value. Lengths {2, 1, 3, 3} give Symbol {1, 0, 2, 3}. Each length
    // must be 0 .. 15, since it serves as an index.
    explicit THuffman(const std::vector<int>& Lengths)
    {
        Count.assign(16, 0);
        for (int Length : Lengths)
            ++Count[static_cast<std::size_t>(Length)];
        // Length 0 marks an unused symbol. Left in the count, these would shift every offset and
        // put the used symbols in the wrong places.
        Count[0] = 0;
        std::vector<int> Offset(16, 0);
        for (std::size_t L = 1; L < 16; ++L)
            Offset[L] = Offset[L - 1] + Count[L - 1];
        Symbol.assign(Lengths.size(), 0);
        for (std::size_t S = 0; S < Lengths.size(); ++S)
            if (Lengths[S] != 0)
                Symbol[static_cast<std::size_t>(Offset[static_cast<std::size_t>(Lengths[S])]++)] =
                    static_cast<int>(S);
    }

    // First is the lowest code of length L and Index the place of its symbol in Symbol. With
    // lengths {2, 1, 3, 3} the bits 1, 1, 0 miss at length 1 (code 1, First 0) and at length 2
    // (code 3, First 2); at length 3 code 6 equals First, Index is 2, and the result is Symbol[2],
    // which is 2.
    int Decode(TBitReader& In) const
    {
        int Code = 0, First = 0, Index = 0;
        for (std::size_t L = 1; L < 16; ++L) {
            Code |= static_cast<int>(In.Bits(1));
            if (Code - First < Count[L])
                return Symbol[static_cast<std::size_t>(Index + Code - First)];
            Index += Count[L];
            First = (First + Count[L]) << 1;
            Code <<= 1;
        }
        // An incomplete set of lengths leaves some bit patterns without a symbol; they end up here
        // after 15 bits.
        Fail("a Huffman code is not in its table");
    }

private:
    std::vector<int> Count, Symbol;
};

// The lengths and distances of deflate's symbols 257..285 and 0..29: a base and its extra bits.
constexpr std::array<int, 29> LengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                         15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                         67, 83, 99, 115, 131, 163, 195, 227, 258};
// Symbol 265 is entry 8: base 11 and one extra bit, so length 11 or 12. The last symbol, 285,
// stands for 258 alone and has no extra bits.
constexpr std::array<int, 29> LengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance symbol 4 has base 5 and one extra bit, so it means 5 or 6; symbol 29 reaches up to
// 24577 + 8191 = 32768.
constexpr std::array<int, 30> DistanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Out holds the output of the earlier blocks too, because a distance may reach back across a
// block's start.
void InflateBlock(TBitReader& In, const THuffman& Literals, const THuffman& Distances,
                  TFileBytes& Out)
{
    for (;;) {
        const int Symbol = Literals.Decode(In);
        if (Symbol < 256) {
            Out.push_back(static_cast<std::uint8_t>(Symbol));
            continue;
        }
        if (Symbol == 256)
            return;
        const std::size_t L = static_cast<std::size_t>(Symbol - 257);
        // The fixed code also has codes for 286 and 287, which stand for no length.
        Need(L < LengthBase.size(), "a length symbol is out of range");
        const int Length = LengthBase[L] + static_cast<int>(In.Bits(LengthExtra[L]));
        const std::size_t D = static_cast<std::size_t>(Distances.Decode(In));
        Need(D < DistanceBase.size(), "a distance symbol is out of range");
        const std::size_t Distance =
            static_cast<std::size_t>(DistanceBase[D]) + In.Bits(DistanceExtra[D]);
        Need(Distance <= Out.size(), "a distance reaches before the start");
        // The copy goes byte by byte because it may run into its own output: distance 1 and length
        // 5 repeat the last byte five times.
        for (int I = 0; I < Length; ++I)
            Out.push_back(Out[Out.size() - Distance]);
    }
}

// The code lengths of a dynamic block, themselves Huffman-coded.
void ReadDynamicCodes(TBitReader& In, std::vector<int>& LiteralLengths,
                      std::vector<int>& DistanceLengths)
{
    // Lengths are stored in this order so that a block can leave off those at the end; the ones it
    // leaves off stay 0.
    static constexpr std::array<int, 19> Order{16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                               11, 4,  12, 3, 13, 2, 14, 1, 15};
    // The three counts must be read in just this order, since each read moves the reader on.
    const std::size_t Literals = 257 + In.Bits(5), Distances = 1 + In.Bits(5);
    const std::size_t CodeLengths = 4 + In.Bits(4);
    std::vector<int> Lengths(19, 0);
    for (std::size_t I = 0; I < CodeLengths; ++I)
        Lengths[static_cast<std::size_t>(Order[I])] = static_cast<int>(In.Bits(3));
    const THuffman LengthCode(Lengths);
    std::vector<int> All;
    // Both tables are coded as one run, and a repeat may cross from the literals into the
    // distances, so the split waits until the end.
    while (All.size() < Literals + Distances) {
        const int Symbol = LengthCode.Decode(In);
        if (Symbol < 16) {
            All.push_back(Symbol);
            continue;
        }
        // Symbol 16 repeats the previous length 3 .. 6 times, 17 gives 3 .. 10 zeros and 18 gives
        // 11 .. 138 zeros.
        int Repeat = 0, Value = 0;
        if (Symbol == 16) {
            Need(!All.empty(), "a repeat of no code length");
            Value = All.back();
            Repeat = 3 + static_cast<int>(In.Bits(2));
        } else if (Symbol == 17) {
            Repeat = 3 + static_cast<int>(In.Bits(3));
        } else {
            Repeat = 11 + static_cast<int>(In.Bits(7));
        }
        All.insert(All.end(), static_cast<std::size_t>(Repeat), Value);
    }
    // The last repeat can overshoot: with 250 of 258 lengths read, a repeat of 11 makes 261.
    Need(All.size() == Literals + Distances, "the code lengths overrun their count");
    LiteralLengths.assign(All.begin(), All.begin() + static_cast<std::ptrdiff_t>(Literals));
    DistanceLengths.assign(All.begin() + static_cast<std::ptrdiff_t>(Literals), All.end());
}

// A zlib stream: its header, its deflate blocks and its Adler-32, which must end the data.
TFileBytes Inflate(const TFileBytes& Zlib)
{
    // Six bytes are the header and the checksum alone. The first two, read as a big-endian number,
    // must be a multiple of 31: 78 9C is 30876 = 31 * 996. The low four bits name deflate, and bit
    // 0x20 would call for a preset dictionary.
    Need(Zlib.size() >= 6 && (Zlib[0] * 256 + Zlib[1]) % 31 == 0 && (Zlib[0] & 0x0F) == 8 &&
             (Zlib[1] & 0x20) == 0,
         "bad zlib header");
    TBitReader In(Zlib, 2);
    TFileBytes Out;
    for (bool Last = false; !Last;) {
        // The flag comes before the block it describes, so the last block is still decoded before
        // the loop ends.
        Last = In.Bits(1) != 0;
        const std::uint32_t Type = In.Bits(2);
        if (Type == 0) {
            const std::size_t At = In.AlignToByte();
            const std::uint32_t Len = Le(Zlib, At, 2), NLen = Le(Zlib, At + 2, 2);
            // The length is followed by its complement: 5 goes with 0xFFFA.
            Need((Len ^ 0xFFFF) == NLen, "a stored block's length check fails");
            Need(At + 4 + Len <= Zlib.size(), "a stored block runs past the end");
            Out.insert(Out.end(), Zlib.begin() + static_cast<std::ptrdiff_t>(At + 4),
                       Zlib.begin() + static_cast<std::ptrdiff_t>(At + 4 + Len));
            // The bytes were copied straight from Zlib, so the reader still stands at the length
            // fields and has to pass them and the data.
            In.Skip(4 + Len);
        } else if (Type == 1) {
            // The fixed code: 8 bits for 0 .. 143 and 280 .. 287, 9 for 144 .. 255 and 7 for 256
            // .. 279. Symbols 286 and 287 have to be counted although no block may use them, or
            // the codes of other symbols would change.
            std::vector<int> Literals(288, 8), Distances(30, 5);
            std::fill(Literals.begin() + 144, Literals.begin() + 256, 9);
            std::fill(Literals.begin() + 256, Literals.begin() + 280, 7);
            InflateBlock(In, THuffman(Literals), THuffman(Distances), Out);
        } else if (Type == 2) {
            std::vector<int> Literals, Distances;
            ReadDynamicCodes(In, Literals, Distances);
            InflateBlock(In, THuffman(Literals), THuffman(Distances), Out);
        } else {
            Fail("a deflate block of the reserved type 3");
        }
    }
    const std::size_t End = In.AlignToByte();
    Need(End + 4 == Zlib.size(), "the zlib stream has no Adler-32 at its end");
    // Adler-32: A is 1 plus the sum of the bytes, B the sum of the successive values of A. The
    // single byte 97 gives A = B = 98, so 0x00620062.
    std::uint32_t A = 1, B = 0;
    for (std::uint8_t Byte : Out) {
        A = (A + Byte) % 65521;
        B = (B + A) % 65521;
    }
    Need((B << 16 | A) == Be32(Zlib, End), "bad Adler-32");
    return Out;
}

// Picks the neighbour closest to Left + Up - UpLeft. For 10, 20 and 15 that estimate is 15, so
// UpLeft wins. Ties go to Left, then Up; another order would decode some pixels wrongly.
int Paeth(int Left, int Up, int UpLeft)
{
    const int P = Left + Up - UpLeft;
    const int PA = std::abs(P - Left), PB = std::abs(P - Up), PC = std::abs(P - UpLeft);
    return PA <= PB && PA <= PC ? Left : PB <= PC ? Up : UpLeft;
}

// The rows of 4-byte pixels without their filters, in place; each row's first byte names its
// filter.
void Unfilter(TFileBytes& Raw, int Width, int Height)
{
    const std::size_t RowBytes = 4 * static_cast<std::size_t>(Width);
    for (int Y = 0; Y < Height; ++Y) {
        // Row is the index of the first pixel byte, just after the filter byte. With width 2 a row
        // takes 9 bytes, so row 1 has its filter at 9 and its pixels from 10.
        const std::size_t Row = (RowBytes + 1) * static_cast<std::size_t>(Y) + 1;
        const std::uint8_t Filter = Raw[Row - 1];
        Need(Filter <= 4, "a scanline names an unknown filter");
        for (std::size_t I = 0; I < RowBytes; ++I) {
            // Neighbours are the same channel one pixel to the left and one row up, and count as 0
            // outside the picture. Going top down and left to right means they have already been
            // restored when they are read.
            const int Left = I >= 4 ? Raw[Row + I - 4] : 0;
            const int Up = Y > 0 ? Raw[Row + I - RowBytes - 1] : 0;
            const int UpLeft = Y > 0 && I >= 4 ? Raw[Row + I - RowBytes - 5] : 0;
            const int Predicted = Filter == 1   ? Left
                                  : Filter == 2 ? Up
                                  : Filter == 3 ? (Left + Up) / 2
                                  : Filter == 4 ? Paeth(Left, Up, UpLeft)
                                                : 0;
            // The sum wraps at 256, as the filters require: 200 + 100 gives 44.
            Raw[Row + I] = static_cast<std::uint8_t>(Raw[Row + I] + Predicted);
        }
    }
}

} // namespace

// Throws if the file cannot be opened. Binary mode and stream-buffer iterators keep line ends and
// white space as they are.
TFileBytes ReadBytes(const std::filesystem::path& Path)
{
    std::ifstream In(Path, std::ios::binary);
    if (!In)
        Fail("cannot open " + Path.string());
    return TFileBytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

namespace {

// An uncompressed bottom-up bitmap of Bits a pixel whose colour table of Colours entries lies
// between the headers and the rows; PixelAt(At, X) reads pixel X of the row that starts at At.
template <typename TPixelAt>
TImageData DecodeUncompressedBmp(const TFileBytes& F, int Bits, std::size_t Colours,
                                 TPixelAt PixelAt)
{
    // A file header of 14 bytes and an info header of 40, then 4 bytes for each colour: 62 bytes
    // with two colours.
    const std::size_t Headers = 54 + 4 * Colours;
    Need(F.size() >= Headers && F[0] == 'B' && F[1] == 'M', "not a Windows bitmap");
    Need(Le(F, 2, 4) == F.size(), "the file size in the header is wrong");
    const std::size_t Offset = Le(F, 10, 4);
    const TDibHeader H = ReadInfoHeader(F, 14);
    Need(H.Bits == Bits, "not " + std::to_string(Bits) + " bits per pixel");
    Need(H.Width > 0 && H.Height > 0, "not a bottom-up bitmap of positive size");
    const std::size_t RowBytes = Stride(H.Width, Bits);
    Need(Offset == Headers, "the pixels do not follow the headers");
    // An uncompressed bitmap may give 0 for its image size.
    Need(H.ImageSize == 0 || H.ImageSize == RowBytes * static_cast<std::size_t>(H.Height),
         "the image size in the header is wrong");
    // This ties the length to the rows, so the loops below can index F unchecked. For 270 by 270
    // at 1 bit it is 62 + 36 * 270 = 9782 bytes.
    Need(Offset + RowBytes * static_cast<std::size_t>(H.Height) == F.size(),
         "the file length does not match the rows");
    TImageData Image{H.Width, H.Height, {}};
    Image.Pixels.resize(static_cast<std::size_t>(H.Width) * static_cast<std::size_t>(H.Height));
    for (int Row = 0; Row < H.Height; ++Row) {
        const std::size_t At = Offset + RowBytes * static_cast<std::size_t>(Row);
        // The file starts with the bottom row and Image with the top one: of 270 rows, stored row
        // 0 becomes Y 269.
        const int Y = H.Height - 1 - Row;
        for (int X = 0; X < H.Width; ++X)
            Image.Pixels[static_cast<std::size_t>(Y) * H.Width + X] = PixelAt(At, X);
        // Checks the bits between the last pixel and the row's end, highest bit of a byte first:
        // bits 270 .. 287 for 270 pixels of 1 bit.
        for (std::size_t Bit = static_cast<std::size_t>(Bits) * H.Width; Bit < 8 * RowBytes; ++Bit)
            Need(((F[At + Bit / 8] >> (7 - Bit % 8)) & 1) == 0, "row padding is not zero");
    }
    return Image;
}

} // namespace

TImageData DecodeBmp24(const TFileBytes& F)
{
    return DecodeUncompressedBmp(F, 24, 0, [&F](std::size_t At, int X) {
        const std::size_t P = At + 3 * static_cast<std::size_t>(X);
        // The file stores blue, green, red and no alpha, so each pixel is made opaque.
        return TPixel{F[P + 2], F[P + 1], F[P], 255};
    });
}

TImageData DecodeBmp1(const TFileBytes& F)
{
    // The colour table is read here, ahead of the checks in DecodeUncompressedBmp, so its 62 bytes
    // must be known to exist first.
    Need(F.size() >= 62, "not a Windows bitmap");
    const std::size_t ColoursUsed = Le(F, 14 + 32, 4);
    // A count of 0 means the full table, which at 1 bit is two colours.
    Need(ColoursUsed == 0 || ColoursUsed == 2, "the colour table is not of two entries");
    const TPixel Colours[2] = {{F[56], F[55], F[54], 255}, {F[60], F[59], F[58], 255}};
    Need(F[57] == 0 && F[61] == 0, "a colour's fourth byte is not zero");
    return DecodeUncompressedBmp(F, 1, 2, [&F, &Colours](std::size_t At, int X) {
        // The leftmost pixel is the highest bit: X = 10 is bit 5 of the row's second byte.
        return Colours[(F[At + static_cast<std::size_t>(X / 8)] >> (7 - X % 8)) & 1];
    });
}

TImageData DecodePng(const TFileBytes& F)
{
    static const std::array<std::uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Need(F.size() > 8 && std::equal(Signature.begin(), Signature.end(), F.begin()),
         "no PNG signature");
    TImageData Image;
    TFileBytes Zlib;
    bool SawEnd = false;
    for (std::size_t At = 8; At < F.size() && !SawEnd;) {
        const std::uint32_t Length = Be32(F, At);
        // A chunk is 4 bytes of length, 4 of type, the data and 4 of CRC, so 12 bytes more than
        // its length.
        Need(At + 12 + Length <= F.size(), "a chunk runs past the end");
        const std::string Type(F.begin() + static_cast<std::ptrdiff_t>(At + 4),
                               F.begin() + static_cast<std::ptrdiff_t>(At + 8));
        // The CRC covers the type and the data but not the length before them.
        Need(Crc(F.data() + At + 4, Length + 4) == Be32(F, At + 8 + Length),
             "bad CRC in chunk " + Type);
        const std::size_t Data = At + 8;
        if (Type == "IHDR") {
            // Asking for position 8 refuses an IHDR after another chunk, and with it a second
            // IHDR.
            Need(Length == 13 && At == 8, "IHDR is not the first chunk of 13 bytes");
            Image.Width = static_cast<int>(Be32(F, Data));
            Image.Height = static_cast<int>(Be32(F, Data + 4));
            Need(F[Data + 8] == 8 && F[Data + 9] == 6, "not 8-bit RGBA");
            Need(F[Data + 10] == 0 && F[Data + 11] == 0 && F[Data + 12] == 0,
                 "unknown compression, filter or interlace method");
        } else if (Type == "IDAT") {
            // The IDAT chunks are pieces of one zlib stream, cut at arbitrary places, so they are
            // joined before Inflate sees them.
            Zlib.insert(Zlib.end(), F.begin() + static_cast<std::ptrdiff_t>(Data),
                        F.begin() + static_cast<std::ptrdiff_t>(Data + Length));
        } else if (Type == "IEND") {
            // This also refuses an IEND with data of its own.
            Need(At + 12 == F.size(), "data after IEND");
            SawEnd = true;
        }
        // Chunks of other types are stepped over once their CRC has been checked.
        At += 12 + Length;
    }
    Need(SawEnd && Image.Width > 0 && Image.Height > 0, "no IHDR or no IEND");
    TFileBytes Raw = Inflate(Zlib);
    const std::size_t RowBytes = 1 + 4 * static_cast<std::size_t>(Image.Width);
    // Unfilter indexes Raw without checks and relies on this length.
    Need(Raw.size() == RowBytes * static_cast<std::size_t>(Image.Height),
         "the image data has the wrong length");
    Unfilter(Raw, Image.Width, Image.Height);
    for (int Y = 0; Y < Image.Height; ++Y) {
        const std::size_t Row = RowBytes * static_cast<std::size_t>(Y);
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
    // Expected is where the next image must start; the first follows the 6-byte header and the
    // 16-byte entries, at 118 for seven images.
    std::size_t Expected = 6 + 16 * Count;
    for (std::size_t I = 0; I < Count; ++I) {
        const std::size_t Dir = 6 + 16 * I;
        TIconEntry E;
        // A size byte cannot hold 256, so 0 stands for it. F.at throws if the directory is cut
        // short.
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
            E.Image = DecodePng(TFileBytes(F.begin() + static_cast<std::ptrdiff_t>(At),
                                           F.begin() + static_cast<std::ptrdiff_t>(At + Size)));
            Need(E.Image.Width == E.Width && E.Image.Height == E.Height,
                 "the PNG image disagrees with the directory");
            // A PNG has no AND mask, so one is derived from alpha; MaskSet thus has an entry for
            // each pixel in both kinds of image.
            for (const TPixel& P : E.Image.Pixels)
                E.MaskSet.push_back(P.A == 0);
            E.Png = true;
            Expected = At + Size;
            Entries.push_back(std::move(E));
            continue;
        }
        const TDibHeader H = ReadInfoHeader(F, At);
        // The header's height covers the colour rows and the mask rows below them, hence twice the
        // picture's.
        Need(H.Width == E.Width && H.Height == 2 * E.Height && H.Bits == E.BitsPerPixel,
             "the DIB header disagrees with the directory");
        // The palette has 4 bytes for each colour: 64 bytes at 4 bits, 1024 at 8 bits, none at 32.
        const std::size_t Palette = E.BitsPerPixel <= 8 ? 4u << E.BitsPerPixel : 0;
        const std::size_t ColourRow = Stride(E.Width, E.BitsPerPixel), MaskRow = Stride(E.Width, 1);
        const std::size_t Colours = At + 40 + Palette;
        const std::size_t Mask = Colours + ColourRow * static_cast<std::size_t>(E.Height);
        // At 16 by 16 and 4 bits: 40 + 64 + (8 + 4) * 16 = 296 bytes.
        Need(Size == 40 + Palette + (ColourRow + MaskRow) * static_cast<std::size_t>(E.Height),
             "the image size in the directory is wrong");
        E.Image = {E.Width, E.Height, {}};
        for (int Y = 0; Y < E.Height; ++Y) {
            // Colour rows and mask rows are both stored bottom row first, so one row number serves
            // both.
            const std::size_t Row = static_cast<std::size_t>(E.Height - 1 - Y);
            for (int X = 0; X < E.Width; ++X) {
                const bool Transparent = F[Mask + Row * MaskRow + X / 8] & (0x80 >> (X % 8));
                const std::size_t C = Colours + Row * ColourRow;
                TPixel P;
                if (E.BitsPerPixel == 32) {
                    const std::size_t Q = C + 4 * static_cast<std::size_t>(X);
                    // The stored alpha is kept and the mask does not change it, so a caller can
                    // compare the two.
                    P = {F[Q + 2], F[Q + 1], F[Q], F[Q + 3]};
                } else {
                    // At 4 bits a byte holds two pixels, the left one in its high half.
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
    // With each image starting where the one before it ended, this leaves no stray bytes in the
    // file.
    Need(Expected == F.size(), "the file has bytes after its last image");
    return Entries;
}
