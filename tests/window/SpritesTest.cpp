// Ball sprites: creating, finding and removing them, and how the mouse reaches them.
#include <gtest/gtest.h>

#include "platform/SysUtils.h"
#include "support/GameFixture.h"

namespace {

// Tests start without any ball, so sprite counts and lookups concern only what they create
// themselves. PlaceBall works in cells and gives a ball that can be played; CreateSpheres is
// called directly, with pixel positions, where the sprite alone matters.
class SpritesTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        EmptyBoard();
    }
};

TEST_F(SpritesTest, findSphereMatchesExactPixelPositionsOnly)
{
    PlaceBall(2, 3, 4);
    // A sprite's position is its cell times 30, so cell (2, 3) is found at (60, 90). One pixel
    // beside it finds nothing, as the lookup compares positions and does not test whether the
    // point lies inside.
    TImage* Ball = Form1->FindSphere(60, 90);
    ASSERT_NE(Ball, nullptr);
    EXPECT_EQ(Ball->Left(), 60);
    EXPECT_EQ(Ball->Top(), 90);
    EXPECT_EQ(Form1->FindSphere(61, 90), nullptr);
    EXPECT_EQ(Form1->FindSphere(0, 0), nullptr) << "the board picture is never a sprite";
}

TEST_F(SpritesTest, firstCreatedOfTwoSpritesAtOnePositionIsFound)
{
    Form1->CreateSpheres(0, 0, 1);
    TImage* First = Form1->FindSphere(0, 0);
    Form1->CreateSpheres(0, 0, 2);
    // The lookup goes by creation order, so a later sprite at the same position does not hide the
    // earlier one.
    EXPECT_EQ(Form1->FindSphere(0, 0), First);
}

TEST_F(SpritesTest, newSpriteIsDrawnAtItsCellWithItsPicturesSize)
{
    Form1->CreateSpheres(240, 240, 5);
    TImage* Ball = Form1->FindSphere(240, 240);
    ASSERT_NE(Ball, nullptr);
    EXPECT_TRUE(TestDriver::IsDrawn(*Ball));
    EXPECT_EQ(Ball->Width(), 30);
    EXPECT_EQ(Ball->Height(), 30);
    EXPECT_TRUE(Ball->Transparent());
    // The ball's centre shows its picture, its transparent corner the board beneath.
    const auto Shot = TestDriver::Grab(*Form1);
    // (255, 255) is 15 pixels into the sprite at (240, 240) both ways. The next point, (241, 268),
    // is 1 across and 28 down, in the bottom left corner and clear of the grid line at 240.
    EXPECT_EQ(Shot.At(255, 255), Ball->Picture()->Pixel(15, 15));
    EXPECT_EQ(Shot.At(241, 268), 0xF5F4F6u);
}

TEST_F(SpritesTest, missingPictureLeavesAnUndrawnSpriteAndReportsItsFullPath)
{
    // There is no picture for 12. The sprite joins the list before its picture is loaded, so it is
    // still there after the exception.
    ASSERT_THROW(Form1->CreateSpheres(30, 0, 12), EFOpenError);
    TImage* Ball = Form1->FindSphere(30, 0);
    ASSERT_NE(Ball, nullptr) << "the sprite stays in the list";
    EXPECT_FALSE(TestDriver::IsDrawn(*Ball));
    EXPECT_EQ(Ball->Left(), 30);
    EXPECT_EQ(SpriteCount(), 1);
    // The check above discards its exception, so the call is repeated to read the message. This
    // leaves a second undrawn sprite at the same position, and RemoveAllSpheres has to clear both.
    try {
        Form1->CreateSpheres(30, 0, 12);
    } catch (const EFOpenError& E) {
        const std::string Path = (Folder / "Bitmaps" / "12.bmp").string();
        EXPECT_NE(E.Message().find(Path), std::string::npos) << E.Message();
    }
    Form1->RemoveAllSpheres();
    EXPECT_EQ(SpriteCount(), 0);
}

TEST_F(SpritesTest, errorInAnEventGoesToTheErrorReportAndTheProgramGoesOn)
{
    std::filesystem::remove(Folder / "Bitmaps" / "3.bmp");
    // Dispatch runs the call as an event: the exception ends there and becomes an error message
    // instead of reaching the test.
    Application->Dispatch([] { Form1->CreateSpheres(0, 0, 3); });
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Kind, TestHooks::TMessageKind::Error);
    EXPECT_EQ(Messages[0].Caption, Application->Title());
    EXPECT_NE(Messages[0].Text.find("3.bmp"), std::string::npos);
    Application->Dispatch([] { Form1->CreateSpheres(30, 0, 4); });
    EXPECT_EQ(Messages.size(), 1u);
    // The sprite whose picture was missing is counted along with the good one.
    EXPECT_EQ(SpriteCount(), 2);
}

TEST_F(SpritesTest, removeAllSpheresLeavesExactlyTheDesignedControls)
{
    const int Designed = Form1->ComponentCount();
    for (int I = 0; I < 9; ++I)
        PlaceBall(I, I, I % 7 + 1);
    // (120, 120) is the ball at (4, 4). Removing it leaves eight of nine, and the null pointer on
    // the next line must change nothing.
    Form1->RemoveSphere(Form1->FindSphere(120, 120));
    Form1->RemoveSphere(nullptr);
    EXPECT_EQ(SpriteCount(), 8);
    Form1->RemoveAllSpheres();
    EXPECT_EQ(Form1->ComponentCount(), Designed);
    EXPECT_EQ(SpriteCount(), 0);
    EXPECT_TRUE(TestDriver::IsDrawn(*Form1->Area));
    // A second call finds no sprite left and must not touch the designed controls.
    Form1->RemoveAllSpheres();
    EXPECT_EQ(Form1->ComponentCount(), Designed);
}

TEST_F(SpritesTest, clickOnATransparentPixelOfASpriteSelectsItsBall)
{
    PlaceBall(2, 3, 6);
    TImage* Ball = Form1->FindSphere(60, 90);
    // Makes sure that the point clicked below really is transparent: offset (1, 28) has the colour
    // of the bottom left corner pixel.
    ASSERT_EQ(Ball->Picture()->Pixel(0, 29), Ball->Picture()->Pixel(1, 28))
        << "the corner of a ball picture is transparent";
    // (61, 118) is that offset added to the sprite's position (60, 90). The sprite takes the click
    // over its whole rectangle, whatever is drawn there.
    TestDriver::SendClick(*Form1, 61, 118);
    EXPECT_TRUE(Selected);
    EXPECT_EQ(SelCol, 2);
    EXPECT_EQ(SelRow, 3);
}

// A click anywhere on a sprite selects the cell of the sprite's position, up to its last pixel.
TEST_F(SpritesTest, clickSelectsTheCellOfTheSpriteUnderThePointer)
{
    // Three sprites that touch, so a boundary wrong by one pixel selects a neighbour: x = 239
    // belongs to column 7 and 240 to column 8, y = 29 to row 0 and 30 to row 1.
    PlaceBall(7, 0, 1);
    PlaceBall(8, 0, 2);
    PlaceBall(8, 1, 3);
    const struct
    {
        int X, Y;
        int Col, Row;
    } Cases[] = {{240, 0, 8, 0}, {269, 29, 8, 0}, {240, 29, 8, 0}, {255, 14, 8, 0},
                 {239, 0, 7, 0}, {269, 30, 8, 1}, {210, 29, 7, 0}};
    for (const auto& C : Cases) {
        // Cleared for each case, so a click that selects nothing cannot pass on the result of the
        // case before.
        Selected = false;
        SelCol = SelRow = -1;
        TestDriver::SendClick(*Form1, C.X, C.Y);
        EXPECT_TRUE(Selected) << C.X << ", " << C.Y;
        EXPECT_EQ(SelCol, C.Col) << C.X << ", " << C.Y;
        EXPECT_EQ(SelRow, C.Row) << C.X << ", " << C.Y;
    }
}

TEST_F(SpritesTest, leftPressOnTheBoardAndReleaseOutsideTheWindowReachesTheBoard)
{
    PlaceBall(3, 3, 1);
    ClickCell(3, 3);
    ASSERT_TRUE(Selected);
    // Released 10 pixels left of the window, beside row 1: the release still belongs to the
    // board, at column 0.
    PressAndRelease(5 * 30 + 15, 5 * 30 + 15, TMouseButton::mbLeft, -10, 45);
    EXPECT_FALSE(Selected);
    // -10 / 30 truncates to column 0 and 45 / 30 gives row 1.
    EXPECT_EQ(Board[0][1], 1);
    EXPECT_TRUE(SpritesMatchBoard());
}

TEST_F(SpritesTest, leftPressOnASpriteAndReleaseElsewhereDoesNothing)
{
    PlaceBall(3, 3, 1);
    // The press ties the release to the sprite, so the board never receives it, and a release
    // outside the sprite is no click, so nothing is selected either.
    PressAndRelease(3 * 30 + 15, 3 * 30 + 15, TMouseButton::mbLeft, 6 * 30 + 15, 6 * 30 + 15);
    EXPECT_FALSE(Selected);
    EXPECT_EQ(Board[3][3], 1);
}

} // namespace
