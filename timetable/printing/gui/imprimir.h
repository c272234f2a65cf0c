// The print command of the main window and the individual timetable print.
#pragma once

#include <functional>
#include <string>

class QWidget;
class TMarcoSoluc;
struct TEleccionHorario;

// The print selection dialog of a timetable view, translated and modal; false when it is
// not confirmed, else the choices it leaves.
bool PedirEleccionHorario(QWidget* principal, int vista, TEleccionHorario& eleccion);

// The timetables of a single view (kVistaProfesor, kVistaGrupo or kVistaAula): the print
// selection dialog, then the report of the chosen records of the kind's working table in
// the order of the data tab, shown in the modal preview. abrevActual is the code of the
// timetable the solution frame shows. Nothing happens when the dialog is not confirmed.
void ImprimirHorario(QWidget* principal, int vista, const std::string& abrevActual);
// The same for the single view a solution frame shows.
void ImprimirHorario(QWidget* principal, TMarcoSoluc* marco);

// The timetables of an all-timetables view (kVistaProfesores, kVistaGrupos or
// kVistaAulas) in one report, entity after entity in the row order of the views: the
// print selection dialog, then the modal preview. A page without room for a slot column
// is told and prints nothing.
void ImprimirHorarios(QWidget* principal, int vista);

// The main window's print command: the report of the frame shown and its tab. The data
// frame counts when the main window's data panel is visible; marcoSoluc is the current
// solution frame while the solution panel is visible (and the data frame is not), else
// null. The incidences window, when it is the active window, prints its list first.
void FilePrint(QWidget* principal, TMarcoSoluc* marcoSoluc);
