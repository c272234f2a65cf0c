// The window of the saved states: lists the states kept beside the data file with their
// date and time, recovers one of them as the data set, deletes one or all.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class TFormEstados : public QDialog {
  Q_OBJECT

 public:
  explicit TFormEstados(QWidget* owner = nullptr);

  QLabel* LFechayhora = nullptr;
  QListWidget* ListBoxEstados = nullptr;
  QPushButton* BRecuperar = nullptr;
  QPushButton* BCancelar = nullptr;
  QPushButton* BBorrar = nullptr;
  QPushButton* BBorrartodos = nullptr;

 public slots:
  void FormCreate();
  void BRecuperarClick();
  void BBorrarClick();
  void BBorrartodosClick();

 private:
  // The state number written at the start of the chosen line (clicked or framed), 0 without one.
  int NumeroSeleccionado() const;
};

extern TFormEstados* FormEstados;
