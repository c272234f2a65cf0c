// The chain search: GenerarCadena prepares the teacher and room choices of a chain and runs
// the basic or the advanced search; both rest on BuscarRecursiva, a depth-limited search
// that takes a slot held by at most nine movable chains by placing those chains again one
// level deeper.
#pragma once

#include <cstdint>

constexpr int kEntradasNodo = 10;
constexpr int kMemoriaNodo = 200;  // what MemoriaBusqueda counts per node

struct TNodoBusqueda;

// One chain of a search node.
struct TEntradaNodo {
  std::int32_t Cadena;          // head session of the chain; -1 empty entry
  std::int32_t CasillaQuitada;  // where it stood before this search removed it; -1 none
  std::int32_t CasillaNueva;    // where this search placed it; -1 none
  TNodoBusqueda* Hijo;          // re-places the chains this entry displaced
  TNodoBusqueda* Padre;         // the node of the entry that displaced this chain
  // Counted among the chains of the search tree in hand: -2 not counted, -1 counted outside
  // the chain index, else the chain's id when it was counted.
  std::int32_t EnArbol = -2;
};

struct TNodoBusqueda {
  TEntradaNodo Entradas[kEntradasNodo];
};

extern TNodoBusqueda* RaizBusqueda;
extern int RondaRaiz;

// A new node with every entry empty (counted in MemoriaBusqueda); null when out of memory.
TNodoBusqueda* NuevoNodo();
// The root of a search for the chain of s (its old slot casillaAnterior, -1 none), made
// RaizBusqueda; null when out of memory.
TNodoBusqueda* NuevaRaiz(int s, int casillaAnterior);

int GenerarCadena(int s, int casillaAnterior);
int BuscarCadena(int s, int casillaAnterior);
int BuscarBasica(int s, int casillaAnterior);
int BuscarRecursiva(TNodoBusqueda* nodo, int profundidad, signed char ponder, signed char alter,
                    signed char contig, signed char prefer);
// The candidate slots of the chain of s in the order they are tried (CasillasSemana()
// entries, -1 empty); gives how many lead the list, the rest being -1.
int ListaCandidatos(int s, int* lista);
int AsignarProfesorVarios(int s, int eleccion);
int ProbarOtraDistribucion(int s);

bool CadenasEquivalentes(int a, int b);
// The index from which CadenaSiguiente gives i again.
int IndiceReanudacion(int i);
bool CadenaEnArbol(const TNodoBusqueda* nodo, int cadena);
void DeshacerArbol(TNodoBusqueda* nodo);
void LiberarArbol(TNodoBusqueda* nodo);
void MarcarMovida(int s);
void DesmarcarMovida(int s);
int DiaInicioCandidatos(int s);
bool CabeEnDia(int s, int posicion);

// A check of the search for the tests: while activa, a step at depth 1 that the search
// would settle without making it is made all the same, and counted in previstos; distintos
// counts those that placed their chains or left a cell or a session other than they were.
struct TComprobacionPasos {
  bool activa = false;
  long previstos = 0, distintos = 0;
};
extern TComprobacionPasos ComprobacionPasos;

// What the searches of a run did, for the figures beside its time: a change of speed shows
// as a change of cost per test, a change of walk as a change of counts.
struct TCuentasBusqueda {
  long long Pruebas = 0;       // chain tests (ProbarCadena) the searches made
  long long Descartes = 0;     // slots a depth-0 search passed over for a taken cell, untested
  long long Colocaciones = 0;  // chains the searches placed, steps and final places alike
  long long Pasos = 0;         // steps made: blockers removed and searched one level down
  long long Atajos = 0;        // depth-1 steps settled without making them
  int Ronda = 0;               // the highest power round reached (1 the first)
};
extern TCuentasBusqueda CuentasBusqueda;

// Clears the moved flags and the stray marks of the rooms' first layer, as every power
// round starts.
void PrepararRonda();

// The start slot of a placed chain (the slot of its member minus the member's place in
// the chain); -1 when s is unplaced.
int CasillaBase(int s);
