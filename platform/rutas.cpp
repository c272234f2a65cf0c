#include "platform/rutas.h"

#include "platform/texto.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace fs = std::filesystem;

namespace plataforma {

namespace {

bool EsSeparador(char c) { return c == '\\' || c == '/'; }

bool Existe(const fs::path& ruta) {
  std::error_code ec;
  return fs::symlink_status(ruta, ec).type() != fs::file_type::not_found && !ec;
}

// The names of folders listed before, kept while the system reports every change made in
// them. A folder is listed once; from then on the changes that the system reports for it
// (by this program or any other: creations, deletions, renames) are applied to its names
// before each use, and a folder that was removed, moved or replaced at its path is listed
// again. Folders on file systems whose changes the system may not all report (network
// shares, among others) are listed every time.
class ListadosCarpetas {
 public:
  struct Nombre {
    std::string utf8;
    std::string clave;  // CP1252, upper case
  };

  ~ListadosCarpetas() {
    if (avisos_ >= 0) ::close(avisos_);
  }

  enum class Respuesta { SinListado, Esta, Falta };

  // What the kept listing of carpeta says of nombreUtf8 (buscado: its key), without a look at
  // the disk beyond confirming the folder is still the one listed: Esta (hallado its
  // spelling: the exact one, else the smallest of the others), Falta, or SinListado when no
  // listing of carpeta is kept.
  Respuesta Consultar(const fs::path& carpeta, const std::string& nombreUtf8, const std::string& buscado,
                      std::string& hallado) {
    std::vector<Respuesta> respuestas;
    std::vector<std::string> hallados;
    ConsultarVarios(carpeta, {nombreUtf8}, {buscado}, respuestas, hallados);
    hallado = hallados[0];
    return respuestas[0];
  }

  // Consultar for several names of one folder (buscados: their keys), with one look at the
  // disk for all of them.
  void ConsultarVarios(const fs::path& carpeta, const std::vector<std::string>& nombresUtf8,
                       const std::vector<std::string>& buscados, std::vector<Respuesta>& respuestas,
                       std::vector<std::string>& hallados) {
    respuestas.assign(nombresUtf8.size(), Respuesta::SinListado);
    hallados.assign(nombresUtf8.size(), std::string());
    std::lock_guard<std::mutex> cerrojo(mutex_);
    if (avisos_ < 0 || listados_.empty()) return;
    AplicarAvisos();
    const std::string clave = carpeta.string();
    auto it = listados_.find(clave);
    if (it == listados_.end()) return;
    struct stat datos;
    if (::stat(clave.c_str(), &datos) != 0 || !S_ISDIR(datos.st_mode) || it->second.dispositivo != datos.st_dev ||
        it->second.nodo != datos.st_ino) {
      Olvidar(it->second.vigilancia);
      return;
    }
    for (std::size_t k = 0; k < nombresUtf8.size(); ++k) {
      std::string& hallado = hallados[k];
      respuestas[k] = Respuesta::Falta;
      for (const Nombre& n : it->second.nombres) {
        if (n.utf8 == nombresUtf8[k]) {
          hallado = n.utf8;
          respuestas[k] = Respuesta::Esta;
          break;
        }
        if (n.clave == buscados[k] && (hallado.empty() || n.utf8 < hallado)) hallado = n.utf8;
      }
      if (!hallado.empty()) respuestas[k] = Respuesta::Esta;
    }
  }

  // Calls usar with the names of carpeta; false when the folder cannot be listed.
  template <typename F>
  bool Usar(const fs::path& carpeta, F&& usar) {
    std::lock_guard<std::mutex> cerrojo(mutex_);
    if (avisos_ == -1) {
      avisos_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      if (avisos_ < 0) avisos_ = -2;
    }
    AplicarAvisos();
    const std::string clave = carpeta.string();
    struct stat datos;
    if (::stat(clave.c_str(), &datos) != 0 || !S_ISDIR(datos.st_mode)) return false;
    auto it = listados_.find(clave);
    if (it != listados_.end() && (it->second.dispositivo != datos.st_dev || it->second.nodo != datos.st_ino)) {
      Olvidar(it->second.vigilancia);
      it = listados_.end();
    }
    if (it == listados_.end()) {
      Listado nuevo;
      nuevo.dispositivo = datos.st_dev;
      nuevo.nodo = datos.st_ino;
      // Watched before it is listed: what changes while it is read comes as a report after.
      nuevo.vigilancia = Vigilable(clave) ? ::inotify_add_watch(avisos_, clave.c_str(), kCambios) : -1;
      if (nuevo.vigilancia >= 0 && carpetas_.count(nuevo.vigilancia)) nuevo.vigilancia = -1;  // another path to it
      if (!Listar(carpeta, nuevo.nombres)) {
        if (nuevo.vigilancia >= 0) ::inotify_rm_watch(avisos_, nuevo.vigilancia);
        return false;
      }
      if (nuevo.vigilancia < 0) {
        usar(nuevo.nombres);
        return true;
      }
      if (listados_.size() >= kMaxListados) OlvidarTodos();
      carpetas_[nuevo.vigilancia] = clave;
      it = listados_.emplace(clave, std::move(nuevo)).first;
    }
    usar(it->second.nombres);
    return true;
  }

 private:
  static constexpr std::uint32_t kCambios =
      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  static constexpr std::size_t kMaxListados = 64;

  struct Listado {
    dev_t dispositivo;
    ino_t nodo;
    int vigilancia;
    std::vector<Nombre> nombres;
  };

  static Nombre NombreDe(std::string utf8) {
    std::string clave = MayusculasCp1252(Cp1252DeUtf8(utf8));
    return {std::move(utf8), std::move(clave)};
  }

  static bool Listar(const fs::path& carpeta, std::vector<Nombre>& nombres) {
    std::error_code ec;
    fs::directory_iterator it(carpeta, ec);
    if (ec) return false;
    for (const auto& entrada : it) nombres.push_back(NombreDe(entrada.path().filename().string()));
    return true;
  }

  // Local file systems, whose every change the system reports.
  bool Vigilable(const std::string& carpeta) const {
    if (avisos_ < 0) return false;
    struct statfs fs;
    if (::statfs(carpeta.c_str(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
      case 0xEF53:      // ext2, ext3, ext4
      case 0x01021994:  // tmpfs
      case 0x58465342:  // xfs
      case 0x9123683E:  // btrfs
      case 0xF2F52010:  // f2fs
      case 0x2FC12FC1:  // zfs
        return true;
      default:
        return false;
    }
  }

  void AplicarAvisos() {
    if (avisos_ < 0 || listados_.empty()) return;
    alignas(inotify_event) char bufer[16384];
    for (;;) {
      const ssize_t n = ::read(avisos_, bufer, sizeof bufer);
      if (n <= 0) return;  // none pending (or the reports cannot be read: nothing new)
      for (ssize_t o = 0; o < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(bufer + o);
        o += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        if (e->mask & IN_Q_OVERFLOW) {
          OlvidarTodos();
          continue;
        }
        auto carpeta = carpetas_.find(e->wd);
        if (carpeta == carpetas_.end()) continue;
        if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
          Olvidar(e->wd);
          continue;
        }
        std::vector<Nombre>& nombres = listados_[carpeta->second].nombres;
        const std::string nombre(e->len ? e->name : "");
        auto igual = [&](const Nombre& x) { return x.utf8 == nombre; };
        nombres.erase(std::remove_if(nombres.begin(), nombres.end(), igual), nombres.end());
        if (e->mask & (IN_CREATE | IN_MOVED_TO)) nombres.push_back(NombreDe(nombre));
      }
    }
  }

  void Olvidar(int vigilancia) {
    auto carpeta = carpetas_.find(vigilancia);
    if (carpeta == carpetas_.end()) return;
    ::inotify_rm_watch(avisos_, vigilancia);
    listados_.erase(carpeta->second);
    carpetas_.erase(carpeta);
  }

  void OlvidarTodos() {
    while (!carpetas_.empty()) Olvidar(carpetas_.begin()->first);
  }

  std::mutex mutex_;
  int avisos_ = -1;  // the inotify descriptor; -1 not opened yet, -2 not available
  std::unordered_map<std::string, Listado> listados_;
  std::unordered_map<int, std::string> carpetas_;  // by watch
};

ListadosCarpetas& Listados() {
  static ListadosCarpetas listados;
  return listados;
}

// The entry of carpeta whose name equals nombre without regard to case; the exact
// spelling wins, and among several others the smallest name, so the choice is stable.
// sinExacto: the caller knows the exact spelling is not there.
// A folder whose listing is kept answers from it, without a look at the name on the disk.
bool BuscarSinCaso(const fs::path& carpeta, const std::string& nombreUtf8, fs::path& hallado,
                   bool sinExacto = false) {
  const fs::path listada = carpeta.empty() ? fs::path(".") : carpeta;
  const std::string buscado = MayusculasCp1252(Cp1252DeUtf8(nombreUtf8));
  std::string mejor;
  switch (Listados().Consultar(listada, nombreUtf8, buscado, mejor)) {
    case ListadosCarpetas::Respuesta::Esta:
      hallado = carpeta / mejor;
      return true;
    case ListadosCarpetas::Respuesta::Falta:
      return false;
    case ListadosCarpetas::Respuesta::SinListado:
      break;
  }
  fs::path exacto = carpeta / nombreUtf8;
  if (!sinExacto && Existe(exacto)) {
    hallado = exacto;
    return true;
  }
  Listados().Usar(listada, [&](const std::vector<ListadosCarpetas::Nombre>& nombres) {
    for (const ListadosCarpetas::Nombre& n : nombres)
      if (n.clave == buscado && (mejor.empty() || n.utf8 < mejor)) mejor = n.utf8;
  });
  if (mejor.empty()) return false;
  hallado = carpeta / mejor;
  return true;
}

// '*' any run, '?' any one character; without regard to case.
bool Coincide(std::string_view nombre, std::string_view patron) {
  std::size_t n = 0, p = 0, estrella = std::string_view::npos, marca = 0;
  while (n < nombre.size()) {
    if (p < patron.size() && patron[p] == '*') {
      estrella = p++;
      marca = n;
    } else if (p < patron.size() &&
               (patron[p] == '?' || MayusculaCp1252(patron[p]) == MayusculaCp1252(nombre[n]))) {
      ++p;
      ++n;
    } else if (estrella != std::string_view::npos) {
      p = estrella + 1;
      n = ++marca;
    } else {
      return false;
    }
  }
  while (p < patron.size() && patron[p] == '*') ++p;
  return p == patron.size();
}

// As on Windows, "*.*" takes every name and "nombre.*" also a name without extension.
bool CoincideComoWindows(std::string_view nombre, std::string_view patron) {
  if (patron.empty() || patron == "*.*") return true;
  if (Coincide(nombre, patron)) return true;
  if (patron.size() >= 2 && patron.substr(patron.size() - 2) == ".*" &&
      nombre.find('.') == std::string_view::npos)
    return Coincide(nombre, patron.substr(0, patron.size() - 2));
  return false;
}

// The folder a DesvioCarpeta sends elsewhere (as RutaLocal finds it) and where to.
struct Desvio {
  fs::path origen, destino;
};
const Desvio* desvio = nullptr;

}  // namespace

DesvioCarpeta::DesvioCarpeta(std::string_view carpeta, const fs::path& destino) {
  static Desvio actual;
  actual = {RutaLocal(carpeta), destino};
  desvio = &actual;
}

DesvioCarpeta::~DesvioCarpeta() { desvio = nullptr; }

fs::path RaizUnidad() {
  for (const char* variable : {"TEMPOX_UNIDAD", "HOME"}) {
    const char* valor = std::getenv(variable);
    if (valor && *valor) return fs::path(valor);
  }
  return fs::path("/");
}

namespace {

// How a program path begins: on a drive root ("C:\..." and also "C:...", which means the
// same here, or a leading '\'), at the Linux root, or relative to the current folder. Gives
// where the rest of the path starts.
enum class Comienzo { Unidad, RaizLinux, Relativa };
Comienzo ComienzoDeRuta(std::string_view ruta, std::size_t& inicio) {
  inicio = 0;
  if (ruta.size() >= 2 && ruta[1] == ':' &&
      ((ruta[0] >= 'A' && ruta[0] <= 'Z') || (ruta[0] >= 'a' && ruta[0] <= 'z'))) {
    inicio = 2;
    return Comienzo::Unidad;
  }
  if (!ruta.empty() && ruta[0] == '\\') return Comienzo::Unidad;
  if (!ruta.empty() && ruta[0] == '/') return Comienzo::RaizLinux;
  return Comienzo::Relativa;
}

}  // namespace

namespace {

// The Linux path of a program path; conDesvio follows a DesvioCarpeta in force.
fs::path Resolver(std::string_view ruta, bool conDesvio, bool* falta = nullptr) {
  if (ruta.empty()) return {};
  fs::path base;
  std::size_t inicio = 0;
  switch (ComienzoDeRuta(ruta, inicio)) {
    case Comienzo::Unidad: base = RaizUnidad(); break;
    case Comienzo::RaizLinux: base = fs::path("/"); break;
    case Comienzo::Relativa: break;
  }

  const std::string utf8 = Utf8DeCp1252(ruta.substr(inicio));
  std::vector<std::string> componentes;
  bool puntos = false;  // "." or ".." among them
  for (std::size_t i = 0; i < utf8.size();) {
    while (i < utf8.size() && EsSeparador(utf8[i])) ++i;
    std::size_t fin = i;
    while (fin < utf8.size() && !EsSeparador(utf8[fin])) ++fin;
    if (fin == i) break;
    componentes.push_back(utf8.substr(i, fin - i));
    puntos = puntos || componentes.back() == "." || componentes.back() == "..";
    i = fin;
  }

  fs::path resultado = base;
  // Most paths exist as they are spelled, or all but their last name: the longest prefix
  // that exists as spelled, looked for from the end, takes one or two look-ups instead of one
  // per folder. Each component of it is what the search without regard to case would find,
  // as the exact spelling wins there.
  // A folder whose listing is kept answers for its last name without any of these.
  std::size_t exactos = 0;
  bool siguienteSinExacto = false;  // the component after them is known not to be there as spelled
  if (!(conDesvio && desvio) && !puntos && !componentes.empty()) {
    std::vector<fs::path> prefijos;
    prefijos.reserve(componentes.size());
    for (const std::string& c : componentes) prefijos.push_back((prefijos.empty() ? base : prefijos.back()) / c);
    const std::size_t n = componentes.size();
    const fs::path& padre = n > 1 ? prefijos[n - 2] : base;
    std::string hallado;
    switch (Listados().Consultar(padre.empty() ? fs::path(".") : padre, componentes.back(),
                                 MayusculasCp1252(Cp1252DeUtf8(componentes.back())), hallado)) {
      case ListadosCarpetas::Respuesta::Esta: return padre / hallado;
      case ListadosCarpetas::Respuesta::Falta:
        if (falta) *falta = true;
        return padre / componentes.back();
      case ListadosCarpetas::Respuesta::SinListado: break;
    }
    for (std::size_t k = n; k > 0; --k)
      if (Existe(prefijos[k - 1])) {
        exactos = k;
        resultado = std::move(prefijos[k - 1]);
        break;
      }
    siguienteSinExacto = true;
  }

  bool existe = true;  // every component so far was found
  for (std::size_t i = exactos; i < componentes.size(); ++i) {
    const std::string& componente = componentes[i];
    if (componente == "." || componente == "..") {
      resultado /= componente;
      continue;
    }
    fs::path hallado;
    if (existe && BuscarSinCaso(resultado, componente, hallado, siguienteSinExacto && i == exactos)) {
      resultado = hallado;
    } else {
      existe = false;
      resultado /= componente;
    }
    if (conDesvio && desvio && resultado == desvio->origen) {
      resultado = desvio->destino;
      existe = true;
    }
  }
  return resultado;
}

}  // namespace

fs::path RutaLocal(std::string_view ruta) { return Resolver(ruta, true); }

fs::path RutaEnCarpeta(const fs::path& carpeta, std::string_view nombre) {
  const std::string utf8 = Utf8DeCp1252(nombre);
  fs::path resultado;
  if (!BuscarSinCaso(carpeta, utf8, resultado)) resultado = carpeta / utf8;
  if (desvio && resultado == desvio->origen) resultado = desvio->destino;
  return resultado;
}

std::vector<fs::path> RutasEnCarpeta(const fs::path& carpeta, const std::vector<std::string>& nombres) {
  std::vector<std::string> utf8, claves;
  for (const std::string& n : nombres) {
    utf8.push_back(Utf8DeCp1252(n));
    claves.push_back(MayusculasCp1252(n));
  }
  std::vector<ListadosCarpetas::Respuesta> respuestas;
  std::vector<std::string> hallados;
  Listados().ConsultarVarios(carpeta.empty() ? fs::path(".") : carpeta, utf8, claves, respuestas, hallados);
  std::vector<fs::path> rutas;
  for (std::size_t k = 0; k < nombres.size(); ++k) {
    fs::path r;
    switch (respuestas[k]) {
      case ListadosCarpetas::Respuesta::Esta: r = carpeta / hallados[k]; break;
      case ListadosCarpetas::Respuesta::Falta: r = carpeta / utf8[k]; break;
      case ListadosCarpetas::Respuesta::SinListado: r = RutaEnCarpeta(carpeta, nombres[k]); break;
    }
    if (desvio && r == desvio->origen) r = desvio->destino;
    rutas.push_back(std::move(r));
  }
  return rutas;
}

std::string RutaPrograma(const fs::path& ruta) { return Cp1252DeUtf8(ruta.string()); }

PartesRuta DividirRuta(std::string_view ruta) {
  PartesRuta partes;
  if (ruta.size() >= 2 && ruta[1] == ':') {
    partes.unidad = std::string(ruta.substr(0, 2));
    ruta.remove_prefix(2);
  }
  std::size_t barra = ruta.find_last_of("\\/");
  if (barra != std::string_view::npos) {
    partes.carpeta = std::string(ruta.substr(0, barra + 1));
    ruta.remove_prefix(barra + 1);
  }
  std::size_t punto = ruta.find_last_of('.');
  if (punto != std::string_view::npos) {
    partes.extension = std::string(ruta.substr(punto));
    ruta = ruta.substr(0, punto);
  }
  partes.nombre = std::string(ruta);
  return partes;
}

std::string CarpetaActual() {
  std::error_code ec;
  fs::path actual = fs::current_path(ec);
  return ec ? std::string() : RutaPrograma(actual);
}

bool CambiarCarpetaActual(std::string_view ruta) {
  std::error_code ec;
  fs::current_path(RutaLocal(ruta), ec);
  return !ec;
}

bool ExisteArchivo(std::string_view ruta) {
  std::error_code ec;
  return fs::is_regular_file(RutaLocal(ruta), ec);
}

bool ExisteCarpeta(std::string_view ruta) {
  std::error_code ec;
  return fs::is_directory(RutaLocal(ruta), ec);
}

bool BorrarArchivo(std::string_view ruta) {
  bool falta = false;  // the folder's kept listing has no such name: nothing to ask the disk
  fs::path local = Resolver(ruta, true, &falta);
  // unlink refuses a folder by itself.
  return !falta && !local.empty() && ::unlink(local.c_str()) == 0;
}

bool RenombrarArchivo(std::string_view origen, std::string_view destino) {
  fs::path desde = RutaLocal(origen);
  fs::path hacia = RutaLocal(destino);
  if (desde.empty() || hacia.empty() || !Existe(desde) || Existe(hacia)) return false;
  // No replacing, even if the target appears between the test and the rename.
  if (::renameat2(AT_FDCWD, desde.c_str(), AT_FDCWD, hacia.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  return std::rename(desde.c_str(), hacia.c_str()) == 0;  // file systems without it
}

bool CrearCarpeta(std::string_view ruta) {
  fs::path local = RutaLocal(ruta);
  return !local.empty() && ::mkdir(local.c_str(), 0777) == 0;
}

bool CopiarArchivoSiNoExiste(std::string_view origen, std::string_view destino) {
  fs::path desde = RutaLocal(origen);
  fs::path hacia = RutaLocal(destino);
  if (desde.empty() || hacia.empty()) return false;
  std::error_code ec;
  if (!fs::is_regular_file(desde, ec)) return false;
  int entrada = ::open(desde.c_str(), O_RDONLY | O_CLOEXEC);
  if (entrada < 0) return false;
  int salida = ::open(hacia.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (salida < 0) {
    ::close(entrada);
    return false;
  }
  bool bien = true;
  char bloque[65536];
  for (;;) {
    ssize_t leidos = ::read(entrada, bloque, sizeof bloque);
    if (leidos < 0 && errno == EINTR) continue;
    if (leidos <= 0) {
      bien = leidos == 0;
      break;
    }
    for (ssize_t hecho = 0; bien && hecho < leidos;) {
      ssize_t escritos = ::write(salida, bloque + hecho, static_cast<std::size_t>(leidos - hecho));
      if (escritos < 0 && errno == EINTR) continue;
      if (escritos <= 0) bien = false;
      else hecho += escritos;
    }
    if (!bien) break;
  }
  ::close(entrada);
  if (::close(salida) != 0) bien = false;
  if (!bien) ::unlink(hacia.c_str());  // no half copy left behind
  return bien;
}

std::FILE* AbrirArchivo(std::string_view ruta, const char* modo) {
  fs::path local = RutaLocal(ruta);
  if (local.empty()) return nullptr;
  return std::fopen(local.c_str(), modo);
}

std::vector<EntradaCarpeta> ListarCarpeta(std::string_view carpeta, std::string_view patron,
                                          bool soloArchivos) {
  std::vector<EntradaCarpeta> entradas;
  fs::path local = carpeta.empty() ? fs::path(".") : RutaLocal(carpeta);
  std::error_code ec;
  fs::directory_iterator it(local, ec);
  if (ec) return entradas;
  for (const auto& entrada : it) {
    EntradaCarpeta e;
    e.nombre = RutaPrograma(entrada.path().filename());
    if (!CoincideComoWindows(e.nombre, patron)) continue;
    struct stat datos;
    if (::stat(entrada.path().c_str(), &datos) != 0) continue;  // a dangling link
    e.carpeta = S_ISDIR(datos.st_mode);
    if (soloArchivos && e.carpeta) continue;
    e.modificado = datos.st_mtime;
    e.tamano = e.carpeta ? 0 : static_cast<std::uintmax_t>(datos.st_size);
    entradas.push_back(std::move(e));
  }
  std::sort(entradas.begin(), entradas.end(), [](const EntradaCarpeta& a, const EntradaCarpeta& b) {
    int c = CompararSinCaso(a.nombre, b.nombre);
    return c != 0 ? c < 0 : a.nombre < b.nombre;
  });
  return entradas;
}

std::string UnirRuta(std::string_view carpeta, std::string_view nombre) {
  std::string ruta(carpeta);
  if (!ruta.empty() && !EsSeparador(ruta.back()) && ruta.back() != ':') ruta += '\\';
  ruta += nombre;
  return ruta;
}

std::string RutaMostrada(std::string_view ruta) {
  // The file the user knows: a folder a run writes provisionally is shown as itself.
  std::string mostrada = RutaPrograma(Resolver(ruta, false));
  if (!ruta.empty() && EsSeparador(ruta.back()) && (mostrada.empty() || mostrada.back() != '/'))
    mostrada += '/';
  return mostrada;
}

}  // namespace plataforma
