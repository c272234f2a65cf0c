// The exports of laid-out reports.
#include "platform/informe/exportar.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/escritura.h"
#include "platform/informe/metarchivo.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace plataforma::informe {

namespace {

// Texts whose left edges are this close share a column; texts whose tops are this close
// share a row.
constexpr double kToleranciaColumna = 3;
// A difference of exactly this value still joins the row: tops 100 and 102 share one, 100 and
// 102.5 do not. Where rows are grouped, the distance is taken from the text that opened the row,
// not from the text just before.
constexpr double kToleranciaFila = 2;

// Both table builders filter their pieces through this test, so lines, pictures and empty texts
// leave no row or column behind. The comparisons are strict: a text that merely touches the edge
// of its clip rectangle counts as outside.
bool Visible(const Pieza& p) {
  if (p.clase != Pieza::Clase::Texto || p.texto.empty()) return false;
  // Outside its band (a column beyond the page width): not printed, not exported.
  return p.rect.izq < p.recorte.Der() && p.rect.Der() > p.recorte.izq && p.rect.sup < p.recorte.Inf() &&
         p.rect.Inf() > p.recorte.sup;
}

// The line breaks of a text (CR, LF or CR LF) as one separator each; none at the end.
std::string UnirLineas(const std::string& texto, char separador) {
  std::string r;
  // A CR LF pair is consumed as one break before the test for the end of the text, so a final pair
  // is dropped just like a final single character: "a\r\nb\r\n" becomes a, separator, b.
  for (std::size_t i = 0; i < texto.size(); ++i) {
    char c = texto[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
      if (i + 1 < texto.size()) r += separador;
    } else {
      r += c;
    }
  }
  return r;
}
// For the formats of one line per cell.
std::string EnUnaLinea(const std::string& texto) { return UnirLineas(texto, ' '); }
// As the line feeds a spreadsheet cell holds.
std::string LineasLf(const std::string& texto) { return UnirLineas(texto, '\n'); }

std::filesystem::path Local(const std::string& ruta) { return RutaLocal(ruta); }

// Whole or not at all: a failed write leaves the file of that name as it was.
bool EscribirEntero(const std::filesystem::path& archivo, std::string_view contenido) {
  return EscribirArchivoEntero(archivo, contenido, true) == ResultadoEscritura::Escrito;
}
bool Escribir(const std::string& ruta, const std::string& contenido) { return EscribirEntero(Local(ruta), contenido); }

// The file of page n of several: "<name>-<n>.<ext>".
std::filesystem::path ArchivoDePagina(const std::filesystem::path& destino, const PaginaInforme& pagina,
                                      std::size_t total) {
  // Writing the pages and listing their names both go through here, which keeps the two in
  // agreement. The number is the page's own, not its position in the vector: page 3 of
  // "informe.png" goes to "informe-3.png", and a lone page keeps the name unchanged.
  if (total <= 1) return destino;
  std::filesystem::path archivo = destino;
  archivo.replace_filename(destino.stem().string() + "-" + std::to_string(pagina.numero) +
                           destino.extension().string());
  return archivo;
}

// ---------------------------------------------------------------------------------------
// Text tables

std::string Csv(const TablaExportada& tabla) {
  std::string r;
  for (const FilaExportada& fila : tabla.filas) {
    // The count of commas written so far in the row. Cells at columns 0 and 3 give "a,,,b";
    // nothing is added after the last cell, so rows can differ in their number of fields. This
    // needs the cells in ascending column order.
    int columna = 0;
    for (const CeldaExportada& c : fila.celdas) {
      for (; columna < c.columna; ++columna) r += ',';
      // Only a text holding a comma, a quote or a line break is quoted, with its inner quotes
      // doubled: 5" tubo becomes "5"" tubo". Line feeds inside the quotes remain part of the cell.
      if (c.texto.find_first_of(",\"\r\n") != std::string::npos) {
        r += '"';
        for (char ch : c.texto) r += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        r += '"';
      } else {
        r += c.texto;
      }
    }
    r += "\r\n";
  }
  return r;
}

// Each row writes one value for every column, an empty string where it has no cell, because the
// header has already declared how many columns and rows follow.
std::string Dif(const TablaExportada& tabla) {
  const std::size_t columnas = tabla.columnas.size();
  std::string r = "TABLE\r\n0,1\r\n\"Tempox\"\r\n";
  r += "VECTORS\r\n0," + std::to_string(columnas) + "\r\n\"\"\r\n";
  r += "TUPLES\r\n0," + std::to_string(tabla.filas.size()) + "\r\n\"\"\r\n";
  r += "DATA\r\n0,0\r\n\"\"\r\n";
  for (const FilaExportada& fila : tabla.filas) {
    r += "-1,0\r\nBOT\r\n";
    // The next cell still to be written. It advances only when its column is reached, so cells out
    // of order or repeated in a column would block the rest of the row; the table builders keep
    // them ascending and unique.
    std::size_t k = 0;
    for (std::size_t c = 0; c < columnas; ++c) {
      std::string texto;
      if (k < fila.celdas.size() && fila.celdas[k].columna == static_cast<int>(c)) texto = EnUnaLinea(fila.celdas[k++].texto);
      std::string escapado;
      for (char ch : texto) escapado += ch == '"' ? std::string("\"\"") : std::string(1, ch);
      r += "1,0\r\n\"" + escapado + "\"\r\n";
    }
  }
  r += "-1,0\r\nEOD\r\n";
  return r;
}

// SYLK has no declared encoding; its readers here take the system's, UTF-8.
std::string Sylk(const TablaExportada& tabla) {
  std::string r = "ID;PTempox\r\n";
  r += "B;Y" + std::to_string(tabla.filas.size()) + ";X" + std::to_string(std::max<std::size_t>(1, tabla.columnas.size())) +
       "\r\n";
  for (std::size_t f = 0; f < tabla.filas.size(); ++f) {
    // Empty cells need no record, since each record carries its own row and column, counted from
    // 1: the first cell of the table is Y1, X1.
    for (const CeldaExportada& c : tabla.filas[f].celdas) {
      std::string texto;
      // A semicolon separates fields in SYLK, so one inside the text is doubled. The conversion to
      // UTF-8 comes afterwards and leaves these ASCII characters as they are.
      for (char ch : EnUnaLinea(c.texto)) texto += ch == ';' ? std::string(";;") : std::string(1, ch);
      r += "C;Y" + std::to_string(f + 1) + ";X" + std::to_string(c.columna + 1) + ";K\"" + Utf8DeCp1252(texto) + "\"\r\n";
    }
  }
  r += "E\r\n";
  return r;
}

// Plain text: a line per row with every text at its column in characters of 7 pixels,
// at least one blank after the text before it; a page ends with a line of dashes and a
// form feed.
std::string TextoPlano(const TablaExportada& tabla) {
  constexpr double kAnchoCaracter = 7;
  std::string r;
  std::size_t ancho = 0;
  // Closes a page with a rule as long as its widest line, at least 20 dashes, then starts
  // measuring anew. It runs at each change of page and once after the last row, so a table without
  // rows gives an empty text and no rule.
  auto finPagina = [&] {
    r += std::string(std::max<std::size_t>(ancho, 20), '-') + "\r\n\f";
    ancho = 0;
  };
  for (std::size_t f = 0; f < tabla.filas.size(); ++f) {
    const FilaExportada& fila = tabla.filas[f];
    if (f > 0 && fila.pagina != tabla.filas[f - 1].pagina) finPagina();
    std::string linea;
    for (const CeldaExportada& c : fila.celdas) {
      // An edge at 70 pixels falls on character 10. If the line already has 12 characters the text
      // moves to 13, leaving one blank, and the texts after it may be pushed along in the same
      // way.
      std::size_t posicion = static_cast<std::size_t>(std::lround(tabla.columnas[c.columna] / kAnchoCaracter));
      // The first text of a line is exempt, otherwise one at the left edge would be shifted by a
      // blank.
      if (!linea.empty()) posicion = std::max(posicion, linea.size() + 1);
      linea.resize(std::max(linea.size(), posicion), ' ');
      linea += EnUnaLinea(c.texto);
    }
    ancho = std::max(ancho, linea.size());
    r += linea + "\r\n";
  }
  if (!tabla.filas.empty()) finPagina();
  return r;
}

// ---------------------------------------------------------------------------------------
// HTML and XHTML: a table per page.

std::string EscapadoHtml(const std::string& texto, bool xhtml) {
  std::string r;
  const std::string linea = xhtml ? "<br />" : "<br>";
  // Works on the CP1252 bytes and converts the whole result once at the end; the entities and tags
  // added on the way are ASCII, which the conversion does not alter. A break that ends the text
  // adds no empty line.
  for (std::size_t i = 0; i < texto.size(); ++i) {
    char c = texto[i];
    switch (c) {
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '&': r += "&amp;"; break;
      case '"': r += "&quot;"; break;
      case '\r':
        if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        [[fallthrough]];
      case '\n':
        if (i + 1 < texto.size()) r += linea;
        break;
      default: r += c;
    }
  }
  return Utf8DeCp1252(r);
}

std::string Html(const TablaExportada& tabla, const std::string& titulo, bool xhtml) {
  std::string r;
  if (xhtml) {
    r += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"es\" lang=\"es\">\n<head>\n"
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n";
  } else {
    r += "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"UTF-8\">\n";
  }
  r += "<title>" + EscapadoHtml(titulo, xhtml) + "</title>\n";
  r += "<style type=\"text/css\">table.pagina { border-collapse: collapse; margin-bottom: 2em; "
       "font-family: 'MS Sans Serif', Arial, sans-serif; font-size: 8pt; } "
       "td { padding: 0 4px; vertical-align: top; } td.negrita { font-weight: bold; }</style>\n";
  r += "</head>\n<body>\n";
  // At least one column, so that a row would still get a cell if the table had none.
  const std::size_t columnas = std::max<std::size_t>(1, tabla.columnas.size());
  for (std::size_t f = 0; f < tabla.filas.size(); ++f) {
    const FilaExportada& fila = tabla.filas[f];
    // A table opens where the page differs from that of the row before and closes below where it
    // differs from that of the row after. The two tests must stay symmetrical or the tags no
    // longer pair up. A page without visible texts has no rows and so no table.
    if (f == 0 || fila.pagina != tabla.filas[f - 1].pagina)
      r += "<table class=\"pagina\" id=\"pagina" + std::to_string(fila.pagina) + "\">\n";
    r += "<tr>";
    // Walks the cells alongside the column numbers; columns without a text get an empty cell, so
    // the later ones stay under their own column.
    std::size_t k = 0;
    for (std::size_t c = 0; c < columnas; ++c) {
      if (k < fila.celdas.size() && fila.celdas[k].columna == static_cast<int>(c)) {
        const CeldaExportada& celda = fila.celdas[k++];
        r += celda.fuente.negrita ? "<td class=\"negrita\">" : "<td>";
        r += EscapadoHtml(celda.texto, xhtml) + "</td>";
      } else {
        r += "<td></td>";
      }
    }
    r += "</tr>\n";
    if (f + 1 == tabla.filas.size() || tabla.filas[f + 1].pagina != fila.pagina) r += "</table>\n";
  }
  r += "</body>\n</html>\n";
  return r;
}

// ---------------------------------------------------------------------------------------
// RTF: a paragraph per row with a tab stop at each text's column, the rows spaced as on
// the page, a page break between pages.

int Twips(double pixeles) { return static_cast<int>(std::lround(pixeles * 15)); }

std::string EscapadoRtf(const std::string& texto) {
  std::string r;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    // Taken as unsigned because a plain char may be signed, and an accented letter would then be
    // negative and miss the test for 0x80 and above. With it, byte 0xE9 is written as \'e9, read
    // through the code page declared in the document's header.
    unsigned char c = static_cast<unsigned char>(texto[i]);
    if (c == '\\' || c == '{' || c == '}') {
      r += '\\';
      r += static_cast<char>(c);
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
      // A line break inside a cell stays in the same paragraph, so the row keeps its tab stops and
      // spacing. The blank ends the control word and is not printed.
      if (i + 1 < texto.size()) r += "\\line ";
    } else if (c == '\t') {
      r += "\\tab ";
    } else if (c >= 0x80 || c < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\'%02x", c);
      r += hex;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

std::string Rtf(const TablaExportada& tabla, const std::vector<PaginaInforme>& paginas) {
  // The first page sets the paper size and orientation of the whole document. The list must not be
  // empty, which Exportar checks before anything else.
  const PaginaInforme& primera = paginas.front();
  std::string r = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n";
  // RTF measures in twips, 1440 to the inch; at 96 pixels to the inch that is 15 per pixel, so a
  // sheet 794 pixels wide gives 11910. The margins are zero because the columns and tops are
  // measured from the edges of the sheet.
  r += "\\paperw" + std::to_string(Twips(primera.ancho)) + "\\paperh" + std::to_string(Twips(primera.alto)) +
       "\\margl0\\margr0\\margt0\\margb0\r\n";
  if (primera.ancho > primera.alto) r += "\\landscape\r\n";
  double abajo = 0;  // bottom of the row before, on its page
  for (std::size_t f = 0; f < tabla.filas.size(); ++f) {
    const FilaExportada& fila = tabla.filas[f];
    const bool nueva = f == 0 || fila.pagina != tabla.filas[f - 1].pagina;
    if (nueva) {
      if (f > 0) r += "\\page\r\n";
      // Tops are measured per page, so the gap above the first row has to start again from the
      // edge of the sheet.
      abajo = 0;
    }
    // The largest font of the row sets its height, with 8 points as the minimum.
    int tamano = 8;
    for (const CeldaExportada& c : fila.celdas) tamano = std::max(tamano, c.fuente.tamano);
    // Points to pixels, plus a fifth for the line spacing: 10 points give 13.33 pixels, then 16,
    // written as 240 twips.
    const double alto = tamano * 96.0 / 72.0 * 1.2;
    // The negative value after \sl asks for an exact line height; a positive one would be a
    // minimum that a reader may enlarge, and the rows would drift from their tops. \fs counts half
    // points, hence the doubling.
    r += "\\pard\\plain\\f0\\fs" + std::to_string(2 * tamano) + "\\sl-" + std::to_string(Twips(alto)) + "\\slmult0";
    // The space above is the gap to the bottom of the previous row. A row at 50 that is 16 high
    // ends at 66, so the next at 80 gets 14 pixels, 210 twips. Rows that overlap get 0 instead of
    // a negative space.
    r += "\\sb" + std::to_string(Twips(std::max(0.0, fila.sup - abajo)));
    for (const CeldaExportada& c : fila.celdas)
      if (tabla.columnas[c.columna] > 0) r += "\\tx" + std::to_string(Twips(tabla.columnas[c.columna]));
    r += ' ';
    for (const CeldaExportada& c : fila.celdas) {
      // Must use the same condition as the tab stops above: a column at the left edge has no stop,
      // so a tab there would carry the text to the stop of the next column.
      if (tabla.columnas[c.columna] > 0) r += "\\tab ";
      // The braces confine bold, italic and size to this cell, so the next starts from the
      // paragraph's plain format.
      r += "{";
      if (c.fuente.negrita) r += "\\b";
      if (c.fuente.cursiva) r += "\\i";
      r += "\\fs" + std::to_string(2 * std::max(1, c.fuente.tamano)) + " " + EscapadoRtf(c.texto) + "}";
    }
    r += "\\par\r\n";
    abajo = fila.sup + alto;
  }
  r += "}\r\n";
  return r;
}

// ---------------------------------------------------------------------------------------
// Binary spreadsheets

void Palabra(std::string& r, unsigned v) {
  // Low byte first, and only the low 16 bits of the value are kept. Record lengths pass through
  // here too, so the data of one record must stay below 65536 bytes; the label records keep well
  // under that by cutting their texts.
  r += static_cast<char>(v & 0xFF);
  r += static_cast<char>((v >> 8) & 0xFF);
}

// A record of the binary spreadsheets: kind, length and data, little-endian.
void Registro(std::string& r, unsigned id, const std::string& datos) {
  Palabra(r, id);
  Palabra(r, static_cast<unsigned>(datos.size()));
  r += datos;
}

// Four words, as the records of a sheet's extent hold them.
std::string Palabras(unsigned a, unsigned b, unsigned c, unsigned e) {
  std::string d;
  for (unsigned v : {a, b, c, e}) Palabra(d, v);
  return d;
}

// Excel 2.1 (BIFF2): a worksheet of text cells in Windows-1252.
std::string Excel(const TablaExportada& tabla) {
  std::string r;
  auto registro = [&](unsigned id, const std::string& datos) { Registro(r, id, datos); };
  std::string d;
  Palabra(d, 0x0002);  // BIFF version
  Palabra(d, 0x0010);  // worksheet
  registro(0x0009, d);
  d.clear();
  Palabra(d, 1252);
  registro(0x0042, d);  // CODEPAGE
  // Rows and columns beyond these limits are left out of the file without failing the export; the
  // declared extent and the loop below use the same reduced row count.
  const unsigned filas = static_cast<unsigned>(std::min<std::size_t>(tabla.filas.size(), 16384));
  const unsigned columnas = static_cast<unsigned>(std::min<std::size_t>(tabla.columnas.size(), 256));
  registro(0x0000, Palabras(0, filas, 0, columnas));  // DIMENSIONS: first row, row after, columns alike
  for (unsigned f = 0; f < filas; ++f) {
    for (const CeldaExportada& c : tabla.filas[f].celdas) {
      // The cells are in column order, so nothing after this one can fit either.
      if (c.columna >= 256) break;
      // The length goes into a single byte of the record, so the text is cut at 255 characters. In
      // CP1252 a character is one byte, so the cut cannot split one.
      std::string texto = LineasLf(c.texto).substr(0, 255);
      d.clear();
      Palabra(d, f);
      Palabra(d, static_cast<unsigned>(c.columna));
      d += std::string(3, '\0');  // cell attributes
      d += static_cast<char>(texto.size());
      d += texto;
      registro(0x0004, d);  // LABEL
    }
  }
  registro(0x000A, "");  // EOF
  return r;
}

// Windows-1252 to the DOS code page 437 that readers of Lotus files expect; a letter 437
// lacks becomes its letter without the accent, any other character a "?".
std::string Cp437(const std::string& texto) {
  static const unsigned char kAlta[128] = {
    0x3F, 0x3F, 0x3F, 0x9F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x53, 0x3F, 0x3F, 0x3F, 0x5A, 0x3F,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x73, 0x3F, 0x3F, 0x3F, 0x7A, 0x59,
    0xFF, 0xAD, 0x9B, 0x9C, 0x3F, 0x9D, 0x3F, 0x3F, 0x3F, 0x3F, 0xA6, 0xAE, 0xAA, 0x3F, 0x3F, 0x3F,
    0xF8, 0xF1, 0xFD, 0x3F, 0x3F, 0xE6, 0x3F, 0xFA, 0x3F, 0x3F, 0xA7, 0xAF, 0xAC, 0xAB, 0x3F, 0xA8,
    0x41, 0x41, 0x41, 0x41, 0x8E, 0x8F, 0x92, 0x80, 0x45, 0x90, 0x45, 0x45, 0x49, 0x49, 0x49, 0x49,
    0x3F, 0xA5, 0x4F, 0x4F, 0x4F, 0x4F, 0x99, 0x3F, 0x3F, 0x55, 0x55, 0x55, 0x9A, 0x59, 0x3F, 0xE1,
    0x85, 0xA0, 0x83, 0x61, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,
    0x3F, 0xA4, 0x95, 0xA2, 0x93, 0x6F, 0x94, 0xF6, 0x3F, 0x97, 0xA3, 0x96, 0x81, 0x79, 0x3F, 0x98,
  };
  std::string r;
  for (char c : texto) {
    // The unsigned value is needed to index the table, which starts at byte 0x80; ASCII passes
    // unchanged. Each byte gives exactly one byte, so a text keeps its length and can be cut
    // afterwards by characters.
    unsigned char u = static_cast<unsigned char>(c);
    r += u < 0x80 ? c : static_cast<char>(kAlta[u - 0x80]);
  }
  return r;
}

// Lotus 1-2-3 release 2 (WK1) label cells, or Quattro Pro's worksheet of the same records
// (the WQ1 layout, which Quattro Pro for Windows opens too): the version in the first
// record tells them apart (0x0406 Lotus, 0x5120 Quattro Pro). A Quattro Pro label counts
// its characters in a byte after the prefix; Lotus ends its label at the zero alone.
constexpr unsigned kVersionLotus = 0x0406, kVersionQuattro = 0x5120;
std::string Lotus(const TablaExportada& tabla, unsigned version) {
  std::string r;
  auto registro = [&](unsigned id, const std::string& datos) { Registro(r, id, datos); };
  std::string d;
  Palabra(d, version);
  registro(0x0000, d);  // BOF
  const unsigned filas = static_cast<unsigned>(std::min<std::size_t>(tabla.filas.size(), 8192));
  const unsigned columnas = static_cast<unsigned>(std::min<std::size_t>(tabla.columnas.size(), 256));
  // The last column and row are given inclusively, unlike the Excel extent, which gives the one
  // after: 10 rows end at 9 here. An empty table gives 0 rather than wrapping below zero.
  registro(0x0006, Palabras(0, 0, columnas ? columnas - 1 : 0, filas ? filas - 1 : 0));  // RANGE: column, row, column, row
  for (unsigned f = 0; f < filas; ++f) {
    for (const CeldaExportada& c : tabla.filas[f].celdas) {
      if (c.columna >= 256) break;
      d.clear();
      d += static_cast<char>(0xFF);  // default format
      Palabra(d, static_cast<unsigned>(c.columna));
      Palabra(d, f);
      // Cut after the conversion, before the prefix and the closing zero are added; at 239
      // characters the length also fits the single count byte of the Quattro Pro layout.
      const std::string texto = Cp437(EnUnaLinea(c.texto)).substr(0, 239);
      d += '\'';  // left aligned
      // The count covers the text alone, neither the prefix nor the closing zero. "Total" is
      // stored as the prefix, 5, the five letters and a zero; the Lotus layout is the same without
      // the 5.
      if (version == kVersionQuattro) d += static_cast<char>(texto.size());
      d += texto;
      d += '\0';
      registro(0x000F, d);  // LABEL
    }
  }
  registro(0x0001, "");  // EOF
  return r;
}

// ---------------------------------------------------------------------------------------
// Images

int AGif(GifFileType* gif, const GifByteType* bytes, int n) {
  // The output callback of giflib: it appends to the string whose address Gif handed to EGifOpen.
  // Returning the full count tells the library that the write succeeded.
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
  return n;
}

bool Gif(const QImage& imagen, std::string& bytes) {
  // GIF holds at most 256 colours per palette. Without dithering, each pixel takes a near palette
  // colour, which keeps flat areas and text free of scattered dots.
  QImage indexada = imagen.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  QList<QRgb> paleta = indexada.colorTable();
  // giflib accepts only colour maps whose size is a power of two, so the map has the full 256
  // entries and those the image does not use are filled with white.
  ColorMapObject* mapa = GifMakeMapObject(256, nullptr);
  if (!mapa) return false;
  for (int k = 0; k < 256; ++k) {
    QRgb c = k < paleta.size() ? paleta[k] : qRgb(255, 255, 255);
    mapa->Colors[k] = GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                                   static_cast<GifByteType>(qBlue(c))};
  }
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, AGif, &error);
  bool bien = gif != nullptr;
  if (bien) {
    bien = EGifPutScreenDesc(gif, indexada.width(), indexada.height(), 8, 0, mapa) == GIF_OK &&
           EGifPutImageDesc(gif, 0, 0, indexada.width(), indexada.height(), false, nullptr) == GIF_OK;
    for (int y = 0; bien && y < indexada.height(); ++y)
      bien = EGifPutLine(gif, const_cast<GifByteType*>(indexada.constScanLine(y)), indexada.width()) == GIF_OK;
    // The close comes first in the expression so that it runs even after an earlier failure; it
    // releases the encoder and writes the end of the file. An error in closing also makes the
    // result false.
    bien = EGifCloseFile(gif, &error) == GIF_OK && bien;
  }
  GifFreeMapObject(mapa);
  return bien;
}

bool ImagenQt(const QImage& imagen, const char* formato, int calidad, std::string& bytes) {
  // The image is encoded into memory, so a failure of the encoder is known before any file is
  // touched. A quality of -1 leaves the choice to Qt.
  QByteArray datos;
  QBuffer buffer(&datos);
  if (!buffer.open(QIODevice::WriteOnly) || !imagen.save(&buffer, formato, calidad)) return false;
  bytes.assign(datos.constData(), static_cast<std::size_t>(datos.size()));
  return true;
}

// The bytes of one page in an image or metafile format.
bool BytesDePagina(const PaginaInforme& pagina, Formato formato, std::string& bytes) {
  // The metafiles are made from the page itself and return here, before the page is rendered to a
  // bitmap that they would not use.
  switch (formato) {
    case Formato::Emf: return EmfDePagina(pagina, bytes);
    case Formato::Wmf: return WmfDePagina(pagina, bytes);
    default: break;
  }
  const QImage imagen = ImagenPagina(pagina, 2.0);
  switch (formato) {
    case Formato::Jpeg: return ImagenQt(imagen, "JPEG", 90, bytes);
    case Formato::Bmp: return ImagenQt(imagen, "BMP", -1, bytes);
    case Formato::Gif: return Gif(imagen, bytes);
    // PNG is the default branch: a new per-page format added to EsDePaginas but not here would be
    // written as PNG under its own extension.
    default: return ImagenQt(imagen, "PNG", -1, bytes);
  }
}

bool EsDePaginas(Formato formato) {
  // Exportar and ArchivosDeExportacion both ask this, so the files announced and the files written
  // follow the same division of formats.
  switch (formato) {
    case Formato::Jpeg:
    case Formato::Gif:
    case Formato::Bmp:
    case Formato::Png:
    case Formato::Emf:
    case Formato::Wmf: return true;
    default: return false;
  }
}

// Every page is made before the first file is written, so that a page that cannot be
// made leaves every file as it was.
bool EscribirPaginasImagen(const std::vector<PaginaInforme>& paginas, const std::string& ruta, Formato formato) {
  // All the encoded pages are held in memory at once, the price of making them before writing. If
  // a write fails, the pages already written keep their new contents.
  std::vector<std::string> contenidos(paginas.size());
  for (std::size_t k = 0; k < paginas.size(); ++k)
    if (!BytesDePagina(paginas[k], formato, contenidos[k])) return false;
  const std::filesystem::path destino = Local(ruta);
  for (std::size_t k = 0; k < paginas.size(); ++k)
    if (!EscribirEntero(ArchivoDePagina(destino, paginas[k], paginas.size()), contenidos[k])) return false;
  return true;
}

// The texts of one band print with a table column, as one row: each column's texts in
// lines by their tops, texts of one line joined by a blank, the lines by line feeds.
FilaExportada FilaDeColumnas(std::vector<const Pieza*> textos, int pagina) {
  std::stable_sort(textos.begin(), textos.end(), [](const Pieza* a, const Pieza* b) {
    if (a->columnaTabla != b->columnaTabla) return a->columnaTabla < b->columnaTabla;
    if (std::abs(a->rect.sup - b->rect.sup) > kToleranciaFila) return a->rect.sup < b->rect.sup;
    return a->rect.izq < b->rect.izq;
  });
  FilaExportada fila;
  fila.pagina = pagina;
  // Needs at least one text; the groups that TablaDeColumnas passes are created by adding one, so
  // they are never empty.
  fila.sup = textos.front()->rect.sup;
  double linea = 0;
  for (const Pieza* p : textos) {
    // The texts come in column order, so the first is not necessarily the highest; the row takes
    // the smallest top, by which it is later placed among the loose rows.
    fila.sup = std::min(fila.sup, p->rect.sup);
    if (fila.celdas.empty() || fila.celdas.back().columna != p->columnaTabla) {
      fila.celdas.push_back(CeldaExportada{p->columnaTabla, LineasLf(p->texto), p->fuente});
    } else {
      // In one column, "08:00" and "14:00" at top 100 and "tarde" at 112 give "08:00 14:00", a
      // line feed and "tarde". Each top is compared with that of the text just before, and the
      // cell keeps the font of its first text.
      CeldaExportada& celda = fila.celdas.back();
      celda.texto += (std::abs(p->rect.sup - linea) > kToleranciaFila ? "\n" : " ") + LineasLf(p->texto);
    }
    linea = p->rect.sup;
  }
  return fila;
}

// Texts without a table column: a row per top, the texts of a row in the columns from
// the first, left to right.
std::vector<FilaExportada> FilasSueltas(std::vector<const Pieza*> textos, int pagina) {
  std::stable_sort(textos.begin(), textos.end(),
                   [](const Pieza* a, const Pieza* b) { return a->rect.sup < b->rect.sup; });
  std::vector<FilaExportada> filas;
  std::vector<std::vector<const Pieza*>> grupos;
  for (const Pieza* p : textos) {
    // Tops 100, 101.5 and 103 make two rows, because 103 is measured against 100 and not against
    // 101.5; a series of small steps cannot stretch a row down the page.
    if (grupos.empty() || p->rect.sup - grupos.back().front()->rect.sup > kToleranciaFila) grupos.emplace_back();
    grupos.back().push_back(p);
  }
  for (auto& grupo : grupos) {
    // Sorting by left edge has to wait until the groups are complete, since the grouping relies on
    // the first text of each being its highest. From here on the first is the leftmost, and its
    // top becomes the row's.
    std::stable_sort(grupo.begin(), grupo.end(), [](const Pieza* a, const Pieza* b) { return a->rect.izq < b->rect.izq; });
    FilaExportada& fila = filas.emplace_back();
    fila.pagina = pagina;
    fila.sup = grupo.front()->rect.sup;
    for (const Pieza* p : grupo)
      fila.celdas.push_back(CeldaExportada{static_cast<int>(fila.celdas.size()), LineasLf(p->texto), p->fuente});
  }
  return filas;
}

// The table a spreadsheet or CSV file holds: the report's table without the blanks that
// start a line of a cell (on paper they keep a text off its frame).
TablaExportada TablaDeHoja(const std::vector<PaginaInforme>& paginas) {
  TablaExportada tabla = TablaDeColumnas(paginas);
  for (FilaExportada& fila : tabla.filas)
    for (CeldaExportada& celda : fila.celdas) {
      std::string sin;
      bool inicio = true;
      for (char c : celda.texto) {
        if (inicio && c == ' ') continue;
        // A line feed, alone or as the second half of CR LF, starts the skipping again: "  Total\n
        // horas" becomes "Total\nhoras". Blanks after the first other character of a line are
        // kept.
        inicio = c == '\n';
        sin += c;
      }
      celda.texto = std::move(sin);
    }
  return tabla;
}

}  // namespace

const std::vector<DatosFormato>& FormatosExportacion() {
  // Built on the first call and kept for the rest of the program, so the references that this
  // function and DatosDe return stay valid.
  static const std::vector<DatosFormato> formatos = {
      {Formato::Pdf, "Documento PDF", "pdf"},
      {Formato::Rtf, "Documento RTF", "rtf"},
      {Formato::Html, "Página HTML", "htm"},
      {Formato::Xhtml, "Página XHTML", "htm"},
      {Formato::Texto, "Texto", "txt"},
      {Formato::Csv, "Valores separados por comas (CSV)", "csv"},
      {Formato::Excel, "Hoja de Excel", "xls"},
      {Formato::QuattroPro, "Hoja de Quattro Pro", "wb1"},
      {Formato::Lotus, "Hoja de Lotus 1-2-3", "WK1"},
      {Formato::Dif, "Hoja DIF", "DIF"},
      {Formato::Sylk, "Hoja SYLK", "slk"},
      {Formato::Jpeg, "Imagen JPEG", "jpg"},
      {Formato::Gif, "Imagen GIF", "gif"},
      {Formato::Bmp, "Imagen BMP", "bmp"},
      {Formato::Png, "Imagen PNG", "png"},
      {Formato::Emf, "Metarchivo EMF", "emf"},
      {Formato::Wmf, "Metarchivo WMF", "wmf"},
  };
  return formatos;
}

const DatosFormato& DatosDe(Formato formato) {
  // Searched by value because the list follows the order of the preview, not that of the
  // enumeration; a value absent from the list gets the first entry, PDF.
  for (const DatosFormato& d : FormatosExportacion())
    if (d.formato == formato) return d;
  return FormatosExportacion().front();
}

TablaExportada TablaDePaginas(const std::vector<PaginaInforme>& paginas) {
  TablaExportada tabla;
  struct Texto {
    // Points into the pages of the caller, which outlive this local list; the texts themselves are
    // copied only into the cells.
    const Pieza* pieza;
    int pagina;
  };
  std::vector<Texto> textos;
  std::vector<double> bordes;
  for (const PaginaInforme& pagina : paginas) {
    for (const Pieza& p : pagina.piezas) {
      if (!Visible(p)) continue;
      textos.push_back({&p, pagina.numero});
      bordes.push_back(p.rect.izq);
    }
  }
  std::sort(bordes.begin(), bordes.end());
  // A column opens when an edge lies more than the tolerance beyond the start of the current one.
  // Edges 10, 12 and 14 give columns at 10 and 14: 12 is within 3 of 10, 14 is not.
  for (double x : bordes)
    if (tabla.columnas.empty() || x - tabla.columnas.back() > kToleranciaColumna) tabla.columnas.push_back(x);
  auto columnaDe = [&](double x) {
    // The first column beyond the edge, less one, is the text's own: with columns at 10 and 14, an
    // edge at 12 gives 0. Every edge took part in building the columns, so at least the first is
    // not beyond it and the result is never -1.
    auto it = std::upper_bound(tabla.columnas.begin(), tabla.columnas.end(), x + 1e-9);
    return static_cast<int>(it - tabla.columnas.begin()) - 1;
  };

  // The loop below compares each text only with the last row, so the texts must arrive by page and
  // then by top. Texts at equal tops keep the order of the page.
  std::stable_sort(textos.begin(), textos.end(), [](const Texto& a, const Texto& b) {
    if (a.pagina != b.pagina) return a.pagina < b.pagina;
    return a.pieza->rect.sup < b.pieza->rect.sup;
  });
  for (const Texto& t : textos) {
    if (tabla.filas.empty() || tabla.filas.back().pagina != t.pagina ||
        t.pieza->rect.sup - tabla.filas.back().sup > kToleranciaFila) {
      FilaExportada& fila = tabla.filas.emplace_back();
      fila.pagina = t.pagina;
      fila.sup = t.pieza->rect.sup;
    }
    FilaExportada& fila = tabla.filas.back();
    const int columna = columnaDe(t.pieza->rect.izq);
    // Within a row the texts can come in any horizontal order, so each is inserted before the
    // first cell of a higher column. The writers that walk the cells depend on this order.
    auto it = std::find_if(fila.celdas.begin(), fila.celdas.end(),
                           [&](const CeldaExportada& c) { return c.columna >= columna; });
    if (it != fila.celdas.end() && it->columna == columna) {
      it->texto += " " + t.pieza->texto;  // two texts in one column of a row share the cell
    } else {
      fila.celdas.insert(it, CeldaExportada{columna, t.pieza->texto, t.pieza->fuente});
    }
  }
  return tabla;
}

TablaExportada TablaDeColumnas(const std::vector<PaginaInforme>& paginas) {
  // What one band printed on one page, divided into texts that name a table column and the rest,
  // since the two kinds are made into rows differently.
  struct Impresion {
    int pagina, numero;
    std::vector<const Pieza*> conColumna, sueltos;
  };
  std::vector<Impresion> impresiones;
  bool hayColumnas = false;
  for (const PaginaInforme& pagina : paginas) {
    // The page's texts and those of the table alone, in print order.
    std::vector<const Pieza*> textos;
    for (const std::vector<Pieza>* lista : {&pagina.piezas, &pagina.soloTabla})
      for (const Pieza& p : *lista)
        if (Visible(p)) textos.push_back(&p);
    // The texts of the table alone were appended after those of the page; sorting by print brings
    // them back to their band, as the loop below opens a new group whenever the number changes.
    // Within a print the page's texts stay first.
    std::stable_sort(textos.begin(), textos.end(),
                     [](const Pieza* a, const Pieza* b) { return a->impresion < b->impresion; });
    for (const Pieza* p : textos) {
      // The pieces of one band print follow each other.
      if (impresiones.empty() || impresiones.back().pagina != pagina.numero || impresiones.back().numero != p->impresion)
        impresiones.push_back({pagina.numero, p->impresion, {}, {}});
      (p->columnaTabla >= 0 ? impresiones.back().conColumna : impresiones.back().sueltos).push_back(p);
      hayColumnas = hayColumnas || p->columnaTabla >= 0;
    }
  }
  // One text with a column anywhere in the report is enough to choose the report's own table for
  // all the pages.
  if (!hayColumnas) return TablaDePaginas(paginas);

  TablaExportada tabla;
  std::size_t columnas = 0;
  for (const Impresion& i : impresiones) {
    std::vector<FilaExportada> filas = FilasSueltas(i.sueltos, i.pagina);
    // The map orders the table rows of this print by their number, so they are inserted from the
    // lowest up.
    std::map<int, std::vector<const Pieza*>> porFila;
    for (const Pieza* p : i.conColumna) porFila[p->filaTabla].push_back(p);
    for (auto& [n, textos] : porFila) {
      FilaExportada fila = FilaDeColumnas(std::move(textos), i.pagina);
      // The row goes before the first one with a greater top: among rows at 10 and 30, one at 20
      // lands between them. With equal tops it goes after those already there.
      auto despues = std::find_if(filas.begin(), filas.end(), [&](const FilaExportada& f) { return f.sup > fila.sup; });
      filas.insert(despues, std::move(fila));
    }
    for (FilaExportada& f : filas) {
      // The last cell has the highest column of its row, so it alone tells how wide the table must
      // be.
      if (!f.celdas.empty()) columnas = std::max(columnas, static_cast<std::size_t>(f.celdas.back().columna) + 1);
      tabla.filas.push_back(std::move(f));
    }
  }
  // These are plain numbers, not edges in pixels. The writers that turn edges into positions, RTF
  // and plain text, are given TablaDePaginas instead; the spreadsheets use only how many columns
  // there are.
  for (std::size_t c = 0; c < columnas; ++c) tabla.columnas.push_back(static_cast<double>(c));
  return tabla;
}

std::vector<std::string> ArchivosDeExportacion(const std::vector<PaginaInforme>& paginas, const std::string& ruta,
                                               Formato formato) {
  // The same rule by which ArchivoDePagina leaves a name alone; an empty report also answers with
  // the path itself, although Exportar then writes nothing.
  if (!EsDePaginas(formato) || paginas.size() <= 1) return {ruta};
  std::vector<std::string> archivos;
  const std::filesystem::path destino = Local(ruta);
  for (const PaginaInforme& pagina : paginas)
    archivos.push_back(RutaPrograma(ArchivoDePagina(destino, pagina, paginas.size())));
  return archivos;
}

bool Exportar(const std::vector<PaginaInforme>& paginas, const std::string& ruta, Formato formato,
              const std::string& titulo) {
  if (paginas.empty()) return false;
  if (formato == Formato::Pdf) {
    // The document is completed in memory and only then written, so a failure while producing it
    // does not touch the existing file.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly) || !EscribirPdf(paginas, buffer)) return false;
    return EscribirEntero(Local(ruta), std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
  }
  if (EsDePaginas(formato)) return EscribirPaginasImagen(paginas, ruta, formato);
  // These formats take the report's own table, without leading blanks; the ones after the switch
  // reproduce the page and need the real left edges.
  switch (formato) {
    case Formato::Csv: return Escribir(ruta, Csv(TablaDeHoja(paginas)));
    case Formato::Excel: return Escribir(ruta, Excel(TablaDeHoja(paginas)));
    case Formato::QuattroPro: return Escribir(ruta, Lotus(TablaDeHoja(paginas), kVersionQuattro));
    case Formato::Lotus: return Escribir(ruta, Lotus(TablaDeHoja(paginas), kVersionLotus));
    case Formato::Dif: return Escribir(ruta, Dif(TablaDeHoja(paginas)));
    case Formato::Sylk: return Escribir(ruta, Sylk(TablaDeHoja(paginas)));
    default: break;
  }
  const TablaExportada tabla = TablaDePaginas(paginas);
  switch (formato) {
    case Formato::Rtf: return Escribir(ruta, Rtf(tabla, paginas));
    case Formato::Html: return Escribir(ruta, Html(tabla, titulo, false));
    case Formato::Xhtml: return Escribir(ruta, Html(tabla, titulo, true));
    case Formato::Texto: return Escribir(ruta, TextoPlano(tabla));
    default: return false;
  }
}

}  // namespace plataforma::informe
