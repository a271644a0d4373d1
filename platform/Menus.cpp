// The main menu and its items.
#include "Menus.h"

#include <algorithm>

#include "Backend.h"
#include "Forms.h"

// Items form a tree that mirrors the window system's menu: Add links an item and appends its peer,
// and Chosen runs the item's OnClick inside the event boundary.
void TMenuPeer::Chosen(TMenuItem& Item)
{
    Application->Dispatch([&Item] {
        if (Item.OnClick)
            Item.OnClick(&Item);
    });
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FPeer(Backend::NewMenuItem(*this)) {}

TMenuItem::~TMenuItem()
{
    // The children outlive this list, so they are unlinked; otherwise their destructors would call
    // Detach on a destroyed parent.
    for (TMenuItem* Item : FItems)
        Item->FParent = nullptr;
    if (FParent)
        FParent->Detach(this);
}

void TMenuItem::SetCaption(const std::string& Value)
{
    FCaption = Value;
    FPeer->SetCaption(Value);
}

void TMenuItem::Add(TMenuItem* Item)
{
    // An item has at most one parent, since its destructor detaches it from FParent alone.
    if (!Item || Item->FParent)
        return;
    Item->FParent = this;
    FItems.push_back(Item);
    (FBar ? *FBar : *FPeer).Append(*Item->FPeer);
}

void TMenuItem::Detach(TMenuItem* Item)
{
    FItems.erase(std::remove(FItems.begin(), FItems.end(), Item), FItems.end());
}

void TMenuItem::Click()
{
    FPeer->Trigger();
}

TMainMenu::TMainMenu(TComponent* AOwner)
    : TComponent(AOwner), FItems(new TMenuItem(this)), FBar(Backend::NewMenuBar())
{
    // From here on, Add on the root item appends to the bar.
    FItems->FBar = FBar.get();
}

TMainMenu::~TMainMenu()
{
    // The items leave the bar as they go; the bar goes after them.
    DestroyComponents();
}
