// The program's entry: it starts the application, creates the main window and runs the message
// loop until the window is closed.
#include "platform/Forms.h"
#include "window/Unit1.h"

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
