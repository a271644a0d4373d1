// The text of the save file: the board and the two counters as 83 decimal integers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/SysUtils.h"
#include "rules/GameState.h"

// The numbers of the file: 81 cells row by row, then the points, then the destroyed lines.
constexpr int SaveFileCells = BoardSize * BoardSize;
constexpr int SaveFileNumbers = SaveFileCells + 2;

struct TSavedGame
{
    TMap Board{}; // [column][row], every cell 0 .. ColourCount
    std::int32_t Points = 0;
    std::int32_t DestroyedLines = 0;

    bool operator==(const TSavedGame&) const = default;
};

// A number of the file that cannot be read. Message() says which number (its position 1 .. 83
// and what it stands for), where it starts (the byte offset from the start of the data, from 0),
// its text (cut short when long) and why it failed, as a clause in lower case without a final
// stop, so that the caller can name the file before it.
class ESaveFileError : public EConvertError
{
public:
    ESaveFileError(const std::string& Msg, int Position, std::size_t Offset)
        : EConvertError(Msg), FPosition(Position), FOffset(Offset)
    {}
    int Position() const { return FPosition; }
    std::size_t Offset() const { return FOffset; }

private:
    int FPosition;
    std::size_t FOffset;
};

// The bytes of the file: every cell of Board, row 0 to 8 and within a row column 0 to 8, then
// Points, then DestroyedLines, each in its shortest decimal form; each of the first 82 numbers is
// followed by one space, and there is no line break. Values are written as they are.
std::string FormatSaveFile(const TMap& Board, std::int32_t Points, std::int32_t DestroyedLines);

// Reads the 83 numbers in the order FormatSaveFile writes them. Before each number every byte
// of code 0 to 32 is skipped; a number runs to the next such byte or to the end, and is an
// optional sign (+ or -) and decimal digits whose value fits 32 bits signed. A number asked for
// past the end reads as 0, so empty data gives an empty board and zero counters; whatever follows
// the 83rd number is not read. Throws ESaveFileError at the first number that is no such integer
// and at a cell value outside 0 .. ColourCount.
TSavedGame ParseSaveFile(std::string_view Bytes);
