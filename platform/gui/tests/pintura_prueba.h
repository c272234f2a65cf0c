// What a grid drew, read from its pixels: a cell's background (the colour most of the cell
// shows) and its ink (the pixel farthest from it: the text, where there is one). Header
// only: include it from any GUI test.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPixmap>

#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/gui/rejilla.h"

// A colour in a test's failure as "#rrggbb" (found by argument lookup, beside QColor).
inline void PrintTo(const QColor& c, std::ostream* o) { *o << c.name().toStdString(); }

namespace plataforma::pruebas {

// How far apart two colours are: the sum of their channels' differences (0 to 765).
inline int Distancia(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

struct ColoresDeCelda {
  QColor fondo;
  QColor tinta;
  int pixelesTinta = 0;  // pixels at least half as far from the background as the ink
};

// The grid drawn as it is now (its fixed first column over it, if any) and the colours of
// the cell of that field in that row, inside its borders.
inline ColoresDeCelda LeerColores(RejillaDatos& g, int fila, const char* campo) {
  ColoresDeCelda c;
  const QModelIndex i = g.model()->index(fila, g.ColumnaDeCampo(campo));
  if (!i.isValid()) return c;
  g.scrollTo(i);
  const QImage imagen = g.grab().toImage();
  const qreal escala = imagen.devicePixelRatio();
  QRect r = g.visualRect(i).adjusted(2, 2, -2, -2);
  r.translate(g.viewport()->mapTo(&g, QPoint(0, 0)));
  r = QRect(QPoint(qRound(r.left() * escala), qRound(r.top() * escala)),
            QPoint(qRound(r.right() * escala), qRound(r.bottom() * escala)))
          .intersected(imagen.rect());
  QHash<QRgb, int> cuenta;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++cuenta[imagen.pixel(x, y) | 0xFF000000u];
  int mas = 0;
  for (auto p = cuenta.cbegin(); p != cuenta.cend(); ++p)
    if (p.value() > mas) {
      mas = p.value();
      c.fondo = QColor::fromRgb(p.key());
    }
  int lejos = 0;
  for (auto p = cuenta.cbegin(); p != cuenta.cend(); ++p)
    if (const int d = Distancia(QColor::fromRgb(p.key()), c.fondo); d > lejos) {
      lejos = d;
      c.tinta = QColor::fromRgb(p.key());
    }
  for (auto p = cuenta.cbegin(); p != cuenta.cend(); ++p)
    if (lejos > 0 && 2 * Distancia(QColor::fromRgb(p.key()), c.fondo) >= lejos) c.pixelesTinta += p.value();
  return c;
}

}  // namespace plataforma::pruebas
