# Save files made from pictures of a board, and the boards that the scenarios start from.
#
# Sourced by run-scenario.sh. A picture is nine rows of nine cells, "." for an empty cell and 1..7
# for a ball of that colour; blanks between the cells are only for the eye.

# BoardFile OUT POINTS LINES < PICTURE: writes the save file as the game writes it: the 81 cells
# row by row, the points and the lines, each but the last followed by one space, no line break.
BoardFile()
{
    local cells
    mapfile -t cells < <(tr -d ' \t' | tr . 0 | grep . | fold -w 1)
    ((${#cells[@]} == BoardCells * BoardCells)) || Fail "a board picture with ${#cells[@]} cells"
    printf '%s ' "${cells[@]}" "$2" >"$1"
    printf '%s' "$3" >>"$1"
}

# CellNames SAVE_FILE: the names a screen reader reads for the cells of the saved board, row by
# row.
CellNames()
{
    local colours=('' красный зелёный синий жёлтый бирюзовый фиолетовый оранжевый)
    local -a cells
    mapfile -t cells < <(Cells "$1")
    local row col value
    for ((row = 0; row < BoardCells; row++)); do
        for ((col = 0; col < BoardCells; col++)); do
            value=${cells[row * BoardCells + col]}
            if ((value == 0)); then
                echo "ряд $((row + 1)), столбец $((col + 1)): пусто"
            else
                echo "ряд $((row + 1)), столбец $((col + 1)): ${colours[value]} шар"
            fi
        done
    done
}

# A ball of colour 1 shut in the top-left corner with one free cell beside it, (1,0); the rest
# of the board is out of its reach.
PocketBoard()
{
    BoardFile "$1" 9 1 <<'PICTURE'
        1 . 4 . . . . . .
        5 6 7 . . . . . .
        . . . . . . . . .
        . . . . 2 . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . 3 . .
        . . . . . . . . .
        . . . . . . . . .
PICTURE
}

# Three balls of colour 3 in row 4 and a fourth that a walk of three steps up, from (3,7) to
# (3,4), brings beside them.
RunBoard()
{
    BoardFile "$1" 10 2 <<'PICTURE'
        . . . . . . . . .
        . . . . . . 5 . .
        . . . . . . . . .
        . . . . . . . . .
        3 3 3 . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . 3 . . . . .
        . . . . . . . . 2
PICTURE
}

# RunBoardAfterMove OUT: the run board once the run has gone: four points and one line more.
RunBoardAfterMove()
{
    BoardFile "$1" 14 3 <<'PICTURE'
        . . . . . . . . .
        . . . . . . 5 . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . 2
PICTURE
}

# Two balls on an open board: colour 6 at (1,1), colour 2 at (7,7).
TwoBallBoard()
{
    BoardFile "$1" 0 0 <<'PICTURE'
        . . . . . . . . .
        . 6 . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . 2 .
        . . . . . . . . .
PICTURE
}

# 78 balls and three empty cells, (0,0), (4,4) and (8,8), with no run anywhere: the colour of
# (c, r) is (c + 3r) mod 7 + 1, which differs between any two neighbours in a line. The ball at
# (8,7) can step down into (8,8) without completing a run, and then three balls are due on a
# board with three empty cells: the game is lost.
FullBoard()
{
    local picture=() row col line
    for ((row = 0; row < BoardCells; row++)); do
        line=
        for ((col = 0; col < BoardCells; col++)); do
            if [[ $col,$row == 0,0 || $col,$row == 4,4 || $col,$row == 8,8 ]]; then
                line+=". "
            else
                line+="$(((col + 3 * row) % 7 + 1)) "
            fi
        done
        picture+=("$line")
    done
    printf '%s\n' "${picture[@]}" | BoardFile "$1" 25 5
}

# A walk of 40 steps, two seconds long: the ball of colour 1 at (0,0) is sent to (0,8) and must
# wind through the gaps of four walls, along rows 0, 2, 4 and 6. Row 8 right of the target is off
# its route; a second ball of colour 1 stands there at (4,8). No wall holds colour 1, and each
# wall's colour differs from that of the wall two rows below it in its own column and two columns
# to either side, so the new balls that arrive after the walk cannot complete a run with walls.
SerpentineBoard()
{
    BoardFile "$1" 17 3 <<'PICTURE'
        1 . . . . . . . .
        3 6 3 6 3 6 3 6 .
        . . . . . . . . .
        . 2 5 2 5 2 5 2 5
        . . . . . . . . .
        7 4 7 4 7 4 7 4 .
        . . . . . . . . .
        . 6 3 6 3 6 3 6 3
        . . . . 1 . . . .
PICTURE
}
readonly SerpentineSteps=40 SerpentineBalls=34
