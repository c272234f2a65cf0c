#include "platform/gui/colocacion_ventana.h"

#include <QApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace plataforma {

namespace {

// A window on top counts as a band of the screen's top when its frame starts this close to
// the top of the area.
constexpr int kCercaDelBorde = 8;

// Where MostrarEnArea last put a window's frame, or where its user left it.
const char* const kEsquina = "EsquinaMarco";

// A frame is as wide as this at most on each side; what Qt reports while a window manager
// is still framing a window can be anything.
constexpr int kMaxMargen = 200;

QMargins Margenes(const QWidget* w) {
  const QRect marco = w->frameGeometry(), interior = w->geometry();
  return {interior.left() - marco.left(), interior.top() - marco.top(), marco.right() - interior.right(),
          marco.bottom() - interior.bottom()};
}

// The window has a frame of its own, as its window manager has told it.
bool ConMarco(const QWidget* w) {
  const QMargins m = Margenes(w);
  const bool valido = std::min({m.left(), m.top(), m.right(), m.bottom()}) >= 0 &&
                      std::max({m.left(), m.top(), m.right(), m.bottom()}) <= kMaxMargen;
  return valido && !m.isNull();
}

}  // namespace

void MostrarConMarcoEn(QWidget* ventana, const QPoint& esquina) {
  // A window that has not been sized is sized by show() after its native window exists,
  // and that resize asks the window manager for the position of the inside of the window:
  // the frame would open above and left of the point. Sized first, the position given
  // before the first show is the frame's.
  if (!ventana->testAttribute(Qt::WA_Resized)) ventana->adjustSize();
  MoverMarcoA(ventana, esquina);
  ventana->show();
}

void MoverMarcoA(QWidget* ventana, const QPoint& esquina) {
  // Before its native window exists, the position of a window is its frame's. Once it
  // exists, the inside is placed, at its frame's own width from the corner, or at the width
  // of the frames of the program's other windows while the manager is still framing it
  // (what Qt takes for its frame then can be anything).
  if (!ventana->testAttribute(Qt::WA_WState_Created)) {
    ventana->move(esquina);
    return;
  }
  const QMargins marco = MarcoDeVentana(ventana);
  ventana->setGeometry(QRect(esquina + QPoint(marco.left(), marco.top()), ventana->size()));
}

QMargins MarcoDeVentana(const QWidget* ventana) {
  if (ventana && ventana->isVisible() && ConMarco(ventana)) return Margenes(ventana);
  // A window manager frames the windows of a program alike.
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != ventana && w->isVisible() && ConMarco(w)) return Margenes(w);
  return {};
}

QRect AreaLibre(const QWidget* ventana) {
  const QScreen* pantalla = ventana && ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
  if (!pantalla) return {};
  QRect area = pantalla->availableGeometry();
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (w == ventana || !w->isVisible() || !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) continue;
    if (ventana && ventana->isAncestorOf(w)) continue;
    // Its frame as the window manager draws it, also before the manager has told it.
    const QRect marco = w->geometry().marginsAdded(MarcoDeVentana(w));
    if (!marco.intersects(area) || marco.top() > area.top() + kCercaDelBorde) continue;
    area.setTop(std::max(area.top(), marco.bottom() + 1));
  }
  return area;
}

QRect DentroDelArea(const QRect& area, const QPoint& esquina, const QSize& tam, const QMargins& marco) {
  const int anchoMarco = marco.left() + marco.right(), altoMarco = marco.top() + marco.bottom();
  const QSize interior = tam.boundedTo(QSize(area.width() - anchoMarco, area.height() - altoMarco)).expandedTo({1, 1});
  const int x = std::max(area.left(), std::min(esquina.x(), area.right() + 1 - interior.width() - anchoMarco));
  const int y = std::max(area.top(), std::min(esquina.y(), area.bottom() + 1 - interior.height() - altoMarco));
  return {QPoint(x, y), interior};
}

void RecordarEsquina(QWidget* ventana) {
  if (ventana->property(kEsquina).isValid() && ventana->testAttribute(Qt::WA_WState_Created))
    ventana->setProperty(kEsquina, ventana->frameGeometry().topLeft());
}

void MostrarEnArea(QWidget* ventana) {
  if (ventana->isVisible()) {
    ventana->raise();
    return;
  }
  if (!ventana->testAttribute(Qt::WA_Resized)) ventana->adjustSize();
  const QRect area = AreaLibre(ventana);
  const QMargins marco = MarcoDeVentana(ventana);
  // Where its user left its frame, or the middle of the area.
  RecordarEsquina(ventana);
  const QVariant dejada = ventana->property(kEsquina);
  const QSize conMarco = ventana->size().grownBy(marco);
  const QPoint esquina =
      dejada.isValid() ? dejada.toPoint() : area.center() - QPoint(conMarco.width() / 2, conMarco.height() / 2);
  const QRect destino = DentroDelArea(area, esquina, ventana->size(), marco);
  ventana->setProperty(kEsquina, destino.topLeft());
  ventana->resize(destino.size());
  MostrarConMarcoEn(ventana, destino.topLeft());
}

}  // namespace plataforma
