# The shell rules that the project's scripts share: the short folder for sockets and Windows
# paths, becoming an ordinary user, keeping a failure's folder, ending a Wine server. Sourced, never run; it needs bash.
#
# shellcheck shell=bash

# ShortFolder [PREFERRED]: the first of PREFERRED, TMPDIR and /tmp whose path is short (60
# characters at most) and that may be written in, made where it is missing; /tmp when none is.
# A socket's path has a limit (108 bytes) and a Windows path under Wine one of 260 characters, so
# what holds sockets or what a Windows program sees is made in such a folder, however deep the
# build tree or TMPDIR lies.
ShortFolder()
{
    local folder
    for folder in "${1:-}" "${TMPDIR:-}" /tmp; do
        [[ -n $folder ]] && ((${#folder} <= 60)) && mkdir -p "$folder" 2>/dev/null &&
            [[ -w $folder ]] && { echo "$folder"; return; }
    done
    echo /tmp
}

# AsNobody COMMAND...: runs COMMAND as the user nobody, with nobody's group and no other, as root
# may through setpriv or else runuser; COMMAND's status. When root cannot become nobody here
# (no such user, neither tool allowed), it runs nothing and returns 125, the status of a skip.
AsNobody()
{
    local group
    group=$(id -gn nobody 2>/dev/null) || return 125
    if setpriv --reuid=nobody --regid="$group" --clear-groups true 2>/dev/null; then
        setpriv --reuid=nobody --regid="$group" --clear-groups "$@"
    elif runuser -u nobody -- true 2>/dev/null; then
        runuser -u nobody -- "$@"
    else
        return 125
    fi
}

# RemoveUnlessFailed STATUS FOLDER...: after a pass or a skip (STATUS 0, 77 or 125, the statuses
# of a skip) removes each FOLDER; after a failure keeps it for a look, and names it.
RemoveUnlessFailed()
{
    local status=$1 folder
    shift
    for folder in "$@"; do
        if ((status == 0 || status == 77 || status == 125)); then
            rm -rf "$folder"
        else
            echo "kept for a look: $folder" >&2
        fi
    done
}

# EndWineServer MILLISECONDS: ends the Wine server of WINEPREFIX, with the programs it serves, and
# waits for it to be gone, at most MILLISECONDS; fails when it is still there then. wineserver -k
# returns while the server is still ending, and a Wine program started meanwhile would reach the
# ending server and fail. Then the folder that held its socket goes (ForgetServerFolder).
EndWineServer()
{
    local seconds=$((($1 + 999) / 1000))
    timeout "$seconds" wineserver -k 2>/dev/null || true
    timeout "$seconds" wineserver -w 2>/dev/null || return 1
    ForgetServerFolder
}

# ForgetServerFolder: once the server of WINEPREFIX has ended, removes the folder of TMPDIR (/tmp
# without one) that held its socket. Debian's Wine leaves that folder behind, one for each
# prefix, and names it in the prefix's file wineserver; the next server makes it again. Wine uses
# /run/user/UID/wine instead where that folder exists.
ForgetServerFolder()
{
    local name
    name=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || return 0
    [[ $name != wine-?????? ]] || rm -rf "${TMPDIR:-/tmp}/$name"
}
