// The form's own part: its sizes, its position, the close query and its end. The back end makes
// the window.
#include "Forms.h"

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
    bool CanClose = true;
    if (OnCloseQuery)
        Application->Dispatch([&] { OnCloseQuery(this, CanClose); });
    return CanClose;
}
