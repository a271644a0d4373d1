// The widgets behind the controls: the one place where a control meets Qt.
#pragma once

#include <QWidget>

#include "Controls.h"

// The widget that shows a control. The control owns it; the widget of the control's parent is
// its parent widget while the control has a parent.
class TControlPeer : public QWidget
{
public:
    TControlPeer() = default;
};

// The mouse goes to the client area of a windowed control and no further: the child widgets are
// transparent for it, and the client area routes each event to the control it belongs to.
class TClientRouter : public TControlPeer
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
