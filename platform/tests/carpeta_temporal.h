// A fresh folder under /tmp for one test, removed with everything in it afterwards, and
// whole-file reads and writes for the test's fixtures.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace plataforma::pruebas {

class CarpetaTemporal {
 public:
  CarpetaTemporal() {
    char plantilla[] = "/tmp/tempoxXXXXXX";
    if (!::mkdtemp(plantilla)) throw std::runtime_error("no temporary folder");
    ruta_ = plantilla;
  }
  ~CarpetaTemporal() {
    std::error_code ec;
    std::filesystem::remove_all(ruta_, ec);
  }
  CarpetaTemporal(const CarpetaTemporal&) = delete;
  CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

  const std::filesystem::path& Ruta() const { return ruta_; }
  std::filesystem::path operator/(const std::filesystem::path& nombre) const { return ruta_ / nombre; }

 private:
  std::filesystem::path ruta_;
};

inline std::string LeerArchivo(const std::filesystem::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void EscribirArchivo(const std::filesystem::path& ruta, const std::string& contenido) {
  std::ofstream(ruta, std::ios::binary) << contenido;
}

}  // namespace plataforma::pruebas
