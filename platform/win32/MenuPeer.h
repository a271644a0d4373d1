// The Win32 side of the menu: a menu bar built from the tree of items, rebuilt when it changes.
#pragma once

#include "Win32.h"

#include <string>
#include <vector>

#include "platform/Backend.h"

namespace Win32Backend {

class TWin32MenuPeer : public TMenuPeer
{
public:
    // The peer of a main menu: its menu bar.
    TWin32MenuPeer() = default;
    // The peer of an item, with the command number that the window receives when it is chosen.
    explicit TWin32MenuPeer(TMenuItem& Item);
    ~TWin32MenuPeer() override;

    void SetCaption(const std::string& Caption) override;
    void Append(TMenuPeer& Item) override;
    void Trigger() override;

    // Shows the bar as Window's menu.
    void AttachTo(HWND Window);
    // The window whose menu holds this item or bar, or null.
    HWND Window() const;
    UINT Command() const { return FCommand; }

    // Runs the item with the command number Command; false when there is none.
    static bool Choose(UINT Command);

private:
    const TWin32MenuPeer& Top() const;
    void Rebuild();
    void AppendTo(HMENU Menu) const;

    TMenuItem* FItem = nullptr; // null for a bar
    UINT FCommand = 0;
    std::wstring FCaption;
    bool FSeparator = false;
    TWin32MenuPeer* FParent = nullptr;
    std::vector<TWin32MenuPeer*> FChildren;
    HWND FWindow = nullptr; // for a bar shown on a window
    HMENU FMenu = nullptr;  // for a bar shown on a window
};

} // namespace Win32Backend
