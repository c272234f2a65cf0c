// The check of the teachers' employee data before a result for YEDRA is built: a grid over
// C:\TTEMP\PROFT where the missing X_EMPLEADO and F_TOMAPOS are entered.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "platform/dbase/dbase.h"
#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"

class TControlProfesores : public QDialog {
  Q_OBJECT

 public:
  explicit TControlProfesores(QWidget* owner);
  ~TControlProfesores() override;

  QFrame* Draw3D1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  plataforma::RejillaDatos* ProftDBGrid;
  plataforma::NavegadorDatos* wwDBNavigator1;
  QPushButton* BitBtn1;
  plataforma::Tabla wwTableProft;

  int DatosCompletos = 0;

  void BitBtn1Click();

  // However the window closes the grid and the navigator let go of the table and the table
  // is closed, so that the check after it opens PROFT afresh.
  void done(int resultado) override;

 private:
  void CerrarTabla();
  void GrabarFila();  // a row being edited (the navigator's Editar) posted
};
