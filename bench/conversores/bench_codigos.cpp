// The converters' code search on 10,000 teachers, as the teachers step gives them their codes
// (the initials of the three parts of the name, numbered in a list without case and fitted
// into the 4 characters of ABREV): every teacher with the same initials, the worst case; and
// names drawn from a few common initials, as a large school's export looks.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "converters/common/codigos.h"

namespace {

constexpr int kProfesores = 10000;

void Dar(const std::vector<std::string>& iniciales) {
  TListaCodigos usados(true);
  for (const std::string& i : iniciales) benchmark::DoNotOptimize(DarCodigo(i, 3, usados, TAjuste::Cortar));
}

void MismasIniciales(benchmark::State& estado) {
  const std::vector<std::string> iniciales(kProfesores, "AGL");
  for (auto _ : estado) Dar(iniciales);
}
BENCHMARK(MismasIniciales)->Unit(benchmark::kMillisecond);

void InicialesComunes(benchmark::State& estado) {
  const char letras[] = "AGMLPRSCJF";
  std::mt19937 azar(1);
  std::vector<std::string> iniciales;
  for (int i = 0; i < kProfesores; ++i) {
    std::string s;
    for (int k = 0; k < 3; ++k) s += letras[azar() % 10];
    iniciales.push_back(s);
  }
  for (auto _ : estado) Dar(iniciales);
}
BENCHMARK(InicialesComunes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
