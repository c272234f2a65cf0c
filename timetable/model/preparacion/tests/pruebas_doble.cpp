/*
 * Fills the arrays that Numerar reads, in place of the full checks: it resolves the codes, then
 * stores class hours, usable slots and connection sizes. The test's adjustment runs last and can
 * overwrite them, and the test also chooses the result.
 */
#include "timetable/model/preparacion/tests/pruebas_doble.h"

#include <cstring>

#include "timetable/model/claves.h"
#include "timetable/model/codigos.h"
#include "timetable/model/medidas.h"
#include "timetable/model/preparacion/trabajo.h"

namespace {

// Load is class hours over usable slots, so 15 over 60 gives 0.25. With no usable slots the entry
// keeps its earlier value, which avoids dividing by zero.
void Cargas(const TEntidad* fichas, int cuenta, const std::int32_t* horas, float* ocupacion) {
  for (int i = 0; i < cuenta; ++i) {
    const int huecos = HuecosPermitidos(fichas[i].CuadroHorario, fichas[i].CodigosPref);
    if (fichas[i].Indice < kNinguno && huecos > 0) ocupacion[i] = static_cast<float>(horas[i]) / huecos;
  }
}

}  // namespace

int Pruebas() {
  ++DobleDePruebas::llamadas;
  ClavesPendientes = 1;
  if (!AsignaClav()) return 0;
  ClavesPendientes = 0;
  for (int g = 0; g < NumGrupos; ++g)
    if (FichasGrupos[g].Indice < kNinguno) HorasClaseDeGrupos[g] = HorasClaseGrupo(g);
  for (int p = 0; p < NumProfesores; ++p)
    if (FichasProfesores[p].Indice < kNinguno) HorasClaseDeProfesores[p] = HorasClaseProfesor(p);
  for (int a = 0; a < NumAulas; ++a)
    if (FichasAulas[a].Indice < kNinguno) HorasClaseDeAulas[a] = HorasClaseAula(a);
  ClavesPendientes = 1;
  for (int i = 0; i < NumAsignaturas; ++i) {
    // Written before the skip, so unused lines also carry their number into the sort.
    HuecosAsignaturas[i].Asignatura = i;
    if (Asignaturas[i].Indice >= kNinguno) continue;
    char patron[kCasillas] = {};
    std::memset(patron, '.', CasillasSemana());
    PatronAsignatura(Asignaturas[i], patron, 0);
    HuecosAsignaturas[i].Huecos = HuecosPermitidos(patron, nullptr);
  }
  // Starts at 1, so entry 0 is left untouched.
  for (int c = 1; c < CapConexiones; ++c) TamanoConexiones[c] = static_cast<float>(ContarAsigConexion(c));
  if (PreguntarComprobaciones) {
    Cargas(FichasGrupos, NumGrupos, HorasClaseDeGrupos, OcupacionGrupos);
    Cargas(FichasProfesores, NumProfesores, HorasClaseDeProfesores, OcupacionProfesores);
    Cargas(FichasAulas, NumAulas, HorasClaseDeAulas, OcupacionAulas);
  }
  if (DobleDePruebas::ajuste) DobleDePruebas::ajuste();
  return DobleDePruebas::resultado;
}
