#include "platform/escritura.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "platform/texto.h"

namespace fs = std::filesystem;

namespace plataforma {

namespace {

constexpr const char* kMarcaTemporal = ".tmp-";
constexpr auto kAbandonado = std::chrono::minutes(10);

bool EscribirTodo(int fd, std::string_view datos) {
  std::size_t hecho = 0;
  while (hecho < datos.size()) {
    const ssize_t n = ::write(fd, datos.data() + hecho, datos.size() - hecho);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    hecho += static_cast<std::size_t>(n);
  }
  return true;
}

// The six characters mkstemp puts in place of XXXXXX.
bool EsSufijoAleatorio(std::string_view s) {
  if (s.size() != 6) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Extensions of the files the earlier temporaries stood beside.
bool EsExtensionPropia(std::string_view nombre) {
  const std::size_t punto = nombre.rfind('.');
  if (punto == std::string_view::npos || punto == 0) return false;
  const std::string ext = MayusculasCp1252(std::string(nombre.substr(punto + 1)));
  if (ext == "DAT" || ext == "CFG" || ext == "IDI" || ext == "INI") return true;
  return ext.size() == 3 && ext[0] == 'J' && std::isdigit(static_cast<unsigned char>(ext[1])) &&
         std::isdigit(static_cast<unsigned char>(ext[2]));
}

}  // namespace

bool EsTemporalDeEscritura(std::string_view nombre) {
  if (nombre.size() < 2 || nombre[0] != '.') return false;
  const std::size_t marca = nombre.rfind(kMarcaTemporal);
  if (marca != std::string_view::npos && marca > 1 &&
      EsSufijoAleatorio(nombre.substr(marca + std::char_traits<char>::length(kMarcaTemporal))))
    return true;
  const std::size_t punto = nombre.rfind('.');
  return punto > 1 && EsSufijoAleatorio(nombre.substr(punto + 1)) &&
         EsExtensionPropia(nombre.substr(1, punto - 1));
}

int BorrarTemporalesAbandonados(const fs::path& carpeta) {
  std::error_code ec;
  fs::directory_iterator it(carpeta.empty() ? fs::path(".") : carpeta, ec);
  if (ec) return 0;
  const auto limite = fs::file_time_type::clock::now() - kAbandonado;
  int borrados = 0;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (!EsTemporalDeEscritura(it->path().filename().string())) continue;
    std::error_code e;
    if (!it->is_regular_file(e) || e) continue;
    const auto cuando = fs::last_write_time(it->path(), e);
    if (e || cuando > limite) continue;
    if (fs::remove(it->path(), e)) ++borrados;
  }
  return borrados;
}

namespace {

// A folder's abandoned temporaries are swept at its first write and then at most once every
// ten minutes: what a crash leaves is gone within twice that, and a run of writes (the working
// tables of a data set) walks each folder once.
void BarrerCarpeta(const fs::path& carpeta) {
  static std::map<std::string, std::chrono::steady_clock::time_point> barridas;
  const auto ahora = std::chrono::steady_clock::now();
  std::error_code ec;
  const fs::path absoluta = fs::absolute(carpeta, ec);
  const std::string clave = (ec ? carpeta : absoluta).lexically_normal().string();
  const auto it = barridas.find(clave);
  if (it != barridas.end() && ahora - it->second < kAbandonado) return;
  barridas[clave] = ahora;
  BorrarTemporalesAbandonados(carpeta);
}

}  // namespace

ResultadoEscritura EscribirArchivoEntero(const fs::path& destino, std::string_view datos,
                                         bool sincronizar) {
  const fs::path carpeta = destino.has_parent_path() ? destino.parent_path() : fs::path(".");
  BarrerCarpeta(carpeta);

  std::string plantilla =
      (carpeta / ("." + destino.filename().string() + kMarcaTemporal + "XXXXXX")).string();
  const int fd = ::mkstemp(plantilla.data());
  if (fd < 0) return ResultadoEscritura::NoSeAbre;

  // mkstemp gives 0600: the target keeps its own permissions, a new file gets a new file's.
  struct stat actual;
  if (::stat(destino.c_str(), &actual) == 0) {
    ::fchmod(fd, actual.st_mode & 07777);
  } else {
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    ::fchmod(fd, 0666 & ~mascara);
  }

  bool bien = EscribirTodo(fd, datos) && (!sincronizar || ::fsync(fd) == 0);
  int causa = bien ? 0 : errno;
  if (::close(fd) != 0 && bien) {
    bien = false;
    causa = errno;
  }
  if (bien && std::rename(plantilla.c_str(), destino.c_str()) != 0) {
    bien = false;
    causa = errno;
  }
  if (!bien) {
    ::unlink(plantilla.c_str());
    errno = causa;  // the caller hears why, not what the clean-up did
    return ResultadoEscritura::FalloEscritura;
  }
  return ResultadoEscritura::Escrito;
}

}  // namespace plataforma
