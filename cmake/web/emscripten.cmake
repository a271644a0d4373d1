# Building for the browser with the Emscripten that is installed: its own toolchain file, found
# beside the compiler on the PATH, with the compiler and the linker started where they find the
# JavaScript modules of the Node that runs them (Emscripten's optimiser needs "acorn", which a
# distribution's Node may keep apart from Node's own folders).

# The Emscripten root: where em-config says it is (a link such as /usr/bin/emcc names only a
# wrapper).
if(NOT ROVELLA_EMSCRIPTEN_ROOT)
    find_program(ROVELLA_EM_CONFIG em-config REQUIRED)
    execute_process(COMMAND ${ROVELLA_EM_CONFIG} EMSCRIPTEN_ROOT
        OUTPUT_VARIABLE root OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(ROVELLA_EMSCRIPTEN_ROOT ${root} CACHE PATH "The folder of Emscripten's compiler")
endif()
# The test programs run under Node, through a script that gives it the options they need. This is
# the web build's one emulator setting (a Windows build's is in cmake/Windows.cmake): it stands
# here because Emscripten's own toolchain file makes plain Node the emulator unless one is set
# before it.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/node-run CACHE FILEPATH
    "Runs a program built for the browser under Node")
include(${ROVELLA_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# The folder of Node's modules, beside the Node on the PATH: a distribution's packages
# (PREFIX/share/nodejs) or Node's own global ones (PREFIX/lib/node_modules).
find_program(ROVELLA_NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
if(NOT ROVELLA_NODE_MODULES)
    file(REAL_PATH ${ROVELLA_NODE} node)
    get_filename_component(prefix ${node} DIRECTORY)
    get_filename_component(prefix ${prefix} DIRECTORY)
    find_path(ROVELLA_NODE_MODULES acorn/package.json
        HINTS ${prefix}/share/nodejs ${prefix}/lib/node_modules
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
        DOC "The folder of the JavaScript modules of Emscripten's optimiser")
endif()
if(ROVELLA_NODE_MODULES)
    foreach(step CXX_COMPILER CXX_LINKER C_COMPILER C_LINKER)
        set(CMAKE_${step}_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${ROVELLA_NODE_MODULES})
    endforeach()
endif()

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
