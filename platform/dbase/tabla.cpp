// Cursors over a shared table, and their fields.
#include "platform/dbase/archivo.h"

#include "platform/texto.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace plataforma {

using namespace dbase_interno;

// ---------------------------------------------------------------------------------------
// Valor

namespace {

// Fixed-width fields are padded with blanks, so both sides of a text comparison go through here
// first: "AB   " and "AB" then count as equal. Leading blanks stay.
std::string SinBlancosFinales(std::string t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
  return t;
}

std::string Recortado(std::string_view t) {
  std::size_t a = t.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  std::size_t b = t.find_last_not_of(' ');
  return std::string(t.substr(a, b - a + 1));
}

// Whole numbers below 1e15 print without exponent or decimals. Anything else tries 15, 16 and then
// 17 significant digits and stops at the first text that reads back as the same double: 0.1 stays
// "0.1", while 0.1 + 0.2 needs all 17 and gives "0.30000000000000004".
std::string TextoNumero(double v) {
  char texto[40];
  if (std::fabs(v) < 1e15 && v == std::nearbyint(v)) {
    // Negative zero passes the test above too; replacing it with 0.0 keeps the text from becoming
    // "-0".
    std::snprintf(texto, sizeof texto, "%.0f", v == 0 ? 0.0 : v);
    return texto;
  }
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(texto, sizeof texto, "%.*g", precision, v);
    if (std::strtod(texto, nullptr) == v) break;
  }
  return texto;
}

// Blank text reads as 0. A comma is taken as the decimal separator, so "3,5" gives 3.5, but there
// is no thousands separator: "1.234,5" turns into "1.234.5", strtod stops at the second point and
// the call throws.
double LeerNumero(const std::string& texto) {
  std::string t = Recortado(texto);
  if (t.empty()) return 0;
  std::replace(t.begin(), t.end(), ',', '.');
  char* fin = nullptr;
  double v = std::strtod(t.c_str(), &fin);
  // Rejects text with no number at its start, text with anything left after the number, and the
  // infinities and NaN that strtod accepts as words.
  if (fin == t.c_str() || *fin != '\0' || !std::isfinite(v))
    throw ErrorConversion("'" + texto + "' no es un número válido");
  return v;
}

int LeerEntero(const std::string& texto) {
  std::string t = Recortado(texto);
  if (t.empty()) return 0;
  char* fin = nullptr;
  // strtol sets errno on overflow but never clears it, so an old value would look like a failure
  // here. The explicit 32-bit limits below matter where long is 64 bits wide.
  errno = 0;
  long v = std::strtol(t.c_str(), &fin, 10);
  if (fin == t.c_str() || *fin != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
    throw ErrorConversion("'" + texto + "' no es un valor entero válido");
  return static_cast<int>(v);
}

// Just the first character decides, so "True", "yes" and "1" are true, while a leading blank or an
// empty text gives false.
bool LeerLogico(const std::string& texto) {
  return !texto.empty() && std::strchr("TtYySs1", texto[0]) != nullptr;
}

// Splits a list at semicolons and trims each name. A blank last piece is dropped but inner ones
// are kept: "A;B;" gives two names, "A;;B" gives three with an empty one in the middle. Callers
// pair the result with other lists by position, so the count matters.
std::vector<std::string> Nombres(std::string_view lista) {
  std::vector<std::string> nombres;
  std::string actual;
  for (char c : lista) {
    if (c == ';') {
      nombres.push_back(Recortado(actual));
      actual.clear();
    } else {
      actual += c;
    }
  }
  if (!Recortado(actual).empty()) nombres.push_back(Recortado(actual));
  return nombres;
}

}  // namespace

std::string Valor::Texto() const {
  switch (clase_) {
    case Clase::Texto: return texto_;
    case Clase::Numero: return TextoNumero(numero_);
    case Clase::Logico: return numero_ != 0 ? "True" : "False";
    case Clase::Nulo: break;
  }
  return {};
}

// Text is parsed on demand, so this can throw ErrorConversion for a character value that is not a
// number.
double Valor::Numero() const {
  if (clase_ == Clase::Texto) return LeerNumero(texto_);
  return numero_;
}

bool Valor::Logico() const {
  if (clase_ == Clase::Texto) return LeerLogico(texto_);
  return numero_ != 0;
}

// ---------------------------------------------------------------------------------------
// Campo

bool Campo::IsNull() const {
  // A character field or memo without text counts as null, because LeerCampo strips the padding
  // and leaves an empty string.
  Valor v = tabla_->LeerCampo(*this);
  return v.EsNulo() || (v.Tipo() == Valor::Clase::Texto && v.Texto().empty());
}
std::string Campo::AsString() const { return tabla_->LeerCampo(*this).Texto(); }
int Campo::AsInteger() const {
  Valor v = tabla_->LeerCampo(*this);
  if (v.Tipo() == Valor::Clase::Texto) return LeerEntero(v.Texto());
  return static_cast<int>(std::nearbyint(v.Numero()));
}
double Campo::AsFloat() const { return tabla_->LeerCampo(*this).Numero(); }
bool Campo::AsBoolean() const { return tabla_->LeerCampo(*this).Logico(); }
Valor Campo::Value() const { return tabla_->LeerCampo(*this); }

// All the setters end in EscribirCampo, which checks the table's state and the class of field.
// Nothing reaches the file before Post.
void Campo::SetAsString(std::string_view texto) { tabla_->EscribirCampo(*this, Valor(texto)); }
void Campo::SetAsInteger(int valor) { tabla_->EscribirCampo(*this, Valor(valor)); }
void Campo::SetAsFloat(double valor) { tabla_->EscribirCampo(*this, Valor(valor)); }
void Campo::SetAsBoolean(bool valor) { tabla_->EscribirCampo(*this, Valor(valor)); }
void Campo::SetValue(const Valor& valor) { tabla_->EscribirCampo(*this, valor); }
void Campo::Clear() { tabla_->EscribirCampo(*this, Valor()); }

// ---------------------------------------------------------------------------------------
// Tabla: life, fields, table operations

Tabla::Tabla(std::string basedatos, std::string nombre)
    : DatabaseName(std::move(basedatos)), TableName(std::move(nombre)) {}

// Details hold a plain pointer to their master, so it is cleared here first; otherwise they would
// later unsubscribe from a table that no longer exists. After that this table leaves its own
// master and closes.
Tabla::~Tabla() {
  for (Tabla* d : detalles_) {
    d->maestra_ = nullptr;
    d->observadorEnMaestra_ = 0;
  }
  try {
    SetMasterSource(nullptr, {});
    Close();
  } catch (const std::exception&) {
    // A destructor cannot report; the shared file keeps its own safety flag.
  }
}

void Tabla::Exigir() const {
  if (!archivo_) throw ErrorDbase("La tabla " + TableName + " no está abierta", TableName);
}

void Tabla::ExigirEdicion() const {
  Exigir();
  if (estado_ != EstadoTabla::Edicion && estado_ != EstadoTabla::Insercion)
    throw ErrorDbase("La tabla " + TableName + " no está en modo de edición", TableName);
}

// Builds the files from FieldDefs and IndexDefs. An earlier Open has replaced FieldDefs with the
// structure read from disk, so creating again after Close uses that structure.
void Tabla::CreateTable() {
  if (Active()) throw ErrorDbase("La tabla " + TableName + " está abierta", TableName);
  CrearTabla(DatabaseName, TableName, FieldDefs, IndexDefs);
}

void Tabla::EmptyTable() {
  if (Active()) throw ErrorDbase("La tabla " + TableName + " está abierta", TableName);
  VaciarTabla(DatabaseName, TableName);
}

void Tabla::DeleteTable() {
  if (Active()) throw ErrorDbase("La tabla " + TableName + " está abierta", TableName);
  BorrarTabla(DatabaseName, TableName);
}

void Tabla::RenameTable(std::string_view nuevo) {
  if (Active()) throw ErrorDbase("La tabla " + TableName + " está abierta", TableName);
  RenombrarTabla(DatabaseName, TableName, nuevo);
  // The name changes only once the files have been renamed; if that throws, the object still
  // refers to the old table.
  TableName = std::string(nuevo);
}

void Tabla::AddCalculatedField(std::string nombre, TipoCampo tipo, int tamano) {
  if (Active()) throw ErrorDbase("Los campos se declaran con la tabla cerrada", TableName);
  declarados_.push_back({std::move(nombre), tipo, tamano, Campo::Clase::Calculado, {}, {}, {}, nullptr});
}

// The two key lists are separated by semicolons and matched by position, and Buscar refuses lists
// of different length. Only the address of the lookup table is kept, so it must outlive this one
// or at least its use of the field.
void Tabla::AddLookupField(std::string nombre, int tamano, std::string claves, Tabla& tabla,
                           std::string clavesBusqueda, std::string resultado) {
  if (Active()) throw ErrorDbase("Los campos se declaran con la tabla cerrada", TableName);
  declarados_.push_back({std::move(nombre), TipoCampo::String, tamano, Campo::Clase::Busqueda, std::move(claves),
                         std::move(clavesBusqueda), std::move(resultado), &tabla});
}

// Rebuilds the field list on each Open, reusing the Campo objects of the previous one when name
// and class match. References and OnChange handlers that callers hold on such fields therefore
// survive closing and reopening. Old fields with no match are destroyed when this method ends.
void Tabla::CrearCampos() {
  std::vector<std::unique_ptr<Campo>> viejos;
  viejos.swap(campos_);
  auto reusar = [&viejos](const std::string& nombre, Campo::Clase clase) -> std::unique_ptr<Campo> {
    // A field already handed out leaves a null pointer behind, which the first test skips, so no
    // object is reused twice.
    for (auto& c : viejos)
      if (c && c->clase_ == clase && IgualesSinCaso(c->nombre_, nombre)) return std::move(c);
    return nullptr;
  };
  FieldDefs.clear();
  const Estructura& e = archivo_->Campos();
  for (std::size_t i = 0; i < e.campos.size(); ++i) {
    const CampoFisico& f = e.campos[i];
    TipoCampo tipo = TipoCampo::String;
    int tamano = 0;
    switch (f.tipo) {
      case 'N': case 'F': tipo = TipoCampo::Float; break;
      case 'L': tipo = TipoCampo::Boolean; break;
      case 'M': tipo = TipoCampo::Memo; break;
      // Any other physical type is treated as text, and only text carries a size; for the rest it
      // stays 0.
      default: tamano = f.ancho;
    }
    FieldDefs.push_back({f.nombre, tipo, tamano, f.tipo, f.ancho, f.decimales});
    std::unique_ptr<Campo> c = reusar(f.nombre, Campo::Clase::Datos);
    if (!c) c.reset(new Campo(*this, f.nombre, tipo, tamano, Campo::Clase::Datos));
    c->tipo_ = tipo;
    c->tamano_ = tamano;
    c->fisico_ = static_cast<int>(i);
    campos_.push_back(std::move(c));
  }
  // Declared fields follow the physical ones, so on a repeated name FindField returns the physical
  // field.
  for (const Declarado& d : declarados_) {
    std::unique_ptr<Campo> c = reusar(d.nombre, d.clase);
    if (!c) c.reset(new Campo(*this, d.nombre, d.tipo, d.tamano, d.clase));
    c->claves_ = d.claves;
    c->tablaBusqueda_ = d.tablaBusqueda;
    c->clavesBusqueda_ = d.clavesBusqueda;
    c->resultado_ = d.resultado;
    campos_.push_back(std::move(c));
  }
  // posicion_ is the key into calculados_, so it has to be set before any calculation runs.
  for (std::size_t i = 0; i < campos_.size(); ++i) campos_[i]->posicion_ = static_cast<int>(i);
}

Campo& Tabla::Fields(int i) {
  Exigir();
  if (i < 0 || i >= FieldCount()) throw ErrorDbase("Campo fuera de la lista: " + std::to_string(i), TableName);
  return *campos_[i];
}

// Returns null for an unknown name and does not need an open table, because Close leaves the field
// objects in place.
Campo* Tabla::FindField(std::string_view nombre) {
  for (auto& c : campos_)
    if (IgualesSinCaso(c->nombre_, nombre)) return c.get();
  return nullptr;
}

Campo& Tabla::FieldByName(std::string_view nombre) {
  Exigir();
  Campo* c = FindField(nombre);
  if (!c) throw ErrorDbase("La tabla " + TableName + " no tiene el campo " + std::string(nombre), TableName);
  return *c;
}

// ---------------------------------------------------------------------------------------
// Open and close

void Tabla::Open() {
  if (Active()) return;
  Rutas r = RutasDe(DatabaseName, TableName);
  // The file stays in a local variable until the index name has been found; an unknown index
  // throws with the table still closed.
  auto archivo = ArchivoTabla::Abrir(r, IndexDefs, Exclusive);
  int etiqueta = -1;
  if (!indice_.empty()) {
    etiqueta = archivo->BuscarEtiqueta(indice_);
    if (etiqueta < 0) throw ErrorDbase("La tabla " + TableName + " no tiene el índice " + indice_, TableName);
  }
  archivo_ = archivo;
  archivo_->Unir(this);
  etiqueta_ = etiqueta;
  CrearCampos();
  estado_ = EstadoTabla::Navegacion;
  hayRango_ = false;
  // With no current record, the PrepararVista call below settles on the first row of the view. The
  // state is already Navegacion by then because Reubicar leaves actual_ alone during an insertion.
  actual_ = -1;
  Invalidar();
  PrepararVista();
  bof_ = true;
  eof_ = vista_.empty();
  // A detail narrows itself to its master's row before the calculated fields are worked out, so
  // that they belong to the row finally shown.
  if (maestra_) AplicarMaestra();
  Calcular();
  Avisar(Aviso::Estado);
}

void Tabla::Close() {
  if (!archivo_) return;
  // The member is emptied first, so the table already counts as closed for whatever the steps
  // below call, while the local pointer keeps the file alive until the end. A row still being
  // edited is dropped, not posted.
  std::shared_ptr<Archivo> archivo = std::move(archivo_);
  archivo_.reset();
  archivo->Separar(this);
  estado_ = EstadoTabla::Inactivo;
  buffer_.clear();
  memos_.clear();
  calculados_.clear();
  vista_.clear();
  vistaValida_ = false;
  actual_ = -1;
  bof_ = eof_ = true;
  modificado_ = false;
  Avisar(Aviso::Estado);
  // An .mdx that cannot be written now (a full disk) is written the next time the table
  // opens: the flag in the .dbf header says it lags behind.
  if (archivo.use_count() == 1) {
    // Reached only when no other cursor shares the file, so the index is written once, by the last
    // one to close.
    try {
      archivo->GuardarIndice();
    } catch (const ErrorDbase&) {
    }
  }
}

// Writes the index only; a row still being edited stays in its buffer and needs Post.
void Tabla::FlushBuffers() {
  Exigir();
  archivo_->GuardarIndice();
}

// An open table lists the tags found in the file, a closed one those declared in IndexDefs.
std::vector<std::string> Tabla::IndexNames() const {
  std::vector<std::string> nombres;
  if (archivo_) {
    for (const dbase_interno::Etiqueta& t : archivo_->Etiquetas()) nombres.push_back(t.def.nombre);
  } else {
    for (const DefIndice& d : IndexDefs) nombres.push_back(d.nombre);
  }
  return nombres;
}

// On a closed table the name is just stored, and Open checks it. On an open one it is looked up
// before any member changes, so an unknown name leaves the order as it was. An empty name selects
// record order.
void Tabla::SetIndexName(std::string_view nombre) {
  if (!archivo_) {
    indice_ = std::string(nombre);
    return;
  }
  CheckBrowseMode();
  int etiqueta = -1;
  if (!nombre.empty()) {
    etiqueta = archivo_->BuscarEtiqueta(nombre);
    if (etiqueta < 0)
      throw ErrorDbase("La tabla " + TableName + " no tiene el índice " + std::string(nombre), TableName);
  }
  indice_ = std::string(nombre);
  etiqueta_ = etiqueta;
  // The range bounds are keys built for the old index and mean nothing in the new one. The current
  // record is kept, and the next view rebuild finds its place in the new order.
  hayRango_ = false;
  Invalidar();
  Avisar(Aviso::Datos);
  if (maestra_) AplicarMaestra();
}

// ---------------------------------------------------------------------------------------
// The view: the rows in order, with range and filter

void Tabla::Invalidar() { vistaValida_ = false; }

// Tells whether a record passes the filter: every condition must hold, and then the predicate, if
// there is one. The predicate runs while the view is being built, so it must only read fields;
// RecordCount or a move would start the rebuild again from inside itself.
bool Tabla::Cumple(std::uint32_t registro) const {
  if (!filtrada_ || (condiciones_.empty() && !predicado_)) return true;
  // While evaluando_ is set, field reads come from the record under test instead of the current
  // row. The guard puts back the previous pointer on every way out, including an exception from a
  // field or the predicate.
  struct Evaluando {
    const Tabla& t;
    const char* antes;
    ~Evaluando() { t.evaluando_ = antes; }
  } guarda{*this, evaluando_};
  evaluando_ = archivo_->Registro(registro);
  Tabla& yo = const_cast<Tabla&>(*this);
  for (const Condicion& c : condiciones_) {
    Campo* campo = yo.FindField(c.campo);
    if (!campo) throw ErrorDbase("El filtro usa un campo que no existe: " + c.campo, TableName);
    Valor v = LeerCampo(*campo);
    int cmp;
    bool empieza = false;
    // Compares as numbers when either the field or the given value is numeric or logical, with
    // null counting as 0. Operator Empieza never matches in this branch, since empieza stays
    // false.
    if (campo->DataType() == TipoCampo::Float || campo->DataType() == TipoCampo::Boolean ||
        c.valor.Tipo() == Valor::Clase::Numero || c.valor.Tipo() == Valor::Clase::Logico) {
      double a = v.EsNulo() ? 0 : v.Numero(), b = c.valor.EsNulo() ? 0 : c.valor.Numero();
      cmp = a < b ? -1 : (a > b ? 1 : 0);
    } else {
      std::string a = SinBlancosFinales(v.Texto()), b = SinBlancosFinales(c.valor.Texto());
      cmp = c.sinCaso ? CompararSinCaso(a, b) : a.compare(b);
      // For Empieza, the field is cut to the length of the searched text: "MADRID" against "MAD"
      // compares "MAD" with "MAD" and matches.
      std::string prefijo = a.substr(0, b.size());
      empieza = c.sinCaso ? IgualesSinCaso(prefijo, b) : prefijo == b;
    }
    bool cumple = false;
    switch (c.op) {
      case Condicion::Operador::Igual: cumple = cmp == 0; break;
      case Condicion::Operador::Distinto: cumple = cmp != 0; break;
      case Condicion::Operador::Menor: cumple = cmp < 0; break;
      case Condicion::Operador::MenorIgual: cumple = cmp <= 0; break;
      case Condicion::Operador::Mayor: cumple = cmp > 0; break;
      case Condicion::Operador::MayorIgual: cumple = cmp >= 0; break;
      case Condicion::Operador::Empieza: cumple = empieza; break;
    }
    if (!cumple) return false;
  }
  return !predicado_ || predicado_(yo);
}

// The view is rebuilt lazily: only when it was marked stale or when the file's version differs
// from the one it was built from. Methods that use vista_ or posicion_ call this first, and
// because it ends in Reubicar, the current record can change here.
void Tabla::PrepararVista() const {
  if (!archivo_ || (vistaValida_ && versionVista_ == archivo_->Version())) return;
  vista_.clear();
  if (etiqueta_ >= 0) {
    const std::vector<Entrada>& orden = archivo_->Orden(etiqueta_);
    auto it = orden.begin();
    if (hayRango_) {
      const std::string& desde = rangoDesde_;
      // Only as many bytes as the bound has are compared, so a bound on the leading fields covers
      // the whole group. With both bounds "10" and keys 0999, 1001, 1002, 1100, the search starts
      // at 1001 and the loop below stops at 1100.
      it = std::lower_bound(orden.begin(), orden.end(), desde, [](const Entrada& e, const std::string& k) {
        return e.clave.compare(0, k.size(), k) < 0;
      });
    }
    for (; it != orden.end(); ++it) {
      if (hayRango_ && it->clave.compare(0, rangoHasta_.size(), rangoHasta_) > 0) break;
      if (Cumple(it->registro)) vista_.push_back(it->registro);
    }
  } else {
    for (std::uint32_t r = 0; r < archivo_->Registros(); ++r)
      if (!archivo_->Borrado(r) && Cumple(r)) vista_.push_back(r);
  }
  vistaValida_ = true;
  versionVista_ = archivo_->Version();
  Reubicar();
}

// Finds the current record in the view again; when it left the view, the row that now
// stands where it would be (or the last row) becomes current.
void Tabla::Reubicar() const {
  if (vista_.empty()) {
    // An insertion keeps its actual_ even with an empty view, since Post will set it and Cancel
    // will restore it.
    posicion_ = 0;
    if (estado_ != EstadoTabla::Insercion) actual_ = -1;
    return;
  }
  if (actual_ < 0) {
    posicion_ = 0;
    actual_ = vista_[0];
    return;
  }
  const std::uint32_t r = static_cast<std::uint32_t>(actual_);
  std::size_t p;
  if (etiqueta_ >= 0) {
    const dbase_interno::Etiqueta& t = archivo_->Etiquetas()[etiqueta_];
    // Rows with equal keys are told apart by record number, so the search pairs both. The key
    // comes from the record's present contents, which is how a row whose key was changed is found
    // at its new place.
    const Entrada buscada{ClaveDe(t, archivo_->Registro(r)), r};
    auto it = std::lower_bound(vista_.begin(), vista_.end(), buscada, [&](std::uint32_t x, const Entrada& b) {
      return Entrada{ClaveDe(t, archivo_->Registro(x)), x} < b;
    });
    p = it - vista_.begin();
  } else {
    // Without an index the view is in ascending record order. With rows 2, 5, 9 and current record
    // 6, the search lands on 9; with record 12 it runs past the end and the clamp below brings it
    // back to 9.
    p = std::lower_bound(vista_.begin(), vista_.end(), r) - vista_.begin();
  }
  if (p >= vista_.size()) p = vista_.size() - 1;
  posicion_ = p;
  if (estado_ != EstadoTabla::Insercion) actual_ = vista_[p];
}

const char* Tabla::RegistroActivo() const {
  // The order of these tests matters: a record being evaluated wins over the edit buffer, so
  // filters, searches and lookups can read other rows while one is being edited.
  if (evaluando_) return evaluando_;
  if (estado_ == EstadoTabla::Edicion || estado_ == EstadoTabla::Insercion) return buffer_.data();
  if (actual_ < 0 || static_cast<std::uint32_t>(actual_) >= archivo_->Registros()) return nullptr;
  return archivo_->Registro(static_cast<std::uint32_t>(actual_));
}

// ---------------------------------------------------------------------------------------
// Reading and writing fields

Valor Tabla::LeerCampo(const Campo& campo) const {
  Exigir();
  if (campo.clase_ == Campo::Clase::Calculado) {
    // calculados_ holds values for the current row only, so another row is calculated on the spot.
    // Inside OnCalcFields the cache is read instead, or a handler that reads a calculated field
    // would call itself without end.
    if (evaluando_ && !calculando_) return CalculadoEn(campo);
    auto it = calculados_.find(campo.posicion_);
    return it == calculados_.end() ? Valor() : it->second;
  }
  if (campo.clase_ == Campo::Clase::Busqueda) return Buscar(campo);
  const char* registro = RegistroActivo();
  if (!registro) return Valor();
  const CampoFisico& f = archivo_->Campos().campos[campo.fisico_];
  const char* d = registro + f.desplazamiento;
  switch (f.tipo) {
    case 'N': case 'F': {
      bool nulo;
      double v = NumeroDeCampo(d, f.ancho, &nulo);
      return nulo ? Valor() : Valor(v);
    }
    case 'L':
      // strchr also finds the terminating zero, so without the second test a zero byte would read
      // as true.
      if (std::strchr("TtYy", *d) && *d) return Valor(true);
      if (std::strchr("FfNn", *d) && *d) return Valor(false);
      return Valor();
    case 'M': {
      // Memos changed but not yet posted belong to the row in edit, so they are ignored while
      // another record is being evaluated.
      if (!evaluando_) {
        auto it = memos_.find(campo.fisico_);
        if (it != memos_.end()) return Valor(it->second);
      }
      return Valor(archivo_->Memo(registro, campo.fisico_));
    }
    default:
      return Valor(SinBlancosFinales(std::string(d, f.ancho)));
  }
}

// Physical fields are written into buffer_, in the layout of the record on disk, and memo text
// into memos_; Post hands both to the file. Calculated values go to the cache and leave neither a
// modified row nor an OnChange call.
void Tabla::EscribirCampo(Campo& campo, const Valor& valor) {
  Exigir();
  if (campo.clase_ == Campo::Clase::Busqueda)
    throw ErrorDbase("El campo " + campo.nombre_ + " no se puede modificar", TableName);
  if (campo.clase_ == Campo::Clase::Calculado) {
    if (!calculando_) throw ErrorDbase("El campo calculado " + campo.nombre_ + " solo se asigna al calcular", TableName);
    calculados_[campo.posicion_] = valor;
    return;
  }
  ExigirEdicion();
  const CampoFisico& f = archivo_->Campos().campos[campo.fisico_];
  char* d = buffer_.data() + f.desplazamiento;
  switch (f.tipo) {
    case 'N': case 'F': {
      // A null number is stored as blanks. Blank text has to be caught here, because Numero would
      // turn it into 0.
      if (valor.EsNulo() || (valor.Tipo() == Valor::Clase::Texto && Recortado(valor.Texto()).empty())) {
        std::memset(d, ' ', f.ancho);
        break;
      }
      double v = valor.Numero();
      char texto[64];
      int n = std::snprintf(texto, sizeof texto, "%*.*f", f.ancho, f.decimales, v);
      // The format pads to the field width but never shortens, so a longer result means the value
      // does not fit. With width 5 and 2 decimals, 12.5 becomes "12.50", while 123.45 needs 6
      // characters and throws.
      if (n < 0 || n > f.ancho)
        throw ErrorDbase("El valor " + TextoNumero(v) + " no cabe en el campo " + campo.nombre_, TableName);
      std::memcpy(d, texto, f.ancho);
      break;
    }
    case 'L':
      *d = valor.EsNulo() ? ' ' : (valor.Logico() ? 'T' : 'F');
      break;
    case 'M':
      memos_[campo.fisico_] = valor.Texto();
      break;
    default: {
      std::string t = valor.Texto();
      std::memset(d, ' ', f.ancho);
      // Text longer than the field is cut to its width, and shorter text keeps the blanks set
      // above: in a field of 5, "MADRID" is stored as "MADRI".
      std::memcpy(d, t.data(), std::min<std::size_t>(t.size(), f.ancho));
    }
  }
  modificado_ = true;
  // Runs last, so the handler already reads the new value and sees the row as modified.
  if (campo.OnChange) campo.OnChange(campo);
}

// Runs OnCalcFields for the record in evaluando_ and returns one field of the result. The current
// row's values are swapped out meanwhile, and the guard brings them back even if the handler
// throws. The handler runs once per field read, so a slow one is felt in filters and grids.
Valor Tabla::CalculadoEn(const Campo& campo) const {
  if (!OnCalcFields) return Valor();
  std::map<int, Valor> guardados;
  guardados.swap(calculados_);
  calculando_ = true;
  struct Restaurar {
    const Tabla& t;
    std::map<int, Valor>& guardados;
    ~Restaurar() {
      t.calculando_ = false;
      t.calculados_.swap(guardados);
    }
  } restaurar{*this, guardados};
  Tabla& yo = const_cast<Tabla&>(*this);
  yo.OnCalcFields(yo);
  auto it = calculados_.find(campo.posicion_);
  // The result is copied before the guard's destructor swaps the cache back.
  return it == calculados_.end() ? Valor() : it->second;
}

// Walks the lookup table's records in file order and returns the result field of the first
// undeleted one whose keys match as text. That table's index, range and filter play no part and
// its cursor does not move. A closed lookup table or no match gives null.
Valor Tabla::Buscar(const Campo& campo) const {
  Tabla* otra = campo.tablaBusqueda_;
  if (!otra || !otra->Active()) return Valor();
  Tabla& yo = const_cast<Tabla&>(*this);
  std::vector<std::string> propias = Nombres(campo.claves_), ajenas = Nombres(campo.clavesBusqueda_);
  if (propias.size() != ajenas.size() || propias.empty())
    throw ErrorDbase("Campo de búsqueda mal definido: " + campo.nombre_, TableName);
  std::vector<std::string> valores;
  // The own key values are read before evaluando_ changes on the other table, which matters when a
  // table looks itself up.
  for (const std::string& n : propias) valores.push_back(SinBlancosFinales(yo.FieldByName(n).AsString()));
  Campo& resultado = otra->FieldByName(campo.resultado_);
  std::vector<Campo*> claves;
  for (const std::string& n : ajenas) claves.push_back(&otra->FieldByName(n));
  // The other table may itself be in the middle of an evaluation, so its pointer is saved here and
  // put back after the search.
  const char* antes = otra->evaluando_;
  Valor hallado;
  for (std::uint32_t r = 0; r < otra->archivo_->Registros(); ++r) {
    if (otra->archivo_->Borrado(r)) continue;
    otra->evaluando_ = otra->archivo_->Registro(r);
    bool igual = true;
    for (std::size_t i = 0; i < claves.size() && igual; ++i)
      igual = SinBlancosFinales(claves[i]->AsString()) == valores[i];
    if (igual) {
      hallado = otra->LeerCampo(resultado);
      break;
    }
  }
  otra->evaluando_ = antes;
  return hallado;
}

// Refreshes the cached values after the current row changes. The cache is emptied even when there
// is no handler or no row, so values of the previous row cannot linger.
void Tabla::Calcular() {
  calculados_.clear();
  if (!OnCalcFields || !RegistroActivo()) return;
  bool hay = false;
  for (auto& c : campos_) hay = hay || c->clase_ == Campo::Clase::Calculado;
  if (!hay) return;
  // EscribirCampo accepts calculated fields only while this flag is set, so it has to be lowered
  // on failure too.
  calculando_ = true;
  try {
    OnCalcFields(*this);
  } catch (...) {
    calculando_ = false;
    throw;
  }
  calculando_ = false;
}

// ---------------------------------------------------------------------------------------
// Navigation

void Tabla::Avisar(Aviso aviso) {
  // While controls are off, any number of notices shrinks to a single one, sent by EnableControls.
  // Details listen to their master the same way, so they also stop following it until then.
  if (controlesApagados_ > 0) {
    avisoPendiente_ = true;
    return;
  }
  if (observadores_.empty()) return;
  // The loop runs over a copy, so an observer may subscribe or unsubscribe from inside its
  // callback without breaking the iteration.
  std::vector<std::function<void(Aviso)>> observadores;
  for (auto& [id, o] : observadores_) observadores.push_back(o);
  for (auto& o : observadores) o(aviso);
}

// The view is marked stale in any case; observers hear of a change that is not this cursor's own
// only with AutoRefresh on.
void Tabla::CambioEnArchivo(bool propio) {
  Invalidar();
  if (propio || AutoRefresh) Avisar(Aviso::Datos);
}

// Ends an edit before the cursor moves: a modified row is posted, an untouched one is dropped,
// including a new row nobody typed in. If Post throws, the caller stops before moving.
void Tabla::CheckBrowseMode() {
  Exigir();
  if (estado_ == EstadoTabla::Edicion || estado_ == EstadoTabla::Insercion) {
    if (modificado_) {
      Post();
    } else {
      Cancel();
    }
  }
}

// The position must be valid in an up-to-date view, so callers run PrepararVista first. Both end
// flags are cleared here; callers that reach an end set theirs afterwards.
void Tabla::IrA(std::size_t posicion) {
  posicion_ = posicion;
  actual_ = vista_[posicion];
  bof_ = eof_ = false;
  TrasMover();
}

void Tabla::TrasMover() {
  Calcular();
  Avisar(Aviso::Fila);
}

void Tabla::First() { IrAExtremo(false); }
void Tabla::Last() { IrAExtremo(true); }

void Tabla::IrAExtremo(bool ultimo) {
  CheckBrowseMode();
  PrepararVista();
  if (vista_.empty()) {
    actual_ = -1;
    bof_ = eof_ = true;
    TrasMover();
    return;
  }
  IrA(ultimo ? vista_.size() - 1 : 0);
  (ultimo ? eof_ : bof_) = true;
}

void Tabla::Next() { MoveBy(1); }
void Tabla::Prior() { MoveBy(-1); }

// Moves within the view and returns the rows really moved. With 10 rows and the cursor at position
// 8, MoveBy(5) aims at 13, stops at 9, returns 1 and sets eof_. From the last row, Next moves 0
// rows and only sets eof_, which is what ends a loop on Eof after the last row has been handled.
int Tabla::MoveBy(int n) {
  CheckBrowseMode();
  PrepararVista();
  if (vista_.empty()) {
    bof_ = eof_ = true;
    return 0;
  }
  long destino = static_cast<long>(posicion_) + n;
  long ultimo = static_cast<long>(vista_.size()) - 1;
  long llegado = std::clamp(destino, 0L, ultimo);
  int movidos = static_cast<int>(llegado - static_cast<long>(posicion_));
  if (movidos != 0) IrA(static_cast<std::size_t>(llegado));
  if (destino > ultimo) eof_ = true;
  if (destino < 0) bof_ = true;
  return movidos;
}

bool Tabla::Eof() const {
  if (!archivo_) return true;
  PrepararVista();
  return eof_ || (vista_.empty() && estado_ != EstadoTabla::Insercion);
}

bool Tabla::Bof() const {
  if (!archivo_) return true;
  PrepararVista();
  return bof_ || (vista_.empty() && estado_ != EstadoTabla::Insercion);
}

bool Tabla::IsEmpty() const {
  Exigir();
  PrepararVista();
  return vista_.empty() && estado_ != EstadoTabla::Insercion;
}

int Tabla::RecordCount() const {
  Exigir();
  PrepararVista();
  return static_cast<int>(vista_.size());
}

// The record number in the file counted from 1, not the place in the view; CurrentRow gives that,
// counted from 0.
int Tabla::RecNo() const {
  if (!archivo_ || estado_ == EstadoTabla::Insercion) return -1;
  PrepararVista();
  return actual_ < 0 ? -1 : static_cast<int>(actual_) + 1;
}

int Tabla::CurrentRow() const {
  if (!archivo_) return -1;
  PrepararVista();
  return actual_ < 0 || vista_.empty() ? -1 : static_cast<int>(posicion_);
}

void Tabla::GoToRow(int fila) {
  CheckBrowseMode();
  PrepararVista();
  if (vista_.empty()) return;
  IrA(static_cast<std::size_t>(std::clamp(fila, 0, static_cast<int>(vista_.size()) - 1)));
}

// A bookmark holds the record number, so it stays usable after a change of index, range or filter.
Marca Tabla::BookmarkAt(int fila) const {
  if (!archivo_) return {};
  PrepararVista();
  if (fila < 0 || fila >= static_cast<int>(vista_.size())) return {};
  return {static_cast<std::int64_t>(vista_[fila])};
}

Valor Tabla::ValueAt(int fila, int columna) {
  Exigir();
  PrepararVista();
  if (fila < 0 || fila >= static_cast<int>(vista_.size()) || columna < 0 || columna >= FieldCount()) return Valor();
  const Campo& campo = *campos_[columna];
  // The current row reads its edit buffer; a row being inserted is none of the rows in view.
  if (static_cast<std::int64_t>(vista_[fila]) == actual_ && estado_ != EstadoTabla::Insercion) return LeerCampo(campo);
  const char* antes = evaluando_;
  // Reads a row without moving the cursor by pointing evaluando_ at it for a moment; it must be
  // put back even on an exception, or later reads would come from the wrong row.
  evaluando_ = archivo_->Registro(vista_[fila]);
  Valor v;
  try {
    v = LeerCampo(campo);
  } catch (...) {
    evaluando_ = antes;
    throw;
  }
  evaluando_ = antes;
  return v;
}

int Tabla::Subscribe(std::function<void(Aviso)> observador) {
  int id = siguienteObservador_++;
  observadores_[id] = std::move(observador);
  return id;
}

void Tabla::Unsubscribe(int id) { observadores_.erase(id); }

// ---------------------------------------------------------------------------------------
// Editing

void Tabla::Append() {
  CheckBrowseMode();
  // Cancel returns to this record if the insertion is dropped.
  antesDeInsertar_ = actual_;
  // A record of blanks reads as null in its number and logical fields and as empty text in
  // character ones.
  buffer_.assign(archivo_->Campos().largoRegistro, ' ');
  memos_.clear();
  calculados_.clear();
  // The state changes before OnNewRecord runs, because the handler can only write fields in an
  // editing state.
  estado_ = EstadoTabla::Insercion;
  modificado_ = false;
  if (OnNewRecord) {
    try {
      OnNewRecord(*this);
    } catch (...) {
      // A failing handler drops the new row, unless it has already ended the insertion itself.
      if (estado_ == EstadoTabla::Insercion) Cancel();
      throw;
    }
  }
  // Values set by OnNewRecord alone do not make the row worth keeping.
  if (estado_ == EstadoTabla::Insercion || estado_ == EstadoTabla::Edicion) modificado_ = false;
  Avisar(Aviso::Estado);
}

// The place of a new row comes from the index or the record order, so inserting and appending are
// the same.
void Tabla::Insert() { Append(); }

void Tabla::Edit() {
  Exigir();
  if (estado_ == EstadoTabla::Edicion || estado_ == EstadoTabla::Insercion) return;
  PrepararVista();
  if (vista_.empty() || actual_ < 0) {
    // With no row to edit, editing starts a new one.
    Append();
    return;
  }
  const char* r = archivo_->Registro(static_cast<std::uint32_t>(actual_));
  buffer_.assign(r, r + archivo_->Campos().largoRegistro);
  // Only changed memos are kept here; the others are still read from the file.
  memos_.clear();
  estado_ = EstadoTabla::Edicion;
  modificado_ = false;
  Avisar(Aviso::Estado);
}

void Tabla::Post() {
  Exigir();
  if (estado_ != EstadoTabla::Edicion && estado_ != EstadoTabla::Insercion) return;
  // An exception from this handler stops the post with the row still in edit and its buffer
  // intact. The same holds if the write below throws, since state and buffer are reset only after
  // it.
  if (BeforePost) BeforePost(*this);
  if (estado_ == EstadoTabla::Insercion) {
    actual_ = archivo_->Agregar(buffer_, memos_, this);
  } else {
    archivo_->Reescribir(static_cast<std::uint32_t>(actual_), buffer_, memos_, this);
  }
  estado_ = EstadoTabla::Navegacion;
  buffer_.clear();
  memos_.clear();
  modificado_ = false;
  bof_ = eof_ = false;
  // Runs after the state change, so OnCalcFields reads the stored record and not the cleared
  // buffer.
  Calcular();
  Avisar(Aviso::Estado);
  if (AfterPost) AfterPost(*this);
}

void Tabla::Cancel() {
  Exigir();
  if (estado_ == EstadoTabla::Insercion) actual_ = antesDeInsertar_;
  if (estado_ != EstadoTabla::Edicion && estado_ != EstadoTabla::Insercion) return;
  estado_ = EstadoTabla::Navegacion;
  buffer_.clear();
  memos_.clear();
  modificado_ = false;
  // The next view rebuild then finds the restored record's position again.
  Invalidar();
  Calcular();
  Avisar(Aviso::Estado);
}

// On a row being inserted this only cancels it, as nothing is in the file yet. Otherwise changes
// in progress are dropped and the stored record is deleted; an empty view throws.
void Tabla::Delete() {
  Exigir();
  if (estado_ == EstadoTabla::Insercion) {
    Cancel();
    return;
  }
  if (estado_ == EstadoTabla::Edicion) Cancel();
  PrepararVista();
  if (vista_.empty() || actual_ < 0) throw ErrorDbase("No hay ningún registro que borrar en " + TableName, TableName);
  if (BeforeDelete) BeforeDelete(*this);
  // BeforeDelete may have moved the cursor or changed the data, so the view and the current row
  // are checked again.
  PrepararVista();
  if (vista_.empty() || actual_ < 0) return;
  const std::uint32_t r = static_cast<std::uint32_t>(actual_);
  // The row to show next is chosen while the old view still stands: the following row, else the
  // previous one, else none. With rows 4, 7, 9, deleting 4 or 9 leads to 7.
  std::int64_t siguiente = -1;
  if (posicion_ + 1 < vista_.size()) {
    siguiente = vista_[posicion_ + 1];
  } else if (posicion_ > 0) {
    siguiente = vista_[posicion_ - 1];
  }
  archivo_->Borrar(r, this);
  actual_ = siguiente;
  PrepararVista();
  bof_ = eof_ = vista_.empty();
  TrasMover();
  if (AfterDelete) AfterDelete(*this);
}

// ---------------------------------------------------------------------------------------
// Search, ranges, filters, bookmarks

std::string Tabla::ClaveParcial(const std::vector<Valor>& valores, bool rellenarUltimo) const {
  // Builds key bytes in the form the index stores, so they compare directly with its entries.
  // Fewer values than index fields are allowed and give a key on the leading fields; with no
  // active index it throws.
  Exigir();
  if (etiqueta_ < 0) throw ErrorDbase("La tabla " + TableName + " no tiene índice activo", TableName);
  const dbase_interno::Etiqueta& t = archivo_->Etiquetas()[etiqueta_];
  if (valores.empty() || valores.size() > t.campos.size())
    throw ErrorDbase("Número de valores de clave incorrecto para el índice " + t.def.nombre, TableName);
  std::string clave;
  for (std::size_t i = 0; i < valores.size(); ++i) {
    const CampoFisico& f = archivo_->Campos().campos[t.campos[i]];
    if (t.tipoClave == 'N') {
      clave += ClaveNumero(valores[i].EsNulo() ? 0 : valores[i].Numero());
      continue;
    }
    std::string texto = f.tipo == 'L' ? (valores[i].Logico() ? "T" : "F") : valores[i].Texto();
    texto.resize(std::min<std::size_t>(texto.size(), f.ancho));
    // Each value but the last is padded to its field width so that the next one starts at the
    // right offset. With widths 5 and 3, "AB" and "X" give "AB   X  " when the last is padded and
    // "AB   X" when not; the short form matches any value starting with X.
    if (i + 1 < valores.size() || rellenarUltimo) texto.resize(f.ancho, ' ');
    clave += texto;
  }
  if (t.def.descendente)
    for (char& c : clave) c = static_cast<char>(~c);
  return clave;
}

// Binary search over the view, which is sorted by key, so rows outside the range or filter are not
// found. When nothing matches the cursor stays where it is, though an edit in progress has already
// been ended.
bool Tabla::FindKey(const std::vector<Valor>& valores) {
  CheckBrowseMode();
  std::string clave = ClaveParcial(valores, true);
  PrepararVista();
  const dbase_interno::Etiqueta& t = archivo_->Etiquetas()[etiqueta_];
  auto it = std::lower_bound(vista_.begin(), vista_.end(), clave, [&](std::uint32_t r, const std::string& k) {
    return ClaveDe(t, archivo_->Registro(r)).compare(0, k.size(), k) < 0;
  });
  if (it == vista_.end() || ClaveDe(t, archivo_->Registro(*it)).compare(0, clave.size(), clave) != 0) return false;
  IrA(static_cast<std::size_t>(it - vista_.begin()));
  return true;
}

// The last value is left unpadded, so "MA" can land on the first row starting with those letters.
// If every key sorts before the one searched, the last row becomes current.
void Tabla::FindNearest(const std::vector<Valor>& valores) {
  CheckBrowseMode();
  std::string clave = ClaveParcial(valores, false);
  PrepararVista();
  if (vista_.empty()) return;
  const dbase_interno::Etiqueta& t = archivo_->Etiquetas()[etiqueta_];
  auto it = std::lower_bound(vista_.begin(), vista_.end(), clave, [&](std::uint32_t r, const std::string& k) {
    return ClaveDe(t, archivo_->Registro(r)).compare(0, k.size(), k) < 0;
  });
  IrA(static_cast<std::size_t>(std::min<std::ptrdiff_t>(it - vista_.begin(), vista_.size() - 1)));
}

// Tries the rows of the view one by one, so it needs no index and works on any field, calculated
// and lookup ones included. The first match in view order becomes current; without one the cursor
// stays.
bool Tabla::Locate(std::string_view campos, const std::vector<Valor>& valores, bool sinCaso, bool parcial) {
  CheckBrowseMode();
  std::vector<std::string> nombres = Nombres(campos);
  if (nombres.size() != valores.size() || nombres.empty())
    throw ErrorDbase("Locate: tantos valores como campos", TableName);
  std::vector<Campo*> lista;
  for (const std::string& n : nombres) lista.push_back(&FieldByName(n));
  PrepararVista();
  for (std::size_t p = 0; p < vista_.size(); ++p) {
    evaluando_ = archivo_->Registro(vista_[p]);
    bool igual = true;
    for (std::size_t i = 0; i < lista.size() && igual; ++i) {
      Valor v = LeerCampo(*lista[i]);
      if (lista[i]->DataType() == TipoCampo::Float || lista[i]->DataType() == TipoCampo::Boolean) {
        igual = (v.EsNulo() ? 0 : v.Numero()) == (valores[i].EsNulo() ? 0 : valores[i].Numero());
      } else {
        std::string a = SinBlancosFinales(v.Texto()), b = SinBlancosFinales(valores[i].Texto());
        // For a partial match the field is cut to the length of the searched text.
        if (parcial) a = a.substr(0, b.size());
        igual = sinCaso ? IgualesSinCaso(a, b) : a == b;
      }
    }
    // Has to be cleared before IrA, whose recalculation must read the new current row.
    evaluando_ = nullptr;
    if (igual) {
      IrA(p);
      return true;
    }
  }
  return false;
}

// Both bounds are inclusive and may name just the leading index fields. The cursor goes to the
// first row of the range.
void Tabla::SetRange(const std::vector<Valor>& desde, const std::vector<Valor>& hasta) {
  CheckBrowseMode();
  rangoDesde_ = ClaveParcial(desde, true);
  rangoHasta_ = ClaveParcial(hasta, true);
  // Keys of a descending index are stored inverted, so the higher value sorts first: for 10 to 20,
  // the key of 20 is the lower bound.
  if (archivo_->Etiquetas()[etiqueta_].def.descendente) std::swap(rangoDesde_, rangoHasta_);
  hayRango_ = true;
  Invalidar();
  actual_ = -1;
  PrepararVista();
  bof_ = true;
  eof_ = vista_.empty();
  Calcular();
  Avisar(Aviso::Datos);
}

// Keeps the current record; only the rows around it change when the view is rebuilt.
void Tabla::CancelRange() {
  Exigir();
  if (!hayRango_) return;
  CheckBrowseMode();
  hayRango_ = false;
  Invalidar();
  Avisar(Aviso::Datos);
}

// Conditions and predicate are kept apart and both apply, so setting one does not remove the
// other. Neither takes effect until SetFiltered turns filtering on.
void Tabla::SetFilter(std::vector<Condicion> condiciones) {
  condiciones_ = std::move(condiciones);
  Invalidar();
  if (archivo_ && filtrada_) Avisar(Aviso::Datos);
}

void Tabla::SetFilter(std::function<bool(Tabla&)> predicado) {
  predicado_ = std::move(predicado);
  Invalidar();
  if (archivo_ && filtrada_) Avisar(Aviso::Datos);
}

void Tabla::SetFiltered(bool filtrada) {
  if (filtrada_ == filtrada) return;
  // The edit in progress is ended before the filter changes, while its row is still in view.
  if (archivo_) CheckBrowseMode();
  filtrada_ = filtrada;
  Invalidar();
  if (archivo_) {
    actual_ = -1;  // a filter switched on or off shows the first row
    PrepararVista();
    bof_ = true;
    eof_ = vista_.empty();
    Calcular();
    Avisar(Aviso::Datos);
  }
}

Marca Tabla::GetBookmark() const {
  if (!archivo_) return {};
  PrepararVista();
  return {actual_};
}

// Valid means that the record exists and is not deleted. It may still be outside the range or
// filter, and then GotoBookmark returns false.
bool Tabla::BookmarkValid(const Marca& marca) const {
  return archivo_ && marca.registro >= 0 && static_cast<std::uint64_t>(marca.registro) < archivo_->Registros() &&
         !archivo_->Borrado(static_cast<std::uint32_t>(marca.registro));
}

bool Tabla::GotoBookmark(const Marca& marca) {
  CheckBrowseMode();
  if (!BookmarkValid(marca)) return false;
  PrepararVista();
  auto it = std::find(vista_.begin(), vista_.end(), static_cast<std::uint32_t>(marca.registro));
  if (it == vista_.end()) return false;
  IrA(static_cast<std::size_t>(it - vista_.begin()));
  return true;
}

void Tabla::DisableControls() { ++controlesApagados_; }

void Tabla::EnableControls() {
  // Calls nest, and an extra one is ignored. Only the last sends the pending notice, as Datos
  // whatever the held-back ones were.
  if (controlesApagados_ > 0) --controlesApagados_;
  if (controlesApagados_ == 0 && avisoPendiente_) {
    avisoPendiente_ = false;
    Avisar(Aviso::Datos);
  }
}

void Tabla::Refresh() {
  CheckBrowseMode();
  archivo_->ReleerSiCambio();
  Invalidar();
  Avisar(Aviso::Datos);
}

// ---------------------------------------------------------------------------------------
// Master–detail

void Tabla::SetMasterSource(Tabla* maestra, std::string camposMaestra) {
  // Leaves the old master completely, both its observers and its list of details, before taking
  // the new one.
  if (maestra_) {
    maestra_->Unsubscribe(observadorEnMaestra_);
    auto& d = maestra_->detalles_;
    d.erase(std::remove(d.begin(), d.end(), this), d.end());
  }
  maestra_ = maestra;
  camposMaestra_ = std::move(camposMaestra);
  observadorEnMaestra_ = 0;
  if (!maestra_) {
    // Without a master, the range it had imposed is lifted.
    if (archivo_) CancelRange();
    return;
  }
  // The master's destructor uses this list to clear the pointers back to it.
  maestra_->detalles_.push_back(this);
  // The detail follows moves and changes of the master's rows, not its edits in progress.
  observadorEnMaestra_ = maestra_->Subscribe([this](Aviso aviso) {
    EstadoTabla e = maestra_->State();
    if (aviso != Aviso::Estado || e == EstadoTabla::Navegacion || e == EstadoTabla::Inactivo) AplicarMaestra();
  });
  AplicarMaestra();
}

// Uses the master's values as both ends of a range, which leaves the rows whose leading index
// fields equal them. The detail therefore needs an active index starting with the matching fields;
// without one SetRange throws.
void Tabla::AplicarMaestra() {
  if (!archivo_ || !maestra_) return;
  std::vector<Valor> valores;
  for (const std::string& n : Nombres(camposMaestra_)) {
    if (maestra_->Active() && maestra_->RegistroActivo()) {
      valores.push_back(maestra_->FieldByName(n).Value());
    } else {
      // When the master has no current row, a blank value takes the place of each field, so the
      // number of key values stays the same.
      valores.push_back(Valor(std::string()));
    }
  }
  if (!valores.empty()) SetRange(valores, valores);
}

}  // namespace plataforma
