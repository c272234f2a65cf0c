// The criteria and settings of the generation window: the settings read from its controls
// before every chain, the controls set from the settings, the two criteria trees and the
// presets of the generation wizard.
//
// The window's controls are kept here as plain values (TControlesCondiciones), so the rules
// run without widgets; the generation window copies them to and from its widgets.
#pragma once

#include <string>

#include "timetable/generation/arbol_condiciones.h"

namespace plataforma { class Tabla; }

// The tree of the ten criteria in Spanish, each with the option checked that the settings
// start from; what ArbolesInicio delivers and what the window shows when a file is missing.
TArbolCondiciones ArbolCondicionesInicial();

constexpr int kAltoArbolBasico = 177;
constexpr int kAltoArbolAvanzado = 144;

// What the rules read and set of the generation window.
struct TControlesCondiciones {
  TArbolCondiciones TreeCondiciones;
  int AltoArbol = kAltoArbolBasico;  // the tree's height in pixels
  double TrackBarPotencia = 2;       // slider position
  double EdTiempoMaxSesion = 0;      // minutes
  double EdTiempoParada = 10;        // seconds
  // Set it through EstablecerGenAvanzada, which runs CBGenAvanzadaClick on a change.
  bool CBGenAvanzada = true;  // checked as designed
  // BConfGenAv, LCombEncontradas, labCombEncontradas, wwDBEditConfGen, wwDBNavigatorConfGen.
  bool ControlesAvanzadosVisibles = true;
  // The open confgen.DBF cursor whose current row holds the weights; null: weights untouched.
  plataforma::Tabla* TablaConfGen = nullptr;
  // Why the last tree file could not be used (the built-in tree was shown), empty when it was.
  std::string ErrorArbol;
};

// Controls -> settings, before every chain and when the window closes.
void LeerCondiciones(TControlesCondiciones& c);
// Settings -> tree of the current mode and the advanced controls.
void CargarArbolCondiciones(TControlesCondiciones& c);
// Sets the advanced check box as the program does: a change of its state runs
// CBGenAvanzadaClick.
void EstablecerGenAvanzada(TControlesCondiciones& c, bool marcada);
// Unchecking clears OpcionMostrarCambios; then the tree of the new mode is loaded.
void CBGenAvanzadaClick(TControlesCondiciones& c);
// HUECOS, PROHIB, PREFER, PONDER, ALTER of the current row of TablaConfGen -> the weights.
void LeerPesosConfGen(TControlesCondiciones& c);
// Whether the current row of a confgen.DBF cursor holds these weights (compared as integers).
bool PresetConPesos(plataforma::Tabla& t, int huecos, int prohib, int prefer, int alter, int ponder);

// What AplicarAsistenteGenerar reads of the generation wizard.
struct TEleccionAsistente {
  enum class Preset { RBPrueba, RBMedia1, RBMedia2, RBAlta };
  Preset Opcion = Preset::RBMedia1;  // the checked preset, RBMedia1 as designed
  bool CBMostrarCambios = false;
};

// The wizard's choices -> controls, weights and the current preset row (found or appended).
// Hiding the wizard is left to the window.
void AplicarAsistenteGenerar(TControlesCondiciones& c, const TEleccionAsistente& asistente);
