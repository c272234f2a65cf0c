#include "converters/common/dialecto.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <ctime>
#include <sstream>

#include "platform/dbase/dbase.h"
#include "platform/rutas.h"
#include "platform/texto.h"

using plataforma::Cp1252DeUtf8;
using plataforma::Utf8DeCp1252;

namespace {

bool LeerTodo(const std::string& ruta, std::string& datos) {
  std::FILE* f = plataforma::AbrirArchivo(ruta, "rb");
  if (!f) return false;
  char bloque[65536];
  std::size_t n;
  while ((n = std::fread(bloque, 1, sizeof bloque, f)) > 0) datos.append(bloque, n);
  bool bien = !std::ferror(f);
  std::fclose(f);
  return bien;
}

// The encoding named by the XML declaration at the start of the bytes, lower-cased; empty
// when there is none.
std::string CodificacionDeclarada(const std::string& datos) {
  if (datos.compare(0, 5, "<?xml") != 0) return {};
  std::size_t fin = datos.find("?>");
  if (fin == std::string::npos) return {};
  std::string declaracion = datos.substr(0, fin);
  std::size_t p = declaracion.find("encoding");
  if (p == std::string::npos) return {};
  p = declaracion.find_first_of("\"'", p);
  if (p == std::string::npos) return {};
  std::size_t q = declaracion.find(declaracion[p], p + 1);
  if (q == std::string::npos) return {};
  std::string nombre = declaracion.substr(p + 1, q - p - 1);
  for (char& c : nombre) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return nombre;
}

bool EsUnByte(const std::string& codificacion) {
  return codificacion == "iso-8859-1" || codificacion == "latin1" || codificacion == "iso8859-1" ||
         codificacion == "iso-8859-15" || codificacion == "windows-1252" || codificacion == "cp1252";
}

// The position of the first byte that breaks UTF-8 (an overlong form, a surrogate or a value
// above U+10FFFF too), or npos when the bytes are UTF-8 throughout.
std::size_t PrimerByteNoUtf8(const std::string& datos) {
  const std::size_t n = datos.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(datos[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t largo = 0;
    unsigned int minimo = 0, valor = 0;
    if ((c & 0xE0) == 0xC0) largo = 2, minimo = 0x80, valor = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) largo = 3, minimo = 0x800, valor = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) largo = 4, minimo = 0x10000, valor = c & 0x07;
    else return i;
    if (n - i < largo) return i;
    for (std::size_t k = 1; k < largo; ++k) {
      const unsigned char s = static_cast<unsigned char>(datos[i + k]);
      if ((s & 0xC0) != 0x80) return i;
      valor = (valor << 6) | (s & 0x3F);
    }
    if (valor < minimo || valor > 0x10FFFF || (valor >= 0xD800 && valor <= 0xDFFF)) return i;
    i += largo;
  }
  return std::string::npos;
}

// Where the bytes hold a two-byte UTF-8 form of a Latin-1 letter or sign (Ã± for ñ, Â¿ for
// ¿): the mark of UTF-8 text in a single-byte file. npos when there is none.
std::size_t PrimerLatinoEnUtf8(const std::string& datos) {
  for (std::size_t i = 0; i + 1 < datos.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(datos[i]), s = static_cast<unsigned char>(datos[i + 1]);
    if ((c == 0xC2 || c == 0xC3) && (s & 0xC0) == 0x80) return i;
  }
  return std::string::npos;
}

bool EsControlOBlanco(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The first value of the document that holds a byte XML does not admit, told with its element
// (and attribute); empty when there is none. A walk without recursion.
std::string PrimerValorNoAdmitido(const pugi::xml_document& documento) {
  pugi::xml_node n = documento.first_child();
  while (n) {
    if (n.type() == pugi::node_element) {
      for (pugi::xml_attribute a : n.attributes())
        if (TieneControlNoXml(a.value()))
          return std::string("el atributo ") + a.name() + " de <" + n.name() + "> (\"" +
                 Cp1252DeUtf8(ControlesVisibles(a.value())) + "\")";
    } else if (TieneControlNoXml(n.value())) {
      return std::string("el texto de <") + n.parent().name() + "> (\"" + Cp1252DeUtf8(ControlesVisibles(n.value())) +
             "\")";
    }
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && !n.next_sibling()) n = n.parent();
    if (n) n = n.next_sibling();
  }
  return {};
}

bool EsTexto(pugi::xml_node nodo) {
  return nodo.type() == pugi::node_pcdata || nodo.type() == pugi::node_cdata;
}

}  // namespace

namespace {

// A byte that XML 1.0 does not admit in a document, not even as a character reference: the
// control characters other than tab, line feed and carriage return.
bool NoAdmitidoEnXml(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

}  // namespace

bool TieneControlNoXml(std::string_view texto) {
  return std::any_of(texto.begin(), texto.end(), [](char c) { return NoAdmitidoEnXml(static_cast<unsigned char>(c)); });
}

std::string ControlesVisibles(std::string_view texto) {
  std::string visible;
  char hex[8];
  for (char c : texto) {
    if (NoAdmitidoEnXml(static_cast<unsigned char>(c))) {
      std::snprintf(hex, sizeof hex, "<0x%02X>", static_cast<unsigned char>(c));
      visible += hex;
    } else {
      visible += c;
    }
  }
  return visible;
}

bool TDocumentoXML::Cargar(const std::string& ruta) {
  documento_.reset();
  error_.clear();
  codificacion_ = Codificacion::Utf8;
  guardarComo_ = pugi::encoding_utf8;
  std::string datos;
  if (!LeerTodo(ruta, datos)) {
    error_ = "No se puede leer el archivo XML " + plataforma::RutaMostrada(ruta);
    return false;
  }
  // The document type is kept so that it can be refused below.
  const unsigned int opciones = pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype;
  pugi::xml_parse_result r;
  const std::string declarada = CodificacionDeclarada(datos);
  // Without a declaration an XML file is UTF-8; one whose bytes are not (the ISO-8859-1 of
  // SÉNECA written without its declaration) is read in the single-byte encoding instead.
  const bool sinDeclarar = declarada.empty() && datos.compare(0, 2, "\xFF\xFE") != 0 &&
                           datos.compare(0, 2, "\xFE\xFF") != 0 && PrimerByteNoUtf8(datos) != std::string::npos;
  // A file declared single-byte whose accents are UTF-8 (an export re-saved by an editor that
  // kept the declaration): read as UTF-8 when it is UTF-8 throughout, refused when the two are
  // mixed, since neither reading keeps every accent.
  const bool altos = std::any_of(datos.begin(), datos.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  const bool todoUtf8 = EsUnByte(declarada) && altos && PrimerByteNoUtf8(datos) == std::string::npos;
  const std::size_t latinoUtf8 = EsUnByte(declarada) && !todoUtf8 ? PrimerLatinoEnUtf8(datos) : std::string::npos;
  if (latinoUtf8 != std::string::npos) {
    const std::size_t noUtf8 = PrimerByteNoUtf8(datos);
    char detalle[160];
    std::snprintf(detalle, sizeof detalle,
                  " (los bytes 0x%02X 0x%02X de la posición %lu) y texto en %s (el byte 0x%02X de la posición %lu)",
                  static_cast<unsigned char>(datos[latinoUtf8]), static_cast<unsigned char>(datos[latinoUtf8 + 1]),
                  static_cast<unsigned long>(latinoUtf8), declarada.c_str(), static_cast<unsigned char>(datos[noUtf8]),
                  static_cast<unsigned long>(noUtf8));
    error_ = "El archivo " + plataforma::RutaMostrada(ruta) + " declara la codificación " + declarada +
             ", pero mezcla texto en UTF-8" + detalle +
             ". Sus acentos se perderían: no se ha leído. Guárdelo de nuevo en una sola codificación, la que "
             "declara.";
    return false;
  }
  if (todoUtf8) {
    // UTF-8 throughout: read as such; the result goes back in the encoding the file declares.
    codificacion_ = Codificacion::UnByte;
    r = documento_.load_buffer(datos.data(), datos.size(), opciones, pugi::encoding_utf8);
  } else if (EsUnByte(declarada) || sinDeclarar) {
    // CP1252 covers ISO-8859-1's printable characters; the document is kept as UTF-8.
    codificacion_ = Codificacion::UnByte;
    std::string utf8 = Utf8DeCp1252(datos);
    r = documento_.load_buffer(utf8.data(), utf8.size(), opciones, pugi::encoding_utf8);
  } else {
    r = documento_.load_buffer(datos.data(), datos.size(), opciones, pugi::encoding_auto);
    guardarComo_ = r.encoding;
    // Bytes of another encoding read as UTF-8 would lose every accent: such a file is refused.
    const std::size_t malo = r && r.encoding == pugi::encoding_utf8 ? PrimerByteNoUtf8(datos) : std::string::npos;
    if (malo != std::string::npos) {
      char detalle[96];
      std::snprintf(detalle, sizeof detalle, " (el byte 0x%02X de la posición %lu)",
                    static_cast<unsigned char>(datos[malo]), static_cast<unsigned long>(malo));
      error_ = "El archivo " + plataforma::RutaMostrada(ruta) + " declara la codificación " + declarada +
               ", pero su contenido no lo es" + detalle +
               ". Sus acentos se perderían: no se ha leído. Si el archivo es ISO-8859-1, su declaración debe "
               "decirlo: <?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>.";
      documento_.reset();
      return false;
    }
  }
  if (!r || !documento_.document_element()) {
    char detalle[64];
    std::snprintf(detalle, sizeof detalle, " (posición %ld)", static_cast<long>(r.offset));
    error_ = "El archivo " + plataforma::RutaMostrada(ruta) + " no es un documento XML válido" +
             (r ? std::string() : std::string(detalle));
    documento_.reset();
    return false;
  }
  // The parser does not expand the entities of a DTD: their references would come out as
  // literal names. An export of these systems never carries one, so such a file is refused.
  for (pugi::xml_node n : documento_.children()) {
    if (n.type() != pugi::node_doctype) continue;
    error_ = "El archivo " + plataforma::RutaMostrada(ruta) +
             " contiene una definición de tipo de documento (DOCTYPE), que no se admite: "
             "las exportaciones de los sistemas de gestión no la llevan";
    documento_.reset();
    return false;
  }
  return true;
}

bool TDocumentoXML::Guardar(const std::string& ruta) const {
  error_.clear();
  // What an XML reader would refuse is not written: such a file could not be read back.
  const std::string noAdmitido = PrimerValorNoAdmitido(documento_);
  if (!noAdmitido.empty()) {
    error_ = "No se ha escrito el archivo " + plataforma::RutaMostrada(ruta) + ": " + noAdmitido +
             " contiene un carácter de control, que un archivo XML no admite. Corrija ese dato en su origen.";
    return false;
  }
  std::ostringstream salida;
  const unsigned int formato = pugi::format_raw | pugi::format_no_declaration;
  if (codificacion_ == Codificacion::UnByte) {
    documento_.save(salida, "", formato, pugi::encoding_utf8);
  } else {
    documento_.save(salida, "", formato, guardarComo_);
  }
  std::string datos = salida.str();
  if (codificacion_ == Codificacion::UnByte) datos = Cp1252DeUtf8(datos);
  std::FILE* f = plataforma::AbrirArchivo(ruta, "wb");
  bool bien = f && std::fwrite(datos.data(), 1, datos.size(), f) == datos.size();
  bien = f && std::fclose(f) == 0 && bien;
  if (!bien) error_ = "No se puede escribir el archivo " + plataforma::RutaMostrada(ruta);
  return bien;
}

// A walk in document order without recursion: elements nested any depth cannot exhaust
// the stack.
std::string TextoNodo(pugi::xml_node nodo) {
  if (EsTexto(nodo)) return Cp1252DeUtf8(nodo.value());
  std::string texto;
  pugi::xml_node n = nodo.first_child();
  while (n) {
    if (EsTexto(n)) texto += n.value();
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n != nodo && !n.next_sibling()) n = n.parent();
    if (n == nodo) break;
    n = n.next_sibling();
  }
  return Cp1252DeUtf8(texto);
}

std::vector<pugi::xml_node> SeleccionarRegistros(const TDocumentoXML& documento,
                                                 std::string_view grupo) {
  pugi::xpath_variable_set variables;
  variables.set("grupo", Utf8DeCp1252(grupo).c_str());
  pugi::xpath_query consulta("/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq=$grupo]/grupo_datos",
                             &variables);
  std::vector<pugi::xml_node> registros;
  for (const pugi::xpath_node& n : consulta.evaluate_node_set(documento.Documento()))
    registros.push_back(n.node());
  return registros;
}

std::vector<std::string> ValoresRegistro(pugi::xml_node registro) {
  std::vector<std::string> valores;
  for (pugi::xml_node dato : registro.children("dato")) valores.push_back(TextoNodo(dato));
  return valores;
}

pugi::xml_node BloqueDatos(const TDocumentoXML& documento) {
  return documento.Documento().child("SERVICIO").child("BLOQUE_DATOS");
}

std::string ValorEn(const std::vector<std::string>& valores, std::size_t k) {
  return k < valores.size() ? valores[k] : std::string();
}

std::string RecortarYedra(std::string_view texto) {
  std::size_t i = 0, j = texto.size();
  while (i < j && EsControlOBlanco(texto[i])) ++i;
  while (j > i && EsControlOBlanco(texto[j - 1])) --j;
  return std::string(texto.substr(i, j - i));
}

std::string RecortarBlancos(std::string_view texto) {
  std::size_t i = texto.find_first_not_of(' ');
  if (i == std::string_view::npos) return {};
  return std::string(texto.substr(i, texto.find_last_not_of(' ') - i + 1));
}

int EnteroDeTexto(const std::string& texto, const char* que) {
  const char* p = texto.c_str();
  char* fin = nullptr;
  errno = 0;
  long valor = std::strtol(p, &fin, 10);
  bool bien = !texto.empty() && !EsControlOBlanco(texto[0]) && *fin == '\0' && errno == 0 &&
              valor >= INT_MIN && valor <= INT_MAX;
  if (!bien)
    throw plataforma::ErrorConversion("'" + texto + "' no es un valor entero válido (" + que + ")");
  return static_cast<int>(valor);
}

pugi::xml_node IniciarResultado(TDocumentoXML& documento, const std::string& autor,
                                const std::string& fecha, const std::string& anno) {
  pugi::xml_document& doc = documento.Documento();
  pugi::xml_node raiz = doc.document_element();
  raiz.remove_child(raiz.child("BLOQUE_DATOS"));
  doc.remove_child(raiz);
  pugi::xml_node servicio = doc.append_child("SERVICIO");
  PonerAtributo(servicio, "modulo", "HORARIOS");
  PonerAtributo(servicio, "tipo", "I");
  PonerAtributo(servicio, "autor", autor);
  PonerAtributo(servicio, "fecha", fecha);
  pugi::xml_node bloque = servicio.append_child("BLOQUE_DATOS");
  AnadirDato(AnadirGrupo(bloque, "ANNO_ACADEMICO"), "C_ANNO", anno);
  return bloque;
}

pugi::xml_node AnadirGrupo(pugi::xml_node padre, const std::string& seq) {
  pugi::xml_node grupo = padre.append_child("grupo_datos");
  PonerAtributo(grupo, "seq", seq);
  return grupo;
}

pugi::xml_node AnadirDato(pugi::xml_node padre, const char* nombre, const std::string& texto) {
  pugi::xml_node dato = padre.append_child("dato");
  PonerAtributo(dato, "nombre_dato", nombre);
  dato.text().set(Utf8DeCp1252(texto).c_str());
  return dato;
}

void PonerAtributo(pugi::xml_node nodo, const char* nombre, const std::string& valor) {
  pugi::xml_attribute a = nodo.attribute(nombre);
  if (!a) a = nodo.append_attribute(nombre);
  a.set_value(Utf8DeCp1252(valor).c_str());
}

std::string RutaResultado(const std::string& archivoExportacion) {
  plataforma::PartesRuta partes = plataforma::DividirRuta(archivoExportacion);
  return partes.unidad + partes.carpeta + "ResultadoTempox" + partes.nombre + partes.extension;
}

std::string FechaActual() {
  std::time_t ahora = std::time(nullptr);
  std::tm local{};
  localtime_r(&ahora, &local);
  char texto[32];
  std::strftime(texto, sizeof texto, "%d/%m/%Y %H:%M:%S", &local);
  return texto;
}
