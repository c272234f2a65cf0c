// Writes one table of every kind the engine makes into a folder, with what another
// program must find in it (esperado.json): fields, live rows in record order, memo texts
// and, for each index tag, the record numbers in key order. The scripts beside this file
// read the tables with other dBase libraries and compare.
#include "platform/dbase/dbase.h"
#include "platform/texto.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace plataforma;

namespace {

// Builds five tables in the folder given as argument, then opens each again and writes down what
// the engine reads from it. The expected values thus come from reading the finished tables, after
// edits and deletes, and not from the data generators, so changing a generator needs no change
// elsewhere. All writers draw from this one seed through Azar, so adding, removing or moving a
// call changes every random value after it. The tables must all be written before the first is
// described.
unsigned semilla = 12345;
// Unsigned overflow wraps, which the generator relies on. The low 16 bits are dropped, so n must
// be from 1 to 65536. The first call, Azar(3000), takes 54236 from the new seed and returns 236.
unsigned Azar(unsigned n) {
  semilla = semilla * 1103515245u + 12345u;
  return (semilla >> 16) % n;
}

std::string Json(const std::string& cp1252) {
  std::string s = "\"";
  for (char c : Utf8DeCp1252(cp1252)) {
    // Where char is signed, the bytes of an accented letter are negative and would pass the test
    // for control characters below.
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      s += '\\';
      s += c;
    } else if (u < 0x20) {
      char e[8];
      std::snprintf(e, sizeof e, "\\u%04x", u);
      s += e;
    } else {
      s += c;
    }
  }
  return s + "\"";
}

// The table as the engine sees it, in JSON.
std::string Describir(const std::string& nombre) {
  Tabla t("FIJOS", nombre);
  t.Open();
  std::string j = "{\"tabla\": " + Json(nombre) + ", \"campos\": [";
  for (std::size_t i = 0; i < t.FieldDefs.size(); ++i) {
    const DefCampo& d = t.FieldDefs[i];
    char campo[128];
    std::snprintf(campo, sizeof campo, "%s[%s, \"%c\", %d, %d]", i ? ", " : "", Json(d.nombre).c_str(), d.tipoDbf,
                  d.ancho, d.decimales);
    j += campo;
  }
  j += "], \"filas\": [";
  bool primera = true;
  // No index has been chosen yet, so this walk gives the rows in record order. It must stay ahead
  // of the SetIndexName calls further down.
  for (t.First(); !t.Eof(); t.Next()) {
    j += primera ? "\n  [" : ",\n  [";
    primera = false;
    j += std::to_string(t.RecNo());
    for (int c = 0; c < t.FieldCount(); ++c) {
      Campo& f = t.Fields(c);
      j += ", ";
      if (f.IsNull()) {
        // Blank and null look the same in a character field padded with spaces, so both are
        // written as an empty string. Other kinds keep null.
        j += f.DataType() == TipoCampo::String ? "\"\"" : "null";
      } else if (f.DataType() == TipoCampo::Float) {
        // Written without quotes, so the text must be a valid JSON number, with a point for the
        // decimals.
        j += f.AsString();
      } else if (f.DataType() == TipoCampo::Boolean) {
        j += f.AsBoolean() ? "true" : "false";
      } else {
        j += Json(f.AsString());
      }
    }
    j += "]";
  }
  j += "], \"indices\": {";
  std::vector<std::string> tags = t.IndexNames();
  for (std::size_t i = 0; i < tags.size(); ++i) {
    // From here First and Next follow this tag, and the list of record numbers shows how the
    // engine orders equal, empty and negative keys.
    t.SetIndexName(tags[i]);
    j += (i ? ",\n  " : "\n  ") + Json(tags[i]) + ": [";
    bool p = true;
    for (t.First(); !t.Eof(); t.Next()) {
      j += (p ? "" : ", ") + std::to_string(t.RecNo());
      p = false;
    }
    j += "]";
  }
  return j + "}}";
}

// Azar(10) picks from these, so the count and that argument must change together. The texts are
// CP1252: there ÑOÑO is four bytes and just fills a field of width 4.
const char* const kCodigos[] = {"MAT", "LEN", "ING", "FQ", "HIS", "EF", "ÑOÑO", "½A", "d'A", ""};

// The large table: 5000 rows with nineteen single-field tags, then edits that move keys and
// deletes that remove them.
void Asig() {
  std::vector<DefCampo> campos = {
      {"N", TipoCampo::SmallInt}, {"N2", TipoCampo::SmallInt}, {"ID", TipoCampo::SmallInt},
      {"ASIG", TipoCampo::String, 4}, {"GRUP", TipoCampo::String, 4}, {"PROF", TipoCampo::String, 4},
      {"AULA0", TipoCampo::String, 4}, {"AULA1", TipoCampo::String, 4}, {"AULA2", TipoCampo::String, 4},
      {"AULA3", TipoCampo::String, 4}, {"AULA4", TipoCampo::String, 4}, {"ACTIV", TipoCampo::String, 4},
      {"NALUM", TipoCampo::String, 4}, {"NHORAS", TipoCampo::String, 3}, {"SESI", TipoCampo::String, 28},
      {"TIPO", TipoCampo::String, 1}, {"NCON", TipoCampo::String, 3}, {"SESICON", TipoCampo::String, 28},
      {"NCONFLEX", TipoCampo::String, 3}, {"NIVELCON", TipoCampo::String, 2}, {"EDIFICIO", TipoCampo::String, 1},
      {"PREF", TipoCampo::String, 80}, {"PROFN", TipoCampo::SmallInt}, {"GRUPN", TipoCampo::SmallInt},
      {"AULAN", TipoCampo::SmallInt}};
  std::vector<DefIndice> indices;
  for (const char* n : {"N", "N2", "ID", "ASIG", "GRUP", "PROF", "AULA0", "AULA1", "AULA2", "AULA3", "AULA4",
                        "ACTIV", "NCON", "NCONFLEX", "NIVELCON", "EDIFICIO", "PROFN", "GRUPN", "AULAN"})
    indices.push_back({n});
  CrearTabla("FIJOS", "Asig", campos, indices);
  // Created as Asig and opened as asig, so the name has to be found whatever its case.
  Tabla t("FIJOS", "asig");
  t.Open();
  // Enough rows for branch pages above branch pages in the numeric tags.
  for (int i = 0; i < 5000; ++i) {
    t.Append();
    // The cast keeps the subtraction signed. Values run from -500 to 2499, so 5000 rows must
    // repeat some keys; the first row gets 236 - 500 = -264.
    t.FieldByName("N").SetAsInteger(static_cast<int>(Azar(3000)) - 500);
    // Unique and rising, which the edit and delete steps below depend on.
    t.FieldByName("N2").SetAsInteger(i);
    // Falling from 4999 to 0, so each new key goes in before all the earlier ones.
    t.FieldByName("ID").SetAsInteger(4999 - i);
    t.FieldByName("ASIG").SetAsString(kCodigos[Azar(10)]);
    t.FieldByName("GRUP").SetAsString(std::string(1, static_cast<char>('A' + Azar(26))) + std::to_string(Azar(99)));
    t.FieldByName("PROF").SetAsString("P" + std::to_string(Azar(300)));
    // About one in three stays unset, which puts empty keys among the repeated ones. NCONFLEX is
    // never set in any row, so its tag has nothing but empty keys.
    for (const char* a : {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"})
      if (Azar(3)) t.FieldByName(a).SetAsString("A" + std::to_string(Azar(40)));
    t.FieldByName("ACTIV").SetAsString(kCodigos[Azar(10)]);
    t.FieldByName("NALUM").SetAsString(std::to_string(Azar(40)));
    t.FieldByName("NHORAS").SetAsString(Azar(2) ? "3½" : "4");
    t.FieldByName("SESI").SetAsString("2 1 ½ 1");
    t.FieldByName("TIPO").SetAsString(Azar(2) ? "G" : "");
    if (Azar(4) == 0) t.FieldByName("NCON").SetAsString(std::to_string(Azar(999)));
    t.FieldByName("NIVELCON").SetAsString(std::to_string(Azar(20)));
    t.FieldByName("EDIFICIO").SetAsString(std::string(1, static_cast<char>('1' + Azar(3))));
    // The tail has 46 characters, so with 35 or more L's the text is longer than the 80 of the
    // field; the longest is 79 + 46 = 125.
    t.FieldByName("PREF").SetAsString(std::string(Azar(80), 'L') + "texto que no cabe entero en ochenta caracteres");
    t.FieldByName("PROFN").SetAsInteger(static_cast<int>(Azar(30000)));
    // Cast before negating: the minus on an unsigned value would wrap to a huge number.
    t.FieldByName("GRUPN").SetAsInteger(-static_cast<int>(Azar(100)));
    // The same key in every row, so this tag is one long run of duplicates.
    t.FieldByName("AULAN").SetAsInteger(29999);
    t.Post();
  }
  // Keys changed and rows deleted after the first writes.
  t.SetIndexName("N2");
  // Walks by N2 because the edits leave it alone; in the order of N or ASIG, each Post would move
  // the row being visited. Steps of 7 reach N2 = 0, 7, ... 4998, which is 715 rows that all end up
  // with the key ZZ.
  for (t.First(); !t.Eof(); t.MoveBy(7)) {
    t.Edit();
    t.FieldByName("N").SetAsInteger(static_cast<int>(Azar(100)));
    t.FieldByName("ASIG").SetAsString("ZZ");
    t.Post();
  }
  // FindKey searches the tag in use, still N2. The values take the first and last keys and two
  // inside; only 0 was also edited above. With all four found, 4996 rows stay live.
  for (int n2 : {0, 17, 2500, 4999}) {
    if (t.FindKey({n2})) t.Delete();
  }
}

// Tests a tag on an expression. Its key joins fields of 1, 5, 3 and 1 characters with their
// padding, as in "MESO  1  A". Only 2 * 5 * 4 * 5 = 200 combinations exist for 300 rows, so keys
// repeat.
void Grup() {
  CrearTabla("FIJOS", "Grup",
             {{"N", TipoCampo::SmallInt}, {"ABREV", TipoCampo::String, 4}, {"TURNO", TipoCampo::String, 1},
              {"NIVEL", TipoCampo::String, 5}, {"CURSO", TipoCampo::String, 3}, {"GRUPO", TipoCampo::String, 1}},
             {{"N"}, {"ABREV"}, {"TNCG", "TURNO+NIVEL+CURSO+GRUPO"}});
  Tabla t("FIJOS", "Grup");
  t.Open();
  const char* const niveles[] = {"ESO", "BACH", "FP", "CFGM", "ÑU"};
  for (int i = 0; i < 300; ++i) {
    t.Append();
    t.FieldByName("N").SetAsInteger(i);
    // Text order differs from row order here: G10 comes before G2.
    t.FieldByName("ABREV").SetAsString("G" + std::to_string(i));
    t.FieldByName("TURNO").SetAsString(Azar(2) ? "M" : "T");
    t.FieldByName("NIVEL").SetAsString(niveles[Azar(5)]);
    t.FieldByName("CURSO").SetAsString(std::to_string(1 + Azar(4)));
    t.FieldByName("GRUPO").SetAsString(std::string(1, static_cast<char>('A' + Azar(5))));
    t.Post();
  }
}

// Tests tags on floating-point fields, with negative, repeated and missing values.
void InfoProf() {
  CrearTabla("FIJOS", "infoprof",
             {{"NUM", TipoCampo::SmallInt}, {"PROF", TipoCampo::String, 4}, {"NOMPROF", TipoCampo::String, 40},
              {"PUESTAS", TipoCampo::Float}, {"HUECOS", TipoCampo::Float}, {"MAXMIN", TipoCampo::String, 10}},
             {{"NUM"}, {"NOMPROF"}, {"PUESTAS", "", true}, {"HUECOS", "", true}, {"MAXMIN", "", true}});
  Tabla t("FIJOS", "infoprof");
  t.Open();
  for (int i = 0; i < 400; ++i) {
    t.Append();
    t.FieldByName("NUM").SetAsInteger(i + 1);
    t.FieldByName("PROF").SetAsString("P" + std::to_string(i));
    t.FieldByName("NOMPROF").SetAsString(std::string("Profesor ") + kCodigos[Azar(10)]);
    // Quarters from -20 to 79.75, exact in binary. The thousandths in HUECOS mostly are not, and
    // about one row in five has none.
    t.FieldByName("PUESTAS").SetAsFloat(Azar(400) / 4.0 - 20);
    if (Azar(5)) t.FieldByName("HUECOS").SetAsFloat(Azar(1000) / 1000.0);
    t.FieldByName("MAXMIN").SetAsString(std::to_string(Azar(9)) + "-" + std::to_string(Azar(9)));
    t.Post();
  }
}

// Tests memo texts, a three-state boolean and a character field 256 wide, more than the single
// length byte of a classic DBF field descriptor can hold.
void Memos() {
  CrearTabla("FIJOS", "tipgrup2",
             {{"N", TipoCampo::SmallInt}, {"TNCG", TipoCampo::String, 11}, {"ASIGSDCM", TipoCampo::Memo},
              {"ASIGSDCM1", TipoCampo::Memo}, {"REPITE", TipoCampo::Boolean}, {"ASIGS", TipoCampo::String, 256}},
             {{"N"}, {"TNCG"}});
  Tabla t("FIJOS", "tipgrup2");
  t.Open();
  for (int i = 0; i < 40; ++i) {
    t.Append();
    t.FieldByName("N").SetAsInteger(i);
    t.FieldByName("TNCG").SetAsString("MESO1" + std::to_string(Azar(4)));
    // Every fifth row, starting with the first, keeps this memo null.
    if (i % 5) t.FieldByName("ASIGSDCM").SetAsString("-- MAT LEN ½ ÑO d'Anglès " + std::to_string(i));
    // Lengths grow from 5 to 1565 bytes, with a line break near the end of each.
    t.FieldByName("ASIGSDCM1").SetAsString(std::string(i * 40, 'x') + "\r\nfin");
    // Multiples of 3 stay null; the others are true for odd i and false for even.
    if (i % 3) t.FieldByName("REPITE").SetAsBoolean(i % 2);
    // 250 + 7 characters already pass the width of 256, so the number at the end lies wholly
    // beyond it.
    t.FieldByName("ASIGS").SetAsString(std::string(250, 'a') + "ZZZZZZZ" + std::to_string(i));
    t.Post();
  }
  // The first row was written with i = 0 and has no ASIGSDCM, so this edit gives a memo to a row
  // that had none.
  t.First();
  t.Edit();
  t.FieldByName("ASIGSDCM").SetAsString("cambiado después");
  t.Post();
}

// A table with no index, which gives an empty "indices" object, and texts with quotes that Json
// must escape.
void Errores() {
  CrearTabla("FIJOS", "errores",
             {{"TEXTO", TipoCampo::String, 100}, {"TABLA", TipoCampo::String, 20}, {"LINEA", TipoCampo::SmallInt},
              {"ITEM", TipoCampo::SmallInt}},
             {});
  Tabla t("FIJOS", "errores");
  t.Open();
  for (int i = 0; i < 3; ++i) {
    t.Append();
    t.FieldByName("TEXTO").SetAsString("Línea " + std::to_string(i) + ": \"ASIG\" vacía");
    t.FieldByName("TABLA").SetAsString("ASIG");
    t.FieldByName("LINEA").SetAsInteger(i - 1);
    t.FieldByName("ITEM").SetAsInteger(-1);
    t.Post();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: %s carpeta\n", argv[0]);
    return 2;
  }
  try {
    // The writers and Describir know the folder only by this alias, so it must be defined before
    // them.
    DefinirBasedatos("FIJOS", argv[1]);
    Asig();
    Grup();
    InfoProf();
    Memos();
    Errores();
    std::string j = "[\n";
    bool primera = true;
    for (const char* n : {"Asig", "Grup", "infoprof", "tipgrup2", "errores"}) {
      j += (primera ? "" : ",\n") + Describir(n);
      primera = false;
    }
    j += "\n]\n";
    // Binary mode keeps each "\n" a single byte on Windows too.
    std::FILE* f = std::fopen((std::string(argv[1]) + "/esperado.json").c_str(), "wb");
    if (!f) return 1;
    std::fwrite(j.data(), 1, j.size(), f);
    std::fclose(f);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", Utf8DeCp1252(e.what()).c_str());
    return 1;
  }
  return 0;
}
