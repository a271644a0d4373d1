// Real Qt events for window tests.
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>

#include "platform/qt/FormWindow.h"
#include "platform/qt/MenuPeer.h"
#include "platform/qt/Peer.h"
#include "platform/testing/TestDriver.h"

// The back end's own helpers, by their plain names.
using namespace QtBackend;

struct TTestAccess
{
    static QWidget& Client(TForm& Form) { return Widget(Form.Peer()); }
    static TFormWindow& Window(TForm& Form) { return *Form.FWindow; }
    static QAction& Action(TMenuItem& Item)
    {
        return static_cast<TQtMenuPeer&>(*Item.FPeer).Action();
    }
    static const QWidget& Peer(const TControl& Control) { return Widget(*Control.FPeer); }
};

namespace {
Qt::MouseButton ToQt(TMouseButton Button)
{
    switch (Button) {
    case TMouseButton::mbRight:
        return Qt::RightButton;
    case TMouseButton::mbMiddle:
        return Qt::MiddleButton;
    default:
        return Qt::LeftButton;
    }
}

QMouseEvent* MakeEvent(QWidget& Client, QEvent::Type Type, TMouseButton Button, int X, int Y)
{
    const QPointF Local(X, Y);
    const QPointF Global = Client.mapToGlobal(Local);
    const Qt::MouseButtons Held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : ToQt(Button);
    return new QMouseEvent(Type, Local, Local, Global, ToQt(Button), Held, Qt::NoModifier);
}
} // namespace

void TestDriver::PrepareHeadless()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a runtime folder Qt makes runtime-USER in the temporary folder and leaves it there:
    // a test program gets one of its own, which goes when the program ends.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        static const struct TRuntimeFolder
        {
            QTemporaryDir Folder;
            TRuntimeFolder()
            {
                if (Folder.isValid())
                    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Folder.path()));
            }
        } RuntimeFolder;
    }
}

void TestDriver::SendPress(TForm& Form, TMouseButton Button, int X, int Y)
{
    QTest::mousePress(&TTestAccess::Client(Form), ToQt(Button), {}, QPoint(X, Y));
}

void TestDriver::SendRelease(TForm& Form, TMouseButton Button, int X, int Y)
{
    QTest::mouseRelease(&TTestAccess::Client(Form), ToQt(Button), {}, QPoint(X, Y));
}

void TestDriver::SendClick(TForm& Form, int X, int Y)
{
    SendPress(Form, TMouseButton::mbLeft, X, Y);
    SendRelease(Form, TMouseButton::mbLeft, X, Y);
}

// Qt's widgets see the second press of a double click only as a double-click event.
void TestDriver::SendDoubleClick(TForm& Form, int X, int Y)
{
    QWidget& Client = TTestAccess::Client(Form);
    SendClick(Form, X, Y);
    std::unique_ptr<QMouseEvent> Second(
        MakeEvent(Client, QEvent::MouseButtonDblClick, TMouseButton::mbLeft, X, Y));
    QApplication::sendEvent(&Client, Second.get());
    SendRelease(Form, TMouseButton::mbLeft, X, Y);
}

void TestDriver::PostPress(TForm& Form, TMouseButton Button, int X, int Y)
{
    QWidget& Client = TTestAccess::Client(Form);
    QCoreApplication::postEvent(&Client, MakeEvent(Client, QEvent::MouseButtonPress, Button, X, Y));
}

void TestDriver::PostRelease(TForm& Form, TMouseButton Button, int X, int Y)
{
    QWidget& Client = TTestAccess::Client(Form);
    QCoreApplication::postEvent(&Client,
                                MakeEvent(Client, QEvent::MouseButtonRelease, Button, X, Y));
}

void TestDriver::Choose(TMenuItem& Item)
{
    TTestAccess::Action(Item).trigger();
}

void TestDriver::PostChoose(TMenuItem& Item)
{
    QAction* Action = &TTestAccess::Action(Item);
    QMetaObject::invokeMethod(
        Action, [Action] { Action->trigger(); }, Qt::QueuedConnection);
}

void TestDriver::RequestClose(TForm& Form)
{
    TTestAccess::Window(Form).close();
}

void TestDriver::ProcessEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool TestDriver::IsDrawn(const TControl& Control)
{
    return Control.Parent() != nullptr && !TTestAccess::Peer(Control).isHidden();
}

namespace {
// Counts the paint events that reach the widgets of each top-level window that a test has asked
// about, from its first call on.
class TPaintCounter : public QObject
{
public:
    int Count(const QWidget& Window)
    {
        const auto [Found, Added] = FCounts.try_emplace(&Window, 0);
        // A later window may be given the same address: it starts a count of its own.
        if (Added)
            QObject::connect(&Window, &QObject::destroyed, this,
                             [this, Key = &Window] { FCounts.erase(Key); });
        return Found->second;
    }

protected:
    bool eventFilter(QObject* Object, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint && Object->isWidgetType())
            if (const auto Found = FCounts.find(static_cast<QWidget*>(Object)->window());
                Found != FCounts.end())
                ++Found->second;
        return false;
    }

private:
    std::map<const QWidget*, int> FCounts;
};
} // namespace

int TestDriver::Paints(TForm& Form)
{
    static TPaintCounter* Counter = nullptr;
    if (!Counter) {
        Counter = new TPaintCounter;
        QCoreApplication::instance()->installEventFilter(Counter);
    }
    return Counter->Count(TTestAccess::Window(Form));
}

TestDriver::TScreenshot TestDriver::Grab(TForm& Form)
{
    QWidget& Client = TTestAccess::Client(Form);
    QImage Image(Client.size(), QImage::Format_RGB32);
    Image.setDevicePixelRatio(1);
    Client.render(&Image);
    TScreenshot Shot;
    Shot.Width = Image.width();
    Shot.Height = Image.height();
    Shot.Pixels.reserve(static_cast<size_t>(Shot.Width * Shot.Height));
    for (int Y = 0; Y < Shot.Height; ++Y)
        for (int X = 0; X < Shot.Width; ++X)
            Shot.Pixels.push_back(Image.pixel(X, Y) & 0xFFFFFFu);
    return Shot;
}

std::string TestDriver::WindowTitle(TForm& Form)
{
    return TTestAccess::Window(Form).windowTitle().toStdString();
}

int TestDriver::MenuBarHeight(TForm& Form)
{
    QWidget* Bar = TTestAccess::Window(Form).Layout().menuBar();
    return Bar ? Bar->sizeHint().height() : 0;
}

// Qt may draw another family in the asked one's place (the one the system's fonts hold nearest),
// so the family is the request; the height is that of the font Qt matched to it.
std::string TestDriver::FontFamily(TForm& Form)
{
    return TTestAccess::Client(Form).font().family().toStdString();
}

int TestDriver::FontHeight(TForm& Form)
{
    return QFontInfo(TTestAccess::Client(Form).font()).pixelSize();
}

bool TestDriver::IsResizable(TForm& Form)
{
    TFormWindow& Window = TTestAccess::Window(Form);
    Window.adjustSize();
    return Window.minimumSize() != Window.maximumSize();
}
