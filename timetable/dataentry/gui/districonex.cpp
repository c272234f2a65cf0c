/*
 * Shows one connection as a grid of session rows by columns and lets the user rearrange it, by
 * dragging column blocks or by stepping through other arrangements. CargarDistribucion fills the
 * shared state below from the model; painting, mouse handling and the buttons then read and write
 * the matrix cells of the connection in ConexionDistri directly. The row step of BOtra2Click goes
 * through subsets of columns and their permutations, with counters kept per row and a history of
 * arrangements already seen. Actions that change the cells in another way set DistriPreparada to
 * 0, which makes the next row step reload before it trusts those counters.
 */
#include "timetable/dataentry/gui/districonex.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/color.h"
#include "timetable/dataentry/gui/pref.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/claves.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/distribucion.h"
#include "timetable/model/idioma.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/regenerar.h"
#include "timetable/tables/modulo.h"

using plataforma::DeCp1252;

// kNinguno until a connection is loaded; Cargada tests it before the matrix is touched.
int ConexionDistri = kNinguno;
// Matrix row, so grid row minus 2. It goes negative while the current grid cell is in one of the
// two heading rows, and users either clamp it or check its range.
int FilaDistri = 0;
// Columns up to the last occupied one, not the capacity of the matrix, which is
// Conexiones[].Columnas.
int ColumnasDistri = 0;
int FilasDistri = 0;
// How many columns one row step permutes. Factorial and NumeroCombinaciones give the totals for
// it, so the totals hold just for the value they were computed with.
int ElementosCombinacion = 2;
// The current column subset of each row; the first ElementosCombinacion entries count, and they
// start as 0, 1.
signed char CombinacionFila[kFilasCombinacion][kFilasCombinacion];
std::uint8_t PermutacionFila[kFilasCombinacion][20];
// Progress of the row step against the totals below. A combination counter that has reached its
// total means the row is used up and starts again at the next press.
int ContadorPermutacion[kFilasContadores], ContadorCombinacion[kFilasContadores];
int TotalPermutaciones[kFilasContadores], TotalCombinaciones[kFilasContadores];
// A ring of the line numbers of rows already shown. An entry whose first value is kCasillaVacia16
// counts as unused, and once the ring is full the oldest entry is overwritten.
std::uint16_t HistorialDistri[kHistorialDistri][kCasillas];
int PosicionHistorial = 0;
// 1 while the row counters and totals match the cells in the matrix.
int DistriPreparada = 0;

namespace {

constexpr int kCelda = 14;

TCeldaConex* Celda(int fila, int columna) { return ObtenerCeldaConex(ConexionDistri, fila, columna); }

// The upper bound matters as much as the sign: callers index Asignaturas with the value right
// after this test.
bool Ocupada(const TCeldaConex* celda) {
  return celda && celda->Asignatura >= 0 && celda->Asignatura < CapAsignaturas;
}
// A negative CasillaColocada means that the session of the cell has no place in the timetable;
// placed cells are never moved by the row step or by dragging.
bool Colocada(const TCeldaConex* celda) { return celda && celda->CasillaColocada >= 0; }

bool Cargada() {
  return ConexionValida(ConexionDistri) && RefConexiones && RefConexiones[ConexionDistri].Matriz;
}

// 1 + the highest column holding a subject line in any row.
int ColumnasUsadas(int c) {
  const TConexion& con = Conexiones[c];
  int n = 0;
  for (int f = 0; f < con.Filas; ++f)
    for (int k = 0; k < con.Columnas; ++k)
      if (Ocupada(ObtenerCeldaConex(c, f, k))) n = std::max(n, k + 1);
  return n;
}

// Binomial coefficient, 0 when there are fewer columns than elements. Multiplying before dividing
// keeps each division exact: for n = 5, k = 2, r goes 1, 5, then 5 * 4 / 2 = 10.
int NumeroCombinaciones(int n, int k) {
  if (k < 0 || n < k) return 0;
  long long r = 1;
  for (int i = 0; i < k; ++i) r = r * (n - i) / (i + 1);
  return static_cast<int>(r);
}

void Identidad(int fila) {
  for (int j = 0; j < ElementosCombinacion; ++j) PermutacionFila[fila][j] = static_cast<std::uint8_t>(j);
}

// The subject lines of the first n cells of a row.
void LineasFila(int fila, std::uint16_t* lineas) {
  // Stops at kCasillas, the length of a history entry, so a wider matrix can't write past it.
  for (int k = 0; k < ColumnasDistri && k < kCasillas; ++k) {
    const TCeldaConex* celda = Celda(fila, k);
    lineas[k] = static_cast<std::uint16_t>(celda ? celda->Asignatura : kNinguno);
  }
}

// Compares just the columns in use, because LineasFila leaves the rest of the local array unset.
bool Vista(int fila) {
  std::uint16_t actual[kCasillas];
  LineasFila(fila, actual);
  const std::size_t bytes = sizeof(std::uint16_t) * std::min(ColumnasDistri, kCasillas);
  for (const auto& entrada : HistorialDistri)
    if (entrada[0] != kCasillaVacia16 && std::memcmp(entrada, actual, bytes) == 0) return true;
  return false;
}

// Every cell of the distribution grid is painted by the window.
class TPinturaConex : public QStyledItemDelegate {
 public:
  TPinturaConex(TFormDistriConex* ventana, QObject* padre) : QStyledItemDelegate(padre), ventana_(ventana) {}
  void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override {
    // Saving and restoring the painter keeps the clip and the pen of one cell from reaching the
    // next.
    p->save();
    p->setClipRect(opcion.rect);
    ventana_->DGConexDrawCell(*p, indice.column(), indice.row(), opcion.rect);
    p->restore();
  }

 private:
  TFormDistriConex* ventana_;
};

}  // namespace

TFormDistriConex::TFormDistriConex(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName(QStringLiteral("FormDistriConex"));
  plataforma::FijarContextoAyuda(this, 4011);
  using plataforma::Componente;
  // The state is global and outlives a window, so a new window starts with no connection instead
  // of drawing the one left by an earlier window.
  ConexionDistri = kNinguno;
  ElementosCombinacion = 2;

  LDistribucion = Componente<QLabel>(this, "LDistribucion", "Distribución de las sesiones ");
  DGConex = plataforma::Nombrado(new QTableWidget(this), "DGConex");
  DGConex->horizontalHeader()->hide();
  DGConex->verticalHeader()->hide();
  DGConex->horizontalHeader()->setMinimumSectionSize(1);
  DGConex->verticalHeader()->setMinimumSectionSize(1);
  DGConex->horizontalHeader()->setDefaultSectionSize(kCelda + 2);
  DGConex->verticalHeader()->setDefaultSectionSize(kCelda + 2);
  DGConex->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The current cell still moves with clicks and arrow keys, and that is what marks the selected
  // row here.
  DGConex->setSelectionMode(QAbstractItemView::NoSelection);
  DGConex->setShowGrid(true);
  DGConex->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: gray; }"));
  DGConex->setItemDelegate(new TPinturaConex(this, DGConex));
  DGConex->setColumnCount(1);
  DGConex->setRowCount(2);
  // Both are needed: keys arrive at the table itself, mouse events at its viewport.
  DGConex->installEventFilter(this);
  DGConex->viewport()->installEventFilter(this);
  LDiaHora = Componente<QLabel>(this, "LDiaHora", "");
  Draw3D8 = plataforma::Nombrado(new QWidget(this), "Draw3D8");
  BActDistribSes = Componente<QPushButton>(Draw3D8, "BActDistribSes", "Actualizar/Primera/Quitar");
  BOtra = Componente<QPushButton>(Draw3D8, "BOtra", "Otra combinación");
  BOtra2 = Componente<QPushButton>(Draw3D8, "BOtra2", "Otra combinación por nivel");
  CBFijarConex = Componente<QCheckBox>(Draw3D8, "CBFijarConex", "Fijar");
  BColorConex = Componente<QPushButton>(Draw3D8, "BColorConex", "Color");
  ShapeMuestraConex = new TMuestraColor(Draw3D8, "ShapeMuestraConex", "LMuestraConex");
  ShapeMuestraSolidoConex = new TMuestraColor(Draw3D8, "ShapeMuestraSolidoConex", "LMuestraSolidoConex");

  auto* botones = new QVBoxLayout(Draw3D8);
  botones->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : std::initializer_list<QWidget*>{BActDistribSes, BOtra, BOtra2, CBFijarConex, BColorConex})
    botones->addWidget(w);
  auto* muestras = new QHBoxLayout;
  muestras->setSpacing(0);
  muestras->addWidget(ShapeMuestraConex);
  muestras->addWidget(ShapeMuestraSolidoConex);
  botones->addLayout(muestras);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(LDistribucion);
  capa->addWidget(DGConex, 1);
  capa->addWidget(LDiaHora);
  capa->addWidget(Draw3D8);

  connect(BActDistribSes, &QPushButton::clicked, this, &TFormDistriConex::BActDistribSesClick);
  connect(BOtra, &QPushButton::clicked, this, &TFormDistriConex::BOtraClick);
  connect(BOtra2, &QPushButton::clicked, this, &TFormDistriConex::BOtra2Click);
  connect(BColorConex, &QPushButton::clicked, this, &TFormDistriConex::BColorConexClick);
  connect(CBFijarConex, &QCheckBox::clicked, this, &TFormDistriConex::CBFijarConexClick);
}

// ---------------------------------------------------------------------------------------
// Loading

void TFormDistriConex::DimensionarRejilla(int columnas, bool flexible) {
  // Column 0 holds row numbers, and a flexible connection gets one blank column at the end as a
  // drop target. With 4 columns, 3 rows and flexible, the grid is 6 by 5. FilasDistri must be set
  // before the call.
  DGConex->setColumnCount(columnas + 1 + (flexible ? 1 : 0));
  DGConex->setRowCount(FilasDistri + 2);
  DGConex->setColumnWidth(0, 2 * kCelda);
  // Row 1 is the thin strip that shows the column groups.
  DGConex->setRowHeight(1, 3);
  const bool vacia = FilasDistri == 0 && columnas == 0;
  DGConex->setVisible(!vacia);
  Draw3D8->setVisible(!vacia);
  DGConex->viewport()->update();
}

void TFormDistriConex::ReiniciarHistorial(int fila) {
  // Emptying every entry first makes the row's present arrangement the only one known, so the step
  // won't offer it again; the next one is stored at position 1.
  for (auto& entrada : HistorialDistri) std::fill(std::begin(entrada), std::end(entrada), kCasillaVacia16);
  LineasFila(fila, HistorialDistri[0]);
  PosicionHistorial = 1;
}

// Loads connection c and resets all row counters, so calling it in the middle of a row step
// restarts the sequence. The placement of the sessions is copied into the cells at the end, which
// is what Colocada and the red marks rely on.
void TFormDistriConex::CargarDistribucion(int c) {
  if (c < 0 || c >= CapConexiones) return;
  ConexionDistri = c;
  const TConexion& con = Conexiones[c];
  ColumnasDistri = ColumnasUsadas(c);
  FilasDistri = con.Filas;
  const int k = ElementosCombinacion;
  // The row state is kept for normal connections too, so that a row step never runs on
  // counters left over from another connection.
  for (int f = 0; f < kFilasContadores; ++f) {
    // CombinacionFila has fewer rows guaranteed than the counters, so it needs its own limit.
    if (f < kFilasCombinacion)
      for (int j = 0; j < k; ++j) CombinacionFila[f][j] = static_cast<signed char>(j);
    ContadorPermutacion[f] = ContadorCombinacion[f] = 0;
    TotalPermutaciones[f] = static_cast<int>(Factorial(k));
    TotalCombinaciones[f] = NumeroCombinaciones(ColumnasDistri, k);
  }
  DimensionarRejilla(ColumnasDistri, con.Tipo != 0);
  {
    const QSignalBlocker bloqueo(CBFijarConex);
    CBFijarConex->setChecked(con.Tipo == 2);
  }
  LDiaHora->clear();
  if (FilaDistri >= 0 && FilaDistri < FilasDistri) ReiniciarHistorial(FilaDistri);
  // UltimaSesion is an index, hence the inclusive bound. A session counts when the connection is
  // either its flexible or its normal one, and an unplaced session writes its negative Casilla,
  // which clears an old mark.
  for (int s = 0; s <= UltimaSesion && s < CapSesiones && Sesiones; ++s) {
    const TSesion& sesion = Sesiones[s];
    if (sesion.ConexionFlex != c && sesion.Conexion != c) continue;
    if (TCeldaConex* celda = ObtenerCeldaConex(c, sesion.FilaMatriz, sesion.ColumnaMatriz)) {
      celda->CasillaColocada = sesion.Casilla;
      celda->IndiceSesion = s;
    }
  }
  DistriPreparada = 1;
}

void TFormDistriConex::PintarMuestrasFila() {
  if (!DataMod || !DataMod->TablaConex.Active() || DataMod->TablaConex.IsEmpty()) return;
  PintarMuestras(ShapeMuestraConex, ShapeMuestraSolidoConex, LeerAspecto(DataMod->TablaConex));
}

// ---------------------------------------------------------------------------------------
// Drawing

void TFormDistriConex::DGConexDrawCell(QPainter& p, int c, int r, const QRect& rect) {
  // Called for every visible cell, also before a connection is loaded, so it must draw nothing in
  // that case.
  if (!Cargada()) return;
  const TConexion& con = Conexiones[ConexionDistri];
  const bool flexible = con.Tipo != 0;
  auto numero = [&](int valor, QColor fondo, QColor texto) {
    p.fillRect(rect, fondo);
    p.setPen(texto);
    char t[8];
    std::snprintf(t, sizeof t, valor < 10 ? " %d" : "%d", valor);
    p.drawText(rect, Qt::AlignCenter, QString::fromLatin1(t));
  };
  if (r == 0) {
    numero(c, c % 2 ? Qt::white : Qt::lightGray, Qt::black);
    return;
  }
  if (r == 1) {
    p.fillRect(rect, Qt::gray);
    // The matrix has one row past the real ones, at index Filas, whose Duracion holds the group of
    // each column; 255 means no group. Odd groups are drawn white and even ones black, so
    // neighbours with consecutive numbers can be told apart.
    const TCeldaConex* extra = ObtenerCeldaConex(ConexionDistri, con.Filas, c - 1);
    if (c < 1 || !extra || extra->Duracion == 255) return;
    const TCeldaConex* siguiente = ObtenerCeldaConex(ConexionDistri, con.Filas, c);
    QRect barra = rect;
    if (siguiente && siguiente->Duracion == extra->Duracion) barra.setRight(barra.right() + 2);
    p.fillRect(barra, extra->Duracion % 2 ? Qt::white : Qt::black);
    return;
  }
  const int fila = r - 2;
  if (c == 0) {
    // Grid row 2 is shown as 1. The red number marks the row that BOtra2Click will work on.
    numero(r - 1, r % 2 ? Qt::white : Qt::lightGray, flexible && fila == FilaDistri ? Qt::red : Qt::black);
    return;
  }
  QRect caja = rect;
  p.fillRect(caja, Qt::white);
  const TCeldaConex* celda = Celda(fila, c - 1);
  if (!celda) return;
  if (Ocupada(celda)) {
    const TAsignatura& a = Asignaturas[celda->Asignatura];
    if (celda->Unidades > 1 && celda->PosicionUnidad < celda->Unidades - 1) caja.setRight(caja.right() + 2);
    if (a.NombreAsig >= 0 && a.NombreAsig < CapNombresAsig && NombresAsig[a.NombreAsig].Indice < kNinguno) {
      const TNombreAsig& nombre = NombresAsig[a.NombreAsig];
      QColor fondo = ColorDeValor(static_cast<std::uint32_t>(nombre.COLORFONDO));
      QColor texto = ColorDeValor(static_cast<std::uint32_t>(nombre.COLORFUENT));
      // Swapped colours stand in for the selection, which the grid has switched off.
      if (flexible && DGConex->currentColumn() == c && DGConex->currentRow() == r) std::swap(fondo, texto);
      p.fillRect(caja, fondo);
      p.setPen(texto);
      p.drawText(caja, Qt::AlignCenter, DeCp1252(transferencia::Texto(nombre.ABREV)));
    }
  }
  const TSesion* sesion = celda->IndiceSesion >= 0 ? ObtenerSesion(celda->IndiceSesion) : nullptr;
  // In a normal connection, a session that also belongs to a flexible one gets no red line;
  // MostrarDiaHora leaves out its day and hour by the same rule.
  const bool marcar = Colocada(celda) && !(con.Tipo == 0 && sesion && sesion->ConexionFlex != kNinguno);
  if (marcar) {
    const QRect tira(caja.left(), caja.top(), caja.width(), 3);
    p.fillRect(tira, Qt::white);
    p.setPen(Qt::red);
    p.drawLine(tira.left(), tira.top() + 1, tira.right(), tira.top() + 1);
  }
}

// ---------------------------------------------------------------------------------------
// Rebuild and whole distributions

void TFormDistriConex::BActDistribSesClick() {
  if (!Cargada()) return;
  const int c = ConexionDistri;
  const TConexion& con = Conexiones[c];
  // Gathered before anything is removed, so the question can be asked once and a refusal leaves
  // everything as it was.
  std::vector<int> colocadas;  // the sessions of the placed cells
  for (int f = 0; f < con.Filas; ++f)
    for (int k = 0; k < con.Columnas; ++k)
      if (const TCeldaConex* celda = Celda(f, k); Colocada(celda)) colocadas.push_back(celda->IndiceSesion);
  if (!colocadas.empty()) {
    TextoIdioma("SHaySesColocEnConex",
                "Hay sesiones colocadas en esta conexión. Para efectuar esta acción hay que quitarlas. ¿Continuar?",
                TextoMensaje);
    if (plataforma::MostrarMensaje(TextoMensaje, TituloAdvertencia, plataforma::Icono::Aviso,
                                   plataforma::Botones::SiNo) != plataforma::RespuestaSi)
      return;
    // The Casilla test skips a session that an earlier QuitarCadena in this loop has already taken
    // off.
    for (int s : colocadas)
      if (SesionValida(s) && Sesiones[s].Casilla >= 0) QuitarCadena(s);
  }
  std::fill(std::begin(EstadoDistribucion), std::end(EstadoDistribucion), 0);
  VaciarErrores();
  if (ServiciosValidacion.ColocarMarcos) ServiciosValidacion.ColocarMarcos();
  // Set for the length of the rebuild and the reload, then put back to kNinguno below.
  ConexionSinRestaurar = c;
  ClavesPendientes = 1;
  AsignaClav();
  Regenerar();
  CargarDistribucion(c);
  ConexionSinRestaurar = kNinguno;

  plataforma::Tabla* conex = DataMod ? &DataMod->TablaConex : nullptr;
  std::string abrev;
  if (conex && conex->Active() && !conex->IsEmpty()) {
    abrev = transferencia::Campo(*conex, "ABREV");
    const int n = static_cast<int>(transferencia::NumeroEntre(abrev, 0, CapConexiones - 1));
    const bool flexible = ConexionValida(n) && Conexiones[n].Tipo != 0;
    char texto[kLongitudMensaje];
    if (flexible) LDistribucion->setText(DeCp1252(TextoIdioma("SFlexible", "Flexible", texto)));
    if (ConexionValida(n)) {
      FilasDistri = Conexiones[n].Filas;
      const int usadas = ColumnasUsadas(n);
      DimensionarRejilla(usadas, flexible);
    }
  }
  DGConex->viewport()->update();
  if (ServiciosHerramientas.ActualizarMenus) ServiciosHerramientas.ActualizarMenus();
  if (ServiciosHerramientas.ResumenHorario) ServiciosHerramientas.ResumenHorario();
  // The next row step therefore loads the connection again, even though it was loaded just above.
  DistriPreparada = 0;

  // The frame's lines of this connection, numbered 1, 2, ... in their order.
  plataforma::Tabla* lineas = ServiciosHerramientas.TablaActual ? ServiciosHerramientas.TablaActual() : nullptr;
  if (!lineas || !lineas->Active() || abrev.empty()) return;
  const bool flexible = Conexiones[c].Tipo != 0;
  // The filter is off while its condition changes and stays on afterwards, so the frame is left
  // showing the lines of this connection. A flexible connection is matched on NCONFLEX, a normal
  // one on NCON.
  lineas->SetFiltered(false);
  lineas->SetFilter({plataforma::Condicion{flexible ? "NCONFLEX" : "NCON", plataforma::Condicion::Operador::Igual, abrev}});
  lineas->SetFiltered(true);
  // Both objects last until the method returns, so they cover every Edit and Post of the loop and
  // the final First.
  transferencia::CargandoTablas cargando;
  transferencia::ControlesSuspendidos controles(*lineas);
  int n = 0;
  for (lineas->First(); !lineas->Eof(); lineas->Next()) {
    lineas->Edit();
    transferencia::PonerEntero(*lineas, "N", ++n);
    lineas->Post();
  }
  lineas->First();
}

void TFormDistriConex::BOtraClick() {
  if (!Cargada()) return;
  // A result of 0 clears EstadoDistribucion, as a rebuild does, and leaves the grid unpainted;
  // other results are drawn at once.
  if (DistribuirConexion(ConexionDistri) == 0)
    std::fill(std::begin(EstadoDistribucion), std::end(EstadoDistribucion), 0);
  else
    DGConex->viewport()->update();
  // Cells may have moved between columns, so the row counters no longer describe them.
  DistriPreparada = 0;
}

// ---------------------------------------------------------------------------------------
// The row step: exchanges of two columns of the selected row

bool TFormDistriConex::SubconjuntoUtil(int fila) const {
  // Decides whether permuting the current subset can change anything. An empty cell with an
  // occupied one qualifies, and so do two lines that differ in subject name, group, teacher or
  // room; two empty cells or two equal lines don't.
  bool vacia = false, llena = false, distintas = false;
  const TAsignatura* primera = nullptr;
  for (int j = 0; j < ElementosCombinacion; ++j) {
    const TCeldaConex* celda = Celda(fila, CombinacionFila[fila][j]);
    // One placed cell rules out the whole subset, since moving it would part the matrix from the
    // timetable.
    if (!celda || Colocada(celda)) return false;
    if (!Ocupada(celda)) {
      vacia = true;
      continue;
    }
    const TAsignatura& a = Asignaturas[celda->Asignatura];
    // A longer session can be moved by its first unit only, and lines that belong to a normal
    // connection stay where they are.
    if (celda->PosicionUnidad > 0 || a.NCON != kNinguno) return false;
    llena = true;
    if (!primera) primera = &a;
    else if (a.NombreAsig != primera->NombreAsig || a.Grupo != primera->Grupo ||
             a.Profesor != primera->Profesor || a.Aula != primera->Aula)
      distintas = true;
  }
  return (vacia && llena) || distintas;
}

bool TFormDistriConex::SiguienteSubconjuntoUtil(int fila) {
  for (;;) {
    // Advances before counting, so the subset on entry is never tested again. With 5 columns there
    // are 10 subsets: counter 0 stands for columns 0 and 1, and the search ends when the counter
    // reaches 10.
    SiguienteCombinacion(CombinacionFila[fila], ColumnasDistri, ElementosCombinacion);
    if (++ContadorCombinacion[fila] >= TotalCombinaciones[fila]) return false;
    if (SubconjuntoUtil(fila)) return true;
  }
}

void TFormDistriConex::ReiniciarFila(int fila) {
  for (int j = 0; j < ElementosCombinacion; ++j) CombinacionFila[fila][j] = static_cast<signed char>(j);
  Identidad(fila);
  ContadorPermutacion[fila] = ContadorCombinacion[fila] = 0;
  ReiniciarHistorial(fila);
}

// Tells whether the line can stand in that column beside the other rows, which are held at the
// same time: no shared teacher and no shared room. Lines with no teacher or room don't clash on
// it. A placed cell anywhere in the column, even in the row itself, refuses the move.
bool TFormDistriConex::Compatible(int linea, int columna, int fila) const {
  const TAsignatura& a = Asignaturas[linea];
  for (int f = 0; f < FilasDistri; ++f) {
    const TCeldaConex* celda = Celda(f, columna);
    if (!celda || Colocada(celda)) return false;
    if (f == fila || !Ocupada(celda)) continue;
    const TAsignatura& b = Asignaturas[celda->Asignatura];
    if ((b.Profesor != kNinguno && b.Profesor == a.Profesor) || (b.Aula != kNinguno && b.Aula == a.Aula))
      return false;
  }
  return true;
}

void TFormDistriConex::BOtra2Click() {
  if (!ConexionValida(ConexionDistri)) return;
  // Must come before the row is chosen, because the reload can change FilasDistri.
  if (!DistriPreparada) CargarDistribucion(ConexionDistri);
  if (!Cargada() || FilasDistri <= 0) return;
  FilaDistri = std::clamp(DGConex->currentRow() - 2, 0, FilasDistri - 1);
  const int fila = FilaDistri;
  if (fila >= kFilasCombinacion) return;
  // After the last subset the row starts over, so repeated presses go round.
  if (ContadorCombinacion[fila] >= TotalCombinaciones[fila]) ReiniciarFila(fila);
  // With two elements there are 2 permutations. The first press raises the counter to 1 and tries
  // the exchange; the next press finds it used up and goes on to the next subset, again from
  // permutation 1.
  if (++ContadorPermutacion[fila] < TotalPermutaciones[fila]) {
    OtraCombinacion(fila);
    return;
  }
  ContadorPermutacion[fila] = 1;
  const bool hay = SiguienteSubconjuntoUtil(fila);
  Identidad(fila);
  if (hay) OtraCombinacion(fila);
  DGConex->viewport()->update();
}

// Tries permutations and subsets until the row shows an arrangement not in the history or the
// subsets run out. Each pass that doesn't leave the loop moves a counter on, which is what makes
// it end.
void TFormDistriConex::OtraCombinacion(int fila) {
  const int k = ElementosCombinacion, n = ColumnasDistri;
  for (;;) {
    if (ContadorPermutacion[fila] >= TotalPermutaciones[fila]) {
      ContadorPermutacion[fila] = 1;
      const bool hay = SiguienteSubconjuntoUtil(fila);
      Identidad(fila);
      if (!hay) break;  // the subsets ran out: the row keeps what it reached
    }
    if (!SubconjuntoUtil(fila)) {
      // Marks the permutations as used up, so the branch at the top of the loop picks the next
      // subset.
      ContadorPermutacion[fila] = TotalPermutaciones[fila];
      continue;
    }
    Permutacion(k, ContadorPermutacion[fila], PermutacionFila[fila]);
    ++ContadorPermutacion[fila];
    const signed char* comb = CombinacionFila[fila];
    const std::uint8_t* perm = PermutacionFila[fila];
    // The longest session in the subset sets how many columns move together. With columns 0 and 3
    // and a session of 2 units in column 0, columns 0-1 and 3-4 change places, which needs n of at
    // least 5.
    int largo = 1;
    for (int j = 0; j < k; ++j)
      if (const TCeldaConex* celda = Celda(fila, comb[j]); Ocupada(celda)) largo = std::max<int>(largo, celda->Unidades);
    bool rechazada = false;
    for (int j = 0; j < k && !rechazada; ++j) {
      const int t = comb[perm[j]];
      // The exchange stays within the columns in use; it never widens the distribution.
      if (t + largo > n) {
        rechazada = true;
        break;
      }
      for (int q = 0; q < largo && !rechazada; ++q) {
        const TCeldaConex* celda = Celda(fila, comb[j] + q);
        if (Ocupada(celda) && !Compatible(celda->Asignatura, t + q, fila)) rechazada = true;
      }
    }
    if (rechazada) {
      ++ContadorPermutacion[fila];
      continue;
    }
    // The exchange reads from a copy because writing the first block covers cells that the other
    // block still has to supply.
    std::vector<TCeldaConex> copia(n);
    for (int col = 0; col < n; ++col) copia[col] = *Celda(fila, col);
    for (int j = 0; j < k; ++j)
      for (int q = 0; q < largo; ++q) *Celda(fila, comb[perm[j]] + q) = copia[comb[j] + q];
    for (int j = 0; j < k; ++j) {
      const int t = comb[perm[j]];
      for (int f = 0; f < FilasDistri; ++f) {
        TCeldaConex* celda = Celda(f, t);
        if (!celda || celda->Unidades < 1) continue;
        int mayor = 0;
        for (int g = 0; g < FilasDistri; ++g)
          if (g != f) mayor = std::max<int>(mayor, Celda(g, t)->PosicionUnidad);
        // The greatest PosicionUnidad of the other rows in this column: if another row has its
        // second unit here, the value is 1. It depends on the column, so it is worked out again
        // after the exchange.
        celda->Desplazamiento = static_cast<std::int16_t>(mayor);
      }
    }
    // A repeated arrangement is not undone; the search goes on from the cells as they now stand.
    if (Vista(fila)) {
      ++ContadorPermutacion[fila];
      DGConex->viewport()->update();
      continue;
    }
    LineasFila(fila, HistorialDistri[PosicionHistorial]);
    PosicionHistorial = (PosicionHistorial + 1) % kHistorialDistri;
    AgruparColumnasConex(ConexionDistri);
    break;
  }
  DGConex->viewport()->update();
}

// ---------------------------------------------------------------------------------------
// Dragging column blocks

int TFormDistriConex::ColumnaDe(int x, int y) const {
  // Returns -1 both outside the cells and over the row numbers, so callers need a single test.
  const QModelIndex celda = DGConex->indexAt(QPoint(x, y));
  return celda.isValid() ? celda.column() - 1 : -1;
}

void TFormDistriConex::DGConexMouseDown(int x, int y) {
  // Cleared first, so that each early return below leaves no drag for the mouse release to finish.
  columnaArrastre_ = -1;
  celdasArrastre_ = 0;
  if (!Cargada() || Conexiones[ConexionDistri].Tipo == 0) return;
  ColumnasDistri = ColumnasUsadas(ConexionDistri);
  // The position is looked up because this runs before the grid handles the press, when its
  // current cell is still the old one.
  const QModelIndex indice = DGConex->indexAt(QPoint(x, y));
  if (!indice.isValid()) return;
  const int c = indice.column(), r = indice.row();
  if (FilasDistri > 0) FilaDistri = std::clamp(r - 2, 0, FilasDistri - 1);
  const int origen = c - 1;
  if (origen < 0 || origen >= ColumnasDistri) return;
  // The block: the column alone, or every adjacent column of its column group.
  const TConexion& con = Conexiones[ConexionDistri];
  // With columns 1 and 2 in one group, pressing on column 2 gives a block that starts at 1 and is
  // 2 long; a column marked 255 moves alone.
  const TCeldaConex* extra = ObtenerCeldaConex(ConexionDistri, con.Filas, origen);
  int desde = origen, hasta = origen;
  if (extra && extra->Duracion != 255) {
    auto mismoGrupo = [&](int k) {
      const TCeldaConex* e = ObtenerCeldaConex(ConexionDistri, con.Filas, k);
      return e && e->Duracion == extra->Duracion;
    };
    while (desde > 0 && mismoGrupo(desde - 1)) --desde;
    while (hasta + 1 < ColumnasDistri && mismoGrupo(hasta + 1)) ++hasta;
  }
  for (int k = desde; k <= hasta; ++k)
    for (int f = 0; f < con.Filas; ++f)
      if (Colocada(Celda(f, k))) return;  // a placed session holds the block
  columnaArrastre_ = desde;
  filaArrastre_ = FilaDistri;
  celdasArrastre_ = hasta - desde + 1;
}

// Ends a drag by moving the block to the column under the mouse, if it fits. The day and hour are
// shown first, so a plain click shows them too.
void TFormDistriConex::DGConexMouseUp(int x, int y) {
  MostrarDiaHora();
  const int origen = columnaArrastre_, largo = celdasArrastre_, fila = filaArrastre_;
  // Taken into locals and cleared, so the drag is over whichever way the method ends.
  columnaArrastre_ = -1;
  celdasArrastre_ = 0;
  if (origen < 0 || !Cargada()) return;
  const TCeldaConex* primera = Celda(fila, origen);
  if (!Ocupada(primera)) return;
  const TConexion& con = Conexiones[ConexionDistri];
  int destino = ColumnaDe(x, y);
  if (destino < 0) return;
  // Dropping on the blank last column puts the block right after the used ones. The target is
  // where the block's first column goes, not the column that was grabbed.
  if (destino >= ColumnasDistri) destino = ColumnasDistri;
  if (destino != origen && destino + largo <= con.Columnas) {
    // Rows whose cell in the first column has the same Conexion move along with the dragged row,
    // so lines tied together stay in the same column.
    const int grupo = primera->Conexion;
    std::vector<int> filas;
    for (int f = 0; f < con.Filas; ++f) {
      const TCeldaConex* celda = Celda(f, origen);
      if (f == fila || (grupo != kNinguno && Ocupada(celda) && celda->Conexion == grupo)) filas.push_back(f);
    }
    // All rows are checked before any cell is written; one occupied or clashing target cancels the
    // move for all of them.
    bool cabe = true;
    for (int f : filas)
      for (int q = 0; q < largo && cabe; ++q) {
        const TCeldaConex* desdeCelda = Celda(f, origen + q);
        const TCeldaConex* hacia = Celda(f, destino + q);
        if (!hacia || Ocupada(hacia) || (Ocupada(desdeCelda) && !Compatible(desdeCelda->Asignatura, destino + q, f)))
          cabe = false;
      }
    if (cabe) {
      for (int f : filas)
        for (int q = 0; q < largo; ++q) {
          *Celda(f, destino + q) = *Celda(f, origen + q);
          IniciarCeldaConex(*Celda(f, origen + q));
        }
    }
  }
  // Moving the last block left or to the end changes the columns in use, so they are counted again
  // before the grid is resized.
  ColumnasDistri = ColumnasUsadas(ConexionDistri);
  DimensionarRejilla(ColumnasDistri, true);
  AgruparColumnasConex(ConexionDistri);
  DGConex->viewport()->update();
  DistriPreparada = 0;
}

// Handles the events and then passes them on, so the grid still moves its current cell.
bool TFormDistriConex::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == DGConex->viewport()) {
    if (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonRelease) {
      const QPoint punto = static_cast<QMouseEvent*>(evento)->position().toPoint();
      if (evento->type() == QEvent::MouseButtonPress) {
        DGConexClick();
        DGConexMouseDown(punto.x(), punto.y());
      } else {
        DGConexMouseUp(punto.x(), punto.y());
      }
    }
  } else if (objeto == DGConex) {
    if (evento->type() == QEvent::KeyPress) {
      int fila = DGConex->currentRow();
      DGConexKeyDown(fila);
    } else if (evento->type() == QEvent::KeyRelease) {
      DGConexKeyUp();
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

// The key has not reached the grid yet, so this is the row being left; DGConexKeyUp takes the row
// reached.
void TFormDistriConex::DGConexKeyDown(int& fila) { FilaDistri = fila - 2; }

void TFormDistriConex::DGConexKeyUp() {
  FilaDistri = DGConex->currentRow() - 2;
  MostrarDiaHora();
  DGConex->viewport()->update();
}

void TFormDistriConex::DGConexClick() { ElementosCombinacion = 2; }

void TFormDistriConex::MostrarDiaHora() {
  LDiaHora->clear();
  const int fila = DGConex->currentRow() - 2, columna = DGConex->currentColumn() - 1;
  if (fila < 0 || columna < 0 || !Cargada()) return;
  const TCeldaConex* celda = Celda(fila, columna);
  if (!Colocada(celda)) return;
  const TSesion* sesion = celda->IndiceSesion >= 0 ? ObtenerSesion(celda->IndiceSesion) : nullptr;
  // This session is placed through its flexible connection, so its time is not shown here.
  if (sesion && sesion->Conexion == ConexionDistri && sesion->ConexionFlex != kNinguno) return;
  const int casilla = celda->CasillaColocada;
  char dia[kLongitudMensaje], hora[kLongitudMensaje], texto[2 * kLongitudMensaje + 40];
  TextoIdioma("SDia", "Día", dia);
  TextoIdioma("SHora", "Hora", hora);
  // A slot is half an hour, so a day has 2 * NumHoras of them. With NumHoras = 6, slot 15 is day
  // 15 / 12 + 1 = 2 and hour (3 + 2) * 0.5 = 2.5; slot 12 is day 2, hour 1.0.
  std::snprintf(texto, sizeof texto, "%s: %d, %s: %1.1f", dia, casilla / (2 * NumHoras) + 1, hora,
                (casilla % (2 * NumHoras) + 2) * 0.5);
  LDiaHora->setText(DeCp1252(texto));
}

// ---------------------------------------------------------------------------------------
// Fixing and colours

void TFormDistriConex::CBFijarConexClick() {
  // Tipo is 0 for a normal connection, 1 for a flexible one and 2 for a fixed flexible one.
  // Without this test, a click would turn a normal connection into a flexible one.
  if (!ConexionValida(ConexionDistri) || Conexiones[ConexionDistri].Tipo == 0) return;
  Conexiones[ConexionDistri].Tipo = CBFijarConex->isChecked() ? 2 : 1;
}

void TFormDistriConex::BColorConexClick() {
  if (!DataMod) return;
  plataforma::Tabla& t = DataMod->TablaConex;
  if (!t.Active() || t.IsEmpty()) return;
  TAspectoFila elegido;
  if (!EditarColoresFila(this, t, "SColorConexHor", "Color de la conexión en el horario", elegido)) return;
  PintarMuestras(ShapeMuestraConex, ShapeMuestraSolidoConex, elegido);
  // The record is matched to the model by the number in ABREV, and the colours are copied there so
  // that the model agrees with the table without a new load.
  const int n = static_cast<int>(transferencia::NumeroEntre(transferencia::Campo(t, "ABREV"), 0, CapConexiones));
  if (ConexionValida(n)) {
    Conexiones[n].Color = static_cast<std::int32_t>(elegido.fondo);
    Conexiones[n].EstiloFondo = elegido.estilo;
    Conexiones[n].ColorTexto = static_cast<std::int32_t>(elegido.fuente);
  }
  DGConex->viewport()->update();
}
