/*
 * Holds the global settings and run state shared by the generation, and gives them their starting
 * values. The settings have no initialiser of their own, so they are zero until the constant at
 * the end calls both functions during static initialisation. An initialiser in another source file
 * may run before that and still see zeros.
 */
#include "timetable/generation/ajustes.h"

#include <algorithm>

signed char Potencia;
signed char NivelPonderIni, NivelPonderFin;
signed char NivelAlterIni, NivelAlterFin;
signed char NivelContigIni, NivelContigFin;
signed char NivelPreferIni, NivelPreferFin;
unsigned char UsarProhibiciones;
unsigned char OpcionMostrarCambios;
char PonderacionAlta;
unsigned char EdificioSoloEnCortes;
unsigned char MinimoSesionesProf;
int TiempoMaxSesion;
int TiempoParada;
unsigned char GeneracionAvanzada;

std::string ModoGeneracion;
int ParadaGeneracion = 0;
int SesionGeneracion = 0;
int SesionReanudacion = 0;
int UltimaCadenaIntentada = -1;
int ModoPoner = 0;
int Regenerando = 0;
int Repaso = 0;
unsigned char ParadaUsuario = 0;
double HoraFallo = 0;
int MemoriaBusqueda = 0;
signed char NivelMinimoSesiones = 0;
int SesionEditadaGen = -1, SesionActualGen = -1;
int HorasClaseCache[kCapHorasClaseCache];
int DiasSinMinimo[kCapHorasClaseCache];

// Touches only the settings: the run state and both caches stay as they were.
void AjustesGeneracionIniciales() {
  Potencia = 2;
  NivelPonderIni = NivelPonderFin = 0;
  NivelAlterIni = NivelAlterFin = 0;
  NivelContigIni = NivelContigFin = 0;
  NivelPreferIni = NivelPreferFin = 0;
  UsarProhibiciones = 1;
  OpcionMostrarCambios = 0;
  PonderacionAlta = '?';
  EdificioSoloEnCortes = 1;
  MinimoSesionesProf = 0;
  TiempoMaxSesion = 0;
  TiempoParada = 10;
  GeneracionAvanzada = 0;
}

// The language zeroes both arrays, so without this fill an entry would first read 0 instead of -1.
void VaciarCachesGeneracion() {
  std::fill(std::begin(HorasClaseCache), std::end(HorasClaseCache), -1);
  std::fill(std::begin(DiasSinMinimo), std::end(DiasSinMinimo), -1);
}

namespace {
// The program starts with the default settings.
const bool kIniciados = (AjustesGeneracionIniciales(), VaciarCachesGeneracion(), true);
}  // namespace
