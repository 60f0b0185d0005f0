# Emscripten's file packager names each data package with a random identifier, written into the program's
# JavaScript (a browser that caches packages tells them apart by it); one build of one commit would never
# give the same bytes twice. The identifier becomes one made of the package's own contents.
#   cmake -DSCRIPT=<program.js> -DDATA=<program.data> -P web_package_id.cmake
file(READ ${SCRIPT} text)
file(SHA256 ${DATA} hash)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" id "${hash}")
string(REGEX REPLACE "\"package_uuid\":\"[^\"]*\"" "\"package_uuid\":\"${id}\"" fixed "${text}")
if(fixed STREQUAL text AND NOT text MATCHES "\"package_uuid\":\"${id}\"")
  message(FATAL_ERROR "${SCRIPT} names no data package")
endif()
file(WRITE ${SCRIPT} "${fixed}")
