// The filter that takes a fixed-size window back out of the maximised state.
#include "NormalState.h"

#include <QEvent>
#include <QWidget>

namespace {

class TStayNormal : public QObject
{
public:
    explicit TStayNormal(QWidget& Window) : QObject(&Window), FWindow(Window) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == &FWindow && Event->type() == QEvent::WindowStateChange &&
            FWindow.windowState().testFlag(Qt::WindowMaximized))
            FWindow.setWindowState(FWindow.windowState() & ~Qt::WindowMaximized);
        return false;
    }

private:
    QWidget& FWindow;
};

} // namespace

void QtBackend::StayOutOfMaximised(QWidget& Window)
{
    Window.installEventFilter(new TStayNormal(Window));
}
