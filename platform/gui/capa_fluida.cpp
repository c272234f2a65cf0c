/*
 * Flows the items of a layout into lines, with one routine, Distribuir, both measuring and placing
 * them. Qt asks heightForWidth for the height at a width and later calls setGeometry with the
 * final rectangle; since both go through the same wrapping, the measured height fits the lines
 * placed. Reserving room for hidden widgets affects the measuring only.
 */
#include "platform/gui/capa_fluida.h"

#include <QWidget>

#include <algorithm>

namespace plataforma {

CapaFluida::CapaFluida(QWidget* padre, int espacio) : QLayout(padre), espacio_(espacio) {}

// The layout owns its items, and QLayout does not delete those a subclass stores. takeAt gives
// null once the list is empty, which ends the loop.
CapaFluida::~CapaFluida() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void CapaFluida::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* CapaFluida::itemAt(int i) const { return i >= 0 && i < items_.size() ? items_.at(i) : nullptr; }

QLayoutItem* CapaFluida::takeAt(int i) { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }

int CapaFluida::heightForWidth(int ancho) const {
  const QRect zona(0, 0, ancho, 0);
  int alto = Distribuir(zona, false);
  if (!reservarOcultos_) return alto;
  if (alternas_.isEmpty()) return std::max(alto, Distribuir(zona, false, true));
  // One measuring pass for each alternating widget, with the others left out; the tallest result
  // wins. If the visible items need 30 and the passes give 28 and 56, the height is 56.
  for (const QWidget* w : alternas_) alto = std::max(alto, Distribuir(zona, false, true, w));
  return alto;
}

void CapaFluida::Alternar(QList<QWidget*> widgets) {
  alternas_ = std::move(widgets);
  invalidate();
}

void CapaFluida::ReservarAltoDeOcultos(bool reservar) {
  reservarOcultos_ = reservar;
  invalidate();
}

// The width is that of the widest item, since each can stand on a line of its own. The height
// covers one line only; the wrapped height comes from heightForWidth.
QSize CapaFluida::minimumSize() const {
  QSize minimo;
  for (const QLayoutItem* item : items_)
    if (!item->isEmpty()) minimo = minimo.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return minimo + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize CapaFluida::sizeHint() const {
  int ancho = 0, alto = 0, visibles = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize s = item->sizeHint();
    ancho += s.width();
    alto = std::max(alto, s.height());
    ++visibles;
  }
  const QMargins m = contentsMargins();
  // All on one line: three items 50 wide with a spacing of 6 give 150 + 12 = 162 plus margins. The
  // max keeps an empty layout from subtracting a spacing.
  return {ancho + std::max(visibles - 1, 0) * espacio_ + m.left() + m.right(), alto + m.top() + m.bottom()};
}

void CapaFluida::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Distribuir(rect, true);
}

int CapaFluida::Distribuir(const QRect& rect, bool colocar, bool conOcultos, const QWidget* alternativa) const {
  const QRect zona = rect.marginsRemoved(contentsMargins());
  const int disponible = std::max(zona.width(), 1);
  int x = zona.x(), y = zona.y(), altoLinea = 0;
  for (QLayoutItem* item : items_) {
    if (alternativa && item->widget() && item->widget() != alternativa && alternas_.contains(item->widget())) continue;
    // A hidden widget's item measures nothing: its widget is asked instead.
    QWidget* oculto = conOcultos && item->isEmpty() ? item->widget() : nullptr;
    if (item->isEmpty() && !oculto) continue;
    const QSize sugerido = oculto ? oculto->sizeHint() : item->sizeHint();
    const QSize minimo = oculto ? oculto->minimumSizeHint().expandedTo(oculto->minimumSize()) : item->minimumSize();
    // The upper bound is raised to the minimum because std::clamp needs its bounds in order. With
    // 200 available, an item suggesting 300 gets 200, but one whose minimum is 250 gets 250 and
    // sticks out.
    const int ancho = std::clamp(sugerido.width(), minimo.width(), std::max(disponible, minimo.width()));
    const int alto = oculto ? (oculto->hasHeightForWidth() ? oculto->heightForWidth(ancho) : sugerido.height())
                     : item->hasHeightForWidth() ? item->heightForWidth(ancho)
                                                 : item->sizeHint().height();
    // The first item of a line never wraps, however wide. With 100 available and a spacing of 6, a
    // second item of 50 would end at 106, so it starts a new line.
    if (x > zona.x() && x + ancho > zona.x() + disponible) {
      x = zona.x();
      y += altoLinea + espacio_;
      altoLinea = 0;
    }
    if (colocar) item->setGeometry(QRect(x, y, ancho, alto));
    x += ancho + espacio_;
    altoLinea = std::max(altoLinea, alto);
  }
  const QMargins m = contentsMargins();
  // y already includes the top margin: one line of 20 with margins of 4 gives 4 + 20 + 4 = 28.
  return y + altoLinea - rect.y() + m.bottom();
}

}  // namespace plataforma
