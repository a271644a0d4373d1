#!/usr/bin/env bash
# Makes both Windows packages in a Windows build and checks that their names carry the version:
# make-packages.sh CPACK BUILD_FOLDER VERSION.
set -euo pipefail

cpack=$1 build=$2 version=$3
zip=$build/rovella-$version-win64.zip setup=$build/rovella-$version-win64-setup.exe
rm -f "$zip" "$setup"
for generator in ZIP NSIS; do
    (cd "$build" && "$cpack" -G "$generator" --config CPackConfig.cmake) >"$build/cpack-$generator.log" 2>&1 || {
        cat "$build/cpack-$generator.log" >&2
        echo "FAIL: cpack -G $generator failed" >&2
        exit 1
    }
done
for package in "$zip" "$setup"; do
    [[ -f $package ]] || { echo "FAIL: no $package; cpack made: $(ls "$build"/*.zip "$build"/*.exe 2>/dev/null)" >&2; exit 1; }
    echo "made: $package, $(stat -c %s "$package") bytes"
done
