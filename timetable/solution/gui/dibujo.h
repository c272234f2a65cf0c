// Carries out the drawing orders of a cell on a Qt painter.
#pragma once

#include <QColor>
#include <QFont>

#include <array>
#include <cstdint>

#include "platform/dialogos.h"
#include "timetable/solution/celdas.h"

class QPainter;

// A class-library colour (0x00BBGGRR) as a Qt colour.
inline QColor ColorDe(std::uint32_t color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
QFont ComoQFont(const plataforma::Fuente& fuente);

// The grid's font and the ten element fonts of the view's layout.
struct TFuentesLienzo {
  QFont rejilla;
  std::array<QFont, kElementosConf> elementos;
};
TFuentesLienzo FuentesDeConf(int conf);

void DibujarLienzo(QPainter& pintor, const TLienzoCelda& lienzo, const TFuentesLienzo& fuentes);
