// The accessible board in the page: the published board's cells as elements over the window's
// canvas (Page.js lays them out, names them and turns a screen reader's click into a press), and
// its announcements in a polite live region.
//
// A page cannot tell whether a screen reader reads it, so the bridge always listens: a cell's
// name goes to the page only when it changes, a few per turn. The status bar is a live region of
// its own that speaks the counters when they change, so an announcement carries the events only.
#include <vector>

#include "Accessibility.h"
#include "FormWindow.h"
#include "Page.h"
#include "platform/Accessible.h"

namespace {

class TWebBridge : public TAccessibleBridge
{
public:
    void Published(TForm& Form, const TAccessibleBoard& Board) override
    {
        FBoard = &Board;
        FWindow = TFormWindow::Of(Form).Client().Id();
        std::vector<int> Bounds;
        for (int Row = 0; Row < Board.Rows(); ++Row)
            for (int Col = 0; Col < Board.Columns(); ++Col) {
                const TCellBounds Cell = Board.CellBounds(Col, Row);
                Bounds.insert(Bounds.end(), {Cell.Left, Cell.Top, Cell.Width, Cell.Height});
            }
        Page::BoardShow(FWindow, Board.Name(), Board.Columns(), Bounds);
        for (int Row = 0; Row < Board.Rows(); ++Row)
            for (int Col = 0; Col < Board.Columns(); ++Col)
                Tell(Col, Row);
    }
    void Withdrawn(const TAccessibleBoard& Board) override
    {
        if (FBoard != &Board)
            return;
        Page::BoardHide(FWindow);
        FBoard = nullptr;
    }
    bool Listening() const override { return FBoard != nullptr; }
    void NameChanged(int Col, int Row) override { Tell(Col, Row); }
    void SelectionChanged(int Col, int Row, bool) override { Tell(Col, Row); }
    void Announce(const TAnnouncement& Announcement) override
    {
        if (FBoard && !Announcement.Events.empty())
            Page::BoardAnnounce(FWindow, Announcement.Events);
    }

private:
    void Tell(int Col, int Row)
    {
        if (FBoard)
            Page::BoardCell(FWindow, Row * FBoard->Columns() + Col, FBoard->CellName(Col, Row),
                            FBoard->IsSelected(Col, Row));
    }

    const TAccessibleBoard* FBoard = nullptr;
    int FWindow = 0;
};

} // namespace

void WebBackend::StartAccessibility()
{
    static TWebBridge Bridge;
    Accessibility::InstallBridge(&Bridge);
}
