// Writes the reference table NIVELCAN.DBF (YEDRA course offers: level and studies) into the
// given folder, beside the program. It ships empty: a course offer without a row gets the
// level "Niv".
#include "converters/common/programa.h"
#include "converters/yedra/exportacion.h"

int main(int argc, char** argv) { return CrearTablaReferencia(argc, argv, EsquemaNivelCan()); }
