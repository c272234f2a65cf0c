// The merge wizard at a screen of 1280 × 800, opened from the start menu and translated as
// the program translates it: its first two pages, with two files chosen, inside the screen
// with every text whole.
#include "timetable/shell/gui/tests/uso_datos.h"

#include "platform/gui/tests/encaje_prueba.h"
#include "timetable/shell/gui/asistente_fusion.h"

namespace {

class EncajeFusion : public UsoDatos {};

}  // namespace

TEST_F(EncajeFusion, ElAsistenteCabeEnLaPantallaConSusTextosEnteros) {
  ASSERT_EQ(plataforma::pruebas::PantallaNoEsDe1280x800(), QString());
  const std::string uno = Escuela(6, 0, "UNO.DAT");
  const std::string dos = Escuela(6, 0, "DOS.DAT");
  guion.ResponderArchivo(Tipo::AbrirArchivo, uno);
  guion.ResponderArchivo(Tipo::AbrirArchivo, dos);
  QStringList faltas;
  bool visto = false;
  AlAbrirse([&](QDialog* d) {
    auto* a = qobject_cast<TFormAsistenteFundirHorarios*>(d);
    ASSERT_NE(a, nullptr);
    visto = true;
    auto revisar = [&](const QString& donde) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(a));
      QCoreApplication::processEvents();
      for (const QString& f : plataforma::pruebas::FaltasDeEncaje(a)) faltas << donde + QStringLiteral(": ") + f;
    };
    revisar(QStringLiteral("paso 1"));
    a->BHorario1->click();
    a->BHorario2->click();
    revisar(QStringLiteral("paso 1 con archivos"));
    a->BSiguiente->click();
    ASSERT_EQ(a->Paso, 2);
    revisar(QStringLiteral("paso 2"));
    a->BCerrar->click();
  });
  ventana->Item("MAsistenteCombinarHorarios1")->trigger();
  EXPECT_TRUE(visto);
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
  EXPECT_TRUE(guion.Inesperadas().empty());
}
