// TTrasladarForm: how many students of a type go, and to which group.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

class TTrasladarForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTrasladarForm(QWidget* dueno);

  QLabel* LabTipo;
  QSpinBox* SENumero;
  QLabel* LabGrupo;
  QLineEdit* EdGrupo;
  QPushButton* BOK;
  QPushButton* BCancelar;
  int Tag = 1;  // 1: into a group (a group is asked for); 2: back to the types
  int Propuesto = 0;

  void FormActivate();
  void BOKClick();

 protected:
  void showEvent(QShowEvent* evento) override;
};

extern TTrasladarForm* TrasladarForm;
