// What a screen reader learns of the board: the names of the cells, the selection and the
// announcement of each action, as the window tells them through the accessible board's bridge.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <utility>

#include "platform/Accessible.h"
#include "savegame/SaveFile.h"
#include "support/GameFixture.h"

namespace {

// A bridge that listens and writes down what it is told.
class TRecordingBridge : public TAccessibleBridge
{
public:
    // Keeps the address of the board, not a copy, so whatever a test reads through Shown is the
    // board's state at that moment.
    void Published(TForm&, const TAccessibleBoard& Board) override { Shown = &Board; }
    void Withdrawn(const TAccessibleBoard&) override { Shown = nullptr; }
    bool Listening() const override { return Listens; }
    // Names are kept in the order told, duplicates included, so a cell told twice shows up in a
    // comparison of the whole list.
    void NameChanged(int Col, int Row) override { Names.emplace_back(Col, Row); }
    void SelectionChanged(int Col, int Row, bool Selected) override
    {
        Selections.push_back({Col, Row, Selected});
    }
    void Announce(const TAnnouncement& Announcement) override
    {
        Announcements.push_back(Announcement.Text());
    }

    struct TSelection
    {
        int Col, Row;
        bool Selected;
        // Lets a test compare the whole list at once, where a missing, extra or misplaced entry
        // fails.
        bool operator==(const TSelection&) const = default;
    };
    const TAccessibleBoard* Shown = nullptr;
    bool Listens = true;
    std::vector<std::pair<int, int>> Names;
    std::vector<TSelection> Selections;
    std::vector<std::string> Announcements;
};

class AccessibleTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        EmptyBoard();
        // The bridge goes in last, so the lists start without what the set-up and the emptying
        // did. The first test finds Shown set with nothing done in between, so installing a bridge
        // has to publish a board that already exists.
        FPrevious = Accessibility::InstallBridge(&Bridge);
    }
    void TearDown() override
    {
        // The base goes first, while Bridge is still installed. The previous bridge must be back
        // before the fixture is destroyed, since Bridge is a member of it and the installed
        // pointer would outlive it.
        GameFixture::TearDown();
        Accessibility::InstallBridge(FPrevious);
    }
    // Presses and releases in the middle of one cell: (2, 0) gives the point (75, 15). This suits
    // an empty target; the tests that release over a ball press elsewhere first.
    static void SendTo(int Col, int Row)
    {
        const int X = Col * 30 + 15, Y = Row * 30 + 15;
        PressAndRelease(X, Y, TMouseButton::mbLeft, X, Y);
    }
    // The one announcement made since the last call.
    std::string Heard()
    {
        // A wrong count fails the test but lets it go on, with the last text or an empty one. The
        // list is cleared so that the next call counts from zero; a bare call therefore both
        // checks and drops the announcement of a click.
        EXPECT_EQ(Bridge.Announcements.size(), 1u);
        std::string Text = Bridge.Announcements.empty() ? "" : Bridge.Announcements.back();
        Bridge.Announcements.clear();
        return Text;
    }

    TRecordingBridge Bridge;

private:
    TAccessibleBridge* FPrevious = nullptr;
};

TEST_F(AccessibleTest, cellsAreNamedByRowColumnAndColourAndFollowTheBoard)
{
    ASSERT_NE(Bridge.Shown, nullptr);
    const TAccessibleBoard& Shown = *Bridge.Shown;
    EXPECT_EQ(Shown.Name(), "Игровое поле");
    EXPECT_EQ(Shown.Columns(), 9);
    EXPECT_EQ(Shown.Rows(), 9);
    // Names count from 1 and put the row first, while Board is indexed by column and then row:
    // column 2, row 3 is "ряд 4, столбец 3". Values outside 0 to 7, such as 8 and -3, are spoken
    // as a number instead of a colour.
    const struct
    {
        int Col, Row, Value;
        const char* Name;
    } Cases[] = {
        {0, 0, 0, "ряд 1, столбец 1: пусто"},          {0, 0, 1, "ряд 1, столбец 1: красный шар"},
        {1, 0, 2, "ряд 1, столбец 2: зелёный шар"},    {6, 6, 3, "ряд 7, столбец 7: синий шар"},
        {0, 8, 4, "ряд 9, столбец 1: жёлтый шар"},     {8, 0, 5, "ряд 1, столбец 9: бирюзовый шар"},
        {2, 3, 6, "ряд 4, столбец 3: фиолетовый шар"}, {8, 8, 7, "ряд 9, столбец 9: оранжевый шар"},
        {4, 4, 8, "ряд 5, столбец 5: шар цвета 8"},    {4, 4, -3, "ряд 5, столбец 5: шар цвета -3"},
    };
    for (const auto& Case : Cases) {
        // Written straight into Board, with no event in between: the name must be made from Board
        // when it is asked for.
        Board[Case.Col][Case.Row] = Case.Value;
        EXPECT_EQ(Shown.CellName(Case.Col, Case.Row), Case.Name);
    }
    // Column 2 starts at 2 * 30 = 60 and row 7 at 7 * 30 = 210.
    const TCellBounds Bounds = Shown.CellBounds(2, 7);
    EXPECT_EQ(Bounds.Left, 60);
    EXPECT_EQ(Bounds.Top, 210);
    EXPECT_EQ(Bounds.Width, 30);
    EXPECT_EQ(Bounds.Height, 30);
}

// The selected state follows Selected, SelCol and SelRow: a click on another ball moves it, a
// release uses it up, a new game leaves it where it was.
TEST_F(AccessibleTest, selectionIsSpokenAndItsStateFollowsTheSelection)
{
    PlaceBall(6, 6, 3);
    PlaceBall(0, 0, 1);
    ClickCell(6, 6);
    EXPECT_EQ(Heard(), "Выбран синий шар, ряд 7, столбец 7.");
    EXPECT_TRUE(Bridge.Shown->IsSelected(6, 6));
    EXPECT_FALSE(Bridge.Shown->IsSelected(0, 0));
    ClickCell(6, 6);
    EXPECT_EQ(Heard(), "Выбран синий шар, ряд 7, столбец 7.") << "selected again";
    ClickCell(0, 0);
    EXPECT_EQ(Heard(), "Выбран красный шар, ряд 1, столбец 1.");
    // The second click on (6, 6) is spoken but adds no entry, as the state stays the same. When
    // the selection moves, the old cell is told off before the new one is told on.
    EXPECT_EQ(Bridge.Selections, (std::vector<TRecordingBridge::TSelection>{
                                     {6, 6, true}, {6, 6, false}, {0, 0, true}}));
    EXPECT_TRUE(Bridge.Names.empty()) << "a selection changes no name";

    Bridge.Selections.clear();
    TestDriver::Choose(*Form1->N3);
    EXPECT_TRUE(Bridge.Selections.empty()) << "a new game keeps the selection";
    EXPECT_TRUE(Bridge.Shown->IsSelected(0, 0));
}

TEST_F(AccessibleTest, moveAndNewBallsAreOneAnnouncementAndEachChangedNameIsToldOnce)
{
    PlaceBall(0, 0, 3);
    ClickCell(0, 0);
    Heard();
    // Three draws make a ball: column, row and colour less one. So 4, 0, 6 is colour 7, orange, in
    // row 1, column 5 as spoken.
    ScriptDraws({4, 0, 6, 4, 1, 0, 8, 8, 1});
    SendTo(2, 0);
    EXPECT_EQ(Heard(), "Ход: синий шар из ряда 1, столбца 1 в ряд 1, столбец 3. Новые шары: "
                       "оранжевый, ряд 1, столбец 5; красный, ряд 2, столбец 5; зелёный, ряд 9, "
                       "столбец 9.");
    // The walk passes (1, 0) without a name changing there: Board changes once, at its end.
    std::sort(Bridge.Names.begin(), Bridge.Names.end());
    // Sorted by column and then row, so the test does not depend on the order of telling. The five
    // cells are the one left, the one reached and the three of the new balls.
    EXPECT_EQ(Bridge.Names,
              (std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {4, 0}, {4, 1}, {8, 8}}));
    // The move ends the selection at the cell it started from; the target is not told as selected.
    EXPECT_EQ(Bridge.Selections,
              (std::vector<TRecordingBridge::TSelection>{{0, 0, true}, {0, 0, false}}));
    EXPECT_EQ(Bridge.Shown->CellName(2, 0), "ряд 1, столбец 3: синий шар");
}

TEST_F(AccessibleTest, moveOfNoStepsIsToldAsStayingInPlace)
{
    PlaceBall(4, 4, 5);
    ClickCell(4, 4);
    Heard();
    ScriptDraws({0, 0, 0, 1, 0, 1, 2, 0, 2});
    // Pressed on a free part of the board and released over the ball itself.
    PressAndRelease(15, 255, TMouseButton::mbLeft, 4 * 30 + 15, 4 * 30 + 15);
    // A move onto its own cell still spends the turn, so three balls come. With start and target
    // the same, the text says that the ball stayed instead of naming a way from one to the other.
    EXPECT_EQ(Heard(), "Ход: бирюзовый шар остался в ряду 5, столбце 5. Новые шары: красный, ряд "
                       "1, столбец 1; зелёный, ряд 1, столбец 2; синий, ряд 1, столбец 3.");
}

TEST_F(AccessibleTest, targetThatNoRouteReachesOrThatHoldsABallIsToldAndChangesNoName)
{
    // The balls at (1, 0) and (0, 1) shut in the one at (0, 0), as a walk takes no diagonal step.
    // The ball at (5, 5) is the occupied target.
    PlaceBall(0, 0, 1);
    PlaceBall(1, 0, 2);
    PlaceBall(0, 1, 3);
    PlaceBall(5, 5, 4);
    const struct
    {
        int Col, Row;
        const char* Heard;
    } Cases[] = {
        {8, 8, "Пути нет: из ряда 1, столбца 1 в ряд 9, столбец 9. Выбор снят."},
        {5, 5, "Клетка занята: ряд 6, столбец 6. Выбор снят."},
    };
    // Both cases share one board, since neither release moves a ball. Each release uses up the
    // selection, so each round has to click (0, 0) again.
    for (const auto& Case : Cases) {
        ClickCell(0, 0);
        Heard();
        PressAndRelease(3 * 30 + 15, 3 * 30 + 15, TMouseButton::mbLeft, Case.Col * 30 + 15,
                        Case.Row * 30 + 15);
        EXPECT_EQ(Heard(), Case.Heard);
        EXPECT_TRUE(Bridge.Names.empty());
        EXPECT_FALSE(Bridge.Shown->IsSelected(0, 0));
    }
    EXPECT_TRUE(Messages.empty()) << "the game itself shows nothing";
}

// Each run with its balls and points, in the order removed, then the counters once.
TEST_F(AccessibleTest, runsRemovedByAMoveAreToldWithTheirBallsPointsAndTheTotals)
{
    // Four and five balls take different Russian endings, "шара" and "очка" against "шаров" and
    // "очков". In both cases the points equal the length of the run.
    const struct
    {
        int Length;
        const char* Heard;
    } Cases[] = {
        {4, "Ход: синий шар из ряда 9, столбца 9 в ряд 1, столбец 4. Убрана линия: 4 синих шара "
            "от ряда 1, столбца 1 до ряда 1, столбца 4, 4 очка. Уничтожено линий: 1. Очки: 4."},
        {5, "Ход: синий шар из ряда 9, столбца 9 в ряд 1, столбец 5. Убрана линия: 5 синих "
            "шаров от ряда 1, столбца 1 до ряда 1, столбца 5, 5 очков. Уничтожено линий: 1. "
            "Очки: 5."},
    };
    for (const auto& Case : Cases) {
        // The second case expects 1 line and 5 points, not 2 and 9, so it relies on the counters
        // being back at zero here.
        EmptyBoard();
        for (int Col = 0; Col < Case.Length - 1; ++Col)
            PlaceBall(Col, 0, 3);
        PlaceBall(8, 8, 3);
        ClickCell(8, 8);
        Heard();
        // The ball from (8, 8) fills the gap at the end of the row: for length 4, columns 0 to 2
        // are set and column 3 is the target. No draws are scripted, because a move that completes
        // a run brings no new balls.
        SendTo(Case.Length - 1, 0);
        EXPECT_EQ(Heard(), Case.Heard);
    }
}

TEST_F(AccessibleTest, newBallsAreToldBeforeTheRunsTheyComplete)
{
    PlaceBall(0, 0, 1);
    PlaceBall(5, 1, 3);
    PlaceBall(6, 1, 3);
    PlaceBall(7, 1, 3);
    // Starting above zero tells the totals from the gains of the turn: 2 + 1 = 3 lines and 9 + 4 =
    // 13 points.
    DestroyedLines = 2;
    Points = 9;
    ClickCell(0, 0);
    Heard();
    // The first ball is colour 3 at (8, 1) and joins columns 5 to 7 of that row into a run of
    // four. It is still named among the new balls, although the run takes it away in the same
    // turn.
    ScriptDraws({8, 1, 2, 0, 5, 1, 0, 6, 1});
    SendTo(0, 1);
    EXPECT_EQ(Heard(), "Ход: красный шар из ряда 1, столбца 1 в ряд 2, столбец 1. Новые шары: "
                       "синий, ряд 2, столбец 9; зелёный, ряд 6, столбец 1; зелёный, ряд 7, "
                       "столбец 1. Убрана линия: 4 синих шара от ряда 2, столбца 6 до ряда 2, "
                       "столбца 9, 4 очка. Уничтожено линий: 3. Очки: 13.");
}

TEST_F(AccessibleTest, lossIsToldAsItsBoxSaysThenTheNewGamesBalls)
{
    FillButThreeCells();
    Points = 30;
    DestroyedLines = 6;
    ClickCell(0, 1);
    Heard();
    // These draws serve the new game: the expected text names no new balls before the loss. The 30
    // points and 6 lines set above must be spoken as zero afterwards.
    ScriptDraws({4, 4, 0, 5, 5, 1, 6, 6, 2});
    SendTo(0, 0);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Heard(), "Ход: жёлтый шар из ряда 2, столбца 1 в ряд 1, столбец 1. Вы проиграли. "
                       "Новая игра. Новые шары: красный, ряд 5, столбец 5; зелёный, ряд 6, "
                       "столбец 6; синий, ряд 7, столбец 7. Уничтожено линий: 0. Очки: 0.");
    // The cell (0, 0) is empty before the turn and after it, so it is not told, although the
    // yellow ball went there in between.
    EXPECT_EQ(Bridge.Names.size(), 81u - 3u) << "every cell but the three that stay empty";
}

TEST_F(AccessibleTest, newGameAndLoadAnnounceTheirBalls)
{
    ScriptDraws({1, 2, 3, 3, 2, 1, 8, 0, 6});
    TestDriver::Choose(*Form1->N3);
    EXPECT_EQ(Heard(), "Новая игра. Новые шары: жёлтый, ряд 3, столбец 2; зелёный, ряд 3, "
                       "столбец 4; оранжевый, ряд 1, столбец 9.");

    TMap Saved{};
    Saved[0][0] = 2;
    Saved[8][4] = 6;
    {
        // The inner block closes the file, and so writes it out, before the menu item loads it.
        // Binary mode keeps Windows from changing the line ends.
        std::ofstream File("Save.txt", std::ios::binary);
        File << FormatSaveFile(Saved, 17, 3);
    }
    TestDriver::Choose(*Form1->N5);
    EXPECT_EQ(Heard(), "Игра загружена. Шары на поле: зелёный, ряд 1, столбец 1; фиолетовый, "
                       "ряд 5, столбец 9. Уничтожено линий: 3. Очки: 17.");

    {
        // Opening the file again empties it, so the second load sees just the board without balls,
        // which has a wording of its own.
        std::ofstream File("Save.txt", std::ios::binary);
        File << FormatSaveFile(TMap{}, 0, 0);
    }
    TestDriver::Choose(*Form1->N5);
    EXPECT_EQ(Heard(), "Игра загружена. Поле пусто. Уничтожено линий: 0. Очки: 0.");
}

// Nobody listening: the game builds no text and tells the bridge nothing.
TEST_F(AccessibleTest, withoutListenerNothingIsTold)
{
    // The recorder writes down calls even with Listens off, so empty lists show that the game
    // itself held back. The same move with a listener gives five names and two selection changes.
    Bridge.Listens = false;
    PlaceBall(0, 0, 3);
    ClickCell(0, 0);
    ScriptDraws({4, 0, 6, 4, 1, 0, 8, 8, 1});
    SendTo(2, 0);
    TestDriver::Choose(*Form1->N3);
    EXPECT_TRUE(Bridge.Announcements.empty());
    EXPECT_TRUE(Bridge.Names.empty());
    EXPECT_TRUE(Bridge.Selections.empty());
}

} // namespace
