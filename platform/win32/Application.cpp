// The application on Win32: the window classes, the program's title, the message loop and the
// wake-up of posted calls.
#include "Win32.h"

#include <algorithm>
#include <filesystem>

#include "FormWindow.h"
#include "Toolkit.h"
#include "Wide.h"
#include "platform/ApplicationState.h"
#include "platform/Backend.h"
#include "platform/Forms.h"

const wchar_t* const FormClassName = L"RovellaForm";

namespace {
const wchar_t* const MessagesClassName = L"RovellaMessages";
TToolkit* TheToolkit = nullptr;
bool LoopRunning = false;
bool QuitAsked = false;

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

int ScreenScale()
{
    const HDC Screen = GetDC(nullptr);
    const int Dpi = Screen ? GetDeviceCaps(Screen, LOGPIXELSX) : 96;
    if (Screen)
        ReleaseDC(nullptr, Screen);
    // The nearest whole step: 144 dots per inch (150 %) and more draw at twice the size, 240
    // (250 %) and more at three times.
    return std::max(1, (Dpi + 48) / 96);
}
} // namespace

TToolkit::TToolkit() : Instance(GetModuleHandleW(nullptr)), Scale(ScreenScale())
{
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

TToolkit& Toolkit()
{
    return *TheToolkit;
}

TApplication::TApplication() : TComponent(nullptr), FState(std::make_unique<TApplicationState>()) {}

TApplication::~TApplication()
{
    DestroyComponents();
    FState->Toolkit.reset();
    TheToolkit = nullptr;
}

// The title comes from the program's own file: argv holds it only in the legacy code page.
void TApplication::Initialize(int&, char**)
{
    if (FState->Toolkit)
        return;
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
    FTitle = Narrow(std::filesystem::path(Module).stem().wstring());
    FState->Toolkit = std::make_unique<TToolkit>();
    TheToolkit = FState->Toolkit.get();
}

void TApplication::Run()
{
    if (!FMainForm)
        return;
    FMainForm->Show();
    LoopRunning = true;
    QuitAsked = false;
    MSG Message;
    while (!QuitAsked && GetMessageW(&Message, nullptr, 0, 0) > 0) {
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
    LoopRunning = false;
    // The windows go before the toolkit that shows them.
    DestroyComponents();
    FMainForm = nullptr;
    FState->Toolkit.reset();
    TheToolkit = nullptr;
}

// Only what waits when the call begins: a handler that posts another event (a test's chain of
// releases, say) leaves it for the next call. A marker posted first ends the posted messages that
// came before it; the system hands out input only after every posted message, so the input and the
// repaints waiting then are taken next, without the messages posted meanwhile.
void TApplication::ProcessMessages()
{
    static WPARAM LastMarker = 0, LastMarkerSeen = 0;
    const WPARAM Marker = ++LastMarker;
    if (!TheToolkit || !PostMessageW(TheToolkit->Messages, WM_MARKER, Marker, 0))
        return;
    MSG Message;
    // A nested call may take this call's marker on its way to its own.
    while (LastMarkerSeen < Marker && !QuitAsked &&
           PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
        if (Message.message == WM_MARKER && Message.hwnd == TheToolkit->Messages) {
            LastMarkerSeen = std::max(LastMarkerSeen, Message.wParam);
            continue;
        }
        if (!Dispatched(Message))
            return;
    }
    while (!QuitAsked &&
           PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT | PM_QS_PAINT))
        if (!Dispatched(Message))
            return;
}

// Like a toolkit's quit: it ends the running message loop, and does nothing without one.
void QuitMessageLoop()
{
    if (!LoopRunning)
        return;
    QuitAsked = true;
    if (TheToolkit)
        PostMessageW(TheToolkit->Messages, WM_NULL, 0, 0);
}

void Backend::WakeUp()
{
    if (TheToolkit)
        PostMessageW(TheToolkit->Messages, WM_WAKEUP, 0, 0);
}

// The walk's 50 ms steps need the system's timer at its finest, which the multimedia library
// sets for this process; it is loaded at the first pause, not at the start, which it would slow.
void Backend::SleepFor(int Milliseconds)
{
    static const bool FineTimer = [] {
        using TBeginPeriod = UINT(WINAPI*)(UINT);
        // From the system's folder only: a file of that name beside the program is never loaded.
        const HMODULE Multimedia =
            LoadLibraryExW(L"winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        const auto Begin = Multimedia ? reinterpret_cast<TBeginPeriod>(reinterpret_cast<void*>(
                                            GetProcAddress(Multimedia, "timeBeginPeriod")))
                                      : nullptr;
        return Begin && Begin(1) == TIMERR_NOERROR;
    }();
    (void)FineTimer;
    ::Sleep(static_cast<DWORD>(Milliseconds));
}
