// The dBase engine: databases, tables and cursors over real dBase IV files.
//
// Files:
//  - <tabla>.dbf: dBase IV table, language driver byte 0x57 (ANSI, Windows-1252);
//  - <tabla>.dbt: dBase IV memo file, when the table has memo fields;
//  - <tabla>.mdx: production index in the dBase IV format, one tag per index definition,
//    when the table has index definitions (a table without them has no .mdx).
// Field types: SmallInt, Integer and Float are numeric fields (N 6.0, N 11.0, N 20.4) and come
// back as floating-point values; Boolean is a logical field (L 1); String(n) a character
// field of n bytes (n up to 65535, above 254 with the high byte in the decimals byte, as
// Clipper does); Memo a memo field (M 10).
//
// Databases: a name (compared without regard to case) pointing at a folder, or a folder
// path used directly. Table names carry neither folder nor extension (an extension ".dbf"
// given anyway is accepted); every file is found without regard to case.
//
// Cursors: each `Tabla` is an independent cursor with its own index, position, range and
// filter. Every `Tabla` open on one file shares one in-memory copy of it, so a row posted
// through one is there for all; the indexes are kept up to date in memory on every write and
// the .mdx file is rewritten when the last cursor on the file closes, on `FlushBuffers`
// and by every table operation. While the .mdx on disk lags behind, the .dbf header carries
// the dBase IV "incomplete transaction" flag, so a table left so by a crash has its .mdx
// rebuilt the next time it is opened. When the .mdx cannot be written (a full disk), opening
// and closing still work from the .dbf with the tags built in memory; the flag stays until
// a later write, flush or close can write it.
//
// Checks on open, before a row is read: the header's length against its field list (only
// zeros may follow the terminator), the record length against the fields' widths, the row
// count against the file's length (after the rows, at most the end mark; a table whose header
// carries the mark of an unfinished write may hold one row more, of an append cut before its
// count: it is dropped) and each row's first byte (a blank, or "*" when deleted). Memory is
// taken as rows are read, never from the count alone.
//
// Errors: `ErrorDbase` (naming the file) for files that are missing, truncated, corrupt,
// of another kind or too large for the memory that holds their rows, for a write that fails
// (with why, in the words of platform/escritura.h), and for wrong use (a
// field that does not exist, a write outside edit mode); `ErrorConversion` for a text that
// is not a number; `AbortoSilencioso` is the silent abort an event handler raises to
// refuse an operation.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

namespace dbase_interno {
class ArchivoTabla;
struct Etiqueta;
}

// ---------------------------------------------------------------------------------------
// Errors

class ErrorDbase : public std::runtime_error {
 public:
  ErrorDbase(const std::string& mensaje, std::string archivo = {});
  const std::string& Archivo() const { return archivo_; }  // the file concerned, if any

 private:
  std::string archivo_;
};

// A text that does not read as a number (the class library's conversion error).
class ErrorConversion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised by an event handler to refuse an insert, post or delete without a message.
class AbortoSilencioso : public std::exception {
 public:
  const char* what() const noexcept override { return "Operación abortada"; }
};

// ---------------------------------------------------------------------------------------
// Definitions

enum class TipoCampo { SmallInt, Integer, Float, Boolean, String, Memo };

struct DefCampo {
  std::string nombre{};
  TipoCampo tipo = TipoCampo::String;
  int tamano = 0;  // width of a String field; ignored for the others
  // As read from a file: the dBase type letter, width and decimals.
  char tipoDbf = 0;
  int ancho = 0;
  int decimales = 0;
};

struct DefIndice {
  std::string nombre{};     // the tag name (up to 10 characters)
  std::string expresion{};  // a field name or "CAMPO1+CAMPO2+..." of character fields;
                          // empty: the field named like the tag
  bool descendente = false;
};

// A value given to FindKey, SetRange, Locate and filters.
class Valor {
 public:
  enum class Clase { Nulo, Texto, Numero, Logico };
  Valor() = default;
  Valor(const char* t) : clase_(Clase::Texto), texto_(t) {}
  Valor(std::string t) : clase_(Clase::Texto), texto_(std::move(t)) {}
  Valor(std::string_view t) : clase_(Clase::Texto), texto_(t) {}
  Valor(int n) : clase_(Clase::Numero), numero_(n) {}
  Valor(long n) : clase_(Clase::Numero), numero_(static_cast<double>(n)) {}
  Valor(double n) : clase_(Clase::Numero), numero_(n) {}
  Valor(bool b) : clase_(Clase::Logico), numero_(b ? 1 : 0) {}

  Clase Tipo() const { return clase_; }
  bool EsNulo() const { return clase_ == Clase::Nulo; }
  std::string Texto() const;  // numbers as the shortest text that reads back the same
  double Numero() const;      // a text is converted (ErrorConversion when it is not a number)
  bool Logico() const;

 private:
  Clase clase_ = Clase::Nulo;
  std::string texto_;
  double numero_ = 0;
};

// ---------------------------------------------------------------------------------------
// Databases and table operations

// Points a database name at a folder (a program path, see platform/rutas.h); pointing it
// again re-points it. A name that was never defined is taken as a folder path.
void DefinirBasedatos(std::string_view nombre, std::string_view carpeta);
void OlvidarBasedatos(std::string_view nombre);
std::string CarpetaBasedatos(std::string_view basedatos);

// Creates the table, replacing files of the same names; with index definitions it writes
// the .mdx too. A table without indexes leaves an existing .mdx of that name alone.
void CrearTabla(std::string_view basedatos, std::string_view tabla,
                const std::vector<DefCampo>& campos, const std::vector<DefIndice>& indices);
// Deletes .dbf, .dbt and .mdx; false when there was no .dbf.
bool BorrarTabla(std::string_view basedatos, std::string_view tabla);
// Removes every row, keeping the fields and the index tags.
void VaciarTabla(std::string_view basedatos, std::string_view tabla);
// Renames .dbf, .dbt and .mdx together; the tags keep working under the new name.
void RenombrarTabla(std::string_view basedatos, std::string_view tabla, std::string_view nuevo);
bool ExisteTabla(std::string_view basedatos, std::string_view tabla);
// The field and index definitions of a table on disk. Numeric fields come back as Float.
std::vector<DefCampo> LeerCampos(std::string_view basedatos, std::string_view tabla);
std::vector<DefIndice> LeerIndices(std::string_view basedatos, std::string_view tabla);

// ---------------------------------------------------------------------------------------
// Fields

class Tabla;

class Campo {
 public:
  enum class Clase { Datos, Calculado, Busqueda };

  const std::string& FieldName() const { return nombre_; }
  TipoCampo DataType() const { return tipo_; }  // SmallInt and Integer columns are Float
  int Size() const { return tamano_; }
  Clase Tipo() const { return clase_; }
  int Index() const { return posicion_; }

  bool IsNull() const;
  std::string AsString() const;  // without the trailing blanks; numbers as "10", "7.5"
  int AsInteger() const;         // numbers rounded; a text converted (ErrorConversion)
  double AsFloat() const;
  bool AsBoolean() const;
  Valor Value() const;

  // Only in edit or insert mode (and for calculated fields inside OnCalcFields). A text
  // longer than the field is cut to its width; a number too wide for it is an error.
  void SetAsString(std::string_view texto);
  void SetAsInteger(int valor);
  void SetAsFloat(double valor);
  void SetAsBoolean(bool valor);
  void SetValue(const Valor& valor);
  void Clear();

  // What the grids show. The table keeps them while it is closed and opened again.
  std::string DisplayLabel;  // empty: the field name
  int DisplayWidth = 0;      // in characters; 0: the field width
  bool Visible = true;
  std::string EditMask;
  std::function<void(Campo&)> OnChange;

 private:
  friend class Tabla;
  Campo(Tabla& tabla, std::string nombre, TipoCampo tipo, int tamano, Clase clase)
      : tabla_(&tabla), nombre_(std::move(nombre)), tipo_(tipo), tamano_(tamano), clase_(clase) {}

  Tabla* tabla_;
  std::string nombre_;
  TipoCampo tipo_;
  int tamano_;
  Clase clase_;
  int posicion_ = 0;  // among the table's fields
  int fisico_ = -1;   // the column in the file, for data fields
  // Lookup fields: this table's key fields, the lookup table, its key fields, its result.
  std::string claves_;
  Tabla* tablaBusqueda_ = nullptr;
  std::string clavesBusqueda_;
  std::string resultado_;
};

// ---------------------------------------------------------------------------------------
// Cursors

enum class EstadoTabla { Inactivo, Navegacion, Edicion, Insercion, Calculo };

// One condition of a filter: field, comparison and value. Texts compare without their
// trailing blanks, byte by byte or (sinCaso) without regard to case.
struct Condicion {
  enum class Operador { Igual, Distinto, Menor, MenorIgual, Mayor, MayorIgual, Empieza };
  std::string campo;
  Operador op = Operador::Igual;
  Valor valor;
  bool sinCaso = false;
};

struct Marca {  // a bookmark
  std::int64_t registro = -1;
  bool Valida() const { return registro >= 0; }
};

// What a cursor tells its observers (grids, detail tables).
enum class Aviso {
  Datos,   // rows were added, changed or removed, or the order, range or filter changed
  Fila,    // the current row changed
  Estado,  // opened, closed, or entered or left edit or insert mode
};

class Tabla {
 public:
  Tabla() = default;
  Tabla(std::string basedatos, std::string nombre);
  ~Tabla();
  Tabla(const Tabla&) = delete;
  Tabla& operator=(const Tabla&) = delete;

  // What the table is; change them while closed.
  std::string DatabaseName;
  std::string TableName;
  bool Exclusive = false;     // no other cursor (of this or another program) may have it
  bool AutoRefresh = false;   // observers hear at once of rows posted by other cursors
  std::vector<DefCampo> FieldDefs;   // for CreateTable; read from the file by Open
  std::vector<DefIndice> IndexDefs;  // for CreateTable; also rebuild a lost .mdx on Open

  // Table operations on the named table (closed): as the free functions above.
  void CreateTable();
  void EmptyTable();
  void DeleteTable();
  void RenameTable(std::string_view nuevo);

  // Calculated and lookup fields, declared while closed.
  void AddCalculatedField(std::string nombre, TipoCampo tipo, int tamano = 0);
  // Shows resultado of the row of tabla whose clavesBusqueda ("A;B") equal this row's
  // claves; tabla must be open when the value is read.
  void AddLookupField(std::string nombre, int tamano, std::string claves, Tabla& tabla,
                      std::string clavesBusqueda, std::string resultado);

  void Open();
  void Close();  // a pending edit or insert is cancelled
  bool Active() const { return archivo_ != nullptr; }
  void SetActive(bool activa) { activa ? Open() : Close(); }
  EstadoTabla State() const { return estado_; }
  void FlushBuffers();  // writes the .mdx now if it lags behind

  // The current index by tag name (without regard to case); empty: record order.
  void SetIndexName(std::string_view nombre);
  const std::string& IndexName() const { return indice_; }
  std::vector<std::string> IndexNames() const;

  // Navigation. Each first posts a pending edit or insert that was modified and cancels
  // one that was not (so values set by OnNewRecord alone add no row).
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int n);  // the number of rows moved, negative backwards
  bool Eof() const;
  bool Bof() const;
  bool IsEmpty() const;
  int RecordCount() const;  // rows in view (range and filter applied)
  int RecNo() const;        // the physical record number, from 1; -1 without a row

  // Editing.
  void Append();
  void Insert();  // like Append: dBase adds every row at the end of the file
  void Edit();    // on an empty view: Append
  void Post();
  void Cancel();
  void Delete();
  bool Modified() const { return modificado_; }
  // A row being edited or inserted is posted when something was typed into it, else
  // cancelled (a new row nothing was typed into is dropped).
  void CheckBrowseMode();

  // Search on the current index: values for its fields in order (texts padded to the
  // field width). FindKey leaves the position alone when nothing matches; FindNearest goes
  // to the first key at or after the values (the last text may be a prefix).
  bool FindKey(const std::vector<Valor>& valores);
  void FindNearest(const std::vector<Valor>& valores);
  // Searches the view from the first row for the row whose fields ("A;B") equal the values.
  bool Locate(std::string_view campos, const std::vector<Valor>& valores, bool sinCaso = false,
              bool parcial = false);

  // Range on the current index: rows whose key lies between desde and hasta (inclusive),
  // each given as values for the first fields of the index.
  void SetRange(const std::vector<Valor>& desde, const std::vector<Valor>& hasta);
  void CancelRange();

  // Filters: every condition must hold, and the predicate too when there is one.
  void SetFilter(std::vector<Condicion> condiciones);
  void SetFilter(std::function<bool(Tabla&)> predicado);
  void SetFiltered(bool filtrada);
  bool Filtered() const { return filtrada_; }

  Marca GetBookmark() const;
  bool BookmarkValid(const Marca& marca) const;
  bool GotoBookmark(const Marca& marca);  // false when that row is gone or out of view
  void FreeBookmark(Marca&) {}

  // Observers are silent between DisableControls and the matching EnableControls, which
  // then tells them Aviso::Datos once. Detail tables follow their master the same way.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return controlesApagados_ > 0; }
  // Re-reads the file when another program changed it, and tells the observers.
  void Refresh();

  // Fields of the open table (data fields in file order, then calculated and lookup ones).
  int FieldCount() const { return static_cast<int>(campos_.size()); }
  Campo& Fields(int i);
  Campo& FieldByName(std::string_view nombre);  // ErrorDbase when it does not exist
  Campo* FindField(std::string_view nombre);

  // Master–detail: this table keeps the range of its current index on the values of the
  // master's fields ("A;B"), following every move of the master. nullptr unlinks.
  void SetMasterSource(Tabla* maestra, std::string camposMaestra);

  // Events.
  std::function<void(Tabla&)> OnNewRecord;
  std::function<void(Tabla&)> BeforePost;    // AbortoSilencioso: the row stays unposted
  std::function<void(Tabla&)> AfterPost;
  std::function<void(Tabla&)> BeforeDelete;  // AbortoSilencioso: the row stays
  std::function<void(Tabla&)> AfterDelete;
  std::function<void(Tabla&)> OnCalcFields;  // sets the calculated fields of the row

  // For item models: the rows in view, addressed from 0 in the current order.
  int RowCount() const { return RecordCount(); }
  int CurrentRow() const;  // -1 without a row
  void GoToRow(int fila);
  Valor ValueAt(int fila, int columna);  // without moving the cursor
  Marca BookmarkAt(int fila) const;      // the bookmark of a row in view; invalid outside
  std::string TextAt(int fila, int columna) { return ValueAt(fila, columna).Texto(); }
  int Subscribe(std::function<void(Aviso)> observador);
  void Unsubscribe(int id);

 private:
  friend class Campo;
  friend class dbase_interno::ArchivoTabla;
  using Archivo = dbase_interno::ArchivoTabla;

  struct Declarado {  // a calculated or lookup field declared before Open
    std::string nombre;
    TipoCampo tipo;
    int tamano;
    Campo::Clase clase;
    std::string claves, clavesBusqueda, resultado;
    Tabla* tablaBusqueda;
  };

  void Exigir() const;  // ErrorDbase when closed
  void ExigirEdicion() const;
  void CrearCampos();
  void Invalidar();  // the view must be rebuilt before use
  void PrepararVista() const;
  void Reubicar() const;
  const char* RegistroActivo() const;  // the record the fields read
  void Avisar(Aviso aviso);
  void CambioEnArchivo(bool propio);
  void IrA(std::size_t posicion);
  void IrAExtremo(bool ultimo);
  void TrasMover();
  void Calcular();
  void LimpiarCalculados();
  bool Cumple(std::uint32_t registro) const;
  Valor CalculadoEn(const Campo& campo) const;
  Valor Buscar(const Campo& campo) const;
  std::string ClaveParcial(const std::vector<Valor>& valores, bool rellenarUltimo) const;
  void AplicarMaestra();
  Valor LeerCampo(const Campo& campo) const;
  void EscribirCampo(Campo& campo, const Valor& valor);

  std::shared_ptr<Archivo> archivo_;
  std::vector<std::unique_ptr<Campo>> campos_;
  std::vector<Declarado> declarados_;
  std::string indice_;
  int etiqueta_ = -1;
  EstadoTabla estado_ = EstadoTabla::Inactivo;

  // The rows in view, in order, and the position in them.
  mutable std::vector<std::uint32_t> vista_;
  mutable bool vistaValida_ = false;
  mutable std::uint64_t versionVista_ = 0;
  mutable std::size_t posicion_ = 0;
  mutable std::int64_t actual_ = -1;  // the current record, -1 none
  bool bof_ = true, eof_ = true;

  // Edit buffer, memo texts waiting for the post, values of calculated fields.
  std::vector<char> buffer_;
  std::map<int, std::string> memos_;
  bool modificado_ = false;
  std::int64_t antesDeInsertar_ = -1;
  mutable std::map<int, Valor> calculados_;
  mutable const char* evaluando_ = nullptr;  // record under a filter or calculation, else null
  mutable bool calculando_ = false;          // inside OnCalcFields

  bool hayRango_ = false;
  std::string rangoDesde_, rangoHasta_;
  std::vector<Condicion> condiciones_;
  std::function<bool(Tabla&)> predicado_;
  bool filtrada_ = false;

  int controlesApagados_ = 0;
  bool avisoPendiente_ = false;
  std::map<int, std::function<void(Aviso)>> observadores_;
  int siguienteObservador_ = 1;

  Tabla* maestra_ = nullptr;
  std::string camposMaestra_;
  int observadorEnMaestra_ = 0;
  std::vector<Tabla*> detalles_;
};

}  // namespace plataforma
