// The input of TestDriver.h on a back end's own deliveries (Delivery.h).
#include "platform/testing/Delivery.h"

#include "platform/Windowless.h"
#include "platform/testing/TestDriver.h"

using TestDriver::Delivery::Command;
using TestDriver::Delivery::Mouse;
using TestDriver::Delivery::PeerOf;

// A windowless control is drawn when its parent's client area composes it; a child window (the
// status bar) exists while its control has a parent.
bool TestDriver::IsDrawn(const TControl& Control)
{
    const TWinControl* Parent = Control.Parent();
    if (!Parent)
        return false;
    const auto* Windowless = dynamic_cast<const TWindowlessPeer*>(&PeerOf(Control));
    const auto* Host = dynamic_cast<const TWindowlessHost*>(&PeerOf(*Parent));
    return !Windowless || (Host && Host->Draws(*Windowless));
}

void TestDriver::SendPress(TForm& Form, TMouseButton Button, int X, int Y)
{
    Mouse(false, Form, Button, true, X, Y);
}

void TestDriver::SendRelease(TForm& Form, TMouseButton Button, int X, int Y)
{
    Mouse(false, Form, Button, false, X, Y);
}

void TestDriver::SendClick(TForm& Form, int X, int Y)
{
    SendPress(Form, TMouseButton::mbLeft, X, Y);
    SendRelease(Form, TMouseButton::mbLeft, X, Y);
}

void TestDriver::SendDoubleClick(TForm& Form, int X, int Y)
{
    SendClick(Form, X, Y);
    TestDriver::Delivery::SecondPress(Form, X, Y);
    SendRelease(Form, TMouseButton::mbLeft, X, Y);
}

void TestDriver::PostPress(TForm& Form, TMouseButton Button, int X, int Y)
{
    Mouse(true, Form, Button, true, X, Y);
}

void TestDriver::PostRelease(TForm& Form, TMouseButton Button, int X, int Y)
{
    Mouse(true, Form, Button, false, X, Y);
}

void TestDriver::Choose(TMenuItem& Item)
{
    Command(false, Item);
}

void TestDriver::PostChoose(TMenuItem& Item)
{
    Command(true, Item);
}
