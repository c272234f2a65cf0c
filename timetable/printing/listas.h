// The list reports: a working table as a plain columnar list (one column per field), a
// session list with its fourteen fixed columns, and a text grid of the screen.
//
// Each form is built completely by its constructor from the page the print options
// dialog gave; Tag is what the dialog answered (1 confirmed), and the caller previews QR
// only when it is non-zero. Sizes are report pixels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dbase/dbase.h"
#include "platform/informe/informe.h"
#include "timetable/printing/piezas_informe.h"

// ---------------------------------------------------------------------------------------
// Data-table lists

enum class TipoLista { Incidencias, Errores, NomAsg, Asig, Prof, Grup, Aula, AsigProf };

class TFormListas {
 public:
  // The table is the listed cursor; it must stay open while the form lives. Its observers
  // are silenced until the form is destroyed, which brings the cursor back to its row.
  TFormListas(TipoLista tipo, plataforma::Tabla& tabla, const plataforma::informe::ConfiguracionPagina& pagina,
              int tag);
  ~TFormListas();
  TFormListas(const TFormListas&) = delete;
  TFormListas& operator=(const TFormListas&) = delete;

  plataforma::informe::Informe QR;
  TCabeceraListado Cabecera;
  int Tag = 0;

  // The columns built: field, width in characters and heading.
  struct Columna {
    std::string campo;
    int ancho;
    std::string titulo;
  };
  std::vector<Columna> Columnas;

 private:
  void FormCreate();
  void FormDestroy();

  TipoLista tipo_;
  plataforma::Tabla* tabla_;
  plataforma::Marca fila_;
};

// The heading of a field's column: its display label without its first "~", replaced for
// the known field names by their looked-up heading.
std::string TituloColumnaLista(const std::string& campo, const std::string& etiqueta);

// ---------------------------------------------------------------------------------------
// Session lists

class TFormListasd {
 public:
  // clave: the session list shown last in the solution frame ("sincolocar" ... "noalter").
  // An unknown key builds nothing and leaves Tag 0.
  TFormListasd(const std::string& clave, const plataforma::informe::ConfiguracionPagina& pagina, int tag);
  ~TFormListasd();
  TFormListasd(const TFormListasd&) = delete;
  TFormListasd& operator=(const TFormListasd&) = delete;

  plataforma::informe::Informe QR;
  TCabeceraListado Cabecera;
  int Tag = 0;
  plataforma::Tabla* Tabla = nullptr;  // the list printed; null for an unknown key
  std::vector<plataforma::informe::Etiqueta*> Titulos;  // the fourteen headings

  // The table of a list key; null for another key or without the data module.
  static plataforma::Tabla* TablaDeLista(const std::string& clave, std::string* titulo = nullptr);

 private:
  bool abierta_ = false;  // opened by the form, closed again by it
};

// ---------------------------------------------------------------------------------------
// String-grid report

// A text grid as the screen shows it: cells by row, and the column widths in pixels.
struct TRejillaTexto {
  std::vector<std::vector<std::string>> celdas;
  std::vector<int> anchos;
  std::string Celda(std::size_t fila, std::size_t columna) const {
    return fila < celdas.size() && columna < celdas[fila].size() ? celdas[fila][columna] : std::string();
  }
};

class TFormListasb {
 public:
  // The report of the preference count grid; rejilla null builds an empty report (Tag 0).
  TFormListasb(const TRejillaTexto* rejilla, const plataforma::informe::ConfiguracionPagina& pagina, int tag);
  TFormListasb(const TFormListasb&) = delete;
  TFormListasb& operator=(const TFormListasb&) = delete;

  plataforma::informe::Informe QR;
  TCabeceraListado Cabecera;
  int Tag = 0;
  int FilaActual = 0;
  int UltimaFila = 0;
  std::vector<plataforma::informe::Etiqueta*> Datos;  // one per grid column

 private:
  TRejillaTexto rejilla_;
  bool hayRejilla_ = false;
};
