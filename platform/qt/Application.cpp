// The application on Qt: the QApplication, the program's icon, the message loop and the wake-up
// of posted calls.
#include <QApplication>
#include <QIcon>
#include <chrono>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <langinfo.h>
#include <thread>

#include "Accessibility.h"
#include "ToolkitStart.h"
#include "platform/ApplicationState.h"
#include "platform/Backend.h"
#include "platform/Forms.h"

// The back end's own helpers, by their plain names.
using namespace QtBackend;

namespace {

// Qt hands its texts to the system as UTF-8 whatever the locale, and X11 reads the window's title
// for WM_NAME in the character set of LC_CTYPE: in a locale of another set (C, POSIX) the title
// "Ровелла" would reach the window list as Latin-1 garbage. The characters' class is then
// UTF-8's; the rest of the player's locale stays his.
void TakeUtf8Characters()
{
    const char* Set = nl_langinfo(CODESET);
    if (Set && std::strcmp(Set, "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

} // namespace

class TToolkit
{
public:
    // QApplication sets the locale from the environment, so the characters' class follows it.
    TToolkit(int& argc, char** argv) : Instance(argc, argv) { TakeUtf8Characters(); }
    QApplication Instance;
};

std::string Backend::ProgramTitle(int argc, char** argv)
{
    return argc > 0 && argv[0] ? std::filesystem::path(argv[0]).stem().string() : "";
}

TToolkitHandle Backend::StartToolkit(int& argc, char** argv, const std::string& Title)
{
    TToolkitHandle Toolkit;
    StartToolkitOrExplain(Title, [&] { Toolkit.reset(new TToolkit(argc, argv)); });
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QString::fromStdString(Title));
    QApplication::setDesktopFileName(QStringLiteral("org.rovella.rovella"));
    QIcon Icon;
    for (const char* Size : {"16", "24", "32", "48"})
        Icon.addFile(QStringLiteral(":/icons/%1/rovella.png").arg(QLatin1String(Size)));
    QApplication::setWindowIcon(Icon);
    StartAccessibility();
    return Toolkit;
}

// Qt 6.4's Wayland client can hang in its own destruction: it waits for its event thread, which
// waits in wl_display_read_events for a read that the main thread prepared and never completes.
// On Wayland the process ends with the toolkit in place, and the system closes the connection.
void TToolkitEnd::operator()(TToolkit* Toolkit) const noexcept
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        delete Toolkit;
}

void Backend::RunMessageLoop()
{
    QApplication::exec();
}

// Qt itself leaves the events posted meanwhile for the next call, and draws the pending repaints
// (its update requests are posted events too).
void Backend::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Backend::EndMessageLoop()
{
    QCoreApplication::quit();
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
