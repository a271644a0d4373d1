#!/usr/bin/env bash
# Makes the Wine prefix that the end-to-end scenarios of the Windows program run in, once: a new
# prefix takes several seconds, and the scenarios share it one at a time. Usage: wine-prefix.sh DIR
#
# Wine's X driver then draws the windows' frames and captions itself, as no window manager runs
# under the test's X server; otherwise it would wait for one at every window it hides.
set -euo pipefail
prefix=${1:?usage: wine-prefix.sh DIR}
export WINEPREFIX=$prefix WINEDEBUG=-all
if [[ ! -f $prefix/.made ]]; then
    rm -rf "$prefix"
    mkdir -p "$prefix"
    # No display: the prefix is made without any window.
    env -u DISPLAY -u WAYLAND_DISPLAY wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$prefix/.made"
fi
