// The preview window and the report's modal preview.
#include "platform/informe/gui/vista_previa.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/estado.h"
#include "platform/gui/componentes.h"
#include "platform/gui/dialogos_qt.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace plataforma::informe {

namespace {

// Shows laid-out pages in a modal window and sends those same pages to a printer or a file, so
// nothing done in the window runs the report again. Navigation and zoom change the current page or
// the scale and then redraw through Mostrar, which keeps label, buttons and image in step. Both
// exports build a file request and meet in Escribir, which gets the name, settles the format and
// confirms replacements before writing. The report's own entry point lays it out first and then
// opens the window.
QToolButton* Boton(QWidget* padre, const char* nombre, const char* texto, const char* ayuda) {
  QToolButton* boton = Nombrado(new QToolButton(padre), nombre);
  boton->setText(DeCp1252(texto));
  boton->setToolTip(DeCp1252(ayuda));
  return boton;
}

// The size test must come first: with a text shorter than the ending the subtraction would wrap
// round and substr would throw. For "a.pdf" and ".pdf", 5 - 4 starts the comparison at index 1.
bool TerminaEn(const std::string& texto, std::string_view final) {
  return texto.size() >= final.size() &&
         IgualesSinCaso(std::string_view(texto).substr(texto.size() - final.size()), final);
}

// One function shared by all preview windows, returned by reference so that the setter can replace
// it. Being a local static, it is built on first use, whatever the start-up order of other files.
std::function<std::string()>& CarpetaExportacion() {
  static std::function<std::string()> carpeta;
  return carpeta;
}

}  // namespace

void FijarCarpetaExportacion(std::function<std::string()> carpeta) { CarpetaExportacion() = std::move(carpeta); }

// The pages are moved in, but their pieces still point at the report's bands and elements, so the
// report has to outlive the window for those pointers to stay valid.
VentanaVistaPrevia::VentanaVistaPrevia(std::vector<PaginaInforme> paginas, const std::string& titulo,
                                       QWidget* padre)
    : QDialog(padre), paginas_(std::move(paginas)), titulo_(titulo) {
  setObjectName(QStringLiteral("VistaPrevia"));
  setWindowTitle(DeCp1252(titulo));
  resize(900, 700);

  auto* barra = new QHBoxLayout;
  QToolButton* primera = Boton(this, "BPrimera", "|<", "Primera página");
  QToolButton* anterior = Boton(this, "BAnterior", "<", "Página anterior");
  QToolButton* siguiente = Boton(this, "BSiguiente", ">", "Página siguiente");
  QToolButton* ultima = Boton(this, "BUltima", ">|", "Última página");
  rotulo_ = Nombrado(new QLabel(this), "LPagina");
  QToolButton* completa = Boton(this, "BPaginaCompleta", "Página", "Página completa");
  QToolButton* ancho = Boton(this, "BAnchoPagina", "Ancho", "Ancho de página");
  QToolButton* ampliar = Boton(this, "BAmpliar", "+", "Ampliar");
  QToolButton* reducir = Boton(this, "BReducir", "-", "Reducir");
  QToolButton* imprimir = Boton(this, "BImprimir", "Imprimir", "Imprimir el informe");
  QToolButton* configurar = Boton(this, "BConfigurar", "Configurar", "Configurar la impresora");
  QToolButton* exportar = Boton(this, "BExportar", "Exportar", "Guardar el informe en un archivo");
  // The button asks for any file; its menu for one format.
  auto* formatos = Nombrado(new QMenu(exportar), "MenuExportar");
  for (const DatosFormato& d : FormatosExportacion()) {
    // A copy for the lambda, which runs long after the loop variable is gone.
    const Formato formato = d.formato;
    QAction* accion = formatos->addAction(DeCp1252(std::string(d.nombre) + " (*." + d.extension + ")"));
    connect(accion, &QAction::triggered, this, [this, formato] { Exportar(formato); });
  }
  exportar->setMenu(formatos);
  // Splits the button: the arrow opens the menu while a click on the rest still emits clicked,
  // which leads to the export with all formats.
  exportar->setPopupMode(QToolButton::MenuButtonPopup);
  QToolButton* cerrar = Boton(this, "BCerrar", "Cerrar", "Cerrar la vista previa");
  for (QWidget* w : std::initializer_list<QWidget*>{primera, anterior, siguiente, ultima, rotulo_, completa,
                                                     ancho, ampliar, reducir, configurar, imprimir, exportar})
    barra->addWidget(w);
  barra->addStretch();
  barra->addWidget(cerrar);
  // Mostrar relies on this order: positions 0 and 1 go back, 2 and 3 go forward.
  botonesPagina_ = {primera, anterior, siguiente, ultima};

  hoja_ = Nombrado(new QScrollArea(this), "Hoja");
  hoja_->setAlignment(Qt::AlignCenter);
  hoja_->setBackgroundRole(QPalette::Dark);
  // Has no parent here because setWidget hands it to the scroll area, which then owns it.
  imagen_ = Nombrado(new QLabel, "ImagenHoja");
  hoja_->setWidget(imagen_);

  auto* columna = new QVBoxLayout(this);
  columna->addLayout(barra);
  columna->addWidget(hoja_, 1);

  connect(primera, &QToolButton::clicked, this, [this] { Primera(); });
  connect(anterior, &QToolButton::clicked, this, [this] { Anterior(); });
  connect(siguiente, &QToolButton::clicked, this, [this] { Siguiente(); });
  connect(ultima, &QToolButton::clicked, this, [this] { Ultima(); });
  connect(completa, &QToolButton::clicked, this, [this] { PaginaCompleta(); });
  connect(ancho, &QToolButton::clicked, this, [this] { AnchoPagina(); });
  connect(ampliar, &QToolButton::clicked, this, [this] { Ampliar(); });
  connect(reducir, &QToolButton::clicked, this, [this] { Reducir(); });
  connect(configurar, &QToolButton::clicked, this, [this] { ConfigurarImpresora(); });
  connect(imprimir, &QToolButton::clicked, this, [this] { Imprimir(); });
  // The empty argument list picks the overload that offers all formats; the lambda also drops the
  // checked flag that clicked carries.
  connect(exportar, &QToolButton::clicked, this, [this] { Exportar(); });
  connect(cerrar, &QToolButton::clicked, this, &QDialog::accept);

  imprimir->setEnabled(!paginas_.empty());
  exportar->setEnabled(!paginas_.empty());
  // Must be set before the first Mostrar. Without pages it is 0, so the label counts 0 of 0 and
  // the four page buttons stay off.
  actual_ = paginas_.empty() ? 0 : 1;
  Mostrar();
}

VentanaVistaPrevia::~VentanaVistaPrevia() = default;

// The empty case leaves first because clamp needs an upper limit no lower than 1. On page 1,
// Anterior asks for 0 and stays on 1.
void VentanaVistaPrevia::IrAPagina(int numero) {
  if (paginas_.empty()) return;
  actual_ = std::clamp(numero, 1, NumPaginas());
  Mostrar();
}

// Steps are not undone exactly at the limits: from 3.5, Ampliar asks for 4.375 and gets 4, and
// Reducir then gives 3.2.
void VentanaVistaPrevia::EstablecerZoom(double zoom) {
  zoom_ = std::clamp(zoom, 0.1, 4.0);
  Mostrar();
}

void VentanaVistaPrevia::PaginaCompleta() {
  if (paginas_.empty()) return;
  const PaginaInforme& pagina = paginas_[actual_ - 1];
  QSize vista = hoja_->viewport()->size();
  // The smaller ratio wins, so both sides fit. An upright A4 page is about 794 by 1123 pixels; in
  // a view of 880 by 600 the ratios are 1.10 and 0.53, and the zoom becomes 0.53.
  EstablecerZoom(std::min((vista.width() - 8) / pagina.ancho, (vista.height() - 8) / pagina.alto));
}

void VentanaVistaPrevia::AnchoPagina() {
  if (paginas_.empty()) return;
  // Room for the vertical bar is set aside beforehand: a page fitted to the width is often taller
  // than the view, and the bar appearing would then cover part of that width and bring up the
  // horizontal one.
  int barra = hoja_->verticalScrollBar()->sizeHint().width();
  EstablecerZoom((hoja_->viewport()->width() - barra - 8) / paginas_[actual_ - 1].ancho);
}

void VentanaVistaPrevia::Mostrar() {
  char texto[64];
  std::snprintf(texto, sizeof texto, "Página %d de %d", actual_, NumPaginas());
  rotulo_->setText(DeCp1252(texto));
  botonesPagina_[0]->setEnabled(actual_ > 1);
  botonesPagina_[1]->setEnabled(actual_ > 1);
  botonesPagina_[2]->setEnabled(actual_ < NumPaginas());
  botonesPagina_[3]->setEnabled(actual_ < NumPaginas());
  if (paginas_.empty()) {
    // Clears the image and its size, so no earlier sheet or scroll range remains.
    imagen_->setPixmap(QPixmap());
    imagen_->resize(0, 0);
    return;
  }
  imagen_->setPixmap(QPixmap::fromImage(ImagenPagina(paginas_[actual_ - 1], zoom_)));
  // The scroll area leaves its widget's size alone by default, so the label has to take the new
  // image's size itself; otherwise the scroll range would stay that of the previous zoom or page.
  imagen_->adjustSize();
}

bool VentanaVistaPrevia::Imprimir() {
  if (paginas_.empty()) return false;
  PeticionImpresion peticion;
  if (!Dialogos().Imprimir(peticion)) return false;
  // The Qt service keeps its printer, and with it the user's printer setup.
  QPrinter propia(QPrinter::HighResolution);
  QPrinter* impresora = &propia;
  // Borrowed from the service, not owned. Any other service just fills in the request, whose
  // values are then carried over to the local printer.
  if (auto* qt = dynamic_cast<DialogosQt*>(&Dialogos())) {
    impresora = &qt->Impresora();
  } else {
    // An empty name leaves the default printer, and fewer than one copy counts as one.
    if (!peticion.impresora.empty()) propia.setPrinterName(DeCp1252(peticion.impresora));
    propia.setCopyCount(std::max(1, peticion.copias));
  }
  bool hecho;
  {
    // The block ends this object's life before the message below, which waits for the user.
    Ocupado ocupado;
    hecho = ImprimirPaginas(paginas_, *impresora, peticion.desde, peticion.hasta);
  }
  if (!hecho) MostrarMensaje("No se ha podido imprimir el informe.", "Atención", Icono::Error);
  return hecho;
}

bool VentanaVistaPrevia::ConfigurarImpresora() { return Dialogos().ConfigurarImpresora(); }

// The format is fixed by the caller: a name typed with another extension is still written in this
// format. Escribir gets the address of the parameter, which lives until the call returns.
bool VentanaVistaPrevia::Exportar(Formato formato) {
  const DatosFormato& d = DatosDe(formato);
  PeticionArchivo peticion;
  peticion.filtro = std::string(d.nombre) + " (*." + d.extension + ")|*." + d.extension;
  peticion.extensionDefecto = d.extension;
  return Escribir(peticion, &formato);
}

bool VentanaVistaPrevia::Exportar() {
  PeticionArchivo peticion;
  for (const DatosFormato& d : FormatosExportacion()) {
    // Each format adds a label and a pattern parted by a bar, so a further bar is needed between
    // formats but not before the first.
    if (!peticion.filtro.empty()) peticion.filtro += "|";
    peticion.filtro += std::string(d.nombre) + " (*." + d.extension + ")|*." + d.extension;
  }
  peticion.extensionDefecto = "pdf";
  return Escribir(peticion, nullptr);
}

bool VentanaVistaPrevia::Escribir(const PeticionArchivo& base, const Formato* elegido) {
  if (paginas_.empty()) return false;
  PeticionArchivo peticion = base;
  peticion.titulo = "Exportar el informe";
  // The first parentheses fetch the stored function and the second run it. An unset function tests
  // false; calling it would throw.
  if (CarpetaExportacion()) peticion.carpetaInicial = CarpetaExportacion()();
  // The export itself asks about every file it would replace: with several pages those
  // are not the name chosen.
  peticion.preguntarSobrescribir = false;
  std::string ruta;
  if (!Dialogos().GuardarArchivo(peticion, ruta)) return false;
  Formato formato = Formato::Pdf;
  if (elegido) {
    formato = *elegido;
  } else {
    // The first format of the extension: ".htm" is HTML.
    for (const DatosFormato& d : FormatosExportacion()) {
      // The dot belongs to the comparison, so a file called "informepdf" is not taken for one with
      // the extension pdf.
      if (TerminaEn(ruta, std::string(".") + d.extension)) {
        formato = d.formato;
        break;
      }
    }
  }
  // All target files are checked before the first is written, so one refusal leaves every one of
  // them as it was.
  std::vector<std::string> existentes;
  for (const std::string& archivo : ArchivosDeExportacion(paginas_, ruta, formato))
    if (std::filesystem::exists(RutaLocal(archivo))) existentes.push_back(archivo);
  if (!existentes.empty()) {
    std::string pregunta;
    if (existentes.size() == 1) {
      pregunta = "El archivo " + RutaMostrada(existentes.front()) + " ya existe. ¿Desea reemplazarlo?";
    } else {
      pregunta = "Estos archivos ya existen:\n";
      for (const std::string& archivo : existentes) pregunta += RutaMostrada(archivo) + "\n";
      pregunta += "¿Desea reemplazarlos?";
    }
    // Anything but a yes counts as a cancel and returns false without a further message.
    if (MostrarMensaje(pregunta, "Exportar el informe", Icono::Pregunta, Botones::SiNo) != RespuestaSi) return false;
  }
  bool hecho;
  {
    Ocupado ocupado;
    // The namespace is needed: inside the class, the members named Exportar hide the free
    // function.
    hecho = informe::Exportar(paginas_, ruta, formato, titulo_);
  }
  if (!hecho) {
    std::string mensaje = "No se ha podido escribir el archivo " + RutaMostrada(ruta) + ".";
    MostrarMensaje(mensaje, "Atención", Icono::Error);
  }
  return hecho;
}

// A run without pages still opens the window, with printing and exporting disabled. The result is
// 1 from the Cerrar button and 0 when the dialog is dismissed with Escape or the title bar.
int Informe::VistaPrevia(QWidget* padre) {
  std::vector<PaginaInforme> paginas;
  {
    Ocupado ocupado;
    paginas = Maquetar();
  }
  VentanaVistaPrevia ventana(std::move(paginas), Titulo, padre);
  if (VistaMaximizada) ventana.setWindowState(ventana.windowState() | Qt::WindowMaximized);
  int resultado = ventana.exec();
  // Runs once the dialog has closed, though the window object and its pages exist until this
  // method returns.
  if (DespuesDeVistaPrevia) DespuesDeVistaPrevia();
  return resultado;
}

}  // namespace plataforma::informe
