// The text of the save file: writing the 83 numbers, and reading them back by the reading rules.
#include "savegame/SaveFile.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>

namespace {

// Any byte of code 0 to 32 separates numbers: the file may have been edited by hand, with tabs
// or line breaks. Bytes from 128 up are no separators, whatever the signedness of char.
bool IsSeparator(char Byte)
{
    return static_cast<unsigned char>(Byte) <= 32;
}

enum class TFault
{
    NotInteger,
    Beyond32Bits,
    NotACell
};

std::optional<TFault> ReadInteger(std::string_view Text, std::int32_t& Value)
{
    const bool Negative = Text.front() == '-';
    const std::size_t First = Negative || Text.front() == '+' ? 1 : 0;
    if (First == Text.size())
        return TFault::NotInteger;
    // The magnitude of the most negative value is one more than that of the most positive.
    const std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + Negative;
    std::int64_t Magnitude = 0;
    bool Beyond = false;
    // Every byte is looked at even past the limit, so that "99999999999x" is reported as what
    // it is first of all: no number.
    for (std::size_t I = First; I < Text.size(); ++I) {
        if (Text[I] < '0' || Text[I] > '9')
            return TFault::NotInteger;
        if (!Beyond)
            Magnitude = Magnitude * 10 + (Text[I] - '0');
        Beyond = Beyond || Magnitude > Limit;
    }
    if (Beyond)
        return TFault::Beyond32Bits;
    Value = static_cast<std::int32_t>(Negative ? -Magnitude : Magnitude);
    return std::nullopt;
}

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

// A number's text as the error report shows it: readable characters as they are, other bytes
// as \xNN, and only the first characters of a long one, for a damaged file may hold a "number"
// of a million bytes.
std::string Shown(std::string_view Text)
{
    constexpr int MaxCharacters = 16;
    std::string Result;
    int Characters = 0;
    for (std::size_t I = 0; I < Text.size(); ++Characters) {
        if (Characters == MaxCharacters)
            return Result + "…";
        const auto Byte = static_cast<unsigned char>(Text[I]);
        const std::size_t Length = Byte < 0x7F ? 1 : Utf8Length(Text.substr(I));
        if (Length == 0) {
            char Escaped[8];
            std::snprintf(Escaped, sizeof Escaped, "\\x%02X", Byte);
            Result += Escaped;
            ++I;
        } else {
            Result.append(Text.substr(I, Length));
            I += Length;
        }
    }
    return Result;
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

[[noreturn]] void Fail(TFault Fault, int Position, std::size_t Offset, std::string_view Text)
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
    throw ESaveFileError("число " + std::to_string(Position) + " из " +
                             std::to_string(SaveFileNumbers) + " (" + WhatItHolds(Position) +
                             ") со смещения " + std::to_string(Offset) + ": \"" + Shown(Text) +
                             "\" — " + Why,
                         Position, Offset);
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

TSavedGame ParseSaveFile(std::string_view Bytes)
{
    TSavedGame Saved;
    std::size_t Next = 0;
    for (int Position = 1; Position <= SaveFileNumbers; ++Position) {
        while (Next < Bytes.size() && IsSeparator(Bytes[Next]))
            ++Next;
        // The data has ended: this number and all after it read as 0, as they already are.
        if (Next == Bytes.size())
            break;
        const std::size_t Start = Next;
        while (Next < Bytes.size() && !IsSeparator(Bytes[Next]))
            ++Next;
        const std::string_view Text = Bytes.substr(Start, Next - Start);
        std::int32_t Value = 0;
        if (const auto Fault = ReadInteger(Text, Value))
            Fail(*Fault, Position, Start, Text);
        if (Position <= SaveFileCells) {
            // A ball of another value would have no picture and no colour to make runs with.
            if (Value < 0 || Value > ColourCount)
                Fail(TFault::NotACell, Position, Start, Text);
            const int Cell = Position - 1;
            Saved.Board[Cell % BoardSize][Cell / BoardSize] = Value;
        } else if (Position == SaveFileCells + 1)
            Saved.Points = Value;
        else
            Saved.DestroyedLines = Value;
    }
    return Saved;
}
