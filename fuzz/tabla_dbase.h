// The dBase target's input: a table's three files in one buffer, each after its length as a
// 32-bit little-endian number (.dbf, .dbt, then the .mdx taking the rest).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz_dbase {

struct Archivos {
  std::string dbf, dbt, mdx;
};

inline void PonerLargo(std::string& salida, std::size_t largo) {
  for (int i = 0; i < 4; ++i) salida += static_cast<char>((largo >> (8 * i)) & 0xFF);
}

inline std::string Juntar(const Archivos& a) {
  std::string salida;
  PonerLargo(salida, a.dbf.size());
  salida += a.dbf;
  PonerLargo(salida, a.dbt.size());
  salida += a.dbt;
  return salida + a.mdx;
}

inline Archivos Separar(std::string_view datos) {
  Archivos a;
  auto tomar = [&datos](std::string& destino) {
    std::uint32_t largo = 0;
    for (int i = 0; i < 4 && !datos.empty(); ++i) {
      largo |= std::uint32_t(static_cast<unsigned char>(datos[0])) << (8 * i);
      datos.remove_prefix(1);
    }
    const std::size_t n = largo < datos.size() ? largo : datos.size();
    destino.assign(datos.substr(0, n));
    datos.remove_prefix(n);
  };
  tomar(a.dbf);
  tomar(a.dbt);
  a.mdx.assign(datos);
  return a;
}

}  // namespace fuzz_dbase
