/*
 * Finds timetable records by their short codes and returns the Indice stored in the record found.
 * Searches for entities and subject names use hash tables while a TIndiceCodigos object is alive,
 * and otherwise scan the arrays; subject lines are always scanned. Building such an object
 * publishes it through IndiceVivo, and destroying it restores the previous one. The rest are
 * independent helpers for wildcards, combinations, permutations and text in fixed buffers.
 */
#include "timetable/model/busquedas.h"

#include <algorithm>
#include <cstring>

#include "platform/texto.h"

namespace {

// Only the first five bytes count, so "MATES1" and "MATES2" are the same code.
bool MismoCodigo(const char* codigo, const char* abrev) {
  return std::strncmp(codigo, abrev, 5) == 0;
}

// One of the three codes of a subject line against the given code.
bool CoincideCampo(int indice, int capacidad, const char* abrev, const char* codigo) {
  // A field holding kNinguno accepts only an empty code. An index outside the array for any other
  // reason accepts whatever code is given.
  if (indice == kNinguno && codigo[0] != '\0') return false;
  if (indice >= 0 && indice < capacidad) return MismoCodigo(codigo, abrev);
  return true;
}

bool CoincideLinea(const TAsignatura& a, const char* asig, const char* grup, const char* prof) {
  // Guards the array access, because the index is read here before CoincideCampo checks its range.
  auto abrev = [](const auto* fichas, int capacidad, int i) {
    return (i >= 0 && i < capacidad) ? fichas[i].ABREV : "";
  };
  return CoincideCampo(a.NombreAsig, CapNombresAsig, abrev(NombresAsig, CapNombresAsig, a.NombreAsig), asig) &&
         CoincideCampo(a.Grupo, CapGrupos, abrev(FichasGrupos, CapGrupos, a.Grupo), grup) &&
         CoincideCampo(a.Profesor, CapProfesores, abrev(FichasProfesores, CapProfesores, a.Profesor), prof);
}

int LineasEnUso() { return std::min(NumAsignaturas, CapAsignaturas); }

const TIndiceCodigos* IndiceVivo = nullptr;

// A code as strncmp(·, ·, 5) compares it: its bytes up to the first 0 (at most 5), the rest
// 0. Two codes compare equal exactly when their keys are equal.
std::uint64_t Clave(const char* codigo) {
  // The first byte goes lowest, so "AB" gives 0x4241. An empty code gives 0, which the tables
  // reserve for a free slot.
  std::uint64_t clave = 0;
  for (int k = 0; k < 5 && codigo[k] != '\0'; ++k)
    clave |= std::uint64_t{static_cast<unsigned char>(codigo[k])} << (8 * k);
  return clave;
}

// The mask replaces a modulo, so the table size must be a power of two.
std::size_t Lugar(std::uint64_t clave, std::size_t mascara) {
  return static_cast<std::size_t>((clave * 0x9E3779B97F4A7C15ull) >> 32) & mascara;
}

template <typename Ficha>
void LlenarTabla(TIndiceCodigos::TTabla& tabla, const Ficha* fichas, int cuenta) {
  if (!fichas) return;
  tabla.fichas = fichas;
  tabla.cuenta = cuenta;
  // At least half the slots stay free, which is what ends the probing loops: 5 records get 16
  // slots.
  std::size_t lugares = 2;
  while (static_cast<long>(lugares) < 2L * cuenta) lugares *= 2;
  tabla.claves.assign(lugares, 0);
  tabla.posiciones.assign(lugares, {-1, -1});
  const std::size_t mascara = lugares - 1;
  for (int i = 0; i < cuenta; ++i) {
    const std::uint64_t clave = Clave(fichas[i].ABREV);
    if (clave == 0) continue;
    std::size_t k = Lugar(clave, mascara);
    while (tabla.claves[k] != 0 && tabla.claves[k] != clave) k = (k + 1) & mascara;
    // Two positions per code are enough, since a search skips at most one. A code at 3, 7 and 9
    // keeps {3, 7}: skipping 3 gives 7, and any other search gives 3.
    std::array<int, 2>& p = tabla.posiciones[k];
    if (tabla.claves[k] == 0) {
      tabla.claves[k] = clave;
      p[0] = i;
    } else if (p[1] < 0) {
      p[1] = i;
    }
  }
}

// The first position other than saltar whose record has the code (not empty); -1 none.
int PrimeraCon(const TIndiceCodigos::TTabla& tabla, const char* codigo, int saltar) {
  const std::uint64_t clave = Clave(codigo);
  const std::size_t mascara = tabla.claves.size() - 1;
  for (std::size_t k = Lugar(clave, mascara);; k = (k + 1) & mascara) {
    if (tabla.claves[k] == 0) return -1;
    if (tabla.claves[k] == clave) {
      const std::array<int, 2>& p = tabla.posiciones[k];
      return p[0] != saltar ? p[0] : p[1];
    }
  }
}

const TIndiceCodigos::TTabla* TablaViva(const void* fichas, int cuenta) {
  return IndiceVivo ? IndiceVivo->Tabla(fichas, cuenta) : nullptr;
}

}  // namespace

// The tables are a snapshot: codes edited while the object lives are not picked up. Nested objects
// must be destroyed in reverse order of construction, since each restores the one before it.
TIndiceCodigos::TIndiceCodigos() : anterior_(IndiceVivo) {
  LlenarTabla(tablas_[0], NombresAsig, std::min(NumNombresAsig, CapNombresAsig));
  LlenarTabla(tablas_[1], FichasGrupos, std::min(NumGrupos, CapGrupos));
  LlenarTabla(tablas_[2], FichasProfesores, std::min(NumProfesores, CapProfesores));
  LlenarTabla(tablas_[3], FichasAulas, std::min(NumAulas, CapAulas));
  IndiceVivo = this;
}

TIndiceCodigos::~TIndiceCodigos() { IndiceVivo = anterior_; }

// The count must match as well as the address, so once records are added or removed the callers
// fall back to scanning.
const TIndiceCodigos::TTabla* TIndiceCodigos::Tabla(const void* fichas, int cuenta) const {
  for (const TTabla& t : tablas_)
    if (t.fichas && t.fichas == fichas && t.cuenta == cuenta) return &t;
  return nullptr;
}

// An exact match wins over a wildcard one. A code that matches only as a pattern gives kVarios,
// even if a single record fits. CuentaBusqueda must already point to the number of records; for
// arrays TipoFichas does not recognise, that count is used without a capacity limit.
int BuscarEntidad(const TEntidad* fichas, const char* codigo, int saltar) {
  if (!codigo || codigo[0] == '\0' || !fichas || !CuentaBusqueda) return kNinguno;
  int n = *CuentaBusqueda;
  const bool entidades = TipoFichas(fichas) != 0;
  if (entidades) n = std::min(n, CapacidadFichas(fichas));
  // Only the groups, teachers and rooms are looked up here in a table: any other array is
  // read with the layout of an entity, which its table does not know.
  if (const auto* tabla = entidades ? TablaViva(fichas, n) : nullptr) {
    const int i = PrimeraCon(*tabla, codigo, saltar);
    if (i >= 0) return fichas[i].Indice;
  } else {
    for (int i = 0; i < n; ++i)
      if (i != saltar && MismoCodigo(codigo, fichas[i].ABREV)) return fichas[i].Indice;
  }
  for (int i = 0; i < n; ++i)
    if (CoincideComodin(codigo, fichas[i].ABREV, 0)) return kVarios;
  return kNinguno;
}

// There is no wildcard pass here, so a miss in the table is final.
int BuscarNombreAsig(const char* codigo, int saltar) {
  if (!codigo || codigo[0] == '\0') return kNinguno;
  const int n = std::min(NumNombresAsig, CapNombresAsig);
  if (const auto* tabla = TablaViva(NombresAsig, n)) {
    const int i = PrimeraCon(*tabla, codigo, saltar);
    return i >= 0 ? NombresAsig[i].Indice : kNinguno;
  }
  for (int i = 0; i < n; ++i)
    if (i != saltar && MismoCodigo(codigo, NombresAsig[i].ABREV)) return NombresAsig[i].Indice;
  return kNinguno;
}

// Prefers a line with the given connection, then settles for the first line matching the three
// codes.
int BuscarAsignaturaConex(const char* asig, const char* grup, const char* prof, int conexion) {
  for (int i = 0; i < LineasEnUso(); ++i) {
    const TAsignatura& a = Asignaturas[i];
    if (a.NCON == conexion && CoincideLinea(a, asig, grup, prof)) return a.Indice;
  }
  return BuscarAsignatura(asig, grup, prof);
}

int BuscarAsignatura(const char* asig, const char* grup, const char* prof) {
  for (int i = 0; i < LineasEnUso(); ++i)
    if (CoincideLinea(Asignaturas[i], asig, grup, prof)) return Asignaturas[i].Indice;
  return kNinguno;
}

int CoincideComodin(const char* patron, const char* texto, int plegar) {
  char p[128] = {}, t[128] = {};
  // Copying 127 bytes into zeroed buffers keeps the last byte as terminator; longer text is cut.
  std::strncpy(p, patron, 127);
  std::strncpy(t, texto, 127);
  if (plegar) {
    plataforma::MayusculasEnSitio(p);
    plataforma::MayusculasEnSitio(t);
  }
  const std::size_t n = std::strlen(p);
  if (std::strcmp(p, t) == 0) return 1;
  if (std::strcmp(p, "*") == 0) return 1;
  const char* primero = std::strchr(p, '*');
  const char* ultimo = std::strrchr(p, '*');
  // A lone leading star searches anywhere in the text, not just at its end: "*AT" matches "MATES".
  if (primero == p && ultimo == p) return std::strstr(t, p + 1) != nullptr;
  // A final star compares the prefix before it: "MA*" checks two characters.
  if (ultimo && ultimo == p + n - 1) return std::strncmp(t, p, n - 1) == 0;
  return 0;
}

// Advances k ascending positions in place. With n = 3, {0, 1} becomes {0, 2}, then {1, 2}, then
// {0, 3}, where the result 0 says the combinations are exhausted and the array must not be used.
int SiguienteCombinacion(signed char* a, int n, int k) {
  if (k <= 0) return 0;
  int i = 0;
  for (; i < k - 1 && a[i + 1] == a[i] + 1; ++i) a[i] = static_cast<signed char>(i);
  ++a[i];
  return n - a[i];
}

void Permutacion(int n, int k, std::uint8_t* orden) {
  n = std::clamp(n, 0, 20);
  if (n == 1) {
    orden[0] = 0;
    return;
  }
  // This order is the reverse of what the general loop would give for two elements, so the case
  // cannot be folded into it.
  if (n == 2) {
    orden[0] = k == 0 ? 0 : 1;
    orden[1] = k == 0 ? 1 : 0;
    return;
  }
  std::uint8_t libres[20];
  for (int i = 0; i < n; ++i) libres[i] = static_cast<std::uint8_t>(i);
  int quedan = n;
  unsigned long long resto = k < 0 ? 0 : static_cast<unsigned long long>(k);
  // Reads k as factorial digits, filling from the last position. For n = 3 and k = 3, the digits
  // 1, 1, 0 pick 1, then 2, then 0, leaving orden as {0, 2, 1}.
  for (int pos = n - 1; pos >= 0; --pos) {
    unsigned long long f = 1;
    for (int i = 2; i <= pos; ++i) f *= i;
    // The limit keeps the pick inside the remaining elements when k is n! or more.
    const int lugar = static_cast<int>(std::min<unsigned long long>(resto / f, quedan - 1));
    resto %= f;
    orden[pos] = libres[lugar];
    std::memmove(libres + lugar, libres + lugar + 1, quedan - lugar - 1);
    --quedan;
  }
}

// Exact up to 12; from 13 on the product wraps modulo 2^32.
std::uint32_t Factorial(int n) {
  std::uint32_t f = 1;
  for (int i = 2; i <= n; ++i) f *= static_cast<std::uint32_t>(i);
  return f;
}

char* RecortarDerecha(char* texto) {
  std::size_t n = std::strlen(texto);
  while (n > 0 && texto[n - 1] == ' ') texto[--n] = '\0';
  return texto;
}

char* RecortarIzquierda(char* texto) {
  std::size_t i = 0;
  while (texto[i] == ' ') ++i;
  // The ranges overlap, hence memmove; the extra byte carries the terminator.
  if (i > 0) std::memmove(texto, texto + i, std::strlen(texto + i) + 1);
  return texto;
}

// Overwrites without adding a terminator, so text after the insertion survives. The caller must
// provide room for posicion plus the text length.
void CopiarEnPosicion(char* buffer, const char* texto, int posicion) {
  std::memcpy(buffer + posicion, texto, std::strlen(texto));
}
