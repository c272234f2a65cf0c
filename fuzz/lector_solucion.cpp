// libFuzzer target: the legacy solution reader (.Rnn, with no .Tnn) on any bytes, over a
// small data set of version "G" loaded once.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "timetable/model/modelo.h"
#include "timetable/data/datos.h"
#include "timetable/data/legado.h"
#include "fuzz/escribir.h"
#include "fuzz/escuela_vieja.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  static const std::string solucion = [] {
    if (!ReservarModelo()) std::abort();
    const std::string carpeta = "/tmp/tempox_fuzz_solucion_" + std::to_string(::getpid());
    std::filesystem::create_directories(carpeta);
    fuzz::Escribir(carpeta + "/ESCUELA.DAT", legado::ArchivoDatosViejo(EscuelaVieja('G')));
    if (LeerDatos((carpeta + "/ESCUELA.DAT").c_str()) != 1) std::abort();
    return carpeta + "/ESCUELA.R01";
  }();
  fuzz::Escribir(solucion, std::string(reinterpret_cast<const char*>(datos), tamano));
  VaciarSolucion(1);
  LeerSolucion(solucion.c_str());
  return 0;
}
