// Reads the table that escribir_python_dbf.py wrote with python3-dbf and checks its rows.
#include "platform/dbase/dbase.h"
#include "platform/texto.h"

#include <cstdio>
#include <string>

using namespace plataforma;

namespace {
// Checks a foreign table row by row, then appends and edits in it and reads both changes back.
// Differences are counted here and the run goes on, so one run shows them all; an exception ends
// it at once. The run changes its own input: a second one on the same folder would find four rows
// instead of three.
int fallos = 0;
// Compares the CP1252 bytes as they are and converts only for printing.
void Igual(const std::string& que, const std::string& a, const std::string& b) {
  if (a == b) return;
  std::printf("%s: \"%s\" != \"%s\"\n", que.c_str(), Utf8DeCp1252(a).c_str(), Utf8DeCp1252(b).c_str());
  ++fallos;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  try {
    DefinirBasedatos("PY", argv[1]);
    Tabla t("PY", "PYDBF");
    t.Open();
    // Numbers and booleans are held as the text AsString gives; an empty marca stands for a
    // boolean with no value.
    struct F {
      const char *nombre, *n, *precio, *marca;
      std::string nota;
    };
    const F esperadas[] = {{"Ana Muñoz", "1", "7.5", "True", "Primera nota ½\r\ncon dos líneas"},
                           {"d'Anglès", "-20", "0", "False", ""},
                           {"Último", "30000", "12345.67", "", std::string(1500, 'x')}};
    Igual("campos", std::to_string(t.FieldCount()), "5");
    Igual("filas", std::to_string(t.RecordCount()), "3");
    int i = 0;
    // The limit of 3 keeps i inside esperadas when the table has more rows; the count check above
    // has already reported that.
    for (t.First(); !t.Eof() && i < 3; t.Next(), ++i) {
      const F& e = esperadas[i];
      std::string fila = "fila " + std::to_string(i) + " ";
      Igual(fila + "NOMBRE", t.FieldByName("NOMBRE").AsString(), e.nombre);
      Igual(fila + "N", t.FieldByName("N").AsString(), e.n);
      Igual(fila + "PRECIO", t.FieldByName("PRECIO").AsString(), e.precio);
      Igual(fila + "MARCA", t.FieldByName("MARCA").AsString(), e.marca);
      Igual(fila + "NOTA", t.FieldByName("NOTA").AsString(), e.nota);
    }
    // The engine writes into it too: a new row and an edited memo read back.
    t.Append();
    t.FieldByName("NOMBRE").SetAsString("nueva");
    t.FieldByName("NOTA").SetAsString("memo nuevo");
    t.Post();
    t.First();
    t.Edit();
    t.FieldByName("NOTA").SetAsString("cambiada");
    t.Post();
    // Closing and opening again makes the checks read what was stored, not the row still being
    // edited.
    t.Close();
    t.Open();
    // With no index in use, the appended row is the last.
    t.Last();
    Igual("nueva NOTA", t.FieldByName("NOTA").AsString(), "memo nuevo");
    t.First();
    Igual("cambiada NOTA", t.FieldByName("NOTA").AsString(), "cambiada");
  } catch (const std::exception& e) {
    std::printf("%s\n", Utf8DeCp1252(e.what()).c_str());
    return 1;
  }
  std::printf("python3-dbf: %s\n", fallos ? "fallos" : "bien");
  return fallos ? 1 : 0;
}
