#!/usr/bin/env bash
# Takes the README's pictures of the window right after start, under Xvfb: at scale 1 and at
# QT_SCALE_FACTOR=2. take-screenshots.sh BUILT_ROVELLA [FOLDER, by default docs/ of the tree]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
ROVELLA=$(realpath "${1:?usage: take-screenshots.sh BUILT_ROVELLA [FOLDER]}")
ROVELLA_SOURCE_DIR=$(cd "$here/../.." && pwd)
# shellcheck source=tests/e2e/harness.sh
source "$here/harness.sh"
# shellcheck source=tests/e2e/screen.sh
source "$here/screen.sh"
folder=$(realpath "${2:-$ROVELLA_SOURCE_DIR/docs}")
NeedTools

WorkDir=$(mktemp -d "${TMPDIR:-/tmp}/rovella-screenshots.XXXXXX")
trap CleanUp EXIT
MakeRuntimeDir
KeepHomeInScenario
StartXServer

# TakeAt SCALE FILE
TakeAt()
{
    Scale=$1
    StartGame
    WaitUntil $AnswerBound "the first balls to be drawn" ScreenHasBalls 3
    ShootWindow "$2"
    kill "$GamePid"
    WaitUntil $AnswerBound "the game to end" GameEnded
    wait "$GamePid" || true
    rm -rf "$GameDir" "$WorkDir/bare.png"
}

TakeAt 1 "$folder/screenshot.png"
TakeAt 2 "$folder/screenshot-2x.png"
echo "written: $folder/screenshot.png, $folder/screenshot-2x.png"
