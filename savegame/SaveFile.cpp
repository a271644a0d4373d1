// The text of the save file: writing the 83 numbers, and reading them back by the reading rules.
#include "savegame/SaveFile.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace {

// Any byte of code 0 to 32 separates numbers: the file may have been edited by hand, with tabs
// or line breaks. Bytes from 128 up are no separators, whatever the signedness of char.
bool IsSeparator(char Byte)
{
    return static_cast<unsigned char>(Byte) <= 32;
}

enum TFault
{
    NotInteger,
    Beyond32Bits,
    NotACell
};

// The length of the well-formed UTF-8 character at the start of Text, or 0.
std::size_t Utf8Length(std::string_view Text)
{
    const auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
    const unsigned char Lead = Byte(0);
    std::size_t Length = 0;
    unsigned char Low = 0x80, High = 0xBF; // the range of the second byte
    if (Lead >= 0xC2 && Lead <= 0xDF)
        Length = 2;
    else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Length = 3;
        Low = Lead == 0xE0 ? 0xA0 : 0x80;
        High = Lead == 0xED ? 0x9F : 0xBF;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Length = 4;
        Low = Lead == 0xF0 ? 0x90 : 0x80;
        High = Lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (Length == 0 || Text.size() < Length || Byte(1) < Low || Byte(1) > High)
        return 0;
    for (std::size_t I = 2; I < Length; ++I)
        if (Byte(I) < 0x80 || Byte(I) > 0xBF)
            return 0;
    return Length;
}

// The code point of one well-formed UTF-8 character.
char32_t CodePoint(std::string_view Character)
{
    const auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(Character[I]); };
    constexpr unsigned char LeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t Code = Byte(0) & LeadBits[Character.size()];
    for (std::size_t I = 1; I < Character.size(); ++I)
        Code = Code << 6 | (Byte(I) & 0x3F);
    return Code;
}

// Characters that a message box draws as nothing or as a blank: the controls of 128 to 159, the
// spaces other than the plain one, the marks of writing direction, the joiners and fillers, the
// variation selectors and tags, and the byte-order mark that some editors put before the text.
// In a quoted number they would hide what is wrong, so the report shows them by their code.
bool IsInvisible(char32_t Code)
{
    static constexpr struct
    {
        char32_t First, Last;
    } Ranges[] = {{0x80, 0xA0},     {0xAD, 0xAD},       {0x34F, 0x34F},     {0x61C, 0x61C},
                  {0x115F, 0x1160}, {0x1680, 0x1680},   {0x17B4, 0x17B5},   {0x180B, 0x180F},
                  {0x2000, 0x200F}, {0x2028, 0x202F},   {0x205F, 0x206F},   {0x3000, 0x3000},
                  {0x3164, 0x3164}, {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},
                  {0xFFF0, 0xFFFB}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}};
    for (const auto& Range : Ranges)
        if (Code >= Range.First && Code <= Range.Last)
            return true;
    return false;
}

// A number's text as the error report shows it: readable characters as they are, invisible ones
// by their code (<U+FEFF>), other bytes as \xNN, and only the first characters of a long one, for
// a damaged file may hold a "number" of a million bytes. Text is the number's start, and More
// tells that it goes on beyond.
std::string Shown(std::string_view Text, bool More)
{
    constexpr int MaxCharacters = 16;
    std::string Result;
    int Characters = 0;
    for (std::size_t I = 0; I < Text.size(); ++Characters) {
        if (Characters == MaxCharacters)
            return Result + "…";
        const auto Byte = static_cast<unsigned char>(Text[I]);
        const std::size_t Length = Byte < 0x7F ? 1 : Utf8Length(Text.substr(I));
        char Escaped[16];
        if (Length == 0) {
            std::snprintf(Escaped, sizeof Escaped, "\\x%02X", Byte);
            Result += Escaped;
            ++I;
            continue;
        }
        const std::string_view Character = Text.substr(I, Length);
        if (const char32_t Code = CodePoint(Character); IsInvisible(Code)) {
            std::snprintf(Escaped, sizeof Escaped, "<U+%04X>", static_cast<unsigned>(Code));
            Result += Escaped;
        } else
            Result.append(Character);
        I += Length;
    }
    return More ? Result + "…" : Result;
}

std::string WhatItHolds(int Position)
{
    if (Position <= SaveFileCells) {
        const int Cell = Position - 1;
        return "столбец " + std::to_string(Cell % BoardSize) + ", строка " +
               std::to_string(Cell / BoardSize);
    }
    return Position == SaveFileCells + 1 ? "очки" : "уничтожено линий";
}

// The report of a number that cannot be read.
std::string Report(TFault Fault, int Position, std::size_t Offset, const std::string& Text)
{
    std::string Why;
    switch (Fault) {
    case TFault::NotInteger:
        Why = "не целое десятичное число";
        break;
    case TFault::Beyond32Bits:
        Why = "не умещается в 32 бита: число должно быть от -2147483648 до 2147483647";
        break;
    case TFault::NotACell:
        Why = "в клетке может быть только число от 0 (пусто) до " + std::to_string(ColourCount);
        break;
    }
    return "число " + std::to_string(Position) + " из " + std::to_string(SaveFileNumbers) + " (" +
           WhatItHolds(Position) + ") со смещения " + std::to_string(Offset) + ": \"" + Text +
           "\" — " + Why;
}

} // namespace

std::string FormatSaveFile(const TMap& Board, std::int32_t Points, std::int32_t DestroyedLines)
{
    std::string Bytes;
    Bytes.reserve(SaveFileNumbers * 12);
    const auto Write = [&](std::int32_t Value, bool Last) {
        char Digits[16];
        const auto Result = std::to_chars(Digits, Digits + sizeof Digits, Value);
        Bytes.append(Digits, Result.ptr);
        if (!Last)
            Bytes += ' ';
    };
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col)
            Write(Board[Col][Row], false);
    Write(Points, false);
    Write(DestroyedLines, true);
    return Bytes;
}

bool TSaveFileReader::Take(std::string_view Piece)
{
    for (const char Byte : Piece) {
        if (FPosition > SaveFileNumbers)
            return false;
        if (!IsSeparator(Byte)) {
            if (!FInNumber)
                Begin();
            Next(Byte);
        } else if (FInNumber)
            End();
        ++FOffset;
    }
    return FPosition <= SaveFileNumbers;
}

TSavedGame TSaveFileReader::Finish()
{
    // The data has ended: this number and all after it read as 0, as they already are.
    if (FInNumber)
        End();
    return FSaved;
}

void TSaveFileReader::Begin()
{
    FInNumber = true;
    FStart = FOffset;
    FLength = 0;
    FKept.clear();
    FNegative = false;
    FNoDigits = true;
    FNotDecimal = false;
    FBeyond = false;
    FMagnitude = 0;
}

void TSaveFileReader::Next(char Byte)
{
    if (FKept.size() < KeptBytes)
        FKept += Byte;
    const bool First = FLength++ == 0;
    if (Byte >= '0' && Byte <= '9') {
        FNoDigits = false;
        // The magnitude of the most negative value is one more than that of the most positive.
        const std::int64_t Limit =
            std::int64_t{std::numeric_limits<std::int32_t>::max()} + FNegative;
        if (!FBeyond)
            FMagnitude = FMagnitude * 10 + (Byte - '0');
        FBeyond = FBeyond || FMagnitude > Limit;
    } else if (First && (Byte == '+' || Byte == '-'))
        FNegative = Byte == '-';
    else
        FNotDecimal = true;
    // Such a number is no integer whatever follows, and the report has all it quotes: the rest
    // need not be read. Digits are read to their end, so that "99999999999x" is reported as what
    // it is first of all: no number.
    if (FNotDecimal && FLength > KeptBytes)
        Refuse(TFault::NotInteger);
}

void TSaveFileReader::End()
{
    FInNumber = false;
    if (FNotDecimal || FNoDigits)
        Refuse(TFault::NotInteger);
    if (FBeyond)
        Refuse(TFault::Beyond32Bits);
    const auto Value = static_cast<std::int32_t>(FNegative ? -FMagnitude : FMagnitude);
    if (FPosition <= SaveFileCells) {
        // A ball of another value would have no picture and no colour to make runs with.
        if (Value < 0 || Value > ColourCount)
            Refuse(TFault::NotACell);
        const int Cell = FPosition - 1;
        FSaved.Board[Cell % BoardSize][Cell / BoardSize] = Value;
    } else if (FPosition == SaveFileCells + 1)
        FSaved.Points = Value;
    else
        FSaved.DestroyedLines = Value;
    ++FPosition;
}

void TSaveFileReader::Refuse(int Fault) const
{
    const std::string Text = Shown(FKept, FLength > FKept.size());
    throw ESaveFileError(Report(static_cast<TFault>(Fault), FPosition, FStart, Text), FPosition,
                         FStart);
}

TSavedGame ParseSaveFile(std::string_view Bytes)
{
    TSaveFileReader Reader;
    Reader.Take(Bytes);
    return Reader.Finish();
}
