# How long a test waits for what it expects before it gives up: the one place that sets the bounds
# of the shell-driven tests (the C++ ones read theirs from Bounds.h, CTest's from Bounds.cmake).
#
# Sourced by the test harnesses. A wait ends as soon as its condition holds, so a bound costs time
# only when a test fails; each is generous for a slow machine, a laptop busy with other work or a
# CI runner with two busy cores. ROVELLA_TEST_TIMEOUT_SCALE (a number such as 2 or 1.5, default 1)
# multiplies them all for a slower one still.
#
# shellcheck shell=bash

# Scaled MILLISECONDS: the bound times ROVELLA_TEST_TIMEOUT_SCALE, in whole milliseconds.
Scaled()
{
    echo $(($1 * BoundScalePermille / 1000))
}

# The scale in thousandths, so that the shell's integers can apply it.
BoundScalePermille=1000
if [[ -n ${ROVELLA_TEST_TIMEOUT_SCALE:-} ]]; then
    if [[ $ROVELLA_TEST_TIMEOUT_SCALE =~ ^([0-9]+)(\.([0-9]{1,3})[0-9]*)?$ ]]; then
        fraction=${BASH_REMATCH[3]}000
        BoundScalePermille=$((10#${BASH_REMATCH[1]} * 1000 + 10#${fraction:0:3}))
        unset fraction
        ((BoundScalePermille > 0)) || BoundScalePermille=1000
    else
        echo "ROVELLA_TEST_TIMEOUT_SCALE=$ROVELLA_TEST_TIMEOUT_SCALE is not a number; it is ignored" >&2
    fi
fi

# The program answers input: a menu opens or closes, a box shows or is drawn, a ball steps, the
# screen is repainted, a window manager frames, focuses or restores a window.
readonly AnswerBound=$(Scaled 15000)
# Something starts or ends: an X server, a window manager, a compositor, the game's first window,
# a whole turn of walking and settling, the program after its last turn.
readonly StartBound=$(Scaled 30000)
# Wine starts a program, makes a prefix, runs an installer or an uninstaller: many seconds of one
# core's work, and more on a busy one.
readonly WineBound=$(Scaled 120000)
