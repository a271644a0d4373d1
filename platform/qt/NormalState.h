// Keeps a window of fixed size in its normal state when asked to maximise.
#pragma once

class QWidget;

namespace QtBackend {

// From now on, whenever Window enters the maximised state it leaves it again at once, so it keeps
// its size and its title bar offers no "restore". X11 window managers are told through the
// window's hints that it cannot be maximised; Qt's own frame on Wayland draws the button anyway,
// and this keeps that button from doing anything.
void StayOutOfMaximised(QWidget& Window);

} // namespace QtBackend
