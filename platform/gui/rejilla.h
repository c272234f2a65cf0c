// The data grid: a table view over a dBase cursor, in place of the data-aware grids of the
// windows. The grid shows the rows the cursor has in view, in its order, and follows it:
// a move of the cursor moves the grid's current row and a change of its data redraws the
// grid; a click on a row moves the cursor there. An edited cell is written to the cursor's
// row at once (Edit, the field, Post). The window adds its behaviour through the hooks.
#pragma once

#include <QColor>
#include <QFont>
#include <QTableView>

#include <functional>
#include <string>
#include <vector>

#include "platform/dbase/dbase.h"

namespace plataforma {

class ModeloTabla;

class RejillaDatos : public QTableView {
  Q_OBJECT

 public:
  explicit RejillaDatos(QWidget* padre = nullptr);
  ~RejillaDatos() override;

  // The cursor shown and its columns: the fields named, or else every visible field in
  // field order. Titles are the fields' DisplayLabel ("~" starts a second line), widths
  // their DisplayWidth in characters. Null shows nothing. The grid does not own the cursor.
  void EstablecerTabla(Tabla* tabla, std::vector<std::string> campos = {});
  Tabla* DataSource() const { return tabla_; }
  // Titles and columns read again from the fields (after a change of DisplayLabel ...).
  void ActualizarColumnas();

  // The field of a column, and the column of a field (-1 none).
  std::string CampoDeColumna(int columna) const;
  int ColumnaDeCampo(std::string_view campo) const;
  // Moves the current cell to the column of that field on the current row.
  void IrACampo(std::string_view campo);

  void FijarSoloLectura(bool soloLectura);
  void FijarColumnaSoloLectura(std::string_view campo, bool soloLectura);

  // The selected rows, kept as bookmarks so that they survive a change of order.
  const std::vector<Marca>& Seleccionadas() const { return seleccionadas_; }
  bool FilaSeleccionada(int fila) const;
  // Selects or releases the cursor's current row.
  void SeleccionarActual(bool seleccionar);
  void LiberarSeleccion();

  // Hooks of the window. A title's font and colour (the colour starts black); a cell's
  // background and text colours (they start from the grid's palette; seleccionada tells
  // that its row is among Seleccionadas(), enfocada that it is the current cell).
  std::function<void(const std::string& campo, QFont& fuente, QColor& color)> CalcTitleAttributes;
  std::function<void(const std::string& campo, int fila, bool seleccionada, bool enfocada,
                     QColor& fondo, QColor& texto)>
      CalcCellColors;
  std::function<void(const std::string& campo)> TitleButtonClick;
  std::function<void(QMouseEvent* evento)> OnMouseDown;  // after the grid moved the cursor
  std::function<void(QKeyEvent* evento)> OnKeyUp;
  // An edit the cursor refused (ErrorDbase); the grid has cancelled it (a new row stays, to
  // be corrected, or dropped with Escape). Without a hook the
  // error is shown through the dialog service.
  std::function<void(const std::string& mensaje)> OnErrorEdicion;
  // A column's own editor (a list, a check box), made for a cell of that field; null keeps
  // the plain edit. What it holds goes into the cell: a QComboBox the data of the item
  // chosen (its text when the item has none or the text was typed), a QCheckBox "True" or
  // "False".
  std::function<QWidget*(const std::string& campo, QWidget* padre)> CrearEditor;

  // Enter moves to the next cell (after the last column, the first of the next row), also
  // out of an open editor, whose text is then stored.
  bool EnterPasaCelda = false;
  // Moving down past the last row starts a new row there (not on a read-only grid). A new
  // row shows in the grid until it is stored or dropped; one never typed into is dropped.
  bool BajarAnade = false;
  // The current cell moved to the next one as Enter does.
  void SiguienteCelda();
  // Logical fields shown and edited as check boxes (a click or Space toggles them) instead
  // of the texts "True" and "False". Set before EstablecerTabla.
  void FijarCasillas(bool casillas);
  // The room a column leaves beside the widest line of its title.
  static constexpr int MargenTitulo = 14;

 protected:
  void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
  void mousePressEvent(QMouseEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) override;

 private:
  friend class ModeloTabla;
  void SeguirCursor();
  void Anchos();  // the title height and the columns' widths, then the cursor's row
  void ErrorEdicion(const std::string& mensaje);
  void GuardarNueva();  // the new row typed into stored, when it is refused it stays

  Tabla* tabla_ = nullptr;
  ModeloTabla* modelo_ = nullptr;
  std::vector<Marca> seleccionadas_;
  bool siguiendo_ = false;  // the grid is moving to the cursor's row, not the other way
  std::string campoActual_;  // the field of the current cell, kept across resets
  bool enterEnEditor_ = false;  // Enter was pressed in the open editor
};

}  // namespace plataforma
