// The accessible board on Qt: the form's client area holds a table of the board's cells, a
// notification that carries the announcements, and the status bar; the pictures under them
// (board and sprites) stay out of the tree, for the table says all that they show.
//
// Qt 6.4 maps no alert and has no announcement event, so an announcement is the notification's
// new name, told by a hide and a show: AT-SPI's "showing" state, which screen readers speak for a
// notification wherever the focus is. The selected state reaches AT-SPI only through
// SelectionAdd and SelectionRemove.
#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "Accessibility.h"
#include "FormWindow.h"
#include "platform/Accessible.h"

// The back end's own helpers, by their plain names.
using namespace QtBackend;

namespace {

class TClientInterface;

// The one bridge: the published board, the client area that shows it, and that area's interface
// once a screen reader has asked for it.
class TQtBridge : public TAccessibleBridge
{
public:
    void Published(TForm& Form, const TAccessibleBoard& Board) override
    {
        FBoard = &Board;
        FClient = &TFormWindow::Of(Form).Client();
    }
    void Withdrawn(const TAccessibleBoard&) override
    {
        FBoard = nullptr;
        FClient = nullptr;
    }
    bool Listening() const override { return QAccessible::isActive() && FInterface; }
    void NameChanged(int Col, int Row) override;
    void SelectionChanged(int Col, int Row, bool Selected) override;
    void Announce(const TAnnouncement& Announcement) override;

    const TAccessibleBoard* Board() const { return FBoard; }
    QWidget* Client() const { return FClient; }
    void Created(TClientInterface* Interface) { FInterface = Interface; }
    void Destroyed(TClientInterface* Interface)
    {
        if (FInterface == Interface)
            FInterface = nullptr;
    }

private:
    const TAccessibleBoard* FBoard = nullptr;
    QPointer<QWidget> FClient;
    TClientInterface* FInterface = nullptr;
};

TQtBridge& Bridge()
{
    static TQtBridge Instance;
    return Instance;
}

QString Text(const std::string& Value)
{
    return QString::fromStdString(Value);
}

// A part of the client area that is no widget of its own: the table, a cell, the notification.
class TPart : public QAccessibleInterface
{
public:
    explicit TPart(QAccessibleInterface& Parent) : FParent(Parent) {}
    bool isValid() const override { return Bridge().Board() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FParent.window(); }
    QAccessibleInterface* parent() const override { return &FParent; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QAccessibleInterface& FParent;
};

class TBoardTable;

class TBoardCell : public TPart,
                   public QAccessibleTableCellInterface,
                   public QAccessibleActionInterface
{
public:
    TBoardCell(TBoardTable& Table, int Col, int Row);

    QString text(QAccessible::Text Kind) const override
    {
        const TAccessibleBoard* Board = Bridge().Board();
        return Kind == QAccessible::Name && Board ? Text(Board->CellName(FCol, FRow)) : QString();
    }
    QRect rect() const override
    {
        const TAccessibleBoard* Board = Bridge().Board();
        QWidget* Client = Bridge().Client();
        if (!Board || !Client)
            return {};
        const TCellBounds Bounds = Board->CellBounds(FCol, FRow);
        return {Client->mapToGlobal(QPoint(Bounds.Left, Bounds.Top)),
                QSize(Bounds.Width, Bounds.Height)};
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State State;
        State.selectable = true;
        State.selected = isSelected();
        return State;
    }
    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (Type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override
    {
        const TAccessibleBoard* Board = Bridge().Board();
        return Board && Board->IsSelected(FCol, FRow);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return FCol; }
    int rowIndex() const override { return FRow; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return &FParent; }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& Name) override;

private:
    int FCol, FRow;
};

class TBoardTable : public TPart, public QAccessibleTableInterface
{
public:
    TBoardTable(QAccessibleInterface& Client, const TAccessibleBoard& Board) : TPart(Client)
    {
        FColumns = Board.Columns();
        for (int Row = 0; Row < Board.Rows(); ++Row)
            for (int Col = 0; Col < FColumns; ++Col) {
                auto* Cell = new TBoardCell(*this, Col, Row);
                FCellIds.push_back(QAccessible::registerAccessibleInterface(Cell));
                FCells.push_back(Cell);
            }
    }
    ~TBoardTable() override
    {
        for (const QAccessible::Id Id : FCellIds)
            QAccessible::deleteAccessibleInterface(Id);
    }

    QString text(QAccessible::Text Kind) const override
    {
        const TAccessibleBoard* Board = Bridge().Board();
        return Kind == QAccessible::Name && Board ? Text(Board->Name()) : QString();
    }
    QRect rect() const override
    {
        if (FCells.empty())
            return {};
        return FCells.front()->rect().united(FCells.back()->rect());
    }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override { return {}; }
    QAccessibleInterface* childAt(int X, int Y) const override
    {
        for (TBoardCell* Cell : FCells)
            if (Cell->rect().contains(X, Y))
                return Cell;
        return nullptr;
    }
    QAccessibleInterface* child(int Index) const override
    {
        return Index >= 0 && Index < childCount() ? FCells[static_cast<size_t>(Index)] : nullptr;
    }
    int childCount() const override { return static_cast<int>(FCells.size()); }
    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        for (size_t I = 0; I < FCells.size(); ++I)
            if (FCells[I] == Child)
                return static_cast<int>(I);
        return -1;
    }
    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        return Type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : nullptr;
    }

    TBoardCell* Cell(int Col, int Row) const
    {
        const int Index = Row * FColumns + Col;
        return Col >= 0 && Col < FColumns && Index >= 0 && Index < childCount()
                   ? FCells[static_cast<size_t>(Index)]
                   : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int Row, int Col) const override { return Cell(Col, Row); }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> Selected;
        for (TBoardCell* Cell : FCells)
            if (Cell->isSelected())
                Selected.append(Cell);
        return Selected;
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return FColumns; }
    int rowCount() const override { return FColumns ? childCount() / FColumns : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // A screen reader selects a ball by pressing it, as the player would click it.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    int FColumns = 0;
    std::vector<TBoardCell*> FCells;
    std::vector<QAccessible::Id> FCellIds;
};

TBoardCell::TBoardCell(TBoardTable& Table, int Col, int Row) : TPart(Table), FCol(Col), FRow(Row) {}

// The press goes to the client area as the mouse's own press and release at the cell's centre,
// queued: the screen reader's call returns at once, and the click then meets every rule of a
// click of the mouse, a running turn's among them. Under a modal box the window takes no click.
void TBoardCell::doAction(const QString& Name)
{
    const TAccessibleBoard* Board = Bridge().Board();
    QWidget* Client = Bridge().Client();
    if (Name != pressAction() || !Board || !Client)
        return;
    const TCellBounds Bounds = Board->CellBounds(FCol, FRow);
    const QPointF Centre(Bounds.Left + Bounds.Width / 2, Bounds.Top + Bounds.Height / 2);
    QMetaObject::invokeMethod(
        Client,
        [Client = QPointer<QWidget>(Client), Centre] {
            if (!Client || QApplication::activeModalWidget())
                return;
            const QPointF Global = Client->mapToGlobal(Centre);
            QMouseEvent Press(QEvent::MouseButtonPress, Centre, Global, Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(Client, &Press);
            if (!Client)
                return;
            QMouseEvent Release(QEvent::MouseButtonRelease, Centre, Global, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(Client, &Release);
        },
        Qt::QueuedConnection);
}

// The notification: its name is the last announcement.
class TNotice : public TPart
{
public:
    using TPart::TPart;
    QString text(QAccessible::Text Kind) const override
    {
        return Kind == QAccessible::Name ? FText : QString();
    }
    QRect rect() const override { return FParent.rect(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
    void Say(const QString& Value) { FText = Value; }

private:
    QString FText;
};

// The client area: the table, the notification and the status bar, in that order.
class TClientInterface : public QAccessibleWidget
{
public:
    explicit TClientInterface(QWidget* Client) : QAccessibleWidget(Client, QAccessible::Client)
    {
        Bridge().Created(this);
    }
    ~TClientInterface() override
    {
        Bridge().Destroyed(this);
        for (const QAccessible::Id Id : FIds)
            QAccessible::deleteAccessibleInterface(Id);
    }

    int childCount() const override { return static_cast<int>(Parts().size()); }
    QAccessibleInterface* child(int Index) const override
    {
        const auto All = Parts();
        return Index >= 0 && Index < static_cast<int>(All.size()) ? All[static_cast<size_t>(Index)]
                                                                  : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        const auto All = Parts();
        for (size_t I = 0; I < All.size(); ++I)
            if (All[I] == Child)
                return static_cast<int>(I);
        return -1;
    }
    QAccessibleInterface* childAt(int X, int Y) const override
    {
        for (QAccessibleInterface* Part : Parts())
            if (Part != FNotice && Part->rect().contains(X, Y))
                return Part;
        return nullptr;
    }

    TBoardTable* Table() const
    {
        Parts();
        return FTable;
    }
    TNotice* Notice() const
    {
        Parts();
        return FNotice;
    }

private:
    // Made when first asked for, so that a program no screen reader reads builds none.
    std::vector<QAccessibleInterface*> Parts() const
    {
        std::vector<QAccessibleInterface*> All;
        const TAccessibleBoard* Board = Bridge().Board();
        if (Board && Bridge().Client() == widget()) {
            if (!FTable) {
                FTable = new TBoardTable(*const_cast<TClientInterface*>(this), *Board);
                FIds.push_back(QAccessible::registerAccessibleInterface(FTable));
                FNotice = new TNotice(*const_cast<TClientInterface*>(this));
                FIds.push_back(QAccessible::registerAccessibleInterface(FNotice));
            }
            All = {FTable, FNotice};
        }
        for (QObject* Child : widget()->children())
            if (auto* Widget = qobject_cast<QWidget*>(Child);
                Widget && !Widget->isHidden() && IsStatusBar(Widget))
                All.push_back(QAccessible::queryAccessibleInterface(Widget));
        return All;
    }

    mutable TBoardTable* FTable = nullptr;
    mutable TNotice* FNotice = nullptr;
    mutable std::vector<QAccessible::Id> FIds;
};

void TQtBridge::NameChanged(int Col, int Row)
{
    if (TBoardCell* Cell = FInterface ? FInterface->Table()->Cell(Col, Row) : nullptr) {
        QAccessibleEvent Event(Cell, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&Event);
    }
}

void TQtBridge::SelectionChanged(int Col, int Row, bool Selected)
{
    if (TBoardCell* Cell = FInterface ? FInterface->Table()->Cell(Col, Row) : nullptr) {
        QAccessibleEvent Event(Cell,
                               Selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
        QAccessible::updateAccessibility(&Event);
    }
}

// Qt's status bar is painted and no live region: the totals stay in the announcement.
void TQtBridge::Announce(const TAnnouncement& Announcement)
{
    TNotice* Notice = FInterface ? FInterface->Notice() : nullptr;
    if (!Notice)
        return;
    Notice->Say(Text(Announcement.Text()));
    QAccessibleEvent Named(Notice, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&Named);
    QAccessibleEvent Hidden(Notice, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&Hidden);
    QAccessibleEvent Shown(Notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&Shown);
}

QAccessibleInterface* Factory(const QString&, QObject* Object)
{
    if (Object && Object == Bridge().Client())
        return new TClientInterface(static_cast<QWidget*>(Object));
    // A form's window is a plain widget, which Qt would give the role of a client area: a screen
    // reader looks for a frame.
    if (auto* Window = dynamic_cast<TFormWindow*>(Object))
        return new QAccessibleWidget(Window, QAccessible::Window);
    return StatusBarInterface(Object);
}

} // namespace

void QtBackend::StartAccessibility()
{
    QAccessible::installFactory(Factory);
    Accessibility::InstallBridge(&Bridge());
}
