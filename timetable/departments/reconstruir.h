// The department plan built back from the subject lines in the model.
#pragma once

#include <string>
#include <vector>

// Merges subject lines into planning records keyed by subject, level, course and session
// split, then rewrites AsigDepart.DBF. With a department ("send" mode) only the lines in
// seleccion go, into that department; with an empty one ("rebuild" mode) every line of a
// teacher of the department shown in the tab (DEP of the current row of Depart.dbf) goes,
// into its teacher's department. New records start inactive.
void ReconstruirLineasDepart(const std::string& departamento, const std::vector<int>& seleccion);
