// The main window of Tempox: two alternative main menus, a tool bar of four button panels,
// the docking panels of the data frame and the solution frames, and the status line.
#pragma once

#include <QMainWindow>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolButton;
class TwwTable;
struct TCopiaDatos;
namespace plataforma { class ArchivoIni; }

// The autosave clock: the last idle second seen and the time of the last autosave.
struct TTemporizadorRespaldo {
  TTemporizadorRespaldo() : UltimoSegundo(std::time(nullptr)), UltimoRespaldo(UltimoSegundo) {}
  std::time_t UltimoSegundo;
  std::time_t UltimoRespaldo;
};

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* owner = nullptr);
  ~TMainForm() override;

  // Services the whole program calls.
  void AvisoMemoriaInsuficiente(const char* detalle);
  void CerrarMarcos();
  void VaciarErrores();
  void OcultarBuscar();
  void ActualizarTitulo();
  void TraducirFormulario(QWidget* formulario);
  // The current language file ArchivoIdioma, opened again on <CarpetaInicio>\<NombreIdioma>.IDI.
  void AbrirArchivoIdioma();
  // The two history menus, from the recent files that are there now.
  void ActualizarMenusHistoria();
  // The reader's table passes: each text missing from the table is appended, and siVacia
  // when the table is still empty afterwards.
  void AnotarEnTabla(TwwTable& tabla, const char* campo, const std::vector<std::string>& textos,
                     const char* siVacia);

  // The "SArchivActModif" question; Yes saves. Gives the answer.
  int PreguntarSalvar(bool conCancelar);
  // The same, where Yes with a failed or declined save gives Cancel.
  int PreguntarSalvarModificados(bool conCancelar);
  // Closes every frame and rebuilds the working tables for another data set.
  void ReconstruirTablas();
  // 1 when the data set holds changes its data file lacks; pending edits of the data frame
  // are stored first.
  int HayCambiosSinGuardar();
  // The data set kept before a command replaced it, back in the frames (or, without data,
  // the start menu).
  void VolverADatosAnteriores(const TCopiaDatos& copia);

  // Frames and layout.
  void MostrarMarcoDatos(int modo);
  void MostrarMarcoSoluciones();
  void ColocarMarcos();
  void SincronizarMarcos();
  void AplicarFuente();

  // Autosave, from the idle ticks.
  void ComprobarRespaldo(TTemporizadorRespaldo* temporizador);
  TTemporizadorRespaldo* Temporizador() const { return Temporizador_.get(); }

  // The Tag of the window: the data frame's creation mode.
  int Tag = 0;
  int AsistenteGenerarActivo = 0;
  int MarcoSolucEnUso[10] = {};

  // Components.
  QMenuBar* MenuInicio = nullptr;
  QMenuBar* MenuDatos = nullptr;
  QWidget* SpeedBarInicio = nullptr;
  QWidget* PanelSBAbrir = nullptr;
  QWidget* PanelSBGuardar = nullptr;
  QWidget* PanelSBDatos = nullptr;
  QWidget* PanelSBSoluc = nullptr;
  QCheckBox* CBSincro = nullptr;
  QFontComboBox* OvcFontComboBox = nullptr;
  QComboBox* OvcComboSizeFontBox = nullptr;
  QSplitter* SplitVert = nullptr;
  QSplitter* SplitHor = nullptr;
  QWidget* Panel1 = nullptr;
  QWidget* PanelDat = nullptr;
  QWidget* PanelSol = nullptr;
  QWidget* PanelInfo = nullptr;
  QStatusBar* StatusLine = nullptr;
  QLabel* PanelEstado[3] = {};
  QProgressBar* OvcMeter1 = nullptr;

  // The menu item or tool button of that name (null when there is none).
  QAction* Item(const char* nombre) const;
  QToolButton* Boton(const char* nombre) const;
  // The main menu in use: MenuInicio or MenuDatos.
  QMenuBar* Menu() const;

  // Heights and widths of the docking panels.
  int AltoPanel(QWidget* panel) const;
  void FijarAltoPanelSol(int alto);
  void FijarAnchoPanelInfo(int ancho);

 public slots:
  void FormActivate();
  void ShowHint(const QString& pista);
  void TratarInactividad();

  // Commands.
  void FileNew();
  void FileOpen();
  void FileExit();
  void MSalvarDatosClick();
  void MSalvarDatosComoClick();
  void MHistClick(QObject* Sender);
  void NuevaSolucClick();
  void MSalvarestadoactualClick();
  void MRecuperarEstadosAnterioresClick();
  void MAbrirSolClick();
  void MParametrosGeneralesClick();
  void MReorganizarSistemaClick();
  void MReorganizarAutomatClick();
  void MMarcoSolucionesClick();
  void MAsistenteCombinarHorarios1Click();
  void MAsistenteCombinarHorarios2Click();
  void CombinarHorarios();
  // The data-entry guide, shown without waiting; the two "Entrada de datos" items.
  void MostrarAsistenteEntrarDatos();
  void MAsistenteEntrarDatos1Click();
  void MAsistenteEntrarDatos2Click();
  void HelpContents();
  void HelpHowToUse();
  void HelpAbout();
  void FilePrint();
  // A button of the solution frame's panel: the current frame's command of the same role.
  void BotonSolucionClick(const std::string& nombre);
  void MCopiaSeguridadClick();
  void MCambioIdiomaClick();
  // Generation: the wizard (Sender: the clicked item, whose name gives the wizard's Tag).
  void MAsistenteGenerarClick(QObject* Sender);

  // Layout and fonts.
  void LayoutClick(QObject* Sender);
  void MMarcoDatosClick();
  void SplitHorMoved();
  void SplitVertMoved();
  void PanelSolEnter();
  void CBSincroClick();
  void MFuenteClick();
  void MCambioTextosImpHorariosClick();
  void MConfigurarplantillas0Click();  // the templates frame TMarcoPlanti, modally
  void OvcFontComboBoxChange();
  void OvcComboSizeFontBoxChange();

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  enum class AccionCierre { Cerrar, Quedarse };

  void CrearComponentes();
  void CrearMenus();
  void CrearBarra();
  void ConectarMenuGenerar();  // the items of the generation menu
  void FormCreate();
  void FormClose(AccionCierre& accion);
  void FormDestroy();

  void CerrarMarcosSoluc();
  void MostrarDatosLeidos();
  void MostrarFuente();

  std::unique_ptr<TTemporizadorRespaldo> Temporizador_;
  std::unique_ptr<plataforma::ArchivoIni> ArchivoIdioma_;
  QTimer* Inactividad_ = nullptr;
  bool UltimoSalvadoCorrecto_ = false;
};

extern TMainForm* MainForm;
