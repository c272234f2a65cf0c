// Writes, in the start folder given, the criteria trees of the generation window: nodos1.tvw
// (basic generation) and nodos2.tvw (advanced generation), both with the ten criteria and the
// options the settings start from. A file that exists already is left alone.
//   ArbolesInicio <start folder>
#include <cstdio>
#include <filesystem>

#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/generation/arbol_condiciones.h"
#include "timetable/generation/criterios.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Uso: ArbolesInicio <carpeta de inicio>\n");
    return 2;
  }
  std::error_code ec;
  const fs::path carpeta = fs::absolute(fs::path(argv[1]));
  fs::create_directories(carpeta, ec);
  for (const char* nombre : {"nodos1.tvw", "nodos2.tvw"}) {
    const fs::path archivo = carpeta / nombre;
    if (fs::exists(archivo, ec)) continue;
    std::string error;
    if (!EscribirArbolCondiciones(plataforma::RutaPrograma(archivo), ArbolCondicionesInicial(), error)) {
      std::fprintf(stderr, "ArbolesInicio: %s: %s\n", archivo.string().c_str(),
                   plataforma::Utf8DeCp1252(error).c_str());
      return 1;
    }
    std::printf("Creado %s\n", archivo.string().c_str());
  }
  return 0;
}
