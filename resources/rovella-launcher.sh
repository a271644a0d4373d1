#!/bin/sh
# The installed `rovella` command: starts the game in the player's own folder. The game reads its
# ball pictures from the folder it starts in and writes its save file there, and the install tree
# is no player's to write into, so each player gets a folder of their own under their data home.
set -eu

# The build fills in where the program and the pictures lie, relative to this script, so the
# installed tree can be moved or packaged under another prefix.
here=$(dirname -- "$(readlink -f -- "$0")")
program=$(readlink -f -- "$here/@PROGRAM_FROM_LAUNCHER@")
pictures=$(readlink -f -- "$here/@PICTURES_FROM_LAUNCHER@")

# A relative XDG_DATA_HOME is invalid and is to be ignored, as the XDG base directory rules say.
case ${XDG_DATA_HOME:-} in
/*) data=$XDG_DATA_HOME ;;
*)
    if [ -z "${HOME:-}" ]; then
        echo "rovella: не задана переменная HOME, негде хранить сохранённую игру" >&2
        exit 1
    fi
    data=$HOME/.local/share
    ;;
esac
folder=$data/rovella

mkdir -p -- "$folder/Bitmaps"
for picture in "$pictures"/*.bmp; do
    [ -e "$picture" ] || continue
    target=$folder/Bitmaps/${picture##*/}
    # A picture the player put there stays. A missing one, or a link left dangling by an older
    # install, becomes a link to the installed picture, so an update of the game reaches every
    # player; where links are not possible, a copy.
    if [ ! -e "$target" ]; then
        rm -f -- "$target"
        ln -s -- "$picture" "$target" 2>/dev/null || cp -- "$picture" "$target"
    fi
done

cd -- "$folder"
exec "$program"
