// The steps that the YEDRA and SÉNECA converters share: both read the SERVICIO dialect and
// write the same subjects, activities and subject lines, and both build their result from
// the solution the same way. Each converter passes what it does differently.
#pragma once

#include <functional>
#include <stdexcept>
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

// A value of a data group's records: the `nombre_dato` that names it and its position in a
// file whose values carry no known name. A value the step cannot do without is necesario.
struct TCampo {
  const char* nombre;
  std::size_t posicion;
  bool necesario = true;
};

// A data group as a step reads it. A record whose values carry any of these names is read by
// name, so a value added or missing elsewhere in it shifts nothing; one without is read by
// position.
struct TSeccion {
  const char* seq;
  std::vector<TCampo> campos;
};

// Thrown when a file lacks a data group or a value that a step needs.
class TFaltaEnArchivo : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// TFaltaEnArchivo naming the first of the data groups that the document lacks.
void ComprobarSecciones(const TDocumentoXML& documento, const std::vector<const TSeccion*>& secciones);
// The top-level data group named seq; empty when there is none.
pugi::xml_node Grupo(const TDocumentoXML& documento, std::string_view seq);

// A record's values, trimmed, with empty texts for missing positions. Read through a
// section, a record whose values carry names (or whose data group's first record does) is
// read by name, compared without regard to case, and its values stand at their section's
// positions whatever their order; it is TFaltaEnArchivo, naming the record and the value,
// when it lacks a necessary value or holds one name twice. A record that names nothing is
// read by position, and is TFaltaEnArchivo when it holds fewer than two values.
class TValores {
 public:
  TValores(pugi::xml_node registro, TRecorte recorte, const TSeccion* seccion = nullptr);
  std::size_t Cuenta() const { return cuenta_; }
  // The values the record names none of that the step can do without (read as empty).
  const std::vector<std::string>& Faltan() const { return faltan_; }
  std::string operator[](std::size_t k) const { return Recortar(ValorEn(valores_, k), recorte_); }
  std::string SinRecortar(std::size_t k) const { return ValorEn(valores_, k); }

 private:
  std::vector<std::string> valores_;
  std::size_t cuenta_;
  TRecorte recorte_;
  std::vector<std::string> faltan_;
};

// Reads every record of the sections as TValores does (TFaltaEnArchivo for the first that
// cannot be read) and returns the notice of the values that records lack and were taken as
// empty, section by section; empty when none is missing.
std::string ComprobarRegistros(const TDocumentoXML& documento, const std::vector<const TSeccion*>& secciones,
                               TRecorte recorte);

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
                                  TListasExportacion& listas, const TSeccion* seccion = nullptr);

// The activity every subject line carries (CTAREA) must be an activity of ASIGNOMT, or
// Tempox refuses the lines ("Actividad desconocida"). When the export did not list it, the
// lines step appends it as "Docencia" (the lines are class hours), with the system's code
// in CODTAREA (YEDRA, SÉNECA) or ABREV_GESTION (PINCEL-Ekade). A subject that already has
// the code is left as it is. Shared by the lines steps of the three converters.
void AnadirActividadDeLineas(TTablaAbierta& nomAsg, const std::string& tarea);

// What a converter's subject-lines step differs in.
struct TVarianteLineas {
  const char* minutosFijos = nullptr;  // without them the weekly minutes are read at position 4
  const char* tarea = "";              // CTAREA of every line
  const TSeccion* materias = nullptr;  // read by name through it
  // Whether the group of the current GRUPOST row takes the subjects of a course offer; by
  // default when its CLAVECURSO is the offer. A group of several offers gets one line for a
  // subject that two of them list.
  std::function<bool(TTablaAbierta& grupo, const std::string& oferta)> grupoDeOferta;
};

// The subject-lines step: one ASIGT row per subject of "MATERIAS" and group of its course
// offer. Returns the subjects that got no line: their names and course offers.
struct TMateriaSinLinea {
  std::string nombre, oferta;
};
std::vector<TMateriaSinLinea> TraspasarAsignaturasServicio(const TDocumentoXML& documento, TConvertidor convertidor,
                                                      TRecorte recorte, const TVarianteLineas& variante);

// What a converter's result differs in.
struct TVarianteResultado {
  TRecorte recorte;
  const char* autor;                     // of SERVICIO
  const char* campoInicio;               // the period's first and last day in PERIODOS
  const char* campoFin;
  bool minutosDeHora;                    // N_HORINI/N_HORFIN: minutes of hh:mm, else the text
  const char* actividadDefecto;          // X_ACTIVIDAD when the session has none
  // The data group whose C_ANNO value is the academic year; without it (or without that
  // group in the file) the year is the text of the data block's first child.
  const char* grupoAnno = nullptr;
  // N_HORINI/N_HORFIN of a session whose slot is missing: empty, not the 0 of an empty time.
  bool horaVaciaSinTramo = false;
};

// The slot and times of DIASHORAST for a placed unit of SOLUC (its day, its HORA in whole hours
// and its SESIONES). `enMediasHoras`: the table is one Tempox exported with half hours
// (ExportadaEnMediasHoras), whose rows number the half hours while the slots' keys stay on
// the rows of the whole hours; the times are then those of the unit's half hours.
struct TTramoSesion {
  bool hallado = false;  // the table holds the unit's slot
  std::string dia, clave, desde, hasta;
};
TTramoSesion TramoDeSesion(TTablaAbierta& tramos, int dia, double hora, double sesiones, bool enMediasHoras);

// The result direction: the timetable of every teacher of PROFT from SOLUC, saved beside
// the export file. ErrorConversion for a time text that is not numeric, ErrorDbase for
// table errors; no file is written then.
class TResultadoServicio {
 public:
  TResultadoServicio(TDocumentoXML& documento, std::string archivoXML, TVarianteResultado variante);

  // Runs after the head is built; false stops the run without writing the file.
  std::function<bool()> AntesDeHorarios;
  // The course offers and subject keys a session of a unit (its key) and subject (Tempox's
  // code) goes back under, one activity each; none: the subject line's own.
  struct TClaveMateria {
    std::string oferta, materia;
  };
  std::function<std::vector<TClaveMateria>(const std::string& unidad, const std::string& asignatura)> ClavesDeSesion;
  std::string Fecha;  // the result's `fecha`; empty: now

  // False when AntesDeHorarios stopped it.
  bool Ejecutar();

 private:
  TDocumentoXML& documento_;
  std::string archivoXML_;
  TVarianteResultado variante_;
};
