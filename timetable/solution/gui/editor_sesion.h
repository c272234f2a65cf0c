// The session editor "Editar": a modal window over the session in hand (or the free text of
// the cell it was opened for) with the subject lines it belongs to, its distribution grid,
// the reassignment of an unplaced session, the step to another session of the same class,
// the search, the split of a multi-unit session and the five free texts of the cell.
#pragma once

#include <QDialog>

#include "timetable/model/modelo.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TDrawGrid;
class TFormEditarSesion1;
class TMarcoSoluc;
namespace plataforma {
class RejillaDatos;
}

// Set while the editor's refresh moves asig.dbf: the grid's row handler does nothing then.
extern int RefrescandoEditor;
// The editor on screen, or null.
extern TFormEditarSesion1* FormEditarSesion1;

class TFormEditarSesion1 : public QDialog {
  Q_OBJECT

 public:
  explicit TFormEditarSesion1(QWidget* owner = nullptr);
  ~TFormEditarSesion1() override;

  // The cell the editor was opened for (a list row gives day 0 and slot 0).
  const TEntidad* FichasCelda = nullptr;
  int EntidadCelda = -1, DiaCelda = 0, MediaHoraCelda = 0;

  int SesionEditor = -1;     // the held session, -1 none
  int SesionEncontrada = -1; // the last search or step

  void FormActivate();
  void FormDestroy();
  void TraducirEditorSesion();
  void MostrarEditorSesion();
  void MostrarSesionEditor();
  void AplicarReasignacionEditor();
  void BOtraSesionClick();
  void BOtraAsigClick();
  void BLimpiarClick();
  void BCerrarClick();
  void BDisgregarClick();
  void BAyudaClick();
  void BOKTextosClick();
  void wwDBLookupComboDlgTextoExit(int caja);
  void DataSourceAsigEditSesDataChange();

  QTabWidget* PageControl = nullptr;
  QWidget *TabSesion = nullptr, *TabTextoLibre = nullptr;
  QLabel *labNomAsg = nullptr, *labProf = nullptr, *labProfVar = nullptr, *labGrup = nullptr, *labAula = nullptr,
         *labAulaVar = nullptr, *labSesion = nullptr, *labTipo = nullptr, *labses = nullptr, *labdh = nullptr;
  QComboBox *wwDBLookupComboDlgProfesLib = nullptr, *wwDBLookupComboDlgGruposLib = nullptr,
            *wwDBLookupComboDlgAulasLib = nullptr;
  plataforma::RejillaDatos* DBGridAsig = nullptr;
  TDrawGrid* DGConex = nullptr;
  QPushButton *BOtraSesion = nullptr, *BLimpiar = nullptr, *BBuscaSesion = nullptr, *BCerrar = nullptr,
              *BDisgregar = nullptr, *BAyuda = nullptr;
  QComboBox* wwDBLookupComboDlgTexto[5] = {};
  QComboBox *wwDBLookupComboDlgProfesTexto = nullptr, *wwDBLookupComboDlgGruposTexto = nullptr,
            *wwDBLookupComboDlgAulasTexto = nullptr;
  QPushButton *BOKTextos = nullptr, *BCancelarTextos = nullptr;

 protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void CrearPestanaSesion();
  void CrearPestanaTexto();
  void AbrirTablas();
  void BuscarFilaDeSesion();

  int suscripcion_ = -1;
};

// Opens the editor over the session (or free text) of a frame's cell; SesionEditada and
// TextoActual are set by the caller.
void EditarSesionMarco(TMarcoSoluc* marco, int dia, int franja, int entidad);
