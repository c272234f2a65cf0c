// What the data frame does when the current row of one of its tables changes or a row is
// edited: edited rows read back into the model, renamed codes carried into the lines,
// the lines of the current teacher, group, room or connection filtered and numbered below
// it, the solution frame following it, and the docked tool windows (preferences, subject
// colours, connection distribution) shown for the active tab and fed with its record.
// Also the lines' filter dialog.
#pragma once

#include <string>

#include "timetable/tables/modulo.h"

class TFormPref;
class TMarcoDatos;

// The lines-grid column the preference feed last used (1 N, 2 ASIG, 3 GRUP, 4 PROF,
// 5..9 AULA0..AULA4).
extern int ColumnaPref;
// Record numbers of prof.dbf, grup.DBF and aula.DBF last shown in the detail controls.
extern int UltimoRegProf, UltimoRegGrup, UltimoRegAula;

// Connects the frame to the table events these follow; DesconectarDetalles takes them
// away again.
void ConectarDetalles(TMarcoDatos& m);
void DesconectarDetalles(TMarcoDatos& m);
// What the copies between the model and the tables and the table events reach of the frame
// connected (the main window plugs them into ServiciosTransferencia and DataMod->Marco); each
// does nothing while no frame is connected. Reading the lines back clears the lines' filter
// dialog: a copy of its criteria (at most 20) is kept first, then put back and applied.
void GuardarFiltroAsigMarcoDatos();
void RestaurarFiltroAsigMarcoDatos();
void RefrescarPreferenciasMarcoDatos();  // RefrescarPreferencias of the frame

// The row of TablaProf, TablaGrup or TablaAula changed (modificada: it was just edited).
void DataSourceEntidadDataChange(TMarcoDatos& m, TwwTable& tabla, bool modificada);
void DataSourceNomAsgDataChange(TMarcoDatos& m, bool modificada);
void DataSourceConexDataChange(TMarcoDatos& m);

void MostrarPreferencias(TMarcoDatos& m);
void MostrarColoresNomAsg(TMarcoDatos& m);
void MostrarDistriConex(TMarcoDatos& m);
void RefrescarPreferencias(TMarcoDatos& m);
void AlimentarPreferencias(TMarcoDatos& m, TFormPref& pref);
void MostrarAsigProfesor(TMarcoDatos& m);
// The grid of the connection-distribution window repainted, when the window exists.
void RepintarDistriConex();
void FiltrarAsignaturas(TMarcoDatos& m);

// The default session lengths of a line with those weekly hours ("" above 28 hours).
std::string SesionesPorDefecto(const std::string& nhoras);
