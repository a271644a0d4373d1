# CPack's settings for one generator at a time, read as it starts that generator.

# The installer is told from the zip by its name: rovella-VERSION-win64-setup.exe.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()

# The installer's file version has four numbers, from the version it is built with (which
# `cpack -D CPACK_PACKAGE_VERSION=...` may give): 1.0.1 is 1.0.1.0.
string(REPLACE "." ";" numbers "${CPACK_PACKAGE_VERSION}.0.0.0")
list(SUBLIST numbers 0 4 numbers)
list(JOIN numbers "." CPACK_ROVELLA_FILE_VERSION)

# Stripping stamps a Windows program with the time of the strip unless SOURCE_DATE_EPOCH names
# another: the time of the sources, or, where it is not known, the build's own time of the program,
# gives both packages, and every run of cpack, the same bytes of it.
include("${CPACK_ROVELLA_SOURCE_DATE_CONFIG}")
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    file(TIMESTAMP "${CPACK_ROVELLA_PROGRAM}" built "%s" UTC)
    set(ENV{SOURCE_DATE_EPOCH} "${built}")
endif()
