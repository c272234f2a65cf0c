// The merge wizard: the user picks two data files, checks at which hour of the combined
// day each file's hours begin, and the two are merged into the model.
#pragma once

#include <QDialog>

#include <string>

#include "timetable/data/fusion.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TFormAsistenteFundirHorarios : public QDialog {
  Q_OBJECT

 public:
  explicit TFormAsistenteFundirHorarios(QWidget* owner = nullptr);

  int Paso = 1;
  int HorasLeidas = 0;
  int Tag = 0;  // 1 when the two files were merged
  TFusion Fusion;  // hours, starts, combined day and the maps of the merge

  QLabel* LTitulo = nullptr;
  QPushButton *BAnterior = nullptr, *BSiguiente = nullptr, *BAyuda = nullptr, *BCerrar = nullptr;
  QWidget *Draw3D1 = nullptr, *Draw3D2 = nullptr, *Draw3D3 = nullptr;
  QPushButton *BHorario1 = nullptr, *BHorario2 = nullptr;
  QLabel *LHorario11 = nullptr, *LHorario12 = nullptr;
  QLabel *LHorario21 = nullptr, *LHorario22 = nullptr, *LnHoras1 = nullptr, *LnHoras2 = nullptr;
  QLineEdit *EdCom1 = nullptr, *EdCom2 = nullptr;
  QLabel *LComHor = nullptr, *LFinHor = nullptr;

 public slots:
  void BSiguienteClick();
  void BAnteriorClick();
  void BCerrarClick();
  void BHorario1Click(QObject* Sender);
  void EdComChange();
  void MostrarPaso();
  void AjustarAlTexto();  // the size the shown page's texts need, in the screen's centre

 private:
  void PasoComprobar();
  void PasoFundir();
  void MostrarCombinado();
  std::string Ruta(int archivo) const;
};

extern TFormAsistenteFundirHorarios* FormAsistenteFundirHorarios;
