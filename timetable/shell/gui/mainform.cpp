// The main window: its components, its creation, activation, closing and destruction, the
// autosave from the idle ticks and the small services the whole program calls.
#include "timetable/shell/gui/mainform.h"
#include "timetable/model/preparacion/errores.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/informe/gui/vista_previa.h"
#include "platform/gui/estado_qt.h"
#include "platform/ini.h"
#include "platform/rutas.h"
#include "platform/gui/capa_fluida.h"
#include "platform/gui/traduccion_qt.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/datos.h"
#include "timetable/data/globales.h"
#include "timetable/generation/gui/asistente_generar.h"
#include "timetable/generation/gui/generar.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/printing/gui/imprimir.h"
#include "timetable/printing/gui/selecasig.h"
#include "timetable/interchange/gui/importar.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/solution/gui/rejillas_informes.h"
#include "timetable/solution/gui/selecclip.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/servicios.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/tables/creartablas.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/tables/modulo.h"

using plataforma::ACp1252;
using plataforma::DeCp1252;

// The constructor sets this pointer on its first line, so code that runs while the window is still
// being built can already use it. The destructor clears it again, and so does the start-up error
// path in main.
TMainForm* MainForm = nullptr;

namespace {

// For captions, hints and titles, whose literals may hold accented letters and so go through
// DeCp1252. Object names go through Nombre instead.
QString T(const char* texto) { return DeCp1252(texto); }

// Calls avisar whenever the watched widget is shown or hidden.
class AlMostrarOcultar : public QObject {
 public:
  // The filter is a child of the widget it watches, so it is destroyed together with it and nobody
  // else has to delete it. Whatever avisar captures must live as long as that widget.
  AlMostrarOcultar(QWidget* vigilado, std::function<void()> avisar) : QObject(vigilado), avisar_(std::move(avisar)) {
    vigilado->installEventFilter(this);
  }
  // ShowToParent and HideToParent report a change in the widget's own shown or hidden state, even
  // while the window around it is not on screen yet. Plain Show and Hide events would miss those
  // changes. Returning false lets the event go on to the widget.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) avisar_();
    return false;
  }

 private:
  std::function<void()> avisar_;
};
// Object names are the keys that Item, Boton and findChild search by, so a name given here must
// match, letter for letter, the one used in a lookup.
QString Nombre(const char* nombre) { return QString::fromLatin1(nombre); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Creation

TMainForm::TMainForm(QWidget* owner) : QMainWindow(owner) {
  // Set before anything else, because the calls below, from ConectarServicios to FormCreate, may
  // reach the window through the global before the constructor has finished.
  MainForm = this;
  ConectarServicios(this);
  setObjectName(Nombre("MainForm"));
  setWindowTitle(T("Temporix"));
  plataforma::FijarContextoAyuda(this, 1000);
  CrearComponentes();
  // The window has not been shown yet, so without this size FormCreate would record Qt's default
  // width and height in MedidasVentana. Maximizing takes effect when main shows the window.
  if (const QScreen* pantalla = QGuiApplication::primaryScreen())
    resize(pantalla->availableGeometry().size());
  setWindowState(Qt::WindowMaximized);

  // The creation handler runs before the rest of the constructor.
  FormCreate();

  // These pointers are cleared after FormCreate has run, so anything FormCreate stored in them
  // would be lost here. From this point a null pointer means that the frame or window does not
  // exist, which CerrarMarcos and the menu handlers rely on.
  MarcoDatos = nullptr;
  for (int i = 0; i < kMarcosSoluc; ++i) {
    ListaMarcoSoluc[i] = nullptr;
    MarcoSolucEnUso[i] = 0;
  }
  MarcoSoluc = nullptr;
  FormBuscar = FormPref = FormColorNomAsg = FormDistriConex = FormInfoSesion = nullptr;
  // The whole model, once; this also sets the general parameters to their defaults.
  if (ReservarModelo()) {
    // The state flags get their starting values just when the model could be reserved: nothing
    // modified, validation on and no current session, which is written as -1.
    SolucionModificada = 0;
    DatosModificados = 0;
    ValidacionActiva = 1;
    ClavesPendientes = 1;
    SesionActual = -1;
    AsistenteGenerarActivo = 0;
  }
}

TMainForm::~TMainForm() {
  // Hidden first, while the model is there: hiding moves the focus out of the frames, whose
  // leave handlers still read and post what the grids hold.
  hide();
  // FormDestroy still reads components such as CBSincro. That works because the body of a
  // destructor runs before the base class deletes the child widgets.
  FormDestroy();
  if (MainForm == this) MainForm = nullptr;
}

// Needs CrearComponentes to have run, since it uses menu items and panels. The configuration is
// read early, and the steps that follow, from the history to the font, then work with the values
// it left.
void TMainForm::FormCreate() {
  // The hint handler is event(): status tips go to panel 0.
  CarpetaInicio = plataforma::CarpetaActual();
  // The folder is taken once, at the start. The configuration is read from it here and written
  // back to it in FormDestroy, and the language file is looked for there too, so a later change of
  // the current folder does not affect them.
  plataforma::FijarArchivoAyuda(ArchivoAyuda());
  // A report is exported beside the data file it comes from.
  plataforma::informe::FijarCarpetaExportacion(
      [] { return ArchivoDatos.empty() ? std::string() : CarpetaDe(ArchivoDatos); });
  // All fonts go back to their default values before LeerConfiguracion runs, so an entry that the
  // configuration does not fill keeps a defined value.
  FuenteGeneral = plataforma::Fuente{};
  for (TFuentesConfCelda& f : FuentesConfCeldas) f = TFuentesConfCelda{};

  MedidasVentana.Ancho = width();
  MedidasVentana.Alto = height();
  if (const QScreen* pantalla = QGuiApplication::primaryScreen())
    MedidasVentana.AltoPantalla = pantalla->geometry().height();
  LeerConfiguracion(1, CarpetaInicio);
  ActualizarHistoria();
  FijarAltoPanelSol(5);
  FijarAnchoPanelInfo(5);
  // setChecked does not emit triggered, so showing the stored option does not run
  // MReorganizarAutomatClick.
  Item("MReorganizarAutomat")->setChecked(ReorganizacionAutomatica != 0);
  MostrarFuente();
  CrearTablas();

  // The backup state exists before the timer starts, since each tick hands it to
  // ComprobarRespaldo. The timer ticks every 250 ms, and ComprobarRespaldo itself drops the
  // repeated ticks within one second.
  Temporizador_ = std::make_unique<TTemporizadorRespaldo>();
  Inactividad_ = new QTimer(this);
  Inactividad_->setInterval(250);
  connect(Inactividad_, &QTimer::timeout, this, &TMainForm::TratarInactividad);
  Inactividad_->start();

  AbrirArchivoIdioma();
}

void TMainForm::AbrirArchivoIdioma() {
  // The assignment below destroys the file object held until now. If the global still points to
  // it, it is cleared first, so that it does not refer to a destroyed object while the new one is
  // being built.
  if (::ArchivoIdioma == ArchivoIdioma_.get()) ::ArchivoIdioma = nullptr;
  // The file is named after the language, in the start folder: a NombreIdioma of "INGLES" would
  // give INGLES.IDI. The unique_ptr owns the object, and the global only borrows it.
  ArchivoIdioma_ = std::make_unique<plataforma::ArchivoIni>(
      plataforma::UnirRuta(CarpetaInicio, std::string(NombreIdioma) + ".IDI"));
  ::ArchivoIdioma = ArchivoIdioma_.get();
  plataforma::TraducirTextosQt(NombreIdioma);
}

// Undoes FormCreate in an order that matters: the idle timer stops before the backup state it uses
// goes away, the configuration is written before the model is released, and the services are
// disconnected last.
void TMainForm::FormDestroy() {
  if (Inactividad_) Inactividad_->stop();
  Temporizador_.reset();
  // The check box holds the current choice, so it is copied to SincronizarVistas just before the
  // configuration is saved.
  SincronizarVistas = CBSincro->isChecked() ? 1 : 0;
  SalvarConfiguracion(1, CarpetaInicio);
  LiberarModelo();
  if (::ArchivoIdioma == ArchivoIdioma_.get()) ::ArchivoIdioma = nullptr;
  ArchivoIdioma_.reset();
  DesconectarServicios();
}

// ---------------------------------------------------------------------------------------
// Components

void TMainForm::CrearComponentes() {
  // The menus come first: ConectarMenuGenerar finds its items by name, and CrearBarra later looks
  // up the Editar menu. Either of them run earlier would find nothing and connect nothing.
  CrearMenus();
  ConectarMenuGenerar();

  auto* cliente = new QWidget(this);
  auto* vertical = new QVBoxLayout(cliente);
  vertical->setContentsMargins(0, 0, 0, 0);
  vertical->setSpacing(0);
  CrearBarra();
  vertical->addWidget(SpeedBarInicio);

  SplitVert = new QSplitter(Qt::Horizontal, cliente);
  SplitVert->setObjectName(Nombre("SplitVert"));
  Panel1 = new QWidget(SplitVert);
  Panel1->setObjectName(Nombre("Panel1"));
  auto* trabajo = new QVBoxLayout(Panel1);
  trabajo->setContentsMargins(0, 0, 0, 0);
  SplitHor = new QSplitter(Qt::Vertical, Panel1);
  SplitHor->setObjectName(Nombre("SplitHor"));
  trabajo->addWidget(SplitHor);
  PanelDat = new QWidget(SplitHor);
  PanelDat->setObjectName(Nombre("PanelDat"));
  PanelSol = new QWidget(SplitHor);
  PanelSol->setObjectName(Nombre("PanelSol"));
  PanelInfo = new QWidget(SplitVert);
  PanelInfo->setObjectName(Nombre("PanelInfo"));
  for (QWidget* panel : {PanelDat, PanelSol, PanelInfo}) {
    auto* capa = new QVBoxLayout(panel);  // a docked frame fills its panel
    capa->setContentsMargins(0, 0, 0, 0);
  }
  // A frame's tallest page (a record panel, the comments) would otherwise set the least
  // height of the whole window, taller than a screen of 800 pixels: the splitter and the
  // layout buttons size the panels instead.
  for (QWidget* panel : {PanelDat, PanelSol})
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  // When the window grows, the extra room goes to the widgets with factor 1: the data panel in
  // height and the whole work area in width. The solution and information panels keep their size.
  SplitHor->setStretchFactor(0, 1);
  SplitHor->setStretchFactor(1, 0);
  SplitVert->setStretchFactor(0, 1);
  SplitVert->setStretchFactor(1, 0);
  SplitHor->setSizes({500, 250});
  SplitVert->setSizes({800, 205});
  connect(SplitHor, &QSplitter::splitterMoved, this, &TMainForm::SplitHorMoved);
  connect(SplitVert, &QSplitter::splitterMoved, this, &TMainForm::SplitVertMoved);
  vertical->addWidget(SplitVert, 1);
  setCentralWidget(cliente);

  StatusLine = new QStatusBar(this);
  StatusLine->setObjectName(Nombre("StatusLine"));
  setStatusBar(StatusLine);
  // Fixed widths, so that a long hint does not push the other panels along. Panel 0 shows the
  // hints, panel 1 holds the progress bar and panel 2 shows its text in bold red.
  const int anchos[3] = {250, 100, 50};
  for (int i = 0; i < 3; ++i) {
    PanelEstado[i] = new QLabel(StatusLine);
    PanelEstado[i]->setFixedWidth(anchos[i]);
    StatusLine->addWidget(PanelEstado[i]);
  }
  PanelEstado[2]->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  OvcMeter1 = new QProgressBar(PanelEstado[1]);
  OvcMeter1->setObjectName(Nombre("OvcMeter1"));
  OvcMeter1->setTextVisible(false);
  OvcMeter1->setRange(0, 100);
  OvcMeter1->setValue(0);
  auto* medidor = new QHBoxLayout(PanelEstado[1]);
  medidor->setContentsMargins(1, 1, 1, 1);
  medidor->addWidget(OvcMeter1);
  // main installs the Qt state object before it creates the window, so the cast normally succeeds
  // and the bar and panels are handed over. With another kind of state object the status line is
  // still built but stays unconnected to it.
  if (auto* estado = dynamic_cast<plataforma::EstadoQt*>(&plataforma::Estado())) {
    estado->EstablecerBarra(StatusLine, OvcMeter1);
    estado->EstablecerPaneles({PanelEstado[0], PanelEstado[1], PanelEstado[2]});
  }

  // PanelSolEnter runs when the focus comes into the solution panel from outside, not when it
  // moves between two widgets inside it. A null previous widget, as when the application regains
  // the focus, counts as outside.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
    if (ahora && PanelSol->isAncestorOf(ahora) && !(antes && PanelSol->isAncestorOf(antes)))
      PanelSolEnter();
  });
}

// Searches all descendants of the window and returns null when the name is unknown. Names must
// therefore be unique among the actions, and callers that cannot be sure of the name have to test
// the result.
QAction* TMainForm::Item(const char* nombre) const { return findChild<QAction*>(Nombre(nombre)); }
QToolButton* TMainForm::Boton(const char* nombre) const {
  return findChild<QToolButton*>(Nombre(nombre));
}
// isVisibleTo asks whether the bar would be seen if the menu area were shown, so the answer is
// right even before the window appears. Until MenuDatos is shown, this returns MenuInicio.
QMenuBar* TMainForm::Menu() const { return MenuDatos->isVisibleTo(menuWidget()) ? MenuDatos : MenuInicio; }

void TMainForm::CrearMenus() {
  // Both menu bars are stacked in one menu widget, and MenuDatos starts hidden. Swapping menus is
  // then a matter of showing one bar and hiding the other, with no need to rebuild them.
  auto* menus = new QWidget(this);
  auto* capa = new QVBoxLayout(menus);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->setSpacing(0);
  MenuInicio = new QMenuBar(menus);
  MenuInicio->setObjectName(Nombre("MenuInicio"));
  MenuDatos = new QMenuBar(menus);
  MenuDatos->setObjectName(Nombre("MenuDatos"));
  MenuDatos->hide();
  capa->addWidget(MenuInicio);
  capa->addWidget(MenuDatos);
  setMenuWidget(menus);

  // Menu items and submenus belong to the window, as its components.
  auto submenu = [this](QWidget* en, const char* nombre, const char* titulo) {
    auto* m = new QMenu(T(titulo), this);
    m->setObjectName(Nombre(nombre));
    en->addAction(m->menuAction());
    return m;
  };
  // Leaves the action unconnected and returns it, so the caller decides how it is handled: through
  // al, through a lambda that passes the action itself, or later by name. Hint and shortcut are
  // set when given.
  auto item = [this](QMenu* en, const char* nombre, const char* titulo, const char* pista = nullptr,
                     QKeySequence atajo = {}) {
    auto* a = new QAction(T(titulo), this);
    a->setObjectName(Nombre(nombre));
    if (pista) a->setStatusTip(T(pista));
    if (!atajo.isEmpty()) a->setShortcut(atajo);
    en->addAction(a);
    return a;
  };
  // A command of the Editar menu: the data frame connects and enables it; disabled until then.
  auto delMarcoDatos = [](QAction* a) { a->setEnabled(false); };
  // The lambda drops the checked flag that triggered carries, so handlers without parameters can
  // be connected through one pointer type.
  auto al = [this](QAction* a, void (TMainForm::*manejador)()) {
    connect(a, &QAction::triggered, this, [this, manejador] { (this->*manejador)(); });
  };

  // Utilidades and Ayuda stand in both menus, with names (and a few captions) of their own.
  auto utilidadesYAyuda = [&](QMenuBar* barra, int k) {
    // Each entry has two names and two captions, chosen by k: 0 for MenuInicio and 1 for
    // MenuDatos. With k = 0 the first entry becomes MFuente0, with k = 1 MFuente, and both run the
    // same handler. The names differ because both actions are children of the same window.
    struct Par {
      const char* nombre[2];
      const char* titulo[2];
      const char* pista;
      void (TMainForm::*manejador)();
    };
    static const Par utilidades[] = {
        {{"MFuente0", "MFuente"}, {"&Fuente", "&Fuente"}, "Cambia fuentes de letra", &TMainForm::MFuenteClick},
        {{"MCopiaSeguridad0", "MCopiaSeguridad"}, {"Copia de &Seguridad", "&Copia de Seguridad"}, nullptr,
         &TMainForm::MCopiaSeguridadClick},
        {{"MCambioIdioma0", "MCambioIdioma"}, {"Cambio de &idioma", "Cambio de &idioma"}, nullptr,
         &TMainForm::MCambioIdiomaClick},
        {{"MCambioTextosImpHorarios0", "MCambioTextosImpHorarios"},
         {"Cambio de textos en impresión de &horarios", "Cambio de textos en impresión de &horarios"}, nullptr,
         &TMainForm::MCambioTextosImpHorariosClick},
        {{"MConfigurarplantillas0", "MConfigurarPlantillas"}, {"&Configurar plantillas", "Configurar &plantillas"},
         nullptr, &TMainForm::MConfigurarplantillas0Click}};
    static const Par ayuda[] = {
        {{"MContenidos0", "MContenidos"}, {"&Contenidos", "&Contenidos"}, "Ventana de contenidos de la ayuda",
         &TMainForm::HelpContents},
        {{"MComoUsarAyuda0", "MComoUsar"}, {"Como usar la ayuda", "&Como usar la ayuda"},
         "Como usar la ayuda del sistema", &TMainForm::HelpHowToUse},
        {{"MAcercaDe0", "MAcercaDe"}, {"&Acerca de...", "&Acerca de..."}, "Información acerca del programa",
         &TMainForm::HelpAbout}};
    // Generic over the array, because the two tables have different lengths and the range loop
    // needs the real array type, not a pointer.
    auto llenar = [&](QMenu* menu, const auto& pares) {
      for (const Par& p : pares) {
        al(item(menu, p.nombre[k], p.titulo[k], p.pista), p.manejador);
      }
    };
    llenar(submenu(barra, k ? "MUtilidades" : "MUtilidades0", "&Utilidades"), utilidades);
    llenar(submenu(barra, k ? "MAyuda" : "MAyuda0", "A&yuda"), ayuda);
  };

  // MenuInicio: before the first data set.
  QMenu* m = submenu(MenuInicio, "MArchivos0", "&Archivos");
  al(item(m, "MNuevosdatos0", "&Nuevos datos", "Habilita espacio para un nuevo horario."), &TMainForm::FileNew);
  al(item(m, "MAbrirDatos0", "&Abrir datos...", "Carga un archivo de datos existente."), &TMainForm::FileOpen);
  QMenu* historia0 = submenu(m, "MHistoria0", "Historia");
  m->addSeparator();
  QMenu* asistentes = submenu(m, "MAsistentes1", "Asistentes");
  al(item(asistentes, "MAsistenteEntrarDatos1", "Entrada de datos"), &TMainForm::MAsistenteEntrarDatos1Click);
  al(item(asistentes, "MAsistenteCombinarHorarios1", "Combinar horarios"), &TMainForm::MAsistenteCombinarHorarios1Click);
  m->addSeparator();
  al(item(m, "MImprimir0", "&Imprimir", "Imprime contenido de ventana actual."), &TMainForm::FilePrint);
  QAction* importar0 = item(m, "MImportarDatos0", "Importar Datos");
  connect(importar0, &QAction::triggered, this, [this, importar0] { MImportardatosClick(this, importar0); });
  m->addSeparator();
  al(item(m, "MSalir", "Sal&ir", "Salir del programa"), &TMainForm::FileExit);
  utilidadesYAyuda(MenuInicio, 0);

  // MenuDatos: once the data frame exists.
  m = submenu(MenuDatos, "MArchivos", "&Archivos");
  al(item(m, "MNuevosDatos", "&Nuevos datos", "Habilita espacio para un nuevo horario."), &TMainForm::FileNew);
  al(item(m, "MAbrirDatos", "&Abrir datos...", "Carga un archivo de datos existente."), &TMainForm::FileOpen);
  QMenu* historia = submenu(m, "MHistoria", "Historia");
  // Each opening lists the files that are there at that moment.
  for (QMenu* menu : {historia0, historia})
    connect(menu, &QMenu::aboutToShow, this, &TMainForm::ActualizarMenusHistoria);
  m->addSeparator();
  al(item(m, "MSalvarDatos", "&Salvar datos", "Salva datos actuales."), &TMainForm::MSalvarDatosClick);
  al(item(m, "MSalvarDatosComo", "Salvar datos &como...", "Salva datos actuales en otro archivo."),
     &TMainForm::MSalvarDatosComoClick);
  m->addSeparator();
  asistentes = submenu(m, "MAsistentes2", "Asistentes");
  al(item(asistentes, "MAsistenteEntrarDatos2", "Entrada de datos"), &TMainForm::MAsistenteEntrarDatos2Click);
  al(item(asistentes, "MAsistenteCombinarHorarios2", "Combinar horarios"), &TMainForm::MAsistenteCombinarHorarios2Click);
  m->addSeparator();
  QAction* nuevaSol = item(m, "MNuevaSol", "N&ueva Solución", "Habilita espacio para una nueva solución.");
  al(nuevaSol, &TMainForm::NuevaSolucClick);
  m->addSeparator();
  al(item(m, "MSalvarestadoactual", "Salvar &estado actual"), &TMainForm::MSalvarestadoactualClick);
  al(item(m, "MRecuperarEstadosAnteriores", "Recuperar es&tados anteriores"),
     &TMainForm::MRecuperarEstadosAnterioresClick);
  m->addSeparator();
  al(item(m, "MImprimir", "&Imprimir", "Imprime contenido de ventana actual."), &TMainForm::FilePrint);
  QAction* importar = item(m, "MImportarDatos", "Importar Datos");
  connect(importar, &QAction::triggered, this, [this, importar] { MImportardatosClick(this, importar); });
  m->addSeparator();
  al(item(m, "MSalir1", "Sal&ir", "Salir del programa"), &TMainForm::FileExit);

  m = submenu(MenuDatos, "MEditar", "&Editar");
  delMarcoDatos(item(m, "MCortar", "Cor&tar", "Cortar", QKeySequence(Qt::CTRL | Qt::Key_X)));
  delMarcoDatos(item(m, "MCopiar", "&Copiar", "Copiar", QKeySequence(Qt::CTRL | Qt::Key_C)));
  delMarcoDatos(item(m, "MPegar", "&Pegar", "Pegar", QKeySequence(Qt::CTRL | Qt::Key_V)));
  delMarcoDatos(item(m, "MBorrar", "&Borrar", "Borrar", QKeySequence(Qt::CTRL | Qt::Key_Delete)));
  m->addSeparator();
  delMarcoDatos(item(m, "MInsertar", "&Inserta línea", "Insertar línea", QKeySequence(Qt::Key_Insert)));
  delMarcoDatos(item(m, "MSuprimirLinea", "&Suprimir línea", "Suprimir línea", QKeySequence(Qt::CTRL | Qt::Key_S)));
  delMarcoDatos(item(m, "MRecuperarLinea", "&Recuperar línea", nullptr, QKeySequence(Qt::CTRL | Qt::Key_R)));
  m->addSeparator();
  delMarcoDatos(item(m, "MFiltro", "&Filtro", "Filtrar asignaturas", QKeySequence(Qt::CTRL | Qt::Key_F)));
  delMarcoDatos(item(m, "MBuscar", "B&uscar", "Buscar y/o reemplazar", QKeySequence(Qt::CTRL | Qt::Key_U)));
  m->addSeparator();
  delMarcoDatos(item(m, "MEnviaraDepart", "&Enviar selección a Departamentos"));

  m = submenu(MenuDatos, "MDatos", "&Datos");
  al(item(m, "MParametrosGenerales", "&Parámetros generales", "Parámetros generales del horario"),
     &TMainForm::MParametrosGeneralesClick);
  al(item(m, "MMarcoDatos", "&Datos", "Marco de datos"), &TMainForm::MMarcoDatosClick);

  m = submenu(MenuDatos, "MGenerar", "&Generar");
  QAction* asistenteGenerar = item(m, "MAsistenteGenerar", "Asistente");
  // The action is passed on as the sender, since MAsistenteGenerarClick decides by object name.
  // This item's name matches none of the special cases there, so the assistant keeps its default
  // Tag.
  connect(asistenteGenerar, &QAction::triggered, this, [this, asistenteGenerar] { MAsistenteGenerarClick(asistenteGenerar); });
  m->addSeparator();
  QMenu* poner = submenu(m, "MPoner", "&Poner");
  poner->menuAction()->setStatusTip(T("Poner sesiones no colocadas"));
  // The items of Poner and Mover are created here without a handler. ConectarMenuGenerar connects
  // them afterwards by name, so a renamed item must be renamed there as well or it will do
  // nothing.
  item(poner, "MPonerTodas", "&Todas las sesiones", "Construye una solución desde el principio");
  item(poner, "MPonerNoColocadas", "Sesiones &no colocadas", "Construye solución respetando sesiones colocadas");
  item(poner, "MPonerEditada", "Sesión &editada", "Coloca la sesión editada");
  item(poner, "MPonerActual", "Sesión &actual (de lista de no colocadas)",
       "Pone la sesión actual de la lista de no colocadas");
  QMenu* mover = submenu(m, "MMover", "&Mover");
  mover->menuAction()->setStatusTip(T("Mover sesiones ya colocadas"));
  item(mover, "MMoverNoCondic", "Sesiones que no cumplen las &condiciones", "Mueve sesiones que no cumplen condiciones");
  item(mover, "MMoverMarcadas", "Sesiones &marcadas", "Mueve las sesiones marcadas");
  item(mover, "MMoverEditada", "Sesión &editada", "Mueve la sesión editada");
  item(mover, "MMoverActual", "Sesión &actual", "Mueve sesión actual");
  m->addSeparator();
  al(item(m, "MReorganizarSistema", "&Reorganizar sistema", "Reconstruye la solución sin incompatibilidades"),
     &TMainForm::MReorganizarSistemaClick);
  QAction* automatica = item(m, "MReorganizarAutomat", "&Reorganizar automáticamente");
  // Qt switches the check mark before it emits triggered, so the handler already sees the new
  // state. The initial mark comes from ReorganizacionAutomatica in FormCreate.
  automatica->setCheckable(true);
  al(automatica, &TMainForm::MReorganizarAutomatClick);

  m = submenu(MenuDatos, "MSoluciones", "&Soluciones");
  // The whole Soluciones menu starts disabled, and the item for a new frame is disabled on its own
  // as well, so both have to be enabled before that item can be used.
  m->menuAction()->setEnabled(false);
  QAction* marcoSoluc = item(m, "MMarcoSoluciones", "Nuevo marco de &Soluciones", "Marco de soluciones");
  al(marcoSoluc, &TMainForm::MMarcoSolucionesClick);
  marcoSoluc->setEnabled(false);
  QAction* exportar = item(m, "MExportar", "&Exportar", "Exporta datos y soluciones a archivos dbase");
  connect(exportar, &QAction::triggered, this, [this, exportar] {
    // The export reads the model: a cell still being typed goes in first.
    if (auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos)) marco->EscribirEdicionAbierta();
    MExportarClick(this, exportar);
  });
  connect(item(m, "MHorarioAsignat", "Horario por asignatura"), &QAction::triggered, this,
          [this] { MHorarioAsignatClick(this); });

  utilidadesYAyuda(MenuDatos, 1);

  // The recent files: five hidden items in each menu, shown by ActualizarMenusHistoria.
  for (int k = 1; k <= 5; ++k) {
    // Eight bytes fit the longest name exactly: "MHist05" has seven characters plus the closing
    // zero. More than nine entries would need a larger buffer here and in ActualizarMenusHistoria.
    char nombre[8];
    std::snprintf(nombre, sizeof nombre, "MHist0%d", k);
    QAction* a0 = item(historia0, nombre, "");
    std::snprintf(nombre, sizeof nombre, "MHist%d", k);
    QAction* a = item(historia, nombre, "");
    for (QAction* h : {a0, a}) {
      h->setVisible(false);
      // The handler receives the item that was chosen. ActualizarMenusHistoria stores the file's
      // full path in that item's data, apart from the caption shown.
      connect(h, &QAction::triggered, this, [this, h] { MHistClick(h); });
    }
  }
}

// Generation: the mode items run their action, the "actual" items go through the current
// solution frame.
void TMainForm::ConectarMenuGenerar() {
  // Pairs each menu item with the mode name given to EjecutarGeneracion. Choosing MPonerTodas, for
  // example, runs the mode "PonerTodas". A new mode needs an item in CrearMenus and a pair here.
  static const std::pair<const char*, const char*> modos[] = {
      {"MPonerTodas", "PonerTodas"},       {"MPonerNoColocadas", "PonerNoColocadas"},
      {"MPonerEditada", "PonerEditada"},   {"MMoverNoCondic", "MoverNoCondic"},
      {"MMoverMarcadas", "MoverMarcadas"}, {"MMoverEditada", "MoverEditada"}};
  for (const auto& [nombre, modo] : modos)
    if (QAction* a = Item(nombre)) connect(a, &QAction::triggered, this, [m = std::string(modo)] { EjecutarGeneracion(m); });
  if (QAction* a = Item("MPonerActual"))
    connect(a, &QAction::triggered, this, [] {
      // MarcoSoluc is read when the item is chosen, not when it is connected, so the command goes
      // to the frame that is current at that moment. With no frame the cast gives null and nothing
      // happens.
      if (auto* marco = qobject_cast<TMarcoSoluc*>(MarcoSoluc)) marco->MPonerGenerarClick();
    });
  if (QAction* a = Item("MMoverActual"))
    connect(a, &QAction::triggered, this, [] {
      if (auto* marco = qobject_cast<TMarcoSoluc*>(MarcoSoluc)) marco->MMoverGenerarClick();
    });
}

// Runs the assistant as a modal dialog. The sender's name selects the starting Tag: 2 for placing,
// 3 for the two moving commands, and for any other sender, or none, the value the form was created
// with.
void TMainForm::MAsistenteGenerarClick(QObject* Sender) {
  auto* asistente = new TFormAsistenteGenerar(this);
  const QString nombre = Sender ? Sender->objectName() : QString();
  if (nombre == QStringLiteral("MAsistentePonerGenerar")) asistente->Tag = 2;
  if (nombre == QStringLiteral("MAsistenteMoverGenerar") || nombre == QStringLiteral("MAsistenteMoverGenerar2"))
    asistente->Tag = 3;
  FormAsistenteGenerar = asistente;
  TraducirFormulario(asistente);
  // The flag stays at 1 for as long as exec runs, so other code can tell that the assistant is
  // open. The global pointer is set before and cleared after, so it does not outlive the form.
  AsistenteGenerarActivo = 1;
  asistente->exec();
  delete asistente;
  FormAsistenteGenerar = nullptr;
  AsistenteGenerarActivo = 0;
}

void TMainForm::CrearBarra() {
  SpeedBarInicio = new QWidget(this);
  SpeedBarInicio->setObjectName(Nombre("SpeedBarInicio"));
  // The bar and each of its panels wrap onto another line where the screen is too narrow.
  auto* barra = new plataforma::CapaFluida(SpeedBarInicio, 6);
  barra->setContentsMargins(2, 2, 2, 2);
  // Its height stays the same when a frame's panel comes or goes, so that a click that
  // activates a frame does not move the grid under the mouse.
  barra->ReservarAltoDeOcultos(true);

  // Creates a group of the bar with a wrapping layout of its own. The layout must exist before
  // boton is called for that group, since boton adds each button to en->layout().
  auto panel = [&](const char* nombre) {
    auto* p = new QWidget(SpeedBarInicio);
    p->setObjectName(Nombre(nombre));
    auto* capa = new plataforma::CapaFluida(p, 1);
    capa->setContentsMargins(0, 0, 0, 0);
    barra->addWidget(p);
    return p;
  };
  // A tool button; the hint's short part is the tooltip, the long part goes to the status line.
  // Without an icon it shows its caption, by default the hint's short part.
  auto boton = [this](QWidget* en, const char* nombre, const char* pista,
                      QStyle::StandardPixmap icono = QStyle::SP_CustomBase, const char* rotulo = nullptr) {
    auto* b = new QToolButton(en);
    b->setObjectName(Nombre(nombre));
    const QString texto = T(pista);
    // A hint may have the form "short|long": the first part becomes the tooltip and the last part
    // the status tip. A hint without a bar, such as "Abrir datos", has one part, which serves as
    // both.
    b->setToolTip(texto.section(QLatin1Char('|'), 0, 0));
    b->setStatusTip(texto.section(QLatin1Char('|'), -1));
    // SP_CustomBase stands for "no icon" here, being the default value of the parameter. Such a
    // button shows rotulo if one was given, otherwise the tooltip text.
    if (icono != QStyle::SP_CustomBase) b->setIcon(style()->standardIcon(icono));
    else b->setText(rotulo ? T(rotulo) : texto.section(QLatin1Char('|'), 0, 0));
    b->setAutoRaise(true);
    b->setFixedHeight(32);
    en->layout()->addWidget(b);
    return b;
  };
  auto al = [this](QToolButton* b, void (TMainForm::*manejador)()) {
    connect(b, &QToolButton::clicked, this, [this, manejador] { (this->*manejador)(); });
  };

  PanelSBAbrir = panel("PanelSBAbrir");
  al(boton(PanelSBAbrir, "SpeedButton4", "Datos nuevos", QStyle::SP_FileIcon), &TMainForm::FileNew);
  al(boton(PanelSBAbrir, "SpeedButton8", "Abrir datos", QStyle::SP_DialogOpenButton), &TMainForm::FileOpen);

  PanelSBGuardar = panel("PanelSBGuardar");
  al(boton(PanelSBGuardar, "SpeedButton3", "Salvar datos", QStyle::SP_DialogSaveButton),
     &TMainForm::MSalvarDatosClick);
  QToolButton* nuevaSol = boton(PanelSBGuardar, "SpeedButton5", "Solución nueva", QStyle::SP_FileDialogNewFolder);
  al(nuevaSol, &TMainForm::NuevaSolucClick);
  connect(boton(PanelSBGuardar, "SpeedButton9", "Imprimir"), &QToolButton::clicked, this, &TMainForm::FilePrint);
  const char* disposiciones[3][2] = {{"SBLayout1", "Ver Datos y Solución"},
                                     {"SBLayout2", "Ver solo Datos"},
                                     {"SBLayout3", "Ver solo Solución"}};
  for (auto& d : disposiciones) {
    QToolButton* b = boton(PanelSBGuardar, d[0], d[1]);
    // The button is captured and passed on, because the three layout buttons share LayoutClick and
    // it needs to know which one was pressed.
    connect(b, &QToolButton::clicked, this, [this, b] { LayoutClick(b); });
  }
  PanelSBGuardar->hide();

  PanelSBDatos = panel("PanelSBDatos");
  boton(PanelSBDatos, "SpeedButtonCorta", "Cortar")->setEnabled(false);
  boton(PanelSBDatos, "SpeedButtonCopia", "Copiar")->setEnabled(false);
  boton(PanelSBDatos, "SpeedButtonPega", "Pegar")->setEnabled(false);
  boton(PanelSBDatos, "SpeedButtonBusca", "Buscar y/o reemplazar")->setEnabled(false);
  boton(PanelSBDatos, "SpeedButtonFiltro", "Filtrar asignaturas")->setEnabled(false);
  CBSincro = new QCheckBox(T("Sincro"), PanelSBDatos);
  CBSincro->setObjectName(Nombre("CBSincro"));
  // clicked comes from the user's action alone, so code that sets the box with setChecked does not
  // run the handler.
  connect(CBSincro, &QCheckBox::clicked, this, &TMainForm::CBSincroClick);
  PanelSBDatos->layout()->addWidget(CBSincro);
  OvcFontComboBox = new QFontComboBox(PanelSBDatos);
  OvcFontComboBox->setObjectName(Nombre("OvcFontComboBox"));
  connect(OvcFontComboBox, &QFontComboBox::currentFontChanged, this, &TMainForm::OvcFontComboBoxChange);
  PanelSBDatos->layout()->addWidget(OvcFontComboBox);
  OvcComboSizeFontBox = new QComboBox(PanelSBDatos);
  OvcComboSizeFontBox->setObjectName(Nombre("OvcComboSizeFontBox"));
  // Editable, so a size outside the list can be typed. The list is filled before the signal is
  // connected, because the first item added to an empty combo box becomes the current text and
  // would otherwise run the handler during construction.
  OvcComboSizeFontBox->setEditable(true);
  for (int tamano : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    OvcComboSizeFontBox->addItem(QString::number(tamano));
  connect(OvcComboSizeFontBox, &QComboBox::currentTextChanged, this, &TMainForm::OvcComboSizeFontBoxChange);
  PanelSBDatos->layout()->addWidget(OvcComboSizeFontBox);
  PanelSBDatos->hide();

  PanelSBSoluc = panel("PanelSBSoluc");
  // Each acts on the current solution frame, which the solution workspace provides. Their
  // captions are short, so that the panel takes one line of a 1280 px screen as the data
  // frame's does: the bar keeps the height of the taller of the two, and no line of it
  // stays empty. The hints say it whole.
  const char* soluc[][3] = {
      {"SpeedButtonCopiar", "Copiar sesión", "Copiar sesión"},
      {"SpeedButtonQuitar", "Quitar sesión (cortar)", "Quitar sesión"},
      {"SpeedButtonPoner", "Poner sesión(Pegar)", "Poner sesión"},
      {"SpeedButtonConfCelda", "Configurar celda", "Configurar celda"},
      {"SpeedButtonEditar", "Editar sesión", "Editar sesión"},
      {"SpeedButtonFijar", "Fijar sesión", "Fijar sesión"},
      {"SpeedButtonfijartodo", "Fijar todo", "Fijar todo"},
      {"SpeedButtonFijarhorario", "Fijar horario completo", "Fijar horario"},
      {"SpeedButtonMarcar", "Marcar sesión", "Marcar sesión"},
      {"SpeedButtonMarcartodo", "Marcar todo", "Marcar todo"},
      {"SpeedButtonPermutar", "Permutar", "Permutar"},
      {"SpeedButtonIntercambiar", "Intercambiar", "Intercambiar"},
      {"SpeedButtonCopiaClip", "Copiar horarios en el prortapapeles de Windows", "Copiar horarios"}};
  // The first column is both the object name and the key that BotonSolucionClick compares, so the
  // two places must agree. The second is the hint and the third the shorter caption. Each lambda
  // keeps its own copy of the name.
  for (auto& b : soluc) {
    QToolButton* t = boton(PanelSBSoluc, b[0], b[1], QStyle::SP_CustomBase, b[2]);
    connect(t, &QToolButton::clicked, this, [this, nombre = std::string(b[0])] { BotonSolucionClick(nombre); });
  }
  PanelSBSoluc->hide();
  // The data frame shows its panel, a solution frame its own: they take turns in the bar.
  barra->Alternar({PanelSBDatos, PanelSBSoluc});
  // The menu "Editar" acts on the data frame: it stays in the menu bar, so that the menus
  // after it do not move, and is usable while the data frame's panel is.
  if (auto* editar = findChild<QMenu*>(QStringLiteral("MEditar"))) {
    // The data panel was hidden above, before the filter existed, so the menu's first state is set
    // by hand. Afterwards the filter keeps it in step. isHidden looks at the panel's own state,
    // whereas isVisible would also be false while the window itself is not shown.
    editar->menuAction()->setEnabled(false);
    new AlMostrarOcultar(PanelSBDatos, [this, editar] { editar->menuAction()->setEnabled(!PanelSBDatos->isHidden()); });
  }
}

// ---------------------------------------------------------------------------------------
// Activation, hints, closing

bool TMainForm::event(QEvent* e) {
  // The event is consumed here. QMainWindow would otherwise show the tip as a temporary status bar
  // message, which hides the labels added with addWidget.
  if (e->type() == QEvent::StatusTip) {
    ShowHint(static_cast<QStatusTipEvent*>(e)->tip());
    return true;
  }
  // The event still goes on to the base class, as FormActivate is an addition to Qt's own handling
  // and does not replace it.
  if (e->type() == QEvent::WindowActivate) FormActivate();
  return QMainWindow::event(e);
}

void TMainForm::FormActivate() {
  // Runs each time the window becomes active, also on return from a dialog, so a language or file
  // changed there shows up in the texts, day names and title.
  TraducirFormulario(this);
  CargarTitulosYDias();
  ActualizarTitulo();
}

// Qt sends an empty tip when the mouse leaves an item, and that clears the panel.
void TMainForm::ShowHint(const QString& pista) { PanelEstado[0]->setText(pista); }

void TMainForm::closeEvent(QCloseEvent* e) {
  // Closing is the default. FormClose changes the action just when the window has to stay, and the
  // event is then ignored, which keeps the window open.
  AccionCierre accion = AccionCierre::Cerrar;
  FormClose(accion);
  if (accion == AccionCierre::Cerrar) e->accept();
  else e->ignore();
}

void TMainForm::FormClose(AccionCierre& accion) {
  // Without a data name, without data or without unsaved changes there is nothing to ask about,
  // and the window closes at once.
  if (NombreDatos.empty() || !HayDatos || !HayCambiosSinGuardar()) return;
  // The window closes on Yes only once the data are safely written, so a failed or declined
  // save loses nothing.
  if (PreguntarSalvarModificados(true) == plataforma::RespuestaCancelar) accion = AccionCierre::Quedarse;
}

int TMainForm::PreguntarSalvar(bool conCancelar) {
  char formato[kLongitudMensaje];
  TextoIdioma("SArchivActModif", "Archivo actual (%s) ha sido modificado. ¿Salvar?", formato);
  std::snprintf(TextoMensaje, sizeof TextoMensaje, formato, NombreDatos.c_str());
  const int respuesta = plataforma::MostrarMensaje(
      TextoMensaje, TituloAdvertencia, plataforma::Icono::Pregunta,
      conCancelar ? plataforma::Botones::SiNoCancelar : plataforma::Botones::SiNo);
  // Cleared before the answer is examined, so the result of an earlier save cannot be taken for
  // this one. It becomes true just when the answer was Yes and SalvarDatos returned nonzero. The
  // return value tells the answer, not whether the save worked.
  UltimoSalvadoCorrecto_ = false;
  if (respuesta == plataforma::RespuestaSi) UltimoSalvadoCorrecto_ = SalvarDatos() != 0;
  return respuesta;
}

// ---------------------------------------------------------------------------------------
// Services

void TMainForm::AvisoMemoriaInsuficiente(const char* detalle) { ::AvisoMemoriaInsuficiente(detalle); }

// The leading :: is required: without it the method would call itself without end. VaciarErrores
// and AvisoMemoriaInsuficiente forward in the same way.
void TMainForm::TraducirFormulario(QWidget* formulario) { ::TraducirFormulario(formulario); }

void TMainForm::ActualizarTitulo() {
  DividirArchivoDatos();
  // With no data file the path is empty, RutaMostrada is skipped and the title is just the program
  // name. Otherwise drive, folder and name are joined and shown in lower case.
  const std::string ruta = UnidadDatos + CarpetaArchivoDatos + NombreDatos;
  const std::string mostrada = ruta.empty() ? ruta : plataforma::RutaMostrada(ruta);
  setWindowTitle(T("Temporix  ") + DeCp1252(plataforma::MinusculasCp1252(mostrada)));
}

void TMainForm::CerrarMarcos() {
  // The loop goes through the addresses of the global pointers, so that each one can be set to
  // null once its window is gone. A window that does not exist is skipped.
  for (QWidget** ventana : {&FormPref, &FormInfoSesion, &FormColorNomAsg, &FormDistriConex, &MarcoDatos}) {
    if (!*ventana) continue;
    // close runs the window's own closing code, which may end in its deletion. The QPointer
    // becomes null in that case, and deleting null does nothing, so the widget is not destroyed
    // twice.
    QPointer<QWidget> w = *ventana;
    w->close();
    delete w.data();
    *ventana = nullptr;
  }
  CerrarMarcosSoluc();
}

void TMainForm::CerrarMarcosSoluc() {
  for (int i = 0; i < kMarcosSoluc; ++i) {
    // MarcoSolucEnUso says which slots hold a frame. A slot that is not in use is left alone, and
    // a slot that was in use is emptied and marked free, so it can be taken again.
    if (!MarcoSolucEnUso[i]) continue;
    QPointer<QWidget> w = ListaMarcoSoluc[i];
    if (w) w->close();
    delete w.data();
    ListaMarcoSoluc[i] = nullptr;
    MarcoSolucEnUso[i] = 0;
  }
  // The current frame was one of those just deleted, so the pointer must not keep its address. The
  // menu and button handlers treat null as no frame.
  MarcoSoluc = nullptr;
}

void TMainForm::VaciarErrores() { ::VaciarErrores(); }

void TMainForm::OcultarBuscar() {
  if (MarcoDatos) OcultarVentanaBuscar(MarcoDatos);
}

// ---------------------------------------------------------------------------------------
// Autosave

void TMainForm::TratarInactividad() {
  // Long operations pump events under the busy cursor; the idle tick waits for them.
  auto* estado = dynamic_cast<plataforma::EstadoQt*>(&plataforma::Estado());
  // When the state object is not the Qt one, no busy level is known and the check goes ahead.
  if (estado && estado->NivelOcupado() > 0) return;
  if (Temporizador_) ComprobarRespaldo(Temporizador_.get());
}

void TMainForm::ComprobarRespaldo(TTemporizadorRespaldo* temporizador) {
  const std::time_t ahora = std::time(nullptr);
  // The idle timer ticks about four times a second. The first tick of a new second goes on and the
  // rest return here, so the work below is done at most once a second.
  if (ahora == temporizador->UltimoSegundo) return;
  temporizador->UltimoSegundo = ahora;
  if (!HayDatos) return;
  // The interval is in minutes and the difference in seconds. With MinutosRespaldo at 10, a
  // difference of 600 seconds still waits and 601 makes the copy.
  if (std::difftime(ahora, temporizador->UltimoRespaldo) <= MinutosRespaldo * 60) return;
  // The time is noted before the copy is attempted. If FormGenerar is set the copy is left out,
  // and the next attempt comes after another full interval, not at the next tick.
  temporizador->UltimoRespaldo = ahora;
  const std::string destino = ArchivoRespaldo();
  if (HayDatos && !FormGenerar) {
    // The copy is not the user's file: the data stay marked as modified, so the questions
    // before new data, open and recent files still protect unsaved work.
    const int datos = DatosModificados, solucion = SolucionModificada;
    SalvarDatos(destino.c_str());
    DatosModificados = datos;
    SolucionModificada = solucion;
  }
}

// ---------------------------------------------------------------------------------------
// The reader's table passes and the history menus

void TMainForm::AnotarEnTabla(TwwTable& tabla, const char* campo,
                              const std::vector<std::string>& textos, const char* siVacia) {
  // Adds to the table the texts it does not hold yet. The index on campo is selected first because
  // FindKey searches by it. Each new row is posted before the next lookup, so a text repeated in
  // the list is added once.
  tabla.Open();
  tabla.SetIndexName(campo);
  auto anotar = [&](const std::string& texto) {
    tabla.Append();
    tabla.FieldByName(campo).SetAsString(texto);
    tabla.Post();
  };
  for (const std::string& texto : textos)
    if (!tabla.FindKey({texto})) anotar(texto);
  // Checked after the list has been handled, so the substitute text goes in just when the table is
  // still without rows. A null siVacia leaves it empty.
  if (siVacia && tabla.IsEmpty()) anotar(siVacia);
  tabla.Close();
}

void TMainForm::ActualizarMenusHistoria() {
  // Row 0 holds the items of MenuInicio, MHist01 to MHist05, and row 1 those of MenuDatos, MHist1
  // to MHist5. Both rows get the same files, whichever menu is about to open.
  QAction* items[2][5];
  for (int k = 0; k < 5; ++k) {
    char nombre[8];
    std::snprintf(nombre, sizeof nombre, "MHist0%d", k + 1);
    items[0][k] = Item(nombre);
    std::snprintf(nombre, sizeof nombre, "MHist%d", k + 1);
    items[1][k] = Item(nombre);
  }
  // All items are hidden first, so those left over from a longer list do not stay visible when
  // fewer files are found now.
  for (auto& menu : items)
    for (QAction* a : menu) a->setVisible(false);
  int siguiente = 0;
  // Historia is read from its last entry to its first, while the menu fills from the top. If
  // entries 4 and 2 name existing files and the others do not, entry 4 takes the first item and
  // entry 2 the second, with no gap between them.
  for (int k = 4; k >= 0; --k) {
    // A file that is gone since it was listed is not offered.
    if (!Historia[k][0] || !plataforma::ExisteArchivo(Historia[k])) continue;
    // The item shows the file's path as the user knows it and keeps the one stored.
    const QString ruta = DeCp1252(Historia[k]);
    QString titulo = DeCp1252(plataforma::RutaMostrada(Historia[k]));
    // In a menu caption a single & marks the shortcut letter and is not shown. Doubled, it appears
    // as itself: a folder "A&B" is written "A&&B" and reads "A&B".
    titulo.replace(QLatin1Char('&'), QStringLiteral("&&"));
    for (auto& menu : items) {
      menu[siguiente]->setText(titulo);
      menu[siguiente]->setData(ruta);
      menu[siguiente]->setVisible(true);
    }
    // Advances just for files that were offered. It also stays within the five items, since
    // Historia is read for five entries.
    ++siguiente;
  }
}

// ---------------------------------------------------------------------------------------
// Printing and the solution frame's buttons

void TMainForm::FilePrint() {
  // The reports read the working tables: a cell still being typed goes in first.
  if (auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos)) marco->EscribirEdicionAbierta();
  // Stays null unless the data panel is out of sight and the solution panel is visible. The
  // visible panel of the bar thus decides whether the global FilePrint receives a solution frame.
  TMarcoSoluc* soluc = nullptr;
  if (!(PanelSBDatos && PanelSBDatos->isVisible()) && PanelSBSoluc && PanelSBSoluc->isVisible())
    soluc = qobject_cast<TMarcoSoluc*>(MarcoSoluc);
  ::FilePrint(this, soluc);
}

void TMainForm::BotonSolucionClick(const std::string& nombre) {
  auto* marco = qobject_cast<TMarcoSoluc*>(MarcoSoluc);
  if (!marco) return;
  // View 0 is set apart from the rest: editing and copying have one command for it and another for
  // every other view.
  const bool horario = marco->VistaActiva() != 0;
  struct Orden {
    const char* boton;
    void (TMarcoSoluc::*orden)();
  };
  // Commands that are the same in every view are listed as a table of method pointers. Those that
  // depend on the view, or need more than one call, are handled separately below.
  static const Orden kOrdenes[] = {
      {"SpeedButtonQuitar", &TMarcoSoluc::MQuitarClick},         {"SpeedButtonPoner", &TMarcoSoluc::MPonerClick},
      {"SpeedButtonFijar", &TMarcoSoluc::MFijarClick},           {"SpeedButtonfijartodo", &TMarcoSoluc::MFijarTodoClick},
      {"SpeedButtonFijarhorario", &TMarcoSoluc::MFijarHorarioClick}, {"SpeedButtonMarcar", &TMarcoSoluc::MMarcarClick},
      {"SpeedButtonMarcartodo", &TMarcoSoluc::MMarcarTodoClick}, {"SpeedButtonPermutar", &TMarcoSoluc::MPermutarClick},
      {"SpeedButtonIntercambiar", &TMarcoSoluc::MIntercambiarClick}};
  for (const Orden& o : kOrdenes)
    if (nombre == o.boton) return (marco->*o.orden)();
  if (nombre == "SpeedButtonEditar") {
    // In view 0 the button runs MEditar2Click, in the other views MEditarClick.
    if (horario) marco->MEditarClick();
    else marco->MEditar2Click();
  } else if (nombre == "SpeedButtonCopiar") {
    if (horario) marco->MCopiarClick();
    else MCopiar1Click(marco);
  } else if (nombre == "SpeedButtonCopiaClip") {
    // Views 1 to 3 are copied by CopiarHorariosPortapapeles and views 4 to 6 by
    // CopiarVistaPortapapeles. In view 0, or a number above 6, the button does nothing.
    const int vista = marco->VistaActiva();
    if (vista >= 1 && vista <= 3) CopiarHorariosPortapapeles(marco);
    else if (vista >= 4 && vista <= 6) CopiarVistaPortapapeles(marco);
  } else if (nombre == "SpeedButtonConfCelda") {
    // The order matters: the cell settings are changed first, then the fonts are applied, and the
    // configuration is saved last. The last two steps run whatever happened in the first. The
    // argument here is 2, whereas the calls at start and end use 1 with a folder.
    ConfigurarCelda(marco);
    AplicarFuente();
    SalvarConfiguracion(2);
  }
}
