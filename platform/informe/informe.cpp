// The report: its bands and elements, and the run that lays it out into pages.
#include "platform/informe/informe.h"

#include <QDateTime>

#include <algorithm>

#include "platform/dbase/dbase.h"

namespace plataforma::informe {

// ---------------------------------------------------------------------------------------
// Page setup

namespace {

// Lays a report out by running its rows through its bands and turning each band print into
// positioned pieces with their texts resolved. Maquetar resets the run's state, consults the
// report's callback and links a Maquetador to the report, through which callbacks ask for breaks
// and the page number. The Maquetador walks master rows and sub-details, moving a position down
// the columns and opening and closing pages as they fill. A band's callback runs first, then the
// breaks it asked for, then its placement. The report owns the bands and the bands their elements;
// pieces keep plain pointers to both.
struct Hoja {
  double ancho, alto;
};

Hoja HojaVertical(Papel papel) {
  switch (papel) {
    case Papel::A3: return {297, 420};
    case Papel::Carta: return {215.9, 279.4};
    // Personalizado would land here as A4 too, which is why HojaMm deals with it before calling.
    default: return {210, 297};
  }
}

Hoja HojaMm(const ConfiguracionPagina& pagina) {
  // A custom sheet is taken as given, without looking at the orientation. A horizontal A4 goes on
  // and is swapped to 297 by 210.
  if (pagina.papel == Papel::Personalizado) return {pagina.ancho, pagina.alto};
  Hoja hoja = HojaVertical(pagina.papel);
  if (pagina.orientacion == Orientacion::Horizontal) std::swap(hoja.ancho, hoja.alto);
  return hoja;
}

}  // namespace

double AnchoPapelMm(const ConfiguracionPagina& pagina) { return HojaMm(pagina).ancho; }
double AltoPapelMm(const ConfiguracionPagina& pagina) { return HojaMm(pagina).alto; }

// ---------------------------------------------------------------------------------------
// Elements

void Elemento::AlFrente() { banda_->AlFrente(this); }
void Elemento::AlFondo() { banda_->AlFondo(this); }

// From this call on the label no longer follows the report's font, even if the caller changes
// nothing. To read the font without that effect, use FuenteEfectiva.
Fuente& Etiqueta::FuentePropia() {
  if (!fuente_) fuente_ = BandaPadre().InformePadre().Fuente;
  return *fuente_;
}

Fuente Etiqueta::FuenteEfectiva() const {
  return fuente_ ? *fuente_ : BandaPadre().InformePadre().Fuente;
}

// The function wins over the field. The field is looked up by name at each print, so a callback
// may change Campo between rows.
std::string TextoDatos::TextoImpreso() const {
  if (Expresion) return Expresion();
  if (!Datos || !Datos->Active() || Datos->IsEmpty()) return {};
  plataforma::Campo* campo = Datos->FindField(Campo);
  return campo ? campo->AsString() : std::string();
}

std::string DatoSistema::TextoImpreso() const {
  const Informe& informe = BandaPadre().InformePadre();
  switch (Dato) {
    case DatoDeSistema::NumeroPagina: return Texto + std::to_string(informe.NumeroPagina());
    case DatoDeSistema::NumeroDetalle: return Texto + std::to_string(informe.NumeroDetalle());
    // Date and time are taken once in Maquetar, so all pages of a run show the same moment even if
    // the layout takes long.
    case DatoDeSistema::Fecha: return Texto + informe.fechaRun_;
    case DatoDeSistema::Hora: return Texto + informe.horaRun_;
    case DatoDeSistema::FechaHora: return Texto + informe.fechaRun_ + " " + informe.horaRun_;
  }
  return Texto;
}

// ---------------------------------------------------------------------------------------
// Bands

Banda::Banda(Informe& informe, TipoBanda tipo, double alto) : Alto(alto), informe_(&informe), tipo_(tipo) {}
Banda::~Banda() = default;

double Banda::Ancho() const {
  switch (tipo_) {
    case TipoBanda::Titulo:
    case TipoBanda::CabeceraPagina:
    case TipoBanda::PiePagina: return informe_->AnchoUtil();
    default: return informe_->AnchoColumna();
  }
}

// A second call keeps the footer with its elements and callback and changes just the height.
Banda* Banda::CrearPie(double alto) {
  if (!pie_) pie_ = std::make_unique<Banda>(*informe_, TipoBanda::PieSubdetalle, alto);
  pie_->Alto = alto;
  return pie_.get();
}

// Creates an element of type T and gives it to the band. The returned pointer stays valid as more
// elements are added or reordered, because the vector moves the owning pointers and not the
// objects.
template <typename T>
T* Banda::Agregar(double izq, double sup, double ancho, double alto) {
  auto elemento = std::make_unique<T>(*this);
  elemento->Izq = izq;
  elemento->Sup = sup;
  elemento->Ancho = ancho;
  elemento->Alto = alto;
  // Taken before the move, which leaves elemento null.
  T* creado = elemento.get();
  elementos_.push_back(std::move(elemento));
  return creado;
}

Etiqueta* Banda::CrearEtiqueta(std::string texto, double izq, double sup, double ancho, double alto) {
  Etiqueta* etiqueta = Agregar<Etiqueta>(izq, sup, ancho, alto);
  etiqueta->Texto = std::move(texto);
  return etiqueta;
}

TextoDatos* Banda::CrearTextoDatos(Tabla* datos, std::string campo, double izq, double sup,
                                   double ancho, double alto) {
  TextoDatos* texto = Agregar<TextoDatos>(izq, sup, ancho, alto);
  texto->Datos = datos;
  texto->Campo = std::move(campo);
  return texto;
}

// The function is stored here and called at each print of the band, so whatever it captures must
// still exist during every run.
TextoDatos* Banda::CrearExpresion(std::function<std::string()> expresion, double izq, double sup,
                                  double ancho, double alto) {
  TextoDatos* texto = Agregar<TextoDatos>(izq, sup, ancho, alto);
  texto->Expresion = std::move(expresion);
  return texto;
}

DatoSistema* Banda::CrearDatoSistema(DatoDeSistema dato, std::string texto, double izq, double sup,
                                     double ancho, double alto) {
  DatoSistema* sistema = Agregar<DatoSistema>(izq, sup, ancho, alto);
  sistema->Dato = dato;
  sistema->Texto = std::move(texto);
  return sistema;
}

// By default the figure is filled solid white, so it covers elements created earlier beneath it
// unless it is sent to the back.
Figura* Banda::CrearRectangulo(double izq, double sup, double ancho, double alto) {
  return Agregar<Figura>(izq, sup, ancho, alto);
}

namespace {

// Compares addresses. An element of another band gives end(), and both callers then leave the
// order as it is.
auto Buscar(std::vector<std::unique_ptr<Elemento>>& elementos, const Elemento* elemento) {
  return std::find_if(elementos.begin(), elementos.end(),
                      [elemento](const std::unique_ptr<Elemento>& e) { return e.get() == elemento; });
}

}  // namespace

void Banda::AlFrente(Elemento* elemento) {
  auto it = Buscar(elementos_, elemento);
  // Rotating keeps the order of the others: moving b to the front turns a, b, c, d into a, c, d,
  // b, as the last is drawn on top.
  if (it != elementos_.end()) std::rotate(it, it + 1, elementos_.end());
}

void Banda::AlFondo(Elemento* elemento) {
  auto it = Buscar(elementos_, elemento);
  // The reverse: sending c to the back turns a, b, c, d into c, a, b, d.
  if (it != elementos_.end()) std::rotate(elementos_.begin(), it, it + 1);
}

// ---------------------------------------------------------------------------------------
// The run

// Places the bands down the page columns. A band that does not fit below what the column
// holds goes to the next column or page; one taller than a whole column prints clipped at
// the top of a fresh one.
class Informe::Maquetador {
 public:
  explicit Maquetador(Informe& informe) : informe_(informe) {}

  std::vector<PaginaInforme> Ejecutar() {
    Informe& inf = informe_;
    Tabla* datos = inf.Datos;
    bool hayFilas = false;
    if (datos) {
      hayFilas = datos->Active() && !datos->IsEmpty();
    } else if (inf.NecesitaDatos) {
      // The first answer comes before any page exists, so the headers of page 1 can already show
      // the first row's data, while NumeroPagina still gives 0 inside this call.
      hayFilas = inf.NecesitaDatos();
      pedidaPagina_ = pedidaColumna_ = false;  // nothing is on a page yet
    }
    // Leaves before a page is opened, so the result is an empty list. With ImprimirSiVacio the run
    // goes on to a page with headers, summary and footer but no detail.
    if (!hayFilas && !inf.ImprimirSiVacio) return {};

    AbrirPagina();
    if (datos && hayFilas) {
      for (datos->First(); !datos->Eof(); datos->Next()) Fila();
    } else if (!datos) {
      while (hayFilas) {
        // Applies a break asked for by NecesitaDatos before the detail's callback runs, so that
        // callback already sees the new page number.
        AplicarSaltos();
        Fila();
        hayFilas = inf.NecesitaDatos();
      }
    }
    // The summary is a body band: it follows the last row in the current column and may itself
    // open a new page.
    if (Banda* resumen = inf.BandaDe(TipoBanda::Resumen)) Cuerpo(*resumen);
    CerrarPagina(true);
    // A member is not moved out by a plain return, so the move avoids copying all pages. It leaves
    // this object without pages, good for a single run.
    return std::move(paginas_);
  }

  void PedirPagina() { pedidaPagina_ = true; }
  void PedirColumna() { pedidaColumna_ = true; }
  int Pagina() const { return static_cast<int>(paginas_.size()); }

 private:
  // One master row: the detail band, then each sub-detail's rows and footer.
  void Fila() {
    // Comes before the sub-details, so the detail's callback can prepare their cursors for this
    // master row.
    if (Banda* detalle = informe_.BandaDe(TipoBanda::Detalle)) Cuerpo(*detalle);
    for (const auto& sub : informe_.subdetalles_) {
      if (!sub->Habilitada) continue;
      // Counts rows read, not bands printed: a row whose callback refuses to print still brings
      // the footer.
      int filas = 0;
      if (Tabla* datos = sub->Datos) {
        // The cursor is rewound for each master row; a closed one counts as having no rows.
        if (datos->Active())
          for (datos->First(); !datos->Eof(); datos->Next(), ++filas) Cuerpo(*sub);
      } else if (sub->NecesitaDatos) {
        while (sub->NecesitaDatos()) {
          AplicarSaltos();
          Cuerpo(*sub);
          ++filas;
        }
      }
      if (Banda* pie = sub->Pie(); pie && (filas > 0 || sub->ImprimirSiVacia)) Cuerpo(*pie);
    }
  }

  // The before-print callback; false when the band is not to print.
  static bool Preparar(Banda& banda) {
    if (!banda.Habilitada) return false;
    bool imprimir = true;
    if (banda.AntesDeImprimir) banda.AntesDeImprimir(imprimir);
    return imprimir;
  }

  // A band of the page's body, in the current column.
  void Cuerpo(Banda& banda) {
    // A band that refuses to print can still ask for a break, and so serve purely as a page break.
    if (!Preparar(banda)) {
      AplicarSaltos();
      return;
    }
    // Follows the callback, which therefore sees the old page number, while the texts resolved
    // later in Colocar see the new one.
    AplicarSaltos();
    // The small margin keeps a band that fills the column exactly from being pushed on by
    // rounding. The flag stops a band taller than the column from moving on for ever: in a fresh
    // column it prints where it is.
    if (y_ + banda.Alto > FondoCuerpo() + 1e-6 && cuerpoEnColumna_) SiguienteColumna();
    // Raised before placing, so a system text in the band shows its own number, while the band's
    // callback still saw the previous count.
    if (banda.Tipo() == TipoBanda::Detalle) ++informe_.numeroDetalle_;
    Colocar(banda, XColumna(), y_);
    y_ += banda.Alto;
    cuerpoEnColumna_ = cuerpoEnPagina_ = true;
  }

  void AplicarSaltos() {
    bool pagina = pedidaPagina_, columna = pedidaColumna_;
    // Cleared before acting, and a request that finds no body band yet is dropped rather than
    // kept: asking twice in a row gives one break and no blank page. A page request wins over a
    // column request.
    pedidaPagina_ = pedidaColumna_ = false;
    if (paginas_.empty()) return;
    if (pagina) {
      if (cuerpoEnPagina_) {
        CerrarPagina(false);
        AbrirPagina();
      }
    } else if (columna && cuerpoEnColumna_) {
      SiguienteColumna();
    }
  }

  void SiguienteColumna() {
    // With two columns, column 0 leads to column 1 on the same page and column 1 to a new page.
    // cuerpoEnPagina_ stays true in the new column, so a page break asked for there still works.
    if (columna_ + 1 < informe_.Columnas()) {
      ++columna_;
      y_ = topeColumnas_;
      cuerpoEnColumna_ = false;
      CabeceraColumna();
    } else {
      CerrarPagina(false);
      AbrirPagina();
    }
  }

  void AbrirPagina() {
    PaginaInforme pagina;
    pagina.numero = Pagina() + 1;
    pagina.ancho = informe_.AnchoPagina();
    pagina.alto = informe_.AltoPagina();
    // Added before any header callback runs: Colocar writes to the last page, and NumeroPagina
    // counts the pages in the list.
    paginas_.push_back(std::move(pagina));
    columna_ = 0;
    y_ = MmAPixeles(informe_.Pagina.margenSuperior);
    cuerpoEnColumna_ = cuerpoEnPagina_ = false;
    Banda* cabecera = informe_.BandaDe(TipoBanda::CabeceraPagina);
    // The page header stands above the title on page 1. Neither counts as body, so breaks asked
    // for right after them have no effect.
    if (cabecera && (Pagina() > 1 || informe_.CabeceraEnPrimeraPagina)) Encima(*cabecera, XPagina());
    Banda* titulo = informe_.BandaDe(TipoBanda::Titulo);
    if (titulo && Pagina() == 1) Encima(*titulo, XPagina());
    // Measured after the headers, so it differs between pages: with a 10 mm top margin (37.8
    // pixels), a header of 40 and a title of 60, columns start at 137.8 on page 1 and at 77.8
    // afterwards.
    topeColumnas_ = y_;
    CabeceraColumna();
  }

  void CabeceraColumna() {
    if (Banda* cabecera = informe_.BandaDe(TipoBanda::CabeceraColumna)) Encima(*cabecera, XColumna());
  }

  // A band at the top of the page or column; it asks for no breaks.
  void Encima(Banda& banda, double x) {
    bool imprimir = Preparar(banda);
    // Dropped even when the band does not print. A page request from the header of a second column
    // would otherwise end the page at the next body band and leave that column empty.
    pedidaPagina_ = pedidaColumna_ = false;
    if (!imprimir) return;
    Colocar(banda, x, y_);
    y_ += banda.Alto;
  }

  // Has to run before AbrirPagina, while the page being closed is still the last one, for both its
  // number and its pieces.
  void CerrarPagina(bool ultima) {
    Banda* pie = informe_.BandaDe(TipoBanda::PiePagina);
    if (!pie || (ultima && !informe_.PieEnUltimaPagina)) return;
    bool imprimir = Preparar(*pie);
    pedidaPagina_ = pedidaColumna_ = false;
    // Measured up from the bottom margin, not from where the body ended, with the height the
    // callback left. On an upright A4 with a 10 mm margin, a footer of 30 starts at 1054.7.
    if (imprimir) Colocar(*pie, XPagina(), informe_.AltoPagina() - MmAPixeles(informe_.Pagina.margenInferior) - pie->Alto);
  }

  double XPagina() const { return MmAPixeles(informe_.Pagina.margenIzquierdo); }
  double XColumna() const {
    // On an A4 with 10 mm side margins and two columns 5 mm apart, each column is 92.5 mm wide, so
    // the second starts at 107.5 mm, or 406.3 pixels.
    return XPagina() + columna_ * (informe_.AnchoColumna() + MmAPixeles(informe_.Pagina.espacioColumnas));
  }
  double FondoCuerpo() const {
    double fondo = informe_.AltoPagina() - MmAPixeles(informe_.Pagina.margenInferior);
    Banda* pie = informe_.BandaDe(TipoBanda::PiePagina);
    // The footer's room is kept on all pages, even if its callback later refuses or the last page
    // goes without it: while the body is filling, nobody knows yet which page is the last.
    if (pie && pie->Habilitada) fondo -= pie->Alto;
    return fondo;
  }

  // A snapshot of the band and its enabled elements, in drawing order.
  void Colocar(const Banda& banda, double x, double y) {
    std::vector<Pieza>& piezas = paginas_.back().piezas;
    // Tells apart prints of the same band, whose pointer is the same for every row. It also
    // advances for a band that leaves no pieces.
    ++impresiones_;
    Rect rect{x, y, banda.Ancho(), banda.Alto};
    if (!banda.Transparente || banda.Marco.Alguno()) {
      Pieza fondo;
      fondo.clase = Pieza::Clase::Rectangulo;
      fondo.banda = &banda;
      fondo.rect = fondo.recorte = rect;
      // No outline of its own: the sides to draw come from the frame, which a transparent band may
      // have as well.
      fondo.pluma.estilo = EstiloPluma::Nula;
      fondo.pincel = {banda.Color, banda.Transparente ? PincelTransparente : PincelSolido};
      fondo.marco = banda.Marco;
      fondo.impresion = impresiones_;
      piezas.push_back(std::move(fondo));
    }
    for (const auto& elemento : banda.Elementos()) {
      if (!elemento->Habilitado) continue;
      Pieza pieza;
      pieza.banda = &banda;
      // Says where the piece came from. Texts, fonts and colours are copied instead, because
      // callbacks change the element for the next row while this piece must stay as it was.
      pieza.origen = elemento.get();
      pieza.rect = {x + elemento->Izq, y + elemento->Sup, elemento->Ancho, elemento->Alto};
      pieza.recorte = rect;
      pieza.marco = elemento->Marco;
      pieza.columnaTabla = elemento->ColumnaTabla;
      pieza.filaTabla = elemento->FilaTabla;
      pieza.impresion = impresiones_;
      // Data texts and system data derive from Etiqueta and come this way too; the virtual
      // TextoImpreso gives each its own text, read while the cursor is still on this row.
      if (auto* etiqueta = dynamic_cast<const Etiqueta*>(elemento.get())) {
        pieza.clase = Pieza::Clase::Texto;
        pieza.texto = etiqueta->TextoImpreso();
        pieza.fuente = etiqueta->FuenteEfectiva();
        pieza.alineacion = etiqueta->Alineacion;
        pieza.ajusteLinea = etiqueta->AjusteLinea;
        pieza.transparente = etiqueta->Transparente;
        pieza.color = etiqueta->Color;
        // Needs the font and text set above. Only the width changes; the left edge stays whatever
        // the alignment.
        if (etiqueta->AutoAjuste) pieza.rect.ancho = AnchoTexto(pieza.fuente, pieza.texto);
      } else if (auto* figura = dynamic_cast<const Figura*>(elemento.get())) {
        pieza.clase = Pieza::Clase::Rectangulo;
        pieza.pluma = figura->Pluma;
        pieza.pincel = figura->Pincel;
      }
      (elemento->SoloEnTabla ? paginas_.back().soloTabla : piezas).push_back(std::move(pieza));
    }
  }

  Informe& informe_;
  std::vector<PaginaInforme> paginas_;
  int impresiones_ = 0;  // band prints so far
  int columna_ = 0;
  double y_ = 0;
  double topeColumnas_ = 0;  // where the columns of this page start
  // Tell whether a body band has been placed, headers not counted. Breaks and the fit test depend
  // on them to avoid blank columns and pages.
  bool cuerpoEnPagina_ = false, cuerpoEnColumna_ = false;
  bool pedidaPagina_ = false, pedidaColumna_ = false;
};

// ---------------------------------------------------------------------------------------
// The report

Informe::Informe() = default;
Informe::~Informe() = default;

// An existing band keeps its elements and callbacks. Sub-detail footers are to be made with
// Banda::CrearPie, since the run takes them from their sub-detail and not from this list.
Banda* Informe::CrearBanda(TipoBanda tipo, double alto) {
  if (tipo == TipoBanda::Subdetalle) return CrearSubdetalle(alto);
  if (Banda* banda = BandaDe(tipo)) {
    banda->Alto = alto;
    return banda;
  }
  bandas_.push_back(std::make_unique<Banda>(*this, tipo, alto));
  return bandas_.back().get();
}

Banda* Informe::CrearSubdetalle(double alto) {
  subdetalles_.push_back(std::make_unique<Banda>(*this, TipoBanda::Subdetalle, alto));
  return subdetalles_.back().get();
}

Banda* Informe::BandaDe(TipoBanda tipo) const {
  for (const auto& banda : bandas_)
    if (banda->Tipo() == tipo) return banda.get();
  return nullptr;
}

double Informe::AnchoPagina() const { return MmAPixeles(AnchoPapelMm(Pagina)); }
double Informe::AltoPagina() const { return MmAPixeles(AltoPapelMm(Pagina)); }
double Informe::AnchoUtil() const {
  return AnchoPagina() - MmAPixeles(Pagina.margenIzquierdo) - MmAPixeles(Pagina.margenDerecho);
}
// At least 1, which also keeps AnchoColumna from dividing by zero.
int Informe::Columnas() const { return std::max(1, Pagina.columnas); }
double Informe::AnchoColumna() const {
  int columnas = Columnas();
  // Two columns have one gap: from 190 mm of usable width, a 5 mm gap leaves 185, so 92.5 mm each.
  return (AnchoUtil() - MmAPixeles(Pagina.espacioColumnas) * (columnas - 1)) / columnas;
}

void Informe::NuevaPagina() {
  if (maquetador_) maquetador_->PedirPagina();
}
void Informe::NuevaColumna() {
  if (maquetador_) maquetador_->PedirColumna();
}
int Informe::NumeroPagina() const { return maquetador_ ? maquetador_->Pagina() : 0; }
// Keeps the count of the last run after it ends; the next Maquetar sets it back to 0.
int Informe::NumeroDetalle() const { return numeroDetalle_; }

std::vector<PaginaInforme> Informe::Maquetar() {
  numeroDetalle_ = 0;
  QDateTime ahora = QDateTime::currentDateTime();
  fechaRun_ = ahora.toString(QStringLiteral("dd/MM/yyyy")).toStdString();
  horaRun_ = ahora.toString(QStringLiteral("HH:mm:ss")).toStdString();
  bool imprimir = true;
  // Called before the layout object exists, so it can still change bands and page setup, but break
  // requests made in it do nothing.
  if (AntesDeImprimir) AntesDeImprimir(imprimir);
  if (!imprimir) return {};
  Maquetador maquetador(*this);
  maquetador_ = &maquetador;
  // Clears the link on the way out even if a callback throws, so the report is never left pointing
  // at a destroyed object. One run at a time: a nested Maquetar would take over the link and leave
  // it null for the outer run.
  struct Fin {
    Informe* informe;
    ~Fin() { informe->maquetador_ = nullptr; }
  } fin{this};
  return maquetador.Ejecutar();
}

// The namespace is needed because the member of the same name hides the free function.
bool Informe::EscribirPdf(const std::string& ruta) { return informe::EscribirPdf(Maquetar(), ruta); }

}  // namespace plataforma::informe
