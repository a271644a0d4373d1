#!/usr/bin/env bash
# Makes both Windows packages in a Windows build and checks that their names carry the version:
# make-packages.sh CPACK BUILD_FOLDER VERSION [FOLDER OTHER_VERSION...]. With a FOLDER, the
# installer is made again for each OTHER_VERSION, the same but for the version it is built with
# and carries, into FOLDER: the upgrade scenarios install them before and after this one.
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/../../scripts/lib.sh"

cpack=$1 build=$2 version=$3 others=${4:-}
shift $(($# < 4 ? $# : 4))
zip=$build/rovella-$version-win64.zip setup=$build/rovella-$version-win64-setup.exe
rm -f "$zip" "$setup"

# cpack packs in a folder of its own, short whatever the build's depth: makensis 3.08 aborts
# ("stack smashing detected") once the folder of the script it is given passes 260 characters,
# and cpack gives it FOLDER/_CPack_Packages/win64/NSIS/project.nsi. The packages are the same bytes
# wherever they are packed. The folder is removed after a pass, and kept and named after a failure.
packing=$(mktemp -d "$(ShortFolder)/rovella-cpack.XXXXXX")
trap 'RemoveUnlessFailed $? "$packing"' EXIT

# Pack GENERATOR LOG CPACK_OPTION...: cpack's run in the packing folder, its output in LOG.
Pack()
{
    local generator=$1 log=$2
    shift 2
    (cd "$build" && "$cpack" -G "$generator" --config CPackConfig.cmake -B "$packing" "$@") >"$log" 2>&1 || {
        cat "$log" >&2
        echo "FAIL: cpack -G $generator $* failed" >&2
        exit 1
    }
}

# Made PACKAGE: the package is there, and said so.
Made()
{
    [[ -f $1 ]] || { echo "FAIL: no $1; cpack made: $(ls "$build"/*.zip "$build"/*.exe "$packing" 2>/dev/null)" >&2; exit 1; }
    echo "made: $1, $(stat -c %s "$1") bytes"
}

for generator in ZIP NSIS; do
    Pack "$generator" "$build/cpack-$generator.log"
done
mv "$packing"/*.zip "$packing"/*.exe "$build/" 2>/dev/null || true
for package in "$zip" "$setup"; do
    Made "$package"
done

[[ -z $others ]] || mkdir -p "$others"
for other in "$@"; do
    name=rovella-$other-win64
    rm -f "$others/$name-setup.exe"
    Pack NSIS "$others/cpack-$other.log" -D CPACK_PACKAGE_VERSION="$other" -D CPACK_PACKAGE_FILE_NAME="$name"
    mv "$packing/$name-setup.exe" "$others/"
    Made "$others/$name-setup.exe"
done
