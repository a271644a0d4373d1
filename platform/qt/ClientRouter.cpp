// The client area of a windowed control: Qt's mouse events routed to the control's children.
#include <QMouseEvent>
#include <cmath>

#include "Peer.h"
#include "platform/ApplicationState.h"

namespace {
bool ToButton(Qt::MouseButton Button, TMouseButton& Result)
{
    switch (Button) {
    case Qt::LeftButton:
        Result = TMouseButton::mbLeft;
        return true;
    case Qt::RightButton:
        Result = TMouseButton::mbRight;
        return true;
    case Qt::MiddleButton:
        Result = TMouseButton::mbMiddle;
        return true;
    default:
        return false;
    }
}

TShiftState ToShift(const QMouseEvent& Event)
{
    TShiftState Shift;
    const auto Modifiers = Event.modifiers();
    if (Modifiers & Qt::ShiftModifier)
        Shift << TShiftStateItem::ssShift;
    if (Modifiers & Qt::AltModifier)
        Shift << TShiftStateItem::ssAlt;
    if (Modifiers & Qt::ControlModifier)
        Shift << TShiftStateItem::ssCtrl;
    const auto Buttons = Event.buttons();
    if (Buttons & Qt::LeftButton)
        Shift << TShiftStateItem::ssLeft;
    if (Buttons & Qt::RightButton)
        Shift << TShiftStateItem::ssRight;
    if (Buttons & Qt::MiddleButton)
        Shift << TShiftStateItem::ssMiddle;
    return Shift;
}

// Floor, not rounding: a pointer just left of the client area stays left of it.
int Pixel(double Coordinate)
{
    return static_cast<int>(std::floor(Coordinate));
}
} // namespace

TClientRouter::TClientRouter(TWinControl& Owner) : FOwner(Owner) {}

void TClientRouter::mousePressEvent(QMouseEvent* Event)
{
    TMouseButton Button;
    // Qt hands out what it queued before the main form closed; the platform takes nothing more.
    if (!MessageLoop::QuitAsked() && ToButton(Event->button(), Button))
        FOwner.MousePressed(Button, Pixel(Event->position().x()), Pixel(Event->position().y()));
    Event->accept();
}

// A second press in quick succession is a press like any other: each click counts.
void TClientRouter::mouseDoubleClickEvent(QMouseEvent* Event)
{
    mousePressEvent(Event);
}

void TClientRouter::mouseReleaseEvent(QMouseEvent* Event)
{
    TMouseButton Button;
    if (!MessageLoop::QuitAsked() && ToButton(Event->button(), Button))
        FOwner.MouseReleased(Button, ToShift(*Event), Pixel(Event->position().x()),
                             Pixel(Event->position().y()));
    Event->accept();
}
