// The Qt dialog service and the scripted one, headless.
#include "platform/gui/dialogos_qt.h"

#include "platform/texto.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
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

// A message shorter than its title leaves the box wide enough for the title beside the
// window manager's buttons.
TEST(DialogosQt, UnMensajeCortoDejaEnteroSuTitulo) {
  DialogosQt servicio(nullptr);
  int ancho = 0, titulo = 0;
  QTimer::singleShot(0, [&] {
    auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(caja, nullptr);
    QFont negrita = caja->font();
    negrita.setBold(true);
    titulo = QFontMetrics(negrita).horizontalAdvance(caja->windowTitle());
    ancho = caja->width();
    caja->button(QMessageBox::Ok)->click();
  });
  servicio.Mensaje("Hecho", "TransTempoxYedra", Icono::Informacion, Botones::OK);
  EXPECT_GT(titulo, 0);
  EXPECT_GE(ancho, titulo + 100);
}

TEST(DialogosQt, FiltrosDeArchivo) {
  EXPECT_EQ(FiltrosQt("Datos (*.dat)|*.dat|Tablas|*.dbf;*.DB|Todos|*.*"),
            (QStringList{QStringLiteral("Datos (*.dat)"), QStringLiteral("Tablas (*.dbf *.DB)"),
                         QStringLiteral("Todos (*)")}));
  EXPECT_EQ(FiltrosQt("Año|*.año"), QStringList{QString::fromUtf16(u"Año (*.año)")});
  EXPECT_TRUE(FiltrosQt("").isEmpty());
  EXPECT_TRUE(FiltrosQt("sin patron").isEmpty());
}
