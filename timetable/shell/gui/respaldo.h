// The autosave settings: the base name of the copy and the interval in minutes.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFormRespaldo : public QDialog {
  Q_OBJECT

 public:
  explicit TFormRespaldo(QWidget* owner = nullptr);

  void BOKClick();

  QLabel* LNomberArchivo = nullptr;
  QLineEdit* EdArchivo = nullptr;
  QLabel* LIntervalo = nullptr;
  QSpinBox* SpinIntervalo = nullptr;
  QPushButton* BOK = nullptr;
  QPushButton* BCancelar = nullptr;
};

extern TFormRespaldo* FormRespaldo;
