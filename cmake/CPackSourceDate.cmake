# Read by cpack as it starts each generator: the time of the sources, unless the caller names
# another, for the entries of the archives and for stripping a Windows program, which stamps it.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_ROVELLA_SOURCE_DATE_EPOCH)
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_ROVELLA_SOURCE_DATE_EPOCH}")
endif()
