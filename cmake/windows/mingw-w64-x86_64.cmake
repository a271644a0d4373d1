# Cross-building for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads flavour, whose
# libstdc++ has std::thread and std::mutex), and running the built programs under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ROVELLA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ROVELLA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ROVELLA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ROVELLA_MINGW}-windres)
set(CMAKE_AR ${ROVELLA_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ROVELLA_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers of the target only; programs (Wine, bash) of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ROVELLA_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
