// Editing by hand: fixing and marking, removing and placing, the moves (drag, paste,
// permutation, exchanges) and the move check with its room choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "timetable/generation/busqueda.h"
#include "timetable/generation/pruebas_cadena.h"
#include "timetable/generation/valoracion.h"
#include "timetable/data/globales.h"
#include "timetable/solution/comprobaciones.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/movimientos.h"
#include "timetable/solution/tests/escuela_solucion.h"

namespace {

// Runs the hand editing operations on a small school held in global tables and reads the result
// back from those tables. The fixture resets the globals and installs hooks in ServiciosEdicion
// that stand in for the dialogs: ExplicarMovimiento fills the list of changes from the move check,
// and MostrarCambios notes the chains left unplaced and answers `respuesta`. A test places
// sessions, calls an operation and looks at cells, marks and lists, often ending with
// EsperarCoherencia, which compares sessions and occupancy in both directions. The derived fixture
// calls ComprobarAula directly and scripts the room question.
class Edicion : public EscuelaSolucion {
 protected:
  void SetUp() override {
    EscuelaSolucion::SetUp();
    // Replaces the '2' that the base SetUp writes: with room for one session at a time, a second
    // one in the same room and cell counts as a clash.
    for (int a : {a1, a2}) std::memset(FichasAulas[a].CuadroHorario, '1', kCasillas);
    for (TEntidad* f : {FichasProfesores, FichasGrupos})
      for (int i = 0; i < 2; ++i) std::memset(f[i].CuadroHorario, '.', kCasillas);
    FichasProfesores[ana].MAXHDIA = FichasProfesores[luis].MAXHDIA = 6;
    // -1 stands for no session or text in hand. These are globals, so a value left by an earlier
    // test would change what a paste does.
    SesionPegar = SesionEditada = SesionActual = TextoActual = -1;
    std::memset(&TextoLibrePegar, 0, sizeof TextoLibrePegar);
    TextoLibrePegar.Casilla = -1;
    SesionDescrita = {};
    CualquierAula = -1;
    DatosModificados = 0;
    LimpiarCombinaciones(0);
    // 200 accepts the changes shown; a test that wants a refusal sets 2 before it drops.
    respuesta = 200;
    desplazadas.clear();
    generaciones.clear();
    InstalarVisor();
  }
  // The hooks capture this fixture by pointer, so they must go before it is destroyed.
  void TearDown() override { ServiciosEdicion = {}; }

  // A change viewer that explains with the move check and answers `respuesta`; the chains
  // a shown move leaves unplaced are listed in `desplazadas`, as the viewer lists them.
  void InstalarVisor() {
    ServiciosEdicion = {};
    // Called with the target cell t. It reports through its arguments: `imposible` forbids the
    // move, `aviso` says that something gets displaced, and `desplazar` receives the blocking
    // sessions.
    ServiciosEdicion.ExplicarMovimiento = [](int t, int& imposible, int& aviso, int* desplazar) {
      TCombinacion& lista = ListaCambios();
      auto anadir = [&](TMovimiento m) {
        // A full list drops further movements silently, which keeps the write inside the array.
        if (lista.NumMovimientos < kMaxMovimientos) lista.Movimientos[lista.NumMovimientos++] = m;
      };
      // With no session in hand, what is being placed is a free text, which has its own search for
      // blockers.
      if (SesionPegar < 0) {
        const int r = BloqueantesTextoLibre(t, desplazar);
        imposible = r >= 1024;
      } else {
        // Forgets an earlier "any room" answer, so that each explained move may ask again.
        CualquierAula = -1;
        // The moved chain is entered before its blockers, so a test finds it at index 0. A
        // movement holds the session, its new cell and its previous cell.
        anadir({ElegirMiembroCadena(SesionPegar), t, -1});
        RecorrerCadena(SesionPegar, [&](int m) {
          // Units after the first are skipped, because the check of a first unit already covers
          // the hours that follow it. Returning true goes on along the chain.
          if (!EsMiembroReal(Sesiones[m]) || Sesiones[m].PosicionUnidad != 0) return true;
          const int r = ComprobarAula(m, t, desplazar);
          // The result packs two values: the count of blockers in r % 256 and the reason flags in
          // r / 256. One loose blocker gives 1, which allows the move with a warning; a fixed one
          // gives kAulaFija * 256, which forbids it. Flags not named here, such as kAulaMismoDia,
          // do not stop the move.
          if (r % 256 > 9 || (r / 256) & (kAulaNoCabe | kAulaFija)) imposible = 1;
          return !imposible;
        });
      }
      // Negative entries are skipped instead of ending the search. An impossible move lists no
      // displaced chains.
      for (int k = 0; k < kMaxBloqueantes && !imposible; ++k)
        if (desplazar[k] >= 0) {
          // A new cell of -1 means the chain is taken out; its base cell is kept as the previous
          // one.
          anadir({ElegirMiembroCadena(desplazar[k]), -1, CasillaBase(desplazar[k])});
          aviso = 1;
        }
    };
    ServiciosEdicion.MostrarCambios = [this] {
      desplazadas.clear();
      const TCombinacion& lista = ListaCambios();
      for (int i = 0; i < lista.NumMovimientos; ++i) {
        const TMovimiento& m = lista.Movimientos[i];
        bool despues = false;
        // Looks for a later movement of the same chain. A chain taken out at index 1 and placed
        // again at index 3 is not displaced; one whose last movement has new cell -1 is.
        for (int j = i + 1; j < lista.NumMovimientos; ++j) despues = despues || MismaCadena(lista.Movimientos[j].Sesion, m.Sesion);
        if (m.CasillaNueva == -1 && !despues) desplazadas.push_back(m.Sesion);
      }
      return respuesta;
    };
    ServiciosEdicion.EjecutarGeneracion = [this](const std::string& modo) { generaciones.push_back(modo); };
  }

  // Day and hour count from 0 and an hour takes two cells, so Casilla(1, 2) is CasillasDia() + 4.
  // The editing calls take the cell within the day instead: day 1, cell 4 is that same place.
  static int Casilla(int dia, int hora) { return dia * CasillasDia() + 2 * hora; }

  // Every placed unit holds its group, teacher and room cells, and every cell holds a
  // placed unit that covers it.
  static void EsperarCoherencia() {
    for (int s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      if (!EsMiembroReal(x) || x.Casilla < 0) continue;
      for (int c = x.Casilla; c < x.Casilla + x.Duracion; ++c) {
        // The effective group, teacher and room are used, so reassigned or chosen ones count. The
        // pointer is null when the session has none, hence the tests below.
        const std::int32_t* g = OcupacionDe(FichasGrupos, GrupoEfectivo(x));
        const std::int32_t* p = OcupacionDe(FichasProfesores, ProfesorEfectivo(x));
        const std::int32_t* a = OcupacionDe(FichasAulas, AulaEfectiva(x));
        if (g) {
          // Equality with s also catches double booking: if two units claim a cell, the one that
          // is not stored there fails.
          EXPECT_EQ(g[c], s) << "grupo " << c;
        }
        if (p) {
          EXPECT_EQ(p[c], s) << "prof " << c;
        }
        if (a) {
          EXPECT_EQ(a[c], s) << "aula " << c;
        }
      }
    }
    // The opposite direction: finds cells still pointing at a session that was moved or taken out.
    auto cubre = [](int s, int c) {
      return SesionValida(s) && Sesiones[s].Casilla >= 0 && Sesiones[s].Casilla <= c &&
             c < Sesiones[s].Casilla + Sesiones[s].Duracion;
    };
    for (int c = 0; c < CasillasSemana(); ++c) {
      for (int i = 0; i < NumGrupos; ++i) EXPECT_TRUE(CeldasGrupos[i][c] < 0 || cubre(CeldasGrupos[i][c], c)) << i << " " << c;
      for (int i = 0; i < NumProfesores; ++i)
        EXPECT_TRUE(CeldasProfesores[i][c] < 0 || cubre(CeldasProfesores[i][c], c)) << i << " " << c;
      for (int i = 0; i < NumAulas; ++i) EXPECT_TRUE(CeldasAulas[i][c] < 0 || cubre(CeldasAulas[i][c], c)) << i << " " << c;
    }
  }

  int respuesta = 200;
  std::vector<int> desplazadas;
  std::vector<std::string> generaciones;
};

// Leaves out other bits, such as kMarcaMovida, so that comparisons see just the two marks that
// exclude each other.
int Marcas(int s) { return Sesiones[s].Marcas & (kMarcaFija | kMarcaMarcada); }

TEST_F(Edicion, FijarYMarcarSeExcluyenEnTodaLaCadena) {
  const int mat = SesionDe(lineaMat, 2, 0, 0);
  const int segunda = Sesiones[mat].Enlace;
  // Cell 2 is the second hour of the chain, yet the mark is expected on its first unit as well.
  AlternarMarcada(FichasGrupos, g1a, 0, 2);
  EXPECT_EQ(Marcas(mat), kMarcaMarcada);
  AlternarFijada(FichasGrupos, g1a, 0, 0);
  EXPECT_EQ(Marcas(mat), kMarcaFija);
  EXPECT_EQ(Marcas(segunda), kMarcaFija);
  AlternarMarcada(FichasGrupos, g1a, 0, 0);
  EXPECT_EQ(Marcas(mat), kMarcaMarcada);
  EXPECT_EQ(Marcas(segunda), kMarcaMarcada);
  AlternarFijada(FichasGrupos, g1a, 3, 0);  // an empty cell changes nothing
  EXPECT_EQ(Marcas(mat), kMarcaMarcada);
}

TEST_F(Edicion, FijarTodoCopiaElBitDeLaCeldaYQuitaLasMarcas) {
  const int x = SesionDe(lineaMat, 1, 0, 0);
  const int y = SesionDe(lineaMat, 1, 1, 0);
  const int otra = SesionDe(lineaLen, 1, 0, 0);
  Sesiones[y].Marcas = kMarcaFija | kMarcaMovida;
  Sesiones[x].Marcas = kMarcaMarcada;
  Sesiones[otra].Marcas = kMarcaFija;
  // The cell given is that of x, whose fixed bit is off, so the whole timetable of ANA is
  // released. Session y keeps kMarcaMovida because that bit is not part of the operation.
  FijarHorarioEntidad(FichasProfesores, ana, 0, 0);  // x is not fixed
  EXPECT_EQ(Sesiones[x].Marcas, 0);
  EXPECT_EQ(Sesiones[y].Marcas, kMarcaMovida);
  EXPECT_EQ(Sesiones[otra].Marcas, kMarcaFija);  // another timetable
  Sesiones[x].Marcas = kMarcaFija;
  FijarSolucion(FichasProfesores, ana, 0, 0);
  // The AND of the three equals kMarcaFija only if all of them are fixed and at least one is not
  // marked.
  EXPECT_EQ(Marcas(x) & Marcas(y) & Marcas(otra), kMarcaFija);
}

TEST_F(Edicion, QuitarYPegarMantienenLaOcupacion) {
  const int mat = SesionDe(lineaMat, 2, 0, 0);
  SesionDe(lineaLen, 1, 0, 0);
  SesionEditada = mat;
  QuitarSesion(FichasGrupos, g1a, 0, 2);  // the second hour: the whole chain goes
  EXPECT_EQ(Sesiones[mat].Casilla, -1);
  EXPECT_EQ(Sesiones[Sesiones[mat].Enlace].Casilla, -1);
  EXPECT_EQ(SolucionModificada, 1);
  EsperarCoherencia();
  // The chain in hand is unplaced, so it is placed itself. Day 2, cell 2 is hour 1: the first unit
  // lands there and the second at hour 2.
  EXPECT_EQ(PegarEnCelda(FichasGrupos, g1a, 2, 2), 0);
  EXPECT_EQ(Sesiones[mat].Casilla, Casilla(2, 1));
  EXPECT_EQ(CeldasProfesores[ana][Casilla(2, 2)], Sesiones[mat].Enlace);
  EsperarCoherencia();
}

TEST_F(Edicion, ArrastrarLaSegundaHoraMueveLaCadenaYDesplazaLoQueEstorba) {
  const int mat = SesionDe(lineaMat, 2, 0, 0);
  const int otraLinea = Linea(len, g1a, luis, a2, "1");
  // The base SetUp clears NCON just for its own two lines, so a line added by a test needs it too.
  Asignaturas[otraLinea].NCON = kNinguno;
  const int estorbo = SesionDe(otraLinea, 1, 1, 3);
  EmpezarArrastre(FichasGrupos, g1a, 0, 2);
  EXPECT_EQ(OrigenArrastre.Sesion, Sesiones[mat].Enlace);
  EXPECT_EQ(SoltarArrastre(FichasGrupos, g1a, 1, 4), 200);
  // The drop cell receives the first unit of the chain, although the second was grabbed. The
  // second therefore reaches hour 3, where it meets `estorbo` in the same group.
  EXPECT_EQ(Sesiones[mat].Casilla, Casilla(1, 2));
  EXPECT_EQ(Sesiones[Sesiones[mat].Enlace].Casilla, Casilla(1, 3));
  EXPECT_EQ(Sesiones[estorbo].Casilla, -1);
  EXPECT_EQ(desplazadas, std::vector<int>{estorbo});
  // The previous cell is that of the first unit, not the cell where the drag began. The viewer
  // left it at -1, so the drop has filled it in.
  EXPECT_EQ(ListaCambios().Movimientos[0].CasillaAnterior, Casilla(0, 0));
  EXPECT_TRUE(generaciones.empty());
  EsperarCoherencia();
}

TEST_F(Edicion, NoPonerDejaLaCadenaConSusAulasElegidas) {
  Asignaturas[lineaMat].Aula = kVarios;
  std::strcpy(Asignaturas[lineaMat].AULA[0], "A*");
  const int mat = SesionDe(lineaMat, 1, 0, 0);
  Sesiones[mat].Aula = kVarios;
  Sesiones[mat].AulaElegida = a2;
  // Placed again in the same cell now that a room is chosen, so that the cells of A2 hold the
  // session too.
  ColocarCadena(mat, Casilla(0, 0));
  const int estorbo = SesionDe(lineaLen, 1, 2, 0);
  Sesiones[estorbo].Grupo = g1a;
  QuitarCadena(estorbo);
  ColocarCadena(estorbo, Casilla(2, 0));
  respuesta = 2;
  EmpezarArrastre(FichasGrupos, g1a, 0, 0);
  EXPECT_EQ(SoltarArrastre(FichasGrupos, g1a, 2, 0), 2);
  EXPECT_EQ(Sesiones[mat].Casilla, Casilla(0, 0));
  // The check may write AulaElegida while it examines the target, so a refused move has to bring
  // back the room as well as the cell.
  EXPECT_EQ(Sesiones[mat].AulaElegida, a2);
  EXPECT_EQ(CeldasAulas[a2][Casilla(0, 0)], mat);
  EXPECT_EQ(Sesiones[estorbo].Casilla, Casilla(2, 0));
  EsperarCoherencia();
}

TEST_F(Edicion, PegarUnaCopiaColocaLaPrimeraSinColocarDeLaLinea) {
  const int puesta = SesionDe(lineaMat, 1, 0, 0);
  const int primera = SesionDe(lineaMat, 1, 0, -1);
  SesionDe(lineaMat, 1, 0, -1);
  SesionEditada = puesta;
  respuesta = 6;
  // The session in hand is already placed, so the paste takes the first unplaced session of its
  // line and leaves the one in hand where it is.
  EXPECT_EQ(PegarEnCelda(FichasGrupos, g1a, 3, 4), 0);
  EXPECT_EQ(Sesiones[puesta].Casilla, Casilla(0, 0));
  EXPECT_EQ(Sesiones[primera].Casilla, Casilla(3, 2));
  EsperarCoherencia();

  // With every session of the line placed, nothing is placed.
  for (int s = primera + 1; s <= UltimaSesion; ++s) ColocarCadena(s, Casilla(4, 0));
  // The script must exist before the paste, since it answers the message that the paste shows.
  plataforma::DialogosGuion guion;
  guion.ResponderMensaje(plataforma::RespuestaOK);
  EXPECT_EQ(PegarEnCelda(FichasGrupos, g1a, 1, 0), 0);
  EXPECT_EQ(CeldasGrupos[g1a][Casilla(1, 0)], -1);
  ASSERT_EQ(guion.Preguntas().size(), 1u);
}

TEST_F(Edicion, PermutarTresSesionesLasRotaYVaciaLaLista) {
  const int a = SesionDe(lineaMat, 1, 0, 0);
  const int b = SesionDe(lineaMat, 1, 1, 1);
  const int c = SesionDe(lineaMat, 1, 2, 2);
  MarcarPermutacion(a, Casilla(0, 0));
  MarcarPermutacion(b, Casilla(1, 1));
  MarcarPermutacion(b, Casilla(1, 1));  // picked twice: removed
  // Entries count from 1: `a` keeps entry 1, and entry 2 is empty again.
  EXPECT_EQ(ListaPermutacion[2].Sesion, -1);
  MarcarPermutacion(b, Casilla(1, 1));
  MarcarPermutacion(c, Casilla(2, 2));
  // Each session goes to the cell of the next one picked and the last goes to the cell of the
  // first: a to b, b to c, c to a.
  EXPECT_EQ(EjecutarPermutacion(), 0);
  EXPECT_EQ(Sesiones[a].Casilla, Casilla(1, 1));
  EXPECT_EQ(Sesiones[b].Casilla, Casilla(2, 2));
  EXPECT_EQ(Sesiones[c].Casilla, Casilla(0, 0));
  EXPECT_EQ(ListaPermutacion[1].Sesion, -1);
  EsperarCoherencia();
}

TEST_F(Edicion, PermutacionImposibleDejaTodoComoEstaba) {
  const int a = SesionDe(lineaMat, 2, 0, 0);
  const int b = SesionDe(lineaLen, 1, 1, 5);  // two hours cannot go to the last hour
  MarcarPermutacion(a, Casilla(0, 0));
  MarcarPermutacion(b, Casilla(1, 5));
  // One step that does not fit refuses the whole rotation, so `b` stays as well, although it would
  // fit in the cell of `a`.
  EXPECT_EQ(EjecutarPermutacion(), 2);
  EXPECT_EQ(Sesiones[a].Casilla, Casilla(0, 0));
  EXPECT_EQ(Sesiones[b].Casilla, Casilla(1, 5));
  EXPECT_EQ(ListaPermutacion[1].Sesion, a);  // the list stays
  EsperarCoherencia();
}

TEST_F(Edicion, IntercambiarLosDiasDosYCuatroDeUnGrupo) {
  const int lunes = SesionDe(lineaMat, 1, 1, 0);
  const int jueves = SesionDe(lineaMat, 2, 3, 2);
  const int otroGrupo = SesionDe(lineaLen, 1, 1, 4);
  const int lineaAna1b = Linea(len, g1b, ana, a2, "1");
  Asignaturas[lineaAna1b].NCON = kNinguno;
  const int estorbo = SesionDe(lineaAna1b, 1, 3, 0);  // ANA on day 4 at hour 1, group 1B
  DatosIntercambio = {};
  // Days count from 0, so 1 and 3 are days two and four.
  DatosIntercambio.Dia1 = 1;
  DatosIntercambio.Dia2 = 3;
  std::strcpy(DatosIntercambio.Grupo, "1A");
  EXPECT_EQ(IntercambiarDiasHoras(), 200);
  EXPECT_EQ(Sesiones[lunes].Casilla, Casilla(3, 0));
  EXPECT_EQ(Sesiones[jueves].Casilla, Casilla(1, 2));
  EXPECT_EQ(Sesiones[Sesiones[jueves].Enlace].Casilla, Casilla(1, 3));
  EXPECT_EQ(Sesiones[otroGrupo].Casilla, Casilla(1, 4));
  // ANA is needed at day 3, hour 0 by the session coming from day 1. Her 1B session there is
  // outside the exchange, so it is displaced and not swapped.
  EXPECT_EQ(Sesiones[estorbo].Casilla, -1);
  EXPECT_EQ(desplazadas, std::vector<int>{estorbo});
  EsperarCoherencia();
}

TEST_F(Edicion, IntercambiarLosProfesoresDeDosLineas) {
  const int mat = SesionDe(lineaMat, 1, 0, 0);
  const int len1 = SesionDe(lineaLen, 1, 0, 1);
  const int sinColocar = SesionDe(lineaMat, 1, 0, -1);
  DatosIntercambio = {};
  std::strcpy(DatosIntercambio.Asignatura1, "MAT");
  std::strcpy(DatosIntercambio.Grupo1, "1A");
  std::strcpy(DatosIntercambio.Profesor1, "ANA");
  std::strcpy(DatosIntercambio.Asignatura2, "LEN");
  std::strcpy(DatosIntercambio.Grupo2, "1B");
  std::strcpy(DatosIntercambio.Profesor2, "LUIS");
  EXPECT_EQ(IntercambiarProfesores(), 0);
  EXPECT_EQ(Sesiones[mat].Profesor, luis);
  EXPECT_EQ(Sesiones[len1].Profesor, ana);
  // An unplaced session changes teacher too: the exchange applies to the line, not just to its
  // cells.
  EXPECT_EQ(Sesiones[sinColocar].Profesor, luis);
  EXPECT_EQ(Asignaturas[lineaMat].Profesor, luis);
  // The line holds its teacher twice, as an index and as a code, and the two must agree.
  EXPECT_STREQ(Asignaturas[lineaMat].PROF, "LUIS");
  EXPECT_STREQ(Asignaturas[lineaLen].PROF, "ANA");
  EXPECT_EQ(CeldasProfesores[luis][Casilla(0, 0)], mat);
  EXPECT_EQ(CeldasProfesores[ana][Casilla(0, 1)], len1);
  // The lines themselves changed, so the school data counts as modified along with the solution.
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_EQ(SolucionModificada, 1);
  EsperarCoherencia();
}

// ---------------------------------------------------------------------------------------
// The move check

class Comprobacion : public Edicion {
 protected:
  // Gives an unplaced session whose line admits the rooms matching "A*", here A1 and A2, with none
  // chosen yet. The check has to settle the room.
  int Varias() {
    Asignaturas[lineaMat].Aula = kVarios;
    std::strcpy(Asignaturas[lineaMat].AULA[0], "A*");
    const int s = SesionDe(lineaMat, 1, 0, -1);
    Sesiones[s].Aula = kVarios;
    return s;
  }
  int Comprobar(int s, int t) {
    // -1 marks a free entry, so blockers of an earlier check cannot be taken for new ones.
    std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
    return ComprobarAula(s, t, bloqueantes);
  }
  int bloqueantes[kMaxBloqueantes];
  std::vector<TPreguntaAula> preguntas;
  void Responder(int r, const char* codigo, bool cualquiera) {
    // The hook copies the pointer `codigo`, not the text, so pass a literal. A new call replaces
    // the answer, but `preguntas` keeps growing across calls.
    ServiciosEdicion.SeleccionarAula = [=, this](const TPreguntaAula& p, std::string& c, bool& todas) {
      preguntas.push_back(p);
      c = codigo;
      todas = cualquiera;
      return r;
    };
  }
};

TEST_F(Comprobacion, UnaSesionFijaEnElGrupoImpideSinCuenta) {
  const int fija = SesionDe(lineaLen, 1, 0, 0);
  QuitarCadena(fija);
  Sesiones[fija].Grupo = g1a;
  Sesiones[fija].Marcas = kMarcaFija;
  ColocarCadena(fija, 0);
  const int s = SesionDe(lineaMat, 1, 0, -1);
  // The low byte is zero: a fixed session forbids the move without being counted as a blocker.
  EXPECT_EQ(Comprobar(s, 0), kAulaFija * 256);
  Sesiones[fija].Marcas = 0;
  EXPECT_EQ(Comprobar(s, 0), 1);
  EXPECT_EQ(bloqueantes[0], fija);
}

TEST_F(Comprobacion, MismoDiaFinDelDiaYCortes) {
  SesionDe(lineaMat, 1, 0, 0);
  const int otra = SesionDe(lineaMat, 1, 0, -1);
  // Both sessions belong to the same line and would fall on day 0. The division leaves out the
  // count and keeps the flags.
  EXPECT_EQ(Comprobar(otra, Casilla(0, 3)) / 256, kAulaMismoDia);
  Sesiones[otra].Tipo = 'B';
  Sesiones[0].Tipo = 'B';
  EXPECT_EQ(Comprobar(otra, Casilla(0, 3)) / 256, 0);
  const int doble = SesionDe(lineaLen, 2, 0, -1);
  // Hour 5 is the last of the day, so the second hour of the session has nowhere to go.
  EXPECT_EQ(Comprobar(doble, Casilla(1, 5)) / 256, kAulaNoCabe);
  Corte1 = 3;
  Corte2 = 5;
  // From hour 2 the session covers hours 2 and 3 and straddles the cut after three hours. From
  // hour 0 it ends before the cut.
  EXPECT_EQ(Comprobar(doble, Casilla(1, 2)) / 256, kAulaCorte);
  EXPECT_EQ(Comprobar(doble, Casilla(1, 0)) / 256, 0);
}

TEST_F(Comprobacion, UnAulaElegidaLibreNoPregunta) {
  const int s = Varias();
  Sesiones[s].AulaElegida = a1;
  // This answer would refuse the move, so a result of 0 already shows that nobody was asked.
  Responder(2, "", false);
  EXPECT_EQ(Comprobar(s, 0), 0);
  EXPECT_TRUE(preguntas.empty());
  EXPECT_EQ(Sesiones[s].AulaElegida, a1);
}

TEST_F(Comprobacion, RechazaUnAulaOcupadaYEligeUnaLibre) {
  SesionDe(lineaLen, 1, 0, 0);  // LEN takes A2 at slot 0
  const int ocupa = SesionDe(lineaLen, 1, 0, -1);
  Sesiones[ocupa].Aula = a1;
  // Without group or teacher, this session can clash with another only through its room.
  Sesiones[ocupa].Grupo = Sesiones[ocupa].Profesor = kNinguno;
  ColocarCadena(ocupa, Casilla(1, 0));  // A1 taken on day 2
  const int s = Varias();
  Sesiones[s].AulaElegida = a1;
  // The user names the taken room: refused.
  Responder(1, "A1  ", false);
  EXPECT_EQ(Comprobar(s, Casilla(1, 0)) / 256, kAulaNoCabe);
  ASSERT_EQ(preguntas.size(), 1u);
  EXPECT_EQ(preguntas[0].Codigos, std::vector<std::string>{"A2"});
  // Answering with a named room turns -1 into 0, so the next check asks again.
  EXPECT_EQ(CualquierAula, 0);
  // "Cualquiera" checked: this and the next check take the first free room silently.
  Responder(1, "", true);
  EXPECT_EQ(Comprobar(s, Casilla(1, 0)) / 256, 0);
  EXPECT_EQ(Sesiones[s].AulaElegida, a2);
  EXPECT_EQ(CualquierAula, 1);
  // Clearing the room forces a new choice. The count staying at 2 shows that it was made without a
  // question.
  Sesiones[s].AulaElegida = kNinguno;
  EXPECT_EQ(Comprobar(s, Casilla(1, 0)) / 256, 0);
  EXPECT_EQ(preguntas.size(), 2u);
}

TEST_F(Comprobacion, SinAulaLibreSoloQuedaCancelar) {
  SesionDe(lineaLen, 1, 0, 0);
  const int ocupa = SesionDe(lineaLen, 1, 0, -1);
  Sesiones[ocupa].Aula = a1;
  Sesiones[ocupa].Grupo = Sesiones[ocupa].Profesor = kNinguno;
  ColocarCadena(ocupa, 0);
  const int s = Varias();
  Responder(2, "", false);
  EXPECT_EQ(Comprobar(s, 0) / 256, kAulaNoCabe);
  ASSERT_EQ(preguntas.size(), 1u);
  EXPECT_TRUE(preguntas[0].Codigos.empty());
  // Cancelling leaves the "any room" choice unset, unlike an accepted answer, which stores 0 or 1.
  EXPECT_EQ(CualquierAula, -1);
}

// ---------------------------------------------------------------------------------------
// Free texts and descriptions

TEST_F(Edicion, UnTextoLibrePegadoEsDelProfesorDeLaVistaYSeQuita) {
  std::strcpy(TextoLibrePegar.Lineas[0], "Guardia");
  // A cell of 0 or more says that a text is in hand. As SesionPegar is -1, the text is what gets
  // placed.
  TextoLibrePegar.Casilla = 0;
  EXPECT_EQ(PonerSesion(1, 2, FichasProfesores, luis), 0);
  const int t = TextoLibreEn(1, 2, FichasProfesores, luis);
  ASSERT_GE(t, 0);
  EXPECT_EQ(TextosLibres[t].Grupo, kNinguno);
  EXPECT_EQ(TextosLibres[t].Aula, kNinguno);
  EXPECT_EQ(TextoLibreEn(1, 2, FichasGrupos, 0), -1);
  QuitarSesion(FichasProfesores, luis, 1, 2);
  EXPECT_EQ(TextoLibreEn(1, 2, FichasProfesores, luis), -1);

  // Five empty lines are dropped.
  std::memset(TextoLibrePegar.Lineas, 0, sizeof TextoLibrePegar.Lineas);
  // Also answers 0, so the result does not tell whether a text was stored; the lookup below does.
  EXPECT_EQ(PonerSesion(1, 2, FichasProfesores, luis), 0);
  EXPECT_EQ(TextoLibreEn(1, 2, FichasProfesores, luis), -1);
}

TEST_F(Edicion, DescripcionDeLaSesionEnMano) {
  UsarMediasHoras = 1;
  const int s = SesionDe(lineaMat, 3, 0, -1);
  // Three units of one half-hour cell each add up to the 1½ hours expected below.
  for (int j = s; j < s + 3; ++j) Sesiones[j].Duracion = 1;
  QuitarCadena(s);
  ColocarCadena(s, Casilla(1, 1));
  DescribirSesion(s);
  EXPECT_STREQ(SesionDescrita.Duracion, "1\xBD" "");
  // Day and hour are shown counting from 1, so Casilla(1, 1) reads as day 2, hour 2.0. The literal
  // is split because the "a" after \xED is a hexadecimal digit and would be read as part of the
  // escape.
  EXPECT_STREQ(SesionDescrita.Posicion, "D\xED" "a: 2, Hora: 2.0");
  EXPECT_EQ(DescripcionCorta, "MAT 1A ANA A1  1\xBD" "    \nD\xED" "a: 2, Hora: 2.0");
  // Describing a session also puts it in hand for the next paste.
  EXPECT_EQ(SesionPegar, s);
  DescribirSesion(-1);
  EXPECT_STREQ(SesionDescrita.Asignatura, "");
  EXPECT_TRUE(DescripcionLarga.empty());
}

}  // namespace
