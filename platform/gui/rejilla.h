// The data grid: a table view over a dBase cursor, in place of the data-aware grids of the
// windows. The grid shows the rows the cursor has in view, in its order, and follows it:
// a move of the cursor moves the grid's current row and a change of its data redraws the
// grid; a click on a row moves the cursor there. An edited cell is written to the cursor's
// row at once (Edit, the field, Post). The window adds its behaviour through the hooks.
//
// Cell editors. A plain cell is edited in a line edit that takes at most the field's width
// and, when the field has an EditMask (a regular expression the whole entry must match),
// refuses what would not match it (an empty entry is always accepted: the field is
// cleared). A column given a pick list (FijarLista) is edited in a combo instead:
//
//   // A lookup: each row of the cursor shown as its code and its name, the code stored.
//   // origen runs each time a cell editor opens, so the window can filter the lookup
//   // cursor there first (the lookup's Enter handler of the windows); null: a plain edit.
//   rejilla->FijarLista("ASIG", {.origen = [this] { return TablaDeAsignaturas(); },
//                                .codigo = "ABREV", .nombre = "NOMBRE",
//                                .componente = "wwDBLookupComboDlgNomAsg"});
//   // Fixed items, only those can be chosen.
//   rejilla->FijarLista("TIPO", {.fijos = {" ", "G", "B"}, .libre = false});
//
// A pick (mouse or keys in the open list, Return) stores the code at once. With libre the
// text stays editable and what is typed is stored as typed (a code the list lacks, a
// pattern). The key filter KeyPress sees every character typed into a cell, whichever
// editor it is in. CrearEditor, when set and it answers, overrides both.
#pragma once

#include <QColor>
#include <QFont>
#include <QTableView>

#include <functional>
#include <string>
#include <vector>

#include "platform/dbase/dbase.h"

class QComboBox;
class QStandardItemModel;

namespace plataforma {

class ModeloTabla;

// The pick list of a column (above).
struct ListaColumna {
  std::function<Tabla*()> origen{};  // the lookup cursor, its rows in its view and order
  std::string codigo = "ABREV";      // the field that goes into the cell
  std::string nombre = "NOMBRE";     // shown beside the code; empty: the code alone
  std::vector<std::string> fijos{};  // without origen: these items (each its own code)
  bool libre = true;                 // a text not in the list may be typed
  std::string componente{};          // objectName of the editor (the component's name)
};

// The combo of a pick list, filled now: usable on its own (in a detail panel) as well.
// The cursor is read without moving it.
QComboBox* CrearListaColumna(QWidget* padre, const ListaColumna& lista);
// Its pieces: the rows of t (null: the fixed items) as code (with the code as UserRole
// data) and name; the small table an open list shows them in, and its widths once filled.
QStandardItemModel* FilasDeLista(const ListaColumna& lista, Tabla* t, QObject* duenio);
QTableView* VistaDeLista(QWidget* padre);
void AjustarVistaDeLista(QTableView* vista);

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
  // The text of a field in the row the grid shows at fila (the row being inserted too, as
  // typed so far); empty outside the rows or for an unknown field.
  std::string TextoDeFila(int fila, std::string_view campo) const;
  // Moves the current cell to the column of that field on the current row.
  void IrACampo(std::string_view campo);

  bool Editando() const { return state() == QAbstractItemView::EditingState; }  // a cell editor is open
  // The open cell editor's text stored into its cell and the editor closed, as leaving the
  // cell does: a command run from a tool button or a menu, which take no focus, finds it.
  void GuardarEditor();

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
  // Every character typed into a cell, to start an edit or inside its editor, in CP1252, as
  // the windows' OnKeyPress: set tecla to 0 to refuse the key, or to another character to
  // type that one. Keys without a printable character (Backspace, arrows, Ctrl+V) pass.
  std::function<void(const std::string& campo, char& tecla)> KeyPress;

  // A check box column: the cell shows a box, checked when the field holds verdadero; a
  // click on it or Space writes verdadero or falso.
  void FijarCasilla(std::string_view campo, std::string verdadero = "True", std::string falso = "False");

  // The pick list of a field's cells; QuitarLista goes back to the plain edit.
  void FijarLista(std::string_view campo, ListaColumna lista);
  void QuitarLista(std::string_view campo);
  const ListaColumna* Lista(std::string_view campo) const;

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
  // The first column (or the first n) stays in place, at the left, when the grid scrolls
  // sideways.
  void FijarPrimeraColumna() { FijarColumnas(1); }
  void FijarColumnas(int n);
  using QTableView::edit;  // the public edit(index), beside the protected one below

 protected:
  void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
  void mousePressEvent(QMouseEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) override;
  void changeEvent(QEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
  bool edit(const QModelIndex& i, EditTrigger disparo, QEvent* evento) override;

 private:
  friend class ModeloTabla;
  friend class PintorCeldas;
  // The key filter on a key for destino; true when it was refused or retyped.
  bool FiltrarTecla(QObject* destino, QKeyEvent* evento);
  void AnchoTitulos();  // columns widened to their titles
  void SeguirCursor();
  void Anchos();  // the title height and the columns' widths, then the cursor's row
  void ErrorEdicion(const std::string& mensaje);
  void GuardarNueva();  // the new row typed into stored, when it is refused it stays
  void ColocarFija();  // the fixed first column over the grid's own, its rows in step

  Tabla* tabla_ = nullptr;
  ModeloTabla* modelo_ = nullptr;
  std::vector<Marca> seleccionadas_;
  bool siguiendo_ = false;  // the grid is moving to the cursor's row, not the other way
  std::string campoActual_;  // the field of the current cell, kept across resets
  bool enterEnEditor_ = false;  // Enter was pressed in the open editor
  std::vector<std::pair<std::string, ListaColumna>> listas_;
  bool reenviando_ = false;  // a retyped key is on its way to the editor
  QTableView* fija_ = nullptr;  // the first columns, fixed (FijarColumnas)
  int fijas_ = 0;               // how many
};

}  // namespace plataforma
