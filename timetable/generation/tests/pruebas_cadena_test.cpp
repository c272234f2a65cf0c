#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "timetable/generation/motor.h"
#include "timetable/generation/tests/generacion.h"
#include "timetable/model/codigos.h"
#include "timetable/model/medidas.h"

namespace {

using PruebasCadena = Generacion;

TEST_F(PruebasCadena, CodigosDeOcupacion) {
  NumHoras = 6;
  const int mat = NombreAsig("MAT"), len = NombreAsig("LEN");
  const int g1 = G("1A"), g2 = G("1B");
  const int p1 = P("P1", 1), p2 = P("P2");
  const int a1 = A("A1");
  const int lMat = L(mat, g1, p1, a1), lLen = L(len, g2, p2, kNinguno);
  const int lOtra = L(len, g1, p2, kNinguno);
  const int puesta = S(lMat), igual = S(lMat);
  const int otra = S(lLen), fija = S(lOtra);
  ColocarCadena(puesta, Casilla(0, 0));
  ColocarCadena(fija, Casilla(1, 0));
  Sesiones[fija].Marcas = kMarcaFija;
  const int bloque = Bloque(lLen);
  // In the room only: fixed on day 3, movable on day 4.
  const int lAula = L(len, G("1C"), P("P3"), a1);
  const int aulaFija = S(lAula), aulaMovible = S(lAula);
  ColocarCadena(aulaFija, Casilla(3, 0));
  ColocarCadena(aulaMovible, Casilla(4, 0));
  Sesiones[aulaFija].Marcas = kMarcaFija;

  struct Caso {
    const char* que;
    int sesion, t, esperado;
  };
  const Caso casos[] = {
      {"libre", otra, Casilla(0, 1), 0},
      {"una cadena equivalente en la celda", igual, Casilla(0, 0), kOcupaEquivalente},
      {"el bloque pasa del final del día", bloque, Casilla(0, 5), kOcupaDia},
      {"una sesión fija en el grupo", igual, Casilla(1, 0), kOcupaFija},
      {"el máximo diario del profesor", igual, Casilla(0, 3), kOcupaMaximo},
      {"una sesión fija en el aula", igual, Casilla(3, 0), kOcupaFija},
  };
  // The same answers with the chain index of a run (its compact records and fingerprints).
  for (bool indice : {false, true}) {
    if (indice) IndexarCadenas();
    for (const Caso& c : casos) {
      std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
      EXPECT_EQ(ComprobarOcupacion(c.sesion, c.t, bloqueantes, 0), c.esperado)
          << c.que << (indice ? " con indice" : "");
    }
    OlvidarIndiceCadenas();
  }
  // A movable chain in the group's cell is listed as a blocker.
  std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
  const int movible = S(lOtra);
  ColocarCadena(movible, Casilla(2, 0));
  EXPECT_EQ(ComprobarOcupacion(igual, Casilla(2, 0), bloqueantes, 0), 1);
  EXPECT_EQ(bloqueantes[0], movible);
  // And one in the room's only place.
  std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
  EXPECT_EQ(ComprobarOcupacion(igual, Casilla(4, 0), bloqueantes, 0), 1);
  EXPECT_EQ(bloqueantes[0], aulaMovible);
  EXPECT_EQ(ProbarCadena(igual, Casilla(2, 0), 0, 0, 0, 0, bloqueantes), 1);
  EXPECT_EQ(ProbarCadena(igual, -1, 0, 0, 0, 0, bloqueantes), kImposible);
}

TEST_F(PruebasCadena, ProfesorVariosSinEleccionYAulaVariasSinAula) {
  const int mat = NombreAsig("MAT");
  const int g = G("1A");
  A("B1");
  const int sinProfesor = S(L(mat, g, kVarios, kNinguno));
  const int lAula = L(mat, g, P("P1"), kVarios);
  std::strcpy(Asignaturas[lAula].AULA[0], "Z*");  // no room matches
  const int sinAula = S(lAula);
  EXPECT_EQ(ComprobarOcupacion(sinProfesor, 0, bloqueantes, 0), kOcupaSinProfesor);
  std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
  EXPECT_EQ(ComprobarOcupacion(sinAula, 0, bloqueantes, 0), kOcupaSinAula);
}

TEST_F(PruebasCadena, UnCorteSoloSeCruzaSiLaSesionNoCabeEnNingunaBanda) {
  NumHoras = 6;
  const int g = G("1A"), p = P("P1");
  const int dos = Bloque(L(NombreAsig("MAT"), g, p, kNinguno));
  struct Caso {
    int corte1, corte2, hora, media, esperado;  // media: the block starts half an hour later
  };
  const Caso casos[] = {
      {3, 0, 2, 0, kOcupaDia},  // hours 2-3 across the break after hour 3
      {3, 0, 3, 0, 0},          // starts at the break
      {3, 0, 1, 0, 0},          // ends at the break
      {3, 0, 1, 1, kOcupaDia},  // ends half an hour past the break
      {3, 0, 0, 1, 0},          // ends half an hour before it
      {3, 0, 3, 1, 0},          // starts half an hour after it
      {1, 0, 0, 0, kOcupaDia},  // fits the second band, so it may not cross the first break
      {4, 2, 2, 1, kOcupaDia},  // half an hour past the first break of two, given out of order
  };
  for (const Caso& c : casos) {
    Corte1 = c.corte1;
    Corte2 = c.corte2;
    ReconstruirBandas();
    std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
    EXPECT_EQ(ComprobarOcupacion(dos, Casilla(0, c.hora) + c.media, bloqueantes, 0), c.esperado)
        << "corte " << c.corte1 << " " << c.corte2 << " hora " << c.hora << " media " << c.media;
  }
  // A one-hour session crosses the break only from half an hour before it.
  const int una = S(L(NombreAsig("LEN"), G("1B"), P("P2"), kNinguno));
  Corte1 = 3;
  ReconstruirBandas();
  for (int media : {0, 1}) {
    std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
    EXPECT_EQ(ComprobarOcupacion(una, Casilla(0, 2) + media, bloqueantes, 0), media ? kOcupaDia : 0) << media;
  }
  // Breaks after hours 1, 2, 3, 4, 5: every band is one hour, so a two-hour block may
  // straddle one.
  Corte1 = 1, Corte2 = 2, Corte3 = 3, Corte4 = 4, Corte5 = 5;
  EXPECT_EQ(ComprobarOcupacion(dos, Casilla(0, 2), bloqueantes, 0), 0);
  Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = 0;
}

TEST_F(PruebasCadena, MismaAsignaturaElMismoDiaSalvoTiposByG) {
  const int mat = NombreAsig("MAT");
  const int g = G("1A"), p1 = P("P1"), p2 = P("P2");
  const int l1 = L(mat, g, p1, kNinguno), l2 = L(mat, g, p2, kNinguno);
  const int puesta = S(l1), nueva = S(l2);
  ColocarCadena(puesta, Casilla(0, 0));
  struct Caso {
    char tipoPuesta, tipoNueva;
    int esperado;
  };
  const Caso casos[] = {{0, 0, 1}, {0, 'B', 0}, {'G', 'G', 0}, {'G', 0, 1}, {0, 'G', 1}};
  for (const Caso& c : casos) {
    Sesiones[puesta].Tipo = c.tipoPuesta;
    Sesiones[nueva].Tipo = c.tipoNueva;
    std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
    EXPECT_EQ(ComprobarOcupacion(nueva, Casilla(0, 2), bloqueantes, 0), c.esperado)
        << "'" << c.tipoPuesta << "' '" << c.tipoNueva << "'";
  }
  std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
  Sesiones[puesta].Tipo = Sesiones[nueva].Tipo = 0;
  EXPECT_EQ(ComprobarOcupacion(nueva, Casilla(1, 2), bloqueantes, 0), 0);  // another day
}

// During a run what the occupancy and alternation tests read of a whole day (the same
// subject in the group, the teacher's hours, the line's sessions on the days around) is kept
// while that day's cells stay. Step by step through placements, moves and removals, every
// member at every slot gets the answers and blockers it gets once all that is dropped.
TEST_F(PruebasCadena, DuranteUnaEjecucionLoLeidoDeCadaDiaSigueALasCeldas) {
  LiberarRepartos();
  ASSERT_EQ(ReservarRepartos(), 1);
  const int mat = NombreAsig("MAT"), len = NombreAsig("LEN");
  const int g1 = G("1A"), g2 = G("1B"), p1 = P("P1", 2), p2 = P("P2");
  const int lMat = L(mat, g1, p1, kNinguno), lLen = L(len, g2, p1, kNinguno), lOtra = L(len, g1, p2, kNinguno);
  RepartosAsig[lMat].SesionesSemana = 3;
  RepartosAsig[lLen].SesionesSemana = 2;
  std::strcpy(Asignaturas[lLen].CodigosPref, "T@@@");  // alternation asked
  const int m1 = S(lMat), m2 = S(lMat), m3 = S(lMat), l1 = S(lLen), l2 = S(lLen), o1 = S(lOtra);
  const int bloque = Bloque(lOtra);
  // A member reassigned to the other group: its answers are read from both groups' rows.
  Sesiones[S(lLen)].GrupoReasignado = g1;
  IndexarCadenas();
  ASSERT_TRUE(IndiceCadenasActivo());

  auto respuestas = [&] {
    std::vector<int> r;
    for (int s = 0; s <= UltimaSesion; ++s)
      for (int t = 0; t < CasillasSemana(); ++t) {
        std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
        r.push_back(ComprobarOcupacion(s, t, bloqueantes, 0));
        r.insert(r.end(), std::begin(bloqueantes), std::end(bloqueantes));
        for (int nivel : {0, 1, 2}) r.push_back(ComprobarAlternancia(Sesiones[s], t, nivel));
      }
    return r;
  };
  struct Paso {
    int sesion, casilla;  // casilla -1: taken off
  };
  const Paso pasos[] = {
      {m1, Casilla(0, 0)}, {l1, Casilla(0, 2)}, {m2, Casilla(1, 0)},     {o1, Casilla(0, 1)},
      {m1, Casilla(2, 0)}, {l2, Casilla(2, 3)}, {bloque, Casilla(1, 2)}, {m2, -1},
      {m3, Casilla(0, 3)}, {l1, -1},            {o1, Casilla(2, 1)},     {bloque, Casilla(0, 0)},
      // Taken off and put back: the day's cells get new stamps over what they held before.
      {m3, -1},            {m3, Casilla(0, 3)},   {o1, -1},                {o1, Casilla(2, 1)},
  };
  std::vector<std::vector<int>> vistas{respuestas()};
  int paso = 0;
  for (const Paso& p : pasos) {
    ++paso;
    if (Sesiones[p.sesion].Casilla >= 0) QuitarCadena(p.sesion);
    if (p.casilla >= 0) ColocarCadena(p.sesion, p.casilla);
    const std::vector<int> guardadas = respuestas();
    ActualizarIndiceCadenas();  // drops what was kept
    EXPECT_EQ(guardadas, respuestas()) << "paso " << paso;
    vistas.push_back(guardadas);
  }
  std::sort(vistas.begin(), vistas.end());
  EXPECT_GT(std::unique(vistas.begin(), vistas.end()) - vistas.begin(), 8);
}

// The kept same-subject answers follow the day's length: with a new one every answer is
// read again, whatever answer of another member or length took its place in between. A MAT
// chain at slot 4 lies on the first day with three hours a day and on the second with two;
// a LEN chain lies on the first day with either.
TEST_F(PruebasCadena, LoLeidoDeCadaDiaSigueALaLongitudDelDia) {
  const int mat = NombreAsig("MAT"), len = NombreAsig("LEN"), g = G("1A");
  const int lMat = L(mat, g, P("P1"), kNinguno), lLen = L(len, g, P("P2"), kNinguno);
  const int puestaMat = S(lMat), puestaLen = S(lLen), otraMat = S(lMat), otraLen = S(lLen);
  NumHoras = 3;
  ReconstruirBandas();
  ColocarCadena(puestaMat, 4);
  ColocarCadena(puestaLen, 0);
  IndexarCadenas();
  auto lista = [&](int s) {
    std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
    const int n = ComprobarOcupacion(s, 2, bloqueantes, 0);
    return std::vector<int>(bloqueantes, bloqueantes + std::max(n, 0));
  };
  EXPECT_EQ(lista(otraMat), std::vector<int>{puestaMat});
  NumHoras = 2;
  ReconstruirBandas();
  EXPECT_EQ(lista(otraLen), std::vector<int>{puestaLen});
  EXPECT_EQ(lista(otraMat), std::vector<int>{});
  ActualizarIndiceCadenas();  // drops what was kept
  EXPECT_EQ(lista(otraMat), std::vector<int>{});
}

// During a run the occupancy test sees every change of the moved marks as it happens: a
// chain this search moved holds its cells (33), and makes room again once unmarked or once a
// new round clears the marks. Records that are free stay out of placement with the run's
// index as without it.
TEST_F(PruebasCadena, DuranteUnaEjecucionLasMarcasYLasFichasSeLeenAlDia) {
  const int mat = NombreAsig("MAT"), len = NombreAsig("LEN");
  const int g = G("1A"), p1 = P("P1", 3), p2 = P("P2"), a = A("A1");
  const int puesta = S(L(mat, g, p1, a)), otra = S(L(len, g, p2, kNinguno));
  ColocarCadena(puesta, Casilla(0, 0));
  IndexarCadenas();
  ASSERT_TRUE(IndiceCadenasActivo());
  auto codigo = [&] {
    std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
    return ComprobarOcupacion(otra, Casilla(0, 0), bloqueantes, 0);
  };
  EXPECT_EQ(codigo(), 1);
  EXPECT_EQ(bloqueantes[0], puesta);
  MarcarMovida(puesta);
  EXPECT_EQ(codigo(), kOcupaFija);
  DesmarcarMovida(puesta);
  EXPECT_EQ(codigo(), 1);
  MarcarMovida(puesta);
  PrepararRonda();
  EXPECT_EQ(codigo(), 1);
  OlvidarIndiceCadenas();

  // A session naming free records of each kind, and one naming records in use.
  const int libreG = G("2A"), libreP = P("P9"), libreA = A("A9");
  const int libre = S(L(mat, libreG, libreP, libreA));
  FichasGrupos[libreG].Indice = FichasProfesores[libreP].Indice = FichasAulas[libreA].Indice = kNinguno;
  auto entidades = [&] {
    std::vector<int> r;
    for (int s : {puesta, otra, libre})
      r.insert(r.end(), {GrupoParaColocar(Sesiones[s]), ProfesorParaColocar(Sesiones[s]), AulaParaColocar(Sesiones[s])});
    return r;
  };
  const std::vector<int> sinIndice = entidades();
  EXPECT_EQ(sinIndice, (std::vector<int>{g, p1, a, g, p2, -1, -1, -1, -1}));
  IndexarCadenas();
  EXPECT_EQ(entidades(), sinIndice);
  OlvidarIndiceCadenas();
}

// During a run a room's places over a span come from a word per day: rooms with closed
// cells, with several places and with one place everywhere, every span within a day and
// across days, give what their patterns give.
TEST_F(PruebasCadena, DuranteUnaEjecucionLasPlazasDeUnAulaSonLasDeSuPatron) {
  const int sencilla = A("A1"), laboratorio = AulaCon("LAB", '3'), cerrada = A("A2");
  std::memset(FichasAulas[cerrada].CuadroHorario + Casilla(1, 2), 'z', 3);
  FichasAulas[laboratorio].CuadroHorario[Casilla(2, 0)] = '.';
  S(L(NombreAsig("MAT"), G("1A"), P("P1"), sencilla));
  auto plazas = [&] {
    std::vector<int> r;
    for (int a : {sencilla, laboratorio, cerrada})
      for (int t = 0; t < CasillasSemana(); ++t)
        for (int n = 1; n <= 4 && t + n <= kCasillas; ++n) r.push_back(CapacidadAulaEn(a, t, n));
    return r;
  };
  const std::vector<int> sinIndice = plazas();
  // The patterns give closed spans and spans of three places.
  EXPECT_NE(std::count(sinIndice.begin(), sinIndice.end(), 0), 0);
  EXPECT_NE(std::count(sinIndice.begin(), sinIndice.end(), 3), 0);
  IndexarCadenas();
  EXPECT_EQ(plazas(), sinIndice);
  OlvidarIndiceCadenas();
}

// During a run what the occupancy test reads of the member itself is kept between tests:
// the teacher and room it chooses, and its reassigned group, teacher and room, changed
// between two tests, are the ones the next test reads, with the run's index as without it.
TEST_F(PruebasCadena, LasEntidadesDelMiembroSeLeenAlDiaEntreDosPruebas) {
  const int g1 = G("1A"), g2 = G("1B"), p1 = P("P1"), p2 = P("P2"), a1 = A("A1"), a2 = A("A2");
  const int enAula = S(L(NombreAsig("LEN"), g2, P("P3"), a2));
  const int delProfesor = S(L(NombreAsig("ING"), G("1C"), p2, kNinguno));
  const int miembro = S(L(NombreAsig("MAT"), g1, kVarios, kVarios));
  ColocarCadena(enAula, Casilla(0, 0));
  ColocarCadena(delProfesor, Casilla(0, 0));
  TSesion& m = Sesiones[miembro];
  struct Paso {
    const char* que;
    std::function<void()> cambiar;
    std::vector<int> bloqueantes;
  };
  const Paso pasos[] = {
      {"libre", [] {}, {}},
      {"otra aula elegida", [&] { m.AulaElegida = a2; }, {enAula}},
      {"profesor reasignado", [&] { m.ProfesorReasignado = p2; }, {delProfesor, enAula}},
      {"aula reasignada", [&] { m.AulaReasignada = a1; }, {delProfesor}},
      {"otro profesor elegido",
       [&] {
         m.ProfesorReasignado = m.AulaReasignada = kNinguno;
         m.ProfesorElegido = p2;
       },
       {delProfesor, enAula}},
      {"grupo reasignado", [&] { m.GrupoReasignado = g2; }, {enAula, delProfesor}},
      {"profesor propio", [&] { m.Profesor = p1; }, {enAula}},
  };
  for (bool indice : {false, true}) {
    m.Profesor = kVarios;
    m.ProfesorElegido = p1;
    m.AulaElegida = a1;
    m.GrupoReasignado = m.ProfesorReasignado = m.AulaReasignada = kNinguno;
    if (indice) IndexarCadenas();
    for (const Paso& p : pasos) {
      p.cambiar();
      std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
      const int n = ComprobarOcupacion(miembro, Casilla(0, 0), bloqueantes, 0);
      EXPECT_EQ(std::vector<int>(bloqueantes, bloqueantes + std::max(n, 0)), p.bloqueantes)
          << p.que << (indice ? " con indice" : "");
    }
    OlvidarIndiceCadenas();
  }
}

// During a run the same-subject answer kept for a member and day is dropped with the chain
// index it was read under: a session of the subject joining the member's chain stops
// counting, though no cell of the day changed.
TEST_F(PruebasCadena, LaMismaAsignaturaDelDiaSigueALasCadenasDelIndice) {
  const int mat = NombreAsig("MAT"), g = G("1A");
  const int puesta = S(L(mat, g, P("P1"), kNinguno)), miembro = S(L(mat, g, P("P2"), kNinguno));
  ColocarCadena(puesta, Casilla(0, 0));
  auto lista = [&] {
    std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
    const int n = ComprobarOcupacion(miembro, Casilla(0, 3), bloqueantes, 0);
    return std::vector<int>(bloqueantes, bloqueantes + std::max(n, 0));
  };
  IndexarCadenas();
  EXPECT_EQ(lista(), std::vector<int>{puesta});
  EXPECT_EQ(lista(), std::vector<int>{puesta});  // from what was kept
  Encadenar({puesta, miembro});
  ActualizarIndiceCadenas();
  EXPECT_EQ(lista(), std::vector<int>{});
  OlvidarIndiceCadenas();
  EXPECT_EQ(lista(), std::vector<int>{});
}

TEST_F(PruebasCadena, ElMaximoDiarioCuentaLoQueLiberanLosBloqueantesYEximeAG) {
  const int mat = NombreAsig("MAT"), len = NombreAsig("LEN");
  const int g1 = G("1A"), g2 = G("1B"), p = P("P1", 2);
  const int a = S(L(mat, g1, p, kNinguno)), b = S(L(len, g2, p, kNinguno));
  const int nueva = S(L(NombreAsig("ING"), G("1C"), p, kNinguno));
  ColocarCadena(a, Casilla(0, 0));
  ColocarCadena(b, Casilla(0, 1));
  EXPECT_EQ(ComprobarOcupacion(nueva, Casilla(0, 3), bloqueantes, 0), kOcupaMaximo);
  std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
  EXPECT_EQ(ComprobarOcupacion(nueva, Casilla(0, 1), bloqueantes, 0), 1);  // b makes room
  std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
  Sesiones[nueva].Tipo = 'G';
  EXPECT_EQ(ComprobarOcupacion(nueva, Casilla(0, 3), bloqueantes, 0), 0);
}

TEST_F(PruebasCadena, EdificioSoloEnCortes) {
  NumHoras = 6;
  Corte1 = 3;
  ReconstruirBandas();
  const int p = P("P1");
  const int lA = L(NombreAsig("MAT"), G("1A"), p, kNinguno);
  const int lB = L(NombreAsig("LEN"), G("1B"), p, kNinguno);
  Asignaturas[lA].EDIFICIO = 'A';
  const int enB = S(lB);
  Sesiones[enB].Edificio = 'B';
  ColocarCadena(enB, Casilla(0, 0));
  const int nueva = S(lA);
  EXPECT_EQ(ComprobarOcupacion(nueva, Casilla(0, 2), bloqueantes, 0), 1);  // same band
  EXPECT_EQ(bloqueantes[0], enB);
  std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
  EXPECT_EQ(ComprobarOcupacion(nueva, Casilla(0, 3), bloqueantes, 0), 0);  // after the break
  EdificioSoloEnCortes = 0;
  std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
  EXPECT_EQ(ComprobarOcupacion(nueva, Casilla(0, 2), bloqueantes, 0), 0);
  Corte1 = 0;
}

class EleccionAula : public Generacion {
 protected:
  // Rooms A1 (30 seats), A2 (25), A3 (25) and a several-rooms line "A*" of 20 students.
  void SetUp() override {
    Generacion::SetUp();
    mat = NombreAsig("MAT");
    g = G("1A");
    p = P("P1");
    a1 = A("A1", 30), a2 = A("A2", 25), a3 = A("A3", 25);
    linea = L(mat, g, p, kVarios);
    std::strcpy(Asignaturas[linea].AULA[0], "A*");
    Asignaturas[linea].NALUM = 20;
    s = S(linea);
    Sesiones[s].Alumnos = 20;
  }
  int Elegida() {
    std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
    Sesiones[s].AulaElegida = kNinguno;
    EXPECT_LT(ProbarCadena(s, Casilla(1, 0), 0, 0, 0, 0, bloqueantes), kImposible);
    return Sesiones[s].AulaElegida;
  }
  int mat, g, p, a1, a2, a3, linea, s;
};

TEST_F(EleccionAula, MenosPlazasLibresYMenosCarga) {
  EXPECT_EQ(Elegida(), a3);  // 5 seats left in A2 and A3: the last of the least loaded
  CeldasAulas[a3][Casilla(4, 5)] = 999;  // a3 carries load now
  EXPECT_EQ(Elegida(), a2);
  FichasAulas[a2].CuadroHorario[Casilla(1, 0)] = 'x';  // A2 closed then
  EXPECT_EQ(Elegida(), a1);
}

TEST_F(EleccionAula, ElAulaDeLaMismaLineaEsPreferida) {
  CeldasAulas[a2][Casilla(4, 5)] = 999;
  CeldasAulas[a3][Casilla(4, 5)] = 999;
  const int otra = S(linea);
  Sesiones[otra].AulaElegida = a2;
  ColocarCadena(otra, Casilla(0, 0));
  EXPECT_EQ(Elegida(), a2);
}

TEST_F(EleccionAula, UnAulaSinCapaLibreNoSeElige) {
  const int h = L(NombreAsig("LEN"), G("1B"), P("P2"), a3);
  ColocarCadena(S(h), Casilla(1, 0));
  EXPECT_EQ(Elegida(), a2);
}

// The chain test's preference stage reads the room its occupancy test has just chosen: the
// condition codes of the room chosen close the slot (the choice itself does not read them),
// with the run's index as without it; without the codes the same room is chosen and fits.
TEST_F(EleccionAula, LasPreferenciasSonLasDelAulaElegida) {
  UsarProhibiciones = 1;
  for (bool indice : {false, true}) {
    if (indice) IndexarCadenas();
    std::strcpy(FichasAulas[a3].CodigosPref, "Bx02");  // Tuesday, first hour, closed
    std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
    EXPECT_EQ(ProbarCadena(s, Casilla(1, 0), 0, 0, 0, 0, bloqueantes), kImposible) << indice;
    EXPECT_EQ(Sesiones[s].AulaElegida, kNinguno) << indice;  // the choice is undone
    FichasAulas[a3].CodigosPref[0] = '\0';
    if (indice) {
      // The patterns of a run are read once: a new run reads the room without codes.
      OlvidarIndiceCadenas();
      VaciarCachesGeneracion();
      IndexarCadenas();
    }
    EXPECT_EQ(Elegida(), a3) << indice;
    OlvidarIndiceCadenas();
  }
}

// During a run the chain test's preference stage reads the member's teacher as it stands at
// each test: reassigned to a teacher closed at the slot, chosen as that teacher, and back.
TEST_F(PruebasCadena, LasPreferenciasLeenElProfesorDeCadaPrueba) {
  const int p1 = P("P1"), p2 = P("P2");
  const int s = S(L(NombreAsig("MAT"), G("1A"), kVarios, kNinguno));
  const int t = Casilla(1, 0);
  FichasProfesores[p2].CuadroHorario[t] = 'z';
  TSesion& m = Sesiones[s];
  m.ProfesorElegido = p1;
  struct Paso {
    const char* que;
    int reasignado, elegido, esperado;
  };
  const Paso pasos[] = {
      {"elegido P1", kNinguno, p1, 0},
      {"reasignado a P2", p2, p1, kImposible},
      {"de nuevo P1", kNinguno, p1, 0},
      {"elegido P2", kNinguno, p2, kImposible},
  };
  IndexarCadenas();
  ASSERT_TRUE(IndiceCadenasActivo());
  for (const Paso& paso : pasos) {
    m.ProfesorReasignado = paso.reasignado;
    m.ProfesorElegido = paso.elegido;
    std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
    EXPECT_EQ(ProbarCadena(s, t, 0, 0, 0, 0, bloqueantes), paso.esperado) << paso.que;
  }
  OlvidarIndiceCadenas();
}

TEST_F(PruebasCadena, PreferenciasConYSinNivel) {
  const int g = G("1A"), p = P("P1");
  const int linea = L(NombreAsig("MAT"), g, p, kNinguno);
  const int s = S(linea);
  std::strcpy(Asignaturas[linea].CodigosPref, "Bp02");  // Tuesday, first hour: 'p' of the line
  FichasProfesores[p].CuadroHorario[Casilla(0, 1)] = 'p';
  FichasProfesores[p].CuadroHorario[Casilla(0, 2)] = 'x';
  FichasProfesores[p].CuadroHorario[Casilla(0, 3)] = 'z';
  FichasGrupos[g].CuadroHorario[Casilla(0, 4)] = 'o';
  struct Caso {
    int t, prohibiciones, nivel, esperado;
  };
  const Caso casos[] = {
      {Casilla(0, 0), 1, 0, 1}, {Casilla(0, 0), 1, 1, 1},
      {Casilla(0, 1), 1, 0, 1}, {Casilla(0, 1), 1, 1, 0},  // 'p' of the teacher
      {Casilla(1, 0), 1, 0, 1}, {Casilla(1, 0), 1, 1, 1},  // 'p' of the line itself
      {Casilla(0, 2), 1, 0, 0}, {Casilla(0, 2), 0, 0, 1},  // 'x' without prohibitions
      {Casilla(0, 3), 0, 0, 0},                            // 'z' is always closed
      {Casilla(0, 4), 1, 0, 2},                            // an 'o' cell
  };
  for (const Caso& c : casos) {
    UsarProhibiciones = static_cast<unsigned char>(c.prohibiciones);
    EXPECT_EQ(ComprobarPreferencias(s, c.t, static_cast<signed char>(c.nivel)), c.esperado)
        << "casilla " << c.t << " nivel " << c.nivel;
  }
}

// The patterns read during a run are those of that run: a teacher's pattern changed between
// two runs closes the slot in the second, and the member's next entities are read as theirs.
TEST_F(PruebasCadena, CadaEjecucionLeeLosPatronesDeSusEntidades) {
  const int g = G("1A"), p1 = P("P1"), p2 = P("P2");
  const int s = S(L(NombreAsig("MAT"), g, p1, kNinguno));
  UsarProhibiciones = 1;
  const int t = Casilla(0, 1);
  IndexarCadenas();
  ASSERT_TRUE(IndiceCadenasActivo());
  EXPECT_EQ(ComprobarPreferencias(s, t, 0), 1);
  OlvidarIndiceCadenas();
  FichasProfesores[p1].CuadroHorario[t] = 'z';
  FichasProfesores[p2].CuadroHorario[t] = 'o';
  IndexarCadenas();
  EXPECT_EQ(ComprobarPreferencias(s, t, 0), 0);
  Sesiones[s].ProfesorReasignado = p2;
  EXPECT_EQ(ComprobarPreferencias(s, t, 0), 2);
  OlvidarIndiceCadenas();
}

// The condition codes a preference test evaluates are those of the entities it is asked
// with and of the member's line, with the run's index as without it: a teacher whose codes
// the slot breaks, the same member with its teacher reassigned to one without codes and back,
// and a line whose codes its own placed sessions break.
TEST_F(PruebasCadena, LosCodigosDeCondicionSonLosDeLasEntidadesDeLaPrueba) {
  const int mat = NombreAsig("MAT"), len = NombreAsig("LEN");
  const int g = G("1A"), g2 = G("1B"), p1 = P("P1"), p2 = P("P2");
  std::strcpy(FichasProfesores[p1].CodigosPref, "3p04");  // three days free in the first two hours
  const int conProfesor = S(L(mat, g, p1, kNinguno));
  const int linea = L(len, g2, p2, kNinguno);
  std::strcpy(Asignaturas[linea].CodigosPref, "3p04");
  const int conLinea = S(linea);
  for (int d : {0, 1}) {
    ColocarCadena(S(L(NombreAsig("ING"), G("1C"), p1, kNinguno)), Casilla(d, 0));
    ColocarCadena(S(linea), Casilla(d, 0));
  }
  UsarProhibiciones = 1;
  const int t = Casilla(2, 0);
  auto respuestas = [&] {
    std::vector<int> r;
    for (int reasignado : {kNinguno, p2, kNinguno}) {
      Sesiones[conProfesor].ProfesorReasignado = reasignado;
      r.push_back(ComprobarPreferencias(conProfesor, t, 1));
    }
    r.push_back(ComprobarPreferencias(conLinea, t, 1));
    r.push_back(ComprobarPreferencias(conLinea, Casilla(1, 0), 1));
    return r;
  };
  const std::vector<int> esperadas = {0, 1, 0, 0, 1};
  EXPECT_EQ(respuestas(), esperadas);
  IndexarCadenas();
  EXPECT_EQ(respuestas(), esperadas);
  EXPECT_EQ(respuestas(), esperadas);
  OlvidarIndiceCadenas();
}

TEST_F(PruebasCadena, ContiguidadYEmparejamientoDeMediasHoras) {
  const int g = G("1A"), p = P("P1");
  HorasClaseDeProfesores[p] = 20;
  const int linea = L(NombreAsig("MAT"), g, p, kNinguno);
  const int puesta = S(linea), nueva = S(linea);
  ColocarCadena(puesta, Casilla(0, 0));
  NivelContigIni = 2;
  EXPECT_EQ(ComprobarContiguidad(nueva, Casilla(0, 1), 100), 1);
  EXPECT_EQ(ComprobarContiguidad(nueva, Casilla(0, 3), 100), 0);  // a gap of two hours
  EXPECT_EQ(ComprobarContiguidad(nueva, Casilla(0, 3), 0), 1);
  EXPECT_EQ(ComprobarContiguidad(nueva, Casilla(1, 3), 2), 1);    // a day of its own
  // The slack: the load left must cover the gaps plus 4 per level below the start level.
  HorasClaseDeProfesores[p] = 6;  // 2 slots placed, 2 more: 2 left for gaps of 4
  EXPECT_EQ(ComprobarContiguidad(nueva, Casilla(0, 3), 2), 0);
  Corte1 = 3;
  HorasClaseDeProfesores[p] = 40;
  EXPECT_EQ(ComprobarContiguidad(nueva, Casilla(0, 4), 2), 0);  // alone after the break
  Corte1 = 0;

  UsarMediasHoras = 1;
  Sesiones[nueva].Duracion = 1;
  Sesiones[puesta].Duracion = 1;
  QuitarCadena(puesta);
  ColocarCadena(puesta, 0);  // the group's slot 0
  EXPECT_EQ(ComprobarContiguidad(nueva, 1, 1), 1);  // fills the half hour beside it
  EXPECT_EQ(ComprobarContiguidad(nueva, 3, 1), 0);  // leaves half hours unpaired
}

TEST_F(PruebasCadena, MinimoDeSesiones) {
  const int p = P("P1", 4);
  FichasProfesores[p].MINHDIA = 2;  // 4 slots a day
  const int g = G("1A");
  const int linea = L(NombreAsig("MAT"), g, p, kNinguno);
  for (int d = 0; d < 4; ++d)
    for (int h = 0; h < 2; ++h) ColocarCadena(S(linea), Casilla(d, h));
  const int nueva = S(linea);
  HorasClaseCache[p] = 20;
  DiasSinMinimo[p] = 0;
  EXPECT_EQ(ComprobarMinimoSesiones(-1, nueva, Casilla(0, 3), 0), 1);
  EXPECT_EQ(ComprobarMinimoSesiones(-1, nueva, Casilla(4, 0), 1), 1);  // the empty day
  EXPECT_EQ(ComprobarMinimoSesiones(-1, nueva, Casilla(0, 3), 1), 0);  // day 4 short of hours
  HorasClaseCache[p] = 22;
  EXPECT_EQ(ComprobarMinimoSesiones(-1, nueva, Casilla(0, 3), 1), 1);
  FichasProfesores[p].MAXHDIA = 2;
  EXPECT_EQ(ComprobarMinimoSesiones(-1, nueva, Casilla(0, 3), 1), 0);  // 3 sessions, 6 slots
  EXPECT_EQ(ComprobarMinimoSesiones(p, -1, -1, 1), 1);                 // as it stands
}

TEST_F(PruebasCadena, CargaDelDiaParaElMinimo) {
  const int p = P("P1", 4);
  const int g = G("1A");
  const int linea = L(NombreAsig("MAT"), g, p, kNinguno);
  int esperado = 0;
  for (int h : {0, 2, 5}) {  // the day's first and last hours among them
    const int s = S(linea);
    ColocarCadena(s, Casilla(1, h));
    esperado += Sesiones[s].Duracion;
  }
  const int guardia = S(linea);
  Sesiones[guardia].Tipo = 'G';
  ColocarCadena(guardia, Casilla(1, 4));
  CeldasProfesores[p][Casilla(1, 3)] = UltimaSesion + 1;  // a cell naming no session
  int cuenta = -1, largo = -1;
  CargaDiaMinimo(p, 1, cuenta, largo);
  EXPECT_EQ(cuenta, 3);
  EXPECT_EQ(largo, esperado);
  CargaDiaMinimo(p, 0, cuenta, largo);
  EXPECT_EQ(cuenta, 0);
  EXPECT_EQ(largo, 0);
}

TEST_F(PruebasCadena, Ponderacion) {
  const int g = G("1A");
  FactoresGrupos[g] = 3;  // limit 3 × 12 / 5 = 7
  const int fuerte = S(L(NombreAsig("MAT", 5), g, P("P1"), kNinguno));
  const int debil = S(L(NombreAsig("EF", 1), g, P("P2"), kNinguno));
  struct Caso {
    char modo;
    bool pesada;
    int hora, esperado;
  };
  const Caso casos[] = {
      {'P', true, 1, 1}, {'P', true, 4, 0}, {'P', false, 1, 0}, {'P', false, 4, 1},
      {'F', true, 1, 0}, {'F', true, 4, 1}, {'F', false, 1, 1}, {'F', false, 4, 0},
      {'?', false, 1, 1},
  };
  for (const Caso& c : casos) {
    PonderacionAlta = c.modo;
    EXPECT_EQ(ComprobarPonderacion(c.pesada ? fuerte : debil, Casilla(0, c.hora), 1), c.esperado)
        << c.modo << " " << c.pesada << " " << c.hora;
  }
  EXPECT_EQ(ComprobarPonderacion(fuerte, Casilla(0, 4), 0), 1);  // level 0

  // Alternating: a heavy subject beside a heavy one, or a light one beside a light one.
  PonderacionAlta = 'A';
  const int otraFuerte = S(L(NombreAsig("FIS", 5), g, P("P3"), kNinguno));
  ColocarCadena(otraFuerte, Casilla(0, 2));
  EXPECT_EQ(ComprobarPonderacion(fuerte, Casilla(0, 1), 1), 0);
  EXPECT_EQ(ComprobarPonderacion(fuerte, Casilla(0, 3), 1), 0);
  EXPECT_EQ(ComprobarPonderacion(debil, Casilla(0, 3), 1), 1);
  EXPECT_EQ(ComprobarPonderacion(fuerte, Casilla(0, 4), 1), 1);  // a free neighbour
}

TEST_F(PruebasCadena, ListaDeBloqueantes) {
  const int g = G("1A");
  const int linea = L(NombreAsig("MAT"), g, P("P1"), kNinguno);
  const int bloque = Bloque(linea);
  std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
  EXPECT_TRUE(AnadirBloqueante(bloqueantes, bloque + 1));
  EXPECT_EQ(bloqueantes[0], bloque);  // the head of its chain
  EXPECT_FALSE(AnadirBloqueante(bloqueantes, bloque));
  for (int k = 1; k < kMaxBloqueantes; ++k) bloqueantes[k] = 500 + k;
  EXPECT_FALSE(AnadirBloqueante(bloqueantes, S(linea)));  // full: nothing written beyond 20
}

// Duplicates are looked for among the first ten entries only: a chain met in two cells of a
// span is listed once while it stands among them, and once per cell past them, with the
// run's chain index as without it.
TEST_F(PruebasCadena, PasadasDiezEntradasUnaCadenaSeListaEnCadaCelda) {
  const int g = G("1A");
  const int puesta = S(L(NombreAsig("MAT"), g, P("P1"), kNinguno));
  const int miembro = S(L(NombreAsig("LEN"), g, P("P2"), kNinguno));
  ColocarCadena(puesta, Casilla(0, 0));  // both cells of the member's span
  struct Caso {
    int previas, resultado;
    std::vector<int> despues;  // the entries from the first one not filled beforehand
  };
  const Caso casos[] = {
      {0, 1, {puesta, -1}},
      {9, 10, {puesta, -1}},
      {10, 12, {puesta, puesta, -1}},
  };
  for (bool indice : {false, true}) {
    if (indice) IndexarCadenas();
    for (const Caso& c : casos) {
      std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
      for (int k = 0; k < c.previas; ++k) bloqueantes[k] = 500 + k;  // other chains
      EXPECT_EQ(ComprobarOcupacion(miembro, Casilla(0, 0), bloqueantes, 0), c.resultado) << c.previas;
      EXPECT_EQ(std::vector<int>(bloqueantes + c.previas, bloqueantes + c.previas + c.despues.size()), c.despues)
          << c.previas << (indice ? " con indice" : "");
    }
  }
  OlvidarIndiceCadenas();
}

TEST_F(PruebasCadena, DiezBloqueantesHacenImposibleLaCasilla) {
  const int mat = NombreAsig("MAT");
  // A chain of n members, each in its own group whose cell a movable chain holds.
  auto cadena = [&](int n) {
    std::vector<int> miembros;
    for (int k = 0; k < n; ++k) {
      const int g = G(("G" + std::to_string(NumGrupos)).c_str());
      const int p = P(("P" + std::to_string(NumProfesores)).c_str());
      ColocarCadena(S(L(mat, g, p, kNinguno)), Casilla(2, 0));
      miembros.push_back(S(L(NombreAsig("LEN"), g, P(("Q" + std::to_string(NumProfesores)).c_str()), kNinguno)));
    }
    for (std::size_t k = 0; k < miembros.size(); ++k)
      Sesiones[miembros[k]].Enlace = miembros[(k + 1) % miembros.size()];
    return miembros[0];
  };
  EXPECT_EQ(ProbarCadena(cadena(9), Casilla(2, 0), 0, 0, 0, 0, bloqueantes), 9);
  EXPECT_EQ(ProbarCadena(cadena(10), Casilla(2, 0), 0, 0, 0, 0, bloqueantes), kImposible);
}

// A chain met by two members of the tested chain is listed once, with the index as without it.
TEST_F(PruebasCadena, UnaCadenaQueBloqueaADosMiembrosSeListaUnaVez) {
  const int mat = NombreAsig("MAT"), len = NombreAsig("LEN");
  const int g1 = G("1A"), g2 = G("1B"), g3 = G("1C");
  auto enlazar = [](int a, int b) {
    Sesiones[a].Enlace = b;
    Sesiones[b].Enlace = a;
  };
  const int puesta = S(L(mat, g1, P("P1"), kNinguno)), puesta2 = S(L(mat, g2, P("P2"), kNinguno));
  enlazar(puesta, puesta2);
  ColocarCadena(puesta, Casilla(2, 0));
  const int otra = S(L(mat, g3, P("P3"), kNinguno));
  ColocarCadena(otra, Casilla(2, 0));
  const int miembro = S(L(len, g1, P("Q1"), kNinguno)), miembro2 = S(L(len, g2, P("Q2"), kNinguno));
  const int miembro3 = S(L(len, g3, P("Q3"), kNinguno));
  Sesiones[miembro].Enlace = miembro2;
  Sesiones[miembro2].Enlace = miembro3;
  Sesiones[miembro3].Enlace = miembro;
  for (bool indice : {false, true}) {
    if (indice) IndexarCadenas();
    EXPECT_EQ(ProbarCadena(miembro, Casilla(2, 0), 0, 0, 0, 0, bloqueantes), 2) << indice;
    EXPECT_EQ(std::vector<int>(bloqueantes, bloqueantes + 3), (std::vector<int>{CabezaCadena(puesta), otra, -1}))
        << indice;
  }
  OlvidarIndiceCadenas();
}

TEST_F(PruebasCadena, CadaPruebaDejaPasarLosMensajes) {
  int llamadas = 0;
  TGanchosMotor ganchos;
  ganchos.Bombear = [&] { ++llamadas; };
  TMotorGeneracion motor(ganchos);
  const TAmbitoInformes ambito(motor);
  const int s = S(L(NombreAsig("MAT"), G("1A"), P("P1"), kNinguno));
  ProbarCadena(s, 0, 0, 0, 0, 0, bloqueantes);
  ProbarCadena(s, 2, 0, 0, 0, 0, bloqueantes);
  EXPECT_EQ(llamadas, 2);
}

TEST_F(PruebasCadena, DescripcionSesion) {
  const int mat = NombreAsig("MAT");
  const int linea = L(mat, G("1A"), P("PGR"), A("A12"));
  Asignaturas[linea].TIPO = 'B';
  const int s = Bloque(linea);
  Sesiones[s].Conexion = 12;
  char texto[kLongDescripcion];
  DescripcionSesion(s, texto);
  EXPECT_EQ(std::string(texto), "MAT  1A   PGR  A12  2.0  B  12 ");
  Sesiones[s].Asignatura = kNinguno;
  DescripcionSesion(s, texto);
  EXPECT_EQ(std::string(texto), "");
}

TEST_F(PruebasCadena, DescripcionSesionDaLaDuracionEnHoras) {
  const int s = Bloque(L(NombreAsig("MAT"), G("1A"), P("PGR"), kNinguno));
  struct Caso {
    int medias, duracion, unidades, posicion;
    const char* horas;  // columns 20 to 24
  };
  const Caso casos[] = {
      {0, 3, 1, 0, "1.5  "},  {0, 2, 3, 1, "2.0  "},   {0, 25, 1, 0, "12.5 "}, {1, 3, 1, 0, "3.0  "},
      {1, 200, 1, 0, "200.0"}, {1, 1, 12, 2, "10.0 "}, {0, 1, 0, 2, "-2.0 "}, {0, 1, 1, 1, "0.0  "},
      {1, 1, 1500, 0, "1500."},
  };
  for (const Caso& c : casos) {
    UsarMediasHoras = c.medias;
    Sesiones[s].Duracion = static_cast<std::uint8_t>(c.duracion);
    Sesiones[s].Unidades = static_cast<std::int16_t>(c.unidades);
    Sesiones[s].PosicionUnidad = static_cast<std::int16_t>(c.posicion);
    char texto[kLongDescripcion];
    DescripcionSesion(s, texto);
    EXPECT_EQ(std::string(texto).substr(20, 5), c.horas) << c.medias << " " << c.duracion;
  }
}


// A week of chains of every shape: one-unit chains, a block, a connection chain with a
// filler, chains sharing the layers of a room of two places, under patterns and condition
// codes.
class CadenasVariadas : public Generacion {
 protected:
  void SetUp() override {
    Generacion::SetUp();
    mat = NombreAsig("MAT");
    const int len = NombreAsig("LEN"), ing = NombreAsig("ING");
    g1 = G("1A");
    const int g2 = G("1B"), g3 = G("1C");
    p1 = P("P1", 3);
    const int p2 = P("P2");
    p3 = P("P3");
    lab = AulaCon("LAB", '2');
    a1 = A("A1");
    std::memset(FichasProfesores[p1].CuadroHorario + Casilla(1, 0), 'x', 6);
    std::memset(FichasGrupos[g2].CuadroHorario + Casilla(2, 3), 'p', 6);
    std::memset(FichasAulas[a1].CuadroHorario + Casilla(3, 0), 'o', 4);
    char texto[] = "Lx(1,3) Mp(0,2)";  // condition codes of a teacher
    TextoACodigos(FichasProfesores[p2].CodigosPref, texto);
    char propio[] = "Xx(4,6)";  // and of a line
    const int lMat = L(mat, g1, p1, lab), lLen = L(len, g2, p2, a1), lIng = L(ing, g3, p3, lab);
    TextoACodigos(Asignaturas[lLen].CodigosPref, propio);
    sola = S(lMat);
    const int otra = S(lMat);
    bloque = Bloque(lLen);
    c0 = S(lIng);
    relleno = Sesion(kNinguno, kNinguno, kNinguno, kNinguno);
    c1 = S(L(ing, g2, p3, lab));
    Encadenar({c0, relleno, c1});
    const int enLab = S(L(len, g3, p2, lab));
    ColocarCadena(otra, Casilla(0, 1));
    ColocarCadena(enLab, Casilla(0, 2));
    ColocarCadena(S(lLen), Casilla(1, 1));
    Sesiones[S(lIng)].Marcas = kMarcaFija;
    ColocarCadena(UltimaSesion, Casilla(4, 0));
  }
  int mat = -1, g1 = -1, p1 = -1, p3 = -1, lab = -1, a1 = -1;
  int sola = -1, bloque = -1, c0 = -1, relleno = -1, c1 = -1;
};

// The chain tests give the same answers with the run's chain index and pattern caches as
// without them, at every slot of the week.
TEST_F(CadenasVariadas, LasPruebasDanLoMismoConElIndiceDeCadenas) {
  auto respuestas = [&] {
    std::vector<int> r;
    for (int s : {sola, bloque, c0, relleno, c1}) {
      for (int t = 0; t < CasillasSemana(); ++t) {
        int lista[kMaxBloqueantes];
        for (signed char nivel : {0, 1}) {
          r.push_back(ProbarCadena(s, t, nivel, nivel, nivel, nivel, lista));
          r.insert(r.end(), lista, lista + kMaxBloqueantes);
        }
        RecorrerCadena(s, [&](int j) {
          if (!EsMiembroReal(Sesiones[j])) return true;
          std::fill(std::begin(lista), std::end(lista), -1);
          r.push_back(ComprobarOcupacion(j, t, lista, 0));
          r.insert(r.end(), lista, lista + kMaxBloqueantes);
          for (signed char nivel : {0, 1}) r.push_back(ComprobarPreferencias(j, t, nivel));
          return true;
        });
      }
      for (int o = 0; o <= UltimaSesion; ++o) r.push_back(CadenasEquivalentes(s, o));
      std::vector<int> lista(CasillasSemana());
      SembrarAleatorio(3);
      ListaCandidatos(s, lista.data());
      r.insert(r.end(), lista.begin(), lista.end());
    }
    return r;
  };
  const std::vector<int> sinIndice = respuestas();
  const std::vector<std::int32_t> foto = Foto();
  IndexarCadenas();
  EXPECT_EQ(respuestas(), sinIndice);
  EXPECT_EQ(respuestas(), sinIndice);  // from the caches filled by the first pass
  EXPECT_EQ(Foto(), foto);
  OlvidarIndiceCadenas();
  EXPECT_EQ(respuestas(), sinIndice);
}

// The subject tests (the same subject once a day, the alternation) read the members of the
// chains they meet from the index's records. A chain whose matching member is not the one
// in the cell (a connection with a filler, a reassigned group), sessions of kind 'G' and
// 'B', and links changed during the run with the index rebuilt: every answer is the one the
// walk of the links gives.
TEST_F(CadenasVariadas, LasPruebasDeAsignaturaLeenLasCadenasComoElRecorrido) {
  if (!RepartosAsig) RepartosAsig = new TRepartoAsig[CapAsignaturas + 5]();
  const int qui = NombreAsig("QUI"), g4 = G("1D"), p4 = P("P4"), a4 = A("A4");
  const int lQui = L(qui, g1, p3, a1), lMat = L(mat, g4, p4, a4);
  for (int linea = 0; linea < CapAsignaturas; ++linea) RepartosAsig[linea].SesionesSemana = 2;
  std::strcpy(Asignaturas[lQui].CodigosPref, "T@@@");
  // A connection: QUI of 1A in the cell, MAT of 1D (reassigned to 1A) behind a filler.
  const int x0 = S(lQui), hueco = Sesion(kNinguno, kNinguno, kNinguno, kNinguno), x1 = S(lMat);
  Sesiones[x1].GrupoReasignado = g1;
  Encadenar({x0, hueco, x1});
  ColocarCadena(x0, Casilla(2, 0));
  const int tipoG = S(L(mat, g1, p4, a4)), tipoB = S(L(mat, g1, p4, a4));
  Sesiones[tipoG].Tipo = 'G';
  Sesiones[tipoB].Tipo = 'B';
  const int otraQui = S(lQui), suelta = S(lMat);
  ColocarCadena(otraQui, Casilla(4, 3));
  ColocarCadena(sola, Casilla(3, 2));  // the first chain of the index stands too
  const std::vector<int> probadas = {sola, bloque, c0, c1, tipoG, tipoB, suelta, x0, x1};

  auto respuestas = [&] {
    std::vector<int> r;
    for (int s : probadas)
      for (int t = 0; t < CasillasSemana(); ++t) {
        for (int nivel : {0, 1, 2}) r.push_back(ComprobarAlternancia(Sesiones[s], t, nivel));
        int lista[kMaxBloqueantes];
        std::fill(std::begin(lista), std::end(lista), -1);
        r.push_back(ComprobarOcupacion(s, t, lista, 0));
        r.insert(r.end(), lista, lista + kMaxBloqueantes);
        for (signed char nivel : {0, 1}) r.push_back(ProbarCadena(s, t, 0, nivel, 0, 0, lista));
      }
    return r;
  };
  const std::vector<int> sinIndice = respuestas();
  // The fixture meets both rules somewhere, or the comparison would prove little.
  EXPECT_NE(std::count(sinIndice.begin(), sinIndice.end(), 0), 0);
  EXPECT_NE(std::count(sinIndice.begin(), sinIndice.end(), -1), 0);
  IndexarCadenas();
  EXPECT_EQ(respuestas(), sinIndice);
  OlvidarIndiceCadenas();

  // The filler and MAT leave the connection while the index is active: it is built again.
  IndexarCadenas();
  Sesiones[x0].Enlace = x0;
  Encadenar({hueco, x1});
  ActualizarIndiceCadenas();
  const std::vector<int> conIndice = respuestas();
  OlvidarIndiceCadenas();
  EXPECT_EQ(conIndice, respuestas());
  EXPECT_NE(conIndice, sinIndice);
}

// The shortcut for free slots never refuses a slot the full test would let a chain take at
// any levels, refuses the taken cells of groups, teachers and full rooms, touches nothing,
// and leaves the chains that choose a teacher or a room to the full test.
TEST_F(CadenasVariadas, ElAtajoDeCasillaOcupadaSoloRechazaLoQueLaPruebaRechaza) {
  ColocarCadena(S(L(mat, g1, p3, lab)), Casilla(0, 2));  // the lab's second place there
  const int varios = S(L(NombreAsig("FIS"), g1, kVarios, a1));
  const int varias = S(L(NombreAsig("QUI"), g1, p1, kVarios));
  for (bool indice : {false, true}) {
    if (indice) IndexarCadenas();
    int rechazadas = 0;
    for (int s : {sola, bloque, c0, relleno, c1, varios, varias})
      for (int t = 0; t < CasillasSemana(); ++t) {
        const std::vector<std::int32_t> foto = Foto();
        const bool ocupada = OcupadaSinEleccion(s, t);
        EXPECT_EQ(Foto(), foto);
        if (!ocupada) continue;
        ++rechazadas;
        EXPECT_NE(s, varios);
        EXPECT_NE(s, varias);
        int lista[kMaxBloqueantes];
        for (signed char nivel : {0, 1})
          EXPECT_NE(ProbarCadena(s, t, nivel, nivel, nivel, nivel, lista), 0) << "cadena " << s << " casilla " << t;
      }
    EXPECT_TRUE(OcupadaSinEleccion(sola, Casilla(0, 1)));    // its group's cell
    EXPECT_TRUE(OcupadaSinEleccion(bloque, Casilla(1, 0)));  // its second unit meets its group's
    EXPECT_TRUE(OcupadaSinEleccion(c1, Casilla(0, 2)));      // both places of the lab
    EXPECT_FALSE(OcupadaSinEleccion(sola, Casilla(2, 0)));
    EXPECT_GT(rechazadas, 10);
    if (indice) OlvidarIndiceCadenas();
  }
}

// The free-slot test answers alike in its plain form and in the one given no changes, at
// every slot, with and without the index, and once the index it was built under is gone:
// above all at the slots of placed chains, whose own cells never refuse them.
TEST_F(CadenasVariadas, LaPruebaDeCasillaLibreDaLoMismoEnSusDosFormas) {
  ColocarCadena(sola, Casilla(2, 0));
  ColocarCadena(c0, Casilla(3, 4));
  ASSERT_GE(Sesiones[sola].Casilla, 0);
  ASSERT_GE(Sesiones[c0].Casilla, 0);
  auto comparar = [&](const std::vector<TOcupadaSinEleccion>& pruebas) {
    int ocupadas = 0;
    for (const TOcupadaSinEleccion& ocupada : pruebas)
      for (int t = 0; t < CasillasSemana(); ++t) {
        EXPECT_EQ(ocupada(t), ocupada(t, {})) << "prueba " << &ocupada - pruebas.data() << " casilla " << t;
        ocupadas += ocupada(t);
      }
    EXPECT_GT(ocupadas, 10);
  };
  for (bool indice : {false, true}) {
    SCOPED_TRACE(indice);
    if (indice) IndexarCadenas();
    std::vector<TOcupadaSinEleccion> pruebas;
    for (int s : {sola, bloque, c0, relleno, c1}) pruebas.emplace_back(s);
    comparar(pruebas);
    EXPECT_FALSE(TOcupadaSinEleccion(sola)(Casilla(2, 0)));
    EXPECT_FALSE(TOcupadaSinEleccion(c0)(Casilla(3, 4)));
    if (!indice) continue;
    OlvidarIndiceCadenas();
    comparar(pruebas);
  }
}

// The cells a step would write, given to the free-slot test as spans, count as taken just
// as the same cells written by the chain placed there: at every slot, for chains that share
// its group or its teacher, over a unit and a block at the start, the middle and the end of
// a day, with and without the index.
TEST_F(CadenasVariadas, LasCeldasQueUnPasoEscribiriaCuentanComoEscritas) {
  const int unidad = S(L(NombreAsig("FIS"), g1, p3, kNinguno));       // sola's group, c0's teacher
  const int bloqueP1 = Bloque(L(NombreAsig("QUI"), G("1B"), p1, kNinguno));  // bloque's group, sola's teacher
  const int semana = CasillasSemana(), porDia = CasillasDia();
  auto respuestas = [&](const TOcupadaSinEleccion::TCambiosPrevistos& cambios) {
    std::vector<bool> r;
    for (int s : {sola, bloque, c0, c1}) {
      const TOcupadaSinEleccion ocupada(s);
      for (int t = 0; t < semana; ++t) r.push_back(ocupada(t, cambios));
    }
    return r;
  };
  for (bool indice : {false, true}) {
    SCOPED_TRACE(indice);
    if (indice) IndexarCadenas();
    const std::vector<bool> libres = respuestas({});
    int comparadas = 0;
    for (int puesta : {unidad, bloqueP1})
      for (int v : {Casilla(2, 0), Casilla(0, 3), Casilla(3, 2), Casilla(3, 4), Casilla(4, porDia - 2)}) {
        SCOPED_TRACE(testing::Message() << "cadena " << puesta << " casilla " << v);
        // The group and teacher spans the chain would write at v, cut at the day's end.
        std::vector<TOcupadaSinEleccion::TTramo> tramos;
        const TOcupadaSinEleccion escritas(puesta);
        ASSERT_TRUE(escritas.Valida());
        const int finDia = std::min((v / porDia + 1) * porDia, semana);
        TOcupadaSinEleccion::TCambiosPrevistos cambios;
        cambios.tomadaDesde = kCasillas;
        for (int k = 0; k < escritas.Miembros(); ++k) {
          const TOcupadaSinEleccion::TMiembro& m = escritas.Miembro(k);
          const int desde = v + m.desde, hasta = std::min(desde + m.dur, finDia);
          for (const std::int32_t* fila : {m.grupo, m.profesor})
            if (fila && desde < hasta) tramos.push_back({fila, desde, hasta});
          cambios.tomadaDesde = std::min(cambios.tomadaDesde, desde);
          cambios.tomadaHasta = std::max(cambios.tomadaHasta, hasta);
        }
        cambios.tomadas = tramos.data();
        cambios.nTomadas = static_cast<int>(tramos.size());
        const std::vector<bool> previstas = respuestas(cambios);
        ColocarCadena(puesta, v);
        if (Sesiones[puesta].Casilla != v) continue;  // a slot it cannot take
        const std::vector<bool> escritasYa = respuestas({});
        QuitarCadena(puesta);
        EXPECT_EQ(previstas, escritasYa);
        EXPECT_NE(previstas, libres);  // the spans took some slot
        ++comparadas;
      }
    EXPECT_GE(comparadas, 6);
    if (indice) OlvidarIndiceCadenas();
  }
}

// The chain test keeps what it reads of a chain's members by head during a run: links
// changed with the index rebuilt give the members the walk of the new links gives, for every
// head whose chain changed.
TEST_F(CadenasVariadas, LaPruebaDeUnaCadenaSigueASusEnlaces) {
  ColocarCadena(S(L(NombreAsig("FIS"), G("1B"), P("P5"), kNinguno)), Casilla(2, 0));  // c1's group
  auto respuestas = [&] {
    std::vector<int> r;
    for (int s : {c0, relleno, c1})
      for (int t = 0; t < CasillasSemana(); ++t) {
        int lista[kMaxBloqueantes];
        r.push_back(ProbarCadena(s, t, 0, 0, 0, 0, lista));
        r.insert(r.end(), lista, lista + kMaxBloqueantes);
      }
    return r;
  };
  IndexarCadenas();
  const std::vector<int> antes = respuestas();
  // c1 leaves the connection: c0 and the filler, c1 alone.
  Encadenar({c0, relleno});
  Sesiones[c1].Enlace = c1;
  ActualizarIndiceCadenas();
  const std::vector<int> conIndice = respuestas();
  OlvidarIndiceCadenas();
  EXPECT_EQ(conIndice, respuestas());
  EXPECT_NE(conIndice, antes);
}

// A chain of more real members than the test keeps a record of is walked by its links, with
// the run's index as without it, and placing it is refused once a member's cell is taken.
TEST_F(PruebasCadena, UnaCadenaDeMuchosMiembrosSeRecorreComoSinIndice) {
  const int mat = NombreAsig("MAT");
  std::vector<int> miembros;
  for (int k = 0; k < 20; ++k) {
    const std::string nombre = "G" + std::to_string(k);
    miembros.push_back(S(L(mat, G(nombre.c_str()), kNinguno, kNinguno)));
  }
  for (std::size_t k = 0; k < miembros.size(); ++k)
    Sesiones[miembros[k]].Enlace = miembros[(k + 1) % miembros.size()];
  ColocarCadena(S(L(NombreAsig("LEN"), GrupoParaColocar(Sesiones[miembros.back()]), kNinguno, kNinguno)),
                Casilla(1, 0));
  auto respuestas = [&] {
    std::vector<int> r;
    for (int t = 0; t < CasillasSemana(); ++t) r.push_back(ProbarCadena(miembros[0], t, 0, 0, 0, 0, bloqueantes));
    return r;
  };
  const std::vector<int> sinIndice = respuestas();
  EXPECT_EQ(sinIndice[Casilla(1, 0)], 1);  // the last member's group holds a movable chain there
  IndexarCadenas();
  EXPECT_EQ(respuestas(), sinIndice);
  EXPECT_EQ(respuestas(), sinIndice);
  OlvidarIndiceCadenas();
}

// The placing test marks the rooms of the chain's members with their teachers and counts
// the teachers' students, the moving test clears the marks; testing the chain the last test
// marked again leaves the arrays as they are. Whatever comes in between (a moving test, a
// room chosen for a several-rooms member, another chain), every test leaves the arrays and
// the choices as it does without the run's index.
TEST_F(CadenasVariadas, LasMarcasDeAulasYLosAlumnosQuedanComoSinIndice) {
  const int qui = NombreAsig("QUI");
  const int lVarias = L(qui, G("1D"), P("P4"), kVarios);
  std::strcpy(Asignaturas[lVarias].AULA[0], "A*");
  const int varias = S(lVarias);
  for (int j = 0; j <= UltimaSesion; ++j) Sesiones[j].Alumnos = 10 + j;
  const int t = Casilla(2, 0);
  struct Paso {
    int s, modo;  // modo: ModoPoner, or -1 a room chosen for varias outside a test
  };
  const Paso pasos[] = {{sola, 1}, {sola, 1}, {sola, 0}, {sola, 1}, {varias, -1}, {sola, 1},
                        {varias, 1}, {sola, 1}, {bloque, 1}, {c0, 1}, {c0, 1}, {varias, 0},
                        {c0, 0}, {c0, 1}, {sola, 1}};
  auto recorrido = [&] {
    std::vector<int> r;
    for (const Paso& paso : pasos) {
      int lista[kMaxBloqueantes];
      if (paso.modo < 0) {
        r.push_back(ElegirAulaVarias(paso.s, t, 2, 0));
      } else {
        ModoPoner = paso.modo;
        r.push_back(ProbarCadena(paso.s, t, 0, 0, 0, 0, lista));
      }
      for (int a = 0; a < NumAulas; ++a) r.push_back(TrabajoAulasGen[a].Valores[0]);
      r.insert(r.end(), TrabajoProfesGen, TrabajoProfesGen + NumProfesores);
      r.push_back(Sesiones[varias].AulaElegida);
      Sesiones[varias].AulaElegida = kNinguno;
    }
    ModoPoner = 1;
    return r;
  };
  const std::vector<int> sinIndice = recorrido();
  IndexarCadenas();
  EXPECT_EQ(recorrido(), sinIndice);
  OlvidarIndiceCadenas();
  // The marks and the counts were written, or the comparison would prove little.
  EXPECT_NE(std::count(sinIndice.begin(), sinIndice.end(), p1), 0);
  EXPECT_NE(std::count(sinIndice.begin(), sinIndice.end(), 10 + sola), 0);
}

}  // namespace
