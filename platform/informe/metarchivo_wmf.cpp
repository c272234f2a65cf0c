// The placeable Windows metafile (WMF) of a page: a header that gives the picture its size
// (logical units are report pixels, 96 to the inch), the metafile header, then one record
// per drawing call. Every pen, brush and font is created, selected, used and deleted
// again, so the object table never holds more than three.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/informe/metarchivo.h"

namespace plataforma::informe {

namespace {

// Record functions.
constexpr unsigned kEof = 0x0000, kSetBkMode = 0x0102, kSetMapMode = 0x0103, kSetTextAlign = 0x012E,
                   kSelectObject = 0x012D, kDeleteObject = 0x01F0, kSetBkColor = 0x0201, kSetTextColor = 0x0209,
                   kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C, kLineTo = 0x0213, kMoveTo = 0x0214,
                   kCreatePen = 0x02FA, kCreateFont = 0x02FB, kCreateBrush = 0x02FC, kRectangle = 0x041B,
                   kExtTextOut = 0x0A32;
constexpr unsigned kTransparente = 1, kOpaco = 2;
constexpr unsigned kAnisotropico = 8;
constexpr unsigned kRecortado = 0x0004;  // ExtTextOut: clip to the rectangle
// Top alignment is 0 in these flags, so it needs no bit of its own.
constexpr unsigned kIzquierda = 0, kDerecha = 2, kCentro = 6;  // text alignment, top edge

// Record parameters are signed 16-bit words. Without the clamp, 40000 would wrap to -25536 when
// written; here it becomes 32767.
int Corto(double x) { return std::clamp(static_cast<int>(std::lround(x)), -32768, 32767); }

// Builds the records in memory while tracking what the file header needs: the size of the object
// table and the longest record. Inicio comes first, then the drawing calls, then Archivo once,
// since it appends the closing record.
class Metarchivo {
 public:
  // A record's length is in words and counts itself (two words) and the function (one), so a call
  // with one parameter has length 4. The parameters must be an even number of bytes, or the length
  // would be wrong.
  void Registro(unsigned funcion, const std::string& parametros) {
    const std::uint32_t palabras = 3 + static_cast<std::uint32_t>(parametros.size() / 2);
    Doble(registros_, palabras);
    Palabra(registros_, funcion);
    registros_ += parametros;
    mayor_ = std::max(mayor_, palabras);
  }
  // Parameters, in the order of the record.
  static std::string P(std::initializer_list<int> valores) {
    std::string d;
    // Negative values keep their two's complement form: -16 is written as 0xFFF0.
    for (int v : valores) Palabra(d, static_cast<unsigned>(v) & 0xFFFF);
    return d;
  }
  // A colour takes two words, low word first, with the top byte cleared.
  static std::string Color(std::uint32_t color) {
    std::string d;
    Doble(d, color & 0xFFFFFF);
    return d;
  }

  // Objects take the lowest free slot of the table.
  int Crear(unsigned funcion, const std::string& parametros) {
    // The creation record carries no slot number: the player puts the object in the lowest free
    // slot. The search below must follow the same rule, or later selections and deletions would
    // name the wrong object. With slot 1 in use and 0 freed, the next object gets 0.
    Registro(funcion, parametros);
    int k = 0;
    while (k < static_cast<int>(usados_.size()) && usados_[k]) ++k;
    if (k == static_cast<int>(usados_.size())) usados_.push_back(false);
    usados_[k] = true;
    // The table never shrinks, so its size is the highest number of slots needed at once.
    objetos_ = std::max(objetos_, static_cast<unsigned>(usados_.size()));
    Registro(kSelectObject, P({k}));
    return k;
  }
  // Frees the slot in the player and in usados_ alike, so that the next Crear agrees with the
  // player.
  void Borrar(int k) {
    Registro(kDeleteObject, P({k}));
    usados_[k] = false;
  }

  int Pluma(const informe::Pluma& pluma) {
    const int estilo = pluma.estilo == EstiloPluma::Nula ? 5 : pluma.estilo == EstiloPluma::Punteada ? 2 : 0;
    // The width is stored as a point whose y is unused, hence the 0 before the colour.
    return Crear(kCreatePen, P({estilo, std::max(1, pluma.ancho), 0}) + Color(pluma.color));
  }
  int Pincel(const informe::Pincel& pincel) {
    int estilo = 0, trama = 0;  // solid
    if (pincel.estilo == PincelTransparente) estilo = 1;
    if (pincel.estilo >= PincelHorizontal && pincel.estilo <= PincelDiagonalCruz) {
      estilo = 2;  // hatched: horizontal, vertical, forward and backward diagonal, cross, diagonal cross
      // The report's hatch styles follow the order of the format's hatch numbers, so the distance
      // from the first one is the number itself.
      trama = pincel.estilo - PincelHorizontal;
    }
    return Crear(kCreateBrush, P({estilo}) + Color(pincel.color) + P({trama}));
  }

  // An invisible pen or brush is also created as an object here, so both slots are always freed
  // afterwards.
  void Rectangulo(const Rect& r, const informe::Pluma& pluma, const informe::Pincel& pincel) {
    const int k = Pluma(pluma), b = Pincel(pincel);
    Registro(kSetBkMode, P({static_cast<int>(kTransparente)}));  // the hatch's gaps show what lies below
    // The format stores these parameters in reverse order of the drawing call: bottom, right, top,
    // left.
    Registro(kRectangle, P({Corto(r.Inf()), Corto(r.Der()), Corto(r.sup), Corto(r.izq)}));
    Borrar(b);
    Borrar(k);
  }

  void Lineas(const Marco& m, const Rect& r) {
    if (!m.Alguno() || m.pluma.estilo == EstiloPluma::Nula) return;
    const int k = Pluma(m.pluma);
    // The right and bottom edges are exclusive, so their lines lie one unit inside. The + 1 in the
    // calls below makes up for LineTo leaving out its end point.
    const int i = Corto(r.izq), s = Corto(r.sup), d = Corto(r.Der()) - 1, b = Corto(r.Inf()) - 1;
    auto linea = [&](int x0, int y0, int x1, int y1) {
      // The y coordinate goes before x in both records.
      Registro(kMoveTo, P({y0, x0}));
      Registro(kLineTo, P({y1, x1}));
    };
    if (m.izquierda) linea(i, s, i, b + 1);
    if (m.derecha) linea(d, s, d, b + 1);
    if (m.arriba) linea(i, s, d + 1, s);
    if (m.abajo) linea(i, b, d + 1, b);
    Borrar(k);
  }

  void Texto(const Pieza& p) {
    // An opaque piece gets its whole rectangle filled, not just the area behind the letters. This
    // comes before the empty text check so that a piece without text still shows its background.
    if (!p.transparente) Rectangulo(p.rect, {kNegro, EstiloPluma::Nula, 0}, {p.color, PincelSolido});
    if (p.texto.empty()) return;
    const int alto = std::max(1, Corto(std::max(1, p.fuente.tamano) * kPixelesPorPulgada / 72.0));
    // Height, width, escapement, orientation and weight. The height is negative to mean character
    // height: 12 points give -16.
    std::string logfont = P({-alto, 0, 0, 0, p.fuente.negrita ? 700 : 400});
    // The three flags and the five bytes after them make eight bytes, which keeps the record in
    // whole words.
    logfont += static_cast<char>(p.fuente.cursiva);
    logfont += static_cast<char>(p.fuente.subrayado);
    logfont += static_cast<char>(p.fuente.tachado);
    logfont += std::string("\0\0\0\0\0", 5);  // ANSI charset, default precisions, quality and pitch
    // The face name fills a fixed field of 32 bytes; cutting it at 31 leaves room for the closing
    // null.
    std::string cara = p.fuente.nombre.substr(0, 31);
    cara.resize(32, '\0');
    const int fuente = Crear(kCreateFont, logfont + cara);
    Registro(kSetTextColor, Color(p.fuente.color));
    Registro(kSetBkMode, P({static_cast<int>(kTransparente)}));
    const Rect& r = p.rect;
    int x = Corto(r.izq);
    unsigned alineacion = kIzquierda;
    if (p.alineacion == Alineacion::Derecha) x = Corto(r.Der()), alineacion = kDerecha;
    if (p.alineacion == Alineacion::Centro) x = Corto(r.izq + r.ancho / 2), alineacion = kCentro;
    Registro(kSetTextAlign, P({static_cast<int>(alineacion)}));
    // Unlike the rectangle record, this one keeps the order left, top, right, bottom.
    const std::string recorte =
        P({Corto(p.recorte.izq), Corto(p.recorte.sup), Corto(p.recorte.Der()), Corto(p.recorte.Inf())});
    // One call per line of the text.
    int y = Corto(r.sup);
    std::size_t inicio = 0;
    // The <= gives an empty last line its pass: "a\n" draws "a", passes once more at position 2
    // without drawing, and ends at 3.
    while (inicio <= p.texto.size()) {
      std::size_t fin = p.texto.find_first_of("\r\n", inicio);
      if (fin == std::string::npos) fin = p.texto.size();
      if (fin > inicio) {
        // A line longer than 2000 bytes is cut and the rest of it is not drawn.
        std::string linea = p.texto.substr(inicio, std::min<std::size_t>(fin - inicio, 2000));
        // The count is taken before the padding, so the filler byte is not drawn: "abc" has count
        // 3 but takes four bytes.
        const int n = static_cast<int>(linea.size());
        if (linea.size() % 2) linea += '\0';
        Registro(kExtTextOut, P({y, x, n, static_cast<int>(kRecortado)}) + recorte + linea);
      }
      y += alto + 2;
      if (fin < p.texto.size() && p.texto[fin] == '\r' && fin + 1 < p.texto.size() && p.texto[fin + 1] == '\n') ++fin;
      inicio = fin + 1;
    }
    Borrar(fuente);
  }

  // Closes the records and puts both headers before them. The headers are built last because they
  // need the final totals.
  std::string Archivo(int ancho, int alto) {
    Registro(kEof, "");
    std::string r;
    // The placeable header, closed by the XOR of its ten words.
    std::string cabecera;
    Doble(cabecera, 0x9AC6CDD7u);
    // An unused handle, the bounds as left, top, right and bottom, and the units per inch, from
    // which a reader works out the physical size.
    cabecera += P({0, 0, 0, ancho, alto, static_cast<int>(kPixelesPorPulgada)});
    Doble(cabecera, 0);
    unsigned suma = 0;
    // Each word is put together low byte first, as it was written. The sum covers the ten words
    // before it, so it must be appended after all of them.
    for (std::size_t i = 0; i < cabecera.size(); i += 2)
      suma ^= static_cast<unsigned char>(cabecera[i]) | (static_cast<unsigned char>(cabecera[i + 1]) << 8);
    Palabra(cabecera, suma);
    r += cabecera;
    // The metafile header: in memory, 9 words, version 3.0.
    r += P({1, 9, 0x0300});
    // The size in words covers this header and the records but not the placeable header.
    Doble(r, 9 + static_cast<std::uint32_t>(registros_.size() / 2));
    Palabra(r, objetos_);
    Doble(r, mayor_);
    Palabra(r, 0);
    r += registros_;
    return r;
  }

  // Sets the state that the later records rely on. The window extent, height first, makes one
  // logical unit a report pixel.
  void Inicio(int ancho, int alto) {
    Registro(kSetMapMode, P({static_cast<int>(kAnisotropico)}));
    Registro(kSetWindowOrg, P({0, 0}));
    Registro(kSetWindowExt, P({alto, ancho}));
    Registro(kSetBkColor, Color(kBlanco));
    Registro(kSetBkMode, P({static_cast<int>(kOpaco)}));
  }

 private:
  // Words are written low byte first whatever the machine's own byte order.
  static void Palabra(std::string& d, unsigned v) {
    d += static_cast<char>(v & 0xFF);
    d += static_cast<char>((v >> 8) & 0xFF);
  }
  static void Doble(std::string& d, std::uint32_t v) {
    Palabra(d, v & 0xFFFF);
    Palabra(d, v >> 16);
  }

  std::string registros_;
  std::vector<bool> usados_;
  unsigned objetos_ = 0;
  // Starts at 3, the length of a record without parameters such as the closing one.
  std::uint32_t mayor_ = 3;
};

}  // namespace

// A page whose size rounds to zero or less gives false and leaves bytes untouched. A side beyond
// 32767 is clamped to that.
bool WmfDePagina(const PaginaInforme& pagina, std::string& bytes) {
  const int ancho = Corto(pagina.ancho), alto = Corto(pagina.alto);
  if (ancho <= 0 || alto <= 0) return false;
  Metarchivo wmf;
  wmf.Inicio(ancho, alto);
  for (const Pieza& p : pagina.piezas) {
    // Outside its band (a column beyond the page width) nothing of it prints.
    if (p.rect.izq >= p.recorte.Der() || p.rect.Der() <= p.recorte.izq || p.rect.sup >= p.recorte.Inf() ||
        p.rect.Inf() <= p.recorte.sup)
      continue;
    if (p.clase == Pieza::Clase::Rectangulo) wmf.Rectangulo(p.rect, p.pluma, p.pincel);
    else wmf.Texto(p);
    // Frames are drawn after their piece, so a filled background does not cover them.
    wmf.Lineas(p.marco, p.rect);
  }
  bytes = wmf.Archivo(ancho, alto);
  return true;
}

}  // namespace plataforma::informe
