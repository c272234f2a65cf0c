// Tempox's exports: the export folder <start>\Export with copies of six working tables and
// the solution, and the update of the interchange tables of \TTEMP with SOLUC and
// DIASHORAST, which the converters read.
#pragma once

#include "platform/dbase/dbase.h"

// Copies nomasg, prof, grup, aula, asig and soluc (.dbf and .mdx) into <start>\Export,
// drops the "*" teacher and room from the copies and writes the solution into its Soluc.
// 1 (errors of the table layer reach the caller).
int Exportar();
// Appends to ASIGNOMT, GRUPOST, PROFT and AULAT what they lack, rewrites SOLUC and brings
// DIASHORAST up to date, all at once in \TTEMP (an error leaves it as it was). 1.
int Exportar2();

// One row per session unit of the model (fillers of empty connection cells left out) into
// the open, empty solution table; TAREA only conTarea.
void LlenarSoluc(plataforma::Tabla& soluc, bool conTarea);

// The end time of an hour label: a start "H:MM" plus a duration in minutes, as "H:MM";
// empty when the start is not a valid time or is 0:00, or the duration is empty. A duration
// that is not a number raises plataforma::ErrorConversion.
std::string HoraFinal(const std::string& inicio, const std::string& duracion);
