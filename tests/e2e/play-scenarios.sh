# Scenarios of a game played from the outside: start, the turn, the menu, the save file.
#
# Sourced by run-scenario.sh; each function is one CTest test of the same name. They read the
# outcome from the Save.txt that the game writes through its own menu, and from screenshots.

# ExpectSaveFormat FILE: 83 decimal integers, one space after each of the first 82, no line break.
ExpectSaveFormat()
{
    grep -Eqx -- '(-?[0-9]+ ){82}-?[0-9]+' "$1" || Fail "$(basename "$1") is not 83 integers with single spaces"
    [[ $(wc -l <"$1") == 0 ]] || Fail "$(basename "$1") ends in a line break"
}

# ExpectCounters FILE POINTS LINES
ExpectCounters()
{
    [[ $(PointsOf "$1") == "$2" && $(LinesOf "$1") == "$3" ]] ||
        Fail "$(basename "$1"): $(PointsOf "$1") points and $(LinesOf "$1") lines, not $2 and $3"
}

# ExpectCell FILE COL ROW VALUE
ExpectCell()
{
    [[ $(CellOf "$1" "$2" "$3") == "$4" ]] ||
        Fail "$(basename "$1"): cell ($2,$3) holds $(CellOf "$1" "$2" "$3"), not $4"
}

# ExpectBallCount FILE COUNT
ExpectBallCount()
{
    [[ $(BallCount "$1") == "$2" ]] || Fail "$(basename "$1") has $(BallCount "$1") balls, not $2"
}

# ExpectColours FILE: every cell is empty or holds a colour 1..7.
ExpectColours()
{
    ! Cells "$1" | grep -qvx '[0-7]' || Fail "$(basename "$1") has a cell that is no colour"
}

# ExpectSameBytes A B
ExpectSameBytes()
{
    cmp -s "$1" "$2" ||
        Fail "$(basename "$2") differs from $(basename "$1") ($(cmp "$1" "$2" 2>&1 | head -n 1)): $(cat "$2")"
}

# StartWith BOARD_FUNCTION: the game started and the board loaded through the menu.
StartWith()
{
    "$1" "$WorkDir/prepared.txt"
    StartGame "$WorkDir/prepared.txt"
    LoadGame
    ExpectScreenShowsBoard "$WorkDir/prepared.txt"
}

# FreeNeighbour CELLS COL ROW: the first empty neighbour of the cell (left, right, up, down), as
# "COL ROW"; the scenario fails when there is none. CELLS holds the 81 cells one a line, 0 for
# empty: Cells of a save file, or ScreenCellsTo. AnyFreeNeighbour: the same, or false.
AnyFreeNeighbour()
{
    local step
    for step in -1,0 1,0 0,-1 0,1; do
        local col=$(($2 + ${step%,*})) row=$(($3 + ${step#*,}))
        ((col >= 0 && col < BoardCells && row >= 0 && row < BoardCells)) || continue
        [[ $(sed -n "$((row * BoardCells + col + 1))p" "$1") == 0 ]] && { echo "$col $row"; return; }
    done
    return 1
}
FreeNeighbour()
{
    AnyFreeNeighbour "$@" || Fail "the ball at ($2,$3) has no free cell beside it"
}

startUpShowsBoardThreeBallsAndZeroCounters()
{
    StartGame
    SaveTo "$WorkDir/start.txt"
    ExpectBoardPictureAtTopLeft "$WorkDir/start.txt"
    ExpectSaveFormat "$WorkDir/start.txt"
    ExpectBallCount "$WorkDir/start.txt" 3
    ExpectColours "$WorkDir/start.txt"
    ExpectCounters "$WorkDir/start.txt" 0 0
    ExpectScreenShowsBoard "$WorkDir/start.txt"
}

# At scale 2 the board picture and the balls are drawn with every pixel doubled: sharp, not
# smoothed.
startUpAtScaleTwoDrawsTheBoardSharp()
{
    Scale=2
    StartGame
    SaveTo "$WorkDir/start.txt"
    ExpectBoardPictureAtTopLeft "$WorkDir/start.txt"
    ExpectBallCount "$WorkDir/start.txt" 3
    ExpectScreenShowsBoard "$WorkDir/start.txt"
}

# The walk, then at once a second move with no other input in between: input that comes during
# a turn's pauses or right after them is acted on, not left waiting in the queue.
ballWalksToFreeCellAndThreeBallsArrive()
{
    StartWith TwoBallBoard
    SendBall 1 1 4 6
    WaitUntil $AnswerBound "the ball to stand at (4,6) and to have left (1,1)" BallMovedOnScreen 1 1 4 6 6
    WaitUntil $AnswerBound "three new balls" ScreenHasBalls 5

    local next toCol toRow
    ScreenCellsTo "$WorkDir/cells.txt"
    next=$(FreeNeighbour "$WorkDir/cells.txt" 4 6)
    read -r toCol toRow <<<"$next"
    SendBall 4 6 $toCol $toRow
    WaitUntil $AnswerBound "the second move to be acted on: is input stuck in the queue?" \
        ScreenCellShows $toCol $toRow 6
    WaitUntil $AnswerBound "three more new balls" ScreenHasBalls 8

    local saved=$WorkDir/after.txt
    SaveTo "$saved"
    ExpectCell "$saved" $toCol $toRow 6
    ExpectCell "$saved" 7 7 2
    ExpectBallCount "$saved" 8
    ExpectColours "$saved"
    ExpectCounters "$saved" 0 0
    ExpectScreenShowsBoard "$saved"
}

# BallMovedOnScreen FROM_COL FROM_ROW TO_COL TO_ROW COLOUR, on one screenshot: the ball is seen
# at the target, and the start cell no longer shows it.
BallMovedOnScreen()
{
    Shoot "$WorkDir/screen.png"
    CellShows "$WorkDir/screen.png" "$3" "$4" "$5" && ! CellShows "$WorkDir/screen.png" "$1" "$2" "$5"
}

# Every button's release over the board sends the selected ball: left, middle and right.
releaseOfEveryButtonSendsTheBall()
{
    StartWith TwoBallBoard
    local col=1 row=1 balls=2 button next toCol toRow
    for button in 1 2 3; do
        ScreenCellsTo "$WorkDir/cells.txt"
        next=$(FreeNeighbour "$WorkDir/cells.txt" $col $row)
        read -r toCol toRow <<<"$next"
        SendBall $col $row $toCol $toRow $button
        WaitUntil $AnswerBound "the release of button $button to send the ball to ($toCol,$toRow)" \
            ScreenCellShows $toCol $toRow 6
        balls=$((balls + 3))
        WaitUntil $AnswerBound "three new balls after the move with button $button" ScreenHasBalls $balls
        col=$toCol row=$toRow
    done
}

moveCompletingRunRemovesItAndScores()
{
    StartWith RunBoard
    SendBall 3 7 3 4
    WaitUntil $AnswerBound "the run of four to go" ScreenHasBalls 2
    RunBoardAfterMove "$WorkDir/expected.txt"
    # No new balls come: the save, which waits for the turn to end, holds just the two others.
    SaveTo "$WorkDir/after.txt"
    ExpectSameBytes "$WorkDir/expected.txt" "$WorkDir/after.txt"
    ExpectScreenShowsBoard "$WorkDir/after.txt"
}

# A release on a free cell out of the ball's reach moves nothing and uses up the selection: a
# release on the cell in reach then moves nothing either, until the ball is clicked again.
unreachableTargetChangesNothing()
{
    StartWith PocketBoard
    SendBall 0 0 5 5
    ClickCell 1 0
    # Had either release started a move, the first step would show within 50 ms.
    RenderBoard "$WorkDir/prepared.txt" "$WorkDir/unchanged.png"
    StillAfter 1000 ScreenEquals "$WorkDir/unchanged.png" || Fail "a ball moved on a release out of reach"
    SaveTo "$WorkDir/after.txt"
    ExpectSameBytes "$WorkDir/prepared.txt" "$WorkDir/after.txt"

    SendBall 0 0 1 0
    WaitUntil $AnswerBound "the ball to step into the cell in its reach" ScreenCellShows 1 0 1
}

# The prepared file holds all seven colours, large counters and a run of four, which a load
# leaves on the board.
loadThenSaveGivesIdenticalBytes()
{
    local prepared=$here/saves/AllColours.txt
    StartGame "$prepared"
    LoadGame
    ExpectScreenShowsBoard "$prepared"
    SaveTo "$WorkDir/again.txt"
    ExpectSameBytes "$prepared" "$WorkDir/again.txt"
}

lossShowsMessageThenThreeBallsAndZeroCounters()
{
    StartWith FullBoard
    SendBall 8 7 8 8
    WaitForBox message
    # The lost board stays in view behind the message, the last move done, unless the box hides it.
    local side=$((CellSize * Scale))
    if ((BoxX + BoxWidth <= OriginX + 8 * side || BoxY + BoxHeight <= OriginY + 7 * side)); then
        Shoot "$WorkDir/lost.png"
        CellShows "$WorkDir/lost.png" 8 8 2 && CellShows "$WorkDir/lost.png" 8 7 0 ||
            Fail "the lost board is not in view behind the message (pictures kept: $WorkDir/lost.png)"
    fi
    CloseBox
    SaveTo "$WorkDir/after.txt"
    ExpectBallCount "$WorkDir/after.txt" 3
    ExpectCounters "$WorkDir/after.txt" 0 0
    ExpectScreenShowsBoard "$WorkDir/after.txt"
}

# Exit ends the program at once, asks nothing and leaves the folder as it was: no Save.txt.
exitEndsTheProgramAndWritesNothing()
{
    StartGame
    ChooseItem Exit
    WaitUntil $AnswerBound "the program to end" GameEnded
    local status=0
    wait "$GamePid" || status=$?
    ((status == 0)) || Fail "the program ended with status $status"
    [[ $(ls -A "$GameDir") == Bitmaps ]] || Fail "the program left files behind: $(ls -A "$GameDir" | tr '\n' ' ')"
    diff -r "$ROVELLA_SOURCE_DIR/Bitmaps" "$GameDir/Bitmaps" >/dev/null || Fail "the ball pictures changed"
}
