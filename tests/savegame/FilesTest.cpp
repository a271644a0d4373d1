// Reading a whole file, replacing a file all or nothing, and the system's error texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "FileFolder.h"
#include "FullDisk.h"
#include "SystemErrors.h"
#include "platform/Files.h"
#include "platform/SysUtils.h"

namespace fs = std::filesystem;

namespace {

TEST_F(FilesTest, readGivesEveryByteUnchanged)
{
    // Sizes around the reading buffer's, so that a lost or doubled piece shows.
    for (const std::size_t Size : {0u, 1u, 16383u, 16384u, 16385u, 50000u}) {
        std::string Bytes(Size, '\0');
        // The six bytes repeat over the whole size: a carriage return, line feed and 0x1A show any
        // text-mode translation, the zero a cut at a terminator, 0x80 a mishandled high bit. 16384
        // % 6 is 4, so pieces of that size start at different places in the pattern and swapped
        // ones would not compare equal.
        for (std::size_t I = 0; I < Size; ++I)
            Bytes[I] = static_cast<char>("a\r\n\0\x80\x1A"[I % 6]);
        Write("data", Bytes);
        EXPECT_EQ(ReadFileBytes("data"), Bytes) << Size << " bytes";
    }
}

TEST_F(FilesTest, unopenableFileRaisesAnOpenErrorWithItsFullPathAndTheReason)
{
    // The last two cases need these: one opens a folder as if it were a file, the other goes
    // through a plain file as if it were a folder. The names with "none" and "missing" must stay
    // absent.
    fs::create_directory("folder");
    Write("plain", "x");
    const struct
    {
        const char* Name;
        int Reason;
    } Cases[] = {{"none.txt", SystemError::NoFile},
                 {"folder", SystemError::IsAFolder},
                 {"missing/none.txt", SystemError::NoFolder},
                 {"plain/none.txt", SystemError::NotAFolder}};
    for (const auto& Case : Cases) {
        try {
            ReadFileBytes(Case.Name);
            // A non-fatal failure, so the remaining cases still run.
            ADD_FAILURE() << Case.Name << " was read";
        } catch (const EFOpenError& E) {
            // The reader gets only the relative name, while FullPath joins it to Folder, so the
            // two agree only while the current folder is the one SetUp entered.
            EXPECT_EQ(E.Message(), "Не удаётся открыть файл \"" + FullPath(Case.Name) +
                                       "\": " + SysErrorMessage(Case.Reason) + ".");
        }
    }
}

TEST_F(FilesTest, writeReplacesTheWholeContentAndLeavesNoOtherFile)
{
    WriteFileAtomically("Save.txt", "first, and longer than the second");
    EXPECT_EQ(Read("Save.txt"), "first, and longer than the second");
    // The length is given because the text holds a zero byte: without the 9 the string would end
    // after "se". Being shorter than the 33 bytes before it, it would also leave an old tail
    // visible.
    WriteFileAtomically("Save.txt", std::string("se\0c\r\nond", 9));
    EXPECT_EQ(Read("Save.txt"), std::string("se\0c\r\nond", 9));
    WriteFileAtomically("Save.txt", "");
    EXPECT_EQ(Read("Save.txt"), "");
    // Read gives an empty string for a missing file too, so only this check proves that the empty
    // save exists.
    EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"});
}

TEST_F(FilesTest, writeOverAFolderFailsAndLeavesTheFolderAsItWas)
{
    fs::create_directory("Save.txt");
    // With a file inside, a folder that was removed and made again, or emptied, would be noticed
    // below.
    Write("Save.txt/inside", "kept");
    try {
        WriteFileAtomically("Save.txt", "new");
        ADD_FAILURE() << "written";
    } catch (const EInOutError& E) {
        EXPECT_EQ(E.Message(), "Не удаётся записать файл \"" + FullPath("Save.txt") +
                                   "\": " + SysErrorMessage(SystemError::IsAFolder) + ".");
    }
    EXPECT_TRUE(fs::is_directory("Save.txt"));
    EXPECT_EQ(Read("Save.txt/inside"), "kept");
    EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"});
}

TEST_F(FilesTest, writeIntoAMissingFolderRaisesAnOpenErrorAndCreatesNothing)
{
    try {
        WriteFileAtomically("missing/Save.txt", "new");
        ADD_FAILURE() << "written";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(), "Не удаётся открыть для записи файл \"" +
                                   FullPath("missing/Save.txt") +
                                   "\": " + SysErrorMessage(SystemError::NoFolder) + ".");
    }
    // Neither the missing folder nor a temporary beside it may appear.
    EXPECT_TRUE(Names().empty());
}

// Bytes that fit the stream's buffer fail only when it is flushed; more fail in the write.
TEST_F(FilesTest, writeOnAFullDiskLeavesTheOldFileByteForByte)
{
    // This returns from the test when it skips, so it stands before anything is written.
    SKIP_WITHOUT_FULL_DISK();
    const std::string Old(300, 'o');
    // With limit 0 not even one byte fits; with 100, a save of 166 bytes is 66 too long.
    const struct
    {
        std::uint64_t Limit;
        std::size_t Size;
    } Cases[] = {{0, 1}, {100, 166}, {100, 100000}};
    for (const auto& Case : Cases) {
        // Written before the disk is full, since the 300 old bytes would not fit under either
        // limit.
        Write("Save.txt", Old);
        {
            // The inner block ends the full disk before the checks, and before the next case
            // writes its old file.
            const TFullDisk Full(Case.Limit);
            try {
                WriteFileAtomically("Save.txt", std::string(Case.Size, 'n'));
                ADD_FAILURE() << Case.Size << " bytes written";
            } catch (const EInOutError& E) {
                EXPECT_EQ(E.Message(), "Не удаётся записать файл \"" + FullPath("Save.txt") +
                                           "\": " + SysErrorMessage(TFullDisk::Reason) + ".");
            }
        }
        EXPECT_EQ(Read("Save.txt"), Old) << Case.Size << " bytes";
        EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"}) << Case.Size << " bytes";
    }
}

TEST(SysErrorMessage, commonErrorsHaveTextsOfTheirOwnAndOthersTheirNumber)
{
    std::set<std::string> Texts;
    for (const int Code : SystemError::Common) {
        const std::string Text = SysErrorMessage(Code);
        // The text for an unknown code contains "кодом", so finding "код" means that a common
        // error fell through to it.
        EXPECT_EQ(Text.find("код"), std::string::npos) << Code << ": " << Text;
        EXPECT_FALSE(Text.empty());
        EXPECT_NE(Text.back(), '.') << "the caller ends the sentence";
        Texts.insert(Text);
    }
    // The set drops repeated texts, so a smaller count means that two codes gave the same one.
    EXPECT_EQ(Texts.size(), std::size(SystemError::Common)) << "two errors share a text";
    EXPECT_EQ(SysErrorMessage(SystemError::NoFile), "такого файла или папки нет");
    EXPECT_EQ(SysErrorMessage(99999), "системная ошибка с кодом 99999");
}

TEST_F(FilesTest, expandedNameIsAbsoluteAndNormal)
{
    // None of the relative names exists in the fresh folder, so expansion must work without the
    // file, or the folder "a" that ".." cancels. An empty name stays empty instead of becoming the
    // current folder.
    const struct
    {
        std::string Name;
        std::string Expected;
    } Cases[] = {{"Save.txt", FullPath("Save.txt")},
                 {"./a/../Save.txt", FullPath("Save.txt")},
                 {"Bitmaps/1.bmp", FullPath("Bitmaps/1.bmp")},
#ifdef _WIN32
                 {"C:/x/./y/../z", "C:\\x\\z"},
#else
                 {"/x/./y/../z", "/x/z"},
#endif
                 {"", ""}};
    for (const auto& Case : Cases)
        EXPECT_EQ(ExpandFileName(Case.Name), Case.Expected) << Case.Name;
#ifdef _WIN32
    EXPECT_EQ(PathDelim, '\\');
#else
    EXPECT_EQ(PathDelim, '/');
#endif
}

TEST(IntToStr, givesTheShortestDecimalForm)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-7), "-7");
    EXPECT_EQ(IntToStr(INT_MAX), "2147483647");
    // The magnitude of INT_MIN is one more than INT_MAX, so a conversion that negated the int
    // first would overflow here.
    EXPECT_EQ(IntToStr(INT_MIN), "-2147483648");
}

} // namespace
