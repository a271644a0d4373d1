// The status bar's widget: sunken panels with their texts, drawn by Qt's painter.
#include <QPainter>

#include "Peer.h"
#include "platform/ComCtrls.h"

namespace {
// Paints a row of panels from a list held by reference, which must outlive the widget. No text or
// width is cached: each repaint walks the list again, so a change shows once Changed has asked for
// an update.
constexpr int TextMargin = 3;

class TStatusBarPeer : public TWidgetPeer
{
public:
    explicit TStatusBarPeer(const TStatusPanels& Panels) : FPanels(Panels)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Each panel is a sunken box with its text at the left; the last runs to the bar's end.
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        const QPalette& Colours = palette();
        int Left = 0;
        for (int I = 0; I < FPanels.Count(); ++I) {
            const bool Last = I == FPanels.Count() - 1;
            // In a bar 200 wide, panels of 50 and 80 end at 50 and 200: the last one's own width
            // is ignored.
            const int Right = Last ? width() : std::min(width(), Left + FPanels.Items(I)->Width());
            // Two columns stay free before the next panel: from 0 to 50 the box covers columns 0
            // to 47.
            const QRect Box(Left, 1, Right - Left - 2, height() - 2);
            // A panel that starts at the bar's right edge gets width -2 and is skipped.
            if (Box.width() > 0) {
                Painter.setPen(Colours.color(QPalette::Mid));
                Painter.drawLine(Box.topLeft(), Box.topRight());
                Painter.drawLine(Box.topLeft(), Box.bottomLeft());
                // Drawn after the dark lines, so the light ones take the shared corners.
                Painter.setPen(Colours.color(QPalette::Light));
                Painter.drawLine(Box.bottomLeft(), Box.bottomRight());
                Painter.drawLine(Box.topRight(), Box.bottomRight());
                Painter.setPen(Colours.color(QPalette::WindowText));
                Painter.drawText(Box.adjusted(TextMargin, 0, -1, 0),
                                 Qt::AlignVCenter | Qt::AlignLeft,
                                 QString::fromStdString(FPanels.Items(I)->Text()));
            }
            Left = Right;
        }
    }

private:
    const TStatusPanels& FPanels;
};
} // namespace

std::unique_ptr<TControlPeer> Backend::NewStatusBar(const TStatusPanels& Panels)
{
    return std::make_unique<TStatusBarPeer>(Panels);
}
