// Damaged files where the game reads them, the saved game and the ball pictures: each gets one
// clear report that names the file, and the game goes on.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "platform/BitmapBuilder.h"
#include "platform/SysUtils.h"
#include "support/GameFixture.h"

namespace fs = std::filesystem;

namespace {

// Binary mode writes each byte as given. In text mode Windows would turn a newline byte into two,
// which would shift offsets and sizes in the pictures.
void WriteBytes(const fs::path& File, const std::string& Bytes)
{
    std::ofstream Out(File, std::ios::binary | std::ios::trunc);
    Out << Bytes;
}

// Reads through stream buffer iterators, which skip no white space, so the result holds the file
// byte for byte. A file that can't be opened gives an empty string.
std::string ReadBytes(const fs::path& File)
{
    std::ifstream In(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// The 83 numbers of a save file for Cells with the given counters.
std::string SaveText(const TMap& Cells, int SavedPoints, int SavedLines)
{
    std::string Text;
    // The file runs row by row, while the map is indexed by column first. Cells[1][2] is thus
    // number 2 * 9 + 1 = 19 counting from 0, the twentieth in the text.
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col)
            Text += std::to_string(Cells[Col][Row]) + " ";
    // Each cell has left a space behind it, so the counters follow directly. The text ends in a
    // digit, and a caller that appends more must put its own separator first.
    return Text + std::to_string(SavedPoints) + " " + std::to_string(SavedLines);
}

// The headers of a 24-bit Windows bitmap of the declared size, followed by Pixels bytes only.
std::string BitmapHeader(std::int32_t Width, std::int32_t Height, size_t Pixels)
{
    // 54 bytes are the file header of 14 and the info header of 40. Fields not set below stay
    // zero, the compression among them, which means plain pixels.
    std::string Bytes(54, '\0');
    // Writes Value with its lowest byte first, as the format stores numbers. 30000 is 0x7530, so
    // at Size 4 it becomes the bytes 30 75 00 00.
    auto Put = [&Bytes](size_t At, std::uint32_t Value, int Size) {
        for (int I = 0; I < Size; ++I)
            Bytes[At + static_cast<size_t>(I)] = static_cast<char>((Value >> (8 * I)) & 0xFFu);
    };
    Bytes[0] = 'B';
    Bytes[1] = 'M';
    // The declared file size is the true one, 54 + 90 = 144 for 90 bytes of pixels, so only the
    // width and height disagree with the content.
    Put(2, static_cast<std::uint32_t>(54 + Pixels), 4);
    Put(10, 54, 4);
    Put(14, 40, 4);
    Put(18, static_cast<std::uint32_t>(Width), 4);
    // A negative height is legal and means rows stored from the top down. The cast keeps its bit
    // pattern: -0x7FFFFFFF is stored as 0x80000001.
    Put(22, static_cast<std::uint32_t>(Height), 4);
    Put(26, 1, 2);
    Put(28, 24, 2);
    return Bytes + std::string(Pixels, '\x7f');
}

// Holds a known game and the checks to make after a bad file. The checks return AssertionResult,
// so a failed expectation says what differed. NewGamePlays replaces the board and clears the
// messages, so it must come after the other two checks.
class BadInputTest : public GameFixture
{
protected:
    // A game in progress that a failed load must leave as it was.
    void SetUp() override
    {
        GameFixture::SetUp();
        EmptyBoard();
        PlaceBall(0, 0, 1);
        PlaceBall(4, 4, 2);
        PlaceBall(8, 8, 7);
        Points = 12;
        DestroyedLines = 2;
        Form1->ShowCounters();
        // The copy is taken once all three balls are placed. Messages are cleared last, so that
        // OneReportNaming counts only what the test itself causes.
        Game = Board;
        Messages.clear();
    }

    ::testing::AssertionResult GameAsItWas()
    {
        // The numbers 12 and 2 repeat those that SetUp assigns and must change with them. The
        // sprites are compared afterwards, since a failed load could leave the board alone and
        // still disturb the window.
        if (Board != Game || Points != 12 || DestroyedLines != 2)
            return ::testing::AssertionFailure() << "the game in progress has changed";
        return SpritesMatchBoard();
    }

    // One error report, and it names File by its full path.
    ::testing::AssertionResult OneReportNaming(const fs::path& File)
    {
        // The count is tested first, so Messages[0] is read only when it exists.
        if (Messages.size() != 1 || Messages[0].Kind != TestHooks::TMessageKind::Error)
            return ::testing::AssertionFailure()
                   << Messages.size() << " messages, not one error report";
        if (Messages[0].Text.find(ExpandFileName(File.string())) == std::string::npos)
            return ::testing::AssertionFailure()
                   << "the report \"" << Messages[0].Text << "\" does not name " << File;
        return ::testing::AssertionSuccess();
    }

    // The game goes on: a new game of three drawn balls, with no report.
    ::testing::AssertionResult NewGamePlays()
    {
        Messages.clear();
        // Three draws make a ball: two for its cell and one for its colour, counted from 0. The
        // balls get colours 1, 2 and 4. Colour 3 is left out on purpose of order here:
        // BadPictureTest spoils 3.bmp, and a ball of that colour would report it again.
        ScriptDraws({0, 0, 0, 1, 1, 1, 2, 2, 3});
        TestDriver::Choose(*Form1->N3);
        if (!Messages.empty())
            return ::testing::AssertionFailure() << "a new game reported: " << Messages[0].Text;
        // Three balls leave 81 - 3 = 78 cells empty. The last draws 2, 2, 3 put colour 4 at
        // [2][2], which shows that the script was followed to its end.
        if (TForm1::EmptyPos(Board) != 78 || Board[2][2] != 4)
            return ::testing::AssertionFailure() << "the new game is not the three balls drawn";
        return SpritesMatchBoard();
    }

    // The board as SetUp left it, against which GameAsItWas compares.
    TMap Game{};
};

struct TBadSave
{
    // Becomes the last part of the test's name, so it must be unique in its list and hold only
    // letters, digits and underscores.
    const char* Name;
    std::function<void(const fs::path& File)> Make;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of TBadSave.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const TBadSave& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// The parameter comes in through WithParamInterface, because the base fixture also serves plain
// TEST_F tests that have none.
class BadSaveFileTest : public BadInputTest, public ::testing::WithParamInterface<TBadSave>
{
};

TEST_P(BadSaveFileTest, loadReportsTheFileAndKeepsTheGame)
{
    const fs::path File = Folder / "Save.txt";
    GetParam().Make(File);
    TestDriver::Choose(*Form1->N5);
    EXPECT_TRUE(OneReportNaming(File));
    EXPECT_TRUE(GameAsItWas());
    EXPECT_TRUE(NewGamePlays());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSaveFileTest,
    ::testing::Values(TBadSave{"folder", [](const fs::path& File) { fs::create_directory(File); }},
                      // One number of five million digits.
                      TBadSave{"severalMegabytesOfDigits",
                               [](const fs::path& File) {
                                   // 5 << 20 is 5,242,880 digits without a separator, far beyond
                                   // the range of any built-in integer.
                                   WriteBytes(File, std::string(5u << 20, '7'));
                               }},
                      TBadSave{"severalMegabytesOfText",
                               [](const fs::path& File) {
                                   std::string Text;
                                   while (Text.size() < (4u << 20))
                                       Text += "Ровелла 0 1 2 ";
                                   WriteBytes(File, Text);
                               }},
                      TBadSave{"everyByteValue",
                               [](const fs::path& File) {
                                   std::string Bytes;
                                   // Each round starts one value later: the first runs from 0 to
                                   // 255, the second from 1 through 255 to 0. The 65,536 bytes
                                   // hold every value 256 times, zero bytes and line ends
                                   // included.
                                   for (int Round = 0; Round < 256; ++Round)
                                       for (int Byte = 0; Byte < 256; ++Byte)
                                           Bytes += static_cast<char>((Byte + Round) & 0xFF);
                                   WriteBytes(File, Bytes);
                               }},
                      TBadSave{"aBitmap",
                               [](const fs::path& File) {
                                   fs::copy_file(File.parent_path() / "Bitmaps" / "1.bmp", File);
                               }},
                      TBadSave{"ballOfNoColour",
                               [](const fs::path& File) {
                                   TMap Cells{};
                                   // All 83 numbers are present and well formed, so only a check
                                   // of the cell values can refuse this file.
                                   Cells[3][3] = 12;
                                   WriteBytes(File, SaveText(Cells, 0, 0));
                               }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(BadInputTest, saveOntoAFolderReportsItAndLeavesTheFolder)
{
    const fs::path File = Folder / "Save.txt";
    // A folder in the file's place makes the save fail on any system, with no need to change
    // permissions.
    fs::create_directory(File);
    TestDriver::Choose(*Form1->N4);
    EXPECT_TRUE(OneReportNaming(File));
    EXPECT_TRUE(fs::is_directory(File));
    EXPECT_TRUE(GameAsItWas());
    EXPECT_TRUE(NewGamePlays());
}

// A sound game followed by megabytes of anything loads: what follows the 83rd number is not read.
TEST_F(BadInputTest, megabytesAfterTheLastNumberAreNotRead)
{
    TMap Saved{};
    // The two cells are not mirror images of each other, so a load that swapped columns and rows
    // would give another board.
    Saved[1][2] = 5;
    Saved[6][0] = 3;
    // The space ends the last counter, so the 6,291,456 letters after it are no part of that
    // number.
    WriteBytes(Folder / "Save.txt", SaveText(Saved, 40, 8) + " " + std::string(6u << 20, 'x'));
    TestDriver::Choose(*Form1->N5);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Игра загружена");
    EXPECT_EQ(Board, Saved);
    EXPECT_EQ(Points, 40);
    EXPECT_EQ(DestroyedLines, 8);
    EXPECT_TRUE(SpritesMatchBoard());
}

struct TBadPicture
{
    const char* Name;
    // Called once the sound picture is gone, so it may create a folder or copy a file there;
    // copy_file without options fails if the target exists.
    std::function<void(const fs::path& File)> Make;
};

void PrintTo(const TBadPicture& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class BadPictureTest : public BadInputTest, public ::testing::WithParamInterface<TBadPicture>
{
};

// A new ball of colour 3 needs the picture; its failure ends the placing at that ball, which
// stays on the board with a sprite that is not drawn, as a ball without its picture does.
TEST_P(BadPictureTest, newBallReportsThePictureAndTheGameGoesOn)
{
    const fs::path File = Folder / "Bitmaps" / "3.bmp";
    const std::string Sound = ReadBytes(File);
    fs::remove(File);
    GetParam().Make(File);
    // The draw 2 gives colour 3, the spoiled picture. One ball's draws are enough, as the placing
    // ends there.
    ScriptDraws({4, 4, 2});
    TestDriver::Choose(*Form1->N3);
    EXPECT_TRUE(OneReportNaming(File));
    EXPECT_EQ(Board[4][4], 3);
    EXPECT_EQ(TForm1::EmptyPos(Board), 80) << "no ball is placed after the failed one";
    // FindSphere takes a position in the window, not a cell, hence the factor CellSize.
    TImage* Undrawn = Form1->FindSphere(4 * CellSize, 4 * CellSize);
    ASSERT_NE(Undrawn, nullptr);
    EXPECT_FALSE(TestDriver::IsDrawn(*Undrawn));
    EXPECT_TRUE(NewGamePlays());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPictureTest,
    ::testing::Values(
        TBadPicture{"truncatedToHalf",
                    [](const fs::path& File) {
                        // The source is 1.bmp, since 3.bmp has already been removed when this
                        // runs.
                        const std::string Whole = ReadBytes(File.parent_path() / "1.bmp");
                        WriteBytes(File, Whole.substr(0, Whole.size() / 2));
                    }},
        TBadPicture{"headersOnly",
                    [](const fs::path& File) {
                        WriteBytes(File, ReadBytes(File.parent_path() / "1.bmp").substr(0, 54));
                    }},
        TBadPicture{"empty", [](const fs::path& File) { WriteBytes(File, ""); }},
        TBadPicture{"text", [](const fs::path& File) { WriteBytes(File, "это не рисунок\n"); }},
        TBadPicture{"png",
                    [](const fs::path& File) {
                        fs::copy_file(fs::path(ROVELLA_SOURCE_DIR) / "resources" / "icons" / "16" /
                                          "rovella.png",
                                      File);
                    }},
        // Sizes that would take gigabytes if they were believed, with a few bytes of pixels.
        TBadPicture{"hugeDeclaredSize",
                    [](const fs::path& File) { WriteBytes(File, BitmapHeader(30000, 30000, 90)); }},
        TBadPicture{"hugerThanAnyPicture",
                    [](const fs::path& File) {
                        // The product is about 4.6e18 pixels. At three bytes each that exceeds
                        // even a signed 64-bit number, so a size computed without care would wrap.
                        WriteBytes(File, BitmapHeader(0x7FFFFFFF, -0x7FFFFFFF, 90));
                    }},
        TBadPicture{"folder", [](const fs::path& File) { fs::create_directory(File); }},
        // Files whose headers declare more than they hold: a colour table, masks, compressed
        // data, and 31 million pixels in 1,080 bytes.
        TBadPicture{
            "withoutColourTable",
            [](const fs::path& File) {
                WriteBytes(File, TBitmapFile{.BitCount = 8, .Pixels = Raw({1, 0, 0, 0})}.Bytes());
            }},
        TBadPicture{"withoutMasks",
                    [](const fs::path& File) {
                        // Compression 3 says that colour masks describe the pixels, and none are
                        // supplied.
                        WriteBytes(File, TBitmapFile{.BitCount = 32,
                                                     .Compression = 3,
                                                     .Pixels = Raw({1, 2, 3, 4})}
                                             .Bytes());
                    }},
        TBadPicture{"compressedDataLongerThanTheFile",
                    [](const fs::path& File) {
                        // The run-length data is itself complete: one pixel of index 1, then 0, 1
                        // for the end of the picture. The 1,024 bytes are a full table of 256
                        // colours, so only SizeImage is false.
                        WriteBytes(File, TBitmapFile{.BitCount = 8,
                                                     .Compression = 1,
                                                     .SizeImage = 0x7FFFFFFF,
                                                     .Extra = std::string(1024, '\0'),
                                                     .Pixels = Raw({1, 1, 0, 1})}
                                             .Bytes());
                    }},
        TBadPicture{"compressed5600By5600InOneKilobyte",
                    [](const fs::path& File) {
                        // The data is just the end mark 0, 1, so 54 + 1,024 + 2 = 1,080 bytes
                        // declare 5600 * 5600 = 31,360,000 pixels.
                        WriteBytes(File, TBitmapFile{.Width = 5600,
                                                     .Height = 5600,
                                                     .BitCount = 8,
                                                     .Compression = 1,
                                                     .Extra = std::string(1024, '\0'),
                                                     .Pixels = Raw({0, 1})}
                                             .Bytes());
                    }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Without the folder of pictures the window still opens: the first ball reports its picture,
// and every later ball its own.
TEST_F(BadInputTest, missingPictureFolderIsReportedAndTheWindowOpens)
{
    // The fixture's window was made with the pictures in place. It is replaced by one that opens
    // after the folder is gone.
    delete Form1;
    Form1 = nullptr;
    fs::remove_all(Folder / "Bitmaps");
    Messages.clear();
    // Scripted before the window is created, because the first ball is drawn while it opens. The
    // draw 5 gives colour 6, hence 6.bmp below.
    ScriptDraws({4, 4, 5});
    Application->CreateForm(Form1);
    Form1->Show();
    TestDriver::ProcessEvents();
    EXPECT_TRUE(OneReportNaming(Folder / "Bitmaps" / "6.bmp"));
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(Board[4][4], 6);
    EXPECT_EQ(TForm1::EmptyPos(Board), 80);

    Messages.clear();
    ScriptDraws({2, 2, 1});
    TestDriver::Choose(*Form1->N3);
    EXPECT_TRUE(OneReportNaming(Folder / "Bitmaps" / "2.bmp"));
    Messages.clear();
    // A command that answers with a plain message shows that the window still works after two
    // failed pictures.
    TestDriver::Choose(*Form1->N11);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Kind, TestHooks::TMessageKind::Message);
}

} // namespace
