# The package installed on this machine with apt-get, started by a player with a fresh home, and
# removed again. Sourced by run-check.sh.
#
# It changes the system, so it runs only as root, and it never leaves the package behind: whatever
# happens, the package it installed is removed at the end. A rovella already installed is a
# player's own: the test then skips, and leaves it as it is. The upgrade from the previous release
# runs the same way.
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

# TakeTheMachine: skips unless root and the tools are here, waits for the machine's lock, and
# skips where a rovella is installed already; from then on the package is removed at the end.
TakeTheMachine()
{
    if [[ $(id -u) -ne 0 ]]; then
        echo "skipped: installs the package system-wide, which only root may do"
        exit 77
    fi
    NeedTool apt-get apt
    NeedTool setpriv util-linux
    NeedTool flock util-linux
    # The package is the machine's: two runs of these tests at once (two clones, two builds)
    # would remove it under each other. Each holds the machine's lock until its package is removed.
    exec 8>/run/lock/rovella-package-test
    flock -w $((SystemLockBound / 1000)) 8 ||
        Fail "another run of this test held /run/lock/rovella-package-test for $((SystemLockBound / 1000)) s"
    if [[ $(PackageState) != not-installed ]]; then
        echo "skipped: rovella $(dpkg-query -W -f='${Version}' rovella 2>/dev/null) is installed ($(PackageState)) on this machine, a player's own, which this test would replace and remove; remove it to run the test"
        exit 77
    fi
    trap CleanUpSystem EXIT
}

# MakePlayer: a player who has never played: an empty home, not root. The home is in /tmp, where
# he may reach it, whatever folder TMPDIR names.
MakePlayer()
{
    PlayerHome=$(mktemp -d /tmp/rovella-player.XXXXXX)
    mkdir -m 700 "$PlayerHome/runtime"
    chown -R "$Player:$Player" "$PlayerHome"
}

# PlayOnce LOG: the player starts the installed game, with the PATH and the runtime folder a
# Debian login gives (this one in the home: Qt would make /tmp/runtime-nobody and leave it), and it
# runs in his folder for a second; then it is ended.
PlayOnce()
{
    local log=$1
    setpriv --reuid="$Player" --regid="$Player" --clear-groups \
        env -i HOME="$PlayerHome" PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games \
        XDG_RUNTIME_DIR="$PlayerHome/runtime" QT_QPA_PLATFORM=offscreen rovella >"$log" 2>&1 &
    GamePid=$!
    local deadline=$(($(Milliseconds) + StartBound))
    until GameRunsFor "$PlayerHome"; do
        kill -0 "$GamePid" 2>/dev/null ||
            Fail "the game ended early; its output:"$'\n'"$(cat "$log")"
        (($(Milliseconds) < deadline)) ||
            Fail "the game did not start in the player's folder; its output:"$'\n'"$(cat "$log")"
        sleep 0.1
    done
    # Started, it stays: a second of looking finds it running there all along.
    local until=$(($(Milliseconds) + 1000))
    while (($(Milliseconds) < until)); do
        GameRunsFor "$PlayerHome" ||
            Fail "the game did not keep running; its output:"$'\n'"$(cat "$log")"
        sleep 0.1
    done
    kill -KILL "$GamePid"
    wait "$GamePid" 2>/dev/null || true
    GamePid=''
}

installsStartsForAFreshPlayerAndRemovesCleanly()
{
    TakeTheMachine
    local log=$PACKAGE_WORK/apt.log owned path left
    Apt install --no-install-recommends "$Deb" >"$log" 2>&1 ||
        Fail "apt-get install failed:"$'\n'"$(cat "$log")"
    [[ $(PackageState) == installed ]] || Fail "not installed after apt-get install"
    mapfile -t owned < <(dpkg-query -L rovella)
    [[ -x /usr/games/rovella ]] || Fail "no launcher in /usr/games"

    MakePlayer
    PlayOnce "$PACKAGE_WORK/game.log"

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

# PreviousPackage NEW VERSION OLD: OLD is the package NEW as the release of VERSION: its version,
# its release notes (those of VERSION and before), and a file of its own that the release after
# it no longer has, as a release may drop one.
PreviousPackage()
{
    local new=$1 version=$2 old=$3 unpacked=$3.tree notes
    rm -rf "$unpacked"
    dpkg-deb -R "$new" "$unpacked"
    sed -i "s/^Version: .*/Version: $version/" "$unpacked/DEBIAN/control"
    notes=$unpacked/usr/share/doc/rovella/changelog.gz
    zcat "$notes" | sed -n "/^rovella (${version%-*}) /,\$p" | gzip -9 -n >"$notes.new"
    mv "$notes.new" "$notes"
    echo "a file that only the release $version installs" >"$unpacked/usr/share/rovella/only-in-$version"
    (cd "$unpacked" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$unpacked/DEBIAN/md5sums"
    dpkg-deb --root-owner-group -b "$unpacked" "$old" >/dev/null
}

# The release's package of dpkg-buildpackage over the previous release's, for a player who has
# played that one and saved: dpkg and apt see an upgrade, the package holds exactly the new files
# and nothing of the old is left, and the player's save is the same file, read by the new game.
upgradesFromThePreviousReleaseKeepingTheSave()
{
    NeedTool dpkg-parsechangelog dpkg-dev
    local arch new upgraded previous work=$RELEASE_WORK/upgrade log
    arch=$(dpkg --print-architecture)
    new=$RELEASE_WORK/deb/rovella_$Version-1_$arch.deb
    [[ -f $new ]] || Fail "no $new: buildsAsADistributionDoes did not run"
    upgraded=$(dpkg-deb -f "$new" Version)
    previous=$(dpkg-parsechangelog -l "$ROVELLA_SOURCE_DIR/packaging/debian/changelog" -o 1 -c 1 -S Version)
    [[ -n $previous ]] || Fail "packaging/debian/changelog names no release before $upgraded"
    dpkg --compare-versions "$upgraded" gt "$previous" || Fail "dpkg does not take $upgraded for newer than $previous"
    rm -rf "$work"
    mkdir -p "$work"
    PreviousPackage "$new" "$previous" "$work/rovella_${previous}_$arch.deb"
    TakeTheMachine

    log=$work/apt-install.log
    Apt install --no-install-recommends "$work/rovella_${previous}_$arch.deb" >"$log" 2>&1 ||
        Fail "apt-get install of $previous failed:"$'\n'"$(cat "$log")"
    [[ $(dpkg-query -W -f='${Version}' rovella) == "$previous" ]] || Fail "$previous is not installed"
    MakePlayer
    PlayOnce "$work/game-$previous.log"
    local save=$PlayerHome/.local/share/rovella/Save.txt before
    cp "$ROVELLA_SOURCE_DIR/tests/e2e/saves/AllColours.txt" "$save"
    chown "$Player:$Player" "$save"
    before=$(stat -c '%s bytes, changed %Z, modified %Y, owner %u, SHA-256 ' "$save")$(sha256sum <"$save")

    local logged=0
    [[ ! -f /var/log/dpkg.log ]] || logged=$(wc -l </var/log/dpkg.log)
    log=$work/apt-upgrade.log
    Apt install --no-install-recommends "$new" >"$log" 2>&1 ||
        Fail "apt-get install of $upgraded failed:"$'\n'"$(cat "$log")"
    ExpectIn "apt-get's output" "$(cat "$log")" "1 upgraded, 0 newly installed" \
        "Unpacking rovella ($upgraded) over ($previous)"
    if [[ -f /var/log/dpkg.log ]]; then
        tail -n +$((logged + 1)) /var/log/dpkg.log | grep -q " upgrade rovella:$arch $previous $upgraded\$" ||
            Fail "dpkg's log has no upgrade from $previous to $upgraded:"$'\n'"$(tail -n +$((logged + 1)) /var/log/dpkg.log)"
    fi
    [[ $(dpkg-query -W -f='${Version} ${db:Status-Status}' rovella) == "$upgraded installed" ]] ||
        Fail "after the upgrade: $(dpkg-query -W -f='${Version} ${db:Status-Status}' rovella)"

    # The files of the new package, and only those, each as the new package has it.
    diff <(dpkg-query -L rovella | LC_ALL=C sort) \
        <(dpkg-deb --fsys-tarfile "$new" | tar -t | sed 's|^\./$|/.|; s|^\.||; s|/$||' | LC_ALL=C sort) ||
        Fail "the installed files are not those of $upgraded"
    [[ ! -e /usr/share/rovella/only-in-$previous ]] || Fail "the file that only $previous had is left"
    local verified
    verified=$(dpkg --verify rovella 2>&1) || Fail "dpkg --verify: $verified"
    ExpectNoOutput "dpkg --verify rovella" "$verified"
    cmp -s <(zcat /usr/share/doc/rovella/changelog.gz) <(dpkg-deb --fsys-tarfile "$new" |
        tar -xO ./usr/share/doc/rovella/changelog.gz | zcat) || Fail "the release notes are the old ones"

    [[ $(stat -c '%s bytes, changed %Z, modified %Y, owner %u, SHA-256 ' "$save")$(sha256sum <"$save") == "$before" ]] ||
        Fail "the upgrade changed the player's save"
    PlayOnce "$work/game-$upgraded.log"
    [[ $(stat -c '%s bytes, changed %Z, modified %Y, owner %u, SHA-256 ' "$save")$(sha256sum <"$save") == "$before" ]] ||
        Fail "the new game's start changed the player's save"
    echo "upgraded from $previous to $upgraded; the save kept: $before"
}
