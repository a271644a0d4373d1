# Where Debian's Wine keeps a prefix's server: ForgetServerFolder, once the server of WINEPREFIX
# has ended, removes the folder of TMPDIR (/tmp without one) that held its socket. Wine leaves
# that folder behind, one for each prefix, and names it in the prefix's file wineserver; the next
# server makes it again. Wine uses /run/user/UID/wine instead where that folder exists.
#
# shellcheck shell=bash
ForgetServerFolder()
{
    local name
    name=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || return 0
    [[ $name != wine-?????? ]] || rm -rf "${TMPDIR:-/tmp}/$name"
}
