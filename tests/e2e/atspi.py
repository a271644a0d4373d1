#!/usr/bin/python3
"""The game's window as a screen reader sees it, through AT-SPI: atspi.py COMMAND [ARGS].

cells           the names of the board's 81 cells, row by row, one a line
selected        the cells in the selected state, "COL ROW" a line (from 0)
press COL ROW   the cell's one action, "press"
notice          the notification's name: the last announcement
status          the status bar's panels, one a line
tree            the application's tree, roles and names, indented

Exits 3 when the game is not (yet) on the accessibility bus or has no board there, so that the
caller can wait for it; any other failure is a fault of its own.
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def Children(Node):
    for Index in range(Node.get_child_count()):
        Child = Node.get_child_at_index(Index)
        if Child is not None:
            yield Child


def Find(Node, Role, Depth=0):
    if Node.get_role() == Role:
        return Node
    if Depth > 8:
        return None
    for Child in Children(Node):
        Found = Find(Child, Role, Depth + 1)
        if Found is not None:
            return Found
    return None


def Game():
    Desktop = Atspi.get_desktop(0)
    for App in Children(Desktop):
        if App.get_name() == "rovella":
            return App
    sys.exit(3)


def Part(Role):
    Found = Find(Game(), Role)
    if Found is None:
        sys.exit(3)
    return Found


def Tree(Node, Depth=0):
    print("  " * Depth + f"{Node.get_role_name()}: {Node.get_name()}")
    for Child in Children(Node):
        Tree(Child, Depth + 1)


def main():
    Command = sys.argv[1]
    if Command == "cells":
        Table = Part(Atspi.Role.TABLE)
        if Table.get_child_count() != 81:
            sys.exit(3)
        for Cell in Children(Table):
            print(Cell.get_name())
    elif Command == "selected":
        Table = Part(Atspi.Role.TABLE)
        for Index, Cell in enumerate(Children(Table)):
            if Cell.get_state_set().contains(Atspi.StateType.SELECTED):
                print(Index % 9, Index // 9)
    elif Command == "press":
        Col, Row = int(sys.argv[2]), int(sys.argv[3])
        Cell = Part(Atspi.Role.TABLE).get_child_at_index(Row * 9 + Col)
        Names = [Cell.get_action_name(I) for I in range(Cell.get_n_actions())]
        if Names != ["Press"]:
            raise SystemExit(f"the cell's actions are {Names}, not one press")
        Cell.do_action(0)
    elif Command == "notice":
        print(Part(Atspi.Role.NOTIFICATION).get_name())
    elif Command == "status":
        for Panel in Children(Part(Atspi.Role.STATUS_BAR)):
            print(Panel.get_name())
    elif Command == "tree":
        Tree(Game())
    else:
        raise SystemExit(f"no command {Command}")


main()
