// The form's own part: its sizes, its position, the close query and its end. The back end makes
// the window.
#include "Forms.h"

#include "ApplicationState.h"

TForm::~TForm()
{
    // The controls and the menu leave the window before it goes: on Qt their widgets live inside
    // it.
    DestroyComponents();
    FWindow.reset();
    if (Application->FMainForm == this)
        Application->FMainForm = nullptr;
}

void TForm::SetClientWidth(int Value)
{
    SetClientSize(Value, ClientHeight());
}

void TForm::SetClientHeight(int Value)
{
    SetClientSize(ClientWidth(), Value);
}

// Taken when the form is first shown.
void TForm::SetPosition(TPosition Value)
{
    FPosition = Value;
}

bool TForm::CloseQuery()
{
    // Once the main form has closed no handler of the program is asked any more, whichever way
    // a close request reaches the form (the page's driver hands it on at once).
    if (MessageLoop::QuitAsked())
        return true;
    bool CanClose = true;
    if (OnCloseQuery)
        Application->Dispatch([&] { OnCloseQuery(this, CanClose); });
    return CanClose;
}
