// The application on Win32: the window classes, the program's title, the message loop and the
// wake-up of posted calls.
#include "Win32.h"

#include <algorithm>
#include <string>

#include "Accessibility.h"
#include "FineTimer.h"
#include "FormWindow.h"
#include "Toolkit.h"
#include "Wide.h"
#include "platform/ApplicationState.h"
#include "platform/Backend.h"
#include "platform/Forms.h"

// The back end's own helpers, by their plain names.
using namespace Win32Backend;

const wchar_t* const Win32Backend::FormClassName = L"RovellaForm";

namespace {
const wchar_t* const MessagesClassName = L"RovellaMessages";
TToolkit* TheToolkit = nullptr;

LRESULT CALLBACK MessagesProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    if (Message == WM_WAKEUP) {
        Application->Dispatch([] {});
        return 0;
    }
    if (Message == WM_MARKER)
        return 0; // a marker of a ProcessMessages call that ended early
    return DefWindowProcW(Window, Message, WParam, LParam);
}

// False for the quit message, which goes back to the queue for the loop further out.
bool Dispatched(const MSG& Message)
{
    if (Message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(Message.wParam));
        return false;
    }
    TranslateMessage(&Message);
    DispatchMessageW(&Message);
    return true;
}

int ScreenDpi()
{
    const HDC Screen = GetDC(nullptr);
    const int Dpi = Screen ? GetDeviceCaps(Screen, LOGPIXELSX) : 96;
    if (Screen)
        ReleaseDC(nullptr, Screen);
    return Dpi > 0 ? Dpi : 96;
}

// A call of the system's that older versions lack, or null.
template <typename TCall> TCall SystemCall(const wchar_t* Module, const char* Name)
{
    const HMODULE Library = GetModuleHandleW(Module);
    return Library ? reinterpret_cast<TCall>(reinterpret_cast<void*>(GetProcAddress(Library, Name)))
                   : nullptr;
}
} // namespace

int Win32Backend::WholeScale(int Dpi)
{
    return std::max(1, (Dpi + 48) / 96);
}

// Windows 10 1607 and later tell each window's density and the frame at any density.
int Win32Backend::WindowDpi(HWND Window)
{
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto GetDpiForWindow =
        SystemCall<TGetDpiForWindow>(L"user32.dll", "GetDpiForWindow");
    const int Dpi = GetDpiForWindow && Window ? static_cast<int>(GetDpiForWindow(Window)) : 0;
    return Dpi > 0 ? Dpi : ScreenDpi();
}

void Win32Backend::AdjustFrameForDpi(RECT& Rect, DWORD Style, bool WithMenu, DWORD ExtendedStyle,
                                     int Dpi)
{
    using TAdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto AdjustForDpi =
        SystemCall<TAdjustForDpi>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (!AdjustForDpi ||
        !AdjustForDpi(&Rect, Style, WithMenu, ExtendedStyle, static_cast<UINT>(Dpi)))
        AdjustWindowRectEx(&Rect, Style, WithMenu, ExtendedStyle);
}

void TToolkit::SetDpi(int Value)
{
    Dpi = Value > 0 ? Value : 96;
    Scale = WholeScale(Dpi);
}

TToolkit::TToolkit() : Instance(GetModuleHandleW(nullptr))
{
    SetDpi(ScreenDpi());
    INITCOMMONCONTROLSEX Controls{sizeof Controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&Controls);

    WNDCLASSEXW Form{};
    Form.cbSize = sizeof Form;
    Form.lpfnWndProc = FormWindowProc;
    Form.hInstance = Instance;
    Form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Form.lpszClassName = FormClassName;
    // A program without the icon (a test program) gets the system's own.
    Form.hIcon = LoadIconW(Instance, L"MAINICON");
    Form.hIconSm = static_cast<HICON>(LoadImageW(Instance, L"MAINICON", IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    if (!Form.hIcon)
        Form.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    RegisterClassExW(&Form);

    WNDCLASSEXW Wake{};
    Wake.cbSize = sizeof Wake;
    Wake.lpfnWndProc = MessagesProc;
    Wake.hInstance = Instance;
    Wake.lpszClassName = MessagesClassName;
    RegisterClassExW(&Wake);
    Messages = CreateWindowExW(0, MessagesClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               Instance, nullptr);
}

TToolkit::~TToolkit()
{
    if (Messages)
        DestroyWindow(Messages);
}

TToolkit& Win32Backend::Toolkit()
{
    return *TheToolkit;
}

// The title comes from the program's own file: argv holds it only in the legacy code page.
std::string Backend::ProgramTitle(int, char**)
{
    std::wstring Module(MAX_PATH, L'\0');
    for (;;) {
        const DWORD Length =
            GetModuleFileNameW(nullptr, Module.data(), static_cast<DWORD>(Module.size()));
        if (Length < Module.size()) {
            Module.resize(Length);
            break;
        }
        Module.resize(Module.size() * 2);
    }
    // The file's name without its folder and its last extension.
    const size_t Name = Module.find_last_of(L"\\/:") + 1; // 0 when there is no folder
    std::wstring Stem = Module.substr(Name);
    if (const size_t Dot = Stem.rfind(L'.'); Dot != std::wstring::npos && Dot > 0)
        Stem.resize(Dot);
    return Narrow(Stem);
}

TToolkitHandle Backend::StartToolkit(int&, char**, const std::string&)
{
    TToolkitHandle Toolkit(new TToolkit);
    TheToolkit = Toolkit.get();
    StartAccessibility();
    return Toolkit;
}

void TToolkitEnd::operator()(TToolkit* Toolkit) const noexcept
{
    if (TheToolkit == Toolkit)
        TheToolkit = nullptr;
    delete Toolkit;
}

void Backend::RunMessageLoop()
{
    // While the game's window is open: the installer does not replace the program meanwhile, nor
    // the uninstaller remove it. The window has shown a moment before; an installer that looks in
    // that moment finds the program's file in use all the same.
    const HANDLE Running = CreateMutexW(nullptr, FALSE, L"" ROVELLA_RUNNING_MUTEX);
    MSG Message;
    for (;;) {
        // Outside every handler: whatever walk there was has ended.
        FineTimer::Release();
        if (MessageLoop::QuitAsked() || GetMessageW(&Message, nullptr, 0, 0) <= 0)
            break;
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
    if (Running)
        CloseHandle(Running);
}

// Only what waits when the call begins: a handler that posts another event (a test's chain of
// releases, say) leaves it for the next call. A marker posted first ends the posted messages that
// came before it; the system hands out input only after every posted message, so the input and the
// repaints waiting then are taken next, without the messages posted meanwhile (PM_QS_PAINT draws
// the pending repaints here).
void Backend::ProcessMessages()
{
    static WPARAM LastMarker = 0, LastMarkerSeen = 0;
    const WPARAM Marker = ++LastMarker;
    if (!TheToolkit || !PostMessageW(TheToolkit->Messages, WM_MARKER, Marker, 0))
        return;
    MSG Message;
    // A nested call may take this call's marker on its way to its own.
    while (LastMarkerSeen < Marker && !MessageLoop::QuitAsked() &&
           PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
        if (Message.message == WM_MARKER && Message.hwnd == TheToolkit->Messages) {
            LastMarkerSeen = std::max(LastMarkerSeen, Message.wParam);
            continue;
        }
        if (!Dispatched(Message))
            return;
    }
    while (!MessageLoop::QuitAsked() &&
           PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT | PM_QS_PAINT))
        if (!Dispatched(Message))
            return;
}

// The loop looks at the request before it waits again; the empty message wakes it if it waits.
void Backend::EndMessageLoop()
{
    if (TheToolkit)
        PostMessageW(TheToolkit->Messages, WM_NULL, 0, 0);
}

void Backend::WakeUp()
{
    if (TheToolkit)
        PostMessageW(TheToolkit->Messages, WM_WAKEUP, 0, 0);
}

// The walk's 50 ms steps need the system's timer at its finest. A walk is the pauses of one
// handler: the first pause asks for the fine timer, and the loop gives it back once that handler
// has ended and the program waits for the player again.
void Backend::SleepFor(int Milliseconds)
{
    FineTimer::Hold();
    ::Sleep(static_cast<DWORD>(Milliseconds));
}
