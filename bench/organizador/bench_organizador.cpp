// The organiser's benchmark: for each school size, a seeded school is written into the
// interchange tables, imported into a new data folder, its subjects prepared as in step 4,
// and every course organised as the workbench does it with "&Org. Automática" and "&Todos".
// One line per course and one per school: students, placed, groups and divisions within
// capacity, the organiser's seconds (the search) and the whole seconds of the course.
//
//   bench_organizador [--semilla N] [--cursos] [TAMANO ...]     (300 1000 3000 by default)
//   bench_organizador --guardar CARPETA [--semilla N] [TAMANO]  the first school, not organised,
//       in CARPETA/TTEMP and imported with its subjects prepared into CARPETA/prog/Centro, for
//       Grupos started in CARPETA/prog with TEMPOX_UNIDAD=CARPETA
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "grupos/data/estado.h"
#include "grupos/data/importar.h"
#include "grupos/data/tablas.h"
#include "grupos/organiser/organizador.h"
#include "grupos/organiser/tests/escuela_generada.h"
#include "grupos/organiser/tipos.h"
#include "platform/dialogos.h"
#include "platform/rutas.h"
#include "platform/tests/carpeta_temporal.h"
#include "platform/texto.h"

namespace fs = std::filesystem;
using pruebas_grupos::TCifrasCurso;
using pruebas_grupos::TCursoGenerado;

namespace {

using Reloj = std::chrono::steady_clock;

double Segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

// What the window would show at the end of a run: the type that could not be placed.
class TAvisosBanco : public TAvisosOrganizador {
 public:
  std::string NoColocados;
  void InformarNoColocados(int registro) override { NoColocados = TextoNoColocados(registro); }
};

struct TResultado {
  TCifrasCurso cifras;
  double busqueda = 0;  // seconds inside the run ("&Todos")
  double total = 0;     // seconds of the course: types, organiser, reload and write-back
  std::string noColocados;
};

// What the workbench does for one course: types computed, the organiser run in mode "todos",
// the work tables reloaded from its result, the students' groups written, conex rebuilt and
// the work tables saved when the workbench closes.
TResultado OrganizarCurso(const std::string& tnc) {
  TResultado r;
  const Reloj::time_point inicio = Reloj::now();
  TTiposTrabajo w(tnc);
  w.CargarTiposTrabajo();
  w.CalcularTipos();
  w.ComponerTextosTipos();
  TAvisosBanco avisos;
  MostrarFormOrganizar = [&r, &avisos] {
    const Reloj::time_point t = Reloj::now();
    AvisosOrg = &avisos;
    ModoOrg = "todos";
    OrganizarTodos();
    AvisosOrg = nullptr;
    r.busqueda = Segundos(t);
  };
  if (w.Organizar(nullptr)) w.CargarTiposTrabajo();
  MostrarFormOrganizar = nullptr;
  w.ComponerTextosTipos();
  w.AsignarGruposAlumnos(true);
  w.RehacerConexiones();
  w.GuardarTiposTrabajo();
  r.total = Segundos(inicio);
  r.cifras = pruebas_grupos::CifrasCurso(tnc);
  r.noColocados = avisos.NoColocados;
  return r;
}

void Linea(const char* que, int alumnos, const TResultado& r) {
  const TCifrasCurso& c = r.cifras;
  std::printf("%-14s alumnos %5d  colocados %5d  sin colocar %4d  grupos en capacidad %3d/%-3d  "
              "divisiones en capacidad %3d/%-3d  busqueda %8.3f s  total %8.3f s\n",
              que, alumnos, c.conGrupo, c.alumnos - c.anulados - c.conGrupo, c.gruposEnCapacidad, c.grupos,
              c.divisionesEnCapacidad, c.divisiones, r.busqueda, r.total);
  std::fflush(stdout);
}

// The school written into the interchange tables of the drive root unidad and imported into
// the data folder Centro of unidad/prog, its subjects prepared as in step 4.
bool Preparar(const fs::path& unidad, int alumnos, unsigned semilla, std::vector<TCursoGenerado>& cursos) {
  setenv("TEMPOX_UNIDAD", unidad.c_str(), 1);
  fs::create_directories(unidad / "TTEMP");
  fs::create_directories(unidad / "prog");
  cursos = pruebas_grupos::GenerarIntercambio(alumnos, semilla);
  TEstadoGrupos estado;
  estado.CarpetaPrograma = plataforma::RutaPrograma(unidad / "prog") + "\\";
  plataforma::DialogosGuion dialogos;
  dialogos.ResponderTexto("Centro");
  if (!ImportarDatos(estado)) {
    std::fprintf(stderr, "la importación falló\n");
    return false;
  }
  pruebas_grupos::PrepararAsignaturas(cursos);
  return true;
}

int Escuela(int alumnos, unsigned semilla, bool porCurso) {
  plataforma::pruebas::CarpetaTemporal unidad;
  const Reloj::time_point inicio = Reloj::now();
  std::vector<TCursoGenerado> cursos;
  if (!Preparar(unidad.Ruta(), alumnos, semilla, cursos)) return 1;
  const double preparacion = Segundos(inicio);
  plataforma::DialogosGuion dialogos;

  TResultado total;
  for (const TCursoGenerado& c : cursos) {
    const TResultado r = OrganizarCurso(c.tnc);
    if (porCurso) {
      Linea(("  " + c.abrev).c_str(), c.alumnos, r);
      if (!r.noColocados.empty()) {
        std::string texto = r.noColocados;
        for (char& ch : texto)
          if (ch == '\n') ch = ' ';
        std::printf("%-14s%s\n", "", texto.c_str());
      }
    }
    TCifrasCurso& t = total.cifras;
    t.alumnos += r.cifras.alumnos;
    t.anulados += r.cifras.anulados;
    t.conGrupo += r.cifras.conGrupo;
    t.grupos += r.cifras.grupos;
    t.gruposEnCapacidad += r.cifras.gruposEnCapacidad;
    t.divisiones += r.cifras.divisiones;
    t.divisionesEnCapacidad += r.cifras.divisionesEnCapacidad;
    total.busqueda += r.busqueda;
    total.total += r.total;
  }
  char que[32];
  std::snprintf(que, sizeof que, "escuela %d", alumnos);
  Linea(que, alumnos, total);
  std::printf("%-14s importacion y asignaturas %.3f s\n", "", preparacion);
  for (const auto& p : dialogos.Inesperadas())
    std::printf("%-14s mensaje: %s\n", "", plataforma::Utf8DeCp1252(p.texto).c_str());
  unsetenv("TEMPOX_UNIDAD");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned semilla = 1;
  bool porCurso = false;
  std::string guardar;
  std::vector<int> tamanos;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--semilla") && i + 1 < argc) {
      semilla = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (!std::strcmp(argv[i], "--guardar") && i + 1 < argc) {
      guardar = argv[++i];
    } else if (!std::strcmp(argv[i], "--cursos")) {
      porCurso = true;
    } else if (std::atoi(argv[i]) > 0) {
      tamanos.push_back(std::atoi(argv[i]));
    } else {
      std::fprintf(stderr, "Uso: bench_organizador [--semilla N] [--cursos] [--guardar CARPETA] [TAMANO ...]\n");
      return 2;
    }
  }
  if (tamanos.empty()) tamanos = {300, 1000, 3000};
  if (!guardar.empty()) {
    std::vector<TCursoGenerado> cursos;
    return Preparar(fs::absolute(guardar), tamanos[0], semilla, cursos) ? 0 : 1;
  }
  std::printf("semilla %u\n", semilla);
  for (int n : tamanos)
    if (Escuela(n, semilla, porCurso)) return 1;
  return 0;
}
