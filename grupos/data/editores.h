// The rules of Grupos' table editors that work on the tables themselves: renumbering, the
// classification of a course's subjects, the block copies, the bulk changes of students.
#pragma once

#include <string>

#include "platform/dbase/dbase.h"

// N = 1, 2, 3 ... over the rows of the table in the order of the index (only the rows of
// the course when tnc is not empty), each row stored.
void RenumerarTabla(const char* tabla, const char* indice, const std::string& tnc = {});

// What the subjects window does on opening, for the course tnc: the numbering base (the
// highest N of the course's rows), blank subjects deleted (all courses), the subjects the
// students take and the course lacks appended, and TIPO set from the students (2 common,
// 1 optional, 3 not used) with the optional rows renumbered in ASIG order. Returns the
// numbering base after the rows appended.
int ClasificarAsignaturas(const std::string& tnc);

// NGRUP of the course, or -1 when the course is not in cursos.
int GruposDelCurso(const std::string& tnc);

// On closing the subjects window: the common and not used subjects of the course get
// NDIV = NPROF = ngrup and MAXALUM = 0.
void CapacidadesAlCerrar(const std::string& tnc, int ngrup);

// Copies the value of campo (CUENTA or NASALUM) to every optional subject of the course in
// the block blopt; block 0 is no block and nothing is copied.
void PropagarBloque(const std::string& tnc, int blopt, const char* campo, const plataforma::Valor& valor);

// The students window's buttons, over every row the table shows; the table ends on its first
// row.
void LimpiarGruposYDivisiones(plataforma::Tabla& alum);
void LimpiarAnular(plataforma::Tabla& alum);
void InvertirAnular(plataforma::Tabla& alum);
void AnularConAsignatura(plataforma::Tabla& alum, const std::string& asig);  // empty: nothing
