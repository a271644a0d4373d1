// The form's own part: the close query. The back end makes the window.
#include "Forms.h"

bool TForm::CloseQuery()
{
    bool CanClose = true;
    if (OnCloseQuery)
        Application->Dispatch([&] { OnCloseQuery(this, CanClose); });
    return CanClose;
}
