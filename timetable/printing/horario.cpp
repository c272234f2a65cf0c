// The individual timetable report: page setup, selection of the records, the page layout
// and the page header of each timetable.
#include "timetable/printing/horario.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/texto.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/idioma.h"
#include "timetable/printing/conf_impresion.h"
#include "timetable/data/comandos_datos.h"
#include "timetable/solution/vista.h"
#include "timetable/tables/modulo.h"

using plataforma::informe::Banda;
using plataforma::informe::DatoDeSistema;
using plataforma::informe::Etiqueta;
using plataforma::informe::Figura;
using plataforma::informe::TipoBanda;
namespace inf = plataforma::informe;

namespace {

// Only spaces at the end go; tabs and leading blanks stay.
std::string SinBlancosFinales(std::string texto) {
  while (!texto.empty() && texto.back() == ' ') texto.pop_back();
  return texto;
}

// The fixed-size text fields may fill their array with no terminator, so the length is bounded by
// N instead of being left to a plain C string conversion.
template <std::size_t N>
std::string Campo(const char (&campo)[N]) {
  return std::string(campo, strnlen(campo, N));
}

plataforma::Fuente Arial(int tamano, bool negrita = false) {
  plataforma::Fuente f;
  f.tamano = tamano;
  f.negrita = negrita;
  return f;
}

// A header code is one of the ten only with its exact case.
bool CodigoCabecera(const char (&codigo)[5], const char* conocido) {
  // Comparing five characters takes in the terminator, so a longer code that merely begins with a
  // known one does not match: "Titu" is not "Tit".
  return std::strncmp(codigo, conocido, 5) == 0;
}

// An element that starts beyond the column is disabled, and one that crosses its right edge is
// shortened: with a column of 300, a left of 250 and a width of 100 leave a width of 50. One that
// starts exactly at the edge stays enabled with width 0. Nothing here enables an element again.
void CortarAColumna(inf::Elemento& e, double anchoColumna) {
  if (e.Izq > anchoColumna) {
    e.Habilitado = false;
    e.Ancho = 0;
  } else if (e.Izq + e.Ancho > anchoColumna) {
    e.Ancho = anchoColumna - e.Izq;
  }
}

}  // namespace

// The commas at both ends let HorarioSeleccionado look for a whole code: "AB,CD " becomes
// ",AB,CD,", where ",A," is not found. An empty list stays empty, which there means that no list
// was given.
std::string ListaAbreviaturas(std::string texto) {
  texto = SinBlancosFinales(std::move(texto));
  return texto.empty() ? texto : "," + texto + ",";
}

// The first criterion that is set decides alone and the later ones are not combined with it:
// current timetable, range, list of codes, department. With none set the record is chosen. A code
// that begins with an asterisk is refused before any of them.
bool HorarioSeleccionado(const TEleccionHorario& e, const std::string& abrev, int ordinal,
                         const std::string& depart, bool horarioProfesor) {
  if (!abrev.empty() && abrev[0] == '*') return false;
  if (e.SoloHorarioActual == 1) return abrev == e.AbrevActual;
  // Both ends must be above zero for the range to count, and both are included. The ordinal is the
  // record's place in the table, not its place among the printed ones.
  if (e.HorarioDesde > 0 && e.HorarioHasta > 0) return e.HorarioDesde <= ordinal && ordinal <= e.HorarioHasta;
  if (!e.AbrevHorarios.empty()) return e.AbrevHorarios.find("," + abrev + ",") != std::string::npos;
  if (horarioProfesor && !e.DepartImprimir.empty()) return plataforma::IgualesSinCaso(depart, e.DepartImprimir);
  return true;
}

// Returns the message for the user, or an empty text when the page can be laid out.
std::string ProblemaPagina(const TEleccionHorario& e) {
  const int columnas = static_cast<int>(e.PapelColumnas);
  if (!(e.PapelColumnas >= 1) || columnas > 100)
    return "El número de columnas debe estar entre 1 y 100.";
  // The same 5 mm between columns that FormCreate gives the page; the two must change together.
  const double espacio = columnas > 1 ? 5.0 * (columnas - 1) : 0.0;
  const double ancho = e.PapelAncho - e.MargenIzquierdo - e.MargenDerecho - espacio;
  const double alto = e.PapelAlto - e.MargenSuperior - e.MargenInferior;
  // Each column needs at least 1 mm. A sheet 210 wide with margins of 10 and 3 columns leaves 210
  // - 20 - 10 = 180, which is enough. The negated comparisons also reject a NaN.
  if (!(ancho >= columnas) || !(alto > 0))
    return "Los márgenes y las columnas no dejan sitio en la hoja para el horario.";
  return {};
}

// ---------------------------------------------------------------------------------------
// The report form

TFormHorario::TFormHorario(int tipo, plataforma::Tabla& tabla, const TEleccionHorario& eleccion)
    : Tabla(&tabla), Eleccion(eleccion), TipoHorario(tipo) {
  // An unknown type is turned into 1, so the later tests of TipoHorario can treat whatever is
  // neither 1 nor 2 as type 3.
  switch (tipo) {
    case 2: FichasHorario = FichasGrupos, ConfIndice = 0; break;
    case 3: FichasHorario = FichasAulas, ConfIndice = 4; break;
    default: TipoHorario = 1, FichasHorario = FichasProfesores, ConfIndice = 2; break;
  }
  // Points into the shared ConfCeldas table, not to a copy, so changes made there are seen while
  // printing.
  ConfHorario = &ConfCeldas[ConfIndice];

  QR.Titulo = "Horarios";
  QR.Fuente = Arial(10);
  QR.Datos = Tabla;
  // This and the other callbacks capture the form's address, so the form must stay where it is
  // while the report can still call them.
  QR.AntesDeImprimir = [this](bool& imprimir) { QRBeforePrint(imprimir); };

  DetailBand = QR.CrearBanda(TipoBanda::Detalle, 100);
  DetailBand->Transparente = false;
  DetailBand->AntesDeImprimir = [this](bool& imprimir) { DetailBandBeforePrint(imprimir); };
  LabTitulo = DetailBand->CrearEtiqueta("", 0, 20, 150, 18);
  LabCentro = DetailBand->CrearEtiqueta("", 120, 0, 300, 18);
  LabCentro->EstablecerFuente(Arial(10, true));
  QRSysData2 = DetailBand->CrearDatoSistema(DatoDeSistema::NumeroDetalle, "Nº ", 0, 40, 50, 18);
  ExprAbrev = DetailBand->CrearTextoDatos(Tabla, "ABREV", 60, 40, 60, 18);
  ExprNombre = DetailBand->CrearTextoDatos(Tabla, "NOMBRE", 130, 40, 300, 18);
  ExprTNCG = DetailBand->CrearExpresion(
      [this] {
        std::string texto;
        for (const char* campo : {"TURNO", "NIVEL", "CURSO", "GRUPO"}) {
          // The separator depends on the text gathered so far, so absent or empty leading fields
          // leave no dash at the start.
          if (!texto.empty()) texto += " - ";
          if (plataforma::Campo* c = Tabla->FindField(campo)) texto += c->AsString();
        }
        return texto;
      },
      130, 40, 170, 18);
  LabTemporix = DetailBand->CrearEtiqueta("Temporix Q11", 0, 0, 100, 18);
  LabTemporix->EstablecerFuente(Arial(8));
  QRSysData1 = DetailBand->CrearDatoSistema(DatoDeSistema::NumeroPagina, "P.: ", 200, 20, 80, 18);
  LabTutor = DetailBand->CrearEtiqueta("tutor", 0, 60, 200, 18);
  LabDepart = DetailBand->CrearEtiqueta("depart", 0, 60, 200, 18);

  SubDetailBand = QR.CrearSubdetalle(20);
  SubDetailBand->ImprimirSiVacia = true;
  SubDetailBand->NecesitaDatos = [this] { return SubDetailBandNeedData(); };
  SubDetailBand->AntesDeImprimir = [this](bool& imprimir) { SubDetailBandBeforePrint(imprimir); };
  LabelHora = SubDetailBand->CrearEtiqueta("", 2, 2, 40, 16);
  LabelHora->Marco.Todos(true);
  MemoComent = SubDetailBand->CrearEtiqueta("", 0, 2, 200, 80);
  MemoComent->AjusteLinea = true;
  MemoComent->EstablecerFuente(Arial(10));
  QRSubDetail1 = SubDetailBand->CrearPie(17);
  // The gap follows the timetables that print only.
  QRSubDetail1->AntesDeImprimir = [this](bool& imprimir) { imprimir = HorarioImprimible != 0; };

  // Comes last, but needs only QR and Eleccion; ConstruirHorario later measures the columns from
  // the page set here.
  FormCreate();
}

void TFormHorario::FormCreate() {
  inf::ConfiguracionPagina& p = QR.Pagina;
  p.papel = inf::Papel::Personalizado;
  p.columnas = static_cast<int>(Eleccion.PapelColumnas);
  p.espacioColumnas = Eleccion.PapelColumnas > 1 ? 5 : 0;
  p.ancho = Eleccion.PapelAncho;
  p.alto = Eleccion.PapelAlto;
  p.margenSuperior = Eleccion.MargenSuperior;
  p.margenIzquierdo = Eleccion.MargenIzquierdo;
  p.margenInferior = Eleccion.MargenInferior;
  p.margenDerecho = Eleccion.MargenDerecho;
}

// DetailBandBeforePrint stores the result of its search unchecked, so this is the test to make
// before using IndiceEntidad as an index.
bool TFormHorario::EntidadValida() const {
  return IndiceEntidad >= 0 && IndiceEntidad < CuentaFichas(FichasHorario);
}

void TFormHorario::QRBeforePrint(bool& imprimir) {
  // Each run starts counting again; otherwise a second run would compare the range with ordinals
  // carried over from the first.
  ContadorHorarios = 0;
  // Rows count half hours from 0 while hours count from 1: a first hour of 3 gives row 4.
  FilaHorario = 2 * (ConfHorario->PrimeraHora - 1);
  imprimir = true;
}

// Prepares one record: counts it, decides whether it prints, starts its column or page, fills the
// labels that depend on it and finds its entity. The rows that follow rely on HorarioImprimible,
// FilaHorario and FilasListaAsig as left here.
void TFormHorario::DetailBandBeforePrint(bool& imprimir) {
  const std::string abrev = Tabla->FieldByName("ABREV").AsString();
  // Counted before the selection, so refused records use up ordinals too: a range of 3 to 4 means
  // the third and fourth records of the table.
  ++ContadorHorarios;
  HorarioImprimible = 1;
  FilaHorario = 2 * (ConfHorario->PrimeraHora - 1);
  plataforma::Campo* depart = Tabla->FindField("DEPART");
  if (!HorarioSeleccionado(Eleccion, abrev, ContadorHorarios, depart ? depart->AsString() : std::string(),
                           TipoHorario == 1)) {
    imprimir = false;
    // Refusing the header band is not enough: this zero also makes SubDetailBandNeedData give no
    // rows and keeps the footer gap from printing.
    HorarioImprimible = 0;
    return;
  }
  // Done only after the selection, so that refused records do not cause empty columns or pages.
  if (Opcion(*ConfHorario, kCBUnoSolo)) {
    if (QR.Columnas() > 1) QR.NuevaColumna();
    else QR.NuevaPagina();
  }
  if (TipoHorario == 1) {
    LabDepart->Texto = TextoIdiomaSeccion("Datos", "LDeparProf", "Departamento:", TextoMensaje) + " " +
                       (depart ? depart->AsString() : std::string());
  }
  if (TipoHorario == 2) {
    const std::string tutor = Tabla->FieldByName("TUTOR").AsString();
    const std::string rotulo = TextoIdioma("STutor", "Tutor:", TextoMensaje) + " ";
    // The code is set first and replaced by the name only if the lookup succeeds, so a tutor who
    // is not found also shows as the code.
    LabTutor->Texto = rotulo + tutor;
    try {
      plataforma::Tabla profesores("TEMPOX", "Prof");
      profesores.Open();
      profesores.SetIndexName("ABREV");
      if (!tutor.empty() && profesores.FindKey({tutor}))
        LabTutor->Texto = rotulo + profesores.FieldByName("NOMBRE").AsString();
    } catch (const plataforma::ErrorDbase&) {
      // Without the teachers' table the tutor shows as its code.
    }
  }
  int* cuenta = TipoHorario == 1 ? &NumProfesores : TipoHorario == 2 ? &NumGrupos : &NumAulas;
  int* anterior = CuentaBusqueda;
  // The search takes its count through this shared pointer, so it is aimed at the counter for this
  // type and put back afterwards for the other users.
  CuentaBusqueda = cuenta;
  IndiceEntidad = BuscarEntidad(FichasHorario, abrev.c_str(), -1);
  CuentaBusqueda = anterior;
  // SubDetailBandNeedData reads this count under the same option, so it need not be reset when the
  // option is off.
  if (Opcion(*ConfHorario, kCBListaProf)) FilasListaAsig = ListaAsignaturasHorario(*this);
}

// Tells whether another row is due, without advancing FilaHorario. With a last hour of 6, H is 12:
// rows up to 11 are half hours, row 12 prints for the comments, and a subject list of 5 extends
// the rows to 17. With the list option, row 12 is given even without comments.
bool TFormHorario::SubDetailBandNeedData() {
  const int H = 2 * ConfHorario->UltimaHora;
  const int R = FilaHorario;
  if (!HorarioImprimible) return false;
  if (R < H) return true;
  if (R == H && Opcion(*ConfHorario, kCBComentarios)) return true;
  if (Opcion(*ConfHorario, kCBListaProf)) return R <= H + FilasListaAsig;
  return false;
}

// ---------------------------------------------------------------------------------------
// Layout

Etiqueta* CrearEtiquetaHorario(TFormHorario& F, const std::string& texto, double izq, double sup, double ancho,
                               double alto, int banda, double anchoColumna) {
  // Any value other than 1 means the row band.
  Banda* destino = banda == 1 ? F.DetailBand : F.SubDetailBand;
  Etiqueta* e = destino->CrearEtiqueta(texto, izq, sup, ancho, alto);
  // A label outside the column is still created and returned, only disabled, so callers can set
  // its font and colour without testing for it.
  CortarAColumna(*e, anchoColumna);
  return e;
}

// Unlike the labels, the rectangle is not cut to the column.
Figura* CrearFondoHorario(TFormHorario& F, double izq, double sup, double ancho, double alto, std::uint32_t color,
                          int estilo) {
  Figura* f = F.SubDetailBand->CrearRectangulo(izq, sup, ancho, alto);
  f->Pluma.estilo = inf::EstiloPluma::Solida;  // the outline is its frame
  f->Pincel = {color, estilo};
  return f;
}

// Measures come first, since the positions of headings, cells and list are computed from them.
// Labels are added to the bands and earlier ones are not removed, so a second call on the same
// form would add a second set.
void ConstruirHorario(TFormHorario& F, int conf) {
  TConfCelda& C = ConfCeldas[conf];
  F.ConfIndice = conf;
  F.ConfHorario = &C;
  // These two limits are written back to the shared configuration, whereas the number of lines is
  // clamped only in the form.
  C.UltimaHora = std::min(C.UltimaHora, NumHoras);
  C.PrimeraHora = std::max(C.PrimeraHora, 1);
  F.NumLineasHorario = std::clamp(C.NumLineas, 1, kLineasHorario);
  const bool borrador = Opcion(C, kCBBorrador);
  const std::uint32_t gris = borrador ? inf::kBlanco : inf::kPlata;

  F.QR.Fuente = FuenteListados(conf);
  if (!Opcion(C, kCBColor) || borrador) F.QR.Fuente.color = inf::kNegro;

  F.AltoLineaListado = inf::AltoTexto(FuenteListados(conf), "O") + 2;
  F.AnchoLetraListado = inf::AnchoTexto(FuenteListados(conf), "O");
  F.AltoLineaColumna0 = inf::AltoTexto(FuenteColum0(conf), "O") + 2;
  F.AltoLineaFila0 = inf::AltoTexto(FuenteFila0(conf), "O") + 2;
  // The 4 extra pixels are the offset at which the first line starts: two lines of 40 make a row
  // of 84.
  F.AltoFranja = C.AltoCelda * F.NumLineasHorario + 4;
  F.AnchoDia = C.AnchoCelda + 4;

  // QR.Columnas() is at least 1, so a page asked for with no column still has one.
  const double espacio = inf::MmAPixeles(F.QR.Pagina.espacioColumnas);
  // What the margins and gaps leave is shared equally: 800 pixels with margins of 40, two columns
  // and a gap of 20 give (800 - 80 - 20) / 2 = 350. The fraction is dropped, so the columns do not
  // exceed the page.
  F.AnchoColumnaPagina = static_cast<int>(
      (F.QR.AnchoPagina() - inf::MmAPixeles(F.QR.Pagina.margenDerecho) - inf::MmAPixeles(F.QR.Pagina.margenIzquierdo) -
       espacio * (F.QR.Columnas() - 1)) /
      F.QR.Columnas());
  const double anchoColumna = F.AnchoColumnaPagina;

  // The widest hour label that will print sets the width, with a minimum of 10 before the margin.
  // Labels go by half hours, so without half hours the step of 2 takes only the even ones: hours 2
  // to 3 measure labels 2 and 4.
  double ancho = 10;
  for (int k = 2 * (C.PrimeraHora - 1); k < 2 * C.UltimaHora && k < kEtiquetasHoras; k += UsarMediasHoras ? 1 : 2)
    ancho = std::max(ancho, inf::AnchoTexto(FuenteColum0(conf), Campo(EtiquetasHoras[k].Etiqueta)));
  F.AnchoColumnaHoras = ancho + 10;

  F.DetailBand->Alto = static_cast<int>(C.AltoCabecera + F.AltoLineaFila0);

  // Header elements.
  for (inf::Elemento* e : std::initializer_list<inf::Elemento*>{F.LabTitulo, F.QRSysData1, F.QRSysData2, F.ExprAbrev,
                                                                 F.ExprNombre, F.ExprTNCG, F.LabDepart, F.LabTutor})
    e->Habilitado = false;
  F.LabCentro->Texto = NombreCentro(CarpetaInicio);
  const char* palabra = F.TipoHorario == 1 ? TextoProfesor : F.TipoHorario == 2 ? TextoGrupo : TextoAula;
  F.LabTitulo->Texto = std::string(TextoHorario) + " - " + palabra;
  struct ElementoCabecera {
    const char* codigo;
    Etiqueta* control;
  };
  const ElementoCabecera elementos[] = {
      {"TRQ", F.LabTemporix}, {"Cen", F.LabCentro},  {"Tit", F.LabTitulo}, {"Pag", F.QRSysData1},
      {"Num", F.QRSysData2},  {"Abr", F.ExprAbrev},  {"Nom", F.ExprNombre}, {"TNCG", F.ExprTNCG},
      {"Dep", F.LabDepart},   {"Tut", F.LabTutor}};
  // Only the elements whose code appears in the configuration are enabled again. If a code is
  // repeated, the later entry sets the position and font.
  for (int i = 0; i < kElementosConf; ++i) {
    for (const ElementoCabecera& e : elementos) {
      if (!CodigoCabecera(C.CodigosCabecera[i], e.codigo)) continue;
      const std::int32_t* r = C.RectCabecera[i];
      e.control->Izq = r[0];
      e.control->Sup = r[1];
      // The rectangle holds left, top, right and bottom. If it has no area, the element moves but
      // keeps its earlier size.
      if (r[2] > r[0] && r[3] > r[1]) {
        e.control->Ancho = r[2] - r[0];
        e.control->Alto = r[3] - r[1];
      }
      e.control->EstablecerFuente(FuentesConfCeldas[conf].Cabecera[i]);
      e.control->Habilitado = true;
    }
  }
  CortarAColumna(*F.QRSysData1, anchoColumna);
  CortarAColumna(*F.ExprTNCG, anchoColumna);

  // Day headings and the columns that fit.
  std::vector<double> x(kDiasHorario, 0);
  std::vector<bool> cabe(kDiasHorario, false);
  for (int d = 0; d < NumDias && d < kDiasHorario; ++d) {
    // With days 104 wide and an hour column of 50, the first day starts at 52 and the second at
    // 156.
    x[d] = d * F.AnchoDia + F.AnchoColumnaHoras + 2;
    // A day must fit whole in the band; one that does not gets neither heading nor cells.
    cabe[d] = x[d] + F.AnchoDia <= F.DetailBand->Ancho();
    if (!cabe[d]) continue;
    std::string nombre = " " + Campo(NombresDias[d]);
    while (nombre.size() > 1 && inf::AnchoTexto(FuenteFila0(conf), nombre) > F.AnchoDia - 3) nombre.pop_back();
    Etiqueta* e = CrearEtiquetaHorario(F, nombre, x[d], C.AltoCabecera + 0.2 * F.AltoLineaFila0, F.AnchoDia - 3,
                                       F.AltoLineaFila0, 1, anchoColumna);
    e->EstablecerFuente(FuenteFila0(conf));
    e->Transparente = false;
    e->Color = gris;
    // Column 0 of the table belongs to the hour, so the days start at 1.
    e->ColumnaTabla = d + 1;
  }

  // Hour label.
  F.LabelHora->Sup = 2;
  F.LabelHora->Izq = 2;
  F.LabelHora->Alto = static_cast<int>(F.AltoLineaColumna0);
  F.LabelHora->Ancho = static_cast<int>(F.AnchoColumnaHoras - 4);
  F.LabelHora->EstablecerFuente(FuenteColum0(conf));
  F.LabelHora->Transparente = false;
  F.LabelHora->Marco.pluma.ancho = 0;
  F.LabelHora->Color = gris;
  // The spreadsheets: the hour in the first column, each day in its own.
  F.LabelHora->ColumnaTabla = 0;

  F.UltimoElemento = -1;
  // Finds the last element whose code has at least two characters. Unused ones before it still get
  // labels, which keeps the indexes equal to those of the configuration; with none, it stays at -1
  // and no element labels are made.
  for (int i = kElementosConf - 1; i >= 0 && F.UltimoElemento < 0; --i)
    if (strnlen(C.CodigosCelda[i], 5) >= 2) F.UltimoElemento = i;

  // Day cells: a frame, and per line its element labels, a whole-line label and a background.
  for (int d = 0; d < kDiasHorario; ++d) {
    // A null frame marks a day that does not fit. The other arrays are not assigned for such a
    // day, so test this one before using them.
    F.MarcosDia[d] = nullptr;
    if (!cabe[d]) continue;
    Etiqueta* marco = CrearEtiquetaHorario(F, "", x[d], 2, F.AnchoDia - 2, F.AltoFranja - 2, 2, anchoColumna);
    marco->Marco.Todos(true);
    marco->AlFondo();
    F.MarcosDia[d] = marco;
    for (int j = 0; j < F.NumLineasHorario; ++j) {
      for (int i = 0; i <= F.UltimoElemento; ++i) {
        const std::int32_t* r = C.RectCelda[i];
        // Element rectangles are relative to their line, so each line adds one cell height: with
        // cells of 40, a top of 10 in the second line lands at 10 + 40 + 4 = 54.
        Etiqueta* e = CrearEtiquetaHorario(F, "", x[d] + 5 + r[0], r[1] + C.AltoCelda * j + 4, r[2] - r[0],
                                           r[3] - r[1], 2, anchoColumna);
        e->EstablecerFuente(FuentesConfCeldas[conf].Celda[i]);
        e->ColumnaTabla = d + 1;
        F.EtiquetasCelda[d][j][i] = e;
      }
      const double izq = x[d] + 3, sup = C.AltoCelda * j + 4, anchoLinea = F.AnchoDia - 7, alto = C.AltoCelda - 1;
      // Slot 10 is kept for the label that takes the whole line, apart from the element slots
      // filled above.
      F.EtiquetasCelda[d][j][10] = CrearEtiquetaHorario(F, "", izq, sup, anchoLinea, alto, 2, anchoColumna);
      F.EtiquetasCelda[d][j][10]->ColumnaTabla = d + 1;
      Figura* fondo = CrearFondoHorario(F, izq, sup, anchoLinea, alto, inf::kBlanco, inf::PincelTransparente);
      // Removes the solid outline that CrearFondoHorario sets, so the background draws nothing
      // until it is given a brush.
      fondo->Pluma.estilo = inf::EstiloPluma::Nula;
      fondo->AlFondo();
      F.FondosCelda[d][j] = fondo;
    }
    // Under the cell, from a pixel before it to a pixel beyond it, so that the lines of
    // the days join across the row.
    Figura* corte = F.SubDetailBand->CrearRectangulo(x[d] - 1, 0, F.AnchoDia, kGrosorLineaCorte);
    corte->Pluma.estilo = inf::EstiloPluma::Nula;
    corte->Pincel = {inf::kNegro, inf::PincelSolido};
    // Created for each day that fits but left off, so a row shows no cut line unless it is
    // enabled.
    corte->Habilitado = false;
    F.LineasCorte[d] = corte;
  }

  // Subject-list row.
  const double w = F.AnchoLetraListado;
  // Two pairs of columns, 6 and 30 letters wide each: with letters of 8 pixels they start at 0,
  // 48, 288 and 336. Those beyond the page column are cut or disabled like other labels.
  const double izquierdas[4] = {0, 6 * w, 36 * w, 42 * w}, anchos[4] = {6 * w, 30 * w, 6 * w, 30 * w};
  for (int k = 0; k < 4; ++k) {
    F.EtiquetasLista[k] = CrearEtiquetaHorario(F, "", static_cast<int>(izquierdas[k]), 2, static_cast<int>(anchos[k]),
                                               F.AltoLineaListado, 2, anchoColumna);
    F.EtiquetasLista[k]->ColumnaTabla = k;
    F.ListasAsig[k].clear();
  }
}
