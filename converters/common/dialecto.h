// The XML of the school-administration systems, as the converters read and write it.
//
// TDocumentoXML holds one document (pugixml). Files are read in the encoding their
// declaration names (UTF-8, ISO-8859-1 or windows-1252) and saved back in it; a file declared
// UTF-8 whose bytes are not is refused, one without a declaration whose bytes are not UTF-8 is
// read as windows-1252; one declared single-byte whose accents are UTF-8 is read as UTF-8 when
// all of it is, refused when it mixes both. A document is never saved holding a control
// character that XML does not admit. No entity or network access is done, and a document with a DTD
// (DOCTYPE) is refused. Elements may nest to any depth: nothing here walks a document by
// recursion. Texts come and go as CP1252.
//
// The YEDRA and SÉNECA dialect: /SERVICIO/BLOQUE_DATOS holds top-level `grupo_datos`
// elements named by their `seq` attribute; their child `grupo_datos` are the records,
// and a record's values are its `dato` children, by position.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

class TDocumentoXML {
 public:
  // Loads the file; false when it cannot be read, is not well-formed XML, does not match
  // its encoding or carries a DTD, with the reason in Error() (the document is then empty).
  bool Cargar(const std::string& ruta);
  const std::string& Error() const { return error_; }

  pugi::xml_document& Documento() { return documento_; }
  const pugi::xml_document& Documento() const { return documento_; }
  pugi::xml_node Raiz() const { return documento_.document_element(); }

  // Writes the document to the file in the encoding of its declaration (UTF-8 without
  // one), without indentation. False, with the reason in Error(), when the file cannot be
  // written or a value holds a control character that XML does not admit (nothing written).
  bool Guardar(const std::string& ruta) const;

 private:
  enum class Codificacion { Utf8, UnByte };
  pugi::xml_document documento_;
  Codificacion codificacion_ = Codificacion::Utf8;
  pugi::xml_encoding guardarComo_ = pugi::encoding_utf8;  // multi-byte files: as read
  mutable std::string error_;
};

// Whether a text holds a control character that XML does not admit (any below 0x20 but tab,
// line feed and carriage return), and the text with each such character shown as <0xNN>.
bool TieneControlNoXml(std::string_view texto);
std::string ControlesVisibles(std::string_view texto);

// The text of a node: its text descendants joined, as CP1252.
std::string TextoNodo(pugi::xml_node nodo);

// ---- The YEDRA and SÉNECA dialect

// The records of a data group (the `grupo_datos` children of the top-level `grupo_datos`
// whose `seq` is grupo), in document order; none when the group is missing.
std::vector<pugi::xml_node> SeleccionarRegistros(const TDocumentoXML& documento,
                                                 std::string_view grupo);
// The texts of a record's `dato` children, in document order, as read (CP1252).
std::vector<std::string> ValoresRegistro(pugi::xml_node registro);
// The data block /SERVICIO/BLOQUE_DATOS; empty when the document has none.
pugi::xml_node BloqueDatos(const TDocumentoXML& documento);

// Value k of a record, or empty text when the record has fewer values.
std::string ValorEn(const std::vector<std::string>& valores, std::size_t k);
// Trimming of values: YEDRA removes blanks and control characters at both ends, SÉNECA blanks.
std::string RecortarYedra(std::string_view texto);
std::string RecortarBlancos(std::string_view texto);

// A whole number read from a text of the file; ErrorConversion naming the text and what it
// was meant to be when it is not one.
int EnteroDeTexto(const std::string& texto, const char* que);

// ---- The result document of YEDRA and SÉNECA

// Removes the data block and the document element (what precedes it, such as the XML
// declaration, stays) and builds the new head: SERVICIO (modulo, tipo, autor, fecha),
// its BLOQUE_DATOS and the group ANNO_ACADEMICO with C_ANNO. Returns BLOQUE_DATOS.
pugi::xml_node IniciarResultado(TDocumentoXML& documento, const std::string& autor,
                                const std::string& fecha, const std::string& anno);
// A `grupo_datos` with its seq appended to padre.
pugi::xml_node AnadirGrupo(pugi::xml_node padre, const std::string& seq);
// A `dato` with its nombre_dato and text appended to padre.
pugi::xml_node AnadirDato(pugi::xml_node padre, const char* nombre, const std::string& texto);
// Sets an attribute, appending it when the element does not have it yet.
void PonerAtributo(pugi::xml_node nodo, const char* nombre, const std::string& valor);

// The result file beside the export file: "ResultadoTempox" followed by its name.
std::string RutaResultado(const std::string& archivoExportacion);
// The current date and time as the result's `fecha`: dd/mm/yyyy hh:mm:ss.
std::string FechaActual();
