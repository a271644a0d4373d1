// The text of the save file: the bytes written, the reading rules and the damaged numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "savegame/SaveFile.h"

namespace {

// Both limits are values a counter must carry through a save unchanged; their neighbours
// 2147483648 and -2147483649, which no std::int32_t can hold, appear further down only as text
// that must be refused.
constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();

// Every colour and empty cells, laid out so that a swap of rows and columns changes the text.
TMap VariedBoard()
{
    // The weights 3 and 5 differ, so column 1, row 0 holds 3 while column 0, row 1 holds 5, and
    // swapped indexes show at once. The remainder by 8 keeps each cell within 0 to 7, the values
    // the reader accepts.
    TMap Board{};
    for (int Col = 0; Col < 9; ++Col)
        for (int Row = 0; Row < 9; ++Row)
            Board[Col][Row] = (Col * 3 + Row * 5 + Col * Row) % 8;
    return Board;
}

// Cuts at each single space and nowhere else, so two spaces in a row give an empty string and a
// tab stays inside its number. A space at the very end adds nothing: "0 1 " gives two strings,
// which is why the layout test also counts the spaces.
std::vector<std::string> Split(const std::string& Bytes)
{
    std::vector<std::string> Numbers;
    std::istringstream In(Bytes);
    for (std::string Number; std::getline(In, Number, ' ');)
        Numbers.push_back(Number);
    return Numbers;
}

// The file of an empty board with zero counters whose number at Position (1 .. 83) is Text.
std::string WithNumber(int Position, const std::string& Text)
{
    // Starting from zeros keeps each untouched number one byte long, so the number at Position
    // starts at byte 2 * (Position - 1). The tests that check offsets rely on this.
    std::vector<std::string> Numbers = Split(FormatSaveFile(TMap{}, 0, 0));
    // Positions count from 1 and indexes from 0. With at(), a Position of 0 or 84 throws instead
    // of writing outside the vector.
    Numbers.at(static_cast<std::size_t>(Position - 1)) = Text;
    std::string Bytes;
    for (const std::string& Number : Numbers)
        Bytes += (Bytes.empty() ? "" : " ") + Number;
    return Bytes;
}

TEST(SaveFileFormat, exampleBoardIsExactly166Bytes)
{
    TMap Board{};
    // The first index is the column, so this ball is the third number of the first row, after two
    // zeros.
    Board[2][0] = 3;
    std::string Expected = "0 0 3 ";
    // Three cells are written already, and 78 more make 81. Each cell takes two bytes with its
    // space, so the cells fill 162 bytes and "12 3" brings the total to 166.
    for (int I = 0; I < 78; ++I)
        Expected += "0 ";
    Expected += "12 3";
    const std::string Bytes = FormatSaveFile(Board, 12, 3);
    EXPECT_EQ(Bytes, Expected);
    EXPECT_EQ(Bytes.size(), 166u);
}

TEST(SaveFileFormat, cellsGoRowByRowThenPointsThenLinesOneSpaceApartOnOneLine)
{
    const TMap Board = VariedBoard();
    const std::string Bytes = FormatSaveFile(Board, 40, 9);
    const std::vector<std::string> Numbers = Split(Bytes);
    // The checks below index up to 82 without a bounds check, so a wrong count has to end the test
    // here.
    ASSERT_EQ(Numbers.size(), 83u);
    // The index Row * 9 + Col runs through a whole row before the next: column 1, row 0 is number
    // 1, and column 0, row 1 is number 9.
    for (int Row = 0; Row < 9; ++Row)
        for (int Col = 0; Col < 9; ++Col)
            EXPECT_EQ(Numbers[static_cast<std::size_t>(Row * 9 + Col)],
                      std::to_string(Board[Col][Row]))
                << "column " << Col << ", row " << Row;
    EXPECT_EQ(Numbers[81], "40");
    EXPECT_EQ(Numbers[82], "9");
    // 83 numbers with one space between neighbours need exactly 82 spaces, so a doubled or
    // trailing space is caught here.
    EXPECT_EQ(std::count(Bytes.begin(), Bytes.end(), ' '), 82);
    EXPECT_EQ(Bytes.find_first_of("\r\n\t"), std::string::npos);
    EXPECT_NE(Bytes.back(), ' ');
}

TEST(SaveFileFormat, countersHaveTheirShortestDecimalForm)
{
    // Min32 has its own case because its magnitude, 2147483648, does not fit in a positive 32-bit
    // number, so a writer that negates first and then prints digits would fail on it.
    const struct
    {
        std::int32_t Value;
        const char* Text;
    } Cases[] = {{0, "0"}, {10, "10"}, {-1, "-1"}, {Max32, "2147483647"}, {Min32, "-2147483648"}};
    for (const auto& Case : Cases) {
        const std::vector<std::string> Numbers =
            Split(FormatSaveFile(TMap{}, Case.Value, Case.Value));
        // The same value goes into both counters, so the points at index 81 and the lines at index
        // 82 are each checked over the full range.
        EXPECT_EQ(Numbers.at(81), Case.Text);
        EXPECT_EQ(Numbers.at(82), Case.Text);
    }
}

TEST(SaveFileRoundTrip, saveLoadSaveGivesIdenticalBytes)
{
    // The two counters differ in all pairs but the first, so a reader that swaps them is noticed.
    const std::pair<std::int32_t, std::int32_t> Counters[] = {
        {0, 0}, {12, 3}, {Max32, Min32}, {-7, 100000}};
    for (const auto& [Points, Lines] : Counters) {
        const std::string Bytes = FormatSaveFile(VariedBoard(), Points, Lines);
        const TSavedGame Saved = ParseSaveFile(Bytes);
        EXPECT_EQ(Saved.Board, VariedBoard());
        EXPECT_EQ(Saved.Points, Points);
        EXPECT_EQ(Saved.DestroyedLines, Lines);
        // Comparing the bytes as well as the fields shows that nothing of the file is lost between
        // reading and writing again.
        EXPECT_EQ(FormatSaveFile(Saved.Board, Saved.Points, Saved.DestroyedLines), Bytes);
    }
}

TEST(SaveFileReading, anyByteFrom0To32SeparatesNumbers)
{
    // The text is written with plain spaces first; the loop below then replaces each of them, so
    // the numbers stay the same and only the separators change.
    const std::string Plain = FormatSaveFile(VariedBoard(), 40, 9);
    const TSavedGame Expected{VariedBoard(), 40, 9};
    // Each byte of 0 to 32 alone, up to the space itself, then runs of several.
    std::vector<std::string> Separators;
    // The constructor with a count is needed for byte 0: a string built from a C string would stop
    // at that byte and come out empty, and the numbers would run together.
    for (int Byte = 0; Byte <= 32; ++Byte)
        Separators.emplace_back(1, static_cast<char>(Byte));
    for (const char* Run : {"\r\n", "   ", "\x0B\x0C", "\t \r\n\x01"})
        Separators.emplace_back(Run);
    for (const std::string& Separator : Separators) {
        // The separator also goes before the first number and after the last, where it must not
        // count as an extra number or shift the cells.
        std::string Text = Separator;
        for (const char Byte : Plain)
            Text += Byte == ' ' ? Separator : std::string(1, Byte);
        Text += Separator;
        EXPECT_EQ(ParseSaveFile(Text), Expected)
            << "separated by " << testing::PrintToString(Separator);
    }
}

TEST(SaveFileReading, whateverFollowsThe83rdNumberIsNotRead)
{
    const std::string Plain = FormatSaveFile(VariedBoard(), 40, 9);
    const TSavedGame Expected{VariedBoard(), 40, 9};
    // Each tail starts with a separator, because a digit straight after the final 9 would belong
    // to the 83rd number. The last tail holds a value beyond 32 bits and a word, both of which
    // would be refused if they were read.
    for (const char* Tail : {" 5", " 1 2 3 4", "\nnot numbers at all", " 2147483648 -x"})
        EXPECT_EQ(ParseSaveFile(Plain + Tail), Expected) << Tail;
}

TEST(SaveFileReading, numbersPastTheEndReadAsZero)
{
    const std::string Plain = FormatSaveFile(VariedBoard(), 40, 9);
    // Searching from the end finds the counters and cuts them off together with the space before
    // them, so the text ends right after the last cell.
    const std::string OnlyCells = Plain.substr(0, Plain.rfind(" 40 9"));
    // Numbers fill the board along row 0 first, so "1 2 3 4 5" lands in columns 0 to 4 of that row
    // and the other cells stay empty.
    TMap FirstFive{};
    for (int Col = 0; Col < 5; ++Col)
        FirstFive[Col][0] = Col + 1;
    const struct
    {
        const char* Name;
        std::string Text;
        TSavedGame Expected;
    } Cases[] = {
        {"empty", "", {}},
        {"only separators", " \t\r\n", {}},
        {"only the 81 cells", OnlyCells, {VariedBoard(), 0, 0}},
        {"cells and points", OnlyCells + " 40", {VariedBoard(), 40, 0}},
        {"five numbers", "1 2 3 4 5\n", {FirstFive, 0, 0}},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ParseSaveFile(Case.Text), Case.Expected) << Case.Name;
}

TEST(SaveFileReading, signsAndLeadingZerosAreAccepted)
{
    // The value decides, not the length: "00002147483647" has fourteen digits and still fits, so
    // leading zeros must not count towards the 32-bit limit.
    const struct
    {
        int Position;
        const char* Text;
        std::int32_t Value;
    } Cases[] = {{1, "+7", 7},
                 {2, "-0", 0},
                 {3, "007", 7},
                 {82, "-2147483648", Min32},
                 {82, "+2147483647", Max32},
                 {83, "00002147483647", Max32},
                 {83, "-1", -1}};
    for (const auto& Case : Cases) {
        const TSavedGame Saved = ParseSaveFile(WithNumber(Case.Position, Case.Text));
        // Positions 82 and 83 are the counters. Any other position is looked up in row 0, which
        // holds only for positions 1 to 9, so a case for a later cell would need the row worked
        // out as well.
        const std::int32_t Read = Case.Position == 82   ? Saved.Points
                                  : Case.Position == 83 ? Saved.DestroyedLines
                                                        : Saved.Board[Case.Position - 1][0];
        EXPECT_EQ(Read, Case.Value) << Case.Text;
    }
}

struct TBadNumber
{
    // Names the case in a failure, since several of the texts look alike on the screen.
    const char* Name;
    int Position;
    // Raw bytes put into the file in place of the number; Shown is what the report makes of them,
    // with bytes escaped or the end cut.
    std::string Text;
    std::string Where; // what the number stands for, as the report names it
    std::string Shown;
    // The reason that closes the checked part of the message, one of the three constants below.
    std::string Why;
};

// These texts are compared with the report word for word. The test of invisible characters repeats
// the beginning of this one as a literal, so a new wording has to change there too.
const std::string NotInteger = "не целое десятичное число";
const std::string Beyond32Bits = "не умещается в 32 бита";
const std::string NotACell = "в клетке может быть только число от 0 (пусто) до 7";

TEST(SaveFileReading, badNumberIsReportedWithItsPositionOffsetTextAndReason)
{
    // The place follows from the position: 40 is index 39 = 4 * 9 + 3, so column 3, row 4. A
    // letter outweighs the range: "99999999999x" is reported as no integer although its digits
    // alone pass 32 bits. The byte 0x80 and the 5 after it are separate literals, because a
    // hexadecimal escape takes in each hexadecimal digit that follows it.
    const TBadNumber Cases[] = {
        {"digit and letter", 5, "3a", "столбец 4, строка 0", "3a", NotInteger},
        {"Cyrillic letter", 6, "3а", "столбец 5, строка 0", "3а", NotInteger},
        {"sign alone", 2, "+", "столбец 1, строка 0", "+", NotInteger},
        {"minus alone", 3, "-", "столбец 2, строка 0", "-", NotInteger},
        {"sign inside", 4, "1-2", "столбец 3, строка 0", "1-2", NotInteger},
        {"hexadecimal", 7, "0x1F", "столбец 6, строка 0", "0x1F", NotInteger},
        {"byte from 128 up", 8,
         "\x80"
         "5",
         "столбец 7, строка 0", "\\x805", NotInteger},
        {"delete byte", 9, "5\x7F", "столбец 8, строка 0", "5\\x7F", NotInteger},
        // The first byte past the separators: "3!5" read as two numbers would shift every cell
        // after it.
        {"exclamation mark between digits", 11, "3!5", "столбец 1, строка 1", "3!5", NotInteger},
        {"exclamation mark alone", 12, "!", "столбец 2, строка 1", "!", NotInteger},
        {"many digits, then a letter", 1, "99999999999x", "столбец 0, строка 0", "99999999999x",
         NotInteger},
        {"points beyond 32 bits", 82, "2147483648", "очки", "2147483648", Beyond32Bits},
        {"lines below 32 bits", 83, "-2147483649", "уничтожено линий", "-2147483649", Beyond32Bits},
        {"twenty digits", 82, "99999999999999999999", "очки", "9999999999999999…", Beyond32Bits},
        {"cell value 8", 10, "8", "столбец 0, строка 1", "8", NotACell},
        {"cell value -1", 81, "-1", "столбец 8, строка 8", "-1", NotACell},
        {"cell value of 32 bits", 40, "2147483647", "столбец 3, строка 4", "2147483647", NotACell},
    };
    for (const TBadNumber& Case : Cases) {
        // Every number before it is "0 ", two bytes.
        const std::size_t Offset = 2 * static_cast<std::size_t>(Case.Position - 1);
        try {
            ParseSaveFile(WithNumber(Case.Position, Case.Text));
            // Reached only when no exception came. Without it, a reader that accepts the bad
            // number would let the case pass unnoticed.
            ADD_FAILURE() << Case.Name << " was read";
        } catch (const ESaveFileError& E) {
            EXPECT_EQ(E.Position(), Case.Position) << Case.Name;
            EXPECT_EQ(E.Offset(), Offset) << Case.Name;
            const std::string Expected = "число " + std::to_string(Case.Position) + " из 83 (" +
                                         Case.Where + ") со смещения " + std::to_string(Offset) +
                                         ": \"" + Case.Shown + "\" — " + Case.Why;
            // Only the beginning is compared, so the report may go on after the reason without
            // breaking this test.
            EXPECT_EQ(E.Message().substr(0, Expected.size()), Expected) << Case.Name;
        }
    }
}

TEST(SaveFileReading, damagedFileIsAConversionErrorOfThePlatform)
{
    // EXPECT_THROW accepts derived types as well, so code that catches only EConvertError also
    // gets the refusals the other tests catch as ESaveFileError.
    EXPECT_THROW(ParseSaveFile("1 2 x"), EConvertError);
}

TEST(SaveFileReading, readingStopsAtTheFirstBadNumber)
{
    try {
        // Position counts numbers while Offset counts bytes: the x is the third number, yet it
        // starts at byte 6, after "1", a tab, "2", two line ends and a space. The y further on is
        // bad too and must not be the one reported.
        ParseSaveFile("1\t2\n\n x 9 y");
        ADD_FAILURE() << "read";
    } catch (const ESaveFileError& E) {
        EXPECT_EQ(E.Position(), 3);
        EXPECT_EQ(E.Offset(), 6u);
    }
}

TEST(SaveFileReading, longNumberIsCutShortInTheReport)
{
    const std::string Long = std::string(1'000'000, '1') + "a";
    try {
        // The leading space moves the number to byte 1, so the offset must be that of the number
        // and not of the data.
        ParseSaveFile(" " + Long);
        ADD_FAILURE() << "read";
    } catch (const ESaveFileError& E) {
        EXPECT_EQ(E.Offset(), 1u);
        EXPECT_NE(E.Message().find("\"" + std::string(16, '1') + "…\""), std::string::npos)
            << E.Message();
        // The limit is in bytes and keeps the message short although the number itself has a
        // million and one characters.
        EXPECT_LT(E.Message().size(), 200u);
    }
}

// A report shows what the player cannot see: a byte-order mark that an editor put before the
// first number, a no-break space inside a number, and the other characters that draw nothing.
TEST(SaveFileReading, invisibleCharactersAreShownByTheirCode)
{
    // Offset is where the refused number starts, not where the invisible character stands: the
    // no-break space is at byte 3, but its number begins at 2. None of these characters separates
    // numbers, so the mark EF BB BF joins the first 0 and the quote is "<U+FEFF>0".
    const struct
    {
        const char* Name;
        std::string Bytes;
        std::size_t Offset;
        std::string Shown;
    } Cases[] = {
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "0 0",
         0, "<U+FEFF>0"},
        {"no-break space",
         "0 1\xC2\xA0"
         "2",
         2, "1<U+00A0>2"},
        {"zero-width space", "0 0 0\xE2\x80\x8B", 4, "0<U+200B>"},
        {"right-to-left mark",
         "\xE2\x80\x8F"
         "5",
         0, "<U+200F>5"},
        {"control of 128 to 159",
         "\xC2\x85"
         "1",
         0, "<U+0085>1"},
        {"ideographic space", "1\xE3\x80\x80", 0, "1<U+3000>"},
        {"tag character",
         "\xF3\xA0\x80\x81"
         "1",
         0, "<U+E0001>1"},
        // Visible letters of any script stay as they are.
        {"Cyrillic and a sign", "\xD0\x81\xE2\x84\x96", 0, "Ё№"},
    };
    for (const auto& Case : Cases) {
        try {
            ParseSaveFile(Case.Bytes);
            ADD_FAILURE() << Case.Name << " was read";
        } catch (const ESaveFileError& E) {
            EXPECT_EQ(E.Offset(), Case.Offset) << Case.Name;
            // The quotation marks on both sides are part of the search, so the whole quote has to
            // match; extra characters before or after the expected text fail the case.
            EXPECT_NE(E.Message().find(": \"" + Case.Shown + "\" — не целое"), std::string::npos)
                << Case.Name << ": " << E.Message();
        }
    }
}

// What the report quotes of the number it refuses; "read" when the data was read.
std::string QuoteOf(const std::string& Number)
{
    try {
        ParseSaveFile(Number);
        return "read";
    } catch (const ESaveFileError& E) {
        const std::string& Message = E.Message();
        // The first opening mark and the last closing one bound the quote, so a quotation mark
        // inside the number itself would not cut it short.
        const std::size_t Start = Message.find(": \"");
        const std::size_t End = Message.rfind("\" — ");
        // The opening mark takes three bytes. If the only quotation mark found served as both
        // ends, End would be Start + 2 and the length below would wrap round to a huge number.
        if (Start == std::string::npos || End == std::string::npos || End < Start + 3)
            return "no quote in: " + Message;
        return Message.substr(Start + 3, End - Start - 3);
    }
}

// A message box given bytes that are no UTF-8 draws them as it likes, or not at all; each such
// byte is shown by its value. Each case stands on one side of a boundary of the encoding, with
// the well-formed character on the other side shown as it is.
TEST(SaveFileReading, malformedUtf8IsShownByteByByteAndWellFormedNeighboursAsTheyAre)
{
    // For example, ED A0 80 would decode to D800, a surrogate, and F4 90 80 80 to 110000, past the
    // last code point; UTF-8 allows neither, so each byte is escaped. In the cases with a broken
    // lead, the A is written as \x41 because a plain A would be read as another digit of the
    // escape before it. It must show as itself, not be swallowed by the lead.
    const struct
    {
        const char* Name;
        std::string Bytes;
        std::string Shown;
    } Cases[] = {
        {"last ASCII character before delete", "~", "~"},
        {"continuation byte alone", "\x80", "\\x80"},
        {"last continuation byte alone", "\xBF", "\\xBF"},
        {"overlong two bytes of U+0000", "\xC0\x80", "\\xC0\\x80"},
        {"overlong two bytes of U+007F", "\xC1\xBF", "\\xC1\\xBF"},
        {"first two-byte character, U+0080, which draws nothing", "\xC2\x80", "<U+0080>"},
        {"first visible two-byte character, U+00A1", "\xC2\xA1", "\xC2\xA1"},
        {"last two-byte character, U+07FF", "\xDF\xBF", "\xDF\xBF"},
        {"overlong three bytes of U+07FF", "\xE0\x9F\xBF", "\\xE0\\x9F\\xBF"},
        {"first three-byte character, U+0800", "\xE0\xA0\x80", "\xE0\xA0\x80"},
        {"last character before the surrogates, U+D7FF", "\xED\x9F\xBF", "\xED\x9F\xBF"},
        {"first surrogate, U+D800", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"last surrogate, U+DFFF", "\xED\xBF\xBF", "\\xED\\xBF\\xBF"},
        {"first character after the surrogates, U+E000", "\xEE\x80\x80", "\xEE\x80\x80"},
        {"last three-byte character, U+FFFD", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
        {"third byte past the continuations", "\xEF\xBF\xC0", "\\xEF\\xBF\\xC0"},
        {"overlong four bytes of U+FFFF", "\xF0\x8F\xBF\xBF", "\\xF0\\x8F\\xBF\\xBF"},
        {"first four-byte character, U+10000", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
        {"last code point, U+10FFFF", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"first beyond the last code point, U+110000", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"lead byte F5", "\xF5\x80\x80\x80", "\\xF5\\x80\\x80\\x80"},
        {"lead byte F8 of five bytes", "\xF8\x88\x80\x80\x80", "\\xF8\\x88\\x80\\x80\\x80"},
        {"byte FF", "\xFF", "\\xFF"},
        {"two-byte lead before ASCII", "\xC3\x41", "\\xC3A"},
        {"three-byte lead and one continuation before ASCII", "\xE2\x82\x41", "\\xE2\\x82A"},
        {"four-byte lead and two continuations before ASCII", "\xF0\x9F\x98\x41",
         "\\xF0\\x9F\\x98A"},
        {"character cut short by the end", "\xE2\x82", "\\xE2\\x82"},
        {"four-byte character cut short by the end", "\xF0\x9F\x98", "\\xF0\\x9F\\x98"},
    };
    // The digit in front makes each case a number that starts well and turns bad, and it must come
    // back unchanged before the bytes in question.
    for (const auto& Case : Cases)
        EXPECT_EQ(QuoteOf("1" + Case.Bytes), "1" + Case.Shown) << Case.Name;
}

// A quote holds up to sixteen characters, whatever their size, escapes and codes counting as
// one each; the mark of a cut follows only a number that goes on beyond them.
TEST(SaveFileReading, quoteHoldsSixteenCharactersAndMarksOnlyWhatItLeavesOut)
{
    // Repeats a whole string, since the count constructor of std::string repeats one byte only and
    // most characters here take two to four.
    const auto Times = [](int Count, const std::string& Text) {
        std::string Result;
        for (int I = 0; I < Count; ++I)
            Result += Text;
        return Result;
    };
    const std::string Smile = "\xF0\x9F\x98\x80";
    // The limit counts characters of the number, not of the report: sixteen zero-width spaces fill
    // 128 characters as "<U+200B>" and still get no mark. Sixteen digits and a letter make
    // seventeen, so the letter gives way to the mark, although it is the reason for the refusal.
    const struct
    {
        const char* Name;
        std::string Number;
        std::string Shown;
    } Cases[] = {
        {"fifteen letters", Times(15, "x"), Times(15, "x")},
        {"sixteen letters", Times(16, "x"), Times(16, "x")},
        {"seventeen letters", Times(17, "x"), Times(16, "x") + "…"},
        {"sixteen two-byte letters", Times(16, "ж"), Times(16, "ж")},
        {"seventeen two-byte letters", Times(17, "ж"), Times(16, "ж") + "…"},
        {"sixteen four-byte characters", Times(16, Smile), Times(16, Smile)},
        {"seventeen four-byte characters, all the bytes kept", Times(17, Smile),
         Times(16, Smile) + "…"},
        {"forty four-byte characters", Times(40, Smile), Times(16, Smile) + "…"},
        {"sixteen bytes that are no UTF-8", Times(16, "\xFF"), Times(16, "\\xFF")},
        {"seventeen bytes that are no UTF-8", Times(17, "\xFF"), Times(16, "\\xFF") + "…"},
        {"sixteen characters that draw nothing", Times(16, "\xE2\x80\x8B"), Times(16, "<U+200B>")},
        {"seventeen characters that draw nothing", Times(17, "\xE2\x80\x8B"),
         Times(16, "<U+200B>") + "…"},
        {"fifteen digits and a letter", Times(15, "1") + "x", Times(15, "1") + "x"},
        {"sixteen digits and a letter", Times(16, "1") + "x", Times(16, "1") + "…"},
        {"sixteen digits beyond 32 bits", Times(16, "9"), Times(16, "9")},
        {"seventeen digits beyond 32 bits", Times(17, "9"), Times(16, "9") + "…"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(QuoteOf(Case.Number), Case.Shown) << Case.Name;
}

// What the reader makes of data, refusal included, to compare two readings.
std::string Outcome(const std::function<TSavedGame()>& Read)
{
    try {
        // A game that was read comes back as its file text, which begins with a digit or a minus,
        // so it can never equal a text beginning with "refused". Any other exception passes
        // through and fails the test.
        const TSavedGame Saved = Read();
        return FormatSaveFile(Saved.Board, Saved.Points, Saved.DestroyedLines);
    } catch (const ESaveFileError& E) {
        return "refused at " + std::to_string(E.Position()) + ", " + std::to_string(E.Offset()) +
               ": " + E.Message();
    }
}

// The load reads the file in pieces; wherever they are cut, within a number, a character or a
// run of separators, it reads what the whole data reads.
TEST(SaveFileReading, dataInPiecesReadsAsTheWhole)
{
    const std::string Plain = FormatSaveFile(VariedBoard(), 40, 9);
    // Long enough that with small pieces the number spans many of them, so the reader has to carry
    // its state from one call to the next.
    const std::string Long(200, '7');
    const std::string Files[] = {
        Plain,
        "\t\t1  2\r\n3" + std::string(300, ' ') + "4",
        Plain + " 12 trailing words",
        WithNumber(82, "+" + std::string(100, '0') + "2147483647"),
        WithNumber(83, Long),
        WithNumber(5, Long + "x"),
        WithNumber(5, std::string(30, 'x') + "\xD0\x81\xE2\x80\x8B\xF0\x9F\x98\x80" +
                          std::string(60, 'y')),
        "\xEF\xBB\xBF" + Plain,
        WithNumber(9, "8"),
        "",
    };
    for (const std::string& File : Files) {
        // The whole data in one call is the measure, so this test checks only that cutting makes
        // no difference; the tests above check what the result should be.
        const std::string Whole = Outcome([&] { return ParseSaveFile(File); });
        // Sizes go one by one to 80 and then in steps of 37. For the plain file of 166 bytes that
        // means 1 to 80, 117 and 154. The bound of size + 1 gives the empty file one round, in
        // which Finish is called without any Take.
        for (std::size_t Size = 1; Size <= File.size() + 1; Size += Size < 80 ? 1 : 37) {
            const std::string InPieces = Outcome([&] {
                TSaveFileReader Reader;
                for (std::size_t At = 0; At < File.size(); At += Size)
                    if (!Reader.Take(std::string_view(File).substr(At, Size)))
                        break;
                // The last number may have no separator after it, so only Finish can tell that it
                // is complete; a refusal can therefore come from here as well as from Take.
                return Reader.Finish();
            });
            ASSERT_EQ(InPieces, Whole) << "pieces of " << Size << " bytes of "
                                       << testing::PrintToString(File.substr(0, 40));
        }
    }
}

// Once the 83rd number has ended the reader wants no more, so the load reads no further.
TEST(SaveFileReading, readerWantsNothingAfterThe83rdNumber)
{
    const std::string Plain = FormatSaveFile(VariedBoard(), 40, 9);
    TSaveFileReader Reader;
    // All 83 numbers are in, but the last one, 9, could still go on with a digit in the next
    // piece, so the reader has to ask for more.
    EXPECT_TRUE(Reader.Take(Plain));
    // The space ends the 83rd number. From here on the answer stays false, and the x that follows
    // neither raises an error nor changes the result.
    EXPECT_FALSE(Reader.Take(" "));
    EXPECT_FALSE(Reader.Take("x"));
    EXPECT_EQ(Reader.Finish(), (TSavedGame{VariedBoard(), 40, 9}));
}

} // namespace
