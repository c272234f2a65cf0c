/*
 * Rebuilds three tables of an older data folder in the current layouts, one after another. For
 * each, a new table is created under a temporary name, filled row by row with the fields both
 * versions share, and exchanged for the old one by renaming. Everything goes through AliasGrupos,
 * while the folder argument serves only to check that the files exist.
 */
#include "grupos/data/convertir.h"

#include <vector>

#include "grupos/data/tablas.h"
#include "platform/rutas.h"

using plataforma::TipoCampo;

namespace {

// Copies the fields of the old row present in both tables, by name.
void CopiarFila(plataforma::Tabla& viejo, plataforma::Tabla& nuevo, const std::vector<std::string>& campos) {
  for (const std::string& nombre : campos) {
    // A field the old table lacks, or an empty one, is left unset in the new row and does not
    // become 0 or an empty text.
    plataforma::Campo* origen = viejo.FindField(nombre);
    if (!origen || origen->IsNull()) continue;
    plataforma::Campo& destino = nuevo.FieldByName(nombre);
    // The type of the new field decides the conversion, whatever type the old one had.
    switch (destino.DataType()) {
      case TipoCampo::Boolean: destino.SetAsBoolean(origen->AsBoolean()); break;
      case TipoCampo::String: destino.SetAsString(origen->AsString()); break;
      default:
        // Hours may hold a half hour; the other numbers are whole.
        if (nombre == "HORAS") destino.SetAsFloat(origen->AsFloat());
        else destino.SetAsInteger(origen->AsInteger());
    }
  }
}

void Convertir(const std::string& carpeta, const char* tabla, const std::vector<std::string>& campos) {
  if (!ExisteEnCarpeta(carpeta, tabla, "dbf") || !ExisteEnCarpeta(carpeta, tabla, "mdx")) return;
  const TLayoutTabla& layout = LayoutTabla(tabla);
  // For alum the working names are "alumb" for the new table and "alumq2" for the old one set
  // aside.
  const std::string temporal = std::string(tabla) + "b";
  const std::string apartada = std::string(tabla) + "q2";
  plataforma::CrearTabla(AliasGrupos, temporal, layout.campos, layout.indices);
  {
    // This block ends the life of both table objects before their files are renamed below.
    TTablaGrupos viejo(tabla);
    TTablaGrupos nuevo(temporal.c_str());
    const bool alum = layout.nombre == "alum";
    for (viejo.First(); !viejo.Eof(); viejo.Next()) {
      nuevo.Append();
      CopiarFila(viejo, nuevo, campos);
      if (alum) nuevo.PonerLogico("ANULAR", false);
      nuevo.Post();
    }
  }
  // The old table steps aside under another name, the new one takes the name, and only then
  // is the old one deleted.
  plataforma::BorrarTabla(AliasGrupos, apartada);
  plataforma::RenombrarTabla(AliasGrupos, tabla, apartada);
  try {
    plataforma::RenombrarTabla(AliasGrupos, temporal, tabla);
  } catch (...) {
    // The old table gets its name back before the error goes on to the caller.
    plataforma::RenombrarTabla(AliasGrupos, apartada, tabla);
    throw;
  }
  plataforma::BorrarTabla(AliasGrupos, apartada);
}

}  // namespace

void ConvertirVersionAnterior(const std::string& carpeta) {
  Convertir(carpeta, "cursos", {"N", "ABREV", "TURNO", "NIVEL", "CURSO", "TNC"});
  Convertir(carpeta, "asigcur", {"N", "TNC", "ASIG", "HORAS", "CUENTA", "MOSTRAR", "CONTADOR"});
  std::vector<std::string> alum{"N", "EXPED", "NOMBRE", "GRUPO", "TNC", "OPCION", "REPITE"};
  // Twenty pairs of ASIG and DIV join the seven fixed names, 47 in all.
  for (int k = 1; k <= 20; ++k) {
    alum.push_back(Campo("ASIG", k));
    alum.push_back(Campo("DIV", k));
  }
  Convertir(carpeta, "alum", alum);
}
