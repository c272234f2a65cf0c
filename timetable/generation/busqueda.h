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

// Places the chain of s, the chain a walk has in hand. casillaAnterior is -1 in a Poner
// walk; when a placed chain is moved, the slot it started at, which the search never gives
// it back (the driver puts it back there when nothing else is found). The chain's clock runs
// meanwhile, the criteria are read again from the window, and its members' room choices (in
// a Poner walk their teacher choices too) start empty.
// Returns 1 when the chain was placed, or when a stop or a failed allocation during the
// basic search left SesionGeneracion at kSesionFallida (ajustes.h; ParadaGeneracion tells
// the driver which); 0 when it could not be placed, the walk then stopping (ParadaGeneracion
// 1) unless no teacher choice was possible at all. In a Poner walk the chains of a line
// with several teachers may be placed one after another with one choice: SesionGeneracion
// is then left where the walk goes on, below them, or at the chain that failed when the
// final pass of that trial fails.
int GenerarCadena(int s, int casillaAnterior);
// The search GeneracionAvanzada asks for, BuscarBasica or BuscarAvanzada (valoracion.h), with
// the same arguments and results.
int BuscarCadena(int s, int casillaAnterior);
// The search with the criteria relaxed one step at a time, every combination of levels given
// every power round from the shallowest: the first placement found stays. Arguments as
// GenerarCadena's. Returns 1 placed, or when a stop or a failed allocation during the
// search left SesionGeneracion at kSesionFallida; 0 not placed, or no memory for a root
// (ParadaGeneracion 1 and SesionGeneracion kSesionFallida then).
int BuscarBasica(int s, int casillaAnterior);
// Places the chains of the node's entries in order, each at the first of its candidate
// slots (its removed-from slot struck out) that passes the chain test at the levels given:
// ponder, alter, contig and prefer are those of the ponderación, alternation, contiguity and
// preferences criteria, higher being stricter. With profundidad 0 only a free slot will do;
// above it a slot held by at most nine movable chains that are not in the tree yet is taken
// by removing them and placing them again in a child node, profundidad - 1. An entry is
// tried only when the one before it was placed; a branch that fails is undone before the
// next candidate. Returns 1 when every entry was placed (the placements stay), 0 otherwise:
// the caller undoes what the node placed. At the root of an advanced search (profundidad
// RondaRaiz) every complete placement is recorded as a combination and undone instead, and
// the result is 0. A stop (ParadaGeneracion not 0) ends every scan.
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
