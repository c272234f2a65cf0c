/*
 * Sets up a throwaway folder and the global state a generation reads, and takes the folder, data
 * module and dialog service down again. The dialog service goes in first, so that messages raised
 * by later steps are answered without a user. The current directory and TEMPOX_UNIDAD are set
 * before the data module and tables are created.
 */
#include "bench/generacion/entorno.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/dbase/dbase.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/generation/ajustes.h"
#include "timetable/generation/arbol_condiciones.h"
#include "timetable/generation/criterios.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/data/configuracion.h"
#include "timetable/tables/creartablas.h"
#include "timetable/tables/esquemas.h"
#include "timetable/tables/modulo.h"

namespace fs = std::filesystem;

// The swap hands over the texts and leaves the list empty for the next run.
std::vector<std::string> TDialogosBanco::Tomar() {
  std::vector<std::string> t;
  t.swap(Textos);
  return t;
}

// Line breaks become spaces so that each message stays on one line. The text is kept whether or
// not it is echoed.
int TDialogosBanco::Mensaje(const std::string& texto, const std::string& titulo, plataforma::Icono,
                            plataforma::Botones botones) {
  std::string linea = plataforma::Utf8DeCp1252(titulo) + ": " + plataforma::Utf8DeCp1252(texto);
  for (char& c : linea)
    if (c == '\n' || c == '\r') c = ' ';
  if (Mostrar) std::fprintf(stderr, "  [mensaje] %s\n", linea.c_str());
  Textos.push_back(linea);
  switch (botones) {
    case plataforma::Botones::SiNo:
    case plataforma::Botones::SiNoCancelar:
      return plataforma::RespuestaNo;
    default:
      return plataforma::RespuestaOK;
  }
}

TEntorno::TEntorno(bool mostrarMensajes) {
  Dialogos.Mostrar = mostrarMensajes;
  plataforma::EstablecerDialogos(&Dialogos);
  // The process id keeps simultaneous runs apart; remove_all clears what an earlier process with
  // the same id may have left.
  Raiz = fs::temp_directory_path() / ("bench_generacion-" + std::to_string(::getpid()));
  Inicio = Raiz / "inicio";
  fs::remove_all(Raiz);
  fs::create_directories(Inicio);
  fs::create_directories(Raiz / "unidad" / "TTEMP");
  ::setenv("TEMPOX_UNIDAD", (Raiz / "unidad").c_str(), 1);
  anterior_ = fs::current_path();
  fs::current_path(Inicio);
  // The model is global and the destructor does not free it, so a later TEntorno reuses it.
  if (!Asignaturas && ReservarModelo() != 1) throw std::runtime_error("no se pudo reservar el modelo");
  ValidacionActiva = 1;
  modulo_ = std::make_unique<TDataMod>();
  CrearTablas();
  const TEsquemaTabla inciden = EsquemaInciden();
  plataforma::CrearTabla(plataforma::RutaPrograma(Inicio), inciden.nombre, inciden.campos, inciden.indices);
  for (const char* nombre : {"nodos1.tvw", "nodos2.tvw"}) {
    std::string error;
    if (!EscribirArbolCondiciones(plataforma::RutaPrograma(Inicio / nombre), ArbolCondicionesInicial(), error))
      throw std::runtime_error("no se pudo escribir " + std::string(nombre) + ": " + plataforma::Utf8DeCp1252(error));
  }
  ConfGenInicial();
}

// The presets table is closed before its module goes, and the current directory is restored before
// the folder is deleted. The error_code overloads keep a file system failure from throwing out of
// a destructor.
TEntorno::~TEntorno() {
  if (DataMod) DataMod->TablaConfGen.Close();
  modulo_.reset();
  std::error_code ec;
  fs::current_path(anterior_, ec);
  fs::remove_all(Raiz, ec);
  plataforma::EstablecerDialogos(nullptr);
}

// Needs DataMod. The table is closed while its file is created anew.
void TEntorno::ConfGenInicial() {
  DataMod->TablaConfGen.Close();
  const TEsquemaTabla confgen = EsquemaConfGen();
  plataforma::CrearTabla(plataforma::RutaPrograma(Inicio), confgen.nombre, confgen.campos, confgen.indices);
  DataMod->TablaConfGen.Open();
}

// The weights are assigned after the defaults, so these values stand whatever the defaults set.
void TEntorno::AjustesNuevoUsuario() {
  AjustesGeneracionIniciales();
  PesoHuecos = 50;
  PesoProhib = 20;
  PesoPrefer = 10;
  PesoPonder = 5;
  PesoAlter = 50;
  ConfGenInicial();
}
