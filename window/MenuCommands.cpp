// The menu commands new game, exit and about.
#include "platform/Dialogs.h"
#include "window/Unit1.h"

void TForm1::N3Click(TObject*)
{
    Restart();
    NewSpheres(3);
}

void TForm1::N6Click(TObject*)
{
    Form1->Close();
}

void TForm1::N11Click(TObject*)
{
    ShowMessage("Автор программы: Тирвадо\r\nВерсия программы 1.0");
}
