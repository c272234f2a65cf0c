#include "timetable/shell/escritura.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/rutas.h"

namespace fs = std::filesystem;

namespace {

bool EscribirTodo(int fd, const std::string& datos) {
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

}  // namespace

ResultadoEscritura EscribirArchivoSeguro(std::string_view ruta, const std::string& datos) {
  const fs::path destino = plataforma::RutaLocal(ruta);
  std::error_code ec;
  // A target that exists but may not be written is refused, as opening it would be.
  if (fs::exists(destino, ec) &&
      (fs::is_directory(destino, ec) || ::access(destino.c_str(), W_OK) != 0))
    return ResultadoEscritura::NoSeAbre;

  const fs::path carpeta = destino.has_parent_path() ? destino.parent_path() : fs::path(".");
  std::string plantilla = (carpeta / ("." + destino.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(plantilla.data());
  if (fd < 0) return ResultadoEscritura::NoSeAbre;

  // mkstemp gives 0600; a saved file gets the permissions a new file would have.
  const mode_t mascara = ::umask(0);
  ::umask(mascara);
  ::fchmod(fd, 0666 & ~mascara);

  bool bien = EscribirTodo(fd, datos) && ::fsync(fd) == 0;
  if (::close(fd) != 0) bien = false;
  if (bien && std::rename(plantilla.c_str(), destino.c_str()) != 0) bien = false;
  if (!bien) {
    ::unlink(plantilla.c_str());
    return ResultadoEscritura::FalloEscritura;
  }
  return ResultadoEscritura::Escrito;
}
