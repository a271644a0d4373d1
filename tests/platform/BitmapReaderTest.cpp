// The bitmap reader on sound files of every kind it reads and on hostile ones: each refused with
// its reason, and none read past its last byte (the bytes end right before a page that faults,
// and, under AddressSanitizer, in a heap block of their exact size).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "BitmapBuilder.h"
#include "GuardedBytes.h"
#include "platform/BitmapFile.h"
#include "platform/PictureData.h"

namespace {

// Written as 0xRRGGBB with no alpha. PutLE puts the low byte first, so in a file they become blue,
// green, red, the order a colour table has.
constexpr std::uint32_t Red = 0xFF0000, Blue = 0x0000FF;

// Twelve bytes: the red, green and blue masks in that order. They go into Extra behind a 40-byte
// header, or into HeaderTail where a longer header holds them itself.
std::string Masks(std::uint32_t R, std::uint32_t G, std::uint32_t B)
{
    std::string Bytes;
    PutLE(Bytes, R, 4);
    PutLE(Bytes, G, 4);
    PutLE(Bytes, B, 4);
    return Bytes;
}

// The table of 256 colours of an 8-bit picture: black, red, blue, then grey.
std::string FullTable(int EntrySize = 4)
{
    // An EntrySize of 3 suits the 12-byte core header, whose table entries have no fourth byte.
    // That header has no field for the number of colours, so its table must hold all 256: 768
    // bytes, against 1024 at four bytes each.
    std::string Table = ColourTable({0, Red, Blue}, EntrySize);
    for (int I = 3; I < 256; ++I)
        PutLE(Table, 0x808080, EntrySize);
    return Table;
}

// The table of 16 colours of a 4-bit picture: black, red, blue, then one of its own for each
// index, the last one's unlike any other.
std::string SixteenColours(int EntrySize)
{
    // Index 15 gets 0xABCDEF, while index 14 is 0xE0E0E0. A reader that takes the wrong entry size
    // or stops one entry early therefore shows a wrong colour for the first pixel of coreHeader4,
    // whose byte 0xF1 holds the indices 15 and 1.
    std::string Table = ColourTable({0, Red, Blue}, EntrySize);
    for (std::uint32_t I = 3; I < 15; ++I)
        PutLE(Table, 0x101010 * I, EntrySize);
    PutLE(Table, 0xABCDEF, EntrySize);
    return Table;
}

// A picture that a failed read must leave as it was.
TPictureData Marker()
{
    // A consistent picture of one opaque pixel, so a check of the pixel count against width times
    // height holds for it too.
    TPictureData Picture;
    Picture.Width = 1;
    Picture.Height = 1;
    Picture.Pixels = {0xFF123456u};
    return Picture;
}

// The reader on the bytes twice: right before a page that faults, and in a heap block of exactly
// their size. Empty, or the reason of both reads, which must agree.
std::string Read(const std::string& Bytes, TPictureData& Picture)
{
    // Kept in a named variable because the view passed to the reader points into its memory.
    const TGuardedBytes Guarded(Bytes);
    const std::string Problem = ReadWindowsBitmap(Guarded.View(), Picture);
    // A separate block without a terminating zero or spare capacity, which a std::string may have
    // behind its text. For an empty file it is a valid block of length zero.
    const auto Exact = std::make_unique<char[]>(Bytes.size());
    std::copy(Bytes.begin(), Bytes.end(), Exact.get());
    TPictureData Again = Marker();
    // The second read fills its own picture, so what the caller gets comes from the first read
    // alone. The two reasons are compared below, which catches a result that depends on where the
    // bytes lie.
    const std::string AgainProblem = ReadWindowsBitmap({Exact.get(), Bytes.size()}, Again);
    EXPECT_EQ(AgainProblem, Problem);
    return Problem;
}

// The file is kept as fields and turned into bytes by the tests. The rest is what the reader must
// give for it: Height is positive even when the file's own is negative, and Pixels leaves out the
// alpha.
struct TSound
{
    const char* Name;
    TBitmapFile File;
    int Width;
    int Height;
    std::vector<std::uint32_t> Pixels; // 0xRRGGBB, top row first
};

// Two rows of two pixels, each six bytes of colour and two of padding. The row stored first is
// 0x112233, 0x445566. It is the bottom one when the height is positive and the top one when it is
// negative, so the same bytes serve both cases.
const std::string Bgr24 = Raw({0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0, //
                               0x99, 0x88, 0x77, 0xCC, 0xBB, 0xAA, 0, 0});

// Fields not named keep the defaults of TBitmapFile: a 40-byte header, one pixel, 24 bits, no
// compression. In oneBit the bottom row 0xA0 starts with the bits 1, 0, 1, so it is blue, red,
// blue. A narrow channel is widened to value * 255 / maximum, rounded down: the 5-5-5 pixel 0x7E01
// has red 31, green 16 and blue 1, which give 255, 131 and 8, or 0xFF8308. Copying the high bits
// into the low ones would give 132 for the green.
const TSound SoundFiles[] = {
    {"bottomUp24",
     {.Width = 2, .Height = 2, .Pixels = Bgr24},
     2,
     2,
     {0x778899, 0xAABBCC, 0x112233, 0x445566}},
    {"topDown24",
     {.Width = 2, .Height = -2, .Pixels = Bgr24},
     2,
     2,
     {0x112233, 0x445566, 0x778899, 0xAABBCC}},
    // One row, stored top-down or not: its pixels are the same either way.
    {"topDownOneRow",
     {.Width = 3,
      .Height = -1,
      .Pixels = Raw({0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0, 0, 0})},
     3,
     1,
     {0x112233, 0x445566, 0x778899}},
    {"oneBit",
     {.Width = 3,
      .Height = 2,
      .BitCount = 1,
      .Extra = ColourTable({Red, Blue}),
      .Pixels = Raw({0xA0, 0, 0, 0, 0x40, 0, 0, 0})},
     3,
     2,
     {Red, Blue, Red, Blue, Red, Blue}},
    {"fourBitWithAShortTable",
     {.Width = 3,
      .BitCount = 4,
      .ColoursUsed = 3,
      .Extra = ColourTable({0x010203, 0x040506, 0x070809}),
      .Pixels = Raw({0x21, 0x00, 0, 0})},
     3,
     1,
     {0x070809, 0x040506, 0x010203}},
    {"eightBitIndexBeyondItsTableIsBlack",
     {.Width = 2,
      .BitCount = 8,
      .ColoursUsed = 2,
      .Extra = ColourTable({0x111111, 0x222222}),
      .Pixels = Raw({1, 5, 0, 0})},
     2,
     1,
     {0x222222, 0x000000}},
    // Every channel of every pixel between its ends, each widened from its own width; the top
    // bit of a 5-5-5 pixel is no colour's.
    {"sixteenBit555",
     {.Width = 2, .BitCount = 16, .Pixels = Raw({0x01, 0x7E, 0xF4, 0x8F})},
     2,
     1,
     {0xFF8308, 0x18FFA4}},
    {"sixteenBit565",
     {.Width = 2,
      .BitCount = 16,
      .Compression = 3,
      .Extra = Masks(0xF800, 0x07E0, 0x001F),
      .Pixels = Raw({0x02, 0xFC, 0xFE, 0x0F})},
     2,
     1,
     {0xFF8110, 0x08FFF6}},
    {"thirtyTwoBit", {.BitCount = 32, .Pixels = Raw({0x33, 0x22, 0x11, 0xFF})}, 1, 1, {0x112233}},
    // The default masks on channels whose lowest bit is clear, and at both ends; the fourth byte
    // is no colour's.
    {"thirtyTwoBitEvenChannels",
     {.Width = 3,
      .BitCount = 32,
      .Pixels = Raw({0x10, 0x20, 0x30, 0xFF, 0xFE, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x7E, 0x12})},
     3,
     1,
     {0x302010, 0x8000FE, 0x7EFF00}},
    {"thirtyTwoBitFields",
     {.BitCount = 32,
      .Compression = 3,
      .Extra = Masks(0xFF, 0xFF00, 0xFF0000),
      .Pixels = Raw({0x11, 0x22, 0x33, 0})},
     1,
     1,
     {0x112233}},
    {"fiveVersionHeaderWithItsMasks",
     {.HeaderSize = 124,
      .BitCount = 32,
      .Compression = 3,
      .HeaderTail = Masks(0xFF0000, 0xFF00, 0xFF),
      .Pixels = Raw({0x33, 0x22, 0x11, 0})},
     1,
     1,
     {0x112233}},
    {"fourVersionHeader",
     {.HeaderSize = 108, .Pixels = Raw({0x33, 0x22, 0x11, 0})},
     1,
     1,
     {0x112233}},
    {"threeVersionHeader",
     {.HeaderSize = 56,
      .BitCount = 16,
      .Compression = 3,
      .HeaderTail = Masks(0xF800, 0x07E0, 0x001F),
      .Pixels = Raw({0xE0, 0x07, 0, 0})},
     1,
     1,
     {0x00FF00}},
    {"coreHeader8",
     {.HeaderSize = 12,
      .Width = 2,
      .BitCount = 8,
      .Extra = FullTable(3),
      .Pixels = Raw({2, 1, 0, 0})},
     2,
     1,
     {Blue, Red}},
    {"coreHeader4",
     {.HeaderSize = 12,
      .Width = 3,
      .BitCount = 4,
      .Extra = SixteenColours(3),
      .Pixels = Raw({0xF1, 0x20, 0, 0})},
     3,
     1,
     {0xABCDEF, Red, Blue}},
    {"coreHeader24",
     {.HeaderSize = 12, .BitCount = 24, .Pixels = Raw({0x33, 0x22, 0x11, 0})},
     1,
     1,
     {0x112233}},
    // Bottom row: a run of three reds, then a line end; top row: three literal indices and a
    // run of one.
    {"runLength8",
     {.Width = 4,
      .Height = 2,
      .BitCount = 8,
      .Compression = 1,
      .Extra = FullTable(),
      .Pixels = Raw({3, 1, 0, 0, 0, 3, 2, 1, 2, 0, 1, 1, 0, 1})},
     4,
     2,
     {Blue, Red, Blue, Red, Red, Red, Red, 0}},
    {"runLength8Jump",
     {.Width = 3,
      .Height = 3,
      .BitCount = 8,
      .Compression = 1,
      .Extra = FullTable(),
      .Pixels = Raw({0, 2, 1, 1, 1, 1, 0, 1})},
     3,
     3,
     {0, 0, 0, 0, Red, 0, 0, 0, 0}},
    // A jump may end on the right edge, where a line end follows, and just below the last row.
    {"runLength8JumpToTheRightEdge",
     {.Width = 3,
      .Height = 2,
      .BitCount = 8,
      .Compression = 1,
      .Extra = FullTable(),
      .Pixels = Raw({1, 1, 0, 2, 2, 0, 0, 0, 3, 2, 0, 1})},
     3,
     2,
     {Blue, Blue, Blue, Red, 0, 0}},
    {"runLength8JumpPastTheLastRow",
     {.Width = 2,
      .Height = 2,
      .BitCount = 8,
      .Compression = 1,
      .Extra = FullTable(),
      .Pixels = Raw({2, 1, 0, 0, 1, 2, 0, 2, 0, 1, 0, 1})},
     2,
     2,
     {Blue, 0, Red, Red}},
    // Data may end in a jump, without an end mark, once the jump has left the last row.
    {"runLength8EndingInAJumpPastTheLastRow",
     {.Width = 2,
      .Height = 2,
      .BitCount = 8,
      .Compression = 1,
      .Extra = FullTable(),
      .Pixels = Raw({2, 1, 0, 0, 1, 2, 0, 2, 0, 1})},
     2,
     2,
     {Blue, 0, Red, Red}},
    {"runLength4EndingInAJumpPastTheLastRow",
     {.Width = 3,
      .BitCount = 4,
      .Compression = 2,
      .ColoursUsed = 3,
      .Extra = ColourTable({0, Red, Blue}),
      .Pixels = Raw({3, 0x12, 0, 2, 0, 1})},
     3,
     1,
     {Red, Blue, Red}},
    {"runLength8WithoutEndMarkAfterItsLastRow",
     {.Width = 2,
      .BitCount = 8,
      .Compression = 1,
      .Extra = FullTable(),
      .Pixels = Raw({2, 1, 0, 0})},
     2,
     1,
     {Red, Red}},
    {"runLength4",
     {.Width = 5,
      .BitCount = 4,
      .Compression = 2,
      .ColoursUsed = 3,
      .Extra = ColourTable({0, Red, Blue}),
      .Pixels = Raw({5, 0x12, 0, 1})},
     5,
     1,
     {Red, Blue, Red, Blue, Red}},
    // Literal runs of odd lengths, each padded to whole words, the second starting mid-row; the
    // last index of each is the high half of its byte.
    {"runLength4Literal",
     {.Width = 8,
      .Height = 2,
      .BitCount = 4,
      .Compression = 2,
      .ColoursUsed = 8,
      .Extra = ColourTable(
          {0x101010, 0x200000, 0x003000, 0x000040, 0x505000, 0x006060, 0x700070, 0x808080}),
      .Pixels = Raw({0, 3, 0x12, 0x30, 0,    5,    0x45, 0x67, 0x10, 0x00, 0, 0, //
                     0, 7, 0x76, 0x54, 0x32, 0x10, 1,    0x70, 0,    1})},
     8,
     2,
     {0x808080, 0x700070, 0x006060, 0x505000, 0x000040, 0x003000, 0x200000, 0x808080, //
      0x200000, 0x003000, 0x000040, 0x505000, 0x006060, 0x700070, 0x808080, 0x200000}},
};

// GoogleTest finds this by the type of its argument and shows the name of the case in its
// messages, where it would otherwise dump the raw bytes of the structure.
void PrintTo(const TSound& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// Adds nothing to the base: it only ties the parameter type to the two tests below, both of which
// run for every entry of SoundFiles.
class SoundBitmapTest : public ::testing::TestWithParam<TSound>
{
};

// Compares the picture exactly, so a swapped row, a swapped channel or padding taken for pixels
// shows up as a wrong colour at a known index.
TEST_P(SoundBitmapTest, readsItsSizeAndEveryPixel)
{
    const TSound& Case = GetParam();
    TPictureData Picture;
    ASSERT_EQ(Read(Case.File.Bytes(), Picture), "");
    EXPECT_EQ(Picture.Width, Case.Width);
    EXPECT_EQ(Picture.Height, Case.Height);
    // Must stop the test on a mismatch, because the loop below indexes the picture by the expected
    // count.
    ASSERT_EQ(Picture.Pixels.size(), Case.Pixels.size());
    for (size_t I = 0; I < Case.Pixels.size(); ++I) {
        // Every stored pixel is opaque, whatever the file holds in a fourth byte: the 32-bit cases
        // have 0xFF, 0x00 and 0x12 there.
        EXPECT_EQ(Picture.Pixels[I], 0xFF000000u | Case.Pixels[I]) << "pixel " << I;
        // At gives the colour without the alpha. The index is split into column and row, so with a
        // width of 3 pixel 4 is column 1 of row 1.
        EXPECT_EQ(Picture.At(static_cast<int>(I) % Case.Width, static_cast<int>(I) / Case.Width),
                  Case.Pixels[I]);
    }
}

// Every shorter piece of a sound file, and each header byte set to values a damaged file holds:
// read or refused, but never a byte beyond the end.
TEST_P(SoundBitmapTest, cutOrDamagedCopiesAreReadOnlyWithinTheFile)
{
    const std::string Whole = GetParam().File.Bytes();
    // Begins with an empty file and stops one byte short of the whole one, which the test above
    // covers.
    for (size_t Size = 0; Size < Whole.size(); ++Size) {
        TPictureData Picture = Marker();
        // A shorter copy may still be sound, for instance run-length data that loses only its end
        // mark after the last row. Success is therefore allowed, but the picture must then hold
        // exactly as many pixels as its sides say. Reading past the end would fault or be reported
        // inside Read.
        if (Read(Whole.substr(0, Size), Picture).empty()) {
            EXPECT_EQ(Picture.Pixels.size(),
                      static_cast<size_t>(Picture.Width) * static_cast<size_t>(Picture.Height));
        }
    }
    // The file header takes 14 bytes, the info header 40 and the masks after it 12, so 70 reaches
    // just beyond all of them. The minimum keeps the index inside shorter files: coreHeader24 has
    // only 14 + 12 + 4 = 30 bytes.
    const size_t Headers = std::min<size_t>(Whole.size(), 70);
    for (size_t At = 0; At < Headers; ++At)
        for (const int Value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            std::string Damaged = Whole;
            // The values are the ends of a byte and both sides of its sign bit. In byte 21, the
            // highest of the width in a 40-byte header, 0x7F makes the width huge and 0x80 makes
            // it negative.
            Damaged[At] = static_cast<char>(Value);
            TPictureData Picture = Marker();
            if (Read(Damaged, Picture).empty()) {
                // Widened before the multiplication, since two damaged sides could overflow an int
                // and slip under the cap.
                EXPECT_LE(static_cast<std::int64_t>(Picture.Width) * Picture.Height,
                          MaxPicturePixels);
            }
        }
}

// The names become parts of test names, so each must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Files, SoundBitmapTest, ::testing::ValuesIn(SoundFiles),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Holds finished bytes and not a TBitmapFile, because some cases are cut or patched after they are
// built. Reason is a piece of the expected message, so the message may say more around it.
struct THostile
{
    const char* Name;
    std::string Bytes;
    const char* Reason;
};

void PrintTo(const THostile& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// Pieces of messages that several cases share, looked for anywhere in the reason. Truncated is
// also how the longer message about a file without pixels begins.
constexpr auto TooLarge = "рисунок слишком велик";
constexpr auto Truncated = "файл рисунка обрезан";
constexpr auto PastEdge = "сжатые точки выходят за края рисунка";
constexpr auto CutShort = "сжатые точки рисунка обрываются";
constexpr auto NoTable = "таблица цветов выходит за пределы файла";
constexpr auto BadSize = "размеры рисунка недопустимы";
constexpr auto Mismatch = "не подходит к глубине цвета";

// An 8-bit run-length picture with its full table, so the codes begin at byte 14 + 40 + 1024 =
// 1078. In Codes a count and an index make a run. A zero first byte makes 0 a line end, 1 the end
// of the picture, 2 a jump by the next two bytes, and 3 or more a literal run of that length.
TBitmapFile Rle8(int Width, int Height, std::string Codes)
{
    return {.Width = Width,
            .Height = Height,
            .BitCount = 8,
            .Compression = 1,
            .Extra = FullTable(),
            .Pixels = std::move(Codes)};
}

// Overwrites only the size field, which follows the 14-byte file header, low byte first. Setting
// HeaderSize would instead build a real header of that length. Here the file stays 58 bytes long,
// so a declared size of 124 would end at byte 138, far past the end.
std::string WithHeaderSize(std::uint32_t Size)
{
    std::string Bytes = TBitmapFile{.Pixels = Raw({0, 0, 0, 0})}.Bytes();
    Bytes[14] = static_cast<char>(Size & 0xFF);
    Bytes[15] = static_cast<char>((Size >> 8) & 0xFF);
    Bytes[16] = static_cast<char>((Size >> 16) & 0xFF);
    Bytes[17] = static_cast<char>(Size >> 24);
    return Bytes;
}

// Several cases sit right at a limit. A table of 0x40000000 entries of four bytes is 2^32 bytes,
// which wraps to zero in 32 bits and would seem to fit. INT_MIN has no positive counterpart in an
// int, so the height cannot simply be negated. The plain file is 14 + 40 + 4 = 58 bytes long, so
// pixels at offset 58 start exactly at its end. The masks fill bytes 54 to 65, so offset 65 is
// still inside them. The last case keeps 17 bytes, three of them from the header size field.
const THostile HostileFiles[] = {
    {"oneBitWithoutColourTable", TBitmapFile{.BitCount = 1, .Pixels = Raw({0, 0, 0, 0})}.Bytes(),
     NoTable},
    {"fourBitWithoutColourTable", TBitmapFile{.BitCount = 4, .Pixels = Raw({0, 0, 0, 0})}.Bytes(),
     NoTable},
    {"eightBitWithoutColourTable", TBitmapFile{.BitCount = 8, .Pixels = Raw({1, 0, 0, 0})}.Bytes(),
     NoTable},
    {"eightBitWithHalfItsTable",
     TBitmapFile{.BitCount = 8, .ColoursUsed = 200, .Extra = FullTable().substr(0, 400)}.Bytes(),
     NoTable},
    {"coloursUsedAQuarterOfTheAddressSpace",
     TBitmapFile{.BitCount = 8, .ColoursUsed = 0x40000000, .Pixels = Raw({1, 0, 0, 0})}.Bytes(),
     "в таблице цветов 1073741824 цветов"},
    {"runLength8DeclaringFourKilobytesOverAFew",
     TBitmapFile{.BitCount = 8,
                 .Compression = 1,
                 .SizeImage = 4096,
                 .Extra = FullTable(),
                 .Pixels = Raw({1, 1, 0, 1})}
         .Bytes(),
     Truncated},
    {"runLength8DeclaringTwoGigabytesOverAFew",
     TBitmapFile{.BitCount = 8,
                 .Compression = 1,
                 .SizeImage = 0x7FFFFFFF,
                 .Extra = FullTable(),
                 .Pixels = Raw({1, 1, 0, 1})}
         .Bytes(),
     Truncated},
    {"thirtyTwoBitFieldsWithoutMasks",
     TBitmapFile{.BitCount = 32, .Compression = 3, .Pixels = Raw({1, 2, 3, 4})}.Bytes(),
     "маски цветов выходят за пределы файла"},
    {"thirtyTwoBitFieldsWhosePixelsWouldBeItsMasks",
     TBitmapFile{.Width = 4, .BitCount = 32, .Compression = 3, .Pixels = std::string(16, 'x')}
         .Bytes(),
     "точки рисунка начинаются внутри его заголовка"},
    // 1,080 bytes that declare 31 million pixels.
    {"runLength8Of5600By5600", Rle8(5600, 5600, Raw({0, 1})).Bytes(), TooLarge},
    {"runLength8Of16384By16384", Rle8(16384, 16384, Raw({0, 1})).Bytes(), TooLarge},
    {"oneColumnTooMany", TBitmapFile{.Width = 1025, .Height = 1024}.Bytes(), TooLarge},
    {"mostNegativeHeight", TBitmapFile{.Height = INT_MIN}.Bytes(), TooLarge},
    {"largestWidth", TBitmapFile{.Width = INT_MAX, .Height = -INT_MAX}.Bytes(), TooLarge},
    {"rowsCutShort", TBitmapFile{.Width = 2, .Height = 2, .Pixels = Bgr24.substr(0, 12)}.Bytes(),
     Truncated},
    {"zeroWidth", TBitmapFile{.Width = 0, .Pixels = Raw({0, 0, 0, 0})}.Bytes(), BadSize},
    {"negativeWidth", TBitmapFile{.Width = -1, .Pixels = Raw({0, 0, 0, 0})}.Bytes(), BadSize},
    {"zeroHeight", TBitmapFile{.Height = 0, .Pixels = Raw({0, 0, 0, 0})}.Bytes(), BadSize},
    {"coreHeaderOfNoWidth",
     TBitmapFile{.HeaderSize = 12, .Width = 0, .Pixels = Raw({0, 0, 0, 0})}.Bytes(), BadSize},
    {"runLength8RunPastItsRow", Rle8(2, 1, Raw({3, 1, 0, 1})).Bytes(), PastEdge},
    {"runLength8LiteralPastItsRow", Rle8(2, 1, Raw({0, 3, 1, 1, 1, 0, 0, 1})).Bytes(), PastEdge},
    {"runLength8RunBelowItsLastRow", Rle8(2, 1, Raw({0, 0, 1, 1, 0, 1})).Bytes(), PastEdge},
    {"runLength8JumpPastThePicture", Rle8(2, 1, Raw({0, 2, 0, 5, 1, 1})).Bytes(), PastEdge},
    {"runLength8JumpPastItsRow", Rle8(2, 1, Raw({0, 2, 3, 0, 0, 1})).Bytes(), PastEdge},
    {"runLength4RunPastItsRow",
     TBitmapFile{.Width = 3,
                 .BitCount = 4,
                 .Compression = 2,
                 .ColoursUsed = 2,
                 .Extra = ColourTable({0, Red}),
                 .Pixels = Raw({4, 0x11, 0, 1})}
         .Bytes(),
     PastEdge},
    {"runLength8EndingBeforeItsRows", Rle8(2, 2, Raw({2, 1, 0})).Bytes(), CutShort},
    {"runLength8LiteralCutShort", Rle8(4, 1, Raw({0, 4, 1, 1})).Bytes(), CutShort},
    {"runLength8JumpCutShort", Rle8(4, 1, Raw({0, 2, 1})).Bytes(), CutShort},
    {"runLength8EndingInAJumpWithinThePicture", Rle8(2, 3, Raw({2, 1, 0, 2, 0, 1})).Bytes(),
     CutShort},
    {"runLength8TopDown", Rle8(2, -1, Raw({2, 1, 0, 1})).Bytes(),
     "сжатый рисунок не может храниться сверху вниз"},
    {"runLength8AtFourBits", TBitmapFile{.BitCount = 4, .Compression = 1}.Bytes(), Mismatch},
    {"runLength4AtEightBits", TBitmapFile{.BitCount = 8, .Compression = 2}.Bytes(), Mismatch},
    {"runLength8AtTwentyFourBits", TBitmapFile{.Compression = 1}.Bytes(), Mismatch},
    {"bitFieldsAtTwentyFourBits", TBitmapFile{.Compression = 3}.Bytes(), Mismatch},
    {"bitFieldsAtEightBits", TBitmapFile{.BitCount = 8, .Compression = 3}.Bytes(), Mismatch},
    {"twoBits", TBitmapFile{.BitCount = 2}.Bytes(),
     "глубина цвета 2 бит на точку не поддерживается"},
    {"noBits", TBitmapFile{.BitCount = 0}.Bytes(),
     "глубина цвета 0 бит на точку не поддерживается"},
    {"sixtyFourBits", TBitmapFile{.BitCount = 64}.Bytes(), "глубина цвета 64 бит"},
    {"coreHeaderAtSixteenBits", TBitmapFile{.HeaderSize = 12, .BitCount = 16}.Bytes(),
     "глубина цвета 16 бит"},
    {"jpegInside", TBitmapFile{.Compression = 4}.Bytes(), "сжатие 4 не поддерживается"},
    {"pngInside", TBitmapFile{.Compression = 5}.Bytes(), "сжатие 5 не поддерживается"},
    {"pixelsFourGigabytesAway",
     TBitmapFile{.Pixels = Raw({0, 0, 0, 0}), .Offset = 0xFFFFFFFF}.Bytes(),
     "файл рисунка обрезан: в нём нет точек"},
    {"pixelsJustPastTheEnd", TBitmapFile{.Pixels = Raw({0, 0, 0, 0}), .Offset = 58}.Bytes(),
     "в нём нет точек"},
    // The masks after a 40-byte header are headers too: in their last byte is still inside.
    {"pixelsStartingInsideTheColourMasks",
     TBitmapFile{.BitCount = 32,
                 .Compression = 3,
                 .Extra = Masks(0xFF0000, 0xFF00, 0xFF),
                 .Pixels = Raw({1, 2, 3, 4}),
                 .Offset = 65}
         .Bytes(),
     "точки рисунка начинаются внутри его заголовка"},
    {"pixelsInsideTheHeaders", TBitmapFile{.Pixels = Raw({0, 0, 0, 0}), .Offset = 20}.Bytes(),
     "точки рисунка начинаются внутри его заголовка"},
    {"secondVersionOs2Header", WithHeaderSize(64), "рисунки OS/2 второй версии не поддерживаются"},
    {"unknownHeader", WithHeaderSize(20), "заголовок рисунка повреждён"},
    {"headerOfFourGigabytes", WithHeaderSize(0xFFFFFFFF), "заголовок рисунка повреждён"},
    {"headerLongerThanTheFile", WithHeaderSize(124), Truncated},
    {"notABitmap", "PK\x03\x04 это не рисунок", "это не рисунок в формате BMP"},
    {"nothing", "", "это не рисунок в формате BMP"},
    {"fileHeaderAlone", TBitmapFile{}.Bytes().substr(0, 17), "это не рисунок в формате BMP"},
};

// Ties the parameter type to the one test that every entry of HostileFiles goes through.
class HostileBitmapTest : public ::testing::TestWithParam<THostile>
{
};

// No library's English reaches the player: the reasons are Russian, the format's names aside.
bool Russian(const std::string& Reason)
{
    // The names go first, since their Latin letters are allowed. What is left is checked byte by
    // byte, which works for UTF-8 because Cyrillic letters consist of bytes from 0x80 up and so
    // never match a Latin letter. An empty reason would pass, but the test below also looks for a
    // piece of text in it.
    const std::string Rest = std::regex_replace(Reason, std::regex("BMP|OS/2"), "");
    return std::none_of(Rest.begin(), Rest.end(),
                        [](char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); });
}

TEST_P(HostileBitmapTest, isRefusedWithItsReasonAndLeavesThePicture)
{
    const THostile& Case = GetParam();
    // Starts from a picture with a known pixel, so that a reader that stored anything before it
    // refused the file would be noticed at the end.
    TPictureData Picture = Marker();
    const std::string Problem = Read(Case.Bytes, Picture);
    // In the report of --gtest_output, for a table of what each system says.
    RecordProperty("reason", Problem);
    // This also fails when the file is read without complaint, because an empty reason contains
    // none of the expected pieces.
    EXPECT_NE(Problem.find(Case.Reason), std::string::npos) << Problem;
    EXPECT_TRUE(Russian(Problem)) << Problem;
    // Run-length files can fail after some of their codes are decoded, as in
    // runLength8EndingBeforeItsRows. Not even those pixels may reach the caller's picture.
    EXPECT_EQ(Picture.Pixels, Marker().Pixels);
}

// As for the sound files, the names must be unique and fit for a test name, though only within
// this suite.
INSTANTIATE_TEST_SUITE_P(Files, HostileBitmapTest, ::testing::ValuesIn(HostileFiles),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The cap is on the count of pixels, not on either side, and the headers alone decide it.
TEST(BitmapLayoutTest, capOnThePixelCountIsDecidedFromTheHeadersAlone)
{
    struct Case
    {
        // The height is signed, a negative one meaning rows stored top-down, and it counts towards
        // the cap by its size alone.
        std::int32_t Width, Height;
        // Says only that the picture is not refused as too large. These files hold no pixels, so
        // even the allowed ones are refused for another reason.
        bool Allowed;
    };
    // The cap lies at 1024 * 1024 = 1,048,576 pixels, which is 1 << 20. One row of that length and
    // 2048 x 512 reach it exactly, while 1025 x 1024 is 1024 pixels over. The last case guards the
    // multiplication: 46341 squared is 2,147,488,281, just above the largest 32-bit int, so a
    // product kept in an int would overflow and could pass for a small one.
    const Case Cases[] = {{1024, 1024, true},        {1024, -1024, true}, {1, 1 << 20, true},
                          {1 << 20, 1, true},        {1025, 1024, false}, {1024, -1025, false},
                          {1, (1 << 20) + 1, false}, {2048, 512, true},   {46341, 46341, false}};
    for (const Case& C : Cases) {
        // Only the 54 bytes of the two headers, placed before the faulting page, so any attempt to
        // look at pixels would end the test.
        const TGuardedBytes Headers(TBitmapFile{.Width = C.Width, .Height = C.Height}.Bytes());
        TBitmapLayout Layout;
        const std::string Problem = ReadBitmapLayout(Headers.View(), Layout);
        // Compares two truths: the message about size must be absent exactly when the case is
        // allowed. The refused cases lack their pixels too, so naming the size shows that the cap
        // is checked before the length of the file.
        EXPECT_EQ(Problem.find(TooLarge) == std::string::npos, C.Allowed)
            << C.Width << " x " << C.Height << ": " << Problem;
        if (C.Allowed) {
            // An allowed picture gets past the cap and is then refused for its absent rows.
            // Without this check an empty reason would pass unnoticed.
            EXPECT_NE(Problem.find(Truncated), std::string::npos) << Problem;
        }
    }
}

} // namespace
