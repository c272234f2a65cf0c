// Seeded schools that are solvable by construction: a complete timetable is built first
// (every group busy at every hour of the week), then the data are drawn from it and written
// into the model as the data-file reader leaves them (codes, hours and session texts,
// connection numbers and levels, entity records and patterns; nothing resolved).
#pragma once

#include <string>
#include <vector>

struct TOpcionesEscuela {
  int sesiones = 250;      // real session units wanted (rounded to whole groups)
  bool capacidad = false;  // as many as the model's capacities allow
  unsigned semilla = 1;
};

// What the construction placed, for the check that the data admit it.
struct TEscuelaGenerada {
  int dias = 5, horas = 6;
  int grupos = 0, profesores = 0, aulas = 0, lineas = 0, nombres = 0;
  int conexiones = 0, flexibles = 0;  // normal and flexible connections
  int sesiones = 0;                   // real session units
  int cargaMinima = 0, cargaMaxima = 0;  // teachers' weekly hours
  int lineasB = 0, bloques = 0, prohibidas = 0, cerradas = 0;
  // Model slot of each matrix column of connection c (index c; empty when unused). The
  // columns of a flexible connection may take any order: they lie on different days.
  std::vector<std::vector<int>> columnas;
  // Per subject line (model index): the model slots of its own two-hour blocks and of its
  // own one-hour sessions.
  std::vector<std::vector<int>> bloques2, sencillas;
};

// Empties the model and fills it with the school. Throws std::runtime_error when the
// school would not fit the model's capacities.
TEscuelaGenerada GenerarEscuela(const TOpcionesEscuela& opciones);

// One line describing the school (for the report).
std::string DescribirEscuela(const TEscuelaGenerada& e);
