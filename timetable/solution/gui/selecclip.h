// Copying timetables of a solution frame to the clipboard: the selection dialog
// TFormSelecClip and the two copies, of single timetables and of the timetables side by
// side.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMarcoSoluc;

class TFormSelecClip : public QDialog {
  Q_OBJECT

 public:
  // marco: the frame whose page names the kind of timetables in the caption.
  explicit TFormSelecClip(QWidget* owner, TMarcoSoluc* marco = nullptr);

  QCheckBox* CBHorActual = nullptr;
  QLineEdit *EdDesde = nullptr, *EdHasta = nullptr, *EdAbrevHorarios = nullptr;
  QLabel* LDepart = nullptr;
  QComboBox* EdDepart = nullptr;
  QCheckBox *CBMarcas = nullptr, *CBIdent = nullptr, *CBDias = nullptr, *CBHoras = nullptr;
  QPushButton *BOK = nullptr, *BCancelar = nullptr;
  QLabel* LTexto = nullptr;

  void FormCreate(TMarcoSoluc* marco);
  void CBMarcasClick();
  void BOKClick() {}
};

// The selected single timetables of the frame's kind (views of one teacher, group or
// room), and the selected rows of the timetables side by side (the all-timetables views),
// as text on the clipboard. Nothing is copied when the dialog is cancelled.
void CopiarHorariosPortapapeles(TMarcoSoluc* marco);
void CopiarVistaPortapapeles(TMarcoSoluc* marco);
