#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "timetable/generation/motor.h"
#include "timetable/generation/tests/generacion.h"
#include "timetable/model/claves.h"
#include "timetable/model/codigos.h"
#include "timetable/model/preparacion/numerar.h"

namespace {

using Busqueda = Generacion;

std::vector<int> Candidatos(int s) {
  std::vector<int> lista(CasillasSemana());
  ListaCandidatos(s, lista.data());
  std::vector<int> usados;
  for (int t : lista)
    if (t >= 0) usados.push_back(t);
  return usados;
}

// The days in the order the list visits them.
std::vector<int> Dias(const std::vector<int>& casillas) {
  std::vector<int> dias;
  for (int t : casillas)
    if (dias.empty() || dias.back() != t / CasillasDia()) dias.push_back(t / CasillasDia());
  return dias;
}

// The search's draws are those of std::mt19937 through std::uniform_int_distribution, draw
// for draw, over ranges that never reject and ranges that reject often, skipped, one by one
// or taken several at once.
TEST(Sorteos, SonLosDelMersenneTwisterEstandar) {
  const unsigned semillas[] = {0u, 1u, 7u, 5489u, 0xffffffffu};
  const int rangos[] = {1, 2, 3, 5, 7, 10, 14, 1000, 65537, 0x40000001, 0x7fffffff};
  for (unsigned semilla : semillas) {
    SembrarAleatorio(semilla);
    std::mt19937 referencia(semilla);
    for (int vuelta = 0; vuelta < 30; ++vuelta)
      for (int n : rangos) {
        std::uniform_int_distribution<int> sorteo(0, n - 1);
        for (int k = 0; k < 700; ++k) ASSERT_EQ(Aleatorio(n), sorteo(referencia)) << semilla << " " << n;
        SaltarAleatorios(n, vuelta);
        for (int k = 0; k < vuelta; ++k) sorteo(referencia);
        int varios[30];
        Aleatorios(n, vuelta, varios);
        for (int k = 0; k < vuelta; ++k) ASSERT_EQ(varios[k], sorteo(referencia)) << semilla << " " << n;
        Aleatorios(0, 3, varios);  // no draw
        ASSERT_EQ(varios[2], 0);
        ASSERT_EQ(Aleatorio(0), 0);  // no draw
        ASSERT_EQ(Aleatorio(-3), 0);
        SaltarAleatorios(0, 5);
      }
    EXPECT_EQ(Aleatorio(1 << 30), std::uniform_int_distribution<int>(0, (1 << 30) - 1)(referencia));
  }
}

TEST_F(Busqueda, OrdenDeLosCandidatos) {
  const int g = G("1A");
  const int s = S(L(NombreAsig("MAT"), g, kNinguno, kNinguno));  // no teacher: from day 0
  std::vector<int> lista = Candidatos(s);
  EXPECT_EQ(Dias(lista), (std::vector<int>{0, 2, 4, 1, 3}));
  EXPECT_EQ(lista.size(), 30u);
  EXPECT_EQ(std::set<int>(lista.begin(), lista.end()).size(), lista.size());

  NumDias = 4;  // each day is visited twice; no slot twice
  lista = Candidatos(s);
  EXPECT_EQ(Dias(lista), (std::vector<int>{0, 2, 1, 3}));
  EXPECT_EQ(std::set<int>(lista.begin(), lista.end()).size(), 24u);
  EXPECT_EQ(lista.size(), 24u);
}

// A line of 2, 3 or 4 sessions a week on 3, 5 or 7 days starts on the first day; any other
// starts on its teacher's least busy day (here the second: the first has a session).
TEST_F(Busqueda, LasLineasQueLlenanDiasAlternosEmpiezanElPrimerDia) {
  struct Caso {
    int dias, semanales, primero;
  };
  const Caso casos[] = {{3, 2, 0}, {5, 3, 0}, {7, 4, 0}, {5, 2, 1}, {3, 3, 1},
                        {7, 3, 1}, {6, 3, 1}, {4, 4, 1}, {5, 1, 1}, {7, 5, 1}};
  for (const Caso& c : casos) {
    TearDown();
    SetUp();
    NumDias = c.dias;
    LiberarRepartos();
    ASSERT_EQ(ReservarRepartos(), 1);
    const int p = P("P1");
    ColocarCadena(S(L(NombreAsig("LEN"), G("1B"), p, kNinguno)), Casilla(0, 0));
    const int linea = L(NombreAsig("MAT"), G("1A"), p, kNinguno);
    RepartosAsig[linea].SesionesSemana = c.semanales;
    const int s = S(linea);
    for (bool conIndice : {false, true}) {
      if (conIndice) IndexarCadenas();
      const std::vector<int> lista = Candidatos(s);
      ASSERT_FALSE(lista.empty());
      EXPECT_EQ(lista[0] / CasillasDia(), c.primero) << c.dias << " dias, " << c.semanales << " a la semana";
    }
    OlvidarIndiceCadenas();
  }
  LiberarRepartos();
}

TEST_F(Busqueda, CandidatosPorClaseDeCasilla) {
  const int g = G("1A");
  char* patron = FichasGrupos[g].CuadroHorario;
  patron[Casilla(0, 5)] = 'o';
  patron[Casilla(0, 0)] = 'p';
  patron[Casilla(0, 1)] = 'x';
  patron[Casilla(0, 2)] = 'z';
  const int s = S(L(NombreAsig("MAT"), g, kNinguno, kNinguno));
  const std::vector<int> lista = Candidatos(s);
  ASSERT_EQ(lista.size(), 29u);
  EXPECT_EQ(lista[0], Casilla(0, 5));
  EXPECT_EQ(lista[3], Casilla(0, 0));  // after the two '.' cells of the day
  EXPECT_EQ(lista[4], Casilla(0, 1));
  // A two-hour block never starts at the day's last hour.
  const std::vector<int> bloque = Candidatos(Bloque(L(NombreAsig("LEN"), G("1B"), kNinguno, kNinguno)));
  for (int t : bloque) EXPECT_NE(t % CasillasDia(), 10) << t;
  EXPECT_EQ(bloque.size(), 25u);
}

// During a run the candidate order of a chain is kept from one search to the next: it must
// stay the order the links and patterns give, with the same draws, for every kind of week
// and chain, and follow a change of the links.
TEST_F(Busqueda, DuranteUnaEjecucionLosCandidatosSonLosDeSiempre) {
  struct Caso {
    int dias, horas, medias, enMedias;
    const char* patron;  // the group's first days, one character per slot
    const char* profesor = nullptr;  // the teacher's, when not open ('a' under a 'd' makes it a 'd')
  };
  const Caso casos[] = {{5, 6, 0, 0, "oo..ppxx..zz"},     {4, 6, 0, 0, "..aaddoopp.."},
                        {7, 3, 0, 0, "x.o.d."},           {5, 6, 1, 0, ".o.p.xa.d.zz"},
                        {6, 5, 1, 1, "o.p.x.a.d."},       {1, 4, 0, 0, "..xx..oo"},
                        {2, 5, 0, 0, ".o.a.x.d.."},       {3, 4, 1, 0, "o..ax..."},
                        {5, 6, 0, 0, "dddd..oo..dd", "aaaaaaaaaaaa"},
                        {5, 6, 1, 1, "ddd.d.oo..dd", "aaaaaaaaaaaa"},
                        // A week of mostly listed classes: more than a record holds in its own lines.
                        {6, 6, 1, 1, "pppp.pppxppp" "oppd.apppppp" "pppp.ppppppp" "pppp.ppppppp" "pppp.ppppppp" "pppp.ppppppp"}};
  for (const Caso& c : casos) {
    TearDown();
    SetUp();
    NumDias = c.dias;
    NumHoras = c.horas;
    UsarMediasHoras = c.medias;
    ColocarEnMediasHoras = c.enMedias;
    const int g = G("1A"), p = P("P1");
    std::memcpy(FichasGrupos[g].CuadroHorario, c.patron, std::strlen(c.patron));
    if (c.profesor) std::memcpy(FichasProfesores[p].CuadroHorario, c.profesor, std::strlen(c.profesor));
    const int linea = L(NombreAsig("MAT"), g, p, kNinguno);
    ColocarCadena(S(L(NombreAsig("LEN"), G("1B"), p, kNinguno)), Casilla(0, 0));
    const int sola = S(linea), bloque = Bloque(linea), media = S(linea);
    Sesiones[media].Duracion = 1;
    const int cadenas[] = {sola, bloque, media};
    const std::string caso = std::to_string(c.dias) + "x" + std::to_string(c.horas) + " " + c.patron;

    // The order and the draw after it, for each chain and seed, with no index and then with one.
    auto ordenes = [&] {
      std::vector<std::vector<int>> r;
      for (int s : cadenas)
        for (unsigned semilla = 1; semilla <= 3; ++semilla) {
          SembrarAleatorio(semilla);
          r.push_back(Candidatos(s));
          r.back().push_back(-Aleatorio(1000) - 1);
        }
      return r;
    };
    OlvidarIndiceCadenas();
    const auto esperados = ordenes();
    IndexarCadenas();
    EXPECT_EQ(ordenes(), esperados) << caso;
    EXPECT_EQ(ordenes(), esperados) << caso << ", otra vez";

    // The block split into two chains of one unit, as another distribution does during a
    // run: the order is that of the new links.
    Encadenar({bloque});
    Encadenar({bloque + 1});
    for (int k : {bloque, bloque + 1}) {
      Sesiones[k].Unidades = 1;
      Sesiones[k].PosicionUnidad = 0;
      Sesiones[k].IdSesion = kNinguno;
    }
    ActualizarIndiceCadenas();
    const auto separados = ordenes();
    OlvidarIndiceCadenas();
    EXPECT_EQ(separados, ordenes()) << caso << ", tras cambiar los enlaces";
  }
}

// A chain's kept order follows its line's pattern when the patterns are computed again
// under the same index (the new pattern may land at the old one's address).
TEST_F(Busqueda, LosCandidatosGuardadosSiguenAlPatronDeLaLinea) {
  const int g = G("1A");
  const int s = S(L(NombreAsig("MAT"), g, kNinguno, kNinguno));
  IndexarCadenas();
  SembrarAleatorio(1);
  const std::vector<int> antes = Candidatos(s);
  std::memcpy(FichasGrupos[g].CuadroHorario, "xxoo..", 6);
  ActivarCachePatrones(true);
  SembrarAleatorio(1);
  const std::vector<int> guardados = Candidatos(s);
  OlvidarIndiceCadenas();
  SembrarAleatorio(1);
  const std::vector<int> esperados = Candidatos(s);
  EXPECT_NE(esperados, antes);
  EXPECT_EQ(guardados, esperados);
}

// ... and the session's line: a session moved to another line under the same index gets
// the order of the new line's pattern.
TEST_F(Busqueda, LosCandidatosGuardadosSiguenALaLineaDeLaSesion) {
  const int cerrado = G("1A"), abierto = G("1B");
  std::memcpy(FichasGrupos[cerrado].CuadroHorario, "xxoo..", 6);
  const int s = S(L(NombreAsig("MAT"), cerrado, kNinguno, kNinguno));
  const int otra = L(NombreAsig("LEN"), abierto, kNinguno, kNinguno);
  ActivarCachePatrones(true);
  IndexarCadenas();
  SembrarAleatorio(1);
  const std::vector<int> antes = Candidatos(s);
  Sesiones[s].Asignatura = otra;
  SembrarAleatorio(1);
  const std::vector<int> guardados = Candidatos(s);
  OlvidarIndiceCadenas();
  SembrarAleatorio(1);
  const std::vector<int> esperados = Candidatos(s);
  ActivarCachePatrones(false);
  EXPECT_NE(esperados, antes);
  EXPECT_EQ(guardados, esperados);
}

TEST_F(Busqueda, ElDiaDeInicioEsElMenosCargadoDelProfesor) {
  const int p = P("P1");
  const int linea = L(NombreAsig("MAT"), G("1A"), p, kNinguno);
  for (int d : {0, 1, 3}) ColocarCadena(S(linea), Casilla(d, 0));
  EXPECT_EQ(DiaInicioCandidatos(S(linea)), 2);
}

// During a run the teacher's day loads are kept between calls: the start day follows every
// placement and removal all the same.
TEST_F(Busqueda, ElDiaDeInicioSigueAlProfesorDuranteUnaEjecucion) {
  const int p = P("P1");
  const int linea = L(NombreAsig("MAT"), G("1A"), p, kNinguno);
  int s[4];
  for (int& x : s) x = S(linea);
  IndexarCadenas();
  struct Paso {
    int sesion, dia;  // dia -1: the session is removed
    int inicio;       // the start day afterwards
  };
  const Paso pasos[] = {{0, 0, 1}, {1, 1, 2}, {0, -1, 0}, {2, 0, 2}, {0, 2, 3}, {1, -1, 1}, {1, 4, 1}};
  EXPECT_EQ(DiaInicioCandidatos(s[3]), 0);
  for (const Paso& paso : pasos) {
    if (paso.dia < 0) QuitarCadena(s[paso.sesion]);
    else ColocarCadena(s[paso.sesion], Casilla(paso.dia, 1));
    EXPECT_EQ(DiaInicioCandidatos(s[3]), paso.inicio) << paso.sesion << " " << paso.dia;
  }
  OlvidarIndiceCadenas();
}

// One day of two hours: the new chain may only go to hour 0 (its teacher is prohibited at
// hour 1), where chain x stands.
class Desplazamiento : public Generacion {
 protected:
  void SetUp() override {
    Generacion::SetUp();
    NumDias = 1;
    NumHoras = 2;
    const int g = G("1A");
    const int px = P("PX"), py = P("PY");
    FichasProfesores[py].CuadroHorario[Casilla(0, 1)] = 'x';
    x = S(L(NombreAsig("MAT"), g, px, kNinguno));
    y = S(L(NombreAsig("LEN"), g, py, kNinguno));
    ColocarCadena(x, Casilla(0, 0));
    pxIndice = px;
  }
  int x, y, pxIndice;
};

TEST_F(Desplazamiento, PotenciaUnoNuncaDesplaza) {
  Potencia = 1;
  const std::vector<std::int32_t> antes = Foto();
  EXPECT_EQ(BuscarBasica(y, -1), 0);
  EXPECT_EQ(Foto(), antes);
}

TEST_F(Desplazamiento, ProfundidadUnoMueveElBloqueanteYLoVuelveAPoner) {
  Potencia = 2;
  EXPECT_EQ(BuscarBasica(y, -1), 1);
  EXPECT_EQ(Sesiones[y].Casilla, Casilla(0, 0));
  EXPECT_EQ(Sesiones[x].Casilla, Casilla(0, 1));
  EXPECT_EQ(CeldasGrupos[0][Casilla(0, 0)], y);
  EXPECT_EQ(CeldasGrupos[0][Casilla(0, 1)], x);
  EXPECT_EQ(MemoriaBusqueda, 0);  // every node and list freed
}

TEST_F(Desplazamiento, UnaRamaFallidaSeDeshaceEntera) {
  FichasProfesores[pxIndice].CuadroHorario[Casilla(0, 1)] = 'x';  // x cannot move either
  Potencia = 3;
  const std::vector<std::int32_t> antes = Foto();
  EXPECT_EQ(BuscarBasica(y, -1), 0);
  EXPECT_EQ(Foto(), antes);
  EXPECT_EQ(Sesiones[x].Marcas & kMarcaMovida, 0);
}

// With the chain index the chains of the tree are known by their counts: a chain the last
// search displaced is out of the next one's tree, and may be displaced again.
TEST_F(Desplazamiento, ConElIndiceCadaBusquedaVeSoloLasCadenasDeSuArbol) {
  IndexarCadenas();
  Potencia = 2;
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    EXPECT_EQ(BuscarBasica(y, -1), 1) << vuelta;
    EXPECT_EQ(Sesiones[y].Casilla, Casilla(0, 0)) << vuelta;
    EXPECT_EQ(Sesiones[x].Casilla, Casilla(0, 1)) << vuelta;
    QuitarCadena(y);
    QuitarCadena(x);
    ColocarCadena(x, Casilla(0, 0));
  }
  OlvidarIndiceCadenas();
}

TEST_F(Desplazamiento, UnaSesionFijaNoSeDesplaza) {
  Sesiones[x].Marcas = kMarcaFija;
  Potencia = 3;
  EXPECT_EQ(BuscarBasica(y, -1), 0);
  EXPECT_EQ(Sesiones[x].Casilla, Casilla(0, 0));
}

TEST_F(Desplazamiento, LaCasillaDeDondeVieneSeTacha) {
  const int anterior = CasillaBase(x);
  QuitarCadena(x);
  EXPECT_EQ(BuscarBasica(x, anterior), 1);
  EXPECT_EQ(Sesiones[x].Casilla, Casilla(0, 1));
  QuitarCadena(x);
  FichasProfesores[pxIndice].CuadroHorario[Casilla(0, 1)] = 'x';
  EXPECT_EQ(BuscarBasica(x, anterior), 0);
}

TEST_F(Desplazamiento, LaParadaSeAtiendeEnElCandidatoSiguiente) {
  int pruebas = 0;
  TGanchosMotor ganchos;
  ganchos.Bombear = [&] {
    ++pruebas;
    ParadaGeneracion = 1;
  };
  TMotorGeneracion motor(ganchos);
  const TAmbitoInformes ambito(motor);
  Potencia = 2;
  EXPECT_EQ(BuscarBasica(y, -1), 1);  // the driver sees the stop
  EXPECT_EQ(SesionGeneracion, -111);
  EXPECT_EQ(pruebas, 1);
  EXPECT_LT(Sesiones[y].Casilla, 0);
}

TEST_F(Busqueda, UnColegioPequenoSeColocaEntero) {
  const int mat = NombreAsig("MAT"), len = NombreAsig("LEN"), ing = NombreAsig("ING"),
            ef = NombreAsig("EF");
  const int p[4] = {P("P0"), P("P1"), P("P2"), P("P3")};
  for (const char* grupo : {"1A", "1B", "1C"}) {
    const int g = G(grupo);
    const struct {
      int nombre, profesor, sesiones;
    } plan[] = {{mat, p[0], 3}, {len, p[1], 3}, {ing, p[2], 2}, {ef, p[3], 2}};
    for (const auto& f : plan) {
      const int linea = L(f.nombre, g, f.profesor, kNinguno);
      for (int k = 0; k < f.sesiones; ++k) S(linea);
    }
  }
  Bloque(L(ing, 1, p[2], kNinguno));
  auto generar = [] {
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Casilla >= 0) QuitarCadena(s);
    SembrarAleatorio(11);
    for (int s = UltimaSesion; s >= 0; s = CadenaSiguiente(s))
      if (Sesiones[s].Casilla < 0 && !GenerarCadena(s, -1)) return false;
    return true;
  };
  ASSERT_TRUE(generar());
  std::vector<int> casillas;
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& m = Sesiones[s];
    ASSERT_GE(m.Casilla, 0) << s;
    casillas.push_back(m.Casilla);
    for (int c = m.Casilla; c < m.Casilla + m.Duracion; ++c) {
      EXPECT_EQ(CeldasGrupos[m.Grupo][c], s);
      EXPECT_EQ(CeldasProfesores[m.Profesor][c], s);
    }
  }
  EXPECT_EQ(Sesiones[UltimaSesion].Casilla, Sesiones[UltimaSesion - 1].Casilla + 2);  // the block
  ASSERT_TRUE(generar());
  for (int s = 0; s <= UltimaSesion; ++s) EXPECT_EQ(Sesiones[s].Casilla, casillas[s]) << s;
}

TEST_F(Busqueda, CadenasSiguientesYReanudacion) {
  const int linea = L(NombreAsig("MAT"), G("1A"), P("P1"), kNinguno);
  S(linea);
  Bloque(linea);  // 1 and 2
  S(linea);       // 3
  EXPECT_EQ(CadenaSiguiente(3), 2);
  EXPECT_EQ(CadenaSiguiente(2), 0);
  EXPECT_EQ(CadenaSiguiente(0), -1);
  for (int i : {-1, 0, 2}) EXPECT_EQ(CadenaSiguiente(IndiceReanudacion(i)), i) << i;
}

TEST_F(Busqueda, CadenasEquivalentes) {
  const int l1 = L(NombreAsig("MAT"), G("1A"), P("P1"), kNinguno);
  const int a = S(l1), b = S(l1), c = Bloque(l1);
  EXPECT_TRUE(CadenasEquivalentes(a, b));
  EXPECT_TRUE(CadenasEquivalentes(c, c));
  EXPECT_FALSE(CadenasEquivalentes(a, S(L(NombreAsig("LEN"), 0, 0, kNinguno))));
  EXPECT_FALSE(CadenasEquivalentes(-1, a));
}

class ProfesorVarios : public Generacion {
 protected:
  void SetUp() override {
    Generacion::SetUp();
    const int g = G("1A");
    p1 = P("P1");
    p2 = P("P2");
    fila = NumAsigProf++;
    TAsigProf& f = AsigProfs[fila];
    f.Indice = fila;
    for (int k = 0; k < 10; ++k) f.Profesores[k] = kNinguno;
    f.Profesores[0] = p1;
    f.NGR[0] = 0;  // no groups left for P1
    f.Profesores[1] = p2;
    f.NGR[1] = 1;
    otra = S(L(NombreAsig("LEN"), G("1B"), P("P3"), kNinguno));
    linea = L(NombreAsig("MAT"), g, kVarios, kNinguno);
    a = S(linea);
    b = S(linea);
    for (int s : {a, b}) Sesiones[s].FilaAsigProf = fila;
  }
  int p1, p2, fila, otra, linea, a, b;
};

TEST_F(ProfesorVarios, LaPrimeraEleccionTomaElPrimeroConGruposLibres) {
  EXPECT_EQ(AsignarProfesorVarios(a, 0), 1);
  EXPECT_EQ(Sesiones[a].ProfesorElegido, p2);
  EXPECT_EQ(Sesiones[b].ProfesorElegido, p2);
  EXPECT_EQ(AsigProfs[fila].Usos[1], 1);
  EXPECT_EQ(AsignarProfesorVarios(a, 1), 0);
}

TEST_F(ProfesorVarios, LasCadenasDeLaLineaSeColocanConUnaEleccion) {
  EXPECT_EQ(GenerarCadena(b, -1), 1);
  EXPECT_GE(Sesiones[a].Casilla, 0);
  EXPECT_GE(Sesiones[b].Casilla, 0);
  EXPECT_EQ(Sesiones[a].ProfesorElegido, p2);
  EXPECT_EQ(CeldasProfesores[p2][Sesiones[a].Casilla], a);
  EXPECT_EQ(CadenaSiguiente(SesionGeneracion), otra);  // the walk goes on below them
  EXPECT_LT(Sesiones[otra].Casilla, 0);
}

TEST_F(ProfesorVarios, SinProfesorPosibleNoSeColoca) {
  AsigProfs[fila].NGR[1] = 0;
  int relojes = 0;
  TGanchosInformes informes;
  informes.RelojSesion = [&](bool) { ++relojes; };
  const TAmbitoInformes ambito(informes);
  EXPECT_EQ(GenerarCadena(b, -1), 0);
  EXPECT_LT(Sesiones[b].Casilla, 0);
  EXPECT_EQ(relojes, 2);  // started and stopped
}


// The chain questions with the index of a run, and without one, for every session.
std::vector<int> PreguntasDeCadena() {
  std::vector<int> r;
  for (int a = 0; a <= UltimaSesion; ++a) {
    r.push_back(CabezaCadena(a));
    r.push_back(CadenaIntacta(a));
    r.push_back(MiembrosCadena(a));
    for (int b = 0; b <= UltimaSesion; ++b) {
      r.push_back(MismaCadena(a, b));
      r.push_back(CadenasEquivalentes(a, b));
    }
  }
  return r;
}

// A flexible connection whose columns are linked again under another distribution: the
// index follows the new links.
TEST_F(Busqueda, OtraDistribucionRehaceElIndiceDeCadenas) {
  constexpr int c = 3;
  const int nombre = NombreAsig("MAT"), grupo = G("1A");
  for (const char* prof : {"P1", "P2", "P3", "P1", "P5", "P6"}) {
    int profesor = -1;
    for (int i = 0; i < NumProfesores; ++i)
      if (std::strcmp(FichasProfesores[i].ABREV, prof) == 0) profesor = i;
    const int i = Linea(nombre, grupo, profesor >= 0 ? profesor : P(prof), kNinguno);
    TAsignatura& a = Asignaturas[i];
    // The lines of the second level have a session of their own besides.
    std::strcpy(a.SESI, i < 3 ? "1" : "11");
    std::strcpy(a.SESICON, "1");
    a.NCON = kNinguno;
    a.NCONFLEX = c;
    a.NIVELCON = static_cast<std::uint16_t>(i < 3 ? 1 : 2);
  }
  ClavesPendientes = 1;
  ASSERT_EQ(AsignaClav(), 1);
  ASSERT_EQ(Numerar(), 1);
  ASSERT_EQ(Apila(), 1);
  ClavesPendientes = 0;
  int s = -1;
  for (int j = 0; j <= UltimaSesion; ++j)
    if (Sesiones[j].ConexionFlex == c && Sesiones[j].FilaMatriz == Conexiones[c].Filas - 1) s = j;
  ASSERT_GE(s, 0);
  IndexarCadenas();
  const std::vector<int> antes = PreguntasDeCadena();
  ASSERT_EQ(ProbarOtraDistribucion(s), 1);
  const std::vector<int> conIndice = PreguntasDeCadena();
  EXPECT_NE(conIndice, antes);
  OlvidarIndiceCadenas();
  EXPECT_EQ(PreguntasDeCadena(), conIndice);
}

// A small school generated with the run's chain index and pattern caches ends with the
// placements it gets without them.
TEST_F(Busqueda, LaGeneracionColocaLoMismoConElIndiceDeCadenas) {
  const int mat = NombreAsig("MAT"), len = NombreAsig("LEN"), ing = NombreAsig("ING");
  const int p[3] = {P("P0", 3), P("P1"), P("P2")};
  const int lab = AulaCon("LAB", '2');
  char texto[] = "Lx(0,4) Vp(6,12)";
  TextoACodigos(FichasProfesores[p[1]].CodigosPref, texto);
  std::vector<int> ingles;
  for (const char* nombre : {"1A", "1B", "1C"}) {
    const int g = G(nombre);
    const int lMat = L(mat, g, p[0], lab), lLen = L(len, g, p[1], kNinguno);
    for (int k = 0; k < 3; ++k) S(lMat);
    Bloque(lLen);
    S(lLen);
    ingles.push_back(S(L(ing, g, P(nombre), kNinguno)));
  }
  // The ING sessions of the groups go together, with a filler.
  Encadenar({ingles[0], Sesion(kNinguno, kNinguno, kNinguno, kNinguno), ingles[1], ingles[2]});
  auto generar = [] {
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Casilla >= 0) QuitarCadena(s);
    SembrarAleatorio(5);
    Potencia = 3;
    for (int s = UltimaSesion; s >= 0; s = CadenaSiguiente(s)) {
      ParadaGeneracion = 0;
      SesionGeneracion = 0;
      if (Sesiones[s].Casilla < 0 && EsMiembroReal(Sesiones[s])) GenerarCadena(s, -1);
    }
    return Foto();
  };
  const std::vector<std::int32_t> sinIndice = generar();
  IndexarCadenas();
  EXPECT_EQ(generar(), sinIndice);
  int colocadas = 0;
  for (int s = 0; s <= UltimaSesion; ++s) colocadas += Sesiones[s].Casilla >= 0;
  EXPECT_GT(colocadas, 15);
}

// The first occupancy cell of a group, teacher or room naming a session outside that
// session's present span; empty when every cell agrees with the sessions.
std::string CeldaFueraDeSuSesion() {
  auto revisar = [](const char* que, int e, const std::int32_t* celdas, int n) -> std::string {
    for (int k = 0; k < n; ++k) {
      const int x = celdas[k], c = k % kCasillas;
      if (x < 0) continue;
      const bool dentro = SesionValida(x) && Sesiones[x].Casilla >= 0 && c >= Sesiones[x].Casilla &&
                          c < Sesiones[x].Casilla + Sesiones[x].Duracion;
      if (!dentro)
        return std::string(que) + " " + std::to_string(e) + ", casilla " + std::to_string(c) +
               ": sesion " + std::to_string(x) + " colocada en " +
               std::to_string(SesionValida(x) ? Sesiones[x].Casilla : -1);
    }
    return "";
  };
  std::string r;
  for (int g = 0; g < NumGrupos && r.empty(); ++g) r = revisar("grupo", g, CeldasGrupos[g], kCasillas);
  for (int p = 0; p < NumProfesores && r.empty(); ++p)
    r = revisar("profesor", p, CeldasProfesores[p], kCasillas);
  for (int a = 0; a < NumAulas && r.empty(); ++a) r = revisar("aula", a, CeldasAulas[a], kCeldasAula);
  return r;
}

// One day of three hours and a flexible connection of three columns: LEN (no group) in
// every column, above ING, MAT, MAT; MAT has a several teacher. The teacher trial places
// the last column and fails on the next one, whose MAT meets the placed MAT of its group on
// the only day; another distribution swaps ING into that column, which is searched again
// while the placed column stays where it is.
TEST_F(Busqueda, OtraDistribucionTrasLaPasadaFinalBuscaLaCadenaQueFallo) {
  constexpr int c = 4;
  NumDias = 1;
  NumHoras = 3;
  const int len = NombreAsig("LEN"), ing = NombreAsig("ING"), mat = NombreAsig("MAT");
  const int g1b = G("1B"), g1a = G("1A");
  const struct {
    int nombre, grupo, profesor, nivel;
    const char* sesiones;
  } lineas[] = {{len, kNinguno, P("PA"), 1, "111"},
                {ing, g1b, P("PC"), 2, "1"},
                {mat, g1a, kVarios, 2, "11"}};
  for (const auto& l : lineas) {
    TAsignatura& a = Asignaturas[Linea(l.nombre, l.grupo, l.profesor, kNinguno)];
    std::strcpy(a.SESI, l.sesiones);
    std::strcpy(a.SESICON, l.sesiones);
    a.NCON = kNinguno;
    a.NCONFLEX = c;
    a.NIVELCON = static_cast<std::uint16_t>(l.nivel);
  }
  TAsigProf& fila = AsigProfs[NumAsigProf++];
  fila.Indice = 0;
  fila.NombreAsig = mat;
  std::strcpy(fila.ASIG, "MAT");
  std::strcpy(fila.NIVEL, "ESO");
  std::strcpy(fila.CURSO, "1");
  std::strcpy(FichasGrupos[g1a].G.NIVEL, "ESO");
  std::strcpy(FichasGrupos[g1a].G.CURSO, "1");
  for (int& profesor : fila.Profesores) profesor = kNinguno;
  fila.Profesores[0] = P("P2");
  std::strcpy(fila.PR[0], "P2");
  fila.NGR[0] = 1;
  ClavesPendientes = 1;
  ASSERT_EQ(AsignaClav(), 1);
  ASSERT_EQ(Numerar(), 1);
  ASSERT_EQ(Apila(), 1);
  ClavesPendientes = 0;
  const int inicio = UltimaSesion, siguiente = CadenaSiguiente(inicio);
  ASSERT_EQ(Sesiones[siguiente].NombreAsig, mat);
  ASSERT_TRUE(CadenasEquivalentes(siguiente, inicio));

  std::vector<int> buscadas;
  TGanchosMotor ganchos;  // the counts of the chain in hand: actual is its index + 1
  ganchos.Cuentas = [&](int, int actual, int) { buscadas.push_back(actual - 1); };
  TMotorGeneracion motor(ganchos);
  const TAmbitoInformes ambito(motor);
  EXPECT_EQ(GenerarCadena(inicio, -1), 1);
  // The trial and the final pass, each failing on the chain after the start.
  EXPECT_EQ(buscadas, (std::vector<int>{inicio, siguiente, inicio, siguiente}));
  EXPECT_EQ(Sesiones[siguiente].NombreAsig, ing);  // another distribution
  EXPECT_EQ(CeldaFueraDeSuSesion(), "");
  EXPECT_GE(Sesiones[inicio].Casilla, 0);
  EXPECT_GE(Sesiones[siguiente].Casilla, 0);  // searched again, and placed
  EXPECT_NE(Sesiones[siguiente].Casilla, Sesiones[inicio].Casilla);
}

}  // namespace

namespace {

// A full week: four groups of 24 hours over five days of six, taught by five teachers each
// in three groups, some lines in two-hour blocks and a two-place room, so that the search
// has to move chain after chain to make room.
class PasosSinSitio : public Busqueda {
 protected:
  unsigned SemillaPasos = 3;  // the draws of Generar
  void SetUp() override {
    Busqueda::SetUp();
    const int nombres[6] = {NombreAsig("MAT"), NombreAsig("LEN"), NombreAsig("ING"),
                            NombreAsig("FIS"), NombreAsig("EF"), NombreAsig("MUS")};
    const int p[5] = {P("P0", 5), P("P1", 5), P("P2", 5), P("P3", 5), P("P4", 5)};
    const int taller = AulaCon("TALLER", '2');
    const char* grupos[4] = {"1A", "1B", "1C", "1D"};
    for (int k = 0; k < 4; ++k) {
      const int g = G(grupos[k]);
      for (int n = 0; n < 6; ++n) {
        const int linea = L(nombres[n], g, p[(k + n) % 5], n == 4 ? taller : kNinguno);
        if (n % 3 == 0) {
          Bloque(linea);
          S(linea);
          S(linea);
        } else {
          for (int h = 0; h < 4; ++h) S(linea);
        }
      }
    }
    IndexarCadenas();
  }
  // Generates every chain from the last, as the walk of a run does, and gives the state.
  std::vector<std::int32_t> Generar(bool avanzada, int potencia) {
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Casilla >= 0) QuitarCadena(s);
    SembrarAleatorio(SemillaPasos);
    GeneracionAvanzada = avanzada;
    Potencia = potencia;
    for (int s = UltimaSesion; s >= 0; s = CadenaSiguiente(s)) {
      ParadaGeneracion = 0;
      SesionGeneracion = 0;
      if (Sesiones[s].Casilla < 0 && EsMiembroReal(Sesiones[s])) GenerarCadena(s, -1);
    }
    std::vector<std::int32_t> foto = Foto();
    for (int s = 0; s <= UltimaSesion; ++s) foto.push_back(Sesiones[s].AulaElegida);
    return foto;
  }
};

// A step at depth 1 the search settles without making it is one that, made, would place
// nothing and leave every cell and session as it was; settled or made, the run places the
// same chains in the same slots.
TEST_F(PasosSinSitio, UnPasoQueSeSaltaHabriaFalladoSinCambiarNada) {
  for (const auto& [avanzada, potencia] : {std::pair{true, 2}, std::pair{true, 3}, std::pair{true, 4}}) {
    SCOPED_TRACE(potencia);
    const std::vector<std::int32_t> saltando = Generar(avanzada, potencia);
    ComprobacionPasos = {true, 0, 0};
    const std::vector<std::int32_t> haciendo = Generar(avanzada, potencia);
    const TComprobacionPasos vistos = ComprobacionPasos;
    ComprobacionPasos = {};
    EXPECT_GT(vistos.previstos, 20);
    EXPECT_EQ(vistos.distintos, 0);
    EXPECT_EQ(saltando, haciendo);
    int colocadas = 0;
    for (int s = 0; s <= UltimaSesion; ++s) colocadas += Sesiones[s].Casilla >= 0;
    EXPECT_GT(colocadas, 80);
  }
}

// What the search keeps of a settled step between runs under one chain index follows the
// cells: a run with everything kept from the run before settles the same steps as one on a
// new index, each of them one that would have failed, and places the same.
TEST_F(PasosSinSitio, LoGuardadoDeUnPasoSigueALasCeldasEntreEjecuciones) {
  for (const int potencia : {2, 3, 4}) {
    SCOPED_TRACE(potencia);
    IndexarCadenas();  // nothing kept
    ComprobacionPasos = {true, 0, 0};
    const std::vector<std::int32_t> nueva = Generar(true, potencia);
    const int previstos = ComprobacionPasos.previstos;
    ComprobacionPasos = {true, 0, 0};
    const std::vector<std::int32_t> guardada = Generar(true, potencia);
    const TComprobacionPasos vistos = ComprobacionPasos;
    ComprobacionPasos = {};
    EXPECT_GT(previstos, 20);
    EXPECT_EQ(vistos.previstos, previstos);
    EXPECT_EQ(vistos.distintos, 0);
    EXPECT_EQ(guardada, nueva);
  }
}

// The owners the shortcut keeps for a blocker's candidates follow the cells written between
// two searches: chains taken off by hand free slots the kept owners held, and the searches
// that follow, settling steps against them, still settle only steps that would fail.
TEST_F(PasosSinSitio, LosDuenosGuardadosSiguenALasCeldasEscritasEntreBusquedas) {
  for (const int potencia : {2, 3, 4}) {
    SCOPED_TRACE(potencia);
    ComprobacionPasos = {true, 0, 0};
    Generar(true, potencia);
    const long previstos = ComprobacionPasos.previstos;
    for (int vuelta = 0; vuelta < 6; ++vuelta) {
      // Some placed chains off by hand, one group's or teacher's row at a time, then the
      // unplaced ones searched again.
      int quitadas = 0;
      for (int s = vuelta; s <= UltimaSesion && quitadas < 5; s += 5)
        if (Sesiones[s].Casilla >= 0 && EsMiembroReal(Sesiones[s])) {
          QuitarCadena(s);
          ++quitadas;
        }
      for (int s = UltimaSesion; s >= 0; s = CadenaSiguiente(s)) {
        ParadaGeneracion = 0;
        SesionGeneracion = 0;
        if (Sesiones[s].Casilla < 0 && EsMiembroReal(Sesiones[s])) GenerarCadena(s, -1);
      }
    }
    const TComprobacionPasos vistos = ComprobacionPasos;
    ComprobacionPasos = {};
    EXPECT_GT(vistos.previstos, previstos + 20);
    EXPECT_EQ(vistos.distintos, 0);
  }
}

// The same, placing on half hours: the candidates step by one slot, so the open-slot look of
// a settled step takes every '.' slot of a day.
TEST_F(PasosSinSitio, EnMediasHorasUnPasoQueSeSaltaHabriaFalladoSinCambiarNada) {
  UsarMediasHoras = 1;
  ColocarEnMediasHoras = 1;
  IndexarCadenas();
  for (const int potencia : {2, 3}) {
    SCOPED_TRACE(potencia);
    const std::vector<std::int32_t> saltando = Generar(true, potencia);
    ComprobacionPasos = {true, 0, 0};
    const std::vector<std::int32_t> haciendo = Generar(true, potencia);
    const TComprobacionPasos vistos = ComprobacionPasos;
    ComprobacionPasos = {};
    EXPECT_GT(vistos.previstos, 20);
    EXPECT_EQ(vistos.distintos, 0);
    EXPECT_EQ(saltando, haciendo);
  }
}


// A busier week: each slot of a session may be taken by its group's, its teacher's and its
// room's occupant, three chains apart, and chains of two lines of different groups make one
// blocker hold cells in the rows of another. A step with several blockers then may find
// the first one's free slot held by a later one, which the step itself removes.
class PasosConVariosBloqueantes : public PasosSinSitio {
 protected:
  void SetUp() override {
    Busqueda::SetUp();
    const int nombres[6] = {NombreAsig("MAT"), NombreAsig("LEN"), NombreAsig("ING"),
                            NombreAsig("FIS"), NombreAsig("EF"), NombreAsig("MUS")};
    int p[6];
    for (int k = 0; k < 6; ++k) p[k] = P(("P" + std::to_string(k)).c_str(), 5);
    int aulas[3];
    for (int k = 0; k < 3; ++k) aulas[k] = A(("R" + std::to_string(k)).c_str());
    int g[4];
    for (int k = 0; k < 4; ++k) g[k] = G(("1" + std::string(1, static_cast<char>('A' + k))).c_str());
    for (int k = 0; k < 4; ++k)
      for (int n = 0; n < 6; ++n) {
        const int linea = L(nombres[n], g[k], p[(k + n) % 6], n % 2 == 0 ? aulas[(k + n / 2) % 3] : kNinguno);
        for (int h = 0; h < (n < 3 ? 4 : 3); ++h) S(linea);
      }
    // Pairs of one unit each, the group after's right behind, with a teacher of their own.
    for (int k = 0; k < 4; ++k) {
      const int a = S(L(nombres[k], g[k], p[(k + 4) % 6], aulas[k % 3]));
      const int b = S(L(nombres[(k + 1) % 6], g[(k + 1) % 4], p[(k + 5) % 6], kNinguno));
      Encadenar({a, b});
      pares[k] = {a, b};
    }
    IndexarCadenas();
  }
  std::pair<int, int> pares[4];
};

// Settled steps are only those that would fail, over runs of several draws: a later
// blocker that holds the first one's free slot leaves it open, as the step removes both.
// Both members of a pair are heads of one chain, each met as a blocker with its own
// candidates and owners.
TEST_F(PasosConVariosBloqueantes, UnPasoQueSeSaltaHabriaFalladoSinCambiarNada) {
  for (const auto& [a, b] : pares) {
    ASSERT_EQ(CadenaIndexada(a), CadenaIndexada(b));
    ASSERT_EQ(CabezaCadena(a), a);
    ASSERT_EQ(CabezaCadena(b), b);
  }
  for (unsigned semilla = 1; semilla <= 16; ++semilla) {
    SCOPED_TRACE(semilla);
    SemillaPasos = semilla;
    ComprobacionPasos = {true, 0, 0};
    Generar(true, 3);
    const TComprobacionPasos vistos = ComprobacionPasos;
    ComprobacionPasos = {};
    EXPECT_GT(vistos.previstos, 1000);
    EXPECT_EQ(vistos.distintos, 0);
  }
}

// The unplaced sessions the window shows at every chain are kept as the search places and
// moves chains: they match a count over the sessions after every chain, from any session.
TEST_F(PasosSinSitio, LasSesionesSinColocarSeCuentanComoEstanTrasCadaCadena) {
  auto contadas = [](int desde) {
    int n = 0;
    for (int s = desde; s <= UltimaSesion; ++s) n += EsMiembroReal(Sesiones[s]) && Sesiones[s].Casilla == -1;
    return n;
  };
  for (const bool avanzada : {false, true}) {
    SCOPED_TRACE(avanzada);
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Casilla >= 0) QuitarCadena(s);
    SembrarAleatorio(SemillaPasos);
    GeneracionAvanzada = avanzada;
    Potencia = 3;
    ASSERT_EQ(SinColocarDesde(0), contadas(0));
    int vistas = 0;
    for (int s = UltimaSesion; s >= 0; s = CadenaSiguiente(s)) {
      ParadaGeneracion = 0;
      SesionGeneracion = 0;
      if (Sesiones[s].Casilla < 0 && EsMiembroReal(Sesiones[s])) GenerarCadena(s, -1);
      for (const int desde : {0, 1, s, s + 1, 63, 64, 65, UltimaSesion, UltimaSesion + 1})
        ASSERT_EQ(SinColocarDesde(desde), contadas(desde)) << "cadena " << s << " desde " << desde;
      ++vistas;
    }
    EXPECT_GT(vistas, 40);
    EXPECT_LT(SinColocarDesde(0), UltimaSesion / 2);
  }
  // Without the index the sessions are counted as they stand.
  OlvidarIndiceCadenas();
  QuitarCadena(UltimaSesion);
  EXPECT_EQ(SinColocarDesde(0), contadas(0));
}

}  // namespace
