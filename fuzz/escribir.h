// Writes a fuzz input (or a fixture of it) to a file; a file that cannot be written ends
// the run, as nothing after it would mean anything.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

inline void Escribir(const std::string& ruta, std::string_view bytes) {
  std::FILE* f = std::fopen(ruta.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace fuzz
