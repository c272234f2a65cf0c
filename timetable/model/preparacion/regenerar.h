// Regeneration after edits: the session array is rebuilt from the current data and every
// old placement is put back wherever its chain can be recognised, then the placements
// that now clash are removed.
#pragma once

#include <vector>

#include "timetable/model/modelo.h"

// The old sessions while Regenerar runs (null otherwise) and the index of the last one.
extern TSesion* CopiaSesiones;
extern int UltimaSesionCopia;

// 1 done; 0 stopped (out of memory, or the preparation stopped): the previous sessions
// and placements are then as they were.
// "Reorganizar automáticamente": the regeneration then says the user may reorganise.
extern int ReorganizacionAutomatica;

int Regenerar();

// Score of new session N against old record O: 0 no match, 15 exact (both fillers, or
// the same subject name, group, teacher and room), else 1 + 2 + 4 + 8 over what agrees.
// Connection, flexible connection, unit position and unit length must agree and N be
// unplaced.
int CompararSesionRegen(const TSesion& nueva, const TSesion& antigua);
// The same for a split old record: two fillers give 1, unit position and length are free.
int CompararSesionSuelta(const TSesion& nueva, const TSesion& antigua);

// Finds a new chain for the old chain of n records from old record i, in pass 1 (exact
// matches only) or 2. Fills nuevoIndice (new session per member, -1 none) and
// desplazamiento (offset of the old record per member, -1 none) and may change n to the
// new chain's length (data before version "E"). 0 none, else the score (15 exact).
int EmparejarCadena(int i, std::vector<int>& nuevoIndice, std::vector<int>& desplazamiento,
                    int& n, int pasada);
