#!/usr/bin/env bash
# Makes both Windows packages in a Windows build and checks that their names carry the version:
# make-packages.sh CPACK BUILD_FOLDER VERSION.
set -euo pipefail

cpack=$1 build=$2 version=$3
zip=$build/rovella-$version-win64.zip setup=$build/rovella-$version-win64-setup.exe
rm -f "$zip" "$setup"

# cpack packs in a folder of its own, short whatever the build's depth: makensis 3.08 aborts
# ("stack smashing detected") once the folder of the script it is given passes 260 characters,
# and cpack gives it FOLDER/_CPack_Packages/win64/NSIS/project.nsi. The packages are the same bytes
# wherever they are packed. The folder is removed after a pass, and kept and named after a failure.
parent=${TMPDIR:-/tmp}
((${#parent} <= 60)) || parent=/tmp
packing=$(mktemp -d "$parent/rovella-cpack.XXXXXX")
LeavePacking()
{
    if (($? == 0)); then
        rm -rf "$packing"
    else
        echo "kept for a look: $packing" >&2
    fi
}
trap LeavePacking EXIT

for generator in ZIP NSIS; do
    (cd "$build" && "$cpack" -G "$generator" --config CPackConfig.cmake -B "$packing") >"$build/cpack-$generator.log" 2>&1 || {
        cat "$build/cpack-$generator.log" >&2
        echo "FAIL: cpack -G $generator failed" >&2
        exit 1
    }
done
mv "$packing"/*.zip "$packing"/*.exe "$build/" 2>/dev/null || true
for package in "$zip" "$setup"; do
    [[ -f $package ]] || { echo "FAIL: no $package; cpack made: $(ls "$build"/*.zip "$build"/*.exe 2>/dev/null)" >&2; exit 1; }
    echo "made: $package, $(stat -c %s "$package") bytes"
done
