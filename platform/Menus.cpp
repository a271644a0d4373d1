// The main menu and its items.
#include "Menus.h"

#include <algorithm>

#include "Forms.h"
#include "MenuPeer.h"

TMenuItem::TMenuItem(TComponent* AOwner)
    : TComponent(AOwner), FPeer(std::make_unique<TMenuPeer>(true))
{
    QObject::connect(&FPeer->Action(), &QAction::triggered, [this] {
        Application->Dispatch([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

TMenuItem::~TMenuItem()
{
    for (TMenuItem* Item : FItems)
        Item->FParent = nullptr;
    if (FParent)
        FParent->Detach(this);
}

void TMenuItem::SetCaption(const std::string& Value)
{
    FCaption = Value;
    QAction& Action = FPeer->Action();
    const bool Separator = Value == "-";
    Action.setSeparator(Separator);
    // A separator's text would be drawn on its line. "&" would mark an accelerator letter; the
    // captions have none.
    Action.setText(
        Separator ? QString()
                  : QString::fromStdString(Value).replace(QLatin1Char('&'), QLatin1String("&&")));
}

void TMenuItem::Add(TMenuItem* Item)
{
    if (!Item || Item->FParent)
        return;
    Item->FParent = this;
    FItems.push_back(Item);
    if (FBar)
        FBar->Bar().addAction(&Item->FPeer->Action());
    else
        FPeer->Menu().addAction(&Item->FPeer->Action());
}

void TMenuItem::Detach(TMenuItem* Item)
{
    FItems.erase(std::remove(FItems.begin(), FItems.end(), Item), FItems.end());
}

void TMenuItem::Click()
{
    FPeer->Action().trigger();
}

TMainMenu::TMainMenu(TComponent* AOwner)
    : TComponent(AOwner), FItems(new TMenuItem(this)), FBar(std::make_unique<TMenuPeer>())
{
    FItems->FBar = FBar.get();
}

TMainMenu::~TMainMenu()
{
    // The items' actions leave the bar as they go; the bar goes after them.
    DestroyComponents();
}
