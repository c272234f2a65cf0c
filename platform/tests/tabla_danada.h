// Damage done to a dBase table's bytes, the header against its fields or against the
// file's length: each case a table whose header disagrees with itself, which every reader
// must refuse. The table needs two rows or more and its end mark.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/tests/carpeta_temporal.h"

namespace plataforma::pruebas {

struct DanoTabla {
  const char* nombre;
  std::function<void(std::string&)> cambio;
};

inline std::vector<DanoTabla> DanosDeEncabezado() {
  const auto u16 = [](const std::string& d, int en) {
    return static_cast<unsigned char>(d[en]) | (static_cast<unsigned char>(d[en + 1]) << 8);
  };
  const auto sumar = [u16](std::string& d, int en, int mas) {
    const int v = u16(d, en) + mas;
    d[en] = static_cast<char>(v & 0xFF);
    d[en + 1] = static_cast<char>(v >> 8);
  };
  const auto filas = [](std::string& d, int mas) {
    const unsigned v = static_cast<unsigned char>(d[4]) + mas;
    d[4] = static_cast<char>(v);
  };
  return {
      {"encabezado un byte más largo", [sumar](std::string& d) { sumar(d, 8, 1); }},
      {"encabezado un byte más corto", [sumar](std::string& d) { sumar(d, 8, -1); }},
      {"registro un byte más largo", [sumar](std::string& d) { sumar(d, 10, 1); }},
      {"registro un byte más corto", [sumar](std::string& d) { sumar(d, 10, -1); }},
      {"una fila más de las que hay", [filas](std::string& d) { filas(d, 1); }},
      {"una fila menos de las que hay", [filas](std::string& d) { filas(d, -1); }},
      {"ninguna fila sobre las que hay", [](std::string& d) { std::fill_n(d.begin() + 4, 4, '\0'); }},
      {"media fila de más", [](std::string& d) { d.insert(d.size() - 1, "12345"); }},
      {"la segunda fila en ceros",
       [u16](std::string& d) { std::fill_n(d.begin() + u16(d, 8) + u16(d, 10), u16(d, 10), '\0'); }},
  };
}

// The file's bytes changed by cambio, and put back as they were when the scope ends.
class Danada {
 public:
  Danada(std::filesystem::path ruta, const std::function<void(std::string&)>& cambio)
      : ruta_(std::move(ruta)), antes_(LeerArchivo(ruta_)) {
    std::string d = antes_;
    cambio(d);
    EscribirArchivo(ruta_, d);
  }
  ~Danada() { EscribirArchivo(ruta_, antes_); }
  Danada(const Danada&) = delete;
  Danada& operator=(const Danada&) = delete;

 private:
  std::filesystem::path ruta_;
  std::string antes_;
};

}  // namespace plataforma::pruebas
