// The state every window of Grupos reads (held by the step controller), the step arithmetic
// and the program's message boxes.
#pragma once

#include <string>

struct TEstadoGrupos {
  std::string CarpetaPrograma;  // the start folder, with a final "\"
  std::string CarpetaActual;    // the data folder, with a final "\"; empty: none
  std::string RutaDatos;        // shown between "[" and "]" in captions
  int Paso = 0;
  std::string TurnoActual, NivelActual, CursoActual;
  std::string TNCActual;  // empty: no course chosen
  int NLinea = 0;         // the N a row inserted or restored takes
};

// The step "Siguiente" and "Anterior" go to from a step.
int PasoSiguiente(int paso);
int PasoAnterior(int paso);

// Grupos' message boxes: caption "Atención", no icon; an error with OK only, a question with
// OK and Cancel (true for OK).
void AvisoAtencion(const std::string& texto);
bool PreguntaAtencion(const std::string& texto);

// "MEMORIA INSUFICIENTE " + detalle, with the exclamation icon; the answer of the box.
int MemInsuf(const std::string& detalle);

// The folder part of a path: everything up to its last separator, that one included.
std::string ParteCarpeta(const std::string& ruta);

// RutaDatos for the data folder of carpetaActual: its folder part as the user reads it.
std::string RutaDatosDe(const std::string& carpetaActual);
