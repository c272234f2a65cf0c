#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include "timetable/generation/tests/generacion.h"

namespace {

using Valoracion = Generacion;

// Registers the move of the chain of s from antes to casilla, already made, as the only
// combination, and compares its figures and value with those of a full recount.
void CompararCombinacion(int s, int antes, int casilla, int paso) {
  TNodoBusqueda* raiz = NuevoNodo();
  raiz->Entradas[0] = {s, antes, casilla, nullptr, nullptr};
  LimpiarCombinaciones(0);
  RegistrarCombinacion(raiz);
  LiberarArbol(raiz);
  TCombinacion completa{};
  ValorarEn(completa);
  ASSERT_EQ(NumCombinaciones, 1);
  for (int k = 0; k < kCifrasValoracion; ++k)
    EXPECT_EQ(Combinaciones[0].Cifras[k], completa.Cifras[k]) << "paso " << paso << ", cifra " << k;
  EXPECT_EQ(Combinaciones[0].Valor, completa.Valor) << "paso " << paso;
}

TEST_F(Valoracion, CifrasDeUnHorarioHechoAMano) {
  const int g = G("1A"), p = P("P1");
  char* patron = FichasProfesores[p].CuadroHorario;
  std::memset(patron + Casilla(0, 2), 'x', 2);
  std::memset(patron + Casilla(1, 4), 'p', 2);
  const int linea = L(NombreAsig("MAT", 5), g, p, kNinguno);
  ColocarCadena(S(linea), Casilla(0, 0));
  ColocarCadena(S(linea), Casilla(0, 2));  // one hour of gap, one hour on 'x'
  ColocarCadena(S(linea), Casilla(1, 4));  // one hour on 'p'
  FactoresGrupos[g] = 3;
  PonderacionAlta = 'P';
  NivelPonderFin = 1;
  PesoHuecos = 100;
  PesoProhib = 80;
  PesoPrefer = 50;
  ValorarEstadoActual();
  const TCombinacion& r = Combinaciones[kRegistroValoracion];
  EXPECT_FLOAT_EQ(r.Cifras[0], 1);  // gaps
  EXPECT_FLOAT_EQ(r.Cifras[1], 2);  // 'p' or stricter
  EXPECT_FLOAT_EQ(r.Cifras[2], 1);  // 'x'
  EXPECT_FLOAT_EQ(r.Cifras[5], 0);  // not counted while PesoPonder is 0
  EXPECT_FLOAT_EQ(r.Cifras[6], 0);
  EXPECT_FLOAT_EQ(r.Valor, 100 * 1 + 80 * 1 + 50 * 2);

  // The heavy subject at hour 4 is past the limit 7 of "heavy first"; the minimum fails
  // with two sessions a day above the daily maximum.
  PesoPonder = 10;
  MinimoSesionesProf = 1;
  FichasProfesores[p].MAXHDIA = 1;
  ValorarEstadoActual();
  EXPECT_FLOAT_EQ(r.Cifras[4], 1);
  EXPECT_FLOAT_EQ(r.Cifras[5], 1);
  EXPECT_FLOAT_EQ(r.Valor, 280 + 1000 + 10);
}

// One day of three hours; the teacher already teaches at hour 0.
class Avanzada : public Generacion {
 protected:
  void SetUp() override {
    Generacion::SetUp();
    NumDias = 1;
    NumHoras = 3;
    GeneracionAvanzada = 1;
    Potencia = 1;
    PesoHuecos = 100;
    p = P("P1");
    ColocarCadena(S(L(NombreAsig("LEN"), G("1B"), p, kNinguno)), Casilla(0, 0));
    linea = L(NombreAsig("MAT"), G("1A"), p, kNinguno);
    s = S(linea);
  }
  int p, linea, s;
};

TEST_F(Avanzada, GuardaLasCombinacionesOrdenadasYAplicaLaMejor) {
  EXPECT_EQ(BuscarAvanzada(s, -1), 1);
  ASSERT_EQ(NumCombinaciones, 2);
  EXPECT_LT(Combinaciones[0].Valor, Combinaciones[1].Valor);
  EXPECT_EQ(Combinaciones[0].NumMovimientos, 1);
  EXPECT_EQ(Combinaciones[0].Movimientos[0].CasillaNueva, Casilla(0, 1));
  EXPECT_EQ(Sesiones[s].Casilla, Casilla(0, 1));  // no gap
}

TEST_F(Avanzada, ElVisorEligeOParaLaBusqueda) {
  struct Caso {
    int respuesta, resultado, casilla, parada;
  };
  const Caso casos[] = {{-1, 1, Casilla(0, 2), 0}, {2, 0, -1, 0}, {3, 0, -1, 1}};
  OpcionMostrarCambios = 1;
  for (const Caso& c : casos) {
    QuitarCadena(s);
    ParadaGeneracion = 0;
    TGanchosInformes informes;
    informes.MostrarCambios = [&](int modo) {
      EXPECT_EQ(modo, 2);
      return c.respuesta;
    };
    const TAmbitoInformes ambito(informes);
    EXPECT_EQ(BuscarAvanzada(s, -1), c.resultado) << c.respuesta;
    EXPECT_EQ(Sesiones[s].Casilla, c.casilla) << c.respuesta;
    EXPECT_EQ(ParadaGeneracion, c.parada) << c.respuesta;
  }
}

TEST_F(Avanzada, SinCombinacionesNoColoca) {
  FichasProfesores[p].CuadroHorario[Casilla(0, 1)] = 'z';
  FichasProfesores[p].CuadroHorario[Casilla(0, 2)] = 'z';
  bool enMarcha = true;
  TGanchosInformes informes;
  informes.EstadoBotones = [&](bool m) { enMarcha = m; };
  const TAmbitoInformes ambito(informes);
  EXPECT_EQ(BuscarAvanzada(s, -1), 0);
  EXPECT_FALSE(enMarcha);
  EXPECT_LT(Sesiones[s].Casilla, 0);
}

TEST_F(Avanzada, UnDesplazamientoSeRegistraConSusMovimientos) {
  Potencia = 2;
  QuitarCadena(0);
  const int y = S(L(NombreAsig("ING"), G("1C"), p, kNinguno));
  std::memset(FichasGrupos[2].CuadroHorario, 'z', 2 * 3);
  std::memset(FichasGrupos[2].CuadroHorario + Casilla(0, 1), '.', 2);  // y may only go to hour 1
  ColocarCadena(s, Casilla(0, 1));
  EXPECT_EQ(BuscarAvanzada(y, -1), 1);
  ASSERT_EQ(NumCombinaciones, 1);  // below the root only the first placement counts
  const TCombinacion& mejor = Combinaciones[0];
  ASSERT_EQ(mejor.NumMovimientos, 2);
  EXPECT_EQ(std::make_tuple(mejor.Movimientos[0].Sesion, mejor.Movimientos[0].CasillaNueva,
                            mejor.Movimientos[0].CasillaAnterior),
            std::make_tuple(y, Casilla(0, 1), -1));
  EXPECT_EQ(mejor.Movimientos[1].Sesion, s);
  EXPECT_EQ(mejor.Movimientos[1].CasillaAnterior, Casilla(0, 1));
  EXPECT_EQ(Sesiones[y].Casilla, Casilla(0, 1));
  EXPECT_GE(Sesiones[s].Casilla, 0);
  EXPECT_EQ(MemoriaBusqueda, 0);
}

// The chain in hand needs one of several rooms, open at different hours, and the order the
// candidates are tried in follows the seed. Whichever combination is best, applying it puts
// the chain in a room that holds it at that slot, and the timetable then values as the
// combination was valued.
TEST_F(Avanzada, LaMejorCombinacionSeAplicaConSuAula) {
  struct Caso {
    const char* a1;  // the patterns of rooms A1 and A2 over the day's three hours
    const char* a2;
    int potencia;
  };
  const Caso casos[] = {{"..z", "zz.", 1}, {"z..", ".z.", 1}, {"...", "...", 1}, {".z.", "z..", 2}};
  int aplicadas = 0;
  for (const Caso& c : casos)
    for (unsigned semilla = 1; semilla <= 4; ++semilla) {
      TearDown();
      SetUp();
      Potencia = c.potencia;
      const int a1 = A("A1"), a2 = A("A2");
      for (int h = 0; h < 3; ++h) {
        std::memset(FichasAulas[a1].CuadroHorario + Casilla(0, h), c.a1[h], 2);
        std::memset(FichasAulas[a2].CuadroHorario + Casilla(0, h), c.a2[h], 2);
      }
      // A several-rooms chain of another teacher stands where the chain in hand may go.
      const int otra = L(NombreAsig("ING"), G("1C"), P("P2"), kVarios);
      Asignaturas[linea].Aula = Sesiones[s].Aula = kVarios;
      for (int l : {linea, otra}) std::strcpy(Asignaturas[l].AULA[0], "A*");
      const int x = S(otra);
      const int libre = c.a1[1] != 'z' ? a1 : a2;
      Sesiones[x].AulaElegida = libre;
      ColocarCadena(x, Casilla(0, 1));
      SembrarAleatorio(semilla);
      const std::string caso = std::string(c.a1) + "/" + c.a2 + " semilla " + std::to_string(semilla);
      // A rejected slot may leave the room it chose to the slots after it, so a case may find
      // nothing; what matters is what is applied.
      if (BuscarAvanzada(s, -1) == 0) {
        EXPECT_LT(Sesiones[s].Casilla, 0) << caso;
        continue;
      }
      ++aplicadas;
      const TCombinacion& mejor = Combinaciones[0];
      for (const int j : {s, x}) {
        const TSesion& m = Sesiones[j];
        const int aula = AulaParaQuitar(m);
        ASSERT_GE(m.Casilla, 0) << caso << ", sesion " << j;
        ASSERT_TRUE(aula == a1 || aula == a2) << caso << ", sesion " << j;
        EXPECT_EQ(CeldasAulas[aula][m.Casilla], j) << caso << ", sesion " << j;
        EXPECT_NE(FichasAulas[aula].CuadroHorario[m.Casilla], 'z') << caso << ", sesion " << j;
      }
      EXPECT_EQ(Sesiones[s].Casilla, mejor.Movimientos[0].CasillaNueva) << caso;
      TCombinacion ahora{};
      ValorarEn(ahora);
      for (int k = 0; k < kCifrasValoracion; ++k) EXPECT_EQ(ahora.Cifras[k], mejor.Cifras[k]) << caso << ", cifra " << k;
      EXPECT_EQ(ahora.Valor, mejor.Valor) << caso;
    }
  EXPECT_GT(aplicadas, 8);
}

TEST_F(Valoracion, DoscientasCombinacionesDistintasComoMucho) {
  NumDias = 7;
  NumHoras = 20;
  UsarMediasHoras = 1;
  ColocarEnMediasHoras = 1;
  GeneracionAvanzada = 1;
  Potencia = 1;
  PesoHuecos = 100;
  const int p = P("P1");
  ColocarCadena(S(L(NombreAsig("LEN"), G("1B"), p, kNinguno)), 0);
  const int s = S(L(NombreAsig("MAT"), G("1A"), p, kNinguno));  // one half hour: 279 free slots
  EXPECT_EQ(BuscarAvanzada(s, -1), 1);
  ASSERT_EQ(NumCombinaciones, kMaxCombinaciones);
  std::set<int> casillas;
  for (int c = 0; c < NumCombinaciones; ++c) {
    casillas.insert(Combinaciones[c].Movimientos[0].CasillaNueva);
    if (c > 0) {
      EXPECT_LE(Combinaciones[c - 1].Valor, Combinaciones[c].Valor);
    }
  }
  EXPECT_EQ(casillas.size(), 200u);
  EXPECT_EQ(Sesiones[s].Casilla, Combinaciones[0].Movimientos[0].CasillaNueva);
}

TEST_F(Valoracion, LaMismaListaDeMovimientosSeRegistraUnaVez) {
  const int s = S(L(NombreAsig("MAT"), G("1A"), P("P1"), kNinguno));
  TNodoBusqueda* raiz = NuevoNodo();
  raiz->Entradas[0] = {s, -1, 4, nullptr, nullptr};
  RegistrarCombinacion(raiz);
  RegistrarCombinacion(raiz);
  EXPECT_EQ(NumCombinaciones, 1);
  raiz->Entradas[0].CasillaNueva = 6;
  RegistrarCombinacion(raiz);
  EXPECT_EQ(NumCombinaciones, 2);
  LiberarArbol(raiz);
  LimpiarCombinaciones(1);
  EXPECT_EQ(NumCombinaciones, 0);
  EXPECT_EQ(Combinaciones[0].NumMovimientos, 1);  // records 0-199 are kept
  EXPECT_EQ(ListaCambios().Movimientos[0].Sesion, -1);
}

// A list already registered is found again wherever its record went: exchanged as the sort
// does, or written over once the count started again with the records kept.
TEST_F(Valoracion, UnaListaRegistradaSeReconoceTrasCambiarDeRegistro) {
  const int s = S(L(NombreAsig("MAT"), G("1A"), P("P1"), kNinguno));
  TNodoBusqueda* cuatro = NuevoNodo();
  cuatro->Entradas[0] = {s, -1, 4, nullptr, nullptr};
  TNodoBusqueda* seis = NuevoNodo();
  seis->Entradas[0] = {s, -1, 6, nullptr, nullptr};
  LimpiarCombinaciones(0);
  RegistrarCombinacion(cuatro);
  RegistrarCombinacion(seis);
  IntercambiarCombinaciones(0, 1);
  RegistrarCombinacion(cuatro);
  RegistrarCombinacion(seis);
  EXPECT_EQ(NumCombinaciones, 2);
  LimpiarCombinaciones(1);
  RegistrarCombinacion(cuatro);  // each over the record that held the other
  RegistrarCombinacion(seis);
  ASSERT_EQ(NumCombinaciones, 2);
  EXPECT_EQ(Combinaciones[0].Movimientos[0].CasillaNueva, 4);
  EXPECT_EQ(Combinaciones[1].Movimientos[0].CasillaNueva, 6);
  RegistrarCombinacion(cuatro);
  RegistrarCombinacion(seis);
  EXPECT_EQ(NumCombinaciones, 2);
  LiberarArbol(cuatro);
  LiberarArbol(seis);
}

// Records of different lengths, exchanged as the sort does and emptied, keep every move past
// their count empty: a list read past its count, or applied, must find nothing there.
TEST_F(Valoracion, LosRegistrosCambiadosYVaciadosNoGuardanMovimientosDeOtros) {
  const int linea = L(NombreAsig("MAT"), G("1A"), P("P1"), kNinguno);
  const int a = S(linea), b = S(linea), c = S(linea);
  auto vacios = [](const TCombinacion& r) {
    return std::all_of(r.Movimientos + r.NumMovimientos, r.Movimientos + kMaxMovimientos,
                       [](const TMovimiento& m) { return m.Sesion == -1 && m.CasillaNueva == -1 && m.CasillaAnterior == -1; });
  };
  LimpiarCombinaciones(0);
  TNodoBusqueda* tres = NuevoNodo();
  tres->Entradas[0] = {a, -1, 4, nullptr, nullptr};
  tres->Entradas[1] = {b, -1, 6, nullptr, nullptr};
  tres->Entradas[2] = {c, -1, 8, nullptr, nullptr};
  RegistrarCombinacion(tres);
  TNodoBusqueda* una = NuevoNodo();
  una->Entradas[0] = {c, -1, 10, nullptr, nullptr};
  RegistrarCombinacion(una);
  ASSERT_EQ(NumCombinaciones, 2);
  IntercambiarCombinaciones(0, 1);
  ASSERT_EQ(Combinaciones[0].NumMovimientos, 1);
  EXPECT_EQ(Combinaciones[0].Movimientos[0].CasillaNueva, 10);
  ASSERT_EQ(Combinaciones[1].NumMovimientos, 3);
  EXPECT_EQ(Combinaciones[1].Movimientos[2].CasillaNueva, 8);
  EXPECT_TRUE(vacios(Combinaciones[0]) && vacios(Combinaciones[1]));
  IntercambiarCombinaciones(1, 0);
  EXPECT_EQ(Combinaciones[0].NumMovimientos, 3);
  EXPECT_TRUE(vacios(Combinaciones[0]) && vacios(Combinaciones[1]));
  LimpiarCombinaciones(0);
  RegistrarCombinacion(una);  // written over the longer record
  EXPECT_EQ(Combinaciones[0].NumMovimientos, 1);
  EXPECT_TRUE(vacios(Combinaciones[0]) && vacios(Combinaciones[1]) && vacios(ListaCambios()));
  LiberarArbol(tres);
  LiberarArbol(una);
}

// During a run (the chain index active) a valuation comes from what changed since the last
// one. Placements, moves and removals over teachers with gaps across a break, 'x' and 'p'
// cells, a two-unit block, a half-hour session, and groups whose ponderación and alternation
// change with their neighbours must give, step by step, the figures of a full recount.
TEST_F(Valoracion, DuranteUnaEjecucionDaLoMismoQueRecontarTodo) {
  Corte1 = 3;
  const int g1 = G("1A"), g2 = G("1B"), p1 = P("P1", 2), p2 = P("P2");
  std::memset(FichasProfesores[p1].CuadroHorario + Casilla(0, 2), 'x', 2);
  std::memset(FichasProfesores[p1].CuadroHorario + Casilla(1, 0), 'p', 4);
  FichasProfesores[p2].CuadroHorario[Casilla(2, 4)] = 'z';
  FactoresGrupos[g1] = FactoresGrupos[g2] = 3;
  PonderacionAlta = 'A';
  NivelPonderFin = 1;
  MinimoSesionesProf = 1;
  LiberarRepartos();
  ASSERT_EQ(ReservarRepartos(), 1);
  const int mat = L(NombreAsig("MAT", 5), g1, p1, kNinguno), len = L(NombreAsig("LEN", 4), g1, p2, kNinguno);
  const int ing = L(NombreAsig("ING", 1), g2, p1, kNinguno), ef = L(NombreAsig("EF", 1), g2, p2, kNinguno);
  RepartosAsig[mat].SesionesSemana = RepartosAsig[ing].SesionesSemana = 3;
  const int m1 = S(mat), m2 = S(mat), m3 = S(mat), l1 = S(len), l2 = S(len), i1 = S(ing), i2 = S(ing);
  const int bloque = Bloque(ef);
  const int media = S(ef);
  Sesiones[media].Duracion = 1;
  IndexarCadenas();
  ASSERT_TRUE(IndiceCadenasActivo());
  PesoHuecos = 100;
  PesoProhib = 80;
  PesoPrefer = 50;
  PesoPonder = 100;
  PesoAlter = 50;

  struct Paso {
    int sesion, casilla;  // casilla -1: taken off
  };
  const Paso pasos[] = {
      {m1, Casilla(0, 0)},      {m2, Casilla(0, 2)},      {i1, Casilla(0, 5)},      // gap across the break, 'x'
      {l1, Casilla(0, 1)},      {m3, Casilla(1, 0)},      {i2, Casilla(1, 4)},      // heavy beside heavy, 'p'
      {bloque, Casilla(2, 3)},  {media, Casilla(2, 1) + 1}, {l2, Casilla(2, 0)},  // block, half hour
      {m2, Casilla(2, 2)},      {m1, Casilla(3, 1)},      {l1, -1},                 // moves, alternation
      {bloque, Casilla(3, 4)},  {media, -1},              {m3, -1},
      {i1, Casilla(4, 0)},      {m3, Casilla(4, 2)},      {l1, Casilla(4, 1)},
      {m3, Casilla(1, 0)},  // one move changes both days: a gap goes, 'p' hours and a gap come
  };
  float vistas[kCifrasValoracion] = {};
  int paso = 0;
  auto comparar = [&] {
    ValorarEstadoActual();
    const TCombinacion& viva = Combinaciones[kRegistroValoracion];
    TCombinacion completa{};
    ValorarEn(completa);
    for (int k = 0; k < kCifrasValoracion; ++k) {
      EXPECT_EQ(viva.Cifras[k], completa.Cifras[k]) << "paso " << paso << ", cifra " << k;
      vistas[k] = std::max(vistas[k], completa.Cifras[k]);
    }
    EXPECT_EQ(viva.Valor, completa.Valor) << "paso " << paso;
  };
  comparar();
  for (const Paso& p : pasos) {
    ++paso;
    // The step as a search makes it after the valuation of where it starts from: the move is
    // its tree's, and another chain taken off and put back, as a failed step leaves it.
    const int antes = CasillaBase(p.sesion);
    if (antes >= 0) QuitarCadena(p.sesion);
    if (p.casilla >= 0) ColocarCadena(p.sesion, p.casilla);
    for (int otra = 0; otra <= UltimaSesion; ++otra)
      if (Sesiones[otra].Casilla >= 0 && !MismaCadena(otra, p.sesion)) {
        const int donde = CasillaBase(otra);
        QuitarCadena(otra);
        ColocarCadena(otra, donde);
        break;
      }
    // A registered combination is valued the same way.
    CompararCombinacion(p.sesion, antes, p.casilla, paso);
    comparar();
  }
  // Every figure the table is about took part.
  for (int k : {0, 1, 2, 4, 5, 6}) EXPECT_GT(vistas[k], 0) << "cifra " << k;

  // Settings read again before a chain start the figures over.
  PesoAlter = 0;
  MinimoSesionesProf = 0;
  comparar();
  NivelPonderFin = 0;
  comparar();
}

// Without ponderación a session that stays is valued again for a combination only when a
// moved chain holds its subject in its group: such a move beside it changes its alternation,
// another subject's does not.
TEST_F(Valoracion, SinPonderacionLaAlternanciaDeLasQueSeQuedanSigueALasMovidas) {
  const int g = G("1A"), p1 = P("P1"), p2 = P("P2");
  LiberarRepartos();
  ASSERT_EQ(ReservarRepartos(), 1);
  const int mat = L(NombreAsig("MAT"), g, p1, kNinguno), len = L(NombreAsig("LEN"), g, p2, kNinguno);
  RepartosAsig[mat].SesionesSemana = 3;
  const int m1 = S(mat), m2 = S(mat), m3 = S(mat), l1 = S(len);
  IndexarCadenas();
  ASSERT_TRUE(IndiceCadenasActivo());
  PesoHuecos = 100;
  PesoPonder = 100;
  NivelPonderFin = 0;
  PesoAlter = 50;
  ColocarCadena(m1, Casilla(0, 0));
  ColocarCadena(m2, Casilla(2, 0));
  ColocarCadena(m3, Casilla(4, 0));
  ColocarCadena(l1, Casilla(3, 0));
  struct Paso {
    int sesion, casilla;
  };
  // MAT to day 1, between the two that stay; LEN to day 1 beside them; MAT back to day 4.
  for (const Paso& p : {Paso{m3, Casilla(1, 0)}, Paso{l1, Casilla(1, 1)}, Paso{m3, Casilla(4, 0)}}) {
    ValorarEstadoActual();
    const int antes = Sesiones[p.sesion].Casilla;
    QuitarCadena(p.sesion);
    ColocarCadena(p.sesion, p.casilla);
    CompararCombinacion(p.sesion, antes, p.casilla, p.sesion);
  }
}

// Whether a session's line and the week's days leave its alternation unread is kept for the
// run's valuation: another sessions-a-week figure with the index built again, or other days
// for the same slots, have it read again. MAT sits on two days in a row: broken alternation
// when its line reads the cells (5 days and 3 sessions, 6 days and 4), none to count with 5
// days and 4 sessions. A combination that moves one of them two days on changes the
// alternation of the one that stays when its line reads the cells; one that places the third
// gives it a term either way.
TEST_F(Valoracion, LaAlternanciaQueLaLineaNoLeeSeMiraDeNuevoConOtraSemanaUOtroReparto) {
  const int g = G("1A"), p1 = P("P1");
  LiberarRepartos();
  ASSERT_EQ(ReservarRepartos(), 1);
  const int mat = L(NombreAsig("MAT"), g, p1, kNinguno);
  const int m1 = S(mat), m2 = S(mat), m3 = S(mat);
  PesoHuecos = 100;
  PesoAlter = 50;
  struct Caso {
    int dias, horas, sesionesSemana;
    bool leeCeldas;
  };
  const Caso casos[] = {{5, 6, 4, false}, {5, 6, 3, true}, {5, 6, 4, false}, {6, 5, 4, true}, {5, 6, 4, false}};
  for (const Caso& c : casos) {
    NumDias = c.dias;
    NumHoras = c.horas;
    ReconstruirBandas();
    RepartosAsig[mat].SesionesSemana = c.sesionesSemana;
    if (!IndiceCadenasActivo() || c.dias == 5) {  // the days alone change without a new index
      for (int s : {m1, m2, m3})
        if (Sesiones[s].Casilla >= 0) QuitarCadena(s);
      IndexarCadenas();
      ASSERT_TRUE(IndiceCadenasActivo());
      ColocarCadena(m1, Casilla(0, 0));
      ColocarCadena(m2, Casilla(1, 0));
    }
    ValorarEstadoActual();
    const TCombinacion& viva = Combinaciones[kRegistroValoracion];
    TCombinacion completa{};
    ValorarEn(completa);
    const std::string caso = std::to_string(c.dias) + " days, " + std::to_string(c.sesionesSemana) + " sessions";
    EXPECT_EQ(completa.Cifras[6], c.leeCeldas ? 4.0f : -2.0f) << caso;
    for (int k = 0; k < kCifrasValoracion; ++k) EXPECT_EQ(viva.Cifras[k], completa.Cifras[k]) << caso << ", cifra " << k;
    EXPECT_EQ(viva.Valor, completa.Valor) << caso;
    const int antes = Sesiones[m2].Casilla, despues = Casilla(3, 0);
    QuitarCadena(m2);
    ColocarCadena(m2, despues);
    CompararCombinacion(m2, antes, despues, static_cast<int>(&c - casos));
    QuitarCadena(m2);
    ColocarCadena(m2, antes);
    ValorarEstadoActual();
    ColocarCadena(m3, Casilla(4, 0));
    CompararCombinacion(m3, -1, Casilla(4, 0), static_cast<int>(&c - casos));
    QuitarCadena(m3);
  }
}

}  // namespace
