// The form on Qt: a top-level widget with the menu bar above the client area's widget.
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include "FormWindow.h"
#include "FrameExtents.h"
#include "MenuPeer.h"
#include "NormalState.h"
#include "Peer.h"
#include "platform/ApplicationState.h"
#include "platform/Forms.h"
#include "platform/Menus.h"

// The back end's own helpers, by their plain names.
using namespace QtBackend;

TFormWindow::TFormWindow(TForm& Form, QWidget& Client) : FForm(Form), FClient(Client), FLayout(this)
{
    FLayout.setContentsMargins(0, 0, 0, 0);
    FLayout.setSpacing(0);
    FLayout.addWidget(&Client);
    StayOutOfMaximised(*this);
}

TFormWindow::~TFormWindow()
{
    // The client area is the form's own: it leaves the window, which would otherwise destroy it
    // a second time.
    FClient.setParent(nullptr);
}

TFormWindow& TFormWindow::Of(TForm& Form)
{
    return *Form.FWindow;
}

void TFormWindowEnd::operator()(TFormWindow* Window) const noexcept
{
    delete Window;
}

void TFormWindow::closeEvent(QCloseEvent* Event)
{
    // Once the main form has closed, a close request of the window system is no longer asked.
    if (MessageLoop::QuitAsked()) {
        Event->accept();
        return;
    }
    if (!FForm.CloseQuery()) {
        Event->ignore();
        return;
    }
    Event->accept();
    if (Application->MainForm() == &FForm)
        MessageLoop::Quit();
}

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TClientRouter>(*this))
{
    FWindow.reset(new TFormWindow(*this, Widget(Peer())));
    Widget(Peer()).setAutoFillBackground(true);
}

void TForm::SetCaption(const std::string& Value)
{
    FWindow->setWindowTitle(QString::fromStdString(Value));
}

void TForm::SetBorderStyle(TBorderStyle Value)
{
    FWindow->Layout().setSizeConstraint(
        Value == TBorderStyle::bsSingle ? QLayout::SetFixedSize : QLayout::SetDefaultConstraint);
}

void TForm::SetBorderIcons(TBorderIcons Value)
{
    Qt::WindowFlags Flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (Value.biSystemMenu)
        Flags |= Qt::WindowSystemMenuHint;
    if (Value.biMinimize)
        Flags |= Qt::WindowMinimizeButtonHint;
    if (Value.biMaximize)
        Flags |= Qt::WindowMaximizeButtonHint;
    FWindow->setWindowFlags(Flags);
}

void TForm::SetColor(TColor Value)
{
    QPalette Palette = Widget(Peer()).palette();
    const QColor Colour = Value == TColor::clBtnFace ? Palette.color(QPalette::Button)
                                                     : QColor::fromRgb(static_cast<QRgb>(Value));
    Palette.setColor(QPalette::Window, Colour);
    Widget(Peer()).setPalette(Palette);
}

void TForm::SetFont(const TFont& Value)
{
    QFont Font(QString::fromStdString(Value.Name));
    // A family this system lacks falls back to its nearest sans serif.
    Font.setStyleHint(QFont::SansSerif);
    Font.setPixelSize(Value.Height < 0 ? -Value.Height : std::max(1, Value.Height * 4 / 5));
    FWindow->setFont(Font);
}

void TForm::SetMenu(TMainMenu* Value)
{
    FWindow->Layout().setMenuBar(Value ? &static_cast<TQtMenuPeer&>(*Value->FBar).Bar() : nullptr);
}

void TForm::ApplyPosition()
{
    if (FPosition != TPosition::poDesktopCenter)
        return;
    FWindow->adjustSize();
    if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
        // Before the first show Qt knows no frame, so the window manager is asked for its
        // own. The window is then placed by its client area, which the manager keeps where it
        // is asked to be, with the frame around it.
        const QMargins Frame = FrameExtentsBeforeShown(*FWindow).value_or(QMargins());
        QRect Whole(QPoint(), FWindow->size().grownBy(Frame));
        Whole.moveCenter(Screen->availableGeometry().center());
        FWindow->setGeometry(Whole.marginsRemoved(Frame));
    }
}

void TForm::Show()
{
    if (!FWindow->isVisible())
        ApplyPosition();
    FWindow->show();
}

void TForm::Close()
{
    FWindow->close();
}
bool TForm::Visible() const
{
    return FWindow->isVisible();
}
