// Controls, their parents and the routing of the mouse to them.
#include "Controls.h"

#include <algorithm>

#include "Backend.h"
#include "Forms.h"
#include "Hooks.h"

namespace {
// Counts up for each control made and is never wound back, so a serial, unlike an address, is not
// taken over by a later control.
unsigned long long LastSerial = 0;
}

TControl::TControl(TComponent* AOwner, std::unique_ptr<TControlPeer> APeer)
    : TComponent(AOwner), FPeer(std::move(APeer)), FSerial(++LastSerial)
{}

TControl::~TControl()
{
    // Runs while FPeer still exists, so that it can be detached and the parent drops its pointer
    // to this control.
    SetParent(nullptr);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const bool Moved = ALeft != FLeft || ATop != FTop;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = std::max(AWidth, 0);
    FHeight = std::max(AHeight, 0);
    // Without a parent only the fields change; SetParent hands them to the peer when it attaches.
    if (FParent)
        FPeer->SetBounds(FLeft, FTop, FWidth, FHeight);
    RealignInParent();
    // Moved compares the requested position with the old one, while the observer is called after
    // realigning and so sees the final bounds.
    if (Moved && FParent)
        if (const auto& Observer = Hooks::MoveObserver())
            Observer(*this);
}

void TControl::SetAlign(TAlign Value)
{
    FAlign = Value;
    RealignInParent();
}

void TControl::RealignInParent()
{
    if (FAlign != TAlign::alBottom || !FParent)
        return;
    // In a client area of 400 × 300, a control 19 high goes to top 281 with width 400. The fields
    // are set directly, not through SetBounds, so the move observer is not called for this.
    const int NewTop = FParent->ClientHeight() - FHeight;
    if (FLeft == 0 && FTop == NewTop && FWidth == FParent->ClientWidth())
        return;
    FLeft = 0;
    FTop = NewTop;
    FWidth = FParent->ClientWidth();
    FPeer->SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetParent(TWinControl* Value)
{
    if (Value == FParent)
        return;
    if (FParent) {
        // The old parent lets go first, which also clears a press it remembered for this control.
        FParent->RemoveControl(this);
        FPeer->Detach();
        FParent = nullptr;
    }
    if (Value) {
        FParent = Value;
        FPeer->Attach(Value->Peer(), FLeft, FTop, FWidth, FHeight);
        Value->InsertControl(this);
        RealignInParent();
    }
}

bool TControl::Contains(int X, int Y) const
{
    return X >= FLeft && X < FLeft + FWidth && Y >= FTop && Y < FTop + FHeight;
}

TWinControl::TWinControl(TComponent* AOwner, std::unique_ptr<TControlPeer> APeer)
    : TControl(AOwner, std::move(APeer))
{}

TWinControl::~TWinControl()
{
    // SetParent(nullptr) takes the control out of FControls, which is what ends the loop. The
    // controls are detached, not destroyed.
    while (!FControls.empty())
        FControls.back()->SetParent(nullptr);
}

void TWinControl::SetClientSize(int AWidth, int AHeight)
{
    FClientWidth = AWidth;
    FClientHeight = AHeight;
    Peer().SetClientSize(AWidth, AHeight);
    for (TControl* Control : FControls)
        Control->RealignInParent();
}

TControl* TWinControl::ControlAt(int X, int Y) const
{
    // Searched from the back, so where controls overlap the one inserted last gets the mouse.
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It)
        if ((*It)->Contains(X, Y))
            return *It;
    return nullptr;
}

void TWinControl::InsertControl(TControl* Control)
{
    FControls.push_back(Control);
}

void TWinControl::RemoveControl(TControl* Control)
{
    FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
    // Otherwise a later release would be sent through a pointer to a control that has left.
    if (FLeftPressed == Control)
        FLeftPressed = nullptr;
}

void TWinControl::MousePressed(TMouseButton Button, int X, int Y)
{
    // A press over no control stores null, and its release is then dropped.
    if (Button == TMouseButton::mbLeft)
        FLeftPressed = ControlAt(X, Y);
}

void TWinControl::MouseReleased(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The left button's release belongs to the control it was pressed over, wherever the pointer
    // is now; the other buttons' releases go to the control under the pointer.
    TControl* Target = nullptr;
    if (Button == TMouseButton::mbLeft) {
        Target = FLeftPressed;
        // Forgotten before any handler runs, so one press serves one release.
        FLeftPressed = nullptr;
    } else {
        Target = ControlAt(X, Y);
    }
    if (!Target)
        return;
    // Worked out before the click, whose handler may move or destroy the target. A left release
    // outside the control still brings a mouse-up, but no click.
    const bool Clicked = Button == TMouseButton::mbLeft && Target->Contains(X, Y);
    const int LocalX = X - Target->Left();
    const int LocalY = Y - Target->Top();
    // A handler may destroy the target (a new game removes every sprite), so the mouse-up runs
    // only if the click left it in place.
    const auto Serial = Target->FSerial;
    if (Clicked)
        Application->Dispatch([&] { Target->Click(); });
    // Target may dangle by now, so it is looked up by the serial copied beforehand; a new control
    // at the same address would not match.
    if (HasControl(Serial))
        Application->Dispatch([&] { Target->MouseUp(Button, Shift, LocalX, LocalY); });
}

bool TWinControl::HasControl(unsigned long long Serial) const
{
    return std::any_of(FControls.begin(), FControls.end(),
                       [Serial](const TControl* Control) { return Control->FSerial == Serial; });
}
