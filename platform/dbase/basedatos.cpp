// Databases (names pointing at folders) and the operations on whole tables.
#include "platform/dbase/archivo.h"

#include "platform/escritura.h"
#include "platform/rutas.h"
#include "platform/texto.h"

#include <cstring>
#include <map>

namespace plataforma {

using namespace dbase_interno;

// Keeps the process-wide list of database names and carries out the operations on whole tables.
// Each table operation first turns the database and table names into three file paths through
// RutasDe, which resolves the folder with CarpetaBasedatos. Creating, deleting, emptying and
// renaming then refuse a table that is open, before any file changes. Field and index definitions
// are read back by opening the table through ArchivoTabla. Create, delete and rename also bring
// the remembered index definitions into step with the files.
ErrorDbase::ErrorDbase(const std::string& mensaje, std::string archivo)
    : std::runtime_error(mensaje), archivo_(std::move(archivo)) {}

namespace {

std::map<std::string, std::string>& Basedatos() {
  // Built on the first call, so a name can be defined even while other static objects are still
  // being initialised.
  static std::map<std::string, std::string> basedatos;
  return basedatos;
}

void ExigirCerrada(const Rutas& r) {
  if (ArchivoTabla::EstaAbierta(r.dbf))
    throw ErrorDbase("La tabla " + RutaPrograma(r.dbf) + " está abierta", RutaPrograma(r.dbf));
}

bool Existe(const fs::path& ruta) {
  std::error_code ec;
  // The error_code overload makes a path that cannot be examined count as absent instead of
  // throwing; a folder of that name does not count either.
  return fs::is_regular_file(ruta, ec);
}

}  // namespace

void DefinirBasedatos(std::string_view nombre, std::string_view carpeta) {
  Basedatos()[MayusculasCp1252(nombre)] = std::string(carpeta);
}

void OlvidarBasedatos(std::string_view nombre) { Basedatos().erase(MayusculasCp1252(nombre)); }

std::string CarpetaBasedatos(std::string_view basedatos) {
  auto it = Basedatos().find(MayusculasCp1252(basedatos));
  return it != Basedatos().end() ? it->second : std::string(basedatos);
}

void CrearTabla(std::string_view basedatos, std::string_view tabla, const std::vector<DefCampo>& campos,
                const std::vector<DefIndice>& indices) {
  Rutas r = RutasDe(basedatos, tabla);
  ExigirCerrada(r);
  // Both definition lists are checked here, before the first write, so a bad field or index leaves
  // existing files untouched.
  Estructura e = EstructuraDe(campos);
  std::vector<Etiqueta> etiquetas = EtiquetasDe(e, indices, RutaPrograma(r.mdx));
  std::vector<char> dbf = EncabezadoDbf(e, 0, !etiquetas.empty());
  for (const Etiqueta& t : etiquetas)
    if (t.campos.size() == 1) dbf[32 + 32 * t.campos[0] + 31] = 1;  // the field has a tag
  dbf.push_back('\x1A');
  // Index and memo first: the .dbf that names them comes last.
  if (!etiquetas.empty()) {
    std::vector<Entrada> vacio;
    // All tags share one empty row list, so the record callback passed below is never called and
    // may return null.
    std::vector<const std::vector<Entrada>*> ordenes(etiquetas.size(), &vacio);
    EscribirMdx(r.mdx, r.nombre, etiquetas, ordenes, [](std::uint32_t) { return nullptr; });
  }
  if (e.conMemo) EscribirEntero(r.dbt, MemoVacio(r.nombre));
  EscribirEntero(r.dbf, dbf);
  if (etiquetas.empty()) {
    OlvidarIndices(r.dbf);
  } else {
    std::vector<DefIndice> defs;
    // The definitions kept are the normalised ones, with upper-case names and the expression
    // filled in.
    for (const Etiqueta& t : etiquetas) defs.push_back(t.def);
    RecordarIndices(r.dbf, defs);
  }
}

bool BorrarTabla(std::string_view basedatos, std::string_view tabla) {
  Rutas r = RutasDe(basedatos, tabla);
  ExigirCerrada(r);
  std::error_code ec;
  bool habia = fs::remove(r.dbf, ec);
  fs::remove(r.dbt, ec);
  fs::remove(r.mdx, ec);
  OlvidarIndices(r.dbf);
  return habia;
}

void VaciarTabla(std::string_view basedatos, std::string_view tabla) {
  Rutas r = RutasDe(basedatos, tabla);
  ExigirCerrada(r);
  ArchivoTabla::Abrir(r, {}, true)->Vaciar();
}

void RenombrarTabla(std::string_view basedatos, std::string_view tabla, std::string_view nuevo) {
  Rutas desde = RutasDe(basedatos, tabla);
  Rutas hacia = RutasDe(basedatos, nuevo);
  ExigirCerrada(desde);
  const std::string nombre = RutaPrograma(desde.dbf);
  if (!Existe(desde.dbf)) throw ErrorDbase("La tabla " + nombre + " no existe", nombre);
  // A new name that leads to the same file, such as one differing only in case, is not a clash.
  if (Existe(hacia.dbf) && !fs::equivalent(desde.dbf, hacia.dbf))
    throw ErrorDbase("Ya existe la tabla " + RutaPrograma(hacia.dbf), RutaPrograma(hacia.dbf));
  // Read before the files move, while the table can still be opened under its old name.
  std::vector<DefIndice> indices = LeerIndices(basedatos, tabla);

  // Three renames; a failure puts back those already made.
  std::vector<std::pair<fs::path, fs::path>> hechos;
  auto mover = [&](const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // A table without memo or index skips that step, and nothing is noted for undoing.
    if (!Existe(a)) return;
    fs::rename(a, b, ec);
    if (ec) {
      // The cause is saved first because the undoing renames reuse ec. If the .mdx fails, the .dbt
      // goes back first, then the .dbf.
      const int causa = ec.value();
      for (auto it = hechos.rbegin(); it != hechos.rend(); ++it) fs::rename(it->second, it->first, ec);
      throw ErrorDbase("No se puede renombrar " + RutaPrograma(a) + ": " + TextoMotivoEscritura(causa), RutaPrograma(a));
    }
    hechos.emplace_back(a, b);
  };
  mover(desde.dbf, hacia.dbf);
  mover(desde.dbt, hacia.dbt);
  mover(desde.mdx, hacia.mdx);
  OlvidarIndices(desde.dbf);
  if (!indices.empty()) {
    RecordarIndices(hacia.dbf, indices);
    // The .mdx header names its table: write the new name there.
    if (std::FILE* f = AbrirArchivo(RutaPrograma(hacia.mdx), "r+b")) {
      // All 16 bytes are written, so the zeros wipe what is left of a longer old name: "PAIS" over
      // "CLIENTES" writes 4 letters and 12 zeros.
      char base[16] = {};
      std::string n = MayusculasCp1252(hacia.nombre).substr(0, 16);
      std::memcpy(base, n.data(), n.size());
      std::fseek(f, 4, SEEK_SET);
      std::fwrite(base, 1, 16, f);
      std::fclose(f);
    }
  }
}

bool ExisteTabla(std::string_view basedatos, std::string_view tabla) {
  return Existe(RutasDe(basedatos, tabla).dbf);
}

std::vector<DefCampo> LeerCampos(std::string_view basedatos, std::string_view tabla) {
  auto a = ArchivoTabla::Abrir(RutasDe(basedatos, tabla), {}, false);
  std::vector<DefCampo> defs;
  for (const CampoFisico& c : a->Campos().campos) {
    DefCampo d;
    d.nombre = c.nombre;
    d.tipoDbf = c.tipo;
    d.ancho = c.ancho;
    d.decimales = c.decimales;
    switch (c.tipo) {
      // Only the type is widened: an N 6.0 column reports Float with ancho 6, and passing that
      // definition to CrearTabla would make it N 20.4.
      case 'N': case 'F': d.tipo = TipoCampo::Float; break;
      case 'L': d.tipo = TipoCampo::Boolean; break;
      case 'M': d.tipo = TipoCampo::Memo; break;
      default: d.tipo = TipoCampo::String; d.tamano = c.ancho; break;
    }
    defs.push_back(d);
  }
  return defs;
}

std::vector<DefIndice> LeerIndices(std::string_view basedatos, std::string_view tabla) {
  auto a = ArchivoTabla::Abrir(RutasDe(basedatos, tabla), {}, false);
  std::vector<DefIndice> defs;
  for (const Etiqueta& t : a->Etiquetas()) defs.push_back(t.def);
  return defs;
}

}  // namespace plataforma
