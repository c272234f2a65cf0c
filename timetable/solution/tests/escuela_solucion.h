// A small school with a timetable for the tests of the views and cells: two teachers,
// two groups, two rooms, two subject names and the default cell layouts.
#pragma once

#include <cstring>
#include <string>

#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/model/tests/escuela.h"
#include "timetable/data/configuracion.h"
#include "timetable/solution/celdas.h"
#include "timetable/solution/vista.h"

// Fills the global tables with a known starting state and keeps the indexes of what it creates, so
// that tests can refer to a teacher, room or line by member. SetUp runs the base school first,
// then resets layouts, selections and labels, and creates the entities before the lines that refer
// to them. SesionDe turns a line into linked session units and can place them, while Vista
// prepares a view state. A fixture that changes this data has to call this SetUp first.
class EscuelaSolucion : public Escuela {
 protected:
  void SetUp() override {
    Escuela::SetUp();
    for (int v = 0; v < kVistasConf; ++v) PlantillaPorDefecto(v, 0);
    for (TSeleccionCelda& s : SeleccionesConf) s = TSeleccionCelda{};
    for (TPermutacion& p : ListaPermutacion) p = TPermutacion{};
    for (int i = 0; i < kCapOrdenEntidades; ++i) OrdenEntidades[i] = -1;
    NumOrdenEntidades = 0;
    for (int i = 0; i < kEtiquetasHoras; ++i) {
      TEtiquetaHora& e = EtiquetasHoras[i];
      std::memset(&e, 0, sizeof e);
      // Two labels per hour: even ones are full hours, odd ones halves. For i = 3 the label is
      // "2½" and the start, from 8 + 3 / 2, is "09:30".
      std::snprintf(e.Etiqueta, sizeof e.Etiqueta, i % 2 ? "%d\xBD" : "%d", i / 2 + 1);
      char inicio[12];
      std::snprintf(inicio, sizeof inicio, "%02d:%s", 8 + i / 2, i % 2 ? "30" : "00");
      e.LongInicio = 5;
      // Copies the five characters without a terminator; LongInicio carries the length.
      std::memcpy(e.Inicio, inicio, 5);
      e.LongDuracion = 2;
      std::memcpy(e.Duracion, i % 2 ? "30" : "60", 2);
    }
    std::strcpy(NombresDias[0], "Lunes");
    std::strcpy(NombresDias[1], "Martes");

    ana = Profesor("ANA");
    std::strcpy(FichasProfesores[ana].NOMBRE, "Ana Ruiz");
    std::strcpy(FichasProfesores[ana].DEPART, "Ciencias");
    luis = Profesor("LUIS");
    std::strcpy(FichasProfesores[luis].NOMBRE, "Luis Gil");
    g1a = Grupo("1A");
    CamposGrupo(g1a, "M", "ESO", "1", "A", "Primero A");
    g1b = Grupo("1B");
    CamposGrupo(g1b, "M", "ESO", "1", "B", "Primero B");
    a1 = Aula("A1");
    std::strcpy(FichasAulas[a1].NOMBRE, "Aula uno");
    std::strcpy(FichasAulas[a1].EDIFICIO, "Norte");
    a2 = Aula("A2");
    mat = NombreAsig("MAT");
    std::strcpy(NombresAsig[mat].ABREV8, "MATEMAT");
    std::strcpy(NombresAsig[mat].NOMBRE, "Matemáticas");
    NombresAsig[mat].COLORFONDO = 0x00FF00;
    NombresAsig[mat].COLORFUENT = 0x0000FF;
    len = NombreAsig("LEN");
    lineaMat = Linea(mat, g1a, ana, a1, "3");
    lineaLen = Linea(len, g1b, luis, a2, "2");
    for (int l : {lineaMat, lineaLen}) Asignaturas[l].NCON = Asignaturas[l].NCONFLEX = kNinguno;
    // The free rooms' capacity: every room holds two sessions at once.
    for (int a : {a1, a2}) std::memset(FichasAulas[a].CuadroHorario, '2', kCasillas);
    HaySolucion = 1;
  }

  static void CamposGrupo(int g, const char* turno, const char* nivel, const char* curso, const char* grupo,
                          const char* descrip) {
    TCamposGrupo& c = FichasGrupos[g].G;
    // strcpy checks no length, so each text must fit its field with its terminator.
    std::strcpy(c.TURNO, turno);
    std::strcpy(c.NIVEL, nivel);
    std::strcpy(c.CURSO, curso);
    std::strcpy(c.GRUPO, grupo);
    std::strcpy(FichasGrupos[g].DESCRIP, descrip);
  }

  // A session of a line of n units (hours without half hours) chained together, placed
  // from day dia and hour hora when hora >= 0. Gives its first unit.
  int SesionDe(int linea, int unidades, int dia, int hora) {
    const TAsignatura& a = Asignaturas[linea];
    int primera = -1, anterior = -1;
    for (int k = 0; k < unidades; ++k) {
      const int s = Sesion(a.Grupo, a.Profesor, a.Aula, linea);
      Sesiones[s].PosicionUnidad = static_cast<std::int16_t>(k);
      Sesiones[s].Unidades = static_cast<std::int16_t>(unidades);
      // kNinguno in these fields leaves the session with the group, teacher and room of its line
      // until a test sets others.
      Sesiones[s].Conexion = Sesiones[s].ConexionFlex = Sesiones[s].NivelConexion = kNinguno;
      Sesiones[s].GrupoReasignado = Sesiones[s].ProfesorReasignado = Sesiones[s].AulaReasignada = kNinguno;
      Sesiones[s].ProfesorElegido = Sesiones[s].AulaElegida = kNinguno;
      if (primera < 0) primera = s;
      if (anterior >= 0) Sesiones[anterior].Enlace = s;
      // Closes the ring at each step: units p, q, r end as p to q, q to r, r to p, and a single
      // unit points to itself.
      Sesiones[s].Enlace = primera;
      anterior = s;
    }
    // Placed after the loop, once the whole ring is linked. A negative hour leaves it unplaced
    // whatever the day.
    if (hora >= 0) ColocarCadena(primera, dia * CasillasDia() + hora * 2);
    return primera;
  }

  // The single view of a kind on one entity.
  static TEstadoVista Vista(int vista, int entidad = 0) {
    TEstadoVista e;
    e.FichasVista = FichasDeVista(vista);
    e.EntidadVista = entidad;
    FijarVista(e, vista);
    return e;
  }

  int ana = 0, luis = 0, g1a = 0, g1b = 0, a1 = 0, a2 = 0, mat = 0, len = 0, lineaMat = 0, lineaLen = 0;
};
