// The pre-generation checks on small schools.
#include <algorithm>

#include "colegio.h"
#include "timetable/model/claves.h"
#include "timetable/model/idioma.h"

namespace {

class Pruebas_ : public Colegio {
 protected:
  // Two clean lines of one group: MAT 3 hours with P1, LEN 2 hours with P2, both in A1.
  void EscuelaLimpia() {
    NombreAsig("MAT");
    NombreAsig("LEN");
    Grupo("1A");
    Profesor("P1");
    Profesor("P2");
    Aula("A1");
    std::strcpy(Asignaturas[Linea("MAT", "1A", "P1", "3", "111")].AULA[0], "A1");
    std::strcpy(Asignaturas[Linea("LEN", "1A", "P2", "2", "11")].AULA[0], "A1");
  }

  bool Contiene(const std::string& texto) {
    const std::vector<std::string> t = Textos();
    return std::find(t.begin(), t.end(), texto) != t.end();
  }

  const std::vector<std::string> kEncabezados = {
      "ERRORES:", "EN NOMBRES DE ASIGNATURAS", "EN ASIGNATURAS", "EN ASIGNATURAS DE PROFESORES",
      "EN GRUPOS:", "EN PROFESORES:", "EN AULAS:"};
};

TEST_F(Pruebas_, SinNombresNoHayFilasYSePara) {
  AnotarError("vieja", "", -1, -1);
  HayErrores = 1;
  EXPECT_EQ(Pruebas(), 0);
  EXPECT_TRUE(Errores().empty());
  EXPECT_EQ(HayErrores, 0);
}

TEST_F(Pruebas_, SinLineasDosFilasYSePara) {
  NombreAsig("MAT");
  EXPECT_EQ(Pruebas(), 0);
  EXPECT_EQ(Textos(), (std::vector<std::string>{"ERRORES:", "No hay asignaturas para colocar."}));
  EXPECT_EQ(HayErrores, 1);
}

TEST_F(Pruebas_, DatosLimpiosDanLosEncabezadosYSigue) {
  EscuelaLimpia();
  int colocados = 0;
  ServiciosValidacion.ColocarMarcos = [&] { ++colocados; };
  EXPECT_EQ(Pruebas(), 1);
  EXPECT_EQ(Textos(), kEncabezados);
  EXPECT_TRUE(dialogos_.Preguntas().empty());
  EXPECT_EQ(colocados, 1);
  EXPECT_EQ(ClavesPendientes, 1);
  // The loads for the ordering.
  EXPECT_EQ(HorasClaseDeGrupos[0], 10);
  EXPECT_EQ(HorasClaseDeProfesores[0], 6);
  EXPECT_EQ(HorasClaseDeAulas[0], 10);
  EXPECT_EQ(HuecosAsignaturas[1].Asignatura, 1);
  EXPECT_EQ(HuecosAsignaturas[1].Huecos, 60);
  // N follows the tab's chosen order (ASIG: LEN before MAT), in the table and the model.
  EXPECT_EQ(RepartosAsig[1].N, 1);
  EXPECT_EQ(RepartosAsig[0].N, 2);
  TwwTable& asig = M().TablaAsig;
  ASSERT_TRUE(asig.Active());
  asig.SetIndexName("ID");
  asig.First();
  EXPECT_EQ(asig.FieldByName("N").AsInteger(), 2);
  EXPECT_EQ(asig.FieldByName("N2").AsInteger(), 2);
  EXPECT_EQ(M().Validando, 0);
}

TEST_F(Pruebas_, LasAdvertenciasSoloConRespuestaSi) {
  EscuelaLimpia();
  TamanoConexiones[0] = -1;
  PreguntarComprobaciones = 1;
  dialogos_.ResponderMensaje(plataforma::RespuestaNo);
  EXPECT_EQ(Pruebas(), 1);
  EXPECT_EQ(Textos(), kEncabezados);
  ASSERT_EQ(dialogos_.Preguntas().size(), 1u);
  const auto& pregunta = dialogos_.Preguntas()[0];
  EXPECT_EQ(pregunta.texto, " ¿ HACER COMPROBACIONES ? ");
  EXPECT_EQ(pregunta.titulo, TituloAtencion);
  EXPECT_EQ(pregunta.botones, plataforma::Botones::SiNo);
  EXPECT_EQ(pregunta.icono, plataforma::Icono::Pregunta);

  dialogos_.ResponderMensaje(plataforma::RespuestaSi);
  EXPECT_EQ(Pruebas(), 1);
  std::vector<std::string> esperados = kEncabezados;
  esperados.push_back("ADVERTENCIAS");
  EXPECT_EQ(Textos(), esperados);
  EXPECT_FLOAT_EQ(OcupacionGrupos[0], 10.0f / 60.0f);
  EXPECT_EQ(TamanoConexiones[0], -1);
  // The tab's own table is left ordered by N.
  EXPECT_EQ(M().TablaAsig.IndexName(), "N");
}

TEST_F(Pruebas_, UnGrupoConMasHorasQueHuecos) {
  NombreAsig("MAT");
  const int g = Grupo("1A");
  Profesor("P1");
  Aula("A1");
  std::memset(FichasGrupos[g].CuadroHorario + 10, 'x', 10);  // 50 usable half hours
  std::strcpy(Asignaturas[Linea("MAT", "1A", "P1", "30", "66666")].AULA[0], "A1");
  PreguntarComprobaciones = 1;
  dialogos_.ResponderMensaje(plataforma::RespuestaNo);
  EXPECT_EQ(Pruebas(), 1);  // nothing wrong in the data themselves
  dialogos_.ResponderMensaje(plataforma::RespuestaSi);
  EXPECT_EQ(Pruebas(), 0);
  const FilaError fila{"Nº de huecos menor que nº de horas de clase en grupo:  1A", "GRUPOS", 0, -1};
  const std::vector<FilaError> filas = Errores();
  EXPECT_NE(std::find(filas.begin(), filas.end(), fila), filas.end());
  // The message ends in a blank and one more comes before the number.
  EXPECT_TRUE(Contiene("Nº de huecos insuficiente para asig. nº  1"));
  EXPECT_EQ(HayErrores, 1);
}

TEST_F(Pruebas_, SesionesQueNoCabenEnLosDias) {
  NombreAsig("MAT");
  NombreAsig("LEN");
  const int g = Grupo("1A");
  Grupo("1B");
  Profesor("P1");
  std::memset(FichasGrupos[g].CuadroHorario + 4 * 12, 'x', 12);  // the fifth day closed
  Linea("MAT", "1A", "P1", "5", "11111");
  Asignaturas[Linea("MAT", "1A", "P1", "5", "11111")].TIPO = 'G';
  // Whole week of 1B: two open half hours, two closed, and so on.
  for (int t = 0; t < kCasillas; ++t) FichasGrupos[1].CuadroHorario[t] = (t / 2) % 2 ? 'x' : '.';
  Linea("LEN", "1B", "P1", "2", "2");
  PreguntarComprobaciones = 1;
  dialogos_.ResponderMensaje(plataforma::RespuestaSi);
  EXPECT_EQ(Pruebas(), 0);
  // ASIG order: LEN is line 1, the two MAT lines are 2 and 3.
  EXPECT_TRUE(Contiene("Nº de dias libres insuf. para las sesiones de asig nº  2"));
  EXPECT_FALSE(Contiene("Nº de dias libres insuf. para las sesiones de asig nº  3"));
  EXPECT_TRUE(Contiene("No cabe la sesión de 2.0 horas de la asig. nº 1"));
}

TEST_F(Pruebas_, UnErrorDeLosDatosParaAunqueSeRellenenLasCargas) {
  EscuelaLimpia();
  std::strcpy(Asignaturas[0].GRUP, "9Z");
  EXPECT_EQ(Pruebas(), 0);
  EXPECT_TRUE(Contiene("Grupo desconocido en línea nº 2"));
  EXPECT_EQ(HorasClaseDeProfesores[1], 4);
  EXPECT_EQ(HayErrores, 1);
}

TEST_F(Pruebas_, UnProfesorSinLineasNoSeCompara) {
  EscuelaLimpia();
  std::strcpy(Asignaturas[1].PROF, "*");
  Profesor("P3");  // class hours only through the teacher–subject table
  AsigProf("LEN", "1ESO", "1", {{"P3", 1}});
  PreguntarComprobaciones = 1;
  dialogos_.ResponderMensaje(plataforma::RespuestaSi);
  Pruebas();
  EXPECT_GT(HorasClaseDeProfesores[2], 0);
  EXPECT_FALSE(Contiene("Nº de h. de clase mayor que nº de h. permit. en prof.  P3"));
}

}  // namespace
