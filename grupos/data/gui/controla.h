// TControlaForm: the step controller of Grupos, a bar on top of every window that leads
// through the steps, creates and frees the window of each step, holds the state the other
// windows read and offers the line menu of every editor grid.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>

#include "grupos/data/deposito.h"
#include "grupos/data/estado.h"
#include "platform/dbase/dbase.h"

class TControlaForm;

// The types workbench of step 5 is created through this call point; the program sets it at
// start (InstalarOrganizador), since the organiser's windows are built on this controller.
extern std::function<QWidget*(TControlaForm* dueno)> CrearTiposForm;

class TControlaForm : public QWidget, public TEstadoGrupos {
  Q_OBJECT

 public:
  explicit TControlaForm(QWidget* padre = nullptr);
  ~TControlaForm() override;

  plataforma::Tabla* TablaActual = nullptr;  // the table of the editor grid last focused

  QLabel* LabTemporix;
  QLabel* LabVersion;
  QPlainTextEdit* Memo1;
  QPushButton* BAnterior;
  QPushButton* BSiguiente;
  QPushButton* BIrA;
  QPushButton* BAyuda;
  QPushButton* BSalir;
  QMenu* PopupMenuControla;
  QAction* MIDatos;
  QAction* MISelecCurso;
  QAction* MIAlumnos;
  QAction* MIAsiCur;
  QAction* MITipos;
  QAction* MIExportar;
  QAction* Nombresdelasasignaturas1;
  QAction* Profesores1;
  QAction* Grupos1;
  QAction* Aulas1;
  QAction* ListadosAlumnos;
  QAction* Salvardatoscomo1;
  QAction* Salir1;
  QMenu* PopupMenu1;  // the line menu of the editor grids
  QAction* Inserta;
  QAction* Suprime;
  QAction* Recupera;

  void FormCreate();
  void FormActivate();
  void BSiguienteClick();
  void BAnteriorClick();
  void BIrAClick();
  void BAyudaClick();
  void Salir1Click();
  void Salvardatoscomo1Click();

  // The steps.
  enum class Guardia { Ninguna, Carpeta, CarpetaYCurso };
  void IrAPaso(int paso, Guardia guardia);
  void SalirPaso();
  void EntrarPaso();
  bool HayCarpetaDatos();
  bool HayCurso();

  // The line menu.
  void InsertarLinea();
  void SuprimirLinea();
  void RecuperarLinea();
  TDeposito Deposito;  // TablaDeposito

  int MemInsuf(const std::string& detalle) { return ::MemInsuf(detalle); }

 protected:
  bool event(QEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;  // closing the bar ends the program

 private:
  void Colapsar(bool abierta);
};

extern TControlaForm* ControlaForm;

// The windows of the steps (null while their step is not current).
class TDatosForm;
class TCursosForm;
class TAlumForm;
class TAsigCurForm;
class TExportarForm;
class TNomAsgForm;
class TProfesForm;
class TGrupForm;
class TAulasForm;
class TSelecListadosForm;
class TListadosForm;
class TListadosbForm;
extern TDatosForm* DatosForm;
extern TCursosForm* CursosForm;
extern TAlumForm* AlumForm;
extern TAsigCurForm* AsigCurForm;
extern QWidget* TiposForm;
extern TExportarForm* ExportarForm;
extern TNomAsgForm* NomAsgForm;
extern TProfesForm* ProfesForm;
extern TGrupForm* GrupForm;
extern TAulasForm* AulasForm;
extern TSelecListadosForm* SelecListadosForm;
extern TListadosForm* ListadosForm;
extern TListadosbForm* ListadosbForm;

// Places a window of a step at the left edge, 60 pixels from the top, just below the step
// bar; with altoPantalla 85 pixels less high than the screen, with anchoPantalla as wide as
// it. Window frames count, so that the bar covers no title and every frame stays on the
// screen.
void ColocarBajoBarra(QWidget* ventana, bool altoPantalla, bool anchoPantalla = false);

// Places a dialog about to show with its frame's top-left corner at esquina, or as near as
// it can be while the whole frame stays on the screen and clear of the step bar.
void ColocarFueraDeLaBarra(QWidget* ventana, const QPoint& esquina);

// A read-only text box of fixed lines shown whole, without wrapping or scroll bars: its
// minimum size holds every line, or with encoger its font shrinks until they fit its size.
void TextoEntero(QPlainTextEdit* cuadro, bool encoger);
