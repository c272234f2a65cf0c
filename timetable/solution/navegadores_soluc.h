// The search dialog of a solution frame's navigators: the rows of its entity table by code
// and name; typing moves to the first row whose code starts with the text.
#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
namespace plataforma { class Tabla; }

class TFormBuscarEntidad : public QDialog {
  Q_OBJECT

 public:
  TFormBuscarEntidad(QWidget* owner, const char* nombre, const char* titulo, plataforma::Tabla& tabla);

  QLineEdit* EBuscar = nullptr;
  QListWidget* LBFilas = nullptr;
  QPushButton *BOK = nullptr, *BCancelar = nullptr;

  // The row of the table (in its order) chosen; -1 none.
  int FilaElegida() const;

 private:
  plataforma::Tabla& tabla_;
};
