# Installing the game like any desktop game, and the Debian package made from that install.
#
# Layout under the prefix (GNU install directories, and games/ as Debian places games):
#   games/rovella                        the launcher: starts the game in the player's own folder
#   libexec/rovella/rovella              the program itself; its file name gives the window and
#                                        message boxes their title, so it stays "rovella"
#   share/rovella/Bitmaps/1..7.bmp       the ball pictures, linked into each player's folder
#   share/applications/ID.desktop        the menu entry
#   share/icons/hicolor/NxN/apps/ID.png  the icon at 16, 24, 32, 48, 64, 128 and 256 pixels
#   share/metainfo/ID.metainfo.xml       the AppStream description for software centres
#   share/man/man6/rovella.6.gz          the manual page
#   share/doc/rovella/copyright          the licence, in Debian's machine-readable form
#   share/doc/rovella/changelog.gz       the release notes
include(GNUInstallDirs)

# The desktop id names the menu entry, the icon and the AppStream component alike. It is all lower
# case, as AppStream asks, so that it matches the same in every language's case rules.
set(ROVELLA_APP_ID org.rovella.rovella)
set(ROVELLA_PICTURES
    ${PROJECT_SOURCE_DIR}/Bitmaps/1.bmp ${PROJECT_SOURCE_DIR}/Bitmaps/2.bmp
    ${PROJECT_SOURCE_DIR}/Bitmaps/3.bmp ${PROJECT_SOURCE_DIR}/Bitmaps/4.bmp
    ${PROJECT_SOURCE_DIR}/Bitmaps/5.bmp ${PROJECT_SOURCE_DIR}/Bitmaps/6.bmp
    ${PROJECT_SOURCE_DIR}/Bitmaps/7.bmp)

if(NOT UNIX)
    # Windows: the program and its pictures in one folder, started from there.
    install(TARGETS rovella RUNTIME DESTINATION .)
    install(FILES ${ROVELLA_PICTURES} DESTINATION Bitmaps)
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackage.cmake)
    return()
endif()

# Debian's policy puts the commands of games in games/, which its PATH holds; another system's
# packager may choose bin.
set(ROVELLA_INSTALL_GAMESDIR games CACHE STRING "Where the launcher goes, relative to the prefix")
set(ROVELLA_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/rovella)
set(ROVELLA_PICTURES_DIR ${CMAKE_INSTALL_DATADIR}/rovella/Bitmaps)
set(ROVELLA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/rovella)
install(TARGETS rovella RUNTIME DESTINATION ${ROVELLA_PROGRAM_DIR})
# A stripping install (`cmake --install --strip`, and cpack with CPACK_STRIP_FILES) also drops the
# compiler's notes, which nothing at run time reads, as Debian's own packaging tools do.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ROVELLA_PROGRAM_DIR}/rovella\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()")
install(FILES ${ROVELLA_PICTURES} DESTINATION ${ROVELLA_PICTURES_DIR})

# The launcher finds the program and the pictures relative to itself, so the same script works
# under any prefix: cmake --install --prefix, a staged package, or a tree moved elsewhere.
cmake_path(ABSOLUTE_PATH ROVELLA_INSTALL_GAMESDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
           OUTPUT_VARIABLE ROVELLA_FULL_GAMESDIR)
file(RELATIVE_PATH PROGRAM_FROM_LAUNCHER ${ROVELLA_FULL_GAMESDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/rovella/rovella)
file(RELATIVE_PATH PICTURES_FROM_LAUNCHER ${ROVELLA_FULL_GAMESDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/rovella/Bitmaps)
configure_file(${PROJECT_SOURCE_DIR}/resources/rovella-launcher.sh
               ${PROJECT_BINARY_DIR}/rovella-launcher @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/rovella-launcher DESTINATION ${ROVELLA_INSTALL_GAMESDIR}
        RENAME rovella)

# The manual page and the release notes are installed gzipped without a time stamp, so that the
# same sources give the same bytes.
find_program(ROVELLA_GZIP gzip REQUIRED)
foreach(file docs/rovella.6 packaging/changelog)
    cmake_path(GET file FILENAME name)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${name}.gz
        COMMAND ${ROVELLA_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/${file} > ${name}.gz
        DEPENDS ${PROJECT_SOURCE_DIR}/${file}
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
        VERBATIM)
endforeach()
add_custom_target(documents ALL DEPENDS ${PROJECT_BINARY_DIR}/rovella.6.gz
                  ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/rovella.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${ROVELLA_DOC_DIR})

install(FILES ${PROJECT_SOURCE_DIR}/resources/${ROVELLA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${ROVELLA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/${size}/rovella.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${ROVELLA_APP_ID}.png)
endforeach()

# The Debian package: `cpack -G DEB` in the build folder. Configure with
# -DROVELLA_DPKG_BUILDFLAGS=ON so that it is built with Debian's hardening flags.
set(ROVELLA_DEB_MAINTAINER "the Rovella developers <rovella@example.org>"
    CACHE STRING "The Maintainer field of the Debian package: a name and an e-mail address")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rovella)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Rovella developers")
set(CPACK_PACKAGE_CONTACT "${ROVELLA_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ROVELLA_DEB_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "board game of lining up balls of one colour")
# The summary above is the package's first description line; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Rovella is a game for one player on a board of 9 by 9 cells. Move balls of
seven colours along free routes and line up four or more of one colour in a
row, a column or a diagonal to make them vanish and score. After a move that
removes none, three new balls appear; the game is lost when the board has no
room left for them. The game's window and texts are in Russian.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
find_program(ROVELLA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ROVELLA_DPKG_SHLIBDEPS)
    # The exact libraries the program links, with the versions this machine's build needs.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), libstdc++6, libc6")
endif()
# The window on a Wayland desktop; on X11, or through XWayland, the game runs without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
include(CPack)
