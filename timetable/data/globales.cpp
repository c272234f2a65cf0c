/*
 * Holds the data file's path and state as globals and derives folder and name parts from that path
 * through plataforma::DividirRuta; the parts are plain copies, so DividirArchivoDatos has to run
 * again after ArchivoDatos changes.
 */
#include "timetable/data/globales.h"

#include "platform/rutas.h"

std::string ArchivoDatos;
std::string UnidadDatos;
std::string CarpetaArchivoDatos;
std::string NombreDatos;
std::string ExtensionDatos;
std::string CarpetaDatos;

int HayDatos = 0;
int DatosModificados = 0;

TServiciosDatos ServiciosDatos;

void DividirArchivoDatos() {
  const plataforma::PartesRuta partes = plataforma::DividirRuta(ArchivoDatos);
  UnidadDatos = partes.unidad;
  CarpetaArchivoDatos = partes.carpeta;
  NombreDatos = partes.nombre;
  ExtensionDatos = partes.extension;
}

std::string CarpetaDe(const std::string& ruta) {
  const plataforma::PartesRuta partes = plataforma::DividirRuta(ruta);
  std::string carpeta = partes.unidad + partes.carpeta;
  // A lone separator is kept, so that the root folder "/" does not turn into an empty path.
  if (carpeta.size() > 1 && (carpeta.back() == '\\' || carpeta.back() == '/')) carpeta.pop_back();
  return carpeta;
}

std::string ArchivoDatosConExtension(const char* extension) {
  const plataforma::PartesRuta partes = plataforma::DividirRuta(ArchivoDatos);
  return partes.unidad + partes.carpeta + partes.nombre + extension;
}
