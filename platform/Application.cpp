// The application object: the toolkit, the main form, the message loop, the event boundary and
// the default error report.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <deque>
#include <filesystem>

#include "Forms.h"
#include "Hooks.h"
#include "SysUtils.h"

TApplication* Application = new TApplication;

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
