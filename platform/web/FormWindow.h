// The window of a form in the page: the window element, its client area that composes the
// windowless controls on a canvas and routes the pointer, and what the other peers need of them.
#pragma once

#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Windowless.h"

class TForm;
namespace Page {
struct TEvent;
}

// The client area of a form: the peer of the form itself as a windowed control.
class TClientRouter : public TControlPeer, public TWindowlessHost
{
public:
    explicit TClientRouter(TWinControl& Owner);
    ~TClientRouter() override;

    // A form's client area is never a child of another control.
    void Attach(TControlPeer&, int, int, int, int) override {}
    void Detach() override {}
    void SetBounds(int, int, int, int) override {}
    void SetClientSize(int Width, int Height) override;
    void Changed() override { FDue = true; }

    // The number by which the page knows the window.
    int Id() const { return FId; }
    void SetColor(TColor Value);

    // The whole canvas is drawn anew at the next paint.
    void Invalidate(int, int, int, int) const override { FDue = true; }

    // The client area's background and windowless controls at the design's size.
    TCanvas Compose() const;
    // Draws the canvas into the page if it changed since the last paint.
    void PaintIfDue();
    // How many times the canvas has gone to the page.
    int Paints() const { return FPaints; }
    // Paints every form whose canvas changed, as a window system's paint messages would.
    static void PaintAll();
    // The form that the page knows by Id, or null.
    static TClientRouter* Find(int Id);

    // The pointer's buttons, in design pixels of the client area.
    void MouseDown(TMouseButton Button, int X, int Y);
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    void SetFrame(class TFormWindow* Frame) { FFrame = Frame; }
    class TFormWindow* Frame() const { return FFrame; }

private:
    void ComposeInto(TCanvas& Canvas) const;

    TWinControl& FOwner;
    class TFormWindow* FFrame = nullptr;
    const int FId;
    mutable bool FDue = true;
    int FPaints = 0;
    TCanvas FPainted; // kept from paint to paint: a walk paints at every step
};

// What the form keeps of its window beyond the client area.
class TFormWindow
{
public:
    TFormWindow(TForm& Form, TClientRouter& Client);
    ~TFormWindow();
    TFormWindow(const TFormWindow&) = delete;
    TFormWindow& operator=(const TFormWindow&) = delete;

    static TFormWindow& Of(TForm& Form) { return *Form.FWindow; }
    TClientRouter& Client() const { return FClient; }

    // The close button of the caption row, or the program's own Close: the form asks its
    // handler, goes from the page, and the main form's closing ends the message loop.
    void CloseRequested();

private:
    TForm& FForm;
    TClientRouter& FClient;
};

// Hands one event of the page's queue to the form, the item or the application it is for, inside
// an event boundary.
void Deliver(const Page::TEvent& Event);
