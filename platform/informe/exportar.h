// The exports of a laid-out report: documents (PDF, RTF, HTML, XHTML, plain text), text
// spreadsheets and tables (CSV, DIF, SYLK, Excel, Quattro Pro, Lotus) and images (JPEG,
// GIF, BMP, PNG, EMF, WMF, one file per page). Every file is written whole or not at all
// (platform/escritura.h): a failed export leaves the earlier file of that name.
//
// The documents read the pages as rows and columns: the texts of a page that start at
// one height make a row, and the left edges of all the texts of the report, closer than
// a few pixels counted as one, make the columns. The spreadsheets and CSV take the
// report's own table when its elements name their columns (Elemento::ColumnaTabla): a
// row per band printed, each text in its column, the texts of one column a cell of
// lines, without the blanks that start a line (on paper a margin). Texts stay CP1252
// where the format has no declared encoding; HTML and XHTML are UTF-8 and say so.
#pragma once

#include <string>
#include <vector>

#include "platform/informe/informe.h"

namespace plataforma::informe {

enum class Formato { Csv, Pdf, Rtf, Html, Xhtml, Excel, Texto, QuattroPro, Lotus, Dif, Sylk, Jpeg, Gif, Bmp, Png, Emf, Wmf };

struct DatosFormato {
  Formato formato;
  const char* nombre;     // as the preview offers it
  const char* extension;  // without the dot
};
// In the order the preview offers them.
const std::vector<DatosFormato>& FormatosExportacion();
const DatosFormato& DatosDe(Formato formato);

// The texts of the pages in rows and columns.
struct CeldaExportada {
  int columna = 0;  // index into TablaExportada::columnas
  std::string texto;
  Fuente fuente;
};
struct FilaExportada {
  int pagina = 1;
  double sup = 0;  // report pixels from the sheet's top
  std::vector<CeldaExportada> celdas;  // by column, at most one per column
};
struct TablaExportada {
  std::vector<double> columnas;  // left edges, report pixels from the sheet's left (TablaDeColumnas: 0, 1, ...)
  std::vector<FilaExportada> filas;
};
TablaExportada TablaDePaginas(const std::vector<PaginaInforme>& paginas);
// The report's table: for each band printed, one row of its texts with a table column
// per FilaTabla (each column's texts a cell, their lines joined by line feeds), the rows
// in the order of their tops among a row per top of
// its other texts (in the columns from the first, left to right), in print order. The
// texts of the table alone (PaginaInforme::soloTabla) join their band's row as the page's
// do. The columns are numbered 0, 1, ... Without a text that names its column,
// TablaDePaginas, which holds only what the page shows.
TablaExportada TablaDeColumnas(const std::vector<PaginaInforme>& paginas);

// The files an export writes (program paths): the images and metafiles one file per
// page, the path itself for a single page, else "<name>-<n>.<ext>" beside it; the other
// formats the path itself.
std::vector<std::string> ArchivosDeExportacion(const std::vector<PaginaInforme>& paginas, const std::string& ruta,
                                               Formato formato);

// Writes the pages in a format, to the files ArchivosDeExportacion names. False when
// there are no pages or a file cannot be written. The title names the HTML and XHTML
// documents.
bool Exportar(const std::vector<PaginaInforme>& paginas, const std::string& ruta, Formato formato,
              const std::string& titulo = "");

}  // namespace plataforma::informe
