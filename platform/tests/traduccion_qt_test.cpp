/*
 * Checks that a standard Qt button changes its label with each language named to TraducirTextosQt,
 * an unknown name giving Spanish.
 */
#include "platform/gui/traduccion_qt.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

using plataforma::TraducirTextosQt;

namespace {

QString TextoCancelar() {
  QMessageBox caja;
  return caja.addButton(QMessageBox::Cancel)->text().remove(QLatin1Char('&'));
}

TEST(TraduccionQt, LosBotonesDeQtHablanLaLenguaDeLosTextos) {
  struct Caso {
    const char* idioma;
    const char* cancelar;
  } casos[] = {{"Castellano", "Cancelar"}, {"English", "Cancel"}, {"Catal\xE0", "Cancel\xB7la"},
               {"Otro idioma", "Cancelar"}};
  for (const Caso& c : casos) {
    ASSERT_TRUE(TraducirTextosQt(c.idioma)) << c.idioma;
    EXPECT_EQ(TextoCancelar(), QString::fromLatin1(c.cancelar)) << c.idioma;
  }
  // The language set outlives the loop, so the last case would otherwise leave Spanish for
  // whatever runs next.
  TraducirTextosQt("English");
}

}  // namespace
