/*
 * Loads a library on the first request for its name and looks up functions in it with dlsym. One
 * mutex covers both the map of opened libraries and the lookup, so two threads cannot open the
 * same file twice.
 */
#include "platform/modulos.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <vector>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace plataforma {

namespace {

struct TModulo {
  void* biblioteca = nullptr;
  std::string error;  // why it could not be opened
};

// Empty when the link cannot be read; Abrir then searches only the build's folder.
fs::path CarpetaPrograma() {
  std::error_code e;
  const fs::path programa = fs::read_symlink("/proc/self/exe", e);
  return e ? fs::path() : programa.parent_path();
}

TModulo Abrir(const std::string& nombre) {
  TModulo m;
  std::vector<fs::path> lugares;
  if (const fs::path propia = CarpetaPrograma(); !propia.empty()) lugares.push_back(propia / nombre);
  lugares.push_back(fs::path(TEMPOX_CARPETA_MODULOS) / nombre);
  // The first file that exists decides: if dlopen rejects it, the next folder is not tried and its
  // error is returned.
  for (const fs::path& ruta : lugares) {
    std::error_code e;
    if (!fs::exists(ruta, e)) continue;
    // Kept open for the whole run: the windows and threads it makes use its code.
    m.biblioteca = ::dlopen(ruta.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m.biblioteca) return m;
    const char* causa = ::dlerror();
    m.error = causa ? causa : ruta.string();
    return m;
  }
  m.error = nombre + " no está en " + (lugares.size() > 1 ? lugares[0].parent_path().string() + " ni en " : "") +
            lugares.back().parent_path().string();
  return m;
}

}  // namespace

void* FuncionDeModulo(const char* nombre, const char* funcion, std::string& error) {
  static std::mutex cerrojo;
  static std::map<std::string, TModulo> abiertos;
  std::lock_guard<std::mutex> bloqueo(cerrojo);
  const std::string archivo = std::string(nombre) + ".so";
  auto it = abiertos.find(archivo);
  // A failed opening is stored too, so later calls repeat its error without looking at the disk
  // again.
  if (it == abiertos.end()) it = abiertos.emplace(archivo, Abrir(archivo)).first;
  if (!it->second.biblioteca) {
    error = it->second.error;
    return nullptr;
  }
  void* f = ::dlsym(it->second.biblioteca, funcion);
  if (!f) error = archivo + ": falta " + funcion;
  return f;
}

}  // namespace plataforma
