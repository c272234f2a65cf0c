// Lookups, wildcards, the Shell sort, combinations, permutations and text helpers.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "shared/ordenar.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/tests/escuela.h"

namespace {

using BusquedasTest = Escuela;

TEST_F(BusquedasTest, BuscarEntidad) {
  Grupo("AB12");
  Grupo("1A");
  Grupo("A*");
  NumGrupos = 2;  // "A*" is beyond the count
  CuentaBusqueda = &NumGrupos;
  EXPECT_EQ(BuscarEntidad(FichasGrupos, "1A", -1), 1);
  EXPECT_EQ(BuscarEntidad(FichasGrupos, "A*", -1), kVarios);  // a pattern matching AB12
  // The skipped entity still matches its own code in the pattern pass: "several", never
  // an index below 29998, which is what a check for repeated codes looks at.
  EXPECT_EQ(BuscarEntidad(FichasGrupos, "1A", 1), kVarios);
  EXPECT_EQ(BuscarEntidad(FichasGrupos, "AB12", 0), kVarios);
  EXPECT_EQ(BuscarEntidad(FichasGrupos, "*", 0), kVarios);  // the pattern pass skips nothing
  EXPECT_EQ(BuscarEntidad(FichasGrupos, "", -1), kNinguno);
  EXPECT_EQ(BuscarEntidad(FichasGrupos, "ZZ", -1), kNinguno);

  NumGrupos = 3;
  EXPECT_EQ(BuscarEntidad(FichasGrupos, "A*", -1), 2);  // an exact match comes first

  // The count is that of CuentaBusqueda, never beyond the array.
  Profesor("P1");
  CuentaBusqueda = &NumProfesores;
  EXPECT_EQ(BuscarEntidad(FichasProfesores, "P1", -1), 0);
  int demasiados = CapProfesores + 50;
  CuentaBusqueda = &demasiados;
  EXPECT_EQ(BuscarEntidad(FichasProfesores, "ZZ", -1), kNinguno);
}

TEST_F(BusquedasTest, BuscarNombreYLinea) {
  const int mat = NombreAsig("MAT"), len = NombreAsig("LEN");
  const int g = Grupo("1A"), p = Profesor("P1"), p2 = Profesor("P2");
  EXPECT_EQ(BuscarNombreAsig("LEN", -1), len);
  EXPECT_EQ(BuscarNombreAsig("LEN", len), kNinguno);
  EXPECT_EQ(BuscarNombreAsig("", -1), kNinguno);

  const int l0 = Linea(mat, g, p, kNinguno);
  const int l1 = Linea(mat, g, p, kNinguno);
  Asignaturas[l1].NCON = 7;
  const int l2 = Linea(len, g, kVarios, kNinguno);
  const int l3 = Linea(len, kNinguno, p2, kNinguno);
  EXPECT_EQ(BuscarAsignatura("MAT", "1A", "P1"), l0);
  EXPECT_EQ(BuscarAsignaturaConex("MAT", "1A", "P1", 7), l1);
  EXPECT_EQ(BuscarAsignaturaConex("MAT", "1A", "P1", 8), l0);
  EXPECT_EQ(BuscarAsignatura("LEN", "1A", "P2"), l2);  // an indeterminate teacher matches any
  EXPECT_EQ(BuscarAsignatura("LEN", "", "P2"), l3);    // no group and an empty code
  EXPECT_EQ(BuscarAsignatura("LEN", "1B", "P2"), kNinguno);
  EXPECT_EQ(BuscarAsignatura("MAT", "1A", "P2"), kNinguno);
}

// Every answer of the lookups with a code index alive is the one the comparisons give
// without it: repeated codes, codes of five bytes with no terminator, patterns, the skipped
// position, free records and a count below the records written.
TEST_F(BusquedasTest, ElIndiceDeCodigosRespondeComoLaComparacion) {
  for (const char* abrev : {"1A", "1B", "1A", "A*", "FR", "1B", "1A"}) Grupo(abrev);
  FichasGrupos[4].Indice = kNinguno;  // a free record still has its code compared
  FichasGrupos[2].ABREV[3] = 'Q';      // after the terminator: not part of the code
  for (int g : {7, 8}) {               // five bytes and no terminator, then a 'X' after them
    Grupo("");
    std::memcpy(FichasGrupos[g].ABREV, "ABCDE", 5);
    FichasGrupos[g].Reservado1[0] = g == 8 ? 'X' : '\0';
  }
  NumGrupos = 8;  // the second ABCDE and anything after it are beyond the count
  for (const char* abrev : {"MAT", "LEN", "MAT"}) NombreAsig(abrev);
  std::memcpy(NombresAsig[1].ABREV, "LENGU", 5);

  const char* codigos[] = {"1A", "1B", "A*", "FR", "ZZ", "ABCDE", "ABCDEX", "ABCD", "ABCDEF",
                           "1*", "*", "*B", "QQ", "MAT", "LENGU", "LENGUA", "LEN"};
  const int saltos[] = {-1, 0, 1, 2, 5, 7, 8, 99};
  struct Respuesta { int grupo, nombre; };
  auto responder = [&] {
    std::vector<Respuesta> r;
    for (const char* codigo : codigos)
      for (int saltar : saltos)
        r.push_back({BuscarEntidad(FichasGrupos, codigo, saltar), BuscarNombreAsig(codigo, saltar)});
    return r;
  };
  const std::vector<Respuesta> comparando = responder();
  const TIndiceCodigos indice;
  const std::vector<Respuesta> conIndice = responder();
  for (std::size_t k = 0; k < comparando.size(); ++k) {
    const char* codigo = codigos[k / std::size(saltos)];
    const int saltar = saltos[k % std::size(saltos)];
    EXPECT_EQ(conIndice[k].grupo, comparando[k].grupo) << codigo << " / " << saltar;
    EXPECT_EQ(conIndice[k].nombre, comparando[k].nombre) << codigo << " / " << saltar;
  }
  // A few of them by value, so that both ways cannot be wrong together.
  EXPECT_EQ(BuscarEntidad(FichasGrupos, "1A", 0), 2);
  EXPECT_EQ(BuscarEntidad(FichasGrupos, "1B", 1), 5);
  EXPECT_EQ(BuscarEntidad(FichasGrupos, "ABCDEF", -1), 7);
  EXPECT_EQ(BuscarEntidad(FichasGrupos, "ABCDE", 7), kVarios);  // itself, in the pattern pass
  EXPECT_EQ(BuscarEntidad(FichasGrupos, "FR", -1), kNinguno);    // the record is free
  EXPECT_EQ(BuscarNombreAsig("MAT", 0), 2);
  EXPECT_EQ(BuscarNombreAsig("LEN", -1), kNinguno);
}

// The same over many codes, many of them sharing a place in the table.
TEST_F(BusquedasTest, ElIndiceDeCodigosConMuchasEntidades) {
  std::vector<std::string> codigos;
  for (int k = 0; k < 700; ++k) codigos.push_back("P" + std::to_string(k * 7 % 500));
  for (const std::string& c : codigos) Profesor(c.c_str());
  CuentaBusqueda = &NumProfesores;
  codigos.push_back("P501");
  std::vector<int> comparando;
  for (const std::string& c : codigos)
    for (int saltar : {-1, 3, 503}) comparando.push_back(BuscarEntidad(FichasProfesores, c.c_str(), saltar));
  const TIndiceCodigos indice;
  std::size_t k = 0;
  for (const std::string& c : codigos)
    for (int saltar : {-1, 3, 503})
      EXPECT_EQ(BuscarEntidad(FichasProfesores, c.c_str(), saltar), comparando[k++]) << c << " / " << saltar;
}

// The index answers only for the arrays and counts it was made for, and only while it lives:
// afterwards a changed code is found at once.
TEST_F(BusquedasTest, ElIndiceDeCodigosNoQuedaViejo) {
  Grupo("1A");
  Grupo("1B");
  Profesor("P1");
  Aula("A1");
  Aula("A2");
  {
    const TIndiceCodigos indice;
    NumGrupos = 1;
    EXPECT_EQ(BuscarEntidad(FichasGrupos, "1B", -1), kNinguno);
    NumGrupos = 2;
    EXPECT_EQ(BuscarEntidad(FichasGrupos, "1B", -1), 1);
    // Another array of entities over the same count is compared record by record.
    std::vector<TEntidad> copia(FichasGrupos, FichasGrupos + 2);
    std::memcpy(copia[1].ABREV, "2B", 3);
    EXPECT_EQ(BuscarEntidad(copia.data(), "2B", -1), 1);
    EXPECT_EQ(BuscarEntidad(FichasAulas, "1B", -1), kNinguno);  // the rooms, over two
    // And the count read is the one CuentaBusqueda points at.
    CuentaBusqueda = &NumProfesores;
    EXPECT_EQ(BuscarEntidad(FichasGrupos, "1B", -1), kNinguno);
    CuentaBusqueda = &NumGrupos;
  }
  std::memcpy(FichasGrupos[1].ABREV, "2B", 3);
  EXPECT_EQ(BuscarEntidad(FichasGrupos, "2B", -1), 1);
  EXPECT_EQ(BuscarEntidad(FichasGrupos, "1B", -1), kNinguno);
  NombreAsig("MAT");
  {
    const TIndiceCodigos indice;
  }
  std::memcpy(NombresAsig[0].ABREV, "FIS", 4);
  EXPECT_EQ(BuscarNombreAsig("FIS", -1), 0);
}

TEST(Comodin, CoincideComodin) {
  struct Caso { const char* patron; const char* texto; int plegar; int resultado; };
  const Caso casos[] = {
      {"*12", "A12", 0, 1}, {"*12", "12X", 0, 1}, {"*12", "1X2", 0, 0}, {"A*", "AB", 0, 1},
      {"A*", "A", 0, 1},    {"A*", "BA", 0, 0},   {"A*B", "AXB", 0, 0}, {"A*B", "A*B", 0, 1},
      {"ab*", "ABC", 1, 1}, {"ab*", "ABC", 0, 0}, {"*", "", 0, 1},      {"", "", 0, 1},
      {"", "A", 0, 0},      {"*A*", "*AB", 0, 1}, {"*A*", "XAY", 0, 0}, {"\xF1*", "\xD1O", 1, 1},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(CoincideComodin(c.patron, c.texto, c.plegar), c.resultado)
        << c.patron << " / " << c.texto << " / " << c.plegar;
}

// Records every call of the sort on a vector of numbers.
struct Traza {
  std::vector<int> v;
  std::vector<std::string> llamadas;
  void Ordenar() {
    OrdenarShell(
        static_cast<int>(v.size()),
        [this](int i, int j) {
          llamadas.push_back("C" + std::to_string(i) + std::to_string(j));
          return v[i] - v[j];
        },
        [this](int i, int j) {
          llamadas.push_back("S" + std::to_string(i) + std::to_string(j));
          std::swap(v[i], v[j]);
        });
  }
};

TEST(OrdenarShell, OrdenDeComparacionesEIntercambios) {
  struct Caso { std::vector<int> v; std::vector<std::string> llamadas; };
  const Caso casos[] = {
      {{}, {}},
      {{5}, {}},
      {{2, 1}, {"C01", "S01"}},
      {{1, 2}, {"C01"}},
      {{1, 1}, {"C01"}},  // equal items are never exchanged
      {{3, 1, 2}, {"C01", "S01", "C12", "S12", "C01"}},
      {{4, 3, 2, 1}, {"C02", "S02", "C13", "S13", "C01", "S01", "C12", "C23", "S23", "C12"}},
  };
  for (const Caso& c : casos) {
    Traza t{c.v, {}};
    t.Ordenar();
    EXPECT_EQ(t.llamadas, c.llamadas);
    EXPECT_TRUE(std::is_sorted(t.v.begin(), t.v.end()));
  }
}

TEST(OrdenarShell, OrdenaCualquierSecuencia) {
  std::mt19937 azar(7);
  for (int n : {3, 10, 37, 500}) {
    Traza t;
    for (int i = 0; i < n; ++i) t.v.push_back(static_cast<int>(azar() % 50));
    std::vector<int> esperado = t.v;
    std::sort(esperado.begin(), esperado.end());
    t.Ordenar();
    EXPECT_EQ(t.v, esperado) << n;
  }
}

TEST(Combinaciones, SiguienteCombinacion) {
  signed char a[2] = {0, 1};
  std::vector<std::string> vistas;
  int r;
  while ((r = SiguienteCombinacion(a, 4, 2)) > 0) vistas.push_back({char('0' + a[0]), char('0' + a[1])});
  EXPECT_EQ(vistas, (std::vector<std::string>{"02", "12", "03", "13", "23"}));
  EXPECT_EQ(r, 0);
}

TEST(Combinaciones, Permutacion) {
  struct Caso { int n, k; std::vector<int> orden; };
  const Caso casos[] = {
      {1, 0, {0}},          {2, 0, {0, 1}},       {2, 1, {1, 0}},       {3, 0, {2, 1, 0}},
      {3, 1, {1, 2, 0}},    {3, 2, {2, 0, 1}},    {3, 3, {0, 2, 1}},    {3, 4, {1, 0, 2}},
      {3, 5, {0, 1, 2}},    {4, 0, {3, 2, 1, 0}}, {4, 23, {0, 1, 2, 3}},
  };
  for (const Caso& c : casos) {
    std::uint8_t orden[20] = {};
    Permutacion(c.n, c.k, orden);
    EXPECT_EQ(std::vector<int>(orden, orden + c.n), c.orden) << c.n << "," << c.k;
  }
  // Every k below n! gives a different permutation.
  std::vector<std::vector<int>> todas;
  for (int k = 0; k < 120; ++k) {
    std::uint8_t orden[20];
    Permutacion(5, k, orden);
    todas.emplace_back(orden, orden + 5);
  }
  std::sort(todas.begin(), todas.end());
  EXPECT_EQ(std::unique(todas.begin(), todas.end()), todas.end());
}

TEST(Combinaciones, Factorial) {
  EXPECT_EQ(Factorial(0), 1u);
  EXPECT_EQ(Factorial(1), 1u);
  EXPECT_EQ(Factorial(5), 120u);
  EXPECT_EQ(Factorial(13), static_cast<std::uint32_t>(6227020800ull));  // wraps
}

TEST(Textos, RecortarYCopiar) {
  char a[] = "   ";
  EXPECT_STREQ(RecortarDerecha(a), "");
  char b[] = "  ab c  ";
  EXPECT_STREQ(RecortarIzquierda(RecortarDerecha(b)), "ab c");
  char c[] = "..........";
  CopiarEnPosicion(c, "xyz", 4);
  EXPECT_STREQ(c, "....xyz...");
}

}  // namespace
