/*
 * Turns the options typed in a dialog into two printed student reports for the controller's
 * current course. Each report copies the options when it is constructed, so they must be set by
 * then. It opens the student table, adds a calculated ASIGS field and lays out its bands through
 * TListadoBase. The single list lets the report walk the table and drops unwanted rows as they
 * come to be printed. The list per group sorts bookmarks first and hands over one row at a time,
 * starting a page when the group changes.
 */
#include "grupos/data/gui/listados_form.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <tuple>

#include "grupos/data/gui/controla.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"

using plataforma::Condicion;
using plataforma::DeCp1252;
using plataforma::TipoCampo;
namespace inf = plataforma::informe;

namespace {

constexpr double kAltoTitulo = 24;
constexpr double kAltoTitulos = 18;
constexpr double kAltoLinea = 16;

plataforma::Fuente Arial(int puntos) {
  plataforma::Fuente f;
  f.nombre = "Arial";
  f.tamano = puntos;
  return f;
}

// The columns: where each starts; each runs to the next one, the last to the band's end.
double AnchoColumna(const std::vector<std::pair<std::string, double>>& columnas, std::size_t i, double ancho) {
  // The 4 units taken off keep a gap before the next column. With starts 0, 40 and 80 in a band
  // 500 wide, the first column gets 40 - 0 - 4 = 36 and the last 500 - 80 - 4 = 416.
  return (i + 1 < columnas.size() ? columnas[i + 1].second : ancho) - columnas[i].second - 4;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The options dialog

TSelecListadosForm::TSelecListadosForm(QWidget* dueno) : QDialog(dueno) {
  setObjectName(QStringLiteral("SelecListadosForm"));
  plataforma::FijarContextoAyuda(this, 2010);
  setWindowTitle(DeCp1252("Configurar listado"));
  EditGrup = plataforma::Nombrado(new QLineEdit(this), "EditGrup");
  EditAsig = plataforma::Nombrado(new QLineEdit(this), "EditAsig");
  EditDiv = plataforma::Nombrado(new QLineEdit(this), "EditDiv");
  CBMostrarAsig = plataforma::Componente<QCheckBox>(this, "CBMostrarAsig", "Mostrar asignaturas");
  CBSepararGrupos = plataforma::Componente<QCheckBox>(this, "CBSepararGrupos", "Separar grupos");
  CBMostrarAsig->setChecked(true);
  CBSepararGrupos->setChecked(true);
  BOK = plataforma::Componente<QPushButton>(this, "BOK", "OK");
  auto* rejilla = new QGridLayout(this);
  // Three pairs of label and edit fill columns 0 to 5 of the first row, which is why each check
  // box below spans three columns and the button sits in column 5.
  int c = 0;
  for (auto [texto, edit] : {std::pair{"Grupo:", EditGrup}, std::pair{"con asignatura:", EditAsig},
                             std::pair{"división:", EditDiv}}) {
    rejilla->addWidget(new QLabel(DeCp1252(texto), this), 0, c++);
    rejilla->addWidget(edit, 0, c++);
  }
  rejilla->addWidget(CBMostrarAsig, 1, 0, 1, 3);
  rejilla->addWidget(CBSepararGrupos, 1, 3, 1, 3);
  rejilla->addWidget(BOK, 2, 5);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
}

TOpcionesListado TSelecListadosForm::Opciones() const {
  TOpcionesListado o;
  o.grupo = plataforma::ACp1252(EditGrup->text());
  o.asig = plataforma::ACp1252(EditAsig->text());
  o.div = plataforma::ACp1252(EditDiv->text());
  o.mostrarAsig = CBMostrarAsig->isChecked();
  o.separarGrupos = CBSepararGrupos->isChecked();
  return o;
}

// ---------------------------------------------------------------------------------------
// What both reports share

TListadoBase::TListadoBase(const TOpcionesListado& opciones) : Opciones(opciones) {
  QR.Titulo = "Listado de alumnos";
  QR.Pagina.papel = inf::Papel::A4;
  QR.Pagina.orientacion = inf::Orientacion::Vertical;
  QR.Fuente = Arial(9);
}

inf::Banda* TListadoBase::BandaTitulo() {
  inf::Banda* banda = QR.CrearBanda(inf::TipoBanda::Titulo, kAltoTitulo);
  LabelTitulo = banda->CrearEtiqueta(TituloListado(ControlaForm ? ControlaForm->TNCActual : std::string(), Opciones),
                                     0, 2, banda->Ancho(), kAltoTitulo - 4);
  LabelTitulo->EstablecerFuente(Arial(12));
  return banda;
}

void TListadoBase::TitulosColumnas(inf::Banda& banda, double sup,
                                   const std::vector<std::pair<std::string, double>>& titulos) {
  for (std::size_t i = 0; i < titulos.size(); ++i)
    banda.CrearEtiqueta(titulos[i].first, titulos[i].second, sup, AnchoColumna(titulos, i, banda.Ancho()), kAltoTitulos - 2)
        ->EstablecerFuente(Arial(10));
}

// The first entry of campos only gives the running number its column. Its name is ignored, so
// callers leave it empty, and the fields proper start at index 1.
inf::Banda* TListadoBase::BandaDetalle(plataforma::Tabla& alum, const std::vector<std::pair<std::string, double>>& campos) {
  inf::Banda* banda = QR.CrearBanda(inf::TipoBanda::Detalle, kAltoLinea);
  // The running number of the rows printed (never restarted).
  banda->CrearDatoSistema(inf::DatoDeSistema::NumeroDetalle, "", 0, 1, AnchoColumna(campos, 0, banda->Ancho()), kAltoLinea - 2);
  for (std::size_t i = 1; i < campos.size(); ++i)
    banda->CrearTextoDatos(&alum, campos[i].first, campos[i].second, 1, AnchoColumna(campos, i, banda->Ancho()),
                           kAltoLinea - 2);
  return banda;
}

// ---------------------------------------------------------------------------------------
// One list

TListadosForm::TListadosForm(QWidget*)
    : TListadoBase(SelecListadosForm ? SelecListadosForm->Opciones() : TOpcionesListado{}),
      TAlum("alum", "NOMBRE", false) {
  // ASIGS is not stored in the table: the handler builds it from the current row, and the detail
  // band prints it like any other field.
  TAlum.AddCalculatedField("ASIGS", TipoCampo::String, 100);
  TAlum.OnCalcFields = [this](plataforma::Tabla&) { TAlumCalcFields(); };
  TAlum.Open();
  TAlum.FiltrarCurso(ControlaForm ? ControlaForm->TNCActual : std::string());
  QR.Datos = &TAlum;
  inf::Banda* titulo = BandaTitulo();
  // Grows the band from 24 to 24 + 18 = 42, which leaves room for the column titles placed at 24,
  // under the heading.
  titulo->Alto = kAltoTitulo + kAltoTitulos;
  const std::vector<std::pair<std::string, double>> columnas{{"Nº", 0}, {"Grupo", 40}, {"Nombre", 80}, {"Asignaturas", 370}};
  TitulosColumnas(*titulo, kAltoTitulo, columnas);
  // The starts repeat those in columnas; change both together or the values no longer line up with
  // their titles.
  inf::Banda* detalle = BandaDetalle(TAlum, {{"", 0}, {"GRUPO", 40}, {"NOMBRE", 80}, {"ASIGS", 370}});
  detalle->AntesDeImprimir = [this](bool& imprimir) { QRBand2BeforePrint(imprimir); };
}

void TListadosForm::TAlumCalcFields() {
  TAlum.FieldByName("ASIGS").SetAsString(TextoAsigs(TAlum, Opciones.mostrarAsig));
}

// The table is filtered by course alone, so the other options are applied here, row by row.
void TListadosForm::QRBand2BeforePrint(bool& imprimir) { imprimir = FilaListada(TAlum, Opciones); }

// ---------------------------------------------------------------------------------------
// One list per group

TListadosbForm::TListadosbForm(QWidget*)
    : TListadoBase(SelecListadosForm ? SelecListadosForm->Opciones() : TOpcionesListado{}),
      QueryAlum("alum", "", false) {
  QueryAlum.AddCalculatedField("ASIGS", TipoCampo::String, 100);
  QueryAlum.OnCalcFields = [this](plataforma::Tabla&) { QueryAlumCalcFields(); };
  QueryAlum.Open();
  std::vector<Condicion> filtro{{"TNC", Condicion::Operador::Igual, ControlaForm ? ControlaForm->TNCActual : std::string()}};
  // Added only when a group was typed: an equality test against a blank would pick the rows
  // without a group instead of leaving every group in.
  if (!Opciones.grupo.empty()) filtro.push_back({"GRUPO", Condicion::Operador::Igual, Opciones.grupo});
  QueryAlum.SetFilter(filtro);
  QueryAlum.SetFiltered(true);

  // The rows in the order "order by alum.tnc, alum.grupo, alum.nombre".
  std::vector<std::tuple<std::string, std::string, std::string, plataforma::Marca>> orden;
  for (QueryAlum.First(); !QueryAlum.Eof(); QueryAlum.Next())
    orden.emplace_back(QueryAlum.Txt("TNC"), QueryAlum.Txt("GRUPO"), QueryAlum.Txt("NOMBRE"), QueryAlum.GetBookmark());
  // Equal keys keep the order in which they were read. Strings compare by character code, not by
  // language rules, so "Z" sorts before "a".
  std::stable_sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) < std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
  });
  for (const auto& fila : orden) filas_.push_back(std::get<3>(fila));

  // Rows read but none printed still give the title page.
  QR.ImprimirSiVacio = !filas_.empty();
  // The report pulls its rows through this call, which leaves QueryAlum on the row that the bands
  // then read; false means there are no more.
  QR.NecesitaDatos = [this] { return SiguienteFila(); };
  QR.AntesDeImprimir = [this](bool&) {
    // Rewinds for each run; without it a second printing would find the list already used up.
    siguiente_ = 0;
    hayImpreso_ = false;
  };
  BandaTitulo();
  // The group header at the top of every page of the group.
  inf::Banda* cabecera = QR.CrearBanda(inf::TipoBanda::CabeceraColumna, kAltoTitulos * 2);
  cabecera->CrearEtiqueta("Grupo:", 0, 0, 50, kAltoTitulos - 2)->EstablecerFuente(Arial(10));
  cabecera->CrearTextoDatos(&QueryAlum, "GRUPO", 52, 0, 60, kAltoTitulos - 2)->EstablecerFuente(Arial(10));
  const std::vector<std::pair<std::string, double>> columnas{{"Nº", 0}, {"Nombre", 40}, {"Asignaturas", 340}};
  TitulosColumnas(*cabecera, kAltoTitulos, columnas);
  inf::Banda* detalle = BandaDetalle(QueryAlum, {{"", 0}, {"NOMBRE", 40}, {"ASIGS", 340}});
  detalle->AntesDeImprimir = [this](bool& imprimir) { QRBand2BeforePrint(imprimir); };
}

// Steps over rows whose bookmark cannot be reached or that FilaListada rejects, so a skipped row
// neither starts a page nor changes the remembered group.
bool TListadosbForm::SiguienteFila() {
  while (siguiente_ < filas_.size()) {
    if (!QueryAlum.GotoBookmark(filas_[siguiente_++]) || !FilaListada(QueryAlum, Opciones)) continue;
    const std::string grupo = QueryAlum.Txt("GRUPO");
    // The first row asks for no new page. With groups A, A, B the only break comes before B.
    if (hayImpreso_ && grupo != grupoImpreso_) QR.NuevaPagina();
    grupoImpreso_ = grupo;
    hayImpreso_ = true;
    return true;
  }
  return false;
}

void TListadosbForm::QueryAlumCalcFields() {
  QueryAlum.FieldByName("ASIGS").SetAsString(TextoAsigs(QueryAlum, Opciones.mostrarAsig));
}

// SiguienteFila has already left out the rejected rows, so this repeats its test on the row it
// chose.
void TListadosbForm::QRBand2BeforePrint(bool& imprimir) { imprimir = FilaListada(QueryAlum, Opciones); }
