// The memory the bitmap reader takes: none for the pixels of a picture it refuses as too large,
// however few bytes declare it, and one block of the picture's size for one it reads. Every
// allocation of this program goes through the counting operator new below.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "BitmapBuilder.h"
#include "platform/BitmapFile.h"
#include "platform/PictureData.h"

namespace {
std::atomic<bool> Counting{false};
std::atomic<std::size_t> Largest{0};
std::atomic<std::size_t> Total{0};

void* Allocate(std::size_t Size)
{
    if (Counting) {
        Total += Size;
        std::size_t Seen = Largest;
        while (Size > Seen && !Largest.compare_exchange_weak(Seen, Size)) {
        }
    }
    if (void* Block = std::malloc(Size ? Size : 1))
        return Block;
    throw std::bad_alloc();
}

// What one read of Bytes allocated: the largest block and the sum of all.
struct TTaken
{
    std::size_t Largest;
    std::size_t Total;
};

TTaken Measure(const std::string& Bytes, std::string& Problem)
{
    TPictureData Picture;
    Largest = 0;
    Total = 0;
    Counting = true;
    Problem = ReadWindowsBitmap(Bytes, Picture);
    Counting = false;
    return {Largest, Total};
}

// An 8-bit picture of Width x Height compressed to a run of index 1 for each row.
std::string RunLengthFile(int Width, int Height)
{
    std::string Codes;
    for (int Row = 0; Row < Height; ++Row) {
        for (int Left = Width; Left > 0; Left -= 255)
            Codes += Raw({Left < 255 ? Left : 255, 1});
        Codes += Raw({0, 0});
    }
    std::string Table;
    for (int I = 0; I < 256; ++I)
        PutLE(Table, 0xFF0000, 4);
    return TBitmapFile{.Width = Width,
                       .Height = Height,
                       .BitCount = 8,
                       .Compression = 1,
                       .Extra = Table,
                       .Pixels = Codes + Raw({0, 1})}
        .Bytes();
}
} // namespace

void* operator new(std::size_t Size)
{
    return Allocate(Size);
}
void* operator new[](std::size_t Size)
{
    return Allocate(Size);
}
void operator delete(void* Block) noexcept
{
    std::free(Block);
}
void operator delete[](void* Block) noexcept
{
    std::free(Block);
}
void operator delete(void* Block, std::size_t) noexcept
{
    std::free(Block);
}
void operator delete[](void* Block, std::size_t) noexcept
{
    std::free(Block);
}

namespace {

constexpr std::size_t PicturePixelBytes = sizeof(std::uint32_t) * MaxPicturePixels;

TEST(BitmapMemoryTest, pictureAtTheCapTakesOneBlockOfItsOwnSize)
{
    std::string Problem;
    const TTaken Taken = Measure(RunLengthFile(MaxPictureSide, MaxPictureSide), Problem);
    ASSERT_EQ(Problem, "");
    EXPECT_EQ(Taken.Largest, PicturePixelBytes);
    EXPECT_LT(Taken.Total, PicturePixelBytes + 4096);
}

TEST(BitmapMemoryTest, tinyFilesDeclaringHugePicturesAreRefusedBeforeAnyPixelHasMemory)
{
    for (const auto& [Width, Height] :
         {std::pair{5600, 5600}, {16384, 16384}, {MaxPictureSide + 1, MaxPictureSide}}) {
        const std::string File = RunLengthFile(Width, 1).substr(0, 1080);
        std::string Bytes = File;
        // The header then declares all the rows that the few bytes do not hold.
        for (int I = 0; I < 4; ++I)
            Bytes[22 + I] = static_cast<char>((Height >> (8 * I)) & 0xFF);
        std::string Problem;
        const TTaken Taken = Measure(Bytes, Problem);
        EXPECT_NE(Problem.find("рисунок слишком велик"), std::string::npos) << Problem;
        EXPECT_LT(Taken.Total, 4096u) << Width << " x " << Height;
    }
}

} // namespace
