// The SÉNECA converter's engine: the export direction (the XML export into the interchange
// tables) and the result direction (the solution back into a result XML). The course check
// is a window; the engine reaches it through a hook.
#pragma once

#include <functional>
#include <string>

#include "converters/common/dialecto.h"
#include "converters/common/servicio.h"
#include "shared/tablas_intercambio.h"

// The reference table of SÉNECA subject names and the codes Tempox shall use for them, in
// the program's folder.
inline constexpr const char* TablaSeneMaterias = "SENEMATERIAS";
TTablaIntercambio EsquemaSeneMaterias();

// The code of a subject that the reference table does not name, derived from its name:
// LCL for Lengua Castellana y Literatura, ef for educación física, músi for música. Empty
// for an empty name.
std::string CodigoDeNombre(const std::string& nombre);

class TExportacionSeneca {
 public:
  TExportacionSeneca(const TDocumentoXML& documento, std::string carpetaPrograma,
                     TListasExportacion& listas);

  // The nine steps in order.
  void Ejecutar();

  void TraspasarPeriodos();
  void TraspasarCursos();
  void TraspasarMaterias();
  void TraspasarActividades();
  void TraspasarProfesores();
  void TraspasarAulas();
  void TraspasarGrupos();
  void TraspasarAsignaturas();
  void TraspasarTramos();

  // The course check, with CURSOST written and closed: the user gives every course offer
  // its level and course. True when the user forced the exit with data missing.
  std::function<bool()> ControlarCursos;
  bool SalidaForzada = false;

 private:
  const TDocumentoXML& documento_;
  std::string carpetaPrograma_;
  TListasExportacion& listas_;
};

class TResultadoSeneca {
 public:
  TResultadoSeneca(TDocumentoXML& documento, std::string archivoXML);

  // The check after the load: C:\TTEMP\PERIODOS.DBF exists.
  static bool ExistenPeriodos();
  static const char* MensajeSinPeriodos();

  // Builds the result document and saves it beside the export file (errors as
  // TResultadoServicio).
  void Ejecutar();
  std::string Fecha;  // the result's `fecha`; empty: now

 private:
  TDocumentoXML& documento_;
  std::string archivoXML_;
};
