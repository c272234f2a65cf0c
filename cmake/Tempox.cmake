# Helpers shared by every folder of the project.

# Qt reads a const char* as UTF-8, while our narrow strings are CP1252: texts cross
# into Qt only through platform/texto.
# Without version tagging, a unit that only includes a Qt header (the engine's, for the
# declarations of platform/texto) does not tie its program to Qt: an engine program that
# calls nothing of Qt does not load it (see --as-needed at the root).
function(tempox_usa_qt objetivo)
  target_compile_definitions(${objetivo} PUBLIC QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_VERSION_TAGGING)
  set_target_properties(${objetivo} PROPERTIES AUTOMOC ON)
endfunction()

# tempox_pruebas(NOMBRE SOURCES a.cpp b.cpp LIBS lib... [GUI])
# A GoogleTest program; GUI ones get a QApplication on the offscreen platform (a screen of
# 1280 x 800), or on the display that QT_QPA_PLATFORM names.
# Where TEMPOX_GRUPO_PRUEBAS names a group, its tests carry that label and the target
# pruebas_<group> builds them.
function(tempox_pruebas nombre)
  cmake_parse_arguments(P "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${nombre} ${P_SOURCES})
  if(P_GUI)
    target_link_libraries(${nombre} PRIVATE ${P_LIBS} pruebas_main_gui GTest::gtest GTest::gmock)
    tempox_usa_qt(${nombre})
  else()
    target_link_libraries(${nombre} PRIVATE ${P_LIBS} GTest::gtest_main GTest::gmock)
  endif()
  # GUI tests run on the platform QT_QPA_PLATFORM names (offscreen when unset), so that they
  # can run once more on a real display, and carry a label that "ctest -L gui" picks: gui, or
  # <group>_gui in a group. One label each, as the discovered tests take no list.
  set(etiqueta)
  if(TEMPOX_GRUPO_PRUEBAS)
    add_dependencies(pruebas_${TEMPOX_GRUPO_PRUEBAS} ${nombre})
    set(etiqueta ${TEMPOX_GRUPO_PRUEBAS})
  endif()
  if(P_GUI)
    set(etiqueta gui)
    if(TEMPOX_GRUPO_PRUEBAS)
      set(etiqueta ${TEMPOX_GRUPO_PRUEBAS}_gui)
    endif()
    # Each takes one display of a resource file of displays, when ctest is given one
    # (scripts/pantallas_reales); otherwise the property does nothing.
    set(entorno RESOURCE_GROUPS pantallas:1)
  else()
    set(entorno ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  set(etiquetas)
  if(etiqueta)
    set(etiquetas LABELS ${etiqueta})
  endif()
  gtest_discover_tests(${nombre}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ${entorno} ${etiquetas})
endfunction()

# tempox_modulo(NOMBRE a.cpp ...): a library the programs open on first use
# (platform/modulos), built as <build>/modulos/NOMBRE.so. It links no library of the
# project: what it needs from them comes through the arguments of its functions.
set(TEMPOX_CARPETA_MODULOS ${PROJECT_BINARY_DIR}/modulos)
function(tempox_modulo nombre)
  add_library(${nombre} MODULE ${ARGN})
  target_include_directories(${nombre} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${nombre} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${TEMPOX_CARPETA_MODULOS})
  # Every symbol it needs is found when it is opened, or the opening fails and says which.
  target_link_options(${nombre} PRIVATE LINKER:--no-undefined)
  tempox_usa_qt(${nombre})
endfunction()
