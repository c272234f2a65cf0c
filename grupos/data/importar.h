// A new data folder filled from the interchange tables of C:\TTEMP, and the first
// capacities of groups and divisions computed from the students.
#pragma once

#include <string>

#include "grupos/data/estado.h"

// "&Importar datos": asks for the folder's name, creates it with every table and fills it.
// True when the folder was imported (it is then the current data folder); false when the
// user stopped it or the interchange tables are not there (told with a message). An error of
// the tables ends it with ErrorDbase; what was filled up to then stays.
bool ImportarDatos(TEstadoGrupos& estado);

// The interchange tables that must be there and be sound; the message naming the first one
// missing or damaged, or empty when every one is there and opens.
std::string FaltaParaImportar();

// Fills the tables of the folder (the alias points at it) from the interchange tables.
void CopiarTablasIntercambio();

// NGRUP, MAXALUM and NMAXAL1..30 of every course and NDIV, MAXALUM, NPROF and NMAXAL1..30
// of every subject of a course, from the number of students (30 to a group or division).
void RecalcularCapacidades();
