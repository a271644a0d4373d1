// Tests of the route search: the wave marks, where the wave stops, and the one route traced back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "support/ReferenceRoutes.h"
#include "window/Unit1.h"

namespace {

constexpr TCell Neighbours[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

TMap MapOf(const std::function<std::int32_t(int Col, int Row)>& Value)
{
    TMap Map;
    for (int Col = 0; Col < BoardSize; ++Col)
        for (int Row = 0; Row < BoardSize; ++Row)
            Map[Col][Row] = Value(Col, Row);
    return Map;
}

// The route as WayMap should hold it: 1 at the first cell, one more at each further one.
TMap RouteMap(const std::vector<TCell>& Route)
{
    TMap Map{};
    for (size_t I = 0; I < Route.size(); ++I)
        Map[Route[I].Col][Route[I].Row] = static_cast<std::int32_t>(I + 1);
    return Map;
}

// The marks that the wave should leave, from the tests' own route search: -1 on every ball but
// the start, 1 at the start and one more at each step away from it, 0 where the wave did not come.
// The wave stops once its pass has reached the target's level, after one pass at least; an
// occupied or walled-off target lets it fill all that the start can reach.
TMap ReferenceWave(const TMap& Balls, TCell Start, TCell Target)
{
    const TRoutes Routes = ReferenceRoutes(Balls, Start);
    const int TargetSteps = Routes.Steps[Target.Col][Target.Row];
    const int Farthest = TargetSteps < 0 ? BoardSize * BoardSize : std::max(TargetSteps, 1);
    return MapOf([&](int Col, int Row) {
        if (Col == Start.Col && Row == Start.Row)
            return 1;
        if (Balls[Col][Row] > 0)
            return -1;
        const int Steps = Routes.Steps[Col][Row];
        return Steps >= 0 && Steps <= Farthest ? Steps + 1 : 0;
    });
}

void ReferenceWay(const TMap& Marks, TMap& Route, TCell Start, TCell Cell)
{
    for (;;) {
        const std::int32_t Mark = Marks[Cell.Col][Cell.Row];
        Route[Cell.Col][Cell.Row] = Mark - Marks[Start.Col][Start.Row] + 1;
        bool Found = false;
        for (const auto& Step : Neighbours) {
            const TCell Next{Cell.Col + Step.Col, Cell.Row + Step.Row};
            if (Next.Col >= 0 && Next.Col < BoardSize && Next.Row >= 0 && Next.Row < BoardSize &&
                Marks[Next.Col][Next.Row] == Mark - 1) {
                Cell = Next;
                Found = true;
                break;
            }
        }
        if (!Found)
            return;
    }
}

// Clears the three grids as a move does, so that each test begins on an empty board.
class WaveTest : public ::testing::Test
{
protected:
    void SetUp() override { TForm1::Init(true, true, true); }

    static void Balls(std::initializer_list<TCell> Cells)
    {
        for (const auto& Cell : Cells)
            Board[Cell.Col][Cell.Row] = 1;
    }
    // Wave, then Way if the target was reached, as a move runs them.
    static void Search(TCell Start, TCell Target)
    {
        TForm1::Wave(Start.Col, Start.Row, Target.Col, Target.Row);
        if (WaveMap[Target.Col][Target.Row] >= 1)
            TForm1::Way(Start.Col, Start.Row, Target.Col, Target.Row);
    }
};

TEST_F(WaveTest, workedExampleMarksTheTargetsLevelWholeAndRoutesDownThenRight)
{
    Search({0, 0}, {2, 2});
    EXPECT_EQ(WaveMap, MapOf([](int Col, int Row) { return Col + Row <= 4 ? 1 + Col + Row : 0; }));
    EXPECT_EQ(WayMap, RouteMap({{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}));
}

TEST_F(WaveTest, routeFromTheCentreGoesDownFirstThenRightAlongTheRow)
{
    Search({4, 4}, {8, 5});
    EXPECT_EQ(WaveMap[8][5], 6);
    EXPECT_EQ(WayMap, RouteMap({{4, 4}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}}));
}

TEST_F(WaveTest, startEqualToTargetRunsOnePassAndRoutesTheStartAlone)
{
    Balls({{3, 3}, {3, 2}});
    Search({3, 3}, {3, 3});
    TMap Expected{};
    Expected[3][2] = -1;
    Expected[3][3] = 1;
    Expected[2][3] = Expected[4][3] = Expected[3][4] = 2;
    EXPECT_EQ(WaveMap, Expected);
    EXPECT_EQ(WayMap, RouteMap({{3, 3}}));
}

TEST_F(WaveTest, freeNeighbourOfTheStartIsReachedInOnePass)
{
    Balls({{3, 3}});
    Search({3, 3}, {4, 3});
    TMap Expected{};
    Expected[3][3] = 1;
    Expected[2][3] = Expected[4][3] = Expected[3][2] = Expected[3][4] = 2;
    EXPECT_EQ(WaveMap, Expected);
    EXPECT_EQ(WayMap, RouteMap({{3, 3}, {4, 3}}));
}

TEST_F(WaveTest, occupiedTargetIsMinusOneAfterTheWholeRegionIsFilled)
{
    Balls({{0, 0}, {2, 2}});
    Search({0, 0}, {2, 2});
    EXPECT_EQ(WaveMap[2][2], -1);
    // Nothing walls the start in, so every free cell is reached, the farthest corner too.
    EXPECT_EQ(WaveMap[8][8], 17);
    for (int Col = 0; Col < BoardSize; ++Col)
        for (int Row = 0; Row < BoardSize; ++Row)
            if (Col != 2 || Row != 2) {
                EXPECT_GT(WaveMap[Col][Row], 0) << Col << ", " << Row;
            }
    EXPECT_EQ(WayMap, TMap{});
}

TEST_F(WaveTest, walledOffTargetStaysZeroAndTheStartsSideIsFilled)
{
    for (int Row = 0; Row < BoardSize; ++Row)
        Balls({{4, Row}});
    Search({1, 1}, {6, 6});
    EXPECT_EQ(WaveMap, MapOf([](int Col, int Row) {
                  if (Col < 4)
                      return 1 + std::abs(Col - 1) + std::abs(Row - 1);
                  return Col == 4 ? -1 : 0;
              }));
}

struct TEnclosedCase
{
    const char* What;
    TCell Start;
    std::vector<TCell> Walls;
};

TEST_F(WaveTest, startWithoutFreeNeighboursMarksNothingElse)
{
    const TEnclosedCase Cases[] = {
        {"in the middle", {4, 4}, {{3, 4}, {5, 4}, {4, 3}, {4, 5}}},
        {"in a corner", {0, 0}, {{1, 0}, {0, 1}}},
        {"at the bottom edge", {5, 8}, {{4, 8}, {6, 8}, {5, 7}}},
    };
    for (const auto& Case : Cases) {
        TForm1::Init(true, true, true);
        TMap Expected{};
        for (const auto& Wall : Case.Walls) {
            Board[Wall.Col][Wall.Row] = 5;
            Expected[Wall.Col][Wall.Row] = -1;
        }
        Board[Case.Start.Col][Case.Start.Row] = 2;
        Expected[Case.Start.Col][Case.Start.Row] = 1;
        TForm1::Wave(Case.Start.Col, Case.Start.Row, 8 - Case.Start.Col, 8 - Case.Start.Row);
        EXPECT_EQ(WaveMap, Expected) << Case.What;
    }
}

TEST_F(WaveTest, negativeCellIsFreeAndCanLieOnTheRoute)
{
    // Column 1 is a wall with one gap at the top, and the gap holds a negative value.
    for (int Row = 1; Row < BoardSize; ++Row)
        Balls({{1, Row}});
    Board[1][0] = -3;
    Search({0, 0}, {2, 0});
    EXPECT_EQ(WaveMap[1][0], 2);
    EXPECT_EQ(WayMap, RouteMap({{0, 0}, {1, 0}, {2, 0}}));
}

TEST_F(WaveTest, cornerStartSpreadsOverTheWholeBoardAndRoutesUpThenLeft)
{
    Search({8, 8}, {0, 0});
    EXPECT_EQ(WaveMap, MapOf([](int Col, int Row) { return 17 - Col - Row; }));
    std::vector<TCell> Route;
    for (int Row = 8; Row >= 0; --Row)
        Route.push_back({8, Row});
    for (int Col = 7; Col >= 0; --Col)
        Route.push_back({Col, 0});
    EXPECT_EQ(WayMap, RouteMap(Route));
}

// The route that Way writes: consecutive numbers on cells that share a side, from 1 at the start
// to the target's mark, each cell carrying its wave mark, and nothing else in the grid.
::testing::AssertionResult IsRoute(TCell Start, TCell Target)
{
    const std::int32_t Length = WaveMap[Target.Col][Target.Row];
    TCell Cell = Start;
    int Written = 0;
    for (std::int32_t Number = 1;; ++Number) {
        if (WayMap[Cell.Col][Cell.Row] != Number || WaveMap[Cell.Col][Cell.Row] != Number)
            return ::testing::AssertionFailure() << "step " << Number << " breaks off";
        ++Written;
        if (Number == Length)
            break;
        bool Stepped = false;
        for (const auto& Step : Neighbours) {
            const TCell Next{Cell.Col + Step.Col, Cell.Row + Step.Row};
            if (TForm1::ExitMap(Next.Col, Next.Row) && WayMap[Next.Col][Next.Row] == Number + 1) {
                Cell = Next;
                Stepped = true;
                break;
            }
        }
        if (!Stepped)
            return ::testing::AssertionFailure() << "no cell follows step " << Number;
    }
    if (Cell.Col != Target.Col || Cell.Row != Target.Row)
        return ::testing::AssertionFailure() << "the route ends off the target";
    int Nonzero = 0;
    for (const auto& Column : WayMap)
        for (const std::int32_t Value : Column)
            Nonzero += Value != 0 ? 1 : 0;
    if (Nonzero != Written)
        return ::testing::AssertionFailure() << Nonzero - Written << " cells off the route";
    return ::testing::AssertionSuccess();
}

TEST_F(WaveTest, marksAndRouteMatchTheReferenceSearchOnRandomBoards)
{
    std::mt19937 Generator(20240611u);
    // Values beyond the colours and below 0 come with loaded games; only those above 0 block.
    const std::int32_t Values[] = {-7, -1, 1, 2, 3, 4, 5, 6, 7, 12};
    std::uniform_int_distribution<int> CellIndex(0, BoardSize - 1);
    std::uniform_int_distribution<int> ValueIndex(0, std::size(Values) - 1);
    int Reached = 0;
    for (int Trial = 0; Trial < 4000; ++Trial) {
        TForm1::Init(true, true, true);
        const int Density = Trial % 80;
        std::uniform_int_distribution<int> Percent(0, 99);
        for (auto& Column : Board)
            for (auto& Cell : Column)
                Cell = Percent(Generator) < Density ? Values[ValueIndex(Generator)] : 0;
        const TCell Start{CellIndex(Generator), CellIndex(Generator)};
        const TCell Target{CellIndex(Generator), CellIndex(Generator)};
        const TMap Marks = ReferenceWave(Board, Start, Target);
        TMap Route{};
        Search(Start, Target);
        ASSERT_EQ(WaveMap, Marks) << "trial " << Trial;
        if (Marks[Target.Col][Target.Row] < 1) {
            ASSERT_EQ(WayMap, TMap{}) << "trial " << Trial;
            continue;
        }
        ++Reached;
        ReferenceWay(Marks, Route, Start, Target);
        ASSERT_EQ(WayMap, Route) << "trial " << Trial;
        ASSERT_TRUE(IsRoute(Start, Target)) << "trial " << Trial;
    }
    // Both outcomes must have been tried many times for the comparison to mean anything.
    EXPECT_GT(Reached, 1000);
    EXPECT_LT(Reached, 3500);
}

} // namespace
