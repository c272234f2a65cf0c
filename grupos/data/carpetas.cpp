/*
 * Finds, checks, copies and switches the folders that hold the program's tables. Choosing a folder
 * points the database alias at it, counts the fields of cursos to tell its format, and converts or
 * completes the tables before the folder is accepted. Saving under another name takes two steps:
 * PedirCarpetaCopia only asks and validates, and CopiarDatosA then does the copy with the path it
 * returned. The alias, CarpetaActual and RutaDatos describe the same folder, so a successful
 * switch sets all three.
 */
#include "grupos/data/carpetas.h"

#include <unistd.h>

#include <filesystem>

#include "grupos/data/convertir.h"
#include "grupos/data/estado.h"
#include "grupos/data/importar.h"
#include "grupos/data/tablas.h"
#include "platform/dialogos.h"
#include "platform/estado.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "shared/archivos.h"

namespace fs = std::filesystem;

std::vector<std::string> ListarCarpetasDatos(const std::string& carpetaPrograma) {
  std::vector<std::string> nombres;
  for (const plataforma::EntradaCarpeta& e : plataforma::ListarCarpeta(carpetaPrograma, "*", false)) {
    if (!e.carpeta || e.nombre.empty() || e.nombre[0] == '.') continue;
    const fs::path ruta = plataforma::RutaLocal(plataforma::UnirRuta(carpetaPrograma, e.nombre));
    std::error_code ec;
    // The link test comes first because access follows links and would judge the target. With ec,
    // a failed test counts as "not a link" instead of throwing, and access then decides.
    if (fs::is_symlink(ruta, ec) || ::access(ruta.c_str(), W_OK) != 0) continue;
    // The programs' compiled help, which the build puts beside Grupos, holds no data.
    if (plataforma::IgualesSinCaso(e.nombre, "ayuda") && fs::is_regular_file(ruta / "tempox.qch", ec)) continue;
    nombres.push_back(e.nombre);
  }
  return nombres;
}

bool NombreCarpetaValido(const std::string& nombre) {
  if (nombre.empty() || nombre.find(':') != std::string::npos) return false;
  if (nombre[0] == '\\' || nombre[0] == '/') return false;
  std::size_t inicio = 0;
  bool algunaParte = false;
  // Both separators split the name, and empty parts are passed over. For "a\b" the parts are "a"
  // (0 to 1) and "b" (2 to 3); then inicio is 4, past the size of 3, and the loop ends. "a\..\b"
  // is refused at its second part.
  while (inicio <= nombre.size()) {
    std::size_t fin = nombre.find_first_of("\\/", inicio);
    if (fin == std::string::npos) fin = nombre.size();
    const std::string parte = nombre.substr(inicio, fin - inicio);
    if (parte == "." || parte == "..") return false;
    if (!parte.empty()) algunaParte = true;
    inicio = fin + 1;
  }
  return algunaParte;
}

bool CrearCarpetas(const std::string& carpeta) {
  std::error_code ec;
  // The error code is not consulted: what counts is whether the folder exists afterwards, so one
  // that was already there is a success.
  fs::create_directories(plataforma::RutaLocal(carpeta), ec);
  return plataforma::ExisteCarpeta(carpeta);
}

bool CopiarCarpetaDatos(const std::string& origen, const std::string& destino) {
  bool bien = true;
  for (const plataforma::EntradaCarpeta& e : plataforma::ListarCarpeta(origen, "*", true)) {
    if (e.nombre.empty() || e.nombre[0] == '.') continue;
    const std::string ext = plataforma::DividirRuta(e.nombre).extension;
    if (!plataforma::IgualesSinCaso(ext, ".dbf") && !plataforma::IgualesSinCaso(ext, ".mdx") &&
        !plataforma::IgualesSinCaso(ext, ".dbt"))
      continue;
    // The destination is the first argument. A failed copy does not stop the loop, so the
    // remaining files are still tried and those already copied stay.
    if (!CopiarArchivo(plataforma::UnirRuta(destino, e.nombre), plataforma::UnirRuta(origen, e.nombre)))
      bien = false;
  }
  return bien;
}

// The folder is used only to look for files; the table itself is read through AliasGrupos, so the
// alias must already point at the same folder.
int CamposDeCursos(const std::string& carpeta) {
  if (!ExisteEnCarpeta(carpeta, "cursos", "dbf")) return -1;
  try {
    return static_cast<int>(plataforma::LeerCampos(AliasGrupos, "cursos").size());
  } catch (const plataforma::ErrorDbase&) {
    // With the index file present the error has another cause, and the caller gets it.
    if (ExisteEnCarpeta(carpeta, "cursos", "mdx")) throw;
  }
  // Its index went missing: both formats have the fields of these tags, so it is built again.
  TTablaGrupos cursos("cursos", "", false);
  cursos.IndexDefs = LayoutTabla("cursos").indices;
  cursos.Open();
  return cursos.FieldCount();
}

bool SeleccionarCarpetaDatos(TEstadoGrupos& estado, const std::string& nombre) {
  const std::string carpeta = estado.CarpetaPrograma + nombre;
  AbrirAliasGrupos(carpeta);
  estado.CarpetaActual = carpeta + "\\";
  bool bien = false;
  // 38 fields mean the current format and 6 the older one. Any other count, and the -1 for a
  // missing cursos.dbf, ends in the unknown format message.
  switch (CamposDeCursos(estado.CarpetaActual)) {
    case 38:
      CrearTablasCarpeta(estado.CarpetaActual);
      bien = true;
      break;
    case 6:
      if (PreguntaAtencion("Datos versión Q2 ¿Transformar?")) {
        ConvertirVersionAnterior(estado.CarpetaActual);
        RecalcularCapacidades();
        bien = true;
      }
      break;
    default:
      AvisoAtencion("Formato de datos desconocido");
  }
  if (!bien) {
    // An empty CarpetaActual is how PedirCarpetaCopia knows that no data folder is selected.
    estado.CarpetaActual.clear();
    return false;
  }
  estado.RutaDatos = RutaDatosDe(estado.CarpetaActual);
  return true;
}

std::string PedirCarpetaCopia(const TEstadoGrupos& estado) {
  if (estado.CarpetaActual.empty()) {
    AvisoAtencion("Antes de continuar debe importar o seleccionar una carpeta de datos");
    return {};
  }
  std::string nombre = "Nuevos datos";
  if (!plataforma::Dialogos().PedirTexto("Alojar los datos en carpeta ...", "Nombre de la carpeta:", nombre))
    return {};
  if (nombre.empty()) {
    AvisoAtencion("Debe escribir un nombre para la carpeta.");
    return {};
  }
  if (!NombreCarpetaValido(nombre)) {
    AvisoAtencion("Nombre de carpeta no válido.");
    return {};
  }
  // The closing backslash gives the path the same form as CarpetaActual, which the comparison on
  // the next line relies on.
  const std::string nueva = estado.CarpetaPrograma + nombre + "\\";
  if (nueva == estado.CarpetaActual) return {};
  if (plataforma::ExisteCarpeta(nueva) && !PreguntaAtencion("Esta carpeta ya existe ¿Continuar?")) return {};
  return nueva;
}

bool CopiarDatosA(TEstadoGrupos& estado, const std::string& nueva) {
  plataforma::Ocupado ocupado;
  if (!CrearCarpetas(nueva)) {
    AvisoAtencion("No se puede crear la carpeta " + plataforma::RutaMostrada(nueva));
    return false;
  }
  if (!CopiarCarpetaDatos(estado.CarpetaActual, nueva)) {
    AvisoAtencion("No se han podido copiar todos los datos en la carpeta " + plataforma::RutaMostrada(nueva));
    return false;
  }
  // The switch happens only after a complete copy; until here a failure leaves the previous folder
  // current.
  AbrirAliasGrupos(nueva);
  estado.CarpetaActual = nueva;
  estado.RutaDatos = RutaDatosDe(estado.CarpetaActual);
  return true;
}
