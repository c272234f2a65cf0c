// The problem list (errores.dbf) and the checks of subject names, teacher–subject rows,
// groups, teachers and rooms.
//
// Every problem is one row of TablaErrores: TEXTO (cut at 100 characters), TABLA (the data
// tab it points to: "NOMASG", "ASIG", "ASIGPROF", "GRUPOS", "PROFES", "AULAS", "DEPART",
// or empty), LINEA (0-based position of the offending row in that tab's table as it was
// ordered when the check ran; -1 for headings and rows that point to no line) and ITEM
// (the column group the message is about; -1 none). Rows are kept in the order written.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/dbase/dbase.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/modelo.h"

// Set by every problem row that points to a line; cleared when the list is emptied and by
// callers that want to learn whether one check found something.
extern int HayErrores;
// Set while the list holds rows about subject lines (the subject-line filter stays off).
extern int ErroresEnAsignaturas;
// Every data check does nothing while it is clear (frames being closed or replaced).
extern int ValidacionActiva;

// Row numbers, by record index: the 1-based position of the table row whose ID is that
// index. A record whose row was not seen keeps its previous number (0 at start).
extern int LineaNombresAsig[CapNombresAsig];
extern int LineaGrupos[CapGrupos];
extern int LineaProfesores[CapProfesores];
extern int LineaAulas[CapAulas];
extern int LineaAsigProf[CapAsigProf];

// What the checks ask of the windows. Each hook may be empty (nothing is done).
struct TServiciosValidacion {
  std::function<void()> ColocarMarcos;      // the main window sizes its panels
  std::function<void()> MostrarTabAsigProf;  // the data frame shows its teacher–subject tab
};
extern TServiciosValidacion ServiciosValidacion;

// Appends one row and keeps the two error flags.
void AnotarError(const char* texto, const char* tabla, int linea, int item);
// Closes, empties and reopens errores.dbf (left in append mode) and clears HayErrores.
void VaciarErrores();

// One pass over the table in its current order: record ID gets the row's position
// (IDs at or above capacidad get none and take no position). The current row stays.
void NumerarFilas(plataforma::Tabla& tabla, int* lineas, int capacidad);

void ComprobarNombresAsig();
void ComprobarAsigProf();
// tipo "Grup", "Prof" or "Aula" (any case); indice -1 for all records. 1 when a row with
// a line was written (or tipo is unknown), else 0.
int ComprobarEntidades(const char* tipo, int indice);

// ---------------------------------------------------------------------------------------
// Shared by the checks

// Sets Validando of the data module for the life of a scope.
class ValidandoAhora {
 public:
  ValidandoAhora();
  ~ValidandoAhora();
  ValidandoAhora(const ValidandoAhora&) = delete;
  ValidandoAhora& operator=(const ValidandoAhora&) = delete;
};

// Keeps a table open for the life of a scope: a table found closed is opened and closed
// again at the end.
class TablaAbierta {
 public:
  explicit TablaAbierta(plataforma::Tabla& tabla);
  ~TablaAbierta();
  TablaAbierta(const TablaAbierta&) = delete;
  TablaAbierta& operator=(const TablaAbierta&) = delete;

 private:
  plataforma::Tabla& tabla_;
  bool abierta_;
};

// Strips the trailing blanks of a fixed code or text field, which always ends terminated.
template <std::size_t N>
char* RecortarCampo(char (&campo)[N]) {
  campo[N - 1] = '\0';
  return RecortarDerecha(campo);
}

// Looks the message up and formats it with the C library's printf rules.
void FormatearMensaje(char* destino, std::size_t capacidad, const char* clave,
                      const char* defecto, ...);
