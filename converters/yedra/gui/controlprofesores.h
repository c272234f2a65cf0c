// The check of the teachers' employee data before a result for YEDRA is built: a grid over
// C:\TTEMP\PROFT where the missing X_EMPLEADO and F_TOMAPOS are entered.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <vector>

#include "platform/dbase/dbase.h"

class TControlProfesores : public QDialog {
  Q_OBJECT

 public:
  explicit TControlProfesores(QWidget* owner);

  QFrame* Draw3D1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QTableWidget* ProftDBGrid;
  QWidget* wwDBNavigator1;
  QPushButton* BitBtn1;
  plataforma::Tabla wwTableProft;

  int DatosCompletos = 0;

  void BitBtn1Click();

 private:
  void LlenarRejilla();
  void CeldaCambiada(int fila, int columna);
  std::vector<plataforma::Marca> filas_;
  bool llenando_ = false;
};
