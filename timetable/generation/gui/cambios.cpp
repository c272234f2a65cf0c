/*
 * Shows the moves of a recorded combination as figures, a table and painted timetables, and puts
 * into words what a move made by hand would entail. For a hand-made move, ExplicarMovimiento adds
 * text lines to the viewer and moves to ListaCambios(), and MostrarCambios then opens the window
 * on them; in mode 2 the user pages through several combinations instead. The global
 * CombinacionMostrada picks the record that figures and grids read, so a change to it must be
 * followed by Actualiza, which rebuilds the grids, and then FormResize, which places and shows
 * them. MostrarCambios destroys the viewer after the dialog closes, so it has to be created anew
 * for each showing.
 */
#include "timetable/generation/gui/cambios.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/estado.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/sonido.h"
#include "platform/texto.h"
#include "timetable/generation/gui/generar.h"
#include "timetable/generation/informes.h"
#include "timetable/generation/valoracion.h"
#include "timetable/model/codigos.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/data/configuracion.h"
#include "timetable/shell/ventanas/traduccion.h"
#include "timetable/solution/comprobaciones.h"
#include "timetable/solution/edicion.h"

using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

TFormVerCambios* FormVerCambios = nullptr;
// Index into Combinaciones. The navigation buttons move it, ListarDesplazadas points it at the
// change list, and MostrarCambios derives its return value from it after the dialog has closed.
int CombinacionMostrada = 0;

namespace {

// The order matters: these values index kTagBase, rejillas_, titulos_ and the local arrays that
// hold teacher, group and room in that order. A grid's tag is the base plus the entity index, so
// 2005 is group 5, and an index of 1000 or more would run into the next kind.
enum Tipo { kProfes, kGrupos, kAulas };
constexpr int kTagBase[3] = {1000, 2000, 3000};

std::string Texto(const char* clave, const char* defecto) {
  char buffer[kLongitudMensaje];
  TextoIdioma(clave, defecto, buffer);
  return buffer;
}

std::string Formato(const char* formato, double v) {
  char texto[32];
  std::snprintf(texto, sizeof texto, formato, v);
  return texto;
}

// Takes the first index that names one concrete entity. Negative values and those from kVarios up
// are passed over, and -1 means that none was concrete.
int Primero(std::initializer_list<int> indices) {
  for (int i : indices)
    if (i >= 0 && i < kVarios) return i;
  return -1;
}

// The order of the candidates is the priority: a reassignment hides the session's own entity, and
// the chosen one counts only when neither of the others is concrete.
int ProfesorDe(const TSesion& m) { return Primero({m.ProfesorReasignado, m.Profesor, m.ProfesorElegido}); }
int GrupoDe(const TSesion& m) { return Primero({m.GrupoReasignado, m.Grupo}); }
int AulaDe(const TSesion& m) { return Primero({m.AulaReasignada, m.Aula, m.AulaElegida}); }

TEntidad* Fichas(int tipo) {
  return tipo == kProfes ? FichasProfesores : tipo == kGrupos ? FichasGrupos : FichasAulas;
}
int Capacidad(int tipo) { return tipo == kProfes ? CapProfesores : tipo == kGrupos ? CapGrupos : CapAulas; }

// Accepts any index, -1 included: out of range or an unused record gives an empty text, so callers
// can pass the result of Primero unchecked.
const char* Abrev(int tipo, int i) {
  return i >= 0 && i < Capacidad(tipo) && Fichas(tipo)[i].Indice != kNinguno ? Fichas(tipo)[i].ABREV : "";
}

// Whether a chain member belongs to an entity as the timetables paint it.
bool Pertenece(const TSesion& m, int tipo, int e) {
  // Compares with the session's own and chosen entities; the reassigned ones that ProfesorDe,
  // GrupoDe and AulaDe prefer are not looked at here.
  if (tipo == kProfes) return m.Profesor == e || m.ProfesorElegido == e;
  if (tipo == kGrupos) return m.Grupo == e;
  return m.Aula == e || m.AulaElegida == e;
}

// Slots in one unit of a session: a slot is half an hour, so a unit takes 2 slots with whole hours
// and 1 when UsarMediasHoras is 1.
int Unidad() { return 2 - UsarMediasHoras; }

// The reservation comes first so that the array can be indexed, and the clamp keeps a stray
// CombinacionMostrada between 0 and kRegistroValoracion, the record that holds the figures of the
// current state.
const TCombinacion& Mostrada() {
  ReservarCombinaciones();
  return Combinaciones[std::clamp(CombinacionMostrada, 0, kRegistroValoracion)];
}

// The moves of the combination shown, up to the first empty one, free texts passed over.
template <typename F>
void ParaMovimientos(const TCombinacion& c, F&& f) {
  // The end is found by the -1 mark, not by NumMovimientos, so an entry with Sesion -1 hides
  // everything after it.
  for (int i = 0; i < kMaxMovimientos; ++i) {
    const TMovimiento& m = c.Movimientos[i];
    if (m.Sesion == -1) return;
    if (m.Sesion == kCadenaTextoLibre || !SesionValida(m.Sesion)) continue;
    f(m);
  }
}

// The walk's callback returns true for each member, so f cannot cut it short; callers that want
// just the first hit keep a flag of their own.
template <typename F>
void ParaMiembrosReales(int s, F&& f) {
  RecorrerCadena(s, [&](int j) {
    if (EsMiembroReal(Sesiones[j])) f(j, Sesiones[j]);
    return true;
  });
}

// Day name and hour of a slot: "Lunes(1.0)".
std::string Posicion(int casilla) {
  // Hours count from 1 in steps of a half: slot 0 of a day gives (0 + 2) * 0.5 = 1.0 and slot 3
  // gives 2.5. A slot outside the seven days keeps its hour but gets no day name.
  const int dia = casilla / CasillasDia();
  const char* nombre = dia >= 0 && dia < 7 ? NombresDias[dia] : "";
  return std::string(nombre) + "(" + Formato("%1.1f", (casilla % CasillasDia() + 2) * 0.5) + ")";
}

std::string Descripcion(int s, std::size_t largo = std::string::npos) {
  char d[kLongDescripcion];
  DescripcionSesion(s, d);
  return std::string(d).substr(0, largo);
}

// A -1 as the new slot means the session is left unplaced, and a -1 as the previous one that it
// had no place. When the list is full the move is dropped without notice, though its text line may
// still be shown.
void AnadirMovimiento(int sesion, int nueva, int anterior) {
  TCombinacion& lista = ListaCambios();
  if (lista.NumMovimientos < 0 || lista.NumMovimientos >= kMaxMovimientos) return;
  lista.Movimientos[lista.NumMovimientos++] = {sesion, nueva, anterior};
}

// Destination, origin and both, in this order; they have to match the colours of Shape1, Shape2
// and Shape3 in the legend.
const QColor kAqua(0, 255, 255), kLima(0, 255, 0), kAmarillo(255, 255, 0);

}  // namespace

// ---------------------------------------------------------------------------------------
// Timetable grids

TRejillaCambios::TRejillaCambios(TFormVerCambios* form, QWidget* padre, int tag)
    : QWidget(padre), Tag(tag), form_(form) {}

void TRejillaCambios::paintEvent(QPaintEvent*) {
  QPainter lienzo(this);
  lienzo.fillRect(rect(), Qt::white);
  QFont fuente(QStringLiteral("Arial"));
  fuente.setPixelSize(9);
  lienzo.setFont(fuente);
  // Both loops include their upper limit because row 0 and column 0 are headings, 16 pixels high
  // and 18 wide. With columns of 32 and rows of 12, the cell at column 2, row 3 starts at x = 18 +
  // 32 = 50 and y = 16 + 24 = 40.
  for (int r = 0; r <= NumHoras; ++r)
    for (int c = 0; c <= NumDias; ++c) {
      const int x = c == 0 ? 0 : 18 + (c - 1) * ColWidth;
      const int y = r == 0 ? 0 : 16 + (r - 1) * RowHeight;
      const QRect celda(x, y, c == 0 ? 18 : ColWidth, r == 0 ? 16 : RowHeight);
      form_->DrawGridDrawCell(this, lienzo, c, r, celda);
      // The frame is drawn after the content, since DrawGridDrawCell fills the whole cell and
      // would cover it.
      lienzo.setPen(Qt::gray);
      lienzo.drawRect(celda.adjusted(0, 0, -1, -1));
    }
}

// ---------------------------------------------------------------------------------------
// The viewer

TFormVerCambios::TFormVerCambios(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormVerCambios"));
  plataforma::FijarContextoAyuda(this, 1065);
  setWindowTitle(DeCp1252("Cambios"));
  BSalvarEstado = Componente<QPushButton>(this, "BSalvarEstado", "Salvar &estado actual");
  BPoner = Componente<QPushButton>(this, "BPoner", "&Poner");
  BNoPoner = Componente<QPushButton>(this, "BNoPoner", "&No poner");
  BAlto = Componente<QPushButton>(this, "BAlto", "&Alto");
  BPonerDesplazadas = Componente<QPushButton>(this, "BPonerDesplazadas", "Poner desplazadas (&Generar)");
  BPrimera = Componente<QPushButton>(this, "BPrimera", "&Primera");
  BAnterior = Componente<QPushButton>(this, "BAnterior", "&Anterior");
  BSiguiente = Componente<QPushButton>(this, "BSiguiente", "&Siguiente");
  BUltima = Componente<QPushButton>(this, "BUltima", "&Última");
  LCombinaciones = Componente<QLabel>(this, "LCombinaciones", "Combinaciones: ");
  LActual = Componente<QLabel>(this, "LActual", "Actual: ");
  LValoracion = Componente<QLabel>(this, "LValoracion", "Valoración ");
  LHuecos = Componente<QLabel>(this, "LHuecos", "Huecos en Profesores");
  LTotal = Componente<QLabel>(this, "LTotal", "Total");
  LMedia = Componente<QLabel>(this, "LMedia", "Media");
  LOtras = Componente<QLabel>(this, "LOtras", "Otras condiciones no respetadas");
  label4 = Componente<QLabel>(this, "label4", "'x'");
  label5 = Componente<QLabel>(this, "label5", "'p'");
  LAlternas = Componente<QLabel>(this, "LAlternas", "Alternas:");
  LPonderacion = Componente<QLabel>(this, "LPonderacion", "Ponderación:");
  LEstadoActual = Componente<QLabel>(this, "LEstadoActual", "Estado actual");
  LPropuesta = Componente<QLabel>(this, "LPropuesta", "Propuesta");
  // Labels for the figures, created without text; MostrarCifras fills them. Names ending in 0
  // belong to the row of the current state, the others to the row of the proposal.
  auto cifra = [this](const char* nombre) { return Nombrado(new QLabel(this), nombre); };
  labHuecosp0 = cifra("labHuecosp0");
  labHuecospm0 = cifra("labHuecospm0");
  labxp0 = cifra("labxp0");
  labpp0 = cifra("labpp0");
  labAlter0 = cifra("labAlter0");
  labPonder0 = cifra("labPonder0");
  labValor0 = cifra("labValor0");
  labHuecosp = cifra("labHuecosp");
  labHuecospm = cifra("labHuecospm");
  labxp = cifra("labxp");
  labpp = cifra("labpp");
  labAlter = cifra("labAlter");
  labPonder = cifra("labPonder");
  labValor = cifra("labValor");
  auto muestra = [&cifra](const char* nombre, const char* color) {
    QLabel* l = cifra(nombre);
    l->setFixedSize(16, 12);
    l->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black;").arg(QString::fromLatin1(color)));
    return l;
  };
  Shape1 = muestra("Shape1", "aqua");
  LDestino = Componente<QLabel>(this, "LDestino", "Destino");
  Shape2 = muestra("Shape2", "lime");
  LOrigen = Componente<QLabel>(this, "LOrigen", "Origen");
  Shape3 = muestra("Shape3", "yellow");
  LOrigenyDestino = Componente<QLabel>(this, "LOrigenyDestino", "Origen y destino");

  StringGridCambios = Nombrado(new QTableWidget(50, 10, this), "StringGridCambios");
  StringGridCambios->horizontalHeader()->hide();
  StringGridCambios->verticalHeader()->hide();
  StringGridCambios->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListBox = Nombrado(new QListWidget(this), "ListBox");
  PageControl1 = Nombrado(new QTabWidget(this), "PageControl1");
  auto pagina = [this](const char* nombre, const char* titulo, const char* caja, QScrollArea*& scroll) {
    QWidget* tab = Nombrado(new QWidget(PageControl1), nombre);
    PageControl1->addTab(tab, DeCp1252(titulo));
    scroll = Nombrado(new QScrollArea(tab), caja);
    scroll->setWidget(new QWidget);
    // The inner widget has no layout: FormResize places the grids by hand and sets its size, which
    // holds only while the scroll area does not resize it.
    scroll->setWidgetResizable(false);
    (new QVBoxLayout(tab))->addWidget(scroll);
    return tab;
  };
  TabProfes = pagina("TabProfes", "Profesores", "ScrollBoxProfes", ScrollBoxProfes);
  TabGrupos = pagina("TabGrupos", "Grupos", "ScrollBoxGrupos", ScrollBoxGrupos);
  TabAulas = pagina("TabAulas", "Aulas", "ScrollBoxAulas", ScrollBoxAulas);

  // Seven columns of figures, each under its heading: the teachers' gaps (total, mean), the
  // other conditions broken ('x', 'p', alternation, ponderación) and the value.
  auto* valoracion = new QGridLayout;
  valoracion->addWidget(LHuecos, 0, 1, 1, 2);
  valoracion->addWidget(LOtras, 0, 3, 1, 4);
  valoracion->addWidget(LValoracion, 0, 7, 2, 1, Qt::AlignBottom);
  // Column 0 is left for the row names, so headings and both rows of figures start at 1. The three
  // label lists must keep the same order, as nothing but position ties a figure to its heading.
  int c = 1;
  for (QLabel* l : {LTotal, LMedia, label4, label5, LAlternas, LPonderacion}) valoracion->addWidget(l, 1, c++);
  valoracion->addWidget(LEstadoActual, 2, 0);
  valoracion->addWidget(LPropuesta, 3, 0);
  c = 1;
  for (QLabel* l : {labHuecosp0, labHuecospm0, labxp0, labpp0, labAlter0, labPonder0, labValor0})
    valoracion->addWidget(l, 2, c++);
  c = 1;
  for (QLabel* l : {labHuecosp, labHuecospm, labxp, labpp, labAlter, labPonder, labValor})
    valoracion->addWidget(l, 3, c++);
  auto* leyenda = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{Shape1, LDestino, Shape2, LOrigen, Shape3, LOrigenyDestino})
    leyenda->addWidget(w);
  auto* navegacion = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{LCombinaciones, LActual, BPrimera, BAnterior, BSiguiente, BUltima})
    navegacion->addWidget(w);
  auto* botones = new QHBoxLayout;
  for (QPushButton* b : {BSalvarEstado, BPoner, BPonerDesplazadas, BNoPoner, BAlto}) {
    // Push buttons in a QDialog are autoDefault from the start, so without this the Enter key
    // could press one of these five and accept or reject the move.
    b->setAutoDefault(false);
    botones->addWidget(b);
  }
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(valoracion);
  todo->addWidget(StringGridCambios);
  todo->addWidget(ListBox);
  todo->addLayout(leyenda);
  todo->addWidget(PageControl1, 1);
  todo->addLayout(navegacion);
  todo->addLayout(botones);

  // The numbers passed to done() are what exec() returns in MostrarCambios: 1 put, 2 do not put, 3
  // stop, 6 generate the displaced sessions. Closing with Escape gives 0, which ends up there as
  // 2.
  connect(BPoner, &QPushButton::clicked, this, [this] { done(1); });
  connect(BNoPoner, &QPushButton::clicked, this, [this] { done(2); });
  connect(BAlto, &QPushButton::clicked, this, [this] { done(3); });
  connect(BPonerDesplazadas, &QPushButton::clicked, this, [this] { done(6); });
  connect(BPrimera, &QPushButton::clicked, this, &TFormVerCambios::BPrimeraClick);
  connect(BAnterior, &QPushButton::clicked, this, &TFormVerCambios::BAnteriorClick);
  connect(BSiguiente, &QPushButton::clicked, this, &TFormVerCambios::BSiguienteClick);
  connect(BUltima, &QPushButton::clicked, this, &TFormVerCambios::BUltimaClick);
  connect(BSalvarEstado, &QPushButton::clicked, this, &TFormVerCambios::BSalvarEstadoClick);
  resize(900, 650);  // when the user restores it
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setWindowState(Qt::WindowMaximized);
}

TFormVerCambios::~TFormVerCambios() {
  // The global is cleared only when it points at this very viewer, so destroying another instance
  // leaves it alone.
  if (FormVerCambios == this) FormVerCambios = nullptr;
}

// Lines past kMaxLineasCambios are dropped and longer ones are cut to 99 bytes, both without
// notice.
void TFormVerCambios::AnadirLinea(const std::string& texto) {
  if (static_cast<int>(lineas_.size()) >= kMaxLineasCambios) return;
  lineas_.push_back(texto.substr(0, 99));
}

void TFormVerCambios::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  FormActivate();
  FormResize();
}

void TFormVerCambios::resizeEvent(QResizeEvent* evento) {
  QDialog::resizeEvent(evento);
  FormResize();
}

// Tag 2 is the choice among several combinations, the one case where paging and stopping make
// sense. In the other modes there is a single list, and generating the displaced sessions is
// offered unless the move is blocked. Tag and Bloqueo must therefore be set before the window is
// shown.
void TFormVerCambios::FormActivate() {
  const bool eleccion = Tag == 2;
  for (QWidget* w : std::initializer_list<QWidget*>{BAlto, BPrimera, BAnterior, BSiguiente, BUltima, LCombinaciones, LActual})
    w->setVisible(eleccion);
  BPonerDesplazadas->setVisible(!eleccion && !Bloqueo);
}

// Actualiza leaves the new grids unplaced and hidden, so FormResize has to come after it, here and
// in the other three navigation handlers.
void TFormVerCambios::BPrimeraClick() {
  CombinacionMostrada = 0;
  Actualiza();
  FormResize();
}
void TFormVerCambios::BAnteriorClick() {
  if (CombinacionMostrada > 0) --CombinacionMostrada;
  Actualiza();
  FormResize();
}
void TFormVerCambios::BSiguienteClick() {
  // With 3 combinations the last index is 2. With none the condition fails at 0, so the index
  // stays where it is.
  if (CombinacionMostrada < NumCombinaciones - 1) ++CombinacionMostrada;
  Actualiza();
  FormResize();
}
void TFormVerCambios::BUltimaClick() {
  CombinacionMostrada = std::max(NumCombinaciones - 1, 0);
  Actualiza();
  FormResize();
}

void TFormVerCambios::BSalvarEstadoClick() {
  if (ServiciosGeneracion.SalvarEstado) ServiciosGeneracion.SalvarEstado();
}

void TFormVerCambios::MostrarCifras() {
  // Starts at row 1 to keep the headings that MostrarCambios puts in row 0. Setting a null item
  // deletes the old one, so no rows of the previous combination linger when the new one has fewer.
  for (int r = 1; r < StringGridCambios->rowCount(); ++r)
    for (int c = 0; c < StringGridCambios->columnCount(); ++c) StringGridCambios->setItem(r, c, nullptr);
  // CaptionActual is the caption without a number, saved before the first call; appending to the
  // label's present text would pile up the numbers.
  LActual->setText(DeCp1252(CaptionActual + " " + std::to_string(CombinacionMostrada + 1)));

  ReservarCombinaciones();
  // The texts are built in the order of the columns, which is not the order of Cifras: total, mean
  // per teacher, then entries 2, 1, 6 and 5, and the value last. A label list may have at most
  // seven entries, and with no teachers the mean is shown as 0.
  auto figuras = [](const TCombinacion& c, std::initializer_list<QLabel*> labels) {
    const double media = NumProfesores > 0 ? c.Cifras[0] / NumProfesores : 0.0;
    const std::string textos[] = {Formato("%.1f", c.Cifras[0]), Formato("%.2f", media), Formato("%.1f", c.Cifras[2]),
                                  Formato("%.1f", c.Cifras[1]), Formato("%.1f", c.Cifras[6]),
                                  Formato("%.1f", c.Cifras[5]), Formato("%.1f", c.Valor)};
    int i = 0;
    for (QLabel* l : labels) l->setText(DeCp1252(textos[i++]));
  };
  figuras(Mostrada(), {labHuecosp, labHuecospm, labxp, labpp, labAlter, labPonder, labValor});
  figuras(Combinaciones[kRegistroValoracion], {labHuecosp0, labHuecospm0, labxp0, labpp0, labAlter0, labPonder0, labValor0});

  // One row per moved session (not per unit).
  filaCambios_ = 1;
  const TCombinacion& c = Mostrada();
  const int u = Unidad();
  // Unlike ParaMovimientos this goes by NumMovimientos and steps over negative sessions instead of
  // stopping at them.
  for (int i = 0; i < std::min<int>(c.NumMovimientos, kMaxMovimientos); ++i) {
    const TMovimiento& mov = c.Movimientos[i];
    if (mov.Sesion < 0 || mov.Sesion == kCadenaTextoLibre || !SesionValida(mov.Sesion)) continue;
    ParaMiembrosReales(mov.Sesion, [&](int, const TSesion& m) {
      // Later units of a session carry a position above 0 and are skipped, which leaves one row
      // for the session.
      if (m.PosicionUnidad > 0) return;
      const int n = m.NombreAsig;
      // Length in slots. A Duracion longer than one unit is taken as it is; otherwise the units
      // still to come are counted. With whole hours, Duracion 2 and 3 units from position 0 give 3
      // * 2 = 6 slots, shown as 3.0.
      const int largo = m.Duracion > u ? m.Duracion : (m.Unidades - m.PosicionUnidad) * u;
      const TAsignatura* linea = ObtenerAsignatura(m.Asignatura);
      // The slot of a move is the base of the whole chain, so each member adds its own offset:
      // base 0 with Desplazamiento 1 and whole hours is slot 2, hour 2.0. A negative slot leaves
      // the cell blank.
      auto posicion = [&](int casilla) { return casilla >= 0 ? Posicion(casilla + m.Desplazamiento * u) : std::string(); };
      char numero[16];
      std::snprintf(numero, sizeof numero, "%3d", filaCambios_);
      // The ten cells follow the headings that MostrarCambios writes in row 0; a change of order
      // has to be made in both.
      const std::string celdas[10] = {
          numero,
          n >= 0 && n < CapNombresAsig ? NombresAsig[n].ABREV : "",
          Abrev(kGrupos, GrupoDe(m)),
          Abrev(kProfes, ProfesorDe(m)),
          Abrev(kAulas, AulaDe(m)),
          largo > 0 ? Formato("%1.1f", largo * 0.5) : std::string(),
          m.Tipo ? std::string(1, m.Tipo) : std::string(),
          linea && linea->NCON != kNinguno ? std::to_string(linea->NCON) : std::string(),
          posicion(mov.CasillaAnterior),
          posicion(mov.CasillaNueva)};
      // Rows beyond the table are counted but not shown: with 50 rows, one of them for headings,
      // 49 sessions fit.
      if (filaCambios_ < StringGridCambios->rowCount())
        for (int k = 0; k < 10; ++k) StringGridCambios->setItem(filaCambios_, k, new QTableWidgetItem(DeCp1252(celdas[k])));
      ++filaCambios_;
    });
  }
}

void TFormVerCambios::Actualiza() {
  MostrarCifras();
  // The boxes stay hidden while their contents are replaced and are shown again at the end. The
  // lists are emptied along with the deletions, because FormResize would otherwise move deleted
  // widgets.
  for (QScrollArea* s : {ScrollBoxProfes, ScrollBoxGrupos, ScrollBoxAulas}) s->hide();
  for (int t = 0; t < 3; ++t) {
    for (QWidget* w : rejillas_[t]) delete w;
    for (QWidget* w : titulos_[t]) delete w;
    rejillas_[t].clear();
    titulos_[t].clear();
  }

  // Sets, so that an entity touched by several moves gets one grid, and the grids come out in
  // index order.
  std::set<int> entidades[3];
  ParaMovimientos(Mostrada(), [&](const TMovimiento& mov) {
    ParaMiembrosReales(mov.Sesion, [&](int, const TSesion& m) {
      const int indices[3] = {ProfesorDe(m), GrupoDe(m), AulaDe(m)};
      for (int t = 0; t < 3; ++t)
        if (indices[t] >= 0 && indices[t] < Capacidad(t)) entidades[t].insert(indices[t]);
    });
  });

  // The grid leaves a few pixels beyond what paintEvent draws. With 5 days and 8 hours it is 5 *
  // 32 + 28 = 188 wide, for 178 painted, and 13 * 8 + 21 = 125 high, for 112 painted; half hours
  // double the row height and add 96.
  const int ancho = 32, fila = UsarMediasHoras ? 24 : 12;
  anchoRejilla_ = NumDias * ancho + 28;
  altoRejilla_ = 13 * NumHoras + 21 + (UsarMediasHoras ? 12 * NumHoras : 0);
  QScrollArea* cajas[3] = {ScrollBoxProfes, ScrollBoxGrupos, ScrollBoxAulas};
  for (int t = 0; t < 3; ++t) {
    int cuenta = 0;
    for (int e : entidades[t]) {
      // Each tab holds at most kMaxHorariosCambios grids; the entities with the highest indices
      // are the ones left out.
      if (cuenta++ >= kMaxHorariosCambios) break;
      QWidget* lienzo = cajas[t]->widget();
      auto* rejilla = new TRejillaCambios(this, lienzo, kTagBase[t] + e);
      rejilla->ColWidth = ancho;
      rejilla->RowHeight = fila;
      rejilla->setFixedSize(anchoRejilla_, altoRejilla_);
      auto* titulo = new QLabel(lienzo);
      titulo->setFrameShape(QFrame::Panel);
      titulo->setFrameShadow(QFrame::Sunken);
      titulo->setStyleSheet(QStringLiteral("color: blue; font-family: Arial; font-size: 8pt;"));
      titulo->setFixedSize(anchoRejilla_, 16);
      char texto[128];
      if (t == kProfes) std::snprintf(texto, sizeof texto, " (%s)-%s", FichasProfesores[e].ABREV, FichasProfesores[e].NOMBRE);
      else std::snprintf(texto, sizeof texto, " %s", Abrev(t, e));
      titulo->setText(DeCp1252(texto));
      rejillas_[t].push_back(rejilla);
      titulos_[t].push_back(titulo);
    }
  }
  for (QScrollArea* s : cajas) s->show();
}

void TFormVerCambios::FormResize() {
  // Resize events can arrive before Actualiza has set the grid size, and there is nothing to place
  // until then.
  if (anchoRejilla_ <= 0) return;
  // Grids per row, at least 1 because it is a divisor below. A tab control 900 wide and grids of
  // 188 give 880 / 198 = 4, so the fifth grid starts the second row at x = 5.
  const int porFila = std::max((PageControl1->width() - 20) / (anchoRejilla_ + 10), 1);
  QScrollArea* cajas[3] = {ScrollBoxProfes, ScrollBoxGrupos, ScrollBoxAulas};
  for (int t = 0; t < 3; ++t) {
    int ancho = 0, alto = 0;
    for (std::size_t i = 0; i < rejillas_[t].size(); ++i) {
      const int fila = static_cast<int>(i) / porFila, columna = static_cast<int>(i) % porFila;
      const int izquierda = (anchoRejilla_ + 5) * columna + 5;
      rejillas_[t][i]->move(izquierda, (altoRejilla_ + 20) * fila + 20);
      titulos_[t][i]->move(izquierda, (altoRejilla_ + 20) * fila + 2);
      // Children added to a parent that is already visible stay hidden until they are shown
      // explicitly.
      rejillas_[t][i]->show();
      titulos_[t][i]->show();
      ancho = std::max(ancho, izquierda + anchoRejilla_ + 5);
      alto = std::max(alto, (altoRejilla_ + 20) * (fila + 1) + 20);
    }
    cajas[t]->widget()->resize(ancho, alto);
  }
}

// Tells what the combination does to a slot of an entity: the session that a move brings there, -2
// if a move takes one away and none arrives, or -1 if the slot is untouched. An arrival wins over
// a departure in whatever order the moves come, because -2 is used only when no arrival was found.
int TFormVerCambios::PosicionEnCombinacion(int tipo, int entidad, int casilla) const {
  int resultado = -1;
  const int u = Unidad();
  int encontrada = -1;
  ParaMovimientos(Mostrada(), [&](const TMovimiento& mov) {
    if (encontrada >= 0) return;
    ParaMiembrosReales(mov.Sesion, [&](int, const TSesion& m) {
      if (encontrada >= 0 || !Pertenece(m, tipo, entidad)) return;
      // Both ends are included: a member covers from its offset up to its unit position. With half
      // hours, base 4, offset 0 and position 1 it covers slots 4 and 5. A base of -1, meaning no
      // place, covers nothing.
      auto cubre = [&](int base) {
        return base >= 0 && base + m.Desplazamiento * u <= casilla &&
               casilla <= base + (m.Desplazamiento + m.PosicionUnidad) * u;
      };
      if (cubre(mov.CasillaAnterior)) resultado = -2;
      if (cubre(mov.CasillaNueva)) encontrada = mov.Sesion;
    });
  });
  return encontrada >= 0 ? encontrada : resultado;
}

void TFormVerCambios::DrawGridDrawCell(TRejillaCambios* rejilla, QPainter& lienzo, int c, int r, const QRect& rect) {
  if (rejilla->Tag < 1000) return;
  // Undoes the tag made in Actualiza: 2005 gives kind 1, groups, and entity 5.
  const int tipo = rejilla->Tag / 1000 - 1;
  const int e = rejilla->Tag % 1000;
  if (tipo < 0 || tipo > 2 || e >= Capacidad(tipo)) return;
  if (r == 0 && c > 0) {
    lienzo.setPen(Qt::black);
    lienzo.drawText(rect.adjusted(3, 0, 0, 0), Qt::AlignVCenter, DeCp1252(std::string(NombresDias[c - 1]).substr(0, 4)));
    return;
  }
  if (c == 0 && r > 0) {
    lienzo.setPen(Qt::black);
    // The hour labels are indexed by half hours while a grid row is a whole hour, so row 3 takes
    // label 4.
    const int fila = 2 * (r - 1);
    if (fila < kEtiquetasHoras) lienzo.drawText(rect, Qt::AlignCenter, DeCp1252(EtiquetasHoras[fila].Etiqueta));
    return;
  }
  if (c == 0 || r == 0) return;

  const int u = Unidad();
  const std::int32_t* celdas = OcupacionDe(Fichas(tipo), e);
  const TCombinacion& comb = Mostrada();
  // Who holds the slot once the combination is made.
  auto ocupanteTras = [&](int s) {
    // The moves take precedence over the occupancy table, which is read only for slots they do not
    // touch. A vacated slot counts as empty even if the table still has a session there.
    const int combinada = PosicionEnCombinacion(tipo, e, s);
    if (combinada >= 0) return combinada;
    if (combinada == -2) return -1;
    return celdas && s < kCasillas ? celdas[s] : -1;
  };
  // Paints one slot and returns who will occupy it, which the half-hour case uses to decide on the
  // dividing line. With repetida the colour and the pattern are still painted and only the subject
  // name is left out.
  auto pintar = [&](int s, const QRect& area, bool repetida) {
    bool antes = false, despues = false;
    ParaMovimientos(comb, [&](const TMovimiento& mov) {
      ParaMiembrosReales(mov.Sesion, [&](int, const TSesion& m) {
        if (!Pertenece(m, tipo, e)) return;
        auto cubre = [&](int base) {
          return base >= 0 && base + m.Desplazamiento * u <= s && s <= base + (m.Desplazamiento + m.PosicionUnidad) * u;
        };
        antes = antes || cubre(mov.CasillaAnterior);
        despues = despues || cubre(mov.CasillaNueva);
      });
    });
    lienzo.fillRect(area, antes && despues ? kAmarillo : antes ? kLima : despues ? kAqua : QColor(Qt::white));
    lienzo.setPen(Qt::black);
    const char patron = Fichas(tipo)[e].CuadroHorario[s];
    if (patron) lienzo.drawText(area.adjusted(2, 0, 0, 0), Qt::AlignVCenter, DeCp1252(std::string(1, patron)));

    const int ocupante = ocupanteTras(s);
    std::string texto;
    if (SesionValida(ocupante) && EsMiembroReal(Sesiones[ocupante])) {
      if (!repetida)
        ParaMiembrosReales(ocupante, [&](int, const TSesion& m) {
          // A chain can hold several subjects; the name shown is that of the first member that
          // belongs to this entity.
          if (texto.empty() && Pertenece(m, tipo, e) && m.NombreAsig >= 0 && m.NombreAsig < CapNombresAsig)
            texto = NombresAsig[m.NombreAsig].ABREV;
        });
    } else {
      // Free texts are looked up only where no real session will stand. strnlen bounds the read to
      // 26 bytes, so a line without a terminator in that stretch is still cut correctly.
      for (int i = 0; i < CapTextosLibres && texto.empty(); ++i) {
        const TTextoLibre& t = TextosLibres[i];
        const int propio = tipo == kProfes ? t.Profesor : tipo == kGrupos ? t.Grupo : t.Aula;
        if (t.Casilla == s && propio == e) texto = std::string(t.Lineas[0], strnlen(t.Lineas[0], 26));
      }
    }
    if (!texto.empty()) lienzo.drawText(area.adjusted(8, 0, 0, 0), Qt::AlignVCenter, DeCp1252(texto));
    return ocupante;
  };

  // Column and row become a slot, two per row. If a day had 24 slots, column 2, row 3 would be 24
  // + 4 = 28.
  const int s = (c - 1) * CasillasDia() + 2 * (r - 1);
  if (s >= kCasillas) return;
  if (!UsarMediasHoras) {
    pintar(s, rect, false);
    return;
  }
  // With half hours the cell holds two slots, s above and s + 1 below; an odd pixel of height goes
  // to the lower half.
  const QRect arriba(rect.left(), rect.top(), rect.width(), rect.height() / 2);
  const QRect abajo(rect.left(), rect.top() + rect.height() / 2, rect.width(), rect.height() - rect.height() / 2);
  const int primera = pintar(s, arriba, false);
  // The lower occupant is worked out before painting, since a session that runs through both
  // halves shows its name just once and gets no line between them.
  const int siguiente = s + 1 < kCasillas ? ocupanteTras(s + 1) : -1;
  const bool misma = SesionValida(primera) && SesionValida(siguiente) && MismaCadena(primera, siguiente);
  const int segunda = pintar(s + 1, abajo, misma);
  if (SesionValida(segunda) && !misma) lienzo.drawLine(abajo.topLeft(), abajo.topRight());
}

// ---------------------------------------------------------------------------------------
// Showing the viewer

void ListarDesplazadas() {
  // Collects the sessions that the change list leaves without a place. Only a session's last entry
  // counts: if 7 goes to -1 and a later entry moves 7 to slot 12, it is not listed. Entries left
  // over in the array stay at -1.
  std::fill(std::begin(SesionesDesplazadas), std::end(SesionesDesplazadas), -1);
  const TCombinacion& lista = ListaCambios();
  const int n = std::clamp(lista.NumMovimientos, 0, kMaxMovimientos);
  int k = 0;
  for (int i = 0; i < n && k < kSesionesDesplazadas; ++i) {
    const TMovimiento& m = lista.Movimientos[i];
    if (m.Sesion < 0 || m.Sesion == kCadenaTextoLibre || m.CasillaNueva != -1) continue;
    bool despues = false;
    for (int j = i + 1; j < n && !despues; ++j) despues = lista.Movimientos[j].Sesion == m.Sesion;
    if (!despues) SesionesDesplazadas[k++] = m.Sesion;
  }
  // Side effect the caller depends on: from here the viewer shows the change list instead of
  // combination 0.
  CombinacionMostrada = kRegistroCambios;
}

// Runs the viewer that FormVerCambios points to and deletes it; without one it answers 2, the same
// as not putting. In mode 2 the result is 3 to stop, 2 for no, or the chosen index negated, so the
// fifth combination gives -4 and cannot be confused with a code. In the other modes it is 6, 2, or
// the index of the change list when accepted.
int MostrarCambios(int modo) {
  TFormVerCambios* f = FormVerCambios;
  if (!f) return 2;
  CombinacionMostrada = 0;
  plataforma::Estado().Texto(0, Texto("STrabajando", " - Trabajando . . ."));
  plataforma::Estado().Ocupado(true);
  if (modo == 2) plataforma::ReproducirSonido("eureka.wav", 2);
  f->Tag = modo;
  // Translation goes before the captions are read below, or the untranslated ones would be saved
  // and put back with the numbers.
  TraducirVentana(f);
  if (modo == 2) {
    f->CaptionCombinaciones = plataforma::ACp1252(f->LCombinaciones->text());
    f->CaptionActual = plataforma::ACp1252(f->LActual->text());
    f->LCombinaciones->setText(DeCp1252(f->CaptionCombinaciones + " " + std::to_string(NumCombinaciones)));
    const std::pair<const char*, const char*> titulos[10] = {
        {"SNum", "Nº"},   {"SAsig", "Asig."}, {"SGrup", "Grup."},   {"SProf", "Prof."},       {"SAula", "Aula"},
        {"SSes", "Ses"},  {"STip", "Tip"},   {"SConex", "Conex"}, {"SOrigen", "Origen"}, {"SDestino", "Destino"}};
    for (int c = 0; c < 10; ++c)
      f->StringGridCambios->setItem(0, c, new QTableWidgetItem(DeCp1252(Texto(titulos[c].first, titulos[c].second))));
    f->ListBox->hide();
  } else {
    // Outside mode 2 the text lines take the place of the table and of the proposal's figures;
    // only the row of the current state remains.
    for (QWidget* w : std::initializer_list<QWidget*>{f->LPropuesta, f->labHuecosp, f->labHuecospm, f->labxp, f->labpp,
                                                      f->labAlter, f->labPonder, f->labValor, f->StringGridCambios})
      w->hide();
    f->ListBox->clear();
    for (const std::string& l : f->Lineas()) f->ListBox->addItem(DeCp1252(l));
    // A blocked move can be read but not accepted: both buttons that would carry it out disappear.
    if (f->Bloqueo) {
      f->BPoner->hide();
      f->BPonerDesplazadas->hide();
    }
    ListarDesplazadas();
  }
  // The grids must exist before exec(), because showing the window only places them.
  f->Actualiza();
  const int r = f->exec();
  delete f;
  FormVerCambios = nullptr;
  plataforma::Estado().Texto(0, "");
  plataforma::Estado().Ocupado(false);
  if (modo == 2) {
    if (r == 3) return 3;
    if (r == 1) return -CombinacionMostrada;
    return 2;
  }
  if (r == 6) return 6;
  if (r == 1) return CombinacionMostrada;
  return 2;
}

void AnadirLineaCambios(TFormVerCambios* viewer, const std::string& texto) {
  // Without a viewer the line is dropped, so ExplicarMovimiento can run without a window and still
  // record the moves and set its flags.
  if (viewer) viewer->AnadirLinea(texto);
}

// ---------------------------------------------------------------------------------------
// The explanation of a move made by hand

namespace {

// Carries what the steps of one explanation share. aviso refers to the caller's variable and is
// only ever set to 1 here; casilla is -1 when there is no target slot; desplazar is the caller's
// array of sessions in the way.
struct TExplicacion {
  TFormVerCambios* v;
  int casilla;
  int& aviso;
  int* desplazar;

  void Linea(const std::string& texto) { AnadirLineaCambios(v, texto); }
  std::string Destino() const { return casilla != -1 ? Posicion(casilla) : std::string(); }

  // Reports the obstacles that forbid a move, as opposed to the warnings that set aviso. The
  // callers split a check's code into count and bits: 1027 is 4 * 256 + 3, three sessions to
  // displace and bit 4, a fixed one among them. conParte is false for free texts, where bit 2 is
  // not considered.
  void ExcesoYFijas(int cuenta, int bits, bool& bloqueo, const std::function<bool(const TSesion&)>& deEntidad,
                    bool conParte) {
    if (cuenta > 9) {
      bloqueo = true;
      Linea(Texto("SExcesoSesDespl", "Exceso de sesiones para desplazar."));
    }
    if (conParte && (bits & 2)) {
      bloqueo = true;
      Linea(Texto("SParteNoCabe", "Parte de la sesión no cabe."));
    }
    if (bits & 4) {
      bloqueo = true;
      // The text comes from the language tables and serves as a printf format, so each translation
      // must keep exactly one %s.
      const std::string formato = Texto("SDesplazarSesFija", "Es necesario desplazar una sesión fija: (%s)");
      for (int s = 0; s <= UltimaSesion && s < CapSesiones; ++s) {
        const TSesion& x = Sesiones[s];
        // Names the fixed sessions whose own slot is the target and that share an entity with what
        // is being placed. The block is already set, even if this finds none to name.
        if (x.Casilla != casilla || !(x.Marcas & kMarcaFija) || !deEntidad(x)) continue;
        char texto[kLongitudMensaje];
        std::snprintf(texto, sizeof texto, formato.c_str(), Descripcion(s).c_str());
        Linea(texto);
      }
    }
  }

  // Turns a condition code into one line and sets aviso; it never blocks. Codes -1 to -6 concern
  // group, teacher or room, -7 and -8 the subject, and -10 to -13 unmet preferences. Any other
  // code writes nothing.
  void Condicion(int c, int grupo, int profesor, int aula, int linea) {
    struct TCaso {
      int codigo;
      const char* clave;
      const char* defecto;
      int tipo;
    };
    static const TCaso casos[] = {
        {-1, "SCeldaProhibGrupo", "Celda prohibida para el grupo", kGrupos},
        {-2, "SCeldaProhibProfe", "Celda prohibida para el profesor ", kProfes},
        {-3, "SCeldaProhibAula", "Celda prohibida para el aula ", kAulas},
        {-4, "SCeldaNoDeseGrupo", "Celda no deseada por el grupo", kGrupos},
        {-5, "SCeldaNoDeseProfe", "Celda no deseada por el profesor", kProfes},
        {-6, "SCeldaNoDeseAula", "Celda no deseada para el aula", kAulas}};
    // Ordered as in Tipo, with the teacher first, although the parameters start with the group.
    const int indices[3] = {profesor, grupo, aula};
    for (const TCaso& k : casos)
      if (c == k.codigo) {
        Linea(Texto(k.clave, k.defecto) + " " + Abrev(k.tipo, indices[k.tipo]));
        aviso = 1;
        return;
      }
    const TAsignatura* a = ObtenerAsignatura(linea);
    const char* asig = "";
    if (a && a->NombreAsig >= 0 && a->NombreAsig < CapNombresAsig) asig = NombresAsig[a->NombreAsig].ABREV;
    if (c == -7 || c == -8) {
      Linea(c == -7 ? Texto("SCeldaProhibAsig", "Celda prohibida para la asignatura") + " " + asig
                    : Texto("SCeldaNoDeseAsig", "Celda no deseada para la asignatura") + " " + asig);
      aviso = 1;
      return;
    }
    auto preferencias = [&](const char* clave, const char* defecto, const char* codigos, const char* abrev) {
      char legibles[kLongTextoCodigos] = {};
      CodigosATexto(codigos, legibles);
      for (char* p = legibles; *p; ++p)
        if (static_cast<unsigned char>(*p) < 32) *p = '-';
      char texto[kLongitudMensaje];
      std::snprintf(texto, sizeof texto, Texto(clave, defecto).c_str(), legibles, abrev);
      Linea(texto);
      aviso = 1;
    };
    // The index is tested before the record is read, so a preference code for an entity that is
    // not concrete writes no line.
    if (c == -10 && grupo >= 0)
      preferencias("SNoPrefGrup", "No se cumplen pref (%s) del grupo %s", FichasGrupos[grupo].CodigosPref, Abrev(kGrupos, grupo));
    else if (c == -11 && profesor >= 0)
      preferencias("SNoPrefProf", "No se cumplen pref (%s) del profesor %s", FichasProfesores[profesor].CodigosPref,
                   Abrev(kProfes, profesor));
    else if (c == -12 && aula >= 0)
      preferencias("SNoPrefAula", "No se cumplen pref (%s) del aula %s", FichasAulas[aula].CodigosPref, Abrev(kAulas, aula));
    else if (c == -13 && a)
      preferencias("SNoPrefAsig", "No se cumplen pref (%s) de la asignatura %s", a->CodigosPref, asig);
  }

  // A free text removed by the move: its line and its move.
  void TextoEliminado(const TTextoLibre& t) {
    char texto[kLongitudMensaje];
    const int dia = t.Casilla / CasillasDia();
    // Entities from kVarios up are passed as -1 and appear blank. Day and hour count from 1, so
    // slot 5 of the first day reads as day 1, hour 3.5. The format needs its three %s, the %d and
    // the %1.1f in this order in each language.
    std::snprintf(texto, sizeof texto,
                  Texto("SElimTexto", "Se eliminará un texto del prof: %s grupo: %s y aula: %s. dia: %d hora: %1.1f").c_str(),
                  Abrev(kProfes, t.Profesor < kVarios ? t.Profesor : -1), Abrev(kGrupos, t.Grupo < kVarios ? t.Grupo : -1),
                  Abrev(kAulas, t.Aula < kVarios ? t.Aula : -1), dia + 1, (t.Casilla % CasillasDia() + 2) * 0.5);
    Linea(texto);
    AnadirMovimiento(kCadenaTextoLibre, -1, t.Casilla);
    aviso = 1;
  }

  void Desplazadas() {
    bool alguna = false;
    for (int i = 0; i < kMaxBloqueantes20 && !alguna; ++i) alguna = desplazar[i] >= 0;
    if (alguna) Linea(Texto("SNecDespl", "Es necesario desplazar:") + " ");
    // All the entries are visited because gaps may lie between valid ones. Each chain is recorded
    // as a move to -1, which is what ListarDesplazadas looks for later.
    for (int i = 0; i < kMaxBloqueantes20; ++i) {
      const int x = desplazar[i];
      if (!SesionValida(x)) continue;
      // The previous place of the chain is the earliest slot among its placed members: 14, 12 and
      // 13 give 12.
      int menor = 1000;
      ParaMiembrosReales(x, [&](int, const TSesion& m) {
        if (m.Casilla >= 0) menor = std::min(menor, m.Casilla);
      });
      AnadirMovimiento(ElegirMiembroCadena(x), -1, menor);
      ParaMiembrosReales(x, [&](int j, const TSesion& m) {
        if (m.PosicionUnidad <= 0) Linea(" - " + Descripcion(j));
      });
      aviso = 1;
    }
  }

  // Number of entries read from desplazar; the caller's array must have at least this many.
  static constexpr int kMaxBloqueantes20 = 20;
};

}  // namespace

// Explains placing what is on the clipboard, a free text or the session SesionPegar, at casilla.
// bloqueoSalida and aviso are only raised to 1, so the caller has to clear them first, and moves
// are appended to whatever the change list already holds. The checks receive desplazar, and
// Desplazadas reads it once they are done.
void ExplicarMovimiento(TFormVerCambios* viewer, int casilla, int& bloqueoSalida, int& aviso, int* desplazar) {
  if (viewer) viewer->Bloqueo = 0;
  TExplicacion e{viewer, casilla, aviso, desplazar};
  bool bloqueo = false;
  // Has to run on each way out: bloqueo is local, and only here does it reach the viewer, which
  // hides its buttons by it, and the caller.
  auto terminar = [&] {
    if (viewer) viewer->Bloqueo = bloqueo ? 1 : 0;
    if (bloqueo) bloqueoSalida = 1;
  };

  const TTextoLibre* texto = &TextoLibrePegar;
  if (SesionPegar < 0 && texto->Casilla != -1) {
    e.Linea(Texto("SParaPonerTexto", "Para poner texto en") + " " + e.Destino());
    AnadirMovimiento(kCadenaTextoLibre, casilla, -1);
    const int codigo = BloqueantesTextoLibre(casilla, desplazar);
    const int tg = texto->Grupo, tp = texto->Profesor, ta = texto->Aula;
    e.ExcesoYFijas(codigo % 256, codigo / 256, bloqueo,
                   [&](const TSesion& x) { return (tp < kVarios && x.Profesor == tp) || (tg < kVarios && x.Grupo == tg) ||
                                                  (ta < kVarios && x.Aula == ta); },
                   false);
    const int c = CondicionesTextoLibre(casilla);
    e.Condicion(c, tg < kVarios ? tg : -1, tp < kVarios ? tp : -1, ta < kVarios ? ta : -1, -1);
    for (int i = 0; i < CapTextosLibres; ++i) {
      const TTextoLibre& t = TextosLibres[i];
      // Skips the text being pasted, which must not remove itself. Unplaced texts are excluded
      // explicitly, since a casilla of -1 would otherwise match them.
      if (&t == texto || t.Casilla == -1 || t.Casilla != casilla) continue;
      if ((tp < kVarios && t.Profesor == tp) || (tg < kVarios && t.Grupo == tg) || (ta < kVarios && t.Aula == ta))
        e.TextoEliminado(t);
    }
    e.Desplazadas();
    terminar();
    return;
  }
  if (!SesionValida(SesionPegar)) {
    bloqueo = true;
    e.Linea(Texto("SSesDesc", "Sesión desconocida."));
    terminar();
    return;
  }
  // Only an unplaced session can be put somewhere; that is also why its move is recorded below
  // with -1 as the previous slot.
  if (Sesiones[SesionPegar].Casilla >= 0) {
    bloqueo = true;
    e.Linea(Texto("SSesColoc", "Sesión ya colocada."));
    terminar();
    return;
  }

  AnadirMovimiento(ElegirMiembroCadena(SesionPegar), casilla, -1);
  CualquierAula = -1;  // the room question may be asked again
  std::vector<int> miembros;
  RecorrerCadena(SesionPegar, [&](int j) {
    // Keeps the members that start a session, so the checks and messages below come once per
    // session and not once per unit.
    if (Sesiones[j].PosicionUnidad <= 0) miembros.push_back(j);
    return true;
  });
  for (int j : miembros) {
    const TSesion& m = Sesiones[j];
    // Members that are not real get code 0: no heading line and no placement check, but their
    // conditions and the free texts in the way are still examined.
    const bool real = EsMiembroReal(m) && m.PosicionUnidad == 0;
    if (real) e.Linea(Texto("SParaPoner", "Para poner") + " " + Descripcion(j) + (casilla != -1 ? " -> " + e.Destino() : ""));
    const int codigo = real ? ComprobarAula(j, casilla, desplazar) : 0;
    const int bits = codigo / 256;
    const int g = m.Grupo, p = m.Profesor, a = m.Aula;
    e.ExcesoYFijas(codigo % 256, bits, bloqueo,
                   [&](const TSesion& x) { return (x.Grupo == g && g < kVarios) || (x.Profesor == p && p < kVarios) ||
                                                  (x.Aula == a && a < kVarios); },
                   true);
    // The first member that blocks ends the explanation, before the displaced sessions are listed
    // or recorded.
    if (bloqueo) {
      terminar();
      return;
    }
    const std::string d10 = Descripcion(j, 10);
    auto aviso1 = [&](const std::string& linea) {
      e.Linea(linea);
      aviso = 1;
    };
    // The bits are independent and each gives its own warning: 40 is 8 + 32, too many hours for
    // the teacher and a change of building.
    if (bits & 1) aviso1(d10 + Texto("SYaExiste", ", ya existe en ese día."));
    if (bits & 8)
      aviso1(Texto("SMasHosrasProf", "Más horas de las permitidas por profesor y día para ") + " " +
             Abrev(kProfes, m.Profesor == kVarios ? m.ProfesorElegido : m.Profesor));
    if (bits & 16) aviso1(d10 + Texto("SSobreCorte", ", se colocará sobre un corte."));
    if (bits & 32) aviso1(d10 + Texto("SCambioEdifProf", ", cambiará de edificio el profesor."));
    if (bits & 64) aviso1(d10 + Texto("SCambioEdifGrup", ", cambiará de edificio el grupo."));
    if (EsMiembroReal(m)) {
      bool colocada = false;
      // Alternation is a relation to sessions already in the timetable, so it is checked only if
      // one of the same Asignatura has a slot.
      for (int i = 0; i <= UltimaSesion && i < CapSesiones && !colocada; ++i)
        colocada = Sesiones[i].Asignatura == m.Asignatura && Sesiones[i].Casilla >= 0;
      if (colocada && ComprobarAlternancia(m, casilla, 2) < 2)
        aviso1(Texto("SAterNoCumple", "La alternancia no se cumple para") + " " + Descripcion(j, 9));
    }
    const int c = CondicionesIncumplidas(j, casilla);
    e.Condicion(c, GrupoDe(m), ProfesorDe(m), AulaDe(m), m.Asignatura);
    for (int i = 0; i < CapTextosLibres; ++i) {
      const TTextoLibre& t = TextosLibres[i];
      // The session takes Duracion slots from casilla, the end excluded: with 2 slots from 10,
      // texts at 10 and 11 are affected and one at 12 is not.
      if (t.Casilla == -1 || casilla < 0 || t.Casilla < casilla || t.Casilla >= casilla + m.Duracion) continue;
      if ((p < kVarios && t.Profesor == p) || (g < kVarios && t.Grupo == g) || (a < kVarios && t.Aula == a))
        e.TextoEliminado(t);
    }
  }
  // Left until all the members have been checked, so the sessions in the way appear under a single
  // heading.
  e.Desplazadas();
  terminar();
}
