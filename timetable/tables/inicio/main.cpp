// Makes, in the start folder given, the tables the program expects to find there and never
// creates itself; tables that exist already are left alone, rows and all.
//   TablasInicio <start folder>
#include <cstdio>
#include <filesystem>

#include "platform/dbase/dbase.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/tables/esquemas.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Uso: TablasInicio <carpeta de inicio>\n");
    return 2;
  }
  const struct {
    const char* carpeta;
    TEsquemaTabla esquema;
  } tablas[] = {
      {"", EsquemaConfGen()},
      // The model tables that new templates are copied from, and the template "general".
      {"plantillas", EsquemaNomAsgPl()},
      {"plantillas", EsquemaNivCurPl()},
      {"plantillas", EsquemaAsigCurPl()},
      {"plantillas/general", EsquemaNomAsgPl()},
      {"plantillas/general", EsquemaNivCurPl()},
      {"plantillas/general", EsquemaAsigCurPl()},
      {"Departamentos", EsquemaDepartIntercambio()},
      {"Departamentos", EsquemaProfe()},
  };
  try {
    for (const auto& t : tablas) {
      const fs::path carpeta = fs::absolute(fs::path(argv[1]) / t.carpeta);
      fs::create_directories(carpeta);
      const std::string base = plataforma::RutaPrograma(carpeta);
      if (plataforma::ExisteTabla(base, t.esquema.nombre)) continue;
      plataforma::CrearTabla(base, t.esquema.nombre, t.esquema.campos, t.esquema.indices);
      std::printf("Creada %s\n", (carpeta / (t.esquema.nombre + ".dbf")).string().c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "TablasInicio: %s\n", plataforma::Utf8DeCp1252(e.what()).c_str());
    return 1;
  }
  return 0;
}
