# What a build for Windows adds: a program that needs only the system's own DLLs, and, when
# cross-built, Wine to run the test programs.

# The compiler's run-time libraries (libstdc++, libgcc, winpthreads) go into each program of the
# project itself. Every one is marked as one that a terminal server need not treat as an old
# program (no per-user copies of the system's files, no ini-file mapping).
if(MINGW)
    target_link_options(rovella_flags INTERFACE -static -static-libgcc -static-libstdc++
                        -Wl,--tsaware)
elseif(MSVC)
    target_link_options(rovella_flags INTERFACE /TSAWARE)
endif()

# The named mutex that the game holds while its window is open, in the player's session; the
# installer and the uninstaller do not go on while it exists.
set(ROVELLA_RUNNING_MUTEX "Rovella.Game.Running")

if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR AND BUILD_TESTING)
    # Wine with a prefix of this build folder's own, made on first use. The emulator is one
    # program without arguments: the test discovery of CMake 3.25 passes on only the first word.
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/wine-run CONTENT
        "#!/bin/sh\nexec '${PROJECT_SOURCE_DIR}/cmake/windows/wine-run' '${PROJECT_BINARY_DIR}/wine-prefix' \"$@\"\n")
    file(CHMOD ${PROJECT_BINARY_DIR}/wine-run PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
    # Made by the build, so that the test discovery's first run of a test program does not take
    # the seconds of a new prefix.
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/wine-prefix/.made
        COMMAND ${PROJECT_BINARY_DIR}/wine-run
        COMMENT "Making the Wine prefix of this build folder"
        VERBATIM)
    add_custom_target(wine_prefix ALL DEPENDS ${PROJECT_BINARY_DIR}/wine-prefix/.made)
endif()
