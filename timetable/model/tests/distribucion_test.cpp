#include "timetable/model/distribucion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "timetable/model/tests/conexiones.h"

namespace {

using Distribucion = EscuelaConexiones;

constexpr int c = 70;

// Calls DistribuirConexion until it gives 0; the rows 1.. of each distribution made.
std::vector<std::string> Distribuciones(int filas, int n) {
  std::vector<std::string> vistas;
  for (int vuelta = 0; vuelta < 50 && DistribuirConexion(c) == 1; ++vuelta) {
    std::string vista;
    for (int f = 1; f < filas; ++f) vista += (f > 1 ? " " : "") + Fila(c, f, n);
    vistas.push_back(vista);
  }
  return vistas;
}

TEST_F(Distribucion, UnaSolaFilaNoSeMueve) {
  Flexible("P1", "1", c, 1);
  Flexible("P2", "1", c, 1);
  ASSERT_EQ(Resolver(), 1);
  ASSERT_EQ(Conexiones[c].Filas, 1);
  EstadoDistribucion[1] = 2;
  EstadoDistribucion[3] = 1;
  for (int k = 0; k < 4; ++k) ObtenerCeldaConex(c, 1, k)->Duracion = 9;
  EXPECT_EQ(DistribuirConexion(c), 0);
  EXPECT_EQ(Fila(c, 0, 3), "AB.");
  EXPECT_EQ(Grupos(c, 4), "1 2 3 4");  // renumbered
  for (int k = 1; k < 10; ++k) EXPECT_EQ(EstadoDistribucion[k], 0) << k;
}

TEST_F(Distribucion, ConexionNormalNoSeDistribuye) {
  Conectada("P1", "1", c);
  Conectada("P2", "1", c);
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(DistribuirConexion(c), 0);
  EXPECT_EQ(Fila(c, 1, 2), "B.");
}

TEST_F(Distribucion, HastaAgotarseYDeNuevoDesdeElPrincipio) {
  Flexible("P1", "1", c, 1);  // A
  Flexible("P2", "1", c, 1);  // B
  Flexible("P3", "1", c, 1);  // C
  Flexible("P1", "1", c, 2);  // D: never with A
  Flexible("P5", "1", c, 2);  // E
  Flexible("P6", "1", c, 2);  // F
  ASSERT_EQ(Resolver(), 1);
  ASSERT_EQ(Fila(c, 1, 3), "EDF");
  // "DFE" would put D with A: skipped. The last one is the arrangement it started from.
  EXPECT_EQ(Distribuciones(2, 3), (std::vector<std::string>{"FED", "EDF"}));
  EXPECT_EQ(Fila(c, 0, 3), "ABC");  // row 0 never moves
  EXPECT_EQ(DistribuirConexion(c), 0);

  std::fill(std::begin(EstadoDistribucion), std::end(EstadoDistribucion), 0);
  EXPECT_EQ(DistribuirConexion(c), 1);
  EXPECT_EQ(Fila(c, 1, 3), "FED");
}

TEST_F(Distribucion, LaFilaInteriorAvanzaPrimero) {
  Flexible("P1", "1", c, 1);
  Flexible("P2", "1", c, 1);
  Flexible("P3", "1", c, 2);  // C
  Flexible("P4", "1", c, 2);  // D
  Flexible("P5", "1", c, 3);  // E
  Flexible("P6", "1", c, 3);  // F
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(Distribuciones(3, 2),
            (std::vector<std::string>{"CD FE", "CD EF", "DC EF", "DC FE", "DC EF", "CD EF"}));
  EXPECT_EQ(EstadoDistribucion[1], 2);
}

TEST_F(Distribucion, LasColumnasColocadasNoSeMueven) {
  Flexible("P1", "1", c, 1);  // A
  Flexible("P2", "1", c, 1);  // B
  Flexible("P3", "1", c, 1);  // C
  Flexible("P4", "1", c, 2);  // D
  Flexible("P5", "1", c, 2);  // E
  Flexible("P6", "1", c, 2);  // F
  ASSERT_EQ(Resolver(), 1);
  ObtenerCeldaConex(c, 0, 1)->CasillaColocada = 8;  // B's session is placed
  EXPECT_EQ(Distribuciones(2, 3), (std::vector<std::string>{"FED", "DEF"}));
  EXPECT_EQ(ColumnaMovible[0], 1);
  EXPECT_EQ(ColumnaMovible[1], 0);
  EXPECT_EQ(ColumnaMovible[2], 1);
  EXPECT_EQ(Fila(c, 0, 3), "ABC");
}

TEST_F(Distribucion, NoCortaUnaSesionDeVariasUnidades) {
  Flexible("P1", "1", c, 1);  // A
  Flexible("P2", "1", c, 1);  // B
  Flexible("P3", "1", c, 1);  // C
  Flexible("P4", "2", c, 2);  // D: two hours
  Flexible("P5", "1", c, 2);  // E
  ASSERT_EQ(Resolver(), 1);
  ASSERT_EQ(Fila(c, 1, 3), "DDE");
  // "DED" would start the session in the middle; only "EDD" keeps it whole.
  EXPECT_EQ(ProbarDistribucion(c, 1), 2);
  EXPECT_EQ(Fila(c, 1, 3), "EDD");
  EXPECT_EQ(ObtenerCeldaConex(c, 1, 1)->PosicionUnidad, 0);
  EXPECT_EQ(ObtenerCeldaConex(c, 1, 2)->PosicionUnidad, 1);
  // The column groups follow the session.
  EXPECT_EQ(DistribuirConexion(c), 1);
  EXPECT_EQ(Fila(c, 1, 3), "DDE");
  EXPECT_EQ(Grupos(c, 4), "1 1 2 3");
  EXPECT_EQ(DistribuirConexion(c), 1);
  EXPECT_EQ(Fila(c, 1, 3), "EDD");
  EXPECT_EQ(Grupos(c, 4), "1 2 2 3");
}

TEST_F(Distribucion, FilasAtadasPorUnaConexionNormal) {
  Flexible("P1", "1", c, 1);       // A
  Conectada("P2", "1", 50, c, 1);  // B, normal connection 50
  Conectada("P3", "1", 50, c, 2);  // C, tied to B's row
  Flexible("P4", "1", c, 2);       // D
  ASSERT_EQ(Resolver(), 1);
  ASSERT_EQ(Fila(c, 1, 2), "DC");
  // Row 1 is tied to row 0: it does not move alone.
  EXPECT_EQ(ProbarDistribucion(c, 1), 2);
  EXPECT_EQ(Fila(c, 0, 2), "AB");
  EXPECT_EQ(Fila(c, 1, 2), "DC");
  // Moving row 0 takes row 1 with it.
  EXPECT_EQ(ProbarDistribucion(c, 0), 1);
  EXPECT_EQ(Fila(c, 0, 2), "BA");
  EXPECT_EQ(Fila(c, 1, 2), "CD");
  EXPECT_EQ(ProbarDistribucion(c, 2), 0);  // not a row
  // The odometer runs out at once and says so; the next call does nothing.
  EXPECT_EQ(DistribuirConexion(c), 1);
  EXPECT_EQ(DistribuirConexion(c), 0);
  EXPECT_EQ(Fila(c, 1, 2), "CD");
}

}  // namespace
