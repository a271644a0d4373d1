# Run by cpack once it has staged the files of a package, before it packs them: every staged file
# and folder gets the time of the sources, for an installer stores the times it finds, and those
# of a checkout, a copy or a strip are the hour's.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} OR NOT CPACK_TEMPORARY_DIRECTORY)
    return()
endif()
find_program(ROVELLA_TOUCH touch)
if(NOT ROVELLA_TOUCH)
    message(WARNING "No touch program: the package keeps the staged files' own times")
    return()
endif()
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
if(staged)
    execute_process(COMMAND ${ROVELLA_TOUCH} -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${staged}
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
