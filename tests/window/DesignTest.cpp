// The window as designed: its controls, layout, menu, status bar and board picture.
#include <gtest/gtest.h>

#include "support/GameFixture.h"

namespace {

using DesignTest = GameFixture;

TEST_F(DesignTest, designedControlsStandInTheirDeclaredOrder)
{
    // Ball sprites are counted among the form's components too, so the board is emptied before the
    // names are collected; a leftover sprite would lengthen the list.
    EmptyBoard();
    std::vector<std::string> Names;
    for (int I = 0; I < Form1->ComponentCount(); ++I)
        Names.push_back(Form1->Components(I)->Name());
    // Comparing whole vectors checks order and number together: a control that is added, dropped
    // or created at another place fails the test.
    const std::vector<std::string> Expected = {
        "Area", "MainMenu1", "N1", "N2", "StatusBar1", "N3",  "N4",
        "N5",   "N6",        "N8", "N9", "N10",        "N11", "XPManifest1"};
    EXPECT_EQ(Names, Expected);
}

TEST_F(DesignTest, windowHasItsCaptionSizeAndFixedBorder)
{
    EXPECT_EQ(TestDriver::WindowTitle(*Form1), "Ровелла");
    EXPECT_EQ(Form1->ClientWidth(), 270);
    // The client height is the sum of what stands in it: 270 for the board, 1 free row and 19 for
    // the status bar.
    EXPECT_EQ(Form1->ClientHeight(), 290);
    EXPECT_FALSE(TestDriver::IsResizable(*Form1));
    EXPECT_GT(TestDriver::MenuBarHeight(*Form1), 0);
    EXPECT_EQ(Application->Title(), "window_tests");
}

// The family is the one asked for, as a system without it draws its nearest; the height is the
// one the toolkit gives.
TEST_F(DesignTest, textsAskForTheDesignsFamilyAndGetElevenPixels)
{
    EXPECT_EQ(TestDriver::FontFamily(*Form1), "MS Sans Serif");
    EXPECT_EQ(TestDriver::FontHeight(*Form1), 11);
}

TEST_F(DesignTest, boardAndStatusBarTakeTheirPlaces)
{
    EXPECT_EQ(Form1->Area->Left(), 0);
    EXPECT_EQ(Form1->Area->Top(), 0);
    EXPECT_EQ(Form1->Area->Width(), 270);
    EXPECT_EQ(Form1->Area->Height(), 270);
    EXPECT_EQ(Form1->StatusBar1->Left(), 0);
    // The board covers rows 0 to 269, row 270 stays free, and the bar covers 271 to 289, ending
    // exactly at the client height of 290.
    EXPECT_EQ(Form1->StatusBar1->Top(), 271);
    EXPECT_EQ(Form1->StatusBar1->Width(), 270);
    EXPECT_EQ(Form1->StatusBar1->Height(), 19);
    EXPECT_FALSE(Form1->StatusBar1->SizeGrip());
    // This stops the test when the count is wrong, because the next line reaches into the panel
    // list.
    ASSERT_EQ(Form1->StatusBar1->Panels()->Count(), 2);
    EXPECT_EQ(Form1->StatusBar1->Panels()->Items(0)->Width(), 180);
}

TEST_F(DesignTest, menuTreeHasEveryCaptionAndSeparatorInOrder)
{
    // Lists only the direct children of an item, so each level of the menu needs its own call.
    auto Captions = [](TMenuItem* Item) {
        std::vector<std::string> Result;
        for (int I = 0; I < Item->Count(); ++I)
            Result.push_back(Item->Items(I)->Caption());
        return Result;
    };
    EXPECT_EQ(Captions(Form1->MainMenu1->Items()), (std::vector<std::string>{"Игра", "Помощь"}));
    EXPECT_EQ(Captions(Form1->N1), (std::vector<std::string>{"Новая игра", "-", "Сохранить игру",
                                                             "Загрузить игру", "-", "Выход"}));
    EXPECT_EQ(Captions(Form1->N2), (std::vector<std::string>{"Справка", "О програме..."}));
    // Both separators have the caption "-", so the captions cannot tell them apart; comparing
    // pointers fixes which of the two stands at index 1 and which at index 4.
    EXPECT_EQ(Form1->N1->Items(1), Form1->N8);
    EXPECT_EQ(Form1->N1->Items(4), Form1->N9);
}

TEST_F(DesignTest, statusTextsAfterStartAndAfterRestart)
{
    EXPECT_EQ(PanelText(0), "Уничтожено линий: 0");
    EXPECT_EQ(PanelText(1), "Очки: 0");
    // The counters are set directly, so ShowCounters has to run before the panels are read. Values
    // other than zero are needed here, or the zeros expected after Restart would prove nothing.
    Points = 57;
    DestroyedLines = 12;
    Form1->ShowCounters();
    EXPECT_EQ(PanelText(0), "Уничтожено линий: 12");
    EXPECT_EQ(PanelText(1), "Очки: 57");
    Form1->Restart();
    EXPECT_EQ(PanelText(0), "Уничтожено линий: 0");
    EXPECT_EQ(PanelText(1), "Очки: 0");
}

// Every pixel of the board picture: background, one-pixel grid lines at 0, 30 ... 240 with the
// crossings left in the background colour, and no line along the right or bottom edge.
TEST_F(DesignTest, boardPictureMatchesItsDesignPixelByPixel)
{
    const TPicture& Board = *Form1->Area->Picture();
    ASSERT_EQ(Board.Width(), 270);
    ASSERT_EQ(Board.Height(), 270);
    constexpr std::uint32_t Background = 0xF5F4F6, Line = 0x9B90A5;
    auto OnLine = [](int P) { return P % 30 == 0 && P <= 240; };
    int Wrong = 0;
    for (int Y = 0; Y < 270; ++Y)
        for (int X = 0; X < 270; ++X) {
            // True when exactly one coordinate is on a line: (30, 15) is a line pixel, while (30,
            // 30), a crossing, and (15, 15), inside a cell, are both background.
            const bool Lined = OnLine(X) != OnLine(Y);
            const std::uint32_t Expected = Lined ? Line : Background;
            // The increment runs only for a pixel that differs, so Wrong counts every mismatch
            // while just the first five are printed.
            if (Board.Pixel(X, Y) != Expected && Wrong++ < 5)
                ADD_FAILURE() << "pixel " << X << ", " << Y << " is " << std::hex
                              << Board.Pixel(X, Y);
        }
    EXPECT_EQ(Wrong, 0);
}

TEST_F(DesignTest, windowShowsBoardThenOneRowOfItsOwnColourThenStatusBar)
{
    // Without balls, the two pixels sampled below show the bare board: the middle of cell (0, 0)
    // and the grid line at column 30.
    EmptyBoard();
    const auto Shot = TestDriver::Grab(*Form1);
    ASSERT_EQ(Shot.Width, 270);
    ASSERT_EQ(Shot.Height, 290);
    EXPECT_EQ(Shot.At(15, 15), 0xF5F4F6u);
    EXPECT_EQ(Shot.At(30, 15), 0x9B90A5u);
    // The colour of the free row is read from the window instead of being written down here; the
    // loop then holds the whole row to that one colour.
    const std::uint32_t Face = Shot.At(135, 270);
    EXPECT_NE(Face, 0xF5F4F6u);
    for (int X = 0; X < 270; ++X)
        EXPECT_EQ(Shot.At(X, 270), Face) << X;
}

} // namespace
