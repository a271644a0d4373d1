// The accessible board: the seam through which a screen reader learns a grid of cells drawn in a
// form's client area, presses its cells and hears what each action did. The game describes its
// board (TAccessibleBoard); a back end that has an accessibility interface maps the description
// onto it (TAccessibleBridge). The platform holds the two together and knows nothing of the game.
//
// What a back end maps, and how:
// - the board: a table (Qt: QAccessible::Table; MSAA: ROLE_SYSTEM_TABLE; the web: role "grid" or
//   "table") named Name(), of Columns() x Rows() cells;
// - each cell: a table cell named CellName(Col, Row), lying exactly on CellBounds(Col, Row) of the
//   form's client area, in the "selected" state while IsSelected(Col, Row), with one action,
//   "press" (Qt's pressAction, MSAA's default action, the click a browser gives an element). A
//   press is a left click at the cell's centre, delivered through the back end's own mouse input
//   of the form's client area, and queued, not run inside the assistive technology's call: it
//   then follows every rule a click of the mouse follows (during a turn it is dropped, under a
//   modal box the window takes none). The cells draw nothing, not even a focus ring;
// - one notification object (Qt: QAccessible::Notification; MSAA: ROLE_SYSTEM_ALERT; the web: a
//   polite live region), whose text is the last announcement;
// - the changes told through the bridge: a name changed (Qt: NameChanged; MSAA:
//   EVENT_OBJECT_NAMECHANGE; the web: the cell's label), a cell entered or left the selected
//   state (Qt: SelectionAdd / SelectionRemove; MSAA: EVENT_OBJECT_SELECTIONADD / ...REMOVE; the
//   web: aria-selected), an announcement (Qt: the notification's name, then its hide and show;
//   MSAA: EVENT_SYSTEM_ALERT and, where the system has it, UI Automation's notification; the web:
//   the live region's text).
//
// A back end installs its bridge when it starts (the web's always listens: a page cannot tell
// whether a screen reader reads it); without a bridge Listening() is false and every call below
// does nothing.
#pragma once

#include <string>

class TForm;

// A cell's rectangle in the client area of the form that shows the board, in the form's pixels.
struct TCellBounds
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// What one action did, as a screen reader is to say it. Events holds the sentences of the
// action itself; Totals the counters afterwards, or nothing when they did not change. A back end
// whose status bar speaks its own changes (a live region) leaves Totals out.
struct TAnnouncement
{
    std::string Events;
    std::string Totals;
    // Both, Events first, separated by a space; empty when both are.
    std::string Text() const;
};

// The game's description of its board. A back end asks it only while a screen reader asks the
// back end, on the user-interface thread, and never from inside its own drawing. Col is
// 0 .. Columns() - 1 from the left, Row 0 .. Rows() - 1 from the top; the texts are the game's
// own language, whole sentences without symbols that a speech engine would read out.
class TAccessibleBoard
{
public:
    TAccessibleBoard() = default;
    TAccessibleBoard(const TAccessibleBoard&) = delete;
    TAccessibleBoard& operator=(const TAccessibleBoard&) = delete;
    virtual ~TAccessibleBoard() = default;

    virtual int Columns() const = 0;
    virtual int Rows() const = 0;
    virtual std::string Name() const = 0;
    virtual std::string CellName(int Col, int Row) const = 0;
    virtual bool IsSelected(int Col, int Row) const = 0;
    virtual TCellBounds CellBounds(int Col, int Row) const = 0;
};

// A back end's side: what its accessibility interface does with a published board and its
// changes. Every call comes on the user-interface thread.
class TAccessibleBridge
{
public:
    TAccessibleBridge() = default;
    TAccessibleBridge(const TAccessibleBridge&) = delete;
    TAccessibleBridge& operator=(const TAccessibleBridge&) = delete;
    virtual ~TAccessibleBridge() = default;

    // From now on Form shows Board in its client area, until Withdrawn.
    virtual void Published(TForm& Form, const TAccessibleBoard& Board) = 0;
    virtual void Withdrawn(const TAccessibleBoard& Board) = 0;
    // True while an assistive technology reads the application. While it is false the game
    // builds no text and tells no change.
    virtual bool Listening() const = 0;
    virtual void NameChanged(int Col, int Row) = 0;
    // The cell entered (Selected) or left the selected state.
    virtual void SelectionChanged(int Col, int Row, bool Selected) = 0;
    virtual void Announce(const TAnnouncement& Announcement) = 0;
};

namespace Accessibility {

// The game's side. Board lives until it is withdrawn; one board is published at a time.
void Publish(TForm& Form, const TAccessibleBoard& Board);
void Withdraw(const TAccessibleBoard& Board) noexcept;
bool Listening();
void NameChanged(int Col, int Row);
void SelectionChanged(int Col, int Row, bool Selected);
void Announce(const TAnnouncement& Announcement);

// The back end's side (and a test's): Bridge takes the place of the one before, which it
// returns. A board published meanwhile is withdrawn from the one before and published to Bridge
// at once; null leaves it untold. The caller keeps the bridge alive while it is installed.
TAccessibleBridge* InstallBridge(TAccessibleBridge* Bridge);

} // namespace Accessibility
