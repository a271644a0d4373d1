// The modal message box.
#include "Dialogs.h"

#include "Backend.h"
#include "Forms.h"
#include "Hooks.h"

// Gives the title and text to the test hook's handler if one is set, otherwise to the back end's
// box.
void ShowMessage(const std::string& Msg)
{
    if (const auto& Handler = Hooks::MessageHandler()) {
        Handler(TestHooks::TMessageKind::Message, Application->Title(), Msg);
        return;
    }
    Backend::ShowMessageBox(Application->Title(), Msg);
}
