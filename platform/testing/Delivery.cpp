// The input of TestDriver.h on a back end's own two deliveries (Delivery.h).
#include "platform/testing/Delivery.h"

#include "platform/testing/TestDriver.h"

using TestDriver::Delivery::Command;
using TestDriver::Delivery::Mouse;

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
