# Scenarios of the game as a Wayland client, and of a start where no display can be reached.
#
# Sourced by run-scenario.sh after the harness; each function is one CTest test of the same name.
# Weston runs with its X11 back end inside the scenario's X server: its headless back end has no
# input at all, while this one takes the real X input that xdotool gives and forwards it to its
# clients as Wayland input. The game itself sees no X display, only the Wayland one.

readonly WaylandSocket=rovella-e2e WestonWidth=800 WestonHeight=600 Background=204060
# Qt draws the frame of a Wayland window itself: 3 pixels at the sides and at the bottom, and a
# title bar of 30 with its buttons (close, maximise, minimise) this far left of its right edge
# and this far below its top.
readonly QtFrameSide=3 QtTitleHeight=30 CloseFromRight=18 MaximiseFromRight=40 ButtonFromTop=15
# The game's window and frame, as found on weston's screen.
FrameX='' FrameY='' FrameWidth='' FrameHeight=''

StartWeston()
{
    NeedTool weston weston
    # A plain background and no panel, so that the window is all that is not background.
    cat >"$WorkDir/weston.ini" <<INI
[core]
idle-time=0
[shell]
background-color=0xff$Background
panel-position=none
locking=false
[input-method]
path=/bin/true
INI
    # In a UTF-8 locale, as on a player's desktop, whatever the test's locale is.
    LC_ALL=C.UTF-8 weston --config="$WorkDir/weston.ini" --backend=x11-backend.so \
        --use-pixman --socket=$WaylandSocket --width=$WestonWidth --height=$WestonHeight \
        >"$WorkDir/weston.log" 2>&1 </dev/null &
    HelperPids+=" $!"
    Started $!
    WaitUntil $StartBound "weston to open its socket" test -S "$RuntimeDir/$WaylandSocket"
    WaitUntil $StartBound "weston's window" WestonShown
    # Weston follows the X pointer only from the moment it enters weston's window: the pointer
    # starts outside, so that its first move in is an entry.
    xdotool mousemove $((WestonWidth + 10)) $((WestonHeight + 10))
    # Weston draws its own pointer into the screenshots: it waits in the bottom-right corner.
    ParkPointer="$((WestonWidth - 1)) $((WestonHeight - 1))"
}

# ParkThePointer: the pointer to the bottom-right corner, by way of a move that weston sees even
# when the X pointer is there already.
ParkThePointer() { xdotool mousemove $((WestonWidth / 2)) $((WestonHeight - 1)) mousemove $ParkPointer; }

WestonShown() { xwininfo -root -tree | grep -q '"Weston Compositor'; }

# FrameFound: the window's frame is all of weston's screen that is not background (the parked
# pointer's tip left out), and it has the size of a client area of 270 x 308 in Qt's frame.
FrameFound()
{
    local box
    ParkThePointer
    /usr/bin/import -window root "$WorkDir/weston-screen.png"
    # A border of background makes sure that the box is measured against the background.
    box=$(/usr/bin/convert "$WorkDir/weston-screen.png" \
        -crop "$((WestonWidth - 5))x$((WestonHeight - 5))+0+0" +repage \
        -bordercolor "#$Background" -border 1 -format '%@' info:)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    FrameWidth=${BASH_REMATCH[1]} FrameHeight=${BASH_REMATCH[2]}
    FrameX=$((BASH_REMATCH[3] - 1)) FrameY=$((BASH_REMATCH[4] - 1))
    ((FrameWidth == ClientWidth + 2 * QtFrameSide && FrameHeight == QtTitleHeight + 308 + QtFrameSide))
}

# ShootFrame FILE: the whole window with its frame.
ShootFrame()
{
    /usr/bin/import -window root -crop "${FrameWidth}x${FrameHeight}+$FrameX+$FrameY" +repage "$1"
}
FrameLooksAs() { ShootFrame "$WorkDir/frame-now.png" && [[ $(Differs "$1" "$WorkDir/frame-now.png") == 0 ]]; }

# ClickTitleButton FROM_RIGHT: a click on the button of the title bar that far left of its edge.
ClickTitleButton()
{
    xdotool mousemove $((FrameX + FrameWidth - $1)) $((FrameY + ButtonFromTop)) click 1
    xdotool mousemove $ParkPointer
}

# ColourOnScreen COL ROW: the colour of the ball seen in the cell.
ColourOnScreen()
{
    local colour
    Shoot "$WorkDir/screen.png"
    for colour in 1 2 3 4 5 6 7; do
        CellShows "$WorkDir/screen.png" "$1" "$2" $colour && { echo $colour; return; }
    done
    Fail "cell ($1,$2) shows no ball's picture"
}

# On Wayland the game starts at its size and plays; a maximise request leaves the window and its
# frame as they were (no other size, no "restore" button), and the close button ends the game.
waylandGamePlaysIgnoresMaximiseAndCloses()
{
    StartWeston
    GameUnset=(DISPLAY) GameEnvironment=(QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$WaylandSocket)
    LaunchGame
    WaitUntil $StartBound "the game's window of 270 x 308 on weston's screen (see weston-screen.png)" \
        FrameFound
    OriginX=$((FrameX + QtFrameSide))
    OriginY=$((FrameY + FrameHeight - QtFrameSide - ClientHeight))
    MenuBarHeight=$((OriginY - FrameY - QtTitleHeight))
    WaitUntil $AnswerBound "three balls on the board" ScreenHasBalls 3

    local ball col row target toCol toRow colour
    ScreenCellsTo "$WorkDir/cells.txt"
    ball=$(grep -n -m 1 1 "$WorkDir/cells.txt" | cut -d: -f1)
    col=$(((ball - 1) % BoardCells)) row=$(((ball - 1) / BoardCells))
    colour=$(ColourOnScreen $col $row)
    target=$(FreeNeighbour "$WorkDir/cells.txt" $col $row)
    read -r toCol toRow <<<"$target"
    SendBall $col $row $toCol $toRow
    WaitUntil $AnswerBound "the ball to step from ($col,$row) to ($toCol,$toRow)" \
        ScreenCellShows $toCol $toRow $colour
    WaitUntil $AnswerBound "three new balls" ScreenHasBalls 6

    ShootFrame "$WorkDir/frame-before.png"
    ClickTitleButton $MaximiseFromRight
    # The compositor draws the pointer's hover over the button until it has seen the pointer
    # parked, later on a busy machine: the frame must come back to what it was, then stay so.
    WaitUntil $AnswerBound "the frame as it was before the maximise button (see frame-now.png)" \
        FrameLooksAs "$WorkDir/frame-before.png"
    StillAfter 1500 FrameLooksAs "$WorkDir/frame-before.png" ||
        Fail "the maximise button changed the window (pictures kept: $WorkDir/frame-before.png," \
            "$WorkDir/frame-now.png)"
    FrameFound || Fail "the window took another size after the maximise button"

    ClickTitleButton $CloseFromRight
    WaitUntil $StartBound "the program to end" GameEnded
    local status=0
    wait "$GamePid" || status=$?
    ((status == 0)) || Fail "the program ended with status $status"
    [[ $(ls -A "$GameDir") == Bitmaps ]] || Fail "the program left files behind: $(ls -A "$GameDir" | tr '\n' ' ')"
}

# ExpectStartRefused WHAT PATTERN PROGRAM VARIABLE=VALUE...: the program, started with only the
# variables given for a display, exits with status 1 and one line that matches PATTERN.
ExpectStartRefused()
{
    local what=$1 pattern=$2 program=$3
    shift 3
    local status=0
    (cd "$WorkDir" && timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        "$@" "$program") >"$WorkDir/out.log" 2>&1 </dev/null || status=$?
    ((status == 1)) || Fail "$what: the program ended with status $status: $(cat "$WorkDir/out.log")"
    (($(wc -l <"$WorkDir/out.log") == 1)) ||
        Fail "$what: the program said more than one line: $(cat "$WorkDir/out.log")"
    grep -Eq "$pattern" "$WorkDir/out.log" || Fail "$what: the program said: $(cat "$WorkDir/out.log")"
}

# Where no platform plugin can open a window, the program says in one line what is missing and
# exits with status 1, instead of Qt's abort. A machine without Qt's Wayland plugin is played by
# a copy of the program whose qt.conf gives it a plugin folder with the X11 plugin alone.
startWithoutAnyDisplaySaysWhyInOneLine()
{
    ExpectStartRefused "no display at all" '^rovella: .*DISPLAY.*xvfb-run' "$ROVELLA"
    ExpectStartRefused "a Wayland display that is not there" '^rovella: .*«gone»' "$ROVELLA" \
        WAYLAND_DISPLAY=gone

    local plugins copy=$WorkDir/without-wayland
    plugins=$(dirname "$(find /usr/lib -path '*/qt6/plugins/platforms/libqxcb.so' -print -quit)")
    [[ -d $plugins ]] || Fail "Qt's X11 platform plugin is not installed"
    mkdir -p "$copy/plugins/platforms"
    ln -s "$plugins/libqxcb.so" "$copy/plugins/platforms/"
    cp "$ROVELLA" "$copy/rovella"
    printf '[Paths]\nPlugins=plugins\n' >"$copy/qt.conf"
    ExpectStartRefused "a Wayland session without Qt's Wayland plugin" '^rovella: .*qt6-wayland' \
        "$copy/rovella" WAYLAND_DISPLAY=wayland-0
}
