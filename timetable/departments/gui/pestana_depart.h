// The department planning tab "Depart." of the data frame: the heading with the department
// shown, its teacher count and total hours, the navigator over the departments, the
// command buttons and the department's teachers above the frame's planning grid.
//
// The frame reaches the tab through ServiciosMarcoDatos, which the main window fills with
// the functions at the end of this header.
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

// What the data frame asks of its department tab: the tab's panel built above the planning
// grid, the tab shown, and the selected lines sent to a department (nothing before the
// panel is built).
void CrearPestanaDepart(TMarcoDatos* marco);
void TabDepartShow(TMarcoDatos* marco);
void EnviarDepart(TMarcoDatos* marco);
// The column settings of the planning grid, once; call before a frame is created.
void PrepararRejillaDepart();
// The frame's buttons that add teachers, rooms and a group from templates: the window shown
// modally over the frame and the tables it wrote read back into the model.
void AnadirProfes(TMarcoDatos* marco);
void AnadirAulas(TMarcoDatos* marco);
void AnadirGrupo(TMarcoDatos* marco);
