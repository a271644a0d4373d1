// A fresh main window for each test, in a folder of its own that holds the ball pictures, with
// message boxes recorded, random draws scripted and sleeps skipped.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "platform/TestHooks.h"
#include "platform/testing/TestDriver.h"
#include "window/Unit1.h"

struct TRecordedMessage
{
    TestHooks::TMessageKind Kind;
    std::string Caption;
    std::string Text;
};

class GameFixture : public ::testing::Test
{
protected:
    // Makes the folder, installs the hooks and creates Form1 (FormCreate places three balls
    // from the generator, whose seed is fixed) and shows it.
    void SetUp() override;
    void TearDown() override;

    // The next random draws, in order; once they are used up the seeded generator goes on.
    void ScriptDraws(std::initializer_list<int> Draws);
    // An empty board, zero counters and texts, no selection, no sprites.
    void EmptyBoard();
    // A ball on the board with its sprite, as a new ball gets one.
    void PlaceBall(int Col, int Row, int Colour);
    // A board full but for the first three cells of the top row, no two neighbours alike, so
    // that no move makes a run and the next new balls lose the game.
    void FillButThreeCells();
    // Every nonzero cell has exactly one drawn sprite at its position, and no sprite stands
    // anywhere else.
    static ::testing::AssertionResult SpritesMatchBoard();
    // The number of sprites (image controls other than Area) in Form1's component list.
    static int SpriteCount();
    static std::string PanelText(int Index);
    // Clicks the centre of a cell with the left button (press and release there).
    static void ClickCell(int Col, int Row);
    // Presses Button at (PressX, PressY) of the client area and releases it at (X, Y).
    static void PressAndRelease(int PressX, int PressY, TMouseButton Button, int X, int Y);

    std::filesystem::path Folder;
    std::vector<TRecordedMessage> Messages;
    std::vector<int> Sleeps; // the milliseconds of every sleep asked for

    std::deque<int> FScript;
    std::mt19937 FGenerator{12345u};

private:
    std::filesystem::path FPreviousFolder;
};
