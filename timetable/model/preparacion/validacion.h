// Validation of the subject lines, the completion of the teacher–subject table for the
// lines with teacher '*', and the renumbering of the field N of a table.
#pragma once

#include <functional>
#include <string>

#include "platform/dbase/dbase.h"

// The chosen order of the subject-line tab: an index tag of asig.dbf.
extern std::string OrdenAsig;

// The filter of subject lines as the data frame and the main window show it: the filter
// panel (Draw3D8), the frame's and the main window's menu items MFiltro and the button
// SpeedButtonFiltro. The checks switch it off while subject lines have errors.
struct TFiltroAsignaturas {
  bool PanelVisible = true;
  bool MenuMarco = true;
  bool MenuPrincipal = true;
  bool Boton = true;
};
extern TFiltroAsignaturas FiltroAsignaturas;

// What the checks ask of the data frame about that filter.
struct TServiciosFiltroAsig {
  // The data frame's current table (null when none or no frame).
  std::function<plataforma::Tabla*()> TablaActual;
  // Clears the conditions of the frame's filter dialog and applies the empty filter.
  std::function<void()> VaciarDialogoFiltro;
  // The windows show the state of FiltroAsignaturas (called after every change).
  std::function<void()> Mostrar;
};
extern TServiciosFiltroAsig ServiciosFiltroAsig;

// Disables the filter commands and hides the panel (while ErroresEnAsignaturas is set the
// frame's tab change and filter handlers call it too).
void ApagarFiltroAsignaturas();

// Checks every subject line into the problem list; normalises the lines in place (trailing
// blanks, zeroed tails of SESI and SESICON), switches half hours on when a line uses them,
// recounts NumAsignaturas and switches the subject-line filter off while errors remain.
void ComprobarAsignaturas();

// For every line with teacher '*' whose subject, level and course have no teacher–subject
// record, adds one (without table row and without teachers).
void CompletarAsigProf();

// Gives field N the values 1..n in the table's current order (through N2 and the tags
// "N2" and "N"); the table is left ordered by "N" on its first row.
void RenumerarTabla(plataforma::Tabla& tabla);
