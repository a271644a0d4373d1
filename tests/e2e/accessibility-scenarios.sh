# Scenarios of the game as a screen reader meets it: the real program on its private X server,
# with a D-Bus session and an accessibility bus of the scenario's own, read and pressed through
# AT-SPI (atspi.py) as a screen reader reads and presses it.
#
# Sourced by run-scenario.sh. Everything the buses and their clients write (a home, settings,
# caches) stays in the scenario's folder; their sockets lie in its runtime folder.

# The bus launcher of the accessibility bus, where Debian's at-spi2-core puts it.
readonly BusLauncher=/usr/libexec/at-spi-bus-launcher
SessionBus=''

# StartAccessibilityBus [screen-reader]: the session bus and the accessibility bus, and the game
# told to appear on it at once, as it does by itself once a screen reader has set
# org.a11y.Status.ScreenReaderEnabled: with "screen-reader" the screen reader is to set it.
StartAccessibilityBus()
{
    NeedTool dbus-daemon dbus-daemon
    [[ -x $BusLauncher ]] || Skip "$BusLauncher is missing: install the Debian package at-spi2-core"
    /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
        Skip "AT-SPI for Python is missing: install the Debian packages python3-gi and gir1.2-atspi-2.0"
    mkdir -p "$WorkDir/home"
    export HOME=$WorkDir/home XDG_CONFIG_HOME=$WorkDir/home/config XDG_CACHE_HOME=$WorkDir/home/cache
    export XDG_DATA_HOME=$WorkDir/home/data XDG_RUNTIME_DIR=$RuntimeDir GSETTINGS_BACKEND=memory
    SessionBus=unix:path=$RuntimeDir/session-bus
    dbus-daemon --session --nofork --nopidfile --address="$SessionBus" >"$WorkDir/session-bus.log" 2>&1 &
    HelperPids="$! $HelperPids"
    Started "$!"
    export DBUS_SESSION_BUS_ADDRESS=$SessionBus
    WaitUntil $StartBound "the session bus" [ -S "$RuntimeDir/session-bus" ]
    "$BusLauncher" --launch-immediately >"$WorkDir/accessibility-bus.log" 2>&1 &
    HelperPids="$! $HelperPids"
    Started "$!"
    WaitUntil $StartBound "the accessibility bus" AccessibilityBusUp
    GameEnvironment+=("DBUS_SESSION_BUS_ADDRESS=$SessionBus" "HOME=$HOME")
    [[ ${1:-} == screen-reader ]] || GameEnvironment+=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
}

AccessibilityBusUp()
{
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1
}

# Atspi COMMAND [ARGS]: atspi.py's answer; status 3 while the game has no board on the bus.
Atspi()
{
    timeout $((AnswerBound / 1000)) /usr/bin/python3 "$ROVELLA_SOURCE_DIR/tests/e2e/atspi.py" "$@"
}

BoardOnBus() { Atspi cells >/dev/null 2>&1; }
NoticeIs() { [[ $(Atspi notice 2>/dev/null) == "$1" ]]; }
SelectedIs() { [[ $(Atspi selected 2>/dev/null) == "$1" ]]; }

# StartReadableWith BOARD_FUNCTION: the board loaded, and its table on the accessibility bus.
StartReadableWith()
{
    StartAccessibilityBus
    StartWith "$1"
    WaitUntil $StartBound "the board on the accessibility bus" BoardOnBus
}

# PressCell COL ROW: the cell's "press" action, as a screen reader gives it.
PressCell()
{
    Atspi press "$1" "$2" || Fail "the cell ($1,$2) could not be pressed"
}

# ExpectNotice TEXT: the notification comes to say TEXT.
ExpectNotice()
{
    local deadline=$(($(Now) + AnswerBound))
    until NoticeIs "$1"; do
        (($(Now) < deadline)) || Fail "the notification says «$(Atspi notice)», not «$1»"
        sleep 0.05
    done
}

accessibleCellsReadBackTheLoadedGame()
{
    StartReadableWith PocketBoard
    CellNames "$WorkDir/prepared.txt" >"$WorkDir/expected-cells.txt"
    Atspi cells >"$WorkDir/cells.txt" || Fail "the cells could not be read"
    diff "$WorkDir/expected-cells.txt" "$WorkDir/cells.txt" >&2 ||
        Fail "the cells' names are not those of the loaded board"
    [[ $(Atspi status) == $'Уничтожено линий: 1\nОчки: 9' ]] ||
        Fail "the status bar reads «$(Atspi status)»"
    [[ -z $(Atspi selected) ]] || Fail "a cell is selected before any press"
}

# A press on a ball selects it, a press on a free cell sends it there: the whole turn, told in one
# announcement, and the save holds what the mouse would have left.
pressesPlayTheTurnAndItsRunIsAnnounced()
{
    StartReadableWith RunBoard
    PressCell 3 7
    ExpectNotice "Выбран синий шар, ряд 8, столбец 4."
    WaitUntil $AnswerBound "the pressed ball's selected state" SelectedIs "3 7"
    PressCell 3 4
    ExpectNotice "Ход: синий шар из ряда 8, столбца 4 в ряд 5, столбец 4. Убрана линия: 4 синих шара от ряда 5, столбца 1 до ряда 5, столбца 4, 4 очка. Уничтожено линий: 3. Очки: 14."
    [[ -z $(Atspi selected) ]] || Fail "the selection outlived the turn"
    RunBoardAfterMove "$WorkDir/expected.txt"
    SaveTo "$WorkDir/after.txt"
    ExpectSameBytes "$WorkDir/expected.txt" "$WorkDir/after.txt"
    [[ $(Atspi cells | sed -n 32p) == "ряд 4, столбец 5: пусто" ]] || Fail "a name lags the board"
}

# The selection is the cell's state and the screen reader's speech, never a pixel.
selectionByPressChangesNoPixel()
{
    StartReadableWith PocketBoard
    ShootWindow "$WorkDir/before.png"
    PressCell 0 0
    ExpectNotice "Выбран красный шар, ряд 1, столбец 1."
    WaitUntil $AnswerBound "the pressed ball's selected state" SelectedIs "0 0"
    ShootWindow "$WorkDir/after.png"
    [[ $(Differs "$WorkDir/before.png" "$WorkDir/after.png") == 0 ]] ||
        Fail "the selection changed the window's pixels (pictures kept: $WorkDir/before.png, $WorkDir/after.png)"
}

pressOutOfReachIsAnnouncedAndMovesNothing()
{
    StartReadableWith PocketBoard
    PressCell 0 0
    ExpectNotice "Выбран красный шар, ряд 1, столбец 1."
    PressCell 5 5
    ExpectNotice "Пути нет: из ряда 1, столбца 1 в ряд 6, столбец 6. Выбор снят."
    SaveTo "$WorkDir/after.txt"
    ExpectSameBytes "$WorkDir/prepared.txt" "$WorkDir/after.txt"
}

# StartOrca: Orca on the scenario's buses, speaking through a speech-dispatcher of its own whose
# one voice writes each text it is given as a line of Spoken (and plays nothing: the null audio
# output of libao). Ready once Orca has said that it runs.
Spoken=''
StartOrca()
{
    NeedTool orca orca
    NeedTool speech-dispatcher speech-dispatcher
    [[ -x /usr/lib/speech-dispatcher-modules/sd_generic ]] ||
        Skip "speech-dispatcher's generic module is missing: install the Debian package speech-dispatcher"
    local speech=$WorkDir/speech
    Spoken=$WorkDir/spoken.txt
    mkdir -p "$speech/modules" "$speech/log"
    : >"$Spoken"
    echo "default_driver=null" >"$HOME/.libao"
    cat >"$speech/speechd.conf" <<CONF
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
AudioOutputMethod "libao"
LogDir "$speech/log"
CONF
    cat >"$speech/modules/file.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' >> '$Spoken'"
GenericDefaultCharset "utf-8"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "ru" "ru" "utf-8"
AddVoice "en" "MALE1" "en"
AddVoice "ru" "MALE1" "ru"
CONF
    speech-dispatcher --run-single --timeout 0 --config-dir "$speech" \
        --socket-path "$RuntimeDir/speech" --pid-file "$RuntimeDir/speech.pid" \
        --log-dir "$speech/log" >"$speech/daemon.log" 2>&1 </dev/null &
    HelperPids="$! $HelperPids"
    Started "$!"
    export SPEECHD_ADDRESS=unix_socket:$RuntimeDir/speech
    WaitUntil $StartBound "speech-dispatcher's socket" [ -S "$RuntimeDir/speech" ]
    orca --replace >"$WorkDir/orca.log" 2>&1 </dev/null &
    HelperPids="$! $HelperPids"
    Started "$!"
    WaitUntil $StartBound "Orca to speak" [ -s "$Spoken" ]
}

Said() { grep -qF -- "$1" "$Spoken"; }

# SaidWithin MILLISECONDS TEXT: Orca says TEXT within the time, or the call fails.
SaidWithin()
{
    local deadline=$(($(Now) + $1))
    until Said "$2"; do
        (($(Now) < deadline)) || return 1
        sleep 0.05
    done
}

# ExpectSaid TEXT: Orca comes to say TEXT.
ExpectSaid()
{
    local deadline=$(($(Now) + AnswerBound))
    until Said "$1"; do
        (($(Now) < deadline)) || Fail "Orca did not say «$1»; it said: $(cat "$Spoken")"
        sleep 0.05
    done
}

# Orca itself: it turns the game's accessibility on, reads a row of cells in flat review (the
# keypad's 8 says the current line; 9 goes on to the next) and speaks the turn's outcome, which
# reaches it through the notification wherever its focus is.
orcaSpeaksACellAndTheTurnsOutcome()
{
    StartAccessibilityBus screen-reader
    StartWindowManager
    StartOrca
    StartWith PocketBoard
    WaitUntil $StartBound "Orca to turn the game's accessibility on" BoardOnBus
    local first="ряд 1, столбец 1: красный шар" tries=0
    xdotool key --window "$MainWindow" KP_8
    # Orca's flat review begins at the line of its focus, which may be another line of the window.
    until SaidWithin 2000 "$first"; do
        ((tries++ < 12)) || Fail "flat review never said «$first»; Orca said: $(cat "$Spoken")"
        xdotool key --window "$MainWindow" KP_9
    done
    PressCell 0 0
    ExpectSaid "Выбран красный шар, ряд 1, столбец 1."
    PressCell 1 0
    ExpectSaid "Ход: красный шар из ряда 1, столбца 1 в ряд 1, столбец 2."
}
