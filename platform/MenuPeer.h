// The Qt side of the menu: the menu bar, or an item's action with the list it opens.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <memory>

class TMenuPeer
{
public:
    // The peer of a main menu: its menu bar.
    TMenuPeer() : FBar(std::make_unique<QMenuBar>()) {}
    // The peer of an item: its action, and the list it opens once it has items.
    explicit TMenuPeer(bool) : FAction(std::make_unique<QAction>()) {}
    ~TMenuPeer()
    {
        FAction.reset();
        FMenu.reset();
    }

    QMenuBar& Bar() { return *FBar; }
    QAction& Action() { return *FAction; }
    bool IsBar() const { return FBar != nullptr; }
    QMenu& Menu()
    {
        if (!FMenu) {
            FMenu = std::make_unique<QMenu>();
            FAction->setMenu(FMenu.get());
        }
        return *FMenu;
    }

private:
    std::unique_ptr<QMenuBar> FBar;
    std::unique_ptr<QAction> FAction;
    std::unique_ptr<QMenu> FMenu;
};
