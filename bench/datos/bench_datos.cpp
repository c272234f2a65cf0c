// Writes and reads a school that fills every capacity of the model.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "timetable/model/claves.h"
#include "timetable/model/modelo.h"
#include "timetable/data/datos.h"

namespace {

// Fills the global model up to its array limits and times three things on it: building the data
// file's contents in memory, saving the file and reading it back. Each benchmark calls Preparar
// and then LlenarEscuelaLlena, so none depends on the model or the folder that an earlier one
// left. The folder name is shared through this variable, and the reading benchmark, registered
// last, deletes the folder.
std::string carpeta;

// Four characters are copied and no terminator: "N" and 7 give N007. Numbers wrap at 1000, so item
// 1000 gets the code of item 0 again.
void Codigo(char* destino, const char* prefijo, int i) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%s%03d", prefijo, i % 1000);
  std::memcpy(destino, texto, 4);
}

void LlenarEscuelaLlena() {
  VaciarModelo();
  VaciarSolucion(1);
  NumDias = 5;
  NumHoras = 8;
  // The model's own counter is the loop variable, so it ends equal to the number of records
  // filled.
  for (NumNombresAsig = 0; NumNombresAsig < CapNombresAsig; ++NumNombresAsig) {
    TNombreAsig& n = NombresAsig[NumNombresAsig];
    n.Indice = NumNombresAsig;
    Codigo(n.ABREV, "N", NumNombresAsig);
    std::snprintf(n.NOMBRE, sizeof n.NOMBRE, "Asignatura %d", NumNombresAsig);
  }
  for (auto [fichas, cuenta, prefijo] : {std::tuple{FichasGrupos, &NumGrupos, "G"},
                                         {FichasProfesores, &NumProfesores, "P"},
                                         {FichasAulas, &NumAulas, "A"}}) {
    // A thousand of each, the range in which Codigo gives no repeated code.
    for (*cuenta = 0; *cuenta < 1000; ++*cuenta) {
      TEntidad& e = fichas[*cuenta];
      e.Indice = *cuenta;
      Codigo(e.ABREV, prefijo, *cuenta);
      std::memset(e.CuadroHorario, fichas == FichasAulas ? '2' : '.', kCasillas);
    }
  }
  for (NumAsignaturas = 0; NumAsignaturas < CapAsignaturas; ++NumAsignaturas) {
    TAsignatura& a = Asignaturas[NumAsignaturas];
    const int i = NumAsignaturas;
    a.Indice = i;
    a.NombreAsig = i % CapNombresAsig;
    a.Grupo = i % CapGrupos;
    a.Profesor = (i * 7) % CapProfesores;
    a.Aula = (i * 3) % CapAulas;
    std::strcpy(a.ASIG, NombresAsig[a.NombreAsig].ABREV);
    std::strcpy(a.AULA[0], FichasAulas[a.Aula].ABREV);
    std::strcpy(a.SESI, "11");
  }
  for (NumAsigProf = 0; NumAsigProf < CapAsigProf; ++NumAsigProf) AsigProfs[NumAsigProf].Indice = NumAsigProf;
  for (NumAsigDepart = 0; NumAsigDepart < CapAsigDepart; ++NumAsigDepart)
    AsigDeparts[NumAsigDepart].Indice = NumAsigDepart;
  const int w = UnidadesSemana();
  for (int c = 1; c < CapConexiones; ++c) {
    Conexiones[c].Filas = 3;
    Conexiones[c].Columnas = w;
    // The matrix gets 4 * w + 1 cells though Filas is 3, and each cell is initialised before use.
    // Line c then stands in the same column of the three rows: with w = 80, c = 85 fills cells 5,
    // 85 and 165.
    RefConexiones[c].Matriz = new TCeldaConex[4 * w + 1];
    for (int k = 0; k < 4 * w + 1; ++k) IniciarCeldaConex(RefConexiones[c].Matriz[k]);
    for (int f = 0; f < 3; ++f) RefConexiones[c].Matriz[f * w + c % w].Asignatura = c;
  }
  UltimaSesion = CapSesiones - 1;
  for (int s = 0; s < CapSesiones; ++s) {
    TSesion& x = Sesiones[s];
    const TAsignatura& a = Asignaturas[s / 2];
    // Sessions 2k and 2k + 1 belong to line k and copy its group, teacher and room.
    x.Asignatura = s / 2;
    x.NombreAsig = a.NombreAsig;
    x.Grupo = a.Grupo;
    x.Profesor = a.Profesor;
    x.Aula = a.Aula;
    x.Enlace = s;
    x.Duracion = 2;
    // A session lasts 2 units, so starts are even, from 0 to 78: session 41 starts at 2.
    x.Casilla = (s % 40) * 2;
  }
  for (int t = 0; t < CapTextosLibres; ++t) {
    TextosLibres[t].Casilla = static_cast<std::int16_t>(t % 80);
    std::strcpy(TextosLibres[t].Lineas[0], "TEXTO");
  }
  HaySolucion = 1;
}

void Preparar() {
  // The arrays are reserved once per process; later calls find them in place.
  if (!Asignaturas && !ReservarModelo()) std::abort();
  carpeta = (std::filesystem::temp_directory_path() / ("tempox_bench_datos_" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(carpeta);
  ArchivoDatos = carpeta + "/ESCUELA.DAT";
  DividirArchivoDatos();
}

void BM_ContenidoArchivoDatos(benchmark::State& estado) {
  Preparar();
  LlenarEscuelaLlena();
  std::size_t bytes = 0;
  for (auto _ : estado) {
    std::string contenido = ContenidoArchivoDatos();
    bytes = contenido.size();
    benchmark::DoNotOptimize(contenido);
  }
  estado.SetBytesProcessed(static_cast<std::int64_t>(bytes) * estado.iterations());
}
BENCHMARK(BM_ContenidoArchivoDatos)->Unit(benchmark::kMillisecond);

void BM_SalvarDatos(benchmark::State& estado) {
  Preparar();
  LlenarEscuelaLlena();
  for (auto _ : estado)
    if (SalvarDatos() != 1) estado.SkipWithError("SalvarDatos");
  estado.SetBytesProcessed(static_cast<std::int64_t>(std::filesystem::file_size(ArchivoDatos)) *
                           estado.iterations());
}
BENCHMARK(BM_SalvarDatos)->Unit(benchmark::kMillisecond);

void BM_LeerDatos(benchmark::State& estado) {
  Preparar();
  LlenarEscuelaLlena();
  // The file is written before the timed loop, so only reading is measured.
  if (SalvarDatos() != 1) estado.SkipWithError("SalvarDatos");
  for (auto _ : estado)
    if (LeerDatos() != 1) estado.SkipWithError("LeerDatos");
  estado.SetBytesProcessed(static_cast<std::int64_t>(std::filesystem::file_size(ArchivoDatos)) *
                           estado.iterations());
  estado.counters["sesiones"] = UltimaSesion + 1;
  std::filesystem::remove_all(carpeta);
}
BENCHMARK(BM_LeerDatos)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
