// The session-list reports of a solution frame: eight working tables (unplaced, placed,
// fixed, marked, reassigned sessions and placed sessions that break a prohibition, a
// preference or the alternation of their line), emptied and filled again from the
// sessions each time their tab is shown. Printing reads the same tables.
#pragma once

#include <string>

#include "platform/dbase/dbase.h"
#include "timetable/model/modelo.h"

// The keys of the lists, as the frame keeps the last one filled in TextoClave.
inline constexpr const char* kClavesListas[8] = {"sincolocar", "colocadas", "fijas",   "libres",
                                                 "marcadas",   "nopref",    "noprohib", "noalter"};
bool EsClaveLista(const std::string& clave);

// True when session i belongs to the list of that key; the first unit of a real session
// only (a filler or a later unit never does).
bool SesionEnLista(const std::string& clave, int i);

// Appends the row of session i to a list table, with NUM = fila + 1, and posts it.
void LlenarInforme(plataforma::Tabla& tabla, int sesion, int fila);

// Empties the table (its file), opens it again on the index NUM, and again once filled:
// what every report does around its rows. The table's controls stay disabled in between.
void EmpezarInforme(plataforma::Tabla& tabla);
void TerminarInforme(plataforma::Tabla& tabla);

// Empties the table and lists in it every session of the key's list; the number of rows.
int RellenarListaSesiones(plataforma::Tabla& tabla, const std::string& clave);

// The session of the table's current row (POSICION); -1 without a row.
int SesionDeFila(plataforma::Tabla& tabla);
