// The two teacher reports of a solution frame: hours placed, still to place, gaps and
// presence of each teacher with the check of the daily limits (infoprof), and the free
// hours of each teacher's week (profdisp). Both tables are emptied and filled again each
// time their page is shown.
#pragma once

#include <string>

#include "platform/dbase/dbase.h"

// The daily-limit check of teacher p: "Si"/"No" for the maximum, " / ", "Si"/"No" for the
// minimum of the general parameters, in the current language.
std::string TextoMaxMin(int p);

// Empties the table and writes one row per teacher in use; the number of rows.
int RellenarInfoProf(plataforma::Tabla& tabla);
int RellenarProfDisp(plataforma::Tabla& tabla);

// The day-hour field of profdisp for day d (0..6) and hour h (1..20): "L1" ... "D20".
std::string CampoProfDisp(int d, int h);
