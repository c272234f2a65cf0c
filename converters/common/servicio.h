// The steps that the YEDRA and SÉNECA converters share: both read the SERVICIO dialect and
// write the same subjects, activities and subject lines, and both build their result from
// the solution the same way. Each converter passes what it does differently.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "converters/common/codigos.h"
#include "converters/common/dialecto.h"
#include "converters/common/tabla_abierta.h"
#include "shared/tablas_intercambio.h"

// How a system's values are trimmed: YEDRA removes blanks and control characters at both
// ends, SÉNECA blanks only.
enum class TRecorte { Yedra, Blancos };
std::string Recortar(std::string_view texto, TRecorte recorte);

// A record's values, trimmed, with empty texts for missing positions.
class TValores {
 public:
  TValores(pugi::xml_node registro, TRecorte recorte)
      : valores_(ValoresRegistro(registro)), recorte_(recorte) {}
  std::size_t Cuenta() const { return valores_.size(); }
  std::string operator[](std::size_t k) const { return Recortar(ValorEn(valores_, k), recorte_); }
  std::string SinRecortar(std::size_t k) const { return ValorEn(valores_, k); }

 private:
  std::vector<std::string> valores_;
  TRecorte recorte_;
};

// The code lists of one export run.
struct TListasExportacion {
  TListaCodigos CodigosUsados, CodigosLargos, NombresVistos, ParesCodigoNombre;
  void Vaciar();
};

// One subject of "MATERIAS" as the converter read it.
struct TMateriaLeida {
  std::string codLargo;  // CODLARGO
  std::string deseado;   // the wanted code
  std::string nombre, materia, oferta;
};

// The subjects step: creates ASIGNOMT and ASIGNOMT2 and writes each subject once, with one
// ASIGNOMT2 row per course offer.
class TEscrituraMaterias {
 public:
  TEscrituraMaterias(TConvertidor convertidor, TListasExportacion& listas);
  void Escribir(const TMateriaLeida& materia);

 private:
  void AnadirOferta(const TMateriaLeida& materia, const std::string& codigo);
  TListasExportacion& listas_;
  bool creadas_;
  TTablaAbierta nomAsg_, nomAsg2_;
};

// The activities step: appends the activities of "ACTIVIDADES" to ASIGNOMT and empties the
// run lists.
void TraspasarActividadesServicio(const TDocumentoXML& documento, TRecorte recorte,
                                  TListasExportacion& listas);

// The activity every subject line carries (CTAREA) must be an activity of ASIGNOMT, or
// Tempox refuses the lines ("Actividad desconocida"). When the export did not list it, the
// lines step appends it as "Docencia" (the lines are class hours), with the system's code
// in CODTAREA (YEDRA, SÉNECA) or ABREV_GESTION (PINCEL-Ekade). A subject that already has
// the code is left as it is. Shared by the lines steps of the three converters.
void AnadirActividadDeLineas(TTablaAbierta& nomAsg, const std::string& tarea);

// The subject-lines step: one ASIGT row per subject of "MATERIAS" and group of its course
// offer. Without minutosFijos the weekly minutes are read at position 4.
void TraspasarAsignaturasServicio(const TDocumentoXML& documento, TConvertidor convertidor,
                                  TRecorte recorte, const char* minutosFijos, const char* tarea);

// What a converter's result differs in.
struct TVarianteResultado {
  TRecorte recorte;
  const char* autor;                     // of SERVICIO
  const char* campoInicio;               // the period's first and last day in PERIODOS
  const char* campoFin;
  bool minutosDeHora;                    // N_HORINI/N_HORFIN: minutes of hh:mm, else the text
  const char* actividadDefecto;          // X_ACTIVIDAD when the session has none
};

// The result direction: the timetable of every teacher of PROFT from SOLUC, saved beside
// the export file. ErrorConversion for a time text that is not numeric, ErrorDbase for
// table errors; no file is written then.
class TResultadoServicio {
 public:
  TResultadoServicio(TDocumentoXML& documento, std::string archivoXML, TVarianteResultado variante);

  // Runs after the head is built; false stops the run without writing the file.
  std::function<bool()> AntesDeHorarios;
  std::string Fecha;  // the result's `fecha`; empty: now

  // False when AntesDeHorarios stopped it.
  bool Ejecutar();

 private:
  TDocumentoXML& documento_;
  std::string archivoXML_;
  TVarianteResultado variante_;
};
