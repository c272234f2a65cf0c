// The data frame as a whole: its components, creation in either direction, activation and
// deactivation, leaving a tab, the whole-data validation and the read-back before a run.
#include "timetable/dataentry/gui/marco_datos.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

#include "platform/estado.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/detalles.h"
#include "timetable/dataentry/gui/errores_datos.h"
#include "timetable/dataentry/gui/buscar.h"
#include "timetable/dataentry/gui/cruce.h"
#include "timetable/dataentry/gui/resumen_pref.h"
#include "timetable/dataentry/gui/pref.h"
#include "timetable/dataentry/gui/traduccion_datos.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/claves.h"
#include "timetable/model/idioma.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/globales.h"
#include "timetable/shell/ventanas/traducir.h"

using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;
using plataforma::RejillaDatos;

// Builds the data-entry frame and keeps its tables, the model and the problem list in step. The
// constructor creates the controls, then FormCreate fills the tables from the model or the model
// from the tables. FocoCambiado turns focus moves into enter and exit handlers, and
// CambioDePestana leaves the old tab before it shows the new one. Leaving ends in SalirPestana,
// which stores pending rows, renumbers the tab's table and runs its checks. ValidarDatos and
// GuardarDatosEnMemoria first store what is still being typed. The hooks in ServiciosMarcoDatos
// may be empty.
TServiciosMarcoDatos ServiciosMarcoDatos;
// Index names handed to SetIndexName when a tab is left, so each must name an index of the table
// its tab renumbers.
std::string OrdenNomAsg = "ABREV", OrdenAsigProf = "ASIG", OrdenProfes = "ASIG", OrdenGrupos = "ASIG",
            OrdenAulas = "ASIG", OrdenConex = "ASIG", OrdenDepart = "ASIG";

namespace {

// Bytes of comment kept, counted after the CRs are added; it must not exceed the size of
// ComentarioGeneral.
constexpr int kLongComentarioMemo = 1190;
// Pixels given to the tabs at the start; the errors grid begins at 0, collapsed.
constexpr int kPosicionSplitErrores = 335;

TDataMod& D() { return *DataMod; }

// The frame the functions of the checks, the copies and the tool windows reach.
TMarcoDatos* marcoConectado = nullptr;

// Calling an empty std::function throws, so a service that is not installed is passed over. A
// result is dropped; where the answer matters, the code tests and calls the service itself.
template <typename F>
void Llamar(const std::function<F>& f, auto&&... argumentos) {
  if (f) f(argumentos...);
}

// The memo's text as the comment buffer stores it: CP1252, lines ended by CR LF.
std::string TextoComentario(const QPlainTextEdit* memo) {
  std::string texto = plataforma::ACp1252(memo->toPlainText());
  std::string resultado;
  // Qt gives bare LFs, so "a\nb" grows from three bytes to four. The length limit has to be
  // applied to this result, not to the memo's text.
  for (char c : texto) {
    if (c == '\n') resultado += '\r';
    resultado += c;
  }
  return resultado;
}

// Every row being edited or inserted in the frame's tables stored (a new row nothing was
// typed into dropped), the lists refreshed. Each post runs the table's change handler, which
// reads the row into the model, before anything walks or renumbers the table with its
// handlers silent (the model would never see the edit) or writes the model to a file.
void EscribirFichasPendientes() {
  TDataMod& d = D();
  for (auto [tabla, lista] : {std::pair{&d.TablaNomAsg, &d.TablaNomAsgList}, {&d.TablaProf, &d.TablaProfList},
                              {&d.TablaGrup, &d.TablaGrupList}, {&d.TablaAula, &d.TablaAulaList}}) {
    // Closed tables are passed over, so this may run while just some of them are open.
    if (tabla->Active()) transferencia::EscribirPendientes(*tabla);
    if (lista->Active()) lista->Refresh();
  }
  for (TwwTable* t : {&d.TablaAsig, &d.TablaAsigEstruct, &d.TablaAsigProf, &d.TablaAsigDepart})
    if (t->Active()) transferencia::EscribirPendientes(*t);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Components

TMarcoDatos::TMarcoDatos(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("MarcoDatos"));
  setWindowTitle(DeCp1252("Datos"));
  // The controls must exist before FormCreate, which selects a page, sets grid columns and applies
  // fonts to them.
  CrearComponentes();
  CrearCuadroPGA(this);
  CrearResumenPref(this);
  ConectarDetalles(*this);
  FormCreate();
  PrimeraActivacionHecha = 0;
  // Connected last, so that focus moves during construction do not reach handlers that expect a
  // complete frame.
  connect(qApp, &QApplication::focusChanged, this, &TMarcoDatos::FocoCambiado);
}

// The frame, its tab control, the lines grids and the panels entered and left.
void TMarcoDatos::FocoCambiado(QWidget* antes, QWidget* ahora) {
  // Focus moves caused by the early tab change below are ignored; the call that started it handles
  // the whole move once the change is done.
  if (cambioAdelantado_) return;
  // A bulk copy between the model and the tables has closed tables on its way (a grid
  // whose table closes hides its editor, which moves the focus): no handler of the frame
  // runs on them until the copy is done.
  if (DataMod && DataMod->CargandoTablas) return;
  // The tab control moves the focus off the page it hides, and onto the page it shows,
  // before it tells that the tab changed: the change runs first (the old tab left, the new
  // one shown), and the focus then goes from where it was to where it is after the change.
  if (!cambiandoPestana_ && pestanaAnterior_ && PageControl->currentWidget() != pestanaAnterior_) {
    cambioAdelantado_ = true;
    CambioDePestana();
    cambioAdelantado_ = false;
    // The change may have moved the focus itself, so the destination is read again; back at the
    // start, there is nothing left to tell.
    ahora = QApplication::focusWidget();
    if (ahora == antes) return;
  }
  // Focus that goes to a dialog of its own window (the find window, a message, a side
  // window) or comes back from one does not leave the frame: its tab and its grid stay
  // entered, and the commands they enabled stay enabled.
  auto enDialogo = [this](QWidget* w) { return w && w->window() != window() && qobject_cast<QDialog*>(w->window()); };
  if (enDialogo(antes) || enDialogo(ahora)) return;
  // Nor does the open list of a cell's or an edit's lookup (a popup window of its own).
  auto enLista = [](QWidget* w) { return w && w->window()->windowType() == Qt::Popup; };
  if (enLista(antes) || enLista(ahora)) return;
  auto dentro = [](QWidget* zona, QWidget* w) { return w && zona && (w == zona || zona->isAncestorOf(w)); };
  // The rest goes from the outside in when entering and from the inside out when leaving: the
  // frame is activated before its tab control and grids are entered, and deactivated after they
  // are left. activo_ keeps the two calls paired.
  const bool entra = dentro(this, ahora), estaba = dentro(this, antes);
  if (entra && !estaba && !activo_) {
    activo_ = true;
    FormActivate();
  }
  if (dentro(gridErrores, ahora) && !dentro(gridErrores, antes)) gridErroresEnter(*this);
  const bool enPestanas = dentro(PageControl, ahora);
  if (enPestanas && !enPestanas_) {
    enPestanas_ = true;
    PageControlEnter();
  }
  // Not every zone has both handlers: TabNomAsg is told only of being left, TabAsigProf and the
  // Draw3D panels only of being entered.
  QWidget* zonas[] = {DBGridAsig, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex, Draw3D1,
                      Draw3D2,    Draw3D3,        Draw3D7,        TabNomAsg,      TabAsigProf};
  // The exits run in a loop of their own before the enters. In one loop, going from DBGridAsigProf
  // to DBGridAsig would enter the second grid first, and the exit of the other would then undo
  // what the enter had set.
  for (QWidget* z : zonas) {
    const bool ahoraDentro = dentro(z, ahora), antesDentro = dentro(z, antes);
    if (antesDentro && !ahoraDentro) {
      if (z == DBGridAsig) DBGridAsigExit();
      else if (z == TabNomAsg) TabNomAsgExit();
      else if (qobject_cast<RejillaDatos*>(z)) DBGridAsigEstructExit();
    }
  }
  for (QWidget* z : zonas) {
    const bool ahoraDentro = dentro(z, ahora), antesDentro = dentro(z, antes);
    if (ahoraDentro && !antesDentro) {
      if (z == DBGridAsig) DBGridAsigEnter();
      else if (z == TabAsigProf) TabAsigProfEnter();
      else if (qobject_cast<RejillaDatos*>(z)) DBGridAsigEstructEnter();
      else if (z != TabNomAsg) Draw3D1Enter();
    }
  }
  // After the zones, so that a grid's exit handler still runs with the tab control entered.
  if (!enPestanas && enPestanas_) {
    enPestanas_ = false;
    PageControlExit();
  }
  if (estaba && !entra && activo_) {
    activo_ = false;
    FormDeactivate();
  }
}

void TMarcoDatos::CambioDePestana() {
  // Page changes made by code under this flag run no tab events; whoever sets it updates
  // pestanaAnterior_.
  if (cambiandoPestana_) return;
  QWidget* nueva = PageControl->currentWidget();
  QWidget* anterior = pestanaAnterior_;
  if (nueva == anterior) return;
  // The tab events in the order of the class library: leaving (the old tab), showing, changed.
  cambiandoPestana_ = true;
  PageControlChanging();
  cambiandoPestana_ = false;
  // Up to here PestanaActiva still answers with the old tab, which SalirPestana, called from
  // PageControlChanging, needs to know what to renumber and check. Moved up, this line would make
  // it process the new tab instead.
  pestanaAnterior_ = nueva;
  MostrarDetalle(nueva);
  PageControlChange();
}

TMarcoDatos::~TMarcoDatos() {
  // The children go after this destructor; the focus leaving one of them must not reach
  // the frame's handlers then.
  disconnect(qApp, nullptr, this, nullptr);
  // A drag of the cross table ends with the frame, while the frame is still whole: its
  // children go after this destructor.
  if (ArrastrandoPGA) {
    ArrastrandoPGA = 0;
    QApplication::restoreOverrideCursor();
  }
  // Runs while the children still exist, since it looks them up to unbind them from the tables.
  FormDestroy();
}

namespace {

// The shortcuts of a grid's popup menu, taken by the grid before any shortcut of its window
// with the same keys, as a control's popup menu is asked first: Insert adds a row also while
// the main window shows no menu (the data-entry guide hides it).
class AtajosDeMenu : public QObject {
 public:
  // The filter is a child of the grid it serves and goes with it.
  AtajosDeMenu(QMenu* menu, QObject* duenio) : QObject(duenio), menu_(menu) {}

  // A key passes here twice. Accepting the ShortcutOverride makes Qt deliver it as a key press
  // instead of firing a window shortcut; the key press then triggers the action. Triggering in
  // both would run the command twice.
  bool eventFilter(QObject* rejilla, QEvent* evento) override {
    if (evento->type() != QEvent::ShortcutOverride && evento->type() != QEvent::KeyPress) return false;
    const auto& tecla = *static_cast<QKeyEvent*>(evento);
    // A grid without insert and delete keys takes those keys and does nothing with them:
    // neither its own commands nor the main window's items of the same keys run.
    if (rejilla->property(kSinInsertarNiBorrar).toBool() && TeclaDeInsertarOBorrar(tecla)) {
      evento->accept();
      return true;
    }
    QAction* accion = Accion(tecla);
    // No enabled action has this key: the event goes on to the grid and the window as usual.
    if (!accion) return false;
    if (evento->type() == QEvent::ShortcutOverride) evento->accept();  // the key comes as a key press
    else accion->trigger();
    return true;
  }

 private:
  // Unlike Accion, this does not ask whether the action is enabled: a grid with the property
  // swallows these keys even while the commands are off.
  bool TeclaDeInsertarOBorrar(const QKeyEvent& tecla) const {
    const QKeySequence teclas(tecla.keyCombination());
    for (QAction* a : menu_->actions())
      if (a->objectName() == QLatin1String("MInsertar") || a->objectName() == QLatin1String("MBorrar") ||
          a->objectName() == QLatin1String("MSuprimirLinea"))
        if (!a->shortcut().isEmpty() && a->shortcut() == teclas) return true;
    return false;
  }
  QAction* Accion(const QKeyEvent& tecla) const {
    const QKeySequence teclas(tecla.keyCombination());
    for (QAction* a : menu_->actions())
      if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == teclas) return a;
    return nullptr;
  }

  // Borrowed, not owned; its actions are looked through at each key, so a change of shortcut or
  // state counts at once.
  QMenu* menu_;
};

// A code or number field entered with a click selects what it holds (entered with Tab, the
// edit does so itself), so that what is typed replaces it: a new record's proposed code
// ("10") is typed over, not added to. A drag that selects part of the text keeps it.
class SeleccionAlEntrar : public QObject {
 public:
  using QObject::QObject;

  // Works in two steps: focus taken by the mouse is noted, and the release of that same click
  // selects. A later click in the edit brings no FocusIn, so it just places the caret.
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    auto* edit = qobject_cast<QLineEdit*>(objeto);
    if (!edit) return false;
    if (evento->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(evento)->reason() == Qt::MouseFocusReason)
      entrando_ = edit;
    else if (evento->type() == QEvent::MouseButtonRelease && entrando_ == edit) {
      entrando_ = nullptr;
      // The press put the caret where it fell; the release selects all.
      if (edit->hasFocus() && !edit->hasSelectedText()) edit->selectAll();
    }
    // The event is never consumed, so the edit still does its own handling.
    return false;
  }

 private:
  // The edit entered by the click under way. It is compared, never dereferenced, so one filter can
  // serve several edits.
  QLineEdit* entrando_ = nullptr;
};

}  // namespace

// The table is bound before the handlers and columns are set. PopupMenu1 must already exist, for
// the key filter and the context menu both use it.
RejillaDatos* TMarcoDatos::CrearRejilla(QWidget* padre, const char* nombre, TwwTable* tabla) {
  auto* rejilla = Nombrado(new RejillaDatos(padre), nombre);
  rejilla->EstablecerTabla(tabla);
  rejilla->setContextMenuPolicy(Qt::CustomContextMenu);
  // The position comes in viewport coordinates, so it is the viewport that maps it to the screen.
  connect(rejilla, &QWidget::customContextMenuRequested, this,
          [this, rejilla](const QPoint& p) { PopupMenu1->popup(rejilla->viewport()->mapToGlobal(p)); });
  rejilla->installEventFilter(new AtajosDeMenu(PopupMenu1, rejilla));
  ConectarRejilla(rejilla);
  ColumnasRejilla(rejilla);
  return rejilla;
}

namespace {

// Pages appear in the order they are added, so the order of the calls is that of the tabs; other
// code finds a page by its widget, not by a fixed index.
QWidget* Pagina(QTabWidget* pestanas, const char* nombre, const char* titulo) {
  auto* pagina = Nombrado(new QWidget(pestanas), nombre);
  pestanas->addTab(pagina, DeCp1252(titulo));
  return pagina;
}

// A detail panel: the bound edits of the entity, its navigator, the "Ordenar por:" buttons
// (Tags 1 ..) and the button that adds entities from templates.
struct TEditorPanel {
  // Address of the frame's member that receives the edit, so one table of entries both creates the
  // control and fills the member. TBotonPanel::destino works the same way.
  plataforma::EditorCampo** destino;
  const char* nombre;
  const char* etiqueta;
  const char* campo;
};
struct TBotonPanel {
  QPushButton** destino;
  const char* nombre;
  const char* titulo;
};

// Hands back the navigator and the outer layout through references; the layout lets a caller put
// something between the edits and the right-hand column, as the teachers' panel does.
QWidget* Panel(QWidget* pagina, const char* nombre, TwwTable& tabla, std::initializer_list<TEditorPanel> editores,
               plataforma::NavegadorDatos*& navegador, const char* nombreNavegador, const char* etiquetaOrden,
               std::initializer_list<TBotonPanel> orden, TBotonPanel anadir, QHBoxLayout*& capa) {
  auto* panel = Nombrado(new QWidget(pagina), nombre);
  capa = new QHBoxLayout(panel);
  auto* campos = new QGridLayout();
  capa->addLayout(campos);
  int fila = 0;
  // One row for each edit, in the order of the list, which by Qt's default is also the order in
  // which Tab visits them.
  for (const TEditorPanel& e : editores) {
    campos->addWidget(new QLabel(DeCp1252(e.etiqueta), panel), fila, 0);
    *e.destino = Nombrado(new plataforma::EditorCampo(panel), e.nombre);
    (*e.destino)->Vincular(&tabla, e.campo);
    campos->addWidget(*e.destino, fila++, 1);
  }
  auto* derecha = new QVBoxLayout();
  capa->addLayout(derecha);
  navegador = Nombrado(new plataforma::NavegadorDatos(panel), nombreNavegador);
  navegador->Vincular(&tabla);
  derecha->addWidget(navegador);
  derecha->addWidget(Componente<QLabel>(panel, etiquetaOrden, "Ordenar por:"));
  auto* botones = new QHBoxLayout();
  derecha->addLayout(botones);
  // The first button gets 1. OrdenarEntidades turns the Tag into a column of its index table, so
  // the buttons must be listed in the same order as that table; a new one put in the middle would
  // shift the sort orders after it.
  int tag = 0;
  for (const TBotonPanel& b : orden) {
    *b.destino = Componente<QPushButton>(panel, b.nombre, b.titulo);
    (*b.destino)->setProperty("Tag", ++tag);
    botones->addWidget(*b.destino);
  }
  *anadir.destino = Componente<QPushButton>(panel, anadir.nombre, anadir.titulo);
  derecha->addWidget(*anadir.destino);
  return panel;
}

}  // namespace

QWidget* TMarcoDatos::CrearPanelProfes(QWidget* pagina) {
  QHBoxLayout* capa = nullptr;
  QWidget* panel = Panel(pagina, "Draw3D1", D().TablaProf,
                         {{&wwDBEditAbrevProf, "wwDBEditAbrevProf", "Abrev:", "ABREV"},
                          {&wwDBEditNumProf, "wwDBEditNumProf", "Nº:", "N"},
                          {&wwDBEditNomProf, "wwDBEditNomProf", "Nombre:", "NOMBRE"},
                          {&wwDBEditMaxHProf, "wwDBEditMaxHProf", "Max. horas día:", "MAXHDIA"},
                          {&wwDBLookupDepartProf, "wwDBLookupDepartProf", "Departamento:", "DEPART"},
                          {&wwDBEditMinHProf, "wwDBEditMinHProf", "Min. horas día:", "MINHDIA"}},
                         wwDBNavigator1, "wwDBNavigator1", "LOrdenarProf",
                         {{&BNumProf, "BNumProf", "Nº"}, {&BAbrevProf, "BAbrevProf", "Abrev"},
                          {&BNombreProf, "BNombreProf", "Nombre"}, {&BDepartProf, "BDepartProf", "Depart."}},
                         {&BAnadirProfes, "BAnadirProfes", "Añadir profesores (desde plantilla)"}, capa);
  ListBoxAsigProf = Nombrado(new QListWidget(panel), "ListBoxAsigProf");
  // Position 1 lies between the edits (0) and the column with the navigator.
  capa->insertWidget(1, ListBoxAsigProf);
  return panel;
}

// Groups have three sort buttons, Tags 1 to 3, matching N, ABREV and TNCG in OrdenarEntidades.
QWidget* TMarcoDatos::CrearPanelGrupos(QWidget* pagina) {
  QHBoxLayout* capa = nullptr;
  return Panel(pagina, "Draw3D2", D().TablaGrup,
               {{&wwDBEditAbrevGrup, "wwDBEditAbrevGrup", "Abrev:", "ABREV"},
                {&wwDBEditNumGrup, "wwDBEditNumGrup", "Nº:", "N"},
                {&wwDBEditTurno, "wwDBEditTurno", "Turno:", "TURNO"},
                {&wwDBEditNivel, "wwDBEditNivel", "Nivel:", "NIVEL"},
                {&wwDBEditCurso, "wwDBEditCurso", "Curso:", "CURSO"},
                {&wwDBEditGrupo, "wwDBEditGrupo", "Grupo:", "GRUPO"},
                {&wwDBEditAlumGrup, "wwDBEditAlumGrup", "Nº alumnos:", "MAXALUM"},
                {&wwDBEditDescrip, "wwDBEditDescrip", "Descripción:", "DESCRIP"},
                {&wwDBLookupTutor, "wwDBLookupTutor", "Tutor:", "TUTOR"}},
               wwDBNavigator2, "wwDBNavigator2", "LOrdenarGrup",
               {{&BNumGrup, "BNumGrup", "Nº"}, {&BAbrevGrup, "BAbrevGrup", "Abrev"}, {&BGrupGrup, "BGrupGrup", "Grupo"}},
               {&BAnadirGrupo, "BAnadirGrupo", "Añadir Grupo (desde plantilla)"}, capa);
}

// Here the name button comes before the abbreviation, the reverse of the teachers' panel; the
// rooms' row of sort indexes has the same order.
QWidget* TMarcoDatos::CrearPanelAulas(QWidget* pagina) {
  QHBoxLayout* capa = nullptr;
  return Panel(pagina, "Draw3D3", D().TablaAula,
               {{&wwDBEditAbrevAula, "wwDBEditAbrevAula", "Abrev:", "ABREV"},
                {&wwDBEditNumAula, "wwDBEditNumAula", "Nº:", "N"},
                {&wwDBEditNomAula, "wwDBEditNomAula", "Nombre:", "NOMBRE"},
                {&wwDBEditMaxAAula, "wwDBEditMaxAAula", "Max. alumnos:", "MAXALUM"},
                {&wwDBEditEdif, "wwDBEditEdif", "Edificio:", "EDIFICIO"}},
               wwDBNavigator3, "wwDBNavigator3", "LOrdenarAula",
               {{&BNumAula, "BNumAula", "Nº"}, {&BNomAula, "BNomAula", "Nombre"}, {&BAbrevAula, "BAbrevAula", "Abrev"},
                {&BEdifAula, "BEdifAula", "Edificio"}},
               {&BAnadirAulas, "BAnadirAulas", "Añadir aulas (desde plantilla)"}, capa);
}

// Menus come first because each grid takes PopupMenu1, then the pages and their controls. The tab
// signal and the main window's commands are connected last, when everything they reach exists.
void TMarcoDatos::CrearComponentes() {
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);

  // The commands of the grids.
  PopupMenu1 = Nombrado(new QMenu(this), "PopupMenu1");
  // A null orden creates the item unconnected. That is for commands that need an argument or are
  // free functions; they are connected by hand further down.
  auto item = [this](QMenu* menu, const char* nombre, const char* titulo, QKeySequence atajo,
                     void (TMarcoDatos::*orden)()) {
    auto* a = Nombrado(new QAction(DeCp1252(titulo), this), nombre);
    if (!atajo.isEmpty()) a->setShortcut(atajo);
    menu->addAction(a);
    if (orden) connect(a, &QAction::triggered, this, [this, orden] { (this->*orden)(); });
    return a;
  };
  MCortar = item(PopupMenu1, "MCortar", "Cor&tar", QKeySequence(Qt::CTRL | Qt::Key_X), &TMarcoDatos::CortarSeleccion);
  MCopiar = item(PopupMenu1, "MCopiar", "&Copiar", QKeySequence(Qt::CTRL | Qt::Key_C), &TMarcoDatos::CopiarSeleccion);
  MPegar = item(PopupMenu1, "MPegar", "&Pegar", QKeySequence(Qt::CTRL | Qt::Key_V), &TMarcoDatos::PegarSeleccion);
  MBorrar = item(PopupMenu1, "MBorrar", "&Borrar", QKeySequence(Qt::CTRL | Qt::Key_Delete), &TMarcoDatos::BorrarSeleccion);
  PopupMenu1->addSeparator();
  MInsertar = item(PopupMenu1, "MInsertar", "&Insertar línea", QKeySequence(Qt::Key_Insert),
                   &TMarcoDatos::InsertarLineaDatos);
  MSuprimirLinea = item(PopupMenu1, "MSuprimirLinea", "&Suprimir línea", QKeySequence(Qt::CTRL | Qt::Key_S),
                        &TMarcoDatos::MSuprimirLineaClick);
  MRecuperarLinea = item(PopupMenu1, "MRecuperarLinea", "&Recuperar línea", QKeySequence(Qt::CTRL | Qt::Key_R),
                         &TMarcoDatos::RecuperarLineaDatos);
  MReplicarLinea = Nombrado(new QMenu(DeCp1252("Replicar línea"), this), "MReplicarLinea");
  PopupMenu1->addMenu(MReplicarLinea);
  MReplicarLineaProfes = item(MReplicarLinea, "MReplicarLineaProfes", "En todos los profesores", {}, nullptr);
  MReplicarLineaGrupos = item(MReplicarLinea, "MReplicarLineaGrupos", "En todos los grupos", {}, nullptr);
  connect(MReplicarLineaProfes, &QAction::triggered, this, [this] { ReplicarLinea(1); });
  connect(MReplicarLineaGrupos, &QAction::triggered, this, [this] { ReplicarLinea(2); });
  PopupMenu1->addSeparator();
  MFiltro = item(PopupMenu1, "MFiltro", "&Filtro", QKeySequence(Qt::CTRL | Qt::Key_F), nullptr);
  MBuscar = item(PopupMenu1, "MBuscar", "B&uscar", QKeySequence(Qt::CTRL | Qt::Key_U), nullptr);
  MEnviaraDepart = item(PopupMenu1, "MEnviaraDepart", "&Enviar selección a Departamentos", {}, nullptr);
  connect(MFiltro, &QAction::triggered, this, [this] { FiltrarAsignaturas(*this); });
  connect(MBuscar, &QAction::triggered, this, [this] { MBuscarClick(this); });
  connect(MEnviaraDepart, &QAction::triggered, this, [this] { Llamar(ServiciosMarcoDatos.EnviarDepart, this); });
  // These are actions of their own, so enabling or disabling one here does not touch its namesake
  // in PopupMenu1.
  PopupMenu2 = Nombrado(new QMenu(this), "PopupMenu2");
  MCortar0 = item(PopupMenu2, "MCortar0", "Cor&tar", QKeySequence(Qt::CTRL | Qt::Key_X), &TMarcoDatos::CortarSeleccion);
  MCopiar0 = item(PopupMenu2, "MCopiar0", "&Copiar", QKeySequence(Qt::CTRL | Qt::Key_C), &TMarcoDatos::CopiarSeleccion);
  MPegar0 = item(PopupMenu2, "MPegar0", "&Pegar", QKeySequence(Qt::CTRL | Qt::Key_V), &TMarcoDatos::PegarSeleccion);
  MBorrar0 = item(PopupMenu2, "MBorrar0", "&Borrar", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                  &TMarcoDatos::BorrarSeleccion);

  SplitErrores = Nombrado(new QSplitter(Qt::Vertical, this), "SplitErrores");
  capa->addWidget(SplitErrores);
  PageControl = Nombrado(new QTabWidget(SplitErrores), "PageControl");
  gridErrores = Nombrado(new RejillaDatos(SplitErrores), "gridErrores");
  gridErrores->FijarSoloLectura(true);
  // Only the text is displayed. TABLA, LINEA and ITEM stay in the table, where the double click
  // reads them. The grid is not made by CrearRejilla, so it gets neither the popup menu nor the
  // editing handlers.
  gridErrores->EstablecerTabla(&D().TablaErrores, {"TEXTO"});
  gridErrores->horizontalHeader()->setStretchLastSection(true);
  SplitErrores->setSizes({kPosicionSplitErrores, 0});
  connect(SplitErrores, &QSplitter::splitterMoved, this, [this] { SplitErroresResize(); });

  TabNomAsg = Pagina(PageControl, "TabNomAsg", "Nombres de asig");
  TabProfes = Pagina(PageControl, "TabProfes", "Profes.");
  TabGrupos = Pagina(PageControl, "TabGrupos", "Grupos");
  TabAulas = Pagina(PageControl, "TabAulas", "Aulas");
  TabDepart = Pagina(PageControl, "TabDepart", "Depart.");
  TabPGA = Pagina(PageControl, "TabPGA", "Pr/Gr/As");
  TabAsig = Pagina(PageControl, "TabAsig", "Asignaturas");
  TabAsigProf = Pagina(PageControl, "TabAsigProf", "Asig. de prof.");
  TabConex = Pagina(PageControl, "TabConex", "Conex.");
  TabResPref = Pagina(PageControl, "TabResPref", "Resumen de pref.");
  TabComent = Pagina(PageControl, "TabComent", "Coment.");
  plataforma::FijarContextoAyuda(TabNomAsg, 1032);
  plataforma::FijarContextoAyuda(TabProfes, 1033);
  plataforma::FijarContextoAyuda(TabGrupos, 1034);
  plataforma::FijarContextoAyuda(TabAulas, 1035);
  plataforma::FijarContextoAyuda(TabPGA, 1037);
  plataforma::FijarContextoAyuda(TabAsig, 1038);
  plataforma::FijarContextoAyuda(TabConex, 1040);

  DBGridNomAsg = CrearRejilla(TabNomAsg, "DBGridNomAsg", &D().TablaNomAsg);
  (new QVBoxLayout(TabNomAsg))->addWidget(DBGridNomAsg);

  // Detail tabs: the entity panel above the lines of the current entity.
  auto detalle = [this](QWidget* pagina, QWidget* panel, const char* rejilla) {
    auto* v = new QVBoxLayout(pagina);
    v->addWidget(panel);
    RejillaDatos* g = CrearRejilla(pagina, rejilla, &D().TablaAsigEstruct);
    v->addWidget(g, 1);
    return g;
  };
  Draw3D1 = CrearPanelProfes(TabProfes);
  DBGridAsigProf = detalle(TabProfes, Draw3D1, "DBGridAsigProf");
  Draw3D2 = CrearPanelGrupos(TabGrupos);
  DBGridAsigGrup = detalle(TabGrupos, Draw3D2, "DBGridAsigGrup");
  Draw3D3 = CrearPanelAulas(TabAulas);
  DBGridAsigAula = detalle(TabAulas, Draw3D3, "DBGridAsigAula");

  Draw3D7 = Nombrado(new QWidget(TabConex), "Draw3D7");
  auto* conex = new QHBoxLayout(Draw3D7);
  wwDBNavigatorConex = Nombrado(new plataforma::NavegadorDatos(Draw3D7), "wwDBNavigatorConex");
  wwDBNavigatorConex->Vincular(&D().TablaConex);
  // Just the four moves: this navigator offers no insert or delete of connections.
  wwDBNavigatorConex->Mostrar({plataforma::BotonNavegador::Primero, plataforma::BotonNavegador::Anterior,
                               plataforma::BotonNavegador::Siguiente, plataforma::BotonNavegador::Ultimo});
  conex->addWidget(wwDBNavigatorConex);
  wwNavButton42 = Nombrado(new QToolButton(Draw3D7), "wwNavButton42");
  wwNavButton42->setToolTip(DeCp1252("Buscar conexión"));
  wwNavButton42->setText(DeCp1252("Buscar conexión"));
  connect(wwNavButton42, &QToolButton::clicked, this, &TMarcoDatos::wwNavButton42Click);
  conex->addWidget(wwNavButton42);
  conex->addWidget(Componente<QLabel>(Draw3D7, "LConexion", "Nº de Conexión:"));
  LNumConex = Componente<QLabel>(Draw3D7, "LNumConex", "");
  LNumConex->setProperty(kPropiedadTextoDatos, true);
  conex->addWidget(LNumConex);
  LFlex = Componente<QLabel>(Draw3D7, "LFlex", "");
  LFlex->setProperty(kPropiedadTextoDatos, true);
  conex->addWidget(LFlex);
  conex->addStretch(1);
  DBGridConex = detalle(TabConex, Draw3D7, "DBGridConex");

  // The lines tab with its filter panel.
  auto* asig = new QVBoxLayout(TabAsig);
  Draw3D8 = Nombrado(new QWidget(TabAsig), "Draw3D8");
  auto* filtros = new QHBoxLayout(Draw3D8);
  auto combo = [this, filtros](const char* nombre, const char* etiqueta) {
    filtros->addWidget(new QLabel(DeCp1252(etiqueta), Draw3D8));
    auto* c = Nombrado(new QComboBox(Draw3D8), nombre);
    c->setEditable(true);
    c->setMinimumContentsLength(5);
    connect(c, &QComboBox::currentTextChanged, this, [this] {
      // Texts set while a tab change is under way must not start the filter; it answers to changes
      // made outside of one.
      if (!cambiandoPestana_) CBFiltroChange();
    });
    filtros->addWidget(c);
    return c;
  };
  CBAsigFiltro = combo("CBAsigFiltro", "Asig.");
  CBGrupFiltro = combo("CBGrupFiltro", "Grupo");
  CBProfFiltro = combo("CBProfFiltro", "Prof.");
  CBAulaFiltro = combo("CBAulaFiltro", "Aula");
  CBConexFiltro = combo("CBConexFiltro", "Conex.");
  DBGridAsigIButton = Nombrado(new QToolButton(Draw3D8), "DBGridAsigIButton");
  DBGridAsigIButton->setText(DeCp1252("Filtro"));
  connect(DBGridAsigIButton, &QToolButton::clicked, this,
          [this] { FiltrarAsignaturas(*this); });
  filtros->addWidget(DBGridAsigIButton);
  filtros->addStretch(1);
  asig->addWidget(Draw3D8);
  DBGridAsig = CrearRejilla(TabAsig, "DBGridAsig", &D().TablaAsig);
  asig->addWidget(DBGridAsig, 1);
  // A Qt view gets a new selection model when its model is set, so this connection can only be
  // made once CrearRejilla has bound the table, and would have to be made again after a change of
  // model.
  connect(DBGridAsig->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { DBGridAsigCellChanged(); });

  DBGridAsigDeProf = CrearRejilla(TabAsigProf, "DBGridAsigDeProf", &D().TablaAsigProf);
  (new QVBoxLayout(TabAsigProf))->addWidget(DBGridAsigDeProf);
  DBGridAsigDepart = CrearRejilla(TabDepart, "DBGridAsigDepart", &D().TablaAsigDepart);
  (new QVBoxLayout(TabDepart))->addWidget(DBGridAsigDepart);
  // The service finds the page with its grid and layout in place, and runs before the grids get
  // their editors.
  Llamar(ServiciosMarcoDatos.CrearPestanaDepart, this);
  EditoresRejillas();

  auto* coment = new QVBoxLayout(TabComent);
  coment->addWidget(Componente<QLabel>(TabComent, "LComentarios", "Comentarios generales privados a este archivo de datos"));
  MemoComent = Nombrado(new QPlainTextEdit(TabComent), "MemoComent");
  // Tab is typed into the comment and does not leave the memo.
  MemoComent->setTabChangesFocus(false);
  coment->addWidget(MemoComent, 1);

  // A single filter for all these edits; it remembers which one the click entered.
  auto* seleccion = new SeleccionAlEntrar(this);
  for (QLineEdit* e : std::initializer_list<QLineEdit*>{
           wwDBEditAbrevProf, wwDBEditNumProf, wwDBEditMaxHProf, wwDBEditMinHProf, wwDBEditAbrevGrup, wwDBEditNumGrup,
           wwDBEditAlumGrup, wwDBEditAbrevAula, wwDBEditNumAula, wwDBEditMaxAAula})
    e->installEventFilter(seleccion);

  // Adding the first page already makes QTabWidget emit currentChanged; connected earlier, the tab
  // handlers would run on a frame half built.
  connect(PageControl, &QTabWidget::currentChanged, this, &TMarcoDatos::CambioDePestana);
  ConectarPrincipal();
}

void TMarcoDatos::ConectarRejilla(RejillaDatos* rejilla) {
  rejilla->CalcTitleAttributes = [this](const std::string& campo, QFont&, QColor& color) {
    DBGridCalcTitleAttributes(campo, color);
  };
  rejilla->TitleButtonClick = [this](const std::string& campo) { DBGridTitleButtonClick(campo); };
  // The handler is shared by the grids, so each passes itself along to say whose cell is being
  // coloured.
  rejilla->CalcCellColors = [this, rejilla](const std::string& campo, int fila, bool seleccionada, bool enfocada,
                                            QColor& fondo, QColor& texto) {
    DBGridCalcCellColors(rejilla, campo, fila, seleccionada, enfocada, fondo, texto);
  };
  if (rejilla == DBGridNomAsg) return;
  rejilla->OnMouseDown = [this](QMouseEvent* e) { DBGridMouseDown(e->button(), e->modifiers()); };
  rejilla->OnKeyUp = [this](QKeyEvent*) { DBGridKeyUp(); };
}

// The main window's edit items and tool buttons forward to the frame's commands.
void TMarcoDatos::ConectarPrincipal() {
  QWidget* p = ServiciosMarcoDatos.principal;
  // The frame also works without a main window; then just its own menus and buttons give the
  // commands.
  if (!p) return;
  struct Enlace {
    const char* nombre;
    std::function<void()> orden;
  };
  // Looked up by object name; a name the main window does not have is passed over without a
  // message.
  const Enlace enlaces[] = {
      {"MCortar", [this] { CortarSeleccion(); }},
      {"MCopiar", [this] { CopiarSeleccion(); }},
      {"MPegar", [this] { PegarSeleccion(); }},
      {"MBorrar", [this] { BorrarSeleccion(); }},
      {"MInsertar", [this] { InsertarLineaDatos(); }},
      {"MSuprimirLinea", [this] { MSuprimirLineaClick(); }},
      {"MRecuperarLinea", [this] { RecuperarLineaDatos(); }},
      {"MFiltro", [this] { FiltrarAsignaturas(*this); }},
      {"MBuscar", [this] { MBuscarClick(this); }},
      {"MEnviaraDepart", [this] { Llamar(ServiciosMarcoDatos.EnviarDepart, this); }},
  };
  // Direct children only: the frame's own actions carry the same names, and a deep search of a
  // window that contains the frame could connect one of them to itself.
  for (const Enlace& e : enlaces)
    if (auto* a = p->findChild<QAction*>(QString::fromLatin1(e.nombre), Qt::FindDirectChildrenOnly))
      connect(a, &QAction::triggered, this, e.orden);
  const Enlace botones[] = {
      {"SpeedButtonCorta", [this] { CortarSeleccion(); }},
      {"SpeedButtonCopia", [this] { CopiarSeleccion(); }},
      {"SpeedButtonPega", [this] { PegarSeleccion(); }},
      {"SpeedButtonBusca", [this] { MBuscarClick(this); }},
      {"SpeedButtonFiltro", [this] { FiltrarAsignaturas(*this); }},
  };
  // Tool buttons sit inside panels, so these are searched for at any depth.
  for (const Enlace& e : botones)
    if (auto* b = p->findChild<QToolButton*>(QString::fromLatin1(e.nombre)))
      connect(b, &QToolButton::clicked, this, e.orden);
}

// ---------------------------------------------------------------------------------------
// The main window's components

namespace {

// A direct child wins over a deeper object of the same name, such as the frame's own menu items.
// With no main window the result is null, and the callers then do nothing.
QObject* EnPrincipal(const char* nombre) {
  QWidget* p = ServiciosMarcoDatos.principal;
  if (!p) return nullptr;
  const QString n = QString::fromLatin1(nombre);
  if (QObject* o = p->findChild<QObject*>(n, Qt::FindDirectChildrenOnly)) return o;
  return p->findChild<QObject*>(n);
}

}  // namespace

// QMenu has to be tested before QWidget, which it also is: setVisible on the menu itself would pop
// it up, whereas its menuAction hides or shows its entry in the bar.
void TMarcoDatos::MostrarEnPrincipal(const char* nombre, bool visible) {
  QObject* o = EnPrincipal(nombre);
  if (auto* m = qobject_cast<QMenu*>(o)) m->menuAction()->setVisible(visible);
  else if (auto* a = qobject_cast<QAction*>(o)) a->setVisible(visible);
  else if (auto* w = qobject_cast<QWidget*>(o)) w->setVisible(visible);
}

// The same order of tests: a menu is enabled through its entry in the bar.
void TMarcoDatos::HabilitarEnPrincipal(const char* nombre, bool habilitado) {
  QObject* o = EnPrincipal(nombre);
  if (auto* m = qobject_cast<QMenu*>(o)) m->menuAction()->setEnabled(habilitado);
  else if (auto* a = qobject_cast<QAction*>(o)) a->setEnabled(habilitado);
  else if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(habilitado);
}

// The frames are placed by the service first; the splitter then divides the height that results.
void TMarcoDatos::ColocarMarcos() {
  Llamar(ServiciosMarcoDatos.ColocarMarcos);
  ColocarSplitErrores();
}

// The problem grid shows only while there are errors (150 pixels when it was collapsed).
void TMarcoDatos::ColocarSplitErrores() {
  // While the solution has a window of its own, the splitter is left as it stands.
  if (ServiciosMarcoDatos.SolucionSeparada && ServiciosMarcoDatos.SolucionSeparada()) return;
  const int alto = std::max(height(), SplitErrores->height());
  // With a height of 600 and errors, a grid collapsed at 600 opens to 450 and 150, while a
  // splitter the user left at 500 is kept, since it is not beyond 550. Without errors the grid is
  // collapsed wherever it stood.
  const int posicion = SplitErrores->sizes().value(0);
  if (!HayErrores) SplitErrores->setSizes({alto, 0});
  else if (posicion > alto - 50) SplitErrores->setSizes({std::max(alto - 150, 0), 150});
  // Shown again with errors: it can be entered again (its enter rule decides then).
  if (HayErrores) gridErrores->setEnabled(true);
}

// With errors, the splitter dragged to within 50 pixels of the bottom goes back to 150
// pixels above it: the errors grid cannot be dragged out of sight.
void TMarcoDatos::SplitErroresResize() {
  if (!HayErrores) return;
  const int alto = std::max(height(), SplitErrores->height());
  // The comparison is strict: in a height of 600 a splitter at 550 stays and one at 551 goes back
  // to 450.
  if (SplitErrores->sizes().value(0) > alto - 50) SplitErrores->setSizes({std::max(alto - 150, 0), 150});
}

void TMarcoDatos::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  // Splitter sizes are pixels, so a new height can leave the errors grid too low; the rule is
  // applied again after each resize.
  ColocarSplitErrores();
}

// Null both when there is no service and when the service gives no such window; callers have to
// test for it.
QWidget* TMarcoDatos::VentanaLateral(const char* nombre) const {
  return ServiciosMarcoDatos.VentanaLateral ? ServiciosMarcoDatos.VentanaLateral(nombre) : nullptr;
}

void TMarcoDatos::OcultarVentanasLaterales() {
  for (const char* nombre : {"FormDistriConex", "FormColorNomAsg", "FormInfoSesion", "FormPref"})
    if (QWidget* w = VentanaLateral(nombre)) w->hide();
}

void TMarcoDatos::OcultarVentanaBuscar() {
  QWidget* buscar = VentanaLateral("FormBuscar");
  if (buscar && buscar->isVisible()) buscar->hide();
}

void TMarcoDatos::AplicarFuenteGeneral() {
  QFont fuente(DeCp1252(FuenteGeneral.nombre), FuenteGeneral.tamano);
  fuente.setBold(FuenteGeneral.negrita);
  fuente.setItalic(FuenteGeneral.cursiva);
  // The errors grid and the detail panels are not in the list and keep their own font.
  for (RejillaDatos* g : {DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridAsig, DBGridAsigDeProf,
                          DBGridConex, DBGridAsigDepart}) {
    g->setFont(fuente);
    g->horizontalHeader()->setFont(fuente);
  }
  MemoComent->setFont(fuente);
}

void TMarcoDatos::TraducirMarcoDatos() {
  // The visibility is set again with each translation, so a changed UsarPrGrAs takes effect at
  // that moment.
  PageControl->setTabVisible(PageControl->indexOf(TabPGA), UsarPrGrAs != 0);
  ::TraducirMarcoDatos(*this);
}

// ---------------------------------------------------------------------------------------
// Creation and destruction

void TMarcoDatos::FormCreate() {
  TDataMod& d = D();
  // Cleared before any table is opened, since handlers of the tables and the focus test these
  // flags to decide whether to act.
  d.CargandoTablas = d.Validando = d.Sincronizando = 0;
  TablaActual = nullptr;
  TablaActualTransferencia = nullptr;
  {
    plataforma::Ocupado ocupado;
    char texto[kLongitudMensaje];
    TextoIdioma("STrabajando", " - Trabajando . . .", texto);
    plataforma::Estado().Texto(0, texto);
    d.TablaAsigProf.Open();
    d.TablaConex.Open();
    d.TablaDepart.Open();
    // Loaded data counts as not validated until a tab is left, or the whole is checked, without
    // errors.
    DatosSinValidar = 1;
    TablaModificada = 1;
    // Opened just to drop a filter left on it, then closed again; a filtered table would hide
    // lines from the copies below.
    d.TablaAsig.Open();
    d.TablaAsig.SetFiltered(false);
    CriteriosFiltroAsig.clear();
    d.TablaAsig.Close();

    // 0, also taken when there is no service, copies the model out to the tables; any other value
    // reads the tables into the model. Mixing the two up would overwrite the data with whatever
    // the other side holds.
    const int direccion = ServiciosMarcoDatos.Direccion ? ServiciosMarcoDatos.Direccion() : 0;
    if (direccion == 0) {
      EscribirTablaNomAsg();
      EscribirTablaProf();
      EscribirTablaGrup();
      EscribirTablaAula();
      EscribirTablaConex();
      EscribirTablaAsig();
      EscribirTablaAsigProf();
      Llamar(ServiciosMarcoDatos.EscribirTablaAsigDepart);
    } else {
      for (TwwTable* t : {&d.TablaNomAsg, &d.TablaNomAsgList, &d.TablaProf, &d.TablaProfList, &d.TablaGrup,
                          &d.TablaGrupList, &d.TablaAula, &d.TablaAulaList, &d.TablaAsig, &d.TablaAsigEstruct})
        transferencia::Abrir(*t);
      // Validation stays off while the model is only partly read, and is switched on again near
      // the end of this method.
      ValidacionActiva = 0;
      LeerTablaNomAsg();
      LeerTablaProf();
      // Every teacher's department is listed in Depart.dbf; an empty one becomes "-".
      TwwTable& depart = d.TablaDepart;
      transferencia::Abrir(depart);
      depart.SetIndexName("DEP");
      // Adds a department once; FindKey depends on the DEP index set just above.
      auto anotar = [&depart](const std::string& dep) {
        if (depart.FindKey({dep})) return;
        depart.Append();
        depart.FieldByName("DEP").SetAsString(dep);
        depart.Post();
      };
      for (int i = 0; i < NumProfesores && i < CapProfesores; ++i) {
        TEntidad& p = FichasProfesores[i];
        // Unused places of the array have no department to list.
        if (p.Indice == kNinguno) continue;
        const std::string texto = transferencia::Texto(p.DEPART);
        const bool vacio = texto.find_first_not_of(' ') == std::string::npos;
        // The "-" is put into the model as well as into the table, so a teacher with three blanks
        // and the listed "-" agree.
        if (vacio) transferencia::Copiar(p.DEPART, "-");
        anotar(vacio ? std::string("-") : texto);
      }
      // With no teachers nothing was listed, and the table would be left without a single
      // department to choose.
      if (depart.IsEmpty()) anotar("-");
      depart.Close();
      LeerTablaGrup();
      LeerTablaAula();
      // Names and lines are read twice, with AsignaClav after each reading of the lines, and the
      // lines are written back at the end so that the table holds what the model ended with. These
      // steps must keep their order.
      LeerTablaAsig();
      AsignaClav();
      LeerTablaNomAsg();
      LeerTablaAsig();
      AsignaClav();
      EscribirTablaAsig();
    }
    // Messages left by the copies are dropped: the frame starts with an empty list and the errors
    // grid collapsed.
    Llamar(ServiciosMarcoDatos.VaciarErrores);
    if (!ServiciosMarcoDatos.VaciarErrores) ::VaciarErrores();
    ColocarMarcos();
    plataforma::Estado().Texto(0, "");
  }

  // Tables the grids show, with their grid settings.
  for (TwwTable* t : {&d.TablaNomAsg, &d.TablaAsig, &d.TablaAsigEstruct, &d.TablaAsigProf, &d.TablaConex})
    transferencia::Abrir(*t);
  for (TwwTable* t : {&d.TablaNomAsg, &d.TablaAsig, &d.TablaAsigEstruct, &d.TablaAsigProf, &d.TablaConex,
                      &d.TablaAsigDepart})
    if (t->Active()) t->AjustarCampos();
  d.TablaNomAsg.SetIndexName(OrdenNomAsg);
  // CrearRejilla set the columns before this method had opened and adjusted the tables; they are
  // set again from the fields as they are now.
  for (RejillaDatos* g : {DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridAsig, DBGridAsigDeProf,
                          DBGridConex, DBGridAsigDepart})
    ColumnasRejilla(g);

  // The first page is chosen without tab events: there is no old tab to leave, and renumbering or
  // checks would be out of place. What the events would have recorded is set by hand below.
  cambiandoPestana_ = true;
  PageControl->setCurrentWidget(TabNomAsg);
  cambiandoPestana_ = false;
  pestanaAnterior_ = TabNomAsg;
  RejillaActual = DBGridNomAsg;
  TablaActual = &d.TablaNomAsg;
  TablaActualTransferencia = TablaActual;
  // The names tab has no current entity, so the row subscriptions below stay silent until an
  // entity tab sets one.
  TablaEntidadActual = nullptr;
  AplicarFuenteGeneral();

  if (QWidget* p = ServiciosMarcoDatos.principal)
    if (auto* b = p->findChild<QToolButton*>(QStringLiteral("SpeedButtonBusca"))) b->setDown(false);
  TraducirMarcoDatos();
  RejillaActual->viewport()->update();
  if (QWidget* distri = VentanaLateral("FormDistriConex"))
    if (auto* g = distri->findChild<QTableView*>(QStringLiteral("DGConex"))) g->setColumnWidth(0, 10);
  ArrastrandoPGA = 0;
  ValidacionActiva = 1;
  Llamar(ServiciosMarcoDatos.ActualizarTitulo);

  // The subject lookups use the interchange folder's MatIB.dbf when it is there.
  if (plataforma::ExisteArchivo("\\TTEMP\\MATIB.DBF")) {
    TablaMatIB = std::make_unique<plataforma::Tabla>("C:\\TTEMP", "MatIB.dbf");
    // If the file cannot be opened or lacks the ABREV index, the pointer is reset, and a null
    // TablaMatIB then means that there is no such table to use.
    try {
      TablaMatIB->Open();
      TablaMatIB->SetIndexName("ABREV");
    } catch (const plataforma::ErrorDbase&) {
      TablaMatIB.reset();
    }
  }
  // Called by hand because the page was selected with the tab events off.
  TabNomAsgShow();
  // From here the free functions below reach this frame; until now they did nothing, which keeps
  // them off a frame half created.
  marcoConectado = this;
  if (d.TablaNomAsg.Active())
    d.TablaNomAsg.FieldByName("ACTIV").OnChange = [this](plataforma::Campo&) { DBGridNomAsgFieldChanged("ACTIV"); };
  // A move to another teacher, group, room or connection shows that one's lines.
  for (TwwTable* t : {&d.TablaProf, &d.TablaGrup, &d.TablaAula, &d.TablaConex}) {
    const int id = t->Subscribe([this, t](plataforma::Aviso aviso) {
      // Just a move of the row in the table of the current entity counts. Moves made by a bulk
      // copy or a validation, and those of the other three tables, would reload the lines for
      // nothing.
      if (aviso != plataforma::Aviso::Fila || TablaEntidadActual != t || D().CargandoTablas || D().Validando) return;
      if (t == &D().TablaConex) DataSourceConexDataChange(*this);
      else DataSourceEntidadDataChange(*this, *t, false);
    });
    // The callback holds this, and the tables belong to DataMod, not to the frame; FormDestroy
    // needs the ids to take the callbacks off.
    suscripciones_.emplace_back(t, id);
  }
}

// Four separate switches: panel, popup item, main menu item and tool button can each be in a state
// of its own.
void TMarcoDatos::MostrarFiltroAsignaturas() {
  Draw3D8->setVisible(FiltroAsignaturas.PanelVisible);
  MFiltro->setEnabled(FiltroAsignaturas.MenuMarco);
  HabilitarEnPrincipal("MFiltro", FiltroAsignaturas.MenuPrincipal);
  HabilitarEnPrincipal("SpeedButtonFiltro", FiltroAsignaturas.Boton);
}

// This and the functions below may be called at any time: with no frame they return null or do
// nothing.
plataforma::Tabla* TablaActualMarcoDatos() { return marcoConectado ? marcoConectado->TablaActual : nullptr; }

plataforma::Tabla* TablaEntidadActualMarcoDatos() {
  return marcoConectado ? marcoConectado->TablaEntidadActual : nullptr;
}

void VaciarDialogoFiltroMarcoDatos() {
  if (marcoConectado) marcoConectado->CriteriosFiltroAsig.clear();
}

void MostrarFiltroMarcoDatos() {
  if (marcoConectado) marcoConectado->MostrarFiltroAsignaturas();
}

void MostrarTabAsigProfMarcoDatos() {
  if (marcoConectado) marcoConectado->ActivarPestana(marcoConectado->TabAsigProf);
}

void ConstruirFiltroAsigMarcoDatos() {
  if (marcoConectado) marcoConectado->ConstruirFiltroAsig();
}

void MostrarRejillaConexMarcoDatos(bool visible) {
  // Despite the parameter's name, the grid stays in sight; it is enabled or disabled.
  if (marcoConectado) marcoConectado->DBGridConex->setEnabled(visible);
}

void TMarcoDatos::closeEvent(QCloseEvent* evento) {
  FormClose();
  // Closing is never refused, even when leaving the tab has found errors.
  evento->accept();
}

void TMarcoDatos::FormClose() {
  // The list is emptied before the tab is left, so what remains afterwards comes from this last
  // check alone.
  Llamar(ServiciosMarcoDatos.VaciarErrores);
  if (!ServiciosMarcoDatos.VaciarErrores) ::VaciarErrores();
  SalirPestana();
  ColocarMarcos();
}

void TMarcoDatos::FormDestroy() {
  // Destroyed with the main window (which has cleared principal), the frame leaves its
  // components alone.
  DesactivarMenusEdicion();
  if (ServiciosMarcoDatos.principal) Llamar(ServiciosMarcoDatos.LiberarVentanasLaterales);
  if (TablaMatIB) TablaMatIB->Close();
  TablaMatIB.reset();
  if (TablaDeposito) TablaDeposito->Close();
  // The controls outlive this call, as Qt deletes children later; without a table they cannot
  // touch one while they go.
  for (RejillaDatos* g : findChildren<RejillaDatos*>()) g->EstablecerTabla(nullptr);
  for (auto* e : findChildren<plataforma::EditorCampo*>()) e->Vincular(nullptr, {});
  for (auto* n : findChildren<plataforma::NavegadorDatos*>()) n->Vincular(nullptr);
  // Done only when the pointer is this frame's; if the transfer code has another table current,
  // that one is kept.
  if (TablaActualTransferencia == TablaActual) TablaActualTransferencia = nullptr;
  DesconectarDetalles(*this);
  for (auto [t, id] : suscripciones_) t->Unsubscribe(id);
  suscripciones_.clear();
  // The handler holds this, so it must go with the frame. DataMod is tested because it may already
  // be gone.
  if (DataMod && D().TablaNomAsg.Active()) D().TablaNomAsg.FieldByName("ACTIV").OnChange = nullptr;
  // A newer frame that has registered itself meanwhile stays registered.
  if (marcoConectado == this) marcoConectado = nullptr;
}

// ---------------------------------------------------------------------------------------
// Activation

void TMarcoDatos::FormActivate() {
  // The teachers are the records in use while the frame is active; FormDeactivate clears the
  // pointer again.
  FichasActuales = FichasProfesores;
  TipoFichas = 0;
  // Translation is done once, at the first activation, when the window is really used.
  if (!PrimeraActivacionHecha) {
    Llamar(ServiciosMarcoDatos.Traducir, static_cast<QWidget*>(this));
    TraducirMarcoDatos();
    PrimeraActivacionHecha = 1;
  }
  MostrarEnPrincipal("PanelSBGuardar", true);
  MostrarEnPrincipal("PanelSBSoluc", false);  // never both in the bar, not even for a moment
  MostrarEnPrincipal("PanelSBDatos", true);
  MostrarEnPrincipal("MenuInicio", false);
  MostrarEnPrincipal("MenuDatos", true);
  MostrarEnPrincipal("MEditar", true);
  // These commands act on a solution, so without one they stay disabled.
  for (const char* item : {"MMover", "MPonerNoColocadas", "MPonerEditada", "MMoverNoCondic", "MMoverMarcadas",
                           "MMoverEditada", "MReorganizarSistema", "MPonerActual"})
    HabilitarEnPrincipal(item, HaySolucion != 0);
  QWidget* activa = PestanaActiva();
  // Tabs left out of both lists, such as the names or the comments, have neither preferences nor
  // detail to bring up to date here.
  if (activa == TabProfes || activa == TabGrupos || activa == TabAulas || activa == TabAsig) {
    MostrarPreferencias(*this);
    MostrarDetalle(activa);
  } else if (activa == TabPGA || activa == TabDepart) {
    MostrarPreferencias(*this);
  }
  ColocarMarcos();
  // A control inside the frame that has just been clicked keeps the focus; the frame takes it only
  // when none of its controls has it.
  if (!hasFocus() && !isAncestorOf(QApplication::focusWidget())) setFocus();
}

void TMarcoDatos::FormDeactivate() {
  const bool separada = ServiciosMarcoDatos.SolucionSeparada && ServiciosMarcoDatos.SolucionSeparada();
  // With the solution in a window of its own, going there does not count as leaving the tab:
  // nothing is renumbered or checked. Otherwise the tab is left without emptying the list first,
  // which is why SalirPestana replaces repeated messages.
  if (!separada) SalirPestana();
  FichasActuales = nullptr;
}

QWidget* TMarcoDatos::PestanaActiva() const {
  // The tab whose events ran last: while a change is under way (the old tab is left, and
  // the focus moving off the hidden page may activate the frame first) that is the old one.
  return pestanaAnterior_ ? pestanaAnterior_ : PageControl->currentWidget();
}

// Shows a page without leaving the old one: no rows stored, no checks. The flag is saved and
// restored, not just cleared, because this can be called in the middle of a change.
void TMarcoDatos::ActivarPestana(QWidget* pestana) {
  const bool antes = cambiandoPestana_;
  cambiandoPestana_ = true;
  PageControl->setCurrentWidget(pestana);
  cambiandoPestana_ = antes;
  pestanaAnterior_ = pestana;
  MostrarDetalle(pestana);
}

// Unlike ActivarPestana, this lets the signal through, so the old tab is stored, renumbered and
// checked and the new one gets its change event.
void TMarcoDatos::CambiarPestana(QWidget* pestana) { PageControl->setCurrentWidget(pestana); }

// ---------------------------------------------------------------------------------------
// Leaving a tab

void TMarcoDatos::PageControlChanging() {
  // The old tab may have turned these commands off; they are put back before the new one sets its
  // own.
  HabilitarEnPrincipal("SpeedButton9", true);
  HabilitarEnPrincipal("MImprimir", true);
  MostrarEnPrincipal("OvcFontComboBox", true);
  MostrarEnPrincipal("OvcComboSizeFontBox", true);
  // Before the side windows and the list are touched, so that an edit still open is in the model
  // first.
  EscribirFichasPendientes();
  OcultarVentanaBuscar();
  // With the list empty beforehand, it will hold just the problems of the tab being left, and
  // SalirPestana has no earlier rows to replace.
  Llamar(ServiciosMarcoDatos.VaciarErrores);
  if (!ServiciosMarcoDatos.VaciarErrores) ::VaciarErrores();
  SalirPestana();
  ColocarMarcos();
  // After SalirPestana, whose checks decide HayErrores.
  HabilitarEnPrincipal("SBLayout3", HayErrores == 0);
}

void TMarcoDatos::TabNomAsgExit() {
  // Runs when the focus leaves the names page even if the tab does not change, so the lookups fed
  // by the list table show a name just typed.
  TDataMod& d = D();
  if (d.TablaNomAsg.Active()) transferencia::EscribirPendientes(d.TablaNomAsg);
  if (d.TablaNomAsgList.Active()) d.TablaNomAsgList.Refresh();
}

void TMarcoDatos::GuardarComentario() {
  // Cleared first so that a shorter comment leaves no tail of the previous one. A text of 1300
  // bytes, CRs included, is cut to its first 1190.
  std::memset(ComentarioGeneral, 0, sizeof ComentarioGeneral);
  const std::string texto = TextoComentario(MemoComent);
  std::memcpy(ComentarioGeneral, texto.data(), std::min<std::size_t>(texto.size(), kLongComentarioMemo));
}

void TMarcoDatos::SalirPestana() {
  EscribirFichasPendientes();
  TDataMod& d = D();
  // Taken before the checks: this value tells at the end whether the layout must change, and the
  // row count below tells old messages from new ones. With 4 rows before and 6 after, the last two
  // are new.
  const int errores = HayErrores;
  const int filasAntes = FilasErrores();
  QWidget* pestana = PestanaActiva();
  {
    plataforma::Ocupado ocupado;
    // Sets the frame's current table and the transfer code's together, since the two must name the
    // same one. The table is opened before the index is set.
    auto fijarActual = [this](TwwTable& t, const std::string& orden) {
      TablaActual = &t;
      TablaActualTransferencia = &t;
      transferencia::Abrir(t);
      t.SetIndexName(orden);
    };
    // The lines renumbered in the tab's order, with the lines grid's component closed.
    auto renumerarLineas = [&d](TwwTable& t) {
      d.TablaAsigEstruct.Close();
      RenumerarTabla(t);
      d.TablaAsigEstruct.Open();
    };
    // CompletarAsigProf goes first because ComprobarAsigProf then checks what it has completed.
    auto comprobarLineas = [] {
      CompletarAsigProf();
      ComprobarAsignaturas();
      ComprobarAsigProf();
    };
    if (pestana == TabNomAsg) {
      // The branches share an order: choose the table and index, renumber, AsignaClav, then check.
      // The checks come last so that they work on the renumbered rows.
      fijarActual(d.TablaNomAsg, OrdenNomAsg);
      RenumerarTabla(d.TablaNomAsg);
      AsignaClav();
      ComprobarNombresAsig();
    } else if (pestana == TabProfes || pestana == TabGrupos || pestana == TabAulas || pestana == TabConex) {
      // On these tabs the lines are edited through TablaAsigEstruct. The edit is posted, and
      // TablaAsig closed and opened again, so that it sees the change before it is renumbered.
      if (d.TablaAsigEstruct.Active() && d.TablaAsigEstruct.Modified()) d.TablaAsigEstruct.Post();
      d.TablaAsig.Close();
      d.TablaAsig.Open();
      const std::string& orden = pestana == TabProfes   ? OrdenProfes
                                 : pestana == TabGrupos ? OrdenGrupos
                                 : pestana == TabAulas  ? OrdenAulas
                                                        : OrdenConex;
      fijarActual(d.TablaAsig, orden);
      renumerarLineas(d.TablaAsig);
      AsignaClav();
      // The connections tab has no entity records to check, only the lines.
      if (pestana != TabConex)
        ComprobarEntidades(pestana == TabProfes ? "Prof" : pestana == TabGrupos ? "Grup" : "Aula", -1);
      comprobarLineas();
      if (pestana == TabProfes || pestana == TabGrupos) EscribirTablaConex();
    } else if (pestana == TabPGA) {
      // Here the copy goes the other way: the model is written out to the lines table before the
      // renumbering, where the other line tabs start from the table itself.
      EscribirTablaAsig();
      fijarActual(d.TablaAsig, OrdenAsig);
      RenumerarTabla(d.TablaAsig);
      AsignaClav();
      comprobarLineas();
      EscribirTablaConex();
    } else if (pestana == TabDepart) {
      // Departments are read by the service and renumbered, but no check follows, so they add no
      // messages here.
      Llamar(ServiciosMarcoDatos.LeerTablaAsigDepart);
      fijarActual(d.TablaAsigDepart, OrdenDepart);
      RenumerarTabla(d.TablaAsigDepart);
    } else if (pestana == TabAsig) {
      // The tab's table is the lines table: a reading of the lines that ran meanwhile can
      // have left the entity tabs' lines component current, which renumbering closes, and
      // the tab left before may have been left late, with its own table made current.
      if (TablaActual != &d.TablaAsig) {
        if (d.TablaAsigEstruct.Active() && d.TablaAsigEstruct.Modified()) d.TablaAsigEstruct.Post();
        fijarActual(d.TablaAsig, OrdenAsig);
      }
      if (TablaActual) TablaActual->SetIndexName(OrdenAsig);
      if (TablaActual) renumerarLineas(*TablaActual);
      AsignaClav();
      comprobarLineas();
      EscribirTablaConex();
    } else if (pestana == TabAsigProf) {
      // An edit still open must be stored before the table is reindexed and renumbered.
      if (d.TablaAsigProf.Active() && d.TablaAsigProf.Modified()) d.TablaAsigProf.Post();
      fijarActual(d.TablaAsigProf, OrdenAsigProf);
      RenumerarTabla(d.TablaAsigProf);
      AsignaClav();
      ComprobarAsigProf();
    } else if (pestana == TabComent) {
      GuardarComentario();
    }
    // After the checks, when the new rows stand at the end of the list. A tab without a branch
    // above has added none, and the call leaves the list alone.
    SustituirErroresRepetidos(filasAntes);
  }
  // No error left means that the data counts as validated again, while it is still marked as
  // changed and to be saved.
  if (HayErrores == 0) {
    DatosSinValidar = 0;
    DatosModificados = 1;
  }
  // After the lines above have settled DatosSinValidar, and before TablaModificada is cleared.
  // With no errors and no table modified, the sessions stay valid; either flag alone marks them as
  // out of date.
  if (TablaModificada || DatosSinValidar) SesionesActualizadas = 0;
  TablaModificada = 0;
  gridErrores->viewport()->update();
  // The frames are laid out again only if errors have appeared or gone since this method began.
  if (HayErrores != errores) ColocarMarcos();
}

// ---------------------------------------------------------------------------------------
// Whole-data validation and read-back

int TMarcoDatos::ValidarDatos() {
  // Otherwise the checks would judge the old value of the field the user is still in.
  EscribirEdicionAbierta();
  {
    plataforma::Ocupado ocupado;
    Llamar(ServiciosMarcoDatos.VaciarErrores);
    if (!ServiciosMarcoDatos.VaciarErrores) ::VaciarErrores();
    // HayErrores is added up after each check, so that a later one which finds nothing cannot hide
    // an earlier error: 0, 1, 0, 0, 0, 0 gives 1, and the result is set back to 1 below.
    int suma = 0;
    ComprobarNombresAsig();
    suma += HayErrores;
    ComprobarEntidades("Prof", -1);
    suma += HayErrores;
    ComprobarEntidades("Grup", -1);
    suma += HayErrores;
    ComprobarEntidades("Aula", -1);
    suma += HayErrores;
    ComprobarAsignaturas();
    suma += HayErrores;
    // Both steps prepare what ComprobarAsigProf looks at, so they come before it.
    AsignaClav();
    CompletarAsigProf();
    ComprobarAsigProf();
    suma += HayErrores;
    if (suma != 0) {
      HayErrores = 1;
      ColocarMarcos();
    }
    if (HayErrores == 0) {
      DatosSinValidar = 0;
      DatosModificados = 1;
    }
    gridErrores->viewport()->update();
  }
  // 0 when no check reported anything, 1 otherwise.
  return HayErrores;
}

void TMarcoDatos::EscribirEdicionAbierta() {
  // A pattern or macro text typed into the preference window, which is still in it.
  if (auto* pref = qobject_cast<TFormPref*>(VentanaLateral("FormPref")))
    if (QWidget* foco = QApplication::focusWidget(); foco && pref->isAncestorOf(foco)) pref->FormDeactivate();
  // From the inside out: cell editors and bound edits first pass their text to the fields, then
  // the rows that hold those fields are posted. Posting first would leave the last text out.
  for (RejillaDatos* g : findChildren<RejillaDatos*>()) g->GuardarEditor();
  for (plataforma::EditorCampo* e : findChildren<plataforma::EditorCampo*>()) e->Guardar();
  EscribirFichasPendientes();
}

void TMarcoDatos::GuardarDatosEnMemoria() {
  // What is still in a cell's editor or a detail edit is read back with the rest.
  EscribirEdicionAbierta();
  plataforma::Ocupado ocupado;
  // Subjects, teachers, groups and rooms are read before the lines, as when the frame is created
  // from the tables.
  LeerTablaNomAsg();
  LeerTablaProf();
  LeerTablaGrup();
  LeerTablaAula();
  LeerTablaAsig();
  // Reading the lines can leave another table current, so the frame takes its pointer from the
  // transfer code's. The cast needs that pointer to be null or a TwwTable.
  TablaActual = static_cast<TwwTable*>(TablaActualTransferencia);
  LeerTablaAsigProf();
  Llamar(ServiciosMarcoDatos.LeerTablaAsigDepart);
  // The comment lives in the memo, not in a table, so no reading above includes it.
  GuardarComentario();
}
