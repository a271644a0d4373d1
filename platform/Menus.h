// The main menu: a tree of items shown as the form's menu bar.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes.h"

class TMenuPeer; // the menu bar or an item as the window system shows it

class TMenuItem : public TComponent
{
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const std::string& Caption() const { return FCaption; }
    // The caption "-" makes the item a separator line.
    void SetCaption(const std::string& Value);

    // Adds Item at the end of this item's list; an item with a list opens it when chosen.
    void Add(TMenuItem* Item);
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TMenuItem* Parent() const { return FParent; }

    // The item was chosen. It runs inside an event boundary.
    TNotifyEvent OnClick;
    // Chooses the item as the user would (used by the platform and by tests).
    void Click();

private:
    friend class TMainMenu;
    friend struct TTestAccess;
    void Detach(TMenuItem* Item);

    std::unique_ptr<TMenuPeer> FPeer;
    TMenuPeer* FBar = nullptr; // the menu bar, for the root item of a main menu
    std::string FCaption;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
};

class TMainMenu : public TComponent
{
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;

    // The root item; its list is the menu bar.
    TMenuItem* Items() { return FItems; }

private:
    friend class TForm;
    friend struct TTestAccess;
    TMenuItem* FItems;
    std::unique_ptr<TMenuPeer> FBar;
};
