// Writes the reference table NIVELCAN.DBF (YEDRA course offers: level and studies) into the
// given folder, beside the program. It ships empty: a course offer without a row gets the
// level "Niv".
#include <cstdio>
#include <exception>

#include "converters/yedra/exportacion.h"
#include "platform/rutas.h"
#include "platform/texto.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: NivelCan <carpeta>\n");
    return 2;
  }
  try {
    TTablaIntercambio t = EsquemaNivelCan();
    std::string carpeta = plataforma::Cp1252DeUtf8(argv[1]);
    CrearTablaIntercambio(t, carpeta);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", plataforma::Utf8DeCp1252(e.what()).c_str());
    return 1;
  }
  return 0;
}
