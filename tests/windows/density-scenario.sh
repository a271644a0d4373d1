#!/usr/bin/env bash
# The Windows program under Wine at the screen densities of 100, 125, 150 and 200 %: the board and
# its balls drawn by whole pixels at the whole step of each (sharp, pixel for pixel the pictures),
# and the status bar's text at the true density, so in the same proportion to the menu's text at
# every one. Screenshots of each are kept in E2E_WORK_ROOT as density-DPI.png.
#
# The environment is that of the end-to-end scenarios under Wine (ROVELLA, ROVELLA_SOURCE_DIR,
# ROVELLA_WINE, WINEPREFIX, E2E_WORK_ROOT); CTest sets it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/harness.sh
source "$here/../e2e/harness.sh"
# shellcheck source=tests/e2e/screen.sh
source "$here/../e2e/screen.sh"

: "${ROVELLA:?the built program}" "${ROVELLA_SOURCE_DIR:?the source tree}" "${ROVELLA_WINE:?Wine}"
NeedTools

# InkWidth FILE WIDTH HEIGHT X Y: the width of the dark pixels (text) within the rectangle, from
# the first letter's left to the last one's right: many pixels, so a measure finer than the
# letters' height.
InkWidth()
{
    /usr/bin/convert "$1" -crop "$2x$3+$4+$5" +repage -colorspace Gray -threshold 35% \
        -bordercolor white -border 1 -trim -format '%w' info:
}

: "${E2E_WORK_ROOT:=${TMPDIR:-/tmp}}"
MakeWorkDir density
trap CleanUp EXIT
StartXServer

declare -A Proportion
for Dpi in 96 120 144 192; do
    # 144 (150 %) and more draw at twice the size.
    Scale=$(((Dpi + 48) / 96))
    StartGame
    SaveTo "$WorkDir/start-$Dpi.txt"
    ExpectScreenShowsBoard "$WorkDir/start-$Dpi.txt"
    shot=$E2E_WORK_ROOT/density-$Dpi.png
    ShootWindow "$shot"
    # The menu bar's text ("Игра  Помощь") and the status bar's ("Уничтожено линий: 0"), each in
    # its bar, the status bar's first panel (180 pixels wide) alone.
    menu=$(InkWidth "$shot" $((ClientWidth * Scale)) "$MenuBarHeight" 0 0)
    status=$(InkWidth "$shot" $((176 * Scale)) $((20 * Scale)) 0 $((MenuBarHeight + 270 * Scale)))
    ((menu > 0 && status > 0)) || Fail "no text found at $Dpi dpi: menu $menu px, status $status px ($shot)"
    Proportion[$Dpi]=$((100 * status / menu))
    echo "$Dpi dpi: scale $Scale, menu text $menu px wide, status text $status px (${Proportion[$Dpi]} %)"
    ChooseItem Exit
    WaitUntil $StartBound "the game to end after \"Выход\"" GameEnded
    GamePid=''
done

# Texts scaled by whole steps would be 20 % too small at 120 dpi and 33 % too large at 144.
for Dpi in 120 144 192; do
    difference=$((100 * (Proportion[$Dpi] - Proportion[96]) / Proportion[96]))
    ((difference * difference <= 10 * 10)) ||
        Fail "at $Dpi dpi the status text is ${Proportion[$Dpi]} % of the menu's, at 96 dpi ${Proportion[96]} %"
done
echo "passed: the board sharp and the texts in proportion at 96, 120, 144 and 192 dpi"
