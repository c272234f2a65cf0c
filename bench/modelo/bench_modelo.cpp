// Placing and removing every chain of a school at the model's capacities: 1000 groups,
// 1000 teachers, 1000 rooms, 10,000 subject lines and 20,000 session units.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "timetable/model/colocacion.h"
#include "timetable/model/modelo.h"

namespace {

struct Cadena {
  int cabeza;
  int casilla;
};

// Ten lines a group, two one-hour units each: even lines are one two-hour session (a chain
// of two units), odd lines two one-hour sessions. Line j of group g takes hours 2j and
// 2j + 1 of the week with teacher and room (g + j) mod 1000 and (g + 3j) mod 1000, so
// every chain fits.
std::vector<Cadena> GenerarEscuela() {
  static bool reservado = false;
  if (!reservado && !ReservarModelo()) return {};
  reservado = true;
  VaciarModelo();
  VaciarSolucion(1);
  NumDias = 5;
  NumHoras = 6;
  UsarMediasHoras = 0;
  auto alta = [](TEntidad* fichas, int& cuenta, int n, char letra) {
    for (int i = 0; i < n; ++i) {
      fichas[i].Indice = i;
      std::snprintf(fichas[i].ABREV, sizeof fichas[i].ABREV, "%c%03d", letra, i);
    }
    cuenta = n;
  };
  alta(FichasGrupos, NumGrupos, CapGrupos, 'G');
  alta(FichasProfesores, NumProfesores, CapProfesores, 'P');
  alta(FichasAulas, NumAulas, CapAulas, 'A');

  std::vector<Cadena> cadenas;
  int s = 0;
  for (int g = 0; g < CapGrupos; ++g) {
    for (int j = 0; j < 10; ++j) {
      const int linea = g * 10 + j;
      Asignaturas[linea].Indice = linea;
      Asignaturas[linea].Grupo = g;
      Asignaturas[linea].Profesor = (g + j) % CapProfesores;
      Asignaturas[linea].Aula = (g + 3 * j) % CapAulas;
      for (int u = 0; u < 2; ++u) {
        TSesion& ses = Sesiones[s + u];
        ses.Asignatura = linea;
        ses.Grupo = g;
        ses.Profesor = Asignaturas[linea].Profesor;
        ses.Aula = Asignaturas[linea].Aula;
        ses.Duracion = 2;
        ses.Casilla = -1;
        ses.Enlace = s + u;
      }
      const int hora = 2 * j;  // hours 2j and 2j + 1 never cross a day of six hours
      const int casilla = (hora / 6) * 12 + (hora % 6) * 2;
      if (j % 2 == 0) {
        Sesiones[s + 1].PosicionUnidad = 1;
        Sesiones[s].Enlace = s + 1;
        Sesiones[s + 1].Enlace = s;
        cadenas.push_back({s, casilla});
      } else {
        cadenas.push_back({s, casilla});
        cadenas.push_back({s + 1, casilla + 2});
      }
      s += 2;
    }
  }
  NumAsignaturas = CapGrupos * 10;
  UltimaSesion = s - 1;
  HaySolucion = 1;
  return cadenas;
}

void ColocarTodas(const std::vector<Cadena>& cadenas) {
  for (const Cadena& c : cadenas) ColocarCadena(c.cabeza, c.casilla);
}

void QuitarTodas(const std::vector<Cadena>& cadenas) {
  for (const Cadena& c : cadenas) benchmark::DoNotOptimize(QuitarCadena(c.cabeza));
}

bool TodasColocadas(const std::vector<Cadena>& cadenas) {
  for (const Cadena& c : cadenas)
    if (Sesiones[c.cabeza].Casilla != c.casilla) return false;
  return true;
}

void PorCadena(benchmark::State& state, std::size_t n) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
  // Shown as time per chain ("57ns").
  state.counters["por_cadena"] = benchmark::Counter(
      static_cast<double>(n),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ColocarCadena(benchmark::State& state) {
  const std::vector<Cadena> cadenas = GenerarEscuela();
  if (cadenas.empty()) return state.SkipWithError("sin memoria");
  ColocarTodas(cadenas);
  if (!TodasColocadas(cadenas)) return state.SkipWithError("una cadena no cabe");
  QuitarTodas(cadenas);
  for (auto _ : state) {
    ColocarTodas(cadenas);
    state.PauseTiming();
    QuitarTodas(cadenas);
    state.ResumeTiming();
  }
  PorCadena(state, cadenas.size());
}

void BM_QuitarCadena(benchmark::State& state) {
  const std::vector<Cadena> cadenas = GenerarEscuela();
  if (cadenas.empty()) return state.SkipWithError("sin memoria");
  for (auto _ : state) {
    state.PauseTiming();
    ColocarTodas(cadenas);
    state.ResumeTiming();
    QuitarTodas(cadenas);
  }
  PorCadena(state, cadenas.size());
}

BENCHMARK(BM_ColocarCadena)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuitarCadena)->Unit(benchmark::kMillisecond);

}  // namespace
