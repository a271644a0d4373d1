// The page's own events for window tests: presses, releases, menu choices and close requests go
// through the page's queue, or straight to the program where a test delivers them at once.
#include "platform/testing/TestDriver.h"
#include "platform/testing/Delivery.h"

#include "platform/web/FormWindow.h"
#include "platform/web/MenuPeer.h"
#include "platform/web/Page.h"

struct TTestAccess
{
    static TClientRouter& Client(TForm& Form) { return static_cast<TClientRouter&>(Form.Peer()); }
    static const TControlPeer& Peer(const TControl& Control) { return *Control.FPeer; }
    static WebBackend::TWebMenuPeer& Menu(TMenuItem& Item)
    {
        return static_cast<WebBackend::TWebMenuPeer&>(*Item.FPeer);
    }
};

namespace {
int ButtonNumber(TMouseButton Button)
{
    switch (Button) {
    case TMouseButton::mbRight:
        return 1;
    case TMouseButton::mbMiddle:
        return 2;
    default:
        return 0;
    }
}

// The buttons held: the pressed one during a press, none after a release.
int Held(TMouseButton Button, bool Down)
{
    if (!Down)
        return 0;
    switch (Button) {
    case TMouseButton::mbRight:
        return 16;
    case TMouseButton::mbMiddle:
        return 32;
    default:
        return 8;
    }
}

} // namespace

void TestDriver::Delivery::Mouse(bool Post, TForm& Form, TMouseButton Button, bool Down, int X,
                                 int Y)
{
    const Page::TEvent Event{Down ? Page::TEventKind::Press : Page::TEventKind::Release,
                             TTestAccess::Client(Form).Id(),
                             ButtonNumber(Button),
                             X,
                             Y,
                             Held(Button, Down)};
    if (Post)
        Page::Push(Event);
    else
        Deliver(Event);
}

// The page queues each pointerdown as a press of its own, a double click's second one too.
void TestDriver::Delivery::SecondPress(TForm& Form, int X, int Y)
{
    Mouse(false, Form, TMouseButton::mbLeft, true, X, Y);
}

void TestDriver::Delivery::Command(bool Post, TMenuItem& Item)
{
    const Page::TEvent Event{Page::TEventKind::Menu, TTestAccess::Menu(Item).Id()};
    if (Post)
        Page::Push(Event);
    else
        Deliver(Event);
}

void TestDriver::PrepareHeadless() {}

// What the caption row's close button queues.
void TestDriver::RequestClose(TForm& Form)
{
    Deliver({Page::TEventKind::Close, TTestAccess::Client(Form).Id()});
}

void TestDriver::ProcessEvents()
{
    Page::TEvent Event;
    while (Page::Take(Page::LastSequence(), Event)) {
        Deliver(Event);
        Page::Handled();
    }
    TClientRouter::PaintAll();
}

const TControlPeer& TestDriver::Delivery::PeerOf(const TControl& Control)
{
    return TTestAccess::Peer(Control);
}

// What the client area has handed the page to draw.
int TestDriver::Paints(TForm& Form)
{
    return TTestAccess::Client(Form).Paints();
}

// The canvas as the client area composes it for the page.
TestDriver::TScreenshot TestDriver::Grab(TForm& Form)
{
    const TCanvas Canvas = TTestAccess::Client(Form).Compose();
    return {Canvas.Width, Canvas.Height, Canvas.Pixels};
}

std::string TestDriver::WindowTitle(TForm& Form)
{
    return Page::WindowTitle(TTestAccess::Client(Form).Id());
}

// The menu bar's height in the page's style sheet, when the window has one.
int TestDriver::MenuBarHeight(TForm& Form)
{
    return Page::HasMenuBar(TTestAccess::Client(Form).Id()) ? 19 : 0;
}

// Under Node there is no page to measure: the answers are what the back end handed the page, as
// the page holds it (no copy kept beside it), which its style sheet draws in the browser.
std::string TestDriver::FontFamily(TForm& Form)
{
    return Page::WindowFontFamily(TTestAccess::Client(Form).Id());
}

int TestDriver::FontHeight(TForm& Form)
{
    return Page::WindowFontHeight(TTestAccess::Client(Form).Id());
}

// The page's window has no frame to drag and no maximise button, whatever the border style.
bool TestDriver::IsResizable(TForm&)
{
    return false;
}
