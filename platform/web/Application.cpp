// The application in the page: the program's title, the message loop over the page's queue of
// input, and the wake-up of posted calls. The loop suspends the program (ASYNCIFY) while it
// waits, so the page goes on and nothing of the program runs until an event is queued.
#include <emscripten.h>

#include <filesystem>

#include "Accessibility.h"
#include "FormWindow.h"
#include "MenuPeer.h"
#include "Page.h"
#include "platform/ApplicationState.h"
#include "platform/Backend.h"
#include "platform/Forms.h"

class TToolkit
{
};

namespace {

TShiftState ToShift(int Bits)
{
    TShiftState Shift;
    const std::pair<int, TShiftStateItem> Items[] = {
        {1, TShiftStateItem::ssShift},  {2, TShiftStateItem::ssAlt},
        {4, TShiftStateItem::ssCtrl},   {8, TShiftStateItem::ssLeft},
        {16, TShiftStateItem::ssRight}, {32, TShiftStateItem::ssMiddle}};
    for (const auto& [Bit, Item] : Items)
        if (Bits & Bit)
            Shift << Item;
    return Shift;
}

TMouseButton ToButton(int Number)
{
    switch (Number) {
    case 1:
        return TMouseButton::mbRight;
    case 2:
        return TMouseButton::mbMiddle;
    default:
        return TMouseButton::mbLeft;
    }
}

// Takes and handles the events queued no later than UpTo, until the loop is asked to end.
void HandleUpTo(int UpTo)
{
    Page::TEvent Event;
    while (!MessageLoop::QuitAsked() && Page::Take(UpTo, Event)) {
        Deliver(Event);
        Page::Handled();
    }
}
} // namespace

void Deliver(const Page::TEvent& Event)
{
    switch (Event.Kind) {
    case Page::TEventKind::Press:
        if (TClientRouter* Client = TClientRouter::Find(Event.Target))
            Client->MouseDown(ToButton(Event.A), Event.B, Event.C);
        break;
    case Page::TEventKind::Release:
        if (TClientRouter* Client = TClientRouter::Find(Event.Target))
            Client->MouseUp(ToButton(Event.A), ToShift(Event.D), Event.B, Event.C);
        break;
    case Page::TEventKind::Menu:
        WebBackend::TWebMenuPeer::Choose(Event.Target);
        break;
    case Page::TEventKind::Close:
        if (TClientRouter* Client = TClientRouter::Find(Event.Target))
            if (TFormWindow* Frame = Client->Frame())
                Application->Dispatch([Frame] { Frame->CloseRequested(); });
        break;
    case Page::TEventKind::Wake:
        Application->Dispatch([] {});
        break;
    case Page::TEventKind::None:
        break;
    }
}

// The page names the program (Module.thisProgram); under Node argv[0] is the script's file.
std::string Backend::ProgramTitle(int argc, char** argv)
{
    return argc > 0 && argv[0] ? std::filesystem::path(argv[0]).stem().string() : "";
}

TToolkitHandle Backend::StartToolkit(int&, char**, const std::string&)
{
    WebBackend::StartAccessibility();
    return TToolkitHandle(new TToolkit);
}

void TToolkitEnd::operator()(TToolkit* Toolkit) const noexcept
{
    delete Toolkit;
}

void Backend::RunMessageLoop()
{
    while (!MessageLoop::QuitAsked()) {
        TClientRouter::PaintAll();
        Page::TEvent Event;
        if (!Page::Take(Page::LastSequence(), Event)) {
            Page::Wait();
            continue;
        }
        Deliver(Event);
        Page::Handled();
    }
}

// Only what waits when the call begins: a handler that queues another event leaves it for the
// next call. The canvases are painted after, as a window system repaints after its input.
void Backend::ProcessMessages()
{
    HandleUpTo(Page::LastSequence());
    TClientRouter::PaintAll();
}

// The loop looks at the request before it takes the next event; the wake-up ends its wait.
void Backend::EndMessageLoop()
{
    Page::Push({Page::TEventKind::Wake});
}

void Backend::WakeUp()
{
    Page::Push({Page::TEventKind::Wake});
}

// The page is painted first, so that what the handler drew shows while the program sleeps;
// the sleep hands the browser its turn, and the input of that time waits in the queue.
void Backend::SleepFor(int Milliseconds)
{
    TClientRouter::PaintAll();
    emscripten_sleep(static_cast<unsigned>(Milliseconds));
}
