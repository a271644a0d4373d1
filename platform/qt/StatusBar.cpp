// The status bar's widget: sunken panels with their texts, drawn by Qt's painter.
#include <QAccessibleWidget>
#include <QPainter>
#include <vector>

#include "Accessibility.h"
#include "Peer.h"
#include "platform/ComCtrls.h"

// The back end's own helpers, by their plain names.
using namespace QtBackend;

namespace {
// Draws a status bar's panels and presents the same panels to assistive technology. The widget and
// the accessible objects read one panel list by reference and keep no copy of texts or widths, so
// a change shows at the next paint or query. Changed asks for that repaint and, while
// accessibility is active, reports the panels' names as changed. The accessible bar makes its
// panel children on demand and removes them when it is destroyed; a child finds its text and place
// from its index in the list.
constexpr int TextMargin = 3;

class TStatusBarPeer : public TWidgetPeer
{
public:
    explicit TStatusBarPeer(const TStatusPanels& Panels) : FPanels(Panels)
    {
        // Presses over the bar pass through to the widget beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const TStatusPanels& Panels() const { return FPanels; }

    // A screen reader that reads the bar hears its panels' new texts.
    void Changed() override;

protected:
    // Each panel is a sunken box with its text at the left; the last runs to the bar's end.
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        const QPalette& Colours = palette();
        int Left = 0;
        for (int I = 0; I < FPanels.Count(); ++I) {
            const bool Last = I == FPanels.Count() - 1;
            // In a bar 200 wide, panels of 80 and 50 give boxes from 0 and 80 that are 78 and 118
            // wide: the last ignores its own width, and two pixels stay free after each.
            const int Right = Last ? width() : std::min(width(), Left + FPanels.Items(I)->Width());
            const QRect Box(Left, 1, Right - Left - 2, height() - 2);
            // A panel that starts at the bar's right end gets a width of -2 and is skipped.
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
    // Held by reference: the list must outlive the widget.
    const TStatusPanels& FPanels;
};

// One panel: a static text named by the panel's text.
class TPanelInterface : public QAccessibleInterface
{
public:
    TPanelInterface(QAccessibleInterface& Bar, const TStatusPanels& Panels, int Index)
        : FBar(Bar), FPanels(Panels), FIndex(Index)
    {}
    bool isValid() const override { return FBar.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FBar.window(); }
    QAccessibleInterface* parent() const override { return &FBar; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text Kind) const override
    {
        // An interface can outlast its panel when the list shrinks; the check then gives an empty
        // name instead of reading past the end.
        return Kind == QAccessible::Name && FIndex < FPanels.Count()
                   ? QString::fromStdString(FPanels.Items(FIndex)->Text())
                   : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const QRect Bar = FBar.rect();
        int Left = 0;
        for (int I = 0; I < FIndex; ++I)
            Left += FPanels.Items(I)->Width();
        const bool Last = FIndex == FPanels.Count() - 1;
        const int Width = Last ? Bar.width() - Left : FPanels.Items(FIndex)->Width();
        // With the bar's left edge at 100 on the screen, its width 200 and panels of 80 and 50,
        // the second spans 120 from 180. Earlier panels wider than the bar would make the last
        // one's width negative, hence the floor of 0.
        return {Bar.left() + Left, Bar.top(), std::max(0, Width), Bar.height()};
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override { return {}; }

private:
    QAccessibleInterface& FBar;
    const TStatusPanels& FPanels;
    // A position, not an identity: after a change the interface speaks for whichever panel now
    // stands there.
    int FIndex;
};

// The bar: its panels as children, made as many as the bar has when first asked.
class TStatusBarInterface : public QAccessibleWidget
{
public:
    explicit TStatusBarInterface(TStatusBarPeer* Bar)
        : QAccessibleWidget(Bar, QAccessible::StatusBar), FPanels(Bar->Panels())
    {}
    ~TStatusBarInterface() override
    {
        // Deleting by id frees the panel objects too, so FParts needs no delete of its own.
        for (const QAccessible::Id Id : FIds)
            QAccessible::deleteAccessibleInterface(Id);
    }
    int childCount() const override { return FPanels.Count(); }
    QAccessibleInterface* child(int Index) const override
    {
        if (Index < 0 || Index >= FPanels.Count())
            return nullptr;
        // Fills in order up to Index, so a part's position in FParts equals its panel's index: a
        // first call with 2 makes 0, 1 and 2.
        while (static_cast<int>(FParts.size()) <= Index) {
            auto* Part = new TPanelInterface(*const_cast<TStatusBarInterface*>(this), FPanels,
                                             static_cast<int>(FParts.size()));
            FIds.push_back(QAccessible::registerAccessibleInterface(Part));
            FParts.push_back(Part);
        }
        return FParts[static_cast<size_t>(Index)];
    }
    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        for (size_t I = 0; I < FParts.size(); ++I)
            if (FParts[I] == Child)
                return static_cast<int>(I);
        return -1;
    }
    QAccessibleInterface* childAt(int X, int Y) const override
    {
        for (int I = 0; I < childCount(); ++I)
            if (child(I)->rect().contains(X, Y))
                return child(I);
        return nullptr;
    }

private:
    const TStatusPanels& FPanels;
    mutable std::vector<TPanelInterface*> FParts;
    mutable std::vector<QAccessible::Id> FIds;
};

void TStatusBarPeer::Changed()
{
    update();
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* Bar = QAccessible::queryAccessibleInterface(this))
        for (int I = 0; I < Bar->childCount(); ++I) {
            // The loop cannot tell which text changed, so it reports them all; child() makes a
            // panel's interface here if none exists yet.
            QAccessibleEvent Event(Bar->child(I), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&Event);
        }
}
} // namespace

bool QtBackend::IsStatusBar(const QObject* Object)
{
    return dynamic_cast<const TStatusBarPeer*>(Object) != nullptr;
}

QAccessibleInterface* QtBackend::StatusBarInterface(QObject* Object)
{
    // A null Object and an object of another class both come out of the cast as null.
    auto* Bar = dynamic_cast<TStatusBarPeer*>(Object);
    return Bar ? new TStatusBarInterface(Bar) : nullptr;
}

std::unique_ptr<TControlPeer> Backend::NewStatusBar(const TStatusPanels& Panels)
{
    return std::make_unique<TStatusBarPeer>(Panels);
}
