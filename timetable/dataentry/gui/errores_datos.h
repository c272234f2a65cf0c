// The data frame's errors grid (a double click moves to the row and column a message
// names), the "Ordenar por:" buttons of the teachers, rooms and groups tabs, and the
// shared handler of rows about to be posted.
#pragma once

#include "timetable/tables/modulo.h"

class TMarcoDatos;

// Connects the errors grid and the sort buttons of the frame.
void ConectarErrores(TMarcoDatos& m);

void gridErroresDblClick(TMarcoDatos& m);
// Disables the errors grid while it holds nothing to jump to.
void gridErroresEnter(TMarcoDatos& m);
// tipo 0 teachers, 1 rooms, 2 groups; tag the button's Tag (1..4).
void OrdenarEntidades(TMarcoDatos& m, int tipo, int tag);
// Rows of the problem list. A check run again (the tab left again on a deactivation or a
// filter change, which do not empty the list first) replaces the rows its tab wrote before:
// every row before desde whose TABLA one of the rows from desde on names goes, so each
// check stands once in the list. HayErrores then tells whether a row with a line is left.
int FilasErrores();
void SustituirErroresRepetidos(int desde);
// A row of one of the frame's tables is about to be posted.
void DataSourcesUpdateData(TMarcoDatos& m, plataforma::Tabla& tabla);

// The record navigators of the teachers, groups and rooms tabs: after a move (tipo 0
// teachers, 1 groups, 2 rooms) the edits of the record are enabled and focused; after an
// insert the focus goes to the number field.
void wwDBNavigatorClick(TMarcoDatos& m, int tipo);
void wwDBNavigator1InsertClick(TMarcoDatos& m);
void wwNavButton7Click(TMarcoDatos& m);
void wwNavButton21Click(TMarcoDatos& m);
