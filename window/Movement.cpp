// The player's turn: the selection, the walk of the ball and what follows it.
#include "platform/Forms.h"
#include "platform/System.h"
#include "window/TurnPolicy.h"
#include "window/Unit1.h"

namespace {
constexpr int StepPause = 50;
constexpr int SettlePause = 100;
constexpr int ScanPause = 150;
} // namespace

void TForm1::ClickSpheres(TObject* Sender)
{
    // A click during a turn is dropped: the board it would select from is still changing, and
    // the ball under the pointer may be about to walk away or vanish in a run.
    if (TurnRunning())
        return;
    const auto* Sphere = dynamic_cast<const TImage*>(Sender);
    if (!Sphere)
        return;
    TBoardAction Action(FDescription, TActionKind::Turn);
    Selected = true;
    SelCol = Sphere->Left() / CellSize;
    SelRow = Sphere->Top() / CellSize;
    if (ExitMap(SelCol, SelRow))
        FDescription.Record({.Kind = TBoardEvent::Selected,
                             .Col = SelCol,
                             .Row = SelRow,
                             .Colour = Board[SelCol][SelRow]});
}

void TForm1::AreaMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    // A release during a turn is dropped, and leaves the selection for later: one turn at a
    // time, so that the turn under way keeps its route, its sprite and its cells.
    if (TurnRunning() || !Selected)
        return;
    TBoardAction Action(FDescription, TActionKind::Turn);
    Selected = false;
    // Division truncates toward zero: 1 to 29 pixels left of or above the board still give
    // column or row 0.
    const int TargetCol = X / CellSize;
    const int TargetRow = Y / CellSize;
    // A target off the board moves nothing. Neither does a remembered cell whose ball has gone
    // since it was clicked (a new game, a load, a loss or a run took it): there is nothing to
    // walk, and no turn is spent.
    if (ExitMap(TargetCol, TargetRow) && Board[SelCol][SelRow] != 0) {
        TTurnGuard Turn;
        Move(SelCol, SelRow, TargetCol, TargetRow);
        if (Moved) {
            Pause(SettlePause);
            DestroyLines();
            Pause(ScanPause);
            if (!LineRemoved) {
                NewSpheres(3);
                DestroyLines();
            }
        }
    }
    Moved = false;
}

void TForm1::Move(int StartCol, int StartRow, int TargetCol, int TargetRow)
{
    Moved = false;
    Init(false, true, true);
    TImage* Sphere = FindSphere(StartCol * CellSize, StartRow * CellSize);
    Wave(StartCol, StartRow, TargetCol, TargetRow);
    // Without a sprite there is no ball to walk; the caller sees to it that one is there.
    if (WaveMap[TargetCol][TargetRow] < 1 || !Sphere) {
        if (Sphere)
            FDescription.Record({.Kind = Board[TargetCol][TargetRow] != 0 ? TBoardEvent::Occupied
                                                                          : TBoardEvent::NoRoute,
                                 .Col = StartCol,
                                 .Row = StartRow,
                                 .ToCol = TargetCol,
                                 .ToRow = TargetRow});
        return;
    }
    Moved = true;
    Way(StartCol, StartRow, TargetCol, TargetRow);

    int Col = StartCol, Row = StartRow;
    for (;;) {
        Pause(StepPause);
        bool Stepped = false;
        for (const auto& [ColStep, RowStep] : Neighbours) {
            const int NextCol = Col + ColStep, NextRow = Row + RowStep;
            if (ExitMap(NextCol, NextRow) && WayMap[NextCol][NextRow] == WayMap[Col][Row] + 1) {
                Col = NextCol;
                Row = NextRow;
                Stepped = true;
                break;
            }
        }
        Sphere->SetLeft(Col * CellSize);
        Sphere->SetTop(Row * CellSize);
        // A route written by Way always leads on to the target; should it ever break off, the
        // walk ends there rather than waiting for a step that cannot come.
        if ((Col == TargetCol && Row == TargetRow) || !Stepped)
            break;
    }

    Board[TargetCol][TargetRow] = Board[StartCol][StartRow];
    if (StartCol != TargetCol || StartRow != TargetRow)
        Board[StartCol][StartRow] = 0;
    FDescription.Record({.Kind = TBoardEvent::Moved,
                         .Col = StartCol,
                         .Row = StartRow,
                         .ToCol = TargetCol,
                         .ToRow = TargetRow,
                         .Colour = Board[TargetCol][TargetRow]});
}

void TForm1::Pause(int Milliseconds)
{
    Application->ProcessMessages();
    Sleep(Milliseconds);
}
