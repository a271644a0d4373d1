// What a running turn does with the input that arrives in its midst.
//
// A turn (AreaMouseUp) lets the window handle events at each pause and after each ball of a
// removed run, so that the window repaints and stays responsive. The input handled there:
// - repaints and other window-system events: handled at once;
// - clicks on balls and releases over the board: dropped (Movement.cpp), one turn at a time;
// - menu commands: deferred, in the order chosen, until the turn has ended; a new game, a load
//   or a save then never sees or leaves a half-done move;
// - the window's close button (and Exit): deferred likewise, so the turn finishes and the
//   program then ends, with nothing saved.
#include "window/TurnPolicy.h"

#include "platform/Forms.h"
#include "window/Unit1.h"

int TurnDepth = 0;

TTurnGuard::~TTurnGuard()
{
    if (--TurnDepth == 0 && Form1)
        Form1->TurnEnded();
}

void TForm1::MenuCommand(TCommand Command, TObject* Sender)
{
    if (TurnRunning()) {
        FDeferred.push_back({Command, Sender});
        return;
    }
    RunCommand(Command, Sender);
}

void TForm1::RunCommand(TCommand Command, TObject* Sender)
{
    const TActionKind Kind = Command == &TForm1::N3Click   ? TActionKind::NewGame
                             : Command == &TForm1::N5Click ? TActionKind::Load
                                                           : TActionKind::Other;
    TBoardAction Action(FDescription, Kind);
    (this->*Command)(Sender);
}

void TForm1::FormCloseQuery(TObject* Sender, bool& CanClose)
{
    if (!TurnRunning())
        return;
    CanClose = false;
    FDeferred.push_back({&TForm1::N6Click, Sender});
}

void TForm1::TurnEnded() noexcept
{
    if (!FDeferred.empty())
        Application->Post([] {
            if (Form1)
                Form1->RunDeferredCommands();
        });
}

void TForm1::RunDeferredCommands()
{
    while (!FDeferred.empty() && !TurnRunning()) {
        const TDeferred Next = FDeferred.front();
        FDeferred.pop_front();
        // Once Exit has closed the window, the commands chosen after it are void.
        if (!Visible()) {
            FDeferred.clear();
            return;
        }
        Application->Dispatch([&] { RunCommand(Next.Command, Next.Sender); });
    }
}
