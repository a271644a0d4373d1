// The pacing of a real walk: the game's own window, the real pauses and sleeps, the mouse through
// real window-system events, on either back end. Each step of the ball is the moment its sprite
// moves to the next cell, as the platform reports the move; the intervals between steps and the
// time from the button's release to the first step are set against the 50 ms of the design.
//
// Prints one row per figure: name, value and goal, separated by tabs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/TestHooks.h"
#include "platform/testing/TestDriver.h"
#include "support/TemporaryFolder.h"
#include "window/Unit1.h"

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

namespace {

constexpr int Walks = 6;
constexpr int TargetCol = 8, TargetRow = 8; // from (0, 0): 16 steps

// Notes every move of the walking sprite: the first control that moves after the release is it.
struct TStepWatch
{
    bool Recording = false;
    const TControl* Sprite = nullptr;
    std::vector<TClock::time_point> Steps;

    void Moved(const TControl& Control)
    {
        if (!Recording)
            return;
        if (!Sprite)
            Sprite = &Control;
        if (&Control == Sprite)
            Steps.push_back(TClock::now());
    }
};

double Ms(TClock::duration Span)
{
    return std::chrono::duration<double, std::milli>(Span).count();
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const size_t Middle = Values.size() / 2;
    return Values.size() % 2 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2;
}

void Row(const std::string& Figure, double Value, const std::string& Goal)
{
    std::printf("%s\t%.2f ms\t%s\n", Figure.c_str(), Value, Goal.c_str());
}

// A board with one ball, in the top-left cell, and no selection.
void OneBall()
{
    TForm1::Init(true, true, true);
    Form1->RemoveAllSpheres();
    Selected = false;
    Board[0][0] = 1;
    Form1->CreateSpheres(0, 0, 1);
    TestDriver::ProcessEvents();
}

} // namespace

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    const fs::path Folder = MakeTemporaryFolder("rovella-pacing-");
    if (Folder.empty())
        return 2;
    fs::copy(fs::path(ROVELLA_SOURCE_DIR) / "Bitmaps", Folder / "Bitmaps",
             fs::copy_options::recursive);
    fs::current_path(Folder);
    int Reports = 0;
    TestHooks::SetMessageHandler(
        [&](TestHooks::TMessageKind, const std::string&, const std::string&) { ++Reports; });

    Application->CreateForm(Form1);
    Form1->Show();
    TestDriver::ProcessEvents();
    TStepWatch Watch;
    TestHooks::SetMoveObserver([&Watch](const TControl& Control) { Watch.Moved(Control); });

    std::vector<double> Intervals, FirstSteps;
    int Incomplete = 0;
    for (int Walk = 0; Walk < Walks; ++Walk) {
        OneBall();
        TestDriver::SendClick(*Form1, 15, 15);
        const int X = TargetCol * CellSize + 15, Y = TargetRow * CellSize + 15;
        TestDriver::SendPress(*Form1, TMouseButton::mbLeft, X, Y);
        Watch.Steps.clear();
        Watch.Sprite = nullptr;
        Watch.Recording = true;
        const TClock::time_point Released = TClock::now();
        // The whole turn runs inside the release's handler.
        TestDriver::SendRelease(*Form1, TMouseButton::mbLeft, X, Y);
        Watch.Recording = false;
        // The new balls after the walk appear too, but as sprites of their own.
        if (Watch.Steps.size() != static_cast<size_t>(TargetCol + TargetRow) ||
            Board[TargetCol][TargetRow] != 1) {
            ++Incomplete;
            continue;
        }
        FirstSteps.push_back(Ms(Watch.Steps.front() - Released));
        for (size_t I = 1; I < Watch.Steps.size(); ++I)
            Intervals.push_back(Ms(Watch.Steps[I] - Watch.Steps[I - 1]));
    }

    TestHooks::SetMoveObserver(nullptr);
    delete Form1;
    Form1 = nullptr;
    TestHooks::SetMessageHandler(nullptr);
    std::error_code Ignored;
    fs::current_path(fs::temp_directory_path(), Ignored);
    fs::remove_all(Folder, Ignored);

    if (Intervals.empty()) {
        std::printf("pacing: step interval\tfailed: no complete walk\t50 ms\n");
        return 1;
    }
    const std::string Of = " (" + std::to_string(Intervals.size()) + " steps, " +
                           std::to_string(FirstSteps.size()) + " walks)";
    Row("pacing: interval between steps, median" + Of, Median(Intervals), "50 ms");
    Row("pacing: interval between steps, maximum",
        *std::max_element(Intervals.begin(), Intervals.end()), "50 ms");
    Row("pacing: release to first step, median", Median(FirstSteps), "50 ms");
    Row("pacing: release to first step, maximum",
        *std::max_element(FirstSteps.begin(), FirstSteps.end()), "50 ms");
    if (Incomplete || Reports)
        std::printf("pacing: walks that went wrong, reports shown\t%d, %d\t0, 0\n", Incomplete,
                    Reports);
    return 0;
}
