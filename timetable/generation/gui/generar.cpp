#include "timetable/generation/gui/generar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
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
#include <vector>

#include "platform/dbase/dbase.h"
#include "platform/dialogos.h"
#include "platform/gui/componentes.h"
#include "platform/gui/controles_datos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/generation/ajustes.h"
#include "timetable/generation/busqueda.h"
#include "timetable/generation/gui/asistente_generar.h"
#include "timetable/generation/gui/cambios.h"
#include "timetable/generation/gui/confgen2.h"
#include "timetable/generation/gui/inciden.h"
#include "timetable/generation/informes.h"
#include "timetable/generation/pruebas_cadena.h"
#include "timetable/model/claves.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/numerar.h"
#include "timetable/model/preparacion/regenerar.h"
#include "timetable/model/preparacion/trabajo.h"
#include "timetable/shell/configuracion.h"
#include "timetable/shell/datos.h"
#include "timetable/shell/ventanas/traduccion.h"
#include "timetable/solution/vista.h"
#include "timetable/tables/modulo.h"

using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

QWidget* FormGenerar = nullptr;
TServiciosGeneracion ServiciosGeneracion;

namespace {

constexpr qint64 kNanoPorDia = 86400LL * 1000000000LL;
constexpr std::int32_t kColorCuadroLibre = 14008331;
constexpr int kLadoCuadrito = 3;
constexpr int kAnchoCuadritos = 210, kAltoCuadritos = 141;
// The queue of events runs at most this often during a search: enough for Parar and Saltar
// within one candidate, without the repaints dominating the run.
constexpr qint64 kMsEntrePasos = 30;

template <typename F, typename... A>
void Llamar(const F& gancho, A&&... args) {
  if (gancho) gancho(std::forward<A>(args)...);
}

std::string Texto(const char* clave, const char* defecto) {
  char buffer[kLongitudMensaje];
  TextoIdioma(clave, defecto, buffer);
  return buffer;
}

int Mensaje(const char* clave, const char* defecto, const char* titulo, plataforma::Icono icono,
            plataforma::Botones botones = plataforma::Botones::OK) {
  return plataforma::MostrarMensaje(Texto(clave, defecto), titulo, icono, botones);
}

bool Real(int s) { return SesionValida(s) && EsMiembroReal(Sesiones[s]); }

int SinColocar(int desde) {
  int n = 0;
  for (int s = std::max(desde, 0); s <= UltimaSesion && s < CapSesiones; ++s)
    if (EsMiembroReal(Sesiones[s]) && Sesiones[s].Casilla == -1) ++n;
  return n;
}

// Steps SesionGeneracion down past filler sessions; false when no real session is left.
bool SaltarRellenos() {
  while (SesionGeneracion >= 0 && !Real(SesionGeneracion)) --SesionGeneracion;
  return SesionGeneracion >= 0;
}

// Whether the placed session s meets the criteria at its slot and stays where it is.
bool CumpleCondiciones(int s) {
  const TSesion& m = Sesiones[s];
  const int t = CasillaBase(s);
  if (ComprobarPreferencias(s, t, NivelPreferIni) == 2) return true;
  if (GeneracionAvanzada) return false;
  return ComprobarPonderacion(s, t, NivelPonderIni) && ComprobarAlternancia(m, m.Casilla, NivelAlterFin) >= NivelAlterFin &&
         ComprobarContiguidad(s, t, 100) && ComprobarPreferencias(s, t, NivelPreferIni) &&
         ComprobarMinimoSesiones(-1, s, t, MinimoSesionesProf);
}

// The autosave copy of the data set; the user's file is still unsaved afterwards.
void SalvarCopiaRespaldo() {
  const std::string destino = plataforma::UnirRuta(plataforma::CarpetaActual(), std::string(NombreRespaldo) + ".DAT");
  const int datos = DatosModificados;
  SalvarDatos(destino.c_str());
  DatosModificados = datos;
  SolucionModificada = 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Clocks and squares

TRelojGeneracion::TRelojGeneracion(QWidget* padre) : QLabel(padre) {
  setAlignment(Qt::AlignCenter);
  setFrameShape(QFrame::StyledPanel);
  Mostrar();
}

void TRelojGeneracion::Iniciar() {
  acumulado_ = 0;
  reloj_.start();
  enMarcha_ = true;
}

void TRelojGeneracion::Parar() {
  if (!enMarcha_) return;
  acumulado_ += reloj_.nsecsElapsed();
  enMarcha_ = false;
}

double TRelojGeneracion::Lectura() const {
  const qint64 ns = acumulado_ + (enMarcha_ ? reloj_.nsecsElapsed() : 0);
  return static_cast<double>(ns) / static_cast<double>(kNanoPorDia);
}

void TRelojGeneracion::Mostrar() {
  const long segundos = static_cast<long>(Lectura() * 86400.0);
  char texto[32];
  std::snprintf(texto, sizeof texto, "%ld:%02ld:%02ld", segundos / 3600, segundos / 60 % 60, segundos % 60);
  setText(DeCp1252(texto));
}

TCuadritos::TCuadritos(QWidget* padre) : QWidget(padre) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TCuadritos::Dimensionar(int columnas, int filas) {
  ColCount = columnas;
  RowCount = filas;
  setFixedSize(std::min(columnas * kLadoCuadrito, kAnchoCuadritos), std::min(filas * kLadoCuadrito, kAltoCuadritos));
}

// DGCuadritosDrawCell over every visible cell.
void TCuadritos::paintEvent(QPaintEvent*) {
  QPainter lienzo(this);
  const int columnas = std::min(ColCount, width() / kLadoCuadrito + 1);
  const int filas = std::min(RowCount, height() / kLadoCuadrito + 1);
  auto color = [](std::int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
  const QColor libre = color(kColorCuadroLibre);
  for (int r = 0; r < filas; ++r) {
    const int g = r < NumOrdenEntidades ? OrdenEntidades[r] : -1;
    const bool grupo = g >= 0 && g < NumGrupos && CeldasGrupos;
    for (int c = 0; c < columnas; ++c) {
      const int casilla = UsarMediasHoras ? c : c * 2;
      QColor relleno = libre;
      if (grupo && casilla < kCasillas) {
        const int s = CeldasGrupos[g][casilla];
        if (s >= 0 && SesionValida(s)) {
          const int n = Sesiones[s].NombreAsig;
          if (n >= 0 && n < CapNombresAsig) relleno = color(NombresAsig[n].COLORFONDO);
        }
      }
      lienzo.fillRect(c * kLadoCuadrito, r * kLadoCuadrito, kLadoCuadrito, kLadoCuadrito, relleno);
    }
  }
}

// ---------------------------------------------------------------------------------------
// The window

TFormGenerar::TFormGenerar(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormGenerar"));
  setWindowTitle(DeCp1252("Generar"));
  CrearComponentes();
}

TFormGenerar::~TFormGenerar() {
  if (FormGenerar == this) FormGenerar = nullptr;
  InformesGeneracion = {};
}

void TFormGenerar::CrearComponentes() {
  BGenerar = Componente<QPushButton>(this, "BGenerar", "&Generar");
  BParar = Componente<QPushButton>(this, "BParar", "&Parar");
  BSigSes = Componente<QPushButton>(this, "BSigSes", "S&altar Sesión");
  BSalir = Componente<QPushButton>(this, "BSalir", "&Salir");
  for (QPushButton* b : {BGenerar, BParar, BSigSes, BSalir}) b->setAutoDefault(false);

  auto valor = [this](const char* nombre) {
    auto* l = Nombrado(new QLabel(this), nombre);
    l->setMinimumWidth(60);
    return l;
  };
  labTextoGen = valor("labTextoGen");
  labTextoGen->setAlignment(Qt::AlignCenter);
  labTextoGen->setMinimumHeight(70);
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
  TrackBarPotencia->setRange(1, 6);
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
  wwDBNavigatorConfGen = Nombrado(new plataforma::NavegadorDatos(this), "wwDBNavigatorConfGen");
  DGCuadritos = Nombrado(new TCuadritos(this), "DGCuadritos");

  auto* cifras = new QGridLayout;
  int fila = 0;
  for (auto [titulo, dato] : {std::pair{LTotSes, labTotSes}, {LActSes, labActSes}, {LSinColSes, labSinColSes},
                              {LMemDisp, labMemDisp}, {LCombEncontradas, labCombEncontradas}}) {
    cifras->addWidget(titulo, fila, 0);
    cifras->addWidget(dato, fila++, 1);
  }
  auto* niveles = new QHBoxLayout;
  for (QLabel* l : {labPot, labPond, labAlter, labContig, labPrefer, labProhib}) niveles->addWidget(l);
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
  connect(CBGenAvanzada, &QCheckBox::toggled, this, [this] {
    if (!mostrandoControles_) CBGenAvanzadaClick();
  });
  connect(BConfGenAv, &QPushButton::clicked, this, &TFormGenerar::BConfGenAvClick);
  connect(TreeCondiciones, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (!mostrandoControles_) TreeCondicionesToggleCheckbox(item);
  });
}

void TFormGenerar::InstalarInformes() {
  TInformesGeneracion& i = InformesGeneracion;
  i = {};
  i.MostrarMemoria = [this] { MostrarMemoria(); };
  i.RefrescarCuadritos = [this] { RefrescarCuadritos(); };
  i.MostrarProgresoGen = [this](int s) { MostrarProgresoGen(s); };
  i.NoPuedoColocar = [this](int s) { NoPuedoColocar(s); };
  i.Etiqueta = [this](const char* nombre, const std::string& texto) {
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(nombre))) l->setText(DeCp1252(texto));
  };
  i.RelojSesion = [this](bool enMarcha) {
    if (enMarcha) OvcClockSesion->Iniciar();
    else OvcClockSesion->Parar();
  };
  i.EstadoBotones = [this](bool enMarcha) { EstadoBotones(enMarcha); };
  i.LeerCondiciones = [this] { LeerCondicionesVentana(); };
  i.MostrarCambios = [this](int modo) {
    FormVerCambios = new TFormVerCambios(this);
    return ::MostrarCambios(modo);
  };
  // The window closes when the action in hand returns.
  i.Salir = [this] { salirPendiente_ = true; };
}

void TFormGenerar::FormCreate() {
  for (QLabel* l : {labMemDisp, labTotSes, labActSes, labSinColSes, labPond, labAlter, labContig, labPrefer,
                    labProhib, labPot, labTextoGen, labCombEncontradas})
    l->clear();

  if (DataMod && !DataMod->TablaConfGen.Active()) {
    try {
      DataMod->TablaConfGen.Open();
    } catch (const std::exception& e) {
      plataforma::MostrarMensaje(e.what(), TituloAtencion, plataforma::Icono::Error);
    }
  }
  Controles = {};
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

  ParadaGeneracion = 0;
  MemoriaBusqueda = 0;
  Repaso = 0;
  SesionGeneracion = SesionReanudacion = UltimaSesion;
  SesionEditadaGen = SesionEditada;
  SesionActualGen = SesionActual;

  InstalarInformes();
  Timer1->start();
  MostrarMemoria();
  OvcClockTotal->Iniciar();
  OvcClockSesion->Iniciar();

  // The squares follow the order of the groups table.
  for (int& e : OrdenEntidades) e = -1;
  NumOrdenEntidades = 0;
  if (DataMod) {
    TwwTable& grupos = DataMod->TablaGrup;
    const bool abierta = grupos.Active();
    try {
      if (!abierta) grupos.Open();
      ConstruirOrdenEntidades(grupos, 1);
      NumOrdenEntidades = static_cast<int>(std::remove_if(OrdenEntidades, OrdenEntidades + NumOrdenEntidades,
                                                          [](int g) { return g >= CapGrupos; }) -
                                           OrdenEntidades);
      if (!abierta) grupos.Close();
    } catch (const std::exception&) {
    }
  }
  const int columnas = NumDias * NumHoras * (UsarMediasHoras ? 2 : 1);
  DGCuadritos->Dimensionar(columnas, NumOrdenEntidades);
}

void TFormGenerar::AplicarAsistente(const TEleccionAsistente& eleccion) {
  TomarControles();
  AplicarAsistenteGenerar(Controles, eleccion);
  MostrarControles();
  if (FormAsistenteGenerar) FormAsistenteGenerar->hide();
}

// ---------------------------------------------------------------------------------------
// The criteria controls

void TFormGenerar::TomarControles() {
  Controles.TrackBarPotencia = TrackBarPotencia->value();
  Controles.EdTiempoMaxSesion = EdTiempoMaxSesion->value();
  Controles.EdTiempoParada = EdTiempoParada->value();
  std::vector<TNodoCondicion>& nodos = Controles.TreeCondiciones.Nodos;
  const int n = std::min<int>(TreeCondiciones->topLevelItemCount(), static_cast<int>(nodos.size()));
  for (int i = 0; i < n; ++i) {
    QTreeWidgetItem* nodo = TreeCondiciones->topLevelItem(i);
    const int k = std::min<int>(nodo->childCount(), static_cast<int>(nodos[i].Opciones.size()));
    for (int o = 0; o < k; ++o) nodos[i].Opciones[o].Checked = nodo->child(o)->checkState(0) == Qt::Checked;
  }
}

void TFormGenerar::MostrarControles() {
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
  if (!nodo) return;
  const int i = TreeCondiciones->indexOfTopLevelItem(nodo);
  const int o = nodo->indexOfChild(item);
  std::vector<TNodoCondicion>& nodos = Controles.TreeCondiciones.Nodos;
  if (i >= 0 && i < static_cast<int>(nodos.size()) && item->checkState(0) == Qt::Checked) {
    TomarControles();
    nodos[i].MarcarOpcion(o);
  }
  MostrarControles();
}

void TFormGenerar::LeerCondicionesVentana() {
  TomarControles();
  LeerCondiciones(Controles);
  MostrarControles();
}

void TFormGenerar::CBGenAvanzadaClick() {
  TomarControles();
  Controles.CBGenAvanzada = CBGenAvanzada->isChecked();
  ::CBGenAvanzadaClick(Controles);
  MostrarControles();
}

void TFormGenerar::BConfGenAvClick() {
  TomarControles();
  AbrirConfGenAv(this, Controles);
  MostrarControles();
}

// ---------------------------------------------------------------------------------------
// Run control

void TFormGenerar::EstadoBotones(bool enMarcha) {
  BParar->setVisible(enMarcha);
  BSigSes->setVisible(enMarcha);
  BGenerar->setVisible(!enMarcha);
  BSalir->setVisible(!enMarcha);
}

void TFormGenerar::BGenerarClick() {
  if (enMarcha_ || cerrado_) return;
  enMarcha_ = true;
  HoraFallo = 0;
  ParadaUsuario = 0;
  EstadoBotones(true);
  SesionGeneracion = SesionReanudacion;
  RefrescarCuadritos();
  LeerCondicionesVentana();

  const bool nuevo = ParadaGeneracion == 0;
  if (nuevo) SesionGeneracion = UltimaSesion;
  if (ModoGeneracion == "PonerTodas") {
    if (nuevo) GenerarTodas();
    else RecorrerCadenas();
  } else if (nuevo && !ComprobarSolucion()) {
    salirPendiente_ = true;
  } else {
    // The rebuilt sessions may be fewer than before.
    if (nuevo) SesionGeneracion = SesionReanudacion = UltimaSesion;
    if (ModoGeneracion == "PonerNoColocadas") RecorrerNoColocadas();
    else if (ModoGeneracion == "PonerEditada") PonerSesionEditada(SesionEditadaGen);
    else if (ModoGeneracion == "PonerDesplazadas") PonerSesionesDesplazadas();
    else if (ModoGeneracion == "MoverNoCondic") MoverNoCondicionadas();
    else if (ModoGeneracion == "MoverMarcadas") MoverSesionesMarcadas();
    else if (ModoGeneracion == "MoverEditada") MoverSesionEditada(SesionEditadaGen);
  }
  enMarcha_ = false;
  RefrescarCuadritos();
  if (salirPendiente_) done(2);
}

void TFormGenerar::BPararClick() { PararComoBoton(); }

void TFormGenerar::BSigSesClick() {
  EstadoBotones(false);
  ParadaGeneracion = 2;
}

void TFormGenerar::BSalirClick() {
  SesionEditadaGen = SesionActualGen = -1;
  done(2);
}

void TFormGenerar::Timer1Timer() {
  OvcClockTotal->Mostrar();
  OvcClockSesion->Mostrar();
  const int retardo = ModoPoner == 0 ? 1 : TiempoParada;  // seconds
  // The limit per chain counts while a chain is being searched.
  if (enMarcha_ && TiempoMaxSesion > 0 && OvcClockSesion->Lectura() > TiempoMaxSesion / 1440.0) BSigSesClick();
  if (!ParadaUsuario && HoraFallo != 0 && OvcClockTotal->Lectura() - HoraFallo > retardo / 86400.0) {
    HoraFallo = 0;
    ParadaGeneracion = 1;
    // Not from inside the timer's own call, so the timer keeps ticking during the run.
    QMetaObject::invokeMethod(this, &TFormGenerar::BGenerarClick, Qt::QueuedConnection);
  }
}

void TFormGenerar::done(int resultado) {
  // The window closes only between runs; a close asked for meanwhile waits for the run.
  if (enMarcha_) {
    salirPendiente_ = true;
    return;
  }
  if (!cerrado_) {
    cerrado_ = true;
    FormClose();
  }
  QDialog::done(resultado);
}

void TFormGenerar::closeEvent(QCloseEvent* evento) {
  if (enMarcha_) {
    evento->ignore();
    return;
  }
  QDialog::closeEvent(evento);
}

void TFormGenerar::FormClose() {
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
// Reports

void TFormGenerar::MostrarProgresoGen(int s) {
  const int mostrada = s == -111 ? 0 : s;
  labTotSes->setNum(UltimaSesion);
  labActSes->setNum(mostrada + 1);
  labCombEncontradas->setText(QStringLiteral("0"));
  const int sinColocar = ModoGeneracion == "PonerTodas" ? mostrada + SinColocar(mostrada + 1) : SinColocar(0);
  labSinColSes->setNum(sinColocar);

  std::string texto;
  if (Repaso == 1) texto = Texto("SRepasando1", "*\n * *   R E P A S A N D O   1  * *\n");
  else if (Repaso == 2) texto = Texto("SRepasando2", "*\n * *   R E P A S A N D O   2  * *\n");
  else if (Regenerando == 1) texto = Texto("SRegenerando", "*\n * *   R E G E N E R A N D O   * *\n");
  else texto = Texto("Sgenerando", "*\n * *     G E N E R A N D O     * *\n");
  char descripcion[kLongDescripcion];
  DescripcionSesion(mostrada, descripcion);
  texto += std::string("* ") + descripcion + "  *\n*";
  labTextoGen->setText(DeCp1252(texto));
}

void TFormGenerar::MostrarMemoria() {
  labMemDisp->setNum(MemoriaBusqueda * 100);
  if (ultimoPaso_.isValid() && ultimoPaso_.elapsed() < kMsEntrePasos) return;
  ultimoPaso_.start();
  QApplication::processEvents();
}

void TFormGenerar::RefrescarCuadritos() {
  if (DGCuadritos->isVisible()) DGCuadritos->update();
}

// The sound nopuedo.wav is not played: the program has no sound output.
void TFormGenerar::NoPuedoColocar(int s) {
  if (s < 0 || Repaso) return;
  HoraFallo = OvcClockTotal->Lectura();
  std::string texto = ModoPoner == 0 ? Texto("SNoPuedoMover", "*\n* NO PUEDO MOVER *\n* ")
                                     : Texto("SNoPuedoColoc", "*\n* NO PUEDO COLOCAR *\n* ");
  char descripcion[kLongDescripcion];
  DescripcionSesion(s, descripcion);
  texto += std::string(" ") + descripcion + " *\n*";
  labTextoGen->setText(DeCp1252(texto));
  EstadoBotones(false);
}

// The sound eureka.wav is not played: the program has no sound output.
void TFormGenerar::TerminarGeneracion() {
  labActSes->setText(QStringLiteral("0"));
  labMemDisp->setNum(0x100000);
  int sinColocar = 0;
  for (int s = 0; s <= UltimaSesion && s < CapSesiones; ++s) {
    TSesion& m = Sesiones[s];
    if (!EsMiembroReal(m) || m.Casilla != -1) continue;
    if (m.Aula == kVarios) m.AulaElegida = kNinguno;
    if (m.Profesor == kVarios) m.ProfesorElegido = kNinguno;
    ++sinColocar;
  }
  labSinColSes->setNum(sinColocar);
  labTextoGen->setText(DeCp1252(" \n* * *   F I N   * * * "));
  HoraFallo = 0;
  HaySolucion = 1;
  SolucionModificada = 1;
  SalvarCopiaRespaldo();
  BParar->hide();
  BSigSes->hide();
  BGenerar->hide();
  BSalir->show();
}

// ---------------------------------------------------------------------------------------
// The walks (their reports go through the engine's hooks, like the search's own)

void TFormGenerar::GenerarTodas() {
  if (SolucionModificada) {
    const int r = Mensaje("SSolucActModif", "Solución actual han sido modificada. ¿Salvar?", TituloAdvertencia,
                          plataforma::Icono::Aviso, plataforma::Botones::SiNoCancelar);
    if (r == plataforma::RespuestaSi) {
      Llamar(ServiciosGeneracion.SalvarDatos);
    } else if (r != plataforma::RespuestaNo) {
      EstadoBotones(false);
      return;
    }
  }
  Regenerando = 0;
  Repaso = 0;
  HaySolucion = 1;
  Llamar(ServiciosGeneracion.ActualizarTitulo);
  ClavesPendientes = 1;
  VaciarSolucion(1);
  if (!AsignaClav()) return;
  ClavesPendientes = 0;
  if (!Numerar()) {
    salirPendiente_ = true;
    Llamar(ServiciosGeneracion.MostrarMarcoDatos, 0);
    return;
  }
  if (!Apila()) {
    salirPendiente_ = true;
    return;
  }
  SesionesActualizadas = 1;
  SesionGeneracion = UltimaSesion;
  RecorrerCadenas();
  ClavesPendientes = 1;
}

bool TFormGenerar::PasarPorEquivalente() const {
  return UltimaCadenaIntentada >= 0 && CadenasEquivalentes(UltimaCadenaIntentada, SesionGeneracion) &&
         SesionValida(UltimaCadenaIntentada) && Sesiones[UltimaCadenaIntentada].Casilla < 0;
}

bool TFormGenerar::TrasCadena() {
  if (ParadaGeneracion == 1) {
    NoPuedoColocar(UltimaCadenaIntentada);
    SesionGeneracion = CadenaSiguiente(UltimaCadenaIntentada);
    EstadoBotones(false);
    return true;
  }
  if (ParadaGeneracion == 2 && SesionGeneracion >= 1) {
    SesionGeneracion = CadenaSiguiente(SesionGeneracion);
    ParadaGeneracion = 0;
    return false;
  }
  if (ParadaGeneracion == 3) {
    SesionGeneracion = CadenaSiguiente(UltimaCadenaIntentada);
    return true;
  }
  SesionGeneracion = CadenaSiguiente(SesionGeneracion);
  return false;
}

bool TFormGenerar::TrasRepaso() {
  if (ParadaUsuario) {
    ParadaUsuario = 0;
    return true;
  }
  SesionGeneracion = CadenaSiguiente(SesionReanudacion);
  ParadaGeneracion = 0;
  return false;
}

bool TFormGenerar::TrasMover(int s) {
  if (ParadaGeneracion == 1 || ParadaGeneracion == 2) {
    // A resumed run starts below the chain that failed or was skipped.
    SesionReanudacion = SesionGeneracion = CadenaSiguiente(s);
    if (ParadaGeneracion == 1) {
      NoPuedoColocar(s);
      return true;
    }
    ParadaGeneracion = 0;
    EstadoBotones(true);
    return false;
  }
  SesionGeneracion = CadenaSiguiente(s);
  return ParadaGeneracion == 3;
}

// The Poner walk over the unplaced, unfixed chains; false when it returned before the end.
bool TFormGenerar::RecorrerPoner() {
  ParadaGeneracion = 0;
  ModoPoner = 1;
  while (SesionGeneracion >= 0) {
    if (!SaltarRellenos()) break;
    SesionReanudacion = SesionGeneracion;
    const TSesion& m = Sesiones[SesionGeneracion];
    if ((m.Marcas & kMarcaFija) || m.Casilla >= 0 || PasarPorEquivalente()) {
      SesionGeneracion = CadenaSiguiente(SesionGeneracion);
      continue;
    }
    UltimaCadenaIntentada = SesionGeneracion;
    ::MostrarProgresoGen(SesionGeneracion);
    GenerarCadena(SesionGeneracion, -1);
    if (Repaso) {
      if (TrasRepaso()) return false;
      continue;
    }
    if (TrasCadena()) return false;
  }
  return true;
}

void TFormGenerar::RecorrerCadenas() {
  if (!RecorrerPoner()) return;
  ReintentarNoColocadas();
  TerminarGeneracion();
}

void TFormGenerar::RecorrerNoColocadas() {
  if (RecorrerPoner() && !Repaso) TerminarGeneracion();
}

void TFormGenerar::PonerSesionesDesplazadas() {
  ParadaGeneracion = 0;
  ModoPoner = 1;
  if (SesionesDesplazadas[0] == -1 || SesionesDesplazadas[0] == SesionGeneracion) return;
  // A listed chain may be named by any of its members.
  auto listada = [](int s) {
    for (int i = 0; i < kDesplazadasGeneradas; ++i)
      if (SesionesDesplazadas[i] >= 0 && MismaCadena(SesionesDesplazadas[i], s)) return true;
    return false;
  };
  while (SesionGeneracion >= 0) {
    if (!SaltarRellenos()) break;
    SesionReanudacion = SesionGeneracion;
    if (Sesiones[SesionGeneracion].Casilla >= 0) {
      --SesionGeneracion;
      continue;
    }
    if (!listada(SesionGeneracion) || PasarPorEquivalente()) {
      SesionGeneracion = CadenaSiguiente(SesionGeneracion);
      continue;
    }
    UltimaCadenaIntentada = SesionGeneracion;
    ::MostrarProgresoGen(SesionGeneracion);
    GenerarCadena(SesionGeneracion, -1);
    if (TrasCadena()) return;
  }
  TerminarGeneracion();
}

void TFormGenerar::MoverCadena(int s) {
  ::MostrarProgresoGen(s);
  const int inicio = CasillaBase(s);
  struct Eleccion {
    int sesion, aula, profesor;
  };
  std::vector<Eleccion> elecciones;
  RecorrerCadena(s, [&](int j) {
    elecciones.push_back({j, Sesiones[j].AulaElegida, Sesiones[j].ProfesorElegido});
    return true;
  });
  QuitarCadena(s);
  RefrescarCuadritos();
  GenerarCadena(s, inicio);
  if (Sesiones[CabezaCadena(s)].Casilla < 0 && inicio >= 0) {
    for (const Eleccion& e : elecciones) {
      Sesiones[e.sesion].AulaElegida = e.aula;
      Sesiones[e.sesion].ProfesorElegido = e.profesor;
    }
    ColocarCadena(s, inicio);
    RefrescarCuadritos();
  }
}

void TFormGenerar::MoverNoCondicionadas() {
  ParadaGeneracion = 0;
  ModoPoner = 0;
  while (SesionGeneracion >= 0) {
    if (!SaltarRellenos()) break;
    SesionReanudacion = SesionGeneracion;
    const int s = SesionGeneracion;
    const TSesion& m = Sesiones[s];
    if (m.Casilla < 0 || (m.Marcas & kMarcaFija) || CumpleCondiciones(s)) {
      --SesionGeneracion;
      continue;
    }
    UltimaCadenaIntentada = s;
    MoverCadena(s);
    if (Repaso) {
      if (TrasRepaso()) return;
      continue;
    }
    if (TrasMover(s)) return;
  }
  if (!Repaso) TerminarGeneracion();
}

void TFormGenerar::MoverSesionesMarcadas() {
  ParadaGeneracion = 0;
  ModoPoner = 0;
  while (SesionGeneracion >= 0) {
    if (!SaltarRellenos()) break;
    SesionReanudacion = SesionGeneracion;
    const int s = SesionGeneracion;
    if (!(Sesiones[s].Marcas & kMarcaMarcada)) {
      --SesionGeneracion;
      continue;
    }
    UltimaCadenaIntentada = s;
    if (Sesiones[s].Casilla < 0) {
      ::MostrarProgresoGen(s);
      GenerarCadena(s, -1);
    } else {
      MoverCadena(s);
    }
    if (TrasMover(s)) return;
  }
  TerminarGeneracion();
}

// A single-session action ends, or fails without the automatic restart.
void TFormGenerar::TerminarSesionEditada(int s) {
  if (ParadaGeneracion != 1) {
    TerminarGeneracion();
  } else {
    ParadaUsuario = 1;
    NoPuedoColocar(s);
  }
}

void TFormGenerar::AvisoSesionEditada(const char* clave, const char* defecto) {
  Mensaje(clave, defecto, TituloAtencion, plataforma::Icono::Aviso);
  BPararClick();
}

void TFormGenerar::PonerSesionEditada(int s) {
  ModoPoner = 1;
  if (!SesionValida(s)) {
    AvisoSesionEditada("SNoSesEdit", "No hay sesión editada");
    return;
  }
  if (Sesiones[s].Casilla >= 0) {
    const int linea = Sesiones[s].Asignatura;
    for (int i = 0; i <= UltimaSesion && i < CapSesiones; ++i)
      if (Sesiones[i].Asignatura == linea && Sesiones[i].Casilla == -1) {
        s = i;
        break;
      }
  }
  if (Sesiones[s].Casilla >= 0) {
    AvisoSesionEditada("SSesEditColoc", "La sesión editada ya está colocada");
    return;
  }
  UltimaCadenaIntentada = s;
  ::MostrarProgresoGen(s);
  GenerarCadena(s, -1);
  TerminarSesionEditada(s);
}

void TFormGenerar::MoverSesionEditada(int s) {
  ModoPoner = 0;
  if (!SesionValida(s)) {
    AvisoSesionEditada("SNoSesEdit", "No hay sesión editada");
    return;
  }
  if (Sesiones[s].Casilla < 0) {
    AvisoSesionEditada("SSesEditnoColoc", "La sesión editada no está colocada");
    return;
  }
  UltimaCadenaIntentada = s;
  MoverCadena(s);
  TerminarSesionEditada(s);
}

void TFormGenerar::ReintentarNoColocadas() {
  if (SinColocar(0) > UltimaSesion / 10) return;
  auto soloParar = [this] {
    BParar->show();
    BSigSes->hide();
    BGenerar->hide();
    BSalir->hide();
  };
  soloParar();
  SesionGeneracion = UltimaSesion;
  Repaso = 1;
  RecorrerNoColocadas();
  Repaso = 0;

  soloParar();
  const unsigned char avanzada = GeneracionAvanzada;
  const signed char contigIni = NivelContigIni, contigFin = NivelContigFin;
  const std::string modo = ModoGeneracion;
  SesionGeneracion = UltimaSesion;
  Repaso = 2;
  ModoGeneracion = "MoverNoCondic";
  MoverNoCondicionadas();
  Repaso = 0;
  GeneracionAvanzada = avanzada;
  NivelContigIni = contigIni;
  NivelContigFin = contigFin;
  ModoGeneracion = modo;
}

// ---------------------------------------------------------------------------------------
// The actions

int ComprobarSolucion() {
  Regenerando = 1;
  if (!HaySolucion) {
    Mensaje("SNoHaySoluc", "No hay solución en memoria.", TituloAtencion, plataforma::Icono::Aviso);
    return 0;
  }
  if (NumAsignaturas < 1) {
    Mensaje("SNoHayAsig", "No hay asignaturas para colocar.", TituloAtencion, plataforma::Icono::Error);
    return 0;
  }
  if (ModoGeneracion == "PonerNoColocadas" || ModoGeneracion == "PonerTodas") {
    bool conTextos = false;
    for (int i = 0; i < CapTextosLibres && !conTextos; ++i) conTextos = TextosLibres[i].Casilla >= 0;
    if (conTextos) {
      const int r = Mensaje("SHayTextosLibres", "Esta solución contiene textos libres. ¿Conservarlos?",
                            TituloAdvertencia, plataforma::Icono::Pregunta, plataforma::Botones::SiNoCancelar);
      if (r != plataforma::RespuestaSi && r != plataforma::RespuestaNo) return 0;
      if (r == plataforma::RespuestaNo)
        for (int i = 0; i < CapTextosLibres; ++i) {
          std::memset(&TextosLibres[i], 0, sizeof TextosLibres[i]);
          TextosLibres[i].Casilla = -1;
        }
    }
  }
  const int automatica = ReorganizacionAutomatica;
  ReorganizacionAutomatica = 0;
  const int r = Regenerar();
  ReorganizacionAutomatica = automatica;
  return r ? 1 : 0;
}

void EjecutarGeneracion(const std::string& modo) {
  if (FormGenerar) return;  // one action at a time
  const TServiciosGeneracion& s = ServiciosGeneracion;
  Llamar(s.GuardarDatosEnMemoria);
  VaciarCachesGeneracion();
  if (DataMod) Llamar(DataMod->Marco.EscribirTablaAsig);
  Llamar(s.MostrarTabNomAsg);
  SembrarAleatorio(static_cast<unsigned>(std::time(nullptr)));
  ModoGeneracion = modo;
  UltimaCadenaIntentada = -1;
  PreguntarComprobaciones = modo == "PonerTodas" ? 1 : 0;

  auto* ventana = new TFormGenerar(s.principal);
  FormGenerar = ventana;
  ventana->FormCreate();
  TraducirVentana(ventana);
  if (s.AsistenteGenerarActivo && s.AsistenteGenerarActivo() && FormAsistenteGenerar)
    ventana->AplicarAsistente(FormAsistenteGenerar->Eleccion());
  VaciarIncidencias();
  ventana->exec();
  delete ventana;
  FormGenerar = nullptr;

  if (!HayErrores && !(s.HayMarcoSoluc && s.HayMarcoSoluc())) Llamar(s.MostrarMarcoSoluciones);

  int incidencias = 0;
  try {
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
