// New balls, the loss rule and the start of a game.
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "window/Unit1.h"

namespace {
// The game is lost when new balls are due and fewer cells than this are empty: a board with
// exactly three empty cells is lost, although three balls would still fit.
constexpr int LossThreshold = 4;
} // namespace

void TForm1::NewSpheres(int Count)
{
    Randomize();
    if (EmptyPos(Board) < LossThreshold) {
        // The lost board stays in view behind the message; it is cleared only once the player
        // has closed it. The balls asked for are not placed: the new game has exactly three.
        ShowMessage("Вы проиграли.");
        Restart();
        NewSpheres(3);
        return;
    }
    for (int I = 0; I < Count; ++I) {
        // Callers ask for at most as many balls as the loss test leaves room for. Should one
        // ever ask for more, the placing stops at a full board instead of drawing for ever.
        if (EmptyPos(Board) == 0)
            return;
        int Col, Row, Colour;
        // The three draws of an attempt belong together: an occupied cell sends all of them
        // back, the colour too, so that the draws always come as (column, row, colour).
        do {
            Col = Random(BoardSize);
            Row = Random(BoardSize);
            Colour = Random(ColourCount) + 1;
        } while (Board[Col][Row] != 0);
        // Board first: if the sprite cannot be made (a missing picture), the error ends this
        // call here, with the ball on the board and its undrawn sprite in the list, and no
        // further ball is placed. The error goes on to the platform's report and the game goes
        // on: the ball still counts for runs, routes and the save file.
        Board[Col][Row] = Colour;
        CreateSpheres(Col * CellSize, Row * CellSize, Colour);
    }
}

void TForm1::Restart()
{
    Init(true, true, true);
    Points = 0;
    DestroyedLines = 0;
    RemoveAllSpheres();
    // Set directly rather than through Data: a new game shows its zero counters without
    // scoring anything.
    StatusBar1->Panels()->Items(0)->SetText(std::string(LinesPrefix) + "0");
    StatusBar1->Panels()->Items(1)->SetText(std::string(PointsPrefix) + "0");
}

void TForm1::FormCreate(TObject*)
{
    // The first game needs no Restart: there are no sprites yet, and the status panels still
    // show the zero texts of the window's design.
    Points = 0;
    DestroyedLines = 0;
    Init(true, true, true);
    NewSpheres(3);
}
