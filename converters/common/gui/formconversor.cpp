#include "converters/common/gui/formconversor.h"

#include <QApplication>
#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <QCloseEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

#include "shared/provisional_intercambio.h"

#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/estado.h"
#include "platform/gui/componentes.h"
#include "platform/gui/dialogos_qt.h"
#include "platform/gui/estado_qt.h"
#include "platform/rutas.h"
#include "platform/gui/traduccion_qt.h"
#include "platform/texto.h"

using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

namespace {

QFrame* Panel(QWidget* padre, const char* nombre, int x, int y, int ancho, int alto) {
  auto* panel = Nombrado(new QFrame(padre), nombre);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setGeometry(x, y, ancho, alto);
  return panel;
}

QLabel* Direccion(QWidget* panel, const char* nombre, const std::string& texto) {
  auto* label = Componente<QLabel>(panel, nombre, texto.c_str());
  QFont fuente(QStringLiteral("Arial"));
  fuente.setPixelSize(16);
  fuente.setBold(true);
  label->setFont(fuente);
  label->setWordWrap(true);
  label->setGeometry(16, 16, panel->width() - 32, 96);
  return label;
}

// The caller's top-level window for a handle inside it: the ancestor that the window
// manager manages (it carries WM_STATE), or without a window manager the one right below
// the root.
xcb_window_t VentanaSuperior(xcb_connection_t* conexion, xcb_window_t ventana) {
  xcb_intern_atom_reply_t* atomo =
      xcb_intern_atom_reply(conexion, xcb_intern_atom(conexion, 1, 8, "WM_STATE"), nullptr);
  const xcb_atom_t estado = atomo ? atomo->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(atomo);
  for (int nivel = 0; nivel < 32; ++nivel) {  // a window tree is never deeper than this here
    if (estado != XCB_ATOM_NONE) {
      xcb_get_property_reply_t* p = xcb_get_property_reply(
          conexion, xcb_get_property(conexion, 0, ventana, estado, XCB_ATOM_ANY, 0, 0), nullptr);
      const bool gestionada = p && p->type != XCB_ATOM_NONE;
      std::free(p);
      if (gestionada) return ventana;
    }
    xcb_query_tree_reply_t* arbol = xcb_query_tree_reply(conexion, xcb_query_tree(conexion, ventana), nullptr);
    if (!arbol) return ventana;
    const xcb_window_t padre = arbol->parent, raiz = arbol->root;
    std::free(arbol);
    if (padre == raiz || padre == XCB_WINDOW_NONE) return ventana;
    ventana = padre;
  }
  return ventana;
}

xcb_connection_t* ConexionX() {
  if (QGuiApplication::platformName() != u"xcb") return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

}  // namespace

TFormConversor::TFormConversor(TDatosConversor datos, std::vector<std::string> parametros)
    : datos_(std::move(datos)), parametros_(std::move(parametros)) {
  setObjectName(QStringLiteral("MForm"));
  setWindowTitle(DeCp1252(datos_.caption));
  setFixedSize(632, 266);

  Draw3D1 = Panel(this, "Draw3D1", 0, 168, 633, 97);
  Label1 = Componente<QLabel>(Draw3D1, "Label1", datos_.label1.c_str());
  Label1->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
  Label1->move(8, 72);
  Label1->adjustSize();
  BClose = Componente<QPushButton>(Draw3D1, "BClose", "&Salir");
  BClose->setGeometry(256, 32, 89, 25);
  Button1 = Componente<QPushButton>(Draw3D1, "Button1", datos_.button1.c_str());
  Button1->setGeometry(48, 40, 75, 25);

  Draw3D2 = Panel(this, "Draw3D2", 0, 0, 315, 169);
  Label3 = Direccion(Draw3D2, "Label3", datos_.label3);
  BExportar = Componente<QPushButton>(Draw3D2, "BExportar", "OK");
  BExportar->setGeometry(96, 120, 89, 25);

  Draw3D3 = Panel(this, "Draw3D3", 316, 0, 317, 169);
  Label4 = Direccion(Draw3D3, "Label4", datos_.label4);
  BImportar = Componente<QPushButton>(Draw3D3, "BImportar", "OK");
  BImportar->setGeometry(96, 120, 89, 25);

  connect(BClose, &QPushButton::clicked, this, &QWidget::close);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  plataforma::FijarContextoAyuda(this, datos_.contextoAyuda);
  for (QPushButton* b : {BClose, Button1, BExportar, BImportar}) plataforma::FijarContextoAyuda(b, datos_.contextoAyuda);
  connect(BExportar, &QPushButton::clicked, this, [this] { BExportarClick(); });
  connect(BImportar, &QPushButton::clicked, this, [this] { BImportarClick(); });
  FormCreate();
}

void TFormConversor::FormCreate() {
  ResultadoTransformacion = 0;
  linea_ = LeerLineaOrdenes(parametros_);
  plataforma::FijarArchivoAyuda(linea_.carpetaPrograma + datos_.archivoAyuda);
  if (linea_.dosParametros) {
    if (!linea_.manejadorValido) {
      // As the class library's conversion error: shown, and the window stays stand-alone.
      Error(ErrorManejador(linea_.manejador));
    } else {
      ManejadorPadre = linea_.manejador;
      setWindowFlag(Qt::FramelessWindowHint, true);
      ModoIncrustado = 2;
      Incrustar(linea_.valorManejador);
    }
    if (!datos_.ejecutarAlMostrar) {
      if (linea_.palabra == "importar") Draw3D2->hide();
      if (linea_.palabra == "exportar") Draw3D3->hide();
    }
  }
  Acomodar();
}

void TFormConversor::Incrustar(std::uintptr_t manejador) {
  // Only X11 lets one program's window live inside another's; elsewhere (offscreen,
  // Wayland) the window shows on its own and the run goes on the same.
  xcb_connection_t* conexion = ConexionX();
  if (!conexion) return;
  // The caller's window must exist; its size is the size this window takes.
  const auto ventana = static_cast<xcb_window_t>(manejador);
  xcb_get_geometry_reply_t* geometria = xcb_get_geometry_reply(conexion, xcb_get_geometry(conexion, ventana), nullptr);
  if (!geometria) return;
  const QSize tamano(geometria->width, geometria->height);
  std::free(geometria);
  QWindow* padre = QWindow::fromWinId(static_cast<WId>(ventana));
  if (!padre) return;
  winId();  // this window's own native window, which becomes the child
  windowHandle()->setParent(padre);
  setFixedSize(tamano / devicePixelRatio());
  move(0, 0);
  llamador_ = VentanaSuperior(conexion, ventana);
  qApp->installEventFilter(this);
}

bool TFormConversor::eventFilter(QObject* objeto, QEvent* evento) {
  // Qt ties a dialog only to a top-level window of its own program: the dialogs of the
  // embedded window are tied to the caller's window instead, so that they stay above it.
  // The show event comes before the dialog is mapped, so it is mapped where it belongs; Qt
  // sets the dialog's owner when it maps it, so ours is set after that.
  auto* w = evento->type() == QEvent::Show ? qobject_cast<QWidget*>(objeto) : nullptr;
  if (w && w != this && w->isWindow()) {
    CentrarSobreVentana(w);
    QTimer::singleShot(0, w, [this, w] { AtarAlLlamador(w); });
  }
  return QWidget::eventFilter(objeto, evento);
}

void TFormConversor::CentrarSobreVentana(QWidget* dialogo) const {
  xcb_connection_t* conexion = ConexionX();
  if (!conexion || !internalWinId()) return;
  const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(conexion)).data->root;
  xcb_translate_coordinates_reply_t* origen = xcb_translate_coordinates_reply(
      conexion, xcb_translate_coordinates(conexion, static_cast<xcb_window_t>(internalWinId()), raiz, 0, 0),
      nullptr);
  if (!origen) return;
  const double escala = devicePixelRatio();
  const QPoint esquina(static_cast<int>(origen->dst_x / escala), static_cast<int>(origen->dst_y / escala));
  std::free(origen);
  const QSize tamano = dialogo->size();
  dialogo->move(std::max(0, esquina.x() + (width() - tamano.width()) / 2),
                std::max(0, esquina.y() + (height() - tamano.height()) / 2));
}

void TFormConversor::AtarAlLlamador(QWidget* dialogo) const {
  xcb_connection_t* conexion = ConexionX();
  if (!conexion || !llamador_) return;
  const auto dueno = static_cast<xcb_window_t>(llamador_);
  xcb_change_property(conexion, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(dialogo->winId()),
                      XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &dueno);
  xcb_flush(conexion);
}

void TFormConversor::Acomodar() {
  // The button band at the bottom, the two direction panels above it side by side; a panel
  // alone takes the whole width. At the design size this is the designed layout.
  const int ancho = width(), alto = height();
  const int banda = 97, arriba = alto - banda;
  Draw3D1->setGeometry(0, arriba - 1, ancho + 1, banda);
  const bool exportar = !Draw3D2->isHidden(), importar = !Draw3D3->isHidden();
  if (exportar && importar) {
    Draw3D2->setGeometry(0, 0, ancho / 2 - 1, arriba);
    Draw3D3->setGeometry(ancho / 2, 0, ancho - ancho / 2 + 1, arriba);
  } else {
    if (exportar) Draw3D2->setGeometry(0, 0, ancho, arriba);
    if (importar) Draw3D3->setGeometry(0, 0, ancho, arriba);
  }
  for (QLabel* l : {Label3, Label4}) l->setGeometry(16, 16, l->parentWidget()->width() - 32, 96);
}

void TFormConversor::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (mostrada_) return;
  mostrada_ = true;
  // The run starts as soon as the window is up, so the file dialog is the first thing seen.
  QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TFormConversor::FormShow() {
  if (!datos_.ejecutarAlMostrar || !linea_.dosParametros) return;
  if (linea_.palabra == "importar") BImportarClick();
  if (linea_.palabra == "exportar") BExportarClick();
}

void TFormConversor::closeEvent(QCloseEvent* evento) {
  FormClose();
  QWidget::closeEvent(evento);
}

void TFormConversor::FormClose() {
  if (ModoIncrustado != 2) return;
  // Tempox waits for this value: when it cannot be written, the user must know why.
  if (!EscribirTransformado(linea_.carpetaPrograma, ResultadoTransformacion))
    Error("No se ha podido escribir el resultado en " + plataforma::RutaMostrada(RutaTransformado(linea_.carpetaPrograma)) +
          ". Temporix seguirá esperando: pulse Cerrar en su asistente.");
}

void TFormConversor::Button1Click() { plataforma::AbrirAyuda(plataforma::ArchivoAyudaAplicacion(), 0); }

void TFormConversor::Aviso(const std::string& texto) const {
  plataforma::MostrarMensaje(texto, datos_.tituloAplicacion, plataforma::Icono::Informacion);
}

void TFormConversor::Advertencia(const std::string& texto) const {
  plataforma::MostrarMensaje(texto, datos_.tituloAplicacion, plataforma::Icono::Aviso);
}

void TFormConversor::Error(const std::string& texto) const {
  plataforma::MostrarMensaje(texto, datos_.tituloAplicacion, plataforma::Icono::Error);
}

void TFormConversor::EjecutarDireccion(const TDireccion& direccion) {
  plataforma::PeticionArchivo peticion;
  peticion.titulo = "Archivo XML";
  peticion.filtro = "*.xml|*.xml";
  peticion.extensionDefecto = "xml";
  peticion.carpetaInicial = datos_.carpetaDialogo;
  // A cancelled dialog does nothing: no file is read, the result and the window stay.
  std::string elegido;
  if (!plataforma::Dialogos().AbrirArchivo(peticion, elegido)) return;
  ArchivoXML = elegido;
  if (!plataforma::ExisteArchivo(ArchivoXML) || (direccion.otroArchivoExiste && !direccion.otroArchivoExiste())) {
    Aviso(direccion.mensajeSinArchivo);
    if (ModoIncrustado == 2) {
      ResultadoTransformacion = -1;
      close();
    }
    return;
  }
  try {
    if (direccion.antesDeCargar && !direccion.antesDeCargar()) return;
    // An unreadable or malformed file is refused before any table is touched.
    if (!DocumentoXML.Cargar(ArchivoXML)) {
      Error(DocumentoXML.Error());
      return;
    }
    if (direccion.trasCargar && !direccion.trasCargar()) return;
    // A run that stops (an error, a window that ends it) leaves C:\TTEMP as it was.
    std::optional<TIntercambioProvisional> provisional;
    if (direccion.escribeIntercambio) provisional.emplace();
    TFin fin;
    {
      plataforma::Ocupado ocupado;
      fin = direccion.pasos();
    }
    if (provisional) provisional->TerminarPasos();
    if (fin == TFin::CerrarVentana) close();
    if (fin != TFin::Terminado) return;
    if (provisional) {
      if (provisional->FilasEscritas() == 0) {
        Advertencia("No se han encontrado datos que transformar en " + plataforma::RutaMostrada(ArchivoXML) +
                    ". No se ha modificado ninguna tabla.");
        return;
      }
      provisional->Confirmar();
    }
  } catch (const std::exception& e) {
    // A conversion or table error stops the run; the result stays as it was.
    Error(e.what());
    return;
  }
  ResultadoTransformacion = 1;
  Aviso("Proceso finalizado");
  if (ModoIncrustado == 2) close();
}

namespace {

// Answers for the dialogs read from the file named by TEMPOX_GUION_DIALOGOS, one a line:
// "archivo <path>" answers a file dialog, "cancelar archivo" cancels one, "mensaje <n>"
// answers a message box with n. This lets a test drive the real program without a screen.
// A question nothing answers is cancelled and told on the error output.
class GuionDeArchivo : public plataforma::DialogosGuion {
 public:
  explicit GuionDeArchivo(const char* archivo) {
    std::ifstream f(archivo);
    for (std::string linea; std::getline(f, linea);) {
      const std::string orden = linea.substr(0, linea.find(' '));
      const std::string resto = linea.size() > orden.size() ? linea.substr(orden.size() + 1) : std::string();
      if (orden == "archivo") ResponderArchivo(Tipo::AbrirArchivo, plataforma::Cp1252DeUtf8(resto));
      if (orden == "cancelar" && resto == "archivo") Cancelar(Tipo::AbrirArchivo);
      if (orden == "mensaje") ResponderMensaje(std::atoi(resto.c_str()));
    }
  }
  ~GuionDeArchivo() override {
    for (const Pregunta& p : Inesperadas())
      std::fprintf(stderr, "Sin respuesta en el guion: %s\n", plataforma::Utf8DeCp1252(p.texto).c_str());
  }
};

}  // namespace

int EjecutarConversor(int argc, char** argv, const std::string& tituloAplicacion,
                      const std::function<TFormConversor*(std::vector<std::string>)>& crear) {
  QApplication aplicacion(argc, argv);
  QApplication::setApplicationName(DeCp1252(tituloAplicacion));
  plataforma::DialogosQt& dialogos = plataforma::EstablecerDialogosQt();
  std::unique_ptr<GuionDeArchivo> guion;
  if (const char* archivo = std::getenv("TEMPOX_GUION_DIALOGOS"); archivo && *archivo)
    guion = std::make_unique<GuionDeArchivo>(archivo);
  plataforma::EstablecerEstadoQt();
  plataforma::TraducirTextosQt("Castellano");
  // Parameter 0 is the program's own path, so its folder is found wherever it was started.
  std::vector<std::string> parametros{plataforma::ACp1252(QCoreApplication::applicationFilePath())};
  for (int i = 1; i < argc; ++i) parametros.push_back(plataforma::Cp1252DeUtf8(argv[i]));
  TFormConversor* ventana = crear(std::move(parametros));
  dialogos.EstablecerPadre(ventana);
  ventana->show();
  int codigo = aplicacion.exec();
  delete ventana;
  return codigo;
}
