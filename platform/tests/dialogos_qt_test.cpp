// The Qt dialog service and the scripted one, headless.
#include "platform/gui/dialogos_qt.h"

#include "platform/rutas.h"
#include "platform/tests/carpeta_temporal.h"
#include "platform/tests/dialogo_modal.h"
#include "platform/texto.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace plataforma;

namespace {

// Clicks a button of the message box as soon as it is shown.
void PulsarAlAparecer(QMessageBox::StandardButton boton, QString* titulo = nullptr,
                      QString* texto = nullptr) {
  QTimer::singleShot(0, [=] {
    auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!caja || !caja->button(boton)) {
      ADD_FAILURE() << "no message box with that button";
      if (caja) caja->done(0);  // do not leave the test waiting
      return;
    }
    if (titulo) *titulo = caja->windowTitle();
    if (texto) *texto = caja->text();
    caja->button(boton)->click();
  });
}

}  // namespace

// A window's handler asks through the service; the script answers, nothing is shown.
TEST(DialogosQt, ElManejadorDeUnaVentanaPreguntaAlGuion) {
  QWidget ventana;
  QPushButton boton(&ventana);
  int respuesta = 0;
  QObject::connect(&boton, &QPushButton::clicked, [&] {
    respuesta = MostrarMensaje("Archivo actual (a.dat) ha sido modificado. ¿Salvar?", "Atención",
                               Icono::Pregunta, Botones::SiNoCancelar);
  });
  EstablecerDialogosQt(&ventana);  // the real service is underneath the script
  {
    DialogosGuion guion;
    guion.ResponderMensaje(RespuestaNo);
    boton.click();
    EXPECT_EQ(respuesta, RespuestaNo);
    ASSERT_EQ(guion.Preguntas().size(), 1u);
    EXPECT_EQ(guion.Preguntas()[0].titulo, "Atención");
    EXPECT_TRUE(guion.Inesperadas().empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  EstablecerDialogos(nullptr);
}

// The Qt message box: caption, text and the buttons' answers 1, 2, 6 and 7.
TEST(DialogosQt, CajaDeMensajeDevuelveLosValoresDelPrograma) {
  DialogosQt servicio;
  struct Caso {
    Botones botones;
    QMessageBox::StandardButton pulsado;
    int esperado;
  } casos[] = {
      {Botones::OK, QMessageBox::Ok, RespuestaOK},
      {Botones::OKCancelar, QMessageBox::Cancel, RespuestaCancelar},
      {Botones::SiNo, QMessageBox::Yes, RespuestaSi},
      {Botones::SiNo, QMessageBox::No, RespuestaNo},
      {Botones::SiNoCancelar, QMessageBox::Cancel, RespuestaCancelar},
  };
  for (const auto& c : casos) {
    QString titulo, texto;
    PulsarAlAparecer(c.pulsado, &titulo, &texto);
    EXPECT_EQ(servicio.Mensaje("Atención: ½ ñÑ", "Advertencia", Icono::Aviso, c.botones), c.esperado);
    EXPECT_EQ(titulo, QStringLiteral("Advertencia"));
    EXPECT_EQ(texto, QString::fromUtf16(u"Atención: ½ ñÑ"));
  }
}

// A message asked from a modal window (a wizard over the main window) opens over that window,
// not behind it over the main window.
TEST(DialogosQt, UnMensajeSeAbreSobreLaVentanaModalQueLoPide) {
  QWidget principal;
  principal.show();
  DialogosQt servicio(&principal);
  QDialog asistente(&principal);
  QWidget* padreDelMensaje = nullptr;
  QTimer::singleShot(0, &asistente, [&] {
    QTimer::singleShot(0, [&] {
      auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(caja, nullptr);
      padreDelMensaje = caja->parentWidget();
      caja->button(QMessageBox::Ok)->click();
    });
    servicio.Mensaje("Hecho", "Exportar", Icono::Informacion, Botones::OK);
    asistente.accept();
  });
  asistente.exec();
  EXPECT_EQ(padreDelMensaje, &asistente);
}

TEST(DialogosQt, FiltrosDeArchivo) {
  EXPECT_EQ(FiltrosQt("Datos (*.dat)|*.dat|Tablas|*.dbf;*.DB|Todos|*.*"),
            (QStringList{QStringLiteral("Datos (*.dat)"), QStringLiteral("Tablas (*.dbf *.DB)"),
                         QStringLiteral("Todos (*)")}));
  EXPECT_EQ(FiltrosQt("Año|*.año"), QStringList{QString::fromUtf16(u"Año (*.año)")});
  EXPECT_TRUE(FiltrosQt("").isEmpty());
  EXPECT_TRUE(FiltrosQt("sin patron").isEmpty());
}

// A message box is wide enough for its title beside the frame's buttons, however short its
// text; a save dialog proposing a name with its folder opens in that folder with the name.
TEST(DialogosQt, ElTituloDelMensajeCabeYGuardarComoEmpiezaDondeEstaElArchivo) {
  DialogosQt servicio;
  const std::string titulo = "Tempox - Borrar profesores y horarios";
  int ancho = 0, necesario = 0;
  QTimer::singleShot(0, [&] {
    auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(caja, nullptr);
    ancho = caja->width();
    necesario = caja->fontMetrics().horizontalAdvance(caja->windowTitle()) + kMargenTitulo;
    caja->button(QMessageBox::No)->click();
  });
  servicio.Mensaje("¿Borrar?", titulo, Icono::Pregunta, Botones::SiNo);
  EXPECT_GE(ancho, necesario);

  pruebas::CarpetaTemporal raiz;
  std::filesystem::create_directories(raiz.Ruta() / "inicio");
  PeticionArchivo peticion;
  peticion.carpetaInicial = RutaPrograma(raiz.Ruta());
  peticion.nombreInicial = RutaPrograma(raiz.Ruta()) + "\\inicio\\anonimo.dat";
  QString carpeta, nombre;
  QTimer::singleShot(0, [&] {
    auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialogo, nullptr);
    carpeta = dialogo->directory().absolutePath();
    if (auto* campo = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) nombre = campo->text();
    dialogo->reject();
  });
  std::string ruta;
  EXPECT_FALSE(servicio.GuardarArchivo(peticion, ruta));
  EXPECT_EQ(carpeta, QString::fromStdString((raiz.Ruta() / "inicio").string()));
  EXPECT_EQ(nombre, QStringLiteral("anonimo.dat"));
}

// The save dialog proposes a whole program path in its folder under its own name, and its
// detailed list says each entry's type and shows size, type and date whole.
TEST(DialogosQt, DialogoDeArchivoEnLaCarpetaDelNombreConTipoYTamanoLegibles) {
  pruebas::CarpetaTemporal carpeta;
  std::filesystem::create_directory(carpeta.Ruta() / "inicio");
  std::filesystem::create_directory(carpeta.Ruta() / "inicio" / "Departamentos");
  std::ofstream(carpeta.Ruta() / "inicio" / "escuela.dat") << std::string(75000, 'x');
  const std::string inicio = RutaPrograma(carpeta.Ruta() / "inicio");

  QString directorio, nombre;
  std::map<QString, QString> tipos;  // by entry
  std::vector<std::pair<int, int>> columnas;  // width of the size, type and date columns, and needed
  pruebas::AlAbrirse([&](QDialog* d) {
    auto* dialogo = qobject_cast<QFileDialog*>(d);
    ASSERT_NE(dialogo, nullptr);
    directorio = dialogo->directory().absolutePath();
    if (auto* campo = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) nombre = campo->text();
    auto* modelo = dialogo->findChild<QFileSystemModel*>();
    auto* lista = dialogo->findChild<QTreeView*>();
    ASSERT_TRUE(modelo && lista);
    const QModelIndex raiz = modelo->index(directorio);
    // The folder is read in the background: its two entries, typed.
    QElapsedTimer reloj;
    reloj.start();
    while ((modelo->rowCount(raiz) < 2 || modelo->type(modelo->index(0, 0, raiz)).isEmpty() ||
            modelo->type(modelo->index(1, 0, raiz)).isEmpty()) && reloj.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    for (int fila = 0; fila < modelo->rowCount(raiz); ++fila) {
      const QModelIndex i = modelo->index(fila, 0, raiz);
      tipos[modelo->fileName(i)] = modelo->type(i);
    }
    for (int c = 1; c <= 3; ++c) {
      int necesario = 0;
      for (int fila = 0; fila < modelo->rowCount(raiz); ++fila)
        necesario = std::max(necesario, lista->sizeHintForIndex(modelo->index(fila, c, raiz)).width());
      columnas.emplace_back(lista->header()->sectionSize(c), necesario);
    }
  });
  DialogosQt servicio;
  PeticionArchivo peticion;
  peticion.carpetaInicial = inicio;
  peticion.nombreInicial = inicio + "\\anonimo.dat";
  peticion.filtro = "Archivos de datos de Tempox (anonimo.dat)|*.dat|Todos|*.*";
  peticion.indiceFiltro = 2;
  std::string ruta;
  EXPECT_FALSE(servicio.GuardarArchivo(peticion, ruta));

  EXPECT_EQ(directorio, QString::fromStdString((carpeta.Ruta() / "inicio").string()));
  EXPECT_EQ(nombre, QStringLiteral("anonimo.dat"));
  EXPECT_EQ(tipos[QStringLiteral("escuela.dat")], QCoreApplication::translate("QFileDialog", "%1 File").arg(u"DAT"));
  EXPECT_EQ(tipos[QStringLiteral("Departamentos")], QCoreApplication::translate("QFileDialog", "Folder"));
  for (const auto& [ancho, necesario] : columnas) EXPECT_GE(ancho, necesario);
}
