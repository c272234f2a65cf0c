// The advanced search and the valuation of timetables.
//
// The advanced search collects, power round by power round, every distinct way the
// displacement search can place the chain in hand (at most 200), values each resulting
// timetable and applies the best one, or the one the user picks.
#pragma once

#include "timetable/model/colocacion.h"

struct TNodoBusqueda;

constexpr int kMaxCombinaciones = 200;
constexpr int kRegistroCambios = 200;    // the change list
constexpr int kRegistroValoracion = 201; // the valuation of the current timetable
constexpr int kRegistrosCombinaciones = 202;

extern int NumCombinaciones;

// Points Combinaciones at the 202 records of the generation (done by every routine here).
void ReservarCombinaciones();
// The change list (record 200): its moves and count.
TCombinacion& ListaCambios();
// 0 empties records 0-200, 1 record 200 only; both set NumCombinaciones to 0.
void LimpiarCombinaciones(int modo);

int BuscarAvanzada(int s, int casillaAnterior);
void RegistrarCombinacion(const TNodoBusqueda* nodo);
// Appends the chains of the tree to the change list in pre-order.
void RecogerMovimientos(const TNodoBusqueda* nodo);
int CompararCombinaciones(int a, int b);
void IntercambiarCombinaciones(int a, int b);

// Values the current timetable into the record (figures and value) by a full recount; the
// search's own valuations during a run come from what changed since the last one and give
// the same figures.
void ValorarEn(TCombinacion& registro);
void ValorarEstadoActual();
