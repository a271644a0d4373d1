// Where systems differ, the file functions keep the same promises: names in any script, and on
// Windows a read-only file or one held open by another program that stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "FileFolder.h"
#include "SystemErrors.h"
#include "platform/Files.h"
#include "platform/SysUtils.h"
#include "platform/Utf8Path.h"

namespace fs = std::filesystem;

namespace {

TEST_F(FilesTest, namesInCyrillicAreWrittenReadAndReportedInFull)
{
    const std::string Player = "Папка игрока «Ё»";
    fs::create_directory(PathFromUtf8(Player));
    WriteFileAtomically(Player + "/Save.txt", "1 2 3");
    EXPECT_EQ(Read(PathFromUtf8(Player + "/Save.txt")), "1 2 3");
    EXPECT_EQ(ReadFileBytes(Player + "/Save.txt"), "1 2 3");
    EXPECT_EQ(Names(PathFromUtf8(Player)), std::set<std::string>{"Save.txt"});
    WriteFileAtomically(Player + "/Сохранение.txt", "4");
    EXPECT_EQ(ReadFileBytes(Player + "/Сохранение.txt"), "4");
    try {
        ReadFileBytes(Player + "/Нет.txt");
        ADD_FAILURE() << "read";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(), "Не удаётся открыть файл \"" + FullPath(Player + "/Нет.txt") +
                                   "\": " + SysErrorMessage(SystemError::NoFile) + ".");
    }
}

#ifdef _WIN32

// Windows changes no read-only file, and replacing it is a change: the save is refused as opening
// the file for writing is.
TEST_F(FilesTest, readOnlyFileIsNotReplacedAndTheSaveFails)
{
    Write("Save.txt", "old");
    fs::permissions("Save.txt", fs::perms::owner_write, fs::perm_options::remove);
    try {
        WriteFileAtomically("Save.txt", "new");
        ADD_FAILURE() << "written";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(), "Не удаётся открыть для записи файл \"" + FullPath("Save.txt") +
                                   "\": " + SysErrorMessage(SystemError::AccessDenied) + ".");
    }
    EXPECT_EQ(Read("Save.txt"), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"});
}

// Another program that reads the file without letting it be replaced meanwhile (as the C run-time
// library opens files) makes the save fail, not wait, and keeps the file.
TEST_F(FilesTest, fileHeldOpenByAnotherProgramStaysAndTheSaveFails)
{
    Write("Save.txt", "old");
    {
        std::ifstream Held("Save.txt", std::ios::binary);
        ASSERT_TRUE(Held.is_open());
        try {
            WriteFileAtomically("Save.txt", "new");
            ADD_FAILURE() << "written";
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.Message(), "Не удаётся записать файл \"" + FullPath("Save.txt") +
                                       "\": " + SysErrorMessage(SystemError::AccessDenied) + ".");
        }
        EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"});
    }
    EXPECT_EQ(Read("Save.txt"), "old");
    WriteFileAtomically("Save.txt", "new");
    EXPECT_EQ(Read("Save.txt"), "new");
}

#endif

} // namespace
