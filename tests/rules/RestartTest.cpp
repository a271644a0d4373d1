// Tests of the start of a new game: what Restart clears, and what it leaves as it was.
#include "tests/support/GameFixture.h"

namespace {

using RestartTest = GameFixture;

TEST_F(RestartTest, emptiesBoardGridsCountersAndSpritesAndShowsZeroTexts)
{
    EmptyBoard();
    PlaceBall(0, 0, 1);
    PlaceBall(4, 7, 6);
    PlaceBall(8, 8, 3);
    for (int Col = 0; Col < BoardSize; ++Col)
        for (int Row = 0; Row < BoardSize; ++Row) {
            // Every wave mark is nonzero, from 1 to 17, so a cell that Restart skips shows up.
            WaveMap[Col][Row] = Col + Row + 1;
            WayMap[Col][Row] = Col == Row ? Col + 1 : 0;
        }
    Points = 25;
    DestroyedLines = 5;
    Form1->ShowCounters();
    // Taken after the three balls are placed, so the count includes their sprites. A drop of
    // exactly 3 shows that the sprites left the form and no other component did.
    const int Components = Form1->ComponentCount();

    Form1->Restart();

    EXPECT_EQ(Board, TMap{});
    EXPECT_EQ(WaveMap, TMap{});
    EXPECT_EQ(WayMap, TMap{});
    EXPECT_EQ(Points, 0);
    EXPECT_EQ(DestroyedLines, 0);
    EXPECT_EQ(PanelText(0), "Уничтожено линий: 0");
    EXPECT_EQ(PanelText(1), "Очки: 0");
    EXPECT_EQ(SpriteCount(), 0);
    EXPECT_EQ(Form1->ComponentCount(), Components - 3);
    EXPECT_TRUE(TestDriver::IsDrawn(*Form1->Area));
    EXPECT_TRUE(Messages.empty());
}

// Each value is set away from its cleared state first, so a reset by Restart would be noticed.
TEST_F(RestartTest, leavesTheSelectionAndTheTurnFlagsAsTheyWere)
{
    Selected = true;
    SelCol = 3;
    SelRow = 7;
    Moved = true;
    LineRemoved = true;
    Form1->Restart();
    EXPECT_TRUE(Selected);
    EXPECT_EQ(SelCol, 3);
    EXPECT_EQ(SelRow, 7);
    EXPECT_TRUE(Moved);
    EXPECT_TRUE(LineRemoved);
}

TEST_F(RestartTest, worksOnABoardWithoutSprites)
{
    EmptyBoard();
    // With no sprites to remove, the component count must not change at all.
    const int Components = Form1->ComponentCount();
    Form1->Restart();
    EXPECT_EQ(Form1->ComponentCount(), Components);
    EXPECT_EQ(PanelText(0), "Уничтожено линий: 0");
    EXPECT_EQ(PanelText(1), "Очки: 0");
}

} // namespace
