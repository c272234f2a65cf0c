// Data files of versions "2" to "G" (no solution inside): not read yet, refused.
#include "timetable/shell/datos.h"

int LeerDatosAntiguos(const char*) {
  MensajeDatos("SArchivNoComp", "Archivo incompatible.");
  return 0;
}
