/*
 * Lets a run write its tables in a private copy of the interchange folder and puts them in place
 * only on request. The constructor copies the files, notes the state of each copy and then diverts
 * the folder to them. After the steps, TerminarPasos lifts the diversion, FilasEscritas tells
 * whether anything was written, and Confirmar moves the changes into the real folder. Destroying
 * the object without Confirmar discards them.
 */
#include "converters/common/provisional.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/dbase/dbase.h"
#include "platform/texto.h"
#include "shared/tablas_intercambio.h"

namespace fs = std::filesystem;

namespace {

// The provisional folder of the process pid: ".provisional-<pid>" inside C:\TTEMP.
const std::string Prefijo = ".provisional-";

// A provisional folder whose process no longer runs was left by a program that was ended.
void BorrarAbandonadas(const fs::path& carpeta) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(carpeta, ec)) {
    const std::string nombre = e.path().filename().string();
    if (nombre.rfind(Prefijo, 0) != 0 || !e.is_directory(ec)) continue;
    const pid_t pid = static_cast<pid_t>(std::atol(nombre.c_str() + Prefijo.size()));
    // Signal 0 only tests whether the process exists. A failure other than ESRCH, such as EPERM,
    // still means that it does, so its folder stays. A folder with this process's own number is
    // removed, as is one whose suffix is not a positive number.
    if (pid > 0 && pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH)) continue;
    fs::remove_all(e.path(), ec);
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

std::string Nombre(const fs::path& ruta) { return plataforma::RutaPrograma(ruta); }

}  // namespace

TIntercambioProvisional::TIntercambioProvisional() {
  carpeta_ = plataforma::RutaLocal(CarpetaIntercambio);
  std::error_code ec;
  // Without the folder there is nothing to copy or divert: provisional_ stays empty, which the
  // other methods take as nothing to do.
  if (!fs::is_directory(carpeta_, ec)) return;
  BorrarAbandonadas(carpeta_);
  provisional_ = carpeta_ / (Prefijo + std::to_string(::getpid()));
  try {
    fs::remove_all(provisional_);
    fs::create_directory(provisional_);
    for (const fs::directory_entry& e : fs::directory_iterator(carpeta_)) {
      const std::string nombre = e.path().filename().string();
      // Only plain files directly in the folder are copied; subfolders and names starting with a
      // dot are left out.
      if (nombre.empty() || nombre[0] == '.' || !e.is_regular_file()) continue;
      const fs::path copia = provisional_ / nombre;
      fs::copy_file(e.path(), copia);
      Copia c;
      // The state is taken from the copy, not the original, because Escritos later compares it
      // with the file in the provisional folder, and a copy has its own inode.
      if (!Datos(copia, c.tamano, c.modificado, c.inodo))
        throw std::runtime_error("no se puede leer " + Nombre(copia));
      copias_[nombre] = c;
    }
  } catch (const std::exception& e) {
    // The destructor does not run when a constructor throws, so the half-made folder is removed
    // here.
    fs::remove_all(provisional_, ec);
    throw std::runtime_error("No se puede preparar la copia provisional de " + Nombre(carpeta_) + ": " +
                             plataforma::Cp1252DeUtf8(e.what()));
  }
  // The diversion comes last, so a failed copy never leaves one active.
  desvio_ = std::make_unique<plataforma::DesvioCarpeta>(CarpetaIntercambio, provisional_);
}

TIntercambioProvisional::~TIntercambioProvisional() {
  // The diversion ends before the folder it points to is deleted.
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
    // A file counts as written when it was not among the copies, when its state cannot be read, or
    // when size, time or inode differ. The inode reveals a table that was deleted and made again
    // with the same size.
    if (copia == copias_.end() || !Datos(e.path(), ahora.tamano, ahora.modificado, ahora.inodo) ||
        ahora.tamano != copia->second.tamano || ahora.modificado != copia->second.modificado ||
        ahora.inodo != copia->second.inodo)
      escritos[nombre] = e.path();
  }
  return escritos;
}

long TIntercambioProvisional::FilasEscritas() const {
  // Gives 0 while the diversion is active, so TerminarPasos must come first.
  if (provisional_.empty() || desvio_) return 0;
  long filas = 0;
  for (const auto& [nombre, ruta] : Escritos()) {
    if (!plataforma::IgualesSinCaso(ruta.extension().string(), ".dbf")) continue;
    plataforma::Tabla tabla(Nombre(provisional_), Nombre(ruta.filename()));
    tabla.Exclusive = false;
    tabla.Open();
    // All the rows of a changed table count, not just the new ones: 5 rows added to a table of 200
    // give 205, while an untouched table gives none.
    filas += tabla.RecordCount();
  }
  return filas;
}

void TIntercambioProvisional::Confirmar() {
  TerminarPasos();
  if (provisional_.empty()) return;
  const std::map<std::string, fs::path> escritos = Escritos();
  std::vector<std::string> borrados;
  std::error_code ec;
  // A file copied at the start and now gone was deleted by the steps, so the real one must go too.
  // Files that appeared in the real folder since then are not in copias_ and are not listed.
  for (const auto& [nombre, copia] : copias_)
    if (!fs::exists(provisional_ / nombre, ec)) borrados.push_back(nombre);

  auto fallo = [this](const std::string& que, const std::string& nombre, const std::error_code& error) {
    return std::runtime_error("No se puede " + que + " " + Nombre(carpeta_ / nombre) + ": " +
                              plataforma::Cp1252DeUtf8(error.message()));
  };
  for (const std::string& nombre : borrados) {
    // Removing a file that is already gone is no error for fs::remove.
    fs::remove(carpeta_ / nombre, ec);
    if (ec) throw fallo("borrar", nombre, ec);
  }
  for (const auto& [nombre, ruta] : escritos) {
    // The table in another spelling (proft.dbf for PROFT.DBF) goes, as when it is created.
    for (const fs::directory_entry& e : fs::directory_iterator(carpeta_, ec)) {
      const std::string otro = e.path().filename().string();
      // The same spelling is left alone here, since the rename below replaces that file.
      if (otro != nombre && e.is_regular_file() &&
          plataforma::IgualesSinCaso(plataforma::Cp1252DeUtf8(otro), plataforma::Cp1252DeUtf8(nombre)))
        fs::remove(e.path(), ec);
    }
    // The provisional folder lies inside the real one, so this moves the file without copying its
    // contents, and it takes the place of a table already there.
    fs::rename(ruta, carpeta_ / nombre, ec);
    if (ec) throw fallo("escribir", nombre, ec);
  }
  fs::remove_all(provisional_, ec);
  // With the path empty, the destructor and a second Confirmar find nothing to do.
  provisional_.clear();
}
