// The globals of the loaded data set that the shell keeps: the data file and its parts,
// the state flags, and the hooks through which the main window follows what the data-file
// code does.
#pragma once

#include "timetable/model/preparacion/errores.h"

#include <functional>
#include <string>
#include <vector>

// The current data file (a program path) and its parts as DividirRuta gives them.
extern std::string ArchivoDatos;
extern std::string UnidadDatos;
extern std::string CarpetaArchivoDatos;  // with its trailing separator
extern std::string NombreDatos;
extern std::string ExtensionDatos;       // with its dot
// The data folder: drive and folder of the last data file, without a trailing separator.
extern std::string CarpetaDatos;

extern int HayDatos;           // a data set is loaded
extern int DatosModificados;   // the data changed since the last write

// Splits ArchivoDatos into UnidadDatos, CarpetaArchivoDatos, NombreDatos, ExtensionDatos.
void DividirArchivoDatos();
// Drive and folder of a path without the trailing separator.
std::string CarpetaDe(const std::string& ruta);
// <drive><folder><name> of ArchivoDatos with another extension (with its dot).
std::string ArchivoDatosConExtension(const char* extension);

// What the main window does when the data-file code reaches one of its steps. Each hook
// may be empty (nothing is done), as it is in the tests and before the window exists.
struct TServiciosDatos {
  std::function<void()> HistoriaCambiada;     // rebuild the two history menus
  std::function<void()> ConfiguracionLeida;   // apply CBSincro, the reorganisation mark, the panel sizes
  // The reader's table passes: the teachers' departments and the free texts' lines, each
  // to be looked up in its table and appended when missing.
  std::function<void(const std::vector<std::string>&)> AnotarDepartamentos;
  std::function<void(const std::vector<std::string>&)> AnotarTextosCelda;
  // Before a data file is written: what a window still holds in its controls goes into
  // the model (the comments tab of the solution frames).
  std::function<void()> AntesDeSalvar;
};
extern TServiciosDatos ServiciosDatos;
