/*
 * Checks the Qt status service: nested Ocupado objects share one wait cursor through a level
 * count, and texts and progress reach whatever widgets are attached at the time. The second test
 * pumps the event queue through the service left in place.
 */
#include "platform/gui/estado_qt.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace plataforma;

TEST(EstadoQt, CursorAnidadoBarraYMedidor) {
  EstadoQt& estado = EstablecerEstadoQt();
  EXPECT_EQ(&Estado(), &estado);
  {
    Ocupado uno;
    {
      Ocupado dos;
      EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    ASSERT_NE(QApplication::overrideCursor(), nullptr);  // the outer one still holds it
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  estado.Ocupado(false);  // an extra release does not go below zero
  EXPECT_EQ(estado.NivelOcupado(), 0);

  // Nothing attached yet: nothing shown, nothing breaks.
  estado.Texto(0, " - Trabajando . . .");
  estado.Progreso(3, 10);

  QWidget ventana;
  auto* barra = new QStatusBar(&ventana);
  auto* medidor = new QProgressBar(barra);
  auto* panel1 = new QLabel(barra);
  estado.EstablecerBarra(barra, medidor);
  estado.EstablecerPaneles({nullptr, panel1});
  // The meter's isVisible() is true only while its window is shown too.
  ventana.show();
  estado.Texto(0, " - Trabajando . . .");
  estado.Texto(1, "Sesión 5");
  estado.Texto(7, "nadie");
  EXPECT_EQ(barra->currentMessage(), QStringLiteral(" - Trabajando . . ."));
  EXPECT_EQ(panel1->text(), QString::fromUtf16(u"Sesión 5"));
  estado.Progreso(3, 10);
  EXPECT_TRUE(medidor->isVisible());
  EXPECT_EQ(medidor->value(), 3);
  EXPECT_EQ(medidor->maximum(), 10);
  estado.Progreso(0, 0);
  EXPECT_FALSE(medidor->isVisible());

  // The meter and the panel are children of the bar and die with it, so the calls below must not
  // reach the old pointers.
  delete barra;  // the window went away first
  estado.Texto(1, "x");
  estado.Progreso(1, 2);
  // Takes the Qt service out, so that Estado() in the next test gives the silent one.
  EstablecerEstado(nullptr);
}

TEST(EstadoQt, ProcesarEventosDejaCorrerLaCola) {
  bool corrido = false;
  QTimer::singleShot(0, [&] { corrido = true; });
  Estado().ProcesarEventos();  // the silent service pumps too
  EXPECT_TRUE(corrido);
}
