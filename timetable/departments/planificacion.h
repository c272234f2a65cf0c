// The department plan: the planning records of the model (AsigDeparts) and their editing
// buffer AsigDepart.DBF (TablaAsigDepart of DataMod), the restriction of the tab's tables to
// one department and the tab's totals.
//
// Rows whose ASIG is empty, "-" or "." are placeholders and never reach the model. Every
// routine does nothing while there is no DataMod.
#pragma once

#include <functional>
#include <string>

#include "platform/dbase/dbase.h"
#include "timetable/model/modelo.h"

// Per planning record, the N of the table row last read into it: the line number the
// department checks report.
extern int LineaAsigDepart[CapAsigDepart];

// What the department routines ask of the windows; an empty hook does nothing, except
// VaciarErrores, which then empties the problem list itself.
struct TServiciosDepart {
  std::function<void()> VaciarErrores;   // the main window's VaciarErrores
  std::function<void()> ColocarMarcos;   // the main window lays its frames out again
};
extern TServiciosDepart ServiciosDepart;
void VaciarErroresDepart();
void ColocarMarcosDepart();

// A free planning record: all zero, its record, subject-name and teacher indices 29999.
void VaciarAsigDepart(TAsigDepart& r);

// The current row of TablaAsigDepart into planning record ID (ignored outside 0..999 and for
// placeholder rows).
void LeerFilaAsigDepart(int ID);
// Every planning record again from the whole table (all departments); the table keeps its
// filter and current row.
void LeerTablaAsigDepart();
// AsigDepart.DBF rewritten from the records in use, N 1..n in array order; the table keeps
// its filter and is left open on its first row.
void EscribirTablaAsigDepart();

// Restricts a table with a field DEPART to one department (filtering left on).
void RestringirADepartamento(plataforma::Tabla& t, const std::string& departamento);
// Restricts TablaAsigDepart and TablaProfList to one department.
void FiltrarDepartamento(const std::string& departamento);

// The tab's totals for the department whose rows TablaAsigDepart shows: THORAS of each row
// set to NGRUPOS × hours, the teachers of the department in prof.dbf and the sum of THORAS.
struct TTotalesDepart {
  int profesores = 0;
  float horas = 0;
};
TTotalesDepart CalcularTotalesDepart(const std::string& departamento);

// MARCA of every row TablaAsigDepart shows set to activa.
void MarcarTodasDepart(bool activa);
