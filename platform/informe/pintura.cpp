// Text measuring and the painting of laid-out pages on images and PDF files.
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

#include "platform/informe/exportar.h"
#include "platform/informe/informe.h"
#include "platform/informe/paginado.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace plataforma::informe {

namespace {

// A font of points at 96 pixels to the inch, for a device of dpi dots to the inch whose
// painter maps report pixels to device units: the glyphs come out the report's size.
QFont FuenteQt(const Fuente& fuente, double dpi) {
  QFont qt(DeCp1252(fuente.nombre));
  // The two factors cancel out. Ten points at 300 dpi become 10 * 96 / 300 = 3.2 points, which the
  // device turns into 3.2 * 300 / 72 = 13.3 units, just what 10 points take at 96 to the inch; the
  // painter's scale then enlarges them like the rest. Sizes below 1 are raised to 1, as Qt refuses
  // a font size of zero or less.
  qt.setPointSizeF(std::max(1, fuente.tamano) * kPixelesPorPulgada / dpi);
  qt.setBold(fuente.negrita);
  qt.setItalic(fuente.cursiva);
  qt.setUnderline(fuente.subrayado);
  qt.setStrikeOut(fuente.tachado);
  qt.setHintingPreference(QFont::PreferNoHinting);  // the same widths at every resolution
  return qt;
}

// Red is in the lowest byte, then green, then blue: 0x0000FF is red and 0xFF0000 is blue. The bits
// above the 24th are ignored.
QColor ColorQt(std::uint32_t color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

Qt::BrushStyle EstiloQt(int estilo) {
  switch (estilo) {
    case PincelTransparente: return Qt::NoBrush;
    case PincelHorizontal: return Qt::HorPattern;
    case PincelVertical: return Qt::VerPattern;
    case PincelDiagonalAdelante: return Qt::FDiagPattern;
    case PincelDiagonalAtras: return Qt::BDiagPattern;
    case PincelCruz: return Qt::CrossPattern;
    case PincelDiagonalCruz: return Qt::DiagCrossPattern;
    // Any value without a case of its own paints as a solid fill.
    default: return Qt::SolidPattern;
  }
}

QPen PlumaQt(const Pluma& pluma) {
  if (pluma.estilo == EstiloPluma::Nula) return QPen(Qt::NoPen);
  QPen pen(ColorQt(pluma.color));
  // Qt takes width 0 as a hairline of one device pixel at any scale, so a negative width ends up
  // as a hairline too.
  pen.setWidthF(std::max(0, pluma.ancho));
  pen.setStyle(pluma.estilo == EstiloPluma::Punteada ? Qt::DotLine : Qt::SolidLine);
  return pen;
}

QRectF RectQt(const Rect& r) { return QRectF(r.izq, r.sup, r.ancho, r.alto); }

// The device the report measures with: 96 dots to the inch.
const QImage& Medidor() {
  // Built on the first call and kept until the program ends, so the reference stays valid. 3780
  // dots per metre are 3780 * 0.0254 = 96.01 to the inch, which Qt reports as 96.
  static QImage medidor = [] {
    QImage imagen(1, 1, QImage::Format_RGB32);
    imagen.setDotsPerMeterX(3780);
    imagen.setDotsPerMeterY(3780);
    return imagen;
  }();
  return medidor;
}

QFontMetricsF Metricas(const Fuente& fuente) {
  const QImage& medidor = Medidor();
  // At 96 dpi the factor in FuenteQt is 1, so the metrics come out directly in report pixels.
  return QFontMetricsF(FuenteQt(fuente, medidor.logicalDpiY()), &medidor);
}

// Frame sides drawn inside the rectangle.
void PintarMarco(QPainter& pintor, const Marco& marco, const QRectF& r) {
  if (!marco.Alguno() || marco.pluma.estilo == EstiloPluma::Nula) return;
  pintor.setPen(PlumaQt(marco.pluma));
  // A stroke is centred on its line, so each side moves inwards by half the pen: with a width of 3
  // on a left edge at 0, the line runs at 1.5 and covers 0 to 3. Width 0 counts as 1 here.
  double medio = std::max(1, marco.pluma.ancho) / 2.0;
  double izq = r.left() + medio, der = r.right() - medio, sup = r.top() + medio, inf = r.bottom() - medio;
  if (marco.izquierda) pintor.drawLine(QPointF(izq, r.top()), QPointF(izq, r.bottom()));
  if (marco.derecha) pintor.drawLine(QPointF(der, r.top()), QPointF(der, r.bottom()));
  if (marco.arriba) pintor.drawLine(QPointF(r.left(), sup), QPointF(r.right(), sup));
  if (marco.abajo) pintor.drawLine(QPointF(r.left(), inf), QPointF(r.right(), inf));
}

void PintarPieza(QPainter& pintor, const Pieza& pieza, double dpi) {
  QRectF r = RectQt(pieza.rect);
  // Clip, font, pen and brush set for this piece must not reach the next one; the restore at the
  // end undoes them all.
  pintor.save();
  // A piece paints neither outside its own rectangle nor outside its clip. A label 50 high placed
  // at 90 in a band of 100 shows its first 10 pixels.
  pintor.setClipRect(RectQt(pieza.recorte).intersected(r.adjusted(0, 0, 0.01, 0.01)));
  if (pieza.clase == Pieza::Clase::Rectangulo) {
    if (pieza.pincel.estilo != PincelTransparente)
      pintor.fillRect(r, QBrush(ColorQt(pieza.pincel.color), EstiloQt(pieza.pincel.estilo)));
    if (pieza.pluma.estilo != EstiloPluma::Nula) {
      pintor.setPen(PlumaQt(pieza.pluma));
      // Without this, drawRect could fill the inside again with the painter's brush and cover the
      // pattern just laid.
      pintor.setBrush(Qt::NoBrush);
      double medio = std::max(1, pieza.pluma.ancho) / 2.0;
      pintor.drawRect(r.adjusted(medio, medio, -medio, -medio));
    }
  } else {
    if (!pieza.transparente) pintor.fillRect(r, ColorQt(pieza.color));
    pintor.setFont(FuenteQt(pieza.fuente, dpi));
    pintor.setPen(ColorQt(pieza.fuente.color));
    int banderas = Qt::AlignTop;
    switch (pieza.alineacion) {
      case Alineacion::Izquierda: banderas |= Qt::AlignLeft; break;
      case Alineacion::Derecha: banderas |= Qt::AlignRight; break;
      case Alineacion::Centro: banderas |= Qt::AlignHCenter; break;
    }
    // Without wrapping, a line too wide for the rectangle is cut by the clip set above.
    if (pieza.ajusteLinea) banderas |= Qt::TextWordWrap;
    pintor.drawText(r, banderas, DeCp1252(pieza.texto));
  }
  // The frame comes last so that neither the background nor the text covers it.
  PintarMarco(pintor, pieza.marco, r);
  pintor.restore();
}

}  // namespace

QPageLayout Disposicion(const PaginaInforme& pagina) {
  double ancho = PixelesAMm(pagina.ancho), alto = PixelesAMm(pagina.alto);
  // QPageLayout wants the sheet upright and the turn given apart: 297 x 210 mm becomes a 210 x 297
  // sheet in landscape. A square sheet counts as portrait.
  bool horizontal = ancho > alto;
  QPageSize hoja(QSizeF(std::min(ancho, alto), std::max(ancho, alto)), QPageSize::Millimeter);
  return QPageLayout(hoja, horizontal ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                     QPageLayout::Millimeter);
}

double AnchoTexto(const Fuente& fuente, std::string_view texto) {
  return Metricas(fuente).horizontalAdvance(DeCp1252(texto));
}

// The height is that of a line of the font, whatever the text says.
double AltoTexto(const Fuente& fuente, std::string_view) { return Metricas(fuente).height(); }

// The scale is in device units per report pixel. It must agree with the device's own dpi, since
// FuenteQt divides by that dpi and relies on this scale to bring the glyphs back to size.
void PintarPagina(QPainter& pintor, const PaginaInforme& pagina, double escala) {
  pintor.save();
  pintor.scale(escala, escala);
  pintor.setRenderHint(QPainter::Antialiasing, false);
  pintor.setRenderHint(QPainter::TextAntialiasing, true);
  double dpi = pintor.device()->logicalDpiY();
  for (const Pieza& pieza : pagina.piezas) PintarPieza(pintor, pieza, dpi);
  pintor.restore();
}

QImage ImagenPagina(const PaginaInforme& pagina, double escala) {
  // Whole device pixels, without a column for a rounding error of the millimetres.
  QImage imagen(static_cast<int>(std::ceil(pagina.ancho * escala - 1e-6)),
                static_cast<int>(std::ceil(pagina.alto * escala - 1e-6)), QImage::Format_RGB32);
  // Twice the size gives 96 * 2 / 0.0254 = 7559 dots per metre, or 192 dpi. PintarPagina reads
  // this from the image to size the fonts, so it is set before painting.
  int puntosPorMetro = static_cast<int>(std::lround(kPixelesPorPulgada * escala / 0.0254));
  imagen.setDotsPerMeterX(puntosPorMetro);
  imagen.setDotsPerMeterY(puntosPorMetro);
  // A new QImage holds undefined pixels, and the pieces need not cover the whole sheet.
  imagen.fill(Qt::white);
  QPainter pintor(&imagen);
  PintarPagina(pintor, pagina, escala);
  return imagen;
}

bool EscribirPdf(const std::vector<PaginaInforme>& paginas, QIODevice& destino) {
  // Without pages it fails before the writer exists, so nothing reaches the device.
  if (paginas.empty()) return false;
  QPdfWriter pdf(&destino);
  pdf.setResolution(300);
  pdf.setCreator(QStringLiteral("Tempox"));
  return PintarPaginas(paginas, pdf, 0, 0);
}

bool EscribirPdf(const std::vector<PaginaInforme>& paginas, const std::string& ruta) {
  return Exportar(paginas, ruta, Formato::Pdf);
}

}  // namespace plataforma::informe
