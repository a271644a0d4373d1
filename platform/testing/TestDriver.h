// Drives a form through real toolkit events, for window tests: mouse presses and releases on the
// client area, menu choices, close requests and a picture of what the player sees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Menus.h"

namespace TestDriver {

// Lets the tests run without a display where the window system allows it (Qt's offscreen
// platform, unless another one is asked for). Call before the application starts.
void PrepareHeadless();

// Mouse events at (X, Y) of Form's client area; X and Y may lie outside it, as when the pointer
// has left the window while the button was held. Send* delivers at once; Post* queues the event
// for the next ProcessMessages, as input that arrives in the middle of a turn.
void SendPress(TForm& Form, TMouseButton Button, int X, int Y);
void SendRelease(TForm& Form, TMouseButton Button, int X, int Y);
void SendClick(TForm& Form, int X, int Y);
// A double click of the left button at (X, Y), as the window system delivers it to the form's
// window: the second press comes as the toolkit's own kind of event where it has one.
void SendDoubleClick(TForm& Form, int X, int Y);
void PostPress(TForm& Form, TMouseButton Button, int X, int Y);
void PostRelease(TForm& Form, TMouseButton Button, int X, int Y);

// Chooses the item through its toolkit action, as the menu does when the user picks it.
void Choose(TMenuItem& Item);
// Queues the same choice for the next ProcessMessages.
void PostChoose(TMenuItem& Item);

// The window system's request to close the form (the close button, Alt+F4).
void RequestClose(TForm& Form);

// Handles every waiting event, including queued calls and repaints.
void ProcessEvents();

// How many times the window system has drawn the form's client area (or a part of it) since the
// first call for this form: what changes is a count of real paints, not of requests.
int Paints(TForm& Form);

// True when the control is on a form that draws it and routes the mouse to it.
bool IsDrawn(const TControl& Control);

// The form's client area as drawn, one 0xRRGGBB value per pixel, row by row.
struct TScreenshot
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
    std::uint32_t At(int X, int Y) const { return Pixels.at(static_cast<size_t>(Y * Width + X)); }
};
TScreenshot Grab(TForm& Form);

// What the form shows around its client area.
std::string WindowTitle(TForm& Form);
int MenuBarHeight(TForm& Form);
// The family that the window asks its toolkit for its texts (a system without it draws its
// nearest), and the character height in pixels that the toolkit gives the font it draws them with.
std::string FontFamily(TForm& Form);
int FontHeight(TForm& Form);
// Whether the player can change the window's size by its frame or a maximise button.
bool IsResizable(TForm& Form);

} // namespace TestDriver
