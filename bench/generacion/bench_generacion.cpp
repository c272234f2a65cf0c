// The generation benchmark: runs the generation actions a user can start on seeded schools
// that are solvable by construction, or on data files, and prints one line of figures per
// run. Every finished run is checked cell by cell; a broken solution prints a FAIL line.
//
//   bench_generacion                       the default set of runs (see --help)
//   bench_generacion --seed N [--potencia P] [--accion A] -- FILE.DAT ...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "bench/generacion/comprobacion.h"
#include "bench/generacion/entorno.h"
#include "bench/generacion/generador.h"
#include "timetable/generation/ajustes.h"
#include "timetable/generation/criterios.h"
#include "timetable/generation/informes.h"
#include "timetable/generation/motor.h"
#include "timetable/generation/pruebas_cadena.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/trabajo.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/datos.h"
#include "timetable/tables/modulo.h"

namespace fs = std::filesystem;

namespace {

// Turns the command line into a list of cases and runs each one through load, generation, check
// and report. The timetable lives in the model's global arrays, so the order matters: Cargar sets
// the data, Ejecutar generates on whatever is there, and a second action continues from the first
// one's result. A generated school is first proved solvable by placing its own timetable, then
// loaded afresh for the run. Failures are counted on the way and decide the exit status.
constexpr int kCapacidad = 0;  // the size of the school at the model's capacities

const char kAyuda[] =
    "Uso: bench_generacion [opciones] [-- ARCHIVO.DAT ...]\n"
    "\n"
    "Sin opciones: escuelas de 250, 1000 y 4000 sesiones con las semillas 1 a 5 a potencia 6;\n"
    "una semilla por tamano con los valores de la ventana (Generar todo, Poner no colocadas,\n"
    "Mover no condicionadas) y con cada preajuste del asistente; la escuela de capacidad a\n"
    "potencia 6 con una semilla.\n"
    "\n"
    "  --tamano T[,T...]     250 | 1000 | 4000 | capacidad | cualquier numero de sesiones\n"
    "  --semillas A-B        semillas de A a B (o una lista A,B,C)\n"
    "  --seed N, --semilla N una sola semilla\n"
    "  --accion A[,A...]     PonerTodas (Generar todo) | PonerNoColocadas | MoverNoCondic |\n"
    "                        RBPrueba | RBMedia1 | RBMedia2 | RBAlta\n"
    "  --potencia P          la potencia del deslizador (1..6); sin ella, la de la ventana\n"
    "  --limite S            segundos de reloj por ejecucion antes de pararla (120; 0 sin limite)\n"
    "  --cadenas N           para cada ejecucion como Parar tras dar N cadenas a la busqueda (un\n"
    "                        trabajo igual en cada ejecucion, sin depender del reloj)\n"
    "  --luego A[/P]         tras la accion, otra sobre el mismo horario (PonerTodas,\n"
    "                        PonerNoColocadas, MoverNoCondic; un preajuste pone las no colocadas\n"
    "                        con el), a la potencia P o a la de la ventana\n"
    "  --salida ARCHIVO.DAT  escribe el resultado de la ejecucion (una sola) en ese archivo\n"
    "  --guardar ARCHIVO.DAT escribe la (primera) escuela generada, sin solucion, y termina\n"
    "  --comprobar           solo construye y comprueba las escuelas, sin generar\n"
    "  --mensajes            muestra los mensajes que el programa pide mostrar\n"
    "  --traza               una linea por cadena que falla o tarda 0,05 s o mas (indice,\n"
    "                        segundos, rondas, colocada o no) y, si queda sin colocar, por que\n"
    "                        la rechaza cada casilla de la semana\n"
    "  -- ARCHIVO.DAT ...    ejecuta las acciones sobre esos archivos de datos\n"
    "\n"
    "Cada ejecucion da una linea: escuela, semilla, accion, sesiones colocadas / por colocar,\n"
    "cadenas sin colocar (las que tienen alguna sesion real), fallos, segundos de CPU de la\n"
    "busqueda, segundos de reloj, segundos de pausa pedidos, lo que hizo la busqueda (pruebas de\n"
    "cadena, microsegundos de CPU por prueba, casillas descartadas sin prueba por ocupadas,\n"
    "cadenas colocadas, pasos resueltos sin darlos, ronda de potencia mayor) y el estado (FIN,\n"
    "LIMITE, TOPE de cadenas, CERRADA, PARADA), con las sesiones colocadas en casillas\n"
    "prohibidas (x=) y una huella de la solucion (h=), igual en dos ejecuciones que colocan lo\n"
    "mismo.\n";

// Casos fills this by position, so a change in the order of the fields must be made there too.
// When archivo is set, tamano is not used and the seed serves only the search.
struct TCaso {
  std::string escuela;  // what the line shows
  int tamano = 250;     // sessions, or kCapacidad
  std::string archivo;  // a data file instead of a generated school
  unsigned semilla = 1;
  std::string accion = "PonerTodas";
  int potencia = 0;     // 0: the window's
};

// An empty list means that the option was not given, and Casos puts the default in its place.
// Repeating an option that fills a list adds to it.
struct TOpciones {
  std::vector<int> tamanos;
  std::vector<unsigned> semillas;
  std::vector<std::string> acciones;
  std::vector<std::string> archivos;
  int potencia = 0;
  double limite = 120;
  long cadenas = 0;  // 0: no cap
  std::string luego;  // the second action, or empty
  int potenciaLuego = 0;
  std::string salida;
  std::string guardar;
  bool comprobar = false;
  bool mensajes = false;
  bool traza = false;
};

// Empty parts are dropped: "250,,1000," gives 250 and 1000. After a final comma, desde equals the
// length, which substr accepts and answers with an empty part.
std::vector<std::string> Partir(const std::string& texto) {
  std::vector<std::string> partes;
  std::size_t desde = 0;
  while (desde <= texto.size()) {
    const std::size_t coma = texto.find(',', desde);
    const std::string parte = texto.substr(desde, coma == std::string::npos ? std::string::npos : coma - desde);
    if (!parte.empty()) partes.push_back(parte);
    if (coma == std::string::npos) break;
    desde = coma + 1;
  }
  return partes;
}

unsigned Numero(const std::string& texto, const char* que) {
  char* fin = nullptr;
  const unsigned long n = std::strtoul(texto.c_str(), &fin, 10);
  // The whole text must be used up, so "12x" is refused. The empty text needs its own test,
  // because strtoul stops at its terminator as it does after a good number.
  if (texto.empty() || *fin != '\0') throw std::invalid_argument(std::string(que) + " no es un numero: " + texto);
  return static_cast<unsigned>(n);
}

bool AccionValida(const std::string& a) {
  for (const char* v : {"PonerTodas", "PonerNoColocadas", "MoverNoCondic", "RBPrueba", "RBMedia1", "RBMedia2",
                        "RBAlta"})
    if (a == v) return true;
  return false;
}

// Asking for help does not end the reading: a wrong option after it still throws, and Principal
// then reports the error instead.
TOpciones LeerOpciones(int argc, char** argv, bool& ayuda) {
  TOpciones o;
  ayuda = false;
  // Takes the index by reference and moves it on, so the main loop does not read the value as an
  // option.
  auto valor = [&](int& i) -> std::string {
    if (i + 1 >= argc) throw std::invalid_argument(std::string("falta el valor de ") + argv[i]);
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      ayuda = true;
    } else if (a == "--") {
      // Everything after the two dashes is a file, even a name that begins with a dash. Paths
      // become absolute here, before the environment is built, so they refer to the folder the
      // program was started in.
      for (++i; i < argc; ++i) o.archivos.push_back(fs::absolute(argv[i]).string());
    } else if (a == "--tamano") {
      // The word for the full school becomes kCapacidad, which is 0, so a size of 0 means the
      // same.
      for (const std::string& t : Partir(valor(i)))
        o.tamanos.push_back(t == "capacidad" ? kCapacidad : static_cast<int>(Numero(t, "--tamano")));
    } else if (a == "--semillas") {
      const std::string v = valor(i);
      // A dash makes a range with both ends included: 3-5 gives 3, 4 and 5. A range whose start is
      // above its end adds no seed.
      const std::size_t guion = v.find('-');
      if (guion != std::string::npos) {
        const unsigned desde = Numero(v.substr(0, guion), "--semillas"), hasta = Numero(v.substr(guion + 1), "--semillas");
        for (unsigned s = desde; s <= hasta; ++s) o.semillas.push_back(s);
      } else {
        for (const std::string& s : Partir(v)) o.semillas.push_back(Numero(s, "--semillas"));
      }
    } else if (a == "--seed" || a == "--semilla") {
      o.semillas.push_back(Numero(valor(i), "--seed"));
    } else if (a == "--accion") {
      for (const std::string& s : Partir(valor(i))) {
        if (!AccionValida(s)) throw std::invalid_argument("accion desconocida: " + s);
        o.acciones.push_back(s);
      }
    } else if (a == "--potencia") {
      o.potencia = static_cast<int>(Numero(valor(i), "--potencia"));
      if (o.potencia < 1 || o.potencia > 6) throw std::invalid_argument("--potencia va de 1 a 6");
    } else if (a == "--limite") {
      // Whole seconds only, since Numero refuses a decimal mark.
      o.limite = Numero(valor(i), "--limite");
    } else if (a == "--cadenas") {
      o.cadenas = Numero(valor(i), "--cadenas");
    } else if (a == "--luego") {
      const std::string v = valor(i);
      const std::size_t barra = v.find('/');
      // Without a slash, barra is npos and the whole text is the action. "RBAlta/3" gives RBAlta
      // with power 3.
      o.luego = v.substr(0, barra);
      if (!AccionValida(o.luego) || o.luego == "RBPrueba")
        throw std::invalid_argument("--luego: accion desconocida: " + o.luego);
      if (barra != std::string::npos) {
        o.potenciaLuego = static_cast<int>(Numero(v.substr(barra + 1), "--luego"));
        if (o.potenciaLuego < 1 || o.potenciaLuego > 6) throw std::invalid_argument("--luego: la potencia va de 1 a 6");
      }
    } else if (a == "--salida") {
      o.salida = fs::absolute(valor(i)).string();
    } else if (a == "--guardar") {
      o.guardar = fs::absolute(valor(i)).string();
    } else if (a == "--comprobar") {
      o.comprobar = true;
    } else if (a == "--mensajes") {
      o.mensajes = true;
    } else if (a == "--traza") {
      o.traza = true;
    } else {
      throw std::invalid_argument("opcion desconocida: " + a);
    }
  }
  return o;
}

std::string NombreTamano(int t) { return t == kCapacidad ? "capacidad" : std::to_string(t); }

// The runs asked for, or the default set.
std::vector<TCaso> Casos(const TOpciones& o) {
  std::vector<TCaso> casos;
  // Only sizes, seeds, actions, files and power leave the default set; a limit, a chain cap or a
  // trace still applies to all of it.
  const bool porDefecto = o.tamanos.empty() && o.semillas.empty() && o.acciones.empty() && o.archivos.empty() &&
                          o.potencia == 0;
  if (porDefecto && !o.comprobar && o.guardar.empty()) {
    // The default set has 37 runs: 15 at power 6 (3 sizes by 5 seeds), 21 with the window's power
    // or the preset's (3 sizes by 7 actions), and the school at capacity.
    for (int t : {250, 1000, 4000})
      for (unsigned s = 1; s <= 5; ++s) casos.push_back({NombreTamano(t), t, {}, s, "PonerTodas", 6});
    for (int t : {250, 1000, 4000})
      for (const char* a : {"PonerTodas", "PonerNoColocadas", "MoverNoCondic", "RBPrueba", "RBMedia1", "RBMedia2",
                            "RBAlta"})
        casos.push_back({NombreTamano(t), t, {}, 1, a, 0});
    casos.push_back({NombreTamano(kCapacidad), kCapacidad, {}, 1, "PonerTodas", 6});
    return casos;
  }
  const std::vector<unsigned> semillas = o.semillas.empty() ? std::vector<unsigned>{1} : o.semillas;
  const std::vector<std::string> acciones = o.acciones.empty() ? std::vector<std::string>{"PonerTodas"} : o.acciones;
  // Files take the place of generated schools, so sizes given along with them are ignored. Each
  // file is run with every seed and every action.
  if (!o.archivos.empty()) {
    for (const std::string& f : o.archivos)
      for (unsigned s : semillas)
        for (const std::string& a : acciones)
          casos.push_back({fs::path(f).filename().string(), -1, f, s, a, o.potencia});
    return casos;
  }
  const std::vector<int> tamanos = o.tamanos.empty() ? std::vector<int>{250, 1000, 4000} : o.tamanos;
  for (int t : tamanos)
    for (unsigned s : semillas)
      for (const std::string& a : acciones) casos.push_back({NombreTamano(t), t, {}, s, a, o.potencia});
  return casos;
}

using Reloj = std::chrono::steady_clock;

bool trazar = false;  // --traza

// The chain in hand, its search time and its outcome, for chains that fail or take long.
// Why a chain that could not be placed is refused at each slot of the week, under the most
// relaxed levels, as the search's root sees it once the search has given up: the test that
// refuses each member, or the number of chains in the way.
void TrazarRechazos(int s) {
  // cuentas[b] is the number of slots where the whole chain passes the tests with b chains in the
  // way. The other counters hold the slots refused, each under the first test that failed, so a
  // slot is counted once.
  int cuentas[kMaxBloqueantes + 1] = {};
  int alternancia = 0, ponderacion = 0, contiguidad = 0, preferencias = 0, minimo = 0, otros[40] = {};
  // The room and teacher chosen for each member are saved here and put back after the trials, so
  // that tracing does not alter the run. Both walks go over the chain in the same order, which is
  // what pairs each saved value with its session.
  std::vector<std::pair<int, int>> elecciones;
  RecorrerCadena(s, [&](int j) {
    elecciones.push_back({Sesiones[j].AulaElegida, Sesiones[j].ProfesorElegido});
    return true;
  });
  for (int t = 0; t < CasillasSemana(); ++t) {
    int lista[kMaxBloqueantes];
    // -1 marks a free place. The list is cleared once per slot and not per member, so it gathers
    // the blockers of the whole chain.
    std::fill(std::begin(lista), std::end(lista), -1);
    bool falla = false;
    RecorrerCadena(s, [&](int j) {
      const TSesion& m = Sesiones[j];
      if (!EsMiembroReal(m)) return true;
      // Set before the tests and cleared only after the last one passes. A refusal returns false,
      // which ends the walk with the flag still up and keeps the slot out of cuentas.
      falla = true;
      if (ComprobarAlternancia(m, t, NivelAlterFin) < NivelAlterFin) return ++alternancia, false;
      const int r = ComprobarOcupacion(j, t, lista, NivelPreferFin);
      // This result is a refusal and not a set of blockers, so it is counted by its code; codes
      // from 39 up share the last counter.
      if (r == kOcupaEquivalente || r >= kBloqueantesPosibles) return ++otros[std::min(r, 39)], false;
      if (!ComprobarPonderacion(j, t, NivelPonderFin)) return ++ponderacion, false;
      if (!ComprobarContiguidad(j, t, NivelContigFin)) return ++contiguidad, false;
      if (!ComprobarPreferencias(j, t, NivelPreferFin)) return ++preferencias, false;
      if (!ComprobarMinimoSesiones(-1, j, t, 0)) return ++minimo, false;
      falla = false;
      return true;
    });
    if (!falla) ++cuentas[std::count_if(std::begin(lista), std::end(lista), [](int b) { return b >= 0; })];
  }
  std::size_t k = 0;
  RecorrerCadena(s, [&](int j) {
    std::tie(Sesiones[j].AulaElegida, Sesiones[j].ProfesorElegido) = elecciones[k++];
    return true;
  });
  std::printf("    casillas: alternancia %d, ponderacion %d, contiguidad %d, preferencias %d, minimo %d", alternancia,
              ponderacion, contiguidad, preferencias, minimo);
  for (int c = 10; c < 40; ++c)
    if (otros[c]) std::printf(", ocupacion %d: %d", c, otros[c]);
  std::printf("; con bloqueantes:");
  for (int b = 0; b <= kMaxBloqueantes; ++b)
    if (cuentas[b]) std::printf(" %d->%d", b, cuentas[b]);
  std::printf("\n");
}

int rondasCadena = 0, rondaMayor = 0;  // the power rounds of the chain in hand

void TrazarRonda(const char* etiqueta, const std::string& texto) {
  // The hook receives every label the engine updates. Each update of this one counts as a round,
  // and its text is read as the power reached.
  if (std::strcmp(etiqueta, "labPot") != 0) return;
  ++rondasCadena;
  rondaMayor = std::max(rondaMayor, std::atoi(texto.c_str()));
}

void TrazarCadena(bool enMarcha) {
  // Static because the start and the end of a chain arrive as two separate calls, and the second
  // needs the time noted by the first.
  static Reloj::time_point inicio;
  if (enMarcha) {
    inicio = Reloj::now();
    rondasCadena = rondaMayor = 0;
    return;
  }
  const double segundos = std::chrono::duration<double>(Reloj::now() - inicio).count();
  // The Poner walks name the chain they hand over; a Mover walk has taken its chain off.
  const int s = UltimaCadenaIntentada;
  if (ModoPoner != 1 || !SesionValida(s)) return;
  const bool colocada = Sesiones[s].Casilla >= 0;
  // A chain placed in under 0.05 s is left out; one left unplaced is printed however short its
  // search was.
  if (colocada && segundos < 0.05) return;
  const TSesion& m = Sesiones[s];
  std::printf("  cadena %5d miembros %2d linea %4d grupo %4d profesor %5d repaso %d rondas %3d hasta %d %8.3f s %s\n",
              s, MiembrosCadena(s), m.Asignatura, m.Grupo, m.Profesor, Repaso, rondasCadena, rondaMayor, segundos,
              colocada ? "colocada" : "SIN COLOCAR");
  if (!colocada) TrazarRechazos(s);
}

// Of the flags, limite and tope record a stop asked for by this program, cerrada that the engine
// called its closing hook, and terminado what the engine itself reports.
struct TEjecucion {
  TCifrasMotor cifras;
  bool terminado = false, limite = false, cerrada = false, tope = false;
  TRevision revision;
  std::vector<std::string> mensajes;
};

// One generation action as the window runs it for a new user: the settings and the
// criteria as they start, the weights of the configuration's defaults, an empty presets
// table; the preset and the power applied on top. The pause after a failure is counted,
// not waited; a run longer than the limit is stopped as the Parar button stops it.
TEjecucion Ejecutar(TEntorno& entorno, const std::string& modo, const std::string& preset, int potencia,
                    unsigned semilla, double limite, long cadenas) {
  // Settings changed by the previous run, such as a preset, must not carry over. The timetable in
  // the model is left alone, which is what lets a second action go on from the first.
  entorno.AjustesNuevoUsuario();

  // The controls as FormCreate sets them from the settings.
  TControlesCondiciones controles;
  controles.TablaConfGen = &DataMod->TablaConfGen;
  controles.TrackBarPotencia = Potencia;
  CargarArbolCondiciones(controles);
  controles.EdTiempoMaxSesion = TiempoMaxSesion;
  controles.EdTiempoParada = TiempoParada;
  EstablecerGenAvanzada(controles, GeneracionAvanzada != 0);
  if (!preset.empty()) {
    TEleccionAsistente eleccion;
    // Any name other than the first three selects RBAlta; callers pass only names that
    // AccionValida has accepted.
    eleccion.Opcion = preset == "RBPrueba"   ? TEleccionAsistente::Preset::RBPrueba
                      : preset == "RBMedia1" ? TEleccionAsistente::Preset::RBMedia1
                      : preset == "RBMedia2" ? TEleccionAsistente::Preset::RBMedia2
                                             : TEleccionAsistente::Preset::RBAlta;
    AplicarAsistenteGenerar(controles, eleccion);
  }
  // Applied after the preset, so a power given on the command line wins; 0 keeps the one already
  // in the controls.
  if (potencia > 0) controles.TrackBarPotencia = potencia;

  // What EjecutarGeneracion does before the window opens.
  VaciarCachesGeneracion();
  ModoGeneracion = modo;
  UltimaCadenaIntentada = -1;
  PreguntarComprobaciones = modo == "PonerTodas" ? 1 : 0;
  // The case's seed also drives the search, so two runs of the same case start from the same
  // random sequence.
  SembrarAleatorio(semilla);
  VaciarIncidencias();
  // Takes out what earlier steps left, so the messages collected at the end belong to this run.
  entorno.Dialogos.Tomar();

  TEjecucion r;
  const Reloj::time_point inicio = Reloj::now();
  auto pasado = [&] { return limite > 0 && std::chrono::duration<double>(Reloj::now() - inicio).count() > limite; };
  // The hooks are built before the engine that they stop, so they reach it through this pointer
  // and test it for null first.
  TMotorGeneracion* motor = nullptr;
  TGanchosMotor g;
  unsigned vueltas = 0;
  g.Bombear = [&] {
    // The clock is read once in 256 calls, to keep its cost out of the measurement. Once the limit
    // is noted, Parar is not asked for again from here.
    if ((++vueltas & 255) == 0 && !r.limite && pasado()) {
      r.limite = true;
      if (motor) motor->Parar();
    }
  };
  // Returns at once whatever pause was asked for. False, given from the moment the limit is
  // passed, refuses to go on.
  g.Pausa = [&](int) {
    if (pasado()) r.limite = true;
    return !r.limite;
  };
  g.Cerrar = [&] { r.cerrada = true; };
  TGanchosInformes informes;
  // The window reads the criteria again before every chain.
  informes.LeerCondiciones = [&controles] { LeerCondiciones(controles); };
  // The chains handed to the search, counted to stop the run as Parar does past the cap.
  long dadas = 0;
  informes.RelojSesion = [&](bool enMarcha) {
    if (trazar) TrazarCadena(enMarcha);
    // Only the start of a chain counts. With a cap of 100, the stop is asked for when chain 101
    // starts; r.tope keeps it from being asked twice.
    if (enMarcha && cadenas > 0 && ++dadas > cadenas && motor && !r.tope) {
      r.tope = true;
      motor->Parar();
    }
  };
  if (trazar) informes.Etiqueta = TrazarRonda;
  {
    // The block ends the engine's life before the solution is checked. Its figures must be copied
    // out first, and the pointer cleared, so that no hook is left with a dead engine.
    TMotorGeneracion m(g, informes);
    motor = &m;
    m.Iniciar();
    m.Generar();
    r.cifras = m.Cifras();
    r.terminado = m.Terminado();
    motor = nullptr;
  }
  r.revision = RevisarSolucion();
  r.mensajes = entorno.Dialogos.Tomar();
  return r;
}

// The column widths are repeated in the format of Linea, and the two must change together.
void Cabecera() {
  std::printf("%-12s %4s %-22s %13s %6s %6s %9s %9s %7s %10s %7s %9s %8s %8s %5s  %s\n", "escuela", "sem", "accion",
              "colocadas", "cad.sc", "fallos", "cpu_s", "reloj_s", "pausa_s", "pruebas", "us/pr", "descartes",
              "coloc", "atajos", "ronda", "estado");
}

void Linea(const TCaso& c, const std::string& accion, const TEjecucion& r) {
  char colocadas[32];
  std::snprintf(colocadas, sizeof colocadas, "%d/%d", r.cifras.Colocadas, r.cifras.PorColocar);
  // The order decides when several flags are up: a run stopped by the clock shows LIMITE even if
  // the engine also closed or finished.
  std::string estado = r.limite  ? "LIMITE"
                       : r.tope  ? "TOPE"
                       : r.cerrada ? "CERRADA"
                       : r.terminado ? "FIN"
                                     : "PARADA";
  char firma[16];
  std::snprintf(firma, sizeof firma, " h=%08x", r.revision.firma);
  estado += " x=" + std::to_string(r.revision.enProhibidas) + firma;
  // The search's CPU per chain test, every other cost of the run included.
  const TCuentasBusqueda& b = r.cifras.Busqueda;
  // For example, 2 s of CPU over 400,000 tests give 5 microseconds per test. With no tests the
  // column shows 0 instead of dividing by zero.
  const double porPrueba = b.Pruebas > 0 ? 1e6 * r.cifras.SegundosCpu / static_cast<double>(b.Pruebas) : 0;
  std::printf("%-12s %4u %-22s %13s %6d %6d %9.2f %9.2f %7.0f %10lld %7.2f %9lld %8lld %8lld %5d  %s\n",
              c.escuela.c_str(), c.semilla, accion.c_str(), colocadas, r.cifras.CadenasSinColocar, r.cifras.Fallos,
              r.cifras.SegundosCpu, r.cifras.SegundosReloj, r.cifras.SegundosPausa, b.Pruebas, porPrueba, b.Descartes,
              b.Colocaciones, b.Atajos, b.Ronda, estado.c_str());
  // Printed only; the caller adds the failure to the exit status.
  if (r.revision.errores > 0)
    std::printf("FAIL %s semilla %u %s: %d errores; el primero: %s\n", c.escuela.c_str(), c.semilla, accion.c_str(),
                r.revision.errores, r.revision.primero.c_str());
  if (r.cerrada)
    for (const std::string& m : r.mensajes) std::printf("  %s\n", m.c_str());
  // Flushed at each line, so progress shows in a pipe or a log during long runs.
  std::fflush(stdout);
}

// The data of the case in the model: the file read, or the school generated.
bool Cargar(const TCaso& c, TEscuelaGenerada* escuela, std::string& error) {
  // A data file leaves the caller's escuela untouched, since only a generated school has a
  // description to hand back.
  if (!c.archivo.empty()) {
    if (LeerDatos(c.archivo.c_str()) != 1) {
      error = "LeerDatos rechazo " + c.archivo;
      return false;
    }
    return true;
  }
  TOpcionesEscuela o;
  o.sesiones = c.tamano;
  o.capacidad = c.tamano == kCapacidad;
  o.semilla = c.semilla;
  // The generator reports failure by throwing; here it becomes the same false and text as a file
  // that cannot be read.
  try {
    TEscuelaGenerada e = GenerarEscuela(o);
    if (escuela) *escuela = std::move(e);
  } catch (const std::exception& ex) {
    error = ex.what();
    return false;
  }
  return true;
}

// The generated school passes the preparation with the sessions it was built with, and its
// own timetable goes in through the chain tests and checks clean.
bool ComprobarEscuela(const TCaso& c, std::string& error) {
  // The school's description is kept because it holds both the expected number of sessions and the
  // timetable to place. On success the model is left holding that timetable, so the data must be
  // loaded again before a measured run.
  TEscuelaGenerada e;
  if (!Cargar(c, &e, error)) return false;
  std::printf("# escuela %s semilla %u: %s\n", c.escuela.c_str(), c.semilla, DescribirEscuela(e).c_str());
  const auto inicio = Reloj::now();
  if (!PrepararSesiones(error)) return false;
  int reales = 0;
  // Chains may hold members that are not real sessions; these are left out, as the generator's
  // figure is compared with real ones.
  for (int s = 0; s <= UltimaSesion; ++s) reales += EsMiembroReal(Sesiones[s]);
  if (reales != e.sesiones) {
    error = "la preparacion dio " + std::to_string(reales) + " sesiones; se construyeron " + std::to_string(e.sesiones);
    return false;
  }
  if (!ColocarComoConstruida(e, error)) return false;
  const TRevision r = RevisarSolucion();
  // Having no errors is not enough: an empty timetable could pass that, so every session must also
  // be placed, and none in a forbidden slot.
  if (r.errores > 0 || r.colocadas != e.sesiones || r.enProhibidas > 0) {
    error = "el horario construido no se comprueba: " + std::to_string(r.colocadas) + " colocadas, " +
            std::to_string(r.enProhibidas) + " en casillas x, " + std::to_string(r.errores) + " errores; " + r.primero;
    return false;
  }
  std::printf("#   preparada y colocada como se construyo: %d sesiones, %d cadenas, %.2f s\n", reales,
              [] {
                int n = 0;
                // A chain is counted at its head, the session that CabezaCadena returns for
                // itself, so each counts once whatever its length.
                for (int s = 0; s <= UltimaSesion; ++s) n += EsMiembroReal(Sesiones[s]) && CabezaCadena(s) == s;
                return n;
              }(),
              std::chrono::duration<double>(Reloj::now() - inicio).count());
  return true;
}

// Returns 2 for a misuse of the options, 1 when a school, a run or a file fails, and 0 otherwise.
int Principal(int argc, char** argv) {
  bool ayuda = false;
  TOpciones o;
  try {
    o = LeerOpciones(argc, argv, ayuda);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_generacion: %s\n%s", e.what(), kAyuda);
    return 2;
  }
  if (ayuda) {
    std::fputs(kAyuda, stdout);
    return 0;
  }
  TEntorno entorno(o.mensajes);
  trazar = o.traza;
  const std::vector<TCaso> casos = Casos(o);
  // Each case would write over the same file, so more than one is refused before any work starts.
  // A second action on the same case is allowed, and the file then holds its result.
  if (!o.salida.empty() && casos.size() != 1) {
    std::fprintf(stderr, "bench_generacion: --salida es para una sola ejecucion (hay %zu)\n", casos.size());
    return 2;
  }

  if (!o.guardar.empty()) {
    TCaso c = casos.empty() ? TCaso{} : casos.front();
    std::string error;
    TEscuelaGenerada e;
    // Only the first case is written: the 250-session school with seed 1 if nothing else is given.
    // A data file is refused before Cargar runs, so error stays empty and selects the message
    // below.
    if (!c.archivo.empty() || !Cargar(c, &e, error)) {
      std::fprintf(stderr, "bench_generacion: %s\n", error.empty() ? "--guardar es para escuelas generadas" : error.c_str());
      return 1;
    }
    if (SalvarDatos(o.guardar.c_str()) != 1) {
      std::fprintf(stderr, "bench_generacion: no se pudo escribir %s\n", o.guardar.c_str());
      return 1;
    }
    std::printf("escuela %s semilla %u (%s) escrita en %s\n", c.escuela.c_str(), c.semilla, DescribirEscuela(e).c_str(),
                o.guardar.c_str());
    return 0;
  }

  int fallos = 0;
  std::set<std::pair<int, unsigned>> comprobadas;
  bool cabecera = false;
  for (const TCaso& c : casos) {
    std::string error;
    // A size and seed shared by several actions is checked once: insert reports true only the
    // first time. A school that fails here ends the whole program, because figures taken on it
    // would mean nothing.
    if (c.archivo.empty() && comprobadas.insert({c.tamano, c.semilla}).second) {
      if (!ComprobarEscuela(c, error)) {
        std::printf("FAIL escuela %s semilla %u: %s\n", c.escuela.c_str(), c.semilla, error.c_str());
        std::fflush(stdout);
        return 1;
      }
      std::fflush(stdout);
    }
    if (o.comprobar) continue;
    if (!cabecera) {
      Cabecera();
      cabecera = true;
    }
    const bool preset = c.accion.rfind("RB", 0) == 0;
    const bool segunda = c.accion == "PonerNoColocadas" || c.accion == "MoverNoCondic";
    // Loaded again even if just checked, since the check leaves the school's own timetable in the
    // model and the run must start from the data alone.
    if (!Cargar(c, nullptr, error)) {
      std::printf("FAIL %s semilla %u: %s\n", c.escuela.c_str(), c.semilla, error.c_str());
      ++fallos;
      continue;
    }
    const std::string primera = preset ? c.accion + "+PonerTodas" : segunda ? "PonerTodas>" : "PonerTodas";
    std::string etiqueta = primera + (c.potencia > 0 ? "/p" + std::to_string(c.potencia) : "");
    // Every case starts with PonerTodas, with the preset applied if the action is one. The two
    // actions that work on an existing timetable need this run before them, and it gets a line of
    // its own.
    TEjecucion r = Ejecutar(entorno, "PonerTodas", preset ? c.accion : std::string(), c.potencia, c.semilla, o.limite,
                            o.cadenas);
    Linea(c, etiqueta, r);
    fallos += r.revision.errores > 0;
    if (segunda) {
      // There is no load in between, so this works on the timetable just made. The limit and the
      // chain cap start again from zero for it.
      r = Ejecutar(entorno, c.accion, {}, c.potencia, c.semilla, o.limite, o.cadenas);
      Linea(c, "  >" + c.accion + (c.potencia > 0 ? "/p" + std::to_string(c.potencia) : ""), r);
      fallos += r.revision.errores > 0;
    }
    if (!o.luego.empty()) {
      // A preset second places the unplaced sessions with it, as the wizard offers then.
      const bool presetLuego = o.luego.rfind("RB", 0) == 0;
      r = Ejecutar(entorno, presetLuego ? "PonerNoColocadas" : o.luego, presetLuego ? o.luego : std::string(),
                   o.potenciaLuego, c.semilla, o.limite, o.cadenas);
      Linea(c, "  >" + (presetLuego ? o.luego + "+PonerNoColocadas" : o.luego) +
                   (o.potenciaLuego > 0 ? "/p" + std::to_string(o.potenciaLuego) : ""),
            r);
      fallos += r.revision.errores > 0;
    }
    // Written after the last action of the case, so the file holds the final timetable. A failed
    // write counts as a failure but does not end the program.
    if (!o.salida.empty()) {
      if (SalvarDatos(o.salida.c_str()) != 1) {
        std::printf("FAIL no se pudo escribir %s\n", o.salida.c_str());
        ++fallos;
      }
    }
  }
  return fallos > 0 ? 1 : 0;
}

}  // namespace

// Option errors are handled inside Principal with status 2; an exception that gets this far, for
// instance from setting up the environment, ends with 1.
int main(int argc, char** argv) {
  try {
    return Principal(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_generacion: %s\n", e.what());
    return 1;
  }
}
