// Measures over the model: gaps, usable slots, class hours, the weighting factor of a
// group, week summaries and the evaluation of condition codes against an occupancy.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "timetable/model/modelo.h"

// Rebuilds NumBandas and LimitesBanda from the breaks Corte1..Corte6.
void ReconstruirBandas();

// Gaps of entity i in its timetable (half hours between its classes inside a band) and
// its occupied half hours on "x"/"z" and on "p"/"x"/"z" of its own conditions.
void HuecosEntidad(const TEntidad* fichas, int i, int* huecos, int* enX, int* enP);
// The same in two steps, for a caller that counts one entity many times: the entity's pattern
// with its condition codes written in (kCasillas cells), then the count over an occupancy.
void PatronHuecos(const TEntidad* fichas, int i, char* patron);
void HuecosOcupacion(const std::int32_t* ocupacion, const char* patron, int* huecos, int* enX, int* enP);
// The count of one day d: the week's is the sum of its days'.
void HuecosDia(const std::int32_t* ocupacion, const char* patron, int d, int* huecos, int* enX, int* enP);
// Usable half hours of a week pattern, with the codes (may be null) merged in.
int HuecosPermitidos(const char* patron, const char* codigos);

// Class half hours of a group (1), teacher (2) or room (3); 0 for another kind.
int HorasClase(int tipo, int i);
int HorasClaseGrupo(int g);
int HorasClaseProfesor(int p);
int HorasClaseAula(int a);
// Weekly half hours of the subject at that level and course (0 when no such line).
double HorasAsigNivelCurso(const char* asig, const char* nivel, const char* curso);
// Weighting factor of a group with those class half hours; 1 with none.
int FactorGrupo(int g, int horas);

// The subject lines in use of each group, teacher or room (tipo 1, 2, 3) of 0..cuenta-1,
// gathered in one pass: HorasClase and FactorGrupo of every entity of a kind without reading
// every line for each. The answers are those of the functions while the lines stay as they
// were when it was made; an entity outside the range is answered by the functions.
class TLineasPorEntidad {
 public:
  TLineasPorEntidad(int tipo, int cuenta);
  int HorasClase(int e) const;
  int FactorGrupo(int g, int horas) const;  // through the lines when made for the groups

 private:
  bool Tiene(int e) const;
  std::span<const int> De(int e) const;

  int tipo_;
  std::vector<int> inicio_;  // the lines of e are lineas_[inicio_[e]] .. lineas_[inicio_[e + 1] - 1]
  std::vector<int> lineas_;
};

// Fills resumen (NumDias × NumHoras × 4 integers: allowed and prohibited first half
// hours, allowed and prohibited second half hours) over the subject lines (tipo 0) or the
// groups, teachers or rooms (1, 2, 3) that match the filters.
void ResumenPreferencias(const char* fAsig, const char* fGrup, const char* fProf,
                         const char* fAula, int tipo, int* resumen);
void PatronResumen(int linea, const char* fGrup, const char* fProf, const char* fAula,
                   char* patron);
void AcumularResumen(const char* patron, int* resumen);

// Shortfall of the first condition broken if a session is added at slot t; 0 none.
// nivel is "p", "x" or "z": day-number codes of a lower kind are not evaluated.
int EvaluarCondiciones(const std::int32_t* ocupacion, const char* codigos, int t, char nivel);
// The same counting only the sessions of the record's own subject line.
int EvaluarCondicionesSesion(const TSesion& sesion, const char* codigos, int t, char nivel);
// Total shortfall of the occupancy in its current state, never below 0.
int ContarIncumplimientos(const std::int32_t* ocupacion, const char* codigos);
