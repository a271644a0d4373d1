// The shared fixture of window tests.
#include "GameFixture.h"

#include "TemporaryFolder.h"
#include "platform/Forms.h"
#include "window/TurnPolicy.h"

namespace fs = std::filesystem;

// Runs each window test against a newly created Form1 in its own temporary folder, with the
// toolkit's message boxes, random draws and sleeps routed into the fixture. Set-up installs the
// hooks before it creates the form, since creation already draws balls; tear-down deletes the form
// before it clears them. The helpers in between change the board and its sprites together, send
// mouse events, and compare the two afterwards. Board, counters and Form1 are globals shared with
// the game, so a test must not keep them across fixtures.
void GameFixture::SetUp()
{
    Folder = MakeTemporaryFolder("rovella-test-");
    ASSERT_FALSE(Folder.empty());
    fs::copy(fs::path(ROVELLA_SOURCE_DIR) / "Bitmaps", Folder / "Bitmaps",
             fs::copy_options::recursive);
    FPreviousFolder = fs::current_path();
    fs::current_path(Folder);

    TestHooks::SetMessageHandler(
        [this](TestHooks::TMessageKind Kind, const std::string& Caption, const std::string& Text) {
            Messages.push_back({Kind, Caption, Text});
        });
    TestHooks::SetRandomSource([this](int Range) {
        if (FScript.empty())
            return std::uniform_int_distribution<int>(0, Range - 1)(FGenerator);
        const int Draw = FScript.front();
        FScript.pop_front();
        // EXPECT and not ASSERT, as a lambda that returns a value cannot leave through ASSERT. An
        // out-of-range draw is reported but still handed to the game.
        EXPECT_TRUE(Draw >= 0 && Draw < Range) << "scripted draw " << Draw << " from " << Range;
        return Draw;
    });
    TestHooks::SetSleep([this](int Milliseconds) { Sleeps.push_back(Milliseconds); });

    Application->CreateForm(Form1);
    Form1->Show();
}

void GameFixture::TearDown()
{
    // The form goes while the hooks still stand, so a box or draw raised by its destruction or by
    // the pending events reaches the fixture. The hooks capture this and must be cleared before
    // the fixture dies.
    delete Form1;
    Form1 = nullptr;
    TestDriver::ProcessEvents();
    TestHooks::SetMessageHandler(nullptr);
    TestHooks::SetRandomSource(nullptr);
    TestHooks::SetSleep(nullptr);
    TestHooks::SetRandomizeCounter(nullptr);
    std::error_code Ignored;
    // Runs even when SetUp stopped early, hence the checks for empty paths. The working folder is
    // left first, because Windows refuses to remove a current folder.
    if (!FPreviousFolder.empty())
        fs::current_path(FPreviousFolder, Ignored);
    if (!Folder.empty())
        fs::remove_all(Folder, Ignored);
}

void GameFixture::ScriptDraws(std::initializer_list<int> Draws)
{
    // Appends, so several calls queue up. A new ball takes three draws per try: 4, 0, 6 means
    // column 4, row 0, colour 7.
    FScript.insert(FScript.end(), Draws.begin(), Draws.end());
}

void GameFixture::EmptyBoard()
{
    TForm1::Init(true, true, true);
    Form1->RemoveAllSpheres();
    Points = 0;
    DestroyedLines = 0;
    Selected = false;
    SelCol = 0;
    SelRow = 0;
    Moved = false;
    LineRemoved = false;
    Form1->ShowCounters();
}

void GameFixture::PlaceBall(int Col, int Row, int Colour)
{
    Board[Col][Row] = Colour;
    Form1->CreateSpheres(Col * CellSize, Row * CellSize, Colour);
}

void GameFixture::FillButThreeCells()
{
    // Needs an empty board. Colours differ by 1 to the right, 3 downwards, 4 down-right and 2
    // down-left, never a multiple of 7, so no neighbours match: (3, 0) gets 4, (4, 0) gets 5, (3,
    // 1) gets 7.
    for (int Col = 0; Col < 9; ++Col)
        for (int Row = 0; Row < 9; ++Row)
            if (Row > 0 || Col > 2)
                PlaceBall(Col, Row, (Col + 3 * Row) % 7 + 1);
}

int GameFixture::SpriteCount()
{
    int Count = 0;
    for (int I = 0; I < Form1->ComponentCount(); ++I)
        Count += IsSphere(Form1->Components(I)) ? 1 : 0;
    return Count;
}

::testing::AssertionResult GameFixture::SpritesMatchBoard()
{
    int Balls[BoardSize][BoardSize] = {};
    for (int I = 0; I < Form1->ComponentCount(); ++I) {
        TComponent* Component = Form1->Components(I);
        if (!IsSphere(Component))
            continue;
        auto* Sprite = static_cast<TImage*>(Component);
        const int Col = Sprite->Left() / CellSize, Row = Sprite->Top() / CellSize;
        // Must precede the indexing of Balls. With 30-pixel cells, Left -15 divides to column 0
        // but leaves a remainder, while -30 leaves none and is caught by ExitMap.
        if (Sprite->Left() % CellSize || Sprite->Top() % CellSize || !TForm1::ExitMap(Col, Row))
            return ::testing::AssertionFailure() << "a sprite stands off the cells at "
                                                 << Sprite->Left() << ", " << Sprite->Top();
        if (!TestDriver::IsDrawn(*Sprite))
            return ::testing::AssertionFailure()
                   << "the sprite of " << Col << ", " << Row << " is not drawn";
        ++Balls[Col][Row];
    }
    for (int Col = 0; Col < BoardSize; ++Col)
        for (int Row = 0; Row < BoardSize; ++Row) {
            const int Expected = Board[Col][Row] != 0 ? 1 : 0;
            // Comparing counts rather than flags also catches two sprites stacked on one cell.
            if (Balls[Col][Row] != Expected)
                return ::testing::AssertionFailure()
                       << "cell " << Col << ", " << Row << " holds " << Board[Col][Row]
                       << " and has " << Balls[Col][Row] << " sprites";
        }
    return ::testing::AssertionSuccess();
}

std::string GameFixture::PanelText(int Index)
{
    return Form1->StatusBar1->Panels()->Items(Index)->Text();
}

void GameFixture::ClickCell(int Col, int Row)
{
    TestDriver::SendClick(*Form1, Col * CellSize + CellSize / 2, Row * CellSize + CellSize / 2);
}

void GameFixture::PressAndRelease(int PressX, int PressY, TMouseButton Button, int X, int Y)
{
    TestDriver::SendPress(*Form1, Button, PressX, PressY);
    TestDriver::SendRelease(*Form1, Button, X, Y);
}
