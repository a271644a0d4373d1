// The modal boxes in the page: a dialog element over the page, which takes no other input until
// it is closed; the program waits, suspended, meanwhile.
#include "FormWindow.h"
#include "Page.h"
#include "platform/Backend.h"

void Backend::ShowMessageBox(const std::string& Caption, const std::string& Text)
{
    TClientRouter::PaintAll();
    Page::Box(Caption, Text, false);
}

void Backend::ShowErrorBox(const std::string& Caption, const std::string& Text)
{
    TClientRouter::PaintAll();
    Page::Box(Caption, Text, true);
}
