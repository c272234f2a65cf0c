// The templates frame "Configuración de plantillas": the template in use, the creation of
// new ones, and the editing of the current one — its subject names with their colours and,
// for each level/course, the subjects a group of it takes.
//
// Opened modally from Utilidades › "Configurar plantillas" (MostrarMarcoPlanti); it works on
// the template tables of DataMod through the database TempoxPl, never on the model.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbase/dbase.h"

class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class TMuestraColor;
class TwwTable;
namespace plataforma {
class EditorCampo;
class NavegadorDatos;
class RejillaDatos;
}

// The template table the frame's commands work on (null before a tab was entered) and the
// last ordering by a title click (component name and field); they last for the run.
extern TwwTable* TablaActualPlanti;
extern std::string OrdenPlanti;

class TMarcoPlanti : public QDialog {
  Q_OBJECT

 public:
  explicit TMarcoPlanti(QWidget* owner = nullptr);
  ~TMarcoPlanti() override;

  void FormCreate();
  void FormDestroy();
  void cbPlantillasChange();
  void BCrearPlantillaClick();
  void TabNomAsgShow();
  void TabCursosShow();
  void TabNomAsgEnter();
  void TabCursosEnter();
  void DBGridPlTitleButtonClick(const std::string& campo);
  void DBGridPlCellChanged();
  void MInsertarClick();
  void MSuprimirLineaClick();
  void DatSourceNivCurPlDataChange();
  void DBGridAsigCurPlEnter();
  void DataSourceNomAsgPlDataChange();
  void BColorAsigClick();
  void TraducirMarcoPlanti();

  QLabel* LPlantilla = nullptr;
  QComboBox* cbPlantillas = nullptr;
  QPushButton *BCrearPlantilla = nullptr, *BSalir = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget *TabNomAsg = nullptr, *TabCursos = nullptr;
  QSplitter *SplitNomAsgPl = nullptr, *SplitCursosPl = nullptr;
  plataforma::RejillaDatos *DBGridNomAsgPl = nullptr, *DBGridAsigCurPl = nullptr;
  QPushButton* BColorAsig = nullptr;
  TMuestraColor *ShapeMuestra = nullptr, *ShapeMuestraSolido = nullptr;
  plataforma::NavegadorDatos* wwDBNavigator1 = nullptr;
  QToolButton *BRetroceder10 = nullptr, *BAvanzar10 = nullptr, *BMarcar = nullptr, *BIrAMarca = nullptr,
              *BBuscar = nullptr;
  plataforma::EditorCampo *EditNivel = nullptr, *EditCurso = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction *MInsertar = nullptr, *MSuprimirLinea = nullptr;

 private:
  void AbrirTablas(bool conLista);
  void FiltrarCurso();
  void FocoCambiado(QWidget* antes, QWidget* ahora);
  void Buscar();

  std::string cursoFiltrado_;
  plataforma::Marca marca_;
  int suscripcionCursos_ = -1, suscripcionNombres_ = -1, suscripcionAsig_ = -1;
  bool creando_ = true;
};

extern TMarcoPlanti* MarcoPlanti;

// Utilidades › "Configurar plantillas": the frame created into MarcoPlanti with the main
// window as owner, translated, shown modally and freed.
void MostrarMarcoPlanti(QWidget* principal);

// Renumbers N of TablaActualPlanti 1..n in its current order (when it is open), then
// orders it by N when it has that index.
void RenumerarTablaPlanti();
