/*
 * Turns the programs' dialog requests into modal Qt dialogs and hands the answers back in the
 * programs' own terms. Texts go from CP1252 to QString and back, and paths pass through RutaLocal
 * on the way in and DeRutaQt on the way out. The bool requests write to their arguments only after
 * the user accepts, so a cancelled dialog leaves the caller's values alone. Each dialog asks
 * Padre() for its parent as it opens. Printing and page setup work on one shared QPrinter.
 */
#include "platform/gui/dialogos_qt.h"

#include "platform/rutas.h"
#include "platform/texto.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace plataforma {

namespace {

// An empty path gives a null QString, which leaves the choice of the starting folder to Qt.
QString Carpeta(const std::string& ruta) {
  return ruta.empty() ? QString() : QString::fromStdString(RutaLocal(ruta).string());
}

// The type column of the file dialogs: "Archivo DAT" for a file, as the system names a file
// of a type it does not know (every file of the programs is one), and "Carpeta" for a folder,
// in the language of the dialog's own texts.
class TiposArchivo : public QFileIconProvider {
 public:
  // Folders are tested first, so that one with a dot in its name is not shown as a file type. The
  // source texts and the "QFileDialog" context must match Qt's own exactly, or no translation is
  // found. "anonimo.dat" gives "DAT File" before translation.
  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return QCoreApplication::translate("QFileDialog", "Folder");
    if (info.suffix().isEmpty()) return QCoreApplication::translate("QFileDialog", "File");
    return QCoreApplication::translate("QFileDialog", "%1 File").arg(info.suffix().toUpper());
  }
};

// The size, type and date columns as wide as what they show, the name taking the rest.
void AjustarColumnas(QFileDialog& dialogo) {
  // QFileDialog gives no access to its views, so the headers are searched for among its children;
  // with none found nothing happens. Vertical headers and those with fewer than four columns are
  // passed over.
  for (QHeaderView* cabecera : dialogo.findChildren<QHeaderView*>()) {
    if (cabecera->orientation() != Qt::Horizontal || cabecera->count() < 4) continue;
    // A stretched last section would ignore ResizeToContents and take space meant for the name.
    cabecera->setStretchLastSection(false);
    cabecera->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int columna = 1; columna < cabecera->count(); ++columna)
      cabecera->setSectionResizeMode(columna, QHeaderView::ResizeToContents);
  }
}

std::string DeRutaQt(const QString& ruta) {
  return RutaPrograma(std::filesystem::path(ruta.toStdString()));
}

}  // namespace

QStringList FiltrosQt(const std::string& filtro) {
  QStringList filtros;
  QStringList partes = DeCp1252(filtro).split(u'|');
  for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
    QString descripcion = partes[i].trimmed();
    // The pattern list in the description is written again from the patterns.
    if (descripcion.endsWith(u')')) {
      qsizetype abre = descripcion.lastIndexOf(u'(');
      if (abre >= 0) descripcion = descripcion.left(abre).trimmed();
    }
    QStringList patrones;
    // In Qt "*.*" matches only names with a dot, so it becomes "*" to take in files without an
    // extension.
    for (const QString& p : partes[i + 1].split(u';', Qt::SkipEmptyParts))
      patrones << (p.trimmed() == u"*.*" ? QStringLiteral("*") : p.trimmed());
    filtros << descripcion + QStringLiteral(" (") + patrones.join(u' ') + u')';
  }
  return filtros;
}

DialogosQt::DialogosQt(QWidget* padre) : padre_(padre) {}

// Worked out again on each call, since the window in front changes. padre_ turns null by itself
// when its window is destroyed, and the dialog then opens without a parent.
QWidget* DialogosQt::Padre() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* activa = QApplication::activeWindow()) return activa;
  return padre_;
}
// Defined here because the unique_ptr needs the full QPrinter type to delete it, and the header
// only declares it.
DialogosQt::~DialogosQt() = default;

// Made on first use and not in the constructor: a QPrinter needs the application object to exist.
QPrinter& DialogosQt::Impresora() {
  if (!impresora_) impresora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *impresora_;
}

int DialogosQt::Mensaje(const std::string& texto, const std::string& titulo, Icono icono,
                        Botones botones) {
  QMessageBox::Icon iconoQt = QMessageBox::NoIcon;
  switch (icono) {
    case Icono::Ninguno: break;
    case Icono::Error: iconoQt = QMessageBox::Critical; break;
    case Icono::Aviso: iconoQt = QMessageBox::Warning; break;
    case Icono::Pregunta: iconoQt = QMessageBox::Question; break;
    case Icono::Informacion: iconoQt = QMessageBox::Information; break;
  }
  QMessageBox::StandardButtons botonesQt = QMessageBox::Ok;
  switch (botones) {
    case Botones::OK: break;
    case Botones::OKCancelar: botonesQt = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Botones::SiNo: botonesQt = QMessageBox::Yes | QMessageBox::No; break;
    case Botones::SiNoCancelar:
      botonesQt = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      break;
  }
  QMessageBox caja(iconoQt, DeCp1252(titulo), DeCp1252(texto), botonesQt, Padre());
  // The box is as wide as its title needs in the title bar, beside the frame's own buttons,
  // where a short text would leave it narrower (the box sizes itself by its text alone).
  if (auto* rejilla = qobject_cast<QGridLayout*>(caja.layout())) {
    const int ancho = caja.fontMetrics().horizontalAdvance(caja.windowTitle()) + kMargenTitulo;
    // The spacer sits in a new row across every column and has no height, so it only sets a least
    // width: a title of 200 pixels asks for 200 + 140 = 340. The layout owns it.
    rejilla->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), rejilla->rowCount(), 0,
                     1, rejilla->columnCount());
  }
  caja.exec();
  switch (caja.standardButton(caja.clickedButton())) {
    case QMessageBox::Ok: return RespuestaOK;
    case QMessageBox::Yes: return RespuestaSi;
    case QMessageBox::No: return RespuestaNo;
    // Cancel lands here, and so does a box closed with no button clicked; a box with only OK can
    // answer nothing but RespuestaOK.
    default: return botones == Botones::OK ? RespuestaOK : RespuestaCancelar;
  }
}

bool DialogosQt::DialogoArchivo(const PeticionArchivo& peticion, bool guardar, std::string& ruta) {
  TiposArchivo tipos;  // outlives the dialog, which reads it to the end
  QFileDialog dialogo(Padre(), DeCp1252(peticion.titulo), Carpeta(peticion.carpetaInicial));
  dialogo.setIconProvider(&tipos);
  AjustarColumnas(dialogo);
  dialogo.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving must accept a name that does not exist yet, whatever debeExistir says.
  dialogo.setFileMode(guardar || !peticion.debeExistir ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
  if (guardar && !peticion.preguntarSobrescribir)
    dialogo.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filtros = FiltrosQt(peticion.filtro);
  if (!filtros.isEmpty()) {
    dialogo.setNameFilters(filtros);
    // indiceFiltro counts from 1: 2 selects filtros[1]. Outside the list, Qt's first filter stays
    // selected.
    if (peticion.indiceFiltro >= 1 && peticion.indiceFiltro <= filtros.size())
      dialogo.selectNameFilter(filtros[peticion.indiceFiltro - 1]);
  }
  // Added only to a typed name without an extension: with "dat", "anonimo" comes back as
  // "anonimo.dat".
  if (!peticion.extensionDefecto.empty()) dialogo.setDefaultSuffix(DeCp1252(peticion.extensionDefecto));
  // The name proposed may be a whole program path ("...\\inicio\\anonimo.dat"): the dialog
  // opens in its folder with its name.
  if (!peticion.nombreInicial.empty())
    dialogo.selectFile(QString::fromStdString(RutaLocal(peticion.nombreInicial).string()));
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return false;
  ruta = DeRutaQt(dialogo.selectedFiles().first());
  return true;
}

bool DialogosQt::AbrirArchivo(const PeticionArchivo& peticion, std::string& ruta) {
  return DialogoArchivo(peticion, false, ruta);
}

bool DialogosQt::GuardarArchivo(const PeticionArchivo& peticion, std::string& ruta) {
  return DialogoArchivo(peticion, true, ruta);
}

bool DialogosQt::ElegirCarpeta(const std::string& titulo, std::string& carpeta) {
  QString elegida = QFileDialog::getExistingDirectory(Padre(), DeCp1252(titulo), Carpeta(carpeta));
  if (elegida.isEmpty()) return false;
  carpeta = DeRutaQt(elegida);
  return true;
}

bool DialogosQt::PedirTexto(const std::string& titulo, const std::string& etiqueta,
                            std::string& valor) {
  bool aceptado = false;
  QString texto = QInputDialog::getText(Padre(), DeCp1252(titulo), DeCp1252(etiqueta),
                                        QLineEdit::Normal, DeCp1252(valor), &aceptado);
  // The flag, not the text, tells a cancel apart from an empty text that was accepted.
  if (!aceptado) return false;
  valor = ACp1252(texto);
  return true;
}

bool DialogosQt::ElegirFuente(Fuente& fuente) {
  QFont inicial(DeCp1252(fuente.nombre), fuente.tamano);
  inicial.setBold(fuente.negrita);
  inicial.setItalic(fuente.cursiva);
  inicial.setUnderline(fuente.subrayado);
  inicial.setStrikeOut(fuente.tachado);
  bool aceptado = false;
  QFont elegida = QFontDialog::getFont(&aceptado, inicial, Padre());
  if (!aceptado) return false;
  fuente.nombre = ACp1252(elegida.family());
  // pointSize() is -1 for a font sized in pixels; the earlier size is then kept.
  if (elegida.pointSize() > 0) fuente.tamano = elegida.pointSize();
  fuente.negrita = elegida.bold();
  fuente.cursiva = elegida.italic();
  fuente.subrayado = elegida.underline();
  fuente.tachado = elegida.strikeOut();
  return true;  // the colour stays: Qt's font dialog has none
}

bool DialogosQt::ElegirColor(std::uint32_t& color) {
  // Red is in the low byte: 0xFF8000 is red 0, green 0x80, blue 0xFF. The top byte is not read,
  // and comes back as zero.
  QColor inicial(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  QColor elegido = QColorDialog::getColor(inicial, Padre());
  if (!elegido.isValid()) return false;
  color = static_cast<std::uint32_t>(elegido.red()) |
          static_cast<std::uint32_t>(elegido.green()) << 8 |
          static_cast<std::uint32_t>(elegido.blue()) << 16;
  return true;
}

bool DialogosQt::Imprimir(PeticionImpresion& peticion) {
  QPrinter& impresora = Impresora();
  // Set on every call, because the shared printer still holds the copies of the last print.
  impresora.setCopyCount(peticion.copias > 0 ? peticion.copias : 1);
  QPrintDialog dialogo(&impresora, Padre());
  dialogo.setMinMax(1, 9999);
  if (peticion.desde > 0 && peticion.hasta >= peticion.desde) {
    dialogo.setPrintRange(QAbstractPrintDialog::PageRange);
    dialogo.setFromTo(peticion.desde, peticion.hasta);
  }
  if (dialogo.exec() != QDialog::Accepted) return false;
  peticion.copias = impresora.copyCount();
  bool rango = dialogo.printRange() == QAbstractPrintDialog::PageRange;
  // Zero in both fields means that no page range was chosen; pages 3 to 5 come back as 3 and 5.
  peticion.desde = rango ? impresora.fromPage() : 0;
  peticion.hasta = rango ? impresora.toPage() : 0;
  peticion.impresora = ACp1252(impresora.printerName());
  return true;
}

bool DialogosQt::ConfigurarImpresora() {
  QPageSetupDialog dialogo(&Impresora(), Padre());
  // The dialog changes the shared printer itself, so the next Imprimir starts from the new setup.
  return dialogo.exec() == QDialog::Accepted;
}

// The static object outlives every window, so the pointer installed stays good. Calling again only
// changes the parent; without an argument it is cleared.
DialogosQt& EstablecerDialogosQt(QWidget* padre) {
  static DialogosQt servicio;
  servicio.EstablecerPadre(padre);
  EstablecerDialogos(&servicio);
  return servicio;
}

}  // namespace plataforma
