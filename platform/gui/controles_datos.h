// Controls bound to a dBase cursor, in place of the data-aware edits and navigators of the
// windows: an edit that shows one field of the current row and writes what is typed into
// it, and a bar of buttons that moves the cursor and inserts, deletes, posts or cancels.
#pragma once

#include <QIcon>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "platform/dbase/dbase.h"
#include "platform/gui/rejilla.h"

class QCompleter;

namespace plataforma {

// The edit follows the current row. Typing puts the cursor in edit mode; the text reaches
// the field when the edit is left or Return is pressed, and the row is posted by the next
// move of the cursor or by Post (as the cursor always does with a modified row).
//
// With a pick list (FijarLista, as the grid's columns have) the edit is a lookup: the arrow
// at its end, Alt+Down or F4 open the list (filled again each time, origen asked then), and
// the code picked goes into the field at once; with libre the text can still be typed.
class EditorCampo : public QLineEdit {
  Q_OBJECT

 public:
  explicit EditorCampo(QWidget* padre = nullptr);
  ~EditorCampo() override;

  // Null unbinds. The cursor must outlive the binding.
  void Vincular(Tabla* tabla, std::string campo);
  const std::string& Campo() const { return campo_; }
  Tabla* TablaVinculada() const { return tabla_; }
  // The field's text of the current row shown again (what was typed and not stored is lost).
  void Mostrar();
  // Writes the text into the field; false (and the field's text shown again) when the
  // cursor refuses it, which OnError then tells (without a hook, the dialog service).
  bool Guardar();

  std::function<void(const std::string& mensaje)> OnError;

  void FijarLista(ListaColumna lista);
  void AbrirLista();  // what the arrow does
  QCompleter* ListaAbierta() const { return lista_; }

 protected:
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  Tabla* tabla_ = nullptr;
  std::unique_ptr<ListaColumna> columna_;
  QCompleter* lista_ = nullptr;
  std::string campo_;
  int suscripcion_ = -1;
  bool mostrando_ = false;
  bool propio_ = false;  // the edit itself is changing the cursor
};

// A standard icon of the style of w. The style draws its icons from images it decodes each
// time it is asked: each icon is made once for the style in use and shared by every bar.
const QIcon& IconoEstandar(const QWidget* w, QStyle::StandardPixmap forma);

// The buttons of the bar, by the names they have on the windows.
enum class BotonNavegador { Primero, Anterior, Siguiente, Ultimo, Insertar, Borrar, Editar, Grabar, Cancelar, Refrescar };

class NavegadorDatos : public QWidget {
  Q_OBJECT

 public:
  // Every button is created, named "Primero" ... "Refrescar"; Mostrar chooses which show.
  explicit NavegadorDatos(QWidget* padre = nullptr);
  ~NavegadorDatos() override;

  void Vincular(Tabla* tabla);
  void Mostrar(std::initializer_list<BotonNavegador> botones);
  QToolButton* Boton(BotonNavegador boton) const { return botones_[static_cast<int>(boton)]; }
  void Pulsar(BotonNavegador boton);  // what a click does

  // Asked before a delete; without a hook the dialog service asks "¿Borrar el registro?".
  std::function<bool()> ConfirmarBorrado;
  // Before each button's work (the windows post their edits first, for instance).
  std::function<void(BotonNavegador)> AntesDePulsar;

 private:
  void ActualizarBotones();

  Tabla* tabla_ = nullptr;
  int suscripcion_ = -1;
  QToolButton* botones_[10] = {};
};

}  // namespace plataforma
