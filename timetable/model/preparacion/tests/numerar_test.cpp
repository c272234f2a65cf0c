/*
 * Checks how Numerar turns the figures left by the checks into a priority per line, sorts the
 * lines by it and keeps or frees the work arrays, and how LimpiarOcupacion empties the week. A
 * case builds a small school, corrects the figures through DobleDePruebas::ajuste, runs Numerar
 * and reads HuecosAsignaturas. That array is sorted by then, so a position is not a line number;
 * its Asignatura field tells the line.
 */
#include <algorithm>
#include <cmath>

#include "timetable/model/preparacion/tests/preparacion.h"

namespace {

using Numerar_ = Preparacion;

// A line of 4 weekly hours with no sessions, no entities: its priority is the base.
TEST_F(Numerar_, PrioridadBaseSegunHorasYHuecos) {
  // Four hours are 8 half hours. Over 16 slots that is 0.5, expected × 10 = 5; over 40 it is 0.2,
  // × 2 = 0.4; over 6 it is above 1, × 20 = 26.7. With no slots the result is 8 × 20 = 160,
  // without a division by zero.
  struct Caso { int huecos; float base; } casos[] = {{16, 5.0f}, {40, 0.4f}, {6, 8.0f / 6 * 20}, {0, 160.0f}};
  for (const Caso& caso : casos) {
    // Each case needs an empty school, so that its line is number 0. SetUp also clears ajuste, so
    // the adjustment has to be set after it.
    SetUp();
    Linea(nombre_, kNinguno, kNinguno, kNinguno, "4");
    DobleDePruebas::ajuste = [&] { HuecosAsignaturas[0].Huecos = caso.huecos; };
    ASSERT_EQ(Numerar(), 1);
    EXPECT_NEAR(HuecosAsignaturas[0].Prioridad, caso.base, 1e-4) << caso.huecos << " huecos";
  }
}

TEST_F(Numerar_, DificultadSegunSesionesMediasHorasYBloques) {
  struct Caso { const char* sesi; const char* sesicon; float dificultad; } casos[] = {
      {"221", "", 40.6f},          // 3 / 5 + 4 × 5 × 2
      {"22" "1\xBD", "", 406.0f},  // a session with a half hour: × 10
      {"221", "(11)", 2030.0f},    // a block of two sessions: × 10 × (2 + 3)
      {"", "", 0.0f},
  };
  // The factors build on the first case: 40.6 × 10 = 406 with a half hour, and 40.6 × 10 × 5 =
  // 2030 with the block. DificultadAsig is called directly, so Resolver has to succeed first,
  // after the session texts are written.
  for (const Caso& caso : casos) {
    SetUp();
    const int i = Linea(nombre_, kNinguno, kNinguno, kNinguno);
    std::strcpy(Asignaturas[i].SESI, caso.sesi);
    std::strcpy(Asignaturas[i].SESICON, caso.sesicon);
    ASSERT_EQ(Resolver(), 1);
    EXPECT_NEAR(DificultadAsig(i), caso.dificultad, 1e-3) << caso.sesi << " " << caso.sesicon;
  }
}

// Both connections have three lines. Subtracting the line's own difficulty leaves the part due to
// the connection: 3 for number 12 and 3 × 2 = 6 for the flexible number 13.
TEST_F(Numerar_, LaConexionSumaSuTamanoYLaFlexibleElDoble) {
  const int a = Conectada("P1", "1", 12);
  Conectada("P2", "1", 12);
  Conectada("P3", "1", 12);
  const int f = Flexible("P4", "1", 13, 1);
  Flexible("P5", "1", 13, 1);
  Flexible("P6", "1", 13, 2);
  UsarConexFlex = 1;
  ASSERT_EQ(Numerar(), 1);
  auto prioridad = [](int linea) {
    // Searches by line because the sort has moved the entries; -1 for a missing line makes the
    // comparisons below fail.
    for (int k = 0; k < NumAsignaturas; ++k)
      if (HuecosAsignaturas[k].Asignatura == linea) return HuecosAsignaturas[k].Prioridad;
    return -1.0f;
  };
  EXPECT_NEAR(prioridad(a) - DificultadAsig(a), 3.0f, 1e-4);
  EXPECT_NEAR(prioridad(f) - DificultadAsig(f), 6.0f, 1e-4);
}

TEST_F(Numerar_, LasCargasCuentanSoloCuandoCorrieronLasAdvertencias) {
  const int g = Grupo("2B"), p = Profesor("P1"), au = Aula("A1");
  const int i = Linea(nombre_, g, p, au);
  std::strcpy(Asignaturas[i].AULA[0], "A1");
  // The double works out loads only when PreguntarComprobaciones is set, and SetUp clears it, so
  // they are written by hand. The line has no hours or sessions, which leaves 0.25 + 0.5 + 1.0 =
  // 1.75 as its whole priority.
  DobleDePruebas::ajuste = [&] {
    OcupacionGrupos[g] = 0.25f;
    OcupacionProfesores[p] = 0.5f;
    OcupacionAulas[au] = 1.0f;
  };
  ASSERT_EQ(Numerar(), 1);
  EXPECT_NEAR(HuecosAsignaturas[0].Prioridad, 1.75f, 1e-5);

  // A room code with "*" and an indeterminate teacher: the room counts 0, the teacher 0.5.
  SetUp();
  const int g2 = Grupo("2B"), a2 = Aula("A1");
  const int j = Linea(nombre_, g2, kVarios, a2);
  std::strcpy(Asignaturas[j].AULA[0], "A*");
  // The room's load of 1.0 is set on purpose to show that it is left out: 0.25 for the group plus
  // 0.5 for the teacher gives 0.75.
  DobleDePruebas::ajuste = [&] {
    OcupacionGrupos[g2] = 0.25f;
    OcupacionAulas[a2] = 1.0f;
  };
  ASSERT_EQ(Numerar(), 1);
  EXPECT_NEAR(HuecosAsignaturas[0].Prioridad, 0.75f, 1e-5);
}

TEST_F(Numerar_, OrdenaPorPrioridadAscendenteYNoCambiaLasIguales) {
  const int huecos[] = {16, 40, 6, 40, 10};  // bases 5, 0.4, 26.7, 0.4, 8
  for (int k = 0; k < 5; ++k) Linea(nombre_, kNinguno, kNinguno, kNinguno, "4");
  DobleDePruebas::ajuste = [&] {
    for (int k = 0; k < 5; ++k) HuecosAsignaturas[k].Huecos = huecos[k];
  };
  ASSERT_EQ(Numerar(), 1);
  std::vector<int> orden;
  for (int k = 0; k < 5; ++k) orden.push_back(HuecosAsignaturas[k].Asignatura);
  EXPECT_TRUE(orden == std::vector<int>({1, 3, 0, 4, 2}) || orden == std::vector<int>({3, 1, 0, 4, 2}));
  for (int k = 1; k < 5; ++k) EXPECT_LE(HuecosAsignaturas[k - 1].Prioridad, HuecosAsignaturas[k].Prioridad);

  SetUp();
  Linea(nombre_, kNinguno, kNinguno, kNinguno, "4");
  Linea(nombre_, kNinguno, kNinguno, kNinguno, "4");
  ASSERT_EQ(Numerar(), 1);
  EXPECT_EQ(HuecosAsignaturas[0].Asignatura, 0);
  EXPECT_EQ(HuecosAsignaturas[1].Asignatura, 1);
}

TEST_F(Numerar_, DejaLosArraysDeLaGeneracionYLiberaLosDelOrden) {
  Grupo("2B");
  Linea(nombre_, 1, kNinguno, kNinguno, "2");
  ASSERT_EQ(Numerar(), 1);
  EXPECT_NE(TrabajoAulasGen, nullptr);
  EXPECT_NE(TrabajoProfesGen, nullptr);
  EXPECT_NE(HorasClaseDeGrupos, nullptr);
  EXPECT_NE(FactoresGrupos, nullptr);
  EXPECT_EQ(OcupacionGrupos, nullptr);
  EXPECT_EQ(OcupacionProfesores, nullptr);
  EXPECT_EQ(OcupacionAulas, nullptr);
  EXPECT_EQ(TamanoConexiones, nullptr);
  // The sorted order has to survive Numerar because Apila works from it; Apila frees it
  // afterwards, while the factors remain.
  ASSERT_NE(HuecosAsignaturas, nullptr);
  EXPECT_EQ(estado.textos.back(), "0-Un momento... organizando 2");
  ASSERT_EQ(Apila(), 1);
  EXPECT_EQ(HuecosAsignaturas, nullptr);
  EXPECT_NE(FactoresGrupos, nullptr);
  EXPECT_EQ(estado.ocupados, 0);
}

TEST_F(Numerar_, SiLasComprobacionesFallanLiberaTodo) {
  Linea(nombre_, kNinguno, kNinguno, kNinguno, "2");
  // The double still fills the arrays before it returns 0, so the failure comes when everything is
  // allocated and Numerar has to free it all.
  DobleDePruebas::resultado = 0;
  EXPECT_EQ(Numerar(), 0);
  EXPECT_EQ(DobleDePruebas::llamadas, 1);
  for (const void* p : {static_cast<const void*>(TrabajoAulasGen), static_cast<const void*>(TrabajoProfesGen),
                        static_cast<const void*>(HorasClaseDeProfesores), static_cast<const void*>(HorasClaseDeGrupos),
                        static_cast<const void*>(HorasClaseDeAulas), static_cast<const void*>(FactoresGrupos),
                        static_cast<const void*>(OcupacionGrupos), static_cast<const void*>(TamanoConexiones),
                        static_cast<const void*>(HuecosAsignaturas)})
    EXPECT_EQ(p, nullptr);
  // EstadoGrabado puts the panel number before the text, so "0" alone means that panel 0 was
  // blanked.
  EXPECT_EQ(estado.textos.back(), "0");
  EXPECT_EQ(estado.ocupados, 0);
}

// The factor of a group can exceed what its byte holds: it stays at 255 instead of
// wrapping round to a small value.
TEST_F(Numerar_, ElFactorDelGrupoNoDaLaVuelta) {
  // 60 × 10 = 600, which cut to one byte would be 600 - 512 = 88.
  const int g = Grupo("2B");
  NombresAsig[nombre_].POND = 10;
  Linea(nombre_, g, kNinguno, kNinguno, "30");  // 60 half hours × 10
  DobleDePruebas::ajuste = [&] { HorasClaseDeGrupos[g] = 1; };
  ASSERT_EQ(Numerar(), 1);
  EXPECT_EQ(FactoresGrupos[g], 255);
}

TEST_F(Numerar_, LimpiarOcupacionVaciaLaSemanaDeLasFichasEnUso) {
  const int g = Grupo("2B"), a = Aula("A1");
  CeldasGrupos[g][5] = 7;
  CeldasGrupos[g][kCasillas - 1] = 8;  // past the week of 5 days of 6 hours
  // Room cells come in layers of kCasillas, so this is slot 3 of the third layer; clearing must go
  // beyond the first.
  CeldasAulas[a][2 * kCasillas + 3] = 9;
  CeldasGrupos[g + 1][5] = 4;           // a free record
  LimpiarOcupacion();
  EXPECT_EQ(CeldasGrupos[g][5], -1);
  EXPECT_EQ(CeldasGrupos[g][kCasillas - 1], 8);
  EXPECT_EQ(CeldasAulas[a][2 * kCasillas + 3], -1);
  EXPECT_EQ(CeldasGrupos[g + 1][5], 4);
  // LimpiarOcupacion leaves these two cells alone, so the test frees them itself before others use
  // the shared arrays.
  CeldasGrupos[g][kCasillas - 1] = CeldasGrupos[g + 1][5] = -1;
}

// The cells are read in blocks: a lone taken cell at either end of a block, or in the part
// of the week past the last whole block, is freed; the cells past the week stay.
TEST_F(Numerar_, LimpiarOcupacionLiberaCadaCeldaDeLaSemanaPorBloques) {
  const int g = Grupo("2B"), a = Aula("A1");
  const int semana = CasillasSemana();
  ASSERT_EQ(semana, 60);
  // For blocks of 16, a week of 60 is three blocks and 12 cells more: 0, 15, 16, 31 and 47 lie on
  // block edges, 48 starts the remainder and 59 ends it.
  for (int c : {0, 15, 16, 31, 47, 48, semana - 1}) {
    CeldasGrupos[g][c] = 7;
    CeldasAulas[a][9 * kCasillas + c] = 8;
    // The first cell past the week is a sentinel: a clearing that rounds 60 up to 64 would erase
    // it.
    CeldasGrupos[g][semana] = 9;
    LimpiarOcupacion();
    EXPECT_EQ(CeldasGrupos[g][c], -1) << c;
    EXPECT_EQ(CeldasAulas[a][9 * kCasillas + c], -1) << c;
    EXPECT_EQ(CeldasGrupos[g][semana], 9) << c;
    for (int k = 0; k < semana; ++k) ASSERT_EQ(CeldasGrupos[g][k], -1) << c << " " << k;
  }
  CeldasGrupos[g][semana] = -1;
}

// The walks stop where the written records end: the last records of each array, used, are
// still reached.
TEST_F(Numerar_, LimpiarOcupacionLlegaALaUltimaFichaDeCadaArreglo) {
  for (auto [fichas, capacidad] : {std::pair{FichasGrupos, CapGrupos}, std::pair{FichasProfesores, CapProfesores},
                                   std::pair{FichasAulas, CapAulas}})
    fichas[capacidad - 1].Indice = capacidad - 1;
  CeldasGrupos[CapGrupos - 1][3] = CeldasProfesores[CapProfesores - 1][3] = 5;
  CeldasAulas[CapAulas - 1][9 * kCasillas + 3] = 5;
  LimpiarOcupacion();
  EXPECT_EQ(CeldasGrupos[CapGrupos - 1][3], -1);
  EXPECT_EQ(CeldasProfesores[CapProfesores - 1][3], -1);
  EXPECT_EQ(CeldasAulas[CapAulas - 1][9 * kCasillas + 3], -1);
  // Takes out the records put at the ends of the arrays, which would otherwise remain for later
  // tests.
  VaciarModelo();
}

}  // namespace
