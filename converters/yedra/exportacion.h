// The YEDRA converter's engine: the export direction (the XML export into the interchange
// tables, with the school-day template and time slots) and the result direction (the
// solution back into a result XML). The windows supply the two modal choices through hooks.
#pragma once

#include <functional>
#include <string>

#include "converters/common/codigos.h"
#include "converters/common/dialecto.h"
#include "converters/common/horas.h"
#include "converters/common/servicio.h"
#include "shared/tablas_intercambio.h"

// The reference table of YEDRA course offers, in the program's folder.
inline constexpr const char* TablaNivelCan = "NIVELCAN";
TTablaIntercambio EsquemaNivelCan();

class TExportacionYedra {
 public:
  TExportacionYedra(const TDocumentoXML& documento, std::string carpetaPrograma,
                    TListasExportacion& listas);

  // The seven steps in order.
  void Ejecutar();

  void TraspasarMaterias();
  void TraspasarActividades();
  void TraspasarProfesores();
  void TraspasarAulas();
  void TraspasarGrupos();
  void TraspasarAsignaturas();
  void TraspasarTramos();

  // The template choice when the export has several templates: returns the chosen key.
  std::function<std::string()> ElegirPlantilla;
  // Notices shown during the run (an information box of the program by default).
  std::function<void(const std::string&)> Avisar;
  std::string PlantillaElegida;

 private:
  const TDocumentoXML& documento_;
  std::string carpetaPrograma_;
  TListasExportacion& listas_;
};

// The result direction.
enum class TFinResultado { Terminado, ProfesoresIncompletos };

class TResultadoYedra {
 public:
  TResultadoYedra(TDocumentoXML& documento, std::string archivoXML);

  // The result direction's check after the load: C:\TTEMP\PERIODOS.DBF exists.
  static bool ExistenPeriodos();
  static const char* MensajeSinPeriodos();

  // Builds the result document and saves it beside the export file. ErrorConversion for a
  // time text that is not numeric, ErrorDbase for table errors; no file is written then.
  TFinResultado Ejecutar();

  // The teacher check: shows the form where missing employee data are completed and
  // returns its DatosCompletos.
  std::function<int()> ControlarProfesores;
  std::function<void(const std::string&)> Avisar;
  int ProfesoresCompletos = 0;
  std::string Fecha;  // the result's `fecha`; empty: now

 private:
  TDocumentoXML& documento_;
  std::string archivoXML_;
};

// True when some row of C:\TTEMP\PROFT.DBF lacks X_EMPLEADO or F_TOMAPOS.
bool HayProfesorIncompleto();
