// Lookups by code, wildcard matching, combinations, permutations and text helpers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "timetable/model/modelo.h"

// The index of the entity of fichas with that code (up to *CuentaBusqueda), skipping the
// position saltar (-1 none); 29998 when the code is a pattern matching some entity;
// 29999 when none or the code is empty.
int BuscarEntidad(const TEntidad* fichas, const char* codigo, int saltar);
// The index of the subject name with that code; 29999 none or empty code.
int BuscarNombreAsig(const char* codigo, int saltar);
// The subject line with those codes and that NCON, else the first with those codes.
int BuscarAsignaturaConex(const char* asig, const char* grup, const char* prof, int conexion);
int BuscarAsignatura(const char* asig, const char* grup, const char* prof);

// While it lives, BuscarEntidad and BuscarNombreAsig find a code among the subject names,
// groups, teachers and rooms in a table of their codes read when it was made, instead of
// comparing it with every record; the answers are the same. For a pass that looks up many
// codes and changes none of those records. A lookup of another array, or over another count
// than the one the table was made for, compares the records as always. The newest one made
// is the one consulted.
class TIndiceCodigos {
 public:
  TIndiceCodigos();
  ~TIndiceCodigos();
  TIndiceCodigos(const TIndiceCodigos&) = delete;
  TIndiceCodigos& operator=(const TIndiceCodigos&) = delete;

  // The codes of the first `cuenta` records of one array, placed by a hash of the code
  // (open addressing): each code with its first two positions (-1 none).
  struct TTabla {
    const void* fichas = nullptr;
    int cuenta = 0;
    std::vector<std::uint64_t> claves;  // 0 a free place: an empty code is never looked up
    std::vector<std::array<int, 2>> posiciones;
  };
  // The table made for that array and count; null when there is none.
  const TTabla* Tabla(const void* fichas, int cuenta) const;

 private:
  TTabla tablas_[4];
  const TIndiceCodigos* anterior_;
};

// 1 when texto matches patron ("*" alone, a leading "*" or a trailing "*"); plegar = 1
// compares without regard to case.
int CoincideComodin(const char* patron, const char* texto, int plegar);

// Steps the k ascending indices of a to the next subset of 0..n-1 (colexicographic);
// gives n minus the raised index, 0 or less when exhausted.
int SiguienteCombinacion(signed char* a, int n, int k);
// orden[0..n-1] receives the k-th permutation of 0..n-1 (read from the last position).
void Permutacion(int n, int k, std::uint8_t* orden);
std::uint32_t Factorial(int n);

char* RecortarDerecha(char* texto);
char* RecortarIzquierda(char* texto);
// Copies the characters of texto into buffer from posicion on, without a terminator.
void CopiarEnPosicion(char* buffer, const char* texto, int posicion);
