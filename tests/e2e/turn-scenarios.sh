# Scenarios of input that comes while a turn is under way, given with real X input.
#
# Sourced by run-scenario.sh; each function is one CTest test of the same name. A running turn
# lets the window handle events at its pauses: the menu opens, but clicks and releases on the
# board are dropped, and the commands chosen are held back until the turn has ended. Each
# scenario starts the two-second walk of the serpentine board and gives its input meanwhile.

# The pauses of a turn after the walk: 100 ms before the scan for runs, 150 ms after it.
readonly SettleMilliseconds=250
# When the walk was asked for, and the earliest time at which the turn can end: each step of the
# walk comes after a sleep of 50 ms, and a sleep never ends early.
Released='' TurnEndsNoSooner=''

# StartSerpentineWalk: the serpentine board loaded and its walk under way, the ball seen off its
# start cell.
StartSerpentineWalk()
{
    StartWith SerpentineBoard
    Released=$(Now)
    TurnEndsNoSooner=$((Released + SerpentineSteps * 50 + SettleMilliseconds))
    SendBall 0 0 0 8
    WaitUntil $AnswerBound "the walk to begin" ScreenCellShows 0 0 0
}

# OldGameInView SHOT: the serpentine board's walls and its second ball are in the screenshot, in
# cells away from the top-left corner, where the menu's popup may not yet be painted over.
OldGameInView() { CellShows "$1" 7 5 4 && CellShows "$1" 8 7 3 && CellShows "$1" 4 8 1; }

# WalkUnderWay SHOT: the old game is in view and the ball has not reached (0,8) yet.
WalkUnderWay() { OldGameInView "$1" && ! CellShows "$1" 0 8 1; }

# ChooseDuringWalk ITEM: the menu opens while the walk goes on (the turn's pauses handle the
# click at once, and do not leave it waiting for the end of the turn); then the item is chosen.
# A menu seen open before the turn could have ended opened during it; one seen later (a busy
# machine is slow to look) must show the walk still under way.
ChooseDuringWalk()
{
    OpenMenuFor "$1"
    if (($(Now) >= TurnEndsNoSooner)); then
        Shoot "$WorkDir/menu-open.png"
        WalkUnderWay "$WorkDir/menu-open.png" ||
            Fail "the menu opened only after the walk (picture kept: $WorkDir/menu-open.png)"
    fi
    PickItem
}

# ExpectWalkGoesOnAfter WHAT: the walk goes on after the command given just before: the board
# area changes while the game still runs. Where the screenshot is done only after the turn could
# have ended (a busy machine), the walk may be over and nothing is left to see.
ExpectWalkGoesOnAfter()
{
    Shoot "$WorkDir/given.png"
    (($(Now) < TurnEndsNoSooner)) || return 0
    WaitUntil $AnswerBound "the walk to go on after $1" ScreenMovedOn "$WorkDir/given.png"
}

newGameDuringWalkWaitsForTheWalkToEnd()
{
    StartSerpentineWalk
    ChooseDuringWalk NewGame
    Shoot "$WorkDir/chosen.png"
    # While the ball has not reached (0,8), the old game must still be there.
    if ! CellShows "$WorkDir/chosen.png" 0 8 1; then
        OldGameInView "$WorkDir/chosen.png" ||
            Fail "New game ran in the middle of the walk (picture kept: $WorkDir/chosen.png)"
    fi
    WaitUntil $StartBound "the new game's three balls" ScreenHasBalls 3
    (($(Now) >= TurnEndsNoSooner)) || Fail "the new game came before the walk could have ended"

    local saved=$WorkDir/after.txt
    SaveTo "$saved"
    ExpectBallCount "$saved" 3
    ExpectCounters "$saved" 0 0
    # Nothing of the old game is left on screen, the walking ball's sprite included.
    ExpectScreenShowsBoard "$saved"
}

# A save chosen during the walk is written once the turn is over, with no further input: the
# file holds the finished move, never a half-done one. The start cell is not looked at, as a new
# ball may land there; a ball left behind would show in the count.
saveDuringWalkWritesTheFinishedTurn()
{
    StartSerpentineWalk
    rm -f "$GameDir/Save.txt"
    ChooseDuringWalk Save
    WaitUntil $StartBound "the held-back save to be confirmed" OtherWindowOpen
    (($(Now) >= TurnEndsNoSooner)) || Fail "the save ran before the walk could have ended"
    AnswerBox message
    local saved=$WorkDir/after.txt
    cp "$GameDir/Save.txt" "$saved"
    ExpectCell "$saved" 0 8 1
    ExpectBallCount "$saved" $((SerpentineBalls + 3))
    ExpectCounters "$saved" 17 3
    ExpectScreenShowsBoard "$saved"
}

exitDuringWalkEndsTheProgramAfterTheWalk()
{
    StartSerpentineWalk
    ChooseDuringWalk Exit
    local chosen=$(Now)
    ExpectWalkGoesOnAfter Exit
    WaitUntil $StartBound "the program to end after the walk" GameEnded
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

# ScreenMovedOn SHOT: the board area shows something else than in SHOT, and the game still runs.
ScreenMovedOn()
{
    Shoot "$WorkDir/screen.png"
    GameRunning || Fail "the program ended before the walk went on"
    [[ $(Differs "$1" "$WorkDir/screen.png") != 0 ]]
}

# A click on the other ball and a release on a free cell, given during the walk, are dropped:
# that ball stays, and no selection is left over for a release after the turn.
boardInputDuringWalkIsDropped()
{
    StartSerpentineWalk
    SendBall 4 8 7 8
    WaitUntil $StartBound "the walk to end and three balls to arrive" ScreenHasBalls $((SerpentineBalls + 3))
    local saved=$WorkDir/after.txt
    SaveTo "$saved"
    ExpectCell "$saved" 0 8 1
    ExpectCell "$saved" 4 8 1
    ExpectBallCount "$saved" $((SerpentineBalls + 3))
    ExpectCounters "$saved" 17 3
    ExpectScreenShowsBoard "$saved"

    local target toCol toRow
    Cells "$saved" >"$WorkDir/cells.txt"
    # The three balls come at random: in about three runs in a thousand they take both cells
    # beside the ball, which then cannot move at all, and a click would have nothing to show.
    if ! target=$(AnyFreeNeighbour "$WorkDir/cells.txt" 4 8); then
        echo "the new balls hem in the ball at (4,8): the click after the turn is left out"
        return 0
    fi
    read -r toCol toRow <<<"$target"
    ClickCell $toCol $toRow
    RenderBoard "$saved" "$WorkDir/unchanged.png"
    StillAfter 1000 ScreenEquals "$WorkDir/unchanged.png" ||
        Fail "a release after the turn moved a ball that was clicked during it"
}
