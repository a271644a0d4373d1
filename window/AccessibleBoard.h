// The board as the window describes it to a screen reader, and the record of each action that
// becomes the action's announcement.
#pragma once

#include <vector>

#include "platform/Accessible.h"
#include "rules/GameState.h"
#include "window/AccessibleTexts.h"

// The description reads the game state (Board and the selection) whenever it is asked, so it
// is never out of date and costs nothing until a screen reader asks. The window's operations
// tell it what happens (Record); while nobody listens, that is dropped at once.
class TBoardDescription : public TAccessibleBoard
{
public:
    TBoardDescription() = default;
    ~TBoardDescription() override;

    // The window that shows the board; called once its design is built.
    void Publish(TForm& Form);

    int Columns() const override { return BoardSize; }
    int Rows() const override { return BoardSize; }
    std::string Name() const override;
    std::string CellName(int Col, int Row) const override;
    bool IsSelected(int Col, int Row) const override;
    TCellBounds CellBounds(int Col, int Row) const override;

    // One thing that happened during the action under way; nothing outside an action.
    void Record(const TBoardEvent& Event);

private:
    friend class TBoardAction;
    void Begin(TActionKind Kind);
    void End() noexcept;

    struct TStart
    {
        TMap Board;
        bool Selected;
        std::int32_t SelCol, SelRow;
        std::int32_t DestroyedLines, Points;
    };
    int FDepth = 0;
    bool FRecording = false;
    TActionKind FKind = TActionKind::Other;
    TStart FStart{};
    std::vector<TBoardEvent> FEvents;
};

// One action of the player (a click, a release over the board, a menu command) for as long as
// it lives, also when an error ends it. When the outermost one ends, the cells whose names
// changed are told once each, the selection's change, and the announcement of what happened.
class TBoardAction
{
public:
    TBoardAction(TBoardDescription& Description, TActionKind Kind);
    ~TBoardAction();
    TBoardAction(const TBoardAction&) = delete;
    TBoardAction& operator=(const TBoardAction&) = delete;

private:
    TBoardDescription& FDescription;
};
