// Writes a fuzz input (or a fixture of it) to a file; a file that cannot be written ends
// the run, as nothing after it would mean anything.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// A folder of its own for a target: in memory when the machine has /dev/shm, since the
// engines under test replace whole files by renaming and a disk makes each rename wait.
inline std::string Carpeta(const std::string& nombre) {
  std::error_code ec;
  const std::string raiz = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
  const std::string c = raiz + "/tempox_fuzz_" + nombre + "_" + std::to_string(::getpid());
  std::filesystem::create_directories(c);
  return c;
}

inline void Escribir(const std::string& ruta, std::string_view bytes) {
  std::FILE* f = std::fopen(ruta.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace fuzz
