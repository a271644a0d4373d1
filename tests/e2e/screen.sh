# What the window shows, read from screenshots and compared with what a save file says.
#
# Sourced by run-scenario.sh after harness.sh. The expected picture of a board is the board
# picture with each ball's picture laid on its cell, its transparent colour (the picture's
# bottom-left pixel) left out; at scale 2 every pixel is doubled. A screenshot of the board area
# must equal it pixel for pixel.

readonly BoardPicture=$ROVELLA_SOURCE_DIR/resources/Board.bmp

# Shoot FILE: the board area of the client (the board picture and the balls on it).
Shoot()
{
    local side=$((CellSize * BoardCells * Scale))
    /usr/bin/import -window root -crop "${side}x${side}+$OriginX+$OriginY" +repage "$1"
}

# ShootWindow FILE: the whole window, menu bar and status bar included.
ShootWindow()
{
    local width=$((ClientWidth * Scale)) height=$((ClientHeight * Scale + MenuBarHeight))
    /usr/bin/import -window root -crop "${width}x${height}+$OriginX+$((OriginY - MenuBarHeight))" \
        +repage "$1"
}

# BallPicture COLOUR: a PNG of the ball's picture with its transparent colour made transparent.
BallPicture()
{
    local picture=$WorkDir/ball-$1.png
    if [[ ! -f $picture ]]; then
        local source=$ROVELLA_SOURCE_DIR/Bitmaps/$1.bmp key
        key=$(/usr/bin/convert "$source" -format '%[pixel:p{0,h-1}]' info:)
        /usr/bin/convert "$source" -transparent "$key" "$picture"
    fi
    echo "$picture"
}

# Numbers SAVE_FILE: the file's numbers, one a line.
Numbers() { tr -s ' \t\r\n' '\n' <"$1" | grep .; }
# Cells SAVE_FILE: the 81 cell values: row 0 from column 0 to 8, then row 1, and so on.
Cells() { Numbers "$1" | head -n 81; }
PointsOf() { Numbers "$1" | sed -n 82p; }
LinesOf() { Numbers "$1" | sed -n 83p; }
# CellOf SAVE_FILE COL ROW
CellOf() { Cells "$1" | sed -n "$(($3 * BoardCells + $2 + 1))p"; }
BallCount() { Cells "$1" | grep -cv '^0$' || true; }

# RenderBoard SAVE_FILE OUT: the picture that the board area should show for the file's board.
RenderBoard()
{
    local arguments=("$BoardPicture") index=0 value
    while read -r value; do
        if [[ $value != 0 ]]; then
            arguments+=("$(BallPicture "$value")" -geometry
                "+$((index % BoardCells * CellSize))+$((index / BoardCells * CellSize))" -composite)
        fi
        index=$((index + 1))
    done < <(Cells "$1")
    /usr/bin/convert "${arguments[@]}" -scale "$((Scale * 100))%" "$2"
}

# RenderCell COLOUR COL ROW OUT: one cell as it should look; colour 0 is the bare cell.
RenderCell()
{
    local arguments=("$BoardPicture" -crop "${CellSize}x${CellSize}+$(($2 * CellSize))+$(($3 * CellSize))" +repage)
    [[ $1 != 0 ]] && arguments+=("$(BallPicture "$1")" -composite)
    /usr/bin/convert "${arguments[@]}" -scale "$((Scale * 100))%" "$4"
}

# Differs A B: the number of pixels in which two pictures of one size differ.
Differs()
{
    local count
    count=$(/usr/bin/compare -metric AE "$1" "$2" null: 2>&1) || true
    echo "${count%% *}"
}

# CellDifferences A B: 81 lines of 0 or 1, in the order of the save file: 1 for each cell in
# which two pictures of the board area differ.
CellDifferences()
{
    /usr/bin/convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 0 \
        -scale "${BoardCells}x${BoardCells}" -threshold 0 -depth 8 gray:- |
        od -An -v -tu1 | tr -s ' ' '\n' | grep . | sed 's/^255$/1/'
}

# DifferingCells A B: the same as a list of "(column,row)".
DifferingCells()
{
    local index=0 value cells=()
    while read -r value; do
        [[ $value == 1 ]] && cells+=("($((index % BoardCells)),$((index / BoardCells)))")
        index=$((index + 1))
    done < <(CellDifferences "$1" "$2")
    if ((${#cells[@]} == BoardCells * BoardCells)); then
        echo "every cell"
    else
        echo "${cells[*]:-none}"
    fi
}

# ExpectScreenShowsBoard SAVE_FILE: the board area shows exactly the balls of the file, each on
# its cell, and nothing else. It waits a little, as a repaint may lag behind the game.
ExpectScreenShowsBoard()
{
    local expected=$WorkDir/expected.png shot=$WorkDir/screen.png
    RenderBoard "$1" "$expected"
    local deadline=$(($(Now) + AnswerBound))
    until Shoot "$shot" && [[ $(Differs "$expected" "$shot") == 0 ]]; do
        (($(Now) < deadline)) ||
            Fail "the screen does not show the board of $(basename "$1"); cells that differ:" \
                "$(DifferingCells "$expected" "$shot") (pictures kept: $expected, $shot)"
        sleep 0.05
    done
}

# CellShows SHOT COL ROW COLOUR: the cell in the screenshot shows a ball of that colour, or for
# colour 0 the bare board picture.
CellShows()
{
    local side=$((CellSize * Scale)) expected=$WorkDir/cell-expected.png got=$WorkDir/cell-got.png
    RenderCell "$4" "$2" "$3" "$expected"
    /usr/bin/convert "$1" -crop "${side}x${side}+$(($2 * side))+$(($3 * side))" +repage "$got"
    [[ $(Differs "$expected" "$got") == 0 ]]
}

# ScreenCellShows COL ROW COLOUR: the same, on a fresh screenshot.
ScreenCellShows()
{
    Shoot "$WorkDir/screen.png"
    CellShows "$WorkDir/screen.png" "$@"
}

# ScreenEquals PICTURE: the board area shows exactly this picture (one made by RenderBoard).
ScreenEquals()
{
    Shoot "$WorkDir/screen.png"
    [[ $(Differs "$1" "$WorkDir/screen.png") == 0 ]]
}

# ScreenCellsTo FILE: 81 lines, in the order of the save file: 0 for a bare cell on screen, 1 for
# one with something on it.
ScreenCellsTo()
{
    local bare=$WorkDir/bare.png
    [[ -f $bare ]] || /usr/bin/convert "$BoardPicture" -scale "$((Scale * 100))%" "$bare"
    Shoot "$WorkDir/screen.png"
    CellDifferences "$WorkDir/screen.png" "$bare" >"$1"
}

# ScreenBallCount: how many cells on screen have something on them.
ScreenBallCount()
{
    ScreenCellsTo "$WorkDir/cells.txt"
    grep -c 1 "$WorkDir/cells.txt" || true
}
ScreenHasBalls() { [[ $(ScreenBallCount) == "$1" ]]; }

# ExpectBoardPictureAtTopLeft SAVE_FILE: the board picture stands at the client area's top-left
# corner: in every cell that the file has empty, the screen has the picture's colours at a pixel
# of the cell's top grid line, one of its left grid line and one of its background. It waits a
# little, as a repaint may lag behind the game.
ExpectBoardPictureAtTopLeft()
{
    local format='' index=0 value
    while read -r value; do
        if [[ $value == 0 ]]; then
            local col=$((index % BoardCells)) row=$((index / BoardCells))
            local x=$((col * CellSize)) y=$((row * CellSize))
            format+="($col,$row) %[pixel:p{$(((x + 1) * Scale)),$((y * Scale))}]"
            format+=" %[pixel:p{$((x * Scale)),$(((y + 1) * Scale))}]"
            format+=" %[pixel:p{$(((x + 1) * Scale + Scale - 1)),$(((y + 1) * Scale + Scale - 1))}]\n"
        fi
        index=$((index + 1))
    done < <(Cells "$1")
    local wanted got shot=$WorkDir/screen.png
    wanted=$(/usr/bin/convert "$BoardPicture" -scale "$((Scale * 100))%" -format "$format" info:)
    # The check means something only if the grid lines differ from the background.
    local line background
    read -r _ line _ background <<<"$(head -n 1 <<<"$wanted")"
    [[ $line != "$background" ]] || Fail "the board picture's grid lines have the background's colour"
    local deadline=$(($(Now) + AnswerBound))
    until Shoot "$shot" && got=$(/usr/bin/convert "$shot" -format "$format" info:) &&
        [[ $got == "$wanted" ]]; do
        (($(Now) < deadline)) ||
            Fail "the board picture is not at the client's top-left corner; empty cells whose" \
                "grid or background differ: $(diff <(echo "$wanted") <(echo "$got") | grep '^>' |
                    cut -d' ' -f2 | tr '\n' ' ')(picture kept: $shot)"
        sleep 0.05
    done
}
