// The small school of an older version that the fuzz seeds and targets share.
#pragma once

#include "timetable/data/tests/legado_archivos.h"

inline legado::DatosViejos EscuelaVieja(char version) {
  legado::DatosViejos d;
  d.version = version;
  d.nombres = {{"Matematicas", "MAT", "MATEM"}};
  d.grupos = {{"1ESO A", "1A"}};
  d.profesores = {{"Ana", "P1"}, {"Blas", "*"}};
  d.aulas = {{"Aula", "A1"}};
  legado::LineaVieja l;
  l.asig = "MAT";
  l.grup = "1A";
  l.prof = "P1";
  l.aula = "A1";
  l.pref = "3A1p";
  l.marca = 'F';
  d.lineas = {l};
  d.asigProfs = {{"MAT", "ESO", "1", {"P1"}, {1}, {0}}};
  return d;
}
