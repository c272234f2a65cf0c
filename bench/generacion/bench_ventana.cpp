// The generation window's benchmark: runs a wizard preset (or Generar todo) through the real
// generation window on the seeded schools of bench_generacion and prints the run's CPU
// seconds and the solution's fingerprint. The same case in bench_generacion gives the same
// fingerprint, so the two lines tell what the window adds to the search. The window's pause
// after a failure is set to none: the run is timed, not the wait.
//
//   bench_ventana                                   1000 sessions, seed 1, RBMedia1 and RBMedia2
//   bench_ventana --tamano T --semilla N --accion A [--potencia P]
#include <QApplication>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/generacion/comprobacion.h"
#include "bench/generacion/entorno.h"
#include "bench/generacion/generador.h"
#include "platform/tests/dialogo_modal.h"
#include "timetable/generation/gui/asistente_generar.h"
#include "timetable/generation/gui/generar.h"
#include "timetable/generation/informes.h"
#include "timetable/generation/pruebas_cadena.h"

namespace {

const char kAyuda[] =
    "Uso: bench_ventana [--tamano T] [--semilla N] [--accion A[,A...]] [--potencia P]\n"
    "  --tamano T     sesiones de la escuela (1000)\n"
    "  --semilla N    la semilla de la escuela y de la busqueda (1)\n"
    "  --accion A     RBMedia1 | RBMedia2 | RBAlta (el preajuste del asistente con Poner todas)\n"
    "                 | PonerTodas (Generar todo con los valores de la ventana); RBMedia1,RBMedia2\n"
    "  --potencia P   la potencia del deslizador tras el preajuste (1..6)\n"
    "Cada ejecucion da una linea: sesiones, semilla, accion, colocadas / reales, segundos de CPU\n"
    "de la ejecucion en la ventana y la huella de la solucion (h=), la de bench_generacion.\n";

double SegundosCpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

int Entero(const std::string& texto, const char* que) {
  char* fin = nullptr;
  const long n = std::strtol(texto.c_str(), &fin, 10);
  if (texto.empty() || *fin != '\0' || n < 0)
    throw std::invalid_argument(std::string(que) + " no es un numero: " + texto);
  return static_cast<int>(n);
}

struct TOpciones {
  int tamano = 1000, semilla = 1, potencia = 0;
  std::vector<std::string> acciones{"RBMedia1", "RBMedia2"};
};

TOpciones LeerOpciones(int argc, char** argv) {
  TOpciones o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kAyuda, stdout);
      std::exit(0);
    }
    if (i + 1 >= argc) throw std::invalid_argument("falta el valor de " + a);
    const std::string v = argv[++i];
    if (a == "--tamano") {
      o.tamano = Entero(v, "--tamano");
    } else if (a == "--semilla" || a == "--seed") {
      o.semilla = Entero(v, "--semilla");
    } else if (a == "--potencia") {
      o.potencia = Entero(v, "--potencia");
      if (o.potencia < 1 || o.potencia > 6) throw std::invalid_argument("--potencia va de 1 a 6");
    } else if (a == "--accion") {
      o.acciones.clear();
      for (std::size_t desde = 0; desde <= v.size();) {
        const std::size_t coma = std::min(v.find(',', desde), v.size());
        const std::string accion = v.substr(desde, coma - desde);
        if (accion != "RBMedia1" && accion != "RBMedia2" && accion != "RBAlta" && accion != "PonerTodas")
          throw std::invalid_argument("--accion: accion desconocida: " + accion);
        o.acciones.push_back(accion);
        desde = coma + 1;
      }
    } else {
      throw std::invalid_argument("opcion desconocida: " + a);
    }
  }
  return o;
}

// One "Poner todas" through the wizard's page 2 and the generation window, as the user
// starts it and waits for its end; the CPU seconds of the window's run.
double Ejecutar(TEntorno& entorno, const TOpciones& o, const std::string& accion) {
  entorno.AjustesNuevoUsuario();
  TFormAsistenteGenerar asistente;
  FormAsistenteGenerar = &asistente;
  asistente.RBPonerTodas->setChecked(true);
  if (accion == "RBMedia1") asistente.RBMedia1->setChecked(true);
  if (accion == "RBMedia2") asistente.RBMedia2->setChecked(true);
  if (accion == "RBAlta") asistente.RBAlta->setChecked(true);
  ServiciosGeneracion.AsistenteGenerarActivo = [preset = accion != "PonerTodas"] { return preset; };
  double segundos = -1;
  plataforma::pruebas::AlAbrirse([&](QDialog* d) {
    auto* f = qobject_cast<TFormGenerar*>(d);
    if (!f) return;
    if (o.potencia > 0) f->TrackBarPotencia->setValue(o.potencia);
    f->EdTiempoParada->setValue(0);  // the pause after a failure is the user's, not the run's
    SembrarAleatorio(static_cast<unsigned>(o.semilla));  // the window seeds from the clock
    const double inicio = SegundosCpu();
    f->BGenerarClick();
    segundos = SegundosCpu() - inicio;
    VaciarIncidencias();  // no list of incidences waits for a click
    f->BSalirClick();
  });
  EjecutarGeneracion("PonerTodas");
  FormAsistenteGenerar = nullptr;
  ServiciosGeneracion.AsistenteGenerarActivo = nullptr;
  return segundos;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  try {
    const TOpciones o = LeerOpciones(argc, argv);
    TEntorno entorno(false);
    std::printf("%-8s %7s %-12s %13s %9s\n", "sesiones", "semilla", "accion", "colocadas", "cpu.s");
    for (const std::string& accion : o.acciones) {
      TOpcionesEscuela escuela;
      escuela.sesiones = o.tamano;
      escuela.semilla = static_cast<unsigned>(o.semilla);
      GenerarEscuela(escuela);
      const double segundos = Ejecutar(entorno, o, accion);
      const TRevision r = RevisarSolucion();
      std::printf("%-8d %7d %-12s %6d/%-6d %9.2f h=%08x\n", o.tamano, o.semilla, accion.c_str(), r.colocadas,
                  r.reales, segundos, r.firma);
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_ventana: %s\n", e.what());
    return 2;
  }
  return 0;
}
