// The file formats: .dbf headers, field and key encoding, the .mdx.
#include "platform/dbase/archivo.h"

#include "platform/escritura.h"
#include "platform/rutas.h"
#include "platform/texto.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>

namespace plataforma::dbase_interno {

namespace {

// Translates between table definitions in memory and the bytes of the .dbf, .dbt and .mdx files.
// EstructuraDe lays the fields out in a record; EncabezadoDbf writes that layout as a header, and
// EtiquetasDe resolves index definitions against it. Keys come in two forms: ClaveDe gives one
// that sorts byte by byte in memory, ClaveEnArchivo the one stored on disk. EscribirMdx takes rows
// already in order, builds the whole index in a buffer and hands it to EscribirEntero, while
// LeerMdx recovers only the tag definitions, not the trees.
constexpr int kPagina = 1024;      // one node of the .mdx: two blocks of 512 bytes
// 544 + 48 * 32 is 2080, rounded up to a multiple of 1024; the first page is therefore block 6.
constexpr int kInicioPaginas = 3072;  // header (544) and 48 tag entries of 32 bytes, rounded
constexpr int kEntradasEtiquetas = 48;

void PonerU16(char* p, unsigned v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>((v >> 8) & 0xFF);
}
void PonerU32(char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint32_t LeerU32(const unsigned char* p) {
  // The top byte is widened before shifting, since as a plain int it could reach the sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
unsigned LeerU16(const unsigned char* p) { return p[0] | (p[1] << 8); }

void PonerFecha(char* p) {
  std::time_t t = std::time(nullptr);
  std::tm f{};
  localtime_r(&t, &f);
  p[0] = static_cast<char>(f.tm_year);  // years since 1900
  p[1] = static_cast<char>(f.tm_mon + 1);
  p[2] = static_cast<char>(f.tm_mday);
}

// Splits at '+', drops blanks and folds case: "nombre + apellido" gives NOMBRE and APELLIDO. An
// empty expression or a doubled '+' yields an empty part, which matches no field made by
// EstructuraDe and so ends as an error in EtiquetasDe.
std::vector<std::string> Partes(std::string_view expresion) {
  std::vector<std::string> partes;
  std::string actual;
  for (char c : expresion) {
    if (c == '+') {
      partes.push_back(actual);
      actual.clear();
    } else if (c != ' ') {
      actual += MayusculaCp1252(c);
    }
  }
  partes.push_back(actual);
  return partes;
}

}  // namespace

int Estructura::Buscar(std::string_view nombre) const {
  for (std::size_t i = 0; i < campos.size(); ++i)
    if (IgualesSinCaso(campos[i].nombre, nombre)) return static_cast<int>(i);
  return -1;
}

Estructura EstructuraDe(const std::vector<DefCampo>& defs) {
  if (defs.empty()) throw ErrorDbase("Una tabla necesita al menos un campo");
  Estructura e;
  for (const DefCampo& d : defs) {
    CampoFisico c;
    c.nombre = MayusculasCp1252(d.nombre);
    // Ten bytes is the limit because the type letter sits at offset 11 of the descriptor, which
    // leaves a zero after the longest name.
    if (c.nombre.empty() || c.nombre.size() > 10)
      throw ErrorDbase("Nombre de campo no válido: \"" + d.nombre + "\"");
    if (e.Buscar(c.nombre) >= 0) throw ErrorDbase("Campo repetido: " + c.nombre);
    switch (d.tipo) {
      // The widths fit the longest values: "-32768" takes 6 characters and "-2147483648" takes 11.
      case TipoCampo::SmallInt: c.tipo = 'N'; c.ancho = 6; break;
      case TipoCampo::Integer: c.tipo = 'N'; c.ancho = 11; break;
      case TipoCampo::Float: c.tipo = 'N'; c.ancho = 20; c.decimales = 4; break;
      case TipoCampo::Boolean: c.tipo = 'L'; c.ancho = 1; break;
      case TipoCampo::Memo: c.tipo = 'M'; c.ancho = 10; e.conMemo = true; break;
      case TipoCampo::String:
        if (d.tamano < 1 || d.tamano > 65535)
          throw ErrorDbase("Ancho no válido del campo " + c.nombre);
        c.tipo = 'C';
        c.ancho = d.tamano;
        break;
    }
    // The offset is taken before the width is added, so fields lie side by side in definition
    // order.
    c.desplazamiento = e.largoRegistro;
    e.largoRegistro += c.ancho;
    e.campos.push_back(c);
  }
  // The header stores the record length in 16 bits.
  if (e.largoRegistro > 65535) throw ErrorDbase("Registro demasiado largo");
  e.version = e.conMemo ? 0x8B : 0x03;
  // One 32-byte block, one 32-byte descriptor per field and the terminator: three fields give 129.
  e.largoEncabezado = 32 + 32 * static_cast<int>(e.campos.size()) + 1;
  return e;
}

std::vector<char> EncabezadoDbf(const Estructura& e, std::uint32_t registros, bool conIndice) {
  std::vector<char> h(e.largoEncabezado, 0);
  h[0] = static_cast<char>(e.version);
  PonerFecha(&h[1]);
  PonerU32(&h[4], registros);
  PonerU16(&h[8], e.largoEncabezado);
  PonerU16(&h[10], e.largoRegistro);
  h[28] = conIndice ? 1 : 0;
  h[29] = 0x57;  // language driver: ANSI (Windows-1252)
  for (std::size_t i = 0; i < e.campos.size(); ++i) {
    const CampoFisico& c = e.campos[i];
    char* d = &h[32 + 32 * i];
    std::memcpy(d, c.nombre.data(), c.nombre.size());
    d[11] = c.tipo;
    d[16] = static_cast<char>(c.ancho & 0xFF);
    // A 300-byte text field stores 44 in the low byte and 1 here; for other types this byte holds
    // the decimals.
    d[17] = static_cast<char>(c.tipo == 'C' ? (c.ancho >> 8) : c.decimales);
  }
  h[e.largoEncabezado - 1] = 0x0D;
  return h;
}

std::vector<Etiqueta> EtiquetasDe(const Estructura& e, const std::vector<DefIndice>& defs,
                                  const std::string& archivo) {
  std::vector<Etiqueta> etiquetas;
  if (defs.size() > kEntradasEtiquetas)
    throw ErrorDbase("Demasiados índices (hasta 47)", archivo);
  for (const DefIndice& d : defs) {
    Etiqueta t;
    t.def = d;
    t.def.nombre = MayusculasCp1252(d.nombre);
    if (t.def.nombre.empty() || t.def.nombre.size() > 10)
      throw ErrorDbase("Nombre de índice no válido: \"" + d.nombre + "\"", archivo);
    // Names are compared after folding to upper case, so "Nombre" and "NOMBRE" count as the same
    // tag.
    for (const Etiqueta& otra : etiquetas)
      if (otra.def.nombre == t.def.nombre) throw ErrorDbase("Índice repetido: " + t.def.nombre, archivo);
    std::vector<std::string> partes = Partes(d.expresion.empty() ? d.nombre : d.expresion);
    // The expression is rebuilt from the parts found, so the stored form has no blanks and always
    // names its fields, even when the caller left it empty.
    t.def.expresion.clear();
    for (const std::string& p : partes) {
      int c = e.Buscar(p);
      if (c < 0) throw ErrorDbase("El índice " + t.def.nombre + " usa un campo que no existe: " + p, archivo);
      char tipo = e.campos[c].tipo;
      if (tipo == 'M') throw ErrorDbase("Un campo memo no puede ser clave: " + p, archivo);
      bool numero = tipo == 'N' || tipo == 'F';
      if (numero && partes.size() > 1)
        throw ErrorDbase("Una expresión de índice solo une campos de texto: " + t.def.nombre, archivo);
      if (numero) {
        t.tipoClave = 'N';
        // Twelve bytes is the size of the decimal form that Bcd writes, not of the 8-byte key used
        // in memory.
        t.largoClave = 12;
      } else {
        t.largoClave += e.campos[c].ancho;
      }
      if (!t.def.expresion.empty()) t.def.expresion += '+';
      t.def.expresion += p;
      t.campos.push_back(c);
      t.tramos.push_back({e.campos[c].desplazamiento, e.campos[c].ancho});
      // Matters only for a numeric key, which has a single field.
      t.decimales = e.campos[c].decimales;
    }
    if (t.largoClave > 100) throw ErrorDbase("Clave de índice demasiado larga: " + t.def.nombre, archivo);
    etiquetas.push_back(std::move(t));
  }
  return etiquetas;
}

double NumeroDeCampo(const char* datos, int ancho, bool* nulo) {
  char texto[64];
  int n = 0;
  for (int i = 0; i < ancho && n < 63; ++i)
    if (datos[i] != ' ' && datos[i] != '\0') texto[n++] = datos[i] == ',' ? '.' : datos[i];
  texto[n] = '\0';
  // Null means that nothing but blanks or zero bytes was found; a field full of '*' returns 0 yet
  // is not null.
  if (nulo) *nulo = n == 0;
  if (n == 0) return 0;
  char* fin = nullptr;
  double v = std::strtod(texto, &fin);
  if (fin == texto || !std::isfinite(v)) return 0;  // '*' overflow marks and the like
  return v;
}

std::string ClaveNumero(double valor) {
  if (valor == 0) valor = 0;  // -0 sorts with 0
  std::uint64_t b = std::bit_cast<std::uint64_t>(valor);
  // Makes byte order equal numeric order: positives get the top bit set, negatives have every bit
  // inverted. 1.0 goes from 3FF0... to BFF0..., -1.0 becomes 400F... and -2.0 becomes 3FFF..., so
  // they sort as -2, -1, 1.
  b = (b & (1ULL << 63)) ? ~b : (b | (1ULL << 63));
  std::string clave(8, '\0');
  // The highest byte goes first, because the comparison starts at the left.
  for (int i = 0; i < 8; ++i) clave[i] = static_cast<char>((b >> (56 - 8 * i)) & 0xFF);
  return clave;
}

std::string ClaveDe(const Etiqueta& t, const char* registro) {
  std::string clave;
  if (t.tipoClave == 'N') {
    clave = ClaveNumero(NumeroDeCampo(registro + t.tramos[0].desplazamiento, t.tramos[0].ancho, nullptr));
  } else {
    clave.reserve(t.largoClave);
    for (const Etiqueta::Tramo& p : t.tramos) clave.append(registro + p.desplazamiento, p.ancho);
  }
  if (t.def.descendente)
    for (char& c : clave) c = static_cast<char>(~c);
  return clave;
}

std::string ClaveEnArchivo(const Etiqueta& t, const char* registro) {
  if (t.tipoClave == 'N') {
    unsigned char bcd[12];
    Bcd(NumeroDeCampo(registro + t.tramos[0].desplazamiento, t.tramos[0].ancho, nullptr), t.decimales, bcd);
    return std::string(reinterpret_cast<char*>(bcd), 12);
  }
  std::string clave;
  for (const Etiqueta::Tramo& p : t.tramos) clave.append(registro + p.desplazamiento, p.ancho);
  return clave;
}

// Writes a biased exponent, a byte with digit count and sign, then up to 20 digits, two per byte.
// With 2 decimals, 12.5 prints as "12.50", keeps the digits 125 with exponent 2, and gives 36 0D
// 12 50 in hexadecimal, followed by zeros.
void Bcd(double valor, int decimales, unsigned char d[12]) {
  std::memset(d, 0, 12);
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.*f", std::clamp(decimales, 0, 15), std::fabs(valor));
  std::string entera, fraccion;
  const char* punto = std::strchr(texto, '.');
  entera.assign(texto, punto ? punto - texto : std::strlen(texto));
  if (punto) fraccion = punto + 1;
  entera.erase(0, std::min(entera.find_first_not_of('0'), entera.size()));
  std::string digitos;
  int exponente;
  if (!entera.empty()) {
    exponente = static_cast<int>(entera.size());
    digitos = entera + fraccion;
  } else {
    std::size_t ceros = std::min(fraccion.find_first_not_of('0'), fraccion.size());
    // Below 1, the zeros after the point make the exponent negative: 0.05 has digit 5 and exponent
    // -1, so the first byte is 0x33.
    exponente = -static_cast<int>(ceros);
    digitos = fraccion.substr(ceros);
  }
  while (!digitos.empty() && digitos.back() == '0') digitos.pop_back();
  if (digitos.size() > 20) digitos.resize(20);
  // Zero, or a value that rounds to it, has one form: exponent 0, no digits and no sign, even when
  // the value was negative.
  if (digitos.empty()) exponente = 0;
  d[0] = static_cast<unsigned char>(0x34 + exponente);
  d[1] = static_cast<unsigned char>((digitos.size() << 2) | 1 | (valor < 0 && !digitos.empty() ? 0x80 : 0));
  for (std::size_t i = 0; i < digitos.size(); ++i) {
    unsigned v = digitos[i] - '0';
    d[2 + i / 2] |= (i % 2 == 0) ? (v << 4) : v;
  }
}

void EscribirEntero(const fs::path& ruta, const std::vector<char>& datos) {
  if (EscribirArchivoEntero(ruta, std::string_view(datos.data(), datos.size()), false) !=
      ResultadoEscritura::Escrito)
    throw ErrorDbase("No se puede escribir el archivo " + RutaPrograma(ruta) + ": " + TextoMotivoEscritura(errno),
                     RutaPrograma(ruta));
}

std::vector<char> MemoVacio(const std::string& nombreTabla, unsigned bloque) {
  std::vector<char> m(bloque, 0);
  // Block 0 is this header, so the first memo goes into block 1.
  PonerU32(&m[0], 1);  // next free block
  std::string base = MayusculasCp1252(nombreTabla).substr(0, 8);
  std::memcpy(&m[8], base.data(), base.size());
  PonerU16(&m[20], bloque);
  return m;
}

Rutas RutasDe(std::string_view basedatos, std::string_view tabla) {
  std::string nombre(tabla);
  // Only a name longer than the extension itself is cut: "CLIENTES.DBF" becomes "CLIENTES".
  // Separators and colons are refused below, so the name cannot choose another folder.
  if (nombre.size() > 4 && IgualesSinCaso(std::string_view(nombre).substr(nombre.size() - 4), ".dbf"))
    nombre.resize(nombre.size() - 4);
  if (nombre.empty() || nombre.find_first_of("\\/:") != std::string::npos)
    throw ErrorDbase("Nombre de tabla no válido: \"" + std::string(tabla) + "\"");
  std::string carpeta = CarpetaBasedatos(basedatos);
  Rutas r;
  r.nombre = nombre;
  const fs::path local = RutaLocal(carpeta);
  std::vector<fs::path> rutas = RutasEnCarpeta(local, {nombre + ".dbf", nombre + ".dbt", nombre + ".mdx"});
  // The results are taken in the order of the names passed above.
  r.dbf = std::move(rutas[0]);
  r.dbt = std::move(rutas[1]);
  r.mdx = std::move(rutas[2]);
  return r;
}

// Layout of the .mdx (dBase IV): a 544-byte header, a table of 48 tag entries of 32 bytes,
// then pages of 1024 bytes addressed in blocks of 512. Each tag has a header page and a
// B-tree: a node holds its entry count, 4 unused bytes and entries of (pointer, key), the
// key padded to 4 bytes; in a leaf the pointer is the record number (from 1) and the word
// after the last entry is 0; a branch has one more pointer there, to its last child, and
// its entries pair each other child with the last key below it.
void EscribirMdx(const fs::path& ruta, const std::string& nombreTabla,
                 const std::vector<Etiqueta>& etiquetas,
                 const std::vector<const std::vector<Entrada>*>& ordenes,
                 const std::function<const char*(std::uint32_t)>& registro) {
  std::vector<char> f(kInicioPaginas, 0);
  auto nuevaPagina = [&f]() {
    std::uint32_t bloque = static_cast<std::uint32_t>(f.size() / 512);
    // Growing the buffer may move it, so pointers into f must be taken after the call that adds a
    // page, never kept across one.
    f.resize(f.size() + kPagina, 0);
    return bloque;
  };
  // The tag entries form a binary tree by name: left, right and parent entry (from 1).
  std::vector<int> izquierda(etiquetas.size(), 0), derecha(etiquetas.size(), 0), padre(etiquetas.size(), 0);
  // Tags are inserted in definition order, the first being the root. Links count from 1 so that 0
  // can mean none: for M, A, Z the first entry gets left 2 and right 3, and both others get parent
  // 1.
  for (std::size_t i = 1; i < etiquetas.size(); ++i) {
    std::size_t n = 0;
    for (;;) {
      int& hijo = etiquetas[i].def.nombre < etiquetas[n].def.nombre ? izquierda[n] : derecha[n];
      if (hijo == 0) {
        hijo = static_cast<int>(i) + 1;
        padre[i] = static_cast<int>(n) + 1;
        break;
      }
      n = hijo - 1;
    }
  }

  for (std::size_t i = 0; i < etiquetas.size(); ++i) {
    const Etiqueta& t = etiquetas[i];
    const std::vector<Entrada>& entradas = *ordenes[i];
    const int largoEntrada = 4 + ((t.largoClave + 3) & ~3);
    // The 12 bytes set aside are the 8 before the entries and the pointer after the last one. A
    // 12-byte key makes 16-byte entries, 63 to a page.
    const int maximo = (kPagina - 12) / largoEntrada;
    const std::uint32_t cabecera = nuevaPagina();
    const std::uint32_t primerBloque = cabecera;

    struct Nodo {
      std::uint32_t bloque;
      std::string ultima;
    };
    std::vector<Nodo> nivel;
    // At least one leaf is made, so an empty table still has a root page.
    std::size_t hojas = std::max<std::size_t>(1, (entradas.size() + maximo - 1) / maximo);
    for (std::size_t h = 0; h < hojas; ++h) {
      // Rows are spread evenly rather than filling each leaf: 100 rows with room for 63 make two
      // leaves of 50.
      std::size_t desde = entradas.size() * h / hojas, hasta = entradas.size() * (h + 1) / hojas;
      std::uint32_t bloque = nuevaPagina();
      char* p = &f[std::size_t(bloque) * 512];
      PonerU32(p, static_cast<std::uint32_t>(hasta - desde));
      std::string clave;
      for (std::size_t k = desde; k < hasta; ++k) {
        char* e = p + 8 + (k - desde) * largoEntrada;
        // Records count from 0 in memory and from 1 in the file.
        PonerU32(e, entradas[k].registro + 1);
        // The key is worked out again from the record in its disk form; the order comes from the
        // caller's list and is not checked here.
        clave = ClaveEnArchivo(t, registro(entradas[k].registro));
        std::memcpy(e + 4, clave.data(), clave.size());
      }
      nivel.push_back({bloque, clave});
    }
    while (nivel.size() > 1) {
      std::vector<Nodo> arriba;
      // A branch holds one child more than it has keys, so the division rounds up by maximo + 1:
      // with 63 keys, 64 children fit in one branch and 65 need two.
      std::size_t ramas = (nivel.size() + maximo) / (maximo + 1);
      for (std::size_t r = 0; r < ramas; ++r) {
        std::size_t desde = nivel.size() * r / ramas, hasta = nivel.size() * (r + 1) / ramas;
        std::uint32_t bloque = nuevaPagina();
        char* p = &f[std::size_t(bloque) * 512];
        std::size_t n = hasta - desde - 1;
        PonerU32(p, static_cast<std::uint32_t>(n));
        for (std::size_t k = 0; k < n; ++k) {
          char* e = p + 8 + k * largoEntrada;
          PonerU32(e, nivel[desde + k].bloque);
          std::memcpy(e + 4, nivel[desde + k].ultima.data(), nivel[desde + k].ultima.size());
        }
        PonerU32(p + 8 + n * largoEntrada, nivel[hasta - 1].bloque);
        // The last child's key is not stored in this branch but passed up, where the parent needs
        // it as the last key below this node.
        arriba.push_back({bloque, nivel[hasta - 1].ultima});
      }
      nivel.swap(arriba);
    }

    const char formato = static_cast<char>((t.def.descendente ? 0x08 : 0) | (t.campos.size() == 1 ? 0x10 : 0));
    // Filled in last, once the tag's pages exist: the root is known and f no longer grows for this
    // tag.
    char* c = &f[std::size_t(cabecera) * 512];
    PonerU32(c, nivel[0].bloque);
    // Blocks taken by this tag, its header page included; a tag with a single leaf takes 4.
    PonerU32(c + 4, static_cast<std::uint32_t>(f.size() / 512) - primerBloque);
    c[8] = formato;
    c[9] = t.tipoClave;
    PonerU16(c + 12, t.largoClave);
    PonerU16(c + 14, maximo);
    PonerU16(c + 18, largoEntrada);
    // At most 219 bytes leave a final zero in the 220-byte area, which LeerMdx needs to find the
    // end.
    std::memcpy(c + 24, t.def.expresion.data(), std::min<std::size_t>(t.def.expresion.size(), 219));

    char* e = &f[544 + 32 * i];
    PonerU32(e, cabecera);
    std::memcpy(e + 4, t.def.nombre.data(), std::min<std::size_t>(t.def.nombre.size(), 10));
    e[15] = formato;
    e[16] = static_cast<char>(izquierda[i]);
    e[17] = static_cast<char>(derecha[i]);
    e[18] = static_cast<char>(padre[i]);
    e[19] = 0x02;
    e[20] = t.tipoClave;
  }

  char* h = f.data();
  h[0] = 2;
  PonerFecha(h + 1);
  std::string base = MayusculasCp1252(nombreTabla).substr(0, 16);
  std::memcpy(h + 4, base.data(), base.size());
  PonerU16(h + 20, kPagina / 512);
  PonerU16(h + 22, kPagina);
  h[24] = 1;  // production index
  h[25] = kEntradasEtiquetas;
  h[26] = 32;
  PonerU16(h + 28, static_cast<unsigned>(etiquetas.size()));
  // The total is known only now, after the pages of all tags have been added.
  PonerU32(h + 32, static_cast<std::uint32_t>(f.size() / 512));
  PonerFecha(h + 44);
  EscribirEntero(ruta, f);
}

std::vector<DefIndice> LeerMdx(const fs::path& ruta) {
  const std::string nombre = RutaPrograma(ruta);
  auto danado = [&nombre](const char* que) {
    return ErrorDbase("El índice " + nombre + " está dañado (" + que + ")", nombre);
  };
  std::FILE* f = std::fopen(ruta.c_str(), "rb");
  if (!f) throw ErrorDbase("No se puede abrir el índice " + nombre, nombre);
  std::vector<unsigned char> datos;
  unsigned char bloque[4096];
  std::size_t leidos;
  while ((leidos = std::fread(bloque, 1, sizeof bloque, f)) > 0) {
    datos.insert(datos.end(), bloque, bloque + leidos);
    // Stops just past 2 GiB, which bounds the memory a huge file can take.
    if (datos.size() > (std::size_t(1) << 31)) break;
  }
  std::fclose(f);
  if (datos.size() < 544 + 32) throw danado("archivo corto");
  const unsigned char* h = datos.data();
  if (h[0] != 2 || h[24] != 1 || h[26] != 32 || h[25] == 0 || h[25] > kEntradasEtiquetas)
    throw danado("no es un índice de producción de dBase IV");
  unsigned usadas = LeerU16(h + 28);
  // The tag count must fit both the declared table and the bytes read before the loop relies on
  // it.
  if (usadas > h[25] || 544 + 32 * std::size_t(usadas) > datos.size()) throw danado("tabla de etiquetas");
  std::vector<DefIndice> defs;
  for (unsigned i = 0; i < usadas; ++i) {
    const unsigned char* e = h + 544 + 32 * i;
    // Widened to 64 bits first, since a large block number times 512 would wrap in 32 and could
    // pass the next check.
    std::uint64_t cabecera = std::uint64_t(LeerU32(e)) * 512;
    // Covers the whole 220-byte expression area, so the reads through c below stay inside the
    // data.
    if (cabecera + 24 + 220 > datos.size()) throw danado("etiqueta fuera del archivo");
    DefIndice d;
    for (int k = 4; k < 15 && e[k] != 0; ++k) d.nombre += static_cast<char>(e[k]);
    while (!d.nombre.empty() && d.nombre.back() == ' ') d.nombre.pop_back();
    const unsigned char* c = datos.data() + cabecera;
    int k = 24;
    while (k < 24 + 220 && c[k] != 0) d.expresion += static_cast<char>(c[k++]);
    // Reaching the end of the area means no terminating zero was found, so the expression cannot
    // be trusted to be complete.
    if (d.nombre.empty() || d.expresion.empty() || k == 24 + 220) throw danado("etiqueta sin nombre o sin clave");
    d.descendente = (c[8] & 0x08) != 0;
    // Only field names joined by '+' are supported; a key such as UPPER(NOMBRE) is refused as
    // unsupported, not reported as damage.
    if (d.expresion.find_first_of("()\"'") != std::string::npos)
      throw ErrorDbase("El índice " + nombre + " tiene una clave que no se admite: " + d.expresion, nombre);
    defs.push_back(d);
  }
  return defs;
}

}  // namespace plataforma::dbase_interno
