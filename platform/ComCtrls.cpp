// The status bar and its text panels.
#include "ComCtrls.h"

#include <QPainter>

#include "Peer.h"

namespace {
constexpr int BarHeight = 19;
constexpr int TextMargin = 3;

class TStatusBarPeer : public TControlPeer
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
            const int Right = Last ? width() : std::min(width(), Left + FPanels.Items(I)->Width());
            const QRect Box(Left, 1, Right - Left - 2, height() - 2);
            if (Box.width() > 0) {
                Painter.setPen(Colours.color(QPalette::Mid));
                Painter.drawLine(Box.topLeft(), Box.topRight());
                Painter.drawLine(Box.topLeft(), Box.bottomLeft());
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

void TStatusPanel::SetWidth(int Value)
{
    FWidth = Value;
    FBar.PanelsChanged();
}

void TStatusPanel::SetText(const std::string& Value)
{
    FText = Value;
    FBar.PanelsChanged();
}

TStatusPanel* TStatusPanels::Add()
{
    FItems.push_back(std::unique_ptr<TStatusPanel>(new TStatusPanel(FBar)));
    FBar.PanelsChanged();
    return FItems.back().get();
}

TStatusBar::TStatusBar(TComponent* AOwner)
    : TControl(AOwner, std::make_unique<TStatusBarPeer>(FPanels)), FPanels(*this)
{
    SetHeight(BarHeight);
    SetAlign(TAlign::alBottom);
}

TStatusBar::~TStatusBar() = default;

// The bar draws no size grip of its own in any case; the setting is kept for the design.
void TStatusBar::SetSizeGrip(bool Value)
{
    FSizeGrip = Value;
}

void TStatusBar::PanelsChanged()
{
    Peer().update();
}
