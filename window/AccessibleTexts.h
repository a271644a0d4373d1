// The texts a screen reader says of the board: the names of the cells, the selection, and the
// announcement of what one action did, built from the events of that action in their order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Accessible.h"

// Rows and columns are told from 1, as the player counts them: Col and Row below are the
// board's own, from 0. Colour is a cell's value: 0 empty, 1 .. 7 the colours of the ball
// pictures (красный, зелёный, синий, жёлтый, бирюзовый, фиолетовый, оранжевый); any other value
// is "шар цвета N", for a loaded value is taken as it stands.

// "Игровое поле".
std::string BoardName();
// "ряд 7, столбец 3: синий шар", "ряд 7, столбец 3: пусто".
std::string CellName(int Col, int Row, std::int32_t Colour);
// "Выбран синий шар, ряд 7, столбец 7."
std::string SelectionText(int Col, int Row, std::int32_t Colour);

// One thing that happened to the board during an action, as the window's operations saw it.
struct TBoardEvent
{
    enum TKind
    {
        Selected,    // a ball was selected at (Col, Row)
        Moved,       // the ball walked from (Col, Row) to (ToCol, ToRow)
        NoRoute,     // no route led from (Col, Row) to the free cell (ToCol, ToRow)
        Occupied,    // the target (ToCol, ToRow) holds a ball: nothing moved
        BallPlaced,  // a ball appeared at (Col, Row)
        BallRemoved, // the ball at (Col, Row) was taken off in a run
        Scored,      // the counters took the run removed since the last Scored
        Cleared      // the board was emptied for a new game or a load
    };
    TKind Kind;
    int Col = 0, Row = 0;
    int ToCol = 0, ToRow = 0;
    std::int32_t Colour = 0;
};

// What started the action, which decides what a cleared board means.
enum class TActionKind
{
    Turn,    // a click or a release over the board: a cleared board is a lost game
    NewGame, // the new-game command
    Load,    // the load command
    Other    // any other command
};

// The counters at the end of the action, and whether they differ from those at its start.
struct TCounters
{
    std::int32_t DestroyedLines = 0;
    std::int32_t Points = 0;
    bool Changed = false;
};

// The announcement of one action: each event in its order, in short sentences; the balls of a
// run or of a placing told together; the counters once, at the end, when they changed. Empty
// when nothing happened.
TAnnouncement Announcement(TActionKind Kind, const std::vector<TBoardEvent>& Events,
                           const TCounters& Counters);
