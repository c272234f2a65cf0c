// The choice of a subject whose timetable is printed: its abbreviation from the list of
// subject names, OK writes the timetable table and previews the report.
#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QPushButton;

class TFormSelecAsig : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSelecAsig(QWidget* owner = nullptr);
  ~TFormSelecAsig() override;

  QLabel* LSelecAsig = nullptr;
  QComboBox* wwDBLookupComboDlgNomAsg = nullptr;  // the abbreviation, typed or chosen
  QPushButton* BOK = nullptr;
  QPushButton* BCancel = nullptr;

  std::string NombreAsig;  // NOMBRE of the chosen subject name
  int MaxLineas = 0;       // the greatest number of session lines in one cell

  // Looks the abbreviation up; a subject name writes horarioasig.dbf and previews the
  // report. The dialog closes with OK in any case.
  void BOKClick();
};

// The dialog while it is open; null otherwise.
extern TFormSelecAsig* FormSelecAsig;

// The main menu's subject timetable command: the dialog, translated, shown modally.
void MHorarioAsignatClick(QWidget* principal);
