/*
 * Carries out the open, save and save-as commands on the current data set, which is named by the
 * globals ArchivoDatos and CarpetaDatos. Dialog requests are built from those globals, and the
 * path that comes back is put into them before LeerDatos or SalvarDatos runs, because both are
 * called without a path. After a successful load or save the folder is written to the ini file of
 * the start folder, so the next open dialog begins there.
 */
#include "timetable/data/comandos_datos.h"

#include <cerrno>
#include <cstdio>

#include "platform/ini.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/data/datos.h"
#include "timetable/data/escritura.h"

namespace {

std::string ArchivoIniInicio(std::string_view carpetaInicio) {
  return plataforma::UnirRuta(carpetaInicio, "Temporix.ini");
}

}  // namespace

int PreguntarSalvarModificado(int tambienSolucion) {
  // Nothing to lose counts as go on, without a question. A change to the solution alone leads to
  // the question when tambienSolucion is set.
  if (!DatosModificados && !(tambienSolucion && SolucionModificada)) return 1;
  char formato[kLongitudMensaje];
  TextoIdioma("SArchivActModif", "Archivo actual (%s) ha sido modificado. ¿Salvar?", formato);
  char texto[kLongitudMensaje * 2];
  std::snprintf(texto, sizeof texto, formato, NombreDatos.c_str());
  const int respuesta = plataforma::MostrarMensaje(texto, TituloAdvertencia, plataforma::Icono::Pregunta,
                                                   plataforma::Botones::SiNoCancelar);
  // The save's own result is passed on, so a failed or declined save stops the calling command
  // just as Cancel does.
  if (respuesta == plataforma::RespuestaSi) return SalvarDatos();
  return respuesta == plataforma::RespuestaNo ? 1 : 0;
}

std::string LeerCarpetaDatosIni(std::string_view carpetaInicio) {
  plataforma::ArchivoIni ini(ArchivoIniInicio(carpetaInicio));
  // The start folder is also the default, so a missing entry still gives the dialogs a folder.
  return ini.LeerCadena("Path", "Path", carpetaInicio);
}

bool EscribirCarpetaDatosIni(std::string_view carpetaInicio) {
  plataforma::ArchivoIni ini(ArchivoIniInicio(carpetaInicio));
  if (ini.EscribirCadena("Path", "Path", CarpetaDatos)) return true;
  // Only the folder the dialogs start in is lost: the user hears of it and goes on.
  const int causa = errno;
  AvisarEscrituraFallida(ini.Ruta(), causa, plataforma::ExisteArchivo(ini.Ruta()), plataforma::Icono::Aviso);
  return false;
}

std::string NombreCentro(std::string_view carpetaInicio) {
  const plataforma::ArchivoIni ini(ArchivoIniInicio(carpetaInicio));
  return ini.LeerCadena("Centro", "Nombre", "");
}

plataforma::PeticionArchivo PeticionAbrirDatos(std::string_view carpetaInicio) {
  // The request has a side effect: the global CarpetaDatos is replaced by the folder in the ini
  // file.
  CarpetaDatos = LeerCarpetaDatosIni(carpetaInicio);
  char filtro[kLongitudMensaje];
  TextoIdioma("SArchiDatos", "Archivos de datos de Tempox", filtro);
  plataforma::PeticionArchivo peticion;
  peticion.carpetaInicial = CarpetaDatos;
  peticion.filtro = std::string(filtro) + "|*.dat";
  peticion.debeExistir = true;
  return peticion;
}

plataforma::PeticionArchivo PeticionGuardarDatosComo() {
  char formato[kLongitudMensaje];
  TextoIdioma("SArchiDatos", "Archivos de datos de Tempox ", formato);
  char filtro[kLongitudMensaje * 2];
  // The translated text goes in as an argument and not as the format, so a percent sign in it is
  // harmless. With the data set CURSO the filter ends in "(CURSO.dat)|*.dat".
  std::snprintf(filtro, sizeof filtro, "%s (%s.dat)|*.dat", formato, NombreDatos.c_str());
  plataforma::PeticionArchivo peticion;
  peticion.carpetaInicial = CarpetaDatos;
  peticion.nombreInicial = ArchivoDatos;
  peticion.extensionDefecto = "dat";
  peticion.filtro = filtro;
  peticion.preguntarSobrescribir = true;
  return peticion;
}

int AbrirDatosElegidos(const std::string& ruta, std::string_view carpetaInicio) {
  // The path keeps the spelling the user chose (it is what save-as proposes); only its
  // extension is compared in capitals. A refused name must not become the current file: a
  // later save would write over it.
  const std::string& elegido = ruta;
  if (!plataforma::IgualesSinCaso(plataforma::DividirRuta(elegido).extension, ".DAT")) {
    char texto[kLongitudMensaje];
    TextoIdioma("SExtension", "La extensión debe ser ", texto);
    plataforma::MostrarMensaje(std::string(texto) + " 'DAT'", TituloAtencion, plataforma::Icono::Error);
    return 0;
  }
  ArchivoDatos = elegido;
  CarpetaDatos = CarpetaDe(ArchivoDatos);
  if (!LeerDatos()) return 0;
  // The result is not used: the data is loaded by now, and a failed write has already been told to
  // the user.
  EscribirCarpetaDatosIni(carpetaInicio);
  return 1;
}

bool DebeGuardarComo() { return plataforma::IgualesSinCaso(NombreDatos, "ANONIMO"); }

int GuardarDatosComo(const std::string& ruta, std::string_view carpetaInicio) {
  // The old comments path is taken before ArchivoDatos changes; afterwards the same call would
  // give the new name.
  const std::string comentariosAntes = ArchivoDatosConExtension(".JOM");
  const std::string archivoAntes = ArchivoDatos, carpetaAntes = CarpetaDatos;
  const plataforma::PartesRuta partes = plataforma::DividirRuta(ruta);
  ArchivoDatos = partes.unidad + partes.carpeta + partes.nombre + ".DAT";
  // The split parts of the name, NombreDatos among them, must follow each change of ArchivoDatos,
  // here and again when the old name is put back.
  DividirArchivoDatos();
  CarpetaDatos = CarpetaDe(ArchivoDatos);
  if (!SalvarDatos()) {
    // The data set keeps the name of the file that holds it, so that saving goes on working.
    ArchivoDatos = archivoAntes;
    DividirArchivoDatos();
    CarpetaDatos = carpetaAntes;
    return 0;
  }
  EscribirCarpetaDatosIni(carpetaInicio);
  if (plataforma::ExisteArchivo(comentariosAntes)) {
    plataforma::RenombrarArchivo(comentariosAntes, ArchivoDatosConExtension(".JOM"));
    if (plataforma::ExisteArchivo(comentariosAntes)) plataforma::BorrarArchivo(comentariosAntes);
  }
  return 1;
}
