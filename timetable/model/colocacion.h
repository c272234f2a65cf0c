// Placing and removing session chains on the occupancy of groups, teachers and rooms,
// chain comparisons, change lists and the alternation test.
//
// Every chain walk is bounded by the session count: a chain whose links do not come back
// to its start is broken, and is never placed (ColocarCadena leaves it as it is) and is
// removed one session at a time (QuitarCadena clears only the session given).
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "timetable/model/codigos.h"
#include "timetable/model/modelo.h"

// One move of a change list: the session (a member of the moved chain), its new slot
// (-1 left unplaced) and its old slot (-1 was unplaced).
struct TMovimiento {
  std::int32_t Sesion;
  std::int32_t CasillaNueva;
  std::int32_t CasillaAnterior;
};

constexpr int kMaxMovimientos = 200;

constexpr int kCifrasValoracion = 7;

// One alternative found by the advanced search, or a valuation of the timetable: its
// moves, and the figures of the valuation (teacher gaps in hours, hours on 'p' or
// stricter, hours on 'x' or 'z', broken teacher conditions, teachers failing the minimum
// of sessions, ponderación failures, alternation deficit) with their weighted value.
struct TCombinacion {
  TMovimiento Movimientos[kMaxMovimientos];
  std::int32_t NumMovimientos;
  float Cifras[kCifrasValoracion];
  float Valor;
};

static_assert(sizeof(TMovimiento) == 12);
static_assert(sizeof(TCombinacion) == 2436);

// The combinations of the advanced search: set by the generation, null until then.
extern TCombinacion* Combinaciones;
extern int CapCombinaciones;


// The chain index of a generation run: each session knows its chain, its chain's member
// count, the head CabezaCadena gives from it and the subject lines of its chain, so that the
// search tells chains apart without walking them. IndexarCadenas builds it from the links as
// they stand (call it once the sessions are built or rebuilt, before the search runs) and
// starts the run's pattern caches; OlvidarIndiceCadenas drops both when the run returns.
// While no index is active every chain routine walks the links, as the manual edits need.
// A session on no closed chain (a broken one) is left out of the index and walked as ever.
void IndexarCadenas();
void OlvidarIndiceCadenas();
namespace detalle_indice {
extern int Ultima;  // the UltimaSesion the index was built for while it is active; INT_MIN none
}  // namespace detalle_indice
// Inline: the search asks at every candidate list.
inline bool IndiceCadenasActivo() { return detalle_indice::Ultima == UltimaSesion; }
// Builds the index again after links were changed during a run; nothing while inactive.
void ActualizarIndiceCadenas();
// The chain of s in the index (one id per closed chain); -1 when s is outside the index
// or no index is active.
namespace detalle_indice {
extern const std::int32_t* Cadenas;  // null while no index is active
extern const std::int32_t* Cabezas;
extern int Cuenta;                   // entries: the session count it was built for
}  // namespace detalle_indice
inline int CadenaIndexada(int s) {
  using namespace detalle_indice;  // Cuenta is 0 while no index is active
  return (static_cast<unsigned>(s) < static_cast<unsigned>(Cuenta) && Cuenta == UltimaSesion + 1) ? Cadenas[s] : -1;
}
// Changes whenever an index is built, rebuilt or dropped: work values kept beside a run's
// index are valid while it stays the same.
namespace detalle_indice {
extern unsigned Version;
}  // namespace detalle_indice
inline unsigned VersionIndiceCadenas() { return detalle_indice::Version; }
// 1 when a and b belong to one chain (a == b always does), else 0. A member of a closed
// chain in the index shares its chain with exactly the sessions of the same id; any other
// session walks the links.
int MismaCadenaRecorrida(int a, int b);
inline int MismaCadena(int a, int b) {
  if (a < 0 || b < 0) return 0;
  if (a == b) return 1;
  if (const int cadena = CadenaIndexada(a); cadena >= 0) return cadena == CadenaIndexada(b) ? 1 : 0;
  return MismaCadenaRecorrida(a, b);
}

// The members (fillers too) the walk from s visits.
int MiembrosCadena(int s);
// Through the index: 1 when every member of the chain of a has one in the chain of b with
// the same subject line and unit length, 0 when not; -1 when either is outside the index.
// The same chain, and a line of a missing from b's fingerprint (one bit per line and
// length), answer here; the rest compares the two chains' lines.
namespace detalle_indice {
extern const std::uint64_t* Huellas;  // by chain id
}  // namespace detalle_indice
// A fingerprint's bytes or-ed together: a bit of a's folded fingerprint missing from b's
// folded one is a bit of a's fingerprint missing from b's.
inline std::uint8_t HuellaCorta(std::uint64_t huella) {
  huella |= huella >> 32;
  huella |= huella >> 16;
  huella |= huella >> 8;
  return static_cast<std::uint8_t>(huella);
}
int LineasComparadas(int ca, int cb);
inline int LineasIncluidas(int a, int b) {
  const int ca = CadenaIndexada(a), cb = CadenaIndexada(b);
  if (ca < 0 || cb < 0) return -1;
  if (ca == cb) return 1;
  if ((detalle_indice::Huellas[ca] & ~detalle_indice::Huellas[cb]) != 0) return 0;
  return LineasComparadas(ca, cb);
}
// What the subject tests read of each member of an indexed chain, in one compact record:
// its subject name, assigned group, GrupoParaQuitar, whether it is a real member and of
// kind 'G'.
struct TMiembroIndice {
  std::int32_t NombreAsig;
  std::int32_t Grupo;
  std::int32_t GrupoQuitar;
  bool Real;
  bool TipoG;
};
// The records of the members of the chain of s (every member, fillers too); null with n 0
// when s is outside the index.
namespace detalle_indice {
extern const std::int32_t* RegistroDesde;  // of each chain, into Registros (one more entry)
extern const TMiembroIndice* Registros;
}  // namespace detalle_indice
inline const TMiembroIndice* MiembrosIndexados(int s, int& n) {
  const int cadena = CadenaIndexada(s);
  if (cadena < 0) {
    n = 0;
    return nullptr;
  }
  const std::int32_t desde = detalle_indice::RegistroDesde[cadena];
  n = detalle_indice::RegistroDesde[cadena + 1] - desde;
  return detalle_indice::Registros + desde;
}
// The PosicionUnidad of session s, from a compact array while s is in the index (as it was
// when the index was built), else from the session.
namespace detalle_indice {
extern const std::int16_t* Posiciones;
}  // namespace detalle_indice
inline int PosicionUnidadDe(int s) {
  return CadenaIndexada(s) >= 0 ? detalle_indice::Posiciones[s] : Sesiones[s].PosicionUnidad;
}
// CabezaCadena through the index; -1 when s is outside it.
inline int CabezaIndexada(int s) {
  return CadenaIndexada(s) >= 0 ? detalle_indice::Cabezas[s] : -1;
}

// What the occupancy test reads of a session found in a cell, in one 16-byte record per
// session while the index is active, so that a test touches one small line instead of the
// session's record and the index's arrays: its chain and head (-1 outside the index), the
// chain's member count, its unit position, kind and length as when the index was built,
// its marks, kept equal to the session's by PonerMarcas while the index lives (the
// index is rebuilt whenever sessions are rebuilt during a run), and its chain's lines
// fingerprint folded into one byte (HuellaCorta).
struct TSesionCompacta {
  std::int32_t Cadena;
  std::int32_t Cabeza;
  std::int16_t Posicion;
  std::int16_t Miembros;  // at most 32767
  std::uint8_t Marcas;
  char Tipo;
  std::uint8_t Duracion;
  std::uint8_t Huella;
};
static_assert(sizeof(TSesionCompacta) == 16);
namespace detalle_indice {
extern TSesionCompacta* Compactas;  // Cuenta entries; null while no index is active
}  // namespace detalle_indice
// The records of sessions 0 .. UltimaSesion, or null when no index is active for them.
inline const TSesionCompacta* SesionesCompactas() {
  using namespace detalle_indice;
  return Cuenta == UltimaSesion + 1 ? Compactas : nullptr;
}
// detalle_indice::Usadas (declared in modelo.h): whether the group, teacher and room records
// are in use, by row (FilaGrupo, FilaProfesor, FilaAula), as they were when the index was
// built: the entities do not change during a run, and the placement tests ask at every turn.

// CapacidadAula of room a's pattern over [primera, primera + longitud). While the index is
// active a span inside one day is answered from one word per room and day that marks the
// slots whose capacity is other than one (most rooms hold one session everywhere), without
// reading the room's record; any other span reads the pattern.
namespace detalle_indice {
extern const std::uint64_t* CapacidadRara;  // (room * 8 + day); null while no index is active
extern int CapacidadPorDia;                 // the day's slots the words were read with
}  // namespace detalle_indice
inline int CapacidadAulaEn(int a, int primera, int longitud) {
  using namespace detalle_indice;
  const int porDia = CapacidadPorDia;
  if (CapacidadRara && longitud > 0 && primera >= 0 && primera + longitud <= kCasillas && porDia == CasillasDia()) {
    const int dia = primera / porDia, pos = primera - dia * porDia;
    if (dia < 8 && pos + longitud <= porDia) {
      const std::uint64_t tramo = ((longitud >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << longitud) - 1)) << pos;
      if ((CapacidadRara[a * 8 + dia] & tramo) == 0) return 1;
    }
  }
  return CapacidadAula(FichasAulas[a].CuadroHorario, primera, longitud);
}

// Writes the marks of session s, and the index's copy of them while it is active. Every
// change of marks during a run goes through here.
inline void PonerMarcas(int s, unsigned marcas) {
  Sesiones[s].Marcas = static_cast<std::uint8_t>(marcas);
  using namespace detalle_indice;
  if (Compactas && s >= 0 && s < Cuenta) Compactas[s].Marcas = static_cast<std::uint8_t>(marcas);
}

// The days of the slots [desde, hasta] as bits; a span outside the week gives all.
inline std::uint8_t DiasDe(int desde, int hasta) {
  const int porDia = CasillasDia();
  if (desde < 0 || hasta < desde || porDia <= 0) return 0xFF;
  const int ultimo = hasta / porDia;
  if (ultimo > 7) return 0xFF;
  return static_cast<std::uint8_t>((2u << ultimo) - (1u << (desde / porDia)));  // first to last
}

// Change stamps of the cells: one per row (a group's, a teacher's, a room's layers together)
// and day. Every placement or removal that writes or clears cells of a row on a day gives
// that row and day a new stamp, never given before; so does building, rebuilding or dropping
// the chain index to every row. A figure read from a row's cells on a day, with the index's
// chains, holds while the stamp read with it is the row's and day's. During a run only the
// placement routines write cells.
namespace detalle_celdas {
extern std::uint32_t Sellos[];  // (row * 8 + day); groups, then teachers, then rooms
extern std::uint32_t Reloj;     // the last stamp given
}  // namespace detalle_celdas
// The last stamp given: while it stays the same, no cell was written (nor the index changed).
inline std::uint32_t UltimoSello() { return detalle_celdas::Reloj; }
// The rows of a group, a teacher and a room; -1 outside the capacities.
inline int FilaGrupo(int g) { return g >= 0 && g < CapGrupos ? g : -1; }
inline int FilaProfesor(int p) { return p >= 0 && p < CapProfesores ? CapGrupos + p : -1; }
inline int FilaAula(int a) { return a >= 0 && a < CapAulas ? CapGrupos + CapProfesores + a : -1; }
// The stamp of row fila (>= 0) on day dia (0..7).
inline std::uint32_t SelloFila(int fila, int dia) { return detalle_celdas::Sellos[fila * 8 + dia]; }

// How many layers of room a from the bottom may hold a session while the chain index is
// active: the layers above are empty (kCapasAula while it is not, or for a room outside it).
int CapasUsadasAula(int a);

// Places the chain of s from slot t, or leaves it wholly unplaced when its head collides.
void ColocarCadena(int s, int t);
// Writes one unit of the chain starting at t. 1 written; 0 when the head collided (the
// chain was removed) or i is outside 0..UltimaSesion.
int ColocarUnaSesion(TSesion& sesion, int i, int t, int primera);
// Removes the chain of s; gives the slot the first real member met held (-1 unplaced).
int QuitarCadena(int s);
// Clears the unit's entities of every member of the chain of s; gives the slot to pass on.
int QuitarUnaSesion(TSesion& sesion, int s, int conservar);

// The real sessions from desde to UltimaSesion left unplaced (Casilla -1). While a run's
// chain index is active the count is kept as the placement routines place and remove.
int SinColocarDesde(int desde);

// Removes the old placements of the moves of combination c, then places the new ones.
void AplicarCombinacion(int c);

// 1 when the real members of chain a at slot ta and of chain b at tb are units of the
// same subject lines.
int CadenasIguales(int a, int b, int ta, int tb);
// The same over the units that involve entity e of fichas, comparing also the effective
// group, teacher and room (SinAula: group and teacher only).
int CadenasIgualesEntidad(int a, int b, int ta, int tb, const TEntidad* fichas, int e);
int CadenasIgualesSinAula(int a, int b, int ta, int tb, const TEntidad* fichas, int e);

// Whether a session of the line placed at slot t keeps the line's sessions on separate
// days: 3 not tested, 2 or 1 kept, 0 broken, -1 broken alternation request.
int ComprobarAlternancia(const TSesion& sesion, int t, int nivel);
// Whether the session's line asks for alternation (a 'T' code): without it the test gives 3
// at level 0.
bool PideAlternancia(const TSesion& sesion);
// Whether the session's line and the week's days alone make the test give 3 at every slot of
// the week, at every level: the cells are never read.
bool AlternanciaSinCeldas(const TSesion& sesion);
// The occupancy the alternation test looks at for the session (rooms: layer 0); null when
// none.
const std::int32_t* OcupacionAlternancia(const TSesion& sesion);

// For chains linked downward: the index just below the lowest member of the chain of i
// (j - 1 for the first j <= i whose link is not below j). A negative i is given back.
int CadenaSiguiente(int i);

// Empties every placed free text outside the week or on a cell holding a session.
void DepurarTextosLibres();

// Detaches session s (the session in hand) into one-unit sessions: the units of its chain
// when it has no connection; every session of its connection, linked again by matrix
// column, when it has one; a session of a flexible connection only is left unchanged.
void DisgregarSesion(int s);
