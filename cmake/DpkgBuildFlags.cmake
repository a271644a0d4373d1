# A packaged build's compiler and linker flags, as Debian's dpkg-buildflags gives them: the
# hardening flags (fortified functions, stack protector, read-only relocations bound at start),
# and the debug information a distribution builds with.
option(ROVELLA_DPKG_BUILDFLAGS "Build with the flags of dpkg-buildflags, as a Debian package" OFF)
if(NOT ROVELLA_DPKG_BUILDFLAGS)
    return()
endif()

find_program(ROVELLA_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags REQUIRED)
# All hardening features unless the packager chose otherwise: the default set leaves out binding
# at start ("bindnow"), which a game loses nothing by.
if(NOT DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
    set(ENV{DEB_BUILD_MAINT_OPTIONS} hardening=+all)
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # From the source folder, whose path the flags then map away from the debug information.
    execute_process(COMMAND ${ROVELLA_DPKG_BUILDFLAGS_PROGRAM} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    # Where a packager's exported CPPFLAGS, CXXFLAGS and LDFLAGS would land: before the build
    # type's flags, which keep their -DNDEBUG but lose their optimisation level below.
    if(kind STREQUAL LDFLAGS)
        string(APPEND CMAKE_EXE_LINKER_FLAGS " ${flags}")
    else()
        string(APPEND CMAKE_CXX_FLAGS " ${flags}")
    endif()
    message(STATUS "dpkg-buildflags ${kind}: ${flags}")
endforeach()

# The optimisation level is the packager's: dpkg-buildflags gives -O2, or -O0 when
# DEB_BUILD_OPTIONS holds noopt, and a build type's -O3 after it would overrule either.
foreach(type DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
    string(REGEX REPLACE "(^| )-O[0-9sgz]*" "" CMAKE_CXX_FLAGS_${type} "${CMAKE_CXX_FLAGS_${type}}")
endforeach()
