# Writes the service worker SITE/sw.js from TEMPLATE: the list of the site's other files, and
# a version that is the digest of their names and contents, so that it changes whenever any of
# them does.
#   cmake -DSITE=<folder> -DTEMPLATE=<sw.js.in> -P make_service_worker.cmake
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)

set(digests "")
set(quoted "'./'")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
set(SITE_FILES ${quoted})
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
