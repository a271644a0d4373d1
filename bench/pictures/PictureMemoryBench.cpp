// The peak memory of the game started in a folder of hostile ball pictures: seven files of
// 1,080 bytes that each declare 5600 x 5600 pixels, run-length encoded, and, for comparison,
// seven sound pictures of the largest size the game reads (1024 x 1024). Each run is a fresh
// process started here (directly, or through Wine for the Windows program); once it has mapped
// its first window (the main window, or the report of a picture that failed: both come after
// the first balls' pictures are read) it is killed, and its peak resident memory is the kernel's
// account of the finished child. Needs an X display: bench/run provides one.
//
// Usage: bench_picture_memory PREFIX RUNS GAME [LAUNCHER]. Prints one row per figure: name, value
// and goal, separated by tabs, each name led by PREFIX.
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/Figures.h"
#include "common/WindowTitle.h"
#include "platform/BitmapBuilder.h"

namespace fs = std::filesystem;

namespace {

constexpr auto RunTimeout = std::chrono::seconds(60);

// An 8-bit picture whose bottom row has colour 1 (the one left out) and every other colour 2,
// each row one run after another.
std::string RunLengthPicture(int Width, int Height)
{
    std::string Codes;
    for (int Row = 0; Row < Height; ++Row) {
        for (int Left = Width; Left > 0; Left -= 255)
            Codes += Raw({std::min(Left, 255), Row == 0 ? 1 : 2});
        Codes += Raw({0, 0});
    }
    std::string Table = ColourTable({0x000000, 0xF5F4F6, 0xC02020});
    Table.append(253 * 4, '\0');
    Codes += Raw({0, 1});
    // The size of the compressed data, which the system's own reader of such files requires.
    const auto Size = static_cast<std::uint32_t>(Codes.size());
    return TBitmapFile{.Width = Width,
                       .Height = Height,
                       .BitCount = 8,
                       .Compression = 1,
                       .SizeImage = Size,
                       .Extra = Table,
                       .Pixels = Codes}
        .Bytes();
}

// 1,080 bytes: the headers, the colour table and only the end mark of the compressed data.
std::string HostilePicture()
{
    std::string Bytes = RunLengthPicture(1, 1).substr(0, 14 + 40 + 1024);
    Bytes += Raw({0, 1});
    for (const int At : {18, 22})
        for (int I = 0; I < 4; ++I)
            Bytes[static_cast<size_t>(At + I)] = static_cast<char>((5600 >> (8 * I)) & 0xFF);
    return Bytes;
}

fs::path FolderOf(const std::string& Picture)
{
    std::string Template = (fs::temp_directory_path() / "rovella-picture-bench-XXXXXX").string();
    if (!mkdtemp(Template.data()))
        return {};
    const fs::path Folder = Template;
    fs::create_directory(Folder / "Bitmaps");
    for (int Colour = 1; Colour <= 7; ++Colour)
        std::ofstream(Folder / "Bitmaps" / (std::to_string(Colour) + ".bmp"), std::ios::binary)
            << Picture;
    return Folder;
}

// Waits until a titled window of the root is mapped; false when Deadline passes.
bool WaitForMappedWindow(Display* Server, std::chrono::steady_clock::time_point Deadline)
{
    for (;;) {
        while (XPending(Server)) {
            XEvent Event;
            XNextEvent(Server, &Event);
            // The program's own windows have titles; the helpers of Wine and Qt that it maps
            // have none.
            if (Event.type == MapNotify && !WindowTitle(Server, Event.xmap.window).empty())
                return true;
        }
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
            Deadline - std::chrono::steady_clock::now());
        if (Left.count() <= 0)
            return false;
        pollfd Connection{ConnectionNumber(Server), POLLIN, 0};
        poll(&Connection, 1, static_cast<int>(std::min<long long>(Left.count(), 100)));
    }
}

std::optional<double> PeakMiB(Display* Server, const std::vector<std::string>& Command,
                              const fs::path& Folder)
{
    XSync(Server, True);
    const pid_t Child = fork();
    if (Child == 0) {
        if (chdir(Folder.c_str()) != 0)
            _exit(126);
        const int Quiet = open("/dev/null", O_WRONLY);
        dup2(Quiet, 1);
        dup2(Quiet, 2);
        setenv("WINEDEBUG", "-all", 1);
        unsetenv("QT_QPA_PLATFORM");
        std::vector<char*> Argv;
        for (const std::string& Word : Command)
            Argv.push_back(const_cast<char*>(Word.c_str()));
        Argv.push_back(nullptr);
        execv(Argv[0], Argv.data());
        _exit(127);
    }
    const bool Mapped = WaitForMappedWindow(Server, std::chrono::steady_clock::now() + RunTimeout);
    kill(Child, SIGKILL);
    int ExitStatus = 0;
    rusage Usage{};
    wait4(Child, &ExitStatus, 0, &Usage);
    if (!Mapped)
        return std::nullopt;
    return static_cast<double>(Usage.ru_maxrss) / 1024;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: bench_picture_memory PREFIX RUNS GAME [LAUNCHER]\n");
        return 2;
    }
    const std::string Prefix = argv[1];
    const int Runs = std::max(1, std::atoi(argv[2]));
    std::vector<std::string> Command;
    if (argc == 5)
        Command.push_back(argv[4]);
    Command.push_back(fs::absolute(argv[3]).string());
    Display* Server = XOpenDisplay(nullptr);
    if (Server)
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; }); // windows that went meanwhile
    if (!Server) {
        std::fprintf(stderr,
                     "bench_picture_memory: needs an X display (run it through bench/run)\n");
        return 2;
    }
    XSelectInput(Server, DefaultRootWindow(Server), SubstructureNotifyMask);

    struct TCase
    {
        std::string Figure;
        std::string Picture;
        std::string Goal;
    };
    const TCase Cases[] = {
        {"peak memory with seven 1 KB pictures of 5600 x 5600", HostilePicture(), "<= 100 MiB"},
        {"peak memory with seven pictures of 1024 x 1024", RunLengthPicture(1024, 1024), ""},
    };
    int Failed = 0;
    for (const TCase& Case : Cases) {
        const fs::path Folder = FolderOf(Case.Picture);
        std::vector<double> Peaks;
        PeakMiB(Server, Command, Folder); // unmeasured: the page cache
        for (int Run = 0; Run < Runs; ++Run) {
            if (const auto Peak = PeakMiB(Server, Command, Folder))
                Peaks.push_back(*Peak);
            else
                ++Failed;
        }
        Row(Prefix + Case.Figure + " (median of " + std::to_string(Runs) + ")",
            Peaks.empty() ? "failed: no window" : Fixed(Median(Peaks), 1) + " MiB", Case.Goal);
        std::error_code Ignored;
        fs::remove_all(Folder, Ignored);
    }
    XCloseDisplay(Server);
    return Failed ? 1 : 0;
}
