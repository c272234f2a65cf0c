// libFuzzer target: the dBase engine on any .dbf, .dbt and .mdx: open the table, walk every
// row in record order and in every tag reading every field, append a row, reopen it and
// find the row there.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/escribir.h"
#include "fuzz/tabla_dbase.h"
#include "platform/dbase/dbase.h"

namespace {

void LeerFila(plataforma::Tabla& t) {
  for (int i = 0; i < t.FieldCount(); ++i) {
    plataforma::Campo& c = t.Fields(i);
    (void)c.AsString();
    (void)c.IsNull();
    if (c.DataType() != plataforma::TipoCampo::String && c.DataType() != plataforma::TipoCampo::Memo)
      (void)c.AsFloat();
  }
}

// Every row in the current order, bounded by the rows the view says it has.
int Recorrer(plataforma::Tabla& t) {
  int filas = 0;
  const int limite = t.RecordCount() + 1;
  for (t.First(); !t.Eof() && filas <= limite; t.Next(), ++filas) LeerFila(t);
  if (filas > limite) std::abort();  // a walk that never ends
  for (t.Last(); !t.Bof(); t.Prior())
    if (--filas < -limite) std::abort();
  return filas;
}

// A value each field can take, written through the engine's own setters.
void LlenarFila(plataforma::Tabla& t) {
  for (int i = 0; i < t.FieldCount(); ++i) {
    plataforma::Campo& c = t.Fields(i);
    if (c.Tipo() != plataforma::Campo::Clase::Datos) continue;
    switch (c.DataType()) {
      case plataforma::TipoCampo::Boolean: c.SetAsBoolean(true); break;
      case plataforma::TipoCampo::String:
      case plataforma::TipoCampo::Memo: c.SetAsString("Fuzz ñ"); break;
      default: c.SetAsInteger(7); break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  static const std::string carpeta = [] {
    const std::string c = fuzz::Carpeta("dbase");
    plataforma::DefinirBasedatos("FUZZ", c);
    return c;
  }();
  plataforma::BorrarTabla("FUZZ", "T");  // also forgets the tags of the last input
  const fuzz_dbase::Archivos a =
      fuzz_dbase::Separar(std::string_view(reinterpret_cast<const char*>(datos), tamano));
  fuzz::Escribir(carpeta + "/T.dbf", a.dbf);
  fuzz::Escribir(carpeta + "/T.dbt", a.dbt);
  fuzz::Escribir(carpeta + "/T.mdx", a.mdx);

  int antes = 0;
  std::vector<std::string> etiquetas;
  try {
    plataforma::Tabla t("FUZZ", "T");
    t.Open();
    antes = t.RecordCount();
    Recorrer(t);
    etiquetas = t.IndexNames();
    for (const std::string& e : etiquetas) {
      t.SetIndexName(e);
      Recorrer(t);
    }
    t.SetIndexName("");
    t.Append();
    LlenarFila(t);
    t.Post();
    t.Close();
  } catch (const plataforma::ErrorDbase&) {
    return 0;
  } catch (const plataforma::ErrorConversion&) {
    return 0;
  }
  // What was written must read back: the table reopens with one row more, in every tag.
  plataforma::Tabla t("FUZZ", "T");
  try {
    t.Open();
  } catch (const plataforma::ErrorDbase&) {
    std::abort();
  }
  if (t.RecordCount() != antes + 1) std::abort();
  for (const std::string& e : etiquetas) {
    t.SetIndexName(e);
    if (t.RecordCount() != antes + 1) std::abort();
    try {
      Recorrer(t);
    } catch (const plataforma::ErrorDbase&) {
      // a damaged memo of an old row is reported by name: that is the engine's answer
    }
  }
  return 0;
}
