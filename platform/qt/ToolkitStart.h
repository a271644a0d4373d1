// The start of Qt's platform plugin, which opens the connection to the display.
#pragma once

#include <functional>
#include <string>

namespace QtBackend {

// Runs Start, which creates the QApplication, with Qt's messages held back meanwhile. When no
// platform plugin can start (no display, or none that an installed plugin can reach), Qt would
// abort; instead one line on the standard error, headed by Program, says what is missing and
// what to install, and the process exits with status 1. When Start succeeds, the messages held
// back go out as they would have.
void StartToolkitOrExplain(const std::string& Program, const std::function<void()>& Start);

} // namespace QtBackend
