#include "shared/provisional_intercambio.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/dbase/dbase.h"
#include "platform/texto.h"
#include "shared/tablas_intercambio.h"

namespace fs = std::filesystem;

namespace {

bool intercambioPermitido = true;

// What lies beside C:\TTEMP for its switch, named after it: ".TTEMP.<clase>-<pid>".
const char* const kProvisional = "provisional";
const char* const kNueva = "nueva";  // a provisional folder complete, about to become C:\TTEMP
const char* const kCerrojo = "cerrojo";

std::string Nombre(const fs::path& ruta) { return plataforma::RutaPrograma(ruta); }

std::string Razon(int error) { return plataforma::Cp1252DeUtf8(std::strerror(error)); }

// C:\TTEMP on disk: its real folder when it is a link; as RutaLocal gives it when it is missing.
fs::path CarpetaReal() {
  const fs::path ruta = plataforma::RutaLocal(CarpetaIntercambio);
  std::error_code ec;
  const fs::path real = fs::canonical(ruta, ec);
  return ec ? ruta : real;
}

fs::path Hermana(const fs::path& carpeta, const char* clase, pid_t pid) {
  return carpeta.parent_path() / ("." + carpeta.filename().string() + "." + clase + "-" + std::to_string(pid));
}

// A lock on the file beside C:\TTEMP: exclusive for a switch, shared for a reading.
class TCerrojo {
 public:
  TCerrojo(const fs::path& carpeta, int modo) {
    const fs::path ruta = carpeta.parent_path() / ("." + carpeta.filename().string() + "." + kCerrojo);
    fd_ = ::open(ruta.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return;  // a drive root that cannot be written: nothing can be switched there
    while (::flock(fd_, modo) != 0 && errno == EINTR) {
    }
  }
  ~TCerrojo() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Soltar() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

bool Vivo(pid_t pid) { return pid > 0 && (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH); }

// The subfolders of viejo that carpeta lacks go into it: they are no tables of a run.
void TraerSubcarpetas(const fs::path& viejo, const fs::path& carpeta) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(viejo, ec)) {
    if (!e.is_directory(ec) || e.is_symlink(ec)) continue;
    const fs::path destino = carpeta / e.path().filename();
    if (!fs::exists(fs::symlink_status(destino, ec))) fs::rename(e.path(), destino, ec);
  }
}

// What runs that were ended left beside C:\TTEMP (and, from earlier versions, inside it). A
// switch ended after C:\TTEMP was moved away and before the new folder took its place is
// completed. Called with the exclusive lock.
void Recuperar(const fs::path& carpeta) {
  std::error_code ec;
  const std::string base = carpeta.filename().string();
  std::vector<fs::path> dejadas;
  for (const fs::directory_entry& e : fs::directory_iterator(carpeta.parent_path(), ec)) {
    const std::string nombre = e.path().filename().string();
    const std::size_t guion = nombre.rfind('-');
    const std::size_t punto = nombre.rfind('.', guion);
    if (nombre.size() < 2 || nombre[0] != '.' || guion == std::string::npos || punto == std::string::npos ||
        punto == 0 || !e.is_directory(ec) || e.is_symlink(ec))
      continue;
    if (!plataforma::IgualesSinCaso(plataforma::Cp1252DeUtf8(nombre.substr(1, punto - 1)),
                                    plataforma::Cp1252DeUtf8(base)))
      continue;
    const std::string clase = nombre.substr(punto + 1, guion - punto - 1);
    if (clase != kProvisional && clase != kNueva) continue;
    if (Vivo(static_cast<pid_t>(std::atol(nombre.c_str() + guion + 1)))) continue;
    if (clase == kNueva && !fs::exists(fs::symlink_status(carpeta, ec))) {
      fs::rename(e.path(), carpeta, ec);
      if (!ec) continue;
    }
    dejadas.push_back(e.path());
  }
  for (const fs::directory_entry& e : fs::directory_iterator(carpeta, ec)) {
    const std::string nombre = e.path().filename().string();
    if (nombre.rfind(".provisional-", 0) == 0 && e.is_directory(ec) &&
        !Vivo(static_cast<pid_t>(std::atol(nombre.c_str() + 13))))
      dejadas.push_back(e.path());
  }
  for (const fs::path& d : dejadas) {
    if (fs::is_directory(carpeta, ec)) TraerSubcarpetas(d, carpeta);
    fs::remove_all(d, ec);
  }
}

bool Datos(const fs::path& ruta, std::uintmax_t& tamano, fs::file_time_type& modificado, std::uintmax_t& inodo) {
  struct stat st {};
  std::error_code ec;
  if (::stat(ruta.c_str(), &st) != 0) return false;
  tamano = static_cast<std::uintmax_t>(st.st_size);
  inodo = static_cast<std::uintmax_t>(st.st_ino);
  modificado = fs::last_write_time(ruta, ec);
  return !ec;
}

}  // namespace

void TIntercambioProvisional::PermitirIntercambio(bool permitir) { intercambioPermitido = permitir; }

TIntercambioProvisional::TIntercambioProvisional() {
  carpeta_ = CarpetaReal();
  std::error_code ec;
  {
    TCerrojo cerrojo(carpeta_, LOCK_EX);
    Recuperar(carpeta_);
  }
  if (!fs::is_directory(carpeta_, ec)) return;
  provisional_ = Hermana(carpeta_, kProvisional, ::getpid());
  try {
    fs::remove_all(provisional_);
    fs::create_directory(provisional_);
    for (const fs::directory_entry& e : fs::directory_iterator(carpeta_)) {
      if (!e.is_regular_file()) continue;
      const std::string nombre = e.path().filename().string();
      const fs::path copia = provisional_ / nombre;
      fs::copy_file(e.path(), copia);
      Copia c;
      if (!Datos(copia, c.tamano, c.modificado, c.inodo))
        throw std::runtime_error("no se puede leer " + Nombre(copia));
      copias_[nombre] = c;
    }
  } catch (const std::exception& e) {
    fs::remove_all(provisional_, ec);
    throw std::runtime_error("No se puede preparar la copia provisional de " + Nombre(carpeta_) + ": " +
                             plataforma::Cp1252DeUtf8(e.what()));
  }
  desvio_ = std::make_unique<plataforma::DesvioCarpeta>(CarpetaIntercambio, provisional_);
}

TIntercambioProvisional::~TIntercambioProvisional() {
  desvio_.reset();
  std::error_code ec;
  if (!provisional_.empty()) fs::remove_all(provisional_, ec);
}

void TIntercambioProvisional::TerminarPasos() { desvio_.reset(); }

std::map<std::string, fs::path> TIntercambioProvisional::Escritos() const {
  // A step writes a table anew (a new file) or adds rows to it (its size changes); the time
  // of the last write tells the rest.
  std::map<std::string, fs::path> escritos;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(provisional_, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string nombre = e.path().filename().string();
    auto copia = copias_.find(nombre);
    Copia ahora;
    if (copia == copias_.end() || !Datos(e.path(), ahora.tamano, ahora.modificado, ahora.inodo) ||
        ahora.tamano != copia->second.tamano || ahora.modificado != copia->second.modificado ||
        ahora.inodo != copia->second.inodo)
      escritos[nombre] = e.path();
  }
  return escritos;
}

long TIntercambioProvisional::FilasEscritas() const {
  if (provisional_.empty() || desvio_) return 0;
  long filas = 0;
  for (const auto& [nombre, ruta] : Escritos()) {
    if (!plataforma::IgualesSinCaso(ruta.extension().string(), ".dbf")) continue;
    plataforma::Tabla tabla(Nombre(provisional_), Nombre(ruta.filename()));
    tabla.Exclusive = false;
    tabla.Open();
    filas += tabla.RecordCount();
  }
  return filas;
}

void TIntercambioProvisional::TraerNoTocados(const std::map<std::string, fs::path>& escritos) {
  auto fallo = [this](const std::string& nombre, const std::error_code& error) {
    return std::runtime_error("No se puede escribir " + Nombre(carpeta_ / nombre) + ": " +
                              plataforma::Cp1252DeUtf8(error.message()));
  };
  auto escrito = [&](const std::string& nombre) {
    for (const auto& [otro, ruta] : escritos)
      if (plataforma::IgualesSinCaso(plataforma::Cp1252DeUtf8(otro), plataforma::Cp1252DeUtf8(nombre))) return true;
    return false;
  };
  std::error_code ec;
  std::map<std::string, bool> enCarpeta;
  for (const fs::directory_entry& e : fs::directory_iterator(carpeta_, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string nombre = e.path().filename().string();
    enCarpeta[nombre] = true;
    // The run's own tables stay, in its spelling; one it deleted stays deleted.
    if (escrito(nombre)) continue;
    const fs::path destino = provisional_ / nombre;
    if (copias_.count(nombre) && !fs::exists(destino, ec)) continue;
    // The very file: what another program writes into it from now on is in the new folder.
    fs::remove(destino, ec);
    fs::create_hard_link(e.path(), destino, ec);
    if (ec) fs::copy_file(e.path(), destino, fs::copy_options::overwrite_existing, ec);
    if (ec) throw fallo(nombre, ec);
  }
  // A file another program deleted meanwhile is not brought back.
  for (const auto& [nombre, copia] : copias_)
    if (!enCarpeta.count(nombre) && !escritos.count(nombre)) fs::remove(provisional_ / nombre, ec);
}

void TIntercambioProvisional::Confirmar() {
  TerminarPasos();
  if (provisional_.empty()) return;
  const std::map<std::string, fs::path> escritos = Escritos();
  TCerrojo cerrojo(carpeta_, LOCK_EX);
  TraerNoTocados(escritos);

  const std::string mensaje = "No se puede escribir " + Nombre(carpeta_) + ": ";
  // The new folder takes the old one's permissions.
  std::error_code ec;
  fs::permissions(provisional_, fs::status(carpeta_, ec).permissions(), ec);
  if (!intercambioPermitido ||
      ::renameat2(AT_FDCWD, provisional_.c_str(), AT_FDCWD, carpeta_.c_str(), RENAME_EXCHANGE) != 0) {
    const int error = intercambioPermitido ? errno : EINVAL;
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP) throw std::runtime_error(mensaje + Razon(error));
    // A file system that cannot exchange two folders: the new folder is marked complete by its
    // name, then C:\TTEMP moves aside and the new folder takes its place. A program ended
    // between the two leaves no C:\TTEMP; the next run or reader puts the complete one there.
    const fs::path nueva = Hermana(carpeta_, kNueva, ::getpid());
    if (::rename(provisional_.c_str(), nueva.c_str()) != 0) throw std::runtime_error(mensaje + Razon(errno));
    const fs::path vieja = provisional_;
    provisional_ = nueva;
    if (::rename(carpeta_.c_str(), vieja.c_str()) != 0) throw std::runtime_error(mensaje + Razon(errno));
    if (::rename(nueva.c_str(), carpeta_.c_str()) != 0) {
      const int e = errno;
      // Without the old folder back, the complete new one stays for the next reader to put
      // in place.
      if (::rename(vieja.c_str(), carpeta_.c_str()) != 0) provisional_.clear();
      throw std::runtime_error(mensaje + Razon(e));
    }
    provisional_ = vieja;
  }
  // provisional_ now holds the old set.
  TraerSubcarpetas(provisional_, carpeta_);
  fs::remove_all(provisional_, ec);
  provisional_.clear();
}

TLecturaIntercambio::TLecturaIntercambio() {
  const fs::path carpeta = CarpetaReal();
  {
    TCerrojo cerrojo(carpeta, LOCK_EX);
    Recuperar(carpeta);
  }
  TCerrojo cerrojo(carpeta, LOCK_SH);
  cerrojo_ = cerrojo.Soltar();
}

TLecturaIntercambio::~TLecturaIntercambio() {
  if (cerrojo_ >= 0) ::close(cerrojo_);
}
