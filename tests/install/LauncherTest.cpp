// The installed launcher: it makes the player's own folder with the ball pictures and starts the
// program there, never writing into the install tree.
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "InstalledGame.h"
#include "support/Bounds.h"

namespace {

class Launcher : public InstalledGame
{
protected:
    void SetUp() override
    {
        InstalledGame::SetUp();
        Case = Scratch / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(Case);
        fs::create_directories(Case / "home");
        fs::create_directories(Case / "elsewhere");
        fs::create_directories(Case / "tmp");
        fs::create_directory(Case / "runtime");
        fs::permissions(Case / "runtime", fs::perms::owner_all);
        InstalledBefore = FilesUnder(Prefix);
    }

    // The environment of a player whose home is Case/home, with no display but the offscreen one.
    // His runtime and temporary folders are the case's too: without a runtime folder Qt makes
    // /tmp/runtime-USER, and leaves it.
    TEnvironmentChanges Player(std::optional<std::string> XdgDataHome) const
    {
        return {
            {"HOME", (Case / "home").string()},  {"XDG_DATA_HOME", std::move(XdgDataHome)},
            {"XDG_CONFIG_HOME", std::nullopt},   {"XDG_CACHE_HOME", std::nullopt},
            {"XDG_STATE_HOME", std::nullopt},    {"XDG_RUNTIME_DIR", (Case / "runtime").string()},
            {"TMPDIR", (Case / "tmp").string()}, {"QT_QPA_PLATFORM", "offscreen"},
            {"DISPLAY", std::nullopt},           {"WAYLAND_DISPLAY", std::nullopt},
        };
    }

    // Starts the launcher from another folder than the player's, so that a launcher that forgot
    // to change folder shows.
    pid_t StartGame(const TEnvironmentChanges& Environment,
                    const fs::path& Via = InstalledLauncher())
    {
        return Start({Via.string()}, Environment, Case / "elsewhere", Case / "game.log");
    }

    // Success once the program runs from the installed tree in Folder, with the seven pictures
    // there; the game is then ended.
    ::testing::AssertionResult GameRunsIn(pid_t Pid, const fs::path& Folder)
    {
        // /proc reports the resolved path of the executable, so the expected one must be resolved
        // too.
        const fs::path Program = fs::canonical(InstalledProgram());
        // Only a broken start comes near the bound.
        const auto Deadline = std::chrono::steady_clock::now() + ProgramBound();
        while (std::chrono::steady_clock::now() < Deadline) {
            // StillRunning has already reaped an ended child, so this way out must not call Kill.
            if (!StillRunning(Pid))
                return ::testing::AssertionFailure() << "the game ended early; its output:\n"
                                                     << ReadText(Case / "game.log");
            bool Pictures = true;
            for (int Colour = 1; Colour <= 7; ++Colour)
                Pictures =
                    Pictures && fs::exists(Folder / "Bitmaps" / (std::to_string(Colour) + ".bmp"));
            // The process that was started must itself become the program, so the launcher has to
            // exec it and not run it as a child. By then the script is done, and the pictures are
            // complete. The folder's existence is tested before canonical, which throws for a
            // missing path.
            if (Pictures && ProcessLink(Pid, "exe") == Program && fs::exists(Folder) &&
                ProcessLink(Pid, "cwd") == fs::canonical(Folder)) {
                Kill(Pid);
                return ::testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Read before Kill, which reaps the process and with it removes its /proc entry.
        const fs::path Exe = ProcessLink(Pid, "exe"), Cwd = ProcessLink(Pid, "cwd");
        Kill(Pid);
        return ::testing::AssertionFailure()
               << "no game running in " << Folder << " (the process runs " << Exe << " in " << Cwd
               << "); its output:\n"
               << ReadText(Case / "game.log");
    }

    void ExpectInstallTreeUntouched()
    {
        // Compares the names of the files, not their contents.
        EXPECT_EQ(FilesUnder(Prefix), InstalledBefore)
            << "the launcher wrote into the install tree";
        EXPECT_TRUE(fs::is_empty(Case / "elsewhere")) << "the launcher wrote into its start folder";
    }

    fs::path Case;
    std::set<std::string> InstalledBefore;
};

enum class TDataHome
{
    Absolute,
    Unset,
    Empty,
    Relative
};

struct TFolderCase
{
    // Also the suffix of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* Name;
    TDataHome DataHome;
    const char* Folder; // where the player's folder must appear, relative to the test's folder
};

void PrintTo(const TFolderCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class LauncherFolder : public Launcher, public ::testing::WithParamInterface<TFolderCase>
{
};

} // namespace

TEST_P(LauncherFolder, makesThePlayersFolderWithThePicturesAndStartsTheGameThere)
{
    const TFolderCase& C = GetParam();
    // Unset needs no branch below: DataHome stays nullopt, and Player turns that into a removed
    // variable.
    std::optional<std::string> DataHome;
    if (C.DataHome == TDataHome::Absolute)
        DataHome = (Case / "data").string();
    else if (C.DataHome == TDataHome::Empty)
        DataHome = "";
    else if (C.DataHome == TDataHome::Relative)
        DataHome = "data";
    const fs::path Folder = Case / C.Folder;

    ASSERT_TRUE(GameRunsIn(StartGame(Player(DataHome)), Folder));
    for (int Colour = 1; Colour <= 7; ++Colour) {
        const std::string Name = std::to_string(Colour) + ".bmp";
        // ReadText follows links, so a copy and a link to the installed picture both pass.
        EXPECT_TRUE(ReadText(Folder / "Bitmaps" / Name) == ReadText(InstalledPictures() / Name))
            << Name;
    }
    // A launcher that took the relative "data" at its word would create it in its start folder,
    // which is elsewhere.
    EXPECT_FALSE(fs::exists(Case / "elsewhere" / "data"));
    ExpectInstallTreeUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    DataHomes, LauncherFolder,
    ::testing::Values(TFolderCase{"underXdgDataHome", TDataHome::Absolute, "data/rovella"},
                      TFolderCase{"underHomeWithoutXdgDataHome", TDataHome::Unset,
                                  "home/.local/share/rovella"},
                      TFolderCase{"underHomeWhenXdgDataHomeIsEmpty", TDataHome::Empty,
                                  "home/.local/share/rovella"},
                      TFolderCase{"underHomeWhenXdgDataHomeIsRelative", TDataHome::Relative,
                                  "home/.local/share/rovella"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Launcher, keepsThePlayersOwnFilesAndRepairsALinkLeftDangling)
{
    const fs::path Folder = Case / "data" / "rovella";
    fs::create_directories(Folder / "Bitmaps");
    {
        // Each stream is a temporary that is closed at the end of its statement, so the files are
        // complete before the launcher starts.
        std::ofstream(Folder / "Save.txt") << "a saved game";
        std::ofstream(Folder / "Bitmaps" / "3.bmp") << "the player's own picture";
    }
    // Case/gone is never made, so the name 5.bmp is taken although an existence test, which
    // follows the link, finds nothing. GameRunsIn uses such a test and would wait until its
    // deadline if the link stayed as it is.
    fs::create_symlink(Case / "gone" / "5.bmp", Folder / "Bitmaps" / "5.bmp");

    ASSERT_TRUE(GameRunsIn(StartGame(Player((Case / "data").string())), Folder));
    EXPECT_EQ(ReadText(Folder / "Save.txt"), "a saved game");
    EXPECT_EQ(ReadText(Folder / "Bitmaps" / "3.bmp"), "the player's own picture");
    EXPECT_TRUE(ReadText(Folder / "Bitmaps" / "5.bmp") == ReadText(InstalledPictures() / "5.bmp"));
    ExpectInstallTreeUntouched();
}

// Menus and PATH may reach the launcher through a link of its own, as /usr/games does.
TEST_F(Launcher, startsThroughALinkToTheLauncher)
{
    fs::create_directories(Case / "games");
    // The path the launcher is called by now lies in Case/games, where no installed files are
    // beside it.
    fs::create_symlink(InstalledLauncher(), Case / "games" / "rovella");
    const fs::path Folder = Case / "data" / "rovella";
    ASSERT_TRUE(GameRunsIn(StartGame(Player((Case / "data").string()), Case / "games" / "rovella"),
                           Folder));
    ExpectInstallTreeUntouched();
}

TEST_F(Launcher, refusesToStartWithoutAHomeAndSaysWhy)
{
    TEnvironmentChanges Environment = Player(std::nullopt);
    Environment["HOME"] = std::nullopt;
    const pid_t Pid = StartGame(Environment);
    const std::optional<int> Exit = WaitForExit(Pid, ProgramBound());
    // WaitForExit also gives nullopt for a child ended by a signal, which is reaped by then;
    // StillRunning is false for it, so Kill goes only to a live child.
    if (!Exit && StillRunning(Pid))
        Kill(Pid);
    ASSERT_TRUE(Exit.has_value()) << "the launcher went on without a home";
    EXPECT_NE(*Exit, 0);
    EXPECT_NE(ReadText(Case / "game.log").find("HOME"), std::string::npos);
    ExpectInstallTreeUntouched();
}
