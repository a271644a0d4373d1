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
// its text (cut short when long; characters that show nothing, a byte-order mark or a no-break
// space, by their code: "<U+FEFF>") and why it failed, as a clause in lower case without a final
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

// Reads the numbers from data that arrives in pieces, exactly as ParseSaveFile reads them from the
// whole: the same game and the same refusal, wherever the pieces are cut. It keeps only the first
// bytes of the number it is in (enough for the report), so a file of any size, or a number of
// any length, needs no more memory than one piece.
class TSaveFileReader
{
public:
    // Reads the next piece; gives false once the 83rd number has ended, after which nothing more
    // is read. Throws ESaveFileError as ParseSaveFile does.
    bool Take(std::string_view Piece);
    // The data has ended: the number being read ends here, and those not reached read as 0.
    TSavedGame Finish();

    // The bytes of a number kept for its report: sixteen characters of up to four bytes, and
    // enough beyond them to know that more follow.
    static constexpr std::size_t KeptBytes = 68;

private:
    void Begin();
    void Next(char Byte);
    void End();
    [[noreturn]] void Refuse(int Fault) const;

    TSavedGame FSaved;
    int FPosition = 1;       // the number being read or due, 1 .. 83; 84 when all are read
    std::size_t FOffset = 0; // of the next byte, from the start of the data
    bool FInNumber = false;
    std::size_t FStart = 0;  // the offset of the number's first byte
    std::size_t FLength = 0; // the number's bytes so far
    std::string FKept;       // its first KeptBytes bytes
    bool FNegative = false;
    bool FNoDigits = true;    // no digit yet after the optional sign
    bool FNotDecimal = false; // a byte that is neither a digit nor a leading sign
    bool FBeyond = false;
    std::int64_t FMagnitude = 0;
};

// Reads the 83 numbers in the order FormatSaveFile writes them. Before each number every byte
// of code 0 to 32 is skipped; a number runs to the next such byte or to the end, and is an
// optional sign (+ or -) and decimal digits whose value fits 32 bits signed. A number asked for
// past the end reads as 0, so empty data gives an empty board and zero counters; whatever follows
// the 83rd number is not read. Throws ESaveFileError at the first number that is no such integer
// and at a cell value outside 0 .. ColourCount.
TSavedGame ParseSaveFile(std::string_view Bytes);
