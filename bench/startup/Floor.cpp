// The floor of start-up: the least that the toolkit needs to show a window like the game's (a
// client area of 270 x 290 below a menu bar with the game's menus, a status bar of two panels),
// which ends once that window has painted its first frame. The game is measured against it.
//
// Built a second time with the game's design pictures as bench_floor_pieces, where options add one
// piece of the game's start-up each, so that the cost of each piece shows on its own:
//   --font    the game's font, "MS Sans Serif" at 11 pixels, looked up with a sans serif fallback
//   --board   the board picture, read from the program's resources and shown
//   --balls   three ball pictures, read from Bitmaps/ of the current folder and shown
//   --icon    the window icon of four sizes, read from the program's resources
// With ROVELLA_BENCH_PIECES=FILE each piece's own time, taken around it in the program, is added to
// FILE as a line "name microseconds": a figure that the noise of whole start-ups would bury.
#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct TOptions
{
    bool Font = false;
    bool Board = false;
    bool Balls = false;
    bool Icon = false;
};

// The client area: it draws the pictures it is given and ends the program after its first frame.
class TClient : public QWidget
{
public:
    QImage Board;
    QImage Balls[3];

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!Board.isNull() || !Balls[0].isNull()) {
            QPainter Painter(this);
            Painter.drawImage(0, 0, Board);
            for (int I = 0; I < 3; ++I)
                Painter.drawImage(I * 30, 0, Balls[I]);
        }
        if (!FPainted) {
            FPainted = true;
            // Queued, so that the frame this paint belongs to is finished and flushed first.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
    }

private:
    bool FPainted = false;
};

// Runs Piece and notes its time under Name.
template <class TPiece> void Timed(const char* Name, TPiece Piece)
{
    const auto Started = std::chrono::steady_clock::now();
    Piece();
    const auto Spent = std::chrono::steady_clock::now() - Started;
    if (const char* FileName = std::getenv("ROVELLA_BENCH_PIECES"))
        if (std::FILE* Out = std::fopen(FileName, "a")) {
            std::fprintf(Out, "%s %lld\n", Name,
                         static_cast<long long>(
                             std::chrono::duration_cast<std::chrono::microseconds>(Spent).count()));
            std::fclose(Out);
        }
}

// The status bar: two sunken panels with their texts, the first 180 pixels wide, the least that
// shows them (a status bar of the toolkit's own with two labels costs more than this).
class TStatus : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        const QString Texts[2] = {QStringLiteral("Уничтожено линий: 0"), QStringLiteral("Очки: 0")};
        const int Edges[3] = {0, 180, width()};
        for (int I = 0; I < 2; ++I) {
            const QRect Box(Edges[I], 1, Edges[I + 1] - Edges[I] - 2, height() - 2);
            Painter.setPen(palette().color(QPalette::Mid));
            Painter.drawRect(Box);
            Painter.setPen(palette().color(QPalette::WindowText));
            Painter.drawText(Box.adjusted(3, 0, -1, 0), Qt::AlignVCenter | Qt::AlignLeft, Texts[I]);
        }
    }
};

TOptions ReadOptions(int argc, char** argv)
{
    TOptions Options;
    for (int I = 1; I < argc; ++I) {
        Options.Font |= std::strcmp(argv[I], "--font") == 0;
        Options.Board |= std::strcmp(argv[I], "--board") == 0;
        Options.Balls |= std::strcmp(argv[I], "--balls") == 0;
        Options.Icon |= std::strcmp(argv[I], "--icon") == 0;
    }
    return Options;
}

} // namespace

int main(int argc, char** argv)
{
    const TOptions Options = ReadOptions(argc, argv);
    QApplication App(argc, argv);
    if (Options.Icon)
        // The pictures are read when the window is made and hands its icon to the window
        // system; the timing asks for each size at once to take that reading here.
        Timed("icon", [] {
            QIcon Icon;
            for (const char* Size : {"16", "24", "32", "48"})
                Icon.addFile(QStringLiteral(":/icons/%1/rovella.png").arg(QLatin1String(Size)));
            for (const QSize& Size : Icon.availableSizes())
                Icon.pixmap(Size);
            QApplication::setWindowIcon(Icon);
        });

    QWidget Window;
    Window.setWindowTitle(QStringLiteral("Ровелла"));
    if (Options.Font) {
        // The floor looks up its default font anyway; only the game's own lookup is extra.
        QFontInfo(QApplication::font()).family();
        Timed("font", [&Window] {
            QFont Font(QStringLiteral("MS Sans Serif"));
            Font.setStyleHint(QFont::SansSerif);
            Font.setPixelSize(11);
            QFontInfo(Font).family();
            Window.setFont(Font);
        });
    }
    QVBoxLayout Layout(&Window);
    Layout.setContentsMargins(0, 0, 0, 0);
    Layout.setSpacing(0);
    Layout.setSizeConstraint(QLayout::SetFixedSize);

    QMenuBar Bar;
    QMenu* Game = Bar.addMenu(QStringLiteral("Игра"));
    Game->addAction(QStringLiteral("Новая игра"));
    Game->addSeparator();
    Game->addAction(QStringLiteral("Сохранить игру"));
    Game->addAction(QStringLiteral("Загрузить игру"));
    Game->addSeparator();
    Game->addAction(QStringLiteral("Выход"));
    QMenu* Help = Bar.addMenu(QStringLiteral("Помощь"));
    Help->addAction(QStringLiteral("Справка"));
    Help->addAction(QStringLiteral("О програме..."));
    Layout.setMenuBar(&Bar);

    TClient Client;
    Client.setFixedSize(270, 290);
    Layout.addWidget(&Client);
    TStatus Status(&Client);
    Status.setGeometry(0, 271, 270, 19);

    if (Options.Board)
        Timed("board", [&Client] {
            Client.Board =
                QImage(QStringLiteral(":/Board.bmp")).convertToFormat(QImage::Format_RGB32);
        });
    if (Options.Balls)
        Timed("balls", [&Client] {
            for (int I = 0; I < 3; ++I)
                Client.Balls[I] = QImage(QStringLiteral("Bitmaps/%1.bmp").arg(I + 1), "BMP")
                                      .convertToFormat(QImage::Format_ARGB32);
        });

    Window.show();
    return QApplication::exec();
}
