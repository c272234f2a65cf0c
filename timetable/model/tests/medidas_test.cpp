// Gaps, usable slots, class hours, group factors, summaries and condition evaluation on a
// small hand-built school.
#include <cstring>
#include <string>
#include <vector>

#include "timetable/model/codigos.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/medidas.h"
#include "timetable/model/tests/escuela.h"

namespace {

using MedidasTest = Escuela;

// An occupancy layer with the given slots taken by session 0.
std::vector<std::int32_t> Ocupacion(std::initializer_list<int> casillas) {
  std::vector<std::int32_t> celdas(kCasillas, -1);
  for (int c : casillas) celdas[c] = 0;
  return celdas;
}

TEST_F(MedidasTest, Bandas) {
  EXPECT_EQ(NumBandas, 1);
  EXPECT_EQ(LimitesBanda[1], 12);
  Corte1 = 3;
  ReconstruirBandas();
  EXPECT_EQ(NumBandas, 2);
  EXPECT_EQ(std::vector<int>(LimitesBanda, LimitesBanda + 4), (std::vector<int>{0, 6, 12, -1}));
  Corte1 = 4;
  Corte5 = 2;  // the entry follows the break's number, not the count of bands
  ReconstruirBandas();
  EXPECT_EQ(NumBandas, 3);
  EXPECT_EQ(LimitesBanda[5], 4);
  EXPECT_EQ(LimitesBanda[6], 12);
}

TEST_F(MedidasTest, HuecosDeUnProfesor) {
  const int p = Profesor("P1", "..p.x.z.....");
  std::strcpy(FichasProfesores[p].CodigosPref, "Ax01");
  struct Caso { int corte; std::vector<int> ocupadas; int huecos, enX, enP; };
  const std::vector<Caso> casos = {
      {0, {2, 5}, 2, 0, 1},          // half hours 2 and 5 with nothing between
      {0, {0, 1, 2, 3}, 0, 1, 2},    // slot 0 is prohibited by the code
      {0, {4, 6}, 1, 2, 2},
      {2, {2, 5}, 0, 0, 1},          // a break at hour 2: different bands
      {2, {0, 3, 5, 9}, 2 + 3, 1, 1},
      {0, {12, 23}, 10, 0, 0},       // Tuesday
      {6, {2, 5}, 2, 0, 1},          // a break at the day's end or past it splits nothing
      {9, {0, 11}, 10, 1, 1},
      {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0, 3, 4},  // the whole day
      {2, {3, 4, 11}, 6, 1, 1},      // both sides of the break and the day's last slot
  };
  for (const Caso& c : casos) {
    Corte1 = c.corte;
    for (auto& celda : CeldasProfesores[p]) celda = -1;
    for (int t : c.ocupadas) CeldasProfesores[p][t] = 1;
    int huecos, enX, enP;
    HuecosEntidad(FichasProfesores, p, &huecos, &enX, &enP);
    EXPECT_EQ(huecos, c.huecos) << c.corte << " / " << c.ocupadas.size();
    EXPECT_EQ(enX, c.enX) << c.corte << " / " << c.ocupadas.size();
    EXPECT_EQ(enP, c.enP) << c.corte << " / " << c.ocupadas.size();
  }
}

TEST_F(MedidasTest, HuecosPermitidos) {
  NumDias = 1;
  NumHoras = 4;
  char patron[kCasillas];
  std::memset(patron, '~', sizeof patron);  // counts nowhere, and no code overwrites it
  std::memcpy(patron, "..pxz3a~", 8);
  EXPECT_EQ(HuecosPermitidos(patron, nullptr), 3 + 3 + 1);
  char codigos[kLongCodigos] = "Ax67";  // slot 6 becomes prohibited
  EXPECT_EQ(HuecosPermitidos(patron, codigos), 3 + 3);

  NumDias = 2;
  std::memcpy(patron, "x.......z.......", 16);
  std::strcpy(codigos, "2x02");  // two days, the first hour: 4 needed
  EXPECT_EQ(HuecosPermitidos(patron, codigos), 14 - 4 + 2);
}

// The lines gathered by entity answer every entity of a kind as the functions do, those
// beyond the count given included; groups also for their factors.
void ComoLasFunciones(int tipo, int cuenta, int hasta) {
  const TLineasPorEntidad lineas(tipo, cuenta);
  for (int e = -1; e <= hasta; ++e) {
    EXPECT_EQ(lineas.HorasClase(e), HorasClase(tipo, e)) << tipo << " / " << cuenta << " / " << e;
    if (tipo == 1)
      for (int horas : {0, 3, 7})
        EXPECT_EQ(lineas.FactorGrupo(e, horas), FactorGrupo(e, horas)) << cuenta << " / " << e;
  }
}

void TodasComoLasFunciones() {
  for (int tipo = 1; tipo <= 3; ++tipo)
    for (int cuenta : {0, 1, 3}) ComoLasFunciones(tipo, cuenta, 3);
}

TEST_F(MedidasTest, HorasDeClaseEnUnaEscuelaPequena) {
  const int mat = NombreAsig("MAT", 2), len = NombreAsig("LEN", 1);
  const int g = Grupo("1A"), g2 = Grupo("1B");
  std::strcpy(FichasGrupos[g].G.NIVEL, "ESO");
  std::strcpy(FichasGrupos[g].G.CURSO, "1");
  const int p = Profesor("P1"), p2 = Profesor("P2");
  const int a = Aula("A1");
  Linea(mat, g, p, a, "3");      // 6 half hours
  Linea(len, g, p2, a, "1\xBD");  // 3
  // Two lines of the group in connection 1 (one hour each, both inside the connection) and
  // one of another group; the matrix has one row per line.
  const int c1 = Linea(mat, g, p, kNinguno, "1");
  const int c2 = Linea(len, g, p2, kNinguno, "1");
  const int c3 = Linea(len, g2, p2, kNinguno, "2");
  for (int l : {c1, c2, c3}) {
    Asignaturas[l].NCON = 1;
    std::strcpy(Asignaturas[l].SESI, "1");
    std::strcpy(Asignaturas[l].SESICON, "1");
  }
  std::strcpy(Asignaturas[c3].SESI, "11");  // one of its sessions outside the connection
  TConexion& con = Conexiones[1];
  con.Filas = 3;
  con.Columnas = CasillasSemana() / 2;
  RefConexiones[1].Matriz = new TCeldaConex[4 * con.Columnas + 1];
  for (int k = 0; k < 4 * con.Columnas; ++k) RefConexiones[1].Matriz[k] = {kNinguno, 255, 0, -1, -1, 0, kNinguno, kNinguno, -1, -1};
  ObtenerCeldaConex(1, 0, 0)->Asignatura = c1;
  ObtenerCeldaConex(1, 1, 1)->Asignatura = c2;
  ObtenerCeldaConex(1, 2, 0)->Asignatura = c3;
  for (auto [f, k] : {std::pair{0, 0}, {1, 1}, {2, 0}}) ObtenerCeldaConex(1, f, k)->Duracion = 2;

  EXPECT_EQ(HorasClaseGrupo(g), 6 + 3 + 4);  // the connection counts once: columns 0 and 1
  EXPECT_EQ(HorasClaseGrupo(g2), 2 + 2);
  EXPECT_EQ(HorasClase(1, g), 13);
  EXPECT_EQ(HorasClase(4, g), 0);
  EXPECT_EQ(HorasClaseAula(a), 9);
  // Its own line, the session of 1B outside the connection, and columns 0 and 1.
  EXPECT_EQ(HorasClaseProfesor(p2), 3 + 2 + 4);
  TodasComoLasFunciones();
  // With both of its connected sessions in one column, the connection counts that column once.
  std::swap(*ObtenerCeldaConex(1, 2, 0), *ObtenerCeldaConex(1, 2, 1));
  EXPECT_EQ(HorasClaseProfesor(p2), 3 + 2 + 2);
  std::swap(*ObtenerCeldaConex(1, 2, 0), *ObtenerCeldaConex(1, 2, 1));

  // An indeterminate teacher's hours come from the teacher–subject rows.
  const int indet = Linea(mat, g, kVarios, kNinguno, "2");
  EXPECT_EQ(HorasAsigNivelCurso("MAT", "ESO", "1"), 4.0);
  EXPECT_EQ(HorasAsigNivelCurso("MAT", "ESO", "2"), 0.0);
  TAsigProf& fila = AsigProfs[0];
  fila.Indice = 0;
  std::strcpy(fila.ASIG, "MAT");
  std::strcpy(fila.NIVEL, "ESO");
  std::strcpy(fila.CURSO, "1");
  std::strcpy(fila.PR[3], "P1");
  fila.NGR[3] = 2;
  NumAsigProf = 1;
  EXPECT_EQ(HorasClaseProfesor(p), 6 + 2 + 4 * 2);
  (void)indet;
  Linea(mat, g2, p, a, "4");
  Asignaturas[Linea(mat, g, p, a, "5")].Indice = kNinguno;  // a free line counts nowhere
  TodasComoLasFunciones();
}

TEST_F(MedidasTest, FactorGrupo) {
  const int mat = NombreAsig("MAT", 3), len = NombreAsig("LEN", 1);
  const int g = Grupo("1A");
  Linea(mat, g, kNinguno, kNinguno, "2");  // 4 × 3
  Linea(len, g, kNinguno, kNinguno, "1");  // 2 × 1
  const int c1 = Linea(len, g, kNinguno, kNinguno, "1");
  const int otro = Linea(len, Grupo("1B"), kNinguno, kNinguno, "2");
  const int c2 = Linea(len, g, kNinguno, kNinguno, "3");
  // Counted once, with the hours of its first line; the other group's line is its own.
  Asignaturas[c1].NCON = Asignaturas[c2].NCON = Asignaturas[otro].NCON = 8;
  EXPECT_EQ(FactorGrupo(g, 0), 1);
  EXPECT_EQ(FactorGrupo(g, 5), (12 + 2 + 2) / 5 + 1);
  EXPECT_EQ(FactorGrupo(g, 100), 1);
  EXPECT_EQ(FactorGrupo(g + 1, 1), 4 + 1);
  TodasComoLasFunciones();
}

TEST_F(MedidasTest, EvaluarDiasYNiveles) {
  char codigos[kLongCodigos] = "3p04";  // three days with the first two hours free
  // Monday, Tuesday and Wednesday are taken in the range: two free days.
  const auto celdas = Ocupacion({0, 13, 25});
  EXPECT_EQ(EvaluarCondiciones(celdas.data(), codigos, 50, 'x'), 0);  // not evaluated
  EXPECT_EQ(EvaluarCondiciones(celdas.data(), codigos, 56, 'p'), 1);
  EXPECT_EQ(EvaluarCondiciones(celdas.data(), codigos, 50, 'p'), 2);  // t takes Friday's range
  const auto libre = Ocupacion({});
  EXPECT_EQ(EvaluarCondiciones(libre.data(), codigos, 5, 'p'), 0);
  EXPECT_EQ(EvaluarCondiciones(libre.data(), "", 5, 'p'), 0);
  EXPECT_EQ(ContarIncumplimientos(celdas.data(), codigos), 1);
  EXPECT_EQ(ContarIncumplimientos(libre.data(), codigos), 0);  // never below 0
}

TEST_F(MedidasTest, EvaluarParDeIntervalos) {
  char codigos[kLongCodigos] = "AI24Bi68";  // LI(1,2)M(3,4)
  const auto martes = Ocupacion({18});
  EXPECT_EQ(EvaluarCondiciones(martes.data(), codigos, 2, 'x'), 2);
  const auto libre = Ocupacion({});
  EXPECT_EQ(EvaluarCondiciones(libre.data(), codigos, 2, 'x'), 0);
  EXPECT_EQ(EvaluarCondiciones(martes.data(), codigos, 30, 'x'), 0);  // Wednesday: not its days
  EXPECT_EQ(ContarIncumplimientos(martes.data(), codigos), 1);

  std::strcpy(codigos, "@I24@i68");  // every day
  EXPECT_EQ(EvaluarCondiciones(Ocupacion({18}).data(), codigos, 14, 'x'), 2);
  EXPECT_EQ(EvaluarCondiciones(Ocupacion({2, 18}).data(), codigos, 20, 'x'), 0);
  EXPECT_EQ(ContarIncumplimientos(Ocupacion({2, 18, 30}).data(), codigos), 3);
}

TEST_F(MedidasTest, EvaluarBandasLibres) {
  Corte1 = 3;
  ReconstruirBandas();  // two bands: [0, 6) and [6, 12)
  char codigos[kLongCodigos] = "AB2@";
  EXPECT_EQ(EvaluarCondiciones(Ocupacion({}).data(), codigos, 0, 'x'), 1);
  EXPECT_EQ(EvaluarCondiciones(Ocupacion({7}).data(), codigos, 0, 'x'), 2);
  EXPECT_EQ(EvaluarCondiciones(Ocupacion({7}).data(), codigos, 12, 'x'), 0);  // Tuesday
  std::strcpy(codigos, "@B5@");  // more bands than the day has: one fewer than it has
  EXPECT_EQ(EvaluarCondiciones(Ocupacion({}).data(), codigos, 14, 'x'), 0);
  EXPECT_EQ(EvaluarCondiciones(Ocupacion({}).data(), codigos, 19, 'x'), 0);
  EXPECT_EQ(EvaluarCondiciones(Ocupacion({13}).data(), codigos, 19, 'x'), 1);
  EXPECT_EQ(ContarIncumplimientos(Ocupacion({13, 19}).data(), codigos), 0);
}

TEST_F(MedidasTest, EvaluarSoloLaPropiaLinea) {
  NombreAsig("MAT");
  const int g = Grupo("1A");
  const int l1 = Linea(0, g, kNinguno, kNinguno), l2 = Linea(0, g, kNinguno, kNinguno);
  const int propia = Sesion(g, kNinguno, kNinguno, l1);
  const int ajena = Sesion(g, kNinguno, kNinguno, l2);
  ColocarCadena(propia, 0);
  ColocarCadena(ajena, 12);
  const int nueva = Sesion(g, kNinguno, kNinguno, l1);
  char codigos[kLongCodigos] = "4x04";
  // Tuesday holds another line's session: free for the line, taken for the group.
  EXPECT_EQ(EvaluarCondicionesSesion(Sesiones[nueva], codigos, 24, 'x'), 1);
  EXPECT_EQ(EvaluarCondiciones(CeldasGrupos[g], codigos, 24, 'x'), 2);
  Sesiones[nueva].Grupo = kNinguno;
  EXPECT_EQ(EvaluarCondicionesSesion(Sesiones[nueva], codigos, 24, 'x'), 0);  // no occupancy
}

TEST_F(MedidasTest, ResumenPreferencias) {
  NumDias = 1;
  NumHoras = 2;
  const int mat = NombreAsig("MAT");
  const int g = Grupo("1A");
  const int p = Profesor("P1", "x.p.");
  const int p2 = Profesor("Q1", "zzzz");
  Linea(mat, g, p, kNinguno);
  int resumen[8];
  ResumenPreferencias("*", "*", "P*", "*", 2, resumen);
  EXPECT_EQ(std::vector<int>(resumen, resumen + 8), (std::vector<int>{0, 1, 1, 0, 1, 0, 1, 0}));
  ResumenPreferencias("*", "*", "*", "*", 0, resumen);
  EXPECT_EQ(std::vector<int>(resumen, resumen + 8), (std::vector<int>{0, 1, 1, 0, 1, 0, 1, 0}));
  ResumenPreferencias("LEN", "*", "*", "*", 0, resumen);
  EXPECT_EQ(std::vector<int>(resumen, resumen + 8), std::vector<int>(8, 0));
  (void)p2;
}

}  // namespace
