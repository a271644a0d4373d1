// Tests of runs on a real window: which runs a scan removes, what it scores, the sprites it takes
// away ball by ball, and what input may do while it runs.
#include <climits>
#include <string>
#include <vector>

#include "tests/support/GameFixture.h"
#include "window/TurnPolicy.h"

namespace {

// A board drawn row by row, top row first: '.' is an empty cell, a digit the colour of a ball.
using TPicture9 = std::vector<std::string>;

const TPicture9 EmptyPicture = {".........", ".........", ".........", ".........", ".........",
                                ".........", ".........", ".........", "........."};

// Row strings are indexed by row first, while TMap is indexed by column first, so the two indices
// swap here. The digit in row 3, column 5 of a picture lands in Map[5][3].
TMap FromPicture(const TPicture9& Picture)
{
    // Map starts zeroed, and each cell is then written.
    TMap Map{};
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col) {
            // The bounds-checked at() makes a picture with too few rows or a row that is too short
            // throw, so a mistyped board stops the test instead of reading past its end.
            const char Cell = Picture.at(Row).at(Col);
            Map[Col][Row] = Cell == '.' ? 0 : Cell - '0';
        }
    return Map;
}

// One board before and after a scan. Points and Lines are what the scan adds, not the totals: the
// test starts its counters at 10 and 2 and adds these on top.
struct TRunCase
{
    const char* Name;
    TPicture9 Before;
    TPicture9 After;
    int Points;
    int Lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TRunCase. A failure then prints the case's name rather than the bytes of the struct.
void PrintTo(const TRunCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class RunsTest : public GameFixture, public ::testing::WithParamInterface<TRunCase>
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it makes the window and starts a game. The balls of
        // that game are then cleared, so that the pictures alone decide what is on the board.
        GameFixture::SetUp();
        EmptyBoard();
    }
    // Adds balls to what is already there and skips empty cells, so it gives exactly the picture
    // only on an empty board. PlaceBall gives each ball its sprite as well, which the later check
    // of sprites against the board needs.
    void Lay(const TPicture9& Picture)
    {
        const TMap Map = FromPicture(Picture);
        for (int Col = 0; Col < BoardSize; ++Col)
            for (int Row = 0; Row < BoardSize; ++Row)
                if (Map[Col][Row] != 0)
                    PlaceBall(Col, Row, Map[Col][Row]);
    }
};

TEST_P(RunsTest, scanRemovesTheRunsReachedFirstAndScoresEachAsOneLine)
{
    const TRunCase& Case = GetParam();
    Lay(Case.Before);
    // Counters already under way show that a run adds to them.
    Points = 10;
    DestroyedLines = 2;
    // The panel texts are checked for boards without a run too, so they must already show 2 and 10
    // before the scan.
    Form1->ShowCounters();
    // Left over from an earlier scan: every scan starts afresh.
    LineRemoved = true;

    Form1->DestroyLines();

    EXPECT_EQ(Board, FromPicture(Case.After));
    EXPECT_TRUE(SpritesMatchBoard());
    // The flag was set to true beforehand, so a board without a run passes only if the scan itself
    // resets it.
    EXPECT_EQ(LineRemoved, Case.Lines > 0);
    EXPECT_EQ(Points, 10 + Case.Points);
    EXPECT_EQ(DestroyedLines, 2 + Case.Lines);
    EXPECT_EQ(PanelText(0), "Уничтожено линий: " + std::to_string(2 + Case.Lines));
    EXPECT_EQ(PanelText(1), "Очки: " + std::to_string(10 + Case.Points));
    // A turn left running after the scan would fail here, whether or not a run was removed.
    EXPECT_FALSE(TurnRunning());
}

// The last three boards fix the order when runs share a ball. In the plus sign the vertical five
// starts higher and goes first, taking the centre and leaving two pairs, too short to go. In the L
// corner both runs start at the same ball and the horizontal four wins, leaving three below. In
// the final board the vertical four takes the first ball of the horizontal five; the remaining
// four still make a run, so the score is 4 + 4 = 8 in two lines.
INSTANTIATE_TEST_SUITE_P(
    Boards, RunsTest,
    ::testing::Values(TRunCase{"EmptyBoard", EmptyPicture, EmptyPicture, 0, 0},
                      TRunCase{"ThreeInARowStay",
                               {".........", ".........", ".........", ".........", "...111...",
                                ".........", ".........", "...2.....", "...2....."},
                               {".........", ".........", ".........", ".........", "...111...",
                                ".........", ".........", "...2.....", "...2....."},
                               0,
                               0},
                      TRunCase{"OnlyTheFourAfterTheGapGo",
                               {".........", ".........", ".........", "111.1111.", ".........",
                                ".........", ".........", ".........", "........."},
                               {".........", ".........", ".........", "111......", ".........",
                                ".........", ".........", ".........", "........."},
                               4,
                               1},
                      TRunCase{"FiveInARowAreOneLine",
                               {".........", ".........", ".11111...", ".........", ".........",
                                ".........", ".........", ".........", "........."},
                               EmptyPicture,
                               5,
                               1},
                      TRunCase{"NineInARowAreOneLine",
                               {".........", ".........", ".........", ".........", ".........",
                                ".........", ".........", ".........", "777777777"},
                               EmptyPicture,
                               9,
                               1},
                      TRunCase{"TwoColoursSideBySideAreTwoLines",
                               {"11112222.", ".........", ".........", ".........", ".........",
                                ".........", ".........", ".........", "........."},
                               EmptyPicture,
                               8,
                               2},
                      TRunCase{"RunEndingAtTheRightEdge",
                               {".........", ".........", ".........", ".........", ".........",
                                ".........", ".....3333", ".........", "........."},
                               EmptyPicture,
                               4,
                               1},
                      TRunCase{"RunEndingAtTheBottomEdge",
                               {".........", ".........", ".........", ".........", ".........",
                                "..4......", "..4......", "..4......", "..4......"},
                               EmptyPicture,
                               4,
                               1},
                      TRunCase{"DownLeftDiagonalFromTheTopRightCorner",
                               {"........5", ".......5.", "......5..", ".....5...", ".........",
                                ".........", ".........", ".........", "........."},
                               EmptyPicture,
                               4,
                               1},
                      TRunCase{"DownRightDiagonalToTheBottomEdge",
                               {".........", ".........", ".........", ".........", ".........",
                                "6........", ".6.......", "..6......", "...6....."},
                               EmptyPicture,
                               4,
                               1},
                      TRunCase{"MixedColoursMakeNoRun",
                               {"1212121..", "2........", "1........", "2........", ".........",
                                ".........", ".........", ".........", "........."},
                               {"1212121..", "2........", "1........", "2........", ".........",
                                ".........", ".........", ".........", "........."},
                               0,
                               0},
                      TRunCase{"PlusSignLosesItsVerticalRun",
                               {".........", ".........", "....1....", "....1....", "..11111..",
                                "....1....", "....1....", ".........", "........."},
                               {".........", ".........", ".........", ".........", "..11.11..",
                                ".........", ".........", ".........", "........."},
                               5,
                               1},
                      TRunCase{"LCornerLosesItsHorizontalRun",
                               {".........", ".........", "..2222...", "..2......", "..2......",
                                "..2......", ".........", ".........", "........."},
                               {".........", ".........", ".........", "..2......", "..2......",
                                "..2......", ".........", ".........", "........."},
                               4,
                               1},
                      TRunCase{"VerticalFourThenTheRestOfTheHorizontalFive",
                               {".3.......", ".3.......", ".3.......", ".33333...", ".........",
                                ".........", ".........", ".........", "........."},
                               EmptyPicture,
                               8,
                               2}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// What the window shows each time the removal lets it handle events: the ball whose sprite has
// just gone still holds its cell, and the counters show only the runs already scored.
struct TSnapshot
{
    int Sprites = 0;
    int Balls = 0;
    int BallsWithoutSprite = 0;
    int SpritesOffBalls = 0;
    // Stays at -1 when no ball lacks a sprite. If several do, the last one in column order is
    // kept, so the cell is meaningful only together with BallsWithoutSprite == 1.
    int MissingCol = -1, MissingRow = -1;
    bool Turn = false;
    std::string Lines, Score;
};

class RemovalTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        EmptyBoard();
    }

    // Reads only the window and the global board and changes neither, so it can run in the middle
    // of a removal.
    static TSnapshot Take()
    {
        TSnapshot Shot;
        int Sprites[BoardSize][BoardSize] = {};
        for (int I = 0; I < Form1->ComponentCount(); ++I) {
            auto* Image = dynamic_cast<TImage*>(Form1->Components(I));
            // Area is a TImage too, and counting it would add one sprite to every snapshot.
            if (!Image || Image == Form1->Area)
                continue;
            ++Shot.Sprites;
            // A sprite's corner lies at its column and row times CellSize, so the division gives
            // back the cell. Counting rather than flagging keeps two sprites on one cell visible.
            ++Sprites[Image->Left() / CellSize][Image->Top() / CellSize];
        }
        for (int Col = 0; Col < BoardSize; ++Col)
            for (int Row = 0; Row < BoardSize; ++Row) {
                const bool Ball = Board[Col][Row] != 0;
                Shot.Balls += Ball ? 1 : 0;
                if (Ball && Sprites[Col][Row] == 0) {
                    ++Shot.BallsWithoutSprite;
                    Shot.MissingCol = Col;
                    Shot.MissingRow = Row;
                }
                if (!Ball)
                    Shot.SpritesOffBalls += Sprites[Col][Row];
            }
        Shot.Turn = TurnRunning();
        Shot.Lines = PanelText(0);
        Shot.Score = PanelText(1);
        return Shot;
    }

    // A right-button release over an empty part of the board reaches Area at the next handling
    // of events; each one takes a snapshot and queues the next, up to Count of them.
    void WatchEachHandlingOfEvents(int Count)
    {
        // The handler runs after this method has returned, so Count is captured by value. It
        // replaces the handler that Area had, and without the limit each release would queue
        // another one.
        Form1->Area->OnMouseUp = [this, Count](TObject*, TMouseButton, TShiftState, int, int) {
            Shots.push_back(Take());
            if (static_cast<int>(Shots.size()) < Count)
                QueueWatch();
        };
        QueueWatch();
    }
    static void QueueWatch()
    {
        // Aims at column 5, row 8. A test that uses this must leave that cell empty, or a sprite
        // would lie over Area there.
        TestDriver::PostRelease(*Form1, TMouseButton::mbRight, 5 * CellSize + 15,
                                8 * CellSize + 15);
    }

    std::vector<TSnapshot> Shots;
};

TEST_F(RemovalTest, eachBallLosesItsSpriteBeforeItsCellAndEachRunIsShownOnceScored)
{
    // A row of four, a column of five and one ball that belongs to neither.
    for (int Col = 0; Col < 4; ++Col)
        PlaceBall(Col, 0, 1);
    for (int Row = 3; Row < 8; ++Row)
        PlaceBall(8, Row, 2);
    PlaceBall(4, 6, 3);
    // Nine balls belong to runs, so nine snapshots give one for each removal.
    WatchEachHandlingOfEvents(9);

    Form1->DestroyLines();

    // Stops the test here on a different number, since the loop below indexes nine shots.
    ASSERT_EQ(Shots.size(), 9u);
    const int MissingCells[9][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {8, 3},
                                    {8, 4}, {8, 5}, {8, 6}, {8, 7}};
    for (int I = 0; I < 9; ++I) {
        const TSnapshot& Shot = Shots[static_cast<size_t>(I)];
        SCOPED_TRACE("ball " + std::to_string(I + 1));
        EXPECT_TRUE(Shot.Turn);
        EXPECT_EQ(Shot.Sprites, 9 - I);
        EXPECT_EQ(Shot.Balls, 10 - I);
        EXPECT_EQ(Shot.BallsWithoutSprite, 1);
        EXPECT_EQ(Shot.SpritesOffBalls, 0);
        EXPECT_EQ(Shot.MissingCol, MissingCells[I][0]);
        EXPECT_EQ(Shot.MissingRow, MissingCells[I][1]);
        // The row is scored after its fourth ball and before the column loses its first sprite, so
        // the texts change between I = 3 and I = 4. The column's own 5 points never appear in a
        // snapshot, only in the final texts.
        EXPECT_EQ(Shot.Lines, I < 4 ? "Уничтожено линий: 0" : "Уничтожено линий: 1");
        EXPECT_EQ(Shot.Score, I < 4 ? "Очки: 0" : "Очки: 4");
    }
    EXPECT_EQ(PanelText(0), "Уничтожено линий: 2");
    EXPECT_EQ(PanelText(1), "Очки: 9");
    TMap Expected{};
    Expected[4][6] = 3;
    EXPECT_EQ(Board, Expected);
    EXPECT_TRUE(SpritesMatchBoard());
}

TEST_F(RemovalTest, newGameChosenDuringTheRemovalWaitsUntilTheRunIsScored)
{
    for (int Row = 0; Row < 4; ++Row)
        PlaceBall(2, Row, 6);
    PlaceBall(7, 7, 1);
    // Queued before the scan, so the choice is already waiting when the removal first handles
    // events.
    TestDriver::PostChoose(*Form1->N3);

    Form1->DestroyLines();

    // The lone ball and the 4 points are still there, which shows that the new game has not begun
    // inside DestroyLines.
    TMap Expected{};
    Expected[7][7] = 1;
    EXPECT_EQ(Board, Expected);
    EXPECT_EQ(Points, 4);
    EXPECT_EQ(DestroyedLines, 1);
    EXPECT_TRUE(SpritesMatchBoard());

    // The held-back choice takes effect here: the counters return to zero and three new balls
    // replace the old one.
    TestDriver::ProcessEvents();
    EXPECT_EQ(Points, 0);
    EXPECT_EQ(TForm1::EmptyPos(Board), BoardSize * BoardSize - 3);
    EXPECT_TRUE(SpritesMatchBoard());
}

struct TSumCase
{
    std::int32_t Counter;
    std::int32_t Amount;
    std::int32_t Sum;
};

using DataTest = GameFixture;

// Sums that leave the 32-bit range stop at its end instead of wrapping: INT_MAX - 1 plus 5 gives
// INT_MAX, and INT_MIN + 1 minus 5 gives INT_MIN. Moving back from a limit is ordinary addition.
TEST_F(DataTest, addsToBothCountersStoppingAtTheLimitsOf32Bits)
{
    const TSumCase Cases[] = {
        {10, 5, 15},
        {0, 0, 0},
        {INT_MAX - 1, 1, INT_MAX},
        {INT_MAX - 1, 5, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, -1, INT_MAX - 1},
        {INT_MIN + 1, -5, INT_MIN},
        {INT_MIN, INT_MIN, INT_MIN},
        {-3, 7, 4},
    };
    for (const auto& Case : Cases) {
        // Both counters are set anew for each row, so no sum carries over to the next.
        Points = Case.Counter;
        DestroyedLines = Case.Counter;
        Form1->Data(Case.Amount, Case.Amount);
        EXPECT_EQ(Points, Case.Sum) << Case.Counter << " + " << Case.Amount;
        EXPECT_EQ(DestroyedLines, Case.Sum) << Case.Counter << " + " << Case.Amount;
        // ShowCounters is not called here, so Data itself has to refresh the texts.
        EXPECT_EQ(PanelText(0), "Уничтожено линий: " + std::to_string(Case.Sum));
        EXPECT_EQ(PanelText(1), "Очки: " + std::to_string(Case.Sum));
    }
}

TEST_F(DataTest, addsPointsAndLinesEachToItsOwnCounter)
{
    Points = 100;
    DestroyedLines = 7;
    // Unequal amounts expose swapped arguments, which would give 101 points and 12 lines.
    Form1->Data(5, 1);
    EXPECT_EQ(Points, 105);
    EXPECT_EQ(DestroyedLines, 8);
    EXPECT_EQ(PanelText(0), "Уничтожено линий: 8");
    EXPECT_EQ(PanelText(1), "Очки: 105");
}

} // namespace
