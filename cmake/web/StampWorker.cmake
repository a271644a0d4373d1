# Writes the site's service worker with the name of its store: a digest of every other file of the
# site, so that the worker changes whenever the site does, and two builds of one source agree.
# cmake -DTEMPLATE=… -DOUTPUT=… -DSITE=<the site's folder> -DFILES=<its files, relative> -P …
set(contents "")
foreach(file IN LISTS FILES)
    file(SHA256 "${SITE}/${file}" digest)
    string(APPEND contents "${file} ${digest}\n")
endforeach()
string(SHA256 digest "${contents}")
string(SUBSTRING ${digest} 0 16 ROVELLA_SITE_DIGEST)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
