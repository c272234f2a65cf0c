// The solution frame TMarcoSoluc: the timetable of one teacher, group or room, or of all
// of them side by side, the session-list reports and the comments of the solution.
//
// Up to ten frames exist at once; the main window creates them and keeps them in its
// slots (the frame's Tag). What the frame needs of the main window, and of printing's cell
// layout dialog, reaches it through ServiciosMarco, which the shell fills once
// (shell/gui/servicios.cpp); the rest of the workspace it calls directly.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

#include "timetable/solution/vista.h"
#include "timetable/tables/modulo.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QTabWidget;
class TDrawGrid;
class TMarcoSoluc;
namespace plataforma {
class NavegadorDatos;
class RejillaDatos;
}

struct TServiciosMarco {
  QPointer<QWidget> principal;  // the main window: its panels, menus and buttons by name
  std::function<QWidget*(int slot)> Marco;          // the frame of a slot in use, or null
  std::function<void(TMarcoSoluc*)> Activado;       // it becomes the current frame
  std::function<void(TMarcoSoluc*)> Cerrado;        // its slot is free again
  std::function<void(TMarcoSoluc*)> Destruido;      // no pointer may keep it
  std::function<void()> OcultarBuscar;
  std::function<void()> ActualizarTitulo;
  std::function<void(QWidget*)> Traducir;
  std::function<void(QAction*)> AsistenteGenerar;   // the main window's MAsistenteGenerarClick
  std::function<QWidget*()> InfoSesion;             // the information panel, or null
  std::function<void()> SalirDatos;                 // the data frame stops being current
  // Runs a change the program makes by itself (the sessions rebuilt from the data as a frame
  // becomes current): a data set without unsaved work stays without it.
  std::function<void(const std::function<void()>& cambio)> SinContarComoCambio;
  std::function<bool(TMarcoSoluc*, int conf)> EditarConfCelda;  // the cell layout dialog of printing
  // Fills the information panel for a session and free text (-1 none) of a frame's cell or
  // list row (MostrarInfoSesion of info_sesion.h).
  std::function<void(QWidget* panel, TMarcoSoluc*, int sesion, int texto)> MostrarInfoSesion;
  // The current solution frame (MarcoSoluc), or null.
  std::function<TMarcoSoluc*()> MarcoActual;
};
extern TServiciosMarco ServiciosMarco;

class TMarcoSoluc : public QWidget {
  Q_OBJECT

 public:
  explicit TMarcoSoluc(QWidget* owner = nullptr);
  ~TMarcoSoluc() override;

  int Tag() const;  // the slot

  // Frame state.
  TEstadoVista Estado;
  TDrawGrid* RejillaVista = nullptr;
  int AltoTexto = 0;
  int EstadoArrastre = 0;
  std::string TextoClave;
  int RellenandoInformes = 0;

  // The frame's own cursors on the entity tables.
  TwwTable TablaProf, TablaGrup, TablaAula;

  // Components.
  QTabWidget* PageControl = nullptr;
  QWidget *TabProfe = nullptr, *TabGrupo = nullptr, *TabAula = nullptr, *TabProfes = nullptr,
          *TabGrupos = nullptr, *TabAulas = nullptr, *TabSinColocar = nullptr, *TabColocadas = nullptr,
          *TabOtros = nullptr, *TabComent = nullptr;
  QTabWidget* PageControlOtros = nullptr;
  QWidget *TabFijas = nullptr, *TabMarcadas = nullptr, *TabLibres = nullptr, *TabNoProhib = nullptr,
          *TabNoPrefer = nullptr, *TabNoAlter = nullptr, *TabInfHorProf = nullptr, *TabProfDisp = nullptr;
  TDrawGrid *DrawGridProf = nullptr, *DrawGridGrup = nullptr, *DrawGridAula = nullptr,
            *DrawGridProfes = nullptr, *DrawGridGrupos = nullptr, *DrawGridAulas = nullptr;
  plataforma::RejillaDatos *DBGridSinColocar = nullptr, *DBGridColocadas = nullptr, *DBGridReasig = nullptr,
                           *DBGridMarcadas = nullptr, *DBGridFijas = nullptr, *DBGridNoAlter = nullptr,
                           *DBGridNoProhib = nullptr, *DBGridNoPref = nullptr, *DBGridInfoProf = nullptr,
                           *DBGridProfDisp = nullptr;
  QLabel *DBTAbrevProf = nullptr, *DBTProf = nullptr, *DBTAbrevGrup = nullptr, *DBTTurno = nullptr,
         *DBTNivel = nullptr, *DBTCurso = nullptr, *DBTGrupo = nullptr, *DBTAbrevAula = nullptr,
         *DBTAula = nullptr;
  plataforma::NavegadorDatos *wwDBNavigatorProf = nullptr, *wwDBNavigatorGrup = nullptr,
                             *wwDBNavigatorAula = nullptr;
  QPlainTextEdit *MemoComent = nullptr, *MemoComentIndiv = nullptr;
  QLineEdit* EdAplicar = nullptr;

  QMenu *PopupMenuSol = nullptr, *PopupMenuSinColocar = nullptr, *PopupMenuOtrosInformes = nullptr;
  QAction *MCopiar = nullptr, *MQuitar = nullptr, *MPoner = nullptr, *MEditar = nullptr, *MFijar = nullptr,
          *MFijarTodo = nullptr, *MFijarHorario = nullptr, *MMarcar = nullptr, *MMarcarTodo = nullptr,
          *MPermutar = nullptr, *MIntercambiar = nullptr, *MConfigurarcelda = nullptr,
          *MMoverGenerar = nullptr, *MAsistenteMoverGenerar2 = nullptr;
  QAction *MCopiar1 = nullptr, *MEditar2 = nullptr, *MPonerGenerar = nullptr, *MAsistentePonerGenerar = nullptr;
  QAction *MCopiar2 = nullptr, *MEditar1 = nullptr, *MMoverGenerar1 = nullptr, *MAsistenteMoverGenerar = nullptr;

  // The grid and the tab of a timetable view; null for no view.
  TDrawGrid* RejillaDe(int vista) const;
  QWidget* PestanaDe(int vista) const;
  // The timetable view of the active page; 0 on the other pages.
  int VistaActiva() const;

  // Handlers.
  void FormCreate();
  void FormActivate();
  void FormDeactivate();
  void FormDestroy();
  void PageControlChange();
  void PageControlOtrosChange();
  void DrawGridDrawCell(TDrawGrid* rejilla, QPainter& lienzo, int c, int r, const QRect& rect);
  void DrawGridMouseDown(TDrawGrid* rejilla, QMouseEvent* evento);
  void DrawGridMouseUp(TDrawGrid* rejilla, QMouseEvent* evento);
  // The drag origin at the selected cell, as a mouse press leaves it.
  void EmpezarArrastreMarco();
  void DrawGridKeyDown(TDrawGrid* rejilla, int tecla, int& fila);
  void DrawGridKeyUp(TDrawGrid* rejilla, int tecla);
  void DrawGridDblClick(TDrawGrid* rejilla);
  void DataSourceProfDataChange();
  void DataSourceGrupDataChange();
  void DataSourceAulaDataChange();
  void PopupMenuSolPopup();
  void PopupMenuSinColocarPopup();
  void PopupMenuOtrosInformesPopup();
  void MConfCeldaClick();
  void MAsistentePonerGenerarClick(QAction* Sender);
  void MAsistenteMoverGenerarClick(QAction* Sender);
  // The commands of the editing, moving and report parts of the workspace: call points.
  void MCopiarClick();
  void MQuitarClick();
  void MPonerClick();
  void MEditarClick();
  void MEditar2Click();  // the session editor on the selected row of a session list
  void MFijarClick();
  void MFijarTodoClick();
  void MFijarHorarioClick();
  void MMarcarClick();
  void MMarcarTodoClick();
  void MPermutarClick();
  void MIntercambiarClick();
  void MMoverGenerarClick();
  void MPonerGenerarClick();
  // The comments tab: read when it is shown, written back when it is left; the write-back
  // of a frame on that tab before the data are saved.
  void TabComentShow();
  void TabComentExit();
  void GuardarComentarios();

  // The general font onto the report grids.
  void AplicarFuenteGeneral();

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  void CrearComponentes();
  void SeguirTabla(TwwTable& tabla, int tipo);
  void MostrarCabeceras();
  // The selection of a grid's current cell, as a key release or a click leaves it.
  void TomarSeleccion(TDrawGrid* rejilla, bool conSesion);

  void ConectarComentarios();
  // Ten rows back and forward, the bookmark and the search dialog of the three navigators.
  void CompletarNavegadores();
  void BuscarEntidad(TwwTable& tabla, const char* nombre, const char* titulo);

  int suscripciones_[3] = {-1, -1, -1};
  QWidget* paginaAnterior_ = nullptr;
  bool comentariosLeidos_ = false;
  bool siguiendo_ = false;
  bool activo_ = false;
};

// Sizes a grid for the frame's current view with the layout entry conf.
void DimensionarRejilla(TMarcoSoluc* marco, TDrawGrid* rejilla, int conf);
// Makes the cell under a point of the grid the selection of layout entry conf; false when
// the point is on no visible cell or the entity is out of range.
bool SeleccionarCeldaRaton(TMarcoSoluc* marco, TDrawGrid* rejilla, int conf, int x, int y);
// The selected cell of the current grid as day, slot of the day and entity.
bool CeldaSeleccionada(TMarcoSoluc* marco, int& dia, int& franja, int& entidad);
// The cell layout dialog for the current view, then the grid sized again.
void ConfigurarCelda(TMarcoSoluc* marco);
// Refreshes the summary of the frame in use in the information panel.
void ResumenHorario(TMarcoSoluc* marco);
// The summary text ResumenHorario shows (empty when there is none).
std::string TextoResumen(TMarcoSoluc* marco);
