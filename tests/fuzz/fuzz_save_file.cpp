// The save file reader and writer under libFuzzer, both ways. Bytes read as a file: never a
// crash, and what the reader makes of them is what a plain reading by the file's rules makes of
// them, refusal included. Bytes decoded as a game: written out and read back, it is the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "savegame/SaveFile.h"

namespace {

void Check(bool Holds)
{
    if (!Holds)
        std::abort();
}

// What the file's rules make of some bytes, read as plainly as they are told and apart from the
// reader under test: the 83 numbers, or the position (1 .. 83) of the first one that fails.
struct TPlainReading
{
    int FailedAt = 0; // 0: every number read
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
        std::string Word;
        while (At < Bytes.size() && !IsBlank(Bytes[At]))
            Word += Bytes[At++];
        // A number asked for past the end reads as 0, and so do all after it.
        if (Word.empty())
            return Result;
        const bool Signed = Word[0] == '+' || Word[0] == '-';
        std::string Digits = Word.substr(Signed ? 1 : 0);
        bool Valid = !Digits.empty() && std::all_of(Digits.begin(), Digits.end(),
                                                    [](char C) { return C >= '0' && C <= '9'; });
        // Leading zeros add nothing to the value; more than ten digits are beyond 32 bits.
        Digits.erase(0, std::min(Digits.find_first_not_of('0'), Digits.size()));
        Valid = Valid && Digits.size() <= 10;
        std::int64_t Value = Valid && !Digits.empty() ? std::stoll(Digits) : 0;
        if (Word[0] == '-')
            Value = -Value;
        Valid = Valid && Value >= std::numeric_limits<std::int32_t>::min() &&
                Value <= std::numeric_limits<std::int32_t>::max();
        // The game adds a rule of its own: a cell is empty or holds one of the colours.
        if (Index < SaveFileCells)
            Valid = Valid && Value >= 0 && Value <= ColourCount;
        if (!Valid) {
            Result.FailedAt = Index + 1;
            return Result;
        }
        Result.Numbers[Index] = Value;
    }
    return Result;
}

void CheckAgainstPlainReading(std::string_view Bytes)
{
    const TPlainReading Plain = ReadPlainly(Bytes);
    TSavedGame Saved;
    try {
        Saved = ParseSaveFile(Bytes);
    } catch (const ESaveFileError& E) {
        Check(E.Position() == Plain.FailedAt);
        Check(E.Offset() < Bytes.size());
        // The report quotes only the start of the number, however long it is.
        Check(!E.Message().empty() && E.Message().size() < 400);
        return;
    }
    Check(Plain.FailedAt == 0);
    for (int Cell = 0; Cell < SaveFileCells; ++Cell)
        Check(Saved.Board[Cell % BoardSize][Cell / BoardSize] == Plain.Numbers[Cell]);
    Check(Saved.Points == Plain.Numbers[SaveFileCells]);
    Check(Saved.DestroyedLines == Plain.Numbers[SaveFileCells + 1]);
    const std::string Written = FormatSaveFile(Saved.Board, Saved.Points, Saved.DestroyedLines);
    Check(ParseSaveFile(Written) == Saved);
    Check(FormatSaveFile(Saved.Board, Saved.Points, Saved.DestroyedLines) == Written);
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
    const TSavedGame Game = DecodeGame(Bytes);
    Check(ParseSaveFile(FormatSaveFile(Game.Board, Game.Points, Game.DestroyedLines)) == Game);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    CheckAgainstPlainReading(Bytes);
    CheckWrittenGameReadsBack(Bytes);
    return 0;
}
