// The views of a solution frame and what their grid cells stand for: the kind of entity
// each view shows, the row order of the all-timetables views, the selection kept for each
// view and the mapping of a grid cell to a day, an hour and an entity.
#pragma once

#include <vector>

#include "platform/dbase/dbase.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"

// The timetable views (the value of Vista); 0 before the first view is chosen.
enum : int {
  kVistaNinguna = 0,
  kVistaProfesor = 1,
  kVistaGrupo = 2,
  kVistaAula = 3,
  kVistaProfesores = 4,
  kVistaGrupos = 5,
  kVistaAulas = 6,
};

inline bool VistaDeHorario(int vista) { return vista >= kVistaProfesor && vista <= kVistaAulas; }
inline bool VistaDeTodos(int vista) { return vista >= kVistaProfesores && vista <= kVistaAulas; }
// The ConfCeldas entry of a view (2, 0, 4, 3, 1, 5); -1 for no view.
int ConfDeVista(int vista);
// The entity array of a view's kind; null for no view.
TEntidad* FichasDeVista(int vista);
// The count of the kind of an entity array (NumProfesores, NumGrupos, NumAulas); 0 else.
int CuentaFichas(const TEntidad* fichas);
// True for the teacher views (1 and 4).
inline bool VistaDeProfesores(int vista) { return vista == kVistaProfesor || vista == kVistaProfesores; }

// The row order of the all-timetables views: row r (from 1) shows entity
// OrdenEntidades[r - 1]. Shared by every frame and by printing.
constexpr int kCapOrdenEntidades = 1000;
extern int OrdenEntidades[kCapOrdenEntidades];
extern int NumOrdenEntidades;

// The entities of an entity table (ABREV, ID) in its order: every row of a group table, the
// rows not coded "*" of a teacher or room table (tipo as TipoFichas), whose ID is a model
// index below kCapOrdenEntidades. The table keeps its current row.
std::vector<int> OrdenDeTabla(plataforma::Tabla& tabla, int tipo);
// OrdenEntidades rebuilt from such a table.
void ConstruirOrdenEntidades(plataforma::Tabla& tabla, int tipo);

// The selection of a view, kept beside its TConfCelda (it is not part of the stored
// layout): the day, the even slot 2h of the selected hour, the half (0 upper, 1 lower),
// the entity and the session in that cell and half (-1 none).
struct TSeleccionCelda {
  int EntidadSeleccionada = 0;
  int DiaSeleccionado = 0;
  int FranjaSeleccionada = 0;
  int MitadSeleccionada = 0;
  int SesionSeleccionada = -1;
};
extern TSeleccionCelda SeleccionesConf[kVistasConf];

// What a frame shows: its view, the view's layout and entity, and its grid's size.
struct TEstadoVista {
  TEntidad* FichasVista = nullptr;
  int EntidadVista = 0;
  int ColumnasHora = 0;
  int ConfCeldaVista = 2;
  int Vista = kVistaNinguna;
  int NumColumnasVista = 0;
  int NumFilasVista = 0;

  TConfCelda& Conf() const { return ConfCeldas[ConfCeldaVista]; }
  TSeleccionCelda& Seleccion() const { return SeleccionesConf[ConfCeldaVista]; }
  bool DeTodos() const { return VistaDeTodos(Vista); }
};

// Makes vista the view of estado (layout entry, entity array) and sizes its grid.
void FijarVista(TEstadoVista& estado, int vista);
// Sizes the grid of the current view with the layout entry conf: ColumnasHora, and the
// column and row counts with the header column and row.
void DimensionarVista(TEstadoVista& estado, int conf);

// A grid cell (column and row from 1) as day, 0-based hour and entity (-1 when the row
// has no entry of OrdenEntidades).
struct TCeldaVista {
  int dia;
  int hora;
  int entidad;
};
TCeldaVista PosicionCelda(const TEstadoVista& estado, int columna, int fila);

// The session at a day, slot of the day and entity of an entity array (rooms: the first
// layer); -1 when none or the entity is negative.
int SesionEn(const TEntidad* fichas, int entidad, int dia, int franja);

// Makes the cell (column, row; the header row and column count as the first) and half the
// selection of the view. False when the entity is not below its kind's count; in the
// all-timetables views EntidadVista follows the selected entity.
bool SeleccionarCelda(TEstadoVista& estado, int columna, int fila, int mitad);

// The cell (column, row) of the view as day, slot of the day and entity for an editing
// command: false when the entity is out of range or its record is free, or the hour or
// the day lies outside the view. The slot is 2h, plus the selected half with half hours.
bool CeldaSeleccionadaEn(const TEstadoVista& estado, int columna, int fila, int& dia,
                         int& franja, int& entidad);

// The arrow keys with half hours: the half of the selection changes and the row the grid
// is on is corrected so that the grid's own move lands on the right hour. arriba is the up
// arrow; the result is the row to set before the grid moves.
int MoverMitad(TEstadoVista& estado, bool arriba, int fila);

// The entity an entity table's current row stands for, once the table has been moved off
// "*" rows (teachers and rooms): the first index of the kind whose ABREV equals the row's,
// 0 when there is none.
int EntidadDeFila(plataforma::Tabla& tabla, int tipo);
