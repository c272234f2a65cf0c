#include "timetable/model/claves.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dialogos.h"
#include "platform/estado.h"
#include "timetable/model/idioma.h"
#include "timetable/model/tests/conexiones.h"

namespace {

using Claves = EscuelaConexiones;

constexpr int W = 30;  // 5 days of 6 hours

// Records the status line and the busy cursor.
class EstadoGrabado : public plataforma::ServicioEstado {
 public:
  EstadoGrabado() { plataforma::EstablecerEstado(this); }
  ~EstadoGrabado() override { plataforma::EstablecerEstado(nullptr); }
  void Texto(int panel, const std::string& texto) override { textos.push_back(std::to_string(panel) + texto); }
  void Ocupado(bool ocupado) override { ocupados += ocupado ? 1 : -1; }
  void Progreso(int, int) override {}
  void ProcesarEventos() override {}
  std::vector<std::string> textos;
  int ocupados = 0;
};

TEST_F(Claves, SinClavesPendientesNoCambiaNada) {
  const int a = Conectada("P1", "1", 4);
  Asignaturas[a].Profesor = 77;
  ClavesPendientes = 0;
  EXPECT_EQ(AsignaClav(), 1);
  EXPECT_EQ(Asignaturas[a].Profesor, 77);
  EXPECT_EQ(RepartosAsig, nullptr);
  EXPECT_EQ(RefConexiones[4].Lista, nullptr);
}

TEST_F(Claves, CodigosAIndicesYOpciones) {
  const int p1 = Prof("P1");
  const int r1 = Aula("R1");
  Aula("R2");
  Aula("R3");
  struct Caso {
    const char* prof;
    std::vector<const char*> aulas;  // AULA0, AULA1, ...
    int profesor, aula;
  };
  const Caso casos[] = {
      {"P1", {"R1"}, p1, r1},                     // one room code: its index
      {"P1", {"R1", "R2", "R3"}, p1, kVarios},    // three room codes: several
      {"P1", {"", "R2"}, p1, kNinguno},           // only AULA1 filled: none
      {"P1", {"R*"}, p1, kVarios},                // a wildcard code
      {"*", {}, kVarios, kNinguno},               // indeterminate teacher
      {"ZZ", {"QQ"}, kNinguno, kNinguno},         // unknown codes
  };
  std::vector<int> lineas;
  for (const Caso& caso : casos) {
    const int i = Linea(nombre_, grupo_, kNinguno, kNinguno);
    std::strcpy(Asignaturas[i].PROF, caso.prof);
    for (std::size_t k = 0; k < caso.aulas.size(); ++k) std::strcpy(Asignaturas[i].AULA[k], caso.aulas[k]);
    lineas.push_back(i);
  }
  ASSERT_EQ(Resolver(), 1);
  for (std::size_t k = 0; k < lineas.size(); ++k) {
    const TAsignatura& a = Asignaturas[lineas[k]];
    EXPECT_EQ(a.Profesor, casos[k].profesor) << "caso " << k;
    EXPECT_EQ(a.Aula, casos[k].aula) << "caso " << k;
    EXPECT_EQ(a.NombreAsig, nombre_);
    EXPECT_EQ(a.Grupo, grupo_);
  }
  EXPECT_EQ(UsarAulaIndet, 1);
  EXPECT_EQ(UsarProfIndet, 1);
  EXPECT_EQ(UsarConexFlex, 0);
}

TEST_F(Claves, LasOpcionesSoloSeEncienden) {
  const int una = Linea(nombre_, grupo_, Prof("P1"), kNinguno);
  std::strcpy(Asignaturas[una].AULA[0], "R1");
  Asignaturas[una].NCONFLEX = 3;
  UsarAulaIndet = UsarProfIndet = 1;
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(UsarAulaIndet, 1);
  EXPECT_EQ(UsarProfIndet, 1);
  EXPECT_EQ(UsarConexFlex, 1);
}

TEST_F(Claves, RepartosDeSesionesYFilaDeProfesores) {
  std::strcpy(FichasGrupos[grupo_].G.NIVEL, "ESO");
  std::strcpy(FichasGrupos[grupo_].G.CURSO, "1");
  for (int f = 0; f < 3; ++f) {
    TAsigProf& ap = AsigProfs[f];
    ap.Indice = f;
    ap.NombreAsig = nombre_;
    std::strcpy(ap.NIVEL, f == 0 ? "BACH" : "ESO");
    std::strcpy(ap.CURSO, "1");
  }
  NumAsigProf = 3;
  const int indet = Linea(nombre_, grupo_, kVarios, kNinguno);
  std::strcpy(Asignaturas[indet].SESI, "2½1");
  std::strcpy(Asignaturas[indet].SESICON, "(1.1)");
  const int largo = Linea(nombre_, Grupo("2B"), Prof("P1"), kNinguno);
  std::memset(Asignaturas[largo].SESI, '1', 20);  // 20 sessions: only 14 fit the record
  ASSERT_EQ(Resolver(), 1);

  const TRepartoAsig& r = RepartosAsig[indet];
  EXPECT_EQ(r.FilaAsigProf, 1);  // first row of the subject with the group's level and course
  EXPECT_EQ(r.NumElementosSesi, 2);
  EXPECT_EQ(r.ElementosSesi[0], 5);
  EXPECT_EQ(r.ElementosSesi[1], 2);
  EXPECT_EQ(r.ElementosSesi[2], 0);
  EXPECT_EQ(r.NumSesionesSesicon, 2);
  const std::uint8_t esperados[] = {'(', 2, '.', 2, ')', 0};
  EXPECT_EQ(std::memcmp(r.ElementosSesicon, esperados, sizeof esperados), 0);

  EXPECT_EQ(RepartosAsig[largo].FilaAsigProf, kNinguno);  // not an indeterminate teacher
  EXPECT_EQ(RepartosAsig[largo].NumElementosSesi, 14);
  EXPECT_EQ(RepartosAsig[largo].ElementosSesi[14], 0);
}

TEST_F(Claves, SesionesALaSemana) {
  const int a = Linea(nombre_, grupo_, Prof("P1"), kNinguno);
  std::strcpy(Asignaturas[a].SESI, "11");
  const int b = Linea(nombre_, grupo_, Prof("P2"), kNinguno);
  std::strcpy(Asignaturas[b].SESI, "1");
  const int otra = Linea(nombre_, Grupo("2B"), Prof("P1"), kNinguno);
  std::strcpy(Asignaturas[otra].SESI, "2");
  // Two lines of one subject and group split inside connection 6, each with one session
  // of its own outside: the connected part counts once.
  const int c1 = Conectada("P3", "1", 6);
  std::strcpy(Asignaturas[c1].SESI, "11");
  const int c2 = Conectada("P4", "1", 6);
  std::strcpy(Asignaturas[c2].SESI, "11");
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(RepartosAsig[a].SesionesSemana, 7);  // 2 + 1 + 2 + 2: same subject and group
  EXPECT_EQ(RepartosAsig[b].SesionesSemana, 7);
  EXPECT_EQ(RepartosAsig[otra].SesionesSemana, 1);
  EXPECT_EQ(RepartosAsig[c1].SesionesSemana, 3);  // 1 connected + 1 + 1 outside
  EXPECT_EQ(RepartosAsig[c2].SesionesSemana, 3);
}

TEST_F(Claves, ListasYTiposDeConexion) {
  const int a = Conectada("P1", "1", 5, 7, 1);
  const int b = Conectada("P2", "1", 5);
  const int c = Flexible("P3", "1", 7, 2);
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(NumMiembrosConexion[5], 2);
  EXPECT_EQ(NumMiembrosConexion[7], 2);
  EXPECT_EQ(RefConexiones[5].Lista[0], a);
  EXPECT_EQ(RefConexiones[5].Lista[1], b);
  EXPECT_EQ(RefConexiones[5].Lista[2], -1);
  EXPECT_EQ(RefConexiones[7].Lista[0], a);
  EXPECT_EQ(RefConexiones[7].Lista[1], c);
  EXPECT_EQ(Conexiones[5].Tipo, 0);
  EXPECT_EQ(Conexiones[7].Tipo, 1);
  EXPECT_EQ(ContarAsigConexion(5), 2.0);
  EXPECT_EQ(ContarAsigConexion(8), 0.0);

  // A distribution fixed by the user stays fixed through a rebuild.
  Conexiones[7].Tipo = 2;
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(Conexiones[7].Tipo, 2);
  // The copies live only during the rebuild.
  EXPECT_EQ(RefConexionesCopia[7].Matriz, nullptr);
  EXPECT_EQ(ConexionesCopia[7].Filas, 0);
}

TEST_F(Claves, CienLineasCabenLaCientoUnaSeAvisa) {
  for (int i = 0; i < kMaxMiembrosConexion; ++i) Conectada("P1", "1", 8);
  for (int i = 0; i < kMaxMiembrosConexion; ++i) Flexible("P2", "1", 9, 1);
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(NumMiembrosConexion[8], 100);
  EXPECT_EQ(Conexiones[8].Filas, 100);
  EXPECT_EQ(ContarAsigConexion(8), 100.0);
  const std::int32_t* listaAnterior = RefConexiones[8].Lista;

  // A 101st line in each: the normal-only pass runs first, so connection 8 is reported
  // although connection 9 comes first in line order.
  Flexible("P2", "1", 9, 1);
  Conectada("P1", "1", 8);
  plataforma::DialogosGuion guion;
  guion.ResponderMensaje(plataforma::RespuestaOK);
  EXPECT_EQ(Resolver(), 0);
  ASSERT_EQ(guion.Preguntas().size(), 1u);
  EXPECT_EQ(guion.Preguntas()[0].texto, "Demasiadas asignaturas conectadas (mas de 100) en conexión 8");
  EXPECT_EQ(guion.Preguntas()[0].titulo, TituloAtencion);
  EXPECT_EQ(guion.Preguntas()[0].icono, plataforma::Icono::Error);
  EXPECT_STREQ(TextoMensaje2, "Demasiadas asignaturas conectadas (mas de 100) en conexión 8");
  // The previous build stays; the work records are zeroed.
  EXPECT_EQ(RefConexiones[8].Lista, listaAnterior);
  EXPECT_EQ(Conexiones[8].Filas, 100);
  EXPECT_EQ(RepartosAsig[0].NumElementosSesi, 0);
  EXPECT_EQ(RefConexionesCopia[8].Matriz, nullptr);
}

TEST_F(Claves, NumerosDeConexionFueraDeRangoQuedanFuera) {
  // Given numbers outside 1..999 name no connection: those lines are left out (the
  // validation of subject lines reports them) and nothing is indexed past the arrays.
  const int buena = Conectada("P1", "1", 12);
  for (int n : {0, 1000, 29998, 65535}) Conectada("P2", "1", n);
  for (int n : {0, 1000, 40000}) Conectada("P3", "1", 12, n, 1);
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(NumMiembrosConexion[0], 0);
  EXPECT_EQ(RefConexiones[0].Lista, nullptr);
  EXPECT_EQ(NumMiembrosConexion[12], 4);
  EXPECT_EQ(RefConexiones[12].Lista[0], buena);
  EXPECT_EQ(Conexiones[12].Filas, 4);
  EXPECT_EQ(Conexiones[12].Tipo, 0);
  EXPECT_EQ(UsarConexFlex, 1);  // still switched on by a given flexible number
}

// The matrix of a normal connection: line A with one two-hour session, line B with two
// one-hour sessions.
TEST_F(Claves, MatrizNormalCeldaACelda) {
  const int a = Conectada("P1", "2", 3);
  const int b = Conectada("P2", "11", 3);
  ASSERT_EQ(Resolver(), 1);
  ASSERT_EQ(Conexiones[3].Filas, 2);
  ASSERT_EQ(Conexiones[3].Columnas, W);
  struct Esperada {
    int asignatura, duracion, posicion, unidades, desplazamiento, conexion, id;
  };
  // Empty cells take the offset of the cell before them: not compared.
  const Esperada vacia = {kNinguno, 255, -1, -1, -1, kNinguno, kNinguno};
  auto esperada = [&](int f, int k) -> Esperada {
    if (f == 0 && k < 2) return {a, 2, k, 2, 0, 3, 0};
    if (f == 1 && k < 2) return {b, 2, 0, 1, k, 3, kNinguno};
    return vacia;
  };
  for (int f = 0; f < 2; ++f)
    for (int k = 0; k < W; ++k) {
      const TCeldaConex& c = *ObtenerCeldaConex(3, f, k);
      const Esperada e = esperada(f, k);
      SCOPED_TRACE("fila " + std::to_string(f) + ", columna " + std::to_string(k));
      EXPECT_EQ(c.Asignatura, e.asignatura);
      EXPECT_EQ(c.Duracion, e.duracion);
      EXPECT_EQ(c.PosicionUnidad, e.posicion);
      EXPECT_EQ(c.Unidades, e.unidades);
      if (e.desplazamiento >= 0) {
        EXPECT_EQ(c.Desplazamiento, e.desplazamiento);
      }
      EXPECT_EQ(c.Conexion, e.conexion);
      EXPECT_EQ(c.IdSesion, e.id);
      EXPECT_EQ(c.CasillaColocada, -1);
      EXPECT_EQ(c.IndiceSesion, -1);
    }
  // Column 1 continues A's session: columns 0 and 1 are one group.
  EXPECT_EQ(ObtenerCeldaConex(3, 2, 0)->Duracion, 1);
  EXPECT_EQ(ObtenerCeldaConex(3, 2, 1)->Duracion, 1);
  for (int k = 2; k < W; ++k) EXPECT_EQ(ObtenerCeldaConex(3, 2, k)->Duracion, 255) << k;
}

TEST_F(Claves, PuntosYCorchetesEnMatrizNormal) {
  struct Caso {
    const char* sesicon;
    const char* fila;
    const char* grupos;
  };
  const Caso casos[] = {
      {"1.1", "A.A.", "1 - 3 -"},   // the "." leaves a column empty
      {"(1.1)", "A_A.", "1 1 2 -"}, // inside a block: a gap marker joins the columns
      {"(11)", "AA..", "1 1 - -"},  // a block of two one-hour sessions, like one of two
      {"11", "AA..", "1 2 - -"},
  };
  for (const Caso& caso : casos) {
    SetUp();
    Conectada("P1", caso.sesicon, 2);
    ASSERT_EQ(Resolver(), 1);
    EXPECT_EQ(Fila(2, 0, 4), caso.fila) << caso.sesicon;
    EXPECT_EQ(Grupos(2, 4), caso.grupos) << caso.sesicon;
  }
  // The block "(11)" is one session of two units.
  SetUp();
  Conectada("P1", "(11)", 2);
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(ObtenerCeldaConex(2, 0, 0)->IdSesion, 0);
  EXPECT_EQ(ObtenerCeldaConex(2, 0, 1)->IdSesion, 0);
  EXPECT_EQ(ObtenerCeldaConex(2, 0, 1)->PosicionUnidad, 1);
  EXPECT_EQ(ObtenerCeldaConex(2, 0, 1)->Unidades, 2);
}

TEST_F(Claves, FlexibleUnaFilaPorNivel) {
  Flexible("P1", "1", 20, 1);  // A
  Flexible("P2", "1", 20, 1);  // B
  Flexible("P1", "1", 20, 2);  // C: not with A
  Flexible("P3", "1", 20, 2);  // D
  Flexible("P4", "11", 20, 4); // E: level 3 has no lines and makes no row
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(Conexiones[20].Tipo, 1);
  ASSERT_EQ(Conexiones[20].Filas, 3);
  EXPECT_EQ(Fila(20, 0, 4), "AB..");
  EXPECT_EQ(Fila(20, 1, 4), "DC..");
  EXPECT_EQ(Fila(20, 2, 4), "EE..");
  EXPECT_EQ(ObtenerCeldaConex(20, 2, 1)->IdSesion, kNinguno);  // two one-hour sessions
  EXPECT_EQ(Grupos(20, 4), "1 2 - -");
}

TEST_F(Claves, FlexibleBuscaOtroOrdenDelNivel) {
  Flexible("P1", "1", 21, 1);  // A
  Flexible("P2", "1", 21, 1);  // B
  Flexible("P4", "1", 21, 1);  // C
  Flexible("P3", "2", 21, 2);  // D
  Flexible("P4", "1", 21, 2);  // E: not with C
  // In list order E would go to column 3, past the 3 columns a level needs; laid first
  // it takes column 0 and the row fits.
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(Fila(21, 0, 4), "ABC.");
  EXPECT_EQ(Fila(21, 1, 4), "EDD.");
  EXPECT_EQ(ObtenerCeldaConex(21, 1, 2)->PosicionUnidad, 1);
}

TEST_F(Claves, FlexibleLineasDeUnaConexionNormalEnLasMismasColumnas) {
  Flexible("P1", "1", 22, 1);       // A
  Conectada("P2", "1", 50, 22, 1);  // B, normal connection 50
  Conectada("P3", "1", 50, 22, 2);  // C goes where B is
  Flexible("P4", "1", 22, 2);       // D
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(Fila(22, 0, 3), "AB.");
  EXPECT_EQ(Fila(22, 1, 3), "DC.");
  EXPECT_EQ(ObtenerCeldaConex(22, 1, 1)->Conexion, 50);
  EXPECT_EQ(ObtenerCeldaConex(22, 0, 0)->Conexion, kNinguno);
}

TEST_F(Claves, NivelesDeConexionFlexible) {
  struct Caso {
    int nivel;
    int filas;
  };
  // Level 20 is the highest the record allows: it is laid in a row of its own. Levels
  // outside 1..20 (or all 0) give the connection no matrix.
  for (Caso caso : {Caso{20, 2}, Caso{0, 0}, Caso{21, 0}, Caso{kNinguno, 0}}) {
    SetUp();
    Flexible("P1", "1", 30, caso.nivel == 0 ? 0 : 1);
    Flexible("P2", "1", 30, caso.nivel);
    ASSERT_EQ(Resolver(), 1) << caso.nivel;
    EXPECT_EQ(Conexiones[30].Filas, caso.filas) << caso.nivel;
    EXPECT_EQ(RefConexiones[30].Matriz != nullptr, caso.filas > 0) << caso.nivel;
    if (caso.filas) {
      EXPECT_EQ(Fila(30, 1, 2), "B.");
    }
  }
}

TEST_F(Claves, ConflictoEnColumna) {
  const int r1 = Aula("R1");
  const int a = Flexible("P4", "1", 40, 1);       // A, no normal connection
  std::strcpy(Asignaturas[a].AULA[0], "R1");
  Conectada("P2", "1", 60, 40, 1);                // B, normal connection 60
  Conectada("P4", "1", 60, 40, 2);                // C, with B
  const int d = Conectada("P2", "1", 61, 40, 2);  // D, normal connection 61
  ASSERT_EQ(Resolver(), 1);
  ASSERT_EQ(Fila(40, 0, 3), "AB.");
  ASSERT_EQ(Fila(40, 1, 3), "DC.");
  struct Caso {
    const char* prof;
    int aula, ncon, columna, choque;
  };
  const Caso casos[] = {
      {"P4", kNinguno, kNinguno, 0, 1},  // neither connected: A's teacher
      {"P9", r1, kNinguno, 0, 1},        // ... A's room
      {"P9", kNinguno, kNinguno, 0, 0},
      {"P2", kNinguno, kNinguno, 0, 1},  // a member of D's connection 61 has its teacher
      {"P9", kNinguno, 60, 0, 1},        // a member of its own connection 60 (C) has A's teacher
      {"P4", kNinguno, 61, 0, 0},        // D is of 61; 61's members do not teach like A
      {"P9", kNinguno, 60, 1, 0},        // the lines of its own connection never clash
      {"P9", kNinguno, 61, 1, 1},        // 61 (D) and 60 (B) share a teacher
  };
  for (const Caso& caso : casos) {
    const int i = Linea(nombre_, grupo_, Prof(caso.prof), caso.aula);
    Asignaturas[i].NCON = static_cast<std::uint16_t>(caso.ncon);
    EXPECT_EQ(ConflictoEnColumna(40, i, caso.columna), caso.choque)
        << caso.prof << " " << caso.ncon << " en columna " << caso.columna;
  }
  EXPECT_EQ(ConflictoEnColumna(40, a, 0), 0);  // a line never clashes with itself
  EXPECT_EQ(ConflictoEnColumna(40, d, 0), 0);
  EXPECT_EQ(ConflictoEnColumna(41, a, 0), 0);  // no matrix
}

TEST_F(Claves, RestauraLaDisposicionAnteriorSoloSiEmpareja) {
  Conectada("P1", "1", 11);   // A
  Conectada("P2", "11", 11);  // B
  ASSERT_EQ(Resolver(), 1);
  ASSERT_EQ(Fila(11, 0, 4), "A...");
  // A hand-made order: A's cell moved to column 3, a placed session recorded in it.
  std::swap(*ObtenerCeldaConex(11, 0, 0), *ObtenerCeldaConex(11, 0, 3));
  ObtenerCeldaConex(11, 0, 3)->CasillaColocada = 6;
  ObtenerCeldaConex(11, 0, 3)->IndiceSesion = 4;
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(Fila(11, 0, 4), "...A");
  EXPECT_EQ(Fila(11, 1, 4), "BB..");
  EXPECT_EQ(ObtenerCeldaConex(11, 0, 3)->CasillaColocada, 6);
  EXPECT_EQ(ObtenerCeldaConex(11, 0, 3)->IndiceSesion, 4);
  EXPECT_EQ(Grupos(11, 5), "1 2 - 4 -");

  // Named in ConexionSinRestaurar: the fresh layout.
  ConexionSinRestaurar = 11;
  ASSERT_EQ(Resolver(), 1);
  ConexionSinRestaurar = kNinguno;
  EXPECT_EQ(Fila(11, 0, 4), "A...");

  // A changed session no longer pairs: the fresh layout.
  std::swap(*ObtenerCeldaConex(11, 0, 0), *ObtenerCeldaConex(11, 0, 3));
  std::strcpy(Asignaturas[0].SESICON, "2");
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(Fila(11, 0, 4), "AA..");

  // A new member changes the row count: the fresh layout.
  std::swap(*ObtenerCeldaConex(11, 1, 0), *ObtenerCeldaConex(11, 1, 5));
  Conectada("P3", "1", 11);
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(Fila(11, 1, 6), "BB....");
}

TEST_F(Claves, NoRestauraUnaDisposicionConChoques) {
  Flexible("P1", "1", 13, 1);  // A
  Flexible("P2", "1", 13, 2);  // B
  ASSERT_EQ(Resolver(), 1);
  ASSERT_EQ(Fila(13, 1, 2), "B.");
  // B now has A's teacher: the previous layout would pair but puts them together.
  std::strcpy(Asignaturas[1].PROF, "P1");
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(Fila(13, 0, 2), "A.");
  EXPECT_EQ(Fila(13, 1, 2), ".B");
}

TEST_F(Claves, LineaDeEstadoYCursor) {
  EstadoGrabado estado;
  Conectada("P1", "1", 3);
  ASSERT_EQ(Resolver(), 1);
  EXPECT_EQ(estado.textos, (std::vector<std::string>{"0 - Trabajando . . .", "0"}));
  EXPECT_EQ(estado.ocupados, 0);

  // A stop leaves the text for the caller; the cursor count is balanced.
  for (int i = 0; i < kMaxMiembrosConexion; ++i) Conectada("P1", "1", 3);
  plataforma::DialogosGuion guion;
  guion.ResponderMensaje(plataforma::RespuestaOK);
  estado.textos.clear();
  EXPECT_EQ(Resolver(), 0);
  EXPECT_EQ(estado.textos, (std::vector<std::string>{"0 - Trabajando . . ."}));
  EXPECT_EQ(estado.ocupados, 0);
}

}  // namespace
