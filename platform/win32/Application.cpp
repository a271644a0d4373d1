// The application on Win32: the window classes, the program's title, the message loop and the
// wake-up of posted calls.
#include "Win32.h"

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
    return DefWindowProcW(Window, Message, WParam, LParam);
}

int ScreenScale()
{
    const HDC Screen = GetDC(nullptr);
    const int Dpi = Screen ? GetDeviceCaps(Screen, LOGPIXELSX) : 96;
    if (Screen)
        ReleaseDC(nullptr, Screen);
    // 144 dots per inch and more draw at twice the size: a whole-pixel scale that never makes
    // the board smaller than the system asks for by more than a quarter.
    return std::max(1, (Dpi + 48) / 96);
}
} // namespace

TToolkit::TToolkit() : Instance(GetModuleHandleW(nullptr)), Scale(ScreenScale())
{
    INITCOMMONCONTROLSEX Controls{sizeof Controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&Controls);
    // The walk's 50 ms steps need the system's timer at its finest; it is given back at the end.
    timeBeginPeriod(1);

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
    timeEndPeriod(1);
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

void TApplication::ProcessMessages()
{
    MSG Message;
    while (!QuitAsked && PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
        if (Message.message == WM_QUIT) {
            // The loop that waits for it is further out; it must still see it.
            PostQuitMessage(static_cast<int>(Message.wParam));
            return;
        }
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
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

void Backend::SleepFor(int Milliseconds)
{
    ::Sleep(static_cast<DWORD>(Milliseconds));
}
