# Copies recursos/ into the start folder, leaving files that are already there alone,
# so a user's working files in build/inicio/ survive a rebuild. The help sources are
# compiled into the start folder by the target ayuda instead.
file(GLOB_RECURSE archivos RELATIVE "${ORIGEN}" "${ORIGEN}/*")
list(FILTER archivos EXCLUDE REGEX "^ayuda/")
foreach(a IN LISTS archivos)
  if(NOT EXISTS "${DESTINO}/${a}")
    get_filename_component(carpeta "${DESTINO}/${a}" DIRECTORY)
    file(MAKE_DIRECTORY "${carpeta}")
    file(COPY_FILE "${ORIGEN}/${a}" "${DESTINO}/${a}")
  endif()
endforeach()
file(MAKE_DIRECTORY "${DESTINO}")
