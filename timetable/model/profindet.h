// Links the placed sessions of lines with an indeterminate teacher to their
// teacher–subject row and counts the teachers' uses; and the globals of the loaded data's
// version that the regeneration and the data-file readers share.
#pragma once

#include "timetable/model/modelo.h"

// First word of the last data or solution file read, and its ninth character (the format
// version letter). The regeneration raises VersionDatos to "K".
constexpr int kLongFirma = 40;
extern char FirmaDatos[kLongFirma + 1];
extern char VersionDatos;
// 1 after the regeneration rebuilt the sessions from the current data.
extern int SesionesAlDia;

// For a placed real session s with an indeterminate teacher and no reassigned one: takes
// the teacher–subject row of an earlier session with the same chosen teacher and line, or
// else finds the row of the line's subject, level and course and counts one use of the
// chosen teacher in it. So every pair of line and chosen teacher counts once.
void ContarProfIndet(int s);
