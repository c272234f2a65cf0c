// "Añadir grupo": one group at a time created in the working tables from a curriculum
// template — its row in grup.DBF, a subject line per subject of its list in asig.dbf, and
// the subject names the data set lacks in Nomasg.dbf. The template's common subjects of the
// chosen level/course make the group's list; its optional ones wait in a list beside it.
// Every group of the data set is listed, to be shown again or deleted with its lines.
//
// The data frame opens it from the groups tab and reads the tables back afterwards; the
// dialog itself writes no model record (the lines' delete rule aside).
#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "platform/dbase/dbase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
namespace plataforma {
class NavegadorDatos;
class RejillaDatos;
}

// The group in hand; they last for the run.
extern std::string AbrevGrupoNuevo, NivCurGrupoNuevo;

class TFormAnadirGrupo : public QDialog {
  Q_OBJECT

 public:
  explicit TFormAnadirGrupo(QWidget* owner = nullptr);
  ~TFormAnadirGrupo() override;

  void FormCreate();
  void cbPlantillasChange();
  void wwDBLookupComboNivCurChange();
  void EdGrupoChange();
  void EdAbrevChange();
  void SBDerClick();
  void SBDerTodoClick();
  void SBIzqClick();
  void SIzqTodoClick();
  void BCrearGrupoClick();
  void wwDBGridGruposRowChanged();
  void TablaGrup2BeforeDelete(plataforma::Tabla& t);

  void VaciarListasGrupo();
  void MostrarAsignaturasGrupo();
  void CargarAsignaturasPlantilla();
  void TraducirRejillasGrupo();

  // The optional list: the subject of a row, empty when the row is.
  std::string Optativa(int fila) const;

  QComboBox *cbPlantillas = nullptr, *wwDBLookupComboNivCur = nullptr;
  QLabel *lnivelcur = nullptr, *LExplica = nullptr;
  QLineEdit *EdTurno = nullptr, *EdGrupo = nullptr, *EdAbrev = nullptr;
  QPushButton *BCrearGrupo = nullptr, *BSalir = nullptr;
  QTableWidget* SGOptativas = nullptr;
  QToolButton *SBDer = nullptr, *SBDerTodo = nullptr, *SBIzq = nullptr, *SIzqTodo = nullptr;
  plataforma::RejillaDatos *DBGridAsigGrup = nullptr, *wwDBGridGrupos = nullptr;
  plataforma::NavegadorDatos *wwDBNavigator1 = nullptr, *wwDBNavigator2 = nullptr;
  std::unique_ptr<plataforma::Tabla> TablaGrup2;  // grup.DBF in N order: "Grupos creados"

  // Record indices handed out since the dialog opened (29999 an emptied entry).
  std::vector<int> GruposCreados, LineasCreadas, NombresCreados;

 private:
  void LlenarNivCur();
  std::string NivCurActual() const;  // NIVEL + CURSO of the current template level/course
  void Poner(int fila, const std::string& abrev, const std::string& nombre);

  int suscripcionGrupos_ = -1;
  bool sinElegir_ = false;  // the groups list is being (re)opened: no choice of group
};

extern TFormAnadirGrupo* FormAnadirGrupo;
