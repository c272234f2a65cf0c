// What the generation tells its window, and the random source of the search.
//
// The search runs headless: what it would show or ask of the generation window goes
// through the hooks of one run, TGanchosInformes, which the run driver is given beside its
// own (motor.h). The search reaches them through the free functions below, which report to
// the run in hand: the one whose TAmbitoInformes is open. With none open, or a hook empty,
// nothing is shown, so the engine runs without a window and the tests can count the calls.
#pragma once

#include <functional>
#include <string>

struct TGanchosInformes {
  std::function<void()> RefrescarCuadritos;  // repaint the squares of groups × slots
  // A level label of the window: "labPot", "labPond", "labAlter", "labContig", "labPrefer",
  // "labProhib", "labCombEncontradas" and the text to show.
  std::function<void(const char*, const std::string&)> Etiqueta;
  std::function<void(bool)> RelojSesion;    // OvcClockSesion: start (true) or stop
  std::function<void(bool)> EstadoBotones;  // running (true) or idle
  std::function<void()> LeerCondiciones;    // the criteria read again from the window
  // The change viewer over the sorted combinations: 3 stop, 2 do not place, otherwise
  // the chosen combination's index negated.
  std::function<int(int)> MostrarCambios;
  std::function<void()> Salir;  // the window closes when the action returns
};

class TMotorGeneracion;

// The run in hand, for as long as it lives: the driver opens one around each of its entry
// points; a test of the search alone opens its own. Scopes nest: the innermost is the run
// in hand until it ends, then the enclosing one is again.
class TAmbitoInformes {
 public:
  // The driver's run: its hooks, and the reports the driver answers itself (the memory
  // figure with the event pump and the limit per chain, the chain in hand, its clock).
  explicit TAmbitoInformes(TMotorGeneracion& motor);
  // A search without a driver: only these hooks; the driver's reports go nowhere.
  explicit TAmbitoInformes(const TGanchosInformes& informes);
  ~TAmbitoInformes();
  TAmbitoInformes(const TAmbitoInformes&) = delete;
  TAmbitoInformes& operator=(const TAmbitoInformes&) = delete;

 private:
  TMotorGeneracion* motorAnterior_;
  const TGanchosInformes* informesAnterior_;
};

// The hooks of the run in hand; all empty when there is none.
const TGanchosInformes& InformesEnCurso();

// At every chain test: the memory figure, the limit per chain and a turn of the event queue.
void MostrarMemoria();
void RefrescarCuadritos();
void MostrarProgresoGen(int s);  // the chain in hand (session index) and its heading
void FijarEtiqueta(const char* etiqueta, const std::string& texto);
void RelojSesion(bool enMarcha);
void EstadoBotones(bool enMarcha);
void AvisoMemoriaGeneracion(const char* detalle);
// As the Parar button: the run stops and the window waits.
void PararComoBoton();
// As the Salir button: the window closes when the action returns.
void SalirComoBoton();

constexpr int kLongDescripcion = 41;
// The session as one 31-character line of fixed columns: subject name, group, teacher,
// room, length in hours, line type, connection. A filler session gives an empty text.
// buffer has room for kLongDescripcion characters.
void DescripcionSesion(int s, char* buffer);

// The random source of the search: the driver seeds it from the clock, the tests with a
// fixed value. Aleatorio(n) is 0..n-1 (0 when n is below 1).
void SembrarAleatorio(unsigned semilla);
int Aleatorio(int n);
// The draws of veces calls of Aleatorio(n), their values unused.
void SaltarAleatorios(int n, int veces);
// The values of veces calls of Aleatorio(n), in their order, into salida.
void Aleatorios(int n, int veces, int* salida);
