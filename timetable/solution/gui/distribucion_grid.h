// The distribution grid of a session (DGConex of the information panel and of the session
// editor): one cell per unit of its subject line, or, for a session of a connection, the
// connection's matrix with a thin top row that shows the column groups.
#pragma once

#include <cstdint>
#include <string>

class QPainter;
class QRect;
class TDrawGrid;

// The connection whose matrix the grids show; 29999 none. Each refresh of either grid sets it.
extern int ConexionDistribucion;

// The slot and the index of every session of connection c (its flexible connection when
// flexible) in its matrix cell (the panel).
void EnlazarCeldasConexion(int c, bool flexible);
// Every session of connection c copies its unit fields, slot and index into its matrix
// cell (the editor).
void CopiarCeldasConexion(int c);

// The rows and columns the grid shows for session s with ConexionDistribucion as it is;
// visible false when a connection holds no real cell (the editor shows one column then).
struct TTamanoDistribucion {
  int filas = 1, columnas = 1;
  bool visible = true;
};
TTamanoDistribucion TamanoDistribucion(int s, bool editor);

// The (c + 1)-th session of s's subject line in index order; -1 when it has fewer.
int SesionDeColumna(int s, int c);

// What cell (c, r) of the grid of session s shows. The editor's grid shows only colours.
struct TCeldaDistribucion {
  std::uint32_t fondo = 0xFFFFFF;  // 0x00BBGGRR
  std::uint32_t fuente = 0;
  std::string texto;               // the first two characters of the subject code
  int ensanche = 0;                // pixels added to the right: units of one block joined
  bool colocada = false;           // the red placement mark along the top
};
TCeldaDistribucion CeldaDistribucion(int s, int c, int r, bool editor);
// The height of the top row: 14 without a connection (9 in the editor), 3 with one.
int AltoFilaSuperior(bool editor);

// Sizes and shows (or hides) the grid for session s.
void DimensionarDistribucion(TDrawGrid* rejilla, int s, bool editor);
// The panel's grid for its current session s: the matrix cells linked to their sessions,
// ConexionDistribucion set (flexible, else plain connection), the grid sized; hidden for
// no session.
void LlenarDistribucionPanel(TDrawGrid* rejilla, int s);
void PintarCeldaDistribucion(QPainter& lienzo, const QRect& rect, int s, int c, int r, bool editor);

// The session a pick at (c, r) in the panel's grid selects; -1 none (also a pick in the
// group row of a connection).
int SesionDeCeldaDistribucion(int s, int c, int r);
