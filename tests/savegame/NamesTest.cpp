// The names that the save forms: its temporary files, and full paths in the form that Windows
// takes at any length.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/TemporaryFiles.h"
#include "platform/win32/LongPaths.h"

namespace {

// A path given to a rule, and what the rule makes of it.
struct TPathCase
{
    std::wstring Given;
    std::wstring Expected;
};

// The number is written as eight lowercase hex digits, padded with zeros: 42 is 2a in hex and
// gives 0000002a. Padding keeps the length the same for every number.
TEST(TemporaryFiles, nameIsShortOfOneLengthAndOfTheGamesPattern)
{
    const struct
    {
        std::uint32_t Unique;
        const char* Name;
    } Cases[] = {{0, ".rovella-00000000.tmp"},
                 {0xdeadbeef, ".rovella-deadbeef.tmp"},
                 {0xffffffff, ".rovella-ffffffff.tmp"},
                 {42, ".rovella-0000002a.tmp"}};
    for (const auto& Case : Cases) {
        EXPECT_EQ(TemporaryFiles::Name(Case.Unique), Case.Name);
        EXPECT_EQ(TemporaryFiles::Name(Case.Unique).size(), TemporaryFiles::NameLength);
        // The maker and the recogniser of names must agree, or a leftover of a killed save would
        // not be known as one.
        EXPECT_TRUE(TemporaryFiles::IsTemporary(Case.Name)) << Case.Name;
    }
    // 9 characters of ".rovella-", 8 digits and 4 of ".tmp" make 21.
    EXPECT_EQ(TemporaryFiles::NameLength, 21u);
}

TEST(TemporaryFiles, onlyNamesOfThePatternCountAsLeftovers)
{
    // Near misses, most of them wrong in one point: capital digits, seven or nine digits, a
    // character after the end, no leading dot, a letter that is no hex digit, another extension. A
    // looser match could take a player's own file for a leftover.
    const char* const Others[] = {"Save.txt",
                                  ".rovella-0123ABCD.tmp",
                                  ".rovella-0123abc.tmp",
                                  ".rovella-0123abcde.tmp",
                                  ".rovella-0123abcd.tmp~",
                                  "rovella-0123abcd.tmp",
                                  ".rovella-0123abcg.tmp",
                                  ".Save.txt.0123456789abcdef.tmp",
                                  ".rovella-0123abcd.txt",
                                  ""};
    for (const char* Name : Others)
        EXPECT_FALSE(TemporaryFiles::IsTemporary(Name)) << Name;
}

TEST(LongPaths, pathTooLongForThePlainFormTakesTheExtendedOne)
{
    const std::wstring Folder250 = L"C:\\" + std::wstring(246, L'f'); // 249 characters
    const std::wstring Save = Folder250 + L"\\Save.txt";              // 258
    // 249 + 1 + 21 = 271 characters: the temporary can need the extended form where its target, at
    // 258, does not.
    const std::wstring Temporary = Folder250 + L"\\.rovella-0123abcd.tmp";
    // 15 characters before the run of 250 make 265, past the plain limit.
    const std::wstring Share = L"\\\\server\\share\\" + std::wstring(250, L's');
    const TPathCase Cases[] = {
        {L"C:\\games\\Save.txt", L"C:\\games\\Save.txt"},
        {Save, Save},
        {Save + L"x", Save + L"x"}, // 259: the longest plain path
        {Save + L"xy", L"\\\\?\\" + Save + L"xy"},
        {Temporary, L"\\\\?\\" + Temporary},
        {L"d:/" + std::wstring(260, L'd') + L"/Save.txt",
         L"\\\\?\\d:\\" + std::wstring(260, L'd') + L"\\Save.txt"},
        {Share, L"\\\\?\\UNC\\server\\share\\" + std::wstring(250, L's')},
        {L"\\\\?\\" + Temporary, L"\\\\?\\" + Temporary},
        {L"\\\\.\\NUL", L"\\\\.\\NUL"},
        // Not full: left to the system, which makes it full by the current folder.
        {std::wstring(300, L'r'), std::wstring(300, L'r')},
        {L"\\" + std::wstring(300, L'r'), L"\\" + std::wstring(300, L'r')},
        {L"C:" + std::wstring(300, L'r'), L"C:" + std::wstring(300, L'r')},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Win32Backend::LongPaths::ExtendedWhereNeeded(Case.Given), Case.Expected)
            << Case.Given.size() << " characters";
}

TEST(LongPaths, temporaryIsNamedInTheFolderOfItsTarget)
{
    const std::wstring Long = L"\\\\?\\C:\\" + std::wstring(300, L'f');
    // Both kinds of slash end the folder part, which is kept as given, prefix included; a name
    // without a folder becomes the bare new name.
    const TPathCase Cases[] = {
        {L"C:\\games\\Save.txt", L"C:\\games\\x.tmp"},
        {L"C:\\Save.txt", L"C:\\x.tmp"},
        {L"C:/games/Save.txt", L"C:/games/x.tmp"},
        {L"\\\\server\\share\\Save.txt", L"\\\\server\\share\\x.tmp"},
        {Long + L"\\Save.txt", Long + L"\\x.tmp"},
        {L"\\\\?\\C:\\Save.txt", L"\\\\?\\C:\\x.tmp"},
        // The Cyrillic folder of a player: the name is changed only after its last separator.
        {L"C:\\Игры\\Ровелла\\Save.txt", L"C:\\Игры\\Ровелла\\x.tmp"},
        {L"Save.txt", L"x.tmp"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Win32Backend::LongPaths::Beside(Case.Given, L"x.tmp"), Case.Expected)
            << Case.Given.size() << " characters";
}

} // namespace
