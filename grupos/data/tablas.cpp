/*
 * Describes the tables of a data folder in one list and works from it when creating, emptying or
 * mending them. The list is built on first use and shared from then on, so a change of layout
 * belongs in Construir. Tables are reached through the alias but files through the folder's path,
 * so AbrirAliasGrupos must have pointed the alias at that same folder before CrearTablasCarpeta or
 * AsegurarIndicesAlum runs. TTablaGrupos opens one table through the alias, in the order of an
 * index if one is given.
 */
#include "grupos/data/tablas.h"

#include <stdexcept>

#include "platform/rutas.h"
#include "platform/texto.h"

using plataforma::DefCampo;
using plataforma::DefIndice;
using plataforma::TipoCampo;

namespace {

DefCampo C(std::string nombre, int ancho) { return {std::move(nombre), TipoCampo::String, ancho}; }
DefCampo I(std::string nombre) { return {std::move(nombre), TipoCampo::SmallInt}; }
DefCampo F(std::string nombre) { return {std::move(nombre), TipoCampo::Float}; }
DefCampo L(std::string nombre) { return {std::move(nombre), TipoCampo::Boolean}; }
DefCampo M(std::string nombre) { return {std::move(nombre), TipoCampo::Memo}; }
DefIndice X(const char* nombre, bool descendente = false) { return {nombre, "", descendente}; }

void Agregar(std::vector<DefCampo>& campos, std::vector<DefCampo> mas) {
  campos.insert(campos.end(), mas.begin(), mas.end());
}

// Added after the fixed fields: cursos has 8 of those and ends with 38 fields, asigcur has 13 and
// ends with 43.
void Capacidades(std::vector<DefCampo>& campos) {
  for (int k = 1; k <= 30; ++k) campos.push_back(I(Campo("NMAXAL", k)));
}

std::vector<TLayoutTabla> Construir() {
  std::vector<TLayoutTabla> t;
  t.push_back({"nomasg", {I("N"), C("ABREV", 4), C("ABREV8", 8), C("NOMBRE", 40)}, {X("N"), X("ABREV")}});

  TLayoutTabla cursos{"cursos",
                      {I("N"), C("ABREV", 3), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("TNC", 9),
                       I("NGRUP"), I("MAXALUM")},
                      {X("N"), X("TNC"), X("ABREV")}};
  Capacidades(cursos.campos);
  t.push_back(cursos);

  t.push_back({"grupos",
               {I("N"), C("ABREV", 4), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1),
                C("TNC", 9), C("TNCG", 11)},
               {X("N"), X("TNC"), X("TNCG")}});
  t.push_back({"prof", {I("N"), C("ABREV", 4), C("NOMBRE", 40), C("DEPART", 40)}, {X("N"), X("ABREV")}});
  t.push_back({"aulas", {I("N"), C("ABREV", 4), C("NOMBRE", 40), C("EDIFICIO", 1)}, {X("N"), X("ABREV")}});

  TLayoutTabla asigcur{"asigcur",
                       {I("N"), C("TNC", 9), C("ASIG", 4), F("HORAS"), L("CUENTA"), L("MOSTRAR"),
                        I("CONTADOR"), I("NDIV"), I("MAXALUM"), I("NPROF"), I("BLOPT"), I("NASALUM"),
                        I("TIPO")},
                       {X("N"), X("TNC"), X("ASIG"), X("CONTADOR", true)}};
  Capacidades(asigcur.campos);
  t.push_back(asigcur);

  TLayoutTabla alum{"alum",
                    {I("N"), C("EXPED", 20), C("NOMBRE", 50), C("GRUPO", 2), C("TNC", 9), C("OPCION", 1),
                     L("REPITE"), L("ANULAR")},
                    {X("N"), X("EXPED"), X("NOMBRE"), X("TNC")}};
  // Subject and division alternate, ASIG1, DIV1, ASIG2 and so on, which makes 8 + 2 * 20 = 48
  // fields.
  for (int k = 1; k <= 20; ++k) Agregar(alum.campos, {C(Campo("ASIG", k), 4), C(Campo("DIV", k), 1)});
  t.push_back(alum);

  const std::vector<DefCampo> cabezaTipos{I("N"), I("NALUM"), C("TNC", 9), C("OPCION", 1), L("REPITE")};
  TLayoutTabla tipos{"tipos", cabezaTipos, {X("N"), X("TNC"), X("NALUM", true)}};
  for (int k = 1; k <= 20; ++k) tipos.campos.push_back(C(Campo("ASIG", k), 4));
  t.push_back(tipos);

  TLayoutTabla tipos2{"tipos2", cabezaTipos, {X("N"), X("TNC"), X("NALUM", true)}, true};
  // These go in before ASIG1..ASIG20, so ASIGS is field 5 counting from zero.
  Agregar(tipos2.campos, {C("ASIGS", 256), C("ASIGSCOL", 256), C("ASIGSCU", 256), C("ASIGSCUCOL", 256),
                          L("SELEC")});
  for (int k = 1; k <= 20; ++k) tipos2.campos.push_back(C(Campo("ASIG", k), 4));
  t.push_back(tipos2);

  const std::vector<DefCampo> cabezaTipGrup{I("N"), I("NALUM"), C("TNC", 9), C("TNCG", 11), C("GRUPO", 2),
                                            C("OPCION", 1), L("REPITE")};
  const std::vector<DefIndice> indicesTipGrup{X("N"), X("TNC"), X("TNCG"), X("NALUM", true)};
  // Each slot puts its three fields side by side: tipgrup ends with 7 + 3 * 20 = 67 fields and
  // tipgrup2, with its four memos, with 71.
  auto triples = [](std::vector<DefCampo>& campos) {
    for (int k = 1; k <= 20; ++k)
      Agregar(campos, {C(Campo("ASIG", k), 4), C(Campo("DIV", k), 1), C(Campo("CON", k), 3)});
  };
  TLayoutTabla tipgrup{"tipgrup", cabezaTipGrup, indicesTipGrup};
  triples(tipgrup.campos);
  t.push_back(tipgrup);

  TLayoutTabla tipgrup2{"tipgrup2", cabezaTipGrup, indicesTipGrup, true};
  Agregar(tipgrup2.campos, {M("ASIGSDCM"), M("ASIGSDCM1"), M("ASIGSDCM2"), M("ASIGSDCM3")});
  triples(tipgrup2.campos);
  t.push_back(tipgrup2);

  t.push_back({"conex",
               {C("TNC", 9), C("TNCCON", 12), C("CON", 3), C("GRUPO", 2), C("ASIGDIV", 6), I("NALUM1"),
                I("NALUM2"), I("NCON")},
               {X("TNC"), X("TNCCON")},
               true});
  return t;
}

}  // namespace

std::string Campo(const char* base, int k) { return std::string(base) + std::to_string(k); }

// Drops the space character alone; tabs and other white space stay. " a" becomes "a".
std::string SinBlancos(const std::string& texto) {
  std::string r;
  for (char c : texto)
    if (c != ' ') r += c;
  return r;
}

// "MAT" with ancho 4 gives "MAT "; a text already that long or longer comes back whole, never cut.
std::string Rellenar(std::string texto, std::size_t ancho) {
  if (texto.size() < ancho) texto.append(ancho - texto.size(), ' ');
  return texto;
}

const std::vector<TLayoutTabla>& TablasCarpeta() {
  // Kept until the program ends, so the references given out here and by LayoutTabla stay valid.
  static const std::vector<TLayoutTabla> tablas = Construir();
  return tablas;
}

// An unknown name ends in std::invalid_argument, so the caller never has to check for an empty
// layout.
const TLayoutTabla& LayoutTabla(std::string_view nombre) {
  for (const TLayoutTabla& t : TablasCarpeta())
    if (plataforma::IgualesSinCaso(t.nombre, nombre)) return t;
  throw std::invalid_argument("tabla desconocida");
}

void AbrirAliasGrupos(std::string_view carpeta) { plataforma::DefinirBasedatos(AliasGrupos, carpeta); }

bool ExisteEnCarpeta(const std::string& carpeta, std::string_view tabla, std::string_view extension) {
  // The folder is joined as it comes, so it has to end in its separator.
  return plataforma::ExisteArchivo(carpeta + std::string(tabla) + "." + std::string(extension));
}

void CrearTablasCarpeta(const std::string& carpeta) {
  for (const TLayoutTabla& t : TablasCarpeta()) {
    // A work table loses its rows on every call, even when it was complete; a data table keeps the
    // .dbf it already has.
    if (t.trabajo) {
      plataforma::BorrarTabla(AliasGrupos, t.nombre);
      plataforma::BorrarArchivo(carpeta + t.nombre + ".mdx");
      plataforma::CrearTabla(AliasGrupos, t.nombre, t.campos, t.indices);
    } else if (!ExisteEnCarpeta(carpeta, t.nombre, "dbf")) {
      // An index whose .dbf is gone describes rows that no longer exist, so it is removed before
      // the new table is made.
      plataforma::BorrarArchivo(carpeta + t.nombre + ".mdx");
      plataforma::CrearTabla(AliasGrupos, t.nombre, t.campos, t.indices);
    } else if (!ExisteEnCarpeta(carpeta, t.nombre, "mdx")) {
      // A table whose production index went missing cannot be used; its index is built
      // again from the rows, which stay as they are.
      plataforma::Tabla tabla(AliasGrupos, t.nombre);
      // Set before Open, because opening is the step that builds the missing index.
      tabla.IndexDefs = t.indices;
      tabla.Open();
      tabla.Close();
    }
  }
}

void AsegurarIndicesAlum(const std::string& carpeta) {
  if (carpeta.empty() || !ExisteEnCarpeta(carpeta, "alum", "dbf")) return;
  std::vector<std::string> nombres;
  {
    // The inner scope ends this exclusive use before the index file is renamed and the table
    // opened again.
    plataforma::Tabla alum(AliasGrupos, "alum");
    alum.Exclusive = true;
    alum.Open();
    nombres = alum.IndexNames();
  }
  auto tiene = [&nombres](const char* nombre) {
    for (const std::string& n : nombres)
      if (plataforma::IgualesSinCaso(n, nombre)) return true;
    return false;
  };
  // Starts from the definitions the table has, so its other tags survive. With N, EXPED, NOMBRE
  // and TNC the list grows from 4 to 6; on the next call it stays at 6 and the function returns
  // without touching a file.
  std::vector<DefIndice> defs = plataforma::LeerIndices(AliasGrupos, "alum");
  const std::size_t antes = defs.size();
  for (const char* nuevo : {"GRUPO", "OPCION"})
    if (!tiene(nuevo)) defs.push_back(X(nuevo));
  if (defs.size() == antes) return;

  // The engine builds the tags of a table whose .mdx is missing from the definitions it is
  // given: the old index is set aside until the new one is written, then dropped.
  const std::string mdx = plataforma::RutaPrograma(plataforma::RutaLocal(carpeta + "alum.mdx"));
  const std::string apartado = carpeta + "alum.mdx.ant";
  const bool habia = plataforma::ExisteArchivo(mdx);
  // A copy left by an earlier run would occupy the name that the rename needs.
  plataforma::BorrarArchivo(apartado);
  // If the old index cannot be set aside nothing has changed yet, and the error leaves the table
  // as it was.
  if (habia && !plataforma::RenombrarArchivo(mdx, apartado))
    throw plataforma::ErrorDbase("No se puede rehacer el índice de " + plataforma::RutaMostrada(carpeta + "alum.dbf"));
  try {
    plataforma::Tabla alum(AliasGrupos, "alum");
    alum.Exclusive = true;
    alum.IndexDefs = defs;
    alum.Open();
    alum.Close();
  } catch (...) {
    // Undoes the change: whatever was written of the new index goes, the old one takes its name
    // back, and the caller still gets the original error.
    if (habia) {
      plataforma::BorrarArchivo(mdx);
      plataforma::RenombrarArchivo(apartado, mdx);
    }
    throw;
  }
  plataforma::BorrarArchivo(apartado);
}

TTablaGrupos::TTablaGrupos(const char* nombre, const char* indice, bool abrir) : Tabla(AliasGrupos, nombre) {
  // The index is chosen before opening. The pointer is read here, so it must not be null.
  if (*indice) SetIndexName(indice);
  if (abrir) Open();
}

void TTablaGrupos::FiltrarCurso(const std::string& tnc) {
  SetFilter(std::vector<plataforma::Condicion>{{"TNC", plataforma::Condicion::Operador::Igual, tnc}});
  SetFiltered(true);
}
