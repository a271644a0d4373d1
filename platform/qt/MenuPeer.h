// The Qt side of the menu: the menu bar, or an item's action with the list it opens.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <memory>

#include "platform/Backend.h"

namespace QtBackend {

class TQtMenuPeer : public TMenuPeer
{
public:
    // The peer of a main menu: its menu bar.
    TQtMenuPeer();
    // The peer of an item: its action, and the list it opens once it has items.
    explicit TQtMenuPeer(TMenuItem& Item);
    ~TQtMenuPeer() override;

    void SetCaption(const std::string& Caption) override;
    void Append(TMenuPeer& Item) override;
    void Trigger() override;

    QMenuBar& Bar() { return *FBar; }
    QAction& Action() { return *FAction; }

private:
    QMenu& Menu();

    std::unique_ptr<QMenuBar> FBar;
    std::unique_ptr<QAction> FAction;
    std::unique_ptr<QMenu> FMenu;
};

} // namespace QtBackend
