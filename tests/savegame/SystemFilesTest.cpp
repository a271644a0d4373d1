// Where systems differ, the file functions keep the same promises: names in any script, and on
// Windows a read-only file or one held open by another program that stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "SystemErrors.h"
#include "platform/Files.h"
#include "platform/SysUtils.h"
#include "platform/Utf8Path.h"
#include "support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

// A fresh, empty current folder for each test; names are UTF-8, as the platform takes them.
class SystemFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Folder = MakeTemporaryFolder("rovella-files-");
        ASSERT_FALSE(Folder.empty());
        FPrevious = fs::current_path();
        fs::current_path(Folder);
    }
    void TearDown() override
    {
        fs::current_path(FPrevious);
        std::error_code Ignored;
        fs::permissions(Folder / "Save.txt", fs::perms::owner_write, fs::perm_options::add,
                        Ignored);
        fs::remove_all(Folder);
    }

    static void Write(const std::string& Name, const std::string& Bytes)
    {
        std::ofstream(PathFromUtf8(Name), std::ios::binary) << Bytes;
    }
    static std::string Read(const std::string& Name)
    {
        std::ifstream In(PathFromUtf8(Name), std::ios::binary);
        return {std::istreambuf_iterator<char>(In), {}};
    }
    std::set<std::string> Names(const std::string& Where = ".") const
    {
        std::set<std::string> Result;
        for (const auto& Entry : fs::directory_iterator(Folder / PathFromUtf8(Where)))
            Result.insert(Utf8FromPath(Entry.path().filename()));
        return Result;
    }
    std::string FullPath(const std::string& Name) const
    {
        return Utf8FromPath((Folder / PathFromUtf8(Name)).lexically_normal());
    }
    // The report of a failed save of Name: its full path, then the system's reason.
    ::testing::AssertionResult SaveFails(const std::string& Name, const std::string& Bytes)
    {
        try {
            WriteFileAtomically(Name, Bytes);
            return ::testing::AssertionFailure() << Name << " was written";
        } catch (const EInOutError& E) {
            const std::string Start = "Не удаётся записать файл \"" + FullPath(Name) + "\": ";
            if (E.Message().rfind(Start, 0) != 0)
                return ::testing::AssertionFailure() << "the report is " << E.Message();
            Report = E.Message();
            return ::testing::AssertionSuccess();
        }
    }

    fs::path Folder;
    std::string Report;

private:
    fs::path FPrevious;
};

TEST_F(SystemFilesTest, namesInCyrillicAreWrittenReadAndReportedInFull)
{
    const std::string Player = "Папка игрока «Ё»";
    fs::create_directory(PathFromUtf8(Player));
    WriteFileAtomically(Player + "/Save.txt", "1 2 3");
    EXPECT_EQ(Read(Player + "/Save.txt"), "1 2 3");
    EXPECT_EQ(ReadFileBytes(Player + "/Save.txt"), "1 2 3");
    EXPECT_EQ(Names(Player), std::set<std::string>{"Save.txt"});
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

// Windows changes no read-only file, and replacing it is a change; on POSIX systems the folder's
// permissions alone decide whether a file may be replaced.
TEST_F(SystemFilesTest, readOnlyFileIsNotReplacedAndTheSaveFails)
{
    Write("Save.txt", "old");
    fs::permissions("Save.txt", fs::perms::owner_write, fs::perm_options::remove);
    ASSERT_TRUE(SaveFails("Save.txt", "new"));
    EXPECT_EQ(Report, "Не удаётся записать файл \"" + FullPath("Save.txt") +
                          "\": " + SysErrorMessage(SystemError::AccessDenied) + ".");
    EXPECT_EQ(Read("Save.txt"), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"});
}

// Another program that reads the file without letting it be replaced meanwhile (as the C run-time
// library opens files) makes the save fail, not wait, and keeps the file.
TEST_F(SystemFilesTest, fileHeldOpenByAnotherProgramStaysAndTheSaveFails)
{
    Write("Save.txt", "old");
    {
        std::ifstream Held("Save.txt", std::ios::binary);
        ASSERT_TRUE(Held.is_open());
        ASSERT_TRUE(SaveFails("Save.txt", "new"));
        EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"});
    }
    EXPECT_EQ(Read("Save.txt"), "old");
    WriteFileAtomically("Save.txt", "new");
    EXPECT_EQ(Read("Save.txt"), "new");
}

#endif

} // namespace
