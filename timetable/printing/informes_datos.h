// The reports of the data frame's connections, cross table and entity tabs, and the
// teacher reports of the solution frame: the cross table, the teacher figures and
// availability, the connection list and the structure report.
//
// As the other list reports, each form is built by its constructor from the page the
// print options dialog gave; Tag is what the dialog answered (1 confirmed) and the caller
// previews QR only when it is non-zero. Sizes are report pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dbase/dbase.h"
#include "platform/informe/informe.h"
#include "timetable/printing/piezas_informe.h"

// ---------------------------------------------------------------------------------------
// Cross-table report

// What the report reads of the cross table: the kinds of the rows and columns ('P'
// teachers, 'G' groups, 'A' subject names), the order list of each kind (model indices,
// the first 29999 ends it) and the line in a cell (rows and columns from 1; 29999 none).
struct TCruceImpreso {
  char TipoFila = 'P', TipoColumna = 'G';
  std::vector<std::int32_t> Prof, Grup, Asig;
  std::function<int(int fila, int columna)> LeerCeldaPGA;
};

class TFormListasc {
 public:
  TFormListasc(TCruceImpreso cruce, const plataforma::informe::ConfiguracionPagina& pagina, int tag);
  TFormListasc(const TFormListasc&) = delete;
  TFormListasc& operator=(const TFormListasc&) = delete;

  plataforma::informe::Informe QR;
  TCabeceraListado Cabecera;
  int Tag = 0;
  int Fila = -1;  // the row printing, from 0
  int NumFilas = 0, NumColumnas = 0;
  plataforma::informe::Etiqueta* NombreFila = nullptr;
  std::vector<plataforma::informe::Etiqueta*> Titulos, Celdas;  // one per column

  // The title of a pair of kinds; empty for a pair that is not one.
  static std::string Titulo(char fila, char columna);

 private:
  void FormCreate();
  void BandaDetalleBeforePrint();
  std::string Abrev(char tipo, int posicion) const;

  TCruceImpreso cruce_;
};

// ---------------------------------------------------------------------------------------
// Teacher reports

enum class InformeProfesores { Horarios, Disponibilidad };  // infoprof, profdisp

class TFormListasE {
 public:
  // The table of the report, as the solution frame last filled it; opened when closed.
  TFormListasE(InformeProfesores cual, const plataforma::informe::ConfiguracionPagina& pagina, int tag);
  ~TFormListasE();  // FormDestroy: the table back on its row, its controls following it
  TFormListasE(const TFormListasE&) = delete;
  TFormListasE& operator=(const TFormListasE&) = delete;

  plataforma::informe::Informe QR;
  TCabeceraListado Cabecera;
  int Tag = 0;
  plataforma::Tabla* Tabla = nullptr;
  struct Columna {
    std::string campo;
    int ancho;  // characters
    std::string titulo;
  };
  std::vector<Columna> Columnas;

 private:
  plataforma::Marca fila_;
  bool abierta_ = false;
};

// ---------------------------------------------------------------------------------------
// Connection list and structure report

// The page header both print: the title (bold), the date, the product label and the
// school's name (QRLabel3) on a second line, Arial 8.
struct TCabeceraMm {
  plataforma::informe::Banda* TitleBand1 = nullptr;
  plataforma::informe::Etiqueta* QRLabel1 = nullptr;  // title
  plataforma::informe::Etiqueta* QRLabel3 = nullptr;  // school's name
};

class TFormConexPrint {
 public:
  // The caller opens Table1 and Table2 before the preview and closes them after it.
  TFormConexPrint(const plataforma::informe::ConfiguracionPagina& pagina, int tag);
  TFormConexPrint(const TFormConexPrint&) = delete;
  TFormConexPrint& operator=(const TFormConexPrint&) = delete;

  plataforma::Tabla Table1;  // conex.DBF, the connections
  plataforma::Tabla Table2;  // asig.DBF, the lines of the connection
  plataforma::informe::Informe QR;
  TCabeceraMm Cabecera;
  plataforma::informe::Banda* QRBand1 = nullptr;
  plataforma::informe::Banda* QRSubDetail1 = nullptr;
  plataforma::informe::Etiqueta* QRLabel2 = nullptr;  // "Conexión nº:" or the flexible one
  std::vector<plataforma::informe::Etiqueta*> Titulos;
  int Tag = 0;

  void AbrirTablas();
  void CerrarTablas();

 private:
  void QRBand1BeforePrint();
};

class TFormEstructPr {
 public:
  // tipo: 1 teachers, 2 groups, 3 rooms. Opens its tables; the destructor closes them.
  TFormEstructPr(int tipo, const plataforma::informe::ConfiguracionPagina& pagina, int tag);
  ~TFormEstructPr();
  TFormEstructPr(const TFormEstructPr&) = delete;
  TFormEstructPr& operator=(const TFormEstructPr&) = delete;

  plataforma::Tabla Table1;  // the entities
  plataforma::Tabla Table2;  // asig.DBF, their lines
  plataforma::Tabla Table3;  // NomAsg.DBF, the subject name of a line
  plataforma::informe::Informe QR;
  TCabeceraMm Cabecera;
  plataforma::informe::Banda* QRBand1 = nullptr;
  plataforma::informe::Banda* QRSubDetail1 = nullptr;
  std::vector<plataforma::informe::Etiqueta*> Titulos;
  int Tag = 0;
};
