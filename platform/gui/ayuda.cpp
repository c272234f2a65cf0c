#include "platform/gui/ayuda.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QStandardPaths>

#include <filesystem>

#include "platform/dialogos.h"
#include "platform/gui/colocacion_ventana.h"
#include "platform/modulos.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace plataforma {

namespace {

const char* const kPropiedad = "HelpContext";

std::string archivoAplicacion;
QPointer<TFormAyuda> ventana;

// F1 anywhere in the program opens the help context of the focused widget.
class TTeclaAyuda : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(evento)->key() != Qt::Key_F1 ||
        static_cast<QKeyEvent*>(evento)->modifiers() != Qt::NoModifier)
      return false;
    // The key reaches the focused widget (then its parents, when it leaves it alone).
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w || archivoAplicacion.empty()) return false;
    if (ventana && (w == ventana || ventana->isAncestorOf(w))) {
      AbrirPaginaAyuda(archivoAplicacion, kPaginaUsoAyuda);  // F1 in the help itself
      return true;
    }
    // Where nothing has a context, the program's contents page.
    AbrirAyuda(archivoAplicacion, ContextoAyuda(w));
    return true;
  }
};

// The compiled help of a help file: in the help file's folder (the program's start
// folder), else beside the running program, where the build also puts it. When neither
// has it, the first is the one named.
std::filesystem::path RutaCompilada(const std::string& archivo) {
  const std::filesystem::path propia = RutaLocal(archivo).parent_path() / "ayuda" / "tempox.qch";
  std::error_code e;
  if (std::filesystem::is_regular_file(propia, e) || !qApp) return propia;
  const std::filesystem::path programa =
      std::filesystem::path(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()) / "ayuda" /
      "tempox.qch";
  return std::filesystem::is_regular_file(programa, e) ? programa : propia;
}

// The help folder of a help file: its name without the extension.
QString Carpeta(const std::string& archivo) {
  return QFile::decodeName(RutaLocal(archivo).stem().string().c_str());
}

// The collection and the search index live in the user's cache, one folder per installed
// help, since Qt Help writes to them and the start folder may be read-only.
QString CarpetaCache(const QString& qch) {
  const QByteArray huella = QCryptographicHash::hash(qch.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/tempox/ayuda-") +
         QString::fromLatin1(huella);
}

// The help window for a help file, opened and ready; null after saying why there is none.
TFormAyuda* Preparar(const std::string& archivo) {
  const std::filesystem::path ruta = RutaCompilada(archivo);
  std::error_code e;
  if (!std::filesystem::is_regular_file(ruta, e)) {
    MostrarMensaje("No se encuentra la ayuda del programa: el archivo " + RutaPrograma(ruta) + " no está instalado.",
                   "Ayuda", Icono::Informacion);
    return nullptr;
  }
  const QString qch = QFileInfo(QFile::decodeName(ruta.string().c_str())).absoluteFilePath();
  if (ventana && ventana->property("qch").toString() != qch) delete ventana;
  if (!ventana) {
    std::string error;
    auto crear = reinterpret_cast<TCrearVentanaAyuda>(FuncionDeModulo(kModuloAyuda, kCrearVentanaAyuda, error));
    if (!crear) {
      MostrarMensaje("No se puede abrir la ayuda del programa: falta su visor (" + Cp1252DeUtf8(error) + ").", "Ayuda",
                     Icono::Error);
      return nullptr;
    }
    ventana = crear(qch, CarpetaCache(qch));
    ventana->setProperty("qch", qch);
  }
  if (!ventana->Preparada()) {
    MostrarMensaje("No se puede abrir la ayuda del programa (" + RutaPrograma(ruta) + "): " + ACp1252(ventana->Error()),
                   "Ayuda", Icono::Error);
    delete ventana;
    return nullptr;
  }
  // A modal dialog blocks every other window: the help opened from one is its child window,
  // so that it can be read and used while the dialog waits, and one of its dialogs, which
  // a window manager keeps above it as it keeps the dialog above its own window.
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == ventana) modal = nullptr;
  if (ventana->parentWidget() != modal) {
    // The new parent hides it; it opens again with its frame where it was.
    const QSize tam = ventana->size();
    RecordarEsquina(ventana);
    ventana->setParent(modal, modal ? Qt::Dialog : Qt::Window);
    ventana->resize(tam);
  }
  return ventana;
}

void Mostrar(TFormAyuda* v, const QString& pagina) {
  v->MostrarPagina(pagina);
  // Framed on the screen, clear of a window kept on top.
  MostrarEnArea(v);
  v->raise();
  v->activateWindow();
}

}  // namespace

void FijarArchivoAyuda(const std::string& archivo) {
  archivoAplicacion = archivo;
  static TTeclaAyuda* tecla = nullptr;
  if (!tecla && qApp) {
    tecla = new TTeclaAyuda(qApp);
    qApp->installEventFilter(tecla);
  }
}

const std::string& ArchivoAyudaAplicacion() { return archivoAplicacion; }

void AbrirAyuda(const std::string& archivo, int contexto) {
  TFormAyuda* v = Preparar(archivo);
  if (!v) return;
  const QString carpeta = Carpeta(archivo);
  QString pagina = v->PaginaDeContexto(carpeta, contexto);
  if (pagina.isEmpty()) pagina = v->PaginaDeContexto(carpeta, 0);
  if (pagina.isEmpty()) pagina = carpeta + QStringLiteral("/indice.html");
  Mostrar(v, pagina);
}

void AbrirPaginaAyuda(const std::string& archivo, const std::string& pagina) {
  if (TFormAyuda* v = Preparar(archivo)) Mostrar(v, DeCp1252(pagina));
}

void FijarContextoAyuda(QWidget* w, int contexto) { w->setProperty(kPropiedad, contexto); }

int ContextoAyuda(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    const int c = w->property(kPropiedad).toInt();
    if (c != 0) return c;
  }
  return 0;
}

void BotonAyuda(QAbstractButton* boton) {
  QObject::connect(boton, &QAbstractButton::clicked, boton, [boton] {
    AbrirAyuda(archivoAplicacion, ContextoAyuda(boton));
  });
}

TFormAyuda* VentanaAyuda() { return ventana; }

}  // namespace plataforma
