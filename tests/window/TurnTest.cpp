// A whole turn through real mouse events: selection, the walk, runs and new balls.
#include <gtest/gtest.h>

#include <utility>

#include "support/GameFixture.h"

namespace {

class TurnTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        EmptyBoard();
        Sleeps.clear();
    }
    // Releases the left button over a cell after pressing it on the same cell.
    static void SendTo(int Col, int Row, TMouseButton Button = TMouseButton::mbLeft)
    {
        const int X = Col * 30 + 15, Y = Row * 30 + 15;
        PressAndRelease(X, Y, Button, X, Y);
    }
    // Three new balls on the given cells, colours chosen to complete no run.
    void ScriptNewBalls(std::initializer_list<std::pair<int, int>> Cells, int Colour = 7)
    {
        for (auto [Col, Row] : Cells)
            ScriptDraws({Col, Row, Colour - 1});
    }
};

TEST_F(TurnTest, releaseMovesTheBallClickedLastAndBringsThreeBalls)
{
    PlaceBall(0, 0, 1);
    PlaceBall(8, 8, 2);
    ClickCell(0, 0);
    ClickCell(8, 8);
    ScriptNewBalls({{4, 0}, {4, 1}, {4, 2}});
    SendTo(8, 6);
    EXPECT_EQ(Board[0][0], 1) << "the first ball clicked stays";
    EXPECT_EQ(Board[8][8], 0);
    EXPECT_EQ(Board[8][6], 2);
    EXPECT_EQ(Board[4][0], 7);
    EXPECT_EQ(Board[4][1], 7);
    EXPECT_EQ(Board[4][2], 7);
    EXPECT_EQ(TForm1::EmptyPos(Board), 81 - 5);
    EXPECT_FALSE(Selected);
    EXPECT_FALSE(Moved);
    EXPECT_TRUE(SpritesMatchBoard());
    EXPECT_EQ(Sleeps, (std::vector<int>{50, 50, 100, 150}));
}

TEST_F(TurnTest, releaseWithoutSelectionDoesNothing)
{
    PlaceBall(0, 0, 1);
    SendTo(5, 5);
    EXPECT_EQ(Board[0][0], 1);
    EXPECT_EQ(TForm1::EmptyPos(Board), 80);
    EXPECT_TRUE(Sleeps.empty());
}

// A target that holds a ball or that no route reaches: nothing moves, no ball comes, and the
// selection is used up, so a second release moves nothing either.
TEST_F(TurnTest, unreachableTargetSpendsNoTurnButUsesUpTheSelection)
{
    PlaceBall(0, 0, 1);
    PlaceBall(1, 0, 2);
    PlaceBall(0, 1, 3);
    PlaceBall(5, 5, 4);
    for (auto [Col, Row] : {std::pair{5, 5}, std::pair{8, 8}}) {
        ClickCell(0, 0);
        // Pressed on a free part of the board, so the release over a ball still reaches it.
        PressAndRelease(3 * 30 + 15, 3 * 30 + 15, TMouseButton::mbLeft, Col * 30 + 15,
                        Row * 30 + 15);
        EXPECT_FALSE(Selected);
        SendTo(2, 2);
        EXPECT_EQ(Board[0][0], 1);
        EXPECT_EQ(TForm1::EmptyPos(Board), 77) << "no new balls";
        EXPECT_TRUE(Sleeps.empty());
    }
    EXPECT_TRUE(SpritesMatchBoard());
}

TEST_F(TurnTest, releaseOnTheBallsOwnCellIsAMoveOfNoSteps)
{
    PlaceBall(4, 4, 3);
    ClickCell(4, 4);
    ScriptNewBalls({{0, 0}, {0, 8}, {8, 0}});
    // Pressed on a free part of the board, released over the ball.
    PressAndRelease(15, 45, TMouseButton::mbLeft, 4 * 30 + 15, 4 * 30 + 15);
    EXPECT_EQ(Board[4][4], 3);
    EXPECT_EQ(TForm1::EmptyPos(Board), 77);
    EXPECT_EQ(Sleeps, (std::vector<int>{50, 100, 150}));
    EXPECT_TRUE(SpritesMatchBoard());
}

TEST_F(TurnTest, rightAndMiddleReleasesMoveTheBallToo)
{
    for (TMouseButton Button : {TMouseButton::mbRight, TMouseButton::mbMiddle}) {
        EmptyBoard();
        PlaceBall(0, 0, 1);
        ClickCell(0, 0);
        ScriptNewBalls({{8, 0}, {8, 1}, {8, 2}});
        SendTo(0, 1, Button);
        EXPECT_EQ(Board[0][1], 1);
        EXPECT_EQ(Board[0][0], 0);
        EXPECT_TRUE(SpritesMatchBoard());
    }
}

// Left of or above the board by 1 to 29 pixels is still column or row 0; a full cell beyond
// it is off the board and moves nothing.
TEST_F(TurnTest, releaseBesideTheBoardTruncatesTowardZero)
{
    struct Case
    {
        int X, Y;
        int Col, Row; // where the ball lands, or -1 when it stays
    };
    const Case Cases[] = {
        {-1, 4 * 30 + 5, 0, 4},    {-29, 4 * 30 + 5, 0, 4},   {4 * 30 + 5, -1, 4, 0},
        {4 * 30 + 5, -29, 4, 0},   {-30, 4 * 30 + 5, -1, -1}, {4 * 30 + 5, 270, -1, -1},
        {270, 4 * 30 + 5, -1, -1}, {-500, -500, -1, -1},
    };
    for (const Case& C : Cases) {
        EmptyBoard();
        PlaceBall(4, 4, 2);
        ClickCell(4, 4);
        ScriptNewBalls({{8, 8}, {7, 8}, {6, 8}});
        PressAndRelease(2 * 30 + 15, 2 * 30 + 15, TMouseButton::mbLeft, C.X, C.Y);
        EXPECT_FALSE(Selected);
        if (C.Col < 0) {
            EXPECT_EQ(Board[4][4], 2) << C.X << ", " << C.Y;
            EXPECT_EQ(TForm1::EmptyPos(Board), 80);
        } else {
            EXPECT_EQ(Board[C.Col][C.Row], 2) << C.X << ", " << C.Y;
        }
        EXPECT_TRUE(SpritesMatchBoard());
    }
}

// Each cell of the board is the 30 pixels from its left or top edge on: the last pixel of a cell
// and the first of the next one lead to different cells. (The driver's toolkit takes the point
// (0, 0) for the middle of the window, so the corner is reached from beside it.)
TEST_F(TurnTest, releaseOnTheBoardTargetsTheCellUnderThePointer)
{
    const struct
    {
        int X, Y;
        int Col, Row;
    } Cases[] = {{29, 30, 0, 1},  {30, 29, 1, 0}, {0, 1, 0, 0},     {269, 269, 8, 8},
                 {269, 0, 8, 0},  {0, 269, 0, 8}, {240, 239, 8, 7}, {239, 240, 7, 8},
                 {150, 89, 5, 2}, {149, 90, 4, 3}};
    for (const auto& C : Cases) {
        EmptyBoard();
        PlaceBall(4, 4, 2);
        ClickCell(4, 4);
        ScriptNewBalls({{3, 5}, {5, 5}, {5, 6}});
        PressAndRelease(2 * 30 + 15, 6 * 30 + 15, TMouseButton::mbLeft, C.X, C.Y);
        EXPECT_EQ(Board[C.Col][C.Row], 2) << C.X << ", " << C.Y;
        EXPECT_EQ(TForm1::EmptyPos(Board), 77) << C.X << ", " << C.Y;
        EXPECT_TRUE(SpritesMatchBoard());
    }
}

TEST_F(TurnTest, ballWalksTheRouteCellByCellWhileBoardWaitsForTheLastStep)
{
    PlaceBall(4, 4, 5);
    TImage* Ball = Form1->FindSphere(120, 120);
    std::vector<std::pair<int, int>> Seen;
    std::vector<int> StartCell;
    TestHooks::SetSleep([&](int Milliseconds) {
        if (Milliseconds != 50)
            return;
        Seen.push_back({Ball->Left() / 30, Ball->Top() / 30});
        StartCell.push_back(Board[4][4]);
    });
    ClickCell(4, 4);
    ScriptNewBalls({{0, 0}, {1, 0}, {2, 0}});
    SendTo(8, 5);
    // Each pause comes before its step: it sees the ball where the step before left it.
    const std::vector<std::pair<int, int>> Route = {{4, 4}, {4, 5}, {5, 5}, {6, 5}, {7, 5}};
    EXPECT_EQ(Seen, Route);
    EXPECT_EQ(StartCell, std::vector<int>(Route.size(), 5));
    EXPECT_EQ(Board[8][5], 5);
    EXPECT_EQ(Ball->Left(), 240);
    EXPECT_EQ(Ball->Top(), 150);
    for (int Step = 0; Step < 5; ++Step)
        EXPECT_EQ(WayMap[Route[Step].first][Route[Step].second], Step + 1);
}

TEST_F(TurnTest, moveThatCompletesARunScoresItAndBringsNoBalls)
{
    for (int Col = 0; Col < 3; ++Col)
        PlaceBall(Col, 8, 4);
    PlaceBall(3, 0, 4);
    ClickCell(3, 0);
    SendTo(3, 8);
    EXPECT_EQ(TForm1::EmptyPos(Board), 81);
    EXPECT_EQ(Points, 4);
    EXPECT_EQ(DestroyedLines, 1);
    EXPECT_EQ(PanelText(1), "Очки: 4");
    EXPECT_EQ(SpriteCount(), 0);
}

TEST_F(TurnTest, newBallsThatCompleteARunAreScoredAtOnce)
{
    PlaceBall(0, 0, 1);
    PlaceBall(5, 1, 3);
    PlaceBall(6, 1, 3);
    PlaceBall(7, 1, 3);
    ClickCell(0, 0);
    ScriptDraws({8, 1, 2, 0, 5, 1, 0, 6, 1}); // colour 3 at (8, 1), then two balls of colour 2
    SendTo(0, 1);
    EXPECT_EQ(Board[8][1], 0);
    EXPECT_EQ(Board[5][1], 0);
    EXPECT_EQ(Points, 4);
    EXPECT_EQ(DestroyedLines, 1);
    EXPECT_EQ(Board[0][5], 2);
    EXPECT_EQ(Board[0][6], 2);
    EXPECT_TRUE(SpritesMatchBoard());
}

TEST_F(TurnTest, lossWithinATurnStartsANewGameWithThreeBalls)
{
    FillButThreeCells();
    Points = 30;
    DestroyedLines = 6;
    ClickCell(0, 1);
    ScriptDraws({4, 4, 0, 5, 5, 1, 6, 6, 2});
    SendTo(0, 0);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Вы проиграли.");
    EXPECT_EQ(Messages[0].Kind, TestHooks::TMessageKind::Message);
    EXPECT_EQ(TForm1::EmptyPos(Board), 78);
    EXPECT_EQ(Board[4][4], 1);
    EXPECT_EQ(Board[5][5], 2);
    EXPECT_EQ(Board[6][6], 3);
    EXPECT_EQ(Points, 0);
    EXPECT_EQ(DestroyedLines, 0);
    EXPECT_EQ(PanelText(0), "Уничтожено линий: 0");
    EXPECT_EQ(PanelText(1), "Очки: 0");
    EXPECT_TRUE(SpritesMatchBoard());
}

} // namespace
