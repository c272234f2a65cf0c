// The data frame TMarcoDatos: eleven tabs of grids over the working tables, in which the
// school's data are entered and edited, with the problem list below them.
//
// The working tables are editing buffers; the model is authoritative. At most one frame
// exists (MarcoDatos of the main window). The frame calls its own detail panels, tool
// windows, find window and cross table directly; what it needs of the main window and of
// the department tab reaches it through ServiciosMarcoDatos, which the main window fills
// once when it is made (shell/gui/servicios_datos.cpp).
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "timetable/model/modelo.h"
#include "timetable/tables/modulo.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class TMarcoDatos;
namespace plataforma {
class EditorCampo;
class NavegadorDatos;
class RejillaDatos;
}

struct TServiciosMarcoDatos {
  QPointer<QWidget> principal;  // the main window: panels, menus, buttons by name; null once it goes
  std::function<int()> Direccion;              // the main window's Tag: 0 model to tables
  std::function<bool()> SolucionSeparada;      // a solution slot 1..9 is in use
  std::function<void()> ColocarMarcos;
  std::function<void()> ActualizarTitulo;
  std::function<void()> SincronizarMarcos;
  std::function<void(QWidget*)> Traducir;      // TraducirFormulario of a window
  std::function<void()> VaciarErrores;         // the main window's VaciarErrores
  // The side windows (FormBuscar, FormPref, FormColorNomAsg, FormDistriConex,
  // FormInfoSesion) freed and their pointers cleared.
  std::function<void()> LiberarVentanasLaterales;
  std::function<QWidget*(const char* nombre)> VentanaLateral;  // one of them, or null
  std::function<QWidget**(const char* nombre)> PunteroVentanaLateral;  // where it is kept

  // Department planning.
  std::function<void(TMarcoDatos*)> TabDepartShow, EnviarDepart;
  std::function<void(TMarcoDatos*)> CrearPestanaDepart;  // the tab's panel above its grid
  std::function<void()> EscribirTablaAsigDepart, LeerTablaAsigDepart;
  std::function<void(int id)> LeerFilaAsigDepart;
  // Teachers, rooms and a group added from templates: the window of each shown modally.
  std::function<void(TMarcoDatos*)> AnadirProfes, AnadirAulas, AnadirGrupo;
};
extern TServiciosMarcoDatos ServiciosMarcoDatos;

// What the checks, the copies between the model and the tables and the tool windows reach
// of the data frame from the end of its FormCreate to its FormDestroy; the main window plugs
// them into FiltroAsignaturas, ServiciosHerramientas, ServiciosValidacion and ServiciosTransferencia.
// Without a frame a table is null and the rest does nothing.
plataforma::Tabla* TablaActualMarcoDatos();         // the frame's TablaActual
plataforma::Tabla* TablaEntidadActualMarcoDatos();  // the frame's TablaEntidadActual
void VaciarDialogoFiltroMarcoDatos();               // the lines' filter dialog without criteria
void MostrarFiltroMarcoDatos();                     // MostrarFiltroAsignaturas
void MostrarTabAsigProfMarcoDatos();                // the teacher–subject tab shown
void ConstruirFiltroAsigMarcoDatos();               // ConstruirFiltroAsig
void MostrarRejillaConexMarcoDatos(bool visible);   // DBGridConex enabled or not

// Sort orders of the grids: the index (and field) each is sorted by. OrdenAsig is the
// model's (preparacion/validacion.h).
extern std::string OrdenNomAsg, OrdenAsigProf, OrdenProfes, OrdenGrupos, OrdenAulas, OrdenConex,
    OrdenDepart;

// The property of a grid of the frame that has lost its insert and delete keys: Insert,
// Ctrl+Delete and Ctrl+S do not reach the frame's commands from it.
inline constexpr char kSinInsertarNiBorrar[] = "SinInsertarNiBorrar";

class TMarcoDatos : public QWidget {
  Q_OBJECT

 public:
  explicit TMarcoDatos(QWidget* owner = nullptr);
  ~TMarcoDatos() override;

  // Frame state.
  plataforma::RejillaDatos* RejillaActual = nullptr;
  TwwTable* TablaActual = nullptr;
  TwwTable* TablaEntidadActual = nullptr;
  TEntidad* FichasActuales = nullptr;
  int TipoFichas = 0;
  int PrimeraActivacionHecha = 0;
  int ArrastrandoPGA = 0;
  TAsignatura BufferLinea{};
  std::unique_ptr<plataforma::Tabla> TablaDeposito;
  std::unique_ptr<plataforma::Tabla> TablaMatIB;
  // Criteria of the lines' filter dialog (field conditions); kept by the filter part.
  std::vector<std::string> CriteriosFiltroAsig;
  // The filter expression the combos of the lines tab last built (empty: none).
  std::string FiltroAsig;

  // Components.
  QSplitter* SplitErrores = nullptr;
  QTabWidget* PageControl = nullptr;
  plataforma::RejillaDatos* gridErrores = nullptr;
  QWidget *TabNomAsg = nullptr, *TabProfes = nullptr, *TabGrupos = nullptr, *TabAulas = nullptr,
          *TabDepart = nullptr, *TabPGA = nullptr, *TabAsig = nullptr, *TabAsigProf = nullptr,
          *TabConex = nullptr, *TabResPref = nullptr, *TabComent = nullptr;
  plataforma::RejillaDatos *DBGridNomAsg = nullptr, *DBGridAsigProf = nullptr, *DBGridAsigGrup = nullptr,
                           *DBGridAsigAula = nullptr, *DBGridAsig = nullptr, *DBGridAsigDeProf = nullptr,
                           *DBGridConex = nullptr, *DBGridAsigDepart = nullptr;
  QWidget *Draw3D1 = nullptr, *Draw3D2 = nullptr, *Draw3D3 = nullptr, *Draw3D7 = nullptr, *Draw3D8 = nullptr;
  plataforma::EditorCampo *wwDBEditAbrevProf = nullptr, *wwDBEditNumProf = nullptr, *wwDBEditNomProf = nullptr,
                          *wwDBEditMaxHProf = nullptr, *wwDBEditMinHProf = nullptr, *wwDBLookupDepartProf = nullptr;
  plataforma::EditorCampo *wwDBEditAbrevGrup = nullptr, *wwDBEditNumGrup = nullptr, *wwDBEditTurno = nullptr,
                          *wwDBEditNivel = nullptr, *wwDBEditCurso = nullptr, *wwDBEditGrupo = nullptr,
                          *wwDBEditAlumGrup = nullptr, *wwDBEditDescrip = nullptr, *wwDBLookupTutor = nullptr;
  plataforma::EditorCampo *wwDBEditAbrevAula = nullptr, *wwDBEditNumAula = nullptr, *wwDBEditNomAula = nullptr,
                          *wwDBEditMaxAAula = nullptr, *wwDBEditEdif = nullptr;
  plataforma::NavegadorDatos *wwDBNavigator1 = nullptr, *wwDBNavigator2 = nullptr, *wwDBNavigator3 = nullptr,
                             *wwDBNavigatorConex = nullptr;
  QListWidget* ListBoxAsigProf = nullptr;
  QPushButton *BNumProf = nullptr, *BAbrevProf = nullptr, *BNombreProf = nullptr, *BDepartProf = nullptr,
              *BAnadirProfes = nullptr, *BNumGrup = nullptr, *BAbrevGrup = nullptr, *BGrupGrup = nullptr,
              *BAnadirGrupo = nullptr, *BNumAula = nullptr, *BNomAula = nullptr, *BAbrevAula = nullptr,
              *BEdifAula = nullptr, *BAnadirAulas = nullptr;
  QLabel *LNumConex = nullptr, *LFlex = nullptr;
  QToolButton* wwNavButton42 = nullptr;
  QToolButton* DBGridAsigIButton = nullptr;
  QComboBox *CBAsigFiltro = nullptr, *CBGrupFiltro = nullptr, *CBProfFiltro = nullptr, *CBAulaFiltro = nullptr,
            *CBConexFiltro = nullptr;
  QPlainTextEdit* MemoComent = nullptr;
  QMenu *PopupMenu1 = nullptr, *PopupMenu2 = nullptr, *MReplicarLinea = nullptr;
  QAction *MCortar = nullptr, *MCopiar = nullptr, *MPegar = nullptr, *MBorrar = nullptr, *MInsertar = nullptr,
          *MSuprimirLinea = nullptr, *MRecuperarLinea = nullptr, *MReplicarLineaProfes = nullptr,
          *MReplicarLineaGrupos = nullptr, *MFiltro = nullptr, *MBuscar = nullptr, *MEnviaraDepart = nullptr;
  QAction *MCortar0 = nullptr, *MCopiar0 = nullptr, *MPegar0 = nullptr, *MBorrar0 = nullptr;

  // The frame as a whole.
  void FormCreate();
  void FormClose();
  void FormDestroy();
  void FormActivate();
  void FormDeactivate();
  void PageControlChanging();
  void TabNomAsgExit();
  void SalirPestana();
  int ValidarDatos();
  void GuardarDatosEnMemoria();
  // What is typed into a grid's cell or a detail panel and not yet left, and every row not
  // yet stored, go into their tables and the model, as leaving them would: a save from a
  // tool button or a menu, which take no focus, finds them.
  void EscribirEdicionAbierta();
  void OcultarVentanaBuscar();
  // The errors grid's splitter dragged: kept off the bottom while there are errors.
  void SplitErroresResize();
  // The find window's caption: "Buscar" and the title of the current grid column.
  void ActualizarTituloBuscar();
  void AplicarFuenteGeneral();
  void TraducirMarcoDatos();
  // Shows a tab as a program does: its show handler runs, the tab events do not.
  void ActivarPestana(QWidget* pestana);
  // The tab the user moves to: PageControlChanging, the tab's show handler, PageControlChange.
  void CambiarPestana(QWidget* pestana);

  // Tab display.
  void PageControlChange();
  void TabNomAsgShow();
  void TabProfesShow();
  void TabGruposShow();
  void TabAulasShow();
  void TabAsigShow();
  void TabAsigProfShow();
  void TabConexShow();
  void TabComentShow();
  void DBGridAsigEnter();
  void DBGridAsigExit();
  void DBGridAsigCellChanged();
  void Draw3D1Enter();
  void wwNavButton42Click();
  void OcultarColumnasOpcionales();
  // The filter of TablaAsigEstruct for the current row of TablaEntidadActual on a detail tab.
  void FiltrarLineasEntidad();

  // Grids.
  void DBGridCalcTitleAttributes(const std::string& campo, QColor& color);
  void DBGridTitleButtonClick(const std::string& campo);
  void DBGridCalcCellColors(plataforma::RejillaDatos* rejilla, const std::string& campo, int fila,
                            bool seleccionada, bool enfocada, QColor& fondo, QColor& texto);
  void DBGridMouseDown(Qt::MouseButton boton, Qt::KeyboardModifiers teclas);
  void DBGridKeyUp();
  void DBGridAsigEstructEnter();
  void DBGridAsigEstructExit();
  // The lookups and lists the grids' cells and the detail panels are edited with, and the
  // key filter of the line grids.
  void EditoresRejillas();

  // Edit commands.
  void CortarSeleccion();
  void CopiarSeleccion();
  void PegarSeleccion();
  void BorrarSeleccion();
  void InsertarLineaDatos();
  void SuprimirLineaDatos();
  void RecuperarLineaDatos();
  void ReplicarLinea(int modo);
  void PrepararDeposito();
  int BorrarSeleccionadas(TwwTable& t, bool alDeposito);
  bool EstructuraDistinta();
  void DesactivarMenusEdicion();
  void MSuprimirLineaClick();
  // Switches a command on or off with its main-window item and tool button.
  void HabilitarComando(const char* nombre, bool habilitado);
  // "Añadir ... (desde plantilla)" of the teachers, rooms and groups tabs.
  void BAnadirProfesClick();
  void BAnadirAulasClick();
  void BAnadirGrupoClick();

  // Tab control, filter combos and lookups.
  void PageControlEnter();
  void PageControlExit();
  void TabAsigProfEnter();
  void CBFiltroChange();
  void ConstruirFiltroAsig();
  // The filter panel, the filter items and the filter button as FiltroAsignaturas says.
  void MostrarFiltroAsignaturas();
  // The lookup table the subject combo of the line grids offers (TablaNomAsgList or
  // TablaMatIB, filtered as the line's level and course say).
  plataforma::Tabla* wwDBLookupComboDlgNomAsgEnter();
  plataforma::Tabla* wwDBLookupComboDlgNomAsg2Enter();
  void wwDBLookupComboDlgNomActivEnter();
  // The field the teacher combo of the teacher–subject grid edits for a grid column.
  std::string wwDBLookupComboDlgProfes2Enter(int columna, const std::string& actual);
  void DBGridNomAsgFieldChanged(const std::string& campo);

  // The grid of a tab, and the sort order of the active tab (null: none).
  QWidget* PestanaActiva() const;
  std::string* OrdenActivo();
  bool EsTablaLineas(const plataforma::Tabla* t) const;

 protected:
  void closeEvent(QCloseEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void CrearComponentes();
  QWidget* CrearPanelProfes(QWidget* pagina);
  QWidget* CrearPanelGrupos(QWidget* pagina);
  QWidget* CrearPanelAulas(QWidget* pagina);
  plataforma::RejillaDatos* CrearRejilla(QWidget* padre, const char* nombre, TwwTable* tabla);
  void ConectarPrincipal();
  void ConectarRejilla(plataforma::RejillaDatos* rejilla);
  void ColocarMarcos();
  void ColocarSplitErrores();
  void TituloColumnasLineas(plataforma::RejillaDatos* rejilla, const std::string& orden);
  void ColumnasRejilla(plataforma::RejillaDatos* rejilla);
  void MostrarDetalle(QWidget* pestana);
  void MostrarLineasEntidad(plataforma::RejillaDatos* rejilla, TwwTable& entidad, const std::string& orden,
                            TEntidad* fichas);
  void OcultarVentanasLaterales();
  QWidget* VentanaLateral(const char* nombre) const;
  void MostrarEnPrincipal(const char* nombre, bool visible);
  void HabilitarEnPrincipal(const char* nombre, bool habilitado);
  void LeerFilaNueva();
  void InsertarDesdeDeposito();
  void ReleerTrasOrdenar();
  void GuardarComentario();
  void FocoCambiado(QWidget* antes, QWidget* ahora);
  void CambioDePestana();

  QWidget* pestanaAnterior_ = nullptr;
  bool cambiandoPestana_ = false;
  bool cambioAdelantado_ = false;  // a tab change run ahead of the focus it moved
  bool activo_ = false;
  bool enPestanas_ = false;
  std::map<plataforma::RejillaDatos*, std::vector<std::string>> columnas_;
  std::vector<std::pair<plataforma::Tabla*, int>> suscripciones_;
};
