// The run driver of the generation: the walks of every generation action over the session
// chains, the two re-passes after a full run, the limit per chain, the restart after a
// failure and the reports of failure and end.
//
// The generation window drives it (Generar, Parar, Saltar sesión) and shows what it
// reports through its hooks: its own (TGanchosMotor) and the search's (TGanchosInformes,
// informes.h), which the search reaches while Generar, Parar or SaltarSesion runs.
// Benchmarks and tests run it the same way without a window.
// The run state is that of the generation's globals (ajustes.h): ModoGeneracion,
// ParadaGeneracion, SesionGeneracion and the rest keep their meaning.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "timetable/generation/ajustes.h"
#include "timetable/generation/busqueda.h"
#include "timetable/generation/informes.h"

constexpr int kSesionesDesplazadas = 205;
constexpr int kDesplazadasGeneradas = 200;  // the entries "PonerDesplazadas" looks at
// The chains the last accepted move by hand leaves unplaced (-1 empty).
extern int SesionesDesplazadas[kSesionesDesplazadas];

// Rebuilds the sessions from the current data before an action that keeps the solution.
// 1 go on, 0 abandon (a message said why).
int ComprobarSolucion();

// What the driver tells and asks of its window. Every hook may be empty: nothing is shown,
// and the answer is that of a run without a window (no pause, the question not asked).
struct TGanchosMotor {
  // labTextoGen: the heading with the chain in hand, a failure or the end (CP1252).
  std::function<void(const std::string&)> Texto;
  // labTotSes, labActSes, labSinColSes.
  std::function<void(int total, int actual, int sinColocar)> Cuentas;
  // labMemDisp: MemoriaBusqueda × 100, or 1048576 at the end.
  std::function<void(int)> Memoria;
  // One turn of the window's event queue during a search (Parar and Saltar get theirs).
  std::function<void()> Bombear;
  // The re-passes show only Parar; the end only Salir.
  std::function<void()> BotonesRepaso, BotonesFin;
  // The wait after a failure before the run restarts by itself: up to the seconds given,
  // with the window alive. true restarts the run; false when the user stopped or left
  // meanwhile. Empty: the run restarts at once (the pause is still counted).
  std::function<bool(int segundos)> Pausa;
  // Plays a sound file of the working folder, synchronously, so many times.
  std::function<void(const char* archivo, int veces)> Sonido;
  // The main window's save, when the user wants a modified solution saved before a full
  // generation (the question goes through the dialog service, as every message here).
  std::function<void()> SalvarDatos;
  std::function<void()> ActualizarTitulo;
  // Numerar refused the data: the data frame is shown (direction 0).
  std::function<void(int)> MostrarMarcoDatos;
  // The window closes when the action returns (refused checks, Numerar or Apila failed).
  std::function<void()> Cerrar;
};

// The figures of the action so far.
struct TCifrasMotor {
  int Colocadas = 0;          // real sessions placed
  int PorColocar = 0;         // real sessions of the action
  int CadenasSinColocar = 0;  // unplaced chains that hold a real session
  int Fallos = 0;             // chains that stopped the run ("NO PUEDO ..."), Parar aside
  double SegundosCpu = 0;     // process CPU inside Generar, pauses excluded
  double SegundosReloj = 0;   // wall time inside Generar, pauses excluded
  double SegundosPausa = 0;   // the pauses asked for after failures
  TCuentasBusqueda Busqueda;  // what the searches did
};

class TMotorGeneracion {
 public:
  explicit TMotorGeneracion(TGanchosMotor ganchos = {}, TGanchosInformes informes = {});
  ~TMotorGeneracion();
  TMotorGeneracion(const TMotorGeneracion&) = delete;
  TMotorGeneracion& operator=(const TMotorGeneracion&) = delete;

  // The run state as a new generation window sets it (the mode is in ModoGeneracion).
  void Iniciar();
  // The hooks the window gave the driver, and those it gave the search. One may be wrapped
  // between runs, as tests do to watch a run.
  TGanchosMotor& Ganchos() { return g_; }
  TGanchosInformes& Informes() { return informes_; }

  // Starts the action, or resumes it after a stop. Returns when the run is idle again: at
  // its end, after Parar, after a single-session failure or a refusal, or when the pause
  // after a failure was cut short. After a failure outside Parar it restarts by itself
  // past the chain that failed, once the pause is over.
  void Generar();
  // As the Parar button: the run stops at the next candidate and does not restart.
  void Parar();
  // As Saltar Sesión: the chain in hand is given up, the walk goes on.
  void SaltarSesion();

  bool EnMarcha() const { return enMarcha_; }
  bool Terminado() const { return terminado_; }  // the end report was given
  TCifrasMotor Cifras() const;

  // The text of the end report (CP1252): "F I N", how many sessions stayed unplaced and
  // what can still place them: a greater power, "Poner no colocadas", or neither.
  static std::string TextoFin(int sinColocar, bool potenciaMayor, bool ponerNoColocadas);

  // The search's reports this driver answers itself, reached through informes.h's free
  // functions while its run is in hand.
  // Asked at every chain test: inline (the search's hook is one call), with what it seldom
  // does out of line, so the call is a few checks and the event pump.
  void MostrarMemoria() {
    if (g_.Memoria) AvisarMemoria();
    // Well under a microsecond apart, of a limit in minutes: the clock is read one call in 16.
    if (cadenaEnMarcha_ && TiempoMaxSesion > 0 && ParadaGeneracion == 0 && (++llamadasReloj_ & 15) == 0)
      MirarLimiteSesion();
    if (g_.Bombear) g_.Bombear();
  }
  void MostrarProgresoGen(int s);
  // The clock of the chain in hand, which also measures the limit per chain.
  void RelojSesion(bool enMarcha);

 private:
  void GenerarTodas();
  bool RecorrerPoner();
  void RecorrerCadenas();
  void RecorrerNoColocadas();
  void PonerSesionesDesplazadas();
  void MoverNoCondicionadas();
  void MoverSesionesMarcadas();
  void MoverCadena(int s);
  void PonerSesionEditada(int s);
  void MoverSesionEditada(int s);
  void TerminarSesionEditada(int s);
  void AvisoSesionEditada(const char* clave, const char* defecto);
  void ReintentarNoColocadas();
  bool TrasCadena();
  bool TrasRepaso();
  bool TrasMover(int s);
  bool PasarPorEquivalente() const;
  // One start or resumption, as the Generar button runs it.
  void Recorrer();

  void NoPuedoColocar(int s);
  void TerminarGeneracion();
  // MostrarMemoria's rarer parts: the memory figure to its hook, and the limit per chain
  // against the clock (the chain is skipped once past it).
  [[gnu::noinline]] void AvisarMemoria();
  [[gnu::noinline]] void MirarLimiteSesion();

  TGanchosMotor g_;
  TGanchosInformes informes_;
  bool enMarcha_ = false;
  bool terminado_ = false;
  bool cerrar_ = false;
  int fallos_ = 0;
  double segundosCpu_ = 0, segundosReloj_ = 0, segundosPausa_ = 0;
  std::int64_t inicioCadena_ = 0;  // milliseconds of the coarse monotonic clock
  bool cadenaEnMarcha_ = false;
  unsigned llamadasReloj_ = 0;  // MostrarMemoria's calls, for its look at the clock
  int potencia_ = 0;             // the power the run was started or resumed with
  int sinColocarAlEmpezar_ = -1;  // unplaced real sessions when the action began
};
