# Scenarios of input that comes while a turn is under way, given with real X input.
#
# Sourced by run-scenario.sh; each function is one CTest test of the same name. A running turn
# drops clicks and releases on the board, and holds menu commands and the close request back
# until it has ended. Each scenario starts the two-second walk of the serpentine board and gives
# its input in the middle of it.

# The pauses of a turn after the walk: 100 ms before the scan for runs, 150 ms after it.
readonly SettleMilliseconds=250
# When the walk was asked for, and the earliest time at which the turn can end: each of the
# walk's steps comes after a sleep of 50 ms, and a sleep never ends early.
Released= TurnEndsNoSooner=

# StartSerpentineWalk: the serpentine board loaded and its walk under way, the ball seen off its
# start cell.
StartSerpentineWalk()
{
    StartWith SerpentineBoard
    Released=$(Now)
    TurnEndsNoSooner=$((Released + SerpentineSteps * 50 + SettleMilliseconds))
    SendBall 0 0 0 8
    WaitUntil 2000 "the walk to begin" ScreenCellShows 0 0 0
}

# OldGameInView SHOT: the serpentine board's walls and its second ball are in the screenshot, in
# cells away from the top-left corner, where the menu's popup may not yet be painted over.
OldGameInView() { CellShows "$1" 7 5 4 && CellShows "$1" 8 7 3 && CellShows "$1" 4 8 1; }

newGameDuringWalkWaitsForTheWalkToEnd()
{
    StartSerpentineWalk
    ChooseItem NewGame
    Shoot "$WorkDir/chosen.png"
    # While the walk goes on (the ball not yet at (0,8)), the old game must still be there.
    if ! CellShows "$WorkDir/chosen.png" 0 8 1; then
        OldGameInView "$WorkDir/chosen.png" ||
            Fail "New game ran in the middle of the walk (picture kept: $WorkDir/chosen.png)"
    fi
    WaitUntil 8000 "the new game's three balls" ScreenHasBalls 3
    (($(Now) >= TurnEndsNoSooner)) || Fail "the new game came before the walk could have ended"

    local saved=$WorkDir/after.txt
    SaveTo "$saved"
    ExpectBallCount "$saved" 3
    ExpectCounters "$saved" 0 0
    # Nothing of the old game is left on screen, the walking ball's sprite included.
    ExpectScreenShowsBoard "$saved"
}

exitDuringWalkEndsTheProgramAfterTheWalk()
{
    StartSerpentineWalk
    ChooseItem Exit
    local chosen=$(Now)
    Shoot "$WorkDir/chosen.png"
    WaitUntil 2000 "the walk to go on after Exit" ScreenMovedOn "$WorkDir/chosen.png"
    WaitUntil 10000 "the program to end after the walk" GameEnded
    local ended=$(Now)
    ((ended >= TurnEndsNoSooner)) || Fail "the program ended before the walk could have ended"
    echo "Exit chosen $((chosen - Released)) ms after the release; the program ended" \
        "$((ended - Released)) ms after it; the turn takes at least $((TurnEndsNoSooner - Released)) ms"
    local status=0
    wait "$GamePid" || status=$?
    ((status == 0)) || Fail "the program ended with status $status"
    ExpectSameBytes "$WorkDir/prepared.txt" "$GameDir/Save.txt"
    [[ $(ls -A "$GameDir" | tr '\n' ' ') == "Bitmaps Save.txt " ]] ||
        Fail "the program left files behind: $(ls -A "$GameDir" | tr '\n' ' ')"
}

# ScreenMovedOn SHOT: the game still runs and its board area shows something else than in SHOT.
ScreenMovedOn()
{
    GameRunning || Fail "the program ended before the walk did"
    Shoot "$WorkDir/screen.png"
    [[ $(Differs "$1" "$WorkDir/screen.png") != 0 ]]
}

# A click on the other ball and a release on a free cell, given during the walk, are dropped:
# that ball stays, and no selection is left over for a release after the turn.
boardInputDuringWalkIsDropped()
{
    StartSerpentineWalk
    SendBall 4 8 7 8
    WaitUntil 8000 "the walk to end and three balls to arrive" ScreenHasBalls $((SerpentineBalls + 3))
    local saved=$WorkDir/after.txt
    SaveTo "$saved"
    ExpectCell "$saved" 0 0 0
    ExpectCell "$saved" 0 8 1
    ExpectCell "$saved" 4 8 1
    ExpectBallCount "$saved" $((SerpentineBalls + 3))
    ExpectCounters "$saved" 17 3
    ExpectScreenShowsBoard "$saved"

    local target
    Cells "$saved" >"$WorkDir/cells.txt"
    target=$(FreeNeighbour "$WorkDir/cells.txt" 4 8)
    ClickCell $target
    RenderBoard "$saved" "$WorkDir/unchanged.png"
    StillAfter 1000 ScreenEquals "$WorkDir/unchanged.png" ||
        Fail "a release after the turn moved a ball that was clicked during it"
}
