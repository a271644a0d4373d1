// Self-play of many whole games through real mouse events, with the pauses cut short: after every
// turn the board, the sprites and the counters must be what the rules make of that move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include "soak/BoardModel.h"
#include "support/GameFixture.h"

namespace {

constexpr int Turns = ROVELLA_SOAK_TURNS;

struct TMove
{
    TCell From;
    TCell To;
    int Steps = 0;
};

// Places balls from the draws as new balls are placed: a column, a row and a colour for each try,
// a try on a taken cell drawn again. True when exactly the draws of Count balls were used.
bool PlaceFromDraws(TMap& Cells, const std::vector<int>& Draws, int Count)
{
    size_t Next = 0;
    for (int Placed = 0; Placed < Count;) {
        if (Next + 3 > Draws.size())
            return false;
        const int Col = Draws[Next], Row = Draws[Next + 1], Colour = Draws[Next + 2] + 1;
        Next += 3;
        if (Cells[Col][Row] == 0) {
            Cells[Col][Row] = Colour;
            ++Placed;
        }
    }
    return Next == Draws.size();
}

class SoakTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        TestHooks::SetRandomSource([this](int Range) {
            const int Draw = std::uniform_int_distribution<int>(0, Range - 1)(FGame);
            Draws.push_back(Draw);
            return Draw;
        });
        // The pauses of a turn are where its state can be seen between its stages.
        TestHooks::SetSleep([this](int Milliseconds) {
            if (Milliseconds == 50)
                ++Steps;
            else if (Milliseconds == 100)
                AfterWalk = Now();
            else if (Milliseconds == 150)
                AfterScan = Now();
        });
    }

    // A random ball and a random free cell it can reach; half of the time, when there is one, a
    // move that completes a run, so that the games score as well as fill up.
    std::optional<TMove> ChooseMove()
    {
        std::vector<TCell> Balls;
        for (int Col = 0; Col < BoardSize; ++Col)
            for (int Row = 0; Row < BoardSize; ++Row)
                if (Board[Col][Row] != 0)
                    Balls.push_back({Col, Row});
        std::shuffle(Balls.begin(), Balls.end(), FPlayer);
        const bool SeekRun = std::bernoulli_distribution(0.5)(FPlayer);
        std::optional<TMove> Plain;
        for (const TCell& Ball : Balls) {
            const auto Targets = Reachable(Board, Ball);
            if (Targets.empty())
                continue;
            if (!Plain) {
                const auto& Pick =
                    Targets[std::uniform_int_distribution<size_t>(0, Targets.size() - 1)(FPlayer)];
                Plain = TMove{Ball, Pick.Cell, Pick.Steps};
                if (!SeekRun)
                    return Plain;
            }
            for (const TReach& Target : Targets)
                if (CompletesRun(Board, Ball, Target.Cell))
                    return TMove{Ball, Target.Cell, Target.Steps};
        }
        return Plain;
    }

    void Play(const TMove& Move)
    {
        Draws.clear();
        Steps = 0;
        AfterWalk.reset();
        AfterScan.reset();
        ClickCell(Move.From.Col, Move.From.Row);
        static constexpr TMouseButton Buttons[] = {TMouseButton::mbLeft, TMouseButton::mbRight,
                                                   TMouseButton::mbMiddle};
        const TMouseButton Button = Buttons[std::uniform_int_distribution<int>(0, 2)(FPlayer)];
        const int X = Move.To.Col * CellSize + CellSize / 2,
                  Y = Move.To.Row * CellSize + CellSize / 2;
        PressAndRelease(X, Y, Button, X, Y);
    }

    // What the rules make of Move from the state Before, stage by stage.
    ::testing::AssertionResult TurnFollowedTheRules(const TState& Before, const TMove& Move,
                                                    size_t MessagesBefore)
    {
        if (Steps != Move.Steps)
            return ::testing::AssertionFailure() << Steps << " steps for a route of " << Move.Steps;
        if (!AfterWalk || !AfterScan)
            return ::testing::AssertionFailure()
                   << "the turn did not pause after the walk and the scan";
        TMap Expected = Before.Cells;
        Expected[Move.To.Col][Move.To.Row] = Expected[Move.From.Col][Move.From.Row];
        Expected[Move.From.Col][Move.From.Row] = 0;
        if (AfterWalk->Cells != Expected)
            return ::testing::AssertionFailure() << "the board after the walk is not the move";
        const TScanResult First = RemoveRuns(Expected);
        if (AfterScan->Cells != Expected || AfterScan->Points != Before.Points + First.Points ||
            AfterScan->Lines != Before.Lines + First.Lines)
            return ::testing::AssertionFailure()
                   << "the first scan should take " << First.Lines << " runs of " << First.Points
                   << " balls; the counters went from " << Before.Lines << "/" << Before.Points
                   << " to " << AfterScan->Lines << "/" << AfterScan->Points;
        RemovedLines += First.Lines;
        const bool Lost = First.Lines == 0 && TForm1::EmptyPos(Expected) < 4;
        if (Lost) {
            ++Losses;
            if (Messages.size() != MessagesBefore + 1 || Messages.back().Text != "Вы проиграли.")
                return ::testing::AssertionFailure() << "a loss without its one message";
            Expected = {};
            if (!PlaceFromDraws(Expected, Draws, 3))
                return ::testing::AssertionFailure() << "the new game is not three drawn balls";
            if (Board != Expected || Points != 0 || DestroyedLines != 0 ||
                PanelText(0) != "Уничтожено линий: 0" || PanelText(1) != "Очки: 0")
                return ::testing::AssertionFailure() << "a loss did not start a fresh game";
            return ::testing::AssertionSuccess();
        }
        if (Messages.size() != MessagesBefore)
            return ::testing::AssertionFailure() << "unexpected message: " << Messages.back().Text;
        int PointsAfter = AfterScan->Points, LinesAfter = AfterScan->Lines;
        if (First.Lines == 0) {
            if (!PlaceFromDraws(Expected, Draws, 3))
                return ::testing::AssertionFailure() << "the new balls are not three drawn balls";
            const TScanResult Second = RemoveRuns(Expected);
            PointsAfter += Second.Points;
            LinesAfter += Second.Lines;
            RemovedLines += Second.Lines;
        } else if (!Draws.empty()) {
            return ::testing::AssertionFailure() << "new balls after a move that removed a run";
        }
        if (Board != Expected || Points != PointsAfter || DestroyedLines != LinesAfter)
            return ::testing::AssertionFailure()
                   << "the board or the counters differ after the turn";
        return ::testing::AssertionSuccess();
    }

    std::mt19937 FGame{20261222u};
    std::mt19937 FPlayer{7u};
    std::vector<int> Draws;
    int Steps = 0;
    std::optional<TState> AfterWalk, AfterScan;
    int Losses = 0;
    int RemovedLines = 0;
};

TEST_F(SoakTest, selfPlayKeepsBoardSpritesAndCountersInStepWithTheRules)
{
    int Played = 0;
    for (int Turn = 0; Turn < Turns; ++Turn) {
        const std::optional<TMove> Move = ChooseMove();
        // A board where no ball can move is no turn: a new game goes on.
        if (!Move) {
            TestDriver::Choose(*Form1->N3);
            ASSERT_EQ(BallCount(Board), 3);
            continue;
        }
        const TState Before = Now();
        const size_t MessagesBefore = Messages.size();
        Play(*Move);
        ++Played;
        ASSERT_TRUE(TurnFollowedTheRules(Before, *Move, MessagesBefore)) << "turn " << Turn;
        ASSERT_TRUE(SpritesMatchBoard()) << "turn " << Turn;
        ASSERT_EQ(PanelText(0), "Уничтожено линий: " + std::to_string(DestroyedLines));
        ASSERT_EQ(PanelText(1), "Очки: " + std::to_string(Points));
        ASSERT_FALSE(Selected);
        ASSERT_FALSE(Moved);
    }
    std::printf("soak: %d turns, %d games lost, %d runs removed\n", Played, Losses, RemovedLines);
    // The play must have gone through whole games and scored, or it proved little.
    EXPECT_GE(Losses, 20);
    EXPECT_GE(RemovedLines, 100);
}

} // namespace
