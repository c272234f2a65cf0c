/*
 * Works out what the distribution grid of a session shows, paints it and maps a picked cell back
 * to a session. ConexionDistribucion is the state shared by sizing and painting: when it is valid
 * they read that connection's matrix, otherwise they walk the sessions of the subject line. For
 * the panel, LlenarDistribucionPanel links the matrix cells to their sessions, sets that variable
 * and then sizes the grid, an order the later painting depends on. SesionDeCeldaDistribucion takes
 * the connection from the session itself instead.
 */
#include "timetable/solution/gui/distribucion_grid.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstring>

#include "platform/texto.h"
#include "timetable/model/claves.h"
#include "timetable/model/codigos.h"
#include "timetable/model/modelo.h"
#include "timetable/solution/gui/dibujo.h"
#include "timetable/solution/gui/rejilla_dibujo.h"

int ConexionDistribucion = kNinguno;

namespace {

constexpr std::uint32_t kBlanco = 0xFFFFFF, kNegro = 0, kGris = 0x808080, kRojo = 0x0000FF;

bool HayConexion() { return ConexionValida(ConexionDistribucion); }

// The matrix cell of session i in connection c; null when it has none there.
TCeldaConex* CeldaDeSesion(int c, int i) {
  const TSesion& x = Sesiones[i];
  // 255 in either coordinate marks a session without a place in the matrix.
  if (x.FilaMatriz == 255 || x.ColumnaMatriz == 255) return nullptr;
  return ObtenerCeldaConex(c, x.FilaMatriz, x.ColumnaMatriz);
}

// The subject name of a subject line; null when the line is not real or has none.
const TNombreAsig* NombreDeLinea(int linea) {
  const TAsignatura* a = linea >= 0 && linea < CapAsignaturas ? ObtenerAsignatura(linea) : nullptr;
  if (!a || a->NombreAsig < 0 || a->NombreAsig >= CapNombresAsig) return nullptr;
  return &NombresAsig[a->NombreAsig];
}

void ColoresDeNombre(int linea, bool conTexto, TCeldaDistribucion& celda) {
  const TNombreAsig* n = NombreDeLinea(linea);
  // Without a name the cell keeps the colours and empty text it came with.
  if (!n) return;
  celda.fondo = static_cast<std::uint32_t>(n->COLORFONDO);
  celda.fuente = static_cast<std::uint32_t>(n->COLORFUENT);
  if (conTexto) celda.texto.assign(n->ABREV, strnlen(n->ABREV, 2));
}

// The column group of column c of connection c (-1 none): the length byte of the extra row.
int GrupoColumna(int conexion, int c) {
  // Matrix rows run from 0 to Filas - 1, so row Filas is the extra one. The signed cast makes a
  // stored byte of 255 read as -1, the same value as a missing cell.
  const TCeldaConex* celda = ObtenerCeldaConex(conexion, Conexiones[conexion].Filas, c);
  return celda ? static_cast<std::int8_t>(celda->Duracion) : -1;
}

}  // namespace

void EnlazarCeldasConexion(int c, bool flexible) {
  if (!ConexionValida(c)) return;
  for (int i = 0; i <= UltimaSesion && i < CapSesiones; ++i) {
    if ((flexible ? Sesiones[i].ConexionFlex : Sesiones[i].Conexion) != c) continue;
    if (TCeldaConex* celda = CeldaDeSesion(c, i)) {
      // Writes the slot and index alone; cells that no session points to keep what they held.
      celda->CasillaColocada = Sesiones[i].Casilla;
      celda->IndiceSesion = i;
    }
  }
}

void CopiarCeldasConexion(int c) {
  if (!ConexionValida(c)) return;
  for (int i = 0; i <= UltimaSesion && i < CapSesiones; ++i) {
    const TSesion& x = Sesiones[i];
    // Matches through ConexionFlex alone; a session that has c just as its plain Conexion is not
    // copied.
    if (x.ConexionFlex != c) continue;
    TCeldaConex* celda = CeldaDeSesion(c, i);
    if (!celda) continue;
    celda->Asignatura = x.Asignatura;
    celda->Duracion = x.Duracion;
    celda->PosicionUnidad = x.PosicionUnidad;
    celda->Unidades = x.Unidades;
    celda->Desplazamiento = x.Desplazamiento;
    celda->IdSesion = x.IdSesion;
    celda->CasillaColocada = x.Casilla;
    celda->IndiceSesion = i;
  }
}

TTamanoDistribucion TamanoDistribucion(int s, bool editor) {
  TTamanoDistribucion t;
  if (!HayConexion()) {
    const TAsignatura* a = SesionValida(s) ? ObtenerAsignatura(Sesiones[s].Asignatura) : nullptr;
    // At least one column is kept, even when the line's hours fill less than one unit.
    if (a) t.columnas = std::max(1, LeerHoras(a->NHORAS) / DuracionUnidad());
    return t;
  }
  const TConexion& conexion = Conexiones[ConexionDistribucion];
  int ultima = -1;
  // Finds the last column that holds a real subject in some row, so empty columns at the right end
  // are cut. With 3 matrix rows and the last subject in column 4, the grid gets 4 rows, counting
  // the group row, and 5 columns.
  for (int f = 0; f < conexion.Filas; ++f)
    for (int c = 0; c < conexion.Columnas; ++c) {
      const TCeldaConex* celda = ObtenerCeldaConex(ConexionDistribucion, f, c);
      if (celda && celda->Asignatura >= 0 && celda->Asignatura < CapAsignaturas) ultima = std::max(ultima, c);
    }
  t.filas = conexion.Filas + 1;
  t.columnas = std::max(1, ultima + 1);
  t.visible = ultima >= 0 || editor;
  return t;
}

int SesionDeColumna(int s, int c) {
  if (!SesionValida(s) || c < 0) return -1;
  const int linea = Sesiones[s].Asignatura;
  // vistas advances just for sessions of this line, because the && stops before it for others. If
  // the line's sessions are 3, 7 and 9, c = 1 skips 3 and returns 7.
  for (int i = 0, vistas = 0; i <= UltimaSesion && i < CapSesiones; ++i)
    if (Sesiones[i].Asignatura == linea && vistas++ == c) return i;
  return -1;
}

TCeldaDistribucion CeldaDistribucion(int s, int c, int r, bool editor) {
  TCeldaDistribucion celda;
  if (!SesionValida(s)) return celda;
  if (!HayConexion()) {
    ColoresDeNombre(Sesiones[s].Asignatura, !editor, celda);
    const int i = SesionDeColumna(s, c);
    if (i >= 0) {
      // A unit that is not the last of its block is widened to cover the gap to the next one: with
      // Unidades 3, positions 0 and 1 are widened and 2 is not.
      if (Sesiones[i].PosicionUnidad < Sesiones[i].Unidades - 1) celda.ensanche = 2;
      celda.colocada = !editor && Sesiones[i].Casilla >= 0;
    }
    return celda;
  }
  const int conexion = ConexionDistribucion;
  if (r == 0) {
    celda.fondo = kGris;
    const int grupo = GrupoColumna(conexion, c);
    // Odd groups are white, even ones black, and a column without a group stays grey.
    if (grupo != -1) celda.fondo = grupo % 2 ? kBlanco : kNegro;
    // The second test is needed because GrupoColumna also gives -1 for a column that does not
    // exist; without it an ungrouped last column would be joined to nothing.
    if (GrupoColumna(conexion, c + 1) == grupo && ObtenerCeldaConex(conexion, Conexiones[conexion].Filas, c + 1))
      celda.ensanche = 2;
    return celda;
  }
  // Grid row 0 is the group row, so grid row r shows matrix row r - 1.
  const TCeldaConex* m = ObtenerCeldaConex(conexion, r - 1, c);
  if (!m) return celda;
  if (m->Asignatura >= 0 && m->Asignatura < CapAsignaturas) ColoresDeNombre(m->Asignatura, !editor, celda);
  if (m->PosicionUnidad < m->Unidades - 1) celda.ensanche = 2;
  celda.colocada = !editor && m->CasillaColocada >= 0;
  return celda;
}

int AltoFilaSuperior(bool editor) {
  if (HayConexion()) return 3;
  return editor ? 9 : 14;
}

void DimensionarDistribucion(TDrawGrid* rejilla, int s, bool editor) {
  if (!rejilla) return;
  const TTamanoDistribucion t = TamanoDistribucion(s, editor);
  if (!t.visible) {
    rejilla->hide();
    return;
  }
  rejilla->SetRowCount(t.filas);
  rejilla->SetColCount(t.columnas);
  rejilla->SetRowHeight(0, AltoFilaSuperior(editor));
  rejilla->show();
  // Repaints even when the counts are unchanged, since colours and placement marks may differ for
  // the new session.
  rejilla->viewport()->update();
}

void LlenarDistribucionPanel(TDrawGrid* rejilla, int s) {
  if (!rejilla) return;
  if (!SesionValida(s)) {
    rejilla->hide();
    return;
  }
  const TSesion& x = Sesiones[s];
  // Both connections are linked, though one is shown; a session without one of them is harmless
  // here because EnlazarCeldasConexion returns at once for an invalid connection.
  EnlazarCeldasConexion(x.ConexionFlex, true);
  EnlazarCeldasConexion(x.Conexion, false);
  ConexionDistribucion = x.ConexionFlex != kNinguno ? x.ConexionFlex : x.Conexion;
  DimensionarDistribucion(rejilla, s, false);
}

void PintarCeldaDistribucion(QPainter& lienzo, const QRect& rect, int s, int c, int r, bool editor) {
  const TCeldaDistribucion celda = CeldaDistribucion(s, c, r, editor);
  const QRect area = rect.adjusted(0, 0, celda.ensanche, 0);
  lienzo.fillRect(area, ColorDe(celda.fondo));
  if (!celda.texto.empty()) {
    lienzo.setPen(ColorDe(celda.fuente));
    lienzo.drawText(area.adjusted(1, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop, plataforma::DeCp1252(celda.texto));
  }
  if (celda.colocada) {
    // The mark is painted last, over the text: a white band three pixels high with a red line
    // through its middle. With the top at 10, white covers rows 10 to 12 and red row 11.
    lienzo.fillRect(QRect(area.left(), area.top(), area.width(), 3), ColorDe(kBlanco));
    lienzo.setPen(QPen(ColorDe(kRojo), 1));
    lienzo.drawLine(area.left(), area.top() + 1, area.right(), area.top() + 1);
  }
}

int SesionDeCeldaDistribucion(int s, int c, int r) {
  if (!SesionValida(s)) return -1;
  const TSesion& x = Sesiones[s];
  // Without a connection there is a single row, so r plays no part.
  if (x.Conexion == kNinguno && x.ConexionFlex == kNinguno) return SesionDeColumna(s, c);
  // Must prefer the flexible connection just as LlenarDistribucionPanel does, or a pick would be
  // looked up in a different matrix from the one on show.
  const int conexion = x.ConexionFlex != kNinguno ? x.ConexionFlex : x.Conexion;
  if (r == 0 || !ConexionValida(conexion)) return -1;
  const TCeldaConex* m = ObtenerCeldaConex(conexion, r - 1, c);
  if (!m || m->Asignatura < 0 || m->Asignatura >= CapAsignaturas || !NombreDeLinea(m->Asignatura)) return -1;
  // The index was stored in the cell by an earlier linking pass, so it is checked before being
  // handed out.
  return SesionValida(m->IndiceSesion) ? m->IndiceSesion : -1;
}
