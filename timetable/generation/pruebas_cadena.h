// The chain tests: whether a chain may go to a slot under the levels of the search step in
// hand, and which chains would have to make room.
#pragma once

#include "timetable/model/colocacion.h"
#include "timetable/model/modelo.h"

constexpr int kMaxBloqueantes = 20;  // entries of a blocker list
constexpr int kBloqueantesPosibles = 10;  // from this many blockers a slot is impossible
constexpr int kMaxAulasDisponibles = 400;

// Result codes of ComprobarOcupacion above the blocker counts.
constexpr int kOcupaEquivalente = 31;  // an equivalent chain already holds the cell
constexpr int kOcupaDia = 32;          // past the day's end, off the base day or across a break
constexpr int kOcupaFija = 33;         // held by a fixed or moved session
constexpr int kOcupaMaximo = 34;       // the teacher's daily maximum
constexpr int kOcupaSinAula = 35;      // no room for a several-rooms session
constexpr int kOcupaSinProfesor = 36;  // a several teacher without a choice
constexpr int kImposible = 11;         // ProbarCadena: the chain cannot go there

// 11 impossible, else the number of blocking chains (their heads in bloqueantes, which has
// kMaxBloqueantes entries, -1 empty).
int ProbarCadena(int s, int t, signed char ponder, signed char alter, signed char contig,
                 signed char prefer, int* bloqueantes);
int ComprobarOcupacion(int miembro, int t, int* bloqueantes, signed char prefer);
// true when ProbarCadena (s, t, …) would give a result other than 0 at any levels because a
// real member finds its group's or teacher's cell, or every layer of its room, taken by
// another chain over its span, and
// the test would leave nothing behind that the next one does not write again: no member
// chooses a teacher or a room (several teacher or room, or a room already chosen). false
// says nothing: the full test decides. The search uses it where only a free slot will do.
bool OcupadaSinEleccion(int s, int t);
// The same test for one chain at slot after slot: what it takes from the members is read
// once. Valid while the members' entities and choices stay as they were (a search tries
// the candidates of one chain with it).
class TOcupadaSinEleccion {
 public:
  explicit TOcupadaSinEleccion(int s);
  bool operator()(int t) const;
  // Cells as a step would leave them: those of the chains whose index id has its mark
  // (marcas[id] == sello, ids below nMarcas) free, as once those chains are removed, and
  // the group and teacher cells of the spans in tomadas taken by another chain.
  struct TTramo {
    const std::int32_t* fila;  // a group's or teacher's cells
    int desde, hasta;          // the slots [desde, hasta)
  };
  struct TCambiosPrevistos {
    const unsigned* marcas = nullptr;
    int nMarcas = 0;
    unsigned sello = 0;
    const TTramo* tomadas = nullptr;
    int nTomadas = 0;
    int tomadaDesde = 0, tomadaHasta = 0;  // the spans in tomadas lie in [tomadaDesde, tomadaHasta)
    bool Libre(int id) const { return id >= 0 && id < nMarcas && marcas[id] == sello; }
  };
  bool operator()(int t, const TCambiosPrevistos& cambios) const;
  // false when the test always answers false (a member with a choice, or too many members).
  bool Valida() const { return valida_; }
  // The real members it looks at (while valid), in chain order, with their entities.
  struct TMiembro {
    int j, g, p, a, desde, dur;  // desde: the member's own slot from the chain's base slot
    const std::int32_t* grupo;     // the cells of g, null without one
    const std::int32_t* profesor;  // the cells of p, null without one
  };
  int Miembros() const { return n_; }
  const TMiembro& Miembro(int k) const { return miembros_[k]; }

 private:
  // The body of both tests, written into each (the plain one, Completa, runs at the depth-0
  // slots its first cell leaves open).
  template <bool kCambios>
  [[gnu::always_inline]] inline bool Ocupada(int t, const TCambiosPrevistos& cambios) const;
  [[gnu::noinline]] bool Completa(int t) const;  // the plain test past its first cell
  static constexpr int kMiembros = 64;
  int s_, id_;
  const std::int32_t* primeraCelda_ = nullptr;  // the first cell read at slot t: primeraCelda_[t]
  unsigned version_ = 0;                        // of the chain index it was built with
  int ultima_ = -1;                             // UltimaSesion then
  bool conEleccion_ = false, valida_ = false, hayAulas_ = false;
  int n_ = 0;
  TMiembro miembros_[kMiembros];
};

// Inline: the depth-0 search asks at every slot it passes over. Most slots are told by the
// first cell the test reads, the first member's group cell at the slot, held by another
// chain: that one is read first.
inline bool TOcupadaSinEleccion::operator()(int t) const {
  if (primeraCelda_ && static_cast<unsigned>(t) < static_cast<unsigned>(CasillasSemana())) {
    // While the index and the sessions' count stay as they were built with, s keeps its id.
    // A free cell (-1) fails the first compare.
    const unsigned x = static_cast<unsigned>(primeraCelda_[t]);
    if (x <= static_cast<unsigned>(ultima_) && VersionIndiceCadenas() == version_ && UltimaSesion == ultima_) {
      const int otra = detalle_indice::Cadenas[x];
      if (otra >= 0 && otra != id_) return true;
    }
  }
  return Completa(t);
}
// 0 breaks, 1 fits, 2 fits and touches an 'o' cell.
int ComprobarPreferencias(int miembro, int t, signed char nivel);
int ComprobarContiguidad(int miembro, int t, signed char nivel);
// profesor -1: the member's teacher; t -1 with no member (-1): the teacher as it stands.
int ComprobarMinimoSesiones(int profesor, int miembro, int t, signed char nivel);
// The same test in two steps, for a caller that keeps a teacher's day loads: the sessions
// (not of kind 'G') the teacher holds on day d and their length, then the verdict from
// those loads of every day (NumDias entries each; the member's day gets it added).
void CargaDiaMinimo(int profesor, int d, int& cuenta, int& largo);
int MinimoSesionesConCargas(int profesor, int miembro, int t, int* cuenta, int* largo);
int ComprobarPonderacion(int miembro, int t, signed char nivel);
// Adds the head of the chain of s to the first free entry unless one of the first ten
// entries is already of that chain. true when added. The entries are filled from the first
// (as this fills them): the list ends at the first empty one.
bool AnadirBloqueante(int* bloqueantes, int s);

// Rooms a several-rooms session may use at t for n slots (kMaxAulasDisponibles entries,
// -1 holes): the number of entries appended.
int AulasDisponibles(const TSesion& sesion, int t, int n, int* lista);
// The load of the rooms of the session's line: the room another placed session of the
// line chose gets 0, else every matching room its occupied first-layer cells.
void CargaAulasAsignatura(int miembro);
// Chooses the room of a several-rooms member for the span [u, u + dur): the room index,
// or -1 when none can take it.
int ElegirAulaVarias(int miembro, int u, int dur, signed char prefer);

// The span of a member in slots: its length above one unit, else its remaining units.
int DuracionMiembro(const TSesion& sesion);

// The incidences of the action in hand (inciden.dbf of the data set): one row per subject
// line whose several teacher had no choice.
void AnotarIncidencia(int s);
void VaciarIncidencias();
