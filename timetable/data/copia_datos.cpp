// The data set kept in memory while a command replaces it, and the fingerprint of what the
// data file holds, by which only real changes count as unsaved work.
#include <cstdio>
#include <functional>
#include <string_view>

#include "timetable/model/modelo.h"
#include "timetable/model/profindet.h"
#include "timetable/data/datos.h"

// Serialises the whole data set in the data file's format, both to tell real changes from merely
// raised flags and to put back data that an abandoned command replaced. Size and hash of those
// bytes are compared with the ones noted earlier. A copy carries that fingerprint too, so the
// comparison still holds after ReponerDatos.
THuellaDatos HuellaGuardada;

THuellaDatos HuellaActual() {
  const std::string contenido = ContenidoArchivoDatos();
  // std::hash promises equal results only within one run, so this value must not be kept on disk.
  return {true, contenido.size(), std::hash<std::string_view>{}(contenido)};
}

void AnotarDatosGuardados() { HuellaGuardada = HayDatos ? HuellaActual() : THuellaDatos{}; }

void AnotarReconstruccion() {
  if (!HayDatos || !HuellaGuardada.Hay) return;
  const THuellaDatos actual = HuellaActual();
  // The main fingerprint stays, so data matching either one count as saved.
  HuellaGuardada.HayReconstruida = true;
  HuellaGuardada.TamanoReconstruida = actual.Tamano;
  HuellaGuardada.ValorReconstruida = actual.Valor;
}

void OlvidarDatosGuardados() { HuellaGuardada = {}; }

int CambiosSinGuardar(int comparar) {
  if (!DatosModificados && !SolucionModificada && !comparar) return 0;
  if (!HayDatos || !HuellaGuardada.Hay) return DatosModificados || SolucionModificada;
  const THuellaDatos actual = HuellaActual();
  const THuellaDatos& g = HuellaGuardada;
  if ((actual.Tamano == g.Tamano && actual.Valor == g.Valor) ||
      (g.HayReconstruida && actual.Tamano == g.TamanoReconstruida && actual.Valor == g.ValorReconstruida)) {
    DatosModificados = SolucionModificada = 0;
    return 0;
  }
  // With comparar an edit may have set no flag yet; one is raised here unless SolucionModificada
  // already marks it.
  if (!SolucionModificada) DatosModificados = 1;
  return 1;
}

TCopiaDatos CopiarDatos() {
  TCopiaDatos copia;
  if (HayDatos) copia.Contenido = ContenidoArchivoDatos();
  copia.Archivo = ArchivoDatos;
  copia.Carpeta = CarpetaDatos;
  copia.Firma = FirmaDatos;
  copia.Datos = HayDatos;
  copia.Solucion = HaySolucion;
  copia.Modificados = DatosModificados;
  copia.SolucionCambiada = SolucionModificada;
  copia.Huella = HuellaGuardada;
  return copia;
}

void ReponerDatos(const TCopiaDatos& copia) {
  HayErrores = 0;
  VaciarModelo();
  VaciarSolucion(1);
  ArchivoDatos = copia.Archivo;
  if (!copia.Contenido.empty())
    LeerContenidoDatos(std::vector<char>(copia.Contenido.begin(), copia.Contenido.end()), false);
  ArchivoDatos = copia.Archivo;
  DividirArchivoDatos();
  CarpetaDatos = copia.Carpeta;
  std::snprintf(FirmaDatos, sizeof FirmaDatos, "%s", copia.Firma.c_str());
  // Index 8 is the version character, the N in TEMPOX-VN.00E.
  VersionDatos = FirmaDatos[8];
  // State and flags are restored after the reader has run, so the copy's values have the last
  // word.
  HayDatos = copia.Datos;
  HaySolucion = copia.Solucion;
  DatosModificados = copia.Modificados;
  SolucionModificada = copia.SolucionCambiada;
  HuellaGuardada = copia.Huella;
  SesionesAlDia = 0;
  ClavesPendientes = 1;
}
