// The board's description for screen readers, and the telling of each action's changes.
#include "window/AccessibleBoard.h"

#include "platform/Forms.h"

TBoardDescription::~TBoardDescription()
{
    Accessibility::Withdraw(*this);
}

void TBoardDescription::Publish(TForm& Form)
{
    Accessibility::Publish(Form, *this);
}

std::string TBoardDescription::Name() const
{
    return BoardName();
}

std::string TBoardDescription::CellName(int Col, int Row) const
{
    return ::CellName(Col, Row, Board[Col][Row]);
}

bool TBoardDescription::IsSelected(int Col, int Row) const
{
    return Selected && SelCol == Col && SelRow == Row;
}

TCellBounds TBoardDescription::CellBounds(int Col, int Row) const
{
    return {Col * CellSize, Row * CellSize, CellSize, CellSize};
}

void TBoardDescription::Record(const TBoardEvent& Event)
{
    if (FRecording)
        FEvents.push_back(Event);
}

void TBoardDescription::Begin(TActionKind Kind)
{
    if (FDepth++ > 0)
        return;
    // Only what a screen reader hears is worth the copy of the board.
    FRecording = Accessibility::Listening();
    if (!FRecording)
        return;
    FKind = Kind;
    FStart = {Board, Selected, SelCol, SelRow, DestroyedLines, Points};
    FEvents.clear();
}

void TBoardDescription::End() noexcept
{
    if (--FDepth > 0 || !FRecording)
        return;
    FRecording = false;
    try {
        // Names follow Board once per action, not at each step of a walk or ball of a run.
        for (int Col = 0; Col < BoardSize; ++Col)
            for (int Row = 0; Row < BoardSize; ++Row)
                if (Board[Col][Row] != FStart.Board[Col][Row])
                    Accessibility::NameChanged(Col, Row);
        const bool WasSelected = FStart.Selected;
        if (WasSelected != Selected || SelCol != FStart.SelCol || SelRow != FStart.SelRow) {
            if (WasSelected)
                Accessibility::SelectionChanged(FStart.SelCol, FStart.SelRow, false);
            if (Selected)
                Accessibility::SelectionChanged(SelCol, SelRow, true);
        }
        const bool CountersChanged =
            DestroyedLines != FStart.DestroyedLines || Points != FStart.Points;
        Accessibility::Announce(
            Announcement(FKind, FEvents, {DestroyedLines, Points, CountersChanged}));
    } catch (...) {
        // An action's end runs at the end of its handler, an error's included: a bridge that
        // fails (no memory for the words) costs the screen reader this one announcement, and the
        // names it asks for afterwards are still read from the board.
    }
    FEvents.clear();
}

TBoardAction::TBoardAction(TBoardDescription& Description, TActionKind Kind)
    : FDescription(Description)
{
    FDescription.Begin(Kind);
}

TBoardAction::~TBoardAction()
{
    FDescription.End();
}
