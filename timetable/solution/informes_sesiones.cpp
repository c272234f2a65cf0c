/*
 * Builds the session lists by scanning the session array and writing a table row for each session
 * that the key's test accepts. SesionEnLista decides membership, asking the availability and
 * alternation checks about the slot where the session stands now, and LlenarInforme turns the
 * session into text. EmpezarInforme and TerminarInforme must bracket the filling, since the first
 * disables the table's controls and the second enables them again. POSICION carries the session's
 * index in the row, and SesionDeFila reads it back to get from a selected row to its session.
 */
#include "timetable/solution/informes_sesiones.h"

#include <cstdio>
#include <cstring>

#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/solution/comprobaciones.h"
#include "timetable/tables/modulo.h"

namespace {

bool Real(int i, int capacidad) { return i >= 0 && i < kVarios && i < capacidad; }

template <std::size_t N>
std::string Campo(const char (&campo)[N]) {
  // The length is bounded by the array, so a code that fills its field with no terminating zero is
  // still read correctly.
  return std::string(campo, strnlen(campo, N));
}

std::string Abrev(const TEntidad* fichas, int i, int capacidad) {
  return Real(i, capacidad) ? Campo(fichas[i].ABREV) : std::string();
}

std::string Numero(int n) {
  if (n == kNinguno) return {};
  char texto[16];
  std::snprintf(texto, sizeof texto, "%d", n);
  return texto;
}

// The length of the whole session in hours, from its first unit.
std::string Duracion(const TSesion& s) {
  const int u = DuracionUnidad();
  // A slot is half an hour. With units of 2 slots, a first unit of a 3-unit session gives (3 - 0)
  // * 2 = 6 slots, shown as "3.0".
  const int casillas = s.Duracion <= u ? (s.Unidades - s.PosicionUnidad) * u : s.Duracion;
  if (casillas == 0) return {};
  char texto[16];
  std::snprintf(texto, sizeof texto, "%1.1f", casillas * 0.5);
  return texto;
}

std::string DiaHora(const TSesion& s) {
  if (s.Casilla < 0) return ".......";
  const int n = CasillasDia();
  const int dia = s.Casilla / n;
  char texto[48];
  // Hours count from 1 and go in halves: with 24 slots a day, slot 51 is day 2, and (3 + 2) * 0.5
  // shows 2.5.
  std::snprintf(texto, sizeof texto, "%s (%1.1f)", dia < 7 ? Campo(NombresDias[dia]).c_str() : "",
                (s.Casilla % n + 2) * 0.5);
  return texto;
}

bool NoCumpleAlternancia(const TSesion& s) {
  const TRepartoAsig* reparto = ObtenerReparto(s.Asignatura);
  if (!reparto) return false;
  const int n = reparto->SesionesSemana;
  // With 5 days, 2 sessions a week are checked with 2 and 3 sessions with 1; a single session, or
  // 4 and more, never count as a breach.
  if (n <= 1 || n > NumDias - 2) return false;
  return ComprobarAlternancia(s, s.Casilla, n == NumDias - 2 ? 1 : 2) < 1;
}

// The first availability rule the session breaks where it stands.
int Condiciones(int i) { return CondicionesIncumplidas(i, Sesiones[i].Casilla); }

}  // namespace

bool EsClaveLista(const std::string& clave) {
  for (const char* k : kClavesListas)
    if (clave == k) return true;
  return false;
}

bool SesionEnLista(const std::string& clave, int i) {
  const TSesion* s = ObtenerSesion(i);
  if (!s || s->Asignatura == kNinguno || s->PosicionUnidad > 0) return false;
  const bool colocada = s->Casilla != -1;
  if (clave == "sincolocar") return !colocada;
  // Tested before the placed check below, so an unplaced session can be in this list too.
  if (clave == "libres")
    return s->GrupoReasignado < kVarios || s->ProfesorReasignado < kVarios || s->AulaReasignada < kVarios;
  if (!colocada) return false;
  if (clave == "colocadas") return true;
  if (clave == "fijas") return (s->Marcas & kMarcaFija) != 0;
  if (clave == "marcadas") return (s->Marcas & kMarcaMarcada) != 0;
  if (clave == "noprohib") {
    // Condiciones gives one code per session, so a session falls in this list or in "nopref",
    // never in both.
    const int c = Condiciones(i);
    return (c <= -1 && c >= -3) || c == -7;
  }
  if (clave == "nopref") {
    const int c = Condiciones(i);
    return (c <= -4 && c >= -6) || c == -8;
  }
  if (clave == "noalter") return NoCumpleAlternancia(*s);
  return false;
}

void LlenarInforme(plataforma::Tabla& tabla, int sesion, int fila) {
  const TSesion* s = ObtenerSesion(sesion);
  if (!s) return;
  const TAsignatura* linea = ObtenerAsignatura(s->Asignatura);
  tabla.Append();
  auto poner = [&](const char* campo, const std::string& texto) { tabla.FieldByName(campo).SetAsString(texto); };
  tabla.FieldByName("NUM").SetAsInteger(fila + 1);
  tabla.FieldByName("POSICION").SetAsInteger(sesion);
  poner("ASIG", s->NombreAsig >= 0 && s->NombreAsig < CapNombresAsig ? Campo(NombresAsig[s->NombreAsig].ABREV) : "");
  // Without a real fixed teacher, the chosen one is shown; the room below follows the same rule.
  const int profesor = Real(s->Profesor, CapProfesores) ? s->Profesor : s->ProfesorElegido;
  poner("PROF", Abrev(FichasProfesores, profesor, CapProfesores));
  poner("PROFR", Abrev(FichasProfesores, s->ProfesorReasignado, CapProfesores));
  poner("GRUP", Abrev(FichasGrupos, s->Grupo, CapGrupos));
  poner("GRUPR", Abrev(FichasGrupos, s->GrupoReasignado, CapGrupos));
  const int aula = Real(s->Aula, CapAulas) ? s->Aula : s->AulaElegida;
  poner("AULA", Abrev(FichasAulas, aula, CapAulas));
  poner("AULAR", Abrev(FichasAulas, s->AulaReasignada, CapAulas));
  poner("SESION", Duracion(*s));
  poner("TIPO", s->Tipo ? std::string(1, s->Tipo) : std::string());
  poner("CON", linea ? Numero(linea->NCON) : "");
  poner("CONFLEX", linea ? Numero(linea->NCONFLEX) : "");
  poner("NIVELCON", linea ? Numero(linea->NIVELCON) : "");
  poner("DIAHORA", DiaHora(*s));
  tabla.Post();
}

void EmpezarInforme(plataforma::Tabla& tabla) {
  tabla.DisableControls();
  // The index is set before opening, so rows follow NUM, the order of filling.
  tabla.Close();
  VaciarTabla(tabla);
  tabla.SetIndexName("NUM");
  tabla.Open();
}

void TerminarInforme(plataforma::Tabla& tabla) {
  tabla.Close();
  tabla.EnableControls();
  tabla.Open();
}

int RellenarListaSesiones(plataforma::Tabla& tabla, const std::string& clave) {
  EmpezarInforme(tabla);
  int fila = 0;
  // An unknown key still empties the table and returns 0.
  if (EsClaveLista(clave))
    for (int i = 0; i <= UltimaSesion && i < CapSesiones; ++i)
      if (SesionEnLista(clave, i)) LlenarInforme(tabla, i, fila++);
  TerminarInforme(tabla);
  return fila;
}

int SesionDeFila(plataforma::Tabla& tabla) {
  if (!tabla.Active() || tabla.IsEmpty() || tabla.CurrentRow() < 0) return -1;
  plataforma::Campo* campo = tabla.FindField("POSICION");
  return campo && !campo->IsNull() ? campo->AsInteger() : -1;
}
