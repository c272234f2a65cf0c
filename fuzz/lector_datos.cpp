// libFuzzer target: the data-file reader on any bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "timetable/model/modelo.h"
#include "timetable/data/datos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  static const std::string ruta = [] {
    if (!ReservarModelo()) std::abort();
    // A folder of its own: looking up the missing .CFG and .JOM lists the folder.
    const std::string carpeta = "/tmp/tempox_fuzz_datos_" + std::to_string(::getpid());
    std::filesystem::create_directories(carpeta);
    return carpeta + "/ESCUELA.DAT";
  }();
  std::FILE* f = std::fopen(ruta.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(datos, 1, tamano, f);
  std::fclose(f);
  NumDias = 5;
  NumHoras = 6;
  LeerDatos(ruta.c_str());
  // What was accepted must be writable again.
  if (HayDatos) (void)ContenidoArchivoDatos();
  return 0;
}
