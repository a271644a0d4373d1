// A library preloaded into a program under measurement (LD_PRELOAD): it notes the moment the
// program's first window has finished its first painted frame, so that the game and the floor are
// timed by the same means and neither carries any code for it.
//
// ROVELLA_BENCH_PAINTED=FILE   writes the CLOCK_MONOTONIC time of that moment, in nanoseconds,
//                              into FILE;
// ROVELLA_BENCH_EXIT=1         then ends the program through its own event loop, so that the
//                              peak memory measured is that of start-up.
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long MonotonicNanoseconds()
{
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<long long>(Now.tv_sec) * 1000000000LL + Now.tv_nsec;
}

class TFirstPaintWatch : public QObject
{
public:
    TFirstPaintWatch(const char* FileName, bool ExitAfter) : FFileName(FileName), FExit(ExitAfter)
    {}

protected:
    bool eventFilter(QObject* Receiver, QEvent* Event) override
    {
        if (FSeen || Event->type() != QEvent::Paint || !Receiver->isWidgetType())
            return false;
        const QWidget* Window = static_cast<QWidget*>(Receiver)->window();
        if (!Window->isVisible() || (Window->windowFlags() & Qt::Popup) == Qt::Popup)
            return false;
        FSeen = true;
        // A paint event is one widget of the frame; the queued call runs once the whole frame,
        // every widget of the window and the flush to the screen, is done.
        QMetaObject::invokeMethod(
            this,
            [this] {
                const long long Painted = MonotonicNanoseconds();
                if (std::FILE* Out = std::fopen(FFileName, "w")) {
                    std::fprintf(Out, "%lld\n", Painted);
                    std::fclose(Out);
                }
                if (FExit)
                    QCoreApplication::quit();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    const char* FFileName;
    bool FExit;
    bool FSeen = false;
};

void InstallWatch()
{
    const char* FileName = std::getenv("ROVELLA_BENCH_PAINTED");
    if (!FileName || !*FileName || !QCoreApplication::instance())
        return;
    const char* Exit = std::getenv("ROVELLA_BENCH_EXIT");
    auto* Watch = new TFirstPaintWatch(FileName, Exit && *Exit == '1');
    Watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(Watch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallWatch)
