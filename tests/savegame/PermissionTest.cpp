// A save under the player's permissions: a file he may not write stays, a folder he may not write
// in still takes a save into a file he may write, and a failed write there keeps the old game.
// Root writes past every permission, so these tests run as another user (see as-player).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "Child.h"
#include "FileFolder.h"
#include "FileSizeLimit.h"
#include "FullDisk.h"
#include "platform/Files.h"
#include "platform/SysUtils.h"

namespace {

enum class TOutcome
{
    Refused,       // EFOpenError, nothing changed
    Replaced,      // a new file in the old one's place
    WrittenInPlace // the same file, holding the new bytes
};

struct TPermissionCase
{
    const char* Name;
    mode_t FolderMode;
    mode_t FileMode; // 0: there is no Save.txt
    std::size_t OldSize;
    std::size_t NewSize;
    TOutcome Outcome;
};

void PrintTo(const TPermissionCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class PermissionTest : public FilesTest, public ::testing::WithParamInterface<TPermissionCase>
{
protected:
    void SetUp() override
    {
        if (geteuid() == 0)
            GTEST_SKIP() << "root writes past every permission; run this program through as-player";
        FilesTest::SetUp();
    }

    // Save.txt and the folder as the case has them; gives the file's status.
    struct stat Prepare(const TPermissionCase& Case)
    {
        struct stat Before
        {
        };
        if (Case.FileMode != 0) {
            Write("Save.txt", std::string(Case.OldSize, 'o'));
            EXPECT_EQ(chmod("Save.txt", Case.FileMode), 0);
            Before = Status("Save.txt");
        }
        EXPECT_EQ(chmod(Folder.c_str(), Case.FolderMode), 0);
        return Before;
    }
    // What the file holds, whether or not its mode lets its owner read it.
    static std::string Content()
    {
        EXPECT_EQ(chmod("Save.txt", 0600), 0);
        return Read("Save.txt");
    }
};

TEST_P(PermissionTest, saveFollowsWhatThePlayerMayDoWithTheFileAndTheFolder)
{
    const TPermissionCase& Case = GetParam();
    const struct stat Before = Prepare(Case);
    const std::string New(Case.NewSize, 'n');
    try {
        WriteFileAtomically("Save.txt", New);
        EXPECT_NE(Case.Outcome, TOutcome::Refused) << "written";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(Case.Outcome, TOutcome::Refused) << E.Message();
        EXPECT_EQ(E.Message(), "Не удаётся открыть для записи файл \"" + FullPath("Save.txt") +
                                   "\": " + SysErrorMessage(EACCES) + ".");
    }
    if (Case.FileMode == 0) {
        EXPECT_TRUE(Names().empty());
        return;
    }
    EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"}) << "a temporary left behind";
    const struct stat After = Status("Save.txt");
    EXPECT_EQ(After.st_mode, Before.st_mode);
    EXPECT_EQ(After.st_ino == Before.st_ino, Case.Outcome != TOutcome::Replaced);
    EXPECT_EQ(Content(), Case.Outcome == TOutcome::Refused ? std::string(Case.OldSize, 'o') : New);
}

INSTANTIATE_TEST_SUITE_P(
    FileAndFolder, PermissionTest,
    ::testing::Values(
        TPermissionCase{"ReadOnlyFile", 0755, 0444, 300, 166, TOutcome::Refused},
        TPermissionCase{"ReadOnlyFileInReadOnlyFolder", 0555, 0444, 300, 166, TOutcome::Refused},
        TPermissionCase{"NoFileInReadOnlyFolder", 0555, 0, 0, 166, TOutcome::Refused},
        TPermissionCase{"WritableFile", 0755, 0604, 300, 166, TOutcome::Replaced},
        // The player's own write clears the set-user-ID and set-group-ID bits of the new file;
        // the save gives them again.
        TPermissionCase{"SetUserIdFile", 0755, 04755, 300, 166, TOutcome::Replaced},
        TPermissionCase{"SetGroupIdFile", 0755, 02750, 300, 166, TOutcome::Replaced},
        TPermissionCase{"SetUserAndGroupIdFile", 0755, 06710, 300, 166, TOutcome::Replaced},
        TPermissionCase{"ShorterSaveInReadOnlyFolder", 0555, 0644, 300, 166,
                        TOutcome::WrittenInPlace},
        TPermissionCase{"LongerSaveInReadOnlyFolder", 0555, 0644, 100, 166,
                        TOutcome::WrittenInPlace},
        TPermissionCase{"EmptySaveInReadOnlyFolder", 0555, 0644, 100, 0, TOutcome::WrittenInPlace},
        // Nothing can be kept of a file that cannot be read; the save goes on without.
        TPermissionCase{"WriteOnlyFileInReadOnlyFolder", 0555, 0200, 300, 166,
                        TOutcome::WrittenInPlace}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The old bytes fit where they were, so they go back even on a disk that takes no more.
TEST_F(PermissionTest, failedWriteInPlacePutsTheOldBytesBack)
{
    const struct
    {
        std::size_t OldSize;
        std::size_t NewSize;
        rlim_t Limit;
    } Cases[] = {{100, 166, 150}, {100, 166, 100}, {0, 166, 0}, {300, 166, 100}};
    for (const auto& Case : Cases) {
        const struct stat Before =
            Prepare({"", 0555, 0644, Case.OldSize, Case.NewSize, TOutcome::WrittenInPlace});
        {
            const TFullDisk Full(Case.Limit);
            try {
                WriteFileAtomically("Save.txt", std::string(Case.NewSize, 'n'));
                ADD_FAILURE() << Case.Limit << ": written";
            } catch (const EInOutError& E) {
                EXPECT_EQ(E.Message(), "Не удаётся записать файл \"" + FullPath("Save.txt") +
                                           "\": " + SysErrorMessage(EFBIG) + ".");
            }
        }
        EXPECT_EQ(Status("Save.txt").st_ino, Before.st_ino);
        EXPECT_EQ(Content(), std::string(Case.OldSize, 'o')) << Case.Limit;
        EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"});
        ASSERT_EQ(chmod(Folder.c_str(), 0700), 0);
    }
}

// The same under a file size limit as the game meets it, with SIGXFSZ at its default action,
// which would end the game at the first byte past the limit.
TEST_F(PermissionTest, fileSizeLimitFailsTheSaveInPlaceWithoutEndingTheGame)
{
    const struct
    {
        std::size_t OldSize;
        rlim_t Limit;
    } Cases[] = {{300, 100}, {100, 150}, {0, 0}};
    for (const auto& Case : Cases) {
        const struct stat Before =
            Prepare({"", 0555, 0644, Case.OldSize, 166, TOutcome::WrittenInPlace});
        const int Result =
            SaveUnderFileSizeLimit("Save.txt", FullPath("Save.txt"), Case.Limit, 166);
        EXPECT_TRUE(ExitedWith(Result, 0)) << Case.Limit << ": status " << Result;
        EXPECT_EQ(Status("Save.txt").st_ino, Before.st_ino);
        EXPECT_EQ(Content(), std::string(Case.OldSize, 'o')) << Case.Limit;
        EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"});
        ASSERT_EQ(chmod(Folder.c_str(), 0700), 0);
    }
}

} // namespace
