// The main window: its designed controls and every operation of the game. The operations are
// defined beside the part of the game they belong to: rules/ (board, new balls, route search,
// runs and score), window/ (design, sprites, turn, menu) and savegame/ (the save file).
#pragma once

#include <deque>
#include <string>

#include "platform/ComCtrls.h"
#include "platform/Controls.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/XPMan.h"
#include "rules/GameState.h"
#include "window/AccessibleBoard.h"

// What the two status panels show before their numbers: the runs taken off, and the score.
inline constexpr char LinesPrefix[] = "Уничтожено линий: ";
inline constexpr char PointsPrefix[] = "Очки: ";

class TForm1 : public TForm
{
public:
    // The designed controls, in their declared order; the form owns them.
    TImage* Area;
    TMainMenu* MainMenu1;
    TMenuItem* N1;
    TMenuItem* N2;
    TStatusBar* StatusBar1;
    TMenuItem* N3;
    TMenuItem* N4;
    TMenuItem* N5;
    TMenuItem* N6;
    TMenuItem* N8;
    TMenuItem* N9;
    TMenuItem* N10;
    TMenuItem* N11;
    TXPManifest* XPManifest1;

    // Builds the window's design (window/Design.cpp); FormCreate runs after construction.
    explicit TForm1(TComponent* AOwner);

    // Sets every element of each grid whose selector is true to 0: Board, WaveMap, WayMap.
    static void Init(bool ClearBoard, bool ClearWaveMap, bool ClearWayMap);
    // Creates the sprite of one ball at pixel position (X, Y) showing picture N, from the file
    // Bitmaps/N.bmp of the current folder. If the picture cannot be read, the sprite stays in
    // the component list at (X, Y) without a parent (not drawn, no clicks) and the error goes on.
    void CreateSpheres(int X, int Y, int N);
    // Places Count new balls on random empty cells, unless fewer than 4 cells are empty: then
    // the game is lost, "Вы проиграли." is shown and a new game begins with three balls.
    void NewSpheres(int Count);
    // A click on a ball sprite selects its cell.
    void ClickSpheres(TObject* Sender);
    // Fills WaveMap with the wave marks from the start: -1 a ball, 0 not reached, n >= 1 one more
    // than the distance. The start is always 1. All four cells must lie on the board.
    static void Wave(int StartCol, int StartRow, int TargetCol, int TargetRow);
    // Numbers the route from the start (1) to (Col, Row) in WayMap, writing only the route's
    // cells. Only after a Wave from the same start that marked (Col, Row) with 1 or more.
    static void Way(int StartCol, int StartRow, int Col, int Row);
    // One move attempt: the search, the walk of the sprite and the update of Board. Moved tells
    // whether the target was reached. All four cells must lie on the board.
    void Move(int StartCol, int StartRow, int TargetCol, int TargetRow);
    // Handles the waiting window events, then sleeps.
    void Pause(int Milliseconds);
    // Removes the run of Length balls from (Col, Row) in the direction (ColStep, RowStep), ball
    // by ball, and scores it.
    void DestroySpheres(int Col, int Row, int Length, int ColStep, int RowStep);
    // Adds to the counters and shows them. The sums saturate at the limits of 32 bits.
    void Data(int PointsToAdd, int LinesToAdd);
    // One scan of the whole board that removes every run of four or more; sets LineRemoved.
    void DestroyLines();
    // An empty board, zero counters, no sprites and the zero texts in the status bar.
    void Restart();
    // Writes the game to Save.txt; on a failure the old file stays as it was and the error goes on.
    void SaveGame();
    // Reads Save.txt whole and, only when all of it is sound, installs it in place of the game.
    // On a failure the game in progress stays as it was and the error goes on.
    void LoadGame();
    // The number of cells of Map that hold exactly 0 (0 .. 81).
    static int EmptyPos(TMap Map);
    // True when the cell lies on the board: 0 <= Col <= 8 and 0 <= Row <= 8.
    static bool ExitMap(int Col, int Row);
    // The number of cells, from (Col, Row) on in the direction (ColStep, RowStep), that lie on the
    // board and hold the start cell's value; 1 .. 9 for a start on the board, 0 for one off it.
    static int FindLine(int Col, int Row, int ColStep, int RowStep);
    // The first sprite in the component list at pixel position (X, Y), or null; never Area.
    TImage* FindSphere(int X, int Y);
    void FormCreate(TObject* Sender);
    void AreaMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void N6Click(TObject* Sender);
    void N3Click(TObject* Sender);
    void N4Click(TObject* Sender);
    void N5Click(TObject* Sender);
    void N11Click(TObject* Sender);

    // Destroys the sprite; null does nothing.
    void RemoveSphere(TImage* Sphere);
    // Destroys every sprite, in the order of their creation; the designed controls stay.
    void RemoveAllSpheres();
    // Writes DestroyedLines and Points into the two status panels.
    void ShowCounters();

    // What input does while a turn runs (window/TurnPolicy.cpp).
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    // Called when the outermost turn has ended: the deferred commands run next.
    void TurnEnded() noexcept;
    void RunDeferredCommands();

private:
    using TCommand = void (TForm1::*)(TObject*);
    // Runs the menu command now, or once the turn under way has ended.
    void MenuCommand(TCommand Command, TObject* Sender);
    // Runs it now, as one action that a screen reader hears of.
    void RunCommand(TCommand Command, TObject* Sender);
    TMenuItem* NewItem(const char* Name, const char* Caption);

    struct TDeferred
    {
        TCommand Command;
        TObject* Sender;
    };
    std::deque<TDeferred> FDeferred;
    // The board as a screen reader learns it (window/AccessibleBoard.cpp).
    TBoardDescription FDescription;
};

extern TForm1* Form1;

// The file of picture N, relative to the current folder: Bitmaps/N.bmp, with this system's
// folder separator.
std::string SpherePictureFile(int N);
// True for a ball sprite: an image control of the window other than the board picture Area.
bool IsSphere(const TComponent* Component);
