// The menu commands new game, exit, about and help.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/GameFixture.h"

namespace {

using MenuTest = GameFixture;

TEST_F(MenuTest, newGameLeavesThreeBallsZeroCountersAndNoOldSprite)
{
    // Nine balls in row 0 with the colours 1, 2, 3 repeating, so there is no run, but there are
    // nine old sprites for the new game to remove.
    EmptyBoard();
    for (int Col = 0; Col < 9; ++Col)
        PlaceBall(Col, 0, Col % 3 + 1);
    Points = 40;
    DestroyedLines = 9;
    Form1->ShowCounters();
    // The third number of each draw is the colour less one: 3, 3, 0 gives colour 1 at (3, 3).
    ScriptDraws({3, 3, 0, 4, 4, 1, 5, 5, 2});
    TestDriver::Choose(*Form1->N3);
    EXPECT_EQ(TForm1::EmptyPos(Board), 78);
    EXPECT_EQ(Board[3][3], 1);
    EXPECT_EQ(Board[4][4], 2);
    EXPECT_EQ(Board[5][5], 3);
    EXPECT_EQ(SpriteCount(), 3);
    EXPECT_TRUE(SpritesMatchBoard());
    EXPECT_EQ(PanelText(0), "Уничтожено линий: 0");
    EXPECT_EQ(PanelText(1), "Очки: 0");
    EXPECT_EQ(Points, 0);
    EXPECT_EQ(DestroyedLines, 0);
}

TEST_F(MenuTest, newGameKeepsTheSelectionAndAnEmptiedCellMovesNothing)
{
    EmptyBoard();
    PlaceBall(2, 2, 5);
    ClickCell(2, 2);
    // None of the three new balls falls on (2, 2), so the remembered cell is empty after the new
    // game.
    ScriptDraws({7, 7, 0, 7, 8, 0, 8, 7, 0});
    TestDriver::Choose(*Form1->N3);
    EXPECT_TRUE(Selected);
    EXPECT_EQ(SelCol, 2);
    EXPECT_EQ(SelRow, 2);
    // The remembered cell is empty now: the release uses up the selection and nothing moves.
    PressAndRelease(15, 15, TMouseButton::mbLeft, 15, 15);
    EXPECT_FALSE(Selected);
    // Still 78: a turn that was played would have brought three more balls and left 75.
    EXPECT_EQ(TForm1::EmptyPos(Board), 78);
    EXPECT_TRUE(SpritesMatchBoard());
}

TEST_F(MenuTest, rememberedCellHoldingAnotherBallMovesThatBall)
{
    EmptyBoard();
    PlaceBall(2, 2, 5);
    ClickCell(2, 2);
    // The first draw puts a ball of colour 4 on the remembered cell (2, 2). The selection holds a
    // cell and not a particular ball, so the newcomer counts as selected.
    ScriptDraws({2, 2, 3, 7, 8, 0, 8, 7, 0});
    TestDriver::Choose(*Form1->N3);
    ASSERT_EQ(Board[2][2], 4);
    // Draws for the turn that the release sets off: three different colours in row 8, which form
    // no run and stay off the cells checked below.
    ScriptDraws({0, 8, 0, 1, 8, 1, 2, 8, 2});
    PressAndRelease(15, 15, TMouseButton::mbLeft, 15, 15);
    EXPECT_EQ(Board[0][0], 4);
    EXPECT_EQ(Board[2][2], 0);
    EXPECT_TRUE(SpritesMatchBoard());
}

TEST_F(MenuTest, aboutShowsItsTwoLinesInOneBoxAndChangesNothing)
{
    // Keeps the whole board, so that one comparison afterwards covers all its cells.
    const TMap Before = Board;
    TestDriver::Choose(*Form1->N11);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Kind, TestHooks::TMessageKind::Message);
    EXPECT_EQ(Messages[0].Text, "Автор программы: Тирвадо\r\nВерсия программы 1.0");
    EXPECT_EQ(Messages[0].Caption, Application->Title());
    EXPECT_EQ(Board, Before);
}

TEST_F(MenuTest, helpDoesNothing)
{
    const TMap Before = Board;
    TestDriver::Choose(*Form1->N10);
    // An empty list shows that help opened no box, and the visible window below shows that it
    // closed nothing.
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Board, Before);
    EXPECT_TRUE(Form1->Visible());
}

TEST_F(MenuTest, exitClosesTheWindowWithoutAskingOrSaving)
{
    TestDriver::Choose(*Form1->N6);
    EXPECT_FALSE(Form1->Visible());
    // Exit must raise no question, and the missing save file below shows that the game was not
    // stored on the way out.
    EXPECT_TRUE(Messages.empty());
    EXPECT_FALSE(std::filesystem::exists(Folder / "Save.txt"));
}

} // namespace
