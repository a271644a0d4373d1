# The end-to-end harness: a private X server, the built game in a fresh folder, real X input.
#
# Sourced by run-scenario.sh. Every wait is for a condition, within a bound of bounds.sh, and
# every process started here ends with the scenario, also when it fails. Input goes to the game's
# window only once it can take it: mapped, framed where a window manager runs, and painted. Cells
# are given column first, then row, both 0..8.
#
# Needs: ROVELLA (the built program), ROVELLA_SOURCE_DIR (for Bitmaps/), E2E_WORK_ROOT (where each
# scenario gets its folder). Scale (default 1) becomes the game's QT_SCALE_FACTOR.
#
# The Windows program runs the same scenarios under Wine when ROVELLA_WINE names Wine's loader:
# the game then runs in the prefix WINEPREFIX, which draws its windows' frames itself (no window
# manager needed), and Scale becomes the screen's density (96 dots per inch a step).

# The X server is the one every script of the project starts; that file brings the bounds too.
# shellcheck source=scripts/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

Scale=${Scale:-1}
readonly CellSize=30 BoardCells=9 ClientWidth=270 ClientHeight=290

WorkDir='' GameDir='' Display='' XvfbPid='' GamePid='' MainWindow=''
# A short folder of the scenario's own for sockets (XDG_RUNTIME_DIR): a socket's path may not be
# longer than 107 bytes, and the scenario's folder may lie deep in a long path.
RuntimeDir=''
# Set by a scenario that runs a window manager, which frames and places the game's window.
WindowManaged=''
# What a scenario starts besides the game and the X server (a window manager, a compositor).
HelperPids=''
OriginX='' OriginY='' MenuBarHeight=''
# The X class of the game's windows.
GameClass=rovella
[[ -n ${ROVELLA_WINE:-} ]] && GameClass=rovella.exe

Fail()
{
    echo "FAIL: $*" >&2
    # Most waits that give up after a crash would not say so themselves.
    [[ -n $GamePid ]] && ! GameRunning && echo "(the game is not running any more)" >&2
    # What the screen showed then, kept with the scenario's folder.
    [[ -n $Display && -n $WorkDir ]] &&
        /usr/bin/import -window root "$WorkDir/screen-at-failure.png" 2>/dev/null &&
        echo "(the screen at that moment: $WorkDir/screen-at-failure.png)" >&2
    exit 1
}

# Skip REASON...: the scenario cannot run here (a tool is missing); CTest counts it as skipped.
Skip()
{
    echo "skipped: $*"
    exit 125
}

# Milliseconds since the epoch.
Now() { echo $(($(date +%s%N) / 1000000)); }

# WaitUntil MILLISECONDS WHAT COMMAND...: runs COMMAND every 50 ms until it succeeds; fails the
# scenario, naming WHAT, when the time is up.
WaitUntil()
{
    local limit=$1 what=$2
    shift 2
    local deadline=$(($(Now) + limit))
    until "$@"; do
        (($(Now) < deadline)) || Fail "gave up after ${limit} ms waiting for: $what"
        sleep 0.05
    done
}

# StillAfter MILLISECONDS COMMAND...: succeeds when COMMAND keeps succeeding for the whole time.
StillAfter()
{
    local limit=$1
    shift
    local deadline=$(($(Now) + limit))
    while (($(Now) < deadline)); do
        "$@" || return 1
        sleep 0.05
    done
}

# The trap: ends the game and the X server; keeps the folder of a failed scenario for a look.
CleanUp()
{
    local status=$?
    trap - EXIT
    # Every step of the clean-up runs, whatever fails before it.
    set +e
    local pid
    for pid in $GamePid $HelperPids $XvfbPid; do
        Alive "$pid" && kill "$pid" 2>/dev/null
        # Bounded: an X server or a game that ignores the polite signal gets the hard one.
        local tries=40
        while Alive "$pid" && ((tries-- > 0)); do sleep 0.05; done
        Alive "$pid" && kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null || true
    done
    # The prefix's own processes belonged to this scenario's X server.
    # The server has ended before the next scenario starts, which would meet it ending otherwise.
    [[ -n ${ROVELLA_WINE:-} ]] && { EndWineServer "$WineBound" || true; }
    [[ -n $RuntimeDir ]] && rm -rf "$RuntimeDir"
    if ((status == 0 || status == 125)); then
        rm -rf "$WorkDir"
    elif [[ -n $WorkDir ]]; then
        echo "The scenario's folder (screenshots, logs, save files) is kept: $WorkDir" >&2
        [[ -s $WorkDir/game.log ]] && { echo "--- the game's output:" >&2; cat "$WorkDir/game.log" >&2; }
    fi
    exit "$status"
}

# NeedTool COMMAND PACKAGE: the scenario is skipped when COMMAND is missing.
NeedTool()
{
    command -v "$1" >/dev/null || Skip "$1 is missing: install the Debian package $2"
}

# NeedScreenTools: what every harness on the private X server needs: the server, the input, the
# windows' properties and geometry, and the reading of the screen.
NeedScreenTools()
{
    NeedTool Xvfb xvfb
    NeedTool xdotool xdotool
    NeedTool xprop x11-utils
    NeedTool xwininfo x11-utils
    local tool
    for tool in import convert compare; do
        NeedTool /usr/bin/$tool imagemagick
    done
}

NeedTools()
{
    NeedScreenTools
    [[ -x $ROVELLA || -n ${ROVELLA_WINE:-} && -f $ROVELLA ]] || Fail "the game is not built: $ROVELLA"
    if [[ -n ${ROVELLA_WINE:-} ]]; then
        [[ -x $ROVELLA_WINE ]] || Skip "Wine is missing: install the Debian packages wine and wine64"
        [[ -d ${WINEPREFIX:-} ]] || Fail "no Wine prefix: WINEPREFIX=${WINEPREFIX:-}"
    fi
}

# StartXServer: a fresh X server on a free display, which it picks itself; the clean-up ends it.
StartXServer()
{
    StartXvfb "$WorkDir" || Fail "the X server did not take connections"
    Started "$XvfbPid"
    Display=$DISPLAY
}

# MakeRuntimeDir: RuntimeDir, where a socket's path stays within its limit.
MakeRuntimeDir()
{
    local parent
    parent=$(ShortFolder "${TMPDIR:-/tmp}")
    RuntimeDir=$(mktemp -d "$parent/rovella.XXXXXX") || Fail "no runtime folder can be made in $parent"
    chmod 700 "$RuntimeDir"
}

# KeepHomeInScenario: what the scenario starts from here on (the X server, the game, a window
# manager, a compositor, the tools that read the screen) has its home and its settings and caches
# in the scenario's folder, and its runtime and temporary folders in RuntimeDir, so that nothing of
# it stays behind outside them. The session bus's address names a socket in RuntimeDir that nobody
# listens on: the game runs without a bus, as in a bare X session, and D-Bus's library launches
# none of its own for the display (that bus would outlive the scenario and leave its address in
# the home's .dbus folder). Needs WorkDir and RuntimeDir.
KeepHomeInScenario()
{
    export HOME=$WorkDir/home TMPDIR=$RuntimeDir/tmp XDG_RUNTIME_DIR=$RuntimeDir
    export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
    export XDG_STATE_HOME=$HOME/.local/state DBUS_SESSION_BUS_ADDRESS=unix:path=$RuntimeDir/no-bus
    mkdir -p "$HOME" "$TMPDIR" || Fail "no home or temporary folder can be made for the scenario"
}

# MakeWorkDir SCENARIO: WorkDir, the scenario's folder, in E2E_WORK_ROOT (by default the temporary
# folder). The Windows program runs in it under Wine, and a Windows path may not be longer than
# 260 characters: below a long root the folder is made in a short one (ShortFolder).
MakeWorkDir()
{
    local root
    # The root holds what a scenario leaves for a look (a screenshot for the README) also when
    # the scenarios' folders are elsewhere.
    [[ -z ${E2E_WORK_ROOT:-} ]] || mkdir -p "$E2E_WORK_ROOT"
    root=$(ShortFolder "${E2E_WORK_ROOT:-${TMPDIR:-/tmp}}")
    WorkDir=$(mktemp -d "$root/$1.XXXXXX") || Fail "no folder for the scenario can be made in $root"
}

# StartGame [SAVE_FILE]: the game in a new folder holding a copy of Bitmaps/ and, if given, the
# save file as Save.txt; then its window is found and the client area located.
StartGame()
{
    LaunchGame "${1:-}"
    FindMainWindow
}

# LaunchGame [SAVE_FILE]: the game started as StartGame does, without waiting for its window. The
# variables named in GameUnset leave its environment, and the assignments in GameEnvironment
# come last, so they may replace the display's.
GameUnset=() GameEnvironment=()
LaunchGame()
{
    GameDir=$WorkDir/game
    mkdir -p "$GameDir"
    cp -r "$ROVELLA_SOURCE_DIR/Bitmaps" "$GameDir/"
    [[ -n ${1:-} ]] && cp "$1" "$GameDir/Save.txt"
    if [[ -n ${ROVELLA_WINE:-} ]]; then
        StartUnderWine
    else
        StartUnderQt
    fi
}

# The test runner may run everything else offscreen, and a desktop may set its own scaling or
# style: none of that reaches the game.
StartUnderQt()
{
    local unset=(QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
        QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY QT_FONT_DPI QT_STYLE_OVERRIDE
        WAYLAND_DISPLAY "${GameUnset[@]}")
    (
        cd "$GameDir" &&
            exec env "${unset[@]/#/--unset=}" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$Scale" \
                "${GameEnvironment[@]}" "$ROVELLA"
    ) >"$WorkDir/game.log" 2>&1 </dev/null &
    GamePid=$!
    Started "$GamePid"
}

# The screen's density is the prefix's: the scenarios of one prefix run one at a time. It is
# Scale's whole steps of 96 dots per inch, or Dpi where a scenario sets that.
StartUnderWine()
{
    export WINEDEBUG=-all
    SetScreenDensity "${Dpi:-$((96 * Scale))}"
    (cd "$GameDir" && exec "$ROVELLA_WINE" "$ROVELLA") >"$WorkDir/game.log" 2>&1 </dev/null &
    GamePid=$!
    Started "$GamePid"
}

# SetScreenDensity DPI: written into the prefix for the next program started in it. A Wine client
# that meets the server of the scenario before as that server ends fails at once, so a failed
# write is tried again once no server runs; what Wine said is kept in the scenario's folder.
SetScreenDensity()
{
    local try log=$WorkDir/screen-density.log
    for try in 1 2 3; do
        "$ROVELLA_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
            >"$log" 2>&1 </dev/null && return
        ((try == 3)) && break
        echo "(the screen density's write failed, and is tried again: $(tr '\n' ' ' <"$log"))" >&2
        WaitForNoWineServer
    done
    Fail "the prefix's screen density cannot be set (Wine said: $(tr '\n' ' ' <"$log"))"
}

# WaitForNoWineServer: the prefix's server has ended, or the bound for Wine has passed.
WaitForNoWineServer() { timeout $((WineBound / 1000)) wineserver -w 2>/dev/null || true; }

# WindowBox WINDOW: "X Y WIDTH HEIGHT" of the window on the screen, as the X server has it; it
# stays right when a window manager has put a frame around the window.
WindowBox()
{
    xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left [XY]: *//p; s/^ *Width: *//p; s/^ *Height: *//p' |
        tr '\n' ' '
}

# WindowsTitled TITLE: the shown windows of the game whose title (_NET_WM_NAME, which is UTF-8 in
# every locale) is TITLE. The bytes are compared, so that the harness's own locale plays no part.
WindowsTitled()
{
    local wanted window
    wanted=$(printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n')
    for window in $(xdotool search --onlyvisible --class "^$GameClass\$" 2>/dev/null); do
        [[ $(TitleBytes "$window") == "$wanted" ]] && echo "$window"
    done
    return 0
}
# TitleBytes WINDOW: the bytes of its _NET_WM_NAME in hexadecimal, unseparated.
TitleBytes()
{
    xprop -id "$1" -notype -f _NET_WM_NAME 8x _NET_WM_NAME 2>/dev/null |
        sed -n 's/^_NET_WM_NAME = //p' | sed 's/0x//g; s/[, ]//g'
}

MainWindowShown() { MainWindow=$(WindowsTitled 'Ровелла' | head -n 1) && [[ -n $MainWindow ]]; }
# WindowViewable WINDOW: mapped, and every window above it in the tree too.
WindowViewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
Framed() { xprop -id "$MainWindow" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '; }

# FindMainWindow: the game's window "Ровелла", once it can take input (viewable, framed where a
# window manager runs, its board painted), and where its client area lies on the screen.
FindMainWindow()
{
    local bound=$StartBound
    [[ -n ${ROVELLA_WINE:-} ]] && bound=$WineBound
    WaitUntil "$bound" "the window \"Ровелла\" to appear" MainWindowShown
    WaitUntil "$AnswerBound" "the window \"Ровелла\" to be viewable" WindowViewable "$MainWindow"
    # The manager reparents and may move the window: its place on the screen is known only then.
    [[ -z $WindowManaged ]] || WaitUntil "$AnswerBound" "the window manager to frame the window" Framed
    local X Y WIDTH HEIGHT
    read -r X Y WIDTH HEIGHT <<<"$(WindowBox "$MainWindow")"
    # Qt's window is the client area and the menu bar; Wine's holds its frame and caption too, a
    # border of one width on the left, right and bottom, and a caption as high as the menu bar.
    local border=$(((WIDTH - ClientWidth * Scale) / 2))
    ((WIDTH - 2 * border == ClientWidth * Scale)) ||
        Fail "the window is $WIDTH pixels wide, not $((ClientWidth * Scale)) and a frame"
    [[ -z ${ROVELLA_WINE:-} ]] && ((border != 0)) &&
        Fail "the window is $WIDTH pixels wide, not $((ClientWidth * Scale))"
    OriginX=$((X + border))
    OriginY=$((Y + HEIGHT - border - ClientHeight * Scale))
    MenuBarHeight=$((HEIGHT - 2 * border - ClientHeight * Scale))
    [[ -n ${ROVELLA_WINE:-} ]] && MenuBarHeight=$((MenuBarHeight / 2))
    ((MenuBarHeight > 0)) || Fail "the window has no room for a menu bar above its client area"
    WaitUntil "$AnswerBound" "the board to be painted" BoardPainted
}

# BoardPainted: the board area shows more than one colour (the grid and its background); a window
# mapped but not yet painted is all one colour.
BoardPainted()
{
    Shoot "$WorkDir/first-paint.png" &&
        (($(/usr/bin/convert "$WorkDir/first-paint.png" -format '%k' info:) > 1))
}

# Alive PID: the process runs; one that has ended but is not yet waited for does not count, nor
# does another process that has been given its number since (see Started).
Alive()
{
    local -a fields
    ReadStat "$1" || return 1
    [[ ${fields[0]} != Z ]] || return 1
    [[ -z ${StartedAt[$1]:-} || ${fields[19]:-} == "${StartedAt[$1]}" ]]
}

# Started PID: the process that the harness has just started, known from then on by its start
# time as well as its number. The number of a process that has ended is given again, soon on a
# busy machine (pid_max may be 32768), and the clean-up would otherwise signal whichever process
# has it by then.
declare -gA StartedAt=()
Started()
{
    local -a fields
    ReadStat "$1" || { StartedAt[$1]=gone; return 0; }
    StartedAt[$1]=${fields[19]:-gone}
}

# ReadStat PID: the caller's array fields, the process's stat after its name: the state first,
# the start time twentieth. Fails when there is no such process.
ReadStat()
{
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    read -r -a fields <<<"${stat##*) }"
}

GameRunning() { Alive "$GamePid"; }
GameEnded() { ! GameRunning; }

# The game's windows other than the main one: a menu popup or a message box.
OtherWindows() { xdotool search --onlyvisible --class "^$GameClass\$" 2>/dev/null | grep -vx "$MainWindow"; }
NoOtherWindow() { ! OtherWindows >/dev/null; }
OtherWindowOpen() { OtherWindows >/dev/null; }

# ClickAt X Y [BUTTON]: a real press and release at a client pixel (scale-1 pixels).
ClickAt()
{
    xdotool mousemove $((OriginX + $1 * Scale)) $((OriginY + $2 * Scale)) \
        mousedown "${3:-1}" mouseup "${3:-1}"
    # Where the screenshots show the pointer, it goes out of their way after each click.
    [[ -z $ParkPointer ]] || xdotool mousemove $ParkPointer
}
ParkPointer=''

# ClickCell COL ROW [BUTTON]: press and release on a cell's centre. On a ball with the left
# button it selects the ball; on a free cell it sends the selected ball there.
ClickCell() { ClickAt $(($1 * CellSize + CellSize / 2)) $(($2 * CellSize + CellSize / 2)) "${3:-1}"; }

# SendBall FROM_COL FROM_ROW TO_COL TO_ROW [BUTTON]: selects a ball and releases over the target.
SendBall()
{
    ClickCell "$1" "$2"
    ClickCell "$3" "$4" "${5:-1}"
}

# The items of the two menus, as the position of each among the items that are not separators.
declare -A MenuOf=([NewGame]=Game [Save]=Game [Load]=Game [Exit]=Game [Help]=Help [About]=Help)
declare -A PlaceOf=([NewGame]=1 [Save]=2 [Load]=3 [Exit]=4 [Help]=1 [About]=2)

# ChooseItem ITEM: opens the item's menu (OpenMenuFor) and chooses the item (PickItem).
ChooseItem()
{
    OpenMenuFor "$1"
    PickItem
}

# OpenMenuFor ITEM: opens "Игра" with a click on the menu bar, and goes on to "Помощь" with Right
# if the item is there. A menu opened by a click has no current item yet, so the first Down
# reaches its first item; one reached with Right starts on its first item.
Popup='' PickedItem='' Downs=''
OpenMenuFor()
{
    PickedItem=$1 Downs=${PlaceOf[$1]}
    WaitUntil $AnswerBound "no menu or box to be open before choosing $PickedItem" NoOtherWindow
    ClickMenuBar
    WaitUntil $AnswerBound "the menu \"Игра\" to open" MenuOpened
    Popup=$(OtherWindows | head -n 1)
    if [[ ${MenuOf[$PickedItem]} == Help ]]; then
        xdotool key Right
        WaitUntil $AnswerBound "the menu \"Помощь\" to open" NewWindowOpen "$Popup"
        Popup=$(OtherWindows | grep -vx "$Popup" | head -n 1)
        Downs=$((Downs - 1))
    fi
}

# ClickMenuBar: a click on "Игра" in the menu bar. MenuOpened: whether the menu has opened; a
# click that has opened none for a third of the bound is given again. The window system may drop
# a click that comes while a box that has just closed still holds the window, as it would drop a
# player's; a second click on a menu that opened meanwhile closes it, and the next opens it again.
MenuClickedAt=0
ClickMenuBar()
{
    xdotool mousemove $((OriginX + 15 * Scale)) $((OriginY - MenuBarHeight / 2)) click 1
    MenuClickedAt=$(Now)
}
MenuOpened()
{
    OtherWindowOpen && return 0
    (($(Now) - MenuClickedAt < AnswerBound / 3)) || ClickMenuBar
    return 1
}

# PickItem: chooses the item that OpenMenuFor opened the menu for, with Down and Return.
PickItem()
{
    local keys=() i
    for ((i = 0; i < Downs; i++)); do keys+=(Down); done
    xdotool key --delay 20 "${keys[@]}" Return
    # The item's box, if it shows one, may already be open by then.
    WaitUntil $AnswerBound "the menu to close after choosing $PickedItem" WindowClosed "$Popup"
}
NewWindowOpen() { OtherWindows | grep -vqx "$1"; }
WindowClosed() { ! OtherWindows | grep -qx "$1"; }

# WaitForBox message|error: waits for a message box and checks its kind by its icon: an error
# box has the red error icon, a message has none. BoxX, BoxY, BoxWidth, BoxHeight give its place
# on the screen.
BoxX='' BoxY='' BoxWidth='' BoxHeight=''
WaitForBox()
{
    local kind=$1 box
    WaitUntil $AnswerBound "a $kind box" OtherWindowOpen
    box=$(OtherWindows | head -n 1)
    read -r BoxX BoxY BoxWidth BoxHeight <<<"$(WindowBox "$box")"
    local shot
    shot=$WorkDir/box-$(Now).png
    WaitUntil $AnswerBound "the $kind box to be drawn" BoxDrawn "$shot"
    local red
    red=$(/usr/bin/convert "$shot" -fx 'r > 0.7 && g < 0.35 && b < 0.35' \
        -format '%[fx:round(mean * w * h)]' info:)
    if [[ $kind == error ]]; then
        ((red > 20)) || Fail "expected an error box, got one without the error icon: $shot"
    else
        ((red <= 20)) || Fail "expected a message, got an error box: $shot"
    fi
}

# BoxDrawn SHOT: a screenshot of the box shows its OK button's frame, that is more than one colour
# in its bottom half; a box just mapped is still blank.
BoxDrawn()
{
    /usr/bin/import -window root -crop "${BoxWidth}x${BoxHeight}+$BoxX+$BoxY" +repage "$1"
    (($(/usr/bin/convert "$1" -gravity south -crop 100%x50%+0+0 +repage -format '%k' info:) > 1))
}

CloseBox()
{
    xdotool key Return
    WaitUntil $AnswerBound "the box to close" NoOtherWindow
}

AnswerBox()
{
    WaitForBox "$1"
    CloseBox
}

# SaveTo FILE: "Сохранить игру" through the menu; its confirmation is answered, and the written
# Save.txt is copied to FILE.
SaveTo()
{
    rm -f "$GameDir/Save.txt"
    ChooseItem Save
    AnswerBox message
    [[ -f $GameDir/Save.txt ]] || Fail "the game confirmed a save but wrote no Save.txt"
    cp "$GameDir/Save.txt" "$1"
}

# LoadGame: "Загрузить игру" through the menu, reading the Save.txt in the game's folder.
LoadGame()
{
    ChooseItem Load
    AnswerBox message
}
