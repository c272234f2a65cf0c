// The dBase engine on the subject-lines table (25 fields, 19 tags): 100,000 appends, a
// full read in three tags, and FindKey. The table stays in $TMPDIR/bench_dbase/asig.dbf
// so that other readers can be timed on the same file.
#include "platform/dbase/dbase.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace plataforma;

namespace {

// Builds one wide table and times appending to it, walking it in index order and looking up keys.
// Agregar is registered first because Leer and FindKey open the table it leaves on disk; run
// alone, they need one from an earlier run in the same folder. Each benchmark defines the BENCH
// alias before it touches the table, and Codigo makes both the stored codes and the keys sought.
constexpr int kFilas = 100000;

// With TMPDIR unset the folder goes under /tmp. An existing folder is kept, which lets the table
// outlive the run.
std::string Carpeta() {
  const char* tmp = std::getenv("TMPDIR");
  std::filesystem::path c = std::filesystem::path(tmp ? tmp : "/tmp") / "bench_dbase";
  std::filesystem::create_directories(c);
  return c.string();
}

// Each tag has the name of a field, so the names given to SetIndexName are field names too.
void CrearAsig() {
  std::vector<DefCampo> campos;
  for (const char* n : {"N", "N2", "ID"}) campos.push_back({n, TipoCampo::SmallInt});
  for (const char* n : {"ASIG", "GRUP", "PROF", "AULA0", "AULA1", "AULA2", "AULA3", "AULA4", "ACTIV", "NALUM"})
    campos.push_back({n, TipoCampo::String, 4});
  campos.push_back({"NHORAS", TipoCampo::String, 3});
  campos.push_back({"SESI", TipoCampo::String, 28});
  campos.push_back({"TIPO", TipoCampo::String, 1});
  campos.push_back({"NCON", TipoCampo::String, 3});
  campos.push_back({"SESICON", TipoCampo::String, 28});
  campos.push_back({"NCONFLEX", TipoCampo::String, 3});
  campos.push_back({"NIVELCON", TipoCampo::String, 2});
  campos.push_back({"EDIFICIO", TipoCampo::String, 1});
  campos.push_back({"PREF", TipoCampo::String, 80});
  for (const char* n : {"PROFN", "GRUPN", "AULAN"}) campos.push_back({n, TipoCampo::SmallInt});
  std::vector<DefIndice> indices;
  for (const char* n : {"N", "N2", "ID", "ASIG", "GRUP", "PROF", "AULA0", "AULA1", "AULA2", "AULA3", "AULA4",
                        "ACTIV", "NCON", "NCONFLEX", "NIVELCON", "EDIFICIO", "PROFN", "GRUPN", "AULAN"})
    indices.push_back({n});
  CrearTabla("BENCH", "asig", campos, indices);
}

// The remainder leaves at most three digits, so a code fits the 4-character fields: 'A' and 1000
// give A3. There are 997 codes per letter, so 100,000 rows repeat them many times.
std::string Codigo(char letra, unsigned n) {
  std::string codigo(1, letra);
  return codigo += std::to_string(n % 997);
}

void Agregar(benchmark::State& estado) {
  DefinirBasedatos("BENCH", Carpeta());
  for (auto _ : estado) {
    CrearAsig();
    Tabla t("BENCH", "asig");
    t.Open();
    // The fields are looked up once, which keeps the search by name out of the row loop.
    Campo &n = t.FieldByName("N"), &n2 = t.FieldByName("N2"), &id = t.FieldByName("ID");
    Campo &asig = t.FieldByName("ASIG"), &grup = t.FieldByName("GRUP"), &prof = t.FieldByName("PROF");
    Campo &aula = t.FieldByName("AULA0"), &sesi = t.FieldByName("SESI"), &pref = t.FieldByName("PREF");
    Campo &profn = t.FieldByName("PROFN"), &grupn = t.FieldByName("GRUPN");
    unsigned x = 1;
    for (int i = 0; i < kFilas; ++i) {
      // A congruential generator with a fixed start, so each run writes the same rows; unsigned
      // overflow simply wraps. The first x is 1103527590, and x >> 8 gives ASIG the code A623.
      x = x * 1103515245u + 12345u;
      t.Append();
      // The remainder keeps the value within a 16-bit integer. N therefore repeats: row 30000 gets
      // 0 again.
      n.SetAsInteger(i % 30000);
      n2.SetAsInteger((kFilas - i) % 30000);
      id.SetAsInteger(i % 5000);
      asig.SetAsString(Codigo('A', x >> 8));
      grup.SetAsString(Codigo('G', x >> 12));
      prof.SetAsString(Codigo('P', x >> 16));
      aula.SetAsString(Codigo('R', x >> 4));
      sesi.SetAsString("2 1 1");
      pref.SetAsString("L1 M2 X3");
      profn.SetAsInteger(static_cast<int>((x >> 10) % 30000));
      grupn.SetAsInteger(static_cast<int>((x >> 14) % 30000));
      t.Post();
    }
    t.Close();  // the .mdx is written here
  }
  // The row count is per iteration; the library multiplies it by the iterations and divides by the
  // time.
  estado.counters["filas/s"] = benchmark::Counter(kFilas, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Agregar)->Unit(benchmark::kMillisecond)->Iterations(1);

void Leer(benchmark::State& estado, const char* indice) {
  DefinirBasedatos("BENCH", Carpeta());
  for (auto _ : estado) {
    Tabla t("BENCH", "asig");
    t.SetIndexName(indice);
    t.Open();
    long suma = 0;
    Campo &n = t.FieldByName("N"), &asig = t.FieldByName("ASIG"), &prof = t.FieldByName("PROF");
    // Adding up the values forces the three fields to be read in every row.
    for (t.First(); !t.Eof(); t.Next()) suma += n.AsInteger() + static_cast<long>(asig.AsString().size() + prof.AsString().size());
    benchmark::DoNotOptimize(suma);
  }
  estado.counters["filas/s"] = benchmark::Counter(kFilas, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(Leer, N, "N")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Leer, ASIG, "ASIG")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Leer, PROF, "PROF")->Unit(benchmark::kMillisecond);

void FindKey(benchmark::State& estado) {
  DefinirBasedatos("BENCH", Carpeta());
  Tabla t("BENCH", "asig");
  t.SetIndexName("PROF");
  t.Open();
  unsigned i = 0, halladas = 0;
  // 7919 leaves 940 when divided by the prime 997, so the keys jump about, P0, P940, P883, and 997
  // lookups in a row use different codes.
  for (auto _ : estado) halladas += t.FindKey({Codigo('P', i++ * 7919u)});
  benchmark::DoNotOptimize(halladas);
}
BENCHMARK(FindKey);

}  // namespace

BENCHMARK_MAIN();
