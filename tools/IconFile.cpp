// A PNG image added to an icon file: the directory grows by one entry and every image moves on.
#include "IconFile.h"

#include <stdexcept>

namespace {
// Reads Count bytes, at most 4, stored low byte first. The loop starts at the last byte, so the
// one at At ends up lowest: 01 00 gives 1. A read past the end throws std::out_of_range.
std::uint32_t Get(const TBytes& Bytes, std::size_t At, int Count)
{
    std::uint32_t Value = 0;
    for (int I = Count - 1; I >= 0; --I)
        Value = (Value << 8) | Bytes.at(At + static_cast<std::size_t>(I));
    return Value;
}

// Appends the low Count bytes of Value in the order Get reads them: 256 in two bytes goes out as
// 00 01.
void Put(TBytes& Bytes, std::uint32_t Value, int Count)
{
    for (int I = 0; I < Count; ++I)
        Bytes.push_back(static_cast<std::uint8_t>(Value >> (8 * I)));
}
} // namespace

TBytes AddPngImage(const TBytes& Ico, const TBytes& Png, int Size)
{
    if (Size < 1 || Size > 256)
        throw std::invalid_argument("an icon image is larger than 256 pixels");
    // The length is tested first, so that a shorter input ends in this error and not in the one
    // Get would throw.
    if (Ico.size() < 6 || Get(Ico, 0, 2) != 0 || Get(Ico, 2, 2) != 1)
        throw std::invalid_argument("not an icon file");
    const std::uint32_t Count = Get(Ico, 4, 2);
    const std::size_t Directory = 6 + 16 * static_cast<std::size_t>(Count);
    if (Ico.size() < Directory)
        throw std::invalid_argument("the icon file's directory is cut short");

    TBytes Out;
    Put(Out, 0, 2);
    Put(Out, 1, 2);
    Put(Out, Count + 1, 2);
    // The images move on by the new entry's 16 bytes.
    for (std::uint32_t I = 0; I < Count; ++I) {
        const std::size_t Entry = 6 + 16 * static_cast<std::size_t>(I);
        Out.insert(Out.end(), Ico.begin() + static_cast<std::ptrdiff_t>(Entry),
                   Ico.begin() + static_cast<std::ptrdiff_t>(Entry + 12));
        // The last four bytes of an entry are its image's offset from the start of the file: with
        // a single image, 22 becomes 38.
        Put(Out, Get(Ico, Entry + 12, 4) + 16, 4);
    }
    Out.push_back(static_cast<std::uint8_t>(Size & 0xFF)); // 0 stands for 256
    Out.push_back(static_cast<std::uint8_t>(Size & 0xFF));
    Out.push_back(0); // no palette
    Out.push_back(0);
    Put(Out, 1, 2);  // one plane
    Put(Out, 32, 2); // RGBA
    Put(Out, static_cast<std::uint32_t>(Png.size()), 4);
    // The PNG follows all the old bytes, which now end 16 later: after a file of 1000 bytes it
    // starts at 1016.
    Put(Out, static_cast<std::uint32_t>(Ico.size() + 16), 4);
    Out.insert(Out.end(), Ico.begin() + static_cast<std::ptrdiff_t>(Directory), Ico.end());
    Out.insert(Out.end(), Png.begin(), Png.end());
    return Out;
}
