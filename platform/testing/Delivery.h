// What a test driver gives beneath its input, for the drivers that make their own events (Win32's
// window messages, the page's queue) and compose their client areas: Delivery.cpp builds the
// presses, releases, clicks, double clicks and menu choices of TestDriver.h on these deliveries,
// and whether a control is drawn on the peers.
#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Menus.h"

namespace TestDriver::Delivery {

// A press (Down) or release of Button at (X, Y) of Form's client area: at once, or with Post
// queued for the next ProcessMessages.
void Mouse(bool Post, TForm& Form, TMouseButton Button, bool Down, int X, int Y);
// The second press of a double click of the left button at (X, Y), delivered at once as the
// system delivers it to the form's window.
void SecondPress(TForm& Form, int X, int Y);
// The item chosen as its menu chooses it: at once, or with Post queued.
void Command(bool Post, TMenuItem& Item);
// The peer that the back end made for Control.
const TControlPeer& PeerOf(const TControl& Control);

} // namespace TestDriver::Delivery
