// libFuzzer target: the configuration reader (both modes) on any bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "timetable/data/configuracion.h"
#include "timetable/data/globales.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  static const std::string carpeta = [] {
    std::string c = "/tmp/tempox_fuzz_cfg_" + std::to_string(::getpid());
    std::filesystem::create_directories(c);
    return c;
  }();
  for (const char* nombre : {"/TEMPORIX.CFG", "/DATOS.CFG"}) {
    std::FILE* f = std::fopen((carpeta + nombre).c_str(), "wb");
    if (!f) return 0;
    std::fwrite(datos, 1, tamano, f);
    std::fclose(f);
  }
  LeerConfiguracion(1, carpeta);
  ArchivoDatos = carpeta + "/DATOS.DAT";
  LeerConfiguracion(2);
  ActualizarHistoria();
  // A file with a wrong signature is kept aside: each run starts without those.
  for (const auto& e : std::filesystem::directory_iterator(carpeta))
    if (e.path().filename().string().find(".no_valido") != std::string::npos)
      std::filesystem::remove(e.path());
  return 0;
}
