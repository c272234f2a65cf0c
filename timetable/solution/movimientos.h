// Moving sessions by hand: drag and drop, paste, the cyclic permutation of up to nine
// sessions and the exchange of days, hours or the teachers of two subject lines.
//
// Every move is valued first (ValorarEstadoActual), explained in the change viewer
// (ServiciosEdicion) and applied only when it is possible and not refused; the answer 6
// sends the displaced chains to the generator ("PonerDesplazadas").
#pragma once

#include "timetable/model/modelo.h"

// Where a drag started: the cell, and the session and free text found there.
struct TOrigenArrastre {
  const TEntidad* Fichas = nullptr;
  int Entidad = -1;
  int Dia = -1;
  int Franja = -1;
  int Sesion = -1;
  int Texto = -1;
};
extern TOrigenArrastre OrigenArrastre;

// The mouse pressed on a cell: the drag origin.
void EmpezarArrastre(const TEntidad* fichas, int entidad, int dia, int franja);
// The mouse released on a cell: the piece at the origin moves there. The result of
// PonerSesion, or -1 when nothing was tried (same slot, nothing at the origin).
int SoltarArrastre(const TEntidad* fichas, int entidad, int dia, int franja);

// The paste command: the piece last copied or cut (SesionEditada, TextoActual) at the
// cell. The result of PonerSesion.
int PegarEnCelda(const TEntidad* fichas, int entidad, int dia, int franja);

// The permutation: the session to pick at a cell (or the one SesionDescrita finds when
// the cell is empty), -1 none; a pick of a picked session removes it; a tenth is ignored.
int SesionParaPermutar(const TEntidad* fichas, int entidad, int dia, int franja);
void MarcarPermutacion(int sesion, int casilla);
void LimpiarPermutacion();
// Moves entry k to the slot of entry k + 1 and the last to the first. The viewer's answer
// (0 nothing shown), or 2 when refused or impossible; the list is emptied when accepted.
int EjecutarPermutacion();

// The values of the exchange window: days and hours are 0-based, -1 the whole band.
struct TDatosIntercambio {
  int Dia1 = -1, Hora1 = -1, Dia2 = -1, Hora2 = -1;
  char Profesor[5] = "*", Grupo[5] = "*", Aula[5] = "*";
  char Asignatura1[5] = "", Grupo1[5] = "", Profesor1[5] = "";
  char Asignatura2[5] = "", Grupo2[5] = "", Profesor2[5] = "";
};
extern TDatosIntercambio DatosIntercambio;

// Each returns the viewer's answer (0 nothing shown, 2 refused), or -1 when nothing was
// tried.
int IntercambiarDiasHoras();
int IntercambiarProfesores();
