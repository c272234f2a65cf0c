/*
 * Composes a listing's title and subject text and decides which students it prints. No state is
 * kept: the two functions that read a table take the row its cursor is on, so the caller moves
 * through the rows.
 */
#include "grupos/data/listados.h"

#include "grupos/data/tablas.h"

std::string TituloListado(const std::string& tnc, const TOpcionesListado& o) {
  std::string titulo = "Listado de alumnos de " + tnc;
  if (!o.grupo.empty()) titulo += " del grupo " + o.grupo;
  if (!o.asig.empty()) {
    titulo += " con la asignatura " + o.asig;
    if (!o.div.empty()) titulo += " división " + o.div;
  }
  return titulo;
}

std::string TextoAsigs(plataforma::Tabla& alum, bool mostrar) {
  if (!mostrar) return {};
  std::string texto;
  for (int k = 1; k <= 20; ++k) {
    const std::string a = alum.FieldByName(Campo("ASIG", k)).AsString();
    if (a.empty()) continue;
    if (!texto.empty()) texto += ", ";
    texto += a;
  }
  // Twenty four-character subjects need 118 characters with their separators; the cut keeps the
  // first 17, which take exactly 100.
  return texto.substr(0, 100);
}

bool FilaListada(plataforma::Tabla& alum, const TOpcionesListado& o) {
  if (!o.grupo.empty() && alum.FieldByName("GRUPO").AsString() != o.grupo) return false;
  if (o.asig.empty()) return true;
  for (int k = 1; k <= 20; ++k)
    if (alum.FieldByName(Campo("ASIG", k)).AsString() == o.asig &&
        (o.div.empty() || alum.FieldByName(Campo("DIV", k)).AsString() == o.div))
      return true;
  return false;
}
