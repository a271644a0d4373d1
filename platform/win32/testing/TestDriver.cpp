// Real window messages for window tests on Win32.
#include "platform/win32/Win32.h"

#include <commctrl.h>
#include <cstdlib>
#include <map>

#include "platform/testing/Delivery.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32/Bitmaps.h"
#include "platform/win32/FormWindow.h"
#include "platform/win32/MenuPeer.h"
#include "platform/win32/Toolkit.h"
#include "platform/win32/Wide.h"

// The back end's own helpers, by their plain names.
using namespace Win32Backend;

struct TTestAccess
{
    static TClientRouter& Client(TForm& Form) { return static_cast<TClientRouter&>(Form.Peer()); }
    static HWND Window(TForm& Form) { return Client(Form).Window(); }
    static const TControlPeer& Peer(const TControl& Control) { return *Control.FPeer; }
    static TWin32MenuPeer& Menu(TMenuItem& Item)
    {
        return static_cast<TWin32MenuPeer&>(*Item.FPeer);
    }
};

namespace {
UINT Message(TMouseButton Button, bool Down)
{
    switch (Button) {
    case TMouseButton::mbRight:
        return Down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case TMouseButton::mbMiddle:
        return Down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
        return Down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

WPARAM Keys(TMouseButton Button, bool Down)
{
    if (!Down)
        return 0;
    switch (Button) {
    case TMouseButton::mbRight:
        return MK_RBUTTON;
    case TMouseButton::mbMiddle:
        return MK_MBUTTON;
    default:
        return MK_LBUTTON;
    }
}

// Client positions in window pixels, as the system packs them: two signed 16-bit halves.
LPARAM Position(int X, int Y)
{
    const int Scale = Toolkit().Scale;
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(X * Scale)),
                      static_cast<WORD>(static_cast<short>(Y * Scale)));
}

void Deliver(bool Post, HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    if (Post)
        PostMessageW(Window, Message, WParam, LParam);
    else
        SendMessageW(Window, Message, WParam, LParam);
}

} // namespace

void TestDriver::Delivery::Mouse(bool Post, TForm& Form, TMouseButton Button, bool Down, int X,
                                 int Y)
{
    Deliver(Post, TTestAccess::Window(Form), Message(Button, Down), Keys(Button, Down),
            Position(X, Y));
}

// The system turns the second press into a double-click message only for a window whose class
// asks for them.
void TestDriver::Delivery::SecondPress(TForm& Form, int X, int Y)
{
    const HWND Window = TTestAccess::Window(Form);
    const bool Doubles = (GetClassLongPtrW(Window, GCL_STYLE) & CS_DBLCLKS) != 0;
    Deliver(false, Window, Doubles ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, Position(X, Y));
}

void TestDriver::Delivery::Command(bool Post, TMenuItem& Item)
{
    TWin32MenuPeer& Peer = TTestAccess::Menu(Item);
    if (const HWND Window = Peer.Window())
        Deliver(Post, Window, WM_COMMAND, MAKEWPARAM(Peer.Command(), 0), 0);
    else if (Post)
        Application->Post([&Item] { Item.Click(); });
    else
        Item.Click();
}

void TestDriver::PrepareHeadless() {}

// What the close button and Alt+F4 send.
void TestDriver::RequestClose(TForm& Form)
{
    SendMessageW(TTestAccess::Window(Form), WM_SYSCOMMAND, SC_CLOSE, 0);
}

// A quit message would end the program's own loop; a test has none, so it is dropped.
void TestDriver::ProcessEvents()
{
    MSG Message;
    while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
        if (Message.message == WM_QUIT)
            continue;
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
}

namespace {
// The paint messages of each form window that a test has asked about, from its first call on.
std::map<HWND, int> PaintCounts;

LRESULT CALLBACK CountPaints(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam, UINT_PTR Id,
                             DWORD_PTR)
{
    if (Message == WM_PAINT) {
        ++PaintCounts[Window];
    } else if (Message == WM_NCDESTROY) {
        // The subclass must leave before its window goes, and a later window may get the same
        // handle: it starts a count of its own.
        RemoveWindowSubclass(Window, CountPaints, Id);
        PaintCounts.erase(Window);
    }
    return DefSubclassProc(Window, Message, WParam, LParam);
}
} // namespace

int TestDriver::Paints(TForm& Form)
{
    const HWND Window = TTestAccess::Window(Form);
    const auto [Found, Added] = PaintCounts.try_emplace(Window, 0);
    if (Added)
        SetWindowSubclass(Window, CountPaints, 1, 0);
    return Found->second;
}

const TControlPeer& TestDriver::Delivery::PeerOf(const TControl& Control)
{
    return TTestAccess::Peer(Control);
}

// The client area drawn into a bitmap of its own: the windowless controls, then each child
// window printing itself at its place.
TestDriver::TScreenshot TestDriver::Grab(TForm& Form)
{
    const HWND Window = TTestAccess::Window(Form);
    const int Scale = Toolkit().Scale;
    TScreenshot Shot;
    Shot.Width = Form.ClientWidth();
    Shot.Height = Form.ClientHeight();
    const int Width = Shot.Width * Scale;
    const int Height = Shot.Height * Scale;

    const BITMAPINFO Info = TopDownBitmapInfo(Width, Height);
    void* Bits = nullptr;
    const HBITMAP Bitmap = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    const HDC Memory = CreateCompatibleDC(nullptr);
    const HGDIOBJ Previous = SelectObject(Memory, Bitmap);

    TTestAccess::Client(Form).Paint(Memory);
    for (HWND Child = GetWindow(Window, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(Child))
            continue;
        RECT Place;
        GetWindowRect(Child, &Place);
        MapWindowPoints(nullptr, Window, reinterpret_cast<POINT*>(&Place), 2);
        POINT Origin;
        SetViewportOrgEx(Memory, Place.left, Place.top, &Origin);
        SendMessageW(Child, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Memory),
                     PRF_CLIENT | PRF_ERASEBKGND);
        SetViewportOrgEx(Memory, Origin.x, Origin.y, nullptr);
    }
    GdiFlush();

    const auto* Pixels = static_cast<const DWORD*>(Bits);
    Shot.Pixels.reserve(static_cast<size_t>(Shot.Width) * static_cast<size_t>(Shot.Height));
    for (int Y = 0; Y < Shot.Height; ++Y)
        for (int X = 0; X < Shot.Width; ++X)
            Shot.Pixels.push_back(Pixels[static_cast<size_t>(Y * Scale) * Width + X * Scale] &
                                  0xFFFFFFu);
    SelectObject(Memory, Previous);
    DeleteDC(Memory);
    DeleteObject(Bitmap);
    return Shot;
}

std::string TestDriver::WindowTitle(TForm& Form)
{
    const HWND Window = TTestAccess::Window(Form);
    std::wstring Title(static_cast<size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
    Title.resize(
        static_cast<size_t>(GetWindowTextW(Window, Title.data(), static_cast<int>(Title.size()))));
    return Narrow(Title);
}

int TestDriver::MenuBarHeight(TForm& Form)
{
    MENUBARINFO Bar{};
    Bar.cbSize = sizeof Bar;
    if (!GetMenuBarInfo(TTestAccess::Window(Form), OBJID_MENU, 0, &Bar))
        return 0;
    return Bar.rcBar.bottom - Bar.rcBar.top;
}

// The system may draw another face in the asked one's place, so the family is the font's own
// request; the height is measured on the font the system matched to it, at the window's density.
std::string TestDriver::FontFamily(TForm& Form)
{
    LOGFONTW Font{};
    if (!GetObjectW(TTestAccess::Client(Form).Font(), sizeof Font, &Font))
        return "";
    return Narrow(Font.lfFaceName);
}

int TestDriver::FontHeight(TForm& Form)
{
    const HDC Screen = GetDC(nullptr);
    const HGDIOBJ Previous = SelectObject(Screen, TTestAccess::Client(Form).Font());
    TEXTMETRICW Metrics{};
    const bool Measured = GetTextMetricsW(Screen, &Metrics);
    SelectObject(Screen, Previous);
    ReleaseDC(nullptr, Screen);
    return Measured ? static_cast<int>(Metrics.tmHeight - Metrics.tmInternalLeading) : 0;
}

bool TestDriver::IsResizable(TForm& Form)
{
    const auto Style = GetWindowLongPtrW(TTestAccess::Window(Form), GWL_STYLE);
    return (Style & (WS_THICKFRAME | WS_MAXIMIZEBOX)) != 0;
}
