// Condition codes (CodigosPref), availability patterns (CuadroHorario), the hours text and
// the session-length text (TextoSesiones).
//
// A pattern has one character per half-hour slot: "." free, "p" not desired, "x"
// prohibited, "z" closed, "1".."9" a room's capacity, "a", "d", "o" marks of codes.
// CodigosPref holds up to ten codes of four characters (day, kind, from, to) and a NUL.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "timetable/model/modelo.h"

constexpr int kMaxCodigos = 10;
constexpr int kLongCodigos = 41;
constexpr int kLongTextoCodigos = 130;  // room the caller gives CodigosATexto
constexpr char kMedia = '\xBD';         // "½"

// The hours text at texto (at most three characters) in half hours: "3" 6, "3½" 7.
int LeerHoras(const char* texto);

// Parses a PREF text into codes (the first 40 bytes are cleared first). The day letters
// of the conditions are made upper case in the text itself.
void TextoACodigos(char* codigos, char* texto);
// Prints codes as readable text into texto (kLongTextoCodigos bytes of room).
void CodigosATexto(const char* codigos, char* texto);

// Element k (from 0) of a session-length text: 2 × hours (+1 with "½"), or the
// characters "(", ")" and "." themselves; 0 past the end.
signed char ElementoSesiones(const char* texto, int k);

// Mode 0 merges ".", "p", "x", "z" (the stricter wins); mode 1 the marks "a", "d", "o".
void CombinarPatron(char* patron, const char* otro, int modo);
// Writes the kinds of the day codes over their slots (mode 0 leaves out "a", "d", "o").
void EscribirCodigos(char* patron, const char* codigos, int modo);
// Writes the codes into a blank pattern and merges it into patron.
void CombinarCodigos(char* patron, const char* codigos, int modo);
// Merges into patron everything that conditions the subject line (the caller fills it).
void PatronAsignatura(const TAsignatura& asignatura, char* patron, int modo);
// The lines in use of every connection, gathered in one pass: PatronAsignatura of many lines
// without reading every line for each connected one. The same patterns while the lines
// stay as they were when it was made.
class TLineasDeConexiones {
 public:
  TLineasDeConexiones();
  void PatronAsignatura(const TAsignatura& asignatura, char* patron, int modo) const;

 private:
  std::vector<std::pair<std::uint16_t, int>> lineas_;  // (connection, line), ascending
};

// The patterns the chain tests read, each computed once per entity or subject line while
// the run's caches are on (ActivarCachePatrones(true) empties and starts them, false stops
// them): the data they come from do not change during a generation run. With the caches
// off each call computes the pattern into reserva (kCasillas bytes) and gives reserva.
void ActivarCachePatrones(bool activa);
// The entity's CuadroHorario with its condition codes written in (mode 1); '.' everywhere
// for an index outside the array.
const char* PatronCondicionesEntidad(const TEntidad* fichas, int i, char* reserva);
// A week of '.' with the codes of subject line i written in (mode 1); '.' for no line.
const char* PatronPropioLinea(int i, char* reserva);
// A week of '.' merged with PatronAsignatura of subject line i in mode 0 and then mode 1.
const char* PatronCandidatosLinea(int i, char* reserva);
// Changes whenever the caches are emptied: a pattern PatronCandidatosLinea gave from its cache
// (not in reserva) holds the same codes at the same address while it stays the same (each
// line's pattern is computed once into its own place). Inline: asked at every candidate list.
namespace detalle_codigos {
extern unsigned VersionCandidatos;
}  // namespace detalle_codigos
inline unsigned VersionPatronCandidatos() { return detalle_codigos::VersionCandidatos; }

// How many sessions a room holds at once over longitud slots from primera: 0..9.
int CapacidadAula(const char* patron, int primera, int longitud);
// The slots of [primera, primera + longitud) (longitud up to 64) whose capacity is other than
// one, as bits from primera.
std::uint64_t CasillasCapacidadRara(const char* patron, int primera, int longitud);
