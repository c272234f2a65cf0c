// The checks of the benchmark: the data of a school prepared as a full generation prepares
// them, a generated school's own timetable placed through the chain tests, and a finished
// solution checked cell by cell.
#pragma once

#include <string>

#include "bench/generacion/generador.h"

// Builds the sessions as "Generar todo" does: codes, Numerar (with the validation) and
// Apila. false with the reason (the problem list when Numerar refused the data).
bool PrepararSesiones(std::string& error);

// Places every chain of a generated school at the slot its construction gave it; each
// placement must pass the chain tests at the lowest levels with no chain in the way.
// false with the first chain refused.
bool ColocarComoConstruida(const TEscuelaGenerada& escuela, std::string& error);

struct TRevision {
  int reales = 0, colocadas = 0;
  int errores = 0;         // broken cells, double bookings, closed cells, partial chains
  std::string primero;     // the first of them (UTF-8)
  int enProhibidas = 0;    // placed sessions on an 'x' cell of their group, teacher or room
  // A fingerprint of the solution (every session's slot and chosen teacher and room), so
  // that two runs can be seen to give the same placements.
  unsigned firma = 0;
};

// The solution in the model: every placed session inside the week and its day, its cells
// holding it, no group or teacher cell taken twice, no room beyond its capacity, no
// session on a 'z' cell, every chain wholly placed or wholly unplaced, no cell left
// pointing at a session that is not there.
TRevision RevisarSolucion();

// The rows of the problem list (errores.dbf), one per line, UTF-8.
std::string ProblemasDatos();
