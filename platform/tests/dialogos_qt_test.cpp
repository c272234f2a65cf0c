// The Qt dialog service and the scripted one, headless.
#include "platform/gui/dialogos_qt.h"

#include "platform/rutas.h"
#include "platform/tests/carpeta_temporal.h"
#include "platform/texto.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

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
