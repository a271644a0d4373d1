# Installing the game like any desktop game, and the Debian package made from that install.
#
# Layout under the prefix (GNU install directories):
#   bin/rovella                          the launcher: starts the game in the player's own folder
#   libexec/rovella/rovella              the program itself; its file name gives the window and
#                                        message boxes their title, so it stays "rovella"
#   share/rovella/Bitmaps/1..7.bmp       the ball pictures, linked into each player's folder
#   share/applications/ID.desktop        the menu entry
#   share/icons/hicolor/NxN/apps/ID.png  the icon at 16, 24, 32 and 48 pixels
#   share/metainfo/ID.metainfo.xml       the AppStream description for software centres
include(GNUInstallDirs)

# The desktop id names the menu entry, the icon and the AppStream component alike.
set(ROVELLA_APP_ID org.rovella.Rovella)
set(ROVELLA_PICTURES
    ${PROJECT_SOURCE_DIR}/Bitmaps/1.bmp ${PROJECT_SOURCE_DIR}/Bitmaps/2.bmp
    ${PROJECT_SOURCE_DIR}/Bitmaps/3.bmp ${PROJECT_SOURCE_DIR}/Bitmaps/4.bmp
    ${PROJECT_SOURCE_DIR}/Bitmaps/5.bmp ${PROJECT_SOURCE_DIR}/Bitmaps/6.bmp
    ${PROJECT_SOURCE_DIR}/Bitmaps/7.bmp)

if(NOT UNIX)
    # Windows: the program and its pictures in one folder, started from there.
    install(TARGETS rovella RUNTIME DESTINATION .)
    install(FILES ${ROVELLA_PICTURES} DESTINATION Bitmaps)
    return()
endif()

set(ROVELLA_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/rovella)
set(ROVELLA_PICTURES_DIR ${CMAKE_INSTALL_DATADIR}/rovella/Bitmaps)
install(TARGETS rovella RUNTIME DESTINATION ${ROVELLA_PROGRAM_DIR})
install(FILES ${ROVELLA_PICTURES} DESTINATION ${ROVELLA_PICTURES_DIR})

# The launcher finds the program and the pictures relative to itself, so the same script works
# under any prefix: cmake --install --prefix, a staged package, or a tree moved elsewhere.
file(RELATIVE_PATH PROGRAM_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/rovella/rovella)
file(RELATIVE_PATH PICTURES_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/rovella/Bitmaps)
configure_file(${PROJECT_SOURCE_DIR}/resources/rovella-launcher.sh
               ${PROJECT_BINARY_DIR}/rovella-launcher @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/rovella-launcher DESTINATION ${CMAKE_INSTALL_BINDIR}
        RENAME rovella)

install(FILES ${PROJECT_SOURCE_DIR}/resources/${ROVELLA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${ROVELLA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/${size}/rovella.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${ROVELLA_APP_ID}.png)
endforeach()

# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rovella)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Разработчики Ровеллы")
set(CPACK_PACKAGE_CONTACT "Разработчики Ровеллы <rovella@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "игра с шарами семи цветов на доске 9 x 9")
# The summary above is the package's first description line; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Ровелла — игра для одного игрока: передвигайте шары по доске и выстраивайте
в ряд, в столбец или по диагонали четыре и больше шаров одного цвета.
После хода, который ничего не убрал, появляются три новых шара.")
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
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS ${CPACK_DEBIAN_PACKAGE_DEPENDS} qt6-wayland) # the window on Wayland
include(CPack)
