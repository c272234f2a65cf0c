/*
 * Defines the shared work arrays, which start as null pointers, and the warnings flag, which
 * starts at 0; no array may be read before its allocation.
 */
#include "timetable/model/preparacion/trabajo.h"

TTrabajoAula* TrabajoAulasGen = nullptr;
std::int32_t* TrabajoProfesGen = nullptr;
std::int32_t* HorasClaseDeProfesores = nullptr;
std::int32_t* HorasClaseDeGrupos = nullptr;
std::int32_t* HorasClaseDeAulas = nullptr;
std::uint8_t* FactoresGrupos = nullptr;
float* OcupacionGrupos = nullptr;
float* OcupacionProfesores = nullptr;
float* OcupacionAulas = nullptr;
float* TamanoConexiones = nullptr;
THuecosAsig* HuecosAsignaturas = nullptr;
int PreguntarComprobaciones = 0;
