/*
 * Fits the timetable model to a new week size and recomputes the values that depend on the general
 * parameters. Cells are numbered day after day, two per hour, so changing the hours renumbers
 * every cell from the second day on. SesionesFueraDeRejilla and Redimensiona read NumDias and
 * NumHoras as the old size and must run before the caller stores the new one; AjustarHorasImpresas
 * needs the new NumHoras already stored.
 */
#include "timetable/dataentry/parametros.h"

#include <algorithm>
#include <cstring>

#include "timetable/model/busquedas.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"

namespace {

// The index of an old cell (day, half hour) in the new grid, or -1 when it is outside.
int CasillaNueva(int casilla, int horasViejas, int dias, int horas) {
  // An unplaced item stays unplaced. Example: with 14 old hours, cell 45 is day 1, half hour 17;
  // with 10 new hours it becomes 1 * 20 + 17 = 37, and with 8 it is outside, since 17 >= 16.
  if (casilla < 0) return -1;
  const int dia = casilla / (2 * horasViejas), media = casilla % (2 * horasViejas);
  if (dia >= dias || media >= 2 * horas) return -1;
  return dia * 2 * horas + media;
}

// One layer of 280 cells in the new layout; "libre" where the old grid had no cell.
template <typename T>
void Relayer(T* celdas, T libre, int d0, int h0, int dias, int horas) {
  // Old and new layouts share the same array, so the source is copied before any cell is
  // overwritten.
  T copia[kCasillas];
  std::copy(celdas, celdas + kCasillas, copia);
  for (int dia = 0; dia < dias; ++dia)
    for (int media = 0; media < 2 * horas; ++media)
      celdas[dia * 2 * horas + media] =
          (dia < d0 && media < 2 * h0) ? copia[dia * 2 * h0 + media] : libre;
}

}  // namespace

void Redimensiona(int dias, int horas) {
  if (dias < 1 || dias > 7 || horas < 1 || horas > 20) return;
  const int d0 = NumDias, h0 = NumHoras;
  const struct { TEntidad* fichas; int cuenta; int capas; } grupos[] = {
      {FichasGrupos, NumGrupos, 1}, {FichasProfesores, NumProfesores, 1},
      {FichasAulas, NumAulas, kCapasAula}};
  for (const auto& g : grupos) {
    const int cuenta = std::clamp(g.cuenta, 0, CapacidadFichas(g.fichas));
    for (int i = 0; i < cuenta; ++i) {
      Relayer(g.fichas[i].CuadroHorario, '.', d0, h0, dias, horas);
      std::int32_t* ocupacion = OcupacionDe(g.fichas, i);
      // A null occupancy ends the loop at once; otherwise each layer takes kCasillas consecutive
      // cells.
      for (int capa = 0; ocupacion && capa < g.capas; ++capa)
        Relayer(ocupacion + capa * kCasillas, std::int32_t{-1}, d0, h0, dias, horas);
    }
  }
  for (int i = 0; i < std::clamp(NumTextosLibres, 0, CapTextosLibres); ++i) {
    TTextoLibre& t = TextosLibres[i];
    if (t.Casilla >= 0) t.Casilla = static_cast<std::int16_t>(CasillaNueva(t.Casilla, h0, dias, horas));
  }
  // UltimaSesion is the index of the last session, not a count, hence the <=.
  for (int i = 0; i <= UltimaSesion && i < CapSesiones; ++i)
    Sesiones[i].Casilla = CasillaNueva(Sesiones[i].Casilla, h0, dias, horas);
}

int SesionesFueraDeRejilla(int dias, int horas) {
  int cuenta = 0;
  for (int i = 0; i <= UltimaSesion && i < CapSesiones; ++i) {
    const int s = Sesiones[i].Casilla;
    if (s >= 0 && (s % (2 * NumHoras) >= 2 * horas || s / (2 * NumHoras) >= dias)) ++cuenta;
  }
  return cuenta;
}

TOpcionesUsadas RevisarAsignaturas() {
  TOpcionesUsadas usadas;
  int* const cuentaAnterior = CuentaBusqueda;
  // BuscarEntidad takes its record count through this global pointer, so it is aimed at the rooms
  // for the loop and put back afterwards.
  CuentaBusqueda = &NumAulas;
  for (int i = 0; i < std::clamp(NumAsignaturas, 0, CapAsignaturas); ++i) {
    TAsignatura& a = Asignaturas[i];
    int codigos = 0;
    for (const char* aula : a.AULA) codigos += aula[0] != '\0';
    a.Aula = codigos < 2 ? BuscarEntidad(FichasAulas, a.AULA[0], -1) : kVarios;
    usadas.AulaIndet |= a.Aula == kVarios;
    usadas.ProfIndet |= a.Profesor == kVarios;
    // An unset connection holds kNinguno, which is above kVarios, so only a real number counts as
    // use.
    usadas.ConexFlex |= a.NCONFLEX < kVarios;
  }
  CuentaBusqueda = cuentaAnterior;
  return usadas;
}

void AjustarHorasImpresas() {
  for (TConfCelda& c : ConfCeldas) {
    c.PrimeraHora = 1;
    c.UltimaHora = NumHoras;
  }
}
