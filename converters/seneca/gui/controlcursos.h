// The course check of the SÉNECA export: SÉNECA gives no level or course for its course
// offers, so the user assigns them in a grid over C:\TTEMP\CURSOST before the groups are
// named after them.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <string>

#include "platform/dbase/dbase.h"
#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"

class TControlCursos : public QDialog {
  Q_OBJECT

 public:
  // controlRepetido: 1 when the check is shown again after a try with gaps.
  TControlCursos(QWidget* owner, int controlRepetido);
  ~TControlCursos() override;

  QFrame* Draw3D1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label8;
  plataforma::RejillaDatos* CursosTDBGrid;
  plataforma::NavegadorDatos* wwDBNavigator1;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  plataforma::Tabla wwTableCursosT;

  int FaltanDatos = 0;  // 1 when some course lacked level or course at OK
  std::string Salida;   // "fuera" after a forced exit

  void FormShow();
  void BitBtn1Click();
  void BitBtn2Click();

  // However the window closes (OK, the forced exit, its close button, Escape) the grid lets
  // go of the table and the table is closed, so the steps after the check find it closed.
  void done(int resultado) override;

 private:
  void CerrarTabla();
  int controlRepetido_;
};
