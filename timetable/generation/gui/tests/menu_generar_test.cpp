// The main window's generation items run their action.
#include <QAction>

#include "timetable/generation/ajustes.h"
#include "timetable/generation/gui/generar.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"

namespace {

using MenuGenerar = VentanaDePrueba;

TEST_F(MenuGenerar, CadaElementoDelMenuEjecutaSuModo) {
  const std::pair<const char*, const char*> items[] = {
      {"MPonerTodas", "PonerTodas"},       {"MPonerNoColocadas", "PonerNoColocadas"},
      {"MPonerEditada", "PonerEditada"},   {"MMoverNoCondic", "MoverNoCondic"},
      {"MMoverMarcadas", "MoverMarcadas"}, {"MMoverEditada", "MoverEditada"}};
  for (const auto& [nombre, modo] : items) {
    QAction* a = ventana->Item(nombre);
    ASSERT_NE(a, nullptr) << nombre;
    a->setEnabled(true);  // the frames enable some of them while a solution exists
    std::string visto;
    bool propia = false;
    AlAbrirse([&](QDialog* d) {
      auto* f = qobject_cast<TFormGenerar*>(d);
      ASSERT_NE(f, nullptr);
      visto = ModoGeneracion;
      propia = f->parent() == ventana;
    });
    a->trigger();
    EXPECT_EQ(visto, modo);
    EXPECT_TRUE(propia);
    EXPECT_EQ(FormGenerar, nullptr);
  }
  EXPECT_TRUE(ventana->Item("MAsistenteGenerar")->isEnabled());
}

}  // namespace
