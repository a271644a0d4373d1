# The package installed on this machine with apt-get, started by a player with a fresh home, and
# removed again. Sourced by run-check.sh.
#
# It changes the system, so it runs only as root, and it never leaves the package behind: a copy
# installed before it is removed first, and whatever happens, the package is removed at the end.
# It is the one test that touches the machine outside its own folder, and does so on purpose: the
# package's files under /usr, dpkg's database and /run/lock/rovella-package-test; the player's
# home is a folder of its own in /tmp. Every other test writes only in folders it made itself
# (beside what the X and Wine servers that some start keep where they always do: their sockets
# and locks in /tmp, Wine's server folders in the temporary folder).
#
# shellcheck shell=bash
# shellcheck disable=SC2154 # Deb, PACKAGE_WORK and the helpers are run-check.sh's

# How long the test waits for another run of it to be done with the package.
readonly SystemLockBound=$((8 * StartBound))
readonly Player=65534 # nobody: a user with no home of its own and no write access to /usr

# Waits for the dpkg lock rather than failing when another apt-get holds it.
Apt() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q "$@"; }

# dpkg's state of the package: installed, not-installed, config-files, half-installed, ...
PackageState()
{
    dpkg-query -W -f='${db:Status-Status}' rovella 2>/dev/null || echo not-installed
}

RemovePackage()
{
    [[ $(PackageState) == not-installed ]] && return 0
    Apt remove rovella >/dev/null 2>&1 || dpkg --purge --force-remove-reinstreq rovella >/dev/null
}

Milliseconds() { echo $(($(date +%s%N) / 1000000)); }

GamePid='' PlayerHome=''
CleanUpSystem()
{
    # Only the game itself: once it has ended, its number may be another process's.
    [[ -n $GamePid && $(readlink "/proc/$GamePid/exe") == /usr/libexec/rovella/rovella ]] &&
        kill -KILL "$GamePid" 2>/dev/null
    [[ -n $PlayerHome ]] && rm -rf "$PlayerHome"
    RemovePackage || echo "could not remove the package rovella; remove it by hand" >&2
}

# GameRunsFor HOME: success when the installed program runs as GamePid in the player's folder
# below HOME, with the seven pictures there.
GameRunsFor()
{
    local folder=$1/.local/share/rovella colour
    [[ $(readlink "/proc/$GamePid/exe") == /usr/libexec/rovella/rovella ]] || return 1
    [[ $(readlink "/proc/$GamePid/cwd") == "$folder" ]] || return 1
    for colour in 1 2 3 4 5 6 7; do
        [[ -f $folder/Bitmaps/$colour.bmp ]] || return 1
    done
}

installsStartsForAFreshPlayerAndRemovesCleanly()
{
    if [[ $(id -u) -ne 0 ]]; then
        echo "skipped: installs the package system-wide, which only root may do"
        exit 77
    fi
    NeedTool apt-get apt
    NeedTool setpriv util-linux
    NeedTool flock util-linux
    # The package is the machine's: two runs of this test at once (two clones, two builds) would
    # remove it under each other. Each holds the machine's lock until its package is removed.
    exec 8>/run/lock/rovella-package-test
    flock -w $((SystemLockBound / 1000)) 8 ||
        Fail "another run of this test held /run/lock/rovella-package-test for $((SystemLockBound / 1000)) s"
    trap CleanUpSystem EXIT
    if [[ $(PackageState) != not-installed ]]; then
        echo "rovella was installed ($(PackageState)); it is removed first, and not put back"
        RemovePackage
    fi

    local log=$PACKAGE_WORK/apt.log owned path left
    Apt install --no-install-recommends "$Deb" >"$log" 2>&1 ||
        Fail "apt-get install failed:"$'\n'"$(cat "$log")"
    [[ $(PackageState) == installed ]] || Fail "not installed after apt-get install"
    mapfile -t owned < <(dpkg-query -L rovella)
    [[ -x /usr/games/rovella ]] || Fail "no launcher in /usr/games"

    # A player who has never played: a home with nothing of the game, not root, the PATH and the
    # runtime folder a Debian login gives (this one in the home: Qt would make /tmp/runtime-nobody
    # and leave it). The home is in /tmp, where he may reach it, whatever folder TMPDIR names.
    PlayerHome=$(mktemp -d /tmp/rovella-player.XXXXXX)
    mkdir -m 700 "$PlayerHome/runtime"
    chown -R "$Player:$Player" "$PlayerHome"
    setpriv --reuid="$Player" --regid="$Player" --clear-groups \
        env -i HOME="$PlayerHome" PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games \
        XDG_RUNTIME_DIR="$PlayerHome/runtime" QT_QPA_PLATFORM=offscreen \
        rovella >"$PACKAGE_WORK/game.log" 2>&1 &
    GamePid=$!
    local deadline=$(($(Milliseconds) + StartBound))
    until GameRunsFor "$PlayerHome"; do
        kill -0 "$GamePid" 2>/dev/null ||
            Fail "the game ended early; its output:"$'\n'"$(cat "$PACKAGE_WORK/game.log")"
        (($(Milliseconds) < deadline)) ||
            Fail "the game did not start in the player's folder; its output:"$'\n'"$(cat "$PACKAGE_WORK/game.log")"
        sleep 0.1
    done
    # Started, it stays: a second of looking finds it running there all along.
    local until=$(($(Milliseconds) + 1000))
    while (($(Milliseconds) < until)); do
        GameRunsFor "$PlayerHome" ||
            Fail "the game did not keep running; its output:"$'\n'"$(cat "$PACKAGE_WORK/game.log")"
        sleep 0.1
    done
    kill -KILL "$GamePid"
    wait "$GamePid" 2>/dev/null || true
    GamePid=''

    Apt remove rovella >"$log" 2>&1 || Fail "apt-get remove failed:"$'\n'"$(cat "$log")"
    [[ $(PackageState) == not-installed ]] || Fail "still $(PackageState) after apt-get remove"
    # What the package brought is gone, but for folders that other packages still hold.
    for path in "${owned[@]}"; do
        [[ -e $path || -L $path ]] || continue
        [[ -d $path && ! -L $path ]] && dpkg-query -S "$path" >/dev/null 2>&1 && continue
        Fail "apt-get remove left $path"
    done
    left=$(find /usr -path /usr/local -prune -o -name '*rovella*' -print)
    ExpectNoOutput "left under /usr after apt-get remove" "$left"
}
