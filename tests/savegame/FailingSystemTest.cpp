// The save and the load where the system fails them in its rarer ways: a file system without
// unnamed files, a read that fails, a rename refused, a flush that fails after a write in place.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FileFolder.h"
#include "FolderSyncs.h"
#include "FullDisk.h"
#include "RefusedAttributes.h"
#include "RefusedCalls.h"
#include "platform/Files.h"
#include "platform/SysUtils.h"
#include "platform/TemporaryFiles.h"

namespace fs = std::filesystem;

namespace {

const std::string OldBytes(300, 'o');
const std::string NewBytes(166, 'n');

class FailingSystemTest : public FilesTest
{
protected:
    void TearDown() override
    {
        RefusedCalls::RefuseUnnamedFiles(false);
        RefusedCalls::FailReads(0, 0, 0);
        RefusedCalls::FailRenames(0);
        FolderSyncs::FailFileSyncs(0);
        RefusedAttributes::RefuseModeChange(false);
        FilesTest::TearDown();
    }
    // The report of a save of Save.txt that failed for Reason.
    std::string WriteFailure(int Reason) const
    {
        return "Не удаётся записать файл \"" + FullPath("Save.txt") +
               "\": " + SysErrorMessage(Reason) + ".";
    }
    // Saves NewBytes into Save.txt; gives the report of the failure, or "" when it was written.
    static std::string Save()
    {
        try {
            WriteFileAtomically("Save.txt", NewBytes);
        } catch (const Exception& E) {
            return E.Message();
        }
        return {};
    }
    // Whether the save renamed a file of the game's temporary pattern.
    static bool RenamedANamedTemporary()
    {
        for (const std::string& Name : RefusedCalls::Renamed())
            if (TemporaryFiles::IsTemporary(fs::path(Name).filename().string()))
                return true;
        return false;
    }
    // Save.txt as it was before the save.
    void ExpectTheOldFile(ino_t Inode) const
    {
        EXPECT_EQ(Read("Save.txt"), OldBytes);
        EXPECT_EQ(Status("Save.txt").st_ino, Inode);
        EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"}) << "a temporary left behind";
    }
};

// Where the file system makes no unnamed files, the new file has a temporary name from the
// start; once renamed it is the save, and nothing else is left.
TEST_F(FailingSystemTest, withoutUnnamedFilesTheSaveGoesThroughANamedTemporary)
{
    for (const bool Existed : {false, true}) {
        if (Existed)
            Write("Save.txt", OldBytes);
        RefusedCalls::RefuseUnnamedFiles(true);
        RefusedCalls::FailRenames(0);
        EXPECT_EQ(Save(), "");
        EXPECT_GE(RefusedCalls::UnnamedFilesRefused(), 1);
        EXPECT_TRUE(RenamedANamedTemporary()) << (Existed ? "replaced" : "made anew");
        EXPECT_EQ(Read("Save.txt"), NewBytes);
        EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"}) << "a temporary left behind";
    }
}

// What fails a save before its new file is in place.
enum class TFault
{
    FullDisk,
    FailedFlush,
    RenameRefused
};

struct TFailedSave
{
    const char* Name;
    TFault Fault;
    int Reason; // the system's error that the report gives
    bool Unnamed;
};

void PrintTo(const TFailedSave& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class FailedSaveTest : public FailingSystemTest, public ::testing::WithParamInterface<TFailedSave>
{
};

// A save that fails leaves the old file as it was and no temporary, named or not.
TEST_P(FailedSaveTest, leavesTheOldFileAndNoTemporary)
{
    const TFailedSave& Case = GetParam();
    Write("Save.txt", OldBytes);
    const ino_t Inode = Status("Save.txt").st_ino;
    RefusedCalls::RefuseUnnamedFiles(!Case.Unnamed);
    std::string Report;
    switch (Case.Fault) {
    case TFault::FullDisk: {
        const TFullDisk Full(100);
        Report = Save();
        break;
    }
    case TFault::FailedFlush:
        FolderSyncs::FailFileSyncs(Case.Reason);
        Report = Save();
        break;
    case TFault::RenameRefused:
        RefusedCalls::FailRenames(Case.Reason);
        Report = Save();
        break;
    }
    EXPECT_EQ(Report, WriteFailure(Case.Reason));
    if (!Case.Unnamed) {
        EXPECT_GE(RefusedCalls::UnnamedFilesRefused(), 1);
    }
    ExpectTheOldFile(Inode);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedSaveTest,
    ::testing::Values(
        TFailedSave{"FullDisk", TFault::FullDisk, EFBIG, true},
        TFailedSave{"FullDiskWithoutUnnamedFiles", TFault::FullDisk, EFBIG, false},
        TFailedSave{"FailedFlush", TFault::FailedFlush, EIO, true},
        TFailedSave{"FailedFlushWithoutUnnamedFiles", TFault::FailedFlush, EIO, false},
        TFailedSave{"RenameOnAReadOnlyFileSystem", TFault::RenameRefused, EROFS, true},
        TFailedSave{"RenameRefusedWithoutUnnamedFiles", TFault::RenameRefused, EACCES, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TRefusedRename
{
    const char* Name;
    int Reason;
    bool Unnamed;
};

void PrintTo(const TRefusedRename& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class RefusedRenameTest : public FailingSystemTest,
                          public ::testing::WithParamInterface<TRefusedRename>
{
};

// A file that may not be renamed over (another owner's in a sticky folder, EPERM), one that is
// mounted (EBUSY) and a folder that spans file systems (EXDEV) keep the file where it is: it is
// written in place, and the new file is gone.
TEST_P(RefusedRenameTest, existingFileIsWrittenInPlace)
{
    const TRefusedRename& Case = GetParam();
    Write("Save.txt", OldBytes);
    ASSERT_EQ(chmod("Save.txt", 0640), 0);
    const struct stat Before = Status("Save.txt");
    RefusedCalls::RefuseUnnamedFiles(!Case.Unnamed);
    RefusedCalls::FailRenames(Case.Reason);
    EXPECT_EQ(Save(), "");
    EXPECT_FALSE(RefusedCalls::Renamed().empty()) << "no rename was tried";
    RefusedCalls::FailRenames(0);
    EXPECT_EQ(Read("Save.txt"), NewBytes);
    EXPECT_EQ(Status("Save.txt").st_ino, Before.st_ino) << "replaced, not written in place";
    EXPECT_EQ(Status("Save.txt").st_mode, Before.st_mode);
    EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"}) << "a temporary left behind";
}

// With no file to write in place, the refusal is the save's failure.
TEST_P(RefusedRenameTest, newFileFailsTheSaveAndLeavesNothing)
{
    const TRefusedRename& Case = GetParam();
    RefusedCalls::RefuseUnnamedFiles(!Case.Unnamed);
    RefusedCalls::FailRenames(Case.Reason);
    EXPECT_EQ(Save(), WriteFailure(Case.Reason));
    EXPECT_TRUE(Names().empty()) << "a temporary left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Renames, RefusedRenameTest,
    ::testing::Values(TRefusedRename{"OtherOwnersFileInAStickyFolder", EPERM, true},
                      TRefusedRename{"OtherOwnersFileWithoutUnnamedFiles", EPERM, false},
                      TRefusedRename{"MountedFile", EBUSY, true},
                      TRefusedRename{"AnotherFileSystem", EXDEV, true},
                      TRefusedRename{"AnotherFileSystemWithoutUnnamedFiles", EXDEV, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TFailedInPlace
{
    const char* Name;
    std::size_t OldSize;
    std::size_t NewSize;
    std::size_t Restored; // how much of the old file is there afterwards
};

void PrintTo(const TFailedInPlace& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class FailedInPlaceTest : public FailingSystemTest,
                          public ::testing::WithParamInterface<TFailedInPlace>
{
};

// A write in place (here the new file could not be given the old one's mode) whose last flush
// fails has already cut the file to the new length: the old bytes go back, and the old length
// with them. Of a file larger than any save only what the write covered is kept and put back.
TEST_P(FailedInPlaceTest, failedLastFlushPutsTheOldFileBack)
{
    const TFailedInPlace& Case = GetParam();
    std::string Old(Case.OldSize, 'o');
    for (std::size_t At = 0; At < Old.size(); At += 4096)
        Old[At] = static_cast<char>('a' + At / 4096 % 26);
    Write("Save.txt", Old);
    ASSERT_EQ(chmod("Save.txt", 0604), 0);
    const struct stat Before = Status("Save.txt");
    RefusedAttributes::RefuseModeChange(true);
    FolderSyncs::FailFileSyncs(EIO);
    try {
        WriteFileAtomically("Save.txt", std::string(Case.NewSize, 'n'));
        ADD_FAILURE() << "written";
    } catch (const EInOutError& E) {
        EXPECT_EQ(E.Message(), WriteFailure(EIO));
    }
    FolderSyncs::FailFileSyncs(0);
    RefusedAttributes::RefuseModeChange(false);
    EXPECT_EQ(Status("Save.txt").st_ino, Before.st_ino) << "replaced, not written in place";
    EXPECT_TRUE(Read("Save.txt") == Old.substr(0, Case.Restored))
        << Read("Save.txt").size() << " bytes, not the old " << Case.Restored;
    EXPECT_EQ(Status("Save.txt").st_mode, Before.st_mode);
    EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"}) << "a temporary left behind";
}

INSTANTIATE_TEST_SUITE_P(Flushes, FailedInPlaceTest,
                         ::testing::Values(TFailedInPlace{"LongerOldFile", 300, 166, 300},
                                           TFailedInPlace{"ShorterOldFile", 100, 166, 100},
                                           TFailedInPlace{"EmptyOldFile", 0, 166, 0},
                                           TFailedInPlace{"OldFileLargerThanASave",
                                                          (1u << 20) + 5000, 6000, 6000}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TFailedRead
{
    const char* Name;
    int Reason;
    int After;   // reads that go through first
    int Times;   // reads that fail then
    bool Failed; // whether the load fails, or is whole after trying again
};

void PrintTo(const TFailedRead& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class FailedReadTest : public FailingSystemTest, public ::testing::WithParamInterface<TFailedRead>
{
};

// A load that the disk fails is reported with the system's reason, at once or after the pieces
// already taken; an interrupted read is tried again and loses nothing.
TEST_P(FailedReadTest, isReportedOrTriedAgain)
{
    const TFailedRead& Case = GetParam();
    std::string Bytes(3 * ReadPieceSize - 100, 'b');
    for (std::size_t At = 0; At < Bytes.size(); ++At)
        Bytes[At] = static_cast<char>('a' + At % 23);
    Write("Save.txt", Bytes);
    std::string Taken;
    RefusedCalls::FailReads(Case.Reason, Case.After, Case.Times);
    try {
        ReadFileInPieces("Save.txt", [&](std::string_view Piece) {
            Taken += Piece;
            return true;
        });
        EXPECT_FALSE(Case.Failed) << "read whole";
        EXPECT_TRUE(Taken == Bytes) << Taken.size() << " bytes taken";
    } catch (const EInOutError& E) {
        EXPECT_TRUE(Case.Failed) << E.Message();
        EXPECT_EQ(E.Message(), "Не удаётся прочесть файл \"" + FullPath("Save.txt") +
                                   "\": " + SysErrorMessage(Case.Reason) + ".");
        EXPECT_TRUE(Taken == Bytes.substr(0, static_cast<std::size_t>(Case.After) * ReadPieceSize))
            << Taken.size() << " bytes taken";
    }
    RefusedCalls::FailReads(0, 0, 0);
    EXPECT_EQ(Read("Save.txt"), Bytes);
}

INSTANTIATE_TEST_SUITE_P(Reads, FailedReadTest,
                         ::testing::Values(TFailedRead{"AtTheStart", EIO, 0, 1000, true},
                                           TFailedRead{"AfterAPiece", EIO, 1, 1000, true},
                                           TFailedRead{"OfAFileThatIsGone", ESTALE, 2, 1000, true},
                                           TFailedRead{"InterruptedTwice", EINTR, 1, 2, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
