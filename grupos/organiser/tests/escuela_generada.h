// A generated school for the organiser's end-to-end test and its benchmark: the interchange
// tables of C:\TTEMP with six courses (ESO 1 to 4, BACH 1 and 2) of one shift, their common
// subjects and two option blocks each, and a seeded student body spread over the courses;
// then what the user enters in the subjects window of each course (step 4) and the
// figures of an organised course.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pruebas_grupos {

struct TCursoGenerado {
  std::string abrev;  // ABREV of CURSOST
  std::string tnc;    // TURNO + NIVEL + CURSO
  int alumnos = 0;
  // The organisation the school is built on: the students dealt in turn over the groups the
  // import gives the course (one per 30 students, plus one), and in every group the students
  // of each optional subject in divisions of their own of up to 30; the divisions each
  // optional subject needs so.
  std::map<std::string, int> divisiones;
};

// Writes ASIGNOMT, CURSOST, GRUPOST, ASIGCURT, PROFT, AULAT and ALUMNOST into C:\TTEMP
// (which must exist) for a school of `alumnos` students; the same seed gives the same school. Every
// school can be organised: in the organisation above every group, division and band keeps
// its capacity (the option blocks' choices let each group teach a block in its bands).
std::vector<TCursoGenerado> GenerarIntercambio(int alumnos, unsigned semilla);

// Step 4 of every course, in the data folder the alias points at: the subjects classified
// from the students, the block, the subjects per student and the divisions (of 30, one
// teacher each) of each optional subject, one more in a block of two or more bands, and the
// capacities the window writes when it closes.
void PrepararAsignaturas(const std::vector<TCursoGenerado>& cursos);

// What an organised course holds in the data folder.
struct TCifrasCurso {
  int alumnos = 0;             // students of the course in alum, annulled ones included
  int anulados = 0;
  int conGrupo = 0;            // students of alum with a group
  int enTiposGrupo = 0;        // NALUM over the course's rows of tipgrup
  int sinColocar = 0;          // NALUM over the course's rows of tipos
  int grupos = 0;              // groups used
  int gruposEnCapacidad = 0;   // of them, with no more students than the course allows
  int divisiones = 0;          // subject-divisions used (per group)
  int divisionesEnCapacidad = 0;  // of them, within the subject's MAXALUM over all groups
};
TCifrasCurso CifrasCurso(const std::string& tnc);

}  // namespace pruebas_grupos
