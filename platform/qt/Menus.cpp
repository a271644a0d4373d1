// The menu on Qt: a QMenuBar, and for each item a QAction with the QMenu that it opens.
#include "MenuPeer.h"
#include "platform/ApplicationState.h"

namespace QtBackend {

TQtMenuPeer::TQtMenuPeer() : FBar(std::make_unique<QMenuBar>()) {}

TQtMenuPeer::TQtMenuPeer(TMenuItem& Item) : FAction(std::make_unique<QAction>())
{
    QObject::connect(FAction.get(), &QAction::triggered, [&Item] {
        if (!MessageLoop::QuitAsked())
            Chosen(Item);
    });
}

TQtMenuPeer::~TQtMenuPeer()
{
    FAction.reset();
    FMenu.reset();
}

void TQtMenuPeer::SetCaption(const std::string& Caption)
{
    const bool Separator = Caption == "-";
    FAction->setSeparator(Separator);
    // A separator's text would be drawn on its line. "&" would mark an accelerator letter; the
    // captions have none.
    FAction->setText(
        Separator ? QString()
                  : QString::fromStdString(Caption).replace(QLatin1Char('&'), QLatin1String("&&")));
}

void TQtMenuPeer::Append(TMenuPeer& Item)
{
    QAction& Action = static_cast<TQtMenuPeer&>(Item).Action();
    if (FBar)
        FBar->addAction(&Action);
    else
        Menu().addAction(&Action);
}

void TQtMenuPeer::Trigger()
{
    FAction->trigger();
}

QMenu& TQtMenuPeer::Menu()
{
    if (!FMenu) {
        FMenu = std::make_unique<QMenu>();
        FAction->setMenu(FMenu.get());
    }
    return *FMenu;
}

} // namespace QtBackend

using QtBackend::TQtMenuPeer;

std::unique_ptr<TMenuPeer> Backend::NewMenuBar()
{
    return std::make_unique<TQtMenuPeer>();
}

std::unique_ptr<TMenuPeer> Backend::NewMenuItem(TMenuItem& Item)
{
    return std::make_unique<TQtMenuPeer>(Item);
}
