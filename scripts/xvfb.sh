# A private X server for the windows of a script or of a test's harness, the one starter of them
# all: StartXvfb FOLDER starts Xvfb on a display that it picks itself, waits until it takes
# connections, exports DISPLAY and sets XvfbPid; it says why and fails when the server does not
# come up within StartBound (tests/support/bounds.sh). The display number and the server's log
# are written into FOLDER. The caller stops the server.
#
# shellcheck shell=bash
# shellcheck source=tests/support/bounds.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/bounds.sh"

XvfbPid=''
StartXvfb()
{
    local folder=$1 deadline
    : >"$folder/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$folder/display" \
        >"$folder/xvfb.log" 2>&1 </dev/null &
    XvfbPid=$!
    deadline=$(($(date +%s%N) / 1000000 + StartBound))
    # Xvfb writes the number once it takes connections.
    until grep -q '^[0-9]' "$folder/display"; do
        if ! kill -0 "$XvfbPid" 2>/dev/null || (($(date +%s%N) / 1000000 > deadline)); then
            echo "Xvfb did not start:" >&2
            cat "$folder/xvfb.log" >&2
            return 1
        fi
        sleep 0.05
    done
    DISPLAY=:$(head -n 1 "$folder/display")
    export DISPLAY
}
