// TTiposForm: the types and groups workbench of step 5, in which one course is organised:
// its unplaced types, its types in groups, the connections, two summary grids and the
// students behind the selected line. The work is done by TTiposTrabajo.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

#include <string>
#include <vector>

#include "grupos/organiser/tipos.h"

class TControlaForm;

// A line of a report view: a data line stands for its own row, a group header for the first
// row shown under it.
struct TLineaVista {
  bool hay = false;
  bool cabecera = false;
  int n = 0;
  std::string grupo;  // the header's value (ASIGSCU, GRUPO or CON)
};

class TTiposForm : public QWidget {
  Q_OBJECT

 public:
  explicit TTiposForm(TControlaForm* dueno);
  ~TTiposForm() override;

  TTiposTrabajo Trabajo;

  QTreeWidget* ODBRVTipos;
  QTreeWidget* ODBRVTipGrup;
  QTreeWidget* ODBRVConex;
  QComboBox* CBVistasTipos;
  QComboBox* CBVistasGrupos;
  QTableWidget* SGTipos;
  QTableWidget* SGTipGrup;
  QListWidget* ListBoxAlum;
  QPushButton* BCalcularTipos;
  QPushButton* BTrasladarAbajo;
  QPushButton* BTrasladarArriba;
  QPushButton* BEditarTipos;
  QPushButton* BEditarTipGrup;
  QPushButton* BOrgAuto;
  QCheckBox* CBMostrarComunes;
  QCheckBox* CBOpcion;
  QCheckBox* CBRepite;
  std::vector<std::string> LineasAlumnos;

  void FormCreate();
  void FormClose();
  void BRecontarClick();
  void BAbajoClick();
  void BArribaClick();
  void BOrgAutoClick();
  void CBMostrarComunesClick();
  void ODBRVTiposDblClick();
  void ODBRVTipGrupDblClick();
  void ODBRVTiposEnter();
  void ODBRVTipGrupEnter();
  void ODBRVTiposEnumerate();
  void MostrarAlumnosTipo();
  void MostrarAlumnosGrupo();
  void RellenarRejillaTipos();
  void RellenarRejillaGrupos();
  // The three report views read again from the work tables, their groups expanded.
  void RefrescarVistas();

  TLineaVista LineaTipos() const;
  TLineaVista LineaTipGrup() const;

 protected:
  void closeEvent(QCloseEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // What every change of the work tables ends with.
  void Refrescar(bool componer);
  void MostrarLineas();
  TControlaForm* dueno_;
  bool cerrada_ = false;
};

// Installs the workbench as the window of step 5 and the organiser's window.
void InstalarOrganizador();
