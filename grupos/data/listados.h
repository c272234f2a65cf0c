// The rules of the student listings: the options, the title, the subject text of a row and
// the choice of the rows printed.
#pragma once

#include <string>

#include "platform/dbase/dbase.h"

struct TOpcionesListado {
  std::string grupo;  // only this GRUPO; empty: every group
  std::string asig;   // only students with this subject; empty: all
  std::string div;    // with asig: only those whose slot of asig holds this division
  bool mostrarAsig = true;
  bool separarGrupos = true;
};

// "Listado de alumnos de " + TNC and the options given.
std::string TituloListado(const std::string& tnc, const TOpcionesListado& opciones);

// The non-empty ASIG1..ASIG20 of the current row joined by ", ", cut at 100 characters;
// empty when the subjects are not shown.
std::string TextoAsigs(plataforma::Tabla& alum, bool mostrar);

// Whether the current row of alum is printed.
bool FilaListada(plataforma::Tabla& alum, const TOpcionesListado& opciones);
