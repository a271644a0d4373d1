// A form's client area in the page: the windowless controls composed in stacking order on the
// window's canvas, and the pointer's presses and releases routed to the controls.
#include <algorithm>
#include <map>

#include "FormWindow.h"
#include "Page.h"

namespace {
// The button face of the page's window, as a desktop's classic colours have it.
constexpr std::uint32_t ButtonFace = 0xF0F0F0;

std::map<int, TClientRouter*>& Routers()
{
    static std::map<int, TClientRouter*> TheRouters;
    return TheRouters;
}
int LastId = 0;
} // namespace

TClientRouter::TClientRouter(TWinControl& Owner) : FOwner(Owner), FId(++LastId)
{
    Routers()[FId] = this;
    Page::WindowCreate(FId);
}

TClientRouter::~TClientRouter()
{
    Routers().erase(FId);
    Page::WindowDestroy(FId);
}

TClientRouter* TClientRouter::Find(int Id)
{
    const auto Found = Routers().find(Id);
    return Found == Routers().end() ? nullptr : Found->second;
}

void TClientRouter::SetClientSize(int Width, int Height)
{
    Page::WindowClientSize(FId, Width, Height);
    FDue = true;
}

void TClientRouter::SetColor(TColor Value)
{
    SetBackground(Value);
    FDue = true;
}

TCanvas TClientRouter::Compose() const
{
    TCanvas Canvas;
    ComposeInto(Canvas);
    return Canvas;
}

void TClientRouter::ComposeInto(TCanvas& Canvas) const
{
    ComposeClientArea(Canvas, FOwner.ClientWidth(), FOwner.ClientHeight(), ButtonFace);
}

void TClientRouter::PaintIfDue()
{
    if (!FDue)
        return;
    FDue = false;
    ComposeInto(FPainted);
    if (FPainted.Width > 0 && FPainted.Height > 0) {
        Page::WindowPaint(FId, FPainted.Pixels, FPainted.Width, FPainted.Height);
        ++FPaints;
    }
}

void TClientRouter::PaintAll()
{
    for (auto& [Id, Router] : Routers())
        Router->PaintIfDue();
}

void TClientRouter::MouseDown(TMouseButton Button, int X, int Y)
{
    FOwner.MousePressed(Button, X, Y);
}

void TClientRouter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FOwner.MouseReleased(Button, Shift, X, Y);
}
