// The PINCEL-Ekade converter's engine: the export direction (the XML export, one element
// per entity under Centro with its values in attributes, into the interchange tables) and
// the result direction (the solution back into a Centro with its timetable).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "converters/common/codigos.h"
#include "converters/common/dialecto.h"
#include "shared/tablas_intercambio.h"

// The elements an absolute XPath selects, in document order.
std::vector<pugi::xml_node> SeleccionarElementos(const TDocumentoXML& documento, const char* xpath);
// An attribute's text, trimmed of blanks and control characters (empty when missing).
std::string Atributo(pugi::xml_node elemento, const char* nombre);

// The code lists of one export run, shared by subjects and activity types.
struct TListasEkade {
  TListaCodigos CodigosUsados, NombresVistos;
  void Vaciar();
};

// The weekly hours of a group's subject from the system's text ("02,50": two and a half).
// Hours that are not whole become a number of sessions of the first usual length they fill
// exactly, else the minutes divided by 60 rounded up. "00,00" counts as one hour.
double HorasDeMateria(const std::string& texto, const int duraciones[3]);

// A teacher or group of the export with the code the export direction gives it in Tempox
// and the name it writes (NOMBRE of PROFT, DESCRIP of GRUPOST). The result direction derives
// them again from the same file, so that every teacher and group goes back under the
// system's own whole code, whatever the tables kept of it.
struct TEntidadEkade {
  pugi::xml_node elemento;
  std::string sistema, codigo, nombre;
};
std::vector<TEntidadEkade> ProfesoresEkade(const TDocumentoXML& documento);
std::vector<TEntidadEkade> GruposEkade(const TDocumentoXML& documento);

class TExportacionEkade {
 public:
  TExportacionEkade(const TDocumentoXML& documento, TListasEkade& listas);

  // The seven steps in order, after Comprobar.
  void Ejecutar();
  // TFaltaEnArchivo naming the first code of a subject, activity type, teacher, room or group
  // that could not go back to PINCEL-Ekade as it is: longer than the interchange field that
  // keeps it, or holding a control character that XML does not admit.
  void Comprobar() const;

  void TraspasarMaterias();
  void TraspasarActividades();
  void TraspasarProfesores();
  void TraspasarAulas();
  void TraspasarGrupos();
  void TraspasarTramos();
  void TraspasarAsignaturas();

  // The usual session lengths in minutes (0: unknown), found by TraspasarTramos.
  int Duracion1 = 0, Duracion2 = 0, Duracion3 = 0;

 private:
  void TraspasarNombres(const char* xpath, bool tareas);

  const TDocumentoXML& documento_;
  TListasEkade& listas_;
  // The system's codes of teachers and groups and the codes written for them.
  std::map<std::string, std::string> profesores_, grupos_;
};

class TResultadoEkade {
 public:
  TResultadoEkade(TDocumentoXML& documento, std::string archivoXML);

  static bool ExisteSolucion();  // C:\TTEMP\SOLUC.DBF

  // Replaces Centro by one holding the timetable and saves the document beside the export
  // file (ErrorDbase for table errors; no file is written then).
  void Ejecutar();
  std::string Fecha;  // FechaExportacion; empty: now

 private:
  TDocumentoXML& documento_;
  std::string archivoXML_;
};
