// The EMF writer over libEMF's emulation of the Windows drawing calls.
#include "platform/informe/metarchivo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

// Last: its Windows headers define min and max as macros.
#include <libEMF/emf.h>
#undef min
#undef max

namespace plataforma::informe {

namespace {

// Halves round away from zero: 10.5 gives 11 and -10.5 gives -11.
int Redondo(double x) { return static_cast<int>(std::lround(x)); }

// The channels are not swapped, so the report's colours must already be in COLORREF order, with
// red in the low byte. The mask clears the top byte, which GDI would read as a palette flag.
COLORREF ColorGdi(std::uint32_t color) { return static_cast<COLORREF>(color & 0xFFFFFF); }

// Draws the text one line at a time from the top of the piece's rectangle, cut to its clip
// rectangle. Nothing is wrapped: only the line breaks in the text start a new line.
void Texto(HDC dc, const Pieza& p) {
  LOGFONTA lf;
  std::memset(&lf, 0, sizeof lf);
  // A negative height asks for the character height rather than the cell height. 12 points at 96
  // pixels to the inch give -16. A size of zero or less counts as 1, because a height of 0 would
  // select a default size.
  lf.lfHeight = -Redondo(std::max(1, p.fuente.tamano) * kPixelesPorPulgada / 72.0);
  lf.lfWeight = p.fuente.negrita ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = p.fuente.cursiva;
  lf.lfUnderline = p.fuente.subrayado;
  lf.lfStrikeOut = p.fuente.tachado;
  lf.lfCharSet = ANSI_CHARSET;
  // A name longer than the field is cut and still ends in a null.
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", p.fuente.nombre.c_str());
  HFONT fuente = CreateFontIndirectA(&lf);
  HGDIOBJ antes = SelectObject(dc, fuente);
  SetTextColor(dc, ColorGdi(p.fuente.color));
  SetBkMode(dc, p.transparente ? TRANSPARENT : OPAQUE);
  SetBkColor(dc, ColorGdi(p.color));
  const Rect& r = p.rect;
  int x = Redondo(r.izq);
  UINT alineacion = TA_TOP | TA_LEFT;
  // The alignment decides what x means to ExtTextOutA: the left edge, the right edge or the centre
  // of the line. Both must change together.
  if (p.alineacion == Alineacion::Derecha) x = Redondo(r.Der()), alineacion = TA_TOP | TA_RIGHT;
  if (p.alineacion == Alineacion::Centro) x = Redondo(r.izq + r.ancho / 2), alineacion = TA_TOP | TA_CENTER;
  SetTextAlign(dc, alineacion);
  // One call per line of the text.
  int y = Redondo(r.sup);
  const int paso = -lf.lfHeight + 2;
  std::size_t inicio = 0;
  // The <= lets an empty last line take one pass, and fin + 1 then ends the loop. "a\r\n\nb" draws
  // "a", skips an empty line and draws "b" two steps down, since \r\n counts as one break.
  while (inicio <= p.texto.size()) {
    std::size_t fin = p.texto.find_first_of("\r\n", inicio);
    if (fin == std::string::npos) fin = p.texto.size();
    if (fin > inicio) {
      RECT recorte = {Redondo(p.recorte.izq), Redondo(p.recorte.sup), Redondo(p.recorte.Der()),
                      Redondo(p.recorte.Inf())};
      ExtTextOutA(dc, x, y, ETO_CLIPPED, &recorte, p.texto.data() + inicio, static_cast<UINT>(fin - inicio), nullptr);
    }
    y += paso;
    if (fin < p.texto.size() && p.texto[fin] == '\r' && fin + 1 < p.texto.size() && p.texto[fin + 1] == '\n') ++fin;
    inicio = fin + 1;
  }
  // The old font goes back first, because an object still selected in a context must not be
  // deleted.
  SelectObject(dc, antes);
  DeleteObject(fuente);
}

// Draws the chosen sides of a frame just inside the rectangle.
void Lineas(HDC dc, const Marco& m, const Rect& r) {
  if (!m.Alguno() || m.pluma.estilo == EstiloPluma::Nula) return;
  HPEN pluma = CreatePen(m.pluma.estilo == EstiloPluma::Punteada ? PS_DOT : PS_SOLID, std::max(1, m.pluma.ancho),
                         ColorGdi(m.pluma.color));
  HGDIOBJ antes = SelectObject(dc, pluma);
  // The right and bottom edges are exclusive: for edges at 10 and 110 the lines lie at 10 and 109.
  const int i = Redondo(r.izq), s = Redondo(r.sup), d = Redondo(r.Der()) - 1, b = Redondo(r.Inf()) - 1;
  auto linea = [&](int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
  };
  // LineTo leaves out its end point, so each line aims one unit further to cover the corner.
  if (m.izquierda) linea(i, s, i, b + 1);
  if (m.derecha) linea(d, s, d, b + 1);
  if (m.arriba) linea(i, s, d + 1, s);
  if (m.abajo) linea(i, b, d + 1, b);
  SelectObject(dc, antes);
  DeleteObject(pluma);
}

// A solid or hatched brush of the report's brush styles.
HBRUSH Pincel(const informe::Pincel& pincel) {
  LOGBRUSH lb;
  lb.lbColor = ColorGdi(pincel.color);
  lb.lbStyle = BS_SOLID;
  lb.lbHatch = 0;
  // The range test and the table index need the hatch styles to be consecutive and in the order of
  // kTramas. Any style outside that range gives a solid brush, so Rectangulo handles the
  // transparent one itself.
  if (pincel.estilo >= PincelHorizontal && pincel.estilo <= PincelDiagonalCruz) {
    static const int kTramas[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
    lb.lbStyle = BS_HATCHED;
    lb.lbHatch = kTramas[pincel.estilo - PincelHorizontal];
  }
  return CreateBrushIndirect(&lb);
}

void Rectangulo(HDC dc, const Pieza& p) {
  const Rect& r = p.rect;
  HGDIOBJ pincel = p.pincel.estilo == PincelTransparente ? GetStockObject(NULL_BRUSH) : Pincel(p.pincel);
  // The hatch's gaps show what lies below, as on paper.
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ pluma = p.pluma.estilo == EstiloPluma::Nula
                      ? GetStockObject(NULL_PEN)
                      : CreatePen(p.pluma.estilo == EstiloPluma::Punteada ? PS_DOT : PS_SOLID,
                                  std::max(1, p.pluma.ancho), ColorGdi(p.pluma.color));
  HGDIOBJ pincelAntes = SelectObject(dc, pincel);
  HGDIOBJ plumaAntes = SelectObject(dc, pluma);
  // Rectangle takes exclusive right and bottom edges, so nothing is subtracted here as it is in
  // Lineas.
  Rectangle(dc, Redondo(r.izq), Redondo(r.sup), Redondo(r.Der()), Redondo(r.Inf()));
  SelectObject(dc, pincelAntes);
  SelectObject(dc, plumaAntes);
  // Stock objects are shared and are not deleted; these tests must match the ones that chose them
  // above.
  if (p.pincel.estilo != PincelTransparente) DeleteObject(pincel);
  if (p.pluma.estilo != EstiloPluma::Nula) DeleteObject(pluma);
}

// Records the page's pieces in list order, so later ones cover earlier ones, then closes the
// metafile and reads the whole stream into bytes. The content of bytes counts only when the result
// is true.
bool Emf(const PaginaInforme& pagina, std::string& bytes) {
  // libEMF writes to a stream; an anonymous temporary file holds it until it is read back.
  std::unique_ptr<FILE, int (*)(FILE*)> archivo(std::tmpfile(), &std::fclose);
  FILE* f = archivo.get();
  if (!f) return false;
  // The frame in hundredths of a millimetre; one logical unit per report pixel.
  const int anchoMm100 = Redondo(PixelesAMm(pagina.ancho) * 100), altoMm100 = Redondo(PixelesAMm(pagina.alto) * 100);
  RECT marco = {0, 0, anchoMm100, altoMm100};
  // The description is two strings, application and title, closed by an empty one; the literal's
  // own terminator supplies that last null.
  HDC dc = CreateEnhMetaFileWithFILEA(0, f, &marco, "Tempox\0Informe\0");
  if (!dc) return false;
  const double puntosPorMm = static_cast<double>(GetDeviceCaps(dc, HORZRES)) / std::max(1, GetDeviceCaps(dc, HORZSIZE));
  // The extents below take effect only in this mode, so it is set first. The window is the page in
  // report pixels and the viewport the same page in device dots: 960 pixels are 254 mm, or 2540
  // dots at 10 dots per mm.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, Redondo(pagina.ancho), Redondo(pagina.alto), nullptr);
  SetViewportExtEx(dc, Redondo(PixelesAMm(pagina.ancho) * puntosPorMm), Redondo(PixelesAMm(pagina.alto) * puntosPorMm),
                   nullptr);
  for (const Pieza& p : pagina.piezas) {
    if (p.clase == Pieza::Clase::Rectangulo) Rectangulo(dc, p);
    else if (!p.texto.empty() || !p.transparente) Texto(dc, p);
    // The frame comes after the piece's own drawing so that its lines stay on top.
    Lineas(dc, p.marco, p.rect);
  }
  HENHMETAFILE emf = CloseEnhMetaFileWithFILE(dc);
  bool bien = emf != 0;
  if (emf) DeleteEnhMetaFile(emf);
  // The flush brings out write errors that buffering had held back, and the rewind lets the
  // reading start at the first byte.
  bien = bien && std::fflush(f) == 0 && std::fseek(f, 0, SEEK_SET) == 0;
  bytes.clear();
  char trozo[8192];
  std::size_t n;
  while (bien && (n = std::fread(trozo, 1, sizeof trozo, f)) > 0) bytes.append(trozo, n);
  // fread returns 0 both at the end and on an error; ferror tells them apart.
  return bien && !std::ferror(f) && !bytes.empty();
}


}  // namespace

bool EmfDePagina(const PaginaInforme& pagina, std::string& bytes) {
  // libEMF throws when its stream cannot be written (a full disk).
  try {
    return Emf(pagina, bytes);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace plataforma::informe
