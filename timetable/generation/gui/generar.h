// The generation window TFormGenerar and EjecutarGeneracion, the one way into generation:
// the run control (buttons, timer, clocks, progress texts, the squares of groups × slots)
// over the run driver TMotorGeneracion, which walks the chains and reports through hooks.
//
// The run executes inside BGenerarClick on the GUI thread; the driver's Bombear hook lets
// pending events run, so Parar, Saltar Sesión and Timer1 act in mid-search.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/reloj.h"
#include "timetable/generation/criterios.h"
#include "timetable/generation/motor.h"

class QCheckBox;
class QEventLoop;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
namespace plataforma {
class EditorCampo;
class NavegadorDatos;
}  // namespace plataforma

// The generation window while one exists (declared for the shell in marcos.h too).
extern QWidget* FormGenerar;

// What generation needs of the main window and of the data frame; each hook may be empty
// (nothing is done, or the answer is "no"), as in the tests of the window alone.
struct TServiciosGeneracion {
  QPointer<QWidget> principal;              // owner of the generation windows
  std::function<void()> GuardarDatosEnMemoria;  // every tab of the data frame into the model
  std::function<void()> MostrarTabNomAsg;   // the data frame shows its subject-names tab
  std::function<bool()> AsistenteGenerarActivo;
  std::function<bool()> HayMarcoSoluc;      // a solution frame in one of the ten slots
  std::function<void()> MostrarMarcoSoluciones;
  std::function<void(int modo)> MostrarMarcoDatos;
  std::function<void()> ResumenHorario;     // of the current solution frame
  std::function<void()> SalvarDatos;        // the main window's MSalvarDatosClick
  std::function<void()> SalvarEstado;       // the main window's MSalvarestadoactualClick
  std::function<void()> ActualizarTitulo;
};
extern TServiciosGeneracion ServiciosGeneracion;

// Runs one generation action: "PonerTodas", "PonerNoColocadas", "PonerEditada",
// "PonerDesplazadas", "MoverNoCondic", "MoverMarcadas" or "MoverEditada".
void EjecutarGeneracion(const std::string& modo);

// A clock of the window.
using TRelojGeneracion = plataforma::Reloj;

// The squares of groups × slots: 3 × 3 pixels a cell, the colour of the subject placed, one
// row per group in the order of the groups table.
class TCuadritos : public QWidget {
 public:
  explicit TCuadritos(QWidget* padre = nullptr);
  int ColCount = 0, RowCount = 0;
  std::vector<int> Grupos;  // the group of each row
  void Dimensionar(int columnas, int filas);

 protected:
  void paintEvent(QPaintEvent* evento) override;
};

class TFormGenerar : public QDialog {
  Q_OBJECT

 public:
  explicit TFormGenerar(QWidget* owner = nullptr);
  ~TFormGenerar() override;

  // The creation handler: settings into the controls, the run state, clocks and squares.
  void FormCreate();
  // The wizard's choices into the controls (AsistenteGenerarActivo).
  void AplicarAsistente(const TEleccionAsistente& eleccion);

  // Components.
  QPushButton *BGenerar = nullptr, *BParar = nullptr, *BSigSes = nullptr, *BSalir = nullptr;
  QLabel* labTextoGen = nullptr;
  QLabel *LTotSes = nullptr, *LActSes = nullptr, *LSinColSes = nullptr, *LMemDisp = nullptr;
  QLabel *labTotSes = nullptr, *labActSes = nullptr, *labSinColSes = nullptr, *labMemDisp = nullptr;
  QLabel *labPond = nullptr, *labAlter = nullptr, *labContig = nullptr, *labPrefer = nullptr,
         *labProhib = nullptr, *labPot = nullptr;
  QLabel *LCombEncontradas = nullptr, *labCombEncontradas = nullptr;
  QLabel *LTiempoTotal = nullptr, *LTiempoSesion = nullptr;
  TRelojGeneracion *OvcClockTotal = nullptr, *OvcClockSesion = nullptr;
  QTimer* Timer1 = nullptr;
  QLabel *LPotencia = nullptr, *LTiempoMaxSesion = nullptr, *LTiempoParada = nullptr;
  QSlider* TrackBarPotencia = nullptr;
  QSpinBox *EdTiempoMaxSesion = nullptr, *EdTiempoParada = nullptr;
  QTreeWidget* TreeCondiciones = nullptr;
  QCheckBox* CBGenAvanzada = nullptr;
  QPushButton* BConfGenAv = nullptr;
  plataforma::EditorCampo* wwDBEditConfGen = nullptr;
  plataforma::NavegadorDatos* wwDBNavigatorConfGen = nullptr;
  TCuadritos* DGCuadritos = nullptr;

  // The criteria as the rules read and set them (copied to and from the widgets).
  TControlesCondiciones Controles;
  // The run driver of the action.
  TMotorGeneracion& Motor() { return *motor_; }

 public slots:
  void BGenerarClick();
  void BPararClick();
  void BSigSesClick();
  void BSalirClick();
  void Timer1Timer();
  void CBGenAvanzadaClick();
  void BConfGenAvClick();

 public:
  void RefrescarCuadritos();
  void EstadoBotones(bool enMarcha);
  // Controls -> settings (and the controls as the rules leave them).
  void LeerCondicionesVentana();

 protected:
  void reject() override;
  void done(int resultado) override;

 private:
  void CrearComponentes();
  void FormClose();
  // Controls <-> widgets.
  void TomarControles();
  void MostrarControles();
  void TreeCondicionesToggleCheckbox(QTreeWidgetItem* item);

  // The driver's hooks: what it shows, the turn of the event queue, the pause.
  TGanchosMotor GanchosMotor();
  TGanchosInformes InformesMotor();  // what the search shows and asks
  void Bombear();
  bool Pausa(int segundos);
  // A label the search writes: kept during a run, shown at once otherwise.
  void FijarEtiquetaVentana(const char* nombre, const std::string& texto);
  // Writes what the run asked to show since the last turn of the event queue.
  void MostrarPendiente();
  // The clocks stop while a question waits for the user's answer (nested questions count once).
  void RelojesEnPregunta(bool abierta);

  std::unique_ptr<TMotorGeneracion> motor_;
  QElapsedTimer ultimoPaso_;  // the last turn of the event queue in MostrarMemoria
  bool pasoDado_ = false;      // ultimoPaso_ set (asked at every call, without Qt's call)
  int llamadasSinPaso_ = 0;    // calls since the clock was last looked at
  std::optional<int> memoriaMostrada_;  // what labMemDisp shows, once set
  // What a run asks the window to show at every chain test or step, kept until the event
  // queue next turns: nothing is painted before then, and writing each figure as it came
  // cost the run more than the search's own tests.
  struct TEtiquetaPendiente {
    std::string nombre;
    QLabel* etiqueta;
    std::string texto;
    bool cambiada;
  };
  std::vector<TEtiquetaPendiente> etiquetas_;  // the labels the search writes, by name
  std::optional<int> memoriaPendiente_;
  bool cuadritosPendientes_ = false;
  bool cerrado_ = false;
  bool enMarcha_ = false;         // a run is on the call stack
  bool salirPendiente_ = false;   // the window closes when the run returns
  bool pararAlCerrar_ = false;    // closed in mid-run: the run stops until it returns
  bool mostrandoControles_ = false;
  bool enPausa_ = false;          // waiting after a failure
  bool reanudar_ = false;         // Generar pressed during the pause
  QEventLoop* esperaPausa_ = nullptr;
  int preguntasAbiertas_ = 0;
  std::vector<TRelojGeneracion*> relojesParados_;  // the clocks a question stopped
};
