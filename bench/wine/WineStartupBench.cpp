// Start-up, memory and idle of the Windows program under Wine against the Win32 floor, measured
// from outside both programs: each run is a fresh `wine PROGRAM` started here, timed from just
// before its exec to the moment the X server has received every pixel of its window once (the
// X Damage extension reports each drawing), its peak resident memory taken from the kernel's
// account of the finished child. Runs alternate between the programs. Needs a display (Xvfb) and
// a Wine prefix: bench/run provides both.
//
// Usage: bench_wine_startup RUNS WINE GAME.exe FLOOR.exe. Prints one row per figure: name, value
// and goal, separated by tabs.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/Figures.h"
#include "common/WindowTitle.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr auto RunTimeout = std::chrono::seconds(30);
constexpr auto IdleSpan = std::chrono::seconds(10);
const std::string Caption = "Ровелла";

// A window of the root: how much of it has been drawn so far.
struct TWindow
{
    Damage Watch = 0;
    int Width = 0, Height = 0;
    std::vector<unsigned char> Drawn;
    long Missing = 0;

    void Resize(int W, int H)
    {
        Width = W;
        Height = H;
        Drawn.assign(static_cast<size_t>(W) * static_cast<size_t>(H), 0);
        Missing = static_cast<long>(W) * H;
    }
    void Mark(int X, int Y, int W, int H)
    {
        for (int Row = std::max(0, Y); Row < std::min(Height, Y + H); ++Row)
            for (int Column = std::max(0, X); Column < std::min(Width, X + W); ++Column) {
                unsigned char& Pixel = Drawn[static_cast<size_t>(Row) * Width + Column];
                Missing -= Pixel == 0;
                Pixel = 1;
            }
    }
};

class TServer
{
public:
    TServer() : FDisplay(XOpenDisplay(nullptr))
    {
        int Error = 0;
        if (!FDisplay || !XDamageQueryExtension(FDisplay, &FDamageEvents, &Error))
            return;
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; }); // windows that went meanwhile
        XSelectInput(FDisplay, DefaultRootWindow(FDisplay), SubstructureNotifyMask);
        XSync(FDisplay, False);
        FReady = true;
    }
    ~TServer()
    {
        if (FDisplay)
            XCloseDisplay(FDisplay);
    }
    bool Ready() const { return FReady; }

    // Waits until a window captioned as the game is drawn whole; false when Deadline passes.
    bool WaitForWholeWindow(std::chrono::steady_clock::time_point Deadline)
    {
        for (;;) {
            while (XPending(FDisplay)) {
                XEvent Event;
                XNextEvent(FDisplay, &Event);
                if (Handle(Event))
                    return true;
            }
            const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
                Deadline - std::chrono::steady_clock::now());
            if (Left.count() <= 0)
                return false;
            pollfd Connection{ConnectionNumber(FDisplay), POLLIN, 0};
            poll(&Connection, 1, static_cast<int>(std::min<long long>(Left.count(), 100)));
        }
    }

    void Forget()
    {
        for (auto& [Id, Window] : FWindows)
            XDamageDestroy(FDisplay, Window.Watch);
        FWindows.clear();
        XSync(FDisplay, True);
    }

private:
    bool Handle(const XEvent& Event)
    {
        if (Event.type == CreateNotify) {
            TWindow& Window = FWindows[Event.xcreatewindow.window];
            Window.Watch =
                XDamageCreate(FDisplay, Event.xcreatewindow.window, XDamageReportRawRectangles);
            Window.Resize(Event.xcreatewindow.width, Event.xcreatewindow.height);
        } else if (Event.type == ConfigureNotify) {
            const auto Found = FWindows.find(Event.xconfigure.window);
            if (Found != FWindows.end() && (Found->second.Width != Event.xconfigure.width ||
                                            Found->second.Height != Event.xconfigure.height))
                Found->second.Resize(Event.xconfigure.width, Event.xconfigure.height);
        } else if (Event.type == FDamageEvents + XDamageNotify) {
            const auto& Damaged = reinterpret_cast<const XDamageNotifyEvent&>(Event);
            const auto Found = FWindows.find(Damaged.drawable);
            if (Found == FWindows.end())
                return false;
            Found->second.Mark(Damaged.area.x, Damaged.area.y, Damaged.area.width,
                               Damaged.area.height);
            return Found->second.Missing == 0 && Named(Damaged.drawable);
        }
        return false;
    }

    bool Named(::Window Id) { return WindowTitle(FDisplay, Id) == Caption; }

    Display* FDisplay;
    int FDamageEvents = 0;
    bool FReady = false;
    std::map<::Window, TWindow> FWindows;
};

pid_t Start(const std::string& Wine, const std::string& Program, const fs::path& Folder)
{
    const pid_t Child = fork();
    if (Child != 0)
        return Child;
    if (chdir(Folder.c_str()) != 0)
        _exit(126);
    setenv("WINEDEBUG", "-all", 1);
    execl(Wine.c_str(), Wine.c_str(), Program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

std::optional<TRun> RunOnce(TServer& Server, const std::string& Wine, const std::string& Program,
                            const fs::path& Folder)
{
    const auto Started = std::chrono::steady_clock::now();
    const pid_t Child = Start(Wine, Program, Folder);
    const bool Drawn = Server.WaitForWholeWindow(Started + RunTimeout);
    const auto Painted = std::chrono::steady_clock::now();
    kill(Child, SIGKILL);
    int ExitStatus = 0;
    rusage Usage{};
    wait4(Child, &ExitStatus, 0, &Usage);
    Server.Forget();
    if (!Drawn)
        return std::nullopt;
    return TRun{std::chrono::duration<double, std::milli>(Painted - Started).count(),
                Usage.ru_maxrss};
}

// The game at rest after its first frame, Wine's own threads in its process included.
void MeasureIdle(TServer& Server, const std::string& Wine, const std::string& Game,
                 const fs::path& Folder)
{
    const pid_t Child = Start(Wine, Game, Folder);
    const bool Drawn = Server.WaitForWholeWindow(std::chrono::steady_clock::now() + RunTimeout);
    TThreadTotals Before, After;
    if (Drawn) {
        // Wine's start-up threads settle within the first second.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Before = ThreadTotals(Child);
        std::this_thread::sleep_for(IdleSpan);
        After = ThreadTotals(Child);
    }
    kill(Child, SIGKILL);
    waitpid(Child, nullptr, 0);
    Server.Forget();
    if (!Drawn) {
        Row("windows: idle", "failed: no frame", "0");
        return;
    }
    Row("windows: idle CPU time in 10 s after the first frame",
        Fixed(static_cast<double>(After.RunNs - Before.RunNs) / 1e6, 3) + " ms", "< 10 ms");
    Row("windows: idle wakeups (context switches) in 10 s",
        std::to_string(After.Switches - Before.Switches), "0");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_wine_startup RUNS WINE GAME.exe FLOOR.exe\n");
        return 2;
    }
    const int Rounds = std::max(1, std::atoi(argv[1]));
    const std::string Wine = argv[2], Game = argv[3], Floor = argv[4];
    TServer Server;
    if (!Server.Ready()) {
        std::fprintf(stderr, "bench_wine_startup: needs an X display with the Damage extension\n");
        return 2;
    }
    const fs::path Folder = fs::current_path();

    // One run of each first, unmeasured: it brings Wine and the programs into the page cache.
    RunOnce(Server, Wine, Game, Folder);
    RunOnce(Server, Wine, Floor, Folder);
    const std::string* Programs[2] = {&Game, &Floor};
    std::vector<TRuns> Runs;
    const int Failed = RunAlternately(
        Rounds, 2, [&](size_t Index) { return RunOnce(Server, Wine, *Programs[Index], Folder); },
        Runs);
    // The Windows program's memory is held to 1.05 of the floor's.
    StartupRows("windows: ", "start-up to first frame under Wine: ", "rovella.exe", "Win32 floor",
                Runs[0], Runs[1], "<= 1.05");
    if (Failed)
        Row("windows: start-up runs that failed", std::to_string(Failed), "0");
    MeasureIdle(Server, Wine, Game, Folder);
    return Failed ? 1 : 0;
}
