/*
 * Runs the department planning tab on top of the data module's shared tables. The row of
 * TablaDepart decides what is shown: when it moves, through the navigator or the search dialog, a
 * subscription refilters the plan, renumbers it and recomputes the totals. Edits in the planning
 * grid travel the other way, from the field callbacks to the row's record, and a deferred pass
 * then refreshes the totals. The frame's current grid tells whether the tab is showing, and
 * loading and validating guards keep the panel's own table work from being taken for user edits.
 * The column settings must be prepared before a frame exists.
 */
#include "timetable/departments/gui/pestana_depart.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/gui/componentes.h"
#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/departments/crear_lineas.h"
#include "timetable/departments/gui/editores.h"
#include "timetable/departments/intercambio.h"
#include "timetable/departments/planificacion.h"
#include "timetable/departments/reconstruir.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/data/globales.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/tables/modulo.h"

using plataforma::ACp1252;
using plataforma::BotonNavegador;
using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;
using plataforma::RejillaDatos;

namespace {

// Dereferences DataMod without a test, so code that may run without the data module, such as the
// destructor and the pick list callbacks, checks DataMod first.
TDataMod& D() { return *DataMod; }

TPanelDepart* Panel(TMarcoDatos* m) {
  // The name must match the one the TPanelDepart constructor sets; otherwise the frame's calls
  // find no panel and do nothing.
  return m && m->TabDepart ? m->TabDepart->findChild<TPanelDepart*>(QStringLiteral("PanelDepart")) : nullptr;
}

// Moves Depart.dbf to the department the user picks; false when cancelled.
bool ElegirDepartamento(QWidget* duenio, std::string& departamento) {
  TFormBuscarDepart dialogo(duenio);
  if (ServiciosMarcoDatos.Traducir) ServiciosMarcoDatos.Traducir(&dialogo);
  if (dialogo.exec() != QDialog::Accepted || dialogo.Elegido().empty()) return false;
  departamento = dialogo.Elegido();
  TwwTable& t = D().TablaDepart;
  transferencia::Abrir(t);
  // This moves the shared cursor, so a showing panel follows through its subscription and the
  // caller need not refresh it.
  t.Locate("DEP", {plataforma::Valor(departamento)});
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The panel

TPanelDepart::TPanelDepart(TMarcoDatos* marco, QWidget* padre) : QWidget(padre), marco_(marco) {
  setObjectName(QStringLiteral("PanelDepart"));
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  auto* arriba = new QHBoxLayout;
  capa->addLayout(arriba);

  auto* cabecera = new QVBoxLayout;
  arriba->addLayout(cabecera);
  auto valor = [this](const char* nombre, const char* titulo) {
    auto* l = Componente<QLabel>(this, nombre, titulo);
    l->setProperty(kPropiedadTextoDatos, true);
    return l;
  };
  auto fila = [&](const char* nombre, const char* titulo, QLabel* dato) {
    auto* f = new QHBoxLayout;
    f->addWidget(Componente<QLabel>(this, nombre, titulo));
    f->addWidget(dato, 1);
    cabecera->addLayout(f);
  };
  LDepartDepart2 = valor("LDepartDepart2", "");
  LNumProfDepart2 = valor("LNumProfDepart2", "0");
  LTotalHorasDepart2 = valor("LTotalHorasDepart2", "0");
  fila("LDepartDepart", "Departamento:", LDepartDepart2);
  fila("LNumProfDepart", "Nº de profesores:", LNumProfDepart2);
  fila("LTotalHorasDepart", "Total horas:", LTotalHorasDepart2);

  auto* navegacion = new QHBoxLayout;
  wwDBNavigator4 = Nombrado(new plataforma::NavegadorDatos(this), "wwDBNavigator4");
  // The navigator is bound to the same table object that the subscription below watches, so its
  // buttons need no handlers here.
  wwDBNavigator4->Vincular(&D().TablaDepart);
  wwDBNavigator4->Mostrar({BotonNavegador::Primero, BotonNavegador::Anterior, BotonNavegador::Siguiente,
                           BotonNavegador::Ultimo});
  navegacion->addWidget(wwDBNavigator4);
  BBuscarDepart = Componente<QPushButton>(this, "wwNavButtonBuscarDepart", "Buscar departamento");
  navegacion->addWidget(BBuscarDepart);
  navegacion->addStretch(1);
  cabecera->addLayout(navegacion);

  auto* botones = new QVBoxLayout;
  arriba->addLayout(botones);
  // The button pointer is taken by reference so that the lambda fills the panel's own member.
  auto boton = [&](QPushButton*& b, const char* nombre, const char* titulo, void (TPanelDepart::*orden)()) {
    b = Componente<QPushButton>(this, nombre, titulo);
    connect(b, &QPushButton::clicked, this, orden);
    botones->addWidget(b);
  };
  boton(BMarcarDepart, "BMarcarDepart", "Activar todas", &TPanelDepart::BMarcarDepartClick);
  boton(BDesmarcarDepart, "BDesmarcarDepart", "Desactivar todas", &TPanelDepart::BDesmarcarDepartClick);
  boton(BExportarDepart, "BExportarDepart", "Exportar hacia TempoxDep", &TPanelDepart::BExportarDepartClick);
  boton(BImportarDepart, "BImportarDepart", "Importar desde TempoxDep", &TPanelDepart::BImportarDepartClick);
  boton(BCrearAsignaturas, "BCrearAsignaturas", "Crear Asignaturas desde aquí", &TPanelDepart::BCrearAsignaturasClick);
  boton(BReconstruirDepart, "BReconstruirDepart", "Reconstruir líneas desde Asignaturas",
        &TPanelDepart::BReconstruirDepartClick);
  connect(BBuscarDepart, &QPushButton::clicked, this, &TPanelDepart::wwSearchDialogDepartClick);

  DBGridProfesDepart = Nombrado(new RejillaDatos(this), "DBGridProfesDepart");
  DBGridProfesDepart->FijarSoloLectura(true);
  DBGridProfesDepart->EstablecerTabla(&D().TablaProfList, {"NOMBRE"});
  DBGridProfesDepart->setMaximumHeight(120);
  arriba->addWidget(DBGridProfesDepart, 1);

  // Only notices of a row change refresh the panel. The returned number is kept because the
  // destructor needs it to unsubscribe.
  suscripcion_ = D().TablaDepart.Subscribe([this](plataforma::Aviso aviso) {
    if (aviso == plataforma::Aviso::Fila) DataSourceDepartDataChange();
  });

  // The planning grid: its pick lists, the half-hour key, and its enter and exit.
  if (RejillaDatos* plan = marco_->DBGridAsigDepart) {
    FijarListas(plan);
    plan->KeyPress = [](const std::string& campo, char& tecla) {
      if (campo == "NHORAS" || campo == "SESI") TeclaMediaHora(tecla);
    };
  }
  // Focus is followed for the whole application because a cell editor inside the grid can hold it
  // instead of the grid itself; FocoCambiado works out when the grid is really entered or left.
  connect(qApp, &QApplication::focusChanged, this, &TPanelDepart::FocoCambiado);
}

// The subject by the row's level and course, the teachers of the department shown in each
// teacher column, the hour type among its three letters. The check boxes are the grid's own.
void TPanelDepart::FijarListas(RejillaDatos* plan) {
  plan->FijarLista("TIPO", {.fijos = {" ", "G", "B"}, .libre = false, .componente = "wwDBComboBoxTipoHora3"});
  plan->FijarLista("ASIG", {.origen = [this]() -> plataforma::Tabla* {
                              return DataMod ? marco_->wwDBLookupComboDlgNomAsg2Enter() : nullptr;
                            },
                            .componente = "wwDBLookupComboDlgNomAsg2"});
  for (int k = 1; k <= 10; ++k) {
    const std::string pr = "PR" + std::to_string(k);
    plan->FijarLista(pr, {.origen = [plan, pr]() -> plataforma::Tabla* {
                            if (!DataMod) return nullptr;
                            // The 1 added turns the grid's column number into one that counts the
                            // row indicator as 0. A list is offered only if the column at that
                            // position is the expected teacher field, so moving columns away from
                            // the layout of PrepararRejillaDepart yields no list.
                            if (wwDBLookupComboDlgProfes3Enter(plan->ColumnaDeCampo(pr) + 1, std::string()) != pr)
                              return nullptr;
                            transferencia::Abrir(D().TablaProfList);
                            return &D().TablaProfList;
                          },
                          .componente = "wwDBLookupComboDlgProfes3"});
  }
}

std::string TPanelDepart::wwDBLookupComboDlgProfes3Enter(int columna, const std::string& actual) {
  // Teacher columns come every third place, the two between them holding NGR and GR. Column 16
  // gives (16 - 13) / 3 + 1 = 2, so PR2; column 17 leaves a remainder of 1 and returns actual.
  if (columna >= 13 && columna <= 40 && (columna - 13) % 3 == 0) return "PR" + std::to_string((columna - 13) / 3 + 1);
  return actual;
}

void TPanelDepart::FocoCambiado(QWidget* antes, QWidget* ahora) {
  QWidget* plan = marco_->DBGridAsigDepart;
  // The open list of a cell's lookup (a popup window) does not leave the grid.
  if ((antes && antes->window()->windowType() == Qt::Popup) || (ahora && ahora->window()->windowType() == Qt::Popup))
    return;
  // A cell editor counts as inside, so moving between the grid and its own editors triggers
  // neither the enter nor the exit handler.
  auto dentro = [plan](QWidget* w) { return w && plan && (w == plan || plan->isAncestorOf(w)); };
  if (dentro(ahora) && !dentro(antes)) DBGridAsigDepartEnter();
  if (dentro(antes) && !dentro(ahora)) DBGridAsigDepartExit();
}

// Entering the grid: the edit commands off, a first row for an empty department, and
// "Suprimir línea" and "Insertar línea" on.
void TPanelDepart::DBGridAsigDepartEnter() {
  marco_->DesactivarMenusEdicion();
  TwwTable* t = marco_->TablaActual;
  if (t && t->Active() && t->IsEmpty()) t->Edit();
  marco_->HabilitarComando("MSuprimirLinea", true);
  marco_->HabilitarComando("MInsertar", true);
}

// Leaving it: the selection released and the commands that need one off.
void TPanelDepart::DBGridAsigDepartExit() {
  if (RejillaDatos* g = marco_->RejillaActual) g->LiberarSeleccion();
  for (const char* nombre : {"MPegar", "MCortar", "MCopiar", "MRecuperarLinea", "MEnviaraDepart"})
    marco_->HabilitarComando(nombre, false);
}

TPanelDepart::~TPanelDepart() {
  disconnect(qApp, nullptr, this, nullptr);  // the frame's children go after this
  // The table belongs to the data module and can outlive the panel, while the subscribed callback
  // captures this; left in place, a later row change would call a destroyed object.
  if (DataMod) D().TablaDepart.Unsubscribe(suscripcion_);
  // The field callbacks capture this too and are cleared for the same reason. FieldCount is
  // consulted only while the table is open.
  if (DataMod)
    for (int i = 0; D().TablaAsigDepart.Active() && i < D().TablaAsigDepart.FieldCount(); ++i)
      D().TablaAsigDepart.Fields(i).OnChange = nullptr;
}

// Becomes true when TabDepartShow makes the planning grid the current one; the change handlers
// ignore notices while another grid is current.
bool TPanelDepart::Mostrado() const { return marco_->RejillaActual == marco_->DBGridAsigDepart; }

std::string TPanelDepart::Departamento() const {
  TwwTable& t = D().TablaDepart;
  // A closed or empty table gives an empty name instead of a field read.
  return t.Active() && !t.IsEmpty() ? t.FieldByName("DEP").AsString() : std::string();
}

// Every field edited in the grid reaches the row's record.
void TPanelDepart::EscucharCampos() {
  // The callbacks hang on the fields of the open table, so this runs after opening it and again
  // after a rebuild. Each assignment replaces the previous handler, so repeated calls do not pile
  // up.
  TwwTable& t = D().TablaAsigDepart;
  for (int i = 0; i < t.FieldCount(); ++i)
    t.Fields(i).OnChange = [this](plataforma::Campo&) { DataSourceAsigDepartDataChange(); };
}

// The plan and the teachers' list restricted to the department shown, renumbered, totalled;
// a department without rows gets its placeholder row.
void TPanelDepart::MostrarDepartamento() {
  TwwTable& plan = D().TablaAsigDepart;
  // The filter and the order come first because the renumbering and the final emptiness test
  // depend on which rows are visible. Both callers create a ValidandoAhora beforehand, so these
  // table operations run under that guard.
  FiltrarDepartamento(Departamento());
  plan.SetIndexName(OrdenDepart);
  RenumerarTabla(plan);
  CalcularTotalesDepart();
  if (plan.IsEmpty()) plan.Edit();
}

void TPanelDepart::TabDepartShow() {
  // With the tab already showing, a second call leaves the current row and any edit in progress
  // alone.
  if (Mostrado()) return;
  TDataMod& d = D();
  d.TablaDepart.Open();
  // Guarantees at least one department, named \"-\", so that the rest of the tab has a row to
  // stand on.
  if (d.TablaDepart.IsEmpty()) {
    d.TablaDepart.Append();
    d.TablaDepart.FieldByName("DEP").SetAsString("-");
    d.TablaDepart.Post();
  }
  d.TablaDepart.Close();
  marco_->DesactivarMenusEdicion();
  for (const char* nombre : {"FormDistriConex", "FormColorNomAsg", "FormPref", "FormInfoSesion"})
    if (QWidget* w = ServiciosMarcoDatos.VentanaLateral ? ServiciosMarcoDatos.VentanaLateral(nombre) : nullptr)
      w->hide();
  // From here Mostrado() is true and the change handlers would react, so the validating guard is
  // created next, before the tables are opened and moved.
  marco_->RejillaActual = marco_->DBGridAsigDepart;
  ValidandoAhora validando;
  d.TablaAsigDepart.Open();
  d.TablaAsigDepart.AjustarCampos();
  EscucharCampos();
  d.TablaDepart.Open();
  marco_->TablaActual = &d.TablaAsigDepart;
  marco_->TablaEntidadActual = nullptr;
  marco_->FichasActuales = nullptr;
  d.TablaAsigDepart.First();
  d.TablaDepart.First();
  // The \"-\" department is passed over when there is another: with \"-\" and \"MAT\" the tab
  // opens on \"MAT\", with \"-\" alone it stays there.
  if (d.TablaDepart.FieldByName("DEP").AsString() == "-" && d.TablaDepart.RecordCount() > 1) d.TablaDepart.Next();
  marco_->DBGridAsigDepart->setEnabled(true);
  marco_->DBGridAsigDepart->FijarColumnaSoloLectura("THORAS", true);
  marco_->DBGridAsigDepart->IrACampo("NHORAS");
  transferencia::Abrir(d.TablaProfList);
  // The row moves above happen under the guard, so the plan is filled by an explicit call instead
  // of by the subscription.
  MostrarDepartamento();
}

void TPanelDepart::DataSourceDepartDataChange() {
  TDataMod& d = D();
  // Besides loads and hidden tabs, this stops the re-entry that the table work of
  // MostrarDepartamento could cause.
  if (d.CargandoTablas || d.Validando || !Mostrado() || !d.TablaDepart.Active() || d.TablaDepart.IsEmpty()) return;
  ValidandoAhora validando;
  MostrarDepartamento();
}

void TPanelDepart::DataSourceAsigDepartDataChange() {
  TDataMod& d = D();
  TwwTable& t = d.TablaAsigDepart;
  if (d.CargandoTablas || d.Validando || !Mostrado()) return;
  // Only a row in edit or insertion with modified data counts as a user change; callbacks raised
  // in other states must not mark the timetable as modified.
  const auto estado = t.State();
  if ((estado != plataforma::EstadoTabla::Edicion && estado != plataforma::EstadoTabla::Insercion) || !t.Modified())
    return;
  DatosModificados = TablaModificada = DatosSinValidar = 1;
  LeerFilaAsigDepart(t.FieldByName("ID").AsInteger());
  // The grid posts every edited cell at once: the row is tidied once the edit is done.
  if (!filaEditada_) QTimer::singleShot(0, this, &TPanelDepart::DBGridAsigDepartCellChanged);
  // Several fields changed before the event loop runs queue a single pass: the first finds the
  // flag clear and starts the timer, the others find it set.
  filaEditada_ = true;
}

// After an edited row: the totals again, and a placeholder that got data loses its ".".
void TPanelDepart::DBGridAsigDepartCellChanged() {
  if (!filaEditada_ || !DataMod) return;
  // Cleared before the remaining checks, so that a pass abandoned below does not keep later edits
  // from queuing a new one.
  filaEditada_ = false;
  TwwTable& t = D().TablaAsigDepart;
  if (D().CargandoTablas || !t.Active() || marco_->TablaActual != &t) return;
  {
    // The guard also covers the edit of ASIG below, whose callback would otherwise mark the data
    // as modified and queue another pass.
    transferencia::CargandoTablas cargando;
    CalcularTotalesDepart();
    if (!t.IsEmpty() && t.FieldByName("ASIG").AsString() == ".") {
      t.Edit();
      t.FieldByName("ASIG").SetAsString("-");
      t.Post();
    }
  }
}

void TPanelDepart::CalcularTotalesDepart() {
  const std::string departamento = Departamento();
  LDepartDepart2->setText(DeCp1252(departamento));
  // The leading :: is needed because this method has the same name as the free function and hides
  // it.
  const TTotalesDepart totales = ::CalcularTotalesDepart(departamento);
  LNumProfDepart2->setText(QString::number(totales.profesores));
  LTotalHorasDepart2->setText(QLocale::system().toString(static_cast<double>(totales.horas)));
}

void TPanelDepart::BMarcarDepartClick() { MarcarTodasDepart(true); }
void TPanelDepart::BDesmarcarDepartClick() { MarcarTodasDepart(false); }
void TPanelDepart::BExportarDepartClick() { ExportarDepart(Departamento()); }
// The name comes from the label last filled by CalcularTotalesDepart, converted back to the
// tables' code page, whereas exporting reads it from the current row.
void TPanelDepart::BImportarDepartClick() { ImportarDepart(ACp1252(LDepartDepart2->text())); }
void TPanelDepart::BCrearAsignaturasClick() { CrearAsignaturasDepart(Departamento()); }
void TPanelDepart::BReconstruirDepartClick() {
  ReconstruirLineasDepart({}, {});
  // The field callbacks are set again after the rebuild, so that edits keep reaching the records
  // even if the fields were replaced.
  EscucharCampos();
}

void TPanelDepart::wwSearchDialogDepartClick() {
  std::string departamento;
  // The chosen name is not needed here: ElegirDepartamento has already moved the table, and the
  // subscription does the rest.
  ElegirDepartamento(marco_, departamento);
}

// "&Enviar selección a Departamentos": the IDs of the rows selected in the current grid
// go into the plan of the department the user picks.
void TPanelDepart::MEnviaraDepartClick() {
  std::string departamento;
  if (!ElegirDepartamento(marco_, departamento)) return;
  RejillaDatos* rejilla = marco_->RejillaActual;
  plataforma::Tabla* t = rejilla ? rejilla->DataSource() : nullptr;
  if (!t || !t->Active()) return;
  std::vector<int> seleccion;
  {
    // Reading the selected rows means moving the grid's own cursor, so its position is saved and
    // then restored while the controls are still suspended. Bookmarks that can no longer be
    // reached are skipped. The block ends the suspension before the rebuild starts.
    const plataforma::Marca actual = t->GetBookmark();
    transferencia::ControlesSuspendidos controles(*t);
    for (const plataforma::Marca& m : rejilla->Seleccionadas())
      if (t->GotoBookmark(m)) seleccion.push_back(t->FieldByName("ID").AsInteger());
    t->GotoBookmark(actual);
  }
  ReconstruirLineasDepart(departamento, seleccion);
}

// ---------------------------------------------------------------------------------------
// "Buscar departamento"

TFormBuscarDepart::TFormBuscarDepart(QWidget* owner) : DialogoBuscar(owner, "Buscar departamento") {
  setObjectName(QStringLiteral("wwSearchDialogDepart"));
  if (!DataMod) return;
  // A separate table object on the same file lets the dialog change index and row without moving
  // the shared TablaDepart, so cancelling leaves the panel as it was.
  plataforma::Tabla t(D().TablaDepart.DatabaseName, D().TablaDepart.TableName);
  t.Open();
  t.SetIndexName("DEP");
  t.First();
  Llenar(t, "DEP", {{"DEP", "Departamento"}});
}

// ---------------------------------------------------------------------------------------
// What the data frame asks of the tab

void CrearPestanaDepart(TMarcoDatos* marco) {
  auto* capa = qobject_cast<QVBoxLayout*>(marco->TabDepart->layout());
  // A tab without a vertical layout gets no panel, and a second call does not add another.
  if (!capa || Panel(marco)) return;
  capa->insertWidget(0, new TPanelDepart(marco, marco->TabDepart));
}

void TabDepartShow(TMarcoDatos* marco) {
  if (TPanelDepart* p = Panel(marco)) p->TabDepartShow();
}

void EnviarDepart(TMarcoDatos* marco) {
  if (TPanelDepart* p = Panel(marco)) p->MEnviaraDepartClick();
}

void PrepararRejillaDepart() {
  // Existing column settings are kept, which makes repeated calls harmless.
  if (!DataMod || !D().TablaAsigDepart.Columnas.empty()) return;
  // The order matters: these twelve columns put PR1 in place 13 once the row indicator is counted,
  // the start that wwDBLookupComboDlgProfes3Enter assumes. Adding or removing one here means
  // changing its limits too.
  std::vector<TColumnaRejilla> columnas = {
      {"N", "Nº", 3},          {"MARCA", "Ac~tiva", 2},      {"ASIG", "Asig.", 5},
      {"NIVEL", "Nivel", 5},   {"CURSO", "Cur", 3},          {"NHORAS", "Num~Horas", 2},
      {"SESI", "Sesiones", 8}, {"TIPO", "Tip", 4},           {"NGRUPOS", "Num~grupos", 2},
      {"THORAS", "Total~horas", 4}, {"GRUPOS", "Grupos~(separados por comas)", 20},
      {"PROFINDET", "Prof~indet", 2}};
  // Three columns per teacher give the step of 3 used by that lookup; PR10 falls in place 13 + 9 *
  // 3 = 40.
  for (int k = 1; k <= 10; ++k) {
    const std::string n = std::to_string(k);
    columnas.push_back({"PR" + n, "Prof.", 5});
    columnas.push_back({"NGR" + n, "NGr", 2});
    columnas.push_back({"GR" + n, "Grupos", 8});
  }
  D().TablaAsigDepart.Columnas = std::move(columnas);
  // ID stays out of sight but is still read to find the record of an edited row.
  D().TablaAsigDepart.Ocultas = {{"N2"}, {"ID"}, {"DEPART"}};
}
