// The frame that an X11 window manager puts around a top-level window, learnt before the window
// is first shown.
#pragma once

#include <QMargins>
#include <optional>

class QWidget;

namespace QtBackend {

// The borders and title bar that the window manager will draw around Window, in Window's own
// (device-independent) pixels, asked for while Window is not yet mapped, so that the whole
// window can be placed before anyone sees it. Empty when the window system is not X11, when no
// running window manager answers such a request (_NET_REQUEST_FRAME_EXTENTS), or when it has not
// answered within a fifth of a second. Creates Window's native window if it has none yet.
std::optional<QMargins> FrameExtentsBeforeShown(QWidget& Window);

} // namespace QtBackend
