// Tempox's imports into the working tables: from the interchange tables of \TTEMP (subject
// names, groups, teachers, rooms, subject lines, time slots), from the group organiser's
// tables beside them, and from the older interchange folder <start>\Import.
//
// They write working tables only (and the day names and hour labels); the model is filled
// afterwards, when the data frame reads the tables. A source table whose file is missing is
// skipped without a message; errors of the table layer reach the caller.
#pragma once

#include <string>

// The interchange folder as Tempox addresses it: \TTEMP on the current drive.
inline constexpr const char* kCarpetaTtemp = "\\TTEMP";

// ASIGNOMT, GRUPOST, PROFT and AULAT into NOMASG, GRUP, PROF and AULA.
void ImportarTablasIntercambio();
// ASIGT into ASIG.
void ImportarAsignaturasIntercambio();
// The general parameters proposed for an import of DIASHORAST: as many hours a day as it
// has (at most 20); for a folder Tempox exported with half hours, whose rows are half
// hours, half as many hours with half hours on. Nothing without the table.
void ProponerHorasIntercambio();
// Day names and hour labels from DIASHORAST. Returns a notice naming the hours of the table
// that fall outside the general parameters (empty when none does).
std::string ImportarDiasHoras();
// With several school-day plans (DIASHORAST and GRUPOST marked with PLANTILLA), each group's
// pattern closes the hours of the other plans.
void CerrarHorasDeOtrasJornadas();
// A notice for every group whose lines come from several course offers (a mixed unit of
// SÉNECA) and add up to more hours than its week has open, saying what the user can do.
std::string AvisoGruposMixtos();
// The organiser's types per group (TIPGRUP) into ASIG, with the connections of CONEX
// (whose NCON are renumbered) and the weekly hours of ASIGCURT. Nothing without TIPGRUP.
void ImportarLineasGrupos();
// The five tables of <start>\Import into asig, nomasg, grup, prof and aula.
void ImportarCarpetaAntigua();

// The session lengths of a subject line of the organiser with h weekly hours: single
// sessions up to one per day, else double ones (and a single one for an odd hour).
std::string SesionesDeHoras(double horas, int numDias);
