#!/usr/bin/env bash
# Runs one check of the Debian package: run-check.sh NAME.
#
# The environment names the build folder (ROVELLA_BUILD_DIR), the folder the checks share
# (PACKAGE_WORK), the desktop id (APP_ID), the Maintainer the build was given (DEB_MAINTAINER) and
# project()'s version (ROVELLA_VERSION); CTest sets them all. buildsThePackage runs first and
# leaves the package in PACKAGE_WORK/rovella.deb, the name cpack gave it in rovella.deb.name, and
# its files unpacked in PACKAGE_WORK/tree; the other checks read them.
# A check whose tool is missing exits with 77, which CTest reports as skipped.
set -euo pipefail

# shellcheck source=tests/support/bounds.sh
source "$(dirname "$0")/../support/bounds.sh"
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/../../scripts/lib.sh"

Check=${1:?usage: run-check.sh CHECK}
: "${ROVELLA_BUILD_DIR:?}" "${PACKAGE_WORK:?}" "${APP_ID:?}" "${DEB_MAINTAINER:?}" "${ROVELLA_VERSION:?}"
Deb=$PACKAGE_WORK/rovella.deb
Tree=$PACKAGE_WORK/tree

Fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# NeedTool COMMAND PACKAGE: skips the check when COMMAND is missing.
NeedTool()
{
    command -v "$1" >/dev/null || {
        echo "skipped: $1 is not installed (Debian package $2)"
        exit 77
    }
}

# ExpectNoOutput WHAT OUTPUT: fails with OUTPUT unless it is empty.
ExpectNoOutput()
{
    [[ -z $2 ]] || Fail "$1:"$'\n'"$2"
}

# ExpectIn WHAT TEXT NEEDLE...: fails unless TEXT holds every NEEDLE.
ExpectIn()
{
    local what=$1 text=$2 needle
    shift 2
    for needle in "$@"; do
        [[ $text == *"$needle"* ]] || Fail "$what lacks \"$needle\""
    done
}

# The folders that a check builds or lets a tool work in, outside the build tree, so that a build
# there is as deep as the check makes it and no deeper, and nothing is left in TMPDIR: removed when
# the check passes or is skipped, kept and named for a look when it fails.
Outside=()
LeaveOutside()
{
    RemoveUnlessFailed $? "${Outside[@]}"
}

# MakeOutside NAME: prints a new folder in a short folder (ShortFolder: TMPDIR, or /tmp where
# TMPDIR's own path is long), so that the depth of what is built in it is the check's choice.
MakeOutside()
{
    local parent folder
    parent=$(ShortFolder)
    folder=$(mktemp -d "$parent/rovella-$1.XXXXXX") || Fail "no folder can be made in $parent"
    echo "$folder"
}

# KeepOutside FOLDER: FOLDER is left as LeaveOutside says.
KeepOutside()
{
    Outside+=("$1")
    trap LeaveOutside EXIT
}

buildsThePackage()
{
    NeedTool dpkg-deb dpkg
    rm -rf "$PACKAGE_WORK"
    mkdir -p "$PACKAGE_WORK"
    cpack -G DEB --config "$ROVELLA_BUILD_DIR/CPackConfig.cmake" -B "$PACKAGE_WORK/cpack" \
        >"$PACKAGE_WORK/cpack.log" 2>&1 || Fail "cpack failed:"$'\n'"$(cat "$PACKAGE_WORK/cpack.log")"
    local built=("$PACKAGE_WORK"/cpack/rovella_*.deb)
    [[ ${#built[@]} -eq 1 && -f ${built[0]} ]] || Fail "cpack made no single package: ${built[*]}"
    echo "built ${built[0]##*/}: $(stat -c %s "${built[0]}") bytes"
    mv "${built[0]}" "$Deb"
    echo "${built[0]##*/}" >"$Deb.name"
    dpkg-deb -x "$Deb" "$Tree"
}

# Every tag lintian knows, the pedantic and experimental ones too, and no overrides.
lintianFindsNothing()
{
    NeedTool lintian lintian
    local report status=0 temporary
    # lintian leaves files of its own in TMPDIR.
    temporary=$(MakeOutside lintian)
    KeepOutside "$temporary"
    report=$(TMPDIR=$temporary lintian --pedantic --display-info --display-experimental \
        --no-override --color never "$Deb" 2>&1) || status=$?
    # Said on standard error whenever lintian runs as root, as it does in a container.
    report=$(grep -v '^running with root privileges is not recommended!$' <<<"$report" || true)
    echo "lintian: exit status $status, ${#report} characters of report"
    ExpectNoOutput "lintian reports" "$report"
    [[ $status -eq 0 ]] || Fail "lintian exited with $status"
}

# English, as Debian wants, without a made-up Homepage, and with the Maintainer of the build.
controlFieldsAreEnglishWithTheConfiguredMaintainer()
{
    local fields
    fields=$(dpkg-deb -f "$Deb")
    ExpectIn "the control fields" "$fields" "Section: games" "Maintainer: $DEB_MAINTAINER" \
        "Description: board game of lining up balls of one colour"$'\n'" Rovella is a game"
    [[ $fields != *Homepage:* ]] || Fail "the package names a Homepage"
    [[ $(dpkg-deb -f "$Deb" Description) =~ ^[[:print:][:space:]]+$ ]] ||
        Fail "the Description is not plain English text"
}

manPageRendersWithoutWarnings()
{
    NeedTool man man-db
    local page=$Tree/usr/share/man/man6/rovella.6.gz locale warnings text
    [[ -f $page ]] || Fail "no manual page in section 6"
    gzip -t "$page"
    # An ASCII terminal as well as a UTF-8 one.
    for locale in C.UTF-8 C; do
        warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        ExpectNoOutput "man --warnings in the $locale locale" "$warnings"
    done
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
    ExpectIn "the manual page" "$text" "ROVELLA(6)" NAME SYNOPSIS DESCRIPTION FILES ENVIRONMENT \
        "EXIT STATUS" Save.txt Bitmaps/ XDG_DATA_HOME QT_QPA_PLATFORM
}

metainfoPassesPedanticValidation()
{
    NeedTool appstreamcli appstream
    local report
    report=$(appstreamcli validate --pedantic --no-net --no-color --explain \
        "$Tree/usr/share/metainfo/$APP_ID.metainfo.xml" 2>&1) || Fail "invalid:"$'\n'"$report"
    # Not even a pedantic note or an info.
    ! grep -qE '^[EWIP]: ' <<<"$report" || Fail "appstreamcli validate:"$'\n'"$report"
}

# What a software centre's catalog makes of the installed files: the game, listed with its icon,
# and not one hint about it.
composeListsTheGameWithItsIcon()
{
    NeedTool appstreamcli appstream
    [[ -x /usr/libexec/appstreamcli-compose ]] || {
        echo "skipped: appstreamcli compose is not installed (Debian package appstream-compose)"
        exit 77
    }
    local out=$PACKAGE_WORK/compose report catalog size
    rm -rf "$out"
    report=$(appstreamcli compose --no-net --no-color --print-report=full --origin=rovella \
        --result-root="$out" --hints-dir="$out/hints" "$Tree" 2>&1) ||
        Fail "appstreamcli compose failed:"$'\n'"$report"
    [[ $report != *"E: "* && $report != *"W: "* && $report != *"I: "* ]] ||
        Fail "appstreamcli compose reports:"$'\n'"$report"
    tail -n 2 "$out/hints/rovella.hints.yaml" | grep -qx '  Hints: \[\]' ||
        Fail "compose hints:"$'\n'"$(sed -n '/^---$/,$p' "$out/hints/rovella.hints.yaml" | tail -n +2)"
    catalog=$(zcat "$out/usr/share/swcatalog/xml/rovella.xml.gz")
    ExpectIn "the catalog" "$catalog" "<id>$APP_ID</id>" "<name>Rovella</name>" \
        '<name xml:lang="ru">Ровелла</name>' "<launchable type=\"desktop-id\">$APP_ID.desktop" \
        '<project_license>MIT</project_license>' '<content_rating type="oars-1.1"/>' \
        "version=\"$ROVELLA_VERSION\""
    for size in 64 128; do
        ExpectIn "the catalog" "$catalog" \
            "<icon type=\"cached\" width=\"$size\" height=\"$size\">$APP_ID.png</icon>"
        [[ -f $out/usr/share/swcatalog/icons/rovella/${size}x$size/$APP_ID.png ]] ||
            Fail "no cached icon at $size pixels"
    done
}

# Every text that names the version names project()'s, in the sources (as scripts/release checks
# them) and in the package: its control field and file name, the release notes, the AppStream
# release and the manual page it installs.
versionIsTheSameEverywhere()
{
    local checked notes metainfo manual
    checked=$("$ROVELLA_SOURCE_DIR/scripts/release" --check 2>&1) || Fail "$checked"
    [[ $checked == "$ROVELLA_VERSION" ]] || Fail "the sources name $checked, the build $ROVELLA_VERSION"
    [[ $(dpkg-deb -f "$Deb" Version) == "$ROVELLA_VERSION" ]] ||
        Fail "the package is of version $(dpkg-deb -f "$Deb" Version)"
    [[ $(cat "$Deb.name") == "rovella_${ROVELLA_VERSION}_$(dpkg-deb -f "$Deb" Architecture).deb" ]] ||
        Fail "cpack named the package $(cat "$Deb.name")"
    notes=$(zcat "$Tree/usr/share/doc/rovella/changelog.gz" | head -n 1)
    [[ $notes == "rovella ($ROVELLA_VERSION) "* ]] || Fail "the installed notes begin with $notes"
    metainfo=$(grep -m 1 '<release ' "$Tree/usr/share/metainfo/$APP_ID.metainfo.xml")
    [[ $metainfo == *"version=\"$ROVELLA_VERSION\""* ]] || Fail "the installed metainfo's release: $metainfo"
    manual=$(zcat "$Tree/usr/share/man/man6/rovella.6.gz" | grep -m 1 '^\.TH ')
    [[ $manual == *"\"rovella $ROVELLA_VERSION\""* ]] || Fail "the installed manual page: $manual"
    echo "version $ROVELLA_VERSION in project(), the notes, debian/changelog, the metainfo, the manual page and the package"
}

desktopEntryPassesDesktopFileValidate()
{
    NeedTool desktop-file-validate desktop-file-utils
    local report
    report=$(desktop-file-validate "$Tree/usr/share/applications/$APP_ID.desktop" 2>&1) ||
        Fail "invalid:"$'\n'"$report"
    ExpectNoOutput "desktop-file-validate" "$report"
}

# shellcheck source=tests/package/system-install.sh
source "$(dirname "$0")/system-install.sh"
# shellcheck source=tests/package/release-builds.sh
source "$(dirname "$0")/release-builds.sh"

[[ $(type -t "$Check") == function ]] || Fail "no check named $Check"
"$Check"
echo "passed: $Check"
