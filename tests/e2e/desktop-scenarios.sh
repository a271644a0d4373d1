# Scenarios of the game under a real window manager (openbox), which frames, places, closes,
# minimises and restores it as on a player's desktop.
#
# Sourced by run-scenario.sh after the harness and the turn scenarios; each function is one CTest
# test of the same name. Openbox runs with Debian's own settings, where Alt+F4 closes a window.

# StartWindowManager: openbox on the scenario's X server, ready once it names its check window.
StartWindowManager()
{
    NeedTool openbox openbox
    NeedTool wmctrl wmctrl
    WindowManaged=1
    # The manager runs in a UTF-8 locale, as on a player's desktop, whatever the test's locale is:
    # in the C locale, openbox lets some key bindings (Alt+F4) pass unseen on a busy machine.
    LC_ALL=C.UTF-8 openbox --sm-disable >"$WorkDir/openbox.log" 2>&1 </dev/null &
    HelperPids+=" $!"
    Started $!
    WaitUntil $StartBound "the window manager to start" ManagerRuns
}
ManagerRuns() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# StartFramedGame [SAVE_FILE]: the game under openbox, once the manager has framed its window.
StartFramedGame()
{
    StartWindowManager
    StartGame "${1:-}"
}

# FrameExtents: the frame's left, right, top and bottom widths, as the window manager reports.
FrameExtents() { xprop -id "$MainWindow" _NET_FRAME_EXTENTS | sed 's/.* = //; s/,//g'; }

# Property WINDOW NAME: the property's value as xprop prints it after " = ".
Property() { xprop -id "$1" "$2" | sed 's/^[^=]*= //'; }

# ExpectEndsWithStatusZeroAndWritesNothing: the game ends, with status 0, and leaves the folder
# as it was, apart from the save file the scenario may have put there.
ExpectEndsWithStatusZeroAndWritesNothing()
{
    WaitUntil $StartBound "the program to end" GameEnded
    local status=0
    wait "$GamePid" || status=$?
    ((status == 0)) || Fail "the program ended with status $status"
    local expected="Bitmaps"
    [[ -f $WorkDir/prepared.txt ]] && expected="Bitmaps Save.txt" &&
        ExpectSameBytes "$WorkDir/prepared.txt" "$GameDir/Save.txt"
    [[ $(ls -A "$GameDir" | tr '\n' ' ') == "$expected " ]] ||
        Fail "the program left files behind: $(ls -A "$GameDir" | tr '\n' ' ')"
}

# The title bar shows the caption and the icon; the manager is offered neither resizing nor
# maximising, and a request to resize changes nothing. The game runs in the C locale, whose
# characters are ASCII alone: the caption is right in both names that a window list may show,
# the UTF-8 one and the older one in the X server's own text encoding.
framedWindowHasCaptionIconAndFixedSize()
{
    GameEnvironment=(LC_ALL=C)
    StartFramedGame
    local name
    for name in _NET_WM_NAME WM_NAME; do
        [[ $(LC_ALL=C.UTF-8 Property "$MainWindow" $name) == '"Ровелла"' ]] ||
            Fail "the caption in $name is $(LC_ALL=C.UTF-8 Property "$MainWindow" $name)"
    done
    local icon
    icon=$(xprop -id "$MainWindow" -notype _NET_WM_ICON | grep -c 'Icon (')
    ((icon >= 1)) || Fail "the window gives the manager no icon"
    local hints
    hints=$(xprop -id "$MainWindow" WM_NORMAL_HINTS)
    grep -q "minimum size: 270 by 308" <<<"$hints" && grep -q "maximum size: 270 by 308" <<<"$hints" ||
        Fail "the size hints do not fix the window at 270 x 308: $hints"
    local actions
    actions=$(Property "$MainWindow" _NET_WM_ALLOWED_ACTIONS)
    ! grep -Eq 'RESIZE|MAXIMIZE' <<<"$actions" || Fail "the manager offers to resize or maximise: $actions"
    grep -q MINIMIZE <<<"$actions" && grep -q CLOSE <<<"$actions" ||
        Fail "the manager offers no minimise or no close: $actions"

    wmctrl -i -r "$MainWindow" -e 0,-1,-1,400,400
    xdotool windowsize "$MainWindow" 500 500
    StillAfter 500 SizeIs 270 308 || Fail "the window took another size: $(xwininfo -id "$MainWindow" | grep -E 'Width|Height' | tr -s ' \n' ' ')"
}
SizeIs()
{
    local info
    info=$(xwininfo -id "$MainWindow")
    grep -q "Width: $1\$" <<<"$info" && grep -q "Height: $2\$" <<<"$info"
}

# The whole window, frame included, stands in the middle of the screen's work area.
framedWindowIsCentredOnTheScreen()
{
    StartFramedGame
    local left right top bottom areaX areaY areaWidth areaHeight
    read -r left right top bottom <<<"$(FrameExtents)"
    read -r areaX areaY areaWidth areaHeight _ <<<"$(xprop -root _NET_WORKAREA | sed 's/.* = //; s/,//g')"
    local frameX=$((OriginX - left)) frameY=$((OriginY - MenuBarHeight - top))
    local frameWidth=$((ClientWidth + left + right))
    local frameHeight=$((ClientHeight + MenuBarHeight + top + bottom))
    # Twice each offset of the frame's centre from the work area's centre, in whole pixels.
    local dx=$((2 * frameX + frameWidth - 2 * areaX - areaWidth))
    local dy=$((2 * frameY + frameHeight - 2 * areaY - areaHeight))
    local offsets
    offsets=$(awk -v x=$dx -v y=$dy 'BEGIN { printf "%+.1f/%+.1f", x / 2, y / 2 }')
    echo "frame $left $right $top $bottom at $frameX,$frameY, ${frameWidth}x$frameHeight;" \
        "its centre is off the work area's by $offsets px"
    ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2)) ||
        Fail "the frame's centre is $offsets px off the work area's centre"
}

# The manager's close (as its title-bar button does) ends the game at once, saving nothing.
closeButtonEndsTheGame()
{
    StartFramedGame
    wmctrl -i -c "$MainWindow"
    ExpectEndsWithStatusZeroAndWritesNothing
}

# Alt+F4, which openbox turns into the same close.
altF4EndsTheGame()
{
    StartFramedGame
    WaitUntil $AnswerBound "the game's window to get the focus" GameFocused
    xdotool key alt+F4
    ExpectEndsWithStatusZeroAndWritesNothing
}
# GameFocused: the manager names the game's window the active one, and the X server gives it the
# keyboard (the manager may say so before its request for the focus has been carried out).
GameFocused()
{
    [[ $(xdotool getactivewindow 2>/dev/null) == "$MainWindow" ]] &&
        [[ $(xdotool getwindowfocus -f 2>/dev/null) == "$MainWindow" ]]
}

# The close asked for during a walk ends the program once the turn is over.
closeButtonDuringWalkEndsTheGameAfterTheWalk()
{
    StartWindowManager
    StartSerpentineWalk
    wmctrl -i -c "$MainWindow"
    ExpectWalkGoesOnAfter "the close"
    ExpectEndsWithStatusZeroAndWritesNothing
    (($(Now) >= TurnEndsNoSooner)) || Fail "the program ended before the walk could have ended"
}

# A message box comes above the game with the keyboard focus: Return, sent to whatever window
# has the focus, closes it.
messageBoxComesOnTopWithTheFocus()
{
    StartFramedGame
    ChooseItem About
    WaitForBox message
    local box
    box=$(OtherWindows | head -n 1)
    WaitUntil $AnswerBound "the box to get the focus" BoxFocused "$box"
    local top
    top=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //; s/.* //')
    (($(printf '%d' "$top") == box)) || Fail "the box is not the topmost window: $(xprop -root _NET_CLIENT_LIST_STACKING)"
    CloseBox
    WaitUntil $AnswerBound "the game's window to get the focus back" GameFocused
}
BoxFocused() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }

# Minimising hides the window; restoring brings it back with the board as it was, still played.
minimiseAndRestoreKeepTheBoard()
{
    StartWindowManager
    StartWith TwoBallBoard
    xdotool windowminimize "$MainWindow"
    WaitUntil $AnswerBound "the window to be minimised" WindowState HIDDEN
    wmctrl -i -a "$MainWindow"
    WaitUntil $AnswerBound "the window to be restored" WindowShown
    # The manager gives the focus last, once it is done with the window.
    WaitUntil $AnswerBound "the restored window to get the focus" GameFocused
    ExpectScreenShowsBoard "$WorkDir/prepared.txt"
    SendBall 1 1 4 6
    WaitUntil $StartBound "the ball to walk after the restore" BallMovedOnScreen 1 1 4 6 6
}
WindowState() { xprop -id "$MainWindow" _NET_WM_STATE | grep -q "_NET_WM_STATE_$1"; }
WindowShown() { ! WindowState HIDDEN && xwininfo -id "$MainWindow" | grep -q IsViewable; }
