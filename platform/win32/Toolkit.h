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
    // The screen's density in whole steps of 96 dots per inch, at least 1: every picture and
    // every pixel of the design is drawn that many times wider and higher, so nothing blurs.
    int Scale = 1;
    HWND Messages = nullptr; // a message-only window that receives the wake-ups
};

// The class of the forms' windows.
extern const wchar_t* const FormClassName;
// Posted to TToolkit::Messages: run the calls posted outside every handler.
constexpr UINT WM_WAKEUP = WM_APP + 1;
// Posted to TToolkit::Messages by ProcessMessages: the end of what waited when it began.
constexpr UINT WM_MARKER = WM_APP + 2;

// The toolkit of the running application; Initialize makes it.
TToolkit& Toolkit();
