# Writes the site's page, its scripts, style sheet and program under names made of their contents
# (rovella.<digest>.js and so on), and its service worker with the name of its store: the site's
# version and a digest of every other file of the site. A browser then never runs a new page with
# an older script it keeps in any cache of its own, the worker changes whenever the site does,
# and two builds of one source agree.
# cmake -DSOURCE=<resources/web> -DPROGRAM=<the program's folder> -DSITE=<the site's folder>
#       -DVERSION=… -DFILES=<the site's other files, relative>
#       [-DMINIFY=<minify.js> -DNODE=<node> -DNODE_MODULES=<the folder of its modules>] -P …
# With MINIFY, the site's script is made smaller as the program's is, by NODE.

# The file given a name of its contents in the site; VARIABLE gets the name.
function(content_named variable source stem extension)
    file(SHA256 "${source}" digest)
    string(SUBSTRING ${digest} 0 12 digest)
    set(name ${stem}.${digest}.${extension})
    file(COPY_FILE "${source}" "${SITE}/${name}" ONLY_IF_DIFFERENT)
    set(${variable} ${name} PARENT_SCOPE)
endfunction()

# A file of an earlier build goes, as do the plain names that builds gave them before: the site
# holds one program.
file(GLOB earlier "${SITE}/rovella.*.js" "${SITE}/rovella.*.wasm" "${SITE}/rovella.*.css"
    "${SITE}/site.*.js" "${SITE}/site.js" "${SITE}/rovella.js" "${SITE}/rovella.wasm"
    "${SITE}/rovella.css")

content_named(ROVELLA_PROGRAM_WASM "${PROGRAM}/rovella.wasm" rovella wasm)
content_named(ROVELLA_PROGRAM_SCRIPT "${PROGRAM}/rovella.js" rovella js)
content_named(ROVELLA_STYLE "${SOURCE}/rovella.css" rovella css)
set(ROVELLA_VERSION ${VERSION})
configure_file("${SOURCE}/site.js" "${PROGRAM}/site.js" @ONLY)
if(MINIFY)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${NODE_MODULES} ${NODE}
        "${MINIFY}" "${PROGRAM}/site.js" RESULT_VARIABLE minified)
    if(NOT minified EQUAL 0)
        message(FATAL_ERROR "the site's script was not made smaller")
    endif()
endif()
content_named(ROVELLA_SITE_SCRIPT "${PROGRAM}/site.js" site js)
configure_file("${SOURCE}/index.html" "${SITE}/index.html" @ONLY)

set(named ${ROVELLA_STYLE} ${ROVELLA_SITE_SCRIPT} ${ROVELLA_PROGRAM_SCRIPT} ${ROVELLA_PROGRAM_WASM})
foreach(file IN LISTS earlier)
    get_filename_component(name "${file}" NAME)
    list(FIND named ${name} kept)
    if(kept EQUAL -1)
        file(REMOVE "${file}")
    endif()
endforeach()

set(served index.html ${named} ${FILES})
set(contents "")
set(ROVELLA_SITE_FILES "'./'")
foreach(file IN LISTS served)
    file(SHA256 "${SITE}/${file}" digest)
    string(APPEND contents "${file} ${digest}\n")
    string(APPEND ROVELLA_SITE_FILES ", '${file}'")
endforeach()
string(SHA256 digest "${contents}")
string(SUBSTRING ${digest} 0 16 ROVELLA_SITE_DIGEST)
configure_file("${SOURCE}/service-worker.js" "${SITE}/service-worker.js" @ONLY)
