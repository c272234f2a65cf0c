#include "timetable/model/preparacion/regenerar.h"

#include "timetable/model/preparacion/tests/preparacion.h"

namespace {

// A school whose every chain is placed: two groups, three teachers, two rooms, a line of
// one 2-hour session, a line of two 1-hour sessions, a 1-hour line and a connection of
// two lines.
class Regenerar_ : public Preparacion {
 protected:
  void SetUp() override {
    Preparacion::SetUp();
    const int g2 = Grupo("2B");
    p1_ = Profesor("P1");
    p2_ = Profesor("P2");
    p3_ = Profesor("P3");
    const int a1 = Aula("A1"), a2 = Aula("A2");
    const int len = NombreAsig("LEN");
    l0_ = Propia(nombre_, grupo_, p1_, a1, "2");
    l1_ = Propia(len, grupo_, p2_, a2, "11");
    l2_ = Propia(nombre_, g2, p3_, a1, "1");
    Conectada("P1", "1", 4);
    Conectada("P2", "1", 4);
    ASSERT_EQ(Preparar(), 1);
    ColocarTodas();
    ClavesPendientes = 1;
    casillas_ = Casillas();
    ocupacion_ = Ocupacion();
    ultima_ = UltimaSesion;
  }

  // Changes the teacher code of a line, as an edit of the data does.
  void CambiarProfesor(int linea, const char* codigo) {
    std::strcpy(Asignaturas[linea].PROF, codigo);
    ClavesPendientes = 1;
  }

  int p1_ = 0, p2_ = 0, p3_ = 0, l0_ = 0, l1_ = 0, l2_ = 0, ultima_ = 0;
  std::vector<int> casillas_, ocupacion_;
};

TEST_F(Regenerar_, SinCambiosTodoQuedaIgualYSinAviso) {
  VersionDatos = 'D' + 1;  // "E"
  SesionPegar = 3;
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(UltimaSesion, ultima_);
  EXPECT_EQ(Casillas(), casillas_);
  EXPECT_EQ(Ocupacion(), ocupacion_);
  EXPECT_TRUE(dialogos.Preguntas().empty());
  EXPECT_EQ(SesionesAlDia, 1);
  EXPECT_EQ(VersionDatos, 'K');
  EXPECT_EQ(SesionPegar, -1);
  EXPECT_EQ(PreguntarComprobaciones, 1);
  EXPECT_EQ(CopiaSesiones, nullptr);
  EXPECT_EQ(estado.ocupados, 0);
  for (const char* fase : {"0 - Trabajando . . . 1/4", "0 - Trabajando . . . 4/4"})
    EXPECT_NE(std::find(estado.textos.begin(), estado.textos.end(), fase), estado.textos.end()) << fase;

  VersionDatos = 'N';
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(VersionDatos, 'N');
  EXPECT_EQ(Casillas(), casillas_);
}

TEST_F(Regenerar_, UnProfesorCambiadoSeRestauraEnLaSegundaPasada) {
  CambiarProfesor(l1_, "P3");
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(Casillas(), casillas_);
  for (int s : SesionesDe(l1_)) {
    EXPECT_EQ(Sesiones[s].Profesor, p3_);
    EXPECT_EQ(CeldasProfesores[p3_][Sesiones[s].Casilla], s);
    EXPECT_EQ(CeldasProfesores[p2_][Sesiones[s].Casilla], -1);
  }
  EXPECT_TRUE(dialogos.Preguntas().empty());
}

TEST_F(Regenerar_, UnaSesionDeOtraFormaQuedaSinColocarConAviso) {
  for (int reorganizar : {0, 1}) {
    SetUp();
    ReorganizacionAutomatica = reorganizar;
    std::strcpy(Asignaturas[l1_].SESI, "2");  // two sessions of 1 h become one of 2 h
    plataforma::DialogosGuion dialogos;
    dialogos.ResponderMensaje(plataforma::RespuestaOK);
    ASSERT_EQ(Regenerar(), 1);
    for (int s : SesionesDe(l1_)) EXPECT_EQ(Sesiones[s].Casilla, -1);
    for (int s : SesionesDe(l0_)) EXPECT_GE(Sesiones[s].Casilla, 0);
    ASSERT_EQ(dialogos.Preguntas().size(), 1u);
    const auto& aviso = dialogos.Preguntas()[0];
    std::string esperado = "Se han quitado algunas sesiones debido a los cambios efectuados en los datos. \n \n";
    if (reorganizar) esperado += "Tenga en cuenta que está activada la reorganización automática.";
    EXPECT_EQ(aviso.texto, esperado);
    EXPECT_EQ(aviso.icono, plataforma::Icono::Aviso);
  }
}

// The solution must not be lost when the preparation stops inside the regeneration.
TEST_F(Regenerar_, SiLaPreparacionFallaLaSolucionAnteriorSigue) {
  const int lineas = NumAsignaturas;
  for (int k = 0; k < CapSesiones / 5 + 1; ++k) Propia(nombre_, grupo_, kNinguno, kNinguno, "11111");
  dialogos.ResponderMensaje(plataforma::RespuestaOK);
  EXPECT_EQ(Regenerar(), 0);
  ASSERT_EQ(dialogos.Preguntas().size(), 1u);
  EXPECT_EQ(dialogos.Preguntas()[0].texto, "MEMORIA INSUFICIENTE EN APILA");
  EXPECT_EQ(UltimaSesion, ultima_);
  EXPECT_EQ(Casillas(), casillas_);
  EXPECT_EQ(Ocupacion(), ocupacion_);
  EXPECT_EQ(HaySolucion, 1);
  EXPECT_EQ(CopiaSesiones, nullptr);

  // The checks stop it: the same.
  NumAsignaturas = lineas;
  DobleDePruebas::resultado = 0;
  EXPECT_EQ(Regenerar(), 0);
  EXPECT_EQ(Casillas(), casillas_);
  EXPECT_EQ(Ocupacion(), ocupacion_);
  EXPECT_EQ(SesionesAlDia, 0);
}

TEST_F(Regenerar_, DosCadenasConElMismoProfesorALaVez) {
  // l0 (the later chain) is moved onto l2's slot and given l2's teacher: it is removed,
  // and the cells of l2, which stays, still show l2.
  const int s0 = SesionesDe(l0_)[0], s2 = SesionesDe(l2_)[0];
  ASSERT_GT(s0, s2);
  const int t = Sesiones[s2].Casilla;
  QuitarCadena(s0);
  for (int s : SesionesDe(l0_)) Sesiones[s].Aula = kNinguno;  // so that it fits beside l2
  ColocarCadena(s0, t);
  ASSERT_EQ(Sesiones[s0].Casilla, t);
  CambiarProfesor(l0_, "P3");
  dialogos.ResponderMensaje(plataforma::RespuestaOK);
  ASSERT_EQ(Regenerar(), 1);
  const int n0 = SesionesDe(l0_)[0], n2 = SesionesDe(l2_)[0];
  EXPECT_EQ(Sesiones[n0].Casilla, -1);
  ASSERT_EQ(Sesiones[n2].Casilla, t);
  EXPECT_EQ(CeldasProfesores[p3_][t], n2);
  EXPECT_EQ(CeldasAulas[Sesiones[n2].Aula][t], n2);
  EXPECT_EQ(CeldasGrupos[grupo_][t], -1);
  EXPECT_EQ(dialogos.Preguntas().size(), 1u);
}

TEST_F(Regenerar_, UnProfesorIndeterminadoSinElegirSeQuita) {
  CambiarProfesor(l2_, "*");
  dialogos.ResponderMensaje(plataforma::RespuestaOK);
  ASSERT_EQ(Regenerar(), 1);
  for (int s : SesionesDe(l2_)) EXPECT_EQ(Sesiones[s].Casilla, -1);
  for (int s : SesionesDe(l1_)) EXPECT_GE(Sesiones[s].Casilla, 0);
}

// One session only: the meter's share is computed without dividing by zero.
TEST_F(Preparacion, RegenerarConUnaSolaSesion) {
  const int a = Propia(nombre_, grupo_, Profesor("P1"), kNinguno, "1");
  ASSERT_EQ(Preparar(), 1);
  ASSERT_EQ(UltimaSesion, 0);
  ColocarCadena(0, 6);
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(Sesiones[SesionesDe(a)[0]].Casilla, 6);
  for (auto [posicion, total] : estado.progreso) {
    EXPECT_GE(posicion, 0);
    EXPECT_LE(posicion, 100);
  }
}

// A chain of 200 sessions (a connection of 100 lines with a block of two sessions) is
// longer than fixed pairing tables of 110 members would hold.
TEST_F(Preparacion, UnaCadenaMuyLargaSeRestaura) {
  for (int k = 0; k < 100; ++k) Conectada("P1", "(11)", 9);
  ASSERT_EQ(Preparar(), 1);
  int longitud = 0;
  RecorrerCadena(0, [&](int) { return ++longitud, true; });
  ASSERT_EQ(longitud, 200);
  ColocarCadena(0, 0);
  ASSERT_GE(Sesiones[0].Casilla, 0);
  ClavesPendientes = 1;
  const std::vector<int> antes = Casillas();
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(Casillas(), antes);
  EXPECT_TRUE(dialogos.Preguntas().empty());
}

// Data before version "E" stored one record per whole session: its units take its slot
// one unit length apart.
TEST_F(Preparacion, DatosAntiguosUnaSesionEnterasPorRegistro) {
  const int a = Propia(nombre_, grupo_, Profesor("P1"), kNinguno, "2");
  ASSERT_EQ(Preparar(), 1);
  ASSERT_EQ(UltimaSesion, 1);
  TSesion entera = Sesiones[0];
  entera.Duracion = 4;
  entera.Enlace = 0;
  entera.Casilla = 12;
  entera.Unidades = 1;
  Sesiones[0] = entera;
  Sesiones[1] = TSesion{};
  Sesiones[1].Asignatura = kNinguno;
  Sesiones[1].Enlace = 1;
  Sesiones[1].Casilla = -1;
  UltimaSesion = 0;
  VersionDatos = 'C';
  ClavesPendientes = 1;
  ASSERT_EQ(Regenerar(), 1);
  const std::vector<int> s = SesionesDe(a);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(Sesiones[s[0]].Casilla, 12);
  EXPECT_EQ(Sesiones[s[1]].Casilla, 14);
  EXPECT_EQ(VersionDatos, 'K');
}

}  // namespace
