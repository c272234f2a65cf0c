/*
 * Builds a frame that shows a school timetable through six drawn grids, a set of session reports
 * and a comments page, and keeps the main window's bars in step with whichever page is open.
 * Estado holds the view in use: PageControlChange sets it from the tab, SeguirTabla moves it to
 * the entity on the current table row, and the mouse and key handlers store the selected cell in
 * it. Painting reads that same state, so only the grid in RejillaVista is drawn. The constructor
 * creates the widgets before FormCreate opens tables and subscribes to them, and FormDestroy
 * undoes those bindings. Contact with the main window goes through ServiciosMarco.
 */
#include "timetable/solution/gui/marco_soluc.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

#include "platform/gui/componentes.h"
#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/regenerar.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/solution/gui/dibujo.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/gui/rejilla_dibujo.h"
#include "timetable/solution/gui/rejillas_informes.h"
#include "timetable/solution/resumen.h"

using plataforma::DeCp1252;

// The hooks through which the frame reaches the main program. Each one is tested before it is
// called here, so the frame also works with some or all of them unset.
TServiciosMarco ServiciosMarco;

namespace {

QString Nombre(const char* nombre) { return QString::fromLatin1(nombre); }

// The vertical layout installed here is relied on later: headers and grids are added through
// pagina->layout(), and some callers cast it to QVBoxLayout. A page with another kind of layout
// would make those casts invalid.
QWidget* Pagina(QTabWidget* pestanas, const char* nombre, const char* titulo) {
  auto* pagina = new QWidget(pestanas);
  pagina->setObjectName(Nombre(nombre));
  pestanas->addTab(pagina, DeCp1252(titulo));
  new QVBoxLayout(pagina);
  return pagina;
}

// The shortcut only fires for a focused widget that the action was added to, so each grid must
// also receive its menu's actions. This is what lets several menus use the same keys, such as
// Ctrl+C or Ctrl+A, without Qt finding them ambiguous.
QAction* Item(QMenu* menu, const char* nombre, const char* titulo, QKeySequence atajo = {}) {
  QAction* a = menu->addAction(DeCp1252(titulo));
  a->setObjectName(Nombre(nombre));
  if (!atajo.isEmpty()) {
    a->setShortcut(atajo);
    a->setShortcutContext(Qt::WidgetShortcut);
  }
  return a;
}

QKeySequence Ctrl(Qt::Key tecla) { return QKeySequence(Qt::CTRL | tecla); }

// A label that shows a field of the current row: its text is data, not a caption.
QLabel* Dato(QWidget* padre, QHBoxLayout* fila, const char* nombre) {
  auto* etiqueta = plataforma::Nombrado(new QLabel(padre), nombre);
  etiqueta->setProperty(kPropiedadTextoDatos, true);
  fila->addWidget(etiqueta);
  return etiqueta;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Creation

TMarcoSoluc::TMarcoSoluc(QWidget* owner) : QWidget(owner) {
  setObjectName(Nombre("MarcoSoluc"));
  setWindowTitle(DeCp1252("Soluciones"));
  TextoClave.clear();
  RellenandoInformes = 0;
  // The widgets must exist before the following calls: FormCreate, for one, sizes the grids,
  // selects a tab and fills the header labels.
  CrearComponentes();
  ConectarComentarios();
  CompletarNavegadores();
  EnlazarInformes(this);
  FormCreate();
  // Activation is derived from keyboard focus entering or leaving the frame's children. When the
  // whole application loses focus, ahora is null and the frame is deactivated; when focus comes
  // back, antes is null and it is activated again. Moves between two children change nothing.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
    const bool dentro = ahora && isAncestorOf(ahora);
    const bool estaba = antes && isAncestorOf(antes);
    if (dentro && !estaba && !activo_) {
      // Set before the call because FormActivate itself moves the focus, through
      // PageControlChange. The focusChanged signal that follows then finds the flag already true
      // and does not activate a second time.
      activo_ = true;
      FormActivate();
    } else if (estaba && !dentro && activo_) {
      activo_ = false;
      FormDeactivate();
    }
  });
}

TMarcoSoluc::~TMarcoSoluc() {
  // The window closes and its children go after this destructor; the focus leaving them
  // must not reach the frame's handlers then.
  disconnect(qApp, nullptr, this, nullptr);
  FormDestroy();
  // Called while the members still exist, but after FormDestroy has closed the tables and unbound
  // the navigators. A receiver should use the pointer to forget the frame, not to query its data.
  if (ServiciosMarco.Destruido) ServiciosMarco.Destruido(this);
}

// Read from a dynamic property, so a frame on which nobody set "Tag" answers 0.
int TMarcoSoluc::Tag() const { return property("Tag").toInt(); }

// The order matters in two places: the menus are filled before the grids, which copy their action
// lists at creation, and the tab signals are connected at the very end.
void TMarcoSoluc::CrearComponentes() {
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  PageControl = plataforma::Nombrado(new QTabWidget(this), "PageControl");
  capa->addWidget(PageControl);

  TabProfe = Pagina(PageControl, "TabProfe", "Prof.");
  TabGrupo = Pagina(PageControl, "TabGrupo", "Grupo");
  TabAula = Pagina(PageControl, "TabAula", "Aula");
  TabProfes = Pagina(PageControl, "TabProfes", "Profes.");
  TabGrupos = Pagina(PageControl, "TabGrupos", "Grupos");
  TabAulas = Pagina(PageControl, "TabAulas", "Aulas");
  TabSinColocar = Pagina(PageControl, "TabSinColocar", "Sin colocar");
  TabColocadas = Pagina(PageControl, "TabColocadas", "Colocadas");
  TabOtros = Pagina(PageControl, "TabOtros", "Otros informes");
  TabComent = Pagina(PageControl, "TabComent", "Comentarios");

  // The header of a single view: the entity's code and name, and its navigator.
  auto cabecera = [this](QWidget* pagina, plataforma::NavegadorDatos*& navegador, const char* nombre,
                         TwwTable& tabla, std::initializer_list<std::pair<QLabel**, const char*>> datos) {
    auto* fila = new QHBoxLayout;
    // Each pair carries the address of a member pointer, so the loop both creates the label and
    // stores it in the frame for MostrarCabeceras.
    for (auto [etiqueta, n] : datos) *etiqueta = Dato(pagina, fila, n);
    fila->addStretch(1);
    navegador = plataforma::Nombrado(new plataforma::NavegadorDatos(pagina), nombre);
    navegador->Mostrar({plataforma::BotonNavegador::Primero, plataforma::BotonNavegador::Anterior,
                        plataforma::BotonNavegador::Siguiente, plataforma::BotonNavegador::Ultimo});
    // The navigator moves the frame's own cursor, not the shared table of DataMod. Its moves reach
    // the view through the subscriptions made in FormCreate. The binding is a plain pointer to a
    // member, so FormDestroy has to release it.
    navegador->Vincular(&tabla);
    fila->addWidget(navegador);
    // The header goes in before the page's grid is created, which places it above the grid.
    static_cast<QVBoxLayout*>(pagina->layout())->addLayout(fila);
  };
  cabecera(TabProfe, wwDBNavigatorProf, "wwDBNavigatorProf", TablaProf,
           {{&DBTAbrevProf, "DBTAbrevProf"}, {&DBTProf, "DBTProf"}});
  cabecera(TabGrupo, wwDBNavigatorGrup, "wwDBNavigatorGrup", TablaGrup,
           {{&DBTAbrevGrup, "DBTAbrevGrup"}, {&DBTTurno, "DBTTurno"}, {&DBTNivel, "DBTNivel"},
            {&DBTCurso, "DBTCurso"}, {&DBTGrupo, "DBTGrupo"}});
  cabecera(TabAula, wwDBNavigatorAula, "wwDBNavigatorAula", TablaAula,
           {{&DBTAbrevAula, "DBTAbrevAula"}, {&DBTAula, "DBTAula"}});

  PopupMenuSol = plataforma::Nombrado(new QMenu(this), "PopupMenuSol");
  MCopiar = Item(PopupMenuSol, "MCopiar", "C&opiar", Ctrl(Qt::Key_C));
  MQuitar = Item(PopupMenuSol, "MQuitar", "&Cortar (Quitar)", Ctrl(Qt::Key_X));
  MPoner = Item(PopupMenuSol, "MPoner", "&Pegar (Poner)", Ctrl(Qt::Key_V));
  MEditar = Item(PopupMenuSol, "MEditar", "&Editar", Ctrl(Qt::Key_E));
  MFijar = Item(PopupMenuSol, "MFijar", "&Fijar", Ctrl(Qt::Key_F));
  MFijarTodo = Item(PopupMenuSol, "MFijarTodo", "Fijar &todo", Ctrl(Qt::Key_T));
  MFijarHorario = Item(PopupMenuSol, "MFijarHorario", "Fijar &horario", Ctrl(Qt::Key_H));
  MMarcar = Item(PopupMenuSol, "MMarcar", "&Marcar", Ctrl(Qt::Key_M));
  MMarcarTodo = Item(PopupMenuSol, "MMarcarTodo", "Marcar t&odo", Ctrl(Qt::Key_O));
  MPermutar = Item(PopupMenuSol, "MPermutar", "Perm&utar", Ctrl(Qt::Key_U));
  MIntercambiar = Item(PopupMenuSol, "MIntercambiar", "&Intercambiar", Ctrl(Qt::Key_I));
  MConfigurarcelda = Item(PopupMenuSol, "MConfigurarcelda", "Conf. &celda", Ctrl(Qt::Key_D));
  MMoverGenerar = Item(PopupMenuSol, "MMoverGenerar", "Mover (&Generar)", Ctrl(Qt::Key_G));
  MAsistenteMoverGenerar2 = Item(PopupMenuSol, "MAsistenteMoverGenerar2", "&Asistente (Generar)", Ctrl(Qt::Key_A));
  PopupMenuSinColocar = plataforma::Nombrado(new QMenu(this), "PopupMenuSinColocar");
  MCopiar1 = Item(PopupMenuSinColocar, "MCopiar1", "&Copiar", Ctrl(Qt::Key_C));
  MEditar2 = Item(PopupMenuSinColocar, "MEditar2", "&Editar", Ctrl(Qt::Key_E));
  MPonerGenerar = Item(PopupMenuSinColocar, "MPonerGenerar", "&Poner (Generar)", Ctrl(Qt::Key_G));
  MAsistentePonerGenerar = Item(PopupMenuSinColocar, "MAsistentePonerGenerar", "&Asistente (Generar)", Ctrl(Qt::Key_A));
  PopupMenuOtrosInformes = plataforma::Nombrado(new QMenu(this), "PopupMenuOtrosInformes");
  MCopiar2 = Item(PopupMenuOtrosInformes, "MCopiar2", "&Copiar");
  MEditar1 = Item(PopupMenuOtrosInformes, "MEditar1", "&Editar");
  MMoverGenerar1 = Item(PopupMenuOtrosInformes, "MMoverGenerar1", "&Mover (Generar)");
  MAsistenteMoverGenerar = Item(PopupMenuOtrosInformes, "MAsistenteMoverGenerar", "&Asistente (Generar)", Ctrl(Qt::Key_A));

  // Adapts handlers without parameters to triggered. The assistant items are connected separately
  // below because their handlers need to know which action was used.
  auto al = [this](QAction* a, void (TMarcoSoluc::*manejador)()) {
    connect(a, &QAction::triggered, this, [this, manejador] { (this->*manejador)(); });
  };
  al(MCopiar, &TMarcoSoluc::MCopiarClick);
  al(MQuitar, &TMarcoSoluc::MQuitarClick);
  al(MPoner, &TMarcoSoluc::MPonerClick);
  al(MEditar, &TMarcoSoluc::MEditarClick);
  al(MFijar, &TMarcoSoluc::MFijarClick);
  al(MFijarTodo, &TMarcoSoluc::MFijarTodoClick);
  al(MFijarHorario, &TMarcoSoluc::MFijarHorarioClick);
  al(MMarcar, &TMarcoSoluc::MMarcarClick);
  al(MMarcarTodo, &TMarcoSoluc::MMarcarTodoClick);
  al(MPermutar, &TMarcoSoluc::MPermutarClick);
  al(MIntercambiar, &TMarcoSoluc::MIntercambiarClick);
  al(MConfigurarcelda, &TMarcoSoluc::MConfCeldaClick);
  al(MMoverGenerar, &TMarcoSoluc::MMoverGenerarClick);
  // The report menus reuse the handlers of the timetable menu for copying and moving, and share
  // MEditar2Click between them, so a change in one of those handlers affects several menus.
  al(MCopiar1, &TMarcoSoluc::MCopiarClick);
  al(MEditar2, &TMarcoSoluc::MEditar2Click);
  al(MPonerGenerar, &TMarcoSoluc::MPonerGenerarClick);
  al(MCopiar2, &TMarcoSoluc::MCopiarClick);
  al(MEditar1, &TMarcoSoluc::MEditar2Click);
  al(MMoverGenerar1, &TMarcoSoluc::MMoverGenerarClick);
  connect(MAsistenteMoverGenerar2, &QAction::triggered, this, [this] { MAsistenteMoverGenerarClick(MAsistenteMoverGenerar2); });
  connect(MAsistenteMoverGenerar, &QAction::triggered, this, [this] { MAsistenteMoverGenerarClick(MAsistenteMoverGenerar); });
  connect(MAsistentePonerGenerar, &QAction::triggered, this, [this] { MAsistentePonerGenerarClick(MAsistentePonerGenerar); });

  // The six timetable grids.
  auto rejilla = [this](QWidget* pagina, const char* nombre) {
    auto* g = plataforma::Nombrado(new TDrawGrid(pagina), nombre);
    pagina->layout()->addWidget(g);
    // The callbacks capture the grid because the handlers are shared by the six of them and
    // compare it with RejillaVista to ignore a grid that is not the current one.
    g->OnDrawCell = [this, g](QPainter& lienzo, int c, int r, const QRect& rect) { DrawGridDrawCell(g, lienzo, c, r, rect); };
    g->OnMouseDown = [this, g](QMouseEvent* e) { DrawGridMouseDown(g, e); };
    g->OnMouseUp = [this, g](QMouseEvent* e) { DrawGridMouseUp(g, e); };
    g->OnKeyDown = [this, g](int tecla, int& fila) { DrawGridKeyDown(g, tecla, fila); };
    g->OnKeyUp = [this, g](int tecla) { DrawGridKeyUp(g, tecla); };
    g->OnDblClick = [this, g] { DrawGridDblClick(g); };
    // The items are enabled or disabled just before the menu opens. The point is handed to popup
    // unchanged, so it has to arrive in global coordinates, unlike the one the report grids
    // receive.
    g->OnContextMenu = [this](const QPoint& p) {
      PopupMenuSolPopup();
      PopupMenuSol->popup(p);
    };
    // Without this the menu would still work, but its shortcuts would do nothing while the grid
    // has the focus.
    g->addActions(PopupMenuSol->actions());
    return g;
  };
  DrawGridProf = rejilla(TabProfe, "DrawGridProf");
  DrawGridGrup = rejilla(TabGrupo, "DrawGridGrup");
  DrawGridAula = rejilla(TabAula, "DrawGridAula");
  DrawGridProfes = rejilla(TabProfes, "DrawGridProfes");
  DrawGridGrupos = rejilla(TabGrupos, "DrawGridGrupos");
  DrawGridAulas = rejilla(TabAulas, "DrawGridAulas");

  // The report grids; the session-list reports fill them.
  auto informe = [this](QWidget* pagina, const char* nombre, QMenu* menu, void (TMarcoSoluc::*alAbrir)()) {
    auto* g = plataforma::Nombrado(new plataforma::RejillaDatos(pagina), nombre);
    pagina->layout()->addWidget(g);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this, [this, g, menu, alAbrir](const QPoint& p) {
      (this->*alAbrir)();
      // A scroll area reports this point relative to its viewport, not to the widget. Mapping from
      // the grid itself would shift the menu by the size of the headers.
      menu->popup(g->viewport()->mapToGlobal(p));
    });
    g->addActions(menu->actions());
    connect(g, &QAbstractItemView::doubleClicked, this, [this] { MEditar2Click(); });
    return g;
  };
  DBGridSinColocar = informe(TabSinColocar, "DBGridSinColocar", PopupMenuSinColocar, &TMarcoSoluc::PopupMenuSinColocarPopup);
  DBGridColocadas = informe(TabColocadas, "DBGridColocadas", PopupMenuOtrosInformes, &TMarcoSoluc::PopupMenuOtrosInformesPopup);

  auto* capaOtros = TabOtros->layout();
  PageControlOtros = plataforma::Nombrado(new QTabWidget(TabOtros), "PageControlOtros");
  capaOtros->addWidget(PageControlOtros);
  TabFijas = Pagina(PageControlOtros, "TabFijas", "Fijas");
  TabMarcadas = Pagina(PageControlOtros, "TabMarcadas", "Marcadas");
  TabLibres = Pagina(PageControlOtros, "TabLibres", "Reasignadas");
  TabNoProhib = Pagina(PageControlOtros, "TabNoProhib", "No cumplen prohib.");
  TabNoPrefer = Pagina(PageControlOtros, "TabNoPrefer", "No cumplen prefer.");
  TabNoAlter = Pagina(PageControlOtros, "TabNoAlter", "No cumplen alter.");
  TabInfHorProf = Pagina(PageControlOtros, "TabInfHorProf", "Info. prof");
  TabProfDisp = Pagina(PageControlOtros, "TabProfDisp", "Prof. disp");
  auto otros = [&](QWidget* pagina, const char* nombre) {
    return informe(pagina, nombre, PopupMenuOtrosInformes, &TMarcoSoluc::PopupMenuOtrosInformesPopup);
  };
  DBGridFijas = otros(TabFijas, "DBGridFijas");
  DBGridMarcadas = otros(TabMarcadas, "DBGridMarcadas");
  DBGridReasig = otros(TabLibres, "DBGridReasig");
  DBGridNoProhib = otros(TabNoProhib, "DBGridNoProhib");
  DBGridNoPref = otros(TabNoPrefer, "DBGridNoPref");
  DBGridNoAlter = otros(TabNoAlter, "DBGridNoAlter");
  DBGridInfoProf = otros(TabInfHorProf, "DBGridInfoProf");
  DBGridProfDisp = otros(TabProfDisp, "DBGridProfDisp");

  auto* capaComent = static_cast<QVBoxLayout*>(TabComent->layout());
  capaComent->addWidget(plataforma::Componente<QLabel>(TabComent, "LComent", "Comentarios privados a toda la solución"));
  MemoComent = plataforma::Nombrado(new QPlainTextEdit(TabComent), "MemoComent");
  capaComent->addWidget(MemoComent, 2);
  capaComent->addWidget(plataforma::Componente<QLabel>(
      TabComent, "LComentIndiv", "Comentarios individuales a un horario (pueden aparecer al imprimir)"));
  MemoComentIndiv = plataforma::Nombrado(new QPlainTextEdit(TabComent), "MemoComentIndiv");
  capaComent->addWidget(MemoComentIndiv, 1);
  auto* aplicar = new QHBoxLayout;
  aplicar->addWidget(plataforma::Componente<QLabel>(TabComent, "LAplicar", "Aplicar a:"));
  EdAplicar = plataforma::Nombrado(new QLineEdit(TabComent), "EdAplicar");
  aplicar->addWidget(EdAplicar, 1);
  capaComent->addLayout(aplicar);
  // The lengths the comment records hold.
  auto limitar = [](QPlainTextEdit* memo, int maximo) {
    // The limit is applied after each change. With a limit of 300, a text that grows to 310
    // characters by pasting in the middle loses its last 10, not the pasted ones.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maximo] {
      const QString texto = memo->toPlainText();
      if (texto.size() <= maximo) return;
      // setPlainText would emit textChanged again from inside its own handler. The blocker also
      // keeps other listeners of the memo from hearing about this cut.
      const QSignalBlocker bloqueo(memo);
      memo->setPlainText(texto.left(maximo));
      // setPlainText leaves the cursor at the start, which would make further typing go in front
      // of the text.
      memo->moveCursor(QTextCursor::End);
    });
  };
  limitar(MemoComent, 1190);
  limitar(MemoComentIndiv, 300);

  // Connected last because a QTabWidget emits currentChanged when its first page is added.
  // PageControlChange would then run with grids and labels that do not exist yet.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
  connect(PageControlOtros, &QTabWidget::currentChanged, this, [this] { PageControlOtrosChange(); });
}

void TMarcoSoluc::FormCreate() {
  RejillaVista = nullptr;
  // The frame's own cursors on the entity tables, and the lists it shares.
  for (auto [propia, comun] : {std::pair{&TablaProf, DataMod ? &DataMod->TablaProf : nullptr},
                               std::pair{&TablaGrup, DataMod ? &DataMod->TablaGrup : nullptr},
                               std::pair{&TablaAula, DataMod ? &DataMod->TablaAula : nullptr}}) {
    // Without DataMod there is nothing to copy the names from, and the frame's table stays closed.
    // The rest of the code therefore tests Active before using these cursors.
    if (!comun) continue;
    propia->DatabaseName = comun->DatabaseName;
    propia->TableName = comun->TableName;
    try {
      propia->Open();
    } catch (const std::exception&) {
      // No working tables yet: the views show the model without a table to follow.
    }
  }
  if (DataMod) {
    for (TwwTable* t : {&DataMod->TablaProfList, &DataMod->TablaGrupList, &DataMod->TablaAulaList,
                        &DataMod->TablaTextosCelda}) {
      try {
        // These lists are shared, so another user may have opened them already. One that fails to
        // open is left closed without stopping the others.
        if (!t->Active()) t->Open();
      } catch (const std::exception&) {
      }
    }
  }
  // Subscribed after Open, so opening the tables does not run the handlers on a half-prepared
  // frame. The returned identifier is kept for FormDestroy, where a negative value means there is
  // no subscription.
  suscripciones_[0] = TablaProf.Subscribe([this](plataforma::Aviso a) {
    if (a != plataforma::Aviso::Estado) DataSourceProfDataChange();
  });
  suscripciones_[1] = TablaGrup.Subscribe([this](plataforma::Aviso a) {
    if (a != plataforma::Aviso::Estado) DataSourceGrupDataChange();
  });
  suscripciones_[2] = TablaAula.Subscribe([this](plataforma::Aviso a) {
    if (a != plataforma::Aviso::Estado) DataSourceAulaDataChange();
  });

  // Each call overwrites AltoTexto and the view's dimensions in Estado. DrawGridProf goes last so
  // that what remains belongs to the view opened just below. The grids for all entities are sized
  // when their tab is shown.
  DimensionarRejilla(this, DrawGridGrup, 0);
  DimensionarRejilla(this, DrawGridAula, 4);
  DimensionarRejilla(this, DrawGridProf, 2);

  {
    // Keeps PageControlChange from running here, since it would move the focus and change the main
    // window's buttons before the frame has been activated.
    const QSignalBlocker bloqueo(PageControl);
    PageControl->setCurrentWidget(TabProfe);
  }
  Estado.Vista = kVistaProfesor;
  Estado.ConfCeldaVista = ConfDeVista(kVistaProfesor);
  RejillaVista = DrawGridProf;
  if (TablaProf.Active()) TablaProf.First();
  // Called explicitly so that the headers and Estado are filled even when the table could not be
  // opened. It needs the tab and Estado.Vista already set, because SeguirTabla decides by them
  // whether to follow the table.
  DataSourceProfDataChange();

  for (TPermutacion& p : ListaPermutacion) p = TPermutacion{};
  // -1 means no session, here and in the calls to DescribirSesion.
  SesionPegar = SesionActual = SesionEditada = -1;
  DescribirSesion(-1);

  AplicarFuenteGeneral();
  if (ServiciosMarco.Traducir) ServiciosMarco.Traducir(this);
  ColumnasInformes(this);
}

void TMarcoSoluc::AplicarFuenteGeneral() {
  const QFont fuente = ComoQFont(FuenteGeneral);
  // DBGridInfoProf and DBGridProfDisp are not in the list and keep the font they have. The header
  // is set apart from the grid because it is a widget of its own.
  for (plataforma::RejillaDatos* g : {DBGridSinColocar, DBGridColocadas, DBGridReasig, DBGridMarcadas, DBGridFijas,
                                      DBGridNoAlter, DBGridNoProhib, DBGridNoPref}) {
    g->setFont(fuente);
    g->horizontalHeader()->setFont(fuente);
  }
}

void TMarcoSoluc::FormDestroy() {
  // The navigators are children, destroyed after the tables they are bound to.
  for (plataforma::NavegadorDatos* n : {wwDBNavigatorProf, wwDBNavigatorGrup, wwDBNavigatorAula}) n->Vincular(nullptr);
  for (int k = 0; k < 3; ++k) {
    TwwTable& t = k == 0 ? TablaProf : k == 1 ? TablaGrup : TablaAula;
    // Unsubscribing comes before Close, so that a notice raised by closing cannot start
    // SeguirTabla on a frame being destroyed. Resetting the identifier makes a repeated call
    // harmless.
    if (suscripciones_[k] >= 0) t.Unsubscribe(suscripciones_[k]);
    suscripciones_[k] = -1;
    t.Close();
  }
  if (DataMod) DataMod->TablaTextosCelda.Close();
}

// ---------------------------------------------------------------------------------------
// Activation and closing

namespace {

// Looks the object up by type and object name anywhere below the main window. It gives null when
// there is no main window or no such object, which lets the callers skip items that are absent.
template <typename T>
T* DelPrincipal(const char* nombre) {
  return ServiciosMarco.principal ? ServiciosMarco.principal->findChild<T*>(Nombre(nombre)) : nullptr;
}

void Mostrar(const char* nombre, bool visible) {
  if (auto* w = DelPrincipal<QWidget>(nombre)) w->setVisible(visible);
}

void Habilitar(const char* nombre) {
  if (auto* a = DelPrincipal<QAction>(nombre)) a->setEnabled(true);
  else if (auto* m = DelPrincipal<QMenu>(nombre)) m->menuAction()->setEnabled(true);
}

}  // namespace

void TMarcoSoluc::FormActivate() {
  // The rebuild happens only while SesionesActualizadas is 0, so coming back to the frame does not
  // repeat it once that value has changed.
  if (ReorganizacionAutomatica && SesionesActualizadas == 0) {
    // The rebuild is the program's own: a file just opened is not made modified by it.
    const std::function<void()> reorganizar = [] { Regenerar(); };
    if (ServiciosMarco.SinContarComoCambio) ServiciosMarco.SinContarComoCambio(reorganizar);
    else reorganizar();
  }
  if (ServiciosMarco.Activado) ServiciosMarco.Activado(this);
  Mostrar("PanelSBGuardar", true);
  // The other frame's panel goes first: the two never share the bar, not even for a moment.
  Mostrar("PanelSBDatos", false);
  Mostrar("PanelSBSoluc", true);
  Mostrar("MenuInicio", false);
  Mostrar("MenuDatos", true);
  // "Editar" stays in the menu bar, disabled with the data frame's panel (the main window's).
  for (const char* item : {"MMover", "MPonerNoColocadas", "MPonerEditada", "MMoverNoCondic", "MMoverMarcadas",
                           "MMoverEditada", "MReorganizarSistema", "MPonerActual"})
    Habilitar(item);
  if (ServiciosMarco.OcultarBuscar) ServiciosMarco.OcultarBuscar();
  EstadoArrastre = 0;
  // The bars belong to the main window and may show the state left by another frame, so the
  // current page is applied again in full. This call also moves the focus into the frame.
  PageControlChange();
  DescribirSesion(SesionEditada);
}

void TMarcoSoluc::FormDeactivate() {
  update();
  if (ServiciosMarco.ActualizarTitulo) ServiciosMarco.ActualizarTitulo();
  if (ServiciosMarco.SalirDatos) ServiciosMarco.SalirDatos();
}

void TMarcoSoluc::closeEvent(QCloseEvent* evento) {
  // The comments are saved first, while the editors and the rest of the frame are still intact.
  GuardarComentarios();
  evento->accept();
  if (ServiciosMarco.Cerrado) ServiciosMarco.Cerrado(this);
  DescribirSesion(-1);
  // The object cannot be deleted inside its own event handler. Destruction waits for the event
  // loop, so Cerrado is called now and Destruido later, from the destructor.
  deleteLater();
}

// ---------------------------------------------------------------------------------------
// Views

TDrawGrid* TMarcoSoluc::RejillaDe(int vista) const {
  // Indexed by the view number: entry 0 is no view, then teacher, group, room and their three
  // versions for all entities. Renumbering the kVista constants requires reordering this array and
  // the one in PestanaDe. VistaDeHorario guards the index.
  TDrawGrid* const rejillas[] = {nullptr, DrawGridProf, DrawGridGrup, DrawGridAula,
                                 DrawGridProfes, DrawGridGrupos, DrawGridAulas};
  return VistaDeHorario(vista) ? rejillas[vista] : nullptr;
}

QWidget* TMarcoSoluc::PestanaDe(int vista) const {
  QWidget* const pestanas[] = {nullptr, TabProfe, TabGrupo, TabAula, TabProfes, TabGrupos, TabAulas};
  return VistaDeHorario(vista) ? pestanas[vista] : nullptr;
}

// The answer comes from the open tab, not from Estado.Vista. On a report or comments page it is
// kVistaNinguna, while Estado.Vista still remembers the last timetable shown.
int TMarcoSoluc::VistaActiva() const {
  for (int v = kVistaProfesor; v <= kVistaAulas; ++v)
    if (PageControl->currentWidget() == PestanaDe(v)) return v;
  return kVistaNinguna;
}

void TMarcoSoluc::PageControlChange() {
  PageControl->setFocus();
  if (ServiciosMarco.OcultarBuscar) ServiciosMarco.OcultarBuscar();
  if (ServiciosMarco.ActualizarTitulo) ServiciosMarco.ActualizarTitulo();

  const int vista = VistaActiva();
  if (vista != kVistaNinguna) {
    // Kind 2 is teachers, 1 is groups and anything else is taken as rooms, the same codes the
    // DataSource handlers pass to SeguirTabla.
    TwwTable& tabla = TipoFichas(FichasDeVista(vista)) == 2 ? TablaProf : TipoFichas(FichasDeVista(vista)) == 1 ? TablaGrup : TablaAula;
    if (VistaDeTodos(vista)) ConstruirOrdenEntidades(tabla, TipoFichas(FichasDeVista(vista)));
    // This has to precede DimensionarRejilla, which receives the cell configuration from Estado
    // and reads Estado.Vista to choose the width of the first column.
    FijarVista(Estado, vista);
    RejillaVista = RejillaDe(vista);
    DimensionarRejilla(this, RejillaVista, Estado.ConfCeldaVista);
    if (VistaDeTodos(vista)) {
      RejillaVista->setFocus();
    } else {
      // Refresh picks up rows changed elsewhere. SeguirTabla is then called directly, so the view
      // is also brought up to date when the table is closed.
      if (tabla.Active()) tabla.Refresh();
      SeguirTabla(tabla, TipoFichas(FichasDeVista(vista)));
    }
  }
  // The two -1 values pass neither a session nor a free text, so the panel does not keep
  // describing a cell of the previous page.
  ActualizarPanelInfo(this, -1, -1);

  const bool horario = vista != kVistaNinguna;
  for (const char* boton : {"SpeedButtonQuitar", "SpeedButtonPoner", "SpeedButtonFijar", "SpeedButtonfijartodo",
                            "SpeedButtonFijarhorario", "SpeedButtonMarcar", "SpeedButtonMarcartodo",
                            "SpeedButtonPermutar", "SpeedButtonIntercambiar", "SpeedButtonConfCelda",
                            "SpeedButtonCopiaClip"})
    Mostrar(boton, horario);
  QWidget* pagina = PageControl->currentWidget();
  QWidget* otra = PageControlOtros->currentWidget();
  // On these pages editing and copying a session are not offered. On the other reports both
  // buttons stay visible even though the timetable buttons above are hidden.
  const bool sinSesiones = pagina == TabComent || (pagina == TabOtros && (otra == TabInfHorProf || otra == TabProfDisp));
  Mostrar("SpeedButtonEditar", !sinSesiones);
  Mostrar("SpeedButtonCopiar", !sinSesiones);
  // Printing depends only on the comments page, and the button and the menu action are switched
  // together so that they agree.
  const bool imprimir = pagina != TabComent;
  if (auto* b = DelPrincipal<QWidget>("SpeedButton9")) b->setEnabled(imprimir);
  if (auto* a = DelPrincipal<QAction>("MImprimir")) a->setEnabled(imprimir);
}

void TMarcoSoluc::PageControlOtrosChange() {
  // Changing report hides the auxiliary windows, which may refer to something picked in the
  // previous one. Those that do not exist are passed over.
  if (ServiciosMarco.InfoSesion)
    if (QWidget* info = ServiciosMarco.InfoSesion()) info->hide();
  for (const char* ventana : {"FormDistriConex", "FormColorNomAsg", "FormPref"})
    if (auto* w = DelPrincipal<QWidget>(ventana)) w->hide();
}

void DimensionarRejilla(TMarcoSoluc* marco, TDrawGrid* rejilla, int conf) {
  // conf indexes ConfCeldas and FuentesConfCeldas, so a value outside 0 to kVistasConf - 1 is
  // rejected before either is read.
  if (!marco || !rejilla || conf < 0 || conf >= kVistasConf) return;
  const TConfCelda& cc = ConfCeldas[conf];
  const QFont fuente = ComoQFont(FuentesConfCeldas[conf].Extra[0]);
  rejilla->setFont(fuente);
  // Must run before the two calls below, which take the column and row counts from Estado.
  DimensionarVista(marco->Estado, conf);
  rejilla->SetColCount(marco->Estado.NumColumnasVista);
  rejilla->SetRowCount(marco->Estado.NumFilasVista);
  const int ancho = cc.AnchoCelda + 20;
  // A configured width of 80 gives columns of 100. Only a configured -20 makes the sum 0, and that
  // falls back to 100.
  rejilla->SetDefaultColWidth(ancho == 0 ? 100 : ancho);
  rejilla->SetColWidth(0, 50);
  const int puntos = FuentesConfCeldas[conf].Extra[0].tamano;
  // Converts points to pixels and accepts the size with either sign: 9 or -9 at 96 dots per inch
  // gives 9 * 96 / 72 = 12. The division is whole, so 10 points give 13.
  marco->AltoTexto = (puntos < 0 ? -puntos : puntos) * rejilla->logicalDpiY() / 72;
  // With half hours each row holds two halves and is twice as high: cells of 14 with 3 lines take
  // 42, or 84 with half hours.
  rejilla->SetDefaultRowHeight(cc.AltoCelda * cc.NumLineas * (UsarMediasHoras ? 2 : 1));
  // The header row is as high as the day names are drawn in its font, descenders included:
  // the font's size alone leaves their lower part out of the row.
  rejilla->SetRowHeight(0, std::max(marco->AltoTexto, rejilla->fontMetrics().height()));
  // Width of the first column when all entities are shown: with a text height of 12, 180 for
  // teachers and 48 for groups or rooms. A single view replaces it below with the width of its
  // hour labels.
  int primera;
  switch (TipoFichas(FichasDeVista(marco->Estado.Vista))) {
    case 2: primera = 15 * marco->AltoTexto; break;
    default: primera = 4 * marco->AltoTexto; break;
  }
  if (!VistaDeTodos(marco->Estado.Vista)) {
    const QFontMetrics medida(fuente);
    int mayor = 10;
    // The labels are stored per half hour, so hour h is at position 2 * h. The second condition
    // stops the loop at the end of the array if NumHoras is larger than it covers.
    for (int h = 0; h < NumHoras && 2 * h < kEtiquetasHoras; ++h) {
      const TEtiquetaHora& e = EtiquetasHoras[2 * h];
      // A label may fill its whole array without a final zero, so its length is bounded by the
      // size of the field. With a widest label of 43 pixels the column becomes 53, and it is never
      // below 20.
      mayor = std::max(mayor, medida.horizontalAdvance(DeCp1252(std::string(e.Etiqueta, strnlen(e.Etiqueta, sizeof e.Etiqueta)))));
    }
    primera = mayor + 10;
  }
  rejilla->SetColWidth(0, primera);
}

// ---------------------------------------------------------------------------------------
// Painting and selection

void TMarcoSoluc::DrawGridDrawCell(TDrawGrid* rejilla, QPainter& lienzo, int c, int r, const QRect& rect) {
  // Estado describes one view at a time, so painting another grid would draw this view's contents
  // in it.
  if (rejilla != RejillaVista) return;
  TLienzoCelda ordenes;
  // PintarCelda only records the drawing orders and DibujarLienzo then carries them out. QRect's
  // right and bottom are the last pixels inside, so 1 is added to pass outer edges: a cell from 50
  // with width 100 has right() 149 and is passed as 150.
  PintarCelda(Estado, ordenes, c, r, {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
  DibujarLienzo(lienzo, ordenes, FuentesDeConf(Estado.ConfCeldaVista));
}

bool SeleccionarCeldaRaton(TMarcoSoluc* marco, TDrawGrid* rejilla, int conf, int x, int y) {
  int c, r;
  if (!marco || !rejilla || conf != marco->Estado.ConfCeldaVista || !rejilla->MouseToCell(x, y, c, r)) return false;
  // A click on a header has column or row 0. The rectangle is then taken from the first data cell,
  // so a click on the top header counts as the upper half.
  const QRect rect = rejilla->CellRect(c < 1 ? 1 : c, r < 1 ? 1 : r);
  // For a cell from 100 with height 40, bottom() is 139 and the middle is 120: a click at 120
  // selects half 0 and one at 121 selects half 1.
  const int mitad = y <= (rect.top() + rect.bottom() + 1) / 2 ? 0 : 1;
  return SeleccionarCelda(marco->Estado, c, r, mitad);
}

bool CeldaSeleccionada(TMarcoSoluc* marco, int& dia, int& franja, int& entidad) {
  // On this early return the output arguments are not written, so callers must check the result
  // before using them.
  if (!marco || marco->VistaActiva() == kVistaNinguna || !marco->RejillaVista) return false;
  return CeldaSeleccionadaEn(marco->Estado, marco->RejillaVista->Col(), marco->RejillaVista->Row(), dia, franja, entidad);
}

// With conSesion the selection is worked out from the grid's current cell, as the keyboard needs.
// The mouse passes false because SeleccionarCeldaRaton has just made the selection, including the
// half clicked.
void TMarcoSoluc::TomarSeleccion(TDrawGrid* rejilla, bool conSesion) {
  const TCeldaVista celda = PosicionCelda(Estado, std::max(rejilla->Col(), 1), std::max(rejilla->Row(), 1));
  if (conSesion) {
    TSeleccionCelda& sel = Estado.Seleccion();
    sel.DiaSeleccionado = celda.dia;
    // Slots count half hours: hour 3 starts at slot 6, and with the second half selected the
    // session is looked up at slot 7.
    sel.FranjaSeleccionada = 2 * celda.hora;
    sel.EntidadSeleccionada = celda.entidad;
    if (Estado.DeTodos() && celda.entidad >= 0) Estado.EntidadVista = celda.entidad;
    // A row past the last entity, or one whose record has no index, ends here. The day, slot and
    // entity are already stored, but the session, the summary and the panel are left as they were.
    if (celda.entidad >= CuentaFichas(Estado.FichasVista)) return;
    if (celda.entidad >= 0 && Estado.FichasVista[celda.entidad].Indice == kNinguno) return;
    sel.SesionSeleccionada = SesionEn(Estado.FichasVista, celda.entidad, celda.dia, sel.FranjaSeleccionada + sel.MitadSeleccionada);
  }
  // Comes after EntidadVista is updated, since the summary text is computed for that entity.
  ResumenHorario(this);
  const TSeleccionCelda& sel = Estado.Seleccion();
  const int texto = TextoLibreEn(sel.DiaSeleccionado, sel.FranjaSeleccionada + sel.MitadSeleccionada, Estado.FichasVista,
                                 sel.EntidadSeleccionada);
  TextoActual = texto;
  ActualizarPanelInfo(this, sel.SesionSeleccionada, texto);
}

void TMarcoSoluc::DrawGridKeyDown(TDrawGrid*, int tecla, int& fila) {
  if (!UsarMediasHoras || (tecla != Qt::Key_Up && tecla != Qt::Key_Down)) return;
  // fila is the row the grid will move to. MoverMitad may change only the selected half, which is
  // how the arrows step through half hours; without half hours the grid moves on its own.
  fila = MoverMitad(Estado, tecla == Qt::Key_Up, fila);
}

void TMarcoSoluc::DrawGridKeyUp(TDrawGrid* rejilla, int) {
  if (rejilla != RejillaVista) return;
  // Done on release because the grid has already moved its current cell by then.
  TomarSeleccion(rejilla, true);
  rejilla->viewport()->update();
}

void TMarcoSoluc::DrawGridMouseDown(TDrawGrid* rejilla, QMouseEvent* evento) {
  // -1 is left by a double click. The next press only clears it, so it neither changes the
  // selection nor begins a drag.
  if (EstadoArrastre == -1) {
    EstadoArrastre = 0;
    return;
  }
  if (rejilla != RejillaVista || evento->button() != Qt::LeftButton) return;
  const QPoint p = evento->position().toPoint();
  if (!SeleccionarCeldaRaton(this, rejilla, Estado.ConfCeldaVista, p.x(), p.y())) {
    EstadoArrastre = 0;
    return;
  }
  TomarSeleccion(rejilla, false);
  rejilla->viewport()->update();
  // Dragging starts only after the selection has been taken, and only for a left press on a valid
  // cell.
  EmpezarArrastreMarco();
}

void TMarcoSoluc::DrawGridDblClick(TDrawGrid*) {
  MEditarClick();
  unsetCursor();
  // Set once MEditarClick has returned. FormActivate resets it to 0, so the mark does not outlive
  // a new activation of the frame.
  EstadoArrastre = -1;
}

// ---------------------------------------------------------------------------------------
// Following the entity tables

void TMarcoSoluc::SeguirTabla(TwwTable& tabla, int tipo) {
  // Any notice raised while EntidadDeFila runs comes back here through the subscriptions. The flag
  // drops it and so prevents recursion; it is released before Estado is touched.
  if (siguiendo_) return;
  siguiendo_ = true;
  const int entidad = EntidadDeFila(tabla, tipo);
  siguiendo_ = false;
  const int vista = tipo == 2 ? kVistaProfesor : tipo == 1 ? kVistaGrupo : kVistaAula;
  const int activa = VistaActiva();
  // The single view of the kind follows its table; the all-timetables views keep theirs.
  if (activa == vista || (activa == kVistaNinguna && Estado.Vista == vista) || Estado.Vista == kVistaNinguna) {
    Estado.FichasVista = FichasDeVista(vista);
    // An entity past the end of the list falls back to the first: with 12 records, 12 becomes 0.
    Estado.EntidadVista = entidad < CuentaFichas(Estado.FichasVista) ? entidad : 0;
  }
  MostrarCabeceras();
  ResumenHorario(this);
}

void TMarcoSoluc::DataSourceProfDataChange() { SeguirTabla(TablaProf, 2); }
void TMarcoSoluc::DataSourceGrupDataChange() { SeguirTabla(TablaGrup, 1); }
void TMarcoSoluc::DataSourceAulaDataChange() { SeguirTabla(TablaAula, 3); }

void TMarcoSoluc::MostrarCabeceras() {
  auto campo = [](TwwTable& t, const char* nombre) {
    // A closed or empty table, or a missing field, gives an empty text, so the labels do not keep
    // the data of an earlier row.
    if (!t.Active() || t.IsEmpty()) return QString();
    plataforma::Campo* c = t.FindField(nombre);
    return c ? DeCp1252(c->AsString()) : QString();
  };
  DBTAbrevProf->setText(campo(TablaProf, "ABREV"));
  DBTProf->setText(campo(TablaProf, "NOMBRE"));
  DBTAbrevGrup->setText(campo(TablaGrup, "ABREV"));
  DBTTurno->setText(campo(TablaGrup, "TURNO"));
  DBTNivel->setText(campo(TablaGrup, "NIVEL"));
  DBTCurso->setText(campo(TablaGrup, "CURSO"));
  DBTGrupo->setText(campo(TablaGrup, "GRUPO"));
  DBTAbrevAula->setText(campo(TablaAula, "ABREV"));
  DBTAula->setText(campo(TablaAula, "NOMBRE"));
}

// ---------------------------------------------------------------------------------------
// Popup menus and commands of this frame

void TMarcoSoluc::PopupMenuSolPopup() {
  const bool activos = HaySolucion && !HayErrores;
  // Copying and the assistant are not in the list, so they stay available without a solution or
  // with errors. The two report menus follow the same rule.
  for (QAction* a : {MQuitar, MPoner, MEditar, MFijar, MFijarTodo, MFijarHorario, MMarcar, MMarcarTodo, MPermutar,
                     MIntercambiar, MConfigurarcelda, MMoverGenerar})
    a->setEnabled(activos);
}

void TMarcoSoluc::PopupMenuSinColocarPopup() {
  const bool activos = HaySolucion && !HayErrores;
  for (QAction* a : {MEditar2, MPonerGenerar}) a->setEnabled(activos);
}

void TMarcoSoluc::PopupMenuOtrosInformesPopup() {
  const bool activos = HaySolucion && !HayErrores;
  for (QAction* a : {MEditar1, MMoverGenerar1}) a->setEnabled(activos);
}

void TMarcoSoluc::MConfCeldaClick() { ConfigurarCelda(this); }

void TMarcoSoluc::MAsistentePonerGenerarClick(QAction* Sender) {
  if (ServiciosMarco.AsistenteGenerar) ServiciosMarco.AsistenteGenerar(Sender);
}

void TMarcoSoluc::MAsistenteMoverGenerarClick(QAction* Sender) {
  if (ServiciosMarco.AsistenteGenerar) ServiciosMarco.AsistenteGenerar(Sender);
}

void ConfigurarCelda(TMarcoSoluc* marco) {
  if (!marco) return;
  if (ServiciosMarco.EditarConfCelda) ServiciosMarco.EditarConfCelda(marco, marco->Estado.ConfCeldaVista);
  // Sizes and fonts may have changed in the editor, so the grid is measured again. This is done
  // even if the configuration was left as it was.
  DimensionarRejilla(marco, marco->RejillaVista, marco->Estado.ConfCeldaVista);
}

// ---------------------------------------------------------------------------------------
// Summary

namespace {

// The frame the summary is about: the last floating frame in use that is active, else
// the docked one.
TMarcoSoluc* MarcoResumido(TMarcoSoluc* porDefecto) {
  if (!ServiciosMarco.Marco) return porDefecto;
  // Floating frames are numbered 1 to 9 and the docked one is 0. A number without a frame gives
  // null in the cast and is skipped; the final result may also be null, which ResumenHorario
  // checks.
  for (int i = 9; i >= 1; --i) {
    auto* marco = qobject_cast<TMarcoSoluc*>(ServiciosMarco.Marco(i));
    if (marco && marco->isActiveWindow()) return marco;
  }
  return qobject_cast<TMarcoSoluc*>(ServiciosMarco.Marco(0));
}

}  // namespace

// marco must not be null. The text is empty on a page without a timetable, and in a single view
// with no records, where EntidadVista would have nothing to point to.
std::string TextoResumen(TMarcoSoluc* marco) {
  const int vista = marco->VistaActiva();
  if (vista == kVistaNinguna) return {};
  const TEstadoVista& e = marco->Estado;
  if (!VistaDeTodos(vista) && CuentaFichas(e.FichasVista) < 1) return {};
  return TextoResumenHorario(e.FichasVista, e.EntidadVista, VistaDeTodos(vista));
}

void ResumenHorario(TMarcoSoluc* marco) {
  // The timetable may have changed under every frame (a generation, a move): each view is
  // painted again, not only the one summed up.
  for (int i = 0; ServiciosMarco.Marco && i < 10; ++i)
    if (auto* otro = qobject_cast<TMarcoSoluc*>(ServiciosMarco.Marco(i)); otro && otro->RejillaVista)
      otro->RejillaVista->viewport()->update();
  // From here on the frame may be another than the one passed, which is only used when the Marco
  // hook is unset. In that case the loop above did nothing, and the update below is the one that
  // repaints it.
  marco = MarcoResumido(marco);
  if (!marco || marco->VistaActiva() == kVistaNinguna) return;
  // These early returns leave the last text in labHoras instead of clearing it.
  if (!VistaDeTodos(marco->VistaActiva()) && CuentaFichas(marco->Estado.FichasVista) < 1) return;
  if (marco->RejillaVista) marco->RejillaVista->viewport()->update();
  const std::string texto = TextoResumen(marco);
  // The information window may not exist, or may lack the label; the views have been repainted all
  // the same.
  QWidget* info = ServiciosMarco.InfoSesion ? ServiciosMarco.InfoSesion() : nullptr;
  if (QLabel* horas = info ? info->findChild<QLabel*>(Nombre("labHoras")) : nullptr) horas->setText(DeCp1252(texto));
}
