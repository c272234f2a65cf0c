// Subject lines made from the active planning rows of one department: every row is checked
// into the problem list first, and one problem stops the whole creation.
#pragma once

#include <string>
#include <vector>

// The groups in use of a level and course named by a comma-separated list of group letters
// (blanks around an entry are dropped; an entry that names no group adds nothing).
std::vector<int> LeerListaGrupos(const std::string& nivel, const std::string& curso, const std::string& lista);

enum class TResultadoCrear { Errores, SinLineas, Creadas };

// The button "Crear Asignaturas desde aquí" for the department shown: reloads the plan
// from AsigDepart.DBF, checks the department's active rows and, when nothing is wrong,
// merges the new lines into the model and rewrites asig.dbf and AsigProf.DBF.
TResultadoCrear CrearAsignaturasDepart(const std::string& departamento);
