// Held-back messages during Qt's start, and the one line that explains a start that failed.
#include "ToolkitStart.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Diverts Qt's messages while the toolkit starts and turns a failed platform plugin into one
// readable line. StartToolkitOrExplain installs HoldOrExplain and runs Start; its local Restore
// then puts the former handler back and replays the held messages in order. A fatal message about
// the platform plugin instead ends the process with the text that Explanation picks from the
// report and the environment. The state is at namespace scope because Qt's handler is a plain
// function without a context of its own.
struct THeldMessage
{
    QtMsgType Type;
    // Copies, because QMessageLogContext holds bare pointers that need not outlive the handler's
    // call.
    std::string File, Function, Category;
    int Line;
    QString Text;
};

std::mutex Guard;
std::vector<THeldMessage> Held;
QtMessageHandler Previous = nullptr;
std::string ProgramName;

// The keys of the platform plugins that Qt found, from its own report of the failure.
QStringList AvailablePlugins(const QString& Report)
{
    const QString Lead = QStringLiteral("Available platform plugins are: ");
    const qsizetype At = Report.indexOf(Lead);
    if (At < 0)
        return {};
    // A list that reads "offscreen, xcb." becomes the two keys offscreen and xcb; the full stop
    // ends it.
    QString List = Report.mid(At + Lead.size()).section(QLatin1Char('.'), 0, 0);
    return List.split(QStringLiteral(", "), Qt::SkipEmptyParts);
}

QString Explanation(const QString& Report)
{
    const QString Asked = qEnvironmentVariable("QT_QPA_PLATFORM");
    const QString Wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    const QString X11 = qEnvironmentVariable("DISPLAY");
    // Qt goes for Wayland first whenever a Wayland display is named.
    const bool WantsWayland =
        Asked.isEmpty() ? !Wayland.isEmpty() : Asked.startsWith(QLatin1String("wayland"));
    if (WantsWayland && !AvailablePlugins(Report).contains(QLatin1String("wayland")))
        return QStringLiteral("нет модуля Qt для Wayland, без него окно в сеансе Wayland не "
                              "открыть: установите пакет qt6-wayland (sudo apt install "
                              "qt6-wayland)");
    if (Asked.isEmpty() && Wayland.isEmpty() && X11.isEmpty())
        return QStringLiteral("нет дисплея, на котором показать окно (не заданы ни DISPLAY, ни "
                              "WAYLAND_DISPLAY): запустите игру в графическом сеансе или как "
                              "«xvfb-run rovella» (пакет xvfb)");
    // The three-value arg fills its places in one pass, so a "%1" inside a variable's value is not
    // taken for a place.
    return QStringLiteral("не удалось подключиться к дисплею (DISPLAY=«%1», WAYLAND_DISPLAY=«%2»%3"
                          "): проверьте, что он работает; для Wayland нужен пакет qt6-wayland")
        .arg(X11, Wayland,
             Asked.isEmpty() ? QString() : QStringLiteral(", QT_QPA_PLATFORM=«%1»").arg(Asked));
}

void HoldOrExplain(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    if (Type == QtFatalMsg && Text.contains(QLatin1String("platform plugin"))) {
        std::fprintf(stderr, "%s: %s\n", ProgramName.c_str(),
                     Explanation(Text).toLocal8Bit().data());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    // Qt aborts once the handler returns from a fatal message, so a held one would not be shown.
    if (Type == QtFatalMsg) {
        Previous(Type, Context, Text);
        return;
    }
    const std::lock_guard Lock(Guard);
    // The context's pointers can be null, which std::string cannot take.
    Held.push_back({Type, Context.file ? Context.file : "",
                    Context.function ? Context.function : "",
                    Context.category ? Context.category : "", Context.line, Text});
}

} // namespace

void QtBackend::StartToolkitOrExplain(const std::string& Program,
                                      const std::function<void()>& Start)
{
    ProgramName = Program.empty() ? std::string("rovella") : Program;
    Previous = qInstallMessageHandler(HoldOrExplain);
    // The handler goes back in place also when Start throws.
    struct TRestore
    {
        ~TRestore()
        {
            // The former handler comes back before the lock: a message logged during the replay
            // would otherwise enter HoldOrExplain and lock Guard a second time on this thread.
            qInstallMessageHandler(Previous);
            const std::lock_guard Lock(Guard);
            for (const THeldMessage& Message : Held) {
                const QMessageLogContext Context(Message.File.c_str(), Message.Line,
                                                 Message.Function.c_str(),
                                                 Message.Category.c_str());
                Previous(Message.Type, Context, Message.Text);
            }
            Held.clear();
        }
    } Restore;
    Start();
}
