// The timetables of a solution frame as plain text for the clipboard: cells separated by
// tabs, lines ended by a line feed alone, CP1252. The cell texts are the cell elements of
// the view's layout, each cut or padded to its width.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "timetable/solution/celdas.h"
#include "timetable/solution/vista.h"

// What the selection dialog asks.
struct TOpcionesPortapapeles {
  bool HorActual = false;     // only the timetable of the current entity
  int Desde = 0, Hasta = 0;   // positions in the data grid's order; both >= 1 to apply
  std::string Abreviaturas;   // "," + list + "," ; empty: no list
  bool Marcas = true;         // TINICIO / TFIN around each single timetable
  bool Ident = false;         // the code of the timetable before it
  bool Dias = false;          // day headings
  bool Horas = false;         // hour headings
};

// The sessions of the entity's day being copied, and the half-hour whose lines are
// composed (1 the first half of an hour, 0 the second), shared by the cell texts.
extern TSesionesCelda SesionesCelda;
extern int PrimeraMitad;

// The text of line k of the cell of day d and hour h (1-based) of entity e: 1 composed
// into texto (ending with fin), -1 the cell holds fewer than k + 1 sessions of the entity,
// -2 nothing to write (a session below 0, or the lines after the first of a teacher view
// with groups on one line). SesionesCelda must hold day d of the entity.
int TextoCeldaPortapapeles(const TEstadoVista& estado, int sesion, std::string& texto, char fin,
                           const char* separador, int reservado, int k, int h, int d, int e);

// The text of the single timetables (CopiarHorariosPortapapeles) and of the timetables
// side by side (CopiarVistaPortapapeles) of the entities whose IDs come in ids, in that
// order (the data grid's). nullopt when a single copy has no current entity.
std::optional<std::string> TextoHorariosPortapapeles(const TEstadoVista& estado, const TOpcionesPortapapeles& opciones,
                                                     const std::vector<int>& ids);
std::string TextoVistaPortapapeles(const TEstadoVista& estado, const TOpcionesPortapapeles& opciones,
                                   const std::vector<int>& ids);
