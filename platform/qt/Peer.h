// The widgets behind the controls: the one place where a control meets Qt.
#pragma once

#include <QWidget>

#include "platform/Backend.h"
#include "platform/Controls.h"

namespace QtBackend {

// The widget of any control's peer.
inline QWidget& Widget(TControlPeer& Peer)
{
    return dynamic_cast<QWidget&>(Peer);
}
inline const QWidget& Widget(const TControlPeer& Peer)
{
    return dynamic_cast<const QWidget&>(Peer);
}

// The widget that shows a control, for each kind of peer. The control owns it; the widget of the
// control's parent is its parent widget while the control has a parent.
template <class TPeerKind> class TWidgetPeerOf : public QWidget, public TPeerKind
{
public:
    void Attach(TControlPeer& Parent, int Left, int Top, int Width, int Height) override
    {
        setParent(&QtBackend::Widget(Parent));
        setGeometry(Left, Top, Width, Height);
        raise();
        show();
    }
    void Detach() override
    {
        hide();
        setParent(nullptr);
    }
    void SetBounds(int Left, int Top, int Width, int Height) override
    {
        setGeometry(Left, Top, Width, Height);
    }
    void SetClientSize(int Width, int Height) override { setFixedSize(Width, Height); }
    void Changed() override { update(); }
};
using TWidgetPeer = TWidgetPeerOf<TControlPeer>;

} // namespace QtBackend

// The mouse goes to the client area of a windowed control and no further: the child widgets are
// transparent for it, and the client area routes each event to the control it belongs to.
class TClientRouter : public QtBackend::TWidgetPeer
{
public:
    explicit TClientRouter(TWinControl& Owner);

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    TWinControl& FOwner;
};
