// The dBase engine: cursors, events, shared files, table operations and bad files.
#include "platform/dbase/dbase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/tests/carpeta_temporal.h"
#include "platform/tests/disco_lleno.h"
#include "platform/tests/disco_solo_lectura.h"
#include "platform/tests/tabla_danada.h"

namespace fs = std::filesystem;
using namespace plataforma;

namespace {

// Each test works in a directory of its own, known to the engine by the alias PRUEBA, so tables
// are reached by alias and name while the files they leave are inspected through Archivo.
// CrearProf and Agregar build the sample table, and Recorrer turns a walk of a cursor into a list
// that an expectation can compare.
class Dbase : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart and the test name keeps the tests of one run apart.
    // A directory left by an earlier process with the same id is removed before it is created
    // again, so no old table is found in it.
    carpeta_ = fs::temp_directory_path() /
               ("dbase_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(carpeta_);
    fs::create_directories(carpeta_);
    DefinirBasedatos("PRUEBA", carpeta_.string());
  }
  void TearDown() override { fs::remove_all(carpeta_); }

  // Teachers: N, ABREV, NOMBRE, DEPART; tags N, ABREV, DEPART.
  void CrearProf() {
    // The alias is written here in another case than in SetUp, so every test built on this table
    // also relies on aliases matching without regard to case.
    CrearTabla("Prueba", "Prof",
               {{"N", TipoCampo::SmallInt}, {"ABREV", TipoCampo::String, 4},
                {"NOMBRE", TipoCampo::String, 40}, {"DEPART", TipoCampo::String, 40}},
               {{"N"}, {"ABREV"}, {"DEPART"}});
  }
  // The rows go in as 2/B and then 1/A, so record order is B, A while the N and ABREV indexes both
  // give A, B: a test that reads A, B knows an index was in use. The cursor is gone on return,
  // which VaciarTabla needs, since it refuses a table that is open.
  void CrearProfConDosFilas() {
    CrearProf();
    Tabla t("PRUEBA", "Prof");
    t.Open();
    Agregar(t, 2, "B");
    Agregar(t, 1, "A");
  }
  // Needs an open table with the four columns of CrearProf. It goes through Append and Post like
  // any caller, so event handlers run and other cursors on the file are notified.
  void Agregar(Tabla& t, int n, const char* abrev, const char* nombre = "", const char* depart = "") {
    t.Append();
    t.FieldByName("N").SetAsInteger(n);
    t.FieldByName("ABREV").SetAsString(abrev);
    t.FieldByName("NOMBRE").SetAsString(nombre);
    t.FieldByName("DEPART").SetAsString(depart);
    t.Post();
  }
  // Starts at First, so what comes back follows the index, range and filter set at that moment. It
  // leaves the cursor at Eof: a test that goes on to read a field must move to a row first.
  std::vector<std::string> Recorrer(Tabla& t, const char* campo = "ABREV") {
    std::vector<std::string> v;
    for (t.First(); !t.Eof(); t.Next()) v.push_back(t.FieldByName(campo).AsString());
    return v;
  }
  // The name is joined as written, so on a case-sensitive disk it must match the spelling the file
  // was created with, unlike table names given to the engine.
  fs::path Archivo(const char* nombre) const { return carpeta_ / nombre; }

  fs::path carpeta_;
};

using V = std::vector<std::string>;

TEST_F(Dbase, CreaAbreYRecorreEnElOrdenDeCadaIndice) {
  CrearProf();
  EXPECT_TRUE(fs::exists(Archivo("Prof.dbf")));
  EXPECT_TRUE(fs::exists(Archivo("Prof.mdx")));
  Tabla t("PRUEBA", "prof.dbf");  // another case and the extension: the same file
  t.Open();
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_TRUE(t.Eof());
  // The rows are chosen so that three orders differ: as entered CC, AA, BB; by N 10, 20, 30 AA,
  // BB, CC; by DEPART Inglés, Lengua, Matemáticas BB, CC, AA. Each list below can therefore come
  // from one order alone.
  Agregar(t, 30, "CC", "Carmen", "Lengua");
  Agregar(t, 10, "AA", "Ana", "Matemáticas");
  Agregar(t, 20, "BB", "Bea", "Inglés");
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_EQ(Recorrer(t), (V{"CC", "AA", "BB"}));  // record order
  // The tag was created as N; lower case finds it too.
  t.SetIndexName("n");
  EXPECT_EQ(Recorrer(t), (V{"AA", "BB", "CC"}));
  t.SetIndexName("DEPART");
  EXPECT_EQ(Recorrer(t), (V{"BB", "CC", "AA"}));
  EXPECT_THROW(t.SetIndexName("NADA"), ErrorDbase);
  t.SetIndexName("N");
  // Last sets Eof yet stays on the last row, so its fields can be read and Prior goes straight to
  // the row before it.
  t.Last();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "CC");
  t.Prior();
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "BB");
  // The cursor is on BB, second of three by N. Five steps back are asked for but one is possible,
  // so the result is the distance really moved, -1, and Bof is set.
  EXPECT_EQ(t.MoveBy(-5), -1);
  EXPECT_TRUE(t.Bof());
  EXPECT_EQ(t.RecNo(), 2);  // physical record number of AA
}

TEST_F(Dbase, CamposRecortadosCortadosYNumerosComoDecimales) {
  // With no tags in the list, no .mdx is made.
  CrearTabla("PRUEBA", "Mixta",
             {{"TEXTO", TipoCampo::String, 5}, {"ENTERO", TipoCampo::Integer}, {"REAL", TipoCampo::Float},
              {"MARCA", TipoCampo::Boolean}, {"CORTO", TipoCampo::SmallInt}, {"COLOR", TipoCampo::String, 10}},
             {});
  EXPECT_FALSE(fs::exists(Archivo("Mixta.mdx")));
  Tabla t("PRUEBA", "MIXTA");
  t.Open();
  // The file stores SmallInt as a numeric column of width 6, and the type read back from it is
  // Float. Code that looks at DataType can't tell the two apart after creation.
  EXPECT_EQ(t.FieldByName("CORTO").DataType(), TipoCampo::Float);
  t.Append();
  t.FieldByName("TEXTO").SetAsString("abcdefgh");
  t.FieldByName("ENTERO").SetAsInteger(-123456);
  t.FieldByName("REAL").SetAsFloat(7.5);
  t.FieldByName("MARCA").SetAsBoolean(true);
  t.FieldByName("CORTO").SetAsString("12");
  t.FieldByName("COLOR").SetAsString("8421504");
  // Eight digits do not fit in six. The refused value must leave the field as it was: the 12 set
  // before is read back below, and so is the 7.5 that the bad text for REAL does not replace.
  EXPECT_THROW(t.FieldByName("CORTO").SetAsInteger(12345678), ErrorDbase);  // too wide for N 6
  EXPECT_THROW(t.FieldByName("REAL").SetAsString("x1"), ErrorConversion);
  t.Post();
  t.Append();
  t.FieldByName("TEXTO").SetAsString("  a ");
  // COLOR is a text column. AsInteger converts its content when asked, so 8421504 in the first row
  // reads as a number and this word throws.
  t.FieldByName("COLOR").SetAsString("rojo");
  t.Post();
  t.First();
  EXPECT_EQ(t.FieldByName("TEXTO").AsString(), "abcde");
  EXPECT_EQ(t.FieldByName("ENTERO").AsFloat(), -123456.0);
  EXPECT_EQ(t.FieldByName("REAL").AsString(), "7.5");
  EXPECT_TRUE(t.FieldByName("MARCA").AsBoolean());
  EXPECT_EQ(t.FieldByName("CORTO").AsInteger(), 12);
  EXPECT_EQ(t.FieldByName("COLOR").AsInteger(), 8421504);
  t.Next();
  EXPECT_EQ(t.FieldByName("TEXTO").AsString(), "  a");  // trailing blanks go, leading stay
  // ENTERO and MARCA were never set in this row, so they are null, and a null number reads as 0
  // instead of throwing. Callers that must tell 0 from nothing have to ask IsNull.
  EXPECT_TRUE(t.FieldByName("ENTERO").IsNull());
  EXPECT_EQ(t.FieldByName("ENTERO").AsInteger(), 0);
  EXPECT_TRUE(t.FieldByName("MARCA").IsNull());
  EXPECT_THROW(t.FieldByName("COLOR").AsInteger(), ErrorConversion);
  EXPECT_THROW(t.FieldByName("NOEXISTE"), ErrorDbase);
  EXPECT_THROW(t.FieldByName("TEXTO").SetAsString("x"), ErrorDbase);  // not in edit mode
}

TEST_F(Dbase, EditarLaClaveDelIndiceActualMueveElCursorConElRegistro) {
  CrearProf();
  Tabla t("PRUEBA", "Prof");
  t.Open();
  Agregar(t, 1, "A");
  Agregar(t, 2, "B");
  Agregar(t, 3, "C");
  t.SetIndexName("N");
  t.First();
  t.Edit();
  // By N the order becomes B 2, C 3, A 10. The cursor stays with the record, not with its old
  // place, so after the post it is still on A and the next step is Eof.
  t.FieldByName("N").SetAsInteger(10);  // A moves to the end
  t.Post();
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "A");
  t.Next();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(Recorrer(t), (V{"B", "C", "A"}));
  // Renumbering every row while walking the index of another key visits each once.
  t.SetIndexName("ABREV");
  // Walked by ABREV, A gets 100, B 99 and C 98, so the N index then gives C, B, A. Editing N does
  // not move a row within the ABREV index, which is why the walk is not disturbed.
  int n = 100;
  for (t.First(); !t.Eof(); t.Next()) {
    t.Edit();
    t.FieldByName("N").SetAsInteger(n--);
    t.Post();
  }
  t.SetIndexName("N");
  EXPECT_EQ(Recorrer(t), (V{"C", "B", "A"}));
}

TEST_F(Dbase, EventosDeAltaEnvioYBorrado) {
  CrearProf();
  Tabla t("PRUEBA", "Prof");
  std::vector<std::string> orden;
  // Runs inside Append, once the new row can take values. The pending row is not yet part of
  // RecordCount, so in an empty table N becomes 0 + 1 = 1.
  t.OnNewRecord = [&](Tabla& x) {
    orden.push_back("nuevo");
    x.FieldByName("N").SetAsInteger(x.RecordCount() + 1);
  };
  // The call is recorded before the throw, so a refused post leaves an "antes" with no "despues"
  // after it.
  t.BeforePost = [&](Tabla& x) {
    orden.push_back("antes");
    if (x.FieldByName("ABREV").AsString() == "MAL") throw AbortoSilencioso();
  };
  t.AfterPost = [&](Tabla&) { orden.push_back("despues"); };
  t.BeforeDelete = [&](Tabla& x) {
    if (x.FieldByName("ABREV").AsString() == "*") throw AbortoSilencioso();
  };
  t.Open();
  t.Append();
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 1);
  EXPECT_FALSE(t.Modified());  // values of OnNewRecord alone ...
  t.First();                   // ... so moving away cancels the row
  EXPECT_EQ(t.State(), EstadoTabla::Navegacion);
  EXPECT_TRUE(t.IsEmpty());

  t.Append();
  t.FieldByName("ABREV").SetAsString("MAL");
  EXPECT_THROW(t.Post(), AbortoSilencioso);
  EXPECT_EQ(t.State(), EstadoTabla::Insercion);  // stays for correction
  t.FieldByName("ABREV").SetAsString("*");
  t.Post();
  // Two appends give the two "nuevo"; the first row was cancelled by First and never reached
  // BeforePost. The refused post gives one "antes", and the corrected one gives "antes" and
  // "despues".
  EXPECT_EQ(orden, (V{"nuevo", "nuevo", "antes", "antes", "despues"}));
  EXPECT_THROW(t.Delete(), AbortoSilencioso);
  EXPECT_EQ(t.RecordCount(), 1);

  t.Append();
  t.FieldByName("ABREV").SetAsString("X");
  t.Next();  // modified: posted by the move
  EXPECT_EQ(t.RecordCount(), 2);
  // In record order the second row is X, which BeforeDelete lets go. It was the last row, so after
  // the delete the cursor falls back on the row left, "*".
  t.First();
  t.Next();
  t.Delete();
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "*");

  // A handler that posts the new row itself and puts it back into edit mode.
  t.OnNewRecord = [](Tabla& x) {
    x.FieldByName("ABREV").SetAsString("P");
    x.Post();
    x.Edit();
  };
  // The earlier handler refers to the test's list of events, which is not checked from here on.
  t.BeforePost = nullptr;
  // Append must cope with a handler that has already posted: it returns in the state the handler
  // left, Edicion, and the row P is kept when First moves away, giving two rows.
  t.Append();
  EXPECT_EQ(t.State(), EstadoTabla::Edicion);
  t.First();
  EXPECT_EQ(t.RecordCount(), 2);
  // A silent abort inside OnNewRecord refuses the insert.
  t.OnNewRecord = [](Tabla&) { throw AbortoSilencioso(); };
  // The exception reaches the caller of Append, the table goes back to browsing and the count
  // stays at 2, so no half-made row is left behind.
  EXPECT_THROW(t.Append(), AbortoSilencioso);
  EXPECT_EQ(t.State(), EstadoTabla::Navegacion);
  EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(Dbase, DosCursoresSobreUnArchivoVenLasEscriturasDelOtro) {
  CrearProf();
  // The two spellings lead to one file, which is what lets each cursor see the other's rows.
  Tabla a("PRUEBA", "prof"), b("PRUEBA", "PROF");
  a.SetIndexName("N");
  b.SetIndexName("ABREV");
  b.AutoRefresh = true;
  a.Open();
  b.Open();
  int avisos = 0;
  // Counts the Datos notices alone; any other kind adds 0. The two posts made through the other
  // cursor must bring exactly two.
  b.Subscribe([&](Aviso av) { avisos += av == Aviso::Datos; });
  Agregar(a, 2, "ZZ");
  Agregar(a, 1, "YY");
  EXPECT_EQ(avisos, 2);
  EXPECT_EQ(Recorrer(b), (V{"YY", "ZZ"}));
  EXPECT_EQ(Recorrer(a), (V{"YY", "ZZ"}));
  // Found by ABREV, ZZ gets N = 0 through one cursor. The other walks by N and must now meet ZZ
  // (0) before YY (1), so the change has to reach its index order as well as its rows.
  b.FindKey({"ZZ"});
  b.Edit();
  b.FieldByName("N").SetAsInteger(0);
  b.Post();
  EXPECT_EQ(Recorrer(a), (V{"ZZ", "YY"}));
  EXPECT_THROW(VaciarTabla("PRUEBA", "prof"), ErrorDbase);  // open
  Tabla c("PRUEBA", "prof");
  // An exclusive open is refused while other cursors hold the table, here the two still open
  // above.
  c.Exclusive = true;
  EXPECT_THROW(c.Open(), ErrorDbase);
}

TEST_F(Dbase, BusquedaRangoFiltroYMarcas) {
  CrearProf();
  Tabla t("PRUEBA", "Prof");
  t.Open();
  Agregar(t, 1, "A1", "Uno", "d'Anglès");
  Agregar(t, 2, "B2", "Dos", "Ciencias");
  Agregar(t, 3, "B3", "Tres", "d'Anglès");
  Agregar(t, 4, "C4", "Cuatro", "Ciencias");
  t.SetIndexName("ABREV");
  EXPECT_TRUE(t.FindKey({"B3"}));
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 3);
  EXPECT_FALSE(t.FindKey({"B"}));  // keys are padded: no prefix match
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 3);  // position kept
  // Goes to the first key not below the one given: "B" lands on B2. When every key is lower, as
  // with "ZZ", it stays on the last row, C4, and does not end up at Eof with no row.
  t.FindNearest({"B"});
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "B2");
  t.FindNearest({"ZZ"});
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "C4");
  t.SetIndexName("N");
  EXPECT_TRUE(t.FindKey({4}));
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "C4");

  // Both ends belong to the range, so 2 to 3 keeps B2 and B3. The limits are keys of the current
  // index, N.
  t.SetRange({2}, {3});
  EXPECT_EQ(Recorrer(t), (V{"B2", "B3"}));
  t.CancelRange();
  EXPECT_EQ(t.RecordCount(), 4);

  // The value holds an apostrophe and is passed as a typed Valor, not written into an expression,
  // so it needs no quoting.
  t.SetFilter(std::vector<Condicion>{{"DEPART", Condicion::Operador::Igual, Valor("d'Anglès")}});
  t.SetFiltered(true);
  EXPECT_EQ(Recorrer(t), (V{"A1", "B3"}));
  // Key searches respect the filter: 3 is in d'Anglès and is found, while 2 exists in the table
  // but not among the filtered rows.
  EXPECT_TRUE(t.FindKey({3}));
  EXPECT_FALSE(t.FindKey({2}));  // filtered out
  // Adding a predicate does not replace the conditions. Tres and Cuatro are longer than three
  // letters, and of those two just Tres is in d'Anglès, so B3 alone is left.
  t.SetFilter([](Tabla& x) { return x.FieldByName("NOMBRE").AsString().size() > 3; });
  EXPECT_EQ(Recorrer(t), (V{"B3"}));  // both the conditions and the predicate
  t.SetFiltered(false);

  // The fields are split at the semicolon and paired in order with the values; the last argument
  // makes the comparison ignore case.
  EXPECT_TRUE(t.Locate("DEPART;NOMBRE", {"ciencias", "cuatro"}, true));
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 4);
  EXPECT_FALSE(t.Locate("DEPART", {"ciencias"}));  // case counts by default
  Marca m = t.GetBookmark();
  t.First();
  EXPECT_TRUE(t.GotoBookmark(m));
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 4);
  // A bookmark does not survive the deletion of its record: both calls then answer false, without
  // an exception, so callers have to look at the result.
  t.Delete();
  EXPECT_FALSE(t.BookmarkValid(m));
  EXPECT_FALSE(t.GotoBookmark(m));
}

TEST_F(Dbase, IndicesDescendentesYDeExpresion) {
  // TNCG is a key joined from four columns, and the third value given for HORAS makes that tag
  // descending.
  CrearTabla("PRUEBA", "Grup",
             {{"N", TipoCampo::SmallInt}, {"TURNO", TipoCampo::String, 1}, {"NIVEL", TipoCampo::String, 5},
              {"CURSO", TipoCampo::String, 3}, {"GRUPO", TipoCampo::String, 1}, {"HORAS", TipoCampo::Float}},
             {{"N"}, {"TNCG", "TURNO+NIVEL+CURSO+GRUPO"}, {"HORAS", "", true}});
  Tabla t("PRUEBA", "grup");
  t.Open();
  struct F {
    const char *turno, *nivel, *curso, *grupo;
    double horas;
  };
  // M/ESO/1 appears with groups A and B, entered as B then A, so the last part of the joined key
  // has to decide their order. HORAS includes a negative, a fraction and zero to test the order of
  // numeric keys.
  for (F f : {F{"M", "ESO", "1", "B", 2.5}, F{"M", "BACH", "2", "A", 10}, F{"M", "ESO", "1", "A", -1},
              F{"T", "ESO", "1", "A", 0}}) {
    t.Append();
    t.FieldByName("TURNO").SetAsString(f.turno);
    t.FieldByName("NIVEL").SetAsString(f.nivel);
    t.FieldByName("CURSO").SetAsString(f.curso);
    t.FieldByName("GRUPO").SetAsString(f.grupo);
    t.FieldByName("HORAS").SetAsFloat(f.horas);
    t.Post();
  }
  t.SetIndexName("TNCG");
  EXPECT_EQ(Recorrer(t, "HORAS"), (V{"10", "-1", "2.5", "0"}));  // "MBACH2  A" < "MESO 1  A"
  // FindKey takes one value for each column of the expression, in the order they are joined.
  EXPECT_TRUE(t.FindKey({"M", "ESO", "1", "B"}));
  EXPECT_EQ(t.FieldByName("HORAS").AsFloat(), 2.5);
  // Giving fewer values than the key has parts limits the leading ones alone: every M/ESO key is
  // inside, whatever its course and group, hence two rows.
  t.SetRange({"M", "ESO"}, {"M", "ESO"});
  EXPECT_EQ(t.RecordCount(), 2);
  t.CancelRange();
  t.SetIndexName("HORAS");
  // Descending by value: 10, 2.5, 0, -1. Compared as text, "2.5" would come before "10".
  EXPECT_EQ(Recorrer(t, "HORAS"), (V{"10", "2.5", "0", "-1"}));
  EXPECT_TRUE(t.FindKey({0}));
  EXPECT_EQ(t.FieldByName("TURNO").AsString(), "T");
  // Read from the files on disk, the tags come back in the order of creation, with their
  // expression and direction.
  std::vector<DefIndice> leidos = LeerIndices("PRUEBA", "GRUP");
  ASSERT_EQ(leidos.size(), 3u);
  EXPECT_EQ(leidos[1].expresion, "TURNO+NIVEL+CURSO+GRUPO");
  EXPECT_TRUE(leidos[2].descendente);
}

TEST_F(Dbase, MemosCalculadosBusquedasYMaestroDetalle) {
  CrearTabla("PRUEBA", "NivCur", {{"NIVCUR", TipoCampo::String, 8}}, {{"NIVCUR"}});
  CrearTabla("PRUEBA", "AsigCur",
             {{"NIVCUR", TipoCampo::String, 8}, {"ABREV", TipoCampo::String, 4}, {"NOTA", TipoCampo::Memo}},
             {{"NIVCUR"}, {"ABREV"}});
  CrearTabla("PRUEBA", "NomAsg", {{"ABREV", TipoCampo::String, 4}, {"NOMBRE", TipoCampo::String, 40}}, {{"ABREV"}});
  EXPECT_TRUE(fs::exists(Archivo("AsigCur.dbt")));
  Tabla cursos("PRUEBA", "NivCur"), asig("PRUEBA", "AsigCur"), nombres("PRUEBA", "NomAsg");
  cursos.SetIndexName("NIVCUR");
  asig.SetIndexName("NIVCUR");
  // NOMBRE is not stored in AsigCur: it is looked up in the other table, in the row whose ABREV
  // equals the one of the current row.
  asig.AddLookupField("NOMBRE", 40, "ABREV", nombres, "ABREV", "NOMBRE");
  asig.AddCalculatedField("LARGO", TipoCampo::Float);
  // Computes a field from the stored memo, so LARGO changes with the row the cursor is on. The
  // value is a length in bytes, not in letters.
  asig.OnCalcFields = [](Tabla& x) {
    x.FieldByName("LARGO").SetAsInteger(static_cast<int>(x.FieldByName("NOTA").AsString().size()));
  };
  cursos.Open();
  asig.Open();
  nombres.Open();
  for (const char* c : {"1ESOA", "2ESOB"}) {
    cursos.Append();
    cursos.FieldByName("NIVCUR").SetAsString(c);
    cursos.Post();
  }
  nombres.Append();
  nombres.FieldByName("ABREV").SetAsString("MAT");
  nombres.FieldByName("NOMBRE").SetAsString("Matemáticas");
  nombres.Post();
  std::string largo(1500, 'x');
  struct F {
    const char *nivcur, *abrev;
    std::string nota;
  };
  for (const F& f : {F{"1ESOA", "MAT", "primera línea\r\nsegunda"}, F{"1ESOA", "LEN", ""}, F{"2ESOB", "MAT", largo}}) {
    asig.Append();
    asig.FieldByName("NIVCUR").SetAsString(f.nivcur);
    asig.FieldByName("ABREV").SetAsString(f.abrev);
    asig.FieldByName("NOTA").SetAsString(f.nota);
    asig.Post();
  }
  // The link works through the current index of the detail, NIVCUR, and keeps the rows whose key
  // equals the field of that name in the master's current row.
  asig.SetMasterSource(&cursos, "NIVCUR");
  cursos.First();
  EXPECT_EQ(asig.RecordCount(), 2);
  EXPECT_EQ(asig.FieldByName("NOMBRE").AsString(), "Matemáticas");
  EXPECT_EQ(asig.FieldByName("NOTA").AsString(), "primera línea\r\nsegunda");
  // "primera línea" is 13 bytes, the line break 2 and "segunda" 7: 22. In UTF-8 the í would take
  // two bytes and give 23.
  EXPECT_EQ(asig.FieldByName("LARGO").AsInteger(), 22);  // CP1252: one byte a letter
  asig.Next();
  // This row's subject is LEN, which NomAsg does not have; a lookup without a match gives an empty
  // text, not an error.
  EXPECT_EQ(asig.FieldByName("NOMBRE").AsString(), "");
  cursos.Next();
  EXPECT_EQ(asig.RecordCount(), 1);
  EXPECT_EQ(asig.FieldByName("NOTA").AsString(), largo);
  // Row 0 is the first row of the linked detail, not of the whole table, and calculated fields
  // have a column index like stored ones.
  EXPECT_EQ(asig.TextAt(0, asig.FieldByName("LARGO").Index()), "1500");
  // While the master's controls are off, the detail does not follow it.
  cursos.DisableControls();
  cursos.First();
  EXPECT_EQ(asig.RecordCount(), 1);
  // Turning the controls on again makes the detail catch up at once, without another move of the
  // master: from the one row of 2ESOB to the two of 1ESOA.
  cursos.EnableControls();
  EXPECT_EQ(asig.RecordCount(), 2);
  asig.Edit();
  asig.FieldByName("NOTA").SetAsString("cambiada");
  asig.Post();
  // Without the link the whole table can be searched again. Closing and opening then makes the
  // check read the changed memo from the files.
  asig.SetMasterSource(nullptr, {});
  asig.Close();
  asig.Open();
  ASSERT_TRUE(asig.Locate("NIVCUR;ABREV", {"1ESOA", "MAT"}));
  EXPECT_EQ(asig.FieldByName("NOTA").AsString(), "cambiada");
}

TEST_F(Dbase, ModeloDeFilasParaRejillas) {
  CrearProf();
  Tabla t("PRUEBA", "Prof");
  t.SetIndexName("ABREV");
  t.Open();
  std::vector<Aviso> avisos;
  int id = t.Subscribe([&](Aviso a) { avisos.push_back(a); });
  // The calls nest: two disables need two enables. The first enable must stay silent, and the
  // second sends a single Datos for both inserts together.
  t.DisableControls();
  t.DisableControls();
  Agregar(t, 1, "B");
  Agregar(t, 2, "A");
  t.EnableControls();
  EXPECT_TRUE(avisos.empty());
  t.EnableControls();
  EXPECT_EQ(avisos, (std::vector<Aviso>{Aviso::Datos}));
  EXPECT_EQ(t.RowCount(), 2);
  // Rows are counted from 0 in the order of the current index and columns from 0 in field order,
  // so (0, 1) is the ABREV of A and (1, 0) the N of B.
  EXPECT_EQ(t.TextAt(0, 1), "A");
  EXPECT_EQ(t.TextAt(1, 0), "1");
  t.GoToRow(1);
  EXPECT_EQ(t.CurrentRow(), 1);
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "B");
  t.Unsubscribe(id);
}

TEST_F(Dbase, VaciarYRenombrarConservanCamposEIndices) {
  CrearProfConDosFilas();
  VaciarTabla("PRUEBA", "PROF");
  {
    Tabla t("PRUEBA", "Prof");
    // The tag can still be selected after the table was emptied, and the row added next goes into
    // it.
    t.SetIndexName("ABREV");
    t.Open();
    EXPECT_TRUE(t.IsEmpty());
    Agregar(t, 3, "C");
  }
  // The table must be closed by now, which the block above sees to. The .dbf and the .mdx move
  // together, since the tags are found through the table's name.
  RenombrarTabla("PRUEBA", "prof", "ProfTemp");
  EXPECT_FALSE(ExisteTabla("PRUEBA", "Prof"));
  EXPECT_TRUE(fs::exists(Archivo("ProfTemp.dbf")));
  EXPECT_TRUE(fs::exists(Archivo("ProfTemp.mdx")));
  Tabla t("PRUEBA", "proftemp");
  t.SetIndexName("DEPART");
  t.Open();
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(t.FieldCount(), 4);
  EXPECT_EQ(t.IndexNames(), (V{"N", "ABREV", "DEPART"}));
  std::vector<DefCampo> campos = LeerCampos("PRUEBA", "ProfTemp");
  ASSERT_EQ(campos.size(), 4u);
  EXPECT_EQ(campos[2].tipo, TipoCampo::String);
  EXPECT_EQ(campos[2].tamano, 40);
  // N was created as SmallInt; what the file keeps is a numeric column, so it is read back as
  // Float.
  EXPECT_EQ(campos[0].tipo, TipoCampo::Float);
  // A table named in another case is found and replaced.
  t.Close();
  CrearTabla("PRUEBA", "PROFTEMP", {{"X", TipoCampo::String, 2}}, {});
  EXPECT_EQ(LeerCampos("PRUEBA", "proftemp").size(), 1u);
  // The file keeps the spelling it already had, although the new table was asked for in capitals.
  EXPECT_TRUE(fs::exists(Archivo("ProfTemp.dbf")));
  EXPECT_TRUE(fs::exists(Archivo("ProfTemp.mdx")));  // left alone: the new table has no tags
}

TEST_F(Dbase, IndicePerdidoODanadoSeReconstruye) {
  CrearProfConDosFilas();
  // Two ways to lose the index: no .mdx at all, and one with text in it that is not an index. Both
  // must end in the same rebuilt file.
  for (const char* caso : {"falta", "basura"}) {
    fs::remove(Archivo("Prof.mdx"));
    if (std::string(caso) == "basura") std::ofstream(Archivo("Prof.mdx")) << "esto no es un índice";
    Tabla t("PRUEBA", "Prof");
    t.IndexDefs = {{"N"}, {"ABREV"}, {"DEPART"}};  // the tags the caller knows
    t.SetIndexName("N");
    t.Open();
    // Record order is B, A, so this order shows that the rebuilt N tag is in use.
    EXPECT_EQ(Recorrer(t), (V{"A", "B"})) << caso;
    t.Close();
    // The size is taken after Close. The junk text is a few bytes long, so a file this big has
    // really been written anew.
    EXPECT_GT(fs::file_size(Archivo("Prof.mdx")), 3000u) << caso;
  }
}

// Bytes of a file, changed by a function, written back.
void Alterar(const fs::path& ruta, const std::function<void(std::string&)>& cambio) {
  std::ifstream e(ruta, std::ios::binary);
  std::string datos((std::istreambuf_iterator<char>(e)), {});
  e.close();
  cambio(datos);
  std::ofstream(ruta, std::ios::binary | std::ios::trunc) << datos;
}

TEST_F(Dbase, ArchivosTruncadosDanadosOAjenosDanUnErrorQueLosNombra) {
  CrearTabla("PRUEBA", "T", {{"N", TipoCampo::SmallInt}, {"NOTA", TipoCampo::Memo}}, {{"N"}});
  {
    Tabla t("PRUEBA", "T");
    t.Open();
    t.Append();
    t.FieldByName("N").SetAsInteger(1);
    t.FieldByName("NOTA").SetAsString("texto");
    t.Post();
  }
  const fs::path dbf = Archivo("T.dbf"), dbt = Archivo("T.dbt");
  std::string limpio;
  Alterar(dbf, [&](std::string& d) { limpio = d; });
  // A case names the file to damage and the file the error must name, so a fault in the memo file
  // can't be blamed on the .dbf.
  struct Caso {
    const char* nombre;
    fs::path archivo;
    std::function<void(std::string&)> cambio;
    fs::path nombrado;
  };
  // Numbers in the header are little-endian. Byte 7 is the top byte of the row count, so 0x7F
  // there turns 1 row into 0x7F000001, over two thousand million. Bytes 8 and 9 hold the header's
  // length, 10 the low byte of the row's length, and 32 + 11 the type letter of the first field.
  // In the .dbt the first memo starts at byte 512, with its length in the four bytes from 512 + 4.
  std::vector<Caso> casos = {
      {"dbf truncado", dbf, [](std::string& d) { d.resize(d.size() - 10); }, dbf},
      {"dbf vacío", dbf, [](std::string& d) { d.clear(); }, dbf},
      {"dbf ajeno", dbf, [](std::string& d) { d = "<html>no soy una tabla</html>" + std::string(100, ' '); }, dbf},
      {"cuenta enorme", dbf, [](std::string& d) { d[7] = '\x7F'; }, dbf},
      {"encabezado corto", dbf, [](std::string& d) { d[8] = 10; d[9] = 0; }, dbf},
      {"campo raro", dbf, [](std::string& d) { d[32 + 11] = 'Q'; }, dbf},
      {"largo incoherente", dbf, [](std::string& d) { d[10] = 99; }, dbf},
      {"memo fuera", dbt, [](std::string& d) { d.resize(512); }, dbt},
      {"memo sin marca", dbt, [](std::string& d) { d[512] = 'x'; }, dbt},
      {"memo largo enorme", dbt, [](std::string& d) { d[512 + 7] = '\x7F'; }, dbt},
  };
  for (const Caso& c : casos) {
    std::string antes;
    Alterar(c.archivo, [&](std::string& d) { antes = d; c.cambio(d); });
    // The damage may come to light when the table opens or when the memo is read, so both are
    // inside the try.
    try {
      Tabla t("PRUEBA", "T");
      t.Open();
      t.FieldByName("NOTA").AsString();
      ADD_FAILURE() << c.nombre << ": no error";
    } catch (const ErrorDbase& e) {
      EXPECT_EQ(e.Archivo(), c.nombrado.string()) << c.nombre << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.nombrado.filename().string()), std::string::npos) << c.nombre;
    }
    // The healthy bytes go back after each case; otherwise the next one would start from a file
    // damaged twice.
    Alterar(c.archivo, [&](std::string& d) { d = antes; });
  }
  // A foreign .mdx with no tags known to rebuild it from (a copy this run never opened).
  for (const char* ext : {".dbf", ".dbt", ".mdx"})
    fs::copy_file(Archivo("T").replace_extension(ext), Archivo("U").replace_extension(ext));
  const fs::path otro = Archivo("U.mdx");
  Alterar(otro, [](std::string& d) { d[0] = 9; });
  try {
    Tabla t("PRUEBA", "U");
    t.Open();
    ADD_FAILURE() << "mdx ajeno: no error";
  } catch (const ErrorDbase& e) {
    EXPECT_EQ(e.Archivo(), otro.string()) << e.what();
  }
  EXPECT_THROW(Tabla("PRUEBA", "NoExiste").Open(), ErrorDbase);
}

// A header that disagrees with itself or with the file's length is refused before a row is
// read, with the message of other damage naming the table; what real files hold beside
// their rows (no end mark, the zero after the terminator some programs write) is read right.
TEST_F(Dbase, UnEncabezadoQueNoCuadraConSusCamposOConElArchivoSeRechaza) {
  // N (6) and ABREV (4): records of 11 bytes after a header of 97; three rows and the end mark.
  CrearTabla("PRUEBA", "T", {{"N", TipoCampo::SmallInt}, {"ABREV", TipoCampo::String, 4}}, {{"N"}});
  {
    Tabla t("PRUEBA", "T");
    t.Open();
    for (const char* a : {"A", "B", "C"}) {
      t.Append();
      t.FieldByName("ABREV").SetAsString(a);
      t.Post();
    }
  }
  const fs::path dbf = Archivo("T.dbf");
  const std::string limpio = pruebas::LeerArchivo(dbf);
  // 32 bytes of header, two field descriptors of 32 and a terminator make 97; three rows of 11 and
  // the end mark bring the file to 131. The offsets used in the cases below depend on this layout.
  ASSERT_EQ(limpio.size(), 97u + 3 * 11 + 1);
  ASSERT_EQ(limpio[14], 0);
  // Adds to a two-byte little-endian number in place. The casts to unsigned char keep a byte above
  // 127 from counting as negative. With 97 at byte 8 and 1 to add, the bytes become 98 and 0.
  auto u16 = [](std::string& d, int en, int mas) {
    const int v = (static_cast<unsigned char>(d[en]) | (static_cast<unsigned char>(d[en + 1]) << 8)) + mas;
    d[en] = static_cast<char>(v & 0xFF);
    d[en + 1] = static_cast<char>(v >> 8);
  };
  // Works on a fresh copy of the healthy bytes, so changes do not pile up from call to call. It
  // returns the rows in record order, or lets the engine's exception out to the caller.
  auto abrir = [&](const std::function<void(std::string&)>& cambio) {
    std::string d = limpio;
    cambio(d);
    pruebas::EscribirArchivo(dbf, d);
    Tabla t("PRUEBA", "T");
    t.Open();
    return Recorrer(t);
  };
  for (const pruebas::DanoTabla& c : pruebas::DanosDeEncabezado()) {
    try {
      abrir(c.cambio);
      ADD_FAILURE() << c.nombre << ": no error";
    } catch (const ErrorDbase& e) {
      EXPECT_EQ(e.Archivo(), dbf.string()) << c.nombre << ": " << e.what();
      EXPECT_THAT(e.what(), ::testing::AnyOf(::testing::HasSubstr("T.dbf está dañada"),
                                             ::testing::HasSubstr("T.dbf está truncada")))
          << c.nombre;
    }
  }
  EXPECT_EQ(abrir([](std::string&) {}), (V{"A", "B", "C"}));
  EXPECT_EQ(abrir([](std::string& d) { d.pop_back(); }), (V{"A", "B", "C"})) << "sin marca de fin";
  // The extra zero pushes the rows one byte on, and the header's length goes from 97 to 98 to
  // match, so the rows are still found where the header says.
  EXPECT_EQ(abrir([&](std::string& d) { d.insert(97, 1, '\0'), u16(d, 8, 1); }), (V{"A", "B", "C"}))
      << "un cero tras el terminador";
  EXPECT_EQ(abrir([](std::string& d) { d[4] = 0, d.resize(97); }), V{}) << "vacía sin marca de fin";

  // An append cut between its row and its count (the mark of an unfinished write in the
  // header): the counted rows open, and the row that never was posted leaves the file.
  EXPECT_EQ(abrir([](std::string& d) { d[4] = 2, d[14] = 1; }), (V{"A", "B"}));
  // 97 + 22 + 1 = 120 bytes: opening the table cut off the third row and left an end mark after
  // the second.
  EXPECT_EQ(pruebas::LeerArchivo(dbf).size(), 97u + 2 * 11 + 1);
  // A second opening, with nothing altered in between, must find the repaired file in order.
  Tabla t("PRUEBA", "T");
  t.Open();
  EXPECT_EQ(Recorrer(t), (V{"A", "B"}));
}

TEST_F(Dbase, UnAgregadoFallidoDejaLaTablaLegible) {
  // Permission bits do not stop root from writing, so the post below would succeed.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  CrearProf();
  Tabla t("PRUEBA", "Prof");
  t.Open();
  Agregar(t, 1, "A");
  // The file goes read-only underneath: the next post fails and nothing is lost.
  fs::permissions(Archivo("Prof.dbf"), fs::perms::owner_read);
  // Permissions are checked when a file is opened, and a handle obtained earlier could still
  // write. Reopening makes the table work under the new ones, and also shows that a read-only file
  // can be opened.
  t.Close();
  t.Open();
  t.Append();
  t.FieldByName("ABREV").SetAsString("B");
  EXPECT_THROW(t.Post(), ErrorDbase);
  // The row that could not be written is dropped before the table is closed and its permissions
  // are given back.
  t.Cancel();
  t.Close();
  fs::permissions(Archivo("Prof.dbf"), fs::perms::owner_all);
  t.Open();
  EXPECT_EQ(Recorrer(t), (V{"A"}));
}

// A write that fails says which file and why, in the words the programs use for it; the
// table keeps the rows it had.
TEST_F(Dbase, UnaEscrituraFallidaDiceQueArchivoYPorQue) {
  CrearProf();
  {
    Tabla t("PRUEBA", "Prof");
    t.Open();
    Agregar(t, 1, "A");
  }
  const std::string dbf = Archivo("Prof.dbf").string();
  // Turns the outcome into text that can be compared whole: the message of an ErrorDbase, or "sin
  // error" when nothing was thrown. Other exceptions pass through and fail the test.
  auto mensaje = [](const std::function<void()>& escribir) {
    try {
      escribir();
    } catch (const ErrorDbase& e) {
      return std::string(e.what());
    }
    return std::string("sin error");
  };
  // Opens its own cursor at each call, so the table is opened under the disk condition in force at
  // that moment.
  auto agregar = [this] {
    Tabla t("PRUEBA", "Prof");
    t.Open();
    Agregar(t, 2, "B");
  };
  {
    // The limit is the present size of the table, so the file can't grow by even one row.
    pruebas::DiscoLleno lleno(fs::file_size(Archivo("Prof.dbf")));
    EXPECT_EQ(mensaje(agregar), "No se puede escribir en " + dbf + ": el archivo no cabe en el disco");
    std::vector<DefCampo> campos;  // a header longer than the room left
    // Ten fields need a header of 32 + 10 * 32 + 1 = 353 bytes, while the limit is the 253 of
    // Prof.dbf: 161 of header, one row of 91 and the end mark.
    for (int i = 0; i < 10; ++i) campos.push_back({"C" + std::to_string(i), TipoCampo::String, 5});
    EXPECT_EQ(mensaje([&] { CrearTabla("PRUEBA", "Otra", campos, {}); }),
              "No se puede escribir el archivo " + Archivo("Otra.dbf").string() + ": el archivo no cabe en el disco");
  }
  {
    pruebas::DiscoSoloLectura soloLectura(carpeta_);
    // Skipping leaves the test here, so the last check of the rows is not reached on a machine
    // without that right.
    if (!soloLectura.Hecho()) GTEST_SKIP() << "no right to mount a read-only disk here";
    EXPECT_EQ(mensaje(agregar), "No se puede escribir en " + dbf + ": el disco es de solo lectura");
    EXPECT_EQ(mensaje([] { CrearTabla("PRUEBA", "Otra", {{"TEXTO", TipoCampo::String, 5}}, {}); }),
              "No se puede escribir el archivo " + Archivo("Otra.dbf").string() + ": el disco es de solo lectura");
    // Reading must go on working while the disk takes no writes.
    Tabla t("PRUEBA", "Prof");
    t.Open();
    EXPECT_EQ(Recorrer(t), (V{"A"}));
  }
  Tabla t("PRUEBA", "Prof");
  t.Open();
  EXPECT_EQ(Recorrer(t), (V{"A"}));
}

// Sparse files as long as their headers claim, of rows of 91 bytes: a count larger than the
// machine's memory (0xF0000000 rows, some 370 GB) is refused by name before anything is
// read; a smaller one (25 million rows) at the first row of zeros, without taking memory for
// the rows the file does not hold.
TEST_F(Dbase, UnArchivoDispersoSeRechazaSinTomarMemoriaParaFilasQueNoTiene) {
  const fs::path dbf = Archivo("Prof.dbf");
  // The table has two real rows, so with the smaller count record 3 is the first one the header
  // promises and the file does not have.
  const struct {
    std::uint32_t filas;
    const char* error;
  } casos[] = {
      {0xF0000000u, "demasiado grande"},
      {25'000'000u, "dañada o no es una tabla dBase (registro 3)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.filas);
    // The case before left a huge file with a false count, so the table is made again from
    // nothing.
    CrearProfConDosFilas();
    std::string cabeza;
    Alterar(dbf, [&](std::string& d) {
      // Writes the count into bytes 4 to 7, lowest byte first.
      for (int i = 0; i < 4; ++i) d[4 + i] = static_cast<char>((c.filas >> (8 * i)) & 0xFF);
      cabeza = d.substr(0, static_cast<unsigned char>(d[8]) | (static_cast<unsigned char>(d[9]) << 8));
    });
    const int fd = ::open(dbf.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // Lengthening a file this way adds zeros without storing them, where the file system supports
    // it. The product needs 64 bits: 0xF0000000 * 91 is about 366 thousand million, far beyond 32.
    // For 25 million rows the length is 161 + 2,275,000,000.
    const bool disperso = ::ftruncate(fd, static_cast<off_t>(cabeza.size() + std::uint64_t(c.filas) * 91)) == 0;
    ::close(fd);
    if (!disperso) GTEST_SKIP() << "the file system takes no file of that size";
    try {
      Tabla t("PRUEBA", "Prof");
      t.Open();
      ADD_FAILURE() << "no error";
    } catch (const ErrorDbase& e) {
      EXPECT_EQ(e.Archivo(), dbf.string()) << e.what();
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.error));
    }
  }
}

TEST_F(Dbase, EnDiscoLlenoUnaTablaAMedioActualizarSeAbreYSuIndiceSeReescribeDespues) {
  CrearProfConDosFilas();
  // Left mid-update: the header says the .mdx lags behind the rows.
  const fs::path dbf = Archivo("Prof.dbf");
  Alterar(dbf, [](std::string& d) { d[14] = 1; });
  // Reads the byte from disk at each call, so it shows what the engine has written and not what a
  // cursor has in memory.
  const auto bandera = [&] { return pruebas::LeerArchivo(dbf)[14]; };
  // Makes sure the limit used below is really too small for the index; if the .mdx fitted in 2048
  // bytes the test would prove nothing.
  ASSERT_GT(fs::file_size(Archivo("Prof.mdx")), 2048u);
  {
    pruebas::DiscoLleno lleno(2048);  // no room for a new .mdx
    Tabla t("PRUEBA", "Prof");
    t.SetIndexName("N");
    // Failing to write the index must not keep the user from the rows. Both tags still give A, B,
    // which is not the record order, so the ordering works without a new .mdx, and Close must not
    // throw either.
    ASSERT_NO_THROW(t.Open());
    EXPECT_EQ(Recorrer(t), (V{"A", "B"}));
    t.SetIndexName("ABREV");
    EXPECT_EQ(Recorrer(t), (V{"A", "B"}));
    EXPECT_NO_THROW(t.Close());
  }
  EXPECT_EQ(bandera(), 1);  // still to be rebuilt
  Tabla t("PRUEBA", "Prof");
  t.SetIndexName("ABREV");
  t.Open();
  EXPECT_EQ(bandera(), 0);  // with room again, the .mdx is written when the table opens
  EXPECT_EQ(Recorrer(t), (V{"A", "B"}));
}

}  // namespace
