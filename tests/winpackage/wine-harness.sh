# The Windows packages' harness: a private X server and a fresh Wine prefix of the scenario's own,
# the game started the way Explorer and the Start menu start it, and its window found.
#
# Sourced by run-scenario.sh after the end-to-end harness and its screen reading (tests/e2e/),
# whose waits, menu driving, message boxes and board judging it shares; what differs under Wine
# is defined here again: the game's windows, how it starts, the tools it needs and the clean-up.
# Every Wine program runs within a bound (Within), and one that outlasts it fails the scenario
# with the name of what it was for.

WinePrefixReady=''
# Wine names every window of a program after its file.
GameClass=rovella.exe

NeedTools()
{
    NeedScreenTools
    local tool
    for tool in wine wineboot wineserver; do
        NeedTool $tool wine
    done
    NeedTool lnkinfo liblnk-utils
    NeedTool unzip unzip
    NeedTool iconv libc-bin
    NeedTool wrestool icoutils
    NeedTool timeout coreutils
    NeedTool makensis nsis
    [[ -f $ROVELLA_ZIP ]] || Fail "the zip is not made: $ROVELLA_ZIP"
    local setup
    for setup in "$ROVELLA_SETUP" "$ROVELLA_OLDER_SETUP" "$ROVELLA_NEWER_SETUP"; do
        [[ -f $setup ]] || Fail "the installer is not made: $setup"
    done
}

# Within MILLISECONDS WHAT COMMAND...: COMMAND's own status, when it ends within the bound; when
# it does not, it is ended and the scenario fails, naming WHAT. COMMAND stays in the scenario's
# process group, so that a signal to the group (the scenario's time limit) reaches it too.
Within()
{
    local limit=$1 what=$2 status=0
    shift 2
    timeout --foreground --kill-after=5 "$(((limit + 999) / 1000))" "$@" || status=$?
    ((status != 124 && status != 137)) || Fail "gave up after $limit ms waiting for: $what"
    return "$status"
}

# StartWinePrefix: an empty prefix in the scenario's folder, made as every prefix of the build
# is, by cmake/windows/wine-run (its tries within three times WineBound), which leaves Wine's
# windows unmanaged. With no window manager on the X server, Wine here draws every frame itself
# too (Decorated=N), caption and border. Wine's server keeps its socket in a folder of the
# temporary folder, in the scenario's short runtime folder, which the clean-up removes; the menu
# entries and icons that Wine makes of the installer's shortcuts go to the scenario's own home,
# not the desktop's.
StartWinePrefix()
{
    export WINEPREFIX=$WorkDir/prefix WINEDEBUG=-all
    MakeRuntimeDir
    KeepHomeInScenario
    WinePrefixReady=1
    Within $((3 * WineBound)) "a Wine prefix to be made in $WINEPREFIX" \
        "$ROVELLA_SOURCE_DIR/cmake/windows/wine-run" "$WINEPREFIX" ||
        Fail "no Wine prefix could be made in $WINEPREFIX"
    Within $WineBound "Wine to set the prefix's X11 driver option Decorated" \
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null ||
        Fail "could not set the prefix's X11 driver option Decorated"
}

# The trap: the prefix's processes end first, and its server, then the game, the installers and
# the X server as in any scenario. A failed scenario's folder is kept without the prefix's copy of
# Windows, which is most of it. Another signal meanwhile does not cut the clean-up short.
WineCleanUp()
{
    local status=$?
    trap '' TERM INT HUP
    # Every step runs, whatever fails before it.
    set +e
    if [[ -n $WinePrefixReady ]]; then
        EndWineServer "$AnswerBound" ||
            echo "(the prefix's Wine server did not end within $AnswerBound ms)" >&2
        ((status == 0)) || rm -rf "$WINEPREFIX/drive_c/windows"
    fi
    (exit "$status")
    CleanUp
}

# EndedBy SIGNAL: the trap of a signal that ends the scenario (its time limit, CTest's, or the
# caller's): says where the scenario was, then fails it, and the clean-up runs as on any failure.
EndedBy()
{
    local frame where=${FUNCNAME[1]}
    for ((frame = 2; frame < ${#FUNCNAME[@]}; frame++)); do
        where+=", called by ${FUNCNAME[frame]} at $(basename "${BASH_SOURCE[frame]}"):${BASH_LINENO[frame - 1]}"
    done
    echo "FAIL: ended by SIG$1 in $where" >&2
    exit $((128 + $(kill -l "$1")))
}

# WindowsVariable NAME: a variable of the prefix user's Windows environment (LOCALAPPDATA,
# APPDATA).
WindowsVariable()
{
    local value
    value=$(Within $WineBound "Wine to expand %$1%" wine cmd /c echo "%$1%") ||
        Fail "Wine could not expand %$1%"
    value=${value//$'\r'/}
    [[ $value != "%$1%" ]] || Fail "the prefix's user has no %$1%"
    echo "$value"
}

# UnixPath WINDOWS_PATH
UnixPath()
{
    local path
    path=$(Within $WineBound "Wine to name $1 in Unix's terms" wine winepath -u "$1") ||
        Fail "Wine could not name $1 in Unix's terms"
    echo "${path//$'\r'/}"
}

# StartGameIn FOLDER: rovella.exe of FOLDER started there, as Explorer starts a program that is
# double-clicked.
StartGameIn()
{
    GameDir=$1
    (cd "$GameDir" && exec wine rovella.exe) >"$WorkDir/game.log" 2>&1 </dev/null &
    GamePid=$!
    Started "$GamePid"
    FindMainWindow
}

# StartGameFromShortcut LNK: the game started through its shortcut by the system's shell, which
# takes the program and the working folder from the link. The shell gives no process to wait
# for: the game's own process is found through its window.
StartGameFromShortcut()
{
    (cd "$WorkDir" && Within $WineBound "the shell to start the shortcut $(basename "$1")" \
        wine start /unix "$1") >"$WorkDir/game.log" 2>&1 </dev/null ||
        Fail "the shell could not start the shortcut $1 (its output: $(tr '\n' ' ' <"$WorkDir/game.log"))"
    FindStartedGame
}

# FindStartedGame: the game that another program has started (the shell, the installer): its
# window, and its process through the window.
FindStartedGame()
{
    FindMainWindow
    GamePid=$(xdotool getwindowpid "$MainWindow") || Fail "the game's window names no process"
    Started "$GamePid"
}

# FindMainWindow: the window "Ровелла" and its client area. Wine draws the frame inside the X
# window: a border of one width on the left, the right and at the bottom, and above the client
# area the caption and the menu bar, of one height each in Wine's default metrics.
FindMainWindow()
{
    WaitUntil "$WineBound" "the window \"Ровелла\" to appear" MainWindowShown
    WaitUntil "$AnswerBound" "the window \"Ровелла\" to be viewable" WindowViewable "$MainWindow"
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$MainWindow")"
    local border=$(((WIDTH - ClientWidth) / 2))
    ((border > 0)) || Fail "the window is $WIDTH pixels wide: no frame around a $ClientWidth-pixel client"
    OriginX=$((X + border))
    OriginY=$((Y + HEIGHT - border - ClientHeight))
    MenuBarHeight=$(((OriginY - Y - border) / 2))
    ((MenuBarHeight > 0)) || Fail "the window has no room for a menu bar above its client area"
    WaitUntil "$AnswerBound" "the board to be painted" BoardPainted
}

# ExitGame: "Выход" through the menu; the program ends.
ExitGame()
{
    ChooseItem Exit
    WaitUntil $StartBound "the game to end after \"Выход\"" GameEnded
}

# ExpectPlayableBoard: the window shows the board with its three new balls, and the menu's save
# writes Save.txt into the game's folder (GameDir), holding the board that the screen shows.
ExpectPlayableBoard()
{
    WaitUntil $StartBound "the first three balls to be drawn" ScreenHasBalls 3
    SaveTo "$WorkDir/start.txt"
    [[ $(BallCount "$WorkDir/start.txt") == 3 ]] ||
        Fail "the saved board has $(BallCount "$WorkDir/start.txt") balls, not 3"
    ExpectScreenShowsBoard "$WorkDir/start.txt"
}
