# Copies recursos/ into the start folder, leaving files that are already there alone,
# so a user's working files in build/inicio/ survive a rebuild.
file(GLOB_RECURSE archivos RELATIVE "${ORIGEN}" "${ORIGEN}/*")
foreach(a IN LISTS archivos)
  if(NOT EXISTS "${DESTINO}/${a}")
    get_filename_component(carpeta "${DESTINO}/${a}" DIRECTORY)
    file(MAKE_DIRECTORY "${carpeta}")
    file(COPY_FILE "${ORIGEN}/${a}" "${DESTINO}/${a}")
  endif()
endforeach()
file(MAKE_DIRECTORY "${DESTINO}")
