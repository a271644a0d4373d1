# The Windows packages, made in a Windows build: `cpack -G ZIP` gives rovella-VERSION-win64.zip, a
# folder's content to unpack anywhere; `cpack -G NSIS` gives rovella-VERSION-win64-setup.exe, an
# installer for the current player alone. Both hold the same files side by side:
#   rovella.exe              the game; it reads Bitmaps\ and writes Save.txt in its current folder,
#                            which is its own folder when Explorer or the shortcut starts it
#   Bitmaps\1.bmp .. 7.bmp   the ball pictures
#   README.txt               how to play, where the save goes, the licence (Russian and English)
# The installer's template and the README's text are in packaging/windows/.

# The README in Notepad's own form: UTF-8 with a byte-order mark (in the template's first bytes),
# so that older versions read the Cyrillic right, and Windows line breaks. The style of line
# breaks reaches only the template's own lines, so the licence text comes with its own.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE ROVELLA_LICENSE_TEXT)
string(STRIP "${ROVELLA_LICENSE_TEXT}" ROVELLA_LICENSE_TEXT)
string(REPLACE "\n" "\r\n" ROVELLA_LICENSE_TEXT "${ROVELLA_LICENSE_TEXT}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${PROJECT_BINARY_DIR}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME rovella)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Rovella developers")
set(CPACK_PACKAGE_FILE_NAME rovella-${PROJECT_VERSION}-win64)
# The files at the zip's top: Explorer's "Extract all" makes the folder itself, named after the zip.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# The packages carry the program without its debug information.
set(CPACK_STRIP_FILES ON)
# Any warning of makensis fails the installer.
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS -WX)
# The per-generator settings: the installer's file name.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/windows/CPackOptions.cmake)

# The installer, from the project's own template: CMake's installs for all users and asks for
# administrator rights, which a small game has no need of.
set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
set(CPACK_NSIS_PACKAGE_NAME "Ровелла")
set(CPACK_NSIS_DISPLAY_NAME "Ровелла")
# The folder under %LOCALAPPDATA%\Programs and the key among the uninstall entries.
set(CPACK_PACKAGE_INSTALL_DIRECTORY Rovella)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Rovella)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The template's own names (CPack passes every CPACK_ variable on to it).
set(CPACK_ROVELLA_ICON ${PROJECT_SOURCE_DIR}/resources/rovella.ico)
# The mutex that the running game holds, which the installer and the uninstaller look for.
set(CPACK_ROVELLA_RUNNING_MUTEX ${ROVELLA_RUNNING_MUTEX})
set(CPACK_ROVELLA_FILE_VERSION
    ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
# The built program, at the top of the build folder, whose time CPackOptions.cmake gives the
# stripped copy.
set(CPACK_ROVELLA_PROGRAM ${PROJECT_BINARY_DIR}/rovella.exe)
include(CPack)
