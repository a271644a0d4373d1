// The route search that the tests hold the game's to: a plain breadth-first search over the
// board, written from the rules apart from the game's code, so that the two can disagree.
#pragma once

#include <deque>
#include <vector>

#include "rules/GameState.h"

struct TCell
{
    int Col = 0;
    int Row = 0;
    bool operator==(const TCell&) const = default;
};

// Every shortest route from one cell: the number of steps to each cell (0 at From, -1 where no
// route leads), and the cells reached in the order the search reached them, nearest first, From
// not among them.
struct TRoutes
{
    int Steps[BoardSize][BoardSize];
    std::vector<TCell> Order;
};

// The routes from From over free cells. A cell is free when it holds no ball: its value is not
// above 0, for a loaded game may hold values below. From itself is left whatever it holds.
inline TRoutes ReferenceRoutes(const TMap& Cells, TCell From)
{
    // The steps between cells that share a side, in the order in which they are tried.
    constexpr TCell Sides[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    TRoutes Routes;
    for (auto& Column : Routes.Steps)
        for (int& Cell : Column)
            Cell = -1;
    Routes.Steps[From.Col][From.Row] = 0;
    std::deque<TCell> Queue{From};
    while (!Queue.empty()) {
        const TCell Here = Queue.front();
        Queue.pop_front();
        for (const TCell& Side : Sides) {
            const TCell Next{Here.Col + Side.Col, Here.Row + Side.Row};
            const bool OnBoard =
                Next.Col >= 0 && Next.Col < BoardSize && Next.Row >= 0 && Next.Row < BoardSize;
            if (!OnBoard || Cells[Next.Col][Next.Row] > 0 || Routes.Steps[Next.Col][Next.Row] >= 0)
                continue;
            Routes.Steps[Next.Col][Next.Row] = Routes.Steps[Here.Col][Here.Row] + 1;
            Routes.Order.push_back(Next);
            Queue.push_back(Next);
        }
    }
    return Routes;
}
