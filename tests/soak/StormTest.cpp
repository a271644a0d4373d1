// A seeded storm of input through real toolkit events: clicks, releases of every button inside
// and outside the board, the menu commands and close requests, at rest and also queued from the
// pauses of a turn, so that they arrive in the middle of walks and of removals. After every event
// the board and its sprites must agree and the counters must stand for the runs removed.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include "soak/BoardModel.h"
#include "support/GameFixture.h"
#include "window/TurnPolicy.h"

namespace {

constexpr int Events = 4000;

class StormTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        TestHooks::SetMessageHandler(
            [this](TestHooks::TMessageKind Kind, const std::string&, const std::string& Text) {
                ++Boxes;
                // A load before the first save finds no file; every other error is a fault.
                if (Kind == TestHooks::TMessageKind::Error &&
                    Text.find("Save.txt") == std::string::npos)
                    Faults.push_back(Text);
            });
        TestHooks::SetSleep([this](int Milliseconds) { Paused(Milliseconds); });
    }

    int Uniform(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FStorm); }
    bool Chance(double P) { return std::bernoulli_distribution(P)(FStorm); }
    TMouseButton AnyButton()
    {
        static constexpr TMouseButton Buttons[] = {TMouseButton::mbLeft, TMouseButton::mbRight,
                                                   TMouseButton::mbMiddle};
        return Buttons[Uniform(0, 2)];
    }
    TMenuItem& AnyCommand()
    {
        // Every command but Exit, whose work the close requests do; "Справка" has no handler.
        TMenuItem* Items[] = {Form1->N3, Form1->N4, Form1->N5, Form1->N10, Form1->N11};
        return *Items[Uniform(0, 4)];
    }
    // A pixel of the client area or around it, as far as a held button can take the pointer.
    int AnyX() { return Chance(0.8) ? Uniform(0, 269) : Uniform(-90, 360); }
    int AnyY() { return Chance(0.8) ? Uniform(0, 269) : Uniform(-90, 380); }
    void ClickAnyBall()
    {
        std::vector<TCell> Balls;
        for (int Col = 0; Col < BoardSize; ++Col)
            for (int Row = 0; Row < BoardSize; ++Row)
                if (Board[Col][Row] != 0)
                    Balls.push_back({Col, Row});
        if (Balls.empty())
            return;
        const TCell Ball =
            Balls[static_cast<size_t>(Uniform(0, static_cast<int>(Balls.size()) - 1))];
        ClickCell(Ball.Col, Ball.Row);
    }

    // A ball clicked and sent to a free cell it can reach: where it completes a run, when the
    // board has such a move. Random input alone seldom makes a run, and the removal of runs is
    // where input arriving in the middle of a turn is let through ball by ball.
    void SendABall()
    {
        std::vector<std::pair<TCell, TCell>> Moves, IntoRuns;
        for (int Col = 0; Col < BoardSize; ++Col)
            for (int Row = 0; Row < BoardSize; ++Row) {
                if (Board[Col][Row] == 0)
                    continue;
                for (const TReach& Target : Reachable(Board, {Col, Row})) {
                    Moves.push_back({{Col, Row}, Target.Cell});
                    if (CompletesRun(Board, {Col, Row}, Target.Cell))
                        IntoRuns.push_back({{Col, Row}, Target.Cell});
                }
            }
        const auto& Pool = IntoRuns.empty() ? Moves : IntoRuns;
        if (Pool.empty())
            return;
        const auto& [From, To] =
            Pool[static_cast<size_t>(Uniform(0, static_cast<int>(Pool.size()) - 1))];
        ClickCell(From.Col, From.Row);
        const int X = To.Col * CellSize + Uniform(0, CellSize - 1);
        const int Y = To.Row * CellSize + Uniform(0, CellSize - 1);
        PressAndRelease(X, Y, AnyButton(), X, Y);
    }

    // One input at rest, delivered at once.
    void Deliver()
    {
        const int Kind = Uniform(0, 99);
        if (Kind < 20)
            ClickAnyBall();
        else if (Kind < 30)
            TestDriver::SendClick(*Form1, AnyX(), AnyY());
        else if (Kind < 55)
            PressAndRelease(Uniform(0, 269), Uniform(0, 269), AnyButton(), AnyX(), AnyY());
        else if (Kind < 85)
            SendABall();
        else if (Kind < 97)
            TestDriver::Choose(AnyCommand());
        else
            TestDriver::RequestClose(*Form1);
        ++Delivered;
    }

    // Input that comes while the turn sleeps: it is queued and reaches the window at the next
    // point where the turn lets events through, in the walk or between the balls of a run.
    void Inject()
    {
        const int Kind = Uniform(0, 99);
        if (Kind < 45) {
            const int X = AnyX(), Y = AnyY();
            TestDriver::PostPress(*Form1, TMouseButton::mbLeft, X, Y);
            TestDriver::PostRelease(*Form1, TMouseButton::mbLeft, X, Y);
        } else if (Kind < 90) {
            const TMouseButton Button = AnyButton();
            TestDriver::PostPress(*Form1, Button, Uniform(0, 269), Uniform(0, 269));
            TestDriver::PostRelease(*Form1, Button, AnyX(), AnyY());
        } else if (Kind < 99) {
            TestDriver::PostChoose(AnyCommand());
        } else {
            TestDriver::RequestClose(*Form1);
        }
        ++Injected;
    }

    void Paused(int Milliseconds)
    {
        // The scan between these two pauses must take off exactly what the rules find, whatever
        // arrived in its midst.
        if (Milliseconds == 50) {
            ++Steps;
        } else if (Milliseconds == 100) {
            ++Walks;
            AfterWalk = Now();
        } else if (Milliseconds == 150 && AfterWalk) {
            TMap Expected = AfterWalk->Cells;
            const TScanResult Scan = RemoveRuns(Expected);
            if (Board != Expected || Points != AfterWalk->Points + Scan.Points ||
                DestroyedLines != AfterWalk->Lines + Scan.Lines)
                ++ScansAmiss;
            Runs += Scan.Lines;
            AfterWalk.reset();
        }
        if (Chance(0.5))
            Inject();
        if (Chance(0.2))
            Inject();
    }

    ::testing::AssertionResult AtRest()
    {
        if (TurnRunning() || Moved)
            return ::testing::AssertionFailure() << "a turn is still under way";
        if (ScansAmiss)
            return ::testing::AssertionFailure() << "a scan took off other than its runs";
        if (::testing::AssertionResult Match = SpritesMatchBoard(); !Match)
            return Match;
        if (PanelText(0) != "Уничтожено линий: " + std::to_string(DestroyedLines) ||
            PanelText(1) != "Очки: " + std::to_string(Points))
            return ::testing::AssertionFailure() << "the status bar does not show the counters";
        // Every run scores one line and 4 to 9 points.
        if (Points < 4 * DestroyedLines || Points > 9 * DestroyedLines)
            return ::testing::AssertionFailure()
                   << DestroyedLines << " lines cannot score " << Points << " points";
        if (!Faults.empty())
            return ::testing::AssertionFailure() << "error report: " << Faults.front();
        return ::testing::AssertionSuccess();
    }

    std::mt19937 FStorm{424242u};
    std::optional<TState> AfterWalk;
    std::vector<std::string> Faults;
    int ScansAmiss = 0;
    int Delivered = 0, Injected = 0, Boxes = 0, Closes = 0, Walks = 0, Steps = 0, Runs = 0;
};

TEST_F(StormTest, inputStormAtRestAndDuringTurnsKeepsBoardSpritesAndCountersInStep)
{
    for (int Event = 0; Event < Events; ++Event) {
        Deliver();
        TestDriver::ProcessEvents();
        ASSERT_TRUE(AtRest()) << "after event " << Event;
        // A close ends the program; here the window opens again and the storm goes on with the
        // game it had.
        if (!Form1->Visible()) {
            ++Closes;
            Form1->Show();
            TestDriver::ProcessEvents();
        }
    }
    std::printf("storm: %d events at rest, %d queued during %d walks of %d steps in all, %d runs "
                "removed after a walk, %d boxes, %d closes\n",
                Delivered, Injected, Walks, Steps, Runs, Boxes, Closes);

    // The program still plays: a ball sent to a free cell walks there.
    EmptyBoard();
    PlaceBall(0, 0, 1);
    ScriptDraws({4, 0, 6, 4, 1, 6, 4, 2, 6});
    TestHooks::SetSleep([](int) {});
    ClickCell(0, 0);
    PressAndRelease(15, 4 * 30 + 15, TMouseButton::mbLeft, 15, 4 * 30 + 15);
    EXPECT_EQ(Board[0][4], 1);
    EXPECT_EQ(TForm1::EmptyPos(Board), 81 - 4);
    EXPECT_TRUE(SpritesMatchBoard());
}

} // namespace
