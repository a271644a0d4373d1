// The page's side of the menu: a node of the tree that Page.js draws as the menu bar and its
// lists, known by a number.
#pragma once

#include <string>

#include "platform/Backend.h"

namespace WebBackend {

class TWebMenuPeer : public TMenuPeer
{
public:
    // The peer of a main menu: its menu bar.
    TWebMenuPeer();
    // The peer of an item.
    explicit TWebMenuPeer(TMenuItem& Item);
    ~TWebMenuPeer() override;

    void SetCaption(const std::string& Caption) override;
    void Append(TMenuPeer& Item) override;
    void Trigger() override;

    // Shows the bar above the client area of the window that the page knows by Window.
    void AttachTo(int Window);
    int Id() const { return FId; }

    // Runs the item that the page knows by Id, if it still exists.
    static void Choose(int Id);

private:
    TMenuItem* FItem = nullptr; // null for a bar
    const int FId;
};

} // namespace WebBackend
