// The dialogs of editing by hand: the room choice of a move check, the permutation and the
// exchange of days, hours or teachers; and the installation of the editing hooks that
// show windows.
#pragma once

#include <QDialog>

#include "timetable/model/modelo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

// "Seleccionar aula": 1 OK, 2 Cancelar.
class TFormSelecAula : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSelecAula(QWidget* owner = nullptr);
  void CBCualquieraClick();

  QLabel *labAulaActual = nullptr, *labAulasDisp = nullptr, *LAula = nullptr, *LEscriba = nullptr,
         *LCualquiera = nullptr;
  QComboBox* CBAula = nullptr;
  QCheckBox* CBCualquiera = nullptr;
  QPushButton *BOK = nullptr, *BCancelar = nullptr;
};

// "Permutar": 6 Marcar, 1 Permutar, 7 Limpiar, 2 Cerrar.
class TFormPermutar : public QDialog {
  Q_OBJECT

 public:
  explicit TFormPermutar(QWidget* owner = nullptr);
  QPushButton *BMarcar = nullptr, *BPermutar = nullptr, *BLimpiar = nullptr, *BCerrar = nullptr;
};

// "Intercambiar": 1 the days-and-hours tab's OK, 6 the teachers tab's OK, 2 cancelled.
class TFormIntercambiar : public QDialog {
  Q_OBJECT

 public:
  explicit TFormIntercambiar(QWidget* owner = nullptr);
  // The frame's entity array and the entity of the selected cell.
  void FijarEntidad(const TEntidad* fichas, int entidad);
  void FormActivate();
  void TitulosListasIntercambio();
  // The values read into DatosIntercambio.
  void LeerDatos() const;

  QTabWidget* PageControl = nullptr;
  QWidget *TabDiasHoras = nullptr, *TabTextoLibre = nullptr;
  QSpinBox *EdDia1 = nullptr, *EdHora1 = nullptr, *EdDia2 = nullptr, *EdHora2 = nullptr;
  QComboBox *wwDBLookupComboDlgProfes = nullptr, *wwDBLookupComboDlgGrupos = nullptr, *wwDBLookupComboDlgAulas = nullptr;
  QComboBox *wwDBLookupComboDlgNomAsg1 = nullptr, *wwDBLookupComboDlgNomAsg2 = nullptr,
            *wwDBLookupComboDlgGrupos1 = nullptr, *wwDBLookupComboDlgGrupos2 = nullptr,
            *wwDBLookupComboDlgProfes1 = nullptr, *wwDBLookupComboDlgProfes2 = nullptr;
  QPushButton *BOKdh = nullptr, *BCancelardh = nullptr, *BOKProfes = nullptr, *BCancelarProfes = nullptr;

 private:
  const TEntidad* fichas_ = nullptr;
  int entidad_ = -1;
};

// The hooks of editing that show windows: the room dialog and the information panel's
// description of the piece in hand.
void InstalarEdicionGui();
