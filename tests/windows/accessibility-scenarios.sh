#!/usr/bin/env bash
# The Windows program under Wine as a screen reader meets it through MSAA: read, pressed and heard
# from a process of its own (msaa_reader), as NVDA, Narrator or JAWS read it:
# accessibility-scenarios.sh SCENARIO. The outcome of a turn is also read from the save file the
# game writes through its own menu, and the screen from screenshots.
#
# The environment is that of the end-to-end scenarios under Wine (ROVELLA, ROVELLA_SOURCE_DIR,
# ROVELLA_WINE, WINEPREFIX, E2E_WORK_ROOT), and MSAA_READER, the reader; CTest sets it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/harness.sh
source "$here/../e2e/harness.sh"
# shellcheck source=tests/e2e/screen.sh
source "$here/../e2e/screen.sh"
# shellcheck source=tests/e2e/boards.sh
source "$here/../e2e/boards.sh"
# shellcheck source=tests/e2e/play-scenarios.sh
source "$here/../e2e/play-scenarios.sh"

: "${MSAA_READER:?the MSAA reader}"
readonly WineRun=$ROVELLA_SOURCE_DIR/cmake/windows/wine-run
Events='' WatcherPid=''

# Msaa COMMAND [ARGS]: the reader's answer (see MsaaReader.cpp); status 3 while the game has no
# board's table. Wine's failure to start the reader is tried again by wine-run, never its own.
Msaa()
{
    timeout $((WineBound / 1000)) "$WineRun" "$WINEPREFIX" "$MSAA_READER" "$@"
}

BoardReadable() { Msaa table >/dev/null 2>&1; }
SelectedIs() { [[ $(Msaa selected 2>/dev/null) == "$1" ]]; }
# SameWindow: the window shows what before.png holds, pixel for pixel.
SameWindow()
{
    ShootWindow "$WorkDir/after.png" &&
        [[ $(Differs "$WorkDir/before.png" "$WorkDir/after.png") == 0 ]]
}
BoxReadable() { Msaa box >"$WorkDir/box.txt" 2>"$WorkDir/box.log"; }

# StartReadableWith BOARD_FUNCTION: the board loaded, its table read, and a watcher of the game's
# events listening (Events, a line each).
StartReadableWith()
{
    StartWith "$1"
    WaitUntil $WineBound "the board's table through MSAA" BoardReadable
    Events=$WorkDir/events.txt
    # It runs until the clean-up ends it, outside the bound of a single answer.
    "$WineRun" "$WINEPREFIX" "$MSAA_READER" watch "Z:$Events" >"$WorkDir/watcher.log" 2>&1 &
    WatcherPid=$!
    Started "$WatcherPid"
    HelperPids="$WatcherPid $HelperPids"
    WaitUntil $WineBound "the watcher of the game's events" grep -sqx ready "$Events"
}

# PressCell COL ROW: the cell's default action, as a screen reader gives it.
PressCell()
{
    Msaa press "$1" "$2" || Fail "the cell ($1,$2) could not be pressed"
}

# ExpectAlert TEXT: the alert's event comes, the alert's name TEXT when it came; and the alert
# still says it.
ExpectAlert()
{
    WaitUntil $AnswerBound "the alert «$1» (the events so far: $(tr '\n' '|' <"$Events"))" \
        grep -sqxF "alert $1" "$Events"
    [[ $(Msaa alert) == "$1" ]] || Fail "the alert says «$(Msaa alert)», not «$1»"
}

# ExpectEvents LINE...: the events since the last call are these, in any order (each once).
EventsSeen=0
ExpectEvents()
{
    local seen expected
    seen=$(tail -n +$((EventsSeen + 2)) "$Events" | sort)
    expected=$(printf '%s\n' "$@" | sort)
    [[ $seen == "$expected" ]] ||
        Fail "the events were «$(tr '\n' '|' <<<"$seen")», not «$(tr '\n' '|' <<<"$expected")»"
    EventsSeen=$(($(wc -l <"$Events") - 1))
}

# ExpectCellsOverTheDrawnOnes: corner and inner cells lie exactly on the cells drawn at the
# screen's scale, a hit test at their centre and at their last pixel finds them, and one on the
# status bar finds the bar's window.
ExpectCellsOverTheDrawnOnes()
{
    local cell col row side=$((CellSize * Scale)) point found
    for cell in "0 0" "8 8" "4 3" "0 8"; do
        read -r col row <<<"$cell"
        local left=$((OriginX + col * side)) top=$((OriginY + row * side))
        found=$(Msaa locate "$col" "$row")
        [[ $found == "$left $top $side $side" ]] ||
            Fail "cell ($col,$row) lies at «$found», not «$left $top $side $side»"
        for point in "$((left + side / 2)) $((top + side / 2))" "$((left + side - 1)) $((top + side - 1))"; do
            # shellcheck disable=SC2086 # the point is two numbers
            found=$(Msaa hit $point)
            [[ $found == "cell $col $row" ]] || Fail "the hit test at $point gives «$found», not cell ($col,$row)"
        done
    done
    found=$(Msaa hit $((OriginX + 10 * Scale)) $((OriginY + 280 * Scale)))
    [[ $found == "window statusbar" ]] || Fail "the hit test on the status bar gives «$found»"
    found=$(Msaa hit $((OriginX - 50)) $((OriginY - 50)))
    [[ $found == none ]] || Fail "the hit test outside the window gives «$found»"
}

# UI Automation's notification goes out beside the alert's event where the system has it.
SayAutomation()
{
    if [[ $(Msaa automation) == absent ]]; then
        echo "UI Automation's notification is absent here (Wine 8 has none):" \
            "the announcement is heard through the alert's event alone"
    else
        echo "UI Automation's notification is present: the game raises it beside the alert's" \
            "event (not read by this scenario)"
    fi
}

# The table, its 81 cells named as the loaded board, each exactly over its drawn cell; the status
# bar and the boxes are the system's own controls, named by their texts.
msaaCellsReadBackTheLoadedGame()
{
    StartWith PocketBoard
    WaitUntil $WineBound "the board's table through MSAA" BoardReadable
    [[ $(Msaa table) == $'table 83 Игровое поле\ncell\nalert' ]] ||
        Fail "the client area reads «$(Msaa table | tr '\n' '|')»"
    CellNames "$WorkDir/prepared.txt" >"$WorkDir/expected-cells.txt"
    Msaa cells >"$WorkDir/cells.txt" || Fail "the cells could not be read"
    diff "$WorkDir/expected-cells.txt" "$WorkDir/cells.txt" >&2 ||
        Fail "the cells' names are not those of the loaded board"
    [[ -z $(Msaa selected) ]] || Fail "a cell is selected before any press"

    ExpectCellsOverTheDrawnOnes
    # Wine's object of a status bar names it by its first part; Windows' own gives each part.
    local status
    status=$(Msaa status) || Fail "the status bar could not be read"
    [[ $status == *"Уничтожено линий: 1"* ]] || Fail "the status bar reads «$status»"
    echo "the status bar as MSAA reads it here: $(tr '\n' '|' <<<"$status")"

    ChooseItem Save
    WaitForBox message
    WaitUntil $AnswerBound "the box through MSAA" BoxReadable
    grep -qxF 'Игра сохранена' "$WorkDir/box.txt" ||
        Fail "the box reads «$(tr '\n' '|' <"$WorkDir/box.txt")»"
    echo "the save's box as MSAA reads it: $(tr '\n' '|' <"$WorkDir/box.txt")"
    CloseBox
    SayAutomation
}

# A press on a ball selects it, a press on a free cell sends it there: the whole turn, told in one
# alert, the names of the cells that changed once each, and the save holds what the mouse would
# have left.
msaaPressesPlayTheTurnAndItsRunIsAnnounced()
{
    StartReadableWith RunBoard
    PressCell 3 7
    ExpectAlert "Выбран синий шар, ряд 8, столбец 4."
    ExpectEvents "select 3 7" "alert Выбран синий шар, ряд 8, столбец 4."
    [[ $(Msaa selected) == "3 7" ]] || Fail "the pressed ball is not in the selected state"
    PressCell 3 4
    local told="Ход: синий шар из ряда 8, столбца 4 в ряд 5, столбец 4. Убрана линия: 4 синих шара от ряда 5, столбца 1 до ряда 5, столбца 4, 4 очка. Уничтожено линий: 3. Очки: 14."
    ExpectAlert "$told"
    ExpectEvents "unselect 3 7" "name 3 7" "name 0 4" "name 1 4" "name 2 4" "alert $told"
    [[ -z $(Msaa selected) ]] || Fail "the selection outlived the turn"
    RunBoardAfterMove "$WorkDir/expected.txt"
    SaveTo "$WorkDir/after.txt"
    ExpectSameBytes "$WorkDir/expected.txt" "$WorkDir/after.txt"
    [[ $(Msaa cells | sed -n 32p) == "ряд 4, столбец 5: пусто" ]] || Fail "a name lags the board"
    SayAutomation
}

# The selection is the cell's state and the screen reader's speech, never a pixel; a release out
# of reach is told and moves nothing; under a modal box a press is dropped, as a click is.
msaaSelectionChangesNoPixelAndNoRouteIsAnnounced()
{
    StartReadableWith PocketBoard
    ShootWindow "$WorkDir/before.png"
    PressCell 0 0
    ExpectAlert "Выбран красный шар, ряд 1, столбец 1."
    WaitUntil $AnswerBound "the pressed ball's selected state" SelectedIs "0 0"
    StillAfter 1000 SameWindow || Fail "the selection changed the window's pixels" \
        "(pictures kept: $WorkDir/before.png, $WorkDir/after.png)"
    PressCell 5 5
    ExpectAlert "Пути нет: из ряда 1, столбца 1 в ряд 6, столбец 6. Выбор снят."
    ExpectEvents "select 0 0" "alert Выбран красный шар, ряд 1, столбец 1." "unselect 0 0" \
        "alert Пути нет: из ряда 1, столбца 1 в ряд 6, столбец 6. Выбор снят."

    ChooseItem Save
    WaitForBox message
    PressCell 4 3
    StillAfter 1000 SelectedIs "" || Fail "a press under the box selected a ball"
    CloseBox
    cp "$GameDir/Save.txt" "$WorkDir/after.txt"
    ExpectSameBytes "$WorkDir/prepared.txt" "$WorkDir/after.txt"
    ExpectEvents
}

# At twice the size (192 dots per inch) the cells lie on the cells drawn twice as large, and a
# press reaches the ball at the cell's centre.
msaaCellsAndPressesFollowTheScreensScale()
{
    Scale=2
    StartGame
    WaitUntil $WineBound "the board's table through MSAA" BoardReadable
    ExpectCellsOverTheDrawnOnes
    local ball col row
    ball=$(Msaa cells | grep -n 'шар$' | head -n 1) || Fail "the new game's board has no ball"
    col=$(((${ball%%:*} - 1) % BoardCells)) row=$(((${ball%%:*} - 1) / BoardCells))
    PressCell "$col" "$row"
    WaitUntil $AnswerBound "the pressed ball ($col,$row) to be selected" SelectedIs "$col $row"
}

Scenario=${1:?usage: accessibility-scenarios.sh SCENARIO}
[[ $(type -t "$Scenario") == function && $Scenario == msaa* ]] || Fail "no scenario named $Scenario"
: "${ROVELLA:?the built program}" "${ROVELLA_SOURCE_DIR:?the source tree}" "${ROVELLA_WINE:?Wine}"
NeedTools
[[ -f $MSAA_READER ]] || Fail "the reader is not built: $MSAA_READER"

: "${E2E_WORK_ROOT:=${TMPDIR:-/tmp}}"
MakeWorkDir "$Scenario"
trap CleanUp EXIT
StartXServer
"$Scenario"
echo "passed: $Scenario"
