// Tests of the small grid operations: the board test, the count of empty cells and the clearing
// of chosen grids.
#include <gtest/gtest.h>

#include <climits>

#include "window/Unit1.h"

namespace {

// Checks three operations on the 9 by 9 grids: whether a cell is on the board, how many cells are
// zero, and which grids Init clears. Filled and WithCells build separate maps for the counting
// cases, while InitTest works on the globals Board, WaveMap and WayMap. Those keep their contents
// from one test to the next, so each test that reads them fills them first.
struct TExitMapCase
{
    int Col;
    int Row;
    bool Inside;
};

TEST(ExitMap, isTrueExactlyForCellsOnTheBoard)
{
    // 8 is the last valid index and 9 the first beyond it. Each coordinate leaves the board alone
    // and together with the other, so a check that skips one of them shows.
    const TExitMapCase Cases[] = {
        {0, 0, true},        {8, 8, true},
        {0, 8, true},        {8, 0, true},
        {4, 5, true},        {-1, 0, false},
        {0, -1, false},      {9, 0, false},
        {0, 9, false},       {-1, -1, false},
        {9, 9, false},       {INT_MIN, 0, false},
        {0, INT_MAX, false}, {INT_MAX, INT_MIN, false},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(TForm1::ExitMap(Case.Col, Case.Row), Case.Inside)
            << "cell " << Case.Col << ", " << Case.Row;
}

TMap Filled(std::int32_t Value)
{
    TMap Map;
    for (auto& Column : Map)
        Column.fill(Value);
    return Map;
}

struct TEmptyPosCase
{
    const char* What;
    TMap Map;
    int Empty;
};

struct TCellValue
{
    size_t Col;
    size_t Row;
    std::int32_t Value;
};

// Takes the map by value, so the caller's grid stays as it was. Cells are written in order, the
// last one winning if a cell is listed twice; the indices must lie on the board.
TMap WithCells(TMap Map, std::initializer_list<TCellValue> Cells)
{
    for (const auto& Cell : Cells)
        Map[Cell.Col][Cell.Row] = Cell.Value;
    return Map;
}

TEST(EmptyPos, countsOnlyCellsHoldingExactlyZero)
{
    // Four of the 81 cells hold something other than zero in the third case, a negative value
    // among them, which leaves 77.
    const TEmptyPosCase Cases[] = {
        {"an all-zero grid", Filled(0), 81},
        {"a full board", Filled(3), 0},
        {"a negative value, one above the colours and the extremes are occupied",
         WithCells(Filled(0), {{0, 0, -1}, {3, 1, 8}, {8, 8, INT_MIN}, {5, 2, INT_MAX}}), 77},
        {"the only empty cells of a full board", WithCells(Filled(7), {{2, 0, 0}, {6, 8, 0}}), 2},
    };
    for (const auto& Case : Cases) {
        const TMap Before = Case.Map;
        EXPECT_EQ(TForm1::EmptyPos(Case.Map), Case.Empty) << Case.What;
        EXPECT_EQ(Case.Map, Before) << Case.What;
    }
}

TEST(EmptyPos, leavesBoardAsItWas)
{
    // Here the global board itself is the argument, with one ball on it: 81 - 1 = 80.
    Board = Filled(0);
    Board[4][4] = 2;
    const TMap Before = Board;
    EXPECT_EQ(TForm1::EmptyPos(Board), 80);
    EXPECT_EQ(Board, Before);
}

// Three grids with different values in every cell, so that a grid cleared by mistake or left
// behind shows.
class InitTest : public ::testing::TestWithParam<std::tuple<bool, bool, bool>>
{
protected:
    void SetUp() override
    {
        for (int Col = 0; Col < BoardSize; ++Col)
            for (int Row = 0; Row < BoardSize; ++Row) {
                // Runs from 1 to 7, so no cell is zero before Init and a cleared board cannot pass
                // for an untouched one.
                Board[Col][Row] = 1 + (Col + Row) % 7;
                // Different in each cell, from -40 at 0, 0 to 40 at 8, 8; only the middle cell 4,
                // 4 is zero.
                WaveMap[Col][Row] = Col * 9 + Row - 40;
                // Runs from 92 to 108, again without a zero.
                WayMap[Col][Row] = 100 + Col - Row;
            }
        // The copies are taken after the filling, as the state that an unselected grid must still
        // have.
        OldBoard = Board;
        OldWaveMap = WaveMap;
        OldWayMap = WayMap;
    }
    TMap OldBoard, OldWaveMap, OldWayMap;
};

TEST_P(InitTest, clearsExactlyTheSelectedGrids)
{
    const auto [ClearBoard, ClearWaveMap, ClearWayMap] = GetParam();
    TForm1::Init(ClearBoard, ClearWaveMap, ClearWayMap);
    // TMap{} is value-initialised, so all its cells are zero.
    EXPECT_EQ(Board, ClearBoard ? TMap{} : OldBoard);
    EXPECT_EQ(WaveMap, ClearWaveMap ? TMap{} : OldWaveMap);
    EXPECT_EQ(WayMap, ClearWayMap ? TMap{} : OldWayMap);
}

std::string SelectionName(const ::testing::TestParamInfo<std::tuple<bool, bool, bool>>& Info)
{
    std::string Name;
    Name += std::get<0>(Info.param) ? "Board" : "";
    Name += std::get<1>(Info.param) ? "WaveMap" : "";
    Name += std::get<2>(Info.param) ? "WayMap" : "";
    // GoogleTest does not accept an empty test name, so the case that selects no grid needs a word
    // of its own.
    return Name.empty() ? "Nothing" : Name;
}

// Three flags with two values each give 2 * 2 * 2 = 8 tests, from Nothing to BoardWaveMapWayMap.
INSTANTIATE_TEST_SUITE_P(EverySelection, InitTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(),
                                            ::testing::Bool()),
                         SelectionName);

} // namespace
