// Pieces the department and template windows share: the half-hour key of hours and
// sessions fields, and the lists the grid columns are edited with.
#pragma once

#include <QDialog>
#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;
namespace plataforma {
class Tabla;
}

// Watches a widget and every editor opened inside it: a typed double quote becomes "½".
class TFiltroMedias : public QObject {
 public:
  // Installed on w (and on what w's viewport holds when it is a grid); owned by w. With
  // cuando, only while it holds (the current column is an hours field, say).
  static void Instalar(QWidget* w, std::function<bool()> cuando = {});

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  using QObject::QObject;
  std::function<bool()> cuando_;
};

// A list of the rows of t: each item shows the code and the name and gives the code; the
// text stays editable, so a code not in the list can be typed. t is opened when closed and
// walked in its current order, its position kept.
QComboBox* ListaConsulta(QWidget* padre, plataforma::Tabla& t, const char* campoCodigo, const char* campoNombre);
// The text of a key of the language file (section "Otros"), or its default.
std::string Idioma(const char* clave, const char* defecto);

// A list of fixed items (each gives its own text).
QComboBox* ListaFija(QWidget* padre, const std::vector<std::string>& items);

// A search dialog over the rows of a table: a box where the text typed goes to the first row
// whose search field starts with it (without regard to case), and the rows with the fields
// asked for, each column titled by its field's DisplayLabel (else given). OK (or a double
// click) chooses the row selected. The table is walked in its current order, its position kept.
class TDialogoBuscar : public QDialog {
  Q_OBJECT

 public:
  struct Columna {
    const char* campo;
    const char* titulo;  // used when the field has no DisplayLabel
  };
  TDialogoBuscar(QWidget* owner, const std::string& titulo, plataforma::Tabla& t, const char* campoBusqueda,
                 const std::vector<Columna>& columnas);
  // The search field's text of the row chosen; empty when none is.
  std::string Elegido() const;
  // Selects the first row whose search field starts with texto.
  void IrA(const std::string& texto);

  QLineEdit* EBuscar = nullptr;
  QTreeWidget* LFilas = nullptr;
  QPushButton *BOK = nullptr, *BCancelar = nullptr;
};

// Shows the dialog modally, starting on the row whose search
// field is inicial: true and the chosen row's search field in elegido on OK.
bool ElegirFila(QWidget* owner, const std::string& titulo, plataforma::Tabla& t, const char* campoBusqueda,
                const std::vector<TDialogoBuscar::Columna>& columnas, const std::string& inicial,
                std::string& elegido);

// The keyboard's deletion of a grid row: asks "¿Borrar el registro?" and deletes the current
// row of t on OK; a new row not yet stored is dropped without asking.
void BorrarFilaConfirmada(plataforma::Tabla* t);

// The edit's whole text is selected whenever the edit gets the focus, by a click too, so that
// what is typed replaces a text the window composed instead of adding to it.
void SeleccionarAlEntrar(QLineEdit* edit);
