/*
 * Judges whether a session or the free text in hand could go at a slot by reading the occupation
 * grids, without placing it. ComprobarAula and BloqueantesTextoLibre gather the chains in the way
 * in a list supplied by the caller, while CondicionesIncumplidas and CondicionesTextoLibre compare
 * the run with availability patterns and condition codes. For a session open to several rooms
 * ComprobarAula calls ElegirAulaVarias, which may ask the user and keeps the kind of answer in
 * CualquierAula for later calls. Checking therefore has side effects: chosen rooms and teachers
 * stay stored in the sessions even when the result is unfavourable. Slots are half hours numbered
 * through the week, so dividing by CasillasDia() gives the day and the remainder the slot of the
 * day.
 */
#include "timetable/solution/comprobaciones.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "timetable/generation/busqueda.h"
#include "timetable/generation/pruebas_cadena.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/codigos.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/model/medidas.h"
#include "timetable/solution/edicion.h"

int CualquierAula = -1;

namespace {

// Negative values and the markers from kVarios upwards fail the test, so an index that passes
// names one definite entity, though it may still exceed the number in use.
bool Determinado(int i) { return i >= 0 && i < kVarios; }

// The first candidate below 29998; -1 when none.
int Primero(std::initializer_list<int> candidatos) {
  // The order of the list is the priority: callers put the reassigned entity first so that it
  // overrides the session's own.
  for (int c : candidatos)
    if (Determinado(c)) return c;
  return -1;
}

// Either mark is enough: such a session can't be displaced, so the checks stop with kAulaFija
// instead of listing its chain.
bool Bloqueada(int x) { return (Sesiones[x].Marcas & (kMarcaFija | kMarcaMovida)) != 0; }

// The length is bounded by the field because a full-width abbreviation may have no terminating
// zero.
std::string Abrev(const TEntidad& e) { return std::string(e.ABREV, strnlen(e.ABREV, sizeof e.ABREV)); }

// ElegirAulaVarias uses some of these texts as snprintf formats, so a translation must keep the
// same %s places in the same order as the default.
std::string Texto(const char* clave, const char* defecto) {
  char buffer[kLongitudMensaje];
  TextoIdioma(clave, defecto, buffer);
  return buffer;
}

// A building letter that is set.
bool ConEdificio(char e) { return e != '\0' && e != ' '; }

// The day's band widths when the set breaks are the first ones (the rest 0); none
// otherwise, so that no run fits a band.
std::vector<int> AnchosBandas() {
  const int cortes[6] = {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6};
  int k = 0;
  while (k < 6 && cortes[k] > 0) ++k;
  // A break set after an unset one makes the bands unusable; the empty result then turns off the
  // kAulaCorte check in ComprobarAula.
  for (int j = k; j < 6; ++j)
    if (cortes[j] > 0) return {};
  std::vector<int> anchos;
  int anterior = 0;
  for (int j = 0; j < k; ++j) {
    // Breaks are in hours and widths in half-hour slots. With breaks at 4 and 6 in a day of 16
    // slots the widths are 8, 12 - 8 = 4 and, from the line after the loop, 16 - 12 = 4. Without
    // breaks the whole day is one band.
    anchos.push_back(2 * cortes[j] - anterior);
    anterior = 2 * cortes[j];
  }
  anchos.push_back(CasillasDia() - anterior);
  return anchos;
}

// The number of members of the chain of x.
int Miembros(int x) {
  int n = 0;
  RecorrerCadena(x, [&](int) {
    ++n;
    return true;
  });
  return n;
}

bool CapaLibre(int aula, int desde, int n) {
  // The index v without a layer offset reads the room's layer 0 alone, and a slot outside the week
  // counts as taken.
  for (int v = desde; v < desde + n; ++v)
    if (v < 0 || v >= kCasillas || CeldasAulas[aula][v] != -1) return false;
  return true;
}

// The chosen room of s and of the members of its chain taught by s's teacher.
void ElegirAula(int s, int aula) {
  const TSesion& x = Sesiones[s];
  // For an indeterminate teacher the chosen one is compared, so ComprobarAula has teachers chosen
  // before it gets here.
  const int profesor = x.Profesor == kVarios ? x.ProfesorElegido : x.Profesor;
  RecorrerCadena(s, [&](int j) {
    TSesion& m = Sesiones[j];
    if (j == s || m.Profesor == profesor || m.ProfesorElegido == profesor) m.AulaElegida = aula;
    return true;
  });
}

// The room question of a several-rooms session over the run [tp, tp + n): 0, or kAulaNoCabe.
int ElegirAulaVarias(int s, int tp, int n) {
  TSesion& x = Sesiones[s];
  // A room chosen earlier is kept without a question while its run is free.
  if (Determinado(x.AulaElegida) && x.AulaElegida < NumAulas && CapaLibre(x.AulaElegida, tp, n)) return 0;
  const TAsignatura* linea = ObtenerAsignatura(x.Asignatura);
  int lista[kMaxAulasDisponibles];
  AulasDisponibles(x, tp, n, lista);
  std::vector<int> libres;
  for (int a : lista)
    if (a >= 0) libres.push_back(a);

  // Both -1 and 0 lead to the question; after an answer of "any" the later sessions skip it and
  // take the first free room.
  if (CualquierAula != 1) {
    char buffer[kLongitudMensaje];
    TPreguntaAula pregunta;
    const std::string asig = linea ? std::string(linea->ASIG, strnlen(linea->ASIG, 5)) : std::string();
    if (Determinado(x.AulaElegida) && x.AulaElegida < CapAulas) {
      std::snprintf(buffer, sizeof buffer, Texto("SAulaXOcup", "El aula %s está ocupada.").c_str(),
                    Abrev(FichasAulas[x.AulaElegida]).c_str());
    } else {
      const std::string grup = linea ? std::string(linea->GRUP, strnlen(linea->GRUP, 5)) : std::string();
      const std::string prof = linea ? std::string(linea->PROF, strnlen(linea->PROF, 5)) : std::string();
      std::snprintf(buffer, sizeof buffer, Texto("SAsigXSinAula", "La asignatura %s %s %s no tiene aula:\n").c_str(),
                    asig.c_str(), grup.c_str(), prof.c_str());
    }
    pregunta.TextoAulaActual = buffer;
    if (libres.empty()) {
      std::snprintf(buffer, sizeof buffer,
                    Texto("SAEsaHora", "A esa hora, no hay aula disponible para la asignatura %s").c_str(), asig.c_str());
      pregunta.TextoAulasDisponibles = buffer;
    } else {
      std::snprintf(buffer, sizeof buffer,
                    Texto("SPuedeIntentar", "Puede intentar poner %s en una de las siguientes:\n").c_str(), asig.c_str());
      pregunta.TextoAulasDisponibles = buffer;
      for (int a : libres) {
        pregunta.Codigos.push_back(Abrev(FichasAulas[a]));
        pregunta.TextoAulasDisponibles += Abrev(FichasAulas[a]) + ", ";
      }
    }
    // Once the user has named a room, "any" is no longer offered until CualquierAula is set back
    // to -1.
    pregunta.Cualquiera = CualquierAula != 0;
    std::string codigo;
    bool cualquiera = false;
    // Without a SeleccionarAula service the answer is 2, which is handled like a cancelled
    // question.
    const int respuesta =
        ServiciosEdicion.SeleccionarAula ? ServiciosEdicion.SeleccionarAula(pregunta, codigo, cualquiera) : 2;
    if (respuesta != 1) return kAulaNoCabe;
    CualquierAula = cualquiera ? 1 : 0;
    if (CualquierAula == 0) {
      while (!codigo.empty() && codigo.back() == ' ') codigo.pop_back();
      // The search takes its count from this shared pointer, so it is aimed at the rooms for one
      // call and restored before any return.
      int* anterior = CuentaBusqueda;
      CuentaBusqueda = &NumAulas;
      const int aula = BuscarEntidad(FichasAulas, codigo.c_str(), -1);
      CuentaBusqueda = anterior;
      if (!Determinado(aula) || aula >= NumAulas) return kAulaNoCabe;
      // The named room is stored even if its run turns out to be taken; the next question then
      // reports that room as occupied.
      ElegirAula(s, aula);
      return CapaLibre(aula, tp, n) ? 0 : kAulaNoCabe;
    }
  }
  if (libres.empty()) return kAulaNoCabe;
  ElegirAula(s, libres.front());
  return 0;
}

}  // namespace

// The early returns for a fixed session carry a count of 0 although chains may already have been
// listed, so callers must test the flags before relying on the count.
int ComprobarAula(int s, int t, int* bloqueantes) {
  if (!SesionValida(s)) return kAulaNoCabe * 256;
  TSesion& x = Sesiones[s];
  const int u = DuracionUnidad();
  const int porDia = CasillasDia();
  const int d = t / porDia;
  // A member starts at its offset within the chain, counted in units: with u = 2, t = 10,
  // Desplazamiento 1 and PosicionUnidad 0 it starts at slot 12.
  const int tp = t + (x.Desplazamiento + x.PosicionUnidad) * u;
  const int n = DuracionMiembro(x);
  const int dp = tp / porDia, sp = tp % porDia;
  const int grupo = Primero({x.GrupoReasignado, x.Grupo});
  int flags = 0;

  // The same subject for the group on that day.
  if (x.Tipo != 'G') {
    const int profesor = Primero({x.ProfesorReasignado, x.Profesor});
    const int aula = Primero({x.AulaReasignada, x.Aula});
    // One grid is enough to find the day's sessions: the group's, or the teacher's or room's when
    // no group is determined.
    const std::int32_t* referencia = grupo >= 0     ? OcupacionDe(FichasGrupos, grupo)
                                     : profesor >= 0 ? OcupacionDe(FichasProfesores, profesor)
                                                     : OcupacionDe(FichasAulas, aula);
    for (int k = 0; referencia && k < porDia && !(flags & kAulaMismoDia); ++k) {
      const int y = referencia[d * porDia + k];
      if (!SesionValida(y) || MismaCadena(y, s)) continue;
      RecorrerCadena(y, [&](int j) {
        const TSesion& o = Sesiones[j];
        // The chain is searched member by member because the session seen in the grid need not be
        // the one that matches. Two sessions of type B don't count as a repetition.
        if (EsMiembroReal(o) && o.NombreAsig == x.NombreAsig && o.Grupo == x.Grupo && !(o.Tipo == 'B' && x.Tipo == 'B'))
          flags |= kAulaMismoDia;
        return !(flags & kAulaMismoDia);
      });
    }
  }

  // The second test catches a member whose offset carries it into the next day, where sp + n alone
  // would look fine.
  if (sp + n > porDia || dp > d) flags |= kAulaNoCabe;

  // Breaks inside a run that would fit in one band.
  const std::vector<int> anchos = AnchosBandas();
  // A run longer than every band has to cross a break somewhere, so it isn't penalised. The
  // comparison is strict at both ends: for a break at slot 8, a run of 2 from slot 7 crosses it
  // and one from slot 6 ends exactly there.
  if (std::any_of(anchos.begin(), anchos.end(), [n](int a) { return n <= a; }))
    for (int c : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6})
      if (c > 0 && sp < 2 * c && 2 * c < sp + n) {
        flags |= kAulaCorte;
        break;
      }

  // A change of building just before or after the run.
  if (ConEdificio(x.Edificio)) {
    auto otroEdificio = [&](const std::int32_t* ocupacion) {
      if (!ocupacion) return false;
      auto distinto = [&](int v) {
        const int y = (v >= 0 && v < kCasillas) ? ocupacion[v] : -1;
        return SesionValida(y) && ConEdificio(Sesiones[y].Edificio) && Sesiones[y].Edificio != x.Edificio;
      };
      // The neighbours must lie on the same day, so the last slot of one day and the first of the
      // next are not compared.
      if (sp > 0 && distinto(tp - 1)) return true;
      return (tp + n) / porDia == dp && distinto(tp + n);
    };
    if (otroEdificio(OcupacionDe(FichasProfesores, Primero({x.ProfesorReasignado, x.ProfesorElegido, x.Profesor}))))
      flags |= kAulaEdificioProf;
    if (otroEdificio(OcupacionDe(FichasGrupos, grupo))) flags |= kAulaEdificioGrupo;
  }

  // The cells of the run: group, teacher and room.
  int desplazadasProf = 0;
  bool elegidos = false;
  for (int v = tp; v < tp + n; ++v) {
    // Slots beyond the day or week are skipped; kAulaNoCabe is already set for them, and the grids
    // must not be read past their end.
    if (v / porDia != d || v >= kCasillas) continue;
    if (const std::int32_t* celdas = OcupacionDe(FichasGrupos, grupo)) {
      const int y = celdas[v];
      if (SesionValida(y) && !MismaCadena(y, s)) {
        if (Bloqueada(y)) return (flags | kAulaFija) * 256;
        AnadirBloqueante(bloqueantes, y);
      }
    }
    // Indeterminate teachers are chosen before the first teacher cell is looked at, so
    // that the chosen teacher's cells are checked too.
    if (!elegidos) {
      // The flag makes this happen once per call. Coming after the group's cell, it leaves the
      // teachers unchosen when a fixed group session ends the check at the first slot.
      elegidos = true;
      RecorrerCadena(s, [](int j) {
        const TSesion& m = Sesiones[j];
        if (EsMiembroReal(m) && m.Profesor == kVarios && !Determinado(m.ProfesorElegido) &&
            !Determinado(m.ProfesorReasignado))
          AsignarProfesorVarios(j, 0);
        return true;
      });
    }
    const int profesor = Primero({x.ProfesorReasignado, x.Profesor, x.ProfesorElegido});
    if (const std::int32_t* celdas = OcupacionDe(FichasProfesores, profesor)) {
      const int y = celdas[v];
      if (SesionValida(y) && !MismaCadena(y, s)) {
        if (Bloqueada(y)) return (flags | kAulaFija) * 256;
        // A session is met again in each slot it covers, so its duration is counted only when
        // AnadirBloqueante reports the chain as added.
        if (AnadirBloqueante(bloqueantes, y) && Sesiones[y].Tipo != 'G') desplazadasProf += Sesiones[y].Duracion;
      }
    }
    // AulaElegida counts only while the session's own room is kVarios, so a leftover choice has no
    // effect on a session with a definite room.
    const int aula = Primero({x.AulaReasignada, x.Aula, x.Aula == kVarios ? x.AulaElegida : kNinguno});
    if (aula >= 0 && aula < CapAulas) {
      const int capacidad = std::min(CapacidadAula(FichasAulas[aula].CuadroHorario, tp, n), kCapasAula);
      int libre = -1, bloqueadas = 0, menor = -1;
      for (int capa = 0; capa < capacidad && libre < 0; ++capa) {
        // Layers lie one after another, each kCasillas long. A cell held by the session's own
        // chain counts as free, since the move vacates it.
        const int y = CeldasAulas[aula][capa * kCasillas + v];
        if (!SesionValida(y) || MismaCadena(y, s)) {
          libre = capa;
        } else if (Bloqueada(y)) {
          // Layer 0, once the candidate, gives way only to a smaller chain of fewer than 10
          // sessions: with 12 there, a chain of 11 in layer 1 doesn't replace it but one of 9
          // does. On equal sizes the earlier layer stays.
          ++bloqueadas;
        } else if (menor < 0 || (Miembros(y) < Miembros(CeldasAulas[aula][menor * kCasillas + v]) &&
                                 !(menor == 0 && Miembros(y) >= 10))) {
          menor = capa;
        }
      }
      // One movable layer is enough to go on; the check fails when the room has no capacity for
      // the run or each layer is blocked.
      if (capacidad == 0 || bloqueadas == capacidad) return (flags | kAulaFija) * 256;
      // Every layer taken: the movable chain with the fewest sessions makes room.
      if (libre < 0 && menor >= 0) AnadirBloqueante(bloqueantes, CeldasAulas[aula][menor * kCasillas + v]);
    }
  }
  // Asked after the loop, so that the user isn't bothered when a fixed session has already ruled
  // the slot out.
  if (!Determinado(x.AulaReasignada) && x.Aula == kVarios) flags |= ElegirAulaVarias(s, tp, n);

  // The teacher's hours of the day.
  if (Determinado(x.Profesor) && x.Tipo != 'G') {
    const int profesor = Primero({x.ProfesorReasignado, x.Profesor});
    const std::int32_t* celdas = OcupacionDe(FichasProfesores, profesor);
    int horas = 0;
    for (int k = 0; celdas && k < porDia; ++k) {
      const int y = celdas[d * porDia + k];
      if (SesionValida(y) && Sesiones[y].Tipo != 'G') ++horas;
    }
    // MAXHDIA is in hours and the count in half hours. With a maximum of 5, 9 slots taken and a
    // run of 2, 11 > 10 sets the flag; displacing 2 slots brings it to 9 and it stays clear.
    if (profesor >= 0 && horas + n - desplazadasProf > 2 * FichasProfesores[profesor].MAXHDIA) flags |= kAulaMaxHoras;
  }

  int cuenta = 0;
  while (cuenta < kMaxBloqueantes && bloqueantes[cuenta] >= 0) ++cuenta;
  // The list must arrive padded with -1, and entries from earlier calls are counted too. Flags 2
  // and 16 with three chains give 18 * 256 + 3 = 4611.
  return flags * 256 + cuenta;
}

// The free text takes a single slot, and an entity it doesn't name has no grid to check. A slot
// outside the week adds nothing to the list.
int BloqueantesTextoLibre(int v, int* bloqueantes) {
  const TTextoLibre& texto = TextoLibrePegar;
  if (v >= 0 && v < kCasillas)
    for (const std::int32_t* celdas : {OcupacionDe(FichasGrupos, texto.Grupo), OcupacionDe(FichasProfesores, texto.Profesor),
                                       OcupacionDe(FichasAulas, texto.Aula)}) {
      const int y = celdas ? celdas[v] : -1;
      if (!SesionValida(y)) continue;
      if (Bloqueada(y)) return kAulaFija * 256;
      AnadirBloqueante(bloqueantes, y);
    }
  int cuenta = 0;
  while (cuenta < kMaxBloqueantes && bloqueantes[cuenta] >= 0) ++cuenta;
  return cuenta;
}

namespace {

// An entity's availability pattern with its condition codes written over it; '.' for none.
struct TPatron {
  char c[kCasillas];
  // Stays null for an undetermined or out-of-range entity; CondicionesIncumplidas then skips its
  // conditions, and its all-'.' pattern forbids nothing.
  const TEntidad* entidad = nullptr;
};
TPatron PatronDe(const TEntidad* fichas, int i) {
  TPatron p;
  std::memset(p.c, '.', kCasillas);
  if (!Determinado(i) || i >= CapacidadFichas(fichas)) return p;
  p.entidad = &fichas[i];
  std::memcpy(p.c, fichas[i].CuadroHorario, kCasillas);
  // Written after the copy so that the condition codes win over the availability marks.
  EscribirCodigos(p.c, fichas[i].CodigosPref, 1);
  return p;
}

bool Prohibida(char c) { return c == 'x' || c == 'y' || c == 'z'; }

// -1/-2/-3 for a prohibited cell of the three patterns at v, 0 none; -4/-5/-6 for 'p'.
int Celda(const TPatron (&patrones)[3], int v, bool deseo) {
  for (int k = 0; k < 3; ++k) {
    const char c = patrones[k].c[v];
    // The position in the array makes the code, so patterns must come as group, teacher, room: a
    // teacher's 'p' has k = 1 and gives -2 - 3 = -5.
    if (deseo ? c == 'p' : Prohibida(c)) return -(k + 1) - (deseo ? 3 : 0);
  }
  return 0;
}

}  // namespace

// The passes run from prohibitions through conditions to wishes, and the first hit is returned, so
// a milder code means that the stricter passes found nothing. An invalid session or a negative
// start gives 1, the same as no broken rule.
int CondicionesIncumplidas(int s, int t) {
  if (!SesionValida(s) || !EsMiembroReal(Sesiones[s])) return 1;
  const TSesion& x = Sesiones[s];
  const TAsignatura& linea = Asignaturas[x.Asignatura];
  char propio[kCasillas];
  std::memset(propio, '.', kCasillas);
  CombinarCodigos(propio, linea.CodigosPref, 0);
  const int grupo = Primero({x.GrupoReasignado, x.Grupo});
  const int profesor = Primero({x.ProfesorReasignado, x.Profesor, x.ProfesorElegido});
  const int aula = Primero({x.AulaReasignada, x.Aula, x.AulaElegida});
  const TPatron patrones[3] = {PatronDe(FichasGrupos, grupo), PatronDe(FichasProfesores, profesor),
                               PatronDe(FichasAulas, aula)};
  const int tp = t + (x.Desplazamiento + x.PosicionUnidad) * DuracionUnidad();
  const int fin = std::min(tp + DuracionMiembro(x), kCasillas);
  if (tp < 0) return 1;
  for (int v = tp; v < fin; ++v) {
    // Slots are the outer loop: a teacher's prohibition in the first slot is reported before the
    // group's in the second.
    if (const int c = Celda(patrones, v, false)) return c;
    if (Prohibida(propio[v])) return -7;
  }
  const std::int32_t* ocupaciones[3] = {OcupacionDe(FichasGrupos, grupo), OcupacionDe(FichasProfesores, profesor),
                                        OcupacionDe(FichasAulas, aula)};
  for (int v = tp; v < fin; ++v)
    for (int k = 0; k < 3; ++k)
      if (ocupaciones[k] && patrones[k].entidad &&
          EvaluarCondiciones(ocupaciones[k], patrones[k].entidad->CodigosPref, v, 'p') > 0)
        return -10 - k;
  if (EvaluarCondicionesSesion(x, linea.CodigosPref, tp, 'p') > 0) return -13;
  // A separate pass, so that a 'p' in an early slot can't hide a prohibition or condition found
  // further on.
  for (int v = tp; v < fin; ++v)
    if (const int c = Celda(patrones, v, true)) return c;
  return 1;
}

int CondicionesTextoLibre(int v) {
  if (v < 0 || v >= kCasillas) return 1;
  const TTextoLibre& texto = TextoLibrePegar;
  const TPatron patrones[3] = {PatronDe(FichasGrupos, texto.Grupo), PatronDe(FichasProfesores, texto.Profesor),
                               PatronDe(FichasAulas, texto.Aula)};
  // Only the patterns at the slot are consulted, without evaluating conditions against the
  // occupation, so codes from -7 down don't arise here.
  if (const int c = Celda(patrones, v, false)) return c;
  if (const int c = Celda(patrones, v, true)) return c;
  return 1;
}
