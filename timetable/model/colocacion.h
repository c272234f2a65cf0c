// Placing and removing session chains on the occupancy of groups, teachers and rooms,
// chain comparisons, change lists and the alternation test.
//
// Every chain walk is bounded by the session count: a chain whose links do not come back
// to its start is broken, and is never placed (ColocarCadena leaves it as it is) and is
// removed one session at a time (QuitarCadena clears only the session given).
#pragma once

#include <cstdint>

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

// 1 when a and b belong to one chain (a == b always does), else 0.
int MismaCadena(int a, int b);

// Places the chain of s from slot t, or leaves it wholly unplaced when its head collides.
void ColocarCadena(int s, int t);
// Writes one unit of the chain starting at t. 1 written; 0 when the head collided (the
// chain was removed) or i is outside 0..UltimaSesion.
int ColocarUnaSesion(TSesion& sesion, int i, int t, int primera);
// Removes the chain of s; gives the slot the first real member met held (-1 unplaced).
int QuitarCadena(int s);
// Clears the unit's entities of every member of the chain of s; gives the slot to pass on.
int QuitarUnaSesion(TSesion& sesion, int s, int conservar);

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

// For chains linked downward: the index just below the lowest member of the chain of i
// (j - 1 for the first j <= i whose link is not below j). A negative i is given back.
int CadenaSiguiente(int i);

// Empties every placed free text outside the week or on a cell holding a session.
void DepurarTextosLibres();

// Detaches session s (the session in hand) into one-unit sessions: the units of its chain
// when it has no connection; every session of its connection, linked again by matrix
// column, when it has one; a session of a flexible connection only is left unchanged.
void DisgregarSesion(int s);
