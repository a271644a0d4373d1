// The system timer's fine setting (1 ms), which the pauses of a walk need for their 50 ms steps.
// Until Windows 10 2004 the setting is the whole system's, so it is held only while the program
// pauses: asked for by the first pause, given back as soon as the program waits for the player
// again (the message loop goes idle, a modal box or a menu opens).
#pragma once

namespace Win32Backend::FineTimer {
// Before a pause: asks for the fine setting unless it is held already.
void Hold();
// Gives the setting back if it is held; cheap when it is not.
void Release();
bool Held();
} // namespace Win32Backend::FineTimer
