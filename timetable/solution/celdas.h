// What a timetable cell shows: the texts of the cell elements, and the painting of a cell
// as a list of drawing orders that the grid carries out on its canvas.
//
// The element codes and their texts are defined here once for the screen, printing and
// the clipboard export.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "timetable/solution/vista.h"

// Colours as the class library writes them: 0x00BBGGRR.
constexpr std::uint32_t kColorCabecera = 0xCDEFFF;
constexpr std::uint32_t kColorBlanco = 0xFFFFFF;
constexpr std::uint32_t kColorNegro = 0x000000;
constexpr std::uint32_t kColorOcupada = 0xE0E0E0;
constexpr std::uint32_t kColorFija = 0xA78B92;
constexpr std::uint32_t kColorFijaAbajo = 0xC0C0C0;
constexpr std::uint32_t kColorMarcada = 0x808080;
constexpr std::uint32_t kColorSeparador = 0xC0C0C0;
constexpr std::uint32_t kColorUnion = 0xE0E0E0;
constexpr std::uint32_t kSinFondo = 0xFFFFFFFFu;  // text drawn without a background

// ---------------------------------------------------------------------------------------
// Cell elements

// The sessions of one entity's day: 10 layers of 40 half-hour slots (-1 empty). Teachers
// and groups fill layer 0 only; a room's occupied layers are packed to the front slot by
// slot.
struct TSesionesCelda {
  int capa[kCapasAula][40];
};
void LlenarSesionesCelda(const TEntidad* fichas, int entidad, int dia, TSesionesCelda& celda);

// What an element's text depends on: the session, its effective teacher, group and room
// (-1 none), the cell's view kind and entity, its day and slot of the day, its layer 0
// and its pattern character.
struct TContextoElemento {
  int sesion = -1;
  int profesor = -1, grupo = -1, aula = -1;
  const TEntidad* fichas = nullptr;  // the cell's kind
  int entidad = -1;
  int dia = 0, franja = 0;
  bool acumularGrupos = false;  // a teacher view with CBAcumularGrupos on
  const int* capa0 = nullptr;   // layer 0 of the cell's day (40 slots)
  char patron = '.';
};

// The effective teacher, group and room of a session: reassigned, else own, else the one
// chosen among several; -1 when none.
int ProfesorDeCelda(const TSesion& s);
int GrupoDeCelda(const TSesion& s);
int AulaDeCelda(const TSesion& s);

// The element codes with at least two characters; codes compare without regard to case.
bool CodigoElemento(const char* codigo, const char* conocido);
// The text of element codigo; nullopt when the element draws nothing (unknown code, an
// entity element without a valid entity). primeraLinea tells that the element is drawn
// only on the first line of a half.
std::optional<std::string> TextoElemento(const char* codigo, const TContextoElemento& ctx,
                                         bool* primeraLinea = nullptr);

// The pattern character of an entity at a week slot: its condition codes written over a
// blank pattern (the marks "a", "d", "o" included), the rest from its availability.
char CaracterPatron(const TEntidad& entidad, int casilla);

// The first free text (lowest index) at that day and slot of the day for entity e of the
// kind of fichas; -1 none.
int TextoLibreEn(int dia, int franja, const TEntidad* fichas, int e);

// The permutation being built by hand: entries 1 to 9 hold the picked sessions in order.
struct TPermutacion {
  int Sesion = -1;
  int Casilla = -1;
};
extern TPermutacion ListaPermutacion[10];

// ---------------------------------------------------------------------------------------
// Drawing orders

struct TRect {
  int left, top, right, bottom;
};

struct TOrdenDibujo {
  enum class Tipo { Relleno, Linea, Texto, Foco };
  Tipo tipo;
  TRect rect;                       // line: from (left, top) to (right, bottom)
  std::uint32_t color;              // fill, pen or text colour
  std::uint32_t fondo = kSinFondo;  // text: background
  bool enPunto = false;  // text written at the rect's corner, its background only behind it
  int fuente = -1;       // text: -1 the grid's font, else the element font 0..9
  std::string texto;
};

class TLienzoCelda {
 public:
  void Rellenar(TRect r, std::uint32_t color);
  void Linea(int x1, int y1, int x2, int y2, std::uint32_t color);
  void Texto(TRect recorte, std::string texto, std::uint32_t color, std::uint32_t fondo,
             int fuente, bool enPunto = false);
  void Foco(TRect r);
  std::vector<TOrdenDibujo> ordenes;
};

// What a half of a timetable cell came to show.
struct TMitadCelda {
  bool existe = false;
  int sesion = -1;            // layer 0 at the half's slot
  std::uint32_t fondo = kColorBlanco, tinta = kColorNegro;
  bool relacionada = false;   // highlighted as related to the selected session
  bool unida = false;         // continues the session above
  int textoLibre = -1;
  int lineas = 0;             // session lines drawn
  int permutacion = 0;        // digit drawn, 0 none
};
struct TResumenCelda {
  bool pintada = false;
  TMitadCelda mitad[2];
  bool foco = false;
};

// Paints one cell (column c, row r, rectangle rect of the grid) of the frame's view.
void PintarCelda(const TEstadoVista& estado, TLienzoCelda& lienzo, int c, int r, TRect rect,
                 TResumenCelda* resumen = nullptr);
// Draws the elements of one line of a cell for one session (-1: the pattern element
// only). 1 a line was drawn, -1 the session is not the cell's entity's, -2 no more lines.
int TextoCelda(const TEstadoVista& estado, TLienzoCelda& lienzo, TRect linea, int fila, int n,
               int franja, int dia, int sesion, const TSesionesCelda& celda);
