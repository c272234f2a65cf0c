// The cross table of the "Pr/Gr/As" tab: one kind of entity (teachers 'P', groups 'G' or
// subject names 'A') in the rows, another in the columns, and in each cell the code of the
// third entity of the subject line that joins the two. The user creates a line by choosing
// the third entity for an empty cell, edits the line's other values in the controls above
// the table, drags a line to another cell and steps through the lines of one cell.
//
// The tab works on the in-memory lines only; the frame rewrites asig.dbf when it is left.
// The table stores nothing: every cell's text and colours are computed when it is painted.
#pragma once

#include <QPointer>
#include <QTableView>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

#include "timetable/model/modelo.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TMarcoDatos;
class TModeloPGA;
class TCuadroPGA;

namespace plataforma {
class Tabla;
}

constexpr int kEntradasPGA = 1000;   // entries of the teacher and group order lists
constexpr int kPosicionesPGA = 999;  // row and column positions that can hold a line
constexpr int kCeldasPGA = 100000;   // cells the matrix holds at least

// Order lists of the rows and columns (model indices; 29999 beyond the count), shared with
// the listings.
extern std::int32_t PGAProf[kEntradasPGA];
extern std::int32_t PGAGrup[kEntradasPGA];
extern std::int32_t PGAAsig[CapNombresAsig];
extern int NumPGAProf, NumPGAGrup, NumPGAAsig;
// The current cell and the cell of the last press (rows and columns from 1).
extern int FilaPGA, ColumnaPGA, FilaOrigenPGA, ColumnaOrigenPGA;
// What an empty cell shows, and the code chosen for an empty cell until its line exists.
extern char TextoCeldaPGA[10];

// The table view: row 0 and column 0 of the cross table are its headers, so the view's
// cell (r, c) is the table's (r + 1, c + 1). Presses and releases go to the cross table;
// keys do not move the current cell.
class TTablaPGA : public QTableView {
  Q_OBJECT

 public:
  TTablaPGA(TCuadroPGA* cuadro, QWidget* padre);

 protected:
  void mousePressEvent(QMouseEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void mouseDoubleClickEvent(QMouseEvent* evento) override;
  QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers teclas) override;

 private:
  TCuadroPGA* cuadro_;
};

class TCuadroPGA : public QWidget {
  Q_OBJECT

 public:
  // Built into the frame's TabPGA.
  explicit TCuadroPGA(TMarcoDatos* marco);

  TMarcoDatos* Marco() const { return marco_; }

  char TipoFilasPGA = 'P';
  char TipoColumnasPGA = 'G';
  int EditandoValoresPGA = 0;
  TAsignatura LineaArrastrada{};

  TTablaPGA* OvcTablePGA = nullptr;
  QToolButton *BProfFilas = nullptr, *BGrupFilas = nullptr, *BAsigFilas = nullptr;
  QToolButton *BProfColum = nullptr, *BGrupColum = nullptr, *BAsigColum = nullptr;
  QPushButton *BOtraAsig = nullptr, *BNuevaAsig = nullptr;
  QComboBox *wwDBLookupComboDlgAsig2 = nullptr, *wwDBLookupComboDlgProf2 = nullptr,
            *wwDBLookupComboDlgGrup2 = nullptr, *wwDBLookupComboDlgAulas2 = nullptr,
            *wwDBLookupComboDlgNomActiv2 = nullptr;
  QLineEdit *EdNAlum = nullptr, *EdNHoras = nullptr, *EdSesion = nullptr, *EdEdificio = nullptr, *EdNCon = nullptr,
            *EdNConFlex = nullptr, *EdSesicon = nullptr;
  QComboBox *wwDBComboTipoHora2 = nullptr, *wwDBComboBoxNivelCon2 = nullptr;

  // The line in a cell (rows and columns from 1); 29999 when empty or outside the view.
  int LeerCeldaPGA(int fila, int columna) const;
  // Stores a line (or 29999) in a cell; positions outside 1..999 or the view are ignored.
  void EscribirCeldaPGA(int linea, int fila, int columna);
  void LlenarPGA();
  void PrepararTablaPGA();
  void BuscarOtraLineaPGA(int fila, int columna);

  // Number of rows or columns of entities, and the code of the entity at position k (from 1).
  int Entidades(bool filas) const;
  std::string CodigoPGA(bool fila, int k) const;
  // The text and the colours of a cell (rows and columns from 1).
  std::string OvcTablePGAGetCellData(int fila, int columna) const;
  void OvcTablePGAGetCellAttributes(int fila, int columna, QColor& fondo, QColor& texto) const;
  // The table cell under a point of the view's viewport; false outside every data cell.
  bool CeldaEn(const QPoint& punto, int& fila, int& columna) const;
  QRect RectanguloCelda(int fila, int columna) const;  // in viewport coordinates
  void Repintar();

  // Handlers.
  void TabPGAShow();
  void OvcTablePGAActiveCellChanged(int fila, int columna);
  void OvcTablePGADoneEdit(int fila, int columna);
  void OvcTablePGAMouseDown(const QPoint& punto);
  void OvcTablePGAMouseUp(const QPoint& punto);
  void EditValoresPGAEnter(QWidget* control);
  void EditValoresPGAExit(QWidget* control);
  void wwDBLookupComboDlgPGAExit(QComboBox* combo);
  void BFilasPGAClick(int tag);
  void BColumPGAClick(int tag);
  void BOtraAsigClick();
  void BNuevaAsigClick();

 private:
  char TerceraClase() const;
  QComboBox* ComboDeClase(char tipo) const;
  plataforma::Tabla* TablaDeCombo(QComboBox* combo) const;
  std::string ElegidoEnCombo(QComboBox* combo) const;
  void LlenarCombo(QComboBox* combo);
  void MostrarLinea(const TAsignatura& a);
  void LimpiarControles(int fila, int columna);
  void LeerControles(TAsignatura& a) const;
  void HabilitarComandosLinea(bool habilitados);
  void PulsarBotones();
  int Celda(int fila, int columna) const;  // index into the matrix, -1 outside the view
  int CrearLinea(int fila, int columna, const std::string& tercera);

  TMarcoDatos* marco_;
  TModeloPGA* modelo_ = nullptr;
  std::vector<std::uint16_t> MatrizPGA;
  std::vector<QWidget*> controles_;
  QWidget* entrado_ = nullptr;  // the control entered last, and its text then
  QString textoAlEntrar_;
};

// Builds the cross table into the frame's TabPGA.
TCuadroPGA* CrearCuadroPGA(TMarcoDatos* marco);

// The frame's tab shown: its cross table filled again.
void TabPGAShow(TMarcoDatos* marco);
// What the frame's commands, its preference feed and the cross-table listing use of the
// cross table in use (the one last shown or built); without one a cell holds no line
// (29999), the kinds and codes are empty and the rest does nothing.
int LeerCeldaPGA(int fila, int columna);
void EscribirCeldaPGA(int linea, int fila, int columna);  // and the table repainted
void BuscarOtraLineaPGA(int fila, int columna);
void CeldaPGACambiada(int fila, int columna);  // the controls follow the cell's line
void CeldaActivaPGA(int& fila, int& columna);  // FilaPGA and ColumnaPGA
char TipoPGA(bool filas);                      // 'P', 'G' or 'A' of the rows or columns
std::string CodigoPGA(bool fila, int k);       // the entity of row or column k
