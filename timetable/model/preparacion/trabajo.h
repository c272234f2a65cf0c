// Work arrays of one preparation of sessions.
//
// Numerar allocates them from the counts of the moment, the pre-generation checks (Pruebas)
// fill the loads, Numerar the priorities; the generation reads those Numerar leaves
// allocated. Null while not allocated.
#pragma once

#include <cstdint>

// One record per subject line; after Numerar's sort record k names the k-th line to stack.
struct THuecosAsig {
  std::int32_t Asignatura;  // the line index
  std::int32_t Huecos;      // usable slots of the line's combined pattern
  float Prioridad;
};
static_assert(sizeof(THuecosAsig) == 12);

struct TTrabajoAula {
  std::int32_t Valores[3];
};

extern TTrabajoAula* TrabajoAulasGen;        // NumAulas + 5, filled by the generation
extern std::int32_t* TrabajoProfesGen;       // NumProfesores, filled by the generation
extern std::int32_t* HorasClaseDeProfesores; // NumProfesores: class hours in half hours
extern std::int32_t* HorasClaseDeGrupos;     // NumGrupos
extern std::int32_t* HorasClaseDeAulas;      // NumAulas
extern std::uint8_t* FactoresGrupos;         // NumGrupos
extern float* OcupacionGrupos;               // NumGrupos + 5: class hours / usable slots
extern float* OcupacionProfesores;           // NumProfesores + 5
extern float* OcupacionAulas;                // NumAulas + 5
extern float* TamanoConexiones;              // 1000: lines of connection c at entry c
extern THuecosAsig* HuecosAsignaturas;       // NumAsignaturas + 5

// Set by the generation actions (1 only for the one that places all sessions): the
// pre-generation checks then offer their warnings.
extern int PreguntarComprobaciones;

// The pre-generation checks: 1 go on, 0 stop.
int Pruebas();
