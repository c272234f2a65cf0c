#include "platform/escritura.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "platform/texto.h"

namespace fs = std::filesystem;

namespace plataforma {

namespace {

constexpr const char* kMarcaTemporal = ".tmp-";
constexpr auto kAbandonado = std::chrono::minutes(10);

// Writes the pieces one after another, as many in each call as fit a batch, going on from
// where a short write stopped.
bool EscribirTodo(int fd, std::span<const std::string_view> piezas) {
  constexpr std::size_t kTanda = 64;
  std::size_t i = 0;      // the first piece not yet written whole
  std::size_t hecho = 0;  // the bytes of piece i already written
  for (;;) {
    iovec tanda[kTanda];
    int n = 0;
    for (std::size_t j = i; j < piezas.size() && n < static_cast<int>(kTanda); ++j) {
      const std::size_t desde = j == i ? hecho : 0;
      if (piezas[j].size() > desde)
        tanda[n++] = {const_cast<char*>(piezas[j].data() + desde), piezas[j].size() - desde};
    }
    if (n == 0) return true;
    const ssize_t escrito = ::writev(fd, tanda, n);
    if (escrito < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    std::size_t resto = static_cast<std::size_t>(escrito);
    while (i < piezas.size() && resto >= piezas[i].size() - hecho) {
      resto -= piezas[i].size() - hecho;
      hecho = 0;
      ++i;
    }
    hecho += resto;
  }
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

const MotivoEscritura* BuscarMotivoEscritura(int error) {
  static const MotivoEscritura kMotivos[] = {
      {EACCES, "SCausaPermiso", "no hay permiso para escribir allí"},
      {EPERM, "SCausaPermiso", "no hay permiso para escribir allí"},
      {EROFS, "SCausaSoloLectura", "el disco es de solo lectura"},
      {ENOSPC, "SCausaDiscoLleno", "el disco está lleno"},
      {EDQUOT, "SCausaDiscoLleno", "el disco está lleno"},
      {EFBIG, "SCausaDemasiadoGrande", "el archivo no cabe en el disco"},
      {ENOENT, "SCausaSinCarpeta", "la carpeta no existe"},
      {ENOTDIR, "SCausaSinCarpeta", "la carpeta no existe"},
      {EISDIR, "SCausaEsCarpeta", "ese nombre es el de una carpeta"},
      {EIO, "SCausaDisco", "el disco ha dado un error"},
  };
  for (const MotivoEscritura& m : kMotivos)
    if (m.error == error) return &m;
  return nullptr;
}

std::string TextoMotivoEscritura(int error) {
  if (const MotivoEscritura* m = BuscarMotivoEscritura(error)) return m->texto;
  char sistema[128];
  std::snprintf(sistema, sizeof sistema, "%s (%d)", std::strerror(error), error);
  return Cp1252DeUtf8(sistema);
}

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

// Writes datos into the open file fd and, when asked, flushes them to disk; false with errno
// set when a step fails.
bool EscribirYSincronizar(int fd, std::span<const std::string_view> datos, bool sincronizar) {
  return EscribirTodo(fd, datos) && (!sincronizar || ::fsync(fd) == 0);
}

// EscribirYSincronizar, then the descriptor closed in every case.
bool EscribirYCerrar(int fd, std::span<const std::string_view> datos, bool sincronizar) {
  bool bien = EscribirYSincronizar(fd, datos, sincronizar);
  int causa = bien ? 0 : errno;
  if (::close(fd) != 0 && bien) {
    bien = false;
    causa = errno;
  }
  errno = causa;
  return bien;
}

// A file that is not there yet: written into a file of the folder that has no name until it
// is whole, then given its name, which fails if a file took the name meanwhile. Nothing is
// replaced and nothing half written ever bears the name. Nullopt when the system cannot do
// it this way (a file system without unnamed files, no /proc): the caller writes as for a
// replacement.
std::optional<ResultadoEscritura> EscribirNuevo(const fs::path& carpeta, const fs::path& destino,
                                                std::span<const std::string_view> datos, bool sincronizar) {
  const int fd = ::open(carpeta.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);  // mode as a new file's
  if (fd < 0) return std::nullopt;
  const bool bien = EscribirYSincronizar(fd, datos, sincronizar);
  const int causa = errno;
  int nombrado = -1;
  if (bien) {
    char propio[32];
    std::snprintf(propio, sizeof propio, "/proc/self/fd/%d", fd);
    nombrado = ::linkat(AT_FDCWD, propio, AT_FDCWD, destino.c_str(), AT_SYMLINK_FOLLOW);
  }
  const int causaNombre = errno;
  if (::close(fd) != 0 && bien && nombrado == 0) {
    // The name is there but the bytes may not be: take it away again.
    const int causaCierre = errno;
    ::unlink(destino.c_str());
    errno = causaCierre;
    return ResultadoEscritura::FalloEscritura;
  }
  if (!bien) {
    errno = causa;
    return ResultadoEscritura::FalloEscritura;
  }
  if (nombrado == 0) return ResultadoEscritura::Escrito;
  errno = causaNombre;
  return std::nullopt;  // the name was taken meanwhile, or there is no /proc
}

// The target's replacement: the bytes go to a temporary beside it, renamed over it when
// whole.
ResultadoEscritura Reemplazar(const fs::path& carpeta, const fs::path& destino,
                              std::span<const std::string_view> datos, bool sincronizar,
                              const struct stat* actual) {
  // ".<name>.tmp-XXXXXX", the name cut (where a character starts) so that the temporary's
  // fits a file name too: a target of the longest name is replaced like any other.
  const std::string nombre = destino.filename().string();
  const std::size_t resto = NAME_MAX - (1 + std::char_traits<char>::length(kMarcaTemporal) + 6);
  std::size_t largo = std::min(nombre.size(), resto);
  while (largo > 1 && largo < nombre.size() && (static_cast<unsigned char>(nombre[largo]) & 0xC0) == 0x80) --largo;
  std::string plantilla = (carpeta / ("." + nombre.substr(0, largo) + kMarcaTemporal + "XXXXXX")).string();
  const int fd = ::mkstemp(plantilla.data());
  if (fd < 0) return ResultadoEscritura::NoSeAbre;

  // mkstemp gives 0600: the target keeps its own permissions, a new file gets a new file's.
  if (actual) {
    ::fchmod(fd, actual->st_mode & 07777);
  } else {
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    ::fchmod(fd, 0666 & ~mascara);
  }

  bool bien = EscribirYCerrar(fd, datos, sincronizar);
  int causa = errno;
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

}  // namespace

ResultadoEscritura EscribirArchivoEntero(const fs::path& destino, std::span<const std::string_view> datos,
                                         bool sincronizar) {
  const fs::path carpeta = destino.has_parent_path() ? destino.parent_path() : fs::path(".");
  BarrerCarpeta(carpeta);

  struct stat actual;
  if (::stat(destino.c_str(), &actual) == 0) return Reemplazar(carpeta, destino, datos, sincronizar, &actual);
  if (errno == ENOENT)
    if (std::optional<ResultadoEscritura> r = EscribirNuevo(carpeta, destino, datos, sincronizar)) return *r;
  return Reemplazar(carpeta, destino, datos, sincronizar, nullptr);
}

ResultadoEscritura EscribirArchivoEntero(const fs::path& destino, std::string_view datos, bool sincronizar) {
  return EscribirArchivoEntero(destino, std::span<const std::string_view>(&datos, 1), sincronizar);
}

}  // namespace plataforma
