// Ordering and stacking of the sessions: Numerar gives every subject line a priority and
// sorts the lines by it; Apila writes the session chains into Sesiones in that order, so
// the hardest lines get the highest indices (the generation walks them downward).
#pragma once

// Resolves the codes, runs the pre-generation checks (Pruebas) and sorts the lines of
// HuecosAsignaturas by ascending priority. 1 ready, 0 stopped. The caller has emptied
// the solution first.
int Numerar();

// After a successful Numerar: the sessions of each connection column group (one chain,
// with fillers for empty cells) when its first member line is met, then each line's own
// sessions, each a circular chain of unit sessions. Sets UltimaSesion (-1 when nothing
// was built) and HaySolucion. 1 built; 0 when the sessions do not fit ("MEMORIA
// INSUFICIENTE EN APILA"), with no session built.
int Apila();

// The difficulty term of a line's priority, from its work record.
float DificultadAsig(int linea);

// The Shell-sort callbacks over HuecosAsignaturas: 1 when record i has the greater
// priority, -1 the smaller, 0 equal; and the exchange of two records.
int CompararPrioridad(int i, int j);
void IntercambiarPrioridad(int i, int j);

// Every occupancy cell of the week of every group, teacher and room in use to -1 (rooms
// in all ten layers).
void LimpiarOcupacion();

// The busy cursor of one preparation: Numerar sets it, Apila returns it. Setting it twice
// or returning it twice counts once.
void CursorPreparacion(bool ocupado);
