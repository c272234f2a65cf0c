// What the generation tells its window, and the random source of the search.
//
// The search runs headless: everything it would show or ask of the generation window goes
// through the hooks of InformesGeneracion. An empty hook does nothing, so the engine runs
// without a window and the tests can count the calls.
#pragma once

#include <functional>
#include <string>

struct TInformesGeneracion {
  std::function<void()> MostrarMemoria;         // labMemDisp and one turn of the message queue
  std::function<void()> RefrescarCuadritos;     // repaint the squares of groups × slots
  std::function<void(int)> MostrarProgresoGen;  // the chain in hand (session index)
  std::function<void(int)> NoPuedoColocar;      // a chain could not be placed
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
extern TInformesGeneracion InformesGeneracion;

void MostrarMemoria();
void RefrescarCuadritos();
void MostrarProgresoGen(int s);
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
