// The menu in the page: the bar and its lists are elements that hold the captions; a choice
// comes back through the page's queue by the item's number.
#include <map>

#include "MenuPeer.h"
#include "Page.h"

namespace WebBackend {

namespace {
std::map<int, TWebMenuPeer*>& Peers()
{
    static std::map<int, TWebMenuPeer*> ThePeers;
    return ThePeers;
}
int LastId = 0;
} // namespace

TWebMenuPeer::TWebMenuPeer() : FId(++LastId)
{
    Page::MenuCreate(FId, true);
}

TWebMenuPeer::TWebMenuPeer(TMenuItem& Item) : FItem(&Item), FId(++LastId)
{
    Peers()[FId] = this;
    Page::MenuCreate(FId, false);
}

TWebMenuPeer::~TWebMenuPeer()
{
    Peers().erase(FId);
    Page::MenuDestroy(FId);
}

void TWebMenuPeer::SetCaption(const std::string& Caption)
{
    Page::MenuCaption(FId, Caption);
}

void TWebMenuPeer::Append(TMenuPeer& Item)
{
    Page::MenuAppend(FId, static_cast<TWebMenuPeer&>(Item).FId);
}

void TWebMenuPeer::Trigger()
{
    if (FItem)
        Chosen(*FItem);
}

void TWebMenuPeer::AttachTo(int Window)
{
    Page::MenuAttach(FId, Window);
}

void TWebMenuPeer::Choose(int Id)
{
    const auto Found = Peers().find(Id);
    if (Found != Peers().end())
        Found->second->Trigger();
}

} // namespace WebBackend

std::unique_ptr<TMenuPeer> Backend::NewMenuBar()
{
    return std::make_unique<WebBackend::TWebMenuPeer>();
}

std::unique_ptr<TMenuPeer> Backend::NewMenuItem(TMenuItem& Item)
{
    return std::make_unique<WebBackend::TWebMenuPeer>(Item);
}
