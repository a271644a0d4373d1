# What the web build adds: the site (build-web/site/: the page, the program's .js and .wasm, the
# ball pictures, the icons, the web app manifest and the service worker), and its zip.
set(ROVELLA_SITE_DIR ${PROJECT_BINARY_DIR}/site)
# The program as linked, before the site names its files by their contents.
set(ROVELLA_PROGRAM_DIR ${PROJECT_BINARY_DIR}/program)
set(ROVELLA_WEB_DIR ${PROJECT_SOURCE_DIR}/resources/web)
set(ROVELLA_PICTURES "")
foreach(colour RANGE 1 7)
    list(APPEND ROVELLA_PICTURES ${PROJECT_SOURCE_DIR}/Bitmaps/${colour}.bmp)
endforeach()

# The game in the browser: its files go into the site, and it keeps Save.txt in the page's
# persistent storage (IndexedDB) through its own requests (platform/web/Storage.js).
set_target_properties(rovella PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ROVELLA_PROGRAM_DIR})
target_link_options(rovella PRIVATE
    -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=[FS]"
    "SHELL:--pre-js \"${PROJECT_SOURCE_DIR}/platform/web/Storage.js\"")
set_property(TARGET rovella APPEND PROPERTY LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/platform/web/Storage.js)

# What a first visit fetches before the board is drawn, made smaller. The optimiser at its size
# level; emmalloc, the small allocator, where a game of a few hundred objects does not need
# dlmalloc's speed; the browsers' own TextDecoder alone.
set(ROVELLA_SIZE_OPTIONS -Oz -sMALLOC=emmalloc -sTEXTDECODER=2)
target_link_options(rovella PRIVATE ${ROVELLA_SIZE_OPTIONS})
# ASYNCIFY instruments only the functions that may be on the stack while the program suspends:
# alone it takes every indirect call as one that may, and instruments nearly the whole program,
# a third of the download. The list comes from the program linked once more without ASYNCIFY,
# with its functions' names (cmake/web/may-suspend.py says how it is read). An import of the
# program's own that suspends, beside EM_ASYNC_JS and Emscripten's, goes into that script's
# SUSPENDING as well as into ASYNCIFY_IMPORTS.
add_executable(rovella_calls main.cpp)
target_link_libraries(rovella_calls PRIVATE game rovella_flags)
set_target_properties(rovella_calls PROPERTIES RUNTIME_OUTPUT_DIRECTORY
    ${PROJECT_BINARY_DIR}/calls)
# Optimised as the program is, so that the functions are the ones ASYNCIFY finds when it runs
# after the optimiser; the imports keep their names (as exports declared at run time do).
target_link_options(rovella_calls PRIVATE ${ROVELLA_SIZE_OPTIONS} -sENVIRONMENT=web -sASYNCIFY=0
    --profiling-funcs -sDECLARE_ASM_MODULE_EXPORTS=0)
find_program(ROVELLA_WASM_DIS wasm-dis REQUIRED)
set(ROVELLA_MAY_SUSPEND ${PROJECT_BINARY_DIR}/calls/may-suspend.txt)
add_custom_command(OUTPUT ${ROVELLA_MAY_SUSPEND}
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/cmake/web/may-suspend.py
        ${PROJECT_BINARY_DIR}/calls/rovella_calls.wasm ${ROVELLA_MAY_SUSPEND} ${ROVELLA_WASM_DIS}
    DEPENDS rovella_calls ${PROJECT_SOURCE_DIR}/cmake/web/may-suspend.py
    VERBATIM)
add_custom_target(rovella_may_suspend DEPENDS ${ROVELLA_MAY_SUSPEND})
add_dependencies(rovella rovella_may_suspend)
target_link_options(rovella PRIVATE "-sASYNCIFY_ONLY=@${ROVELLA_MAY_SUSPEND}")
set_property(TARGET rovella APPEND PROPERTY LINK_DEPENDS ${ROVELLA_MAY_SUSPEND})
# Emscripten's minifier takes the white space out of the program's script but keeps its names;
# Terser (Debian's node-terser) shortens the script's own names too (a sixth less, gzipped), and
# the site's script's. It lies among the modules that the toolchain file found for Emscripten's
# optimiser.
set(ROVELLA_MINIFY "")
if(ROVELLA_NODE_MODULES AND EXISTS ${ROVELLA_NODE_MODULES}/terser/main.js)
    set(ROVELLA_MINIFY -DMINIFY=${PROJECT_SOURCE_DIR}/cmake/web/minify.js -DNODE=${ROVELLA_NODE}
        -DNODE_MODULES=${ROVELLA_NODE_MODULES})
    add_custom_command(TARGET rovella POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${ROVELLA_NODE_MODULES} ${ROVELLA_NODE}
            ${PROJECT_SOURCE_DIR}/cmake/web/minify.js $<TARGET_FILE:rovella>
        VERBATIM)
else()
    message(WARNING "Terser (node-terser) is not installed: the site's script is left larger")
endif()

set(ROVELLA_SITE_FILES ${ROVELLA_WEB_DIR}/manifest.webmanifest)
set(ROVELLA_SITE_ICONS
    ${PROJECT_SOURCE_DIR}/resources/icons/16/rovella.png
    ${PROJECT_SOURCE_DIR}/resources/icons/32/rovella.png
    ${PROJECT_SOURCE_DIR}/resources/icons/192/rovella.png
    ${PROJECT_SOURCE_DIR}/resources/icons/512/rovella.png)
set(copies "")
foreach(file IN LISTS ROVELLA_SITE_FILES)
    get_filename_component(name ${file} NAME)
    list(APPEND copies ${ROVELLA_SITE_DIR}/${name})
    add_custom_command(OUTPUT ${ROVELLA_SITE_DIR}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${file} ${ROVELLA_SITE_DIR}/${name}
        DEPENDS ${file} VERBATIM)
endforeach()
foreach(file IN LISTS ROVELLA_SITE_ICONS)
    get_filename_component(size ${file} DIRECTORY)
    get_filename_component(size ${size} NAME)
    list(APPEND copies ${ROVELLA_SITE_DIR}/icons/rovella-${size}.png)
    add_custom_command(OUTPUT ${ROVELLA_SITE_DIR}/icons/rovella-${size}.png
        COMMAND ${CMAKE_COMMAND} -E copy ${file} ${ROVELLA_SITE_DIR}/icons/rovella-${size}.png
        DEPENDS ${file} VERBATIM)
endforeach()
list(APPEND copies ${ROVELLA_SITE_DIR}/icons/error.svg)
add_custom_command(OUTPUT ${ROVELLA_SITE_DIR}/icons/error.svg
    COMMAND ${CMAKE_COMMAND} -E copy ${ROVELLA_WEB_DIR}/error.svg ${ROVELLA_SITE_DIR}/icons/error.svg
    DEPENDS ${ROVELLA_WEB_DIR}/error.svg VERBATIM)
foreach(file IN LISTS ROVELLA_PICTURES)
    get_filename_component(name ${file} NAME)
    list(APPEND copies ${ROVELLA_SITE_DIR}/Bitmaps/${name})
    add_custom_command(OUTPUT ${ROVELLA_SITE_DIR}/Bitmaps/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${file} ${ROVELLA_SITE_DIR}/Bitmaps/${name}
        DEPENDS ${file} VERBATIM)
endforeach()

# The page, its scripts, style sheet and program under names of their contents, and the service
# worker last, stamped with the version and a digest of everything else.
set(served "")
foreach(copy IN LISTS copies)
    file(RELATIVE_PATH name ${ROVELLA_SITE_DIR} ${copy})
    list(APPEND served ${name})
endforeach()
set(page_sources index.html rovella.css site.js service-worker.js)
list(TRANSFORM page_sources PREPEND ${ROVELLA_WEB_DIR}/)
add_custom_command(OUTPUT ${ROVELLA_SITE_DIR}/index.html ${ROVELLA_SITE_DIR}/service-worker.js
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${ROVELLA_WEB_DIR} -DPROGRAM=${ROVELLA_PROGRAM_DIR}
        -DSITE=${ROVELLA_SITE_DIR} -DVERSION=${PROJECT_VERSION} "-DFILES=${served}"
        ${ROVELLA_MINIFY} -P ${PROJECT_SOURCE_DIR}/cmake/web/StampSite.cmake
    DEPENDS ${page_sources} ${PROJECT_SOURCE_DIR}/cmake/web/StampSite.cmake
        ${PROJECT_SOURCE_DIR}/cmake/web/minify.js ${copies} rovella
    VERBATIM)
add_custom_target(site ALL DEPENDS ${copies} ${ROVELLA_SITE_DIR}/index.html
    ${ROVELLA_SITE_DIR}/service-worker.js rovella)

# `cpack` makes rovella-1.0-web.zip: the site's folder, to put on any web host.
install(DIRECTORY ${ROVELLA_SITE_DIR}/ DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME rovella)
set(CPACK_SYSTEM_NAME web)
set(CPACK_PACKAGE_FILE_NAME rovella-${PROJECT_VERSION}-web)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
include(CPack)
