// Benchmarks of the route search (Wave and Way) and of the scan for runs (DestroyLines), the
// latter with a real main window on Qt's offscreen platform when sprites are taken away.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Forms.h"
#include "platform/TestHooks.h"
#include "window/Unit1.h"

namespace {

// A full board without any run: neighbouring cells in each of the four directions of a run
// differ by 1, 3, 4 or 2 colours (modulo 7), so no two of them match.
void FillWithoutRun()
{
    for (int Col = 0; Col < BoardSize; ++Col)
        for (int Row = 0; Row < BoardSize; ++Row)
            Board[Col][Row] = 1 + (Col + 3 * Row) % ColourCount;
}

// The search as a move runs it: both grids cleared, the wave, and the route if the target was
// reached.
void Search(int StartCol, int StartRow, int TargetCol, int TargetRow)
{
    TForm1::Init(false, true, true);
    TForm1::Wave(StartCol, StartRow, TargetCol, TargetRow);
    if (WaveMap[TargetCol][TargetRow] >= 1)
        TForm1::Way(StartCol, StartRow, TargetCol, TargetRow);
}

void BM_WaveWay_EmptyBoardCornerToCorner(benchmark::State& State)
{
    TForm1::Init(true, true, true);
    for (auto _ : State) {
        Search(0, 0, 8, 8);
        benchmark::DoNotOptimize(WayMap);
    }
    State.counters["route"] = WayMap[8][8];
}
BENCHMARK(BM_WaveWay_EmptyBoardCornerToCorner);

// Walls along rows 1, 3, 5 and 7, each with its one gap at the other end from the last, leave a
// single corridor that snakes over every other row: 49 cells from (0, 0) to (8, 8).
void BM_WaveWay_SerpentineLongestRoute(benchmark::State& State)
{
    TForm1::Init(true, true, true);
    for (int Row = 1; Row < BoardSize; Row += 2)
        for (int Col = 0; Col < BoardSize; ++Col)
            if (Col != (Row % 4 == 1 ? BoardSize - 1 : 0))
                Board[Col][Row] = 1 + Row % ColourCount;
    Board[0][0] = 2;
    for (auto _ : State) {
        Search(0, 0, 8, 8);
        benchmark::DoNotOptimize(WayMap);
    }
    State.counters["route"] = WayMap[8][8];
}
BENCHMARK(BM_WaveWay_SerpentineLongestRoute);

// The scan of DestroyLines, every cell and every direction, on a board that has no run: the
// whole of what a scan costs when it removes nothing.
void BM_FindLineScan_FullBoardWithoutRun(benchmark::State& State)
{
    FillWithoutRun();
    for (auto _ : State) {
        int Found = 0;
        for (int Row = 0; Row < BoardSize; ++Row)
            for (int Col = 0; Col < BoardSize; ++Col)
                if (Board[Col][Row] != 0)
                    for (const auto& [ColStep, RowStep] :
                         {std::pair{1, 0}, std::pair{1, 1}, std::pair{0, 1}, std::pair{-1, 1}})
                        Found += TForm1::FindLine(Col, Row, ColStep, RowStep) >= 4 ? 1 : 0;
        benchmark::DoNotOptimize(Found);
    }
}
BENCHMARK(BM_FindLineScan_FullBoardWithoutRun);

// The real DestroyLines on the same board: it removes nothing, so no sprite is touched.
void BM_DestroyLines_FullBoardWithoutRun(benchmark::State& State)
{
    Form1->Restart();
    FillWithoutRun();
    for (auto _ : State) {
        Form1->DestroyLines();
        benchmark::DoNotOptimize(LineRemoved);
    }
}
BENCHMARK(BM_DestroyLines_FullBoardWithoutRun);

// A full board with four runs (a row of 5, a column of 4 and the two diagonals of 4), all 81
// balls with their sprites. Each removed ball costs a search of the component list, the
// destruction of its sprite and one handling of the window's events (repaint included), as in
// the game; laying out the board and its sprites again is not timed.
void BM_DestroyLines_FullBoardWithRuns(benchmark::State& State)
{
    int Removed = 0;
    for (auto _ : State) {
        State.PauseTiming();
        Form1->Restart();
        FillWithoutRun();
        for (int Col = 2; Col < 7; ++Col)
            Board[Col][0] = 7;
        for (int Row = 2; Row < 6; ++Row)
            Board[0][Row] = 6;
        for (int I = 0; I < 4; ++I) {
            Board[3 + I][3 + I] = 5;
            Board[8 - I][1 + I] = 4;
        }
        for (int Col = 0; Col < BoardSize; ++Col)
            for (int Row = 0; Row < BoardSize; ++Row)
                Form1->CreateSpheres(Col * CellSize, Row * CellSize, Board[Col][Row]);
        Application->ProcessMessages();
        State.ResumeTiming();

        Form1->DestroyLines();
        Removed = Points;
    }
    State.counters["balls"] = Removed;
    State.counters["lines"] = DestroyedLines;
}
BENCHMARK(BM_DestroyLines_FullBoardWithRuns)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The window needs no display, and its sprites read their pictures from the source tree.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::filesystem::current_path(ROVELLA_SOURCE_DIR);
    TestHooks::SetMessageHandler(
        [](TestHooks::TMessageKind, const std::string&, const std::string& Text) {
            std::fprintf(stderr, "bench_rules: %s\n", Text.c_str());
        });
    Application->Initialize(argc, argv);
    Application->CreateForm(Form1);
    Form1->Show();
    Application->ProcessMessages();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete Form1;
    Form1 = nullptr;
    return 0;
}
