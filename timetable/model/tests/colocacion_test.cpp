// Placing, colliding and removing chains, with every occupancy cell checked.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "timetable/model/colocacion.h"
#include "timetable/model/tests/escuela.h"

namespace {

// Five days of six hours: 12 slots a day, one-hour units of two slots.
class ColocacionTest : public Escuela {
 protected:
  void SetUp() override {
    Escuela::SetUp();
    NombreAsig("MAT");
    g1 = Grupo("G1");
    g2 = Grupo("G2");
    p1 = Profesor("P1");
    p2 = Profesor("P2");
    a1 = AulaCon("A1", '.');
    a2 = AulaCon("A2", '2');
    az = AulaCon("AZ", 'z');
    linea = Linea(0, g1, p1, a1, "2");
  }

  // Every cell of the teachers, groups and rooms (all ten layers of every room).
  void EsperarOcupacion(std::map<int, int> grupo1, std::map<int, int> grupo2,
                        std::map<int, int> prof1, std::map<int, int> prof2,
                        std::map<int, int> aula1, std::map<int, int> aula2 = {},
                        std::map<int, int> aula2Capa1 = {}) {
    EsperarCeldas(CeldasGrupos[g1], grupo1, "G1");
    EsperarCeldas(CeldasGrupos[g2], grupo2, "G2");
    EsperarCeldas(CeldasProfesores[p1], prof1, "P1");
    EsperarCeldas(CeldasProfesores[p2], prof2, "P2");
    EsperarCeldas(CeldasAulas[a1], aula1, "A1");
    EsperarCeldas(CeldasAulas[a2], aula2, "A2");
    EsperarCeldas(CeldasAulas[a2] + kCasillas, aula2Capa1, "A2 capa 1");
    for (int capa = 1; capa < kCapasAula; ++capa)
      EsperarCeldas(CeldasAulas[a1] + capa * kCasillas, {}, "A1 capa " + std::to_string(capa));
    for (int capa = 2; capa < kCapasAula; ++capa)
      EsperarCeldas(CeldasAulas[a2] + capa * kCasillas, {}, "A2 capa " + std::to_string(capa));
    for (int capa = 0; capa < kCapasAula; ++capa)
      EsperarCeldas(CeldasAulas[az] + capa * kCasillas, {}, "AZ capa " + std::to_string(capa));
  }

  int g1, g2, p1, p2, a1, a2, az, linea;
};

TEST_F(ColocacionTest, ColocarYQuitarUnaSesion) {
  const int s = Sesion(g1, p1, a1, linea);
  ColocarCadena(s, 14);
  EXPECT_EQ(Sesiones[s].Casilla, 14);
  EXPECT_EQ(SolucionModificada, 1);
  EsperarOcupacion({{14, s}, {15, s}}, {}, {{14, s}, {15, s}}, {}, {{14, s}, {15, s}});

  SolucionModificada = 0;
  EXPECT_EQ(QuitarCadena(s), 14);
  EXPECT_EQ(Sesiones[s].Casilla, -1);
  EXPECT_EQ(SolucionModificada, 1);
  EsperarOcupacion({}, {}, {}, {}, {});
  EXPECT_EQ(QuitarCadena(s), -1);  // an unplaced chain: nothing changes
  EsperarOcupacion({}, {}, {}, {}, {});
}

TEST_F(ColocacionTest, UnaCadenaDeVariasUnidadesSeColocaDesdeSuCabeza) {
  const int a = Sesion(g1, p1, a1, linea), b = Sesion(g1, p1, a1, linea),
            c = Sesion(g1, p1, a1, linea);
  Encadenar({a, b, c});
  Sesiones[a].PosicionUnidad = 2;
  Sesiones[b].PosicionUnidad = 0;
  Sesiones[c].PosicionUnidad = 1;
  ColocarCadena(a, 2);  // the head is b, whatever member is given
  EXPECT_EQ(Sesiones[b].Casilla, 2);
  EXPECT_EQ(Sesiones[c].Casilla, 4);
  EXPECT_EQ(Sesiones[a].Casilla, 6);
  const std::map<int, int> celdas = {{2, b}, {3, b}, {4, c}, {5, c}, {6, a}, {7, a}};
  EsperarOcupacion(celdas, {}, celdas, {}, celdas);

  ColocarCadena(c, 2);  // again at the same slot: its own cells count as free
  EXPECT_EQ(Sesiones[b].Casilla, 2);
  EsperarOcupacion(celdas, {}, celdas, {}, celdas);

  EXPECT_EQ(QuitarCadena(c), 4);  // the slot of the first real member met from c
  for (int s : {a, b, c}) EXPECT_EQ(Sesiones[s].Casilla, -1);
  EsperarOcupacion({}, {}, {}, {}, {});
}

TEST_F(ColocacionTest, DiasDeUnTramo) {
  struct Caso {
    int desde, hasta;
    unsigned dias;
  };
  const Caso casos[] = {{0, 0, 0x01},   {11, 12, 0x03},  {12, 35, 0x06}, {0, 59, 0x1F}, {84, 95, 0x80},
                        {-1, 3, 0xFF},  {5, 4, 0xFF},    {96, 96, 0xFF}, {30, 100, 0xFF}};
  for (const Caso& c : casos) EXPECT_EQ(DiasDe(c.desde, c.hasta), c.dias) << c.desde << "-" << c.hasta;
  NumHoras = 0;
  EXPECT_EQ(DiasDe(0, 0), 0xFF);
}

TEST_F(ColocacionTest, ChoqueDeLaCabezaDejaLaCadenaSinColocar) {
  const int otra = Sesion(g1, p2, kNinguno, linea);
  ColocarCadena(otra, 4);
  const int a = Sesion(g1, p1, a1, linea), b = Sesion(g1, p1, a1, linea);
  Encadenar({a, b});
  Sesiones[b].PosicionUnidad = 1;
  Sesiones[a].Casilla = Sesiones[b].Casilla = 30;  // stale slots are reset too
  ColocarCadena(b, 4);  // the head a collides with "otra" in G1
  EXPECT_EQ(Sesiones[a].Casilla, -1);
  EXPECT_EQ(Sesiones[b].Casilla, -1);
  EsperarOcupacion({{4, otra}, {5, otra}}, {}, {}, {{4, otra}, {5, otra}}, {});
}

TEST_F(ColocacionTest, ChoqueDeOtraUnidadDejaLaCeldaASuOcupante) {
  const int otra = Sesion(g2, p1, kNinguno, linea);
  ColocarCadena(otra, 8);
  const int a = Sesion(g1, p1, a1, linea), b = Sesion(g1, p1, a1, linea);
  Encadenar({a, b});
  Sesiones[b].PosicionUnidad = 1;
  ColocarCadena(a, 6);  // the second unit (slots 8, 9) meets "otra" in P1
  EXPECT_EQ(Sesiones[a].Casilla, 6);
  EXPECT_EQ(Sesiones[b].Casilla, 8);
  EsperarOcupacion({{6, a}, {7, a}, {8, b}, {9, b}}, {{8, otra}, {9, otra}},
                   {{6, a}, {7, a}, {8, otra}, {9, otra}}, {},
                   {{6, a}, {7, a}, {8, b}, {9, b}});
  QuitarCadena(a);
  EsperarOcupacion({}, {{8, otra}, {9, otra}}, {{8, otra}, {9, otra}}, {}, {});
}

TEST_F(ColocacionTest, NadaSeEscribeEnElDiaSiguiente) {
  const int a = Sesion(g1, p1, a1, linea), b = Sesion(g1, p1, a1, linea);
  Encadenar({a, b});
  Sesiones[b].PosicionUnidad = 1;
  ColocarCadena(a, 10);  // the last hour of Monday
  EXPECT_EQ(Sesiones[a].Casilla, 10);
  EXPECT_EQ(Sesiones[b].Casilla, 12);
  const std::map<int, int> celdas = {{10, a}, {11, a}};
  EsperarOcupacion(celdas, {}, celdas, {}, celdas);
}

TEST_F(ColocacionTest, CapasDeUnAulaDeCapacidadDos) {
  const int s1 = Sesion(g1, p1, a2, linea), s2 = Sesion(g2, p2, a2, linea),
            s3 = Sesion(kNinguno, kNinguno, a2, linea);
  ColocarCadena(s1, 0);
  ColocarCadena(s2, 0);
  ColocarCadena(s3, 0);  // a third head collides: the room is full
  EXPECT_EQ(Sesiones[s2].Casilla, 0);
  EXPECT_EQ(Sesiones[s3].Casilla, -1);
  EsperarOcupacion({{0, s1}, {1, s1}}, {{0, s2}, {1, s2}}, {{0, s1}, {1, s1}},
                   {{0, s2}, {1, s2}}, {}, {{0, s1}, {1, s1}}, {{0, s2}, {1, s2}});

  QuitarCadena(s1);  // layer 1 moves down to layer 0
  EsperarOcupacion({}, {{0, s2}, {1, s2}}, {}, {{0, s2}, {1, s2}}, {}, {{0, s2}, {1, s2}});
  ColocarCadena(s3, 0);
  EsperarOcupacion({}, {{0, s2}, {1, s2}}, {}, {{0, s2}, {1, s2}}, {},
                   {{0, s2}, {1, s2}}, {{0, s3}, {1, s3}});
}

TEST_F(ColocacionTest, UnAulaCerradaHaceChocarCualquierCabeza) {
  const int s = Sesion(g1, p1, az, linea);
  ColocarCadena(s, 20);
  EXPECT_EQ(Sesiones[s].Casilla, -1);
  EsperarOcupacion({}, {}, {}, {}, {});
}

TEST_F(ColocacionTest, LosMiembrosDeUnaCadenaCompartenSuCeldaDeAula) {
  std::memset(FichasAulas[a2].CuadroHorario, '3', kCasillas);
  const int x = Sesion(g1, p1, a2, linea), y = Sesion(g2, p2, a2, linea);
  Encadenar({x, y});
  const int z = Sesion(kNinguno, kNinguno, a2, linea);
  ColocarCadena(x, 0);
  ColocarCadena(z, 0);
  // y takes the free layer 1 beside its chain's x, not x's cell; z the last place.
  EsperarCeldas(CeldasAulas[a2], {{0, x}, {1, x}}, "A2");
  EsperarCeldas(CeldasAulas[a2] + kCasillas, {{0, y}, {1, y}}, "A2 capa 1");
  EsperarCeldas(CeldasAulas[a2] + 2 * kCasillas, {{0, z}, {1, z}}, "A2 capa 2");
  // The room is full: a fourth head collides instead of overbooking it.
  const int w = Sesion(kNinguno, kNinguno, a2, linea);
  ColocarCadena(w, 0);
  EXPECT_EQ(Sesiones[w].Casilla, -1);
  // With one place left for both members, y still takes its chain's cell, as before.
  QuitarCadena(z);
  QuitarCadena(x);
  std::memset(FichasAulas[a2].CuadroHorario, '.', kCasillas);
  ColocarCadena(x, 0);
  EsperarOcupacion({{0, x}, {1, x}}, {{0, y}, {1, y}}, {{0, x}, {1, x}}, {{0, y}, {1, y}}, {},
                   {{0, y}, {1, y}});
  std::memset(FichasAulas[a2].CuadroHorario, '3', kCasillas);
  ColocarCadena(z, 0);
  QuitarCadena(x);
  EsperarOcupacion({}, {}, {}, {}, {}, {{0, z}, {1, z}});

  // Two members stacked in one slot (a grid built elsewhere) both leave it.
  CeldasAulas[a2][0] = x;
  CeldasAulas[a2][kCasillas] = y;
  CeldasAulas[a2][2 * kCasillas] = z;
  CeldasAulas[a2][1] = -1;
  Sesiones[x].Casilla = Sesiones[y].Casilla = 0;
  QuitarCadena(y);
  EsperarOcupacion({}, {}, {}, {}, {}, {{0, z}});
}

TEST_F(ColocacionTest, EntidadesEfectivas) {
  const int g3 = Grupo("G3");
  FichasGrupos[g3].Indice = kNinguno;  // a free record
  const int s = Sesion(g1, kVarios, kVarios, linea);
  Sesiones[s].GrupoReasignado = g2;
  Sesiones[s].ProfesorElegido = p2;
  Sesiones[s].AulaElegida = a1;
  ColocarCadena(s, 0);
  EsperarOcupacion({}, {{0, s}, {1, s}}, {}, {{0, s}, {1, s}}, {{0, s}, {1, s}});
  QuitarCadena(s);
  EsperarOcupacion({}, {}, {}, {}, {});

  // A reassigned group on a free record is passed over for placement; indices beyond the
  // arrays are never used.
  Sesiones[s].GrupoReasignado = g3;
  Sesiones[s].ProfesorElegido = 5000;
  Sesiones[s].Aula = -7;
  Sesiones[s].AulaElegida = kNinguno;
  ColocarCadena(s, 2);
  EXPECT_EQ(Sesiones[s].Casilla, 2);
  EsperarOcupacion({{2, s}, {3, s}}, {}, {}, {}, {});
  EXPECT_EQ(GrupoParaQuitar(Sesiones[s]), g3);
  EXPECT_EQ(ProfesorParaQuitar(Sesiones[s]), kNinguno);
}

TEST_F(ColocacionTest, UnaCadenaRotaNoCuelgaNiSeColoca) {
  const int a = Sesion(g1, p1, a1, linea), b = Sesion(g1, p1, a1, linea),
            c = Sesion(g1, p1, a1, linea);
  Sesiones[a].Enlace = b;
  Sesiones[b].Enlace = c;
  Sesiones[c].Enlace = b;  // b and c loop without coming back to a
  EXPECT_EQ(MismaCadena(a, b), 1);  // b is reached from a
  EXPECT_EQ(MismaCadena(b, a), 0);
  EXPECT_EQ(MismaCadena(a, a), 1);
  ColocarCadena(a, 0);
  EXPECT_EQ(Sesiones[a].Casilla, -1);
  EsperarOcupacion({}, {}, {}, {}, {});

  // A broken chain that is on the grid (a corrupt file) is removed session by session.
  CeldasGrupos[g1][0] = a;
  CeldasGrupos[g1][1] = b;
  Sesiones[a].Casilla = 0;
  EXPECT_EQ(QuitarCadena(a), 0);
  EXPECT_EQ(Sesiones[a].Casilla, -1);
  EsperarOcupacion({{1, b}}, {}, {}, {}, {});

  Sesiones[c].Enlace = 25000;  // a link outside the sessions
  EXPECT_EQ(MismaCadena(a, 4), 0);
  EXPECT_EQ(CabezaCadena(a), a);
}

TEST_F(ColocacionTest, MismaCadena) {
  const int a = Sesion(g1, p1, a1, linea), b = Sesion(g1, p1, a1, linea),
            c = Sesion(g1, p1, a1, linea);
  Encadenar({a, b});
  EXPECT_EQ(MismaCadena(c, c), 1);
  EXPECT_EQ(MismaCadena(-1, a), 0);
  EXPECT_EQ(MismaCadena(a, -1), 0);
  EXPECT_EQ(MismaCadena(a, b), 1);
  EXPECT_EQ(MismaCadena(b, a), 1);
  EXPECT_EQ(MismaCadena(a, c), 0);
  EXPECT_EQ(MismaCadena(a, UltimaSesion + 1), 0);
}

TEST_F(ColocacionTest, AplicarCombinacionQuitaYLuegoColoca) {
  const int s1 = Sesion(g1, p1, a1, linea), s2 = Sesion(g1, p2, kNinguno, linea);
  ColocarCadena(s1, 0);
  TCombinacion comb{};
  comb.Movimientos[0] = {s1, 2, 0};   // s1 moves from 0 to 2
  comb.Movimientos[1] = {s2, 0, -1};  // s2 takes slot 0, which s1 leaves
  comb.NumMovimientos = 2;
  Combinaciones = &comb;
  CapCombinaciones = 1;
  AplicarCombinacion(0);
  AplicarCombinacion(1);  // outside the array: nothing
  Combinaciones = nullptr;
  CapCombinaciones = 0;
  EXPECT_EQ(Sesiones[s1].Casilla, 2);
  EXPECT_EQ(Sesiones[s2].Casilla, 0);
  EsperarOcupacion({{0, s2}, {1, s2}, {2, s1}, {3, s1}}, {}, {{2, s1}, {3, s1}},
                   {{0, s2}, {1, s2}}, {{2, s1}, {3, s1}});
}

TEST_F(ColocacionTest, CadenasIguales) {
  const int linea2 = Linea(0, g2, p2, a2, "2");
  const int a = Sesion(g1, p1, a1, linea), b = Sesion(g2, p2, a2, linea2);
  const int c = Sesion(g1, p1, a1, linea), d = Sesion(g2, p2, a2, linea2);
  Encadenar({a, b});
  Encadenar({c, d});
  for (int s : {a, b, c, d}) Sesiones[s].Casilla = 0;
  EXPECT_EQ(CadenasIguales(a, c, 0, 0), 1);
  EXPECT_EQ(CadenasIguales(a, c, 0, 2), 0);
  EXPECT_EQ(CadenasIguales(-1, c, 0, 0), 0);
  EXPECT_EQ(CadenasIgualesEntidad(a, c, 0, 0, FichasProfesores, p2), 1);
  Sesiones[d].AulaReasignada = a1;
  EXPECT_EQ(CadenasIgualesEntidad(a, c, 0, 0, FichasProfesores, p2), 0);
  EXPECT_EQ(CadenasIgualesSinAula(a, c, 0, 0, FichasProfesores, p2), 1);
  Sesiones[d].Asignatura = linea;
  EXPECT_EQ(CadenasIguales(a, c, 0, 0), 0);
}

TEST_F(ColocacionTest, ComprobarAlternancia) {
  LiberarRepartos();
  ASSERT_EQ(ReservarRepartos(), 1);
  RepartosAsig[linea].SesionesSemana = 3;
  std::strcpy(Asignaturas[linea].CodigosPref, "T@@@");
  const int lunes = Sesion(g1, p1, a1, linea);
  ColocarCadena(lunes, 0);
  const int nueva = Sesion(g1, p1, a1, linea);
  // Five days, three sessions a week and "Alt": an odd day breaks it, an even one keeps it.
  EXPECT_EQ(ComprobarAlternancia(Sesiones[nueva], 12, 0), -1);  // Tuesday
  EXPECT_EQ(ComprobarAlternancia(Sesiones[nueva], 24, 0), 2);   // Wednesday

  RepartosAsig[linea].SesionesSemana = 2;
  EXPECT_EQ(ComprobarAlternancia(Sesiones[nueva], 12, 0), -1);  // next to Monday
  EXPECT_EQ(ComprobarAlternancia(Sesiones[nueva], 36, 0), 2);

  Asignaturas[linea].CodigosPref[0] = '\0';
  EXPECT_EQ(ComprobarAlternancia(Sesiones[nueva], 12, 0), 3);  // level 0 without "Alt"
  EXPECT_EQ(ComprobarAlternancia(Sesiones[nueva], 12, 2), 0);
  EXPECT_EQ(ComprobarAlternancia(Sesiones[nueva], 36, 2), 3);
  EXPECT_EQ(ComprobarAlternancia(Sesiones[nueva], 12, 1), 1);
  const int miercoles = Sesion(g1, p1, a1, linea);
  ColocarCadena(miercoles, 24);
  EXPECT_EQ(ComprobarAlternancia(Sesiones[nueva], 12, 1), 0);  // three days in a row

  Asignaturas[linea].TIPO = 'G';
  EXPECT_EQ(ComprobarAlternancia(Sesiones[nueva], 12, 2), 3);
}

// With the run's index each day's reading is kept: a day a level-2 answer did not need (the
// day before already holds the subject) is read when a level-1 test asks for it.
TEST_F(ColocacionTest, LaAlternanciaLeeLuegoElDiaQueNoNecesito) {
  LiberarRepartos();
  ASSERT_EQ(ReservarRepartos(), 1);
  RepartosAsig[linea].SesionesSemana = 2;
  ColocarCadena(Sesion(g1, p1, a1, linea), 0);   // Monday
  ColocarCadena(Sesion(g1, p1, a1, linea), 24);  // Wednesday
  const int nueva = Sesion(g1, p1, a1, linea);
  auto respuestas = [&] {
    std::vector<int> r;
    for (int nivel : {2, 1}) r.push_back(ComprobarAlternancia(Sesiones[nueva], 12, nivel));  // Tuesday
    return r;
  };
  const std::vector<int> esperadas = {0, 0};  // three days in a row at level 1
  EXPECT_EQ(respuestas(), esperadas);
  IndexarCadenas();
  ASSERT_TRUE(IndiceCadenasActivo());
  EXPECT_EQ(respuestas(), esperadas);
  OlvidarIndiceCadenas();
}

// The index tells the records in use as the records do, the last ones of the capacity too,
// and a room's capacity words say what its pattern says.
TEST_F(ColocacionTest, ElIndiceVeLosRegistrosEnUsoHastaElFinalDeLaCapacidad) {
  FichasGrupos[CapGrupos - 1].Indice = CapGrupos - 1;
  FichasProfesores[CapProfesores - 1].Indice = CapProfesores - 1;
  FichasAulas[CapAulas - 1].Indice = CapAulas - 1;
  FichasAulas[CapAulas - 1].CuadroHorario[3] = 'z';
  const int lejos = Sesion(CapGrupos - 1, CapProfesores - 1, CapAulas - 1);
  const int libre = Sesion(CapGrupos / 2, CapProfesores / 2, CapAulas / 2);  // records never written
  const int cerca = Sesion(g1, p1, az);
  auto respuestas = [&] {
    std::vector<int> r;
    for (int s : {lejos, libre, cerca})
      r.insert(r.end(), {GrupoParaColocar(Sesiones[s]), ProfesorParaColocar(Sesiones[s]), AulaParaColocar(Sesiones[s])});
    for (int a : {CapAulas - 1, CapAulas / 2, az, a2})
      for (int t : {2, 3}) r.push_back(CapacidadAulaEn(a, t, 1));
    return r;
  };
  const std::vector<int> esperadas = {CapGrupos - 1, CapProfesores - 1, CapAulas - 1, -1, -1, -1, g1, p1, az,
                                      1, 0, 1, 1, 0, 0, 2, 2};
  EXPECT_EQ(respuestas(), esperadas);
  IndexarCadenas();
  ASSERT_TRUE(IndiceCadenasActivo());
  EXPECT_EQ(respuestas(), esperadas);
  OlvidarIndiceCadenas();
}

// The layers of a room a removal looks at reach its highest cell holding anything but -1,
// wherever in the layer that cell is.
TEST_F(ColocacionTest, LasCapasUsadasLleganALaCeldaMasAlta) {
  const int a3 = AulaCon("A3", '.');
  CeldasAulas[a2][2 * kCasillas + kCasillas - 1] = 0;  // session 0, last slot of layer 3
  CeldasAulas[az][9 * kCasillas] = 5;
  CeldasAulas[a3][17] = -2;
  IndexarCadenas();
  ASSERT_TRUE(IndiceCadenasActivo());
  std::vector<int> capas;
  for (int a : {a1, a2, az, a3}) capas.push_back(CapasUsadasAula(a));
  EXPECT_EQ(capas, (std::vector<int>{0, 3, 10, 1}));
  OlvidarIndiceCadenas();
}

TEST_F(ColocacionTest, CadenaSiguienteRecorreLasCadenasHaciaAbajo) {
  const int s0 = Sesion(g1, p1, a1), s1 = Sesion(g1, p1, a1), s2 = Sesion(g1, p1, a1),
            s3 = Sesion(g1, p1, a1);
  Sesiones[s2].Enlace = s1;  // 2 -> 1 -> 0 -> 2, as the stacking links them
  Sesiones[s1].Enlace = s0;
  Sesiones[s0].Enlace = s2;
  EXPECT_EQ(CadenaSiguiente(s3), s2);
  EXPECT_EQ(CadenaSiguiente(s2), -1);
  EXPECT_EQ(CadenaSiguiente(-4), -4);
}

TEST_F(ColocacionTest, DepurarTextosLibres) {
  const int s = Sesion(g1, p1, a1, linea);
  ColocarCadena(s, 4);
  auto texto = [](int i, int casilla, int prof, int grupo, int aula) {
    TTextoLibre& t = TextosLibres[i];
    t.Casilla = static_cast<std::int16_t>(casilla);
    t.Profesor = prof;
    t.Grupo = grupo;
    t.Aula = aula;
    std::strcpy(t.Lineas[0], "Guardia");
  };
  texto(0, 6, p1, g1, a1);             // free cells: kept
  texto(1, 5, p2, kNinguno, a1);       // the room holds the session
  texto(2, 60, kNinguno, g2, kNinguno);  // beyond the week
  texto(3, -5, p2, g2, a2);
  texto(4, 4, 7000, kNinguno, kNinguno);  // an index outside the teachers: nothing to test
  SolucionModificada = 0;
  DepurarTextosLibres();
  EXPECT_EQ(TextosLibres[0].Casilla, 6);
  EXPECT_STREQ(TextosLibres[0].Lineas[0], "Guardia");
  for (int i : {1, 2, 3}) {
    EXPECT_EQ(TextosLibres[i].Casilla, -1) << i;
    EXPECT_EQ(TextosLibres[i].Profesor, kNinguno) << i;
    EXPECT_EQ(TextosLibres[i].Lineas[0][0], '\0') << i;
  }
  EXPECT_EQ(TextosLibres[4].Casilla, 4);
  EXPECT_EQ(SolucionModificada, 1);
}

TEST_F(ColocacionTest, DisgregarUnaSesionSinConexion) {
  const int a = Sesion(g1, p1, a1, linea), b = Sesion(g1, p1, a1, linea),
            c = Sesion(g1, p1, a1, linea);
  Encadenar({a, b, c});
  for (int s : {a, b, c}) {
    Sesiones[s].Unidades = 3;
    Sesiones[s].IdSesion = 4;
    Sesiones[s].Desplazamiento = 1;
    Sesiones[s].Casilla = 14 + 2 * s;
  }
  Sesiones[c].PosicionUnidad = 2;
  DisgregarSesion(a);
  for (int s : {a, b, c}) {
    const TSesion& m = Sesiones[s];
    EXPECT_EQ(m.Enlace, s);
    EXPECT_EQ(m.PosicionUnidad, 0);
    EXPECT_EQ(m.Unidades, 1);
    EXPECT_EQ(m.IdSesion, kNinguno);
    EXPECT_EQ(m.Disgregada, 1);
    EXPECT_EQ(m.Desplazamiento, 0);
    EXPECT_EQ(m.Casilla, 14 + 2 * s);  // slots stay
  }
}

TEST_F(ColocacionTest, DisgregarUnaConexionLaEnlazaPorColumnas) {
  Conexiones[5].Filas = 2;
  Conexiones[5].Columnas = 30;
  RefConexiones[5].Matriz = new TCeldaConex[3 * 30 + 1]();
  // Column 0: sessions 0 (row 0) and 1 (row 1); column 1: sessions 2 and 3. One chain.
  int s[4];
  for (int k = 0; k < 4; ++k) {
    s[k] = Sesion(k % 2 ? g2 : g1, p1, kNinguno, linea);
    Sesiones[s[k]].Conexion = 5;
    Sesiones[s[k]].FilaMatriz = static_cast<std::uint8_t>(k % 2);
    Sesiones[s[k]].ColumnaMatriz = static_cast<std::uint8_t>(k / 2);
    Sesiones[s[k]].Unidades = 2;
    ObtenerCeldaConex(5, k % 2, k / 2)->Unidades = 2;
  }
  Encadenar({s[3], s[2], s[1], s[0]});
  const int flexible = Sesion(g1, p1, kNinguno, linea);
  Sesiones[flexible].ConexionFlex = 6;
  Sesiones[flexible].Unidades = 2;

  DisgregarSesion(s[2]);
  EXPECT_EQ(Sesiones[s[1]].Enlace, s[0]);
  EXPECT_EQ(Sesiones[s[0]].Enlace, s[1]);
  EXPECT_EQ(Sesiones[s[3]].Enlace, s[2]);
  EXPECT_EQ(Sesiones[s[2]].Enlace, s[3]);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Sesiones[s[k]].Unidades, 1);
    EXPECT_EQ(Sesiones[s[k]].Disgregada, 1);
    EXPECT_EQ(ObtenerCeldaConex(5, k % 2, k / 2)->Unidades, 1);
  }

  DisgregarSesion(flexible);  // a flexible connection only: unchanged
  EXPECT_EQ(Sesiones[flexible].Unidades, 2);
  EXPECT_EQ(Sesiones[flexible].Disgregada, 0);
}


// The chain index of a run gives the answers the walks give: a one-unit chain, a block, a
// connection chain with a filler whose members tie for the head, two chains sharing the two
// layers of a room, and a broken chain beside a closed one.
class IndiceCadenasTest : public ColocacionTest {
 protected:
  void SetUp() override {
    ColocacionTest::SetUp();
    sola = Sesion(g1, p1, a1, linea);
    bloque0 = Sesion(g1, p1, a1, linea);
    bloque1 = Sesion(g1, p1, a1, linea);
    for (int k : {bloque0, bloque1}) {
      Sesiones[k].Unidades = 2;
      Sesiones[k].IdSesion = static_cast<std::uint16_t>(bloque0);
    }
    Sesiones[bloque1].PosicionUnidad = 1;
    Encadenar({bloque1, bloque0});
    conex0 = Sesion(g1, p1, a2, linea);
    relleno = Sesion(kNinguno, kNinguno, kNinguno, kNinguno);
    conex1 = Sesion(g2, p2, a2, linea);
    Encadenar({conex0, relleno, conex1});
    otraAula = Sesion(kNinguno, kNinguno, a2, linea);
    rota = Sesion(g2, p2, kNinguno, linea);
    bucle = Sesion(g2, p2, kNinguno, linea);
    Encadenar({bucle, Sesion(kNinguno, kNinguno, kNinguno, kNinguno)});
    Sesiones[rota].Enlace = bucle;  // bucle's chain is closed; rota never comes back
    ColocarCadena(sola, 0);
    ColocarCadena(bloque0, 14);
    ColocarCadena(otraAula, 28);  // layer 0 of A2
    ColocarCadena(conex1, 28);    // layer 1 of A2, taken by each member in turn
    ColocarCadena(bucle, 40);
    CeldasGrupos[g2][50] = rota;  // the broken chain stands on the grid
    Sesiones[rota].Casilla = 50;
  }
  void TearDown() override { OlvidarIndiceCadenas(); }

  struct Respuestas {
    std::vector<int> valores;
    bool operator==(const Respuestas&) const = default;
  };
  // Every chain question for every session (and -1 and one past the last).
  static Respuestas Preguntar() {
    Respuestas r;
    for (int a = -1; a <= UltimaSesion + 1; ++a) {
      r.valores.push_back(CabezaCadena(a));
      r.valores.push_back(CadenaIntacta(a));
      if (SesionValida(a)) r.valores.push_back(MiembrosCadena(a));
      for (int b = -1; b <= UltimaSesion + 1; ++b) r.valores.push_back(MismaCadena(a, b));
    }
    return r;
  }
  // The cells of every entity and every session record.
  struct Estado {
    std::vector<std::int32_t> celdas;
    std::vector<TSesion> sesiones;
  };
  static Estado Guardar() {
    Estado e;
    for (int g = 0; g < NumGrupos; ++g) e.celdas.insert(e.celdas.end(), CeldasGrupos[g], CeldasGrupos[g] + kCasillas);
    for (int p = 0; p < NumProfesores; ++p)
      e.celdas.insert(e.celdas.end(), CeldasProfesores[p], CeldasProfesores[p] + kCasillas);
    for (int a = 0; a < NumAulas; ++a) e.celdas.insert(e.celdas.end(), CeldasAulas[a], CeldasAulas[a] + kCeldasAula);
    e.sesiones.assign(Sesiones, Sesiones + UltimaSesion + 1);
    return e;
  }
  static void Restaurar(const Estado& e) {
    const std::int32_t* c = e.celdas.data();
    for (int g = 0; g < NumGrupos; ++g, c += kCasillas) std::copy(c, c + kCasillas, CeldasGrupos[g]);
    for (int p = 0; p < NumProfesores; ++p, c += kCasillas) std::copy(c, c + kCasillas, CeldasProfesores[p]);
    for (int a = 0; a < NumAulas; ++a, c += kCeldasAula) std::copy(c, c + kCeldasAula, CeldasAulas[a]);
    std::copy(e.sesiones.begin(), e.sesiones.end(), Sesiones);
  }
  static bool Iguales(const Estado& x, const Estado& y) {
    return x.celdas == y.celdas && std::equal(x.sesiones.begin(), x.sesiones.end(), y.sesiones.begin(),
                                              [](const TSesion& a, const TSesion& b) {
                                                return std::memcmp(&a, &b, sizeof a) == 0;
                                              });
  }

  int sola, bloque0, bloque1, conex0, relleno, conex1, otraAula, rota, bucle;
};

TEST_F(IndiceCadenasTest, LasPreguntasDeCadenaDanLoMismoConYSinIndice) {
  ASSERT_EQ(CeldasAulas[a2][28], otraAula);
  ASSERT_EQ(CeldasAulas[a2][kCasillas + 28], conex0);
  const Respuestas sinIndice = Preguntar();
  IndexarCadenas();
  EXPECT_TRUE(IndiceCadenasActivo());
  EXPECT_TRUE(Preguntar() == sinIndice);
  // The head depends on where the walk starts when members tie.
  EXPECT_EQ(CabezaCadena(conex0), conex0);
  EXPECT_EQ(CabezaCadena(conex1), conex1);
  EXPECT_EQ(CabezaCadena(relleno), conex1);
  EXPECT_EQ(CabezaCadena(bloque1), bloque0);
  EXPECT_EQ(MiembrosCadena(relleno), 3);
  EXPECT_EQ(CadenaIndexada(rota), -1);
  EXPECT_EQ(MismaCadena(rota, bucle), 1);  // walked: bucle is reached from rota
  EXPECT_EQ(MismaCadena(bucle, rota), 0);

  OlvidarIndiceCadenas();
  EXPECT_FALSE(IndiceCadenasActivo());
  EXPECT_EQ(CadenaIndexada(sola), -1);
  EXPECT_TRUE(Preguntar() == sinIndice);

  // An index built for another session count is not used.
  IndexarCadenas();
  Encadenar({sola, bucle});
  const int nueva = Sesion(g1, p1, a1, linea);
  EXPECT_FALSE(IndiceCadenasActivo());
  EXPECT_EQ(CadenaIndexada(nueva), -1);
  EXPECT_EQ(MismaCadena(sola, bucle), 1);
  // Built again for the new count it is used, until it is dropped.
  ActualizarIndiceCadenas();
  EXPECT_TRUE(IndiceCadenasActivo());
  EXPECT_GE(CadenaIndexada(nueva), 0);
  OlvidarIndiceCadenas();
  EXPECT_FALSE(IndiceCadenasActivo());
}

TEST_F(IndiceCadenasTest, QuitarCadenaDejaLaMismaOcupacionConYSinIndice) {
  const Estado inicial = Guardar();
  for (int s : {sola, bloque1, bloque0, conex0, relleno, conex1, otraAula, rota, bucle}) {
    Restaurar(inicial);
    const int sinIndice = QuitarCadena(s);
    const Estado esperado = Guardar();
    Restaurar(inicial);
    IndexarCadenas();
    EXPECT_EQ(QuitarCadena(s), sinIndice) << s;
    OlvidarIndiceCadenas();
    EXPECT_TRUE(Iguales(Guardar(), esperado)) << s;
  }
  // Removing the chain of layer 0 of A2 lets layer 1 move down; removing the other empties it.
  Restaurar(inicial);
  IndexarCadenas();
  QuitarCadena(otraAula);
  EXPECT_EQ(CeldasAulas[a2][28], conex0);
  EXPECT_EQ(CeldasAulas[a2][kCasillas + 28], -1);
  QuitarCadena(relleno);
  EsperarOcupacion({{0, sola}, {1, sola}, {14, bloque0}, {15, bloque0}, {16, bloque1}, {17, bloque1}},
                   {{40, bucle}, {41, bucle}, {50, rota}},
                   {{0, sola}, {1, sola}, {14, bloque0}, {15, bloque0}, {16, bloque1}, {17, bloque1}},
                   {{40, bucle}, {41, bucle}},
                   {{0, sola}, {1, sola}, {14, bloque0}, {15, bloque0}, {16, bloque1}, {17, bloque1}});
}

// A negative mark in a cleared row, inside the span of the chain of the last session (the
// index's last entry), is no member of that chain: it stays.
TEST_F(IndiceCadenasTest, UnaMarcaNegativaJuntoALaUltimaCadenaSeQueda) {
  ASSERT_EQ(CadenaIndexada(UltimaSesion), -1);  // no index yet
  ASSERT_TRUE(MismaCadena(bucle, UltimaSesion));
  CeldasProfesores[p2][41] = -5;
  const Estado inicial = Guardar();
  QuitarCadena(bucle);
  const Estado esperado = Guardar();
  EXPECT_EQ(CeldasProfesores[p2][41], -5);
  Restaurar(inicial);
  IndexarCadenas();
  QuitarCadena(bucle);
  OlvidarIndiceCadenas();
  EXPECT_TRUE(Iguales(Guardar(), esperado));
}

// Room columns built by hand (as a loaded grid may hold them): members of one chain in
// several layers, other chains between them and empty layers below them. Each distinct
// row is cleared once with the index; the cells must end as the walk without it leaves
// them, the other chains' cells in their order.
TEST_F(IndiceCadenasTest, QuitarCadenaConCapasMezcladasDejaLoMismoConYSinIndice) {
  std::memset(FichasAulas[a2].CuadroHorario, '4', kCasillas);
  QuitarCadena(conex0);
  const int t = 36;
  struct Caso {
    const char* nombre;
    std::vector<int> capas;  // layer 0 up
  };
  const Caso casos[] = {
      {"miembro, ajena, miembro", {conex0, otraAula, conex1}},
      {"ajena, miembro, miembro, ajena", {otraAula, conex1, conex0, sola}},
      {"hueco bajo un miembro", {-1, conex0, otraAula}},
      {"hueco entre ajenas", {otraAula, -1, conex1, sola}},
      {"solo miembros", {conex1, conex0}},
      {"marca negativa", {-5, conex0, otraAula}},
  };
  Sesiones[conex0].Casilla = Sesiones[conex1].Casilla = t;
  const Estado base = Guardar();
  for (const Caso& caso : casos) {
    Restaurar(base);
    for (std::size_t capa = 0; capa < caso.capas.size(); ++capa)
      CeldasAulas[a2][static_cast<int>(capa) * kCasillas + t] = caso.capas[capa];
    const Estado inicial = Guardar();
    const int sinIndice = QuitarCadena(conex1);
    const Estado esperado = Guardar();
    Restaurar(inicial);
    IndexarCadenas();
    EXPECT_EQ(QuitarCadena(conex1), sinIndice) << caso.nombre;
    OlvidarIndiceCadenas();
    EXPECT_TRUE(Iguales(Guardar(), esperado)) << caso.nombre;
    for (int capa = 0; capa < kCapasAula; ++capa) {
      const int x = CeldasAulas[a2][capa * kCasillas + t];
      EXPECT_TRUE(x != conex0 && x != conex1) << caso.nombre << " capa " << capa;
    }
  }
}

// A removal with the index looks only at the room layers that may hold a session: those
// in use when a removal first meets the room and every layer a placement wrote since. A
// table of placements and removals stacking three chains in a room of three places (after
// the room was first looked at with two layers in use) and taking them off from every
// layer, replayed with and without the index: the cells agree at every step.
TEST_F(IndiceCadenasTest, LasCapasQueMiraUnaRetiradaSiguenALasColocaciones) {
  std::memset(FichasAulas[a2].CuadroHorario, '3', kCasillas);
  std::memset(FichasAulas[a1].CuadroHorario, '2', kCasillas);
  const int w1 = Sesion(kNinguno, kNinguno, a2, linea), w2 = Sesion(kNinguno, kNinguno, a2, linea),
            w3 = Sesion(kNinguno, kNinguno, a2, linea), v1 = Sesion(kNinguno, kNinguno, a1, linea);
  struct Paso {
    bool colocar;
    int cadena, casilla;
  };
  const Paso pasos[] = {
      {false, otraAula, 0},                              // A2 first looked at: two layers at 28
      {true, w1, 36}, {true, w2, 36}, {true, w3, 36},    // layers 0, 1, 2 of A2 at 36
      {false, w3, 0},                                    // from the top layer
      {true, w3, 36}, {false, w1, 0},                    // from the bottom: the others move down
      {false, w3, 0},                                    // now on layer 1
      {true, w1, 28}, {true, w3, 28},                    // above the connection at 28
      {true, otraAula, 28},                              // A2 is full there: nothing written
      {false, w1, 0},                                    // layer 1 of 28: w3 moves down
      {true, w1, 36}, {false, w2, 0},                    // w1 on layer 1 of 36, then down
      {false, sola, 0}, {true, sola, 0}, {true, v1, 0},  // A1: v1 above sola
      {false, sola, 0},
      {false, relleno, 0}, {false, v1, 0}, {false, w1, 0}, {false, w3, 0},
  };
  auto recorrer = [&](bool conIndice) {
    std::vector<Estado> estados;
    if (conIndice) IndexarCadenas();
    for (const Paso& paso : pasos) {
      if (paso.colocar) ColocarCadena(paso.cadena, paso.casilla);
      else QuitarCadena(paso.cadena);
      estados.push_back(Guardar());
    }
    if (conIndice) OlvidarIndiceCadenas();
    return estados;
  };
  const Estado inicial = Guardar();
  const std::vector<Estado> sinIndice = recorrer(false);
  Restaurar(inicial);
  const std::vector<Estado> conIndice = recorrer(true);
  ASSERT_EQ(conIndice.size(), sinIndice.size());
  for (std::size_t k = 0; k < sinIndice.size(); ++k) EXPECT_TRUE(Iguales(conIndice[k], sinIndice[k])) << "paso " << k;
  // The table reaches the third layer of A2 and the second of A1, and empties both.
  Restaurar(sinIndice[3]);
  EXPECT_EQ(CeldasAulas[a2][2 * kCasillas + 36], w3);
  Restaurar(sinIndice[16]);
  EXPECT_EQ(CeldasAulas[a1][kCasillas], v1);
  Restaurar(sinIndice.back());
  for (int capa = 0; capa < kCapasAula; ++capa) {
    EXPECT_EQ(CeldasAulas[a2][capa * kCasillas + 36], -1) << capa;
    EXPECT_EQ(CeldasAulas[a2][capa * kCasillas + 28], -1) << capa;
    EXPECT_EQ(CeldasAulas[a1][capa * kCasillas + 0], -1) << capa;
  }
}

// A head that collides after writing a room layer above those in use is taken off that
// layer too: the removal looks at the layers the placement has just written.
TEST_F(IndiceCadenasTest, UnaCabezaQueChocaSeQuitaDeLaCapaQueAcabaDeEscribir) {
  std::memset(FichasAulas[a2].CuadroHorario, '3', kCasillas);
  const int w1 = Sesion(kNinguno, kNinguno, a2, linea), w2 = Sesion(kNinguno, kNinguno, a2, linea),
            x = Sesion(g1, kNinguno, a2, linea);
  IndexarCadenas();
  QuitarCadena(otraAula);  // A2 first looked at: two layers in use
  ColocarCadena(w1, 36);
  ColocarCadena(w2, 36);
  CeldasGrupos[g1][37] = sola;
  ColocarCadena(x, 36);  // layer 2 of A2 at 36 and 37, then G1 collides at 37
  EXPECT_EQ(Sesiones[x].Casilla, -1);
  EXPECT_EQ(CeldasGrupos[g1][36], -1);
  EXPECT_EQ(CeldasGrupos[g1][37], sola);
  for (int c : {36, 37}) {
    EXPECT_EQ(CeldasAulas[a2][c], w1) << c;
    EXPECT_EQ(CeldasAulas[a2][kCasillas + c], w2) << c;
    for (int capa = 2; capa < kCapasAula; ++capa) EXPECT_EQ(CeldasAulas[a2][capa * kCasillas + c], -1) << c;
  }
}

TEST_F(IndiceCadenasTest, DisgregarConElIndiceActivoLoRehace) {
  IndexarCadenas();
  DisgregarSesion(bloque0);
  EXPECT_EQ(MismaCadena(bloque0, bloque1), 0);
  EXPECT_EQ(CabezaCadena(bloque1), bloque1);
  const Respuestas conIndice = Preguntar();
  OlvidarIndiceCadenas();
  EXPECT_TRUE(Preguntar() == conIndice);
}

}  // namespace
