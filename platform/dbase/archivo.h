// Inside the dBase engine: the file formats and the shared copy of an open table.
#pragma once

#include "platform/dbase/dbase.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace plataforma::dbase_interno {

namespace fs = std::filesystem;

// A column of the .dbf.
struct CampoFisico {
  std::string nombre;  // upper case as stored
  char tipo = 'C';     // C N F L M D
  int ancho = 0;
  int decimales = 0;
  int desplazamiento = 0;  // in the record, after the deletion flag
};

struct Estructura {
  std::vector<CampoFisico> campos;
  int largoRegistro = 1;
  int largoEncabezado = 0;
  std::uint8_t version = 0x03;
  bool conMemo = false;
  int Buscar(std::string_view nombre) const;  // -1 when absent
};

// An index tag: its fields and the key they make.
struct Etiqueta {
  DefIndice def;
  std::vector<int> campos;  // columns of the key, in order
  struct Tramo {
    int desplazamiento, ancho;
  };
  std::vector<Tramo> tramos;  // where those columns lie in a record
  int decimales = 0;          // of a numeric key
  char tipoClave = 'C';       // C (texts joined) or N (one number)
  int largoClave = 0;         // in the .mdx: the text width, or 12 for numbers
};

struct Entrada {
  std::string clave;  // ordered bytewise: the memory key of the record
  std::uint32_t registro;
  bool operator<(const Entrada& o) const {
    int c = clave.compare(o.clave);
    return c < 0 || (c == 0 && registro < o.registro);
  }
};

// Encoding of fields and keys.
Estructura EstructuraDe(const std::vector<DefCampo>& campos);
std::vector<char> EncabezadoDbf(const Estructura& e, std::uint32_t registros, bool conIndice);
std::vector<Etiqueta> EtiquetasDe(const Estructura& e, const std::vector<DefIndice>& defs,
                                  const std::string& archivo);
double NumeroDeCampo(const char* datos, int ancho, bool* nulo);
std::string ClaveNumero(double valor);  // 8 bytes that sort like the numbers
// The key in memory (bytes that sort in the tag's order, descending ones complemented)
// and in the .mdx (the field bytes, or the number in BCD).
std::string ClaveDe(const Etiqueta& t, const char* registro);
std::string ClaveEnArchivo(const Etiqueta& t, const char* registro);
void Bcd(double valor, int decimales, unsigned char destino[12]);

// The .mdx: written whole from the sorted entries of every tag; read for its tag
// definitions (the key entries are rebuilt from the table).
void EscribirMdx(const fs::path& ruta, const std::string& nombreTabla,
                 const std::vector<Etiqueta>& etiquetas,
                 const std::vector<const std::vector<Entrada>*>& ordenes,
                 const std::function<const char*(std::uint32_t)>& registro);
std::vector<DefIndice> LeerMdx(const fs::path& ruta);

// Index definitions seen in this run for each file, so a lost .mdx can be rebuilt.
void RecordarIndices(const fs::path& dbf, const std::vector<DefIndice>& defs);
void OlvidarIndices(const fs::path& dbf);

// Files of a table: the .dbf path and its siblings (found without regard to case).
struct Rutas {
  fs::path dbf, dbt, mdx;
  std::string nombre;  // the table's name as given, without extension
};
Rutas RutasDe(std::string_view basedatos, std::string_view tabla);
// The header block of an empty dBase IV memo file.
std::vector<char> MemoVacio(const std::string& nombreTabla, unsigned bloque = 512);
// Writes a whole file through a temporary beside it, so a failure leaves the old one.
void EscribirEntero(const fs::path& ruta, const std::vector<char>& datos);

// The one in-memory copy of an open table, shared by its cursors.
class ArchivoTabla {
 public:
  // Opens (or finds already open) the table at rutas. conocidos: the index definitions the
  // caller expects, used to rebuild a missing or damaged .mdx.
  static std::shared_ptr<ArchivoTabla> Abrir(const Rutas& rutas,
                                             const std::vector<DefIndice>& conocidos,
                                             bool exclusivo);
  static bool EstaAbierta(const fs::path& dbf);
  ~ArchivoTabla();

  const Estructura& Campos() const { return est_; }
  const std::vector<Etiqueta>& Etiquetas() const { return etiquetas_; }
  int BuscarEtiqueta(std::string_view nombre) const;
  const fs::path& Ruta() const { return rutas_.dbf; }

  std::uint32_t Registros() const { return registros_; }
  const char* Registro(std::uint32_t r) const { return datos_.data() + std::size_t(r) * est_.largoRegistro; }
  bool Borrado(std::uint32_t r) const { return Registro(r)[0] == '*'; }
  std::uint64_t Version() const { return version_; }

  // The entries of a tag in key order (pending insertions merged first).
  const std::vector<Entrada>& Orden(int etiqueta);
  std::string Memo(const char* registro, int campo) const;

  // Writes, each kept in the file at once and in every tag.
  std::uint32_t Agregar(std::vector<char>& registro, const std::map<int, std::string>& memos,
                        Tabla* autor);
  void Reescribir(std::uint32_t r, std::vector<char>& registro,
                  const std::map<int, std::string>& memos, Tabla* autor);
  void Borrar(std::uint32_t r, Tabla* autor);
  void GuardarIndice();  // rewrites the .mdx when it lags behind
  void Vaciar();         // every row out, structure and tags kept (all files rewritten)
  bool ReleerSiCambio();  // true when another program changed the .dbf and it was read again

  void Unir(Tabla* t) { cursores_.insert(t); }
  void Separar(Tabla* t) { cursores_.erase(t); }

 private:
  ArchivoTabla() = default;
  void Cargar(const std::vector<DefIndice>& conocidos);
  void ConstruirOrdenes();
  void Avisar(Tabla* autor);
  void EscribirEn(std::uint64_t desplazamiento, const void* datos, std::size_t largo,
                  const fs::path& ruta, int fd);
  void MarcarIndiceAtrasado();
  std::string EscribirMemos(std::vector<char>& registro, const std::map<int, std::string>& memos);
  void RecordarEstado();

  Rutas rutas_;
  Estructura est_;
  std::vector<Etiqueta> etiquetas_;
  std::vector<char> datos_;
  std::uint32_t registros_ = 0;
  // A tag's entries are built from the records the first time the tag is used.
  struct OrdenEtiqueta {
    bool construida = false;
    std::vector<Entrada> ordenadas, pendientes;
  };
  std::vector<OrdenEtiqueta> ordenes_;
  std::uint64_t version_ = 1;
  int fd_ = -1;
  int fdMemo_ = -1;
  std::uint32_t bloqueMemo_ = 512;
  bool indiceAtrasado_ = false;
  std::uintmax_t tamanoConocido_ = 0;
  std::int64_t fechaConocida_ = 0;
  std::set<Tabla*> cursores_;
};

}  // namespace plataforma::dbase_interno
