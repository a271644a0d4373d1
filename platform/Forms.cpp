// The form and the application object.
#include "Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <deque>
#include <filesystem>

#include "FormWindow.h"
#include "Hooks.h"
#include "MenuPeer.h"
#include "Menus.h"
#include "Peer.h"
#include "SysUtils.h"

TApplication* Application = new TApplication;

// ---- the form ----

TFormWindow::TFormWindow(TForm& Form, QWidget& Client) : FForm(Form), FLayout(this)
{
    FLayout.setContentsMargins(0, 0, 0, 0);
    FLayout.setSpacing(0);
    FLayout.addWidget(&Client);
}

void TFormWindow::closeEvent(QCloseEvent* Event)
{
    if (!FForm.CloseQuery()) {
        Event->ignore();
        return;
    }
    Event->accept();
    if (Application->MainForm() == &FForm)
        QCoreApplication::quit();
}

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TClientRouter>(*this))
{
    FWindow = std::make_unique<TFormWindow>(*this, Peer());
    Peer().setAutoFillBackground(true);
}

TForm::~TForm()
{
    // The controls' widgets live inside the window, so the controls go first; the client area
    // then leaves the window, which would otherwise destroy it a second time.
    DestroyComponents();
    Peer().setParent(nullptr);
    FWindow.reset();
    if (Application->FMainForm == this)
        Application->FMainForm = nullptr;
}

void TForm::SetCaption(const std::string& Value)
{
    FWindow->setWindowTitle(QString::fromStdString(Value));
}
void TForm::SetClientWidth(int Value)
{
    SetClientSize(Value, ClientHeight());
}
void TForm::SetClientHeight(int Value)
{
    SetClientSize(ClientWidth(), Value);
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

void TForm::SetPosition(TPosition Value)
{
    FPosition = Value;
}

void TForm::SetColor(TColor Value)
{
    QPalette Palette = Peer().palette();
    const QColor Colour = Value == TColor::clBtnFace ? Palette.color(QPalette::Button)
                                                     : QColor::fromRgb(static_cast<QRgb>(Value));
    Palette.setColor(QPalette::Window, Colour);
    Peer().setPalette(Palette);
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
    FWindow->Layout().setMenuBar(Value ? &Value->FBar->Bar() : nullptr);
}

void TForm::ApplyPosition()
{
    if (FPosition != TPosition::poDesktopCenter)
        return;
    FWindow->adjustSize();
    if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
        QRect Frame = FWindow->frameGeometry();
        Frame.moveCenter(Screen->availableGeometry().center());
        FWindow->move(Frame.topLeft());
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

bool TForm::CloseQuery()
{
    bool CanClose = true;
    if (OnCloseQuery)
        Application->Dispatch([&] { OnCloseQuery(this, CanClose); });
    return CanClose;
}

// ---- the application ----

class TApplicationState
{
public:
    std::unique_ptr<QApplication> Qt;
    int Depth = 0; // how many event handlers are running, one inside the other
    std::deque<std::function<void()>> Posted;
};

TApplication::TApplication() : TComponent(nullptr), FState(std::make_unique<TApplicationState>()) {}

TApplication::~TApplication()
{
    DestroyComponents();
    FState->Qt.reset();
}

void TApplication::Initialize(int& argc, char** argv)
{
    if (FState->Qt)
        return;
    FTitle = argc > 0 && argv[0] ? std::filesystem::path(argv[0]).stem().string() : "";
    FState->Qt = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QString::fromStdString(FTitle));
    QApplication::setDesktopFileName(QStringLiteral("org.rovella.Rovella"));
    QIcon Icon;
    for (const char* Size : {"16", "24", "32", "48"})
        Icon.addFile(QStringLiteral(":/icons/%1/rovella.png").arg(QLatin1String(Size)));
    QApplication::setWindowIcon(Icon);
}

void TApplication::FormCreated(TForm* Form)
{
    if (!FMainForm)
        FMainForm = Form;
    if (Form->OnCreate)
        Dispatch([Form] { Form->OnCreate(Form); });
}

void TApplication::Run()
{
    if (!FMainForm)
        return;
    FMainForm->Show();
    QApplication::exec();
    // The windows go before the toolkit that shows them.
    DestroyComponents();
    FMainForm = nullptr;
    FState->Qt.reset();
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Post(std::function<void()> Call) noexcept
{
    try {
        FState->Posted.push_back(std::move(Call));
        // Outside every handler nothing would run the call soon, so the event loop does.
        if (FState->Depth == 0)
            QMetaObject::invokeMethod(
                FState->Qt.get(), [this] { Dispatch([] {}); }, Qt::QueuedConnection);
    } catch (...) {
    }
}

void TApplication::Dispatch(const std::function<void()>& Handler) noexcept
{
    ++FState->Depth;
    try {
        Handler();
    } catch (const std::exception& E) {
        ShowException(E);
    } catch (...) {
        ShowException(Exception("Неизвестная ошибка."));
    }
    --FState->Depth;
    // The calls posted meanwhile run once the outermost handler is done, each as an event of
    // its own.
    while (FState->Depth == 0 && !FState->Posted.empty()) {
        auto Call = std::move(FState->Posted.front());
        FState->Posted.pop_front();
        Dispatch(Call);
    }
}

void TApplication::ShowException(const std::exception& E) noexcept
{
    try {
        const std::string Text = E.what();
        if (const auto& Handler = Hooks::MessageHandler()) {
            Handler(TestHooks::TMessageKind::Error, FTitle, Text);
            return;
        }
        QMessageBox Box(QMessageBox::Critical, QString::fromStdString(FTitle),
                        QString::fromStdString(Text), QMessageBox::Ok);
        Box.setTextFormat(Qt::PlainText);
        Box.exec();
    } catch (...) {
    }
}
