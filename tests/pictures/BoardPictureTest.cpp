// The board picture, pixel by pixel: the background, the nine lines each way, the crossings.
#include <gtest/gtest.h>

#include <filesystem>

#include "PictureFiles.h"

namespace {

const TPixel Background{245, 244, 246};
const TPixel Line{155, 144, 165};

bool OnLine(int Coordinate)
{
    return Coordinate % 30 == 0 && Coordinate <= 240;
}

// What the board's rules give for pixel (X, Y).
TPixel Expected(int X, int Y)
{
    const bool Vertical = OnLine(X), Horizontal = OnLine(Y);
    return Vertical != Horizontal ? Line : Background;
}

class BoardPicture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Board = new TImageData(DecodeBmp1(
            ReadBytes(std::filesystem::path(ROVELLA_SOURCE_DIR) / "resources/Board.bmp")));
    }
    static void TearDownTestSuite()
    {
        delete Board;
        Board = nullptr;
    }
    static TImageData* Board;
};
TImageData* BoardPicture::Board = nullptr;

} // namespace

TEST_F(BoardPicture, isA270By270OneBitBitmap)
{
    // DecodeBmp1 has already refused anything but an uncompressed two-colour bottom-up bitmap.
    EXPECT_EQ(Board->Width, 270);
    EXPECT_EQ(Board->Height, 270);
}

TEST_F(BoardPicture, everyPixelFollowsTheGridRules)
{
    int Wrong = 0;
    for (int Y = 0; Y < 270; ++Y)
        for (int X = 0; X < 270; ++X) {
            const TPixel& P = Board->At(X, Y);
            const TPixel Want = Expected(X, Y);
            if (!P.SameColour(Want) && ++Wrong <= 10)
                ADD_FAILURE() << "pixel (" << X << ", " << Y << ") is (" << P.R << ", " << P.G
                              << ", " << P.B << "), expected (" << Want.R << ", " << Want.G << ", "
                              << Want.B << ")";
        }
    EXPECT_EQ(Wrong, 0);
}

// The corners of the rules, spelled out, in case the rule above were mistaken the same way as
// the picture.
TEST_F(BoardPicture, landmarksOfTheGrid)
{
    struct TCase
    {
        int X, Y;
        bool IsLine;
    };
    const TCase Cases[] = {
        {0, 0, false},    {30, 30, false}, {240, 240, false}, {0, 240, false},  {0, 1, true},
        {1, 0, true},     {0, 269, true},  {269, 0, true},    {240, 269, true}, {269, 240, true},
        {241, 240, true}, {15, 30, true},  {269, 269, false}, {269, 15, false}, {15, 269, false},
        {29, 29, false},  {31, 31, false}, {268, 268, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(::testing::Message() << "(" << C.X << ", " << C.Y << ")");
        EXPECT_TRUE(Board->At(C.X, C.Y).SameColour(C.IsLine ? Line : Background));
    }
}
