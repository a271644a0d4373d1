// The window of a form on Win32: the top-level window, its client area that draws the windowless
// controls and routes the mouse, and what the other peers need of them.
#pragma once

#include "Win32.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Windowless.h"

class TForm;
class TFormWindow;

// The client area of a form: the peer of the form itself as a windowed control.
class TClientRouter : public TControlPeer, public TWindowlessHost
{
public:
    explicit TClientRouter(TWinControl& Owner) : FOwner(Owner) {}

    // A form's client area is never a child of another control.
    void Attach(TControlPeer&, int, int, int, int) override {}
    void Detach() override {}
    void SetBounds(int, int, int, int) override {}
    void SetClientSize(int Width, int Height) override;
    void Changed() override;

    void SetFrame(TFormWindow* Frame) { FFrame = Frame; }
    // The form's window, made now if it does not exist yet.
    HWND Window() const;
    void SetColor(TColor Value);
    void SetFont(HFONT Font) { FFont = Font; }
    HFONT Font() const { return FFont; }

    // Design pixels; the window repaints them at the screen's scale.
    void Invalidate(int Left, int Top, int Width, int Height) const override;

    // Draws the client area's background and windowless controls into Target, scaled; the
    // desktop's button face is read at each paint.
    void Paint(HDC Target) const;
    // The mouse messages of the window, with positions in window pixels.
    void MouseDown(TMouseButton Button, int X, int Y);
    void MouseUp(TMouseButton Button, WPARAM Keys, int X, int Y);

private:
    HWND ExistingWindow() const;

    TWinControl& FOwner;
    TFormWindow* FFrame = nullptr;
    HFONT FFont = nullptr;
};

// The top-level window around a form's client area. The system's window is made when it is
// first needed (a child window, the menu, the show), with the caption, style and size that the
// form has by then: each change of a window that exists costs the system a round of messages.
class TFormWindow
{
public:
    TFormWindow(TForm& Form, TClientRouter& Client);
    ~TFormWindow();
    TFormWindow(const TFormWindow&) = delete;
    TFormWindow& operator=(const TFormWindow&) = delete;
    static TFormWindow& Of(TForm& Form);

    // Makes the window if need be. Throws Exception when the system refuses (no display).
    HWND Handle();
    // Null until the window is made.
    HWND Existing() const { return FHandle; }
    LRESULT Handle(UINT Message, WPARAM WParam, LPARAM LParam);

    void SetCaption(const std::string& Value);
    void SetSizeable(bool Value);
    void SetBorderIcons(TBorderIcons Value);
    void SetFont(const TFont& Value);
    // Sizes the window so that its client area is the form's, under its menu bar; a hidden window
    // is sized when it is about to show (RefitBeforeShow).
    void Refit();
    void RefitBeforeShow();
    // The window has come to a screen of density Dpi: the pictures take its whole step, the
    // texts its density, and the window Suggested's place (or stays where it is, without one).
    void Rescale(int Dpi, const RECT* Suggested);

private:
    DWORD Style() const;
    // The window's rectangle around the form's client area, at the screen's scale.
    RECT FrameAround(bool WithMenu) const;
    void ApplyStyle();
    void Resize();
    void MakeFont();
    LRESULT Paint();

    TForm& FForm;
    TClientRouter& FClient;
    bool FSizeable = true;
    TBorderIcons FIcons;
    std::wstring FCaption;
    TFont FFontSpec;
    bool FHasFont = false;
    bool FRefitDue = false;
    HWND FHandle = nullptr;
    HFONT FFont = nullptr;
};

namespace Win32Backend {

LRESULT CALLBACK FormWindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);
// Refits the form window whose menu changed, if Window is one.
void RefitFormWindow(HWND Window);

} // namespace Win32Backend
