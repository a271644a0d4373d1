// The save file reader and writer under libFuzzer, both ways. Bytes read as a file: never a
// crash, and what the reader makes of them, whole or in pieces, is what a plain reading by the
// file's rules makes of them, a refusal with its number, offset, place on the board and reason
// included. Bytes decoded as a game: written out, it is exactly the file's form, and read back,
// it is the same game.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "savegame/SaveFile.h"

namespace {

void Check(bool Holds)
{
    if (!Holds)
        std::abort();
}

// What the file's rules make of some bytes, read as plainly as they are told and apart from the
// reader under test: the 83 numbers, or the first one that fails: its position (1 .. 83), the
// offset of its first byte, its text and why.
enum class TWhy
{
    None,
    NotInteger,
    Beyond32Bits,
    NotACell
};

struct TPlainReading
{
    int FailedAt = 0; // 0: every number read
    std::size_t Offset = 0;
    std::string Word;
    TWhy Why = TWhy::None;
    std::int64_t Numbers[SaveFileNumbers] = {};
};

bool IsBlank(char Byte)
{
    return static_cast<unsigned char>(Byte) <= 32;
}

TPlainReading ReadPlainly(std::string_view Bytes)
{
    TPlainReading Result;
    std::size_t At = 0;
    for (int Index = 0; Index < SaveFileNumbers; ++Index) {
        while (At < Bytes.size() && IsBlank(Bytes[At]))
            ++At;
        const std::size_t Start = At;
        std::string Word;
        while (At < Bytes.size() && !IsBlank(Bytes[At]))
            Word += Bytes[At++];
        // A number asked for past the end reads as 0, and so do all after it.
        if (Word.empty())
            return Result;
        const bool Signed = Word[0] == '+' || Word[0] == '-';
        std::string Digits = Word.substr(Signed ? 1 : 0);
        TWhy Why = TWhy::None;
        if (Digits.empty() ||
            !std::all_of(Digits.begin(), Digits.end(), [](char C) { return C >= '0' && C <= '9'; }))
            Why = TWhy::NotInteger;
        // Leading zeros add nothing to the value; more than ten digits are beyond 32 bits.
        Digits.erase(0, std::min(Digits.find_first_not_of('0'), Digits.size()));
        if (Why == TWhy::None && Digits.size() > 10)
            Why = TWhy::Beyond32Bits;
        std::int64_t Value = Why == TWhy::None && !Digits.empty() ? std::stoll(Digits) : 0;
        if (Word[0] == '-')
            Value = -Value;
        if (Why == TWhy::None && (Value < std::numeric_limits<std::int32_t>::min() ||
                                  Value > std::numeric_limits<std::int32_t>::max()))
            Why = TWhy::Beyond32Bits;
        // The game adds a rule of its own: a cell is empty or holds one of the colours.
        if (Why == TWhy::None && Index < SaveFileCells && (Value < 0 || Value > ColourCount))
            Why = TWhy::NotACell;
        if (Why != TWhy::None) {
            Result.FailedAt = Index + 1;
            Result.Offset = Start;
            Result.Word = Word;
            Result.Why = Why;
            return Result;
        }
        Result.Numbers[Index] = Value;
    }
    return Result;
}

bool StartsWith(const std::string& Text, const std::string& Start)
{
    return Text.compare(0, Start.size(), Start) == 0;
}

bool EndsWith(const std::string& Text, const std::string& End)
{
    return Text.size() >= End.size() &&
           Text.compare(Text.size() - End.size(), End.size(), End) == 0;
}

// The report of a refused number, as the plain reading has it: the number, what it stands for
// (a cell by its column and row, counted from 0), the offset and, at the end, the reason. Between
// them the quoted text, which for plain printable characters is the word itself, cut after 16.
void CheckReport(const TPlainReading& Plain, const std::string& Message)
{
    const int Cell = Plain.FailedAt - 1;
    const std::string What = Plain.FailedAt <= SaveFileCells
                                 ? "столбец " + std::to_string(Cell % BoardSize) + ", строка " +
                                       std::to_string(Cell / BoardSize)
                             : Plain.FailedAt == SaveFileCells + 1 ? "очки"
                                                                   : "уничтожено линий";
    const std::string Start = "число " + std::to_string(Plain.FailedAt) + " из 83 (" + What +
                              ") со смещения " + std::to_string(Plain.Offset) + ": \"";
    std::string Why;
    switch (Plain.Why) {
    case TWhy::NotInteger:
        Why = "не целое десятичное число";
        break;
    case TWhy::Beyond32Bits:
        Why = "не умещается в 32 бита: число должно быть от -2147483648 до 2147483647";
        break;
    case TWhy::NotACell:
        Why = "в клетке может быть только число от 0 (пусто) до 7";
        break;
    case TWhy::None:
        break;
    }
    const std::string End = "\" — " + Why;
    Check(StartsWith(Message, Start));
    Check(EndsWith(Message, End));
    Check(Message.size() >= Start.size() + End.size());
    const std::string Quoted =
        Message.substr(Start.size(), Message.size() - Start.size() - End.size());
    const bool Printable =
        std::all_of(Plain.Word.begin(), Plain.Word.end(), [](char C) { return C > 32 && C < 127; });
    if (Printable)
        Check(Quoted == (Plain.Word.size() <= 16 ? Plain.Word : Plain.Word.substr(0, 16) + "…"));
    // However long the number, the report quotes only its start.
    Check(Quoted.size() <= 16 * 9 + 3);
}

// The file's form, built apart from the writer: the 81 cells row by row, then the points and the
// lines, each in its shortest decimal form and followed by one space, the last by nothing.
std::string ExpectedFile(const TSavedGame& Game)
{
    std::vector<std::int32_t> Values;
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col)
            Values.push_back(Game.Board[Col][Row]);
    Values.push_back(Game.Points);
    Values.push_back(Game.DestroyedLines);
    std::string Text;
    for (std::size_t I = 0; I < Values.size(); ++I)
        Text += (I == 0 ? "" : " ") + std::to_string(Values[I]);
    return Text;
}

void CheckWritten(const TSavedGame& Game)
{
    const std::string Written = FormatSaveFile(Game.Board, Game.Points, Game.DestroyedLines);
    Check(Written == ExpectedFile(Game));
    Check(std::count(Written.begin(), Written.end(), ' ') == SaveFileNumbers - 1);
    Check(Written.find("  ") == std::string::npos && Written.back() != ' ');
    Check(ParseSaveFile(Written) == Game);
}

// What the reader makes of the bytes, in one piece or in pieces of Size bytes: the game written
// out, or the refusal.
std::string Outcome(std::string_view Bytes, std::size_t Size)
{
    try {
        TSaveFileReader Reader;
        for (std::size_t At = 0; At < Bytes.size(); At += Size)
            if (!Reader.Take(Bytes.substr(At, Size)))
                break;
        const TSavedGame Saved = Reader.Finish();
        return FormatSaveFile(Saved.Board, Saved.Points, Saved.DestroyedLines);
    } catch (const ESaveFileError& E) {
        return std::to_string(E.Position()) + " " + std::to_string(E.Offset()) + " " + E.Message();
    }
}

void CheckAgainstPlainReading(std::string_view Bytes)
{
    const TPlainReading Plain = ReadPlainly(Bytes);
    // The load reads the file in pieces; any cut gives what the whole gives.
    const std::string Whole = Outcome(Bytes, Bytes.size() + 1);
    Check(Outcome(Bytes, 1) == Whole);
    if (!Bytes.empty())
        Check(Outcome(Bytes, static_cast<unsigned char>(Bytes[0]) % 61 + 2) == Whole);
    TSavedGame Saved;
    try {
        Saved = ParseSaveFile(Bytes);
    } catch (const ESaveFileError& E) {
        Check(E.Position() == Plain.FailedAt);
        Check(E.Offset() == Plain.Offset);
        CheckReport(Plain, E.Message());
        return;
    }
    Check(Plain.FailedAt == 0);
    for (int Cell = 0; Cell < SaveFileCells; ++Cell)
        Check(Saved.Board[Cell % BoardSize][Cell / BoardSize] == Plain.Numbers[Cell]);
    Check(Saved.Points == Plain.Numbers[SaveFileCells]);
    Check(Saved.DestroyedLines == Plain.Numbers[SaveFileCells + 1]);
    CheckWritten(Saved);
}

// Bytes taken as a game: a byte for each cell (its value modulo 8), then for each counter a byte
// that picks a value at the edges of its range or four bytes of any value, either sign. Missing
// bytes count as 0.
TSavedGame DecodeGame(std::string_view Bytes)
{
    std::size_t At = 0;
    const auto Next = [&]() -> std::uint8_t {
        return At < Bytes.size() ? static_cast<std::uint8_t>(Bytes[At++]) : 0;
    };
    TSavedGame Game;
    for (int Cell = 0; Cell < SaveFileCells; ++Cell)
        Game.Board[Cell % BoardSize][Cell / BoardSize] = Next() % (ColourCount + 1);
    const auto Counter = [&]() -> std::int32_t {
        constexpr std::int32_t Edges[] = {std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::min() + 1,
                                          -1000000000,
                                          -10,
                                          -1,
                                          0,
                                          9,
                                          1000000000,
                                          std::numeric_limits<std::int32_t>::max()};
        const std::uint8_t Pick = Next();
        std::uint32_t Raw = 0;
        for (int I = 0; I < 4; ++I)
            Raw = Raw << 8 | Next();
        if (Pick % 2 == 0)
            return Edges[Raw % std::size(Edges)];
        return static_cast<std::int32_t>(Raw);
    };
    Game.Points = Counter();
    Game.DestroyedLines = Counter();
    return Game;
}

void CheckWrittenGameReadsBack(std::string_view Bytes)
{
    CheckWritten(DecodeGame(Bytes));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    CheckAgainstPlainReading(Bytes);
    CheckWrittenGameReadsBack(Bytes);
    return 0;
}
