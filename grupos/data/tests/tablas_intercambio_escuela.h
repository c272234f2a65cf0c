// The layouts of the interchange tables no converter creates (ASIGCURT, GRUPT, ALUMNOST), as a
// school's folder has them; for tests and benchmarks that make a school of their own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "grupos/data/tablas.h"
#include "platform/dbase/dbase.h"
#include "shared/tablas_intercambio.h"

namespace pruebas_grupos {

using plataforma::DefCampo;
using plataforma::TipoCampo;
using Fila = std::vector<std::pair<std::string, plataforma::Valor>>;

inline void Agregar(plataforma::Tabla& t, const Fila& fila) {
  t.Append();
  for (const auto& [campo, valor] : fila) t.FieldByName(campo).SetValue(valor);
  t.Post();
}

inline std::vector<DefCampo> CamposAsigCurT() {
  return {{"NIVEL", TipoCampo::String, 5}, {"CURSO", TipoCampo::String, 3}, {"ASIG", TipoCampo::String, 4},
          {"HORAS", TipoCampo::Float}};
}
inline std::vector<DefCampo> CamposGrupT() {
  return {{"ABREV", TipoCampo::String, 4}, {"TURNO", TipoCampo::String, 1}, {"NIVEL", TipoCampo::String, 5},
          {"CURSO", TipoCampo::String, 3}, {"GRUPO", TipoCampo::String, 2}};
}
inline std::vector<DefCampo> CamposAlumnosT() {
  std::vector<DefCampo> c{{"EXPED", TipoCampo::String, 20}, {"NOMBRE", TipoCampo::String, 60},
                          {"GRUPO", TipoCampo::String, 2},  {"TURNO", TipoCampo::String, 1},
                          {"NIVEL", TipoCampo::String, 5},  {"CURSO", TipoCampo::String, 3},
                          {"OPCION", TipoCampo::String, 1}, {"REPITE", TipoCampo::Boolean}};
  for (int k = 1; k <= 20; ++k) {
    c.push_back({Campo("ASIG", k), TipoCampo::String, 4});
    c.push_back({Campo("DIV", k), TipoCampo::String, 1});
  }
  return c;
}

// The interchange tables a school's data come in, created empty in C:\TTEMP: ASIGNOMT,
// CURSOST, PROFT, AULAT, ASIGCURT and ALUMNOST.
inline void CrearTablasEscuela() {
  CrearTablaIntercambio(TablasIntercambio::AsigNomT(TConvertidor::Yedra));
  CrearTablaIntercambio(TablasIntercambio::CursosT(TConvertidor::Yedra));
  CrearTablaIntercambio(TablasIntercambio::ProfT(TConvertidor::Yedra));
  CrearTablaIntercambio(TablasIntercambio::AulaT(TConvertidor::Yedra));
  plataforma::CrearTabla(CarpetaIntercambio, "ASIGCURT", CamposAsigCurT(), {});
  plataforma::CrearTabla(CarpetaIntercambio, "ALUMNOST", CamposAlumnosT(), {});
}

}  // namespace pruebas_grupos
