// Input that arrives in the middle of a turn: menu commands wait for its end, board input is
// dropped, and the board and its sprites agree afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/GameFixture.h"

namespace {

// Each test starts from the same two balls and the same scripted draws. A test first hands its
// input to DuringWalk and then calls PlayTurn; the other order would let the walk pass before the
// hook is in place.
class InputDuringTurnTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        EmptyBoard();
        PlaceBall(0, 0, 1);
        PlaceBall(8, 8, 2);
        // Draws are read in threes: column, row and colour less one. So 4, 0, 6 puts a ball of
        // colour 7 at (4, 0), and the three new balls stand in column 4, off the walked route.
        ScriptDraws({4, 0, 6, 4, 1, 6, 4, 2, 6});
    }
    // Runs Inject at the first pause of the walk, then delivers the input it queued there.
    void DuringWalk(std::function<void()> Inject)
    {
        // The hook takes the place of the real pause and records its length. Done lives in the
        // mutable closure and so keeps its value between pauses; it is set before Inject runs, so
        // a pause that Inject itself caused could not inject a second time.
        TestHooks::SetSleep([this, Inject, Done = false](int Milliseconds) mutable {
            Sleeps.push_back(Milliseconds);
            if (!Done) {
                Done = true;
                Inject();
            }
        });
    }
    // Sends the ball at (0, 0) to (0, 4): four steps.
    void PlayTurn()
    {
        ClickCell(0, 0);
        // Pressed and released at (15, 135), the middle of the free cell (0, 4), so the release
        // goes to the board and not to a sprite.
        PressAndRelease(15, 4 * 30 + 15, TMouseButton::mbLeft, 15, 4 * 30 + 15);
    }
};

TEST_F(InputDuringTurnTest, newGameChosenDuringAWalkWaitsForTheTurnToEnd)
{
    DuringWalk([] { TestDriver::PostChoose(*Form1->N3); });
    PlayTurn();
    // The walk finished on the old board before the new game began.
    EXPECT_EQ(Sleeps, (std::vector<int>{50, 50, 50, 50, 100, 150}));
    // 81 cells less the three balls of the new game. The ball that walked to (0, 4) and the one at
    // (8, 8) are both gone, so the new game cleared the board after the turn.
    EXPECT_EQ(TForm1::EmptyPos(Board), 78);
    EXPECT_EQ(Board[0][4], 0);
    EXPECT_EQ(Board[8][8], 0);
    EXPECT_EQ(SpriteCount(), 3);
    EXPECT_TRUE(SpritesMatchBoard());
}

TEST_F(InputDuringTurnTest, clicksAndReleasesDuringATurnAreDropped)
{
    DuringWalk([] {
        // Taken as ordinary input, these four events would select the ball at (8, 8) and send it
        // to (6, 8).
        TestDriver::PostPress(*Form1, TMouseButton::mbLeft, 8 * 30 + 15, 8 * 30 + 15);
        TestDriver::PostRelease(*Form1, TMouseButton::mbLeft, 8 * 30 + 15, 8 * 30 + 15);
        TestDriver::PostPress(*Form1, TMouseButton::mbLeft, 6 * 30 + 15, 8 * 30 + 15);
        TestDriver::PostRelease(*Form1, TMouseButton::mbLeft, 6 * 30 + 15, 8 * 30 + 15);
    });
    PlayTurn();
    // Handles whatever is still queued, so input that was merely delayed instead of dropped would
    // show in the checks below.
    TestDriver::ProcessEvents();
    EXPECT_EQ(Board[0][4], 1);
    EXPECT_EQ(Board[8][8], 2) << "the ball clicked during the walk did not move";
    EXPECT_FALSE(Selected);
    EXPECT_TRUE(SpritesMatchBoard());
}

TEST_F(InputDuringTurnTest, exitChosenDuringATurnEndsTheProgramAfterItWithNothingSaved)
{
    DuringWalk([] { TestDriver::PostChoose(*Form1->N6); });
    PlayTurn();
    EXPECT_EQ(Board[0][4], 1) << "the turn ran to its end";
    EXPECT_FALSE(Form1->Visible());
    EXPECT_FALSE(std::filesystem::exists(Folder / "Save.txt"));
}

TEST_F(InputDuringTurnTest, closeRequestDuringATurnIsCarriedOutAfterIt)
{
    bool OpenDuringTurn = false;
    DuringWalk([&] {
        TestDriver::RequestClose(*Form1);
        // Read right after the request, still inside the first pause. The variable starts as
        // false, so the test also fails if the hook never runs.
        OpenDuringTurn = Form1->Visible();
    });
    PlayTurn();
    EXPECT_TRUE(OpenDuringTurn);
    EXPECT_EQ(Board[0][4], 1);
    EXPECT_FALSE(Form1->Visible());
}

TEST_F(InputDuringTurnTest, commandsChosenAfterExitAreVoid)
{
    DuringWalk([] {
        TestDriver::PostChoose(*Form1->N6);
        TestDriver::PostChoose(*Form1->N11);
    });
    PlayTurn();
    EXPECT_FALSE(Form1->Visible());
    // The about command was queued behind exit; had it still been carried out, its box would have
    // been recorded here.
    EXPECT_TRUE(Messages.empty());
}

TEST_F(InputDuringTurnTest, aboutChosenDuringATurnIsShownAfterIt)
{
    int BoxesDuringTurn = -1;
    DuringWalk([] { TestDriver::PostChoose(*Form1->N11); });
    TestHooks::SetMessageHandler(
        [&](TestHooks::TMessageKind Kind, const std::string& Caption, const std::string& Text) {
            Messages.push_back({Kind, Caption, Text});
            // The board takes over the move at the last step, so this reads 0 if the box appears
            // during the walk and 1 once the ball has arrived. The initial -1 would mean that no
            // box came.
            BoxesDuringTurn = Board[0][4];
        });
    PlayTurn();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(BoxesDuringTurn, 1) << "the box came after the ball had arrived";
}

} // namespace
