// The report of individual timetables: one timetable of a teacher, group or room after
// another, each with its page header, its hour rows, an optional comments row and an
// optional list of its subjects.
//
// TFormHorario holds the report, its bands and the elements built once for every
// timetable; the rows only fill, show and hide them. The master rows are the records of
// the printed kind's working table (PROF.DBF, GRUP.DBF or AULA.DBF) in the order of its
// current index. Sizes are report pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/dbase/dbase.h"
#include "platform/informe/informe.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"

// What to print and on what page, as the print selection dialog leaves it.
struct TEleccionHorario {
  int SoloHorarioActual = 0;
  int HorarioDesde = 0, HorarioHasta = 0;  // record ordinals; used when both are above 0
  std::string AbrevHorarios;               // ",A,B," or empty: no list
  std::string DepartImprimir;              // teacher timetables; empty: none
  std::string AbrevActual;                 // the timetable the solution frame shows
  double PapelAncho = 210, PapelAlto = 297, PapelColumnas = 1;
  double MargenIzquierdo = 10, MargenSuperior = 10, MargenDerecho = 10, MargenInferior = 10;
};

// The abbreviation list as the selection keeps it: trailing blanks removed and, when
// anything is left, framed by commas (",%s,").
std::string ListaAbreviaturas(std::string texto);

// Whether the record with code abrev, ordinal (from 1) and department prints: the first
// rule that applies decides (a code beginning with "*" never prints; only the current
// timetable; the range; the list; the department of a teacher timetable).
bool HorarioSeleccionado(const TEleccionHorario& e, const std::string& abrev, int ordinal,
                         const std::string& depart, bool horarioProfesor);

// Why the page cannot hold a timetable column (no column, or margins and column spaces
// leaving no width or length); empty when it can.
std::string ProblemaPagina(const TEleccionHorario& e);

constexpr int kDiasHorario = 7;
constexpr int kLineasHorario = 20;  // room for the lines of a cell
constexpr int kFilasListaAsig = 100;

class TFormHorario {
 public:
  // tipo: 1 teacher, 2 group, 3 room. The cursor must stay open while the report runs.
  // Applies the page setup of the choices.
  TFormHorario(int tipo, plataforma::Tabla& tabla, const TEleccionHorario& eleccion);
  TFormHorario(const TFormHorario&) = delete;
  TFormHorario& operator=(const TFormHorario&) = delete;

  using Etiqueta = plataforma::informe::Etiqueta;
  using Figura = plataforma::informe::Figura;
  using Banda = plataforma::informe::Banda;

  plataforma::informe::Informe QR;
  Banda* DetailBand = nullptr;
  Banda* SubDetailBand = nullptr;
  Banda* QRSubDetail1 = nullptr;  // the gap after each timetable
  Etiqueta *LabTitulo = nullptr, *LabCentro = nullptr, *LabTemporix = nullptr, *LabTutor = nullptr,
           *LabDepart = nullptr, *LabelHora = nullptr, *MemoComent = nullptr;
  plataforma::informe::DatoSistema *QRSysData1 = nullptr, *QRSysData2 = nullptr;
  plataforma::informe::TextoDatos *ExprAbrev = nullptr, *ExprNombre = nullptr, *ExprTNCG = nullptr;
  plataforma::Tabla* Tabla;

  TEleccionHorario Eleccion;
  int TipoHorario;
  TEntidad* FichasHorario;
  int ConfIndice = 2;  // the ConfCeldas entry of the single view of the kind
  TConfCelda* ConfHorario;
  int IndiceEntidad = -1;

  // Built by ConstruirHorario.
  Etiqueta* EtiquetasCelda[kDiasHorario][kLineasHorario][11] = {};
  Etiqueta* MarcosDia[kDiasHorario] = {};
  Figura* FondosCelda[kDiasHorario][kLineasHorario] = {};
  Figura* LineasCorte[kDiasHorario] = {};  // the line under an hour a break follows
  Etiqueta* EtiquetasLista[4] = {};
  std::vector<std::string> ListasAsig[4];
  double AltoLineaListado = 0, AnchoLetraListado = 0, AltoLineaColumna0 = 0, AltoLineaFila0 = 0;
  double AltoFranja = 0, AnchoDia = 0, AnchoColumnaHoras = 0;
  int AnchoColumnaPagina = 0;
  int NumLineasHorario = 1;  // the record's lines per cell, kept within the arrays
  int UltimoElemento = -1;   // the last cell element slot in use, -1 none

  // Running state of a report run.
  int ContadorHorarios = 0;
  int HorarioImprimible = 0;
  int FilaHorario = 0;
  int FilasListaAsig = 0;
  int LineasFila = 1;
  int SesionesDia[kCapasAula][40] = {};
  // The day cell being filled goes on with the session of the row above: its texts go to
  // the report's table (the spreadsheets) and not on the page.
  bool CeldaSoloEnTabla = false;

  // The report's handlers.
  void QRBeforePrint(bool& imprimir);
  void DetailBandBeforePrint(bool& imprimir);
  bool SubDetailBandNeedData();
  void SubDetailBandBeforePrint(bool& imprimir);

 private:
  void FormCreate();
  void FilaDeHoras(int r);
  int CasillaDe(int dia, int fila) const { return dia * 2 * NumHoras + fila; }
  bool EntidadValida() const;
};

// The thickness of the break lines, report pixels: twice the cells' frames.
constexpr double kGrosorLineaCorte = 2;
// Whether a break follows the row of the half-hour fila that spans paso half-hours (2 an
// hour, 1 a half hour): its end is twice one of Corte1..Corte6 that are set.
bool FilaAntesDeCorte(int fila, int paso);

// Builds the layout of a timetable page from the view's record conf (its index in
// ConfCeldas): header elements, day headings, hour label, day cells with their line
// labels and backgrounds, subject-list labels. Clamps the record's hour range.
void ConstruirHorario(TFormHorario& F, int conf);

// A label on the detail band (banda 1) or the sub-detail band, cut to the column width.
plataforma::informe::Etiqueta* CrearEtiquetaHorario(TFormHorario& F, const std::string& texto, double izq,
                                                    double sup, double ancho, double alto, int banda,
                                                    double anchoColumna);
// A framed rectangle on the sub-detail band.
plataforma::informe::Figura* CrearFondoHorario(TFormHorario& F, double izq, double sup, double ancho,
                                               double alto, std::uint32_t color, int estilo);

// Fills the four columns of the subject list of the current timetable; its row count
// (at most 100), 0 when the list is not asked for.
int ListaAsignaturasHorario(TFormHorario& F);

// Fills line j of day d's cell in half-hour row r for session s (-1 the empty slot):
// 1 the line shows the session, -1 the session is not this timetable's, -2 no further
// line of this chain.
int TextoCeldaImpresion(TFormHorario& F, int s, int d, int j, int r);
