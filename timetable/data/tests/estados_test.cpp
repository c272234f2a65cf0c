/*
 * Checks the numbered saved states kept beside the data file as ESCUELA.Jnn. The tests plant
 * one-byte files in the fixture's folder, call the functions that save, list, restore and delete
 * states, then look at the folder and at the global model variables. Planted files hold just "x",
 * so the restore that must succeed uses the state SalvarEstadoActual has written.
 */
#include <gmock/gmock.h>

#include "timetable/data/estados.h"
#include "timetable/data/tests/escuela_datos.h"

class Estados : public EscuelaDatos {
 protected:
  void Crear(const std::string& nombre) { EscribirBytes(Ruta(nombre), "x"); }
};

TEST_F(Estados, ElSiguienteEsElPrimerHueco) {
  // Case is ignored, so 01, 02 and 04 are taken. JOM, the other school's J03 and the one-digit J3
  // do not count, which leaves 3 as the first gap.
  for (const char* n : {"ESCUELA.J01", "escuela.j02", "ESCUELA.J04", "ESCUELA.JOM", "OTRA.J03", "ESCUELA.J3"})
    Crear(n);
  ASSERT_EQ(SalvarEstadoActual(), 1);
  EXPECT_TRUE(std::filesystem::exists(Ruta("ESCUELA.J03")));
  EXPECT_EQ(ArchivoDatos, Ruta("ESCUELA.DAT"));

  std::vector<int> numeros;
  for (const TEstadoGuardado& e : ListarEstados()) numeros.push_back(e.Numero);
  EXPECT_THAT(numeros, ::testing::ElementsAre(1, 2, 3, 4));  // the listing's order

  EXPECT_EQ(RecuperarEstado(3), 1);
  EXPECT_EQ(ArchivoDatos, Ruta("ESCUELA.DAT"));  // saving writes the data file
  EXPECT_EQ(DatosModificados, 1);
}

TEST_F(Estados, NoventaYNueveEsElLimite) {
  for (int n = 1; n <= kMaxEstados; ++n) {
    char nombre[32];
    std::snprintf(nombre, sizeof nombre, "ESCUELA.J%02d", n);
    Crear(nombre);
  }
  plataforma::DialogosGuion guion;
  EXPECT_EQ(SalvarEstadoActual(), 0);
  ASSERT_EQ(guion.Preguntas().size(), 1u);
  EXPECT_EQ(guion.Preguntas()[0].texto,
            "Se ha alcanzado el limite de estados  \nDeben ser borrados algunos de los existentes");
  // The folder still holds just the planted files, so the refusal wrote nothing.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta), {}), kMaxEstados);
}

TEST_F(Estados, BorrarUnoOTodos) {
  for (const char* n : {"ESCUELA.J01", "ESCUELA.J07", "ESCUELA.JOM", "OTRA.J01"}) Crear(n);
  BorrarEstados(7);
  EXPECT_FALSE(std::filesystem::exists(Ruta("ESCUELA.J07")));
  // -1 stands for all the states of this school.
  BorrarEstados(-1);
  EXPECT_FALSE(std::filesystem::exists(Ruta("ESCUELA.J01")));
  EXPECT_TRUE(std::filesystem::exists(Ruta("ESCUELA.JOM")));
  EXPECT_TRUE(std::filesystem::exists(Ruta("OTRA.J01")));
  EXPECT_EQ(RecuperarEstado(1), 0);
}

TEST_F(Estados, LineaDeLaLista) {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  // Months count from 0, so 2 is March.
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  t.tm_sec = 3;
  // -1 lets mktime work out daylight saving, so the local hour stays 9.
  t.tm_isdst = -1;
  EXPECT_EQ(LineaEstado({4, std::mktime(&t)}), "04   2024-03-05  09:07:03");
  EXPECT_EQ(NumeroEstado("escuela.J00"), 0);
  EXPECT_EQ(CadenaAEntero("12ab"), 12);
  EXPECT_EQ(CadenaAEntero("x"), 0);
}
