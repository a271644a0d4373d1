// The form on Win32: a top-level window with the menu bar above its client area, its style,
// font and position, and its window procedure.
#include "platform/Forms.h"

#include "Accessibility.h"
#include "FineTimer.h"
#include "FormWindow.h"
#include "MenuPeer.h"
#include "Toolkit.h"
#include "Wide.h"
#include "platform/ApplicationState.h"
#include "platform/Menus.h"
#include "platform/SysUtils.h"

// The back end's own helpers, by their plain names.
using namespace Win32Backend;

namespace {
constexpr DWORD ExtendedStyle = 0;

LRESULT Route(TClientRouter& Client, UINT Message, WPARAM WParam, LPARAM LParam)
{
    const int X = GET_X_LPARAM(LParam);
    const int Y = GET_Y_LPARAM(LParam);
    switch (Message) {
    case WM_LBUTTONDOWN:
        Client.MouseDown(TMouseButton::mbLeft, X, Y);
        break;
    case WM_RBUTTONDOWN:
        Client.MouseDown(TMouseButton::mbRight, X, Y);
        break;
    case WM_MBUTTONDOWN:
        Client.MouseDown(TMouseButton::mbMiddle, X, Y);
        break;
    case WM_LBUTTONUP:
        Client.MouseUp(TMouseButton::mbLeft, WParam, X, Y);
        break;
    case WM_RBUTTONUP:
        Client.MouseUp(TMouseButton::mbRight, WParam, X, Y);
        break;
    case WM_MBUTTONUP:
        Client.MouseUp(TMouseButton::mbMiddle, WParam, X, Y);
        break;
    }
    return 0;
}
} // namespace

TFormWindow::TFormWindow(TForm& Form, TClientRouter& Client) : FForm(Form), FClient(Client)
{
    FClient.SetFrame(this);
}

TFormWindow& TFormWindow::Of(TForm& Form)
{
    return *Form.FWindow;
}

TFormWindow::~TFormWindow()
{
    FClient.SetFrame(nullptr);
    if (FHandle) {
        // Messages sent while the window goes find no form any more.
        SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
        DestroyWindow(FHandle);
    }
    if (FFont)
        DeleteObject(FFont);
}

HWND TFormWindow::Handle()
{
    if (FHandle)
        return FHandle;
    const RECT Frame = FrameAround(false);
    FHandle =
        CreateWindowExW(ExtendedStyle, FormClassName, FCaption.c_str(), Style(), CW_USEDEFAULT,
                        CW_USEDEFAULT, Frame.right - Frame.left, Frame.bottom - Frame.top, nullptr,
                        nullptr, Toolkit().Instance, nullptr);
    if (!FHandle)
        throw Exception("Не удаётся создать окно: нет экрана, на котором его показать.");
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    FRefitDue = false;
    return FHandle;
}

void TFormWindow::SetCaption(const std::string& Value)
{
    FCaption = Widen(Value);
    if (FHandle)
        SetWindowTextW(FHandle, FCaption.c_str());
}

LRESULT TFormWindow::Handle(UINT Message, WPARAM WParam, LPARAM LParam)
{
    switch (Message) {
    case WM_PAINT:
        return Paint();
    case WM_SYSCOLORCHANGE:
        // The common controls keep the colours they read; the client area reads them at each
        // paint.
        for (HWND Child = GetWindow(FHandle, GW_CHILD); Child;
             Child = GetWindow(Child, GW_HWNDNEXT))
            SendMessageW(Child, WM_SYSCOLORCHANGE, WParam, LParam);
        InvalidateRect(FHandle, nullptr, FALSE);
        return 0;
    case WM_DPICHANGED:
        Rescale(LOWORD(WParam), reinterpret_cast<const RECT*>(LParam));
        return 0;
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
        // A pause that let the menu or a move of the window in waits until they end.
        FineTimer::Release();
        break;
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole client area
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        return Route(FClient, Message, WParam, LParam);
    case WM_ACCESSIBLE_PRESS:
        // A screen reader's press, as the mouse gives it; under a modal box the window is
        // disabled and takes neither half, as it takes no click of the mouse.
        if (IsWindowEnabled(FHandle))
            Route(FClient, WM_LBUTTONDOWN, MK_LBUTTON, LParam);
        if (IsWindowEnabled(FHandle))
            Route(FClient, WM_LBUTTONUP, 0, LParam);
        return 0;
    case WM_GETOBJECT:
        if (LRESULT Answer = 0; AnswerObjectRequest(FHandle, WParam, LParam, Answer))
            return Answer;
        break;
    case WM_COMMAND:
        if (HIWORD(WParam) == 0 && LParam == 0 && TWin32MenuPeer::Choose(LOWORD(WParam)))
            return 0;
        break;
    case WM_CLOSE:
        // Once the main form has closed, a close request is no longer asked: the window goes.
        if (MessageLoop::QuitAsked() || FForm.CloseQuery()) {
            ShowWindow(FHandle, SW_HIDE);
            if (Application->MainForm() == &FForm)
                MessageLoop::Quit();
        }
        return 0;
    }
    return DefWindowProcW(FHandle, Message, WParam, LParam);
}

// The paint is ended also when drawing fails (no memory for the picture): else its device context
// is never given back, and each failed paint would lose one more.
LRESULT TFormWindow::Paint()
{
    PAINTSTRUCT Paint;
    const HDC Target = BeginPaint(FHandle, &Paint);
    if (!Target)
        return 0;
    try {
        FClient.Paint(Target);
    } catch (...) {
        // What could not be drawn shows at the next change; the error has nobody to tell in
        // the middle of a paint.
    }
    EndPaint(FHandle, &Paint);
    return 0;
}

void TFormWindow::SetSizeable(bool Value)
{
    FSizeable = Value;
    ApplyStyle();
}

void TFormWindow::SetBorderIcons(TBorderIcons Value)
{
    FIcons = Value;
    ApplyStyle();
}

DWORD TFormWindow::Style() const
{
    DWORD Bits = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    if (FSizeable)
        Bits |= WS_THICKFRAME;
    if (FIcons.biSystemMenu)
        Bits |= WS_SYSMENU;
    if (FIcons.biMinimize)
        Bits |= WS_MINIMIZEBOX;
    if (FIcons.biMaximize)
        Bits |= WS_MAXIMIZEBOX;
    return Bits;
}

void TFormWindow::ApplyStyle()
{
    if (!FHandle)
        return;
    const DWORD Visible = IsWindowVisible(FHandle) ? WS_VISIBLE : 0;
    SetWindowLongPtrW(FHandle, GWL_STYLE, static_cast<LONG_PTR>(Style() | Visible));
    Refit();
}

void TFormWindow::SetFont(const TFont& Value)
{
    FFontSpec = Value;
    FHasFont = true;
    MakeFont();
}

// Texts follow the screen's true density, as the system's own (the menu's) do: a whole step
// would make them too small beside the menu at 120 dots per inch and too large at 144.
void TFormWindow::MakeFont()
{
    if (!FHasFont)
        return;
    // A negative height is the character height, a positive one the cell height, in pixels at
    // 96 dots per inch.
    const HFONT Font =
        CreateFontW(MulDiv(FFontSpec.Height, Toolkit().Dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                    FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, Widen(FFontSpec.Name).c_str());
    if (!Font)
        return;
    const HFONT Old = FFont;
    FFont = Font;
    FClient.SetFont(Font);
    if (FHandle)
        for (HWND Child = GetWindow(FHandle, GW_CHILD); Child;
             Child = GetWindow(Child, GW_HWNDNEXT))
            SendMessageW(Child, WM_SETFONT, reinterpret_cast<WPARAM>(Font), TRUE);
    if (Old)
        DeleteObject(Old);
}

void TFormWindow::Rescale(int Dpi, const RECT* Suggested)
{
    Toolkit().SetDpi(Dpi);
    MakeFont();
    if (!FHandle)
        return;
    for (HWND Child = GetWindow(FHandle, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT))
        SendMessageW(Child, WM_RESCALE, 0, 0);
    RECT Place;
    if (Suggested)
        Place = *Suggested;
    else
        GetWindowRect(FHandle, &Place);
    // The suggested rectangle is the old one grown by the ratio of the densities; the client
    // area grows by whole steps instead, so the window takes its own size, centred where the
    // system put the suggested one, which keeps it on the screen that asked. A menu bar that
    // wraps differently at the new size makes the window higher (Resize): it is centred again.
    const auto CentreIn = [this, &Place](int Width, int Height, UINT Flags) {
        SetWindowPos(FHandle, nullptr, (Place.left + Place.right - Width) / 2,
                     (Place.top + Place.bottom - Height) / 2, Width, Height,
                     Flags | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    const RECT Planned = FrameAround(GetMenu(FHandle) != nullptr);
    CentreIn(Planned.right - Planned.left, Planned.bottom - Planned.top, 0);
    Resize();
    RECT Frame;
    GetWindowRect(FHandle, &Frame);
    CentreIn(Frame.right - Frame.left, Frame.bottom - Frame.top, SWP_NOSIZE);
    InvalidateRect(FHandle, nullptr, FALSE);
}

// While the window is hidden its size waits for the show: each resize costs the system a round of
// frame messages, and the design changes the size, style and menu many times before it shows.
void TFormWindow::Refit()
{
    if (!FHandle)
        return; // made at the size of the moment
    if (IsWindowVisible(FHandle))
        Resize();
    else
        FRefitDue = true;
}

void TFormWindow::RefitBeforeShow()
{
    if (FRefitDue)
        Resize();
}

RECT TFormWindow::FrameAround(bool WithMenu) const
{
    const int Scale = Toolkit().Scale;
    RECT Frame{0, 0, FForm.ClientWidth() * Scale, FForm.ClientHeight() * Scale};
    AdjustFrameForDpi(Frame, Style(), WithMenu, ExtendedStyle, Toolkit().Dpi);
    return Frame;
}

void TFormWindow::Resize()
{
    FRefitDue = false;
    const RECT Frame = FrameAround(GetMenu(FHandle) != nullptr);
    const UINT Flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    SetWindowPos(FHandle, nullptr, 0, 0, Frame.right - Frame.left, Frame.bottom - Frame.top, Flags);
    // A menu bar that wraps onto a second line takes more than the adjustment allowed for.
    RECT Client;
    GetClientRect(FHandle, &Client);
    const int Missing = FForm.ClientHeight() * Toolkit().Scale - (Client.bottom - Client.top);
    if (Missing != 0)
        SetWindowPos(FHandle, nullptr, 0, 0, Frame.right - Frame.left,
                     Frame.bottom - Frame.top + Missing, Flags);
}

LRESULT CALLBACK Win32Backend::FormWindowProc(HWND Window, UINT Message, WPARAM WParam,
                                              LPARAM LParam)
{
    auto* Form = reinterpret_cast<TFormWindow*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    if (!Form)
        return DefWindowProcW(Window, Message, WParam, LParam);
    // Nothing may unwind through the system's code; the handlers report their own errors.
    try {
        return Form->Handle(Message, WParam, LParam);
    } catch (...) {
        return 0;
    }
}

void Win32Backend::RefitFormWindow(HWND Window)
{
    if (!Window)
        return;
    if (auto* Form = reinterpret_cast<TFormWindow*>(GetWindowLongPtrW(Window, GWLP_USERDATA)))
        Form->Refit();
}

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TClientRouter>(*this))
{
    FWindow.reset(new TFormWindow(*this, static_cast<TClientRouter&>(Peer())));
}

void TFormWindowEnd::operator()(TFormWindow* Window) const noexcept
{
    delete Window;
}

void TForm::SetCaption(const std::string& Value)
{
    FWindow->SetCaption(Value);
}

void TForm::SetBorderStyle(TBorderStyle Value)
{
    FWindow->SetSizeable(Value == TBorderStyle::bsSizeable);
}

void TForm::SetBorderIcons(TBorderIcons Value)
{
    FWindow->SetBorderIcons(Value);
}

void TForm::SetColor(TColor Value)
{
    static_cast<TClientRouter&>(Peer()).SetColor(Value);
}

void TForm::SetFont(const TFont& Value)
{
    FWindow->SetFont(Value);
}

void TForm::SetMenu(TMainMenu* Value)
{
    const HWND Window = FWindow->Handle();
    if (Value)
        static_cast<TWin32MenuPeer&>(*Value->FBar).AttachTo(Window);
    else
        ::SetMenu(Window, nullptr);
    FWindow->Refit();
}

// The whole window, frame included, is centred on the desktop's work area.
void TForm::ApplyPosition()
{
    if (FPosition != TPosition::poDesktopCenter)
        return;
    const HWND Window = FWindow->Handle();
    RECT Frame;
    RECT WorkArea;
    if (!GetWindowRect(Window, &Frame) || !SystemParametersInfoW(SPI_GETWORKAREA, 0, &WorkArea, 0))
        return;
    const int Width = Frame.right - Frame.left;
    const int Height = Frame.bottom - Frame.top;
    const int Left = WorkArea.left + (WorkArea.right - WorkArea.left - Width) / 2;
    const int Top = WorkArea.top + (WorkArea.bottom - WorkArea.top - Height) / 2;
    SetWindowPos(Window, nullptr, Left, Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Show()
{
    const HWND Window = FWindow->Handle();
    if (!IsWindowVisible(Window)) {
        FWindow->RefitBeforeShow();
        ApplyPosition();
        // Centred on a screen of another density than the system's (changed since the player
        // signed in), the window takes that screen's.
        if (const int Dpi = WindowDpi(Window); Dpi != Toolkit().Dpi)
            FWindow->Rescale(Dpi, nullptr);
    }
    ShowWindow(Window, SW_SHOW);
    UpdateWindow(Window);
}

void TForm::Close()
{
    SendMessageW(FWindow->Handle(), WM_CLOSE, 0, 0);
}

bool TForm::Visible() const
{
    const HWND Window = FWindow->Existing();
    return Window && IsWindowVisible(Window);
}
