// The floor of the Windows program's figures: a plain Win32 window of the game's shape, with its
// caption, menu bar and two-part status bar, and nothing of the game. The game's start-up and
// memory under the same Wine are set against this program's.
#include <windows.h>

#include <commctrl.h>

namespace {
constexpr int ClientWidth = 270, ClientHeight = 290, StatusBarHeight = 19;
// Without WS_THICKFRAME and WS_MAXIMIZEBOX the user cannot resize the window, so the status bar's
// place is computed once. WS_CLIPCHILDREN keeps the background erase from painting over the bar.
constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    // Closing only posts WM_QUIT, which ends the loop in main; the window itself goes with the
    // process. Menu choices fall through to the default handling and do nothing.
    if (Message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(Window, Message, WParam, LParam);
}

// The bar owns both lists, and the window given the bar destroys them all with itself.
HMENU Menu()
{
    const HMENU Game = CreatePopupMenu();
    AppendMenuW(Game, MF_STRING, 1, L"Новая игра");
    AppendMenuW(Game, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(Game, MF_STRING, 2, L"Сохранить игру");
    AppendMenuW(Game, MF_STRING, 3, L"Загрузить игру");
    AppendMenuW(Game, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(Game, MF_STRING, 4, L"Выход");
    const HMENU Help = CreatePopupMenu();
    AppendMenuW(Help, MF_STRING, 5, L"Справка");
    AppendMenuW(Help, MF_STRING, 6, L"О програме...");
    const HMENU Bar = CreateMenu();
    AppendMenuW(Bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(Game), L"Игра");
    AppendMenuW(Bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(Help), L"Помощь");
    return Bar;
}
} // namespace

int main()
{
    const HINSTANCE Instance = GetModuleHandleW(nullptr);
    // Registers the status bar's window class, which must exist before that bar is created.
    INITCOMMONCONTROLSEX Controls{sizeof Controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&Controls);

    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = WindowProc;
    Class.hInstance = Instance;
    Class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    Class.lpszClassName = L"RovellaFloor";
    RegisterClassExW(&Class);

    RECT Frame{0, 0, ClientWidth, ClientHeight};
    // Grows the client rectangle by caption, borders and one menu row (TRUE). Left and top turn
    // negative, so the size is taken as differences.
    AdjustWindowRectEx(&Frame, Style, TRUE, 0);
    const int Width = Frame.right - Frame.left, Height = Frame.bottom - Frame.top;
    RECT WorkArea;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &WorkArea, 0);
    const HWND Window =
        CreateWindowExW(0, Class.lpszClassName, L"Ровелла", Style,
                        WorkArea.left + (WorkArea.right - WorkArea.left - Width) / 2,
                        WorkArea.top + (WorkArea.bottom - WorkArea.top - Height) / 2, Width, Height,
                        nullptr, Menu(), Instance, nullptr);
    // The two CCS styles stop the bar from placing itself, so it keeps the given rectangle: top at
    // 290 - 19 = 271.
    const HWND Status = CreateWindowExW(0, STATUSCLASSNAMEW, L"",
                                        WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN, 0,
                                        ClientHeight - StatusBarHeight, ClientWidth,
                                        StatusBarHeight, Window, nullptr, Instance, nullptr);
    // Right edges of the parts: the first spans 0 to 180, and -1 runs the second to the bar's end.
    // They are set before the texts, since part 1 does not exist until then.
    int Parts[] = {180, -1};
    SendMessageW(Status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(Parts));
    SendMessageW(Status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"Уничтожено линий: 0"));
    SendMessageW(Status, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(L"Очки: 0"));
    ShowWindow(Window, SW_SHOW);
    // Paints now instead of waiting for the loop to fetch WM_PAINT.
    UpdateWindow(Window);

    MSG Message;
    // Sleeps until a message comes; WM_QUIT gives 0 and an error -1, and both end the loop.
    while (GetMessageW(&Message, nullptr, 0, 0) > 0) {
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
    return 0;
}
