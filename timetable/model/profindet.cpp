/*
 * Links a session to its teacher–subject row by copying the link of an earlier matching session or
 * by searching the table, where it also counts the use. Calls should run in ascending session
 * order, because the copied link must already be set.
 */
#include "timetable/model/profindet.h"

#include <cstring>

char FirmaDatos[kLongFirma + 1];
char VersionDatos = 'N';
int SesionesAlDia = 0;

namespace {

// Fixed text fields compared up to n characters, like strncmp on the stored texts.
bool IgualesHasta(const char* a, const char* b, std::size_t n) {
  return std::strncmp(a, b, n) == 0;
}

}  // namespace

void ContarProfIndet(int s) {
  if (!SesionValida(s)) return;
  TSesion& sesion = Sesiones[s];
  // Values below kVarios are real teacher indices: a reassigned or fixed teacher needs no link.
  if (sesion.ProfesorReasignado < kVarios || sesion.Profesor < kVarios) return;
  if (sesion.Casilla < 0 || !EsMiembroReal(sesion)) return;

  for (int j = 0; j < s; ++j) {
    const TSesion& anterior = Sesiones[j];
    if (anterior.ProfesorElegido == sesion.ProfesorElegido &&
        anterior.Asignatura == sesion.Asignatura) {
      sesion.FilaAsigProf = anterior.FilaAsigProf;
      return;
    }
  }

  const TAsignatura& linea = Asignaturas[sesion.Asignatura];
  if (linea.PROF[0] != '*' || linea.Grupo < 0 || linea.Grupo >= CapGrupos) return;
  const TEntidad& grupo = FichasGrupos[linea.Grupo];
  char nivel[6] = {}, curso[4] = {};
  std::memcpy(nivel, grupo.G.NIVEL, 5);
  std::memcpy(curso, grupo.G.CURSO, 3);

  for (int f = 0; f < CapAsigProf; ++f) {
    TAsigProf& fila = AsigProfs[f];
    if (fila.NombreAsig != linea.NombreAsig || !IgualesHasta(fila.NIVEL, nivel, sizeof nivel) ||
        !IgualesHasta(fila.CURSO, curso, sizeof curso))
      continue;
    sesion.FilaAsigProf = f;
    for (int k = 0; k < 10; ++k) {
      // The capacity test keeps an empty place from matching a session with no chosen teacher.
      if (fila.Profesores[k] < CapProfesores && fila.Profesores[k] == sesion.ProfesorElegido) {
        ++fila.Usos[k];
        break;
      }
    }
    return;
  }
}
