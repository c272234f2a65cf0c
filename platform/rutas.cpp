#include "platform/rutas.h"

#include "platform/texto.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace fs = std::filesystem;

namespace plataforma {

namespace {

bool EsSeparador(char c) { return c == '\\' || c == '/'; }

bool Existe(const fs::path& ruta) {
  std::error_code ec;
  return fs::symlink_status(ruta, ec).type() != fs::file_type::not_found && !ec;
}

// The entry of carpeta whose name equals nombre without regard to case; the exact
// spelling wins, and among several others the smallest name, so the choice is stable.
bool BuscarSinCaso(const fs::path& carpeta, const std::string& nombreUtf8, fs::path& hallado) {
  fs::path exacto = carpeta / nombreUtf8;
  if (Existe(exacto)) {
    hallado = exacto;
    return true;
  }
  std::error_code ec;
  fs::directory_iterator it(carpeta.empty() ? fs::path(".") : carpeta, ec);
  if (ec) return false;
  const std::string buscado = Cp1252DeUtf8(nombreUtf8);
  std::string mejor;
  for (const auto& entrada : it) {
    std::string nombre = entrada.path().filename().string();
    if (!IgualesSinCaso(Cp1252DeUtf8(nombre), buscado)) continue;
    if (mejor.empty() || nombre < mejor) mejor = nombre;
  }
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
fs::path Resolver(std::string_view ruta, bool conDesvio) {
  if (ruta.empty()) return {};
  fs::path base;
  std::size_t inicio = 0;
  switch (ComienzoDeRuta(ruta, inicio)) {
    case Comienzo::Unidad: base = RaizUnidad(); break;
    case Comienzo::RaizLinux: base = fs::path("/"); break;
    case Comienzo::Relativa: break;
  }

  const std::string utf8 = Utf8DeCp1252(ruta.substr(inicio));
  fs::path resultado = base;
  bool existe = true;  // every component so far was found
  std::size_t i = 0;
  while (i < utf8.size()) {
    while (i < utf8.size() && EsSeparador(utf8[i])) ++i;
    std::size_t fin = i;
    while (fin < utf8.size() && !EsSeparador(utf8[fin])) ++fin;
    if (fin == i) break;
    std::string componente = utf8.substr(i, fin - i);
    i = fin;
    if (componente == "." || componente == "..") {
      resultado /= componente;
      continue;
    }
    fs::path hallado;
    if (existe && BuscarSinCaso(resultado, componente, hallado)) {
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
  fs::path local = RutaLocal(ruta);
  std::error_code ec;
  if (local.empty() || fs::is_directory(local, ec)) return false;
  return ::unlink(local.c_str()) == 0;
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
