/*
 * Keeps numbered copies of the data set beside the data file and lists, saves, restores and
 * deletes them. The file names are the only register: each operation on the whole set lists the
 * folder again and lets NumeroEstado decide which entries count. Saving and restoring go through
 * the ordinary data-file routines, with the globals that name the current file put back after a
 * restore.
 */
#include "timetable/data/estados.h"

#include <cctype>
#include <cstdio>

#include "platform/dialogos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"
#include "timetable/data/datos.h"

namespace {

std::string CarpetaEstados() {
  const std::string carpeta = UnidadDatos + CarpetaArchivoDatos;
  return carpeta.empty() ? plataforma::CarpetaActual() : carpeta;
}

}  // namespace

// Stops taking digits once the value reaches 100000000, so the result is at most 999999999 and
// fits an int. A null text gives 0.
int CadenaAEntero(const char* texto) {
  long valor = 0;
  for (; texto && std::isdigit(static_cast<unsigned char>(*texto)) && valor < 100000000; ++texto)
    valor = valor * 10 + (*texto - '0');
  return static_cast<int>(valor);
}

int NumeroEstado(const std::string& nombreArchivo) {
  const plataforma::PartesRuta partes = plataforma::DividirRuta(nombreArchivo);
  const std::string& e = partes.extension;
  if (!plataforma::IgualesSinCaso(partes.nombre, NombreDatos) || e.size() != 4 ||
      (e[1] != 'J' && e[1] != 'j') || !std::isdigit(static_cast<unsigned char>(e[2])) ||
      !std::isdigit(static_cast<unsigned char>(e[3])))
    return 0;
  // The extension includes its dot, so the digits start at position 2: ".J07" gives 7, while
  // ".J00" gives 0 and is not a state.
  const int n = CadenaAEntero(e.c_str() + 2);
  return n >= 1 && n <= kMaxEstados ? n : 0;
}

std::vector<TEstadoGuardado> ListarEstados(bool* listado) {
  std::vector<TEstadoGuardado> estados;
  const std::string carpeta = CarpetaEstados();
  const bool hay = plataforma::ExisteCarpeta(carpeta);
  if (listado) *listado = hay;
  if (!hay) return estados;
  for (const plataforma::EntradaCarpeta& entrada : plataforma::ListarCarpeta(carpeta, "*")) {
    const int n = NumeroEstado(entrada.nombre);
    if (n) estados.push_back({n, entrada.modificado});
  }
  return estados;
}

std::string LineaEstado(const TEstadoGuardado& estado) {
  // Stays empty if the time cannot be converted, leaving a line with the number alone.
  char fecha[64] = "";
  std::tm local{};
  if (localtime_r(&estado.Fecha, &local)) std::strftime(fecha, sizeof fecha, "%Y-%m-%d  %H:%M:%S", &local);
  char linea[96];
  std::snprintf(linea, sizeof linea, "%02d   %s", estado.Numero, fecha);
  return linea;
}

std::string RutaEstado(int numero) {
  char extension[8];
  std::snprintf(extension, sizeof extension, ".J%02d", numero);
  return UnidadDatos + CarpetaArchivoDatos + NombreDatos + extension;
}

int SalvarEstadoActual() {
  bool listado = false;
  const std::vector<TEstadoGuardado> estados = ListarEstados(&listado);
  if (!listado) return 0;
  // Indexed by state number, so entry 0 is unused. The lowest gap is taken: with 1, 2 and 4
  // present, the new state is 3.
  bool usado[kMaxEstados + 1] = {};
  for (const TEstadoGuardado& e : estados) usado[e.Numero] = true;
  int libre = 1;
  while (libre <= kMaxEstados && usado[libre]) ++libre;
  if (libre > kMaxEstados) {
    char texto[kLongitudMensaje];
    TextoIdioma("SLimiteEstados",
                "Se ha alcanzado el limite de estados \\nDeben ser borrados algunos de los existentes",
                texto);
    plataforma::MostrarMensaje(texto, TituloAtencion, plataforma::Icono::Aviso);
    return 0;
  }
  return SalvarDatos(RutaEstado(libre).c_str());
}

int RecuperarEstado(int numero) {
  const std::string ruta = RutaEstado(numero);
  if (!plataforma::ExisteArchivo(ruta)) return 0;
  // The state is the data file's content as it was: the data file stays the current file,
  // so that saving writes there, and the recovered data count as unsaved until then.
  const std::string archivo = ArchivoDatos, carpeta = CarpetaDatos;
  const int leido = LeerDatos(ruta.c_str());
  // The names are put back whether or not the read succeeded. CarpetaDatos comes last, so its
  // saved value stands whatever splitting the file name did to it.
  ArchivoDatos = archivo;
  DividirArchivoDatos();
  CarpetaDatos = carpeta;
  if (leido) DatosModificados = SolucionModificada = 1;
  return leido;
}

void BorrarEstados(int numero) {
  if (numero >= 1 && numero <= kMaxEstados) {
    const std::string ruta = RutaEstado(numero);
    if (plataforma::ExisteArchivo(ruta)) plataforma::BorrarArchivo(ruta);
    return;
  }
  if (numero != -1) return;
  const std::string carpeta = CarpetaEstados();
  // Lists again after each pass that deleted something. A file that cannot be deleted does not
  // count, so the loop ends once a pass removes nothing.
  for (bool borrado = true; borrado;) {
    borrado = false;
    for (const plataforma::EntradaCarpeta& entrada : plataforma::ListarCarpeta(carpeta, "*"))
      if (NumeroEstado(entrada.nombre) &&
          plataforma::BorrarArchivo(plataforma::UnirRuta(carpeta, entrada.nombre)))
        borrado = true;
  }
}
