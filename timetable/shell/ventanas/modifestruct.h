// The dialog that inserts or deletes one hour of every day or one day of the week,
// keeping the data and the timetable in their places.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class TFormModifEstructHorario : public QDialog {
  Q_OBJECT

 public:
  explicit TFormModifEstructHorario(QWidget* owner = nullptr);

  QLabel* LTexto = nullptr;
  QLabel* LHora = nullptr;
  QComboBox* CBHora = nullptr;
  QPushButton* BInsertarHora = nullptr;
  QPushButton* BEliminarHora = nullptr;
  QLabel* LDia = nullptr;
  QComboBox* CBDia = nullptr;
  QPushButton* BInsertarDia = nullptr;
  QPushButton* BEliminarDia = nullptr;
  QPushButton* BCancelar = nullptr;

 public slots:
  void BInsertarHoraClick();
  void BEliminarHoraClick();
  void BInsertarDiaClick();
  void BEliminarDiaClick();
  void reject() override;  // Cancelar and Escape: modal result 2

 private:
  // Closes with OK when the operation changed the week; otherwise the dialog stays open.
  void Terminar(int cambiado);
};

extern TFormModifEstructHorario* FormModifEstructHorario;

// Creates the dialog with that owner, translates it and shows it modally again while it
// closes with 3; the result is its last modal result (1 the week changed, 2 cancelled).
int EjecutarModifEstructHorario(QWidget* owner);
