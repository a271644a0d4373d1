// The window's design: its settings and its designed controls, in their declared order.
#include "platform/Graphics.h"
#include "window/Unit1.h"

// Builds the main window in its constructor: the form's own settings first, then the board
// picture, the status bar and the menus, each created with the form as owner. Handlers are lambdas
// that forward to the form's methods, so the clicks, commands and close queries handled elsewhere
// start from the wiring made here. The board's description is published last, when the controls
// exist. Form1 starts null and the constructor does not set it.
TForm1* Form1 = nullptr;

namespace {
constexpr int BoardPixels = BoardSize * CellSize;
constexpr int FirstPanelWidth = 180;
} // namespace

// The item belongs to no menu until Add is called, so creation order does not fix menu order.
TMenuItem* TForm1::NewItem(const char* Name, const char* Caption)
{
    auto* Item = new TMenuItem(this);
    Item->SetName(Name);
    Item->SetCaption(Caption);
    return Item;
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner)
{
    SetName("Form1");
    SetCaption("Ровелла");
    SetBorderStyle(TBorderStyle::bsSingle);
    SetBorderIcons({.biSystemMenu = true, .biMinimize = true, .biMaximize = false});
    SetPosition(TPosition::poDesktopCenter);
    SetColor(TColor::clBtnFace);
    SetFont({.Name = "MS Sans Serif", .Height = -11});
    // One row of the window's own colour between the board and the status bar.
    SetClientWidth(BoardPixels);
    SetClientHeight(BoardPixels + 1 + TStatusBar::DefaultHeight);

    Area = new TImage(this);
    Area->SetName("Area");
    Area->SetAutoSize(true);
    Area->Picture()->LoadFromResourceName("Board.bmp");
    Area->SetParent(this);
    // AreaMouseUp divides X and Y by CellSize to find the target cell, so they must count from the
    // board's top left corner.
    Area->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                             int Y) { AreaMouseUp(Sender, Button, Shift, X, Y); };

    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    N1 = NewItem("N1", "Игра");
    N2 = NewItem("N2", "Помощь");

    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetName("StatusBar1");
    StatusBar1->SetSizeGrip(false);
    TStatusPanel* Lines = StatusBar1->Panels()->Add();
    Lines->SetWidth(FirstPanelWidth);
    // Announcement starts its spoken totals with the same two prefixes, which keeps speech and
    // status bar worded alike.
    Lines->SetText(std::string(LinesPrefix) + "0");
    TStatusPanel* Score = StatusBar1->Panels()->Add();
    Score->SetWidth(50);
    Score->SetText(std::string(PointsPrefix) + "0");
    StatusBar1->SetParent(this);

    N3 = NewItem("N3", "Новая игра");
    N4 = NewItem("N4", "Сохранить игру");
    N5 = NewItem("N5", "Загрузить игру");
    N6 = NewItem("N6", "Выход");
    N8 = NewItem("N8", "-");
    N9 = NewItem("N9", "-");
    N10 = NewItem("N10", "Справка");
    N11 = NewItem("N11", "О програме...");
    XPManifest1 = new TXPManifest(this);
    XPManifest1->SetName("XPManifest1");

    MainMenu1->Items()->Add(N1);
    MainMenu1->Items()->Add(N2);
    // This list sets the order shown: new game, separator, save, load, separator, exit.
    for (TMenuItem* Item : {N3, N8, N4, N5, N9, N6})
        N1->Add(Item);
    N2->Add(N10);
    N2->Add(N11);
    SetMenu(MainMenu1);

    // "Справка" has no handler: choosing it closes the menu and does nothing else.
    const std::pair<TMenuItem*, TCommand> Commands[] = {
        {N3, &TForm1::N3Click}, {N4, &TForm1::N4Click},   {N5, &TForm1::N5Click},
        {N6, &TForm1::N6Click}, {N11, &TForm1::N11Click},
    };
    // Each handler copies its member pointer, because the Commands array is gone once the
    // constructor returns.
    for (const auto& [Item, Command] : Commands)
        Item->OnClick = [this, Command = Command](TObject* Sender) {
            MenuCommand(Command, Sender);
        };

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    FDescription.Publish(*this);
}
