// The accessible board's registry: the one published board and the bridge that tells it.
#include "Accessible.h"

namespace {
// Neither this pointer nor the two below own anything; a board published while no bridge is
// installed stays remembered here.
TAccessibleBridge* Bridge = nullptr;
// Set and cleared together with Published, so it is non-null whenever a board is published.
TForm* ShownBy = nullptr;
const TAccessibleBoard* Published = nullptr;
} // namespace

std::string TAnnouncement::Text() const
{
    // With one part empty the sum is just the other, without a stray space.
    if (Events.empty() || Totals.empty())
        return Events + Totals;
    return Events + " " + Totals;
}

void Accessibility::Publish(TForm& Form, const TAccessibleBoard& Board)
{
    if (Bridge && Published)
        Bridge->Withdrawn(*Published);
    ShownBy = &Form;
    Published = &Board;
    if (Bridge)
        Bridge->Published(Form, Board);
}

void Accessibility::Withdraw(const TAccessibleBoard& Board) noexcept
{
    // A board already replaced by a later Publish must not take down its successor.
    if (Published != &Board)
        return;
    if (Bridge)
        Bridge->Withdrawn(Board);
    Published = nullptr;
    ShownBy = nullptr;
}

bool Accessibility::Listening()
{
    // The null checks come first, so callers that get true may use Bridge directly.
    return Bridge && Published && Bridge->Listening();
}

void Accessibility::NameChanged(int Col, int Row)
{
    if (Listening())
        Bridge->NameChanged(Col, Row);
}

void Accessibility::SelectionChanged(int Col, int Row, bool Selected)
{
    if (Listening())
        Bridge->SelectionChanged(Col, Row, Selected);
}

void Accessibility::Announce(const TAnnouncement& Announcement)
{
    if (Listening() && !Announcement.Text().empty())
        Bridge->Announce(Announcement);
}

TAccessibleBridge* Accessibility::InstallBridge(TAccessibleBridge* NewBridge)
{
    TAccessibleBridge* Previous = Bridge;
    if (Previous && Published)
        Previous->Withdrawn(*Published);
    Bridge = NewBridge;
    // A late bridge learns the current board here, with the form remembered by Publish.
    if (Bridge && Published)
        Bridge->Published(*ShownBy, *Published);
    return Previous;
}
