# CPack's settings for one generator at a time, read as it starts that generator.

# The installer is told from the zip by its name: rovella-VERSION-win64-setup.exe.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()

# Stripping stamps a Windows program with the time of the strip unless SOURCE_DATE_EPOCH names
# another: the time of the sources, or, where it is not known, the build's own time of the program,
# gives both packages, and every run of cpack, the same bytes of it.
include("${CPACK_ROVELLA_SOURCE_DATE_CONFIG}")
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    file(TIMESTAMP "${CPACK_ROVELLA_PROGRAM}" built "%s" UTC)
    set(ENV{SOURCE_DATE_EPOCH} "${built}")
endif()
