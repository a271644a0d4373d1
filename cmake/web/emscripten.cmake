# Building for the browser with Debian's Emscripten: its own toolchain file, with the compiler
# and the linker started where they find the JavaScript modules of Debian's Node packages (the
# Node first on the PATH may look elsewhere, and the optimiser then misses "acorn").
# The test programs run under Node, through a script that gives it the options they need.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/node-run CACHE FILEPATH
    "Runs a program built for the browser under Node")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Every program: C++ exceptions (the platform reports errors by them), ASYNCIFY, with which the
# game's blocking code (the walk's sleeps, the modal boxes, the message loop's wait) suspends the
# program and hands the browser its turn, and the fsync that reaches the page's storage.
get_filename_component(ROVELLA_FILES_JS ${CMAKE_CURRENT_LIST_DIR}/../../platform/web/Files.js
    ABSOLUTE)
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
# The size build (the preset's) optimises the program whole at the link: a tenth of the site's
# WebAssembly, for a few seconds more of each link.
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-flto")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-flto")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 \
-sALLOW_MEMORY_GROWTH=1 --js-library \"${ROVELLA_FILES_JS}\"")
