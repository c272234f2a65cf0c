// The search dialog over the rows of a cursor, in place of the windows' search dialogs: a box
// where what is typed goes to the first row whose search field starts with it (without
// regard to case; failing that, the first row where a column holds it), and the rows with
// the fields asked for, each column titled by its field's DisplayLabel (else the title
// given). OK, Return or a double click chooses the row selected. The cursor is read in its
// current order without being moved; the dialog opens on its current row.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace plataforma {

class Tabla;

class DialogoBuscar : public QDialog {
  Q_OBJECT

 public:
  struct Columna {
    const char* campo;
    const char* titulo;  // used when the field has no DisplayLabel
  };
  // The dialog, empty (objectName "DialogoBuscar": a window sets its component's name).
  DialogoBuscar(QWidget* owner, const std::string& titulo);
  // The rows of t (open) listed, those incluir keeps (by row; empty: every row).
  void Llenar(Tabla& t, const char* campoBusqueda, const std::vector<Columna>& columnas,
              const std::function<bool(int fila)>& incluir = {});

  // Selects the first row that answers texto (above); nothing when texto is empty.
  void IrA(const std::string& texto);
  // The search field's text of the row chosen; empty when none is.
  std::string Elegido() const;
  // The row of the cursor (in its order) chosen; -1 none.
  int FilaElegida() const;

  QLineEdit* EBuscar = nullptr;
  QTreeWidget* LFilas = nullptr;
  QPushButton *BOK = nullptr, *BCancelar = nullptr;
};

// Shows the dialog modally over t (opened when closed), starting on the row whose search
// field is inicial: true, with that field of the chosen row in elegido, on OK.
bool ElegirFila(QWidget* owner, const std::string& titulo, Tabla& t, const char* campoBusqueda,
                const std::vector<DialogoBuscar::Columna>& columnas, const std::string& inicial,
                std::string& elegido);

}  // namespace plataforma
