// The modal boxes on Win32: the system's message box.
#include "Win32.h"

#include "Wide.h"
#include "platform/Backend.h"

namespace {
// Without an owner the box is centred on the screen; task-modal, it disables every window of the
// program until it is closed.
void Show(const std::string& Caption, const std::string& Text, UINT Icon)
{
    MessageBoxW(nullptr, Widen(Text).c_str(), Widen(Caption).c_str(),
                MB_OK | MB_TASKMODAL | MB_SETFOREGROUND | Icon);
}
} // namespace

void Backend::ShowMessageBox(const std::string& Caption, const std::string& Text)
{
    Show(Caption, Text, 0);
}

void Backend::ShowErrorBox(const std::string& Caption, const std::string& Text)
{
    Show(Caption, Text, MB_ICONERROR);
}
