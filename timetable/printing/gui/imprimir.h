// The print command of the main window and the individual timetable print.
#pragma once

#include <string>

class QWidget;
class TMarcoSoluc;

// The timetables of a single view (kVistaProfesor, kVistaGrupo or kVistaAula): the print
// selection dialog, then the report of the chosen records of the kind's working table in
// the order of the data tab, shown in the modal preview. abrevActual is the code of the
// timetable the solution frame shows. Nothing happens when the dialog is not confirmed.
void ImprimirHorario(QWidget* principal, int vista, const std::string& abrevActual);
// The same for the single view a solution frame shows.
void ImprimirHorario(QWidget* principal, TMarcoSoluc* marco);

// The main window's print command: the report of the frame shown. marcoSoluc is the
// current solution frame while the solution panel is visible (and the data frame is not),
// else null. Reports of other frames and tabs are not available yet and print nothing.
void FilePrint(QWidget* principal, TMarcoSoluc* marcoSoluc);
