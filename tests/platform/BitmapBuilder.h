// Windows bitmap files made field by field, sound or damaged as a test needs them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

inline void PutLE(std::string& Bytes, std::uint32_t Value, int Size)
{
    for (int I = 0; I < Size; ++I)
        Bytes.push_back(static_cast<char>((Value >> (8 * I)) & 0xFF));
}

// The bytes of a colour table: each colour 0xRRGGBB as blue, green, red and, for EntrySize 4,
// a zero.
inline std::string ColourTable(std::initializer_list<std::uint32_t> Colours, int EntrySize = 4)
{
    std::string Bytes;
    for (std::uint32_t Colour : Colours)
        PutLE(Bytes, Colour, EntrySize == 4 ? 4 : 3);
    return Bytes;
}

// A bitmap file: the file header, the info header of HeaderSize bytes (12 is the OS/2 1.x core
// header), then Extra (masks, a colour table), then Pixels. Offset, when given, is what the file
// header says of where the pixels begin; otherwise they begin after Extra.
struct TBitmapFile
{
    std::uint32_t HeaderSize = 40;
    std::int32_t Width = 1;
    std::int32_t Height = 1;
    std::uint32_t BitCount = 24;
    std::uint32_t Compression = 0;
    std::uint32_t SizeImage = 0;
    std::uint32_t ColoursUsed = 0;
    // The bytes of a longer header after its first 40 (the masks first), zeros beyond them.
    std::string HeaderTail{};
    std::string Extra{};
    std::string Pixels{};
    std::optional<std::uint32_t> Offset{};

    std::string Bytes() const
    {
        std::string Header;
        if (HeaderSize == 12) {
            PutLE(Header, 12, 4);
            PutLE(Header, static_cast<std::uint32_t>(Width), 2);
            PutLE(Header, static_cast<std::uint32_t>(Height), 2);
            PutLE(Header, 1, 2);
            PutLE(Header, BitCount, 2);
        } else {
            PutLE(Header, HeaderSize, 4);
            PutLE(Header, static_cast<std::uint32_t>(Width), 4);
            PutLE(Header, static_cast<std::uint32_t>(Height), 4);
            PutLE(Header, 1, 2);
            PutLE(Header, BitCount, 2);
            PutLE(Header, Compression, 4);
            PutLE(Header, SizeImage, 4);
            PutLE(Header, 2835, 4);
            PutLE(Header, 2835, 4);
            PutLE(Header, ColoursUsed, 4);
            PutLE(Header, 0, 4);
            Header += HeaderTail;
            if (HeaderSize > Header.size())
                Header.append(HeaderSize - Header.size(), '\0');
        }
        const auto PixelsAt = static_cast<std::uint32_t>(14 + Header.size() + Extra.size());
        std::string File = "BM";
        PutLE(File, static_cast<std::uint32_t>(PixelsAt + Pixels.size()), 4);
        PutLE(File, 0, 4);
        PutLE(File, Offset.value_or(PixelsAt), 4);
        return File + Header + Extra + Pixels;
    }
};

// The bytes of Values in the order given (for rows of pixels and compressed codes).
inline std::string Raw(std::initializer_list<int> Values)
{
    std::string Bytes;
    for (int Value : Values)
        Bytes.push_back(static_cast<char>(Value));
    return Bytes;
}
