// The connection distribution window: stepping one row through its column exchanges
// without showing an arrangement twice, starting the row over, and fixing a flexible
// connection.
#include "timetable/dataentry/gui/districonex.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTableWidget>

#include <string>
#include <vector>

#include "platform/dialogos.h"
#include "timetable/model/tests/conexiones.h"

namespace {

constexpr int c = 70;

class DistriConex : public EscuelaConexiones {
 protected:
  void SetUp() override {
    EscuelaConexiones::SetUp();
    FilaDistri = 0;
  }
};

// Four lines of one level with their own teachers: one row "ABCD" of four used columns.
TEST_F(DistriConex, OtraCombinacionPorNivelConCuatroColumnas) {
  for (const char* p : {"P1", "P2", "P3", "P4"}) Flexible(p, "1", c, 1);
  ASSERT_EQ(Resolver(), 1);
  TFormDistriConex v;
  v.CargarDistribucion(c);
  ASSERT_EQ(ColumnasDistri, 4);
  ASSERT_EQ(FilasDistri, 1);
  ASSERT_EQ(Fila(c, 0, 4), "ABCD");
  EXPECT_EQ(v.DGConex->columnCount(), 4 + 2);  // flexible: one free column to drop onto
  EXPECT_EQ(v.DGConex->rowCount(), 1 + 2);
  v.DGConex->setCurrentCell(2, 1);

  // The pairs (0,1), (0,2), (1,2), (0,3), (1,3), (2,3), each exchanged; then one click
  // with nothing new, and the row starts over from where it is.
  const std::vector<std::string> esperadas = {"BACD", "CABD", "CBAD", "DBAC", "DCAB", "DCBA", "DCBA", "CDBA"};
  std::vector<std::string> vistas;
  for (std::size_t k = 0; k < esperadas.size(); ++k) {
    v.BOtra2Click();
    vistas.push_back(Fila(c, 0, 4));
  }
  EXPECT_EQ(vistas, esperadas);
  EXPECT_EQ(PosicionHistorial, 2);
}

// Two levels: a row whose exchange would put a teacher twice in one column skips it, and
// the row starts over from the arrangement it reached.
TEST_F(DistriConex, SaltaLoIncompatible) {
  Flexible("P1", "1", c, 1);  // A
  Flexible("P2", "1", c, 1);  // B
  Flexible("P3", "1", c, 1);  // C
  Flexible("P1", "1", c, 2);  // D: never under A
  Flexible("P5", "1", c, 2);  // E
  Flexible("P6", "1", c, 2);  // F
  ASSERT_EQ(Resolver(), 1);
  TFormDistriConex v;
  v.CargarDistribucion(c);
  const std::string inicio = Fila(c, 1, 3);
  ASSERT_EQ(inicio, "EDF");
  FilaDistri = 1;
  v.CargarDistribucion(c);
  v.DGConex->setCurrentCell(3, 1);
  std::vector<std::string> vistas;
  for (int k = 0; k < 4; ++k) {
    v.BOtra2Click();
    vistas.push_back(Fila(c, 1, 3));
  }
  for (const std::string& vista : vistas) EXPECT_NE(vista[0], 'D') << vista;  // D stays off A's column
  // (0,1) would put D under A: skipped; (0,2) gives FDE; (1,2) gives FED; then they run out.
  EXPECT_EQ(vistas, (std::vector<std::string>{"FDE", "FED", "FED", "EFD"}));
  EXPECT_EQ(Fila(c, 0, 3), "ABC");  // the other row stays
}

TEST_F(DistriConex, FijarUnaConexionFlexible) {
  Flexible("P1", "1", c, 1);
  Flexible("P2", "1", c, 2);
  ASSERT_EQ(Resolver(), 1);
  TFormDistriConex v;
  v.CargarDistribucion(c);
  EXPECT_FALSE(v.CBFijarConex->isChecked());
  v.CBFijarConex->click();
  EXPECT_EQ(Conexiones[c].Tipo, 2);
  v.CargarDistribucion(c);
  EXPECT_TRUE(v.CBFijarConex->isChecked());
  v.CBFijarConex->click();
  EXPECT_EQ(Conexiones[c].Tipo, 1);

  // A normal connection is never made flexible.
  Conectada("P3", "1", 71);
  Conectada("P4", "1", 71);
  ASSERT_EQ(Resolver(), 1);
  v.CargarDistribucion(71);
  v.CBFijarConex->click();
  EXPECT_EQ(Conexiones[71].Tipo, 0);
}

// With a placed session in the connection the rebuild asks first; No changes nothing.
TEST_F(DistriConex, ActualizarPreguntaSiHaySesionesColocadas) {
  plataforma::DialogosGuion dialogos;
  Flexible("P1", "1", c, 1);
  Flexible("P2", "1", c, 1);
  ASSERT_EQ(Resolver(), 1);
  TFormDistriConex v;
  v.CargarDistribucion(c);
  ObtenerCeldaConex(c, 0, 1)->CasillaColocada = 4;
  dialogos.ResponderMensaje(plataforma::RespuestaNo);
  v.BActDistribSesClick();
  ASSERT_EQ(dialogos.Preguntas().size(), 1u);
  EXPECT_EQ(dialogos.Preguntas()[0].botones, plataforma::Botones::SiNo);
  EXPECT_EQ(dialogos.Preguntas()[0].texto.substr(0, 26), "Hay sesiones colocadas en ");
  EXPECT_EQ(Fila(c, 0, 2), "AB");
  EXPECT_EQ(DistriPreparada, 1);
}

}  // namespace
