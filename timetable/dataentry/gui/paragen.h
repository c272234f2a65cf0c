// The general-parameters dialog: days, hours, breaks, teacher hour limits and options.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TFormParaGen : public QDialog {
  Q_OBJECT

 public:
  explicit TFormParaGen(QWidget* owner = nullptr);

  // Re-lays the model to the new days and hours while NumDias and NumHoras are the old ones.
  void Redimensiona(int dias, int horas);

  QSpinBox* EdDias = nullptr;
  QSpinBox* EdHoras = nullptr;
  QSpinBox* EdCorte[6] = {};  // EdCorte1..EdCorte6
  QSpinBox* EdMaxHoras = nullptr;
  QSpinBox* EdMinHoras = nullptr;
  QLabel* LTempoxFacil = nullptr;
  QCheckBox* CBMediasHoras = nullptr;
  QCheckBox* CBPrGrAs = nullptr;
  QCheckBox* CBProfIndet = nullptr;
  QCheckBox* CBAulaIndet = nullptr;
  QCheckBox* CBConexFlex = nullptr;
  QCheckBox* CBMacrosPref = nullptr;
  QCheckBox* CBNoNuevosNomasgProfGrupAula = nullptr;
  QLabel* LExplicaCEH = nullptr;
  QPushButton* BEstructHor = nullptr;
  QPushButton* BOK = nullptr;
  QPushButton* BCancelar = nullptr;

 public slots:
  void FormCreate();
  // Takes the values over and closes with 1 (OK), 3 (show again) or 2 (cancelled).
  void BOKClick();
  void BEstructHorClick();
  void reject() override;  // Cancelar and Escape: modal result 2

 private:
  int Aceptar();  // the modal result of BOKClick
};

extern TFormParaGen* FormParaGen;

// The dialog for the general-parameters command, new data and the imports: created with
// that owner, translated, shown modally again while it closes with 3, and freed. The
// result is its last modal result: 1 OK (the caller rebuilds the frames), 2 cancelled.
int EjecutarParametrosGenerales(QWidget* owner);
