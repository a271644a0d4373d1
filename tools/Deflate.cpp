// Deflate (RFC 1951) with the fixed Huffman codes, wrapped as zlib (RFC 1950).
#include "Deflate.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "Encoders.h"

namespace {

// Bits go into the bytes from the lowest on; Huffman codes are sent from their highest bit.
class TBitWriter
{
public:
    explicit TBitWriter(std::vector<std::uint8_t>& Out) : FOut(Out) {}
    void Bits(std::uint32_t Value, int Count)
    {
        for (int I = 0; I < Count; ++I)
            Bit((Value >> I) & 1);
    }
    void Code(std::uint32_t Value, int Length)
    {
        for (int I = Length - 1; I >= 0; --I)
            Bit((Value >> I) & 1);
    }
    void Flush()
    {
        if (FUsed > 0)
            FOut.push_back(FByte);
        FByte = 0;
        FUsed = 0;
    }

private:
    void Bit(std::uint32_t Value)
    {
        FByte = static_cast<std::uint8_t>(FByte | (Value << FUsed));
        if (++FUsed == 8)
            Flush();
    }
    std::vector<std::uint8_t>& FOut;
    std::uint8_t FByte = 0;
    int FUsed = 0;
};

// A literal byte or the end of the block (256) in the fixed code.
void PutSymbol(TBitWriter& Out, int Symbol)
{
    if (Symbol < 144)
        Out.Code(0x30 + static_cast<std::uint32_t>(Symbol), 8);
    else if (Symbol < 256)
        Out.Code(0x190 + static_cast<std::uint32_t>(Symbol - 144), 9);
    else if (Symbol < 280)
        Out.Code(static_cast<std::uint32_t>(Symbol - 256), 7);
    else
        Out.Code(0xC0 + static_cast<std::uint32_t>(Symbol - 280), 8);
}

constexpr std::array<int, 29> LengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                         15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                         67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> DistanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The code of the largest base not above Value, and its extra bits.
template <std::size_t N>
void PutRanged(TBitWriter& Out, int Value, const std::array<int, N>& Base,
               const std::array<int, N>& Extra, bool Distance)
{
    std::size_t Code = N - 1;
    while (Base[Code] > Value)
        --Code;
    if (Distance)
        Out.Code(static_cast<std::uint32_t>(Code), 5);
    else
        PutSymbol(Out, 257 + static_cast<int>(Code));
    Out.Bits(static_cast<std::uint32_t>(Value - Base[Code]), Extra[Code]);
}

constexpr int MinMatch = 3;
constexpr int MaxMatch = 258;
constexpr std::size_t Window = 32768;
// How many earlier places with the same three bytes are tried: enough for the flat areas and
// repeated rows of an icon, few enough that the generator stays quick.
constexpr int ChainLimit = 128;
constexpr std::size_t HashSize = 1 << 15;

std::size_t Hash(const std::vector<std::uint8_t>& Data, std::size_t At)
{
    return ((static_cast<std::size_t>(Data[At]) << 10) ^
            (static_cast<std::size_t>(Data[At + 1]) << 5) ^ Data[At + 2]) &
           (HashSize - 1);
}

} // namespace

std::vector<std::uint8_t> DeflateZlib(const std::vector<std::uint8_t>& Data)
{
    // A window of 32 KiB, the default level: the header's check bits make it a multiple of 31.
    std::vector<std::uint8_t> Result{0x78, 0x9C};
    TBitWriter Out(Result);
    Out.Bits(1, 1); // the only block, and the last
    Out.Bits(1, 2); // fixed Huffman codes
    constexpr std::size_t None = static_cast<std::size_t>(-1);
    std::vector<std::size_t> Head(HashSize, None), Previous(Data.size(), None);
    const auto Insert = [&](std::size_t At) {
        if (At + MinMatch > Data.size())
            return;
        const std::size_t Key = Hash(Data, At);
        Previous[At] = Head[Key];
        Head[Key] = At;
    };
    std::size_t At = 0;
    while (At < Data.size()) {
        int BestLength = 0;
        std::size_t BestDistance = 0;
        if (At + MinMatch <= Data.size()) {
            const int Longest = static_cast<int>(std::min<std::size_t>(MaxMatch, Data.size() - At));
            std::size_t Candidate = Head[Hash(Data, At)];
            for (int Tried = 0; Candidate != None && At - Candidate <= Window && Tried < ChainLimit;
                 ++Tried, Candidate = Previous[Candidate]) {
                int Length = 0;
                while (Length < Longest && Data[Candidate + static_cast<std::size_t>(Length)] ==
                                               Data[At + static_cast<std::size_t>(Length)])
                    ++Length;
                if (Length > BestLength) {
                    BestLength = Length;
                    BestDistance = At - Candidate;
                    if (Length == Longest)
                        break;
                }
            }
        }
        if (BestLength >= MinMatch) {
            PutRanged(Out, BestLength, LengthBase, LengthExtra, false);
            PutRanged(Out, static_cast<int>(BestDistance), DistanceBase, DistanceExtra, true);
            for (int I = 0; I < BestLength; ++I)
                Insert(At + static_cast<std::size_t>(I));
            At += static_cast<std::size_t>(BestLength);
        } else {
            PutSymbol(Out, Data[At]);
            Insert(At);
            ++At;
        }
    }
    PutSymbol(Out, 256);
    Out.Flush();
    const std::uint32_t Check = Adler32(Data.data(), Data.size());
    for (int Shift = 24; Shift >= 0; Shift -= 8)
        Result.push_back(static_cast<std::uint8_t>(Check >> Shift));
    return Result;
}
