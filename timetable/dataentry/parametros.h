// The general parameters of the week and the data model (the globals of modelo.h:
// NumDias, NumHoras, Corte1..Corte6, the teacher limits and the options) and the work the
// general-parameters dialog does on the model when they change.
#pragma once

// Re-lays every pattern, occupancy, free text and session from the current grid
// (NumDias × NumHoras) to dias × horas: cells keep their day and half hour, new cells are
// free, sessions and free texts outside the new grid become unplaced. Does nothing unless
// 1 <= dias <= 7 and 1 <= horas <= 20. NumDias and NumHoras are left to the caller.
void Redimensiona(int dias, int horas);

// Placed sessions whose slot lies outside the grid of dias × horas.
int SesionesFueraDeRejilla(int dias, int horas);

// What the subject lines use of the options that data can depend on.
struct TOpcionesUsadas {
  bool AulaIndet = false;  // several rooms or an indeterminate room
  bool ProfIndet = false;  // an indeterminate teacher
  bool ConexFlex = false;  // a flexible connection
};
// Sets each line's room index from its room codes (one code: that room, several: 29998)
// and reports the options the lines use.
TOpcionesUsadas RevisarAsignaturas();

// The printed hour range of the six cell layouts becomes 1..NumHoras.
void AjustarHorasImpresas();
