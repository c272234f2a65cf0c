/*
 * Runs the timetable generator behind a modal window, which EjecutarGeneracion builds, runs and
 * frees before it offers the solutions and the incidents. The search belongs to TMotorGeneracion,
 * called on the GUI thread from BGenerarClick and reporting through the hooks of GanchosMotor and
 * InformesMotor. Figures that change fast are only noted as pending; Bombear shows them at
 * intervals and lets the event queue run, which is how the buttons are heard in mid-run. Closing
 * therefore waits: done() refuses while enMarcha_ is set and BGenerarClick closes the window once
 * the driver returns. Controles holds the criteria, copied from the widgets by TomarControles and
 * back by MostrarControles.
 */
#include "timetable/generation/gui/generar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <utility>

#include "platform/dbase/dbase.h"
#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/gui/controles_datos.h"
#include "platform/sonido.h"
#include "platform/texto.h"
#include "timetable/generation/ajustes.h"
#include "timetable/generation/gui/asistente_generar.h"
#include "timetable/generation/gui/cambios.h"
#include "timetable/generation/gui/confgen2.h"
#include "timetable/generation/gui/inciden.h"
#include "timetable/generation/informes.h"
#include "timetable/generation/pruebas_cadena.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/trabajo.h"
#include "timetable/data/configuracion.h"
#include "timetable/shell/ventanas/traduccion.h"
#include "timetable/solution/vista.h"
#include "timetable/tables/modulo.h"

using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

QWidget* FormGenerar = nullptr;
TServiciosGeneracion ServiciosGeneracion;

namespace {

constexpr std::int32_t kColorCuadroLibre = 14008331;
constexpr int kLadoCuadrito = 3;
// At 3 pixels a square the box holds 70 columns and 47 rows; what lies beyond is cut off.
constexpr int kAnchoCuadritos = 210, kAltoCuadritos = 141;
// The queue of events runs at most this often during a search: enough for Parar and Saltar
// within one candidate, without the repaints dominating the run.
constexpr qint64 kMsEntrePasos = 30;

// Hooks are optional: an empty std::function is skipped, where calling it would throw.
template <typename F, typename... A>
void Llamar(const F& gancho, A&&... args) {
  if (gancho) gancho(std::forward<A>(args)...);
}

void Aviso(const char* clave, const char* defecto, plataforma::Icono icono) {
  char texto[kLongitudMensaje];
  TextoIdioma(clave, defecto, texto);
  plataforma::MostrarMensaje(texto, TituloAtencion, icono);
}

// Whether the problem list holds a row with a line before the heading of the warnings
// (an error), and whether it holds that heading (the warnings ran).
struct TListaProblemas {
  bool errores = false, advertencias = false;
};
TListaProblemas LeerListaProblemas() {
  TListaProblemas lista;
  if (!DataMod) return lista;
  char encabezado[kLongitudMensaje];
  // The heading is found by comparing whole texts, so it must come from the same key and default
  // as the one written into the list.
  TextoIdioma("SADVERTENCIAS", "ADVERTENCIAS", encabezado);
  try {
    plataforma::Tabla t(DataMod->TablaErrores.DatabaseName, DataMod->TablaErrores.TableName);
    t.Open();
    for (t.First(); !t.Eof() && !lista.advertencias; t.Next()) {
      const int linea = t.FieldByName("LINEA").AsInteger();
      if (linea > -1) lista.errores = true;
      else if (t.FieldByName("TEXTO").AsString() == encabezado) lista.advertencias = true;
    }
  } catch (const std::exception&) {
  }
  return lista;
}

// The preparation refused the data. When its checks stopped the run, the user is told so
// before the window closes and the data frame shows the problem list; a school with only
// warnings is told how to generate without them. The other refusals (a code that does not
// resolve, memory) have shown their own message.
void AvisoComprobaciones() {
  if (!HayErrores) {
    // Without HayErrores only the lack of subjects is told here.
    if (NumNombresAsig < 1) Aviso("SNoHayAsig", "No hay asignaturas para colocar.", plataforma::Icono::Error);
    return;
  }
  const TListaProblemas lista = LeerListaProblemas();
  // Only a list with the heading and no error before it gets the advice on warnings. An empty or
  // unreadable list has neither and falls to the message about errors.
  if (lista.advertencias && !lista.errores)
    Aviso("SGenParadaAdvert",
          "Las comprobaciones han dado advertencias: no se genera.\n"
          "Vea la lista de advertencias; para generar sin comprobarlas, responda No a \" ¿ HACER COMPROBACIONES ? \".",
          plataforma::Icono::Aviso);
  else
    Aviso("SGenParadaErrores", "Los datos tienen errores: no se genera.\nVea la lista de errores.",
          plataforma::Icono::Error);
}

// While installed, every question of the dialog service stops the window's clocks until it
// is answered: they count the run, not the time the user takes to answer.
class DialogosSinReloj : public plataforma::ServicioDialogos {
 public:
  // The service in use is noted before this one takes its place; every question is passed on to
  // it. It is not owned and must outlive this object.
  explicit DialogosSinReloj(std::function<void(bool pregunta)> pregunta)
      : pregunta_(std::move(pregunta)), anterior_(&plataforma::Dialogos()) {
    plataforma::EstablecerDialogos(this);
  }
  ~DialogosSinReloj() override {
    // Puts the former service back only if this one is still installed; a service set later by
    // someone else is left in place.
    if (&plataforma::Dialogos() == this) plataforma::EstablecerDialogos(anterior_);
  }
  // The dialog service keeps the address of this object, so a copy would not be the one installed
  // and its destructor would have nothing to restore.
  DialogosSinReloj(const DialogosSinReloj&) = delete;
  DialogosSinReloj& operator=(const DialogosSinReloj&) = delete;

  // The answer is held in r so that the clocks resume before it is returned; f must therefore
  // return a value, as each override below does.
  template <typename F>
  auto Preguntar(F&& f) {
    pregunta_(true);
    auto r = f();
    pregunta_(false);
    return r;
  }

  int Mensaje(const std::string& texto, const std::string& titulo, plataforma::Icono icono,
              plataforma::Botones botones) override {
    return Preguntar([&] { return anterior_->Mensaje(texto, titulo, icono, botones); });
  }
  bool AbrirArchivo(const plataforma::PeticionArchivo& peticion, std::string& ruta) override {
    return Preguntar([&] { return anterior_->AbrirArchivo(peticion, ruta); });
  }
  bool GuardarArchivo(const plataforma::PeticionArchivo& peticion, std::string& ruta) override {
    return Preguntar([&] { return anterior_->GuardarArchivo(peticion, ruta); });
  }
  bool ElegirCarpeta(const std::string& titulo, std::string& carpeta) override {
    return Preguntar([&] { return anterior_->ElegirCarpeta(titulo, carpeta); });
  }
  bool PedirTexto(const std::string& titulo, const std::string& etiqueta, std::string& valor) override {
    return Preguntar([&] { return anterior_->PedirTexto(titulo, etiqueta, valor); });
  }
  bool ElegirFuente(plataforma::Fuente& fuente) override {
    return Preguntar([&] { return anterior_->ElegirFuente(fuente); });
  }
  bool ElegirColor(std::uint32_t& color) override {
    return Preguntar([&] { return anterior_->ElegirColor(color); });
  }
  bool Imprimir(plataforma::PeticionImpresion& peticion) override {
    return Preguntar([&] { return anterior_->Imprimir(peticion); });
  }
  bool ConfigurarImpresora() override {
    return Preguntar([&] { return anterior_->ConfigurarImpresora(); });
  }

 private:
  std::function<void(bool)> pregunta_;
  plataforma::ServicioDialogos* anterior_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Squares

TCuadritos::TCuadritos(QWidget* padre) : QWidget(padre) { setAttribute(Qt::WA_OpaquePaintEvent); }

// ColCount and RowCount keep the full size while the widget is capped. With 120 columns the width
// would be 360 pixels and is cut to 210, so the first 70 columns are seen.
void TCuadritos::Dimensionar(int columnas, int filas) {
  ColCount = columnas;
  RowCount = filas;
  setFixedSize(std::min(columnas * kLadoCuadrito, kAnchoCuadritos), std::min(filas * kLadoCuadrito, kAltoCuadritos));
}

// DGCuadritosDrawCell over every visible cell.
void TCuadritos::paintEvent(QPaintEvent*) {
  QPainter lienzo(this);
  // The extra one covers a square cut by the edge: a width of 100 gives 33 whole columns and a
  // part of the 34th.
  const int columnas = std::min(ColCount, width() / kLadoCuadrito + 1);
  const int filas = std::min(RowCount, height() / kLadoCuadrito + 1);
  // Colours are kept with red in the lowest byte: 14008331 gives red 11, green 192 and blue 213.
  auto color = [](std::int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
  const QColor libre = color(kColorCuadroLibre);
  for (int r = 0; r < filas; ++r) {
    // A row without a group, or with one outside 0..NumGrupos-1, is painted as free instead of
    // indexing the cells.
    const int g = r < static_cast<int>(Grupos.size()) ? Grupos[r] : -1;
    const bool grupo = g >= 0 && g < NumGrupos && CeldasGrupos;
    for (int c = 0; c < columnas; ++c) {
      // The cells are indexed by half hours. When these are not in use each column stands for a
      // whole hour and takes its first half: column 5 reads slot 10.
      const int casilla = UsarMediasHoras ? c : c * 2;
      QColor relleno = libre;
      if (grupo && casilla < kCasillas) {
        const int s = CeldasGrupos[g][casilla];
        // A negative or no longer valid session leaves the square in the free colour, as does a
        // subject index out of range.
        if (s >= 0 && SesionValida(s)) {
          const int n = Sesiones[s].NombreAsig;
          if (n >= 0 && n < CapNombresAsig) relleno = color(NombresAsig[n].COLORFONDO);
        }
      }
      // Free squares are filled too, because the widget is declared opaque and Qt does not clear
      // the background before painting.
      lienzo.fillRect(c * kLadoCuadrito, r * kLadoCuadrito, kLadoCuadrito, kLadoCuadrito, relleno);
    }
  }
}

// ---------------------------------------------------------------------------------------
// The window

TFormGenerar::TFormGenerar(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormGenerar"));
  plataforma::FijarContextoAyuda(this, 1043);
  setWindowTitle(DeCp1252("Generar"));
  CrearComponentes();
}

TFormGenerar::~TFormGenerar() {
  // Only the window the global points to clears it, so that destroying another one would not lose
  // the current window.
  if (FormGenerar == this) FormGenerar = nullptr;
}

void TFormGenerar::CrearComponentes() {
  BGenerar = Componente<QPushButton>(this, "BGenerar", "&Generar");
  BParar = Componente<QPushButton>(this, "BParar", "&Parar");
  BSigSes = Componente<QPushButton>(this, "BSigSes", "S&altar Sesión");
  BSalir = Componente<QPushButton>(this, "BSalir", "&Salir");
  // In a dialog Enter presses an auto-default button; turning that off keeps Enter in a spin edit
  // from starting or stopping a run.
  for (QPushButton* b : {BGenerar, BParar, BSigSes, BSalir}) b->setAutoDefault(false);

  auto valor = [this](const char* nombre) {
    auto* l = Nombrado(new QLabel(this), nombre);
    l->setMinimumWidth(60);
    return l;
  };
  labTextoGen = valor("labTextoGen");
  labTextoGen->setAlignment(Qt::AlignCenter);
  labTextoGen->setMinimumHeight(100);  // the end report may take six lines
  labTextoGen->setFrameShape(QFrame::Panel);
  labTextoGen->setStyleSheet(QStringLiteral("font-family: monospace;"));
  LTotSes = Componente<QLabel>(this, "LTotSes", "Total:");
  LActSes = Componente<QLabel>(this, "LActSes", "Actual:");
  LSinColSes = Componente<QLabel>(this, "LSinColSes", "Sin colocar:");
  LMemDisp = Componente<QLabel>(this, "LMemDisp", "Memoria ocupada:");
  labTotSes = valor("labTotSes");
  labActSes = valor("labActSes");
  labSinColSes = valor("labSinColSes");
  labMemDisp = valor("labMemDisp");
  labPond = valor("labPond");
  labAlter = valor("labAlter");
  labContig = valor("labContig");
  labPrefer = valor("labPrefer");
  labProhib = valor("labProhib");
  labPot = valor("labPot");
  LCombEncontradas = Componente<QLabel>(this, "LCombEncontradas", "Combinaciones encontradas:");
  labCombEncontradas = valor("labCombEncontradas");
  LTiempoTotal = Componente<QLabel>(this, "LTiempoTotal", "Tiempo total");
  LTiempoSesion = Componente<QLabel>(this, "LTiempoSesion", "Tiempo sesión actual");
  OvcClockTotal = Nombrado(new TRelojGeneracion(this), "OvcClockTotal");
  OvcClockSesion = Nombrado(new TRelojGeneracion(this), "OvcClockSesion");
  Timer1 = Nombrado(new QTimer(this), "Timer1");
  Timer1->setInterval(1000);

  LPotencia = Componente<QLabel>(this, "LPotencia", "Potencia");
  TrackBarPotencia = Nombrado(new QSlider(Qt::Horizontal, this), "TrackBarPotencia");
  TrackBarPotencia->setRange(1, kPotenciaMaxima);
  TrackBarPotencia->setTickPosition(QSlider::TicksBelow);
  LTiempoMaxSesion = Componente<QLabel>(this, "LTiempoMaxSesion", "Tiempo máximo por sesión (min.)");
  LTiempoParada = Componente<QLabel>(this, "LTiempoParada", "Tiempo de parada (seg.)");
  EdTiempoMaxSesion = Nombrado(new QSpinBox(this), "EdTiempoMaxSesion");
  EdTiempoParada = Nombrado(new QSpinBox(this), "EdTiempoParada");
  for (QSpinBox* e : {EdTiempoMaxSesion, EdTiempoParada}) e->setRange(0, 99);
  TreeCondiciones = Nombrado(new QTreeWidget(this), "TreeCondiciones");
  TreeCondiciones->setHeaderHidden(true);
  TreeCondiciones->setMinimumWidth(260);
  CBGenAvanzada = Componente<QCheckBox>(this, "CBGenAvanzada", "Generación avanzada");
  CBGenAvanzada->setChecked(true);
  BConfGenAv = Componente<QPushButton>(this, "BConfGenAv", "Configurar");
  BConfGenAv->setAutoDefault(false);
  wwDBEditConfGen = Nombrado(new plataforma::EditorCampo(this), "wwDBEditConfGen");
  wwDBEditConfGen->setReadOnly(true);
  // A preset's description shows whole: the field grows to it (the window with it, up to a
  // limit) and is read from its beginning.
  connect(wwDBEditConfGen, &QLineEdit::textChanged, wwDBEditConfGen, [this] {
    const QMargins m = wwDBEditConfGen->textMargins();
    const int ancho = wwDBEditConfGen->fontMetrics().horizontalAdvance(wwDBEditConfGen->text()) + m.left() +
                      m.right() + 16;
    // The field only grows, up to 600 pixels, so moving between presets does not make the window
    // shrink and widen again.
    if (ancho > wwDBEditConfGen->minimumWidth()) wwDBEditConfGen->setMinimumWidth(std::min(ancho, 600));
    if (!wwDBEditConfGen->hasFocus()) wwDBEditConfGen->setCursorPosition(0);
  });
  wwDBNavigatorConfGen = Nombrado(new plataforma::NavegadorDatos(this), "wwDBNavigatorConfGen");
  DGCuadritos = Nombrado(new TCuadritos(this), "DGCuadritos");

  auto* cifras = new QGridLayout;
  int fila = 0;
  for (auto [titulo, dato] : {std::pair{LTotSes, labTotSes}, {LActSes, labActSes}, {LSinColSes, labSinColSes},
                              {LMemDisp, labMemDisp}, {LCombEncontradas, labCombEncontradas}}) {
    cifras->addWidget(titulo, fila, 0);
    cifras->addWidget(dato, fila++, 1);
  }
  // The search levels under headings of their criteria, so that the figures say what they are.
  auto* niveles = new QGridLayout;
  const std::pair<const char*, const char*> titulosNiveles[] = {{"LNivelPot", "Potencia"}, {"LNivelPond", "Ponder."},
                                                                {"LNivelAlter", "Altern."}, {"LNivelContig", "Contig."},
                                                                {"LNivelPrefer", "Prefer."}, {"LNivelProhib", "Prohib."}};
  for (int c = 0; QLabel* l : {labPot, labPond, labAlter, labContig, labPrefer, labProhib}) {
    niveles->addWidget(Componente<QLabel>(this, titulosNiveles[c].first, titulosNiveles[c].second), 0, c);
    niveles->addWidget(l, 1, c++);
  }
  auto* relojes = new QGridLayout;
  relojes->addWidget(LTiempoTotal, 0, 0);
  relojes->addWidget(OvcClockTotal, 1, 0);
  relojes->addWidget(LTiempoSesion, 0, 1);
  relojes->addWidget(OvcClockSesion, 1, 1);
  auto* caja = new QWidget(this);  // the 210 × 141 box the squares are centred in
  caja->setFixedSize(kAnchoCuadritos, kAltoCuadritos);
  auto* centro = new QGridLayout(caja);
  centro->setContentsMargins(0, 0, 0, 0);
  centro->addWidget(DGCuadritos, 0, 0, Qt::AlignCenter);

  auto* izquierda = new QVBoxLayout;
  izquierda->addWidget(labTextoGen);
  izquierda->addLayout(cifras);
  izquierda->addLayout(niveles);
  izquierda->addLayout(relojes);
  izquierda->addWidget(caja, 0, Qt::AlignHCenter);

  auto* tiempos = new QGridLayout;
  tiempos->addWidget(LPotencia, 0, 0);
  tiempos->addWidget(TrackBarPotencia, 0, 1);
  tiempos->addWidget(LTiempoMaxSesion, 1, 0);
  tiempos->addWidget(EdTiempoMaxSesion, 1, 1);
  tiempos->addWidget(LTiempoParada, 2, 0);
  tiempos->addWidget(EdTiempoParada, 2, 1);
  auto* avanzada = new QHBoxLayout;
  avanzada->addWidget(CBGenAvanzada);
  avanzada->addWidget(BConfGenAv);
  auto* derecha = new QVBoxLayout;
  derecha->addLayout(tiempos);
  derecha->addWidget(TreeCondiciones, 1);
  derecha->addLayout(avanzada);
  derecha->addWidget(wwDBEditConfGen);
  derecha->addWidget(wwDBNavigatorConfGen);

  auto* botones = new QHBoxLayout;
  for (QPushButton* b : {BGenerar, BParar, BSigSes, BSalir}) botones->addWidget(b);
  auto* cuerpo = new QHBoxLayout;
  cuerpo->addLayout(izquierda);
  cuerpo->addLayout(derecha);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(cuerpo);
  todo->addLayout(botones);

  connect(BGenerar, &QPushButton::clicked, this, &TFormGenerar::BGenerarClick);
  connect(BParar, &QPushButton::clicked, this, &TFormGenerar::BPararClick);
  connect(BSigSes, &QPushButton::clicked, this, &TFormGenerar::BSigSesClick);
  connect(BSalir, &QPushButton::clicked, this, &TFormGenerar::BSalirClick);
  connect(Timer1, &QTimer::timeout, this, &TFormGenerar::Timer1Timer);
  // toggled also fires when MostrarControles sets the box; without the flag, showing the controls
  // would be taken for a click and start over.
  connect(CBGenAvanzada, &QCheckBox::toggled, this, [this] {
    if (!mostrandoControles_) CBGenAvanzadaClick();
  });
  connect(BConfGenAv, &QPushButton::clicked, this, &TFormGenerar::BConfGenAvClick);
  // itemChanged fires for each text and check mark MostrarControles writes, so the same flag
  // separates those from the user's clicks.
  connect(TreeCondiciones, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (!mostrandoControles_) TreeCondicionesToggleCheckbox(item);
  });
}

// The hooks capture this, which holds because the window owns the driver that receives them and
// lives as long as it does.
TGanchosInformes TFormGenerar::InformesMotor() {
  TGanchosInformes i;
  i.RefrescarCuadritos = [this] { RefrescarCuadritos(); };
  i.Etiqueta = [this](const char* nombre, const std::string& texto) { FijarEtiquetaVentana(nombre, texto); };
  i.RelojSesion = [this](bool enMarcha) {
    if (enMarcha) OvcClockSesion->Iniciar();
    else OvcClockSesion->Parar();
  };
  i.EstadoBotones = [this](bool enMarcha) { EstadoBotones(enMarcha); };
  i.LeerCondiciones = [this] { LeerCondicionesVentana(); };
  i.MostrarCambios = [this](int modo) {
    MostrarPendiente();  // the window stands behind the viewer with the run's figures
    // A new viewer is made for each call and not deleted here, since the MostrarCambios function
    // frees it. The leading :: below picks that function and not the hook of the same name.
    FormVerCambios = new TFormVerCambios(this);
    // The user's choice is a question too: the clocks wait for it.
    RelojesEnPregunta(true);
    const int r = ::MostrarCambios(modo);
    RelojesEnPregunta(false);
    return r;
  };
  // The window closes when the action in hand returns.
  i.Salir = [this] { salirPendiente_ = true; };
  return i;
}

// Second half of the construction, called once before exec. It fills Controles from the saved
// settings, shows it, and only then creates the driver, whose reports need the labels and the list
// etiquetas_ to be ready.
void TFormGenerar::FormCreate() {
  for (QLabel* l : {labMemDisp, labTotSes, labActSes, labSinColSes, labPond, labAlter, labContig, labPrefer,
                    labProhib, labPot, labTextoGen, labCombEncontradas})
    l->clear();
  memoriaMostrada_.reset();
  memoriaPendiente_.reset();
  etiquetas_.clear();
  // These labels are buffered by FijarEtiquetaVentana during a run; a label left out of the list
  // is written at once.
  for (QLabel* l : {labPond, labAlter, labContig, labPrefer, labProhib, labPot, labCombEncontradas})
    etiquetas_.push_back({l->objectName().toStdString(), l, {}, false});
  cuadritosPendientes_ = false;

  if (DataMod && !DataMod->TablaConfGen.Active()) {
    try {
      DataMod->TablaConfGen.Open();
    } catch (const std::exception& e) {
      plataforma::MostrarMensaje(e.what(), TituloAtencion, plataforma::Icono::Error);
    }
  }
  Controles = {};
  // Null when the table could not be opened. The description and the navigator are then left
  // unbound, and the window still works without presets.
  Controles.TablaConfGen = DataMod && DataMod->TablaConfGen.Active() ? &DataMod->TablaConfGen : nullptr;
  Controles.TrackBarPotencia = Potencia;
  CargarArbolCondiciones(Controles);
  Controles.EdTiempoMaxSesion = TiempoMaxSesion;
  Controles.EdTiempoParada = TiempoParada;
  EstablecerGenAvanzada(Controles, GeneracionAvanzada != 0);
  if (Controles.TablaConfGen) {
    wwDBEditConfGen->Vincular(Controles.TablaConfGen, "DESCRIP");
    wwDBNavigatorConfGen->Vincular(Controles.TablaConfGen);
    wwDBNavigatorConfGen->Mostrar({plataforma::BotonNavegador::Primero, plataforma::BotonNavegador::Anterior,
                                   plataforma::BotonNavegador::Siguiente, plataforma::BotonNavegador::Ultimo});
  }
  MostrarControles();

  BParar->hide();
  BSigSes->hide();

  motor_ = std::make_unique<TMotorGeneracion>(GanchosMotor(), InformesMotor());
  motor_->Iniciar();
  Timer1->start();  // the clocks run only while a run is in hand

  // The squares follow the order of the groups table; the views' own order is left alone.
  DGCuadritos->Grupos.clear();
  if (DataMod) {
    TwwTable& grupos = DataMod->TablaGrup;
    // The groups table is shared, so it is closed again only if it was closed on arrival.
    const bool abierta = grupos.Active();
    try {
      if (!abierta) grupos.Open();
      std::vector<int> orden = OrdenDeTabla(grupos, 1);
      // Groups beyond the capacity of the model are dropped from the order and take no row of
      // squares.
      orden.erase(std::remove_if(orden.begin(), orden.end(), [](int g) { return g >= CapGrupos; }), orden.end());
      DGCuadritos->Grupos = std::move(orden);
      if (!abierta) grupos.Close();
    } catch (const std::exception&) {
    }
  }
  // One column per hour, or per half hour when these are in use: 5 days of 6 hours give 30 columns
  // or 60, which is 90 or 180 pixels. If the groups could not be read there are no rows and the
  // grid has no height.
  const int columnas = NumDias * NumHoras * (UsarMediasHoras ? 2 : 1);
  DGCuadritos->Dimensionar(columnas, static_cast<int>(DGCuadritos->Grupos.size()));
}

void TFormGenerar::AplicarAsistente(const TEleccionAsistente& eleccion) {
  // The widgets are read first, so that what the assistant does not change keeps the value on
  // screen when MostrarControles runs.
  TomarControles();
  AplicarAsistenteGenerar(Controles, eleccion);
  MostrarControles();
  if (FormAsistenteGenerar) FormAsistenteGenerar->hide();
}

// ---------------------------------------------------------------------------------------
// The criteria controls

void TFormGenerar::TomarControles() {
  // Copies the widgets into Controles, except the advanced generation box: its change has effects
  // on other controls and goes through CBGenAvanzadaClick.
  Controles.TrackBarPotencia = TrackBarPotencia->value();
  Controles.EdTiempoMaxSesion = EdTiempoMaxSesion->value();
  Controles.EdTiempoParada = EdTiempoParada->value();
  std::vector<TNodoCondicion>& nodos = Controles.TreeCondiciones.Nodos;
  // The smaller of the two counts is used for nodes and for options, so a tree that does not match
  // the model is never indexed past its end.
  const int n = std::min<int>(TreeCondiciones->topLevelItemCount(), static_cast<int>(nodos.size()));
  for (int i = 0; i < n; ++i) {
    QTreeWidgetItem* nodo = TreeCondiciones->topLevelItem(i);
    const int k = std::min<int>(nodo->childCount(), static_cast<int>(nodos[i].Opciones.size()));
    for (int o = 0; o < k; ++o) nodos[i].Opciones[o].Checked = nodo->child(o)->checkState(0) == Qt::Checked;
  }
}

void TFormGenerar::MostrarControles() {
  // Every write below raises change signals; the flag makes the handlers ignore them until the
  // whole window agrees with Controles.
  mostrandoControles_ = true;
  TrackBarPotencia->setValue(static_cast<int>(Controles.TrackBarPotencia));
  EdTiempoMaxSesion->setValue(static_cast<int>(Controles.EdTiempoMaxSesion));
  EdTiempoParada->setValue(static_cast<int>(Controles.EdTiempoParada));
  CBGenAvanzada->setChecked(Controles.CBGenAvanzada);
  for (QWidget* w : std::initializer_list<QWidget*>{BConfGenAv, LCombEncontradas, labCombEncontradas,
                                                    wwDBEditConfGen, wwDBNavigatorConfGen})
    w->setVisible(Controles.ControlesAvanzadosVisibles);
  TreeCondiciones->setFixedHeight(Controles.AltoArbol);

  // The same nodes and options are updated in place; another tree is built anew.
  const std::vector<TNodoCondicion>& nodos = Controles.TreeCondiciones.Nodos;
  bool igual = TreeCondiciones->topLevelItemCount() == static_cast<int>(nodos.size());
  for (int i = 0; igual && i < static_cast<int>(nodos.size()); ++i)
    igual = TreeCondiciones->topLevelItem(i)->childCount() == static_cast<int>(nodos[i].Opciones.size());
  // Rebuilding only on a difference matters when the call comes from
  // TreeCondicionesToggleCheckbox: clear() would delete the very item whose change is being
  // signalled.
  if (!igual) {
    TreeCondiciones->clear();
    for (const TNodoCondicion& n : nodos) {
      auto* nodo = new QTreeWidgetItem(TreeCondiciones);
      for (std::size_t o = 0; o < n.Opciones.size(); ++o) {
        auto* opcion = new QTreeWidgetItem(nodo);
        opcion->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      }
    }
  }
  for (int i = 0; i < static_cast<int>(nodos.size()); ++i) {
    QTreeWidgetItem* nodo = TreeCondiciones->topLevelItem(i);
    const TNodoCondicion& n = nodos[i];
    const int marcada = n.OpcionMarcada();
    std::string texto = n.Text;
    // The checked option is shown beside its node, so it can be read with the branch folded: node
    // A with option B checked reads "A (B)". With none checked the text stands alone.
    if (marcada >= 0) texto += " (" + n.Opciones[marcada].Text + ")";
    nodo->setText(0, DeCp1252(texto));
    for (int o = 0; o < static_cast<int>(n.Opciones.size()); ++o) {
      nodo->child(o)->setText(0, DeCp1252(n.Opciones[o].Text));
      nodo->child(o)->setCheckState(0, n.Opciones[o].Checked ? Qt::Checked : Qt::Unchecked);
    }
  }
  mostrandoControles_ = false;
}

// A radio option: the one just checked alone, and the node shows it; unchecking is undone.
void TFormGenerar::TreeCondicionesToggleCheckbox(QTreeWidgetItem* item) {
  QTreeWidgetItem* nodo = item ? item->parent() : nullptr;
  // The headings have no parent, and a change of theirs is not a choice of option.
  if (!nodo) return;
  const int i = TreeCondiciones->indexOfTopLevelItem(nodo);
  const int o = nodo->indexOfChild(item);
  std::vector<TNodoCondicion>& nodos = Controles.TreeCondiciones.Nodos;
  // On a check, TomarControles briefly takes two options as checked and MarcarOpcion then settles
  // on the new one. On an uncheck the model is not touched, so MostrarControles checks the same
  // option again.
  if (i >= 0 && i < static_cast<int>(nodos.size()) && item->checkState(0) == Qt::Checked) {
    TomarControles();
    nodos[i].MarcarOpcion(o);
  }
  MostrarControles();
}

void TFormGenerar::LeerCondicionesVentana() {
  TomarControles();
  LeerCondiciones(Controles);
  // Shown again because LeerCondiciones receives Controles itself and the window must reflect
  // whatever it leaves there.
  MostrarControles();
}

void TFormGenerar::CBGenAvanzadaClick() {
  TomarControles();
  Controles.CBGenAvanzada = CBGenAvanzada->isChecked();
  ::CBGenAvanzadaClick(Controles);
  MostrarControles();
}

void TFormGenerar::BConfGenAvClick() {
  // Takes what is on screen before the presets window opens; otherwise MostrarControles would put
  // back older values of the slider and the times.
  TomarControles();
  AbrirConfGenAv(this, Controles);
  MostrarControles();
}

// ---------------------------------------------------------------------------------------
// Run control

void TFormGenerar::EstadoBotones(bool enMarcha) {
  // Parar and Saltar are seen only during a run, Generar and Salir only outside one; the driver
  // chooses through its EstadoBotones hook.
  BParar->setVisible(enMarcha);
  BSigSes->setVisible(enMarcha);
  BGenerar->setVisible(!enMarcha);
  BSalir->setVisible(!enMarcha);
}

void TFormGenerar::BGenerarClick() {
  // During a pause after a failure this button means go on now: it ends the waiting loop inside
  // Pausa, and the driver, still in its Generar call, continues.
  if (enPausa_) {
    reanudar_ = true;
    if (esperaPausa_) esperaPausa_->quit();
    return;
  }
  // Bombear delivers clicks while the driver is running, so a second start must be refused here.
  if (enMarcha_ || cerrado_ || !motor_) return;
  enMarcha_ = true;
  OvcClockTotal->Continuar();
  {
    // The block limits the replaced dialog service to the driver's call. The user's own service is
    // back before the window is refreshed or closed.
    DialogosSinReloj preguntas([this](bool abierta) { RelojesEnPregunta(abierta); });
    motor_->Generar();
  }
  // The last reports may have come less than 30 ms after the previous step and still be waiting,
  // with no further Bombear to show them.
  MostrarPendiente();
  OvcClockTotal->Parar();
  OvcClockSesion->Parar();
  // The clocks have stopped between two ticks of the timer; this shows their final reading.
  Timer1Timer();
  enMarcha_ = false;
  // enMarcha_ has to be false by now, or done() would only note the request again and the window
  // would stay open.
  if (salirPendiente_) done(2);
}

void TFormGenerar::BPararClick() {
  if (motor_) motor_->Parar();
  else PararComoBoton();
  // In a pause the driver is blocked in the waiting loop and would not see the stop until the time
  // ran out.
  if (esperaPausa_) esperaPausa_->quit();
}

void TFormGenerar::BSigSesClick() {
  if (motor_) motor_->SaltarSesion();
}

void TFormGenerar::BSalirClick() {
  // Leaves no session as current or edited. With a run in hand, done() then only notes the wish to
  // close.
  SesionEditadaGen = SesionActualGen = -1;
  done(2);
}

// A question opens: the running clocks stop and show their reading; when it is answered
// they run on from it.
void TFormGenerar::RelojesEnPregunta(bool abierta) {
  if (abierta) {
    // Questions can nest, as when a message opens over the change viewer: the count goes 1, 2, 1,
    // 0 and the clocks are touched only at the first opening and the last answer.
    if (preguntasAbiertas_++ > 0) return;
    relojesParados_.clear();
    // Only the clocks found running are stopped and noted, so one that was already stopped does
    // not start when the question is answered.
    for (TRelojGeneracion* r : {OvcClockTotal, OvcClockSesion})
      if (r->EnMarcha()) {
        r->Parar();
        r->Mostrar();
        relojesParados_.push_back(r);
      }
    return;
  }
  // A closing without its opening is ignored, which keeps the count from going below zero.
  if (preguntasAbiertas_ == 0 || --preguntasAbiertas_ > 0) return;
  for (TRelojGeneracion* r : relojesParados_) r->Continuar();
  relojesParados_.clear();
}

// The clocks; the limit per chain and the restart after a failure are the driver's.
void TFormGenerar::Timer1Timer() {
  OvcClockTotal->Mostrar();
  OvcClockSesion->Mostrar();
}

void TFormGenerar::done(int resultado) {
  // The window closes only between runs; a close asked for meanwhile waits for the run.
  if (enMarcha_) {
    salirPendiente_ = true;
    // A pause is cut short too; Pausa then returns false because salirPendiente_ is set.
    if (esperaPausa_) esperaPausa_->quit();
    return;
  }
  // done() can be reached more than once, but the table is closed and the summary requested a
  // single time.
  if (!cerrado_) {
    cerrado_ = true;
    FormClose();
  }
  QDialog::done(resultado);
}

// The title bar's close and Escape: Parar, then Salir. A run in hand stops at its next
// candidate, or its pause after a failure ends, and the window closes once it has returned.
void TFormGenerar::reject() {
  if (enMarcha_) {
    // Stays set after the stop itself, so that Bombear can stop whatever the driver still goes on
    // to do.
    pararAlCerrar_ = true;
    BPararClick();
  }
  BSalirClick();
}

void TFormGenerar::FormClose() {
  // The criteria are read while the presets table is still open and bound. Afterwards the controls
  // are unbound and Controles drops its pointer before the table closes, so nothing here goes on
  // using a closed table.
  LeerCondicionesVentana();
  Timer1->stop();
  OvcClockTotal->Parar();
  OvcClockSesion->Parar();
  ClavesPendientes = 1;
  wwDBEditConfGen->Vincular(nullptr, {});
  wwDBNavigatorConfGen->Vincular(nullptr);
  Controles.TablaConfGen = nullptr;
  if (DataMod) DataMod->TablaConfGen.Close();
  Llamar(ServiciosGeneracion.ResumenHorario);
}

// ---------------------------------------------------------------------------------------
// What the driver shows and asks

TGanchosMotor TFormGenerar::GanchosMotor() {
  TGanchosMotor g;
  // Set at once, not kept as pending: setText only schedules the repaint, which is done when
  // Bombear next runs the events.
  g.Texto = [this](const std::string& texto) { labTextoGen->setText(DeCp1252(texto)); };
  g.Cuentas = [this](int total, int actual, int sinColocar) {
    labTotSes->setNum(total);
    labActSes->setNum(actual);
    labSinColSes->setNum(sinColocar);
  };
  // Asked at every chain test: the figure waits for the next turn of the event queue.
  g.Memoria = [this](int valor) {
    memoriaPendiente_ = valor;
    if (!enMarcha_) MostrarPendiente();
  };
  g.Bombear = [this] { Bombear(); };
  // In the re-pass there is no session to skip, so Parar is the only button left.
  g.BotonesRepaso = [this] {
    BParar->show();
    BSigSes->hide();
    BGenerar->hide();
    BSalir->hide();
  };
  // Once finished only Salir is offered; another generation needs a new window.
  g.BotonesFin = [this] {
    BParar->hide();
    BSigSes->hide();
    BGenerar->hide();
    BSalir->show();
  };
  g.Pausa = [this](int segundos) { return Pausa(segundos); };
  g.Sonido = [](const char* archivo, int veces) { plataforma::ReproducirSonido(archivo, veces); };
  g.SalvarDatos = [] { Llamar(ServiciosGeneracion.SalvarDatos); };
  g.ActualizarTitulo = [] { Llamar(ServiciosGeneracion.ActualizarTitulo); };
  // The notice comes first, so the user has read the reason when the data frame changes behind it.
  g.MostrarMarcoDatos = [](int modo) {
    AvisoComprobaciones();
    Llamar(ServiciosGeneracion.MostrarMarcoDatos, modo);
  };
  g.Cerrar = [this] { salirPendiente_ = true; };
  return g;
}

void TFormGenerar::Bombear() {
  // Called at every chain test, a few microseconds apart: the clock is read one call in 16.
  if (pasoDado_ && ++llamadasSinPaso_ < 16) return;
  llamadasSinPaso_ = 0;
  if (pasoDado_ && ultimoPaso_.elapsed() < kMsEntrePasos) return;
  ultimoPaso_.start();
  pasoDado_ = true;
  // Before the events, so that the new figures are painted in this same step.
  MostrarPendiente();
  // The handlers of the buttons run inside this call, with the driver still on the stack; they may
  // set flags or ask it to stop, but must not destroy the window or the driver.
  QApplication::processEvents();
  // Closed in mid-run: the run stops wherever it stands (the re-pass that follows a stopped
  // one, too) instead of going on to its end.
  if (pararAlCerrar_ && ParadaGeneracion != 1) PararComoBoton();
}

// The window waits idle, its clocks running; Generar cuts the wait short, Parar and Salir
// end the run.
bool TFormGenerar::Pausa(int segundos) {
  // The result tells the driver whether to go on. Without a time to wait, it goes on at once.
  if (segundos <= 0) return true;
  QEventLoop espera;
  enPausa_ = true;
  reanudar_ = false;
  // Points to a local object, for the buttons to end the wait; it is set back to null below before
  // the loop goes out of scope.
  esperaPausa_ = &espera;
  // The loop is also the context of the shot, so if the wait ends early the pending call is
  // dropped with it.
  QTimer::singleShot(segundos * 1000, &espera, &QEventLoop::quit);
  MostrarPendiente();
  // The buttons wait as between runs, but the run goes on by itself: the text says when,
  // counting down, under the failure it reports.
  const QString fallo = labTextoGen->text();
  char formato[kLongitudMensaje];
  // The text serves as a printf format, so each translation has to keep a single %d for the
  // seconds.
  TextoIdioma("SSigueEn", "Sigue sola en %d s", formato);
  int quedan = segundos;
  auto contar = [&] {
    char linea[kLongitudMensaje];
    std::snprintf(linea, sizeof linea, formato, quedan);
    labTextoGen->setText(fallo + QStringLiteral("\n") + DeCp1252(linea));
  };
  contar();
  QTimer cuenta;
  QObject::connect(&cuenta, &QTimer::timeout, &espera, [&] {
    // The count stops at 1, so a tick that arrives together with the end of the wait does not show
    // 0: a pause of 3 reads 3, 2, 1.
    if (quedan > 1) --quedan;
    contar();
  });
  cuenta.start(1000);
  espera.exec();
  cuenta.stop();
  // Takes the countdown away and leaves the report of the failure as it was.
  labTextoGen->setText(fallo);
  esperaPausa_ = nullptr;
  enPausa_ = false;
  // True when the time ran out or Generar was pressed; false after a stop by the user or when the
  // window is to close.
  return !ParadaUsuario && !salirPendiente_ && !cerrado_;
}

void TFormGenerar::RefrescarCuadritos() {
  cuadritosPendientes_ = true;
  // Outside a run Bombear is not being called, so the change is shown now; FijarEtiquetaVentana
  // does the same.
  if (!enMarcha_) MostrarPendiente();
}

void TFormGenerar::FijarEtiquetaVentana(const char* nombre, const std::string& texto) {
  auto e = std::find_if(etiquetas_.begin(), etiquetas_.end(),
                        [nombre](const TEtiquetaPendiente& x) { return x.nombre == nombre; });
  if (e == etiquetas_.end()) {
    // A name outside the buffered list is looked up among the window's labels, and one that
    // matches none is ignored.
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(nombre))) l->setText(DeCp1252(texto));
    return;
  }
  // Only the latest text is kept: a label reported many times between two steps is painted once,
  // with its last value.
  e->texto = texto;
  e->cambiada = true;
  if (!enMarcha_) MostrarPendiente();
}

void TFormGenerar::MostrarPendiente() {
  for (TEtiquetaPendiente& e : etiquetas_) {
    if (!e.cambiada) continue;
    e.cambiada = false;
    e.etiqueta->setText(DeCp1252(e.texto));
  }
  // The figure is compared with the one on screen, so a repeated value costs no repaint.
  if (memoriaPendiente_ && memoriaPendiente_ != memoriaMostrada_) {
    memoriaMostrada_ = memoriaPendiente_;
    labMemDisp->setNum(*memoriaMostrada_);
  }
  if (cuadritosPendientes_) {
    cuadritosPendientes_ = false;
    // Hidden squares need no update; showing them again paints them from the cells as they then
    // are.
    if (DGCuadritos->isVisible()) DGCuadritos->update();
  }
}

// ---------------------------------------------------------------------------------------
// The actions

void EjecutarGeneracion(const std::string& modo) {
  if (FormGenerar) return;  // one action at a time
  const TServiciosGeneracion& s = ServiciosGeneracion;
  Llamar(s.GuardarDatosEnMemoria);
  VaciarCachesGeneracion();
  if (DataMod) Llamar(DataMod->Marco.EscribirTablaAsig);
  Llamar(s.MostrarTabNomAsg);
  // Seeded with the time in seconds, so generations of the same data can take different paths.
  SembrarAleatorio(static_cast<unsigned>(std::time(nullptr)));
  ModoGeneracion = modo;
  UltimaCadenaIntentada = -1;
  // Only "PonerTodas" leaves the question about the checks to be asked; the other modes clear it.
  PreguntarComprobaciones = modo == "PonerTodas" ? 1 : 0;

  auto* ventana = new TFormGenerar(s.principal);
  // Assigned before FormCreate, which starts the driver, and from then on a second
  // EjecutarGeneracion returns at once.
  FormGenerar = ventana;
  ventana->FormCreate();
  TraducirVentana(ventana);
  // Applied after FormCreate, which resets Controles from the saved settings and would wipe out
  // the assistant's choice.
  if (s.AsistenteGenerarActivo && s.AsistenteGenerarActivo() && FormAsistenteGenerar)
    ventana->AplicarAsistente(FormAsistenteGenerar->Eleccion());
  VaciarIncidencias();
  ventana->exec();
  // Frees the driver and its hooks along with the window, before the solution frame or the list of
  // incidents opens.
  delete ventana;
  FormGenerar = nullptr;

  // Opens the solution frame if the data had no errors and it is not there already. Without a
  // HayMarcoSoluc hook it is taken as not open.
  if (!HayErrores && !(s.HayMarcoSoluc && s.HayMarcoSoluc())) Llamar(s.MostrarMarcoSoluciones);

  int incidencias = 0;
  try {
    // Opened only to count its rows. If that fails before the count, incidencias stays at 0 and no
    // list is shown.
    plataforma::Tabla inciden("Tempox", "Inciden");
    inciden.Open();
    inciden.SetIndexName("NASIG");
    incidencias = inciden.RecordCount();
    inciden.Close();
  } catch (const std::exception&) {
  }
  if (incidencias > 0) {
    TFormIncidencias lista(s.principal);
    TraducirVentana(&lista);
    lista.exec();
  }
}
