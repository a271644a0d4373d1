# The one time that a build of these sources stamps into what it makes: the resource compiler's
# file times, a Windows program's link time, the entries of the packages. Two builds of one commit,
# in any folders and at any hour, then give the same bytes.
#
# SOURCE_DATE_EPOCH when the builder sets it (dpkg-buildpackage takes it from debian/changelog);
# otherwise the time of the commit these sources are: a release archive carries it in the line
# below, which `git archive` fills in (see .gitattributes), and a checkout asks git. The value is
# taken when the build is configured.
set(ROVELLA_ARCHIVE_COMMIT_TIME "$Format:%ct$")

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ROVELLA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
elseif(ROVELLA_ARCHIVE_COMMIT_TIME MATCHES "^[0-9]+$")
    set(ROVELLA_SOURCE_DATE_EPOCH "${ROVELLA_ARCHIVE_COMMIT_TIME}")
else()
    set(ROVELLA_SOURCE_DATE_EPOCH "")
    find_package(Git QUIET)
    if(GIT_FOUND)
        # Only a checkout of these sources themselves: an unpacked archive inside some other
        # repository must not take that repository's time.
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
        if(status EQUAL 0 AND top STREQUAL PROJECT_SOURCE_DIR)
            execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE ROVELLA_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
        endif()
    endif()
endif()
if(NOT ROVELLA_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(STATUS "No time of the sources (no SOURCE_DATE_EPOCH, git or release archive): "
                   "the build stamps its own times")
    return()
endif()
message(STATUS "The time stamped into the build: ${ROVELLA_SOURCE_DATE_EPOCH}")

# Make runs a custom command again when its inputs change, not its command line, which holds the
# time (below): in a build folder last configured with another time, as after a new commit, the
# resource compiler's output is removed, so that the program gets the new time as a new build
# folder's does; so too where the folder does not say its time. (A link runs again when its
# command line changes.)
if(NOT "${ROVELLA_STAMPED_TIME}" STREQUAL ROVELLA_SOURCE_DATE_EPOCH)
    file(GLOB_RECURSE stamped ${PROJECT_BINARY_DIR}/.rcc/qrc_*.cpp)
    if(stamped)
        file(REMOVE ${stamped})
    endif()
endif()
set(ROVELLA_STAMPED_TIME "${ROVELLA_SOURCE_DATE_EPOCH}" CACHE INTERNAL "The time of the last configuration")

# What runs while configuring, and every custom command of the build (Qt's resource compiler
# among them); on Windows the linker, which writes the time into the program's header.
set(ENV{SOURCE_DATE_EPOCH} "${ROVELLA_SOURCE_DATE_EPOCH}")
# A launcher is one line of the shell, not a list.
set(launcher "\"${CMAKE_COMMAND}\" -E env SOURCE_DATE_EPOCH=${ROVELLA_SOURCE_DATE_EPOCH}")
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${launcher}")
if(WIN32)
    set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${launcher}")
endif()
# And cpack, which reads it through the packages' own settings file (CPackSourceDate.cmake), in
# every build that makes packages: the packages' entries, and the files they hold, carry it.
set(CPACK_ROVELLA_SOURCE_DATE_EPOCH "${ROVELLA_SOURCE_DATE_EPOCH}")
set(CPACK_ROVELLA_SOURCE_DATE_CONFIG ${CMAKE_CURRENT_LIST_DIR}/CPackSourceDate.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CPACK_ROVELLA_SOURCE_DATE_CONFIG})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CPackStagedTimes.cmake)
