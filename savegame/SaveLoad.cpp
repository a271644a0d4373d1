// The save and load commands.
#include "window/Unit1.h"

void TForm1::SaveGame() {}
void TForm1::LoadGame() {}
void TForm1::N4Click(TObject*) {}
void TForm1::N5Click(TObject*) {}
