/*
 * Reads and edits ini files held as plain lines of text. Reads go through Cargar, which gives a
 * parsed list of sections shared by every ArchivoIni in the process and parsed again only when the
 * file's stamp differs. Writes leave that list aside: they load the raw lines with LeerTexto,
 * change just the ones concerned and hand them to Guardar, so comments, blank lines and order
 * survive. Both paths classify a line with Analizar, which keeps what is read and what is edited
 * in agreement. Guardar also drops the cached parse, so the next read sees the new file.
 */
#include "platform/ini.h"

#include "platform/escritura.h"
#include "platform/rutas.h"
#include "platform/texto.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace fs = std::filesystem;

namespace plataforma {

namespace {

constexpr const char* kBlancos = " \t\r\n";

// The result is a view into texto, so it lives only as long as the caller's string. Text of
// nothing but blanks gives an empty view.
std::string_view Recortar(std::string_view texto) {
  std::size_t inicio = texto.find_first_not_of(kBlancos);
  if (inicio == std::string_view::npos) return {};
  std::size_t fin = texto.find_last_not_of(kBlancos);
  return texto.substr(inicio, fin - inicio + 1);
}

// One line of the file as the reader sees it.
struct Linea {
  // Otra covers blank lines, ';' comments and text without '='. The parser skips them, but
  // EscribirCadena has to put them back as they were.
  enum Tipo { Otra, Seccion, Clave } tipo = Otra;
  std::string nombre;  // the section or key, trimmed
  std::string valor;   // trimmed
};

Linea Analizar(std::string_view linea) {
  Linea l;
  std::string_view t = Recortar(linea);
  if (t.empty() || t[0] == ';') return l;
  if (t[0] == '[') {
    std::size_t cierre = t.find(']');
    l.tipo = Linea::Seccion;
    // Anything after the ']' is ignored, and a header without one runs to the end of the line: "[
    // Uno ] x" and "[Uno" both name Uno.
    l.nombre = std::string(Recortar(t.substr(1, cierre == std::string_view::npos ? t.npos : cierre - 1)));
    return l;
  }
  // Only the first '=' splits, so "a = b=c" gives key "a" and value "b=c". A ';' further along the
  // line stays part of the value.
  std::size_t igual = t.find('=');
  if (igual == std::string_view::npos) return l;
  l.tipo = Linea::Clave;
  l.nombre = std::string(Recortar(t.substr(0, igual)));
  l.valor = std::string(Recortar(t.substr(igual + 1)));
  return l;
}

// The file's text as lines, without their line ends.
struct Texto {
  std::vector<std::string> lineas;
  std::string finLinea = "\r\n";  // kept as the file has it
};

Texto Partir(const std::string& contenido) {
  Texto texto;
  std::size_t lf = contenido.find('\n');
  // The first line end decides for the whole file. A file without any, or a new one, keeps the
  // default CRLF; a file that mixes both comes out uniform after a write.
  if (lf != std::string::npos && (lf == 0 || contenido[lf - 1] != '\r')) texto.finLinea = "\n";
  std::size_t inicio = 0;
  while (inicio < contenido.size()) {
    std::size_t fin = contenido.find('\n', inicio);
    if (fin == std::string::npos) fin = contenido.size();
    std::size_t corte = fin;
    if (corte > inicio && contenido[corte - 1] == '\r') --corte;
    texto.lineas.push_back(contenido.substr(inicio, corte - inicio));
    // Skips the line feed. A file ending in one gives no extra empty line: "a\r\nb\r\n" and
    // "a\r\nb" both give "a" and "b".
    inicio = fin + 1;
  }
  return texto;
}

// Sections and keys of a file, parsed once per version of the file.
struct Seccion {
  std::string nombre;
  std::vector<std::pair<std::string, std::string>> claves;
};
using Contenido = std::vector<Seccion>;

// Tells one version of a file from another. Device and inode change when a new file is renamed
// over the old one; the inode's change time catches a rewrite that leaves size and write time
// alike.
struct Firma {
  dev_t dispositivo = 0;
  ino_t nodo = 0;
  off_t tamano = -1;
  long segundos = 0, nanosegundos = 0;      // last write
  long segundosC = 0, nanosegundosC = 0;    // last change of the inode
  bool operator==(const Firma&) const = default;
};

bool LeerFirma(const fs::path& ruta, Firma& firma) {
  struct stat datos;
  if (::stat(ruta.c_str(), &datos) != 0) return false;
  firma = {datos.st_dev, datos.st_ino, datos.st_size,
           static_cast<long>(datos.st_mtim.tv_sec), datos.st_mtim.tv_nsec,
           static_cast<long>(datos.st_ctim.tv_sec), datos.st_ctim.tv_nsec};
  return true;
}

bool Existe(const fs::path& ruta) {
  std::error_code ec;
  return fs::exists(ruta, ec);
}

bool LeerTodo(const fs::path& ruta, std::string& contenido) {
  std::FILE* f = std::fopen(ruta.c_str(), "rb");
  if (!f) return false;
  char bloque[16384];
  std::size_t leidos;
  while ((leidos = std::fread(bloque, 1, sizeof bloque, f)) > 0) contenido.append(bloque, leidos);
  // fread returns 0 both at the end and on an error; only ferror tells them apart. On an error
  // contenido may already hold part of the file.
  bool bien = !std::ferror(f);
  std::fclose(f);
  return bien;
}

// A section that appears twice is read as one; the first spelling of a key wins.
Contenido Interpretar(const std::string& contenido) {
  Contenido secciones;
  // Points into secciones, whose elements may move when it grows. It stays valid because it is set
  // again from emplace_back each time a section is added. While it is null, before the first
  // header, keys are dropped.
  Seccion* actual = nullptr;
  for (const std::string& texto : Partir(contenido).lineas) {
    Linea l = Analizar(texto);
    if (l.tipo == Linea::Seccion) {
      actual = nullptr;
      for (Seccion& s : secciones)
        if (IgualesSinCaso(s.nombre, l.nombre)) actual = &s;
      if (!actual) actual = &secciones.emplace_back(Seccion{l.nombre, {}});
    } else if (l.tipo == Linea::Clave && actual) {
      bool repetida = false;
      for (const auto& c : actual->claves) repetida = repetida || IgualesSinCaso(c.first, l.nombre);
      if (!repetida) actual->claves.emplace_back(l.nombre, l.valor);
    }
  }
  return secciones;
}

// Every read looks at the file; the parse is reused while the file is unchanged. Writes
// of this process forget the parse at once; another program's write changes the stamp.
std::mutex cerrojo;
// Shared by all ArchivoIni objects and guarded by cerrojo. The parses are const and held by
// shared_ptr, so a reader can go on using one after its entry has been erased or replaced.
std::map<fs::path, std::pair<Firma, std::shared_ptr<const Contenido>>> cache;

void Olvidar(const fs::path& ruta) {
  std::lock_guard<std::mutex> bloqueo(cerrojo);
  cache.erase(ruta);
}

std::shared_ptr<const Contenido> Cargar(const fs::path& ruta) {
  Firma antes;
  // A file that cannot be examined reads as one with no sections, so callers get their defaults
  // and never a null pointer.
  if (!LeerFirma(ruta, antes)) return std::make_shared<const Contenido>();
  std::lock_guard<std::mutex> bloqueo(cerrojo);
  auto it = cache.find(ruta);
  if (it != cache.end() && it->second.first == antes) return it->second.second;
  std::string texto;
  if (!LeerTodo(ruta, texto)) return std::make_shared<const Contenido>();
  auto contenido = std::make_shared<const Contenido>(Interpretar(texto));
  Firma despues;
  // The stamp is taken before and after reading, and the parse is kept only if both match.
  // Otherwise text from one version could be filed under the stamp of another and served until the
  // next change.
  if (LeerFirma(ruta, despues) && despues == antes) cache[ruta] = {antes, contenido};
  else cache.erase(ruta);  // changed while being read: parse it again next time
  return contenido;
}

const Seccion* BuscarSeccion(const Contenido& contenido, std::string_view nombre) {
  for (const Seccion& s : contenido)
    if (IgualesSinCaso(s.nombre, nombre)) return &s;
  return nullptr;
}

// The pointer returned belongs to contenido, so the caller must hold the shared_ptr from Cargar
// while using it.
const std::string* BuscarClave(const Contenido& contenido, std::string_view seccion,
                               std::string_view clave) {
  const Seccion* s = BuscarSeccion(contenido, seccion);
  if (!s) return nullptr;
  for (const auto& c : s->claves)
    if (IgualesSinCaso(c.first, clave)) return &c.second;
  return nullptr;
}

// Writes the whole file through a temporary one renamed over it, so a failure halfway
// leaves the old file whole; a file that cannot be written so is not written at all.
bool Escribir(const fs::path& ruta, const Texto& texto) {
  std::string contenido;
  for (const std::string& linea : texto.lineas) contenido += linea + texto.finLinea;
  return EscribirArchivoEntero(ruta, contenido, false) == ResultadoEscritura::Escrito;
}

bool Guardar(const fs::path& ruta, const Texto& texto) {
  bool bien = Escribir(ruta, texto);
  // Olvidar could alter errno, which callers read to learn why the write failed, so it is put back
  // afterwards.
  const int causa = errno;
  Olvidar(ruta);
  errno = causa;
  return bien;
}

// The file's lines before a change; false when it is there but cannot be read, so a
// write never replaces a file it could not see.
bool LeerTexto(const fs::path& ruta, Texto& texto) {
  std::string contenido;
  if (!LeerTodo(ruta, contenido)) {
    const int causa = errno;
    if (Existe(ruta)) {
      errno = causa;
      return false;
    }
  }
  // A file that does not exist yet arrives here with empty text and gives no lines, which is how
  // the first write creates it.
  texto = Partir(contenido);
  return true;
}

// Line index of the first header of seccion, or -1.
long LineaSeccion(const Texto& texto, std::string_view seccion) {
  for (std::size_t i = 0; i < texto.lineas.size(); ++i) {
    Linea l = Analizar(texto.lineas[i]);
    if (l.tipo == Linea::Seccion && IgualesSinCaso(l.nombre, seccion)) return static_cast<long>(i);
  }
  return -1;
}

// One past the last line of the section whose header is at cabecera.
std::size_t FinSeccion(const Texto& texto, std::size_t cabecera) {
  // Starts past the header itself, which would otherwise end the search at once. The last section
  // ends at the number of lines.
  std::size_t i = cabecera + 1;
  while (i < texto.lineas.size() && Analizar(texto.lineas[i]).tipo != Linea::Seccion) ++i;
  return i;
}

}  // namespace

ArchivoIni::ArchivoIni(std::string ruta) : ruta_(std::move(ruta)) {}

std::string ArchivoIni::LeerCadena(std::string_view seccion, std::string_view clave,
                                   std::string_view defecto) const {
  auto contenido = Cargar(RutaLocal(ruta_));
  const std::string* valor = BuscarClave(*contenido, seccion, clave);
  return valor ? *valor : std::string(defecto);
}

bool ArchivoIni::EscribirCadena(std::string_view seccion, std::string_view clave,
                                std::string_view valor) {
  const fs::path ruta = RutaLocal(ruta_);
  Texto texto;
  if (!LeerTexto(ruta, texto)) return false;
  const std::string nombre(Recortar(clave));
  const std::string linea = nombre + "=" + std::string(Recortar(valor));
  long cabecera = LineaSeccion(texto, seccion);
  if (cabecera < 0) {
    // Sets the new section apart with a blank line, unless the file is empty or already ends in
    // one.
    if (!texto.lineas.empty() && !Recortar(texto.lineas.back()).empty()) texto.lineas.emplace_back();
    std::string encabezado = "[";  // built step by step: g++ 12 warns falsely on "[" + s
    encabezado += Recortar(seccion);
    encabezado += ']';
    texto.lineas.push_back(encabezado);
    texto.lineas.push_back(linea);
  } else {
    std::size_t fin = FinSeccion(texto, static_cast<std::size_t>(cabecera));
    // A new key goes right after this line, so the blank lines before the next header stay there.
    // With the header at 4, a key at 5, a blank at 6 and the next header at 7, the key is inserted
    // at 6.
    std::size_t ultima = static_cast<std::size_t>(cabecera);  // last non-blank line of the section
    bool hecho = false;
    for (std::size_t i = ultima + 1; i < fin && !hecho; ++i) {
      Linea l = Analizar(texto.lineas[i]);
      if (l.tipo == Linea::Clave && IgualesSinCaso(l.nombre, nombre)) {
        // Keeps the key's spelling from the file. Only the first match is changed, the one
        // Interpretar lets win. If the key stands only under a later header of the same name, the
        // line added to the first block wins instead.
        texto.lineas[i] = l.nombre + "=" + std::string(Recortar(valor));
        hecho = true;
      }
      if (!Recortar(texto.lineas[i]).empty()) ultima = i;
    }
    if (!hecho) texto.lineas.insert(texto.lineas.begin() + static_cast<long>(ultima) + 1, linea);
  }
  return Guardar(ruta, texto);
}

int ArchivoIni::LeerEntero(std::string_view seccion, std::string_view clave, int defecto) const {
  std::string valor = LeerCadena(seccion, clave, "");
  if (valor.empty()) return defecto;
  const char* inicio = valor.c_str();
  int base = 10;
  if (valor.size() > 2 && valor[0] == '0' && (valor[1] == 'x' || valor[1] == 'X')) {
    base = 16;
    inicio += 2;
    // strtoll would take a sign or blanks after the prefix, as in "0x-5"; requiring a digit here
    // turns them away.
    if (!std::isxdigit(static_cast<unsigned char>(*inicio))) return defecto;
  } else if (!std::isdigit(static_cast<unsigned char>(valor[valor[0] == '-' || valor[0] == '+']))) {
    return defecto;
  }
  errno = 0;
  char* fin = nullptr;
  long long numero = std::strtoll(inicio, &fin, base);
  if (errno != 0 || *fin != '\0') return defecto;
  // Hexadecimal covers all 32 bits, so "0xFFFFFFFF" gives -1, while "0x100000000" falls to the
  // range check and gives the default. In decimal, 4294967295 is out of range.
  if (base == 16 && numero <= 0xFFFFFFFFLL) return static_cast<int>(static_cast<unsigned>(numero));
  if (numero < INT_MIN || numero > INT_MAX) return defecto;
  return static_cast<int>(numero);
}

bool ArchivoIni::EscribirEntero(std::string_view seccion, std::string_view clave, int valor) {
  return EscribirCadena(seccion, clave, std::to_string(valor));
}

bool ArchivoIni::ExisteSeccion(std::string_view seccion) const {
  return BuscarSeccion(*Cargar(RutaLocal(ruta_)), seccion) != nullptr;
}

bool ArchivoIni::ExisteClave(std::string_view seccion, std::string_view clave) const {
  return BuscarClave(*Cargar(RutaLocal(ruta_)), seccion, clave) != nullptr;
}

std::vector<std::string> ArchivoIni::LeerSecciones() const {
  std::vector<std::string> nombres;
  // Held here: a range-for over *Cargar(...) would walk a vector its temporary owner has freed.
  const auto contenido = Cargar(RutaLocal(ruta_));
  for (const Seccion& s : *contenido) nombres.push_back(s.nombre);
  return nombres;
}

std::vector<std::string> ArchivoIni::LeerClaves(std::string_view seccion) const {
  std::vector<std::string> claves;
  auto contenido = Cargar(RutaLocal(ruta_));
  if (const Seccion* s = BuscarSeccion(*contenido, seccion))
    for (const auto& c : s->claves) claves.push_back(c.first);
  return claves;
}

std::vector<std::string> ArchivoIni::LeerValoresSeccion(std::string_view seccion) const {
  std::vector<std::string> lineas;
  auto contenido = Cargar(RutaLocal(ruta_));
  if (const Seccion* s = BuscarSeccion(*contenido, seccion))
    for (const auto& c : s->claves) lineas.push_back(c.first + "=" + c.second);
  return lineas;
}

bool ArchivoIni::BorrarSeccion(std::string_view seccion) {
  const fs::path ruta = RutaLocal(ruta_);
  Texto texto;
  if (!LeerTexto(ruta, texto)) return false;
  bool cambiado = false;
  // Searches again after each removal, since erasing shifts the lines and the section may have
  // several headers. Everything up to the next header goes, comments included.
  for (long cabecera; (cabecera = LineaSeccion(texto, seccion)) >= 0; cambiado = true) {
    std::size_t fin = FinSeccion(texto, static_cast<std::size_t>(cabecera));
    texto.lineas.erase(texto.lineas.begin() + cabecera, texto.lineas.begin() + static_cast<long>(fin));
  }
  // With nothing to remove the file is not touched and the result is true, also when it does not
  // exist.
  return !cambiado || Guardar(ruta, texto);
}

bool ArchivoIni::BorrarClave(std::string_view seccion, std::string_view clave) {
  const fs::path ruta = RutaLocal(ruta_);
  Texto texto;
  if (!LeerTexto(ruta, texto)) return false;
  bool cambiado = false;
  bool dentro = false;
  for (std::size_t i = 0; i < texto.lineas.size();) {
    Linea l = Analizar(texto.lineas[i]);
    if (l.tipo == Linea::Seccion) dentro = IgualesSinCaso(l.nombre, seccion);
    // Removes every copy under every header of that name; if one were left, the next read would
    // find it as the key's value. After an erase the index stays put, because the following line
    // has moved into its place.
    if (dentro && l.tipo == Linea::Clave && IgualesSinCaso(l.nombre, clave)) {
      texto.lineas.erase(texto.lineas.begin() + static_cast<long>(i));
      cambiado = true;
    } else {
      ++i;
    }
  }
  return !cambiado || Guardar(ruta, texto);
}

}  // namespace plataforma
