/*
 * Checks the subject lines against the entity codes, their own hours and sessions and each other's
 * connections, and notes what it finds in the problem list. ComprobarAsignaturas stores pending
 * table edits, numbers the lines by table row, recounts them, indexes their connection numbers and
 * only then checks them one by one; the error count finally decides the state of the filter.
 * CompletarAsigProf and RenumerarTabla can be called on their own. The code works on the global
 * model arrays, where a record is free when its Indice is kNinguno and gaps between used records
 * are allowed.
 */
#include "timetable/model/preparacion/validacion.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "platform/estado.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/codigos.h"
#include "timetable/model/idioma.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/tables/modulo.h"

std::string OrdenAsig = "ASIG";
TFiltroAsignaturas FiltroAsignaturas;
TServiciosFiltroAsig ServiciosFiltroAsig;

namespace {

bool Dado(int n) { return n != kNinguno; }
// An absent number (kNinguno) passes, so optional fields need no test of their own; with maximo
// 999, both 0 and 1000 fail.
bool FueraDeRango(int n, int maximo) { return Dado(n) && (n < 1 || n > maximo); }
// The limit n matters for codes that fill their field and leave no room for a terminator; shorter
// codes end the comparison at their terminator.
bool MismoTexto(const char* a, const char* b, std::size_t n) { return std::strncmp(a, b, n) == 0; }

// Posts only a row being edited or inserted, but flushes the buffers of an active table in either
// case. A closed table is left alone.
void PostearPendiente(plataforma::Tabla& tabla) {
  if (!tabla.Active()) return;
  if (tabla.State() == plataforma::EstadoTabla::Edicion ||
      tabla.State() == plataforma::EstadoTabla::Insercion)
    tabla.Post();
  tabla.FlushBuffers();
}

void MostrarFiltro() {
  if (ServiciosFiltroAsig.Mostrar) ServiciosFiltroAsig.Mostrar();
}

// Sum of the whole-hour and half-hour characters of a session text, in half hours.
int TotalSesiones(const char* texto, bool conectadas) {
  int total = 0;
  for (const char* c = texto; *c; ++c) {
    // The half character is tested first because it is no digit. "2½1" gives 4 + 1 + 2 = 7 half
    // hours.
    if (*c == kMedia) total += 1;
    else if (conectadas && (*c == '.' || *c == '(' || *c == ')')) continue;
    else total += 2 * (*c - '0');
  }
  return total;
}

// Sum of the element lengths of a connected-session text ('.', '(' and ')' skipped).
int LongitudConectada(const char* sesicon) {
  int total = 0;
  for (int k = 0; k < 29; ++k) {
    const signed char e = ElementoSesiones(sesicon, k);
    if (e == 0) break;
    if (e != '.' && e != '(' && e != ')') total += e;
  }
  return total;
}

// Zeroes the bytes after the text up to position 2 × NumDias - 1.
template <std::size_t N>
void VaciarCola(char (&texto)[N]) {
  // The limit N keeps the clearing inside the field when 2 × NumDias exceeds its size; a text that
  // already reaches fin is left as it is.
  const std::size_t fin = std::min<std::size_t>(2 * NumDias, N);
  for (std::size_t k = std::strlen(texto); k < fin; ++k) texto[k] = '\0';
}

// Whether every connected session of SESICON is one of the sessions of SESI: each
// session of SESI serves one connected session; a connected "½" session needs a "½"
// session of the same whole digit.
bool SesionesConexionCorrectas(const char* sesiText, const char* sesiconText) {
  // The comparison works on copies because matched characters are struck out with '*'. Copying at
  // most 29 characters into 30 zeroed bytes leaves a terminator.
  char sesi[30] = {}, sesicon[30] = {};
  std::strncpy(sesi, sesiText, 29);
  std::strncpy(sesicon, sesiconText, 29);
  const int ns = static_cast<int>(std::strlen(sesi));
  const int nc = static_cast<int>(std::strlen(sesicon));
  // Half sessions are paired before whole ones, so that a whole session cannot take the digit a
  // half session needs. With SESI "1½1" and SESICON "1.1½", this pass strikes out both "1½", and
  // the remaining "1" then finds the last digit of SESI. In the opposite order the first "1" would
  // take the digit of "1½" and the line would be rejected.
  for (int k = 1; k < nc; ++k) {
    if (sesicon[k] != kMedia) continue;
    for (int m = 1; m < ns; ++m)
      if (sesi[m] == kMedia && sesi[m - 1] == sesicon[k - 1]) {
        sesi[m] = sesi[m - 1] = sesicon[k] = sesicon[k - 1] = '*';
        break;
      }
  }
  for (int k = 0; k < nc; ++k) {
    const char c = sesicon[k];
    // A half character still here found no partner above. It is skipped now and stays in the copy,
    // so the last loop rejects the text.
    if (c == '.' || c == '*' || c == kMedia || c == '(' || c == ')') continue;
    for (int m = 0; m < ns; ++m)
      if (sesi[m] == c) {
        sesi[m] = sesicon[k] = '*';
        break;
      }
  }
  // Succeeds when only struck-out characters and separators are left; an empty SESICON therefore
  // passes.
  for (int k = 0; k < nc; ++k)
    if (sesicon[k] != '*' && sesicon[k] != '.' && sesicon[k] != '(' && sesicon[k] != ')')
      return false;
  return true;
}

// Compares the codes as text, unlike CompletarAsigProf, which compares the subject by its index
// NombreAsig.
bool HayAsigProf(const char* asig, const char* nivel, const char* curso) {
  for (int q = 0; q < NumAsigProf && q < CapAsigProf; ++q) {
    const TAsigProf& f = AsigProfs[q];
    if (f.Indice != kNinguno && MismoTexto(f.ASIG, asig, 5) && MismoTexto(f.NIVEL, nivel, 6) &&
        MismoTexto(f.CURSO, curso, 4))
      return true;
  }
  return false;
}

// The lines in use with a connection number, by the number (of one field), each number's
// lines in ascending order: the only lines a rule on connections can concern. The checks of
// the lines change no connection number.
class TLineasPorConexion {
 public:
  // The field is passed as a member pointer, so the same code indexes NCON and NCONFLEX.
  // NumAsignaturas must already be up to date, since it bounds the scan.
  explicit TLineasPorConexion(std::uint16_t TAsignatura::*campo) {
    std::vector<std::pair<int, int>> pares;
    for (int b = 0; b < NumAsignaturas && b < CapAsignaturas; ++b) {
      const TAsignatura& a = Asignaturas[b];
      if (a.Indice != kNinguno && Dado(a.*campo)) pares.emplace_back(a.*campo, b);
    }
    // Pairs sort by number and then by line. Con needs the first order for its binary search, and
    // the sum over a flexible level needs the second to stop at the current line.
    std::sort(pares.begin(), pares.end());
    for (const auto& [numero, b] : pares) {
      numeros_.push_back(numero);
      lineas_.push_back(b);
    }
  }
  // The lines whose number is n (none for 29999).
  std::span<const int> Con(int n) const {
    const auto [desde, hasta] = std::equal_range(numeros_.begin(), numeros_.end(), n);
    return {lineas_.data() + (desde - numeros_.begin()), lineas_.data() + (hasta - numeros_.begin())};
  }

 private:
  std::vector<int> numeros_, lineas_;
};

struct TConexionesLineas {
  TLineasPorConexion normal{&TAsignatura::NCON}, flexible{&TAsignatura::NCONFLEX};
};

// The first line b (other than i when otra) for which cumple(b) holds, among the
// candidates: every line in use for which it can hold must be one of them.
template <typename F>
bool AlgunaLinea(int i, bool otra, std::span<const int> candidatas, F&& cumple) {
  for (const int b : candidatas) {
    if (otra && b == i) continue;
    if (Asignaturas[b].Indice == kNinguno) continue;
    if (cumple(Asignaturas[b])) return true;
  }
  return false;
}

// Normalises the texts of line i first, then runs the rules on them. A failed rule does not end
// the checks, so one line can leave several messages.
void ComprobarAsignatura(int i, const TConexionesLineas& conexiones) {
  TAsignatura& a = Asignaturas[i];
  if (a.Indice == kNinguno) return;
  const TRepartoAsig* reparto = ObtenerReparto(i);
  const int p = reparto ? reparto->N : 0;
  // Without extra numbers the message receives the line position p; a message with several numbers
  // must pass p itself, in the order of its placeholders. The text shows p counted from 1, while
  // AnotarError receives p - 1.
  auto anotar = [p](int item, const char* clave, const char* defecto, auto... numeros) {
    char texto[kLongitudMensaje];
    if constexpr (sizeof...(numeros) == 0)
      FormatearMensaje(texto, sizeof texto, clave, defecto, p);
    else
      FormatearMensaje(texto, sizeof texto, clave, defecto, numeros...);
    AnotarError(texto, "ASIG", p - 1, item);
  };
  // Number of half hours in one column of a connection: 2 when only whole hours are used, 1 when
  // half hours are on.
  const int unidad = 2 - UsarMediasHoras;

  RecortarCampo(a.ASIG);
  RecortarCampo(a.GRUP);
  RecortarCampo(a.PROF);
  for (auto& aula : a.AULA) RecortarCampo(aula);
  RecortarCampo(a.SESI);
  RecortarCampo(a.SESICON);
  // These two fields are cut by force before they are read as strings below.
  a.ACTIV[4] = '\0';
  a.NHORAS[3] = '\0';
  // Compared below with TotalSesiones, so h counts half hours: sessions "21" need h = 6.
  const int h = LeerHoras(a.NHORAS);
  const int ncon = a.NCON, nconflex = a.NCONFLEX, nivel = a.NIVELCON;

  // Codes.
  if (BuscarNombreAsig(a.ASIG, -1) == kNinguno)
    anotar(0, "SErrAsigDesc", "Asignatura desconocida en línea nº %d");
  if (a.ACTIV[0] != '\0') {
    // The name must exist and also be marked as an activity. The range tests come first because n
    // is used as an array index.
    const int n = BuscarNombreAsig(a.ACTIV, -1);
    if (n == kNinguno || n < 0 || n >= CapNombresAsig || !NombresAsig[n].ACTIV)
      anotar(0, "SErrActivDesc", "Actividad desconocida en línea nº %d");
  }
  // BuscarEntidad reads its record count through CuentaBusqueda, so the pointer has to be switched
  // before each kind of entity is looked up. Only kNinguno is an error here: a pattern matching
  // entities yields kVarios and passes.
  CuentaBusqueda = &NumGrupos;
  if (a.GRUP[0] != '\0' && BuscarEntidad(FichasGrupos, a.GRUP, -1) == kNinguno)
    anotar(1, "SErrGrupDesc", "Grupo desconocido en línea nº %d");
  CuentaBusqueda = &NumProfesores;
  if (a.PROF[0] != '\0' && BuscarEntidad(FichasProfesores, a.PROF, -1) == kNinguno)
    anotar(2, "SErrProfDesc", "Profesor desconocido en línea nº %d");
  // A lone "*" is the valid way to leave the teacher open; a star next to other characters, as in
  // "P*", got through the lookup and is refused here.
  if (std::strchr(a.PROF, '*') && std::strlen(a.PROF) > 1)
    anotar(2, "SErrProfIndet", "Profesor indeterminado (prohibido 'P*' p.ej.) en línea nº %d");
  if (std::strcmp(a.PROF, "*") == 0 && a.GRUP[0] == '\0')
    anotar(2, "SErrProfIndet2", "Profesor indeterminado y sin grupo en línea nº %d");
  if (std::strchr(a.GRUP, '*'))
    anotar(2, "SErrGrupIndet", "Grupo indeterminado (prohibido 'G*' p.ej.) en línea nº %d");
  CuentaBusqueda = &NumAulas;
  // Patterns are accepted for rooms at this point; they are refused further down for lines in a
  // flexible connection.
  for (const auto& aula : a.AULA)
    if (aula[0] != '\0' && BuscarEntidad(FichasAulas, aula, -1) == kNinguno)
      anotar(3, "SErrAulaDesc", "Aula desconocida en línea nº %d");

  // Hours and sessions.
  if (h < 1 || h > 2 * NumDias * NumHoras)
    anotar(4, "SErrNHIncorr", "Nº de horas incorrecto en línea nº %d");
  VaciarCola(a.SESI);
  // Needs its own rule because TotalSesiones would count such a half anyway. A session of a single
  // half hour is written "0½", which totals 0 + 1.
  if (a.SESI[0] == kMedia || std::strstr(a.SESI, "\xBD\xBD"))
    anotar(4, "SErrAntesDe", "En sesiones. Antes del '½' debe haber un número (0,1,2..)");
  if (TotalSesiones(a.SESI, false) != h)
    anotar(5, "SErrTotSes", "Total de sesiones diferente de nº de horas. Línea nº %d");
  int elementos = 0;
  while (elementos < 29 && ElementoSesiones(a.SESI, elementos) != 0) ++elementos;
  if (elementos > 14) anotar(5, "SErrDemaSes", "Demasiadas sesiones (más de 14) en línea nº %d");
  // A blank is the empty type too: the message names it as valid.
  if (a.TIPO != '\0' && a.TIPO != ' ' && a.TIPO != 'G' && a.TIPO != 'B')
    anotar(6, "SErrTipoIncorr", "Tipo incorrecto (' ' o 'G' o 'B') en línea nº %d");

  // Connections. The level range is the one the matrices of flexible connections accept.
  if (FueraDeRango(ncon, 999))
    anotar(8, "SErrNConIncorr",
           "Nº de conexión incorrecto (nº con<1 o nº con>999) en línea nº %d");
  if (FueraDeRango(nconflex, 999))
    anotar(8, "SErrNConFlexIncorr",
           "Nº de conexión flexible incorrecto (nº con<1 o nº con>999) en línea nº %d");
  if (FueraDeRango(nivel, 20))
    anotar(8, "SErrNivConIncorr", "Nivel de conexión incorrecto (nivel<1 o nivel>5) en línea nº %d");
  if (Dado(nivel) && !Dado(nconflex))
    anotar(8, "SErrNivSinNconF", "Hay nivel de conexión sin nº de conexión flexible en línea nº %d");
  if (Dado(nconflex) && !Dado(nivel))
    anotar(8, "SErrConFSinNiv", "Nº de conexión flexible sin nivel en línea nº %d");
  if (Dado(nconflex) && Dado(nivel) && std::strchr(a.SESICON, '.'))
    anotar(8, "SErrNoPtosFlex", "No se puede poner puntos en conexión flexible - línea nº %d");
  // The range is tested again because nconflex indexes Conexiones and the error noted above did
  // not stop the checks.
  if (nconflex >= 1 && nconflex <= 999) {
    int suma = 0;
    for (const int b : conexiones.flexible.Con(nconflex)) {
      // Only the lines up to i, itself included, are added, so the error falls on the line where
      // the level overflows and on later ones of that level. With 5 columns, unidad 2 and two
      // lines of length 6, the first gives 6 / 2 = 3 and passes, the second 12 / 2 = 6 and fails.
      if (b > i) break;
      const TAsignatura& x = Asignaturas[b];
      if (x.Indice != kNinguno && x.NCONFLEX == nconflex && x.NIVELCON == nivel)
        suma += LongitudConectada(x.SESICON);
    }
    if (suma / unidad > Conexiones[nconflex].Columnas)
      anotar(8, "SErrDemasHorasNiv",
             "Demasiadas horas en el nivel %d de la conexión flexible %d en línea nº %d", nivel,
             nconflex, p);
  }
  if (Dado(nconflex)) {
    if (a.PROF[0] == '*')
      anotar(8, "SErrProfIndetConF", "Profesor indeterminado usado en conexión flexible en línea nº %d");
    // Two filled room fields mean alternatives and a star means an open choice; a flexible
    // connection accepts neither.
    int aulas = 0;
    bool comodin = false;
    for (const auto& aula : a.AULA) {
      if (aula[0] != '\0') ++aulas;
      comodin = comodin || std::strchr(aula, '*');
    }
    if (aulas >= 2 || comodin)
      anotar(8, "SErrAulaindetConF",
             "Aula indeterminada o alternativa usada en Conexión Flexible en línea nº %d.");
    // Looks for this line's normal number among the flexible ones. An unset ncon yields no
    // candidates. The line itself takes part, so equal normal and flexible numbers are caught too.
    if (AlgunaLinea(i, false, conexiones.flexible.Con(ncon), [&](const TAsignatura& b) {
          return Dado(b.NCON) && Dado(b.NCONFLEX) && b.NCONFLEX == ncon;
        }))
      anotar(8, "SErrNUsaConConF",
             "Conexión %d usada como conexión normal y como conexión flexible en línea nº %d", ncon,
             p);
  }
  // The next three rules concern lines joined by a normal connection inside a flexible one: they
  // must differ in level, have equal connected length and share the same flexible number.
  if (Dado(nconflex) && Dado(ncon)) {
    const int longitud = LongitudConectada(a.SESICON);
    // The line itself is left out, as it would always match its own number and level.
    if (AlgunaLinea(i, true, conexiones.normal.Con(ncon), [&](const TAsignatura& b) {
          return Dado(b.NCON) && Dado(b.NCONFLEX) && b.NCON == ncon && b.NIVELCON == nivel;
        }))
      anotar(8, "SErr2AsigNivelCon",
             "Dos asignaturas del mismo nivel conectadas en conexión flexible %d en línea nº %d",
             nconflex, p);
    if (AlgunaLinea(i, true, conexiones.normal.Con(ncon), [&](const TAsignatura& b) {
          return Dado(b.NCON) && Dado(b.NCONFLEX) && b.NCON == ncon &&
                 LongitudConectada(b.SESICON) != longitud;
        }))
      anotar(8, "SErrAsigIgualNSes",
             "Dos asig. conectadas en conex. flexible deben tener el mismo nº de sesiones. Línea nº %d");
    // A line with no flexible number also differs from nconflex, so a normal connection that is
    // only partly inside the flexible one is reported.
    if (AlgunaLinea(i, false, conexiones.normal.Con(ncon), [&](const TAsignatura& b) {
          return Dado(b.NCON) && b.NCON == ncon && b.NCONFLEX != nconflex;
        }))
      anotar(8, "SErrNConFlexNoFlex",
             "Conex. normal %d usada dentro y fuera de conex. flexible %d. Línea nº %d", ncon,
             nconflex, p);
  }
  // The reverse of the earlier test: this line's flexible number is sought among the normal ones.
  // It also finds lines that have no flexible number at all, and the clash is reported on the
  // flexible line.
  if (Dado(nconflex) &&
      AlgunaLinea(i, false, conexiones.normal.Con(nconflex),
                  [&](const TAsignatura& b) { return b.NCON == nconflex; }))
    anotar(8, "SErrNUsaConConF",
           "Conexión %d usada como conexión normal y como conexión flexible en línea nº %d",
           nconflex, p);

  // Connected sessions.
  const bool conConexion = Dado(ncon) || Dado(nconflex);
  if (a.SESICON[0] == '\0' && conConexion)
    anotar(8, "SErrConexSinSes", "Hay nº de conexión y no hay sesiones conectadas en línea nº %d");
  if (a.SESICON[0] != '\0' && !conConexion)
    anotar(8, "SErrSesSinConex", "Hay sesiones conectadas y no hay nº de conexión en línea nº %d");
  // With an open teacher the connected sessions must cover all the hours of the line, not just
  // some of them.
  if (std::strcmp(a.PROF, "*") == 0 && a.SESICON[0] != '\0' && TotalSesiones(a.SESICON, true) != h)
    anotar(5, "SErrTotSesDif",
           "Total de sesiones conectadas diferente de nº de horas (y profesor *). Línea nº %d");
  VaciarCola(a.SESICON);
  if (!SesionesConexionCorrectas(a.SESI, a.SESICON))
    anotar(8, "SErrSesConexIncorr", "Sesiones de conexión incorrectas en línea nº %d");
  // The match above ignores dots, so a text made of nothing else would pass it. The first
  // condition keeps the empty text out, for which both lengths are 0.
  if (a.SESICON[0] != '\0' && std::strspn(a.SESICON, ".") == std::strlen(a.SESICON))
    anotar(8, "SErrSesConexIncorr", "Sesiones de conexión incorrectas en línea nº %d");
  // The line itself gives no level or course: they come from the group whose code equals GRUP, and
  // the teacher–subject table must have a record for that combination.
  if (a.PROF[0] == '*')
    for (int g = 0; g < NumGrupos && g < CapGrupos; ++g) {
      const TEntidad& grupo = FichasGrupos[g];
      if (MismoTexto(grupo.ABREV, a.GRUP, 5) && !HayAsigProf(a.ASIG, grupo.G.NIVEL, grupo.G.CURSO))
        anotar(8, "SErrProfNoDef", "Profesor '*' no definido en asig. de profesores en línea nº %d");
    }
  // One half character in any line is enough to turn half hours on; nothing in these checks turns
  // them off again.
  if (std::strchr(a.NHORAS, kMedia) || std::strchr(a.SESI, kMedia) || std::strchr(a.SESICON, kMedia))
    UsarMediasHoras = 1;
  const char* abre = std::strrchr(a.SESICON, '(');
  const char* cierra = std::strrchr(a.SESICON, ')');
  if (abre && !cierra) anotar(2, "SErrFaltParent", "Falta cierre de paréntesis en línea nº %d");
  // With no closing parenthesis cierra is null and cannot equal abre + 1, so a missing and an
  // empty parenthesis give separate messages.
  if (abre && cierra == abre + 1) anotar(2, "SErrParentVac", "Paréntesis vacío en línea nº %d");
}

// The subject-line table of the data frame: renumber N in the chosen order.
void ReordenarTablaAsig() {
  TwwTable& asig = DataMod->TablaAsig;
  // The order is chosen first because RenumerarTabla numbers the rows in whatever order it finds.
  asig.SetIndexName(OrdenAsig);
  RenumerarTabla(asig);
}

}  // namespace

void ApagarFiltroAsignaturas() {
  FiltroAsignaturas.PanelVisible = false;
  FiltroAsignaturas.MenuMarco = FiltroAsignaturas.MenuPrincipal = FiltroAsignaturas.Boton = false;
  MostrarFiltro();
}

void ComprobarAsignaturas() {
  if (!ValidacionActiva || !DataMod) return;
  ValidandoAhora validando;
  // Stored before anything is checked, so that a row still being typed is not left out.
  PostearPendiente(DataMod->TablaAsigEstruct);
  TwwTable& asig = DataMod->TablaAsig;
  plataforma::Tabla* actual = ServiciosFiltroAsig.TablaActual ? ServiciosFiltroAsig.TablaActual() : nullptr;
  if (asig.Active()) {
    PostearPendiente(asig);
    if (RepartosAsig) {
      // N of the work records: the position of each line in the table's current order.
      std::vector<int> lineas(CapAsignaturas, 0);
      // The current values go in first, so an entry NumerarFilas does not write comes back
      // unchanged. This precedes the checks because their messages print N.
      for (int i = 0; i < CapAsignaturas; ++i) lineas[i] = RepartosAsig[i].N;
      NumerarFilas(asig, lineas.data(), CapAsignaturas);
      for (int i = 0; i < CapAsignaturas; ++i) RepartosAsig[i].N = lineas[i];
    }
  }

  // Cleared before the checks because its value afterwards decides what happens to the filter.
  ErroresEnAsignaturas = 0;
  TwwTable& errores = DataMod->TablaErrores;
  errores.DisableControls();
  char encabezado[kLongitudMensaje];
  TextoIdioma("SErrAsig", "EN ASIGNATURAS", encabezado);
  AnotarError(encabezado, "ASIG", -1, -1);

  // The count is the highest used index plus one, gaps included: with records 0, 1 and 4 in use it
  // is 5. Loops up to it must therefore skip free records.
  NumAsignaturas = 0;
  for (int i = RegistrosEscritos(Asignaturas, CapAsignaturas) - 1; i >= 0; --i)
    if (Asignaturas[i].Indice != kNinguno) {
      NumAsignaturas = i + 1;
      break;
    }
  {
    const TIndiceCodigos indice;  // the checks of the lines change no entity
    // Built once for the whole pass, after the recount that bounds it, so a check on connections
    // visits only the lines sharing a number instead of all of them.
    const TConexionesLineas conexiones;
    for (int i = 0; i < NumAsignaturas; ++i) ComprobarAsignatura(i, conexiones);
  }

  // Everything is switched on first and then taken back if there were errors, so a pass without
  // errors restores what an earlier one switched off.
  FiltroAsignaturas.PanelVisible = true;
  FiltroAsignaturas.MenuMarco = FiltroAsignaturas.MenuPrincipal = FiltroAsignaturas.Boton = true;
  if (ErroresEnAsignaturas) {
    TGanchosMarcoDatos& marco = DataMod->Marco;
    marco.CBAsigFiltro.clear();
    marco.CBProfFiltro.clear();
    marco.CBGrupFiltro.clear();
    marco.CBAulaFiltro.clear();
    marco.CBConexFiltro.clear();
    FiltroAsignaturas.PanelVisible = false;
    // With errors the panel is hidden in any case. The menus and the button go off only when the
    // current table is the filtered subject-line table or the structure table.
    const bool filtrada = actual == &asig && asig.Active() && asig.Filtered();
    const bool estructura = actual == &DataMod->TablaAsigEstruct;
    if (filtrada || estructura) {
      if (ServiciosFiltroAsig.VaciarDialogoFiltro) ServiciosFiltroAsig.VaciarDialogoFiltro();
      if (asig.Active()) {
        // The filter has to go before the renumbering, or the hidden rows would get no new number.
        asig.SetFiltered(false);
        ReordenarTablaAsig();
      }
      ApagarFiltroAsignaturas();
    }
  }
  MostrarFiltro();
  errores.EnableControls();
}

void CompletarAsigProf() {
  for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
    const TAsignatura& a = Asignaturas[i];
    // Grupo is used as an index below, so lines without a valid group are passed over.
    if (a.Indice == kNinguno || a.PROF[0] != '*' || a.Grupo < 0 || a.Grupo >= CapGrupos) continue;
    // Each buffer is one zeroed byte longer than what is copied, which guarantees the terminator.
    char nivel[6] = {}, curso[4] = {};
    std::memcpy(nivel, FichasGrupos[a.Grupo].G.NIVEL, 5);
    std::memcpy(curso, FichasGrupos[a.Grupo].G.CURSO, 3);
    bool existe = false;
    // Searches the whole capacity, free records excluded, so records added for earlier lines are
    // seen and two lines with the same subject, level and course add only one.
    for (int q = 0; q < CapAsigProf && !existe; ++q) {
      const TAsigProf& f = AsigProfs[q];
      existe = f.Indice != kNinguno && f.NombreAsig == a.NombreAsig &&
               MismoTexto(f.NIVEL, nivel, 6) && MismoTexto(f.CURSO, curso, 4);
    }
    if (existe) continue;
    int libre = 0;
    while (libre < CapAsigProf && AsigProfs[libre].Indice != kNinguno) ++libre;
    // When the table is full no further line can be completed, but the recount below still runs.
    if (libre == CapAsigProf) break;
    TAsigProf& nueva = AsigProfs[libre];
    nueva = TAsigProf{};
    nueva.Indice = libre;
    nueva.NombreAsig = a.NombreAsig;
    std::memcpy(nueva.ASIG, a.ASIG, sizeof nueva.ASIG);
    nueva.ASIG[4] = '\0';
    std::memcpy(nueva.NIVEL, nivel, sizeof nivel);
    std::memcpy(nueva.CURSO, curso, sizeof curso);
    // Zero would be a valid teacher index, so empty places are filled with kNinguno.
    std::fill(std::begin(nueva.Profesores), std::end(nueva.Profesores), kNinguno);
    ++NumAsigProf;
  }
  // The new records take the first free places, possibly gaps below the last used one, so the
  // increments can overshoot. With records 0 and 2 in use and a count of 3, filling place 1 raises
  // it to 4, and this recount brings it back to 3.
  NumAsigProf = 0;
  for (int q = RegistrosEscritos(AsigProfs, CapAsigProf) - 1; q >= 0; --q)
    if (AsigProfs[q].Indice != kNinguno) {
      NumAsigProf = q + 1;
      break;
    }
}

void RenumerarTabla(plataforma::Tabla& tabla) {
  plataforma::Ocupado ocupado;
  // A row still being typed is stored (or dropped when nothing was typed) before the
  // controls are suspended, as leaving it would: its observers read it into the model.
  tabla.CheckBrowseMode();
  // Suspended controls: the posts of the renumbering are no edits for the observers.
  struct Suspension {
    plataforma::Tabla& t;
    explicit Suspension(plataforma::Tabla& tabla) : t(tabla) { t.DisableControls(); }
    // Resuming in the destructor covers an early exit by exception too.
    ~Suspension() { t.EnableControls(); }
  } suspension(tabla);
  // The rows are collected first: writing N2 may move a row when the order is N2.
  std::vector<plataforma::Marca> filas;
  for (tabla.First(); !tabla.Eof(); tabla.Next()) filas.push_back(tabla.GetBookmark());
  int n = 0;
  for (plataforma::Marca& fila : filas) {
    // A row that can no longer be reached is skipped without using up a number, so the values stay
    // consecutive.
    if (!tabla.GotoBookmark(fila)) continue;
    tabla.Edit();
    tabla.FieldByName("N2").SetAsInteger(++n);
    tabla.Post();
  }
  // Under this order, writing N does not move the rows, so the table can be walked directly.
  // Writing N in the first pass could have reshuffled a table ordered by N.
  tabla.SetIndexName("N2");
  for (tabla.First(); !tabla.Eof(); tabla.Next()) {
    tabla.Edit();
    tabla.FieldByName("N").SetAsInteger(tabla.FieldByName("N2").AsInteger());
    tabla.Post();
  }
  // N now repeats the values of N2, so the first row is the same under both orders.
  tabla.First();
  tabla.SetIndexName("N");
}
