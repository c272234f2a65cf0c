// main() of the GUI test programs: they run headless on a screen of 1280 × 800, the smallest
// the programs are laid out for, unless QT_QPA_PLATFORM names a real display; every dialog
// is scripted.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
  if (plataforma.isEmpty() || plataforma == "offscreen")
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TEMPOX_PANTALLA_PRUEBAS);
  QApplication aplicacion(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
