// The settings of the generation and the state of the run in progress. The settings keep
// their values from one generation to the next while the program runs; the run state is
// reset by each generation action.
#pragma once

#include <string>

constexpr int kCapHorasClaseCache = 1000;  // one entry per teacher

// Criteria of the search: each level runs from its start value down to its end value.
extern signed char Potencia;  // 1..6 power rounds; round r displaces to depth r
constexpr int kPotenciaMaxima = 6;
extern signed char NivelPonderIni, NivelPonderFin;
extern signed char NivelAlterIni, NivelAlterFin;
extern signed char NivelContigIni, NivelContigFin;
extern signed char NivelPreferIni, NivelPreferFin;
extern unsigned char UsarProhibiciones;     // prohibitions respected in the basic search
extern unsigned char OpcionMostrarCambios;  // the user chooses among the combinations
extern char PonderacionAlta;                // '?' none, 'P' start, 'F' end, 'A' alternating
extern unsigned char EdificioSoloEnCortes;  // a teacher changes building only across a break
extern unsigned char MinimoSesionesProf;    // start level of the minimum-of-sessions test
extern int TiempoMaxSesion;                 // minutes per chain, 0 no limit
extern int TiempoParada;                    // seconds before the restart after a failure
extern unsigned char GeneracionAvanzada;    // valued instead of basic search
// The weights of the valuation (PesoHuecos ... PesoAlter) are kept with the configuration
// files: timetable/data/configuracion.h.

// Run state.
extern std::string ModoGeneracion;  // "PonerTodas", "PonerNoColocadas", ... "MoverEditada"
extern int ParadaGeneracion;   // 0 running, 1 stop, 2 skip the chain in hand, 3 stop after a choice
extern int SesionGeneracion;   // where the walk stands, or kSesionFallida
// SesionGeneracion after a search that was stopped or could not allocate a node.
constexpr int kSesionFallida = -111;
extern int SesionReanudacion;
extern int UltimaCadenaIntentada;
extern int ModoPoner;          // 1 in a Poner walk, 0 in a Mover walk
extern int Regenerando;
extern int Repaso;             // 0 normal run, 1 and 2 the re-passes
extern unsigned char ParadaUsuario;
extern double HoraFallo;
extern int MemoriaBusqueda;    // bytes held by search nodes and candidate lists
extern signed char NivelMinimoSesiones;  // the minimum-of-sessions level of the step in hand
extern int SesionEditadaGen, SesionActualGen;
extern int HorasClaseCache[kCapHorasClaseCache];
extern int DiasSinMinimo[kCapHorasClaseCache];

// The settings back to the values the program starts with.
void AjustesGeneracionIniciales();
// HorasClaseCache and DiasSinMinimo to -1, as every generation action starts.
void VaciarCachesGeneracion();
