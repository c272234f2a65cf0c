// The preference summary tab of the data frame ("Resumen de pref."): for a chosen set of
// subject lines, groups, teachers or rooms, how many may use each half hour of the week
// against how many may not.
#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;
class QTableWidget;
class TMarcoDatos;

class TResumenPref : public QWidget {
  Q_OBJECT

 public:
  explicit TResumenPref(TMarcoDatos* marco);

  QTableWidget* SGResPref = nullptr;
  QComboBox *wwDBLookupComboDlgNomAsg1 = nullptr, *wwDBLookupComboDlgGrupos1 = nullptr,
            *wwDBLookupComboDlgProfes1 = nullptr, *wwDBLookupComboDlgAulas1 = nullptr;
  QPushButton *BPrefAsig = nullptr, *BPrefGrup = nullptr, *BPrefProf = nullptr, *BPrefAula = nullptr;

  // The tab is shown: the list tables open, the four combos on "*".
  void TabResPrefShow();
  // A "Preferencias de:" button (its Tag 1 lines, 2 groups, 3 teachers, 4 rooms).
  void BResPrefClick(QObject* Sender);
};

// Builds the tab's controls into the frame's TabResPref.
TResumenPref* CrearResumenPref(TMarcoDatos* marco);
// The frame's tab shown (nothing before its controls are built).
void TabResPrefShow(TMarcoDatos* marco);
