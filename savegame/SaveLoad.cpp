// The save and load commands: the game to "Save.txt" in the current folder and back.
#include <array>

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"
#include "savegame/SaveFile.h"
#include "window/Unit1.h"

namespace {

const char* const SaveFileName = "Save.txt";

// Every picture the saved board needs, read once before the game in progress is given up: a
// load that stopped at a missing picture would leave neither the old game nor the saved one.
void CheckPictures(const TMap& Saved)
{
    std::array<bool, ColourCount + 1> Needed{};
    for (const auto& Column : Saved)
        for (const std::int32_t Cell : Column)
            Needed[static_cast<std::size_t>(Cell)] = true;
    for (int Colour = 1; Colour <= ColourCount; ++Colour)
        if (Needed[static_cast<std::size_t>(Colour)]) {
            TPicture Picture;
            Picture.LoadFromFile(SpherePictureFile(Colour));
        }
}

} // namespace

void TForm1::SaveGame()
{
    WriteFileAtomically(SaveFileName, FormatSaveFile(Board, Points, DestroyedLines));
}

void TForm1::LoadGame()
{
    TSavedGame Saved;
    try {
        // Read as it streams in: a file of any size takes no more memory than a piece of it.
        TSaveFileReader Reader;
        ReadFileInPieces(SaveFileName, [&](std::string_view Piece) { return Reader.Take(Piece); });
        Saved = Reader.Finish();
    } catch (const ESaveFileError& E) {
        throw ESaveFileError("Файл \"" + ExpandFileName(SaveFileName) +
                                 "\" повреждён: " + E.Message() + ".",
                             E.Position(), E.Offset());
    }
    CheckPictures(Saved.Board);
    // The board goes in as it was saved: a run of four in it stays until the scan after the
    // next move, and no new balls come.
    Restart();
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col) {
            const std::int32_t Colour = Saved.Board[Col][Row];
            Board[Col][Row] = Colour;
            if (Colour != 0)
                CreateSpheres(Col * CellSize, Row * CellSize, Colour);
        }
    // Restart has set both counters to 0, so adding sets them.
    Data(Saved.Points, Saved.DestroyedLines);
}

void TForm1::N4Click(TObject*)
{
    SaveGame();
    ShowMessage("Игра сохранена");
}

void TForm1::N5Click(TObject*)
{
    LoadGame();
    ShowMessage("Игра загружена");
}
