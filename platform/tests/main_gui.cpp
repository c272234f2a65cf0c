// main() of the GUI test programs: they run headless on a screen of 1280 × 800, the smallest
// the programs are laid out for, unless QT_QPA_PLATFORM names a real display; every dialog
// is scripted.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
  if (plataforma.isEmpty() || plataforma == "offscreen")
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TEMPOX_PANTALLA_PRUEBAS);
  // The display ctest lends this test ("id:<number>,slots:1") when the GUI tests run side
  // by side, one to a display (scripts/pantallas_reales).
  const QByteArray prestada = qgetenv("CTEST_RESOURCE_GROUP_0_PANTALLAS");
  if (prestada.startsWith("id:")) qputenv("DISPLAY", ':' + prestada.mid(3, prestada.indexOf(',') - 3));
  QApplication aplicacion(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
