// The modal boxes on Win32: the system's message box, owned by the game's window.
#include "Win32.h"

#include "FineTimer.h"
#include "Toolkit.h"
#include "Wide.h"
#include "platform/Backend.h"

// The back end's own helpers, by their plain names.
using namespace Win32Backend;

namespace {
// The shown form of this thread, if there is one: a box that it owns shares its taskbar button
// and stays above it after Alt+Tab.
HWND ShownForm()
{
    HWND Found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Window, LPARAM Result) -> BOOL {
            wchar_t Class[32];
            if (!IsWindowVisible(Window) || !GetClassNameW(Window, Class, 32) ||
                lstrcmpW(Class, FormClassName) != 0)
                return TRUE;
            *reinterpret_cast<HWND*>(Result) = Window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&Found));
    return Found;
}

// An owned box is placed as the system sees fit for its owner; it is centred on the owner's screen
// instead, as a box without an owner is, when it is about to show.
HHOOK CentringHook = nullptr;

LRESULT CALLBACK CentreOnScreen(int Code, WPARAM WParam, LPARAM LParam)
{
    const HHOOK Hook = CentringHook;
    if (Code == HCBT_ACTIVATE) {
        const auto Box = reinterpret_cast<HWND>(WParam);
        MONITORINFO Screen{};
        Screen.cbSize = sizeof Screen;
        RECT Frame;
        if (GetMonitorInfoW(MonitorFromWindow(Box, MONITOR_DEFAULTTONEAREST), &Screen) &&
            GetWindowRect(Box, &Frame)) {
            const RECT& Work = Screen.rcWork;
            const int Width = Frame.right - Frame.left, Height = Frame.bottom - Frame.top;
            SetWindowPos(Box, nullptr, Work.left + (Work.right - Work.left - Width) / 2,
                         Work.top + (Work.bottom - Work.top - Height) / 2, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        UnhookWindowsHookEx(Hook);
        CentringHook = nullptr;
        return 0;
    }
    return CallNextHookEx(Hook, Code, WParam, LParam);
}

void Show(const std::string& Caption, const std::string& Text, UINT Icon)
{
    // The player reads the box: no walk goes on meanwhile.
    FineTimer::Release();
    const HWND Owner = ShownForm();
    // Modal to the owner; without one, task-modal, which disables every window of the program.
    UINT Style = MB_OK | MB_SETFOREGROUND | Icon;
    if (Owner) {
        CentringHook = SetWindowsHookExW(WH_CBT, CentreOnScreen, nullptr, GetCurrentThreadId());
    } else {
        Style |= MB_TASKMODAL;
    }
    MessageBoxW(Owner, Widen(Text).c_str(), Widen(Caption).c_str(), Style);
    if (CentringHook) {
        UnhookWindowsHookEx(CentringHook);
        CentringHook = nullptr;
    }
}
} // namespace

void Backend::ShowMessageBox(const std::string& Caption, const std::string& Text)
{
    Show(Caption, Text, 0);
}

void Backend::ShowErrorBox(const std::string& Caption, const std::string& Text)
{
    Show(Caption, Text, MB_ICONERROR);
}
