// The cross table, teacher, connection and structure reports.
#include "timetable/printing/informes_datos.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/data/comandos_datos.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/estados.h"
#include "timetable/tables/modulo.h"

namespace inf = plataforma::informe;
using inf::TipoBanda;

namespace {

// Builds four kinds of printed listing on the report engine. The cross table and the teacher
// listing are laid out in multiples of the width of the letter O, while the connection and
// structure reports are placed in millimetres through CrearCabeceraMm and CrearColumnas.
// Constructors create the bands and labels once; during a run the handlers advance the rows,
// refill those labels or choose a table index. Several handlers capture the form's address, so a
// form must stay in place for as long as its report can run. Where a detail table follows a
// master, the link is made after opening and removed before closing.
std::string Texto(const char* clave, const char* defecto) { return TextoIdioma(clave, defecto, TextoMensaje); }
double Mm(double mm) { return inf::MmAPixeles(mm); }
// Ends an order list in Cuenta, and also stands for an empty cell when the cross table has no cell
// reader.
constexpr int kSinEntrada = 29999;

}  // namespace

// ---------------------------------------------------------------------------------------
// Cross-table report

namespace {

// Ties a pair of axis kinds, P, G or A, to its title: the message key and the Spanish text passed
// along as default. The kind missing from the pair is the one the cells print.
struct TTituloCruce {
  char fila, columna;
  const char* clave;
  const char* defecto;
};
const TTituloCruce kTitulosCruce[] = {
    {'P', 'G', "SAsigProfGrup", "Cuadro de asignaturas por profesor y grupo"},
    {'P', 'A', "SGrupProfAsig", "Cuadro de grupos por profesor y asignatura"},
    {'G', 'P', "SAsigGrupProf", "Cuadro de asignaturas por grupo y profesor"},
    {'G', 'A', "SProfGrupAsig", "Cuadro de profesores por grupo y asignatura"},
    {'A', 'P', "SGrupAsigProf", "Cuadro de grupos por asignatura y profesor"},
    {'A', 'G', "SProfAsigGrup", "Cuadro de profesores por asignatura y grupo"},
};

// Entries of an order list before its end mark, at most the entities of the kind.
int Cuenta(const std::vector<std::int32_t>& orden, int entidades) {
  int n = 0;
  // The tope covers a list without an end mark and a negative entity count. For {4, 2, 29999, 7}
  // and 3 entities the tope is 3 and the result 2: the 7 after the mark is not counted.
  const int tope = std::min<int>(static_cast<int>(orden.size()), std::max(0, entidades));
  while (n < tope && orden[n] != kSinEntrada) ++n;
  return n;
}

}  // namespace

std::string TFormListasc::Titulo(char fila, char columna) {
  for (const TTituloCruce& t : kTitulosCruce)
    if (t.fila == fila && t.columna == columna) return Texto(t.clave, t.defecto);
  // A pair that repeats a kind, such as P with P, has no entry and gets an empty title.
  return {};
}

// Takes over the cross table's data, then builds the layout. FormCreate reads the order lists and
// axis kinds from cruce_, so it has to run after cruce_ is initialised.
TFormListasc::TFormListasc(TCruceImpreso cruce, const inf::ConfiguracionPagina& pagina, int tag)
    : Tag(tag), cruce_(std::move(cruce)) {
  QR.Titulo = "Listado";
  QR.Pagina = pagina;
  FormCreate();
}

// Goes from a position on an axis to an entity index through the order list, then to that entity's
// abbreviation: if Prof[2] is 7, position 2 gives the ABREV of FichasProfesores[7]. Both steps are
// range-checked and yield an empty text on failure. A kind other than P or G is taken as A.
std::string TFormListasc::Abrev(char tipo, int posicion) const {
  const std::vector<std::int32_t>& orden = tipo == 'P' ? cruce_.Prof : tipo == 'G' ? cruce_.Grup : cruce_.Asig;
  if (posicion < 0 || posicion >= static_cast<int>(orden.size())) return {};
  const int i = orden[posicion];
  if (tipo == 'P') return i >= 0 && i < NumProfesores ? TextoCampo(FichasProfesores[i].ABREV) : std::string();
  if (tipo == 'G') return i >= 0 && i < NumGrupos ? TextoCampo(FichasGrupos[i].ABREV) : std::string();
  return i >= 0 && i < NumNombresAsig ? TextoCampo(NombresAsig[i].ABREV) : std::string();
}

// Lays out the row name, then a heading and a cell label for each column. The cell labels start
// empty because BandaDetalleBeforePrint fills them again for every row.
void TFormListasc::FormCreate() {
  Cabecera = CrearCabeceraListado(QR, 0);
  QR.CabeceraEnPrimeraPagina = true;
  const double h = inf::AltoTexto(QR.Fuente, "O");
  const double w = inf::AnchoTexto(QR.Fuente, "O");
  Cabecera.LabelTitulo->Texto = Titulo(cruce_.TipoFila, cruce_.TipoColumna);
  NombreFila = Cabecera.BandaDetalle->CrearEtiqueta("", 0, 2, std::trunc(4 * w), h);

  auto cuenta = [&](char tipo) {
    if (tipo == 'P') return Cuenta(cruce_.Prof, NumProfesores);
    if (tipo == 'G') return Cuenta(cruce_.Grup, NumGrupos);
    return Cuenta(cruce_.Asig, NumNombresAsig);
  };
  NumFilas = cuenta(cruce_.TipoFila);
  NumColumnas = cuenta(cruce_.TipoColumna);

  // Every column gets its labels; those beyond the page width are clipped by the band.
  double x = std::trunc(5 * w);
  // Columns begin at 5w, one letter after the 4w row name, and advance by the heading's own width
  // cut to whole pixels. With w = 7 and headings 28 wide, the left edges are 35, 63, 91.
  for (int c = 0; c < NumColumnas; ++c) {
    inf::Etiqueta* titulo = Cabecera.BandaTitulo->CrearEtiqueta(Abrev(cruce_.TipoColumna, c), x,
                                                                Cabecera.BandaTitulo->Alto - h - 2, std::trunc(4 * w), h);
    Titulos.push_back(titulo);
    Celdas.push_back(Cabecera.BandaDetalle->CrearEtiqueta("", x, 2, std::trunc(4 * w), h));
    x = std::trunc(x + titulo->Ancho);
  }

  // Starting before the first row on each run lets the same report be printed again after a
  // preview.
  QR.AntesDeImprimir = [this](bool&) { Fila = -1; };
  // Advances Fila before the detail band prints. With NumFilas 3 it yields rows 0, 1 and 2 and
  // then stops; with no rows, -1 already equals NumFilas - 1 and nothing is printed.
  QR.NecesitaDatos = [this] {
    if (Fila >= NumFilas - 1) return false;
    ++Fila;
    return true;
  };
  Cabecera.BandaDetalle->AntesDeImprimir = [this](bool&) { BandaDetalleBeforePrint(); };
}

// Fills the row's labels by asking the cell reader for a subject line per column and printing that
// line's field for the kind on neither axis. Rows G with columns A print the teacher, for example.
void TFormListasc::BandaDetalleBeforePrint() {
  NombreFila->Texto = Abrev(cruce_.TipoFila, Fila);
  const char filas = cruce_.TipoFila, columnas = cruce_.TipoColumna;
  for (int c = 0; c < NumColumnas; ++c) {
    // The reader counts rows and columns from 1, while Fila and c count from 0.
    const int linea = cruce_.LeerCeldaPGA ? cruce_.LeerCeldaPGA(Fila + 1, c + 1) : kSinEntrada;
    const TAsignatura* a = linea >= 0 && linea < NumAsignaturas ? ObtenerAsignatura(linea) : nullptr;
    if (!a) {
      // The labels are shared by all rows, so an empty cell has to be cleared or it would repeat
      // the text of the row above.
      Celdas[c]->Texto.clear();
    } else if (filas != 'P' && columnas != 'P') {
      Celdas[c]->Texto = TextoCampo(a->PROF);
    } else if (filas != 'G' && columnas != 'G') {
      Celdas[c]->Texto = TextoCampo(a->GRUP);
    } else {
      Celdas[c]->Texto = TextoCampo(a->ASIG);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Teacher reports

TFormListasE::TFormListasE(InformeProfesores cual, const inf::ConfiguracionPagina& pagina, int tag) : Tag(tag) {
  // Without the data module Tabla stays null, and the destructor relies on that to skip its
  // restoring steps.
  if (!DataMod) return;
  const bool disponibilidad = cual == InformeProfesores::Disponibilidad;
  Tabla = disponibilidad ? &DataMod->TablaProfDisp : &DataMod->TablaInfoProf;
  QR.Titulo = "Listado";
  QR.Pagina = pagina;
  Cabecera = CrearCabeceraListado(QR, 0);
  const double h = inf::AltoTexto(QR.Fuente, "O");
  const double w = inf::AnchoTexto(QR.Fuente, "O");
  Cabecera.LabelTitulo->Texto = disponibilidad ? Texto("SProfDisp", "Disponibilidad de horas de profesores")
                                               : Texto("SInfoProf", "Informe de horarios de profesores");
  // abierta_ records that the table was opened here, so the destructor leaves a table that was
  // already open as it found it.
  if (!Tabla->Active()) {
    Tabla->Open();
    abierta_ = true;
  }
  QR.Datos = Tabla;

  static const char kDias[] = "LMXJVSD";
  double x = 5;
  for (int i = 0; i < Tabla->FieldCount(); ++i) {
    plataforma::Campo& campo = Tabla->Fields(i);
    const std::string& nombre = campo.FieldName();
    std::string etiqueta = campo.DisplayLabel.empty() ? nombre : campo.DisplayLabel;
    if (disponibilidad && i >= 3 && !etiqueta.empty()) {
      // The day's letter and the hour: hours beyond the day's and days beyond the week's
      // are not shown.
      const char* dia = std::strchr(kDias, etiqueta[0]);
      // The letter's place in kDias gives the day: "X5" is offset 2, so day 3, hour 5. It is left
      // out when NumDias is 2 or NumHoras is 4. A letter not in the list counts as day 1.
      const int numeroDia = dia ? static_cast<int>(dia - kDias) + 1 : 1;
      const int hora = CadenaAEntero(etiqueta.c_str() + 1);
      // Skipping before x advances closes the gap, so the next shown column takes this one's
      // place.
      if (hora > NumHoras || numeroDia > NumDias) continue;
    }
    // Widths are in letters: the field's display width, else its size for text or 10 for other
    // types. From the fourth field on a fixed 2 or 7 replaces that, and no column exceeds 20.
    int ancho = campo.DisplayWidth > 0 ? campo.DisplayWidth
                                       : campo.DataType() == plataforma::TipoCampo::String ? campo.Size() : 10;
    if (i >= 3) ancho = disponibilidad ? 2 : 7;
    ancho = std::min(ancho, 20);
    std::string titulo = etiqueta;
    if (std::size_t k = titulo.find('~'); k != std::string::npos) titulo.erase(k, 1);
    if (nombre == "NOMPROF") titulo = Texto("SNombre", "Nombre");
    inf::Etiqueta* cabeza =
        Cabecera.BandaTitulo->CrearEtiqueta(titulo, x, Cabecera.BandaTitulo->Alto - h - 2, ancho * w, h);
    Cabecera.BandaDetalle->CrearTextoDatos(Tabla, nombre, x, 2, ancho * w, h);
    Columnas.push_back({nombre, ancho, titulo});
    x = std::trunc(x + cabeza->Ancho);
  }
  // Printing walks through the shared table, so its linked controls are frozen and the current row
  // is remembered for the destructor.
  Tabla->DisableControls();
  fila_ = Tabla->GetBookmark();
}

// Undoes the constructor's changes to the shared table. The row is restored before the controls
// are enabled, so they wake up on the row they showed, and the table is closed last because the
// bookmark needs it open.
TFormListasE::~TFormListasE() {
  if (!Tabla) return;
  if (fila_.Valida() && Tabla->Active()) Tabla->GotoBookmark(fila_);
  Tabla->EnableControls();
  if (abierta_) Tabla->Close();
}

// ---------------------------------------------------------------------------------------
// Connection list and structure report

namespace {

// A page header in millimetres: the title at 0 (bold), the date at 90.2 (and the time at
// 110.6), "Temporix Q11" at 160.3, the school's name 7.7 mm down, written at every run.
TCabeceraMm CrearCabeceraMm(inf::Informe& QR, double altoMm, const std::string& titulo, bool hora) {
  QR.Fuente = FuenteArial(8);
  QR.ImprimirSiVacio = false;
  QR.Titulo = "Listado";
  TCabeceraMm c;
  c.TitleBand1 = QR.CrearBanda(TipoBanda::CabeceraPagina, Mm(altoMm));
  c.QRLabel1 = c.TitleBand1->CrearEtiqueta(titulo, 0, Mm(1), Mm(85), Mm(4.5));
  c.QRLabel1->FuentePropia().negrita = true;
  c.TitleBand1->CrearDatoSistema(inf::DatoDeSistema::Fecha, "", Mm(90.2), Mm(1), Mm(20), Mm(4.5));
  if (hora) c.TitleBand1->CrearDatoSistema(inf::DatoDeSistema::Hora, "", Mm(110.6), Mm(1), Mm(20), Mm(4.5));
  c.TitleBand1->CrearEtiqueta("Temporix Q11", Mm(160.3), Mm(1), Mm(29), Mm(4.5));
  c.QRLabel3 = c.TitleBand1->CrearEtiqueta("", Mm(0.3), Mm(8.7), Mm(150), Mm(4.5));
  // The handler outlives this function's local c, so it captures a copy of the label's pointer
  // instead of a reference to c.
  inf::Etiqueta* centro = c.QRLabel3;
  QR.AntesDeImprimir = [centro](bool&) { centro->Texto = NombreCentro(CarpetaInicio); };
  return c;
}

// A column of the sub-detail's subject lines: its left edge and width in millimetres
// (width 0: up to the next column), its heading and the field or the text it prints.
struct TColumnaLineas {
  double izq, ancho;
  std::vector<TPiezaTitulo> titulo;
  const char* campo;                       // null: the expression
  std::function<std::string()> expresion;  // when there is no field
  // Applies to the heading as well as the value; tamano and crece affect the value alone.
  bool derecha = false;
  int tamano = 8;
  bool crece = false;
};

// Headings on the master's band at alto mm, values on the sub-detail (cut to their
// columns). The headings print in the report's font, whole: one that would reach the next
// heading ("NALUM", "TIPO") goes a line higher, at its column's left edge.
void CrearColumnas(const std::vector<TColumnaLineas>& columnas, inf::Banda& maestra, double altoMm,
                   inf::Banda& subdetalle, plataforma::Tabla& lineas, std::vector<inf::Etiqueta*>& titulos) {
  for (std::size_t k = 0; k < columnas.size(); ++k) {
    const TColumnaLineas& c = columnas[k];
    // The last column has no neighbour, so 190 mm serves as its right limit.
    const double siguiente = k + 1 < columnas.size() ? columnas[k + 1].izq : 190.0;
    // Half a millimetre is kept free before the next column, and no derived width falls below 2
    // mm. A column at 13.8 followed by one at 24.1 gets 24.1 - 13.8 - 0.5 = 9.8 mm.
    const double ancho = c.ancho > 0 ? c.ancho : std::max(2.0, siguiente - c.izq - 0.5);
    const std::string texto = UnirTitulo(c.titulo);
    inf::Etiqueta* titulo = maestra.CrearEtiqueta("", Mm(c.izq), Mm(altoMm), Mm(ancho), Mm(4));
    // Whole, a heading may reach into the gap before the next column's heading.
    const double natural = std::ceil(inf::AnchoTexto(titulo->FuenteEfectiva(), texto));
    const bool cabe = natural < Mm(siguiente - c.izq);
    AjustarTituloColumna(*titulo, texto, std::max(Mm(ancho), natural));
    // A raised heading ends where the others begin, so the master band needs room for one more
    // heading line above altoMm.
    if (!cabe) titulo->Sup = Mm(altoMm) - titulo->Alto;
    titulos.push_back(titulo);
    inf::TextoDatos* valor = c.campo ? subdetalle.CrearTextoDatos(&lineas, c.campo, Mm(c.izq), Mm(1), Mm(ancho), Mm(4))
                                     : subdetalle.CrearExpresion(c.expresion, Mm(c.izq), Mm(1), Mm(ancho), Mm(4));
    for (inf::Etiqueta* e : {titulo, static_cast<inf::Etiqueta*>(valor)}) {
      if (c.derecha) e->Alineacion = inf::Alineacion::Derecha;
      e->ColumnaTabla = static_cast<int>(k);
    }
    // 8 is the size CrearCabeceraMm gives the report's font, so the value's own font is changed
    // only for another size.
    if (c.tamano != 8) valor->FuentePropia().tamano = c.tamano;
    valor->AutoAjuste = c.crece;
  }
}

// Returns the same element it was given, so that it can wrap the call that creates it.
inf::TextoDatos* TextoNegrita(inf::TextoDatos* texto) {
  texto->FuentePropia().negrita = true;
  texto->FuentePropia().tamano = 9;
  return texto;
}

}  // namespace

// Sets up the layout and names the tables but does not open them: AbrirTablas has to be called
// before the report runs, and CerrarTablas afterwards.
TFormConexPrint::TFormConexPrint(const inf::ConfiguracionPagina& pagina, int tag) : Tag(tag) {
  QR.Pagina = pagina;
  Cabecera = CrearCabeceraMm(QR, 20.1, Texto("SConexiones", "Conexiones"), false);
  Cabecera.TitleBand1->Marco.abajo = true;
  Table1.DatabaseName = Table2.DatabaseName = "Tempox";
  Table1.TableName = "conex.DBF";
  Table2.TableName = "asig.DBF";
  Table2.SetIndexName("NCON");
  QR.Datos = &Table1;

  QRBand1 = QR.CrearBanda(TipoBanda::Detalle, Mm(14.6));
  QRBand1->Marco.abajo = true;
  QRLabel2 = QRBand1->CrearEtiqueta("", Mm(1.6), Mm(1), Mm(37), Mm(4.5));
  QRLabel2->FuentePropia().negrita = true;
  QRLabel2->FuentePropia().tamano = 9;
  TextoNegrita(QRBand1->CrearTextoDatos(&Table1, "ABREV", Mm(39.2), Mm(1), Mm(20), Mm(4.5)));
  QRBand1->AntesDeImprimir = [this](bool&) { QRBand1BeforePrint(); };

  QRSubDetail1 = QR.CrearSubdetalle(Mm(6.6));
  QRSubDetail1->Datos = &Table2;
  const std::vector<TColumnaLineas> columnas = {
      {0.3, 12.7, {{"SNum", "Nº"}}, "N", {}, true},
      {13.8, 0, {{"SAsig", "Asig."}}, "ASIG"},
      {24.1, 0, {{"SGrup", "Grup."}}, "GRUP"},
      {34.4, 0, {{"SProf", "Prof."}}, "PROF"},
      {45.2, 0, {{"SAula", "Aula"}}, "AULA0", {}, false, 8, true},
      {86.3, 0, {{nullptr, "NALUM"}}, "NALUM"},
      {96.6, 0, {{nullptr, "NºH"}}, "NHORAS"},
      {105.0, 0, {{"SSesiones", "Sesiones"}}, "SESI"},
      {125.7, 0, {{nullptr, "TIPO"}}, "TIPO"},
      {131.2, 0, {{"SCon", "Con"}}, "NCON"},
      {141.8, 0, {{"SCon", "Con"}, {"SFlex", "Flex"}}, "NCONFLEX"},
      {154.5, 0, {{"SNiv", "Niv"}, {"SCon", "Con"}}, "NIVELCON"},
      {167.0, 0, {{"SSesiones", "Sesiones"}}, "SESICON"},
  };
  CrearColumnas(columnas, *QRBand1, 9.5, *QRSubDetail1, Table2, Titulos);
}

// Both tables are open before the link is made. From then on Table2 follows the ABREV of the
// current connection through whichever index is active.
void TFormConexPrint::AbrirTablas() {
  Table1.Open();
  Table2.Open();
  Table2.SetMasterSource(&Table1, "ABREV");
}

// Releases the link first, so that Table2 no longer depends on Table1 when the two are closed.
void TFormConexPrint::CerrarTablas() {
  Table2.SetMasterSource(nullptr, "");
  Table2.Close();
  Table1.Close();
}

// Runs for each connection before its subject lines are printed, choosing both the caption and the
// index those lines are found by.
void TFormConexPrint::QRBand1BeforePrint() {
  const int n = CadenaAEntero(Table1.FieldByName("ABREV").AsString().c_str());
  // A number outside the model's connections counts as a normal connection.
  const bool flexible = n >= 0 && n < CapConexiones && Conexiones && Conexiones[n].Tipo != 0;
  QRLabel2->Texto = flexible ? Texto("SConexionFlex", "Conexión flexible") + " nº:" : Texto("SConexion", "Conexión") + " nº:";
  // The same ABREV is looked up among normal or flexible connection numbers depending on the
  // index, so a stale index from the previous connection would list the wrong lines.
  Table2.SetIndexName(flexible ? "NCONFLEX" : "NCON");
}

// Picks the master table, title and detail index with one value k, so the three arrays must keep
// the same order. Unlike the connection report, it opens and links its tables here and closes them
// in the destructor.
TFormEstructPr::TFormEstructPr(int tipo, const inf::ConfiguracionPagina& pagina, int tag) : Tag(tag) {
  QR.Pagina = pagina;
  const char* titulos[][2] = {{"SListaProf", "Lista de profesores"},
                              {"SListaGrup", "Lista de grupos"},
                              {"SListaAulas", "Lista de aulas"}};
  const char* maestras[] = {"Prof.dbf", "Grup.dbf", "Aula.dbf"};
  const char* indices[] = {"PROF", "GRUP", "AULA0"};
  // Kinds outside 1 to 3 fall to the nearest valid one: 0 gives the teachers and 7 the rooms.
  const int k = std::clamp(tipo, 1, 3) - 1;
  Cabecera = CrearCabeceraMm(QR, 15.6, Texto(titulos[k][0], titulos[k][1]), true);

  for (plataforma::Tabla* t : {&Table1, &Table2, &Table3}) t->DatabaseName = "Tempox";
  Table1.TableName = maestras[k];
  Table2.TableName = "asig.DBF";
  Table2.SetIndexName(indices[k]);
  Table3.TableName = "NomAsg.DBF";
  Table3.SetIndexName("ABREV");
  QR.Datos = &Table1;

  // One entity a page: its code, its name and the headings of its lines.
  QRBand1 = QR.CrearBanda(TipoBanda::Detalle, Mm(16.7));
  QRBand1->Marco.arriba = QRBand1->Marco.abajo = true;
  QRBand1->AntesDeImprimir = [this](bool&) { QR.NuevaPagina(); };
  TextoNegrita(QRBand1->CrearTextoDatos(&Table1, "ABREV", Mm(2.1), Mm(2), Mm(30), Mm(4.5)));
  // A group's name is put together from four fields, while teachers and rooms have a NOMBRE field.
  // k is captured by value because the handler runs after the constructor has returned.
  auto nombre = [this, k] {
    auto campo = [this](const char* n) { return Table1.FieldByName(n).AsString(); };
    if (k != 1) return campo("NOMBRE");
    return campo("TURNO") + "  " + campo("NIVEL") + "  " + campo("CURSO") + "  " + campo("GRUPO");
  };
  TextoNegrita(QRBand1->CrearExpresion(nombre, Mm(38.1), Mm(2), Mm(67.5), Mm(4.5)));

  QRSubDetail1 = QR.CrearSubdetalle(Mm(6.6));
  QRSubDetail1->Datos = &Table2;
  // Table3 follows the ASIG of the current subject line, so its current record holds the full
  // name. A code with no match leaves it empty and prints nothing.
  auto asignatura = [this] {
    if (!Table3.Active() || Table3.IsEmpty()) return std::string();
    return Table3.FieldByName("NOMBRE").AsString();
  };
  auto aulas = [this] {
    std::string texto;
    for (int a = 0; a < 5; ++a) texto += (a ? " " : "") + Table2.FieldByName("AULA" + std::to_string(a)).AsString();
    // Trims the blanks that unused rooms leave at the end: "A1", "B2" and three empty fields give
    // "A1 B2". If all five are empty, npos + 1 wraps to 0 and the whole text is erased.
    texto.erase(texto.find_last_not_of(' ') + 1);
    return texto;
  };
  const std::vector<TColumnaLineas> columnas = {
      {0.3, 7.7, {{"SNum", "Nº"}}, "N", {}, true},
      {9.0, 50.5, {{"SAsig", "Asig."}}, nullptr, asignatura, false, 7},
      {60.6, 0, {{"SGrupo", "Grupo"}}, "GRUP"},
      {70.1, 0, {{"SProf", "Prof."}}, "PROF"},
      {79.6, 22.2, {{"SAula", "Aula"}}, nullptr, aulas},
      {102.9, 0, {{nullptr, "NALUM"}}, "NALUM"},
      {109.0, 0, {{nullptr, "NºH"}}, "NHORAS"},
      {114.8, 0, {{"SSesiones", "Sesiones"}}, "SESI"},
      {135.7, 0, {{nullptr, "TIPO"}}, "TIPO"},
      {139.7, 0, {{nullptr, "NCon"}}, "NCON"},
      {148.4, 0, {{nullptr, "NConFlex"}}, "NCONFLEX"},
      {160.3, 0, {{"SNivel", "Nivel"}}, "NIVELCON"},
      {172.2, 0, {{"SSesiones", "Sesiones"}, {"SCon", "Con"}}, "SESICON"},
  };
  CrearColumnas(columnas, *QRBand1, 12.2, *QRSubDetail1, Table2, Titulos);

  Table1.Open();
  Table2.Open();
  Table3.Open();
  // The links form a chain: moving to another entity selects its subject lines in Table2, and each
  // of those selects its name in Table3.
  Table2.SetMasterSource(&Table1, "ABREV");
  Table3.SetMasterSource(&Table2, "ASIG");
}

// Takes the chain apart from its far end, both links before any table is closed, so that no table
// is left following a closed master.
TFormEstructPr::~TFormEstructPr() {
  Table3.SetMasterSource(nullptr, "");
  Table2.SetMasterSource(nullptr, "");
  for (plataforma::Tabla* t : {&Table3, &Table2, &Table1}) t->Close();
}
