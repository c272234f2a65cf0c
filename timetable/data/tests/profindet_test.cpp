#include "timetable/model/profindet.h"

#include "timetable/data/tests/escuela_datos.h"

class ProfIndet : public EscuelaDatos {};

// Each pair of line and chosen teacher counts one use of the teacher in the row of its
// subject, level and course.
TEST_F(ProfIndet, CadaLineaYProfesorCuentaUnaVez) {
  const int g = Entidad(FichasGrupos, NumGrupos, "1A", "");
  Texto(FichasGrupos[g].G.NIVEL, "ESO12");  // cut to 5 characters: all of it
  Texto(FichasGrupos[g].G.CURSO, "1");
  const int t = Entidad(FichasProfesores, NumProfesores, "P1", "");
  const int otro = Entidad(FichasProfesores, NumProfesores, "P2", "");
  NombresAsig[0].Indice = 0;
  NumNombresAsig = 1;
  TAsigProf& fila = AsigProfs[1];
  fila.Indice = 1;
  fila.NombreAsig = 0;
  Texto(fila.NIVEL, "ESO12");
  Texto(fila.CURSO, "1");
  fila.Profesores[3] = t;
  NumAsigProf = 2;
  for (int i = 0; i < 2; ++i) {
    TAsignatura& a = Asignaturas[NumAsignaturas++];
    a.Indice = i;
    a.NombreAsig = 0;
    a.Grupo = g;
    a.Profesor = kVarios;
    Texto(a.PROF, "*");
  }
  UltimaSesion = -1;
  for (int linea : {0, 0, 0, 1}) {
    const int s = Sesion(linea, -1);
    Sesiones[s].ProfesorElegido = t;
    Sesiones[s].Casilla = 2 * s;
  }
  const int suelta = Sesion(1, -1);  // unplaced: not counted
  Sesiones[suelta].ProfesorElegido = otro;
  for (int s = 0; s <= UltimaSesion; ++s) ContarProfIndet(s);
  EXPECT_EQ(fila.Usos[3], 2);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(Sesiones[s].FilaAsigProf, 1);
  EXPECT_EQ(Sesiones[suelta].FilaAsigProf, 0);
}
