/*
 * Replays the list of drawing orders of a cell on a Qt painter and builds the Qt fonts those
 * orders refer to. FuentesDeConf turns one layout's stored fonts into a TFuentesLienzo;
 * DibujarLienzo then takes the orders in list order, so later ones paint over earlier ones.
 */
#include "timetable/solution/gui/dibujo.h"

#include <QPainter>

#include "platform/texto.h"

QFont ComoQFont(const plataforma::Fuente& fuente) {
  QFont f(plataforma::DeCp1252(fuente.nombre));
  // A positive size is in points and a negative one in pixels: -11 gives a font 11 pixels high.
  // Zero keeps Qt's default size.
  if (fuente.tamano > 0) f.setPointSize(fuente.tamano);
  else if (fuente.tamano < 0) f.setPixelSize(-fuente.tamano);
  f.setBold(fuente.negrita);
  f.setItalic(fuente.cursiva);
  f.setUnderline(fuente.subrayado);
  f.setStrikeOut(fuente.tachado);
  return f;
}

TFuentesLienzo FuentesDeConf(int conf) {
  TFuentesLienzo fuentes;
  // A layout number out of range yields default-constructed fonts, so the caller can still draw.
  if (conf < 0 || conf >= kVistasConf) return fuentes;
  fuentes.rejilla = ComoQFont(FuentesConfCeldas[conf].Extra[0]);
  for (int i = 0; i < kElementosConf; ++i) fuentes.elementos[i] = ComoQFont(FuentesConfCeldas[conf].Celda[i]);
  return fuentes;
}

namespace {

// TRect's right and bottom lie just outside the area, while QRect built from two points includes
// both. Left 0 and right 10 become pixels 0 to 9, a width of 10.
QRect ComoQRect(const TRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

}  // namespace

void DibujarLienzo(QPainter& pintor, const TLienzoCelda& lienzo, const TFuentesLienzo& fuentes) {
  for (const TOrdenDibujo& o : lienzo.ordenes) {
    switch (o.tipo) {
      case TOrdenDibujo::Tipo::Relleno:
        pintor.fillRect(ComoQRect(o.rect), ColorDe(o.color));
        break;
      case TOrdenDibujo::Tipo::Linea:
        pintor.setPen(ColorDe(o.color));
        pintor.drawLine(o.rect.left, o.rect.top, o.rect.right, o.rect.bottom);
        break;
      case TOrdenDibujo::Tipo::Foco: {
        QPen pluma(ColorDe(o.color));
        pluma.setStyle(Qt::DotLine);
        pintor.setPen(pluma);
        pintor.setBrush(Qt::NoBrush);
        // A one-pixel outline drawn by drawRect reaches one pixel past the rectangle's width and
        // height, so both shrink by one to stay inside.
        pintor.drawRect(ComoQRect(o.rect).adjusted(0, 0, -1, -1));
        break;
      }
      case TOrdenDibujo::Tipo::Texto: {
        const QRect recorte = ComoQRect(o.rect);
        // Leaves before save(), so every save() still meets its restore().
        if (recorte.isEmpty()) break;
        pintor.save();
        pintor.setClipRect(recorte, Qt::IntersectClip);
        pintor.setFont(o.fuente >= 0 && o.fuente < kElementosConf ? fuentes.elementos[o.fuente] : fuentes.rejilla);
        const QString texto = plataforma::DeCp1252(o.texto);
        if (o.fondo != kSinFondo) {
          QRect fondo = recorte;
          // With enPunto the background covers just the measured text, which needs the font set
          // above; otherwise it fills the whole rectangle.
          if (o.enPunto) fondo = pintor.fontMetrics().boundingRect(recorte, Qt::AlignLeft | Qt::AlignTop, texto);
          pintor.fillRect(fondo, ColorDe(o.fondo));
        }
        pintor.setPen(ColorDe(o.color));
        pintor.drawText(recorte, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texto);
        pintor.restore();
        break;
      }
    }
  }
}
