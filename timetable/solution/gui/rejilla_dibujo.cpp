/*
 * Turns two vectors of column widths and row heights, plus the scroll bar positions, into cell
 * rectangles. Painting, hit testing and scrolling a cell into view share XColumna and YFila, so
 * they agree on where a cell lies. Changes of size end in Ajustar, which recomputes the scroll
 * ranges and repaints. On a key the OnKeyDown hook runs before the current cell moves; on a mouse
 * press or release the cell moves first, so those hooks already find the new one.
 */
#include "timetable/solution/gui/rejilla_dibujo.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <numeric>

TDrawGrid::TDrawGrid(QWidget* padre) : QAbstractScrollArea(padre) {
  setFocusPolicy(Qt::StrongFocus);
  // A header plus one cell in each direction, which matches the initial col_ = 1 and row_ = 1.
  anchos_.assign(2, anchoDefecto_);
  altos_.assign(2, altoDefecto_);
  Ajustar();
}

void TDrawGrid::SetColCount(int n) {
  anchos_.resize(std::max(n, 1), anchoDefecto_);
  // The lower bound is 1, or 0 when the header is the only column. Shrinking from 10 columns to 5
  // brings a current column 8 back to 4.
  col_ = std::clamp(col_, std::min(1, ColCount() - 1), ColCount() - 1);
  Ajustar();
}

void TDrawGrid::SetRowCount(int n) {
  altos_.resize(std::max(n, 1), altoDefecto_);
  row_ = std::clamp(row_, std::min(1, RowCount() - 1), RowCount() - 1);
  Ajustar();
}

void TDrawGrid::SetColWidth(int c, int ancho) {
  if (c < 0 || c >= ColCount()) return;
  anchos_[c] = std::max(ancho, 0);
  Ajustar();
}

void TDrawGrid::SetRowHeight(int r, int alto) {
  if (r < 0 || r >= RowCount()) return;
  altos_[r] = std::max(alto, 0);
  Ajustar();
}

void TDrawGrid::SetDefaultColWidth(int ancho) {
  anchoDefecto_ = ancho;
  // Overwrites the widths of all columns, so individual SetColWidth calls must come afterwards.
  std::fill(anchos_.begin(), anchos_.end(), ancho);
  Ajustar();
}

void TDrawGrid::SetDefaultRowHeight(int alto) {
  altoDefecto_ = alto;
  std::fill(altos_.begin(), altos_.end(), alto);
  Ajustar();
}

void TDrawGrid::SetCol(int c) {
  col_ = std::clamp(c, std::min(1, ColCount() - 1), ColCount() - 1);
  HacerVisible(col_, row_);
  viewport()->update();
}

void TDrawGrid::SetRow(int r) {
  row_ = std::clamp(r, std::min(1, RowCount() - 1), RowCount() - 1);
  HacerVisible(col_, row_);
  viewport()->update();
}

int TDrawGrid::XColumna(int c) const {
  if (c == 0) return 0;
  // The scroll offset applies from column 1 on; the header never moves. With widths 50, 64, 64 and
  // the bar at 30, column 2 starts at 50 + 1 - 30 + 64 + 1 = 86.
  int x = anchos_[0] + kLineaRejilla - horizontalScrollBar()->value();
  for (int k = 1; k < c; ++k) x += anchos_[k] + kLineaRejilla;
  return x;
}

int TDrawGrid::YFila(int r) const {
  if (r == 0) return 0;
  int y = altos_[0] + kLineaRejilla - verticalScrollBar()->value();
  for (int k = 1; k < r; ++k) y += altos_[k] + kLineaRejilla;
  return y;
}

QRect TDrawGrid::CellRect(int c, int r) const {
  if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount()) return {};
  return QRect(XColumna(c), YFila(r), anchos_[c], altos_[r]);
}

bool TDrawGrid::MouseToCell(int x, int y, int& c, int& r) const {
  c = r = -1;
  if (x < 0 || y < 0 || x >= viewport()->width() || y >= viewport()->height()) return false;
  // The header is tested first because a scrolled column can have coordinates that lie under it.
  // The grid line after a cell counts as part of that cell.
  auto buscar = [](int p, int cuenta, auto inicio, auto tamano) {
    // The header stays in place; the others move with the scroll bars.
    if (p < tamano(0) + kLineaRejilla) return 0;
    for (int k = 1; k < cuenta; ++k)
      if (p >= inicio(k) && p < inicio(k) + tamano(k) + kLineaRejilla) return k;
    return -1;
  };
  c = buscar(x, ColCount(), [this](int k) { return XColumna(k); }, [this](int k) { return anchos_[k]; });
  r = buscar(y, RowCount(), [this](int k) { return YFila(k); }, [this](int k) { return altos_[k]; });
  if (c < 0 || r < 0) {
    c = r = -1;
    return false;
  }
  return true;
}

void TDrawGrid::Ajustar() {
  auto total = [](const std::vector<int>& v) {
    // The header is left out of the total: widths 50, 64, 64 give 128 + 2 lines = 130. In a
    // viewport 151 wide, 100 are left for the body, so the bar runs from 0 to 30.
    return std::accumulate(v.begin() + 1, v.end(), 0) + static_cast<int>(v.size() - 1) * kLineaRejilla;
  };
  const int anchoVisible = viewport()->width() - anchos_[0] - kLineaRejilla;
  const int altoVisible = viewport()->height() - altos_[0] - kLineaRejilla;
  horizontalScrollBar()->setRange(0, std::max(0, total(anchos_) - anchoVisible));
  horizontalScrollBar()->setPageStep(std::max(1, anchoVisible));
  verticalScrollBar()->setRange(0, std::max(0, total(altos_) - altoVisible));
  verticalScrollBar()->setPageStep(std::max(1, altoVisible));
  // An arrow of a scroll bar moves one column or row (the first after the header).
  horizontalScrollBar()->setSingleStep(std::max(1, (anchos_.size() > 1 ? anchos_[1] : anchoDefecto_) + kLineaRejilla));
  verticalScrollBar()->setSingleStep(std::max(1, (altos_.size() > 1 ? altos_[1] : altoDefecto_) + kLineaRejilla));
  viewport()->update();
}

void TDrawGrid::HacerVisible(int c, int r) {
  const QRect celda = CellRect(c, r);
  if (celda.isNull()) return;
  const int izquierda = anchos_[0] + kLineaRejilla, arriba = altos_[0] + kLineaRejilla;
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // Scrolls by just the missing part. QRect::right() is the last pixel inside, hence the + 1: a
  // right edge at 160 in a viewport 151 wide scrolls by 10 and ends at 150.
  if (c > 0 && celda.left() < izquierda) h->setValue(h->value() - (izquierda - celda.left()));
  else if (c > 0 && celda.right() >= viewport()->width())
    h->setValue(h->value() + celda.right() - viewport()->width() + 1);
  if (r > 0 && celda.top() < arriba) v->setValue(v->value() - (arriba - celda.top()));
  else if (r > 0 && celda.bottom() >= viewport()->height())
    v->setValue(v->value() + celda.bottom() - viewport()->height() + 1);
}

void TDrawGrid::paintEvent(QPaintEvent*) {
  QPainter lienzo(viewport());
  // This colour stays visible as the lines between the cells and as the area beyond the last one.
  lienzo.fillRect(viewport()->rect(), palette().color(QPalette::Mid));
  const int ancho = viewport()->width(), alto = viewport()->height();
  const int izquierda = anchos_[0] + kLineaRejilla, arriba = altos_[0] + kLineaRejilla;
  // Clipping to the zone keeps a half-scrolled body cell from painting over the headers.
  auto pintar = [&](int c, int r, const QRect& recorte) {
    const QRect rect = CellRect(c, r);
    if (!rect.intersects(recorte)) return;
    lienzo.save();
    lienzo.setClipRect(recorte);
    if (OnDrawCell) OnDrawCell(lienzo, c, r, rect);
    lienzo.restore();
  };
  const QRect cuerpo(izquierda, arriba, ancho - izquierda, alto - arriba);
  for (int r = 1; r < RowCount(); ++r)
    for (int c = 1; c < ColCount(); ++c) pintar(c, r, cuerpo);
  for (int c = 1; c < ColCount(); ++c) pintar(c, 0, QRect(izquierda, 0, ancho - izquierda, arriba));
  for (int r = 1; r < RowCount(); ++r) pintar(0, r, QRect(0, arriba, izquierda, alto - arriba));
  pintar(0, 0, QRect(0, 0, izquierda, arriba));
}

void TDrawGrid::resizeEvent(QResizeEvent* evento) {
  QAbstractScrollArea::resizeEvent(evento);
  Ajustar();
}

// The headers must stay in place, so everything is repainted instead of shifting the pixels.
void TDrawGrid::scrollContentsBy(int, int) { viewport()->update(); }

void TDrawGrid::keyPressEvent(QKeyEvent* evento) {
  const int tecla = evento->key();
  int fila = row_;
  // row_ is set from fila further down, so the hook moves the row through fila; col_ is read after
  // the hook. If the hook sets fila to 5, the Down key ends on row 6.
  if (OnKeyDown) OnKeyDown(tecla, fila);
  int col = col_;
  switch (tecla) {
    case Qt::Key_Up: --fila; break;
    case Qt::Key_Down: ++fila; break;
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_Home: col = 1; break;
    case Qt::Key_End: col = ColCount() - 1; break;
    case Qt::Key_PageUp: fila -= 10; break;
    case Qt::Key_PageDown: fila += 10; break;
    // Keys that are not for moving go to the base class, and a fila changed by the hook is
    // dropped.
    default: QAbstractScrollArea::keyPressEvent(evento); return;
  }
  col_ = std::clamp(col, std::min(1, ColCount() - 1), ColCount() - 1);
  row_ = std::clamp(fila, std::min(1, RowCount() - 1), RowCount() - 1);
  HacerVisible(col_, row_);
  viewport()->update();
}

void TDrawGrid::keyReleaseEvent(QKeyEvent* evento) {
  // A held key sends repeated releases; only the real one reaches OnKeyUp.
  if (evento->isAutoRepeat()) return;
  if (OnKeyUp) OnKeyUp(evento->key());
}

void TDrawGrid::SeguirRaton(const QPoint& p) {
  int c, r;
  if (!MouseToCell(p.x(), p.y(), c, r)) return;
  if (c >= 1) col_ = c;
  if (r >= 1) row_ = r;
  viewport()->update();
}

void TDrawGrid::mousePressEvent(QMouseEvent* evento) {
  setFocus(Qt::MouseFocusReason);
  // Any button moves the current cell, the right one included, but only the left one starts
  // following the mouse.
  SeguirRaton(evento->position().toPoint());
  seleccionando_ = evento->button() == Qt::LeftButton;
  if (OnMouseDown) OnMouseDown(evento);
}

void TDrawGrid::mouseMoveEvent(QMouseEvent* evento) {
  if (seleccionando_ && (evento->buttons() & Qt::LeftButton)) SeguirRaton(evento->position().toPoint());
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent* evento) {
  if (seleccionando_ && evento->button() == Qt::LeftButton) {
    seleccionando_ = false;
    // Comes before OnMouseUp, so that the hook finds the final cell. A release outside the cells
    // keeps the last one.
    SeguirRaton(evento->position().toPoint());
  }
  if (OnMouseUp) OnMouseUp(evento);
}

// The base class is not called, so the second press of a double click does not run OnMouseDown;
// its release still runs OnMouseUp.
void TDrawGrid::mouseDoubleClickEvent(QMouseEvent*) {
  if (OnDblClick) OnDblClick();
}

void TDrawGrid::contextMenuEvent(QContextMenuEvent* evento) {
  if (OnContextMenu) OnContextMenu(evento->globalPos());
}
