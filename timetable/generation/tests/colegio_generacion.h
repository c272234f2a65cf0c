// A school for the tests of the generation actions: the working tables of a temporary
// start folder (Colegio), the settings of a fresh program, and small schools built with the
// codes the preparation resolves.
#pragma once

#include <cstring>

#include "timetable/generation/ajustes.h"
#include "timetable/generation/informes.h"
#include "timetable/model/preparacion/tests/colegio.h"
#include "timetable/data/configuracion.h"

class ColegioGeneracion : public Colegio {
 protected:
  void SetUp() override {
    Colegio::SetUp();
    AjustesGeneracionIniciales();
    VaciarCachesGeneracion();
    SesionEditada = SesionActual = SesionPegar = -1;
    SolucionModificada = 0;
    HaySolucion = 1;
    std::strcpy(NombreRespaldo, "RESPALDO");
  }
  // Every entity free the whole week, teachers with room for the day's hours.
  static void Libres() {
    for (int g = 0; g < NumGrupos; ++g) std::memset(FichasGrupos[g].CuadroHorario, '.', kCasillas);
    for (int p = 0; p < NumProfesores; ++p) {
      std::memset(FichasProfesores[p].CuadroHorario, '.', kCasillas);
      FichasProfesores[p].MAXHDIA = 10;
    }
    for (int a = 0; a < NumAulas; ++a) std::memset(FichasAulas[a].CuadroHorario, '.', kCasillas);
  }
  // The teacher's week prohibited but for the first hour of the first day.
  static void SoloPrimeraHora(int p) {
    std::memset(FichasProfesores[p].CuadroHorario, 'x', kCasillas);
    FichasProfesores[p].CuadroHorario[0] = FichasProfesores[p].CuadroHorario[1] = '.';
  }
  // A line taught in room A1.
  int Lineas(const char* asig, const char* grup, const char* prof, const char* horas, const char* sesi) {
    const int i = Linea(asig, grup, prof, horas, sesi);
    std::strcpy(Asignaturas[i].AULA[0], "A1");
    return i;
  }
  static int Colocadas() {
    int n = 0;
    for (int s = 0; s <= UltimaSesion; ++s) n += EsMiembroReal(Sesiones[s]) && Sesiones[s].Casilla >= 0;
    return n;
  }
  static int Reales() {
    int n = 0;
    for (int s = 0; s <= UltimaSesion; ++s) n += EsMiembroReal(Sesiones[s]);
    return n;
  }

  // Mathematics (three hours) and language (two) of one group, free all week.
  void EscuelaFacil() {
    NombreAsig("MAT");
    NombreAsig("LEN");
    Grupo("1A");
    Profesor("P1");
    Profesor("P2");
    Aula("A1");
    Lineas("MAT", "1A", "P1", "3", "111");
    Lineas("LEN", "1A", "P2", "2", "11");
    Libres();
  }
  // Two teachers of group 1A free only at the first hour of a 5 × 2 week: one of their two
  // chains cannot go anywhere. With otros, ten easy lines of group 1B besides.
  void EscuelaConFallo(bool otros = false) {
    NumDias = 5;
    NumHoras = 2;
    ReconstruirBandas();
    NombreAsig("MAT");
    NombreAsig("LEN");
    Grupo("1A");
    Grupo("1B");
    const int p1 = Profesor("P1"), p2 = Profesor("P2");
    Aula("A1");
    Aula("A2");
    Lineas("MAT", "1A", "P1", "1", "1");
    Lineas("LEN", "1A", "P2", "1", "1");
    if (otros)
      for (int i = 0; i < 10; ++i) {
        const std::string q = "Q" + std::to_string(i);
        NombreAsig(q.c_str());
        Profesor(q.c_str());
        std::strcpy(Asignaturas[Linea(q.c_str(), "1B", q.c_str(), "1", "1")].AULA[0], "A2");
      }
    Libres();
    SoloPrimeraHora(p1);
    SoloPrimeraHora(p2);
  }
};
