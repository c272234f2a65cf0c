// The report engine: report forms built in code, laid out into pages and printed, shown in
// a preview or exported.
//
// A report is a page setup and a set of bands; each band holds labels, data texts, system
// data and rectangles placed at run time. Positions and sizes are report pixels (96 to the
// inch, the screen's pixels); the page, its margins and the space between page columns are
// millimetres. The program changes the elements between bands (captions, fonts, colours,
// positions, what prints) from the bands' before-print callbacks: every band printed takes
// a snapshot of its elements as they are at that moment.
//
// Maquetar runs the report into a list of pages of positioned pieces with their texts
// resolved; the pages are then painted on any QPainter (printer, PDF, image, preview).
// Every text is CP1252.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogos.h"

class QPainter;
class QPrinter;
class QImage;
class QIODevice;
class QWidget;

namespace plataforma {
class Tabla;
}

namespace plataforma::informe {

// Report pixels per millimetre and the conversions.
constexpr double kPixelesPorPulgada = 96.0;
inline double MmAPixeles(double mm) { return mm * kPixelesPorPulgada / 25.4; }
inline double PixelesAMm(double px) { return px * 25.4 / kPixelesPorPulgada; }

// ---------------------------------------------------------------------------------------
// Page setup

enum class Papel { A4, A3, Carta, Personalizado };
enum class Orientacion { Vertical, Horizontal };

struct ConfiguracionPagina {
  Papel papel = Papel::A4;
  Orientacion orientacion = Orientacion::Vertical;  // A4, A3 and letter only
  double ancho = 210, alto = 297;                   // mm, for Personalizado
  double margenIzquierdo = 10, margenSuperior = 10, margenDerecho = 10, margenInferior = 10;  // mm
  int columnas = 1;            // page columns; less than 1 counts as 1
  double espacioColumnas = 0;  // mm between page columns
};

// Width and length of the sheet in mm, orientation applied.
double AnchoPapelMm(const ConfiguracionPagina& pagina);
double AltoPapelMm(const ConfiguracionPagina& pagina);

// ---------------------------------------------------------------------------------------
// Drawing attributes (colours are 0x00BBGGRR values)

enum class Alineacion { Izquierda, Derecha, Centro };
enum class EstiloPluma { Solida, Punteada, Nula };
// Brush styles numbered as the stored files have them.
enum EstiloPincel : int {
  PincelSolido = 0, PincelTransparente = 1, PincelHorizontal = 2, PincelVertical = 3,
  PincelDiagonalAdelante = 4, PincelDiagonalAtras = 5, PincelCruz = 6, PincelDiagonalCruz = 7,
};

constexpr std::uint32_t kBlanco = 0xFFFFFF;
constexpr std::uint32_t kNegro = 0x000000;
constexpr std::uint32_t kPlata = 0xC0C0C0;

struct Pluma {
  std::uint32_t color = kNegro;
  EstiloPluma estilo = EstiloPluma::Solida;
  int ancho = 1;  // pixels; 0 is the thinnest line the device draws
};

struct Pincel {
  std::uint32_t color = kBlanco;
  int estilo = PincelSolido;  // EstiloPincel; values outside 0..7 count as solid
};

// The frame of an element or a band: the sides drawn, with one pen.
struct Marco {
  bool izquierda = false, arriba = false, derecha = false, abajo = false;
  Pluma pluma;
  void Todos(bool dibujar) { izquierda = arriba = derecha = abajo = dibujar; }
  bool Alguno() const { return izquierda || arriba || derecha || abajo; }
};

struct Rect {
  double izq = 0, sup = 0, ancho = 0, alto = 0;
  double Der() const { return izq + ancho; }
  double Inf() const { return sup + alto; }
};

// ---------------------------------------------------------------------------------------
// Text measuring, in report pixels, as the report prints the text.

double AnchoTexto(const Fuente& fuente, std::string_view texto);
double AltoTexto(const Fuente& fuente, std::string_view texto);

// ---------------------------------------------------------------------------------------
// Elements

class Banda;
class Informe;

class Elemento {
 public:
  virtual ~Elemento() = default;
  Elemento(const Elemento&) = delete;
  Elemento& operator=(const Elemento&) = delete;

  double Izq = 0, Sup = 0, Ancho = 0, Alto = 0;  // in the band, report pixels
  bool Habilitado = true;                        // false: not printed
  informe::Marco Marco;
  // The column of the report's table this text belongs to, from 0; -1 none. The
  // spreadsheet exports make one row of the tagged texts of each band printed and put
  // each in its column (see exportar.h); FilaTabla parts a band's texts into several rows.
  int ColumnaTabla = -1;
  int FilaTabla = 0;
  // A text of the report's table that the page does not show: the spreadsheets hold it
  // in its column, the page, the preview, the images and the documents leave it out (an
  // hour a session goes on filling, printed once in its first hour's box).
  bool SoloEnTabla = false;

  Banda& BandaPadre() const { return *banda_; }
  // Drawing order in the band: creation order, changed by these two.
  void AlFrente();
  void AlFondo();

 protected:
  explicit Elemento(Banda& banda) : banda_(&banda) {}

 private:
  Banda* banda_;
};

// A fixed text. Its size is its own (no auto-size unless AutoAjuste, no word wrap unless
// AjusteLinea); the text is clipped to it.
class Etiqueta : public Elemento {
 public:
  explicit Etiqueta(Banda& banda) : Elemento(banda) {}

  std::string Texto;
  informe::Alineacion Alineacion = informe::Alineacion::Izquierda;
  bool Transparente = true;       // false: the rectangle is filled with Color
  std::uint32_t Color = kBlanco;  // background when opaque
  bool AutoAjuste = false;        // the width follows the text when printed
  bool AjusteLinea = false;       // the text wraps at word boundaries inside the rectangle

  // The font: its own once set or changed, else the report's font as it is when printing.
  Fuente& FuentePropia();  // copies the report's font in first when it has none
  void EstablecerFuente(const Fuente& fuente) { fuente_ = fuente; }
  bool TieneFuente() const { return fuente_.has_value(); }
  Fuente FuenteEfectiva() const;

  // The text printed; data texts and system data compose theirs.
  virtual std::string TextoImpreso() const { return Texto; }

 private:
  std::optional<Fuente> fuente_;
};

// A text from a field of a cursor's current row, or from a function.
class TextoDatos : public Etiqueta {
 public:
  explicit TextoDatos(Banda& banda) : Etiqueta(banda) {}

  Tabla* Datos = nullptr;
  std::string Campo;
  std::function<std::string()> Expresion;  // when set, the text is its result

  std::string TextoImpreso() const override;  // empty without an open cursor or the field
};

// System data: Texto followed by the value.
enum class DatoDeSistema { NumeroPagina, NumeroDetalle, Fecha, Hora, FechaHora };

class DatoSistema : public Etiqueta {
 public:
  explicit DatoSistema(Banda& banda) : Etiqueta(banda) {}
  DatoDeSistema Dato = DatoDeSistema::NumeroPagina;
  std::string TextoImpreso() const override;
};

// A rectangle: outline with Pluma, filled with Pincel, plus the frame of every element.
class Figura : public Elemento {
 public:
  explicit Figura(Banda& banda) : Elemento(banda) {}
  informe::Pluma Pluma;
  informe::Pincel Pincel;
};

// ---------------------------------------------------------------------------------------
// Bands

enum class TipoBanda { Titulo, CabeceraPagina, CabeceraColumna, Detalle, Subdetalle, PieSubdetalle,
                       Resumen, PiePagina };

class Banda {
 public:
  Banda(Informe& informe, TipoBanda tipo, double alto);
  ~Banda();
  Banda(const Banda&) = delete;
  Banda& operator=(const Banda&) = delete;

  TipoBanda Tipo() const { return tipo_; }
  Informe& InformePadre() const { return *informe_; }
  // The width the band prints in: the page's usable width for title, page header and page
  // footer, one page column's for the others (column header, detail, sub-detail, summary).
  double Ancho() const;

  double Alto;                 // read after the before-print callback
  bool Habilitada = true;      // false: never printed, its callbacks are not called
  bool Transparente = true;    // false: filled with Color
  std::uint32_t Color = kBlanco;
  informe::Marco Marco;

  // Called each time the band is about to print; imprimir starts true. It may change the
  // band and its elements, and ask the report for a new page or column.
  std::function<void(bool& imprimir)> AntesDeImprimir;

  // Sub-detail bands only: the rows, from a cursor (first to last row) or else while
  // NecesitaDatos answers true; its footer (CrearPie) follows the rows of every master row,
  // also when there were none if ImprimirSiVacia.
  Tabla* Datos = nullptr;
  std::function<bool()> NecesitaDatos;
  bool ImprimirSiVacia = false;
  Banda* CrearPie(double alto);
  Banda* Pie() const { return pie_.get(); }

  // Elements, created in front of the earlier ones; the band owns them.
  Etiqueta* CrearEtiqueta(std::string texto, double izq, double sup, double ancho, double alto);
  TextoDatos* CrearTextoDatos(Tabla* datos, std::string campo, double izq, double sup, double ancho,
                              double alto);
  TextoDatos* CrearExpresion(std::function<std::string()> expresion, double izq, double sup,
                             double ancho, double alto);
  DatoSistema* CrearDatoSistema(DatoDeSistema dato, std::string texto, double izq, double sup,
                                double ancho, double alto);
  Figura* CrearRectangulo(double izq, double sup, double ancho, double alto);

  // In drawing order, back to front.
  const std::vector<std::unique_ptr<Elemento>>& Elementos() const { return elementos_; }
  void AlFrente(Elemento* elemento);
  void AlFondo(Elemento* elemento);

 private:
  template <typename T>
  T* Agregar(double izq, double sup, double ancho, double alto);

  Informe* informe_;
  TipoBanda tipo_;
  std::vector<std::unique_ptr<Elemento>> elementos_;
  std::unique_ptr<Banda> pie_;
};

// ---------------------------------------------------------------------------------------
// Laid-out pages

struct Pieza {
  enum class Clase { Texto, Rectangulo };
  Clase clase = Clase::Texto;
  const Elemento* origen = nullptr;  // null for a band's own background and frame
  const Banda* banda = nullptr;
  Rect rect;     // on the page, report pixels from the sheet's top-left corner
  Rect recorte;  // what of it may print: the band's rectangle
  std::string texto;
  Fuente fuente;
  Alineacion alineacion = Alineacion::Izquierda;
  bool ajusteLinea = false;
  bool transparente = true;
  std::uint32_t color = kBlanco;  // background of an opaque text
  Pluma pluma;                    // outline of a rectangle
  Pincel pincel;                  // fill of a rectangle
  Marco marco;
  int columnaTabla = -1, filaTabla = 0;  // the element's ColumnaTabla and FilaTabla
  int impresion = 0;      // which band print of the run placed it, from 1
};

struct PaginaInforme {
  int numero = 0;  // from 1
  double ancho = 0, alto = 0;  // the sheet, report pixels
  std::vector<Pieza> piezas;   // in drawing order
  std::vector<Pieza> soloTabla;  // the texts of elements SoloEnTabla, in print order
};

// ---------------------------------------------------------------------------------------
// The report

class Informe {
 public:
  Informe();
  ~Informe();
  Informe(const Informe&) = delete;
  Informe& operator=(const Informe&) = delete;

  std::string Titulo;  // the preview's caption
  ConfiguracionPagina Pagina;
  plataforma::Fuente Fuente;  // of the elements without a font of their own
  bool CabeceraEnPrimeraPagina = true;
  bool PieEnUltimaPagina = true;
  bool ImprimirSiVacio = false;  // false: no page at all when there is no row
  bool VistaMaximizada = true;

  // The master rows: every row of the cursor from the first, in its current order, or else
  // while NecesitaDatos answers true. The detail band prints once per row, followed by the
  // sub-detail bands in creation order.
  Tabla* Datos = nullptr;
  std::function<bool()> NecesitaDatos;

  // At the start of every run; imprimir false prints nothing.
  std::function<void(bool& imprimir)> AntesDeImprimir;
  std::function<void()> DespuesDeVistaPrevia;

  // One band of each kind (a second call gives the same band, with the new height), and
  // any number of sub-detail bands.
  Banda* CrearBanda(TipoBanda tipo, double alto);
  Banda* CrearSubdetalle(double alto);
  Banda* BandaDe(TipoBanda tipo) const;  // null when not created
  const std::vector<std::unique_ptr<Banda>>& Subdetalles() const { return subdetalles_; }

  // The page in report pixels.
  double AnchoPagina() const;
  double AltoPagina() const;
  double AnchoUtil() const;     // between the left and right margins
  double AnchoColumna() const;  // one page column
  int Columnas() const;

  // During a run (from the callbacks): the next band starts a new page or page column.
  // Nothing happens while the page or column has nothing but its headers.
  void NuevaPagina();
  void NuevaColumna();
  int NumeroPagina() const;   // the page being filled
  int NumeroDetalle() const;  // detail bands printed so far in this run

  // Runs the report.
  std::vector<PaginaInforme> Maquetar();

  // Outputs. Paths are program paths (platform/rutas.h); false when the file cannot be
  // written or the printer cannot start.
  bool EscribirPdf(const std::string& ruta);
  // These two are defined in informe_gui (platform/informe/gui), which a program links to print or preview.
  bool ImprimirEn(QPrinter& impresora, int desde = 0, int hasta = 0);  // 0: all pages
  // The modal preview (the report is run first); its result code.
  int VistaPrevia(QWidget* padre = nullptr);

 private:
  friend class DatoSistema;
  class Maquetador;

  std::vector<std::unique_ptr<Banda>> bandas_;  // at most one per kind
  std::vector<std::unique_ptr<Banda>> subdetalles_;
  Maquetador* maquetador_ = nullptr;  // during a run
  int numeroDetalle_ = 0;
  std::string fechaRun_, horaRun_;
};

// ---------------------------------------------------------------------------------------
// Painting laid-out pages

// Paints one page with the painter's origin at the sheet's corner and one report pixel
// mapped to escala device units.
void PintarPagina(QPainter& pintor, const PaginaInforme& pagina, double escala);
// The page as an image, white background, escala device pixels per report pixel.
QImage ImagenPagina(const PaginaInforme& pagina, double escala = 1.0);
// Pages to a PDF file or a printer (the page size of each page is the sheet's).
bool EscribirPdf(const std::vector<PaginaInforme>& paginas, const std::string& ruta);
bool EscribirPdf(const std::vector<PaginaInforme>& paginas, QIODevice& destino);
// Defined in informe_gui (platform/informe/gui).
bool ImprimirPaginas(const std::vector<PaginaInforme>& paginas, QPrinter& impresora, int desde = 0,
                     int hasta = 0);

}  // namespace plataforma::informe
