// Editing a timetable by hand: fixing and marking sessions, the piece in hand (a session or
// a free text), removing and placing it, the free texts of cells, the description of the
// piece in hand and the search of sessions by that description.
//
// A "cell" is an entity array, an entity, a day and a half-hour slot of the day; the
// session at a cell is the first occupancy layer of the entity at that week slot (SesionEn).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "timetable/model/modelo.h"

// The piece in hand as texts: what the user sees, and the criteria of BuscarSesionDescrita.
struct TSesionDescrita {
  char Asignatura[11];
  char Profesor[11];
  char Grupo[11];
  char Aula[11];
  char Duracion[11];
  char Tipo[2];
  char Posicion[41];
  char ProfesorVarios[11];  // "*" when the own teacher is several
  char AulaVarias[11];      // the line's first room code when the own room is several
  int Casilla;              // -1 unplaced
};
extern TSesionDescrita SesionDescrita;

// The free text in hand: a copy of a whole record; Casilla -1 means none.
extern TTextoLibre TextoLibrePegar;

// What the room question of a move check shows (TFormSelecAula).
struct TPreguntaAula {
  std::string TextoAulaActual;           // what is wrong
  std::string TextoAulasDisponibles;     // which rooms are free
  std::vector<std::string> Codigos;      // the free rooms' codes; empty: only the message
  bool Cualquiera = true;                // CBCualquiera checked at the start
};

// What the editing and moving commands need of the windows. An empty hook does nothing;
// without ExplicarMovimiento a move is refused, as if it were impossible.
struct TServiciosEdicion {
  // The change viewer of a move made by hand (FormVerCambios, Tag 1).
  std::function<void()> CrearVisorCambios;
  // The explanation of putting the piece in hand at a chain start slot: sets imposible
  // and aviso and fills desplazar (20 entries, -1 padded by the caller).
  std::function<void(int casilla, int& imposible, int& aviso, int* desplazar)> ExplicarMovimiento;
  std::function<void(const std::string& linea)> AnadirLineaCambios;
  // Shows the viewer modally and frees it: 200 "Poner", 2 "No poner", 6 "Poner desplazadas".
  std::function<int()> MostrarCambios;
  // Frees the viewer when it is not shown.
  std::function<void()> LiberarVisorCambios;
  // The generator's entry with a mode literal ("PonerDesplazadas").
  std::function<void(const std::string& modo)> EjecutarGeneracion;
  // The room dialog: 1 OK with the code chosen and the state of CBCualquiera, 2 cancelled.
  std::function<int(const TPreguntaAula& pregunta, std::string& codigo, bool& cualquiera)> SeleccionarAula;
  // The short description of the piece in hand, for the information panel's LSesEditada.
  std::function<void(const std::string& corto)> MostrarSesionEditada;
};
extern TServiciosEdicion ServiciosEdicion;

// Fixed and marked exclude each other.
void AlternarFijada(const TEntidad* fichas, int entidad, int dia, int franja);
void AlternarMarcada(const TEntidad* fichas, int entidad, int dia, int franja);
// The whole timetable of the cell's entity takes the fixed (marked) bit of the cell's
// session; every other bit but the moved one is cleared.
void FijarHorarioEntidad(const TEntidad* fichas, int entidad, int dia, int franja);
void MarcarHorarioEntidad(const TEntidad* fichas, int entidad, int dia, int franja);
// Every placed session takes the fixed bit of the cell's session.
void FijarSolucion(const TEntidad* fichas, int entidad, int dia, int franja);

// The session's chain off the timetable (its chosen rooms cleared, the use counters of its
// chosen teachers lowered), or the free text of an empty cell emptied.
void QuitarSesion(const TEntidad* fichas, int entidad, int dia, int franja);
// The use counter of the chosen teacher of an indeterminate-teacher session in its
// teacher-subject row: lowered when no other placed session of the line keeps that
// teacher, raised when the session is the first placed one of the line with it.
void LiberarProfesorElegido(int s);
void OcuparProfesorElegido(int s);

// Places the piece in hand at day d, slot of the day s. A free text goes to the entity of
// the view (fichasVista, entidadVista). 1 nothing in hand; 2 not placed; 6 placed, the
// displaced chains go to the generator; 200 placed after "Poner"; 0 placed without a
// question, or nothing placed after a warning.
int PonerSesion(int d, int s, const TEntidad* fichasVista = nullptr, int entidadVista = -1);

// A free record (emptied), or -1 when all are in use.
int NuevoTextoLibre();

// The piece in hand described; -1 clears the description. The long text goes to panel 2
// of the status line, the short one to the information panel.
void DescribirSesion(int s);
void DescribirTextoLibre(int t);
// The texts DescribirSesion and DescribirTextoLibre show (empty when there is none).
extern std::string DescripcionLarga, DescripcionCorta;

// The codes of SesionDescrita as indices (29999 any, 29998 a pattern): 0 resolved, 1 an
// error was shown.
int ResolverDescripcion(int& nombreAsig, int& grupo, int& profesor, int& aula);
// The session that matches SesionDescrita, walking from inicio; -1 none (a warning shown).
int BuscarSesionDescrita(int inicio);
// The next first unit of a session like s (subject name, group, teacher); -1 none.
int SiguienteSesionIgual(int s);
// The index below the rest of s's connection at s's slot.
int AnteriorFueraConexion(int s);

// The position text of a slot: "Sin colocar" or "Día: %d, Hora: %1.1f".
std::string TextoPosicion(int casilla);
// A session's length in hours as text: "2", "1½".
std::string TextoDuracion(int medias);
