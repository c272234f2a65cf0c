#include <set>

#include "timetable/model/preparacion/tests/preparacion.h"

namespace {

using Apila_ = Preparacion;

// Units of one line's own session, and of a connection, with the links the chains need:
// the first session links to the last, every other one to the one before it.
TEST_F(Apila_, ConexionEnSuPrimerMiembroYLuegoLasSesionesPropias) {
  const int a = Conectada("P1", "1", 5);
  std::strcpy(Asignaturas[a].SESI, "211");  // 2 h, 1 h, and 1 h taught in the connection
  Asignaturas[a].NALUM = 23;
  Asignaturas[a].TIPO = 'G';
  const int b = Conectada("P2", "1", 5);  // easier: comes first in the order
  ASSERT_EQ(Preparar(), 1);
  ASSERT_EQ(UltimaSesion, 4);

  // The connection when b is read: column 0, one session per row, one chain.
  for (int s : {0, 1}) {
    EXPECT_EQ(Sesiones[s].Conexion, 5);
    EXPECT_EQ(Sesiones[s].ColumnaMatriz, 0);
    EXPECT_EQ(Sesiones[s].FilaMatriz, s);
    EXPECT_EQ(Sesiones[s].Casilla, -1);
  }
  EXPECT_EQ(Sesiones[0].Enlace, 1);
  EXPECT_EQ(Sesiones[1].Enlace, 0);
  EXPECT_EQ(std::set<int>({Sesiones[0].Asignatura, Sesiones[1].Asignatura}), std::set<int>({a, b}));

  // a's own sessions: 2 h as two units of one chain and one id, then 1 h alone.
  for (int s : {2, 3, 4}) {
    const TSesion& x = Sesiones[s];
    EXPECT_EQ(x.Asignatura, a);
    EXPECT_EQ(x.Conexion, kNinguno);
    EXPECT_EQ(x.Duracion, 2);
    EXPECT_EQ(x.Alumnos, 23);
    EXPECT_EQ(x.Tipo, 'G');
    EXPECT_EQ(x.Casilla, -1);
    EXPECT_EQ(x.FilaMatriz, 0);
    EXPECT_EQ(x.ColumnaMatriz, s - 2);
    EXPECT_EQ(x.ProfesorElegido, kNinguno);
  }
  EXPECT_EQ(Sesiones[2].Enlace, 3);
  EXPECT_EQ(Sesiones[3].Enlace, 2);
  EXPECT_EQ(Sesiones[2].PosicionUnidad, 0);
  EXPECT_EQ(Sesiones[3].PosicionUnidad, 1);
  EXPECT_EQ(Sesiones[3].Unidades, 2);
  EXPECT_EQ(Sesiones[2].IdSesion, Sesiones[3].IdSesion);
  EXPECT_NE(Sesiones[2].IdSesion, kNinguno);
  EXPECT_EQ(Sesiones[4].Enlace, 4);
  EXPECT_EQ(Sesiones[4].IdSesion, kNinguno);
  EXPECT_EQ(Sesiones[4].Unidades, 1);
  EXPECT_EQ(HaySolucion, 1);
  EXPECT_EQ(estado.ocupados, 0);
}

TEST_F(Apila_, UnaSesionDeTresUnidadesEsUnaCadenaCircular) {
  const int a = Propia(nombre_, grupo_, Profesor("P1"), kNinguno, "3");
  ASSERT_EQ(Preparar(), 1);
  ASSERT_EQ(UltimaSesion, 2);
  EXPECT_EQ(SesionesDe(a), std::vector<int>({0, 1, 2}));
  EXPECT_EQ(Sesiones[0].Enlace, 2);
  EXPECT_EQ(Sesiones[1].Enlace, 0);
  EXPECT_EQ(Sesiones[2].Enlace, 1);
}

// Columns 0 and 1 form group 1, column 2 group 2: a chain of 4 and a chain of 2, with a
// filler for each empty cell.
TEST_F(Apila_, GruposDeColumnasConRellenos) {
  const int a = Conectada("P1", "11", 7);
  const int b = Conectada("P2", "11", 7);
  ClavesPendientes = 1;
  ASSERT_EQ(Numerar(), 1);
  const int R = Conexiones[7].Filas, W = Conexiones[7].Columnas;
  ASSERT_EQ(R, 2);
  const int filaB = ObtenerCeldaConex(7, 0, 0)->Asignatura == b ? 0 : 1, filaA = 1 - filaB;
  IniciarCeldaConex(*ObtenerCeldaConex(7, filaB, 1));
  *ObtenerCeldaConex(7, filaA, 2) = *ObtenerCeldaConex(7, filaA, 1);
  for (int k = 0; k < W; ++k) ObtenerCeldaConex(7, R, k)->Duracion = k < 2 ? 1 : k == 2 ? 2 : 3;
  ASSERT_EQ(Apila(), 1);
  ASSERT_EQ(UltimaSesion, 5);
  const int enlaces[] = {3, 0, 1, 2, 5, 4};
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(Sesiones[s].Enlace, enlaces[s]) << s;
    EXPECT_EQ(Sesiones[s].FilaMatriz, s % 2);
    EXPECT_EQ(Sesiones[s].ColumnaMatriz, s / 2);
  }
  for (int s : {2 + filaB, 4 + filaB}) {
    const TSesion& relleno = Sesiones[s];
    EXPECT_EQ(relleno.Asignatura, kNinguno) << s;
    EXPECT_EQ(relleno.Profesor, kNinguno);
    EXPECT_EQ(relleno.Conexion, 7);  // of the last line read, a
    EXPECT_EQ(relleno.Casilla, -1);
  }
  EXPECT_EQ(Sesiones[2 + filaA].Asignatura, a);
  EXPECT_EQ(Sesiones[4 + filaA].Asignatura, a);
}

TEST_F(Apila_, SinLineasNoHaySesiones) {
  ASSERT_EQ(Preparar(), 1);
  EXPECT_EQ(UltimaSesion, -1);
  EXPECT_EQ(HaySolucion, 1);
}

TEST_F(Apila_, ElEdificioDeLaLineaOElDeSuAula) {
  const int aula = Aula("A1");
  std::strcpy(FichasAulas[aula].EDIFICIO, "Norte");
  const int a = Propia(nombre_, grupo_, kNinguno, aula, "1");
  const int b = Propia(nombre_, grupo_, kNinguno, aula, "1");
  Asignaturas[b].EDIFICIO = 'S';
  ASSERT_EQ(Preparar(), 1);
  EXPECT_EQ(Sesiones[SesionesDe(a)[0]].Edificio, 'N');
  EXPECT_EQ(Sesiones[SesionesDe(b)[0]].Edificio, 'S');
}

TEST_F(Apila_, LaEstimacionExcedeLaCapacidad) {
  for (int k = 0; k < CapSesiones / 5 + 1; ++k) Propia(nombre_, grupo_, kNinguno, kNinguno, "11111");
  HaySolucion = 0;
  dialogos.ResponderMensaje(plataforma::RespuestaOK);
  EXPECT_EQ(Preparar(), 0);
  ASSERT_EQ(dialogos.Preguntas().size(), 1u);
  EXPECT_EQ(dialogos.Preguntas()[0].texto, "MEMORIA INSUFICIENTE EN APILA");
  EXPECT_EQ(UltimaSesion, 0);
  EXPECT_EQ(HaySolucion, 0);
  EXPECT_EQ(HuecosAsignaturas, nullptr);
  EXPECT_EQ(estado.ocupados, 0);
}

// The estimate leaves the connections' cells and fillers out: 15 connections of 100 lines,
// one with 14 sessions, pass it with 1560 and need 21000 sessions. Building stops at the
// end of the array.
TEST_F(Apila_, ConstruirSeDetieneAlFinalDelArray) {
  for (int c = 1; c <= 15; ++c) {
    Conectada("P1", "11111111111111", c);
    for (int k = 1; k < 100; ++k) Conectada("P1", "1", c);
  }
  dialogos.ResponderMensaje(plataforma::RespuestaOK);
  EXPECT_EQ(Preparar(), 0);
  ASSERT_EQ(dialogos.Preguntas().size(), 1u);
  EXPECT_EQ(dialogos.Preguntas()[0].texto, "MEMORIA INSUFICIENTE EN APILA 2");
  EXPECT_EQ(UltimaSesion, 0);
  EXPECT_EQ(Sesiones[CapSesiones - 1].Asignatura, kNinguno);
  EXPECT_EQ(Sesiones[CapSesiones].Asignatura, kNinguno);
  EXPECT_EQ(estado.ocupados, 0);
}

}  // namespace
