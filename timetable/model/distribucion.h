// Further distributions of a flexible connection.
//
// The lines of each level of a flexible connection lie side by side in one matrix row;
// rotating a row (with the rows tied to it through a normal connection) changes which
// lines of the different levels are taught together. DistribuirConexion combines such
// rotations like an odometer, keeping its counters between calls in EstadoDistribucion,
// so each call yields the next valid distribution. Columns holding a placed session
// never move.
#pragma once

#include "timetable/model/modelo.h"

// Rotation counters of matrix rows 1..9 between calls (entry 0 unused). Callers set all
// ten to 0 to start over, and must do so before distributing another connection.
extern int EstadoDistribucion[10];
// Work data of DistribuirConexion: 1 when column k may move, 0 when it holds a placed
// session.
extern int ColumnaMovible[kCasillas];

// Rotates row fila of connection c (and the rows tied to it) until the arrangement is
// valid again: the number of one-column rotations; the used width when none was found
// or the row is tied to an earlier one (nothing moved then); 0 when fila is no row.
int ProbarDistribucion(int c, int fila);
// The next distribution of flexible connection c: 1 made (or the rotations ran out
// during this call), 0 nothing done (normal connection, fewer than 2 rows, or the
// counters already exhausted; the caller then resets EstadoDistribucion).
int DistribuirConexion(int c);
