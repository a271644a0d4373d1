// A form's client area on Win32: the windowless controls drawn in stacking order, whole-pixel
// scaled, and the window's mouse messages routed to the controls.
#include <algorithm>

#include "Bitmaps.h"
#include "FormWindow.h"
#include "Toolkit.h"

// The back end's own helpers, by their plain names.
using namespace Win32Backend;

namespace {
std::uint32_t FromColorRef(COLORREF Colour)
{
    return (static_cast<std::uint32_t>(GetRValue(Colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(Colour)) << 8) | GetBValue(Colour);
}

// Window pixels to design pixels, rounding towards minus infinity: a pointer just left of the
// client area stays left of it.
int Unscaled(int Coordinate)
{
    const int Scale = Toolkit().Scale;
    return Coordinate >= 0 ? Coordinate / Scale : -((-Coordinate + Scale - 1) / Scale);
}

TShiftState ToShift(WPARAM Keys)
{
    TShiftState Shift;
    if (Keys & MK_SHIFT)
        Shift << TShiftStateItem::ssShift;
    if (GetKeyState(VK_MENU) < 0)
        Shift << TShiftStateItem::ssAlt;
    if (Keys & MK_CONTROL)
        Shift << TShiftStateItem::ssCtrl;
    if (Keys & MK_LBUTTON)
        Shift << TShiftStateItem::ssLeft;
    if (Keys & MK_RBUTTON)
        Shift << TShiftStateItem::ssRight;
    if (Keys & MK_MBUTTON)
        Shift << TShiftStateItem::ssMiddle;
    return Shift;
}
} // namespace

HWND TClientRouter::Window() const
{
    return FFrame ? FFrame->Handle() : nullptr;
}

HWND TClientRouter::ExistingWindow() const
{
    return FFrame ? FFrame->Existing() : nullptr;
}

void TClientRouter::SetClientSize(int, int)
{
    if (FFrame)
        FFrame->Refit();
}

void TClientRouter::Changed()
{
    if (const HWND Window = ExistingWindow())
        InvalidateRect(Window, nullptr, FALSE);
}

void TClientRouter::SetColor(TColor Value)
{
    SetBackground(Value);
    Changed();
}

void TClientRouter::Invalidate(int Left, int Top, int Width, int Height) const
{
    const HWND Window = ExistingWindow();
    if (!Window || Width <= 0 || Height <= 0)
        return;
    const int Scale = Toolkit().Scale;
    const RECT Area{Left * Scale, Top * Scale, (Left + Width) * Scale, (Top + Height) * Scale};
    InvalidateRect(Window, &Area, FALSE);
}

void TClientRouter::Paint(HDC Target) const
{
    if (FOwner.ClientWidth() <= 0 || FOwner.ClientHeight() <= 0)
        return;
    TCanvas Canvas;
    ComposeClientArea(Canvas, FOwner.ClientWidth(), FOwner.ClientHeight(),
                      FromColorRef(GetSysColor(COLOR_BTNFACE)));

    const BITMAPINFO Info = TopDownBitmapInfo(Canvas.Width, Canvas.Height);
    const int Scale = Toolkit().Scale;
    // Each design pixel becomes a square of whole screen pixels: nothing is blended.
    SetStretchBltMode(Target, COLORONCOLOR);
    StretchDIBits(Target, 0, 0, Canvas.Width * Scale, Canvas.Height * Scale, 0, 0, Canvas.Width,
                  Canvas.Height, Canvas.Pixels.data(), &Info, DIB_RGB_COLORS, SRCCOPY);
}

void TClientRouter::MouseDown(TMouseButton Button, int X, int Y)
{
    // The left button's release must reach the control it was pressed over even when the
    // pointer has left the window by then.
    if (Button == TMouseButton::mbLeft)
        SetCapture(ExistingWindow());
    FOwner.MousePressed(Button, Unscaled(X), Unscaled(Y));
}

void TClientRouter::MouseUp(TMouseButton Button, WPARAM Keys, int X, int Y)
{
    if (Button == TMouseButton::mbLeft && GetCapture() == ExistingWindow())
        ReleaseCapture();
    FOwner.MouseReleased(Button, ToShift(Keys), Unscaled(X), Unscaled(Y));
}
