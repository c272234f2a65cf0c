// Writes the reference table SENEMATERIAS.DBF (SÉNECA subject names and the codes Tempox
// shall use for them) into the given folder, beside the program. It ships empty: every code
// is then derived from the subject's name.
#include "converters/common/programa.h"
#include "converters/seneca/exportacion.h"

int main(int argc, char** argv) { return CrearTablaReferencia(argc, argv, EsquemaSeneMaterias()); }
