#include "converters/common/gui/formconversor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

#include <exception>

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
  connect(BExportar, &QPushButton::clicked, this, [this] { BExportarClick(); });
  connect(BImportar, &QPushButton::clicked, this, [this] { BImportarClick(); });
  FormCreate();
}

void TFormConversor::FormCreate() {
  ResultadoTransformacion = 0;
  linea_ = LeerLineaOrdenes(parametros_);
  if (!linea_.dosParametros) return;
  if (!linea_.manejadorValido) {
    // As the class library's conversion error: shown, and the window stays stand-alone.
    Aviso(ErrorManejador(linea_.manejador));
  } else {
    // On Linux the caller's handle is kept as text; the window goes without its border.
    ManejadorPadre = linea_.manejador;
    setWindowFlag(Qt::FramelessWindowHint, true);
    ModoIncrustado = 2;
  }
  if (!datos_.ejecutarAlMostrar) {
    if (linea_.palabra == "importar") {
      Draw3D2->hide();
      Draw3D3->setGeometry(0, 0, width(), height());
    }
    if (linea_.palabra == "exportar") {
      Draw3D3->hide();
      Draw3D2->setGeometry(0, 0, width(), height());
    }
  }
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
  if (ModoIncrustado == 2) EscribirTransformado(linea_.carpetaPrograma, ResultadoTransformacion);
}

void TFormConversor::Button1Click() {
  plataforma::AbrirAyuda(linea_.carpetaPrograma + datos_.archivoAyuda);
}

void TFormConversor::Aviso(const std::string& texto) const {
  plataforma::MostrarMensaje(texto, datos_.tituloAplicacion, plataforma::Icono::Informacion);
}

void TFormConversor::EjecutarDireccion(const TDireccion& direccion) {
  plataforma::PeticionArchivo peticion;
  peticion.titulo = "Archivo XML";
  peticion.filtro = "*.xml|*.xml";
  peticion.extensionDefecto = "xml";
  peticion.carpetaInicial = datos_.carpetaDialogo;
  std::string elegido;
  if (plataforma::Dialogos().AbrirArchivo(peticion, elegido)) ArchivoXML = elegido;
  if (ArchivoXML.empty() || !plataforma::ExisteArchivo(ArchivoXML) ||
      (direccion.otroArchivoExiste && !direccion.otroArchivoExiste())) {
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
      Aviso(DocumentoXML.Error());
      return;
    }
    if (direccion.trasCargar && !direccion.trasCargar()) return;
    TFin fin;
    {
      plataforma::Ocupado ocupado;
      fin = direccion.pasos();
    }
    if (fin == TFin::CerrarVentana) close();
    if (fin != TFin::Terminado) return;
  } catch (const std::exception& e) {
    // A conversion or table error stops the run; the result stays as it was.
    Aviso(e.what());
    return;
  }
  ResultadoTransformacion = 1;
  Aviso("Proceso finalizado");
  if (ModoIncrustado == 2) close();
}

int EjecutarConversor(int argc, char** argv, const std::string& tituloAplicacion,
                      const std::function<TFormConversor*(std::vector<std::string>)>& crear) {
  QApplication aplicacion(argc, argv);
  QApplication::setApplicationName(DeCp1252(tituloAplicacion));
  plataforma::DialogosQt& dialogos = plataforma::EstablecerDialogosQt();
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
