# What the web build adds: the site (build-web/site/: the page, the program's .js and .wasm, the
# ball pictures, the icons, the web app manifest and the service worker), and its zip.
set(ROVELLA_SITE_DIR ${PROJECT_BINARY_DIR}/site)
set(ROVELLA_WEB_DIR ${PROJECT_SOURCE_DIR}/resources/web)
set(ROVELLA_PICTURES "")
foreach(colour RANGE 1 7)
    list(APPEND ROVELLA_PICTURES ${PROJECT_SOURCE_DIR}/Bitmaps/${colour}.bmp)
endforeach()

# The game in the browser: its files go into the site, and it keeps Save.txt in the page's
# persistent storage (IndexedDB) through its own requests (platform/web/Storage.js).
set_target_properties(rovella PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ROVELLA_SITE_DIR})
target_link_options(rovella PRIVATE
    -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=[FS]"
    "SHELL:--pre-js \"${PROJECT_SOURCE_DIR}/platform/web/Storage.js\"")
set_property(TARGET rovella APPEND PROPERTY LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/platform/web/Storage.js)

set(ROVELLA_SITE_FILES
    ${ROVELLA_WEB_DIR}/index.html
    ${ROVELLA_WEB_DIR}/rovella.css
    ${ROVELLA_WEB_DIR}/page.js
    ${ROVELLA_WEB_DIR}/manifest.webmanifest)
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

# The service worker comes last, stamped with a digest of everything else.
set(served rovella.js rovella.wasm)
foreach(copy IN LISTS copies)
    file(RELATIVE_PATH name ${ROVELLA_SITE_DIR} ${copy})
    list(APPEND served ${name})
endforeach()
add_custom_command(OUTPUT ${ROVELLA_SITE_DIR}/service-worker.js
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${ROVELLA_WEB_DIR}/service-worker.js
        -DOUTPUT=${ROVELLA_SITE_DIR}/service-worker.js -DSITE=${ROVELLA_SITE_DIR}
        "-DFILES=${served}" -P ${PROJECT_SOURCE_DIR}/cmake/web/StampWorker.cmake
    DEPENDS ${ROVELLA_WEB_DIR}/service-worker.js ${PROJECT_SOURCE_DIR}/cmake/web/StampWorker.cmake
        ${copies} rovella
    VERBATIM)
add_custom_target(site ALL DEPENDS ${copies} ${ROVELLA_SITE_DIR}/service-worker.js rovella)

# `cpack` makes rovella-1.0-web.zip: the site's folder, to put on any web host.
install(DIRECTORY ${ROVELLA_SITE_DIR}/ DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME rovella)
set(CPACK_SYSTEM_NAME web)
set(CPACK_PACKAGE_FILE_NAME rovella-${PROJECT_VERSION}-web)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
include(CPack)
