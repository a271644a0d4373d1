// Saving and loading through the menu: the confirmations, and no game or saved file lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "FullDisk.h"
#include "platform/Forms.h"
#include "savegame/SaveFile.h"
#include "support/GameFixture.h"
#include "support/Utf8Path.h"

namespace fs = std::filesystem;

namespace {

// What a player can see of a game, and what a failed command must leave as it was.
struct TGameView
{
    // Held by value, so a view taken before a command keeps the old cells while the command
    // changes the board.
    TMap Board;
    std::int32_t Points;
    std::int32_t DestroyedLines;
    // The counters are kept both as numbers and as the panel texts, so a command that changes one
    // without the other is noticed.
    std::string Lines;
    std::string Score;
    int Sprites;
    // Compares each field, so a field added here is checked by all the tests that compare views;
    // the views written out in full below then need a value for it.
    bool operator==(const TGameView&) const = default;
};

// Works on one file by two names: Save.txt relative to the current folder for reading and writing,
// and the full path under Folder for checking messages. Both mean the same file only while Folder
// is the current folder.
class SaveLoadTest : public GameFixture
{
protected:
    // A game in progress of several colours and nonzero counters.
    void StartGame()
    {
        EmptyBoard();
        PlaceBall(0, 0, 1);
        PlaceBall(4, 4, 2);
        PlaceBall(8, 2, 7);
        PlaceBall(3, 8, 4);
        Points = 25;
        DestroyedLines = 4;
        // The counters were set directly, so the panels must be refreshed before View reads their
        // texts.
        Form1->ShowCounters();
        // Tests count the messages of the command alone, so anything shown during the setup is
        // dropped.
        Messages.clear();
    }
    static TGameView View()
    {
        return {Board, Points, DestroyedLines, PanelText(0), PanelText(1), SpriteCount()};
    }
    std::string SavePath() const { return (Folder / "Save.txt").string(); }
    static void WriteSave(const std::string& Bytes)
    {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // before the next command runs. Binary mode keeps "\r\n" as written.
        std::ofstream("Save.txt", std::ios::binary) << Bytes;
    }
    static std::string ReadSave()
    {
        std::ifstream In("Save.txt", std::ios::binary);
        // Reads raw bytes, spaces and line ends included. A file that cannot be opened gives an
        // empty string, so this alone does not tell a missing file from an empty one.
        return {std::istreambuf_iterator<char>(In), {}};
    }
    // The one message shown, which must be an error report naming the save file.
    ::testing::AssertionResult OneErrorNamingTheFile() const
    {
        // Callers wrap this in ASSERT_TRUE, because they go on to read Messages[0], which exists
        // only if this check passed.
        if (Messages.size() != 1)
            return ::testing::AssertionFailure() << Messages.size() << " messages";
        if (Messages[0].Kind != TestHooks::TMessageKind::Error)
            return ::testing::AssertionFailure() << "not an error: " << Messages[0].Text;
        if (Messages[0].Text.find("\"" + SavePath() + "\"") == std::string::npos)
            return ::testing::AssertionFailure() << "no full path in: " << Messages[0].Text;
        return ::testing::AssertionSuccess();
    }
    void ExpectMessages(const std::vector<std::string>& Texts) const
    {
        // A wrong count leaves this helper before the loop can index past the end, but the calling
        // test goes on after it.
        ASSERT_EQ(Messages.size(), Texts.size());
        for (std::size_t I = 0; I < Texts.size(); ++I) {
            EXPECT_EQ(Messages[I].Kind, TestHooks::TMessageKind::Message);
            EXPECT_EQ(Messages[I].Caption, Application->Title());
            EXPECT_EQ(Messages[I].Text, Texts[I]);
        }
    }
};

TEST_F(SaveLoadTest, saveWritesTheGameConfirmsAndChangesNothing)
{
    EmptyBoard();
    PlaceBall(2, 0, 3);
    Points = 12;
    DestroyedLines = 3;
    Form1->ShowCounters();
    // Taken before the command, so the comparison at the end shows that saving left the board,
    // counters, panels and sprites alone.
    const TGameView Before = View();
    TestDriver::Choose(*Form1->N4);
    ExpectMessages({"Игра сохранена"});
    TMap Expected{};
    Expected[2][0] = 3;
    EXPECT_EQ(ReadSave(), FormatSaveFile(Expected, 12, 3));
    EXPECT_EQ(ReadSave().size(), 166u);
    EXPECT_EQ(View(), Before);
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 2)
        << "Bitmaps and Save.txt, no temporary left";
}

TEST_F(SaveLoadTest, loadBringsBackTheSavedGameAndSavingAgainGivesTheSameBytes)
{
    StartGame();
    const TGameView Saved = View();
    TestDriver::Choose(*Form1->N4);
    const std::string Bytes = ReadSave();
    // Another game meanwhile, with more balls and other counters.
    EmptyBoard();
    // Fills row 6 with colours 1 to 7 and then 1 and 2, nine balls against the four saved, so
    // leftovers of this game would show in the cells and in the sprite count.
    for (int Col = 0; Col < 9; ++Col)
        PlaceBall(Col, 6, Col % 7 + 1);
    Form1->Data(3, 1);
    TestDriver::Choose(*Form1->N5);
    ExpectMessages({"Игра сохранена", "Игра загружена"});
    EXPECT_EQ(View(), Saved);
    EXPECT_EQ(PanelText(0), "Уничтожено линий: 4");
    EXPECT_EQ(PanelText(1), "Очки: 25");
    EXPECT_TRUE(SpritesMatchBoard());
    // Saving once more from the loaded game must give the first file byte for byte, so loading
    // changed nothing that a save records.
    TestDriver::Choose(*Form1->N4);
    EXPECT_EQ(ReadSave(), Bytes);
}

TEST_F(SaveLoadTest, hostileLayoutLoadsLikeThePlainFile)
{
    StartGame();
    const TGameView Saved = View();
    // The text starts with separators, has three bytes in place of each space and goes on after
    // the 83rd number; none of this may change the game that is read.
    std::string Edited = "\r\n\t";
    for (const char Byte : FormatSaveFile(Board, Points, DestroyedLines))
        Edited += Byte == ' ' ? std::string("\t\r\n") : std::string(1, Byte);
    WriteSave(Edited + "\n7 7 7 and more\n");
    EmptyBoard();
    TestDriver::Choose(*Form1->N5);
    ExpectMessages({"Игра загружена"});
    EXPECT_EQ(View(), Saved);
    EXPECT_TRUE(SpritesMatchBoard());
}

TEST_F(SaveLoadTest, emptyFileLoadsAnEmptyBoardWithZeroCounters)
{
    // Starts from four balls and nonzero counters, so the zeros expected below can only come from
    // the load.
    StartGame();
    WriteSave("");
    TestDriver::Choose(*Form1->N5);
    ExpectMessages({"Игра загружена"});
    EXPECT_EQ(View(), (TGameView{TMap{}, 0, 0, "Уничтожено линий: 0", "Очки: 0", 0}));
}

TEST_F(SaveLoadTest, onlyTheCellsLoadTheBoardWithZeroCounters)
{
    StartGame();
    const std::string Bytes = FormatSaveFile(Board, 99, 99);
    // Cells are single digits, so " 99 99" can match only the counters at the end. The game still
    // shows 25 points and 4 lines at this moment, and the load must set both to zero rather than
    // leave them.
    WriteSave(Bytes.substr(0, Bytes.rfind(" 99 99")));
    const TMap Saved = Board;
    EmptyBoard();
    TestDriver::Choose(*Form1->N5);
    ExpectMessages({"Игра загружена"});
    EXPECT_EQ(View(), (TGameView{Saved, 0, 0, "Уничтожено линий: 0", "Очки: 0", 4}));
    EXPECT_TRUE(SpritesMatchBoard());
}

// A loaded board goes in as it stands: the run stays, and no new ball comes, until a move.
TEST_F(SaveLoadTest, loadedRunOfFourStaysUntilTheNextMove)
{
    TMap Saved{};
    for (int Col = 0; Col < 4; ++Col)
        Saved[Col][4] = 2;
    Saved[8][8] = 5;
    WriteSave(FormatSaveFile(Saved, 7, 1));
    TestDriver::Choose(*Form1->N5);
    EXPECT_EQ(Board, Saved);
    EXPECT_EQ(SpriteCount(), 5);
    EXPECT_TRUE(SpritesMatchBoard());
    EXPECT_EQ(Points, 7);
    EXPECT_EQ(DestroyedLines, 1);
    ClickCell(8, 8);
    // Presses and releases at (255, 225), the middle of column 8, row 7 with cells of 30 pixels,
    // which moves the ball chosen before up by one cell, far from the run.
    PressAndRelease(8 * 30 + 15, 7 * 30 + 15, TMouseButton::mbLeft, 8 * 30 + 15, 7 * 30 + 15);
    EXPECT_EQ(Board[8][7], 5);
    for (int Col = 0; Col < 4; ++Col)
        EXPECT_EQ(Board[Col][4], 0) << "column " << Col;
    // Four balls removed raise the points from 7 to 11, and the run counts as one line, from 1 to
    // 2. One ball is left, so 80 of the 81 cells are empty.
    EXPECT_EQ(Points, 11);
    EXPECT_EQ(DestroyedLines, 2);
    EXPECT_EQ(TForm1::EmptyPos(Board), 80) << "a move that removes a run brings no balls";
    EXPECT_TRUE(SpritesMatchBoard());
}

struct TBadSave
{
    const char* Name;
    std::optional<std::string> Bytes; // none: no Save.txt at all
    std::vector<std::string> Said;    // what the report says besides the full path
    // Checked before Bytes when the case is set up; with false here and no Bytes, the test runs
    // without any Save.txt.
    bool Folder = false;              // Save.txt is a folder
};

// GoogleTest finds this by the type's namespace and prints the short name in its output instead of
// the contents, which run to a million digits in one case.
void PrintTo(const TBadSave& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class FailedLoadTest : public SaveLoadTest, public ::testing::WithParamInterface<TBadSave>
{
};

// The other numbers are all 1, valid both as cells and as counters, so Text is the only possible
// reason for a refusal. Position 0 matches nothing and gives a good file of 83 ones, which the
// case of the byte-order mark puts after the mark.
std::string NumberAt(int Position, const std::string& Text)
{
    std::string Bytes;
    for (int I = 1; I <= 83; ++I)
        Bytes += (I == Position ? Text : "1") + (I < 83 ? " " : "");
    return Bytes;
}

TEST_P(FailedLoadTest, reportsOnceWithoutConfirmationAndKeepsTheGameInProgress)
{
    const TBadSave& Case = GetParam();
    StartGame();
    if (Case.Folder)
        fs::create_directory("Save.txt");
    else if (Case.Bytes)
        WriteSave(*Case.Bytes);
    // Taken after the save is prepared and before the load. A load that filled the board while
    // still reading would show here, since the good numbers differ from the game in progress.
    const TGameView Before = View();
    TestDriver::Choose(*Form1->N5);
    ASSERT_TRUE(OneErrorNamingTheFile());
    for (const std::string& Part : Case.Said)
        EXPECT_NE(Messages[0].Text.find(Part), std::string::npos)
            << "\"" << Part << "\" is not in: " << Messages[0].Text;
    EXPECT_EQ(View(), Before);
    EXPECT_TRUE(SpritesMatchBoard());
    // Only the cases with contents have bytes to compare; the failed load must leave that file as
    // it was too.
    if (Case.Bytes) {
        EXPECT_EQ(ReadSave(), *Case.Bytes);
    }
}

// The names become parts of the test names, where GoogleTest allows only letters, digits and
// underscores, so they are written without spaces and must differ from each other.
INSTANTIATE_TEST_SUITE_P(
    SaveLoad, FailedLoadTest,
    ::testing::Values(
        TBadSave{"noFile", std::nullopt, {"Не удаётся открыть файл", "такого файла или папки нет"}},
        TBadSave{"folder", std::nullopt, {"это папка"}, true},
        TBadSave{
            "letterInTheFifthNumber", NumberAt(5, "3a"), {"повреждён", "число 5 из 83", "\"3a\""}},
        TBadSave{"pointsBeyond32Bits",
                 NumberAt(82, "2147483648"),
                 {"число 82 из 83 (очки)", "\"2147483648\"", "32 бита"}},
        TBadSave{"cellValue8", NumberAt(30, "8"), {"число 30 из 83", "\"8\"", "от 0 (пусто) до 7"}},
        TBadSave{"cellValueMinus1", NumberAt(81, "-1"), {"число 81 из 83", "\"-1\""}},
        TBadSave{"badNumberAfterGoodCells", "1 2 3 4 5 6 x", {"число 7 из 83", "\"x\""}},
        // As an editor saves UTF-8 with a mark before the text; the mark is shown.
        TBadSave{"byteOrderMark",
                 "\xEF\xBB\xBF" + NumberAt(0, ""),
                 {"число 1 из 83", "со смещения 0", "\"<U+FEFF>1\""}},
        // A number far longer than any piece the load reads at once.
        TBadSave{"numberOfAMillionDigits",
                 NumberAt(2, std::string(1'000'000, '9')),
                 {"число 2 из 83", "\"9999999999999999…\"", "32 бита"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// How the picture of one colour is made unreadable.
enum class TBrokenPicture
{
    Missing,
    // The file is there and starts with the two letters of a bitmap, but what follows is plain
    // text, so it can be opened and still not be read as a picture.
    NoBitmap
};

void PrintTo(TBrokenPicture Broken, std::ostream* Out)
{
    *Out << (Broken == TBrokenPicture::Missing ? "missing" : "no bitmap");
}

using TColourAndPicture = std::tuple<int, TBrokenPicture>;

// Each parameter pairs a colour from 1 to 7 with one way of breaking its picture, for example
// Bitmaps/3.bmp removed or overwritten.
class PictureOfAColourTest : public SaveLoadTest,
                             public ::testing::WithParamInterface<TColourAndPicture>
{
protected:
    static int Colour() { return std::get<0>(GetParam()); }
    fs::path Picture() const { return Folder / "Bitmaps" / (std::to_string(Colour()) + ".bmp"); }
    void Break() const
    {
        if (std::get<1>(GetParam()) == TBrokenPicture::Missing)
            fs::remove(Picture());
        else
            std::ofstream(Picture(), std::ios::binary) << "BM, and no bitmap after it";
    }
    // One ball of every colour but LeftOut (0: of all seven), down the diagonal.
    static TMap EveryColourBut(int LeftOut)
    {
        // Ball N goes to column N, row N, so no two balls share a colour, a row or a column.
        // Leaving out 3 gives six balls, the sprite count expected below; 0 matches no ball and
        // gives all seven.
        TMap Saved{};
        for (int Ball = 1; Ball <= 7; ++Ball)
            if (Ball != LeftOut)
                Saved[Ball][Ball] = Ball;
        return Saved;
    }
};

// Every picture the saved board needs is read before the game in progress is given up, and only
// those: a colour the save does not hold needs no picture, and an empty save needs none.
TEST_P(PictureOfAColourTest, saveHoldingTheColourIsRefusedWholeAndOthersLoad)
{
    StartGame();
    // Broken only after the game in progress has its balls, and never repaired, so the later loads
    // succeed with the picture still unreadable.
    Break();
    const TGameView Before = View();
    WriteSave(FormatSaveFile(EveryColourBut(0), 5, 6));
    TestDriver::Choose(*Form1->N5);
    // Stops the test when there is no message, since the lines below read Messages[0].
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Kind, TestHooks::TMessageKind::Error);
    EXPECT_NE(Messages[0].Text.find(Utf8FromPath(Picture())), std::string::npos)
        << Messages[0].Text;
    EXPECT_EQ(View(), Before);
    EXPECT_TRUE(SpritesMatchBoard());

    // ExpectMessages compares the whole list, so the error above must go before the next command.
    Messages.clear();
    // The same save without the broken colour loads, which shows that the refusal came from that
    // one ball and not from a check of all the pictures.
    WriteSave(FormatSaveFile(EveryColourBut(Colour()), 7, 8));
    TestDriver::Choose(*Form1->N5);
    ExpectMessages({"Игра загружена"});
    EXPECT_EQ(View(),
              (TGameView{EveryColourBut(Colour()), 7, 8, "Уничтожено линий: 8", "Очки: 7", 6}));
    EXPECT_TRUE(SpritesMatchBoard());

    Messages.clear();
    WriteSave("");
    TestDriver::Choose(*Form1->N5);
    ExpectMessages({"Игра загружена"});
    EXPECT_EQ(View(), (TGameView{TMap{}, 0, 0, "Уничтожено линий: 0", "Очки: 0", 0}));
}

// Range leaves out its upper end, so it gives colours 1 to 7, and with two ways of breaking a
// picture that makes 14 tests, named like Colour3Missing.
INSTANTIATE_TEST_SUITE_P(
    SaveLoad, PictureOfAColourTest,
    ::testing::Combine(::testing::Range(1, 8),
                       ::testing::Values(TBrokenPicture::Missing, TBrokenPicture::NoBitmap)),
    [](const auto& Info) {
        return "Colour" + std::to_string(std::get<0>(Info.param)) +
               (std::get<1>(Info.param) == TBrokenPicture::Missing ? "Missing" : "NoBitmap");
    });

TEST_F(SaveLoadTest, saveOverAFolderReportsAndLeavesTheFolderAsItWas)
{
    StartGame();
    fs::create_directory("Save.txt");
    // A file inside shows whether the folder was emptied or replaced: a check that a folder of
    // that name exists would also pass for a new, empty one.
    std::ofstream("Save.txt/kept", std::ios::binary) << "kept";
    const TGameView Before = View();
    TestDriver::Choose(*Form1->N4);
    ASSERT_TRUE(OneErrorNamingTheFile());
    EXPECT_NE(Messages[0].Text.find("это папка"), std::string::npos) << Messages[0].Text;
    EXPECT_TRUE(fs::is_directory("Save.txt"));
    std::ifstream Kept("Save.txt/kept");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(Kept), {}), "kept");
    EXPECT_EQ(View(), Before);
}

TEST_F(SaveLoadTest, saveOnAFullDiskLeavesTheOldSaveFileByteForByte)
{
    SKIP_WITHOUT_FULL_DISK();
    // The earlier save differs from the game in progress in its cells, counters and length, 169
    // bytes against 166, so even a partly overwritten file would not equal Old.
    TMap Earlier{};
    Earlier[0][8] = 7;
    const std::string Old = FormatSaveFile(Earlier, 1234, 56);
    WriteSave(Old);
    StartGame();
    const TGameView Before = View();
    {
        // The shortage lasts only for this block: it ends with the object, before the file is read
        // back and the command is tried again.
        const TFullDisk Full(40);
        TestDriver::Choose(*Form1->N4);
    }
    ASSERT_TRUE(OneErrorNamingTheFile());
    EXPECT_NE(Messages[0].Text.find("Не удаётся записать файл"), std::string::npos)
        << Messages[0].Text;
    EXPECT_EQ(ReadSave(), Old);
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 2)
        << "Bitmaps and Save.txt, no temporary left";
    EXPECT_EQ(View(), Before);
    // With room on the disk again the same command succeeds.
    TestDriver::Choose(*Form1->N4);
    // The error from the failed attempt is still in the list, so only the last message belongs to
    // this save.
    EXPECT_EQ(Messages.back().Text, "Игра сохранена");
    EXPECT_EQ(ReadSave(), FormatSaveFile(Board, Points, DestroyedLines));
}

} // namespace
