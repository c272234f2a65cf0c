// The department planning tab "Depart." of the data frame: the heading with the department
// shown, its teacher count and total hours, the navigator over the departments, the
// command buttons and the department's teachers above the frame's planning grid.
//
// The tab's behaviour reaches the frame through ServiciosMarcoDatos (InstalarDepartamentos).
#pragma once

#include <QWidget>

#include <string>

#include "platform/gui/buscar.h"

class QLabel;
class QPushButton;
class TMarcoDatos;
namespace plataforma {
class NavegadorDatos;
class RejillaDatos;
}

class TPanelDepart : public QWidget {
  Q_OBJECT

 public:
  TPanelDepart(TMarcoDatos* marco, QWidget* padre);
  ~TPanelDepart() override;

  void TabDepartShow();
  void DataSourceDepartDataChange();
  void DataSourceAsigDepartDataChange();
  void DBGridAsigDepartCellChanged();
  void BMarcarDepartClick();
  void BDesmarcarDepartClick();
  void BExportarDepartClick();
  void BImportarDepartClick();
  void BCrearAsignaturasClick();
  void BReconstruirDepartClick();
  void MEnviaraDepartClick();
  void wwSearchDialogDepartClick();  // the navigator's search button
  void CalcularTotalesDepart();
  void DBGridAsigDepartEnter();
  void DBGridAsigDepartExit();
  // The teacher lookup's field for a grid column counted with the row indicator as 0
  // (13 PR1, 16 PR2 ... 40 PR10); another column keeps actual.
  static std::string wwDBLookupComboDlgProfes3Enter(int columna, const std::string& actual);

  QLabel *LDepartDepart2 = nullptr, *LNumProfDepart2 = nullptr, *LTotalHorasDepart2 = nullptr;
  plataforma::NavegadorDatos* wwDBNavigator4 = nullptr;
  QPushButton *BMarcarDepart = nullptr, *BDesmarcarDepart = nullptr, *BExportarDepart = nullptr,
              *BImportarDepart = nullptr, *BCrearAsignaturas = nullptr, *BReconstruirDepart = nullptr,
              *BBuscarDepart = nullptr;
  plataforma::RejillaDatos* DBGridProfesDepart = nullptr;

 private:
  bool Mostrado() const;
  std::string Departamento() const;
  void MostrarDepartamento();
  void EscucharCampos();
  void FocoCambiado(QWidget* antes, QWidget* ahora);
  void FijarListas(plataforma::RejillaDatos* plan);

  TMarcoDatos* marco_;
  bool filaEditada_ = false;
  int suscripcion_ = 0;
};

// "Buscar departamento": the departments of Depart.dbf, one chosen with OK (Elegido, its DEP).
class TFormBuscarDepart : public plataforma::DialogoBuscar {
  Q_OBJECT

 public:
  explicit TFormBuscarDepart(QWidget* owner = nullptr);
};

// The department hooks of the data frame (with the buttons that add teachers, rooms and
// groups from templates) and the column settings of its planning grid. Call before the
// frame is created.
void InstalarDepartamentos();
// The data frame's hooks of the windows that add teachers, rooms and groups.
void InstalarAltas();
