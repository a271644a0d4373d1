# The longest that CTest lets a test run before it stops it, for the tests that set their own:
# the one place of these bounds (those of the waits inside a test are in bounds.sh and Bounds.h).
#
# A bound stops a test only when it hangs, so each is generous for a slow machine, one with two
# busy cores; ROVELLA_TEST_TIMEOUT_SCALE in the environment of the configure (a number such as 2
# or 1.5) multiplies them all for a slower one still.

# rovella_scaled_seconds(VARIABLE SECONDS): SECONDS times the scale, in whole seconds.
function(rovella_scaled_seconds variable seconds)
    set(scale "$ENV{ROVELLA_TEST_TIMEOUT_SCALE}")
    set(permille 1000)
    if(scale MATCHES "^([0-9]+)(\\.([0-9]+))?$")
        set(whole ${CMAKE_MATCH_1})
        string(SUBSTRING "${CMAKE_MATCH_3}000" 0 3 fraction)
        math(EXPR permille "${whole} * 1000 + 1${fraction} - 1000")
    elseif(NOT scale STREQUAL "")
        message(WARNING "ROVELLA_TEST_TIMEOUT_SCALE=${scale} is not a number; it is ignored")
    endif()
    if(permille LESS_EQUAL 0)
        set(permille 1000)
    endif()
    math(EXPR scaled "(${seconds} * ${permille} + 999) / 1000")
    set(${variable} ${scaled} PARENT_SCOPE)
endfunction()

# A scenario of the real program under its own X server (and window manager or compositor).
rovella_scaled_seconds(ROVELLA_E2E_TIMEOUT 300)
# The same under Wine, whose every start costs seconds of work: a fresh prefix, an installer. It
# leaves room for several of the scenario's own bounds (WineBound), which say what failed.
rovella_scaled_seconds(ROVELLA_WINE_TIMEOUT 900)
# A check that runs a few tools on a built file (a package, an installed tree).
rovella_scaled_seconds(ROVELLA_TOOL_TIMEOUT 300)
