// The SÉNECA converter's engine: the export direction (the XML export into the interchange
// tables) and the result direction (the solution back into a result XML). The course check
// is a window; the engine reaches it through a hook.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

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

// Each unit's course offers (X_UNIDAD -> X_OFERTAMATRIG), in the order UNIDADES lists them:
// a mixed unit has several.
std::map<std::string, std::vector<std::string>> OfertasDeUnidades(const TDocumentoXML& documento);

class TExportacionSeneca {
 public:
  TExportacionSeneca(const TDocumentoXML& documento, std::string carpetaPrograma,
                     TListasExportacion& listas);

  // The nine steps in order, once the file was found to hold what they need (else
  // TFaltaEnArchivo or ErrorConversion, before any table is written).
  void Ejecutar();
  void Comprobar() const;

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
  // Tells the user what the run could not place (subjects of an unlisted course offer).
  std::function<void(const std::string&)> Avisar;
  // With several school-day plans (that do not overlap) and units the file ties to none: the
  // user picks the plan those units follow (its key among the plans' keys and names), or
  // none (empty), which leaves every hour open for them.
  struct TJornada {
    std::string clave, nombre;
  };
  std::function<std::string(const std::vector<TJornada>& jornadas, const std::vector<std::string>& unidades)>
      ElegirJornada;

 private:
  struct TPeriodo {
    std::string anno, inicio, fin;
  };
  struct TTramo {
    std::string clave, etiqueta;
    int inicio, fin;  // minutes after midnight
    std::string plan;  // X_PLAJORESCCEN, the school-day plan
  };
  std::vector<TPeriodo> FilasPeriodos() const;
  // The teaching slots (not the break), by their start; TFaltaEnArchivo when two overlap.
  std::vector<TTramo> LeerTramos() const;
  // The school-day plans of the teaching slots (X_PLAJORESCCEN; empty text for none).
  std::set<std::string> Jornadas() const;
  // A plan's name in JORNADAS_ESCOLARES (empty when it names none), and its key with it.
  std::string NombreJornada(const std::string& plan) const;
  std::string Jornada(const std::string& plan) const;

  const TDocumentoXML& documento_;
  std::string carpetaPrograma_;
  TListasExportacion& listas_;
  std::set<std::string> ofertas_;  // of CURSOS_DEL_CENTRO
  // group code -> its course offers, as UNIDADES lists them
  std::map<std::string, std::vector<std::string>> ofertasDeGrupo_;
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
