# Helpers shared by every folder of the project.

# Qt reads a const char* as UTF-8, while our narrow strings are CP1252: texts cross
# into Qt only through platform/texto.
function(tempox_usa_qt objetivo)
  target_compile_definitions(${objetivo} PUBLIC QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
  set_target_properties(${objetivo} PROPERTIES AUTOMOC ON)
endfunction()

# tempox_pruebas(NOMBRE SOURCES a.cpp b.cpp LIBS lib... [GUI])
# A GoogleTest program; GUI ones get a QApplication and run on the offscreen platform.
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
  set(etiquetas)
  if(TEMPOX_GRUPO_PRUEBAS)
    add_dependencies(pruebas_${TEMPOX_GRUPO_PRUEBAS} ${nombre})
    set(etiquetas LABELS ${TEMPOX_GRUPO_PRUEBAS})
  endif()
  gtest_discover_tests(${nombre}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${etiquetas})
endfunction()
