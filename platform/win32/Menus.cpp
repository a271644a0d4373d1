// The menu on Win32: the menu bar and its drop-down lists, built from the items' tree.
#include "MenuPeer.h"

#include <algorithm>
#include <map>

#include "FormWindow.h"
#include "Wide.h"

namespace Win32Backend {

namespace {
// The command numbers of the items that exist; 0 is never one.
std::map<UINT, TWin32MenuPeer*>& Commands()
{
    static std::map<UINT, TWin32MenuPeer*> TheCommands;
    return TheCommands;
}
// It counts on across all items and is not reset; an item takes only its low 16 bits.
UINT LastCommand = 0;

std::wstring MenuText(const std::string& Caption)
{
    // "&" would mark an accelerator letter; the captions have none.
    std::wstring Text;
    for (wchar_t Character : Widen(Caption)) {
        Text += Character;
        // A doubled "&" is drawn as one: "Save & Quit" is passed on as "Save && Quit".
        if (Character == L'&')
            Text += L'&';
    }
    return Text;
}
} // namespace

TWin32MenuPeer::TWin32MenuPeer(TMenuItem& Item) : FItem(&Item)
{
    // WM_COMMAND carries the number in 16 bits, so after 65535 the count comes round to 0, which
    // is skipped, as is each number that a living item still holds.
    do
        FCommand = ++LastCommand & 0xFFFF;
    while (FCommand == 0 || Commands().count(FCommand));
    Commands()[FCommand] = this;
}

TWin32MenuPeer::~TWin32MenuPeer()
{
    if (FItem)
        Commands().erase(FCommand);
    // The children are not owned here. Without a parent each becomes the top of its own tree, and
    // its destructor will not reach back into this peer.
    for (TWin32MenuPeer* Child : FChildren)
        Child->FParent = nullptr;
    if (FParent) {
        auto& Siblings = FParent->FChildren;
        Siblings.erase(std::remove(Siblings.begin(), Siblings.end(), this), Siblings.end());
        // The bar on the window is built again without this item, whose number Choose no longer
        // finds.
        FParent->Rebuild();
    }
    if (FWindow && IsWindow(FWindow) && GetMenu(FWindow) == FMenu)
        SetMenu(FWindow, nullptr);
    if (FMenu)
        DestroyMenu(FMenu);
}

void TWin32MenuPeer::SetCaption(const std::string& Caption)
{
    FSeparator = Caption == "-";
    FCaption = MenuText(Caption);
    Rebuild();
}

void TWin32MenuPeer::Append(TMenuPeer& Item)
{
    // The cast holds only for peers that NewMenuItem or NewMenuBar made.
    auto& Child = static_cast<TWin32MenuPeer&>(Item);
    Child.FParent = this;
    FChildren.push_back(&Child);
    Rebuild();
}

void TWin32MenuPeer::Trigger()
{
    if (FItem)
        Chosen(*FItem);
}

void TWin32MenuPeer::AttachTo(HWND Window)
{
    FWindow = Window;
    Rebuild();
}

HWND TWin32MenuPeer::Window() const
{
    return Top().FWindow;
}

bool TWin32MenuPeer::Choose(UINT Command)
{
    const auto Found = Commands().find(Command);
    if (Found == Commands().end())
        return false;
    Found->second->Trigger();
    return true;
}

const TWin32MenuPeer& TWin32MenuPeer::Top() const
{
    const TWin32MenuPeer* Peer = this;
    while (Peer->FParent)
        Peer = Peer->FParent;
    return *Peer;
}

// The bar is built anew from the whole tree: menus change only while the design is made.
void TWin32MenuPeer::Rebuild()
{
    auto& Bar = const_cast<TWin32MenuPeer&>(Top());
    // A tree whose top is an item hangs on no bar yet, and a bar without a window has nowhere to
    // show. Items may therefore be put together in any order; the Append or AttachTo that
    // completes the chain builds them all.
    if (Bar.FItem || !Bar.FWindow)
        return;
    const HMENU Old = Bar.FMenu;
    Bar.FMenu = CreateMenu();
    for (const TWin32MenuPeer* Child : Bar.FChildren)
        Child->AppendTo(Bar.FMenu);
    SetMenu(Bar.FWindow, Bar.FMenu);
    DrawMenuBar(Bar.FWindow);
    // SetMenu does not destroy the menu it replaces. The old one goes only once the window has let
    // go of it, and takes its drop-down lists along.
    if (Old)
        DestroyMenu(Old);
    RefitFormWindow(Bar.FWindow);
}

void TWin32MenuPeer::AppendTo(HMENU Menu) const
{
    if (FSeparator) {
        AppendMenuW(Menu, MF_SEPARATOR, 0, nullptr);
    } else if (!FChildren.empty()) {
        const HMENU List = CreatePopupMenu();
        for (const TWin32MenuPeer* Child : FChildren)
            Child->AppendTo(List);
        // With MF_POPUP the third argument is the list's handle, so an item with children sends no
        // command. The list now belongs to Menu and is destroyed with it.
        AppendMenuW(Menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(List), FCaption.c_str());
    } else {
        AppendMenuW(Menu, MF_STRING, FCommand, FCaption.c_str());
    }
}

} // namespace Win32Backend

using Win32Backend::TWin32MenuPeer;

std::unique_ptr<TMenuPeer> Backend::NewMenuBar()
{
    return std::make_unique<TWin32MenuPeer>();
}

std::unique_ptr<TMenuPeer> Backend::NewMenuItem(TMenuItem& Item)
{
    return std::make_unique<TWin32MenuPeer>(Item);
}
