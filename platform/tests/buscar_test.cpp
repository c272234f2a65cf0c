// The search dialog over a cursor's rows: what it lists, where typing takes it and what it
// gives back.
#include "platform/gui/buscar.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "platform/dbase/dbase.h"
#include "platform/tests/carpeta_temporal.h"
#include "platform/texto.h"

using namespace plataforma;

namespace {

class Buscar : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirBasedatos("BUSCAR", carpeta_.Ruta().string());
    CrearTabla("BUSCAR", "prof", {{"ABREV", TipoCampo::String, 4}, {"NOMBRE", TipoCampo::String, 20}}, {{"ABREV"}});
    tabla_.Open();
    for (auto [abrev, nombre] : {std::pair{"*", "Varios"}, {"GAR", "García"}, {"GOM", "Gómez"}, {"LOP", "López"}}) {
      tabla_.Append();
      tabla_.FieldByName("ABREV").SetAsString(abrev);
      tabla_.FieldByName("NOMBRE").SetAsString(nombre);
      tabla_.Post();
    }
    tabla_.SetIndexName("ABREV");
  }

  pruebas::CarpetaTemporal carpeta_;
  Tabla tabla_{"BUSCAR", "prof"};
};

TEST_F(Buscar, ListaLasFilasPedidasYElTecleoVaALaPrimeraQueLoTiene) {
  tabla_.First();
  tabla_.Next();
  tabla_.Next();  // GOM current
  DialogoBuscar d(nullptr, "Buscar profesor");
  const int asterisco = 0;  // "*" sorts first
  d.Llenar(tabla_, "ABREV", {{"ABREV", "Abrev"}, {"NOMBRE", "Nombre"}},
           [](int fila) { return fila != asterisco; });
  ASSERT_EQ(d.LFilas->topLevelItemCount(), 3);
  EXPECT_EQ(d.LFilas->headerItem()->text(1), QStringLiteral("Nombre"));
  EXPECT_EQ(d.Elegido(), "GOM");  // it opens on the cursor's row
  EXPECT_EQ(tabla_.FieldByName("ABREV").AsString(), "GOM");
  const struct {
    const char* tecleado;
    const char* elegido;
    int fila;
  } casos[] = {{"g", "GAR", 1},    // the code's start, without regard to case
               {"qq", "GAR", 1},   // nothing answers: the selection stays
               {"lo", "LOP", 3},
               {"mez", "GOM", 2}};  // else where a column holds it: the name
  for (const auto& c : casos) {
    QTest::keyClicks(d.EBuscar, QString::fromLatin1(c.tecleado));
    EXPECT_EQ(d.Elegido(), c.elegido) << c.tecleado;
    EXPECT_EQ(d.FilaElegida(), c.fila) << c.tecleado;
    d.EBuscar->clear();
  }
  d.EBuscar->setText(QStringLiteral("lop"));  // set by a program as well as typed
  EXPECT_EQ(d.Elegido(), "LOP");
}

}  // namespace
