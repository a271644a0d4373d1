// The application on Qt: the QApplication, the program's icon, the message loop and the wake-up
// of posted calls.
#include <QApplication>
#include <QIcon>
#include <chrono>
#include <filesystem>
#include <thread>

#include "ToolkitStart.h"
#include "platform/ApplicationState.h"
#include "platform/Backend.h"
#include "platform/Forms.h"

class TToolkit
{
public:
    TToolkit(int& argc, char** argv) : Instance(argc, argv) {}
    QApplication Instance;
};

TApplication::TApplication() : TComponent(nullptr), FState(std::make_unique<TApplicationState>()) {}

TApplication::~TApplication()
{
    DestroyComponents();
    FState->Toolkit.reset();
}

void TApplication::Initialize(int& argc, char** argv)
{
    if (FState->Toolkit)
        return;
    FTitle = argc > 0 && argv[0] ? std::filesystem::path(argv[0]).stem().string() : "";
    StartToolkitOrExplain(FTitle,
                          [&] { FState->Toolkit = std::make_unique<TToolkit>(argc, argv); });
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QString::fromStdString(FTitle));
    QApplication::setDesktopFileName(QStringLiteral("org.rovella.rovella"));
    QIcon Icon;
    for (const char* Size : {"16", "24", "32", "48"})
        Icon.addFile(QStringLiteral(":/icons/%1/rovella.png").arg(QLatin1String(Size)));
    QApplication::setWindowIcon(Icon);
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
    FState->Toolkit.reset();
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Backend::WakeUp()
{
    if (QCoreApplication* Instance = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            Instance, [] { Application->Dispatch([] {}); }, Qt::QueuedConnection);
}

void Backend::SleepFor(int Milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}
