// The exports of a laid-out report: documents (PDF, RTF, HTML, XHTML, plain text), text
// spreadsheets and tables (CSV, DIF, SYLK, Excel, Lotus) and images (JPEG, GIF, BMP, PNG,
// EMF, one file per page).
//
// The table formats read the pages as rows and columns: the texts of a page that start at
// one height make a row, and the left edges of all the texts of the report, closer than
// a few pixels counted as one, make the columns. Texts stay CP1252 where the format has
// no declared encoding; HTML and XHTML are UTF-8 and say so.
#pragma once

#include <string>
#include <vector>

#include "platform/informe/informe.h"

namespace plataforma::informe {

enum class Formato { Csv, Pdf, Rtf, Html, Xhtml, Excel, Texto, Lotus, Dif, Sylk, Jpeg, Gif, Bmp, Png, Emf };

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
  std::vector<double> columnas;  // left edges, report pixels from the sheet's left
  std::vector<FilaExportada> filas;
};
TablaExportada TablaDePaginas(const std::vector<PaginaInforme>& paginas);

// Writes the pages in a format. The images and EMF write one file per page: the path
// itself for a single page, else "<name>-<n>.<ext>" beside it. False when there are no
// pages or a file cannot be written. The title names the HTML and XHTML documents.
bool Exportar(const std::vector<PaginaInforme>& paginas, const std::string& ruta, Formato formato,
              const std::string& titulo = "");

}  // namespace plataforma::informe
