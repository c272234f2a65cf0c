// The organiser's benchmark: for each school size, a seeded school (built on an organisation
// that places every student) is written into the interchange tables, imported into a new
// data folder, its subjects prepared as in step 4, and every course organised as the
// workbench does it with "&Org. Automática" in the three modes: "&Todos"; then a group moved
// back to the types and "&No colocados"; then a group moved back again, its largest subtype
// selected and "&Selección", and "&No colocados" for the rest. One line per course and one
// per school: students, placed, groups and divisions within capacity, the organiser's
// seconds (the search) and the whole seconds of the course; then, per mode, the students
// placed of those it was to place and its seconds.
//
//   bench_organizador [--semilla N] [--cursos] [TAMANO ...]     (300 1000 3000 by default)
//       then a block of n subjects in n bands with one place left (n = 6, 7, 8, 12 and 20)
//   bench_organizador --bloque N [--bloque N ...]              only those blocks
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

// The three modes, in the order run.
constexpr const char* kModos[] = {"todos", "nocol", "uno"};
constexpr int kNumModos = 3;

struct TModo {
  int aColocar = 0;  // students the runs of the mode were to place
  int colocados = 0;
  double segundos = 0;  // inside the runs
};

struct TResultado {
  TCifrasCurso cifras;
  double busqueda = 0;  // seconds inside the runs
  double total = 0;     // seconds of the course: types, organiser, reloads and write-backs
  std::string noColocados;
  TModo modos[kNumModos];
};

int SinColocar() {
  TTablaGrupos t("tipos2");
  int n = 0;
  for (t.First(); !t.Eof(); t.Next()) n += t.Ent("NALUM");
  return n;
}

// One run as the workbench does it: the organiser in the mode given (the rows of tipos2 with
// the N given selected for "uno"), the work tables reloaded from its result, the students'
// groups written and conex rebuilt.
void Ejecutar(TTiposTrabajo& w, const char* modo, int seleccion, TResultado& r, TModo& m) {
  TAvisosBanco avisos;
  const int antes = SinColocar();
  m.aColocar += antes;
  MostrarFormOrganizar = [&] {
    const Reloj::time_point t = Reloj::now();
    AvisosOrg = &avisos;
    ModoOrg = modo;
    if (ModoOrg == "todos") OrganizarTodos();
    else if (ModoOrg == "nocol") OrganizarNoColocados();
    else OrganizarSeleccion();
    AvisosOrg = nullptr;
    m.segundos += Segundos(t);
  };
  const auto marcar = [seleccion] {
    TTablaGrupos t("tipos2");
    if (!t.Locate("N", {plataforma::Valor(seleccion)})) return;
    t.Edit();
    t.PonerLogico("SELEC", true);
    t.Post();
  };
  if (w.Organizar(marcar)) w.CargarTiposTrabajo();
  MostrarFormOrganizar = nullptr;
  w.ComponerTextosTipos();
  w.AsignarGruposAlumnos(true);
  w.RehacerConexiones();
  m.colocados += antes - SinColocar();
  if (!avisos.NoColocados.empty()) r.noColocados = avisos.NoColocados;
}

// The first group of tipgrup2 back to the types, all its students.
void GrupoATipos(TTiposTrabajo& w) {
  int n = -1;
  {
    TTablaGrupos t("tipgrup2");
    t.First();
    if (!t.Eof()) n = t.Ent("N");
  }
  if (n >= 0) w.TrasladarGrupo(n, w.AlumnosDeGrupo(n));
}

// The N of the row of tipos2 with the most students, or -1.
int MayorSubtipo() {
  TTablaGrupos t("tipos2");
  int n = -1, mayor = 0;
  for (t.First(); !t.Eof(); t.Next())
    if (t.Ent("NALUM") > mayor) {
      mayor = t.Ent("NALUM");
      n = t.Ent("N");
    }
  return n;
}

// What the workbench does for one course: types computed, the organiser run in the three
// modes as above, and the work tables saved when the workbench closes.
TResultado OrganizarCurso(const std::string& tnc) {
  TResultado r;
  const Reloj::time_point inicio = Reloj::now();
  TTiposTrabajo w(tnc);
  w.CargarTiposTrabajo();
  w.CalcularTipos();
  w.ComponerTextosTipos();
  Ejecutar(w, kModos[0], -1, r, r.modos[0]);
  GrupoATipos(w);
  Ejecutar(w, kModos[1], -1, r, r.modos[1]);
  GrupoATipos(w);
  const int seleccion = MayorSubtipo();
  int seleccionados = 0;
  {
    TTablaGrupos t("tipos2");
    if (t.Locate("N", {plataforma::Valor(seleccion)})) seleccionados = t.Ent("NALUM");
  }
  TModo uno;
  Ejecutar(w, kModos[2], seleccion, r, uno);
  // The students of the other subtypes stay unplaced: "&Selección" was to place the selected ones.
  r.modos[2].aColocar += seleccionados;
  r.modos[2].colocados += uno.colocados;
  r.modos[2].segundos += uno.segundos;
  Ejecutar(w, kModos[1], -1, r, r.modos[1]);
  w.GuardarTiposTrabajo();
  for (const TModo& m : r.modos) r.busqueda += m.segundos;
  r.total = Segundos(inicio);
  r.cifras = pruebas_grupos::CifrasCurso(tnc);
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
    for (int m = 0; m < kNumModos; ++m) {
      total.modos[m].aColocar += r.modos[m].aColocar;
      total.modos[m].colocados += r.modos[m].colocados;
      total.modos[m].segundos += r.modos[m].segundos;
    }
  }
  char que[32];
  std::snprintf(que, sizeof que, "escuela %d", alumnos);
  Linea(que, alumnos, total);
  for (int m = 0; m < kNumModos; ++m)
    std::printf("%-14s modo %-5s  colocados %5d de %5d  busqueda %8.3f s\n", "", kModos[m], total.modos[m].colocados,
                total.modos[m].aColocar, total.modos[m].segundos);
  std::printf("%-14s importacion y asignaturas %.3f s\n", "", preparacion);
  for (const auto& p : dialogos.Inesperadas())
    std::printf("%-14s mensaje: %s\n", "", plataforma::Utf8DeCp1252(p.texto).c_str());
  unsetenv("TEMPOX_UNIDAD");
  return 0;
}

// A course of one group and three students who take every subject of one block of n
// subjects in n bands; the divisions take one student each, and the last subject has one place
// for the group: the second and third students fit nowhere, and each walks the orderings of
// the block before it fails. Without Parar the run must still end.
int BloqueSinPlaza(int n) {
  plataforma::pruebas::CarpetaTemporal unidad;
  setenv("TEMPOX_UNIDAD", unidad.Ruta().c_str(), 1);
  fs::create_directories(unidad.Ruta() / "prog" / "Bloque");
  const std::string carpeta = plataforma::RutaPrograma(unidad.Ruta() / "prog" / "Bloque") + "\\";
  AbrirAliasGrupos(carpeta);
  CrearTablasCarpeta(carpeta);
  const std::string tnc = "1ESO2";
  {
    TTablaGrupos cursos("cursos");
    cursos.Append();
    cursos.Poner("N", 1);
    cursos.Poner("ABREV", "E1");
    cursos.Poner("TNC", tnc);
    cursos.Poner("NGRUP", 1);
    cursos.Poner("MAXALUM", 30);
    cursos.Post();
    TTablaGrupos asigcur("asigcur");
    for (int i = 1; i <= n; ++i) {
      const bool ultima = i == n;
      asigcur.Append();
      asigcur.Poner("TNC", tnc);
      asigcur.Poner("ASIG", "C" + std::to_string(i));
      asigcur.PonerLogico("CUENTA", true);
      asigcur.Poner("TIPO", 1);
      asigcur.Poner("NDIV", ultima ? 1 : 3);
      asigcur.Poner("NPROF", ultima ? 1 : 3);
      asigcur.Poner("MAXALUM", ultima ? 30 : 1);
      asigcur.Poner("NMAXAL1", ultima ? 1 : 0);
      asigcur.Poner("BLOPT", 1);
      asigcur.Poner("NASALUM", n);
      asigcur.Post();
    }
    TTablaGrupos alum("alum");
    for (int a = 1; a <= 3; ++a) {
      alum.Append();
      alum.Poner("N", a);
      alum.Poner("EXPED", "E" + std::to_string(a));
      alum.Poner("NOMBRE", "Alumno " + std::to_string(a));
      alum.Poner("TNC", tnc);
      for (int i = 1; i <= n; ++i) alum.Poner(Campo("ASIG", i), "C" + std::to_string(i));
      alum.Post();
    }
  }
  plataforma::DialogosGuion dialogos;
  TResultado r;
  TTiposTrabajo w(tnc);
  w.CargarTiposTrabajo();
  w.CalcularTipos();
  w.ComponerTextosTipos();
  Ejecutar(w, kModos[0], -1, r, r.modos[0]);
  std::printf("bloque de %2d asignaturas en %2d bandas, una plaza  colocados %d de %d  busqueda %8.3f s\n", n, n,
              r.modos[0].colocados, r.modos[0].aColocar, r.modos[0].segundos);
  std::fflush(stdout);
  unsetenv("TEMPOX_UNIDAD");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned semilla = 1;
  bool porCurso = false;
  std::string guardar;
  std::vector<int> tamanos, bloques;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--semilla") && i + 1 < argc) {
      semilla = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (!std::strcmp(argv[i], "--guardar") && i + 1 < argc) {
      guardar = argv[++i];
    } else if (!std::strcmp(argv[i], "--bloque") && i + 1 < argc) {
      bloques.push_back(std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--cursos")) {
      porCurso = true;
    } else if (std::atoi(argv[i]) > 0) {
      tamanos.push_back(std::atoi(argv[i]));
    } else {
      std::fprintf(stderr, "Uso: bench_organizador [--semilla N] [--cursos] [--guardar CARPETA] [--bloque N] [TAMANO ...]\n");
      return 2;
    }
  }
  if (!bloques.empty() && tamanos.empty()) {
    for (int n : bloques) BloqueSinPlaza(n);
    return 0;
  }
  if (tamanos.empty()) tamanos = {300, 1000, 3000};
  if (bloques.empty()) bloques = {6, 7, 8, 12, 20};
  if (!guardar.empty()) {
    std::vector<TCursoGenerado> cursos;
    return Preparar(fs::absolute(guardar), tamanos[0], semilla, cursos) ? 0 : 1;
  }
  std::printf("semilla %u\n", semilla);
  for (int n : tamanos)
    if (Escuela(n, semilla, porCurso)) return 1;
  for (int n : bloques) BloqueSinPlaza(n);
  return 0;
}
