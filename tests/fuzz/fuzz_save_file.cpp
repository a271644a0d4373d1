// The save file reader under libFuzzer: any bytes are read or refused, never a crash, and a file
// it accepts, written out again, reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "savegame/SaveFile.h"

namespace {
void Check(bool Holds)
{
    if (!Holds)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    TSavedGame Saved;
    try {
        Saved = ParseSaveFile(Bytes);
    } catch (const ESaveFileError& E) {
        Check(E.Position() >= 1 && E.Position() <= SaveFileNumbers);
        Check(E.Offset() < Size);
        // The report quotes only the start of the number, however long it is.
        Check(!E.Message().empty() && E.Message().size() < 400);
        return 0;
    }
    for (const auto& Column : Saved.Board)
        for (const std::int32_t Cell : Column)
            Check(Cell >= 0 && Cell <= ColourCount);
    const std::string Written = FormatSaveFile(Saved.Board, Saved.Points, Saved.DestroyedLines);
    Check(ParseSaveFile(Written) == Saved);
    Check(FormatSaveFile(Saved.Board, Saved.Points, Saved.DestroyedLines) == Written);
    return 0;
}
