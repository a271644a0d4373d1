// What the Win32 back end's windows share: the program's instance, its window class, the
// screen's scale and the message that wakes the loop for posted calls.
#pragma once

#include "Win32.h"

class TToolkit
{
public:
    TToolkit();
    ~TToolkit();
    TToolkit(const TToolkit&) = delete;
    TToolkit& operator=(const TToolkit&) = delete;

    HINSTANCE Instance;
    // The density of the screen that the window is on, in dots per inch; texts follow it.
    int Dpi = 96;
    // The same in whole steps of 96 dots per inch, at least 1: every picture and every pixel of
    // the design is drawn that many times wider and higher, so nothing blurs.
    int Scale = 1;
    // Takes the density of another screen (the window has moved to it).
    void SetDpi(int Value);
    HWND Messages = nullptr; // a message-only window that receives the wake-ups
};

namespace Win32Backend {

// The nearest whole step of 96 dots per inch to Dpi: 144 (150 %) and more draw at twice the size,
// 240 (250 %) and more at three times.
int WholeScale(int Dpi);
// The density of the screen that Window is on; the system's own where the system cannot tell.
int WindowDpi(HWND Window);
// Rect grown by the frame that Style gives a window on a screen of density Dpi.
void AdjustFrameForDpi(RECT& Rect, DWORD Style, bool WithMenu, DWORD ExtendedStyle, int Dpi);
// Sent by a form to its child windows once the density has changed: each places itself anew.
constexpr UINT WM_RESCALE = WM_APP + 3;

// The class of the forms' windows.
extern const wchar_t* const FormClassName;
// Posted to TToolkit::Messages: run the calls posted outside every handler.
constexpr UINT WM_WAKEUP = WM_APP + 1;
// Posted to TToolkit::Messages by ProcessMessages: the end of what waited when it began.
constexpr UINT WM_MARKER = WM_APP + 2;

// The toolkit of the running application; Backend::StartToolkit makes it.
TToolkit& Toolkit();

} // namespace Win32Backend
