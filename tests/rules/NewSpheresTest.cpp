// Tests of new balls on a real window: the loss rule, the order and repetition of the draws, a
// sprite that cannot be made, and the first game that the window starts.
#include <algorithm>
#include <climits>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/Graphics.h"
#include "tests/support/GameFixture.h"

namespace {

struct TCell
{
    int Col;
    int Row;
};

// Draws come only from the script, and the range of every draw is kept, so that a test sees
// exactly which draws were taken, in which order.
class NewSpheresTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        EmptyBoard();
        TestHooks::SetRandomSource([this](int Range) {
            Ranges.push_back(Range);
            // Ends the test rather than letting a search for an empty cell draw for ever.
            if (FScript.empty())
                throw std::runtime_error("a draw from " + std::to_string(Range) +
                                         " beyond the script");
            const int Draw = FScript.front();
            FScript.pop_front();
            return Draw;
        });
    }

    // Balls with their sprites on every cell but the ones given.
    void FillAllBut(const std::vector<TCell>& Empty)
    {
        for (int Col = 0; Col < BoardSize; ++Col)
            for (int Row = 0; Row < BoardSize; ++Row) {
                bool Keep = false;
                for (const auto& Cell : Empty)
                    Keep = Keep || (Cell.Col == Col && Cell.Row == Row);
                if (!Keep)
                    PlaceBall(Col, Row, 1 + (Col * 3 + Row) % ColourCount);
            }
    }

    static std::vector<int> DrawRanges(int Balls)
    {
        std::vector<int> Result;
        for (int I = 0; I < Balls; ++I)
            Result.insert(Result.end(), {BoardSize, BoardSize, ColourCount});
        return Result;
    }

    std::vector<int> Ranges;
};

struct TLossCase
{
    const char* Name;
    std::vector<TCell> Empty;
    int Count;
    bool Lost;
};

void PrintTo(const TLossCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class LossRuleTest : public NewSpheresTest, public ::testing::WithParamInterface<TLossCase>
{
};

TEST_P(LossRuleTest, losesBelowFourEmptyCellsBeforeAnyBallIsPlaced)
{
    const TLossCase& Case = GetParam();
    FillAllBut(Case.Empty);
    Points = 12;
    DestroyedLines = 3;
    Form1->ShowCounters();
    const TMap Before = Board;
    // The lost board is still in view, sprites and all, while the message is up.
    int BallsBehindMessage = -1, SpritesBehindMessage = -1;
    TestHooks::SetMessageHandler(
        [&](TestHooks::TMessageKind Kind, const std::string& Caption, const std::string& Text) {
            Messages.push_back({Kind, Caption, Text});
            BallsBehindMessage = BoardSize * BoardSize - TForm1::EmptyPos(Board);
            SpritesBehindMessage = SpriteCount();
        });
    // A lost game begins again with these three balls; a game that goes on takes the first
    // empty cells, which the script names in order.
    const int Placed = std::clamp(Case.Count, 0, static_cast<int>(Case.Empty.size()));
    if (Case.Lost)
        ScriptDraws({1, 1, 0, 2, 2, 1, 3, 3, 2});
    else
        for (int I = 0; I < Placed; ++I)
            ScriptDraws({Case.Empty[I].Col, Case.Empty[I].Row, I + 3});

    Form1->NewSpheres(Case.Count);

    EXPECT_TRUE(FScript.empty());
    EXPECT_TRUE(SpritesMatchBoard());
    if (Case.Lost) {
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Kind, TestHooks::TMessageKind::Message);
        EXPECT_EQ(Messages[0].Text, "Вы проиграли.");
        EXPECT_EQ(BallsBehindMessage, BoardSize * BoardSize - static_cast<int>(Case.Empty.size()));
        EXPECT_EQ(SpritesBehindMessage, BallsBehindMessage);
        TMap Expected{};
        Expected[1][1] = 1;
        Expected[2][2] = 2;
        Expected[3][3] = 3;
        EXPECT_EQ(Board, Expected);
        EXPECT_EQ(Ranges, DrawRanges(3));
        EXPECT_EQ(Points, 0);
        EXPECT_EQ(DestroyedLines, 0);
        EXPECT_EQ(PanelText(0), "Уничтожено линий: 0");
        EXPECT_EQ(PanelText(1), "Очки: 0");
        return;
    }
    EXPECT_TRUE(Messages.empty());
    TMap Expected = Before;
    for (int I = 0; I < Placed; ++I)
        Expected[Case.Empty[I].Col][Case.Empty[I].Row] = I + 4;
    EXPECT_EQ(Board, Expected);
    EXPECT_EQ(Ranges, DrawRanges(Placed));
    EXPECT_EQ(Points, 12);
    EXPECT_EQ(PanelText(1), "Очки: 12");
}

const std::vector<TCell> FourCells = {{0, 0}, {8, 8}, {4, 4}, {2, 7}};
const std::vector<TCell> ThreeCells = {{0, 0}, {8, 8}, {4, 4}};

INSTANTIATE_TEST_SUITE_P(EmptyCellsAndCount, LossRuleTest,
                         ::testing::Values(TLossCase{"FourEmptyThreeAsked", FourCells, 3, false},
                                           TLossCase{"FourEmptyFourAsked", FourCells, 4, false},
                                           TLossCase{"FourEmptyNoneAsked", FourCells, 0, false},
                                           // More than fit: the placing stops at the full board,
                                           // with no draw spent on it.
                                           TLossCase{"FourEmptyFiveAsked", FourCells, 5, false},
                                           TLossCase{"FourEmptyNegativeAsked", FourCells, -2,
                                                     false},
                                           TLossCase{"ThreeEmptyThreeAsked", ThreeCells, 3, true},
                                           TLossCase{"ThreeEmptyNoneAsked", ThreeCells, 0, true},
                                           TLossCase{"FullBoardThreeAsked", {}, 3, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(NewSpheresTest, occupiedCellSendsAllThreeDrawsBackIncludingOneJustFilled)
{
    PlaceBall(2, 3, 4);
    ScriptDraws({2, 3, 4,   // occupied from the start: column, row and colour are drawn again
                 5, 6, 0,   // the first ball, colour 1
                 0, 0, 6,   // the second, colour 7
                 5, 6, 2,   // the cell the first ball has just taken
                 8, 8, 3}); // the third, colour 4
    Form1->NewSpheres(3);
    EXPECT_TRUE(FScript.empty());
    EXPECT_EQ(Ranges, DrawRanges(5));
    TMap Expected{};
    Expected[2][3] = 4;
    Expected[5][6] = 1;
    Expected[0][0] = 7;
    Expected[8][8] = 4;
    EXPECT_EQ(Board, Expected);
    EXPECT_TRUE(SpritesMatchBoard());
    EXPECT_TRUE(Messages.empty());
}

TEST_F(NewSpheresTest, eachSpriteShowsThePictureOfItsColour)
{
    ScriptDraws({0, 0, 0, 4, 4, 3, 8, 8, 6});
    Form1->NewSpheres(3);
    const std::pair<TCell, int> Balls[] = {{{0, 0}, 1}, {{4, 4}, 4}, {{8, 8}, 7}};
    for (const auto& [Cell, Colour] : Balls) {
        TImage* Sprite = Form1->FindSphere(Cell.Col * CellSize, Cell.Row * CellSize);
        ASSERT_NE(Sprite, nullptr);
        TPicture Expected;
        Expected.LoadFromFile("Bitmaps/" + std::to_string(Colour) + ".bmp");
        ASSERT_EQ(Sprite->Picture()->Width(), Expected.Width());
        ASSERT_EQ(Sprite->Picture()->Height(), Expected.Height());
        for (int X = 0; X < Expected.Width(); ++X)
            for (int Y = 0; Y < Expected.Height(); ++Y)
                ASSERT_EQ(Sprite->Picture()->Pixel(X, Y), Expected.Pixel(X, Y))
                    << "colour " << Colour << " at " << X << ", " << Y;
    }
}

TEST_F(NewSpheresTest, missingPictureLeavesItsBallOnTheBoardAndPlacesNoFurtherBall)
{
    std::filesystem::remove(Folder / "Bitmaps" / "5.bmp");
    ScriptDraws({1, 1, 4});
    Application->Dispatch([] { Form1->NewSpheres(3); });

    TMap Expected{};
    Expected[1][1] = 5;
    EXPECT_EQ(Board, Expected);
    EXPECT_EQ(Ranges, DrawRanges(1));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Kind, TestHooks::TMessageKind::Error);
    EXPECT_NE(Messages[0].Text.find((Folder / "Bitmaps" / "5.bmp").string()), std::string::npos)
        << Messages[0].Text;
    // The ball keeps an undrawn sprite, which a later run or restart takes away like any other.
    EXPECT_NE(Form1->FindSphere(CellSize, CellSize), nullptr);
    EXPECT_EQ(SpriteCount(), 1);

    // The game goes on with the pictures that are there.
    Messages.clear();
    ScriptDraws({2, 2, 0, 3, 3, 0, 6, 6, 1});
    Application->Dispatch([] { Form1->NewSpheres(3); });
    Expected[2][2] = Expected[3][3] = 1;
    Expected[6][6] = 2;
    EXPECT_EQ(Board, Expected);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(SpriteCount(), 4);
}

// The generator is reseeded from the clock before the first draw of every call: the call that
// finds the game lost, and the one that places the new game's balls after it.
TEST_F(NewSpheresTest, everyCallReseedsBeforeItsFirstDrawTheOneAfterALossToo)
{
    std::vector<std::size_t> ReseedsAfterDraws;
    TestHooks::SetRandomizeCounter([&] { ReseedsAfterDraws.push_back(Ranges.size()); });
    const struct
    {
        const char* Name;
        std::vector<TCell> Empty; // the board's empty cells; the others hold balls
        int Count;
        std::vector<std::size_t> Reseeds;
    } Cases[] = {
        {"three balls", {}, 3, {0}}, {"no ball", {}, 0, {0}}, {"a loss", ThreeCells, 3, {0, 0}}};
    for (const auto& Case : Cases) {
        EmptyBoard();
        if (!Case.Empty.empty())
            FillAllBut(Case.Empty);
        ReseedsAfterDraws.clear();
        Ranges.clear();
        ScriptDraws({0, 0, 0, 4, 4, 1, 8, 8, 2});
        Form1->NewSpheres(Case.Count);
        EXPECT_EQ(ReseedsAfterDraws, Case.Reseeds) << Case.Name;
        FScript.clear();
    }
}

using FormCreateTest = GameFixture;

TEST_F(FormCreateTest, formCreateStartsWithThreeBallsAndZeroCounters)
{
    int Balls = 0;
    for (int Col = 0; Col < BoardSize; ++Col)
        for (int Row = 0; Row < BoardSize; ++Row)
            if (Board[Col][Row] != 0) {
                ++Balls;
                EXPECT_GE(Board[Col][Row], 1);
                EXPECT_LE(Board[Col][Row], ColourCount);
            }
    EXPECT_EQ(Balls, 3);
    EXPECT_EQ(SpriteCount(), 3);
    EXPECT_TRUE(SpritesMatchBoard());
    EXPECT_EQ(Points, 0);
    EXPECT_EQ(DestroyedLines, 0);
    EXPECT_EQ(PanelText(0), "Уничтожено линий: 0");
    EXPECT_EQ(PanelText(1), "Очки: 0");
    EXPECT_EQ(WaveMap, TMap{});
    EXPECT_EQ(WayMap, TMap{});
    EXPECT_TRUE(Messages.empty());
}

} // namespace
