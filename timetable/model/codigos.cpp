#include "timetable/model/codigos.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/texto.h"
#include "timetable/model/busquedas.h"

namespace {

constexpr int kLimiteTexto = 80;  // only the first 80 characters of a PREF text count
constexpr char kLetrasDias[] = "LMXJVSD";

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// L, M, X, J, V, S, D to "A".."G"; anything else "@".
char DiaDeLetra(char c) {
  const char* p = c ? std::strchr(kLetrasDias, c) : nullptr;
  return p ? static_cast<char>('A' + (p - kLetrasDias)) : '@';
}

bool TipoValido(char c) {
  return (c != '\0' && std::strchr(".pxzoadBI", c) != nullptr) || (c >= '1' && c <= '9');
}

// Position of sub in texto from desde on, or -1.
int Buscar(const char* texto, int longitud, int desde, const char* sub) {
  if (desde > longitud) return -1;
  const char* p = std::strstr(texto + desde, sub);
  return p ? static_cast<int>(p - texto) : -1;
}

int BuscarCaracter(const char* texto, int longitud, int desde, char c) {
  if (desde > longitud) return -1;
  const char* p = std::strchr(texto + desde, c);
  return p ? static_cast<int>(p - texto) : -1;
}

// Hours read from texto + desde, safe past the end of the text.
int HorasEn(const char* texto, int longitud, int desde) {
  return desde <= longitud ? LeerHoras(texto + desde) : 0;
}

char Limitar(int v) { return static_cast<char>('0' + std::clamp(v, 0, 2 * NumHoras)); }

// The from and to boundaries of the bracket at q (step 7 of the parser).
void LeerIntervalo(const char* texto, int longitud, int q, char& desde, char& hasta) {
  desde = Limitar(HorasEn(texto, longitud, q + 1));
  int coma = BuscarCaracter(texto, longitud, q + 1, ',');
  int siguiente = BuscarCaracter(texto, longitud, q + 1, '(');
  int segundo = (coma >= 0 && (siguiente < 0 || coma < siguiente))
                    ? HorasEn(texto, longitud, coma + 1)
                    : HorasEn(texto, longitud, q + 3);
  hasta = Limitar(segundo);
  if (desde > hasta) std::swap(desde, hasta);
}

void Anotar(char* codigos, int& n, char dia, char tipo, char desde, char hasta) {
  char* c = codigos + 4 * n;
  c[0] = dia;
  c[1] = tipo;
  c[2] = desde;
  c[3] = hasta;
  ++n;
}

// A boundary in half hours as text: 1 "½", 4 "2", 3 "1½".
std::string Frontera(int v) {
  if (v == 1) return "\xBD";
  if (v % 2 == 0) return std::to_string(v / 2);
  return std::to_string(v / 2) + "\xBD";
}

}  // namespace

int LeerHoras(const char* texto) {
  char b[5] = {};
  for (int i = 0; i < 3 && texto[i] != '\0'; ++i) b[i] = texto[i];
  RecortarDerecha(b);
  RecortarIzquierda(b);
  int n = static_cast<int>(std::strlen(b));
  // The text ends at the first character that is neither a digit nor "½", and at a "½"
  // that is not its last character.
  for (int i = 0; i < n; ++i)
    if (!EsDigito(b[i]) && b[i] != kMedia) n = i;
  for (int i = 0; i < n - 1; ++i)
    if (b[i] == kMedia) n = i;
  int total = 0;
  int potencia = 1;
  for (int i = n - 1; i >= 0; --i) {
    if (b[i] == kMedia) {
      total += 1;
      continue;
    }
    total += (b[i] - '0') * potencia * 2;
    potencia *= 10;
  }
  return total;
}

void TextoACodigos(char* codigos, char* texto) {
  std::memset(codigos, 0, 40);
  const int longitud = static_cast<int>(std::strlen(texto));
  int p = 0;
  int n = 0;
  while (p < kLimiteTexto) {
    int a = Buscar(texto, longitud, p, "Alt");
    if (a < 0) a = Buscar(texto, longitud, p, "alt");
    if (a < 0) a = Buscar(texto, longitud, p, "ALT");
    const int q = BuscarCaracter(texto, longitud, p, '(');
    if (a < 0 && q < 0) return;
    if (q >= 0) p = q;

    bool alternancia = false;
    if (a >= 0 && a <= kLimiteTexto && (q < 0 || a < q)) {
      Anotar(codigos, n, 'T', '@', '@', '@');
      alternancia = true;
    } else {
      if (q < 0 || q > kLimiteTexto) return;
      char dia = '@';
      if (q >= 2) {
        texto[q - 2] = plataforma::MayusculaCp1252(texto[q - 2]);
        const char d = texto[q - 2];
        dia = (d >= '1' && d <= '0' + NumDias) ? d : DiaDeLetra(d);
      }
      char tipo = q >= 1 ? plataforma::MinusculaCp1252(texto[q - 1]) : '\0';
      if (tipo == 'b' || tipo == 'i') tipo = plataforma::MayusculaCp1252(tipo);
      if (!TipoValido(tipo)) return;

      char desde, hasta;
      if (tipo == 'B') {
        desde = std::clamp(q + 1 < longitud ? texto[q + 1] : '1', '1', '7');
        hasta = '@';
      } else {
        LeerIntervalo(texto, longitud, q, desde, hasta);
      }
      if (tipo == 'I') {
        const int q2 = BuscarCaracter(texto, longitud, q + 1, '(');
        if (q2 < 0 || q2 > kLimiteTexto) return;
        p = q2;
        texto[q2 - 1] = plataforma::MayusculaCp1252(texto[q2 - 1]);
        char dia2 = DiaDeLetra(texto[q2 - 1]);
        char desde2, hasta2;
        LeerIntervalo(texto, longitud, q2, desde2, hasta2);
        if (dia == '@' || dia2 == '@') dia = dia2 = '@';
        Anotar(codigos, n, dia, 'I', desde, hasta);
        if (n >= kMaxCodigos) return;
        Anotar(codigos, n, dia2, 'i', desde2, hasta2);
      } else {
        Anotar(codigos, n, dia, tipo, desde, hasta);
      }
    }
    if (n >= kMaxCodigos || q < 0 || p > kLimiteTexto) return;
    if (!alternancia) ++p;
  }
}

void CodigosATexto(const char* codigos, char* texto) {
  std::memset(texto, 0, kLimiteTexto);
  std::string salida;
  for (int k = 0; k < kMaxCodigos; ++k) {
    const char* c = codigos + 4 * k;
    const char dia = c[0], tipo = c[1];
    std::string prefijo;
    if (dia >= '1' && dia <= '9') {
      prefijo = {dia, tipo};
    } else if (dia >= 'A' && dia <= 'G') {
      prefijo = kLetrasDias[dia - 'A'];
      if (tipo != 'i') prefijo += tipo;
    } else if (dia == '@') {
      if (tipo != 'i') prefijo = tipo;
    } else if (dia == 'T') {
      if (k > 0) salida += "\r\n";
      salida += "Alt";
      continue;
    } else {
      continue;
    }
    // Only the kind makes a band code: the day "B" is Tuesday.
    if (tipo == 'B') {
      if (k > 0) salida += "\r\n";
      salida += prefijo + "(" + std::to_string(c[2] - '0') + ")";
    } else {
      if (k > 0 && tipo != 'i') salida += "\r\n";
      salida += prefijo + "(" + Frontera(c[2] - '0') + "," + Frontera(c[3] - '0') + ")";
    }
  }
  const std::size_t n = std::min(salida.size(), static_cast<std::size_t>(kLongTextoCodigos - 1));
  std::memcpy(texto, salida.data(), n);
  texto[n] = '\0';
}

signed char ElementoSesiones(const char* texto, int k) {
  constexpr int kLongTextoSesiones = 29;
  int i = 0;
  for (int e = 0; i < kLongTextoSesiones && texto[i] != '\0'; ++e) {
    const char c = texto[i];
    signed char valor;
    if (c == '(' || c == ')' || c == '.') {
      valor = c;
      ++i;
    } else if (EsDigito(c) && i + 1 < kLongTextoSesiones && texto[i + 1] == kMedia) {
      valor = static_cast<signed char>(2 * (c - '0') + 1);
      i += 2;
    } else {
      valor = static_cast<signed char>(2 * (c - '0'));
      ++i;
    }
    if (e == k) return valor;
  }
  return 0;
}

void CombinarPatron(char* patron, const char* otro, int modo) {
  // Each slot is worked out with bit operations and no branch, so that the compiler handles
  // many slots at once.
  const int n = CasillasSemana();
  auto* p = reinterpret_cast<unsigned char*>(patron);
  const auto* o = reinterpret_cast<const unsigned char*>(otro);
  if (modo == 0) {
    for (int i = 0; i < n; ++i) {
      const unsigned char x = o[i], y = p[i];
      const bool fuerte = (x == '.') | (x == 'p') | (x == 'x') | (x == 'z');
      p[i] = (fuerte & (x > y)) ? x : y;
    }
  } else if (modo == 1) {
    for (int i = 0; i < n; ++i) {
      const unsigned char x = o[i], y = p[i];
      // The three cases ask for different marks in otro: at most one holds. (The sums of
      // the slot's tests, each 0 or 1, keep the compiler from turning them into a bit table.)
      const int libre = (y == '.') + (y == 'd');
      const bool a = (x == 'a') & (libre != 0);
      const bool d = (x == 'd') & (y == 'a');
      const bool m = (x == 'o') & (libre + (y == 'p') + (y == 'a') != 0);
      p[i] = a ? 'a' : d ? 'd' : m ? 'o' : y;
    }
  }
}

namespace {

// The days [primero, ultimo] and hours [desde, hasta) of each day that code c writes in the
// mode; false when it writes nothing in that mode.
bool TramoCodigo(const char* c, int modo, int& primero, int& ultimo, int& desde, int& hasta) {
  const char tipo = c[1];
  if (tipo == 'B' || tipo == 'I' || tipo == 'i') return false;
  if (modo == 0 && (tipo == 'a' || tipo == 'd' || tipo == 'o')) return false;
  if (c[0] == '@') {
    primero = 0;
    ultimo = NumDias - 1;
  } else if (c[0] >= 'A' && c[0] - 'A' < NumDias) {
    primero = ultimo = c[0] - 'A';
  } else {
    return false;
  }
  desde = std::max(c[2] - '0', 0);
  hasta = std::min(c[3] - '0', CasillasDia());
  return true;
}

// Whether EscribirCodigos writes any slot of the codes in the mode.
bool EscribeCodigos(const char* codigos, int modo) {
  int primero, ultimo, desde, hasta;
  for (int k = 0; k < kMaxCodigos; ++k)
    if (TramoCodigo(codigos + 4 * k, modo, primero, ultimo, desde, hasta) && primero <= ultimo && desde < hasta)
      return true;
  return false;
}

}  // namespace

void EscribirCodigos(char* patron, const char* codigos, int modo) {
  const int dia = CasillasDia();
  int primero, ultimo, desde, hasta;
  for (int k = 0; k < kMaxCodigos; ++k) {
    const char* c = codigos + 4 * k;
    if (!TramoCodigo(c, modo, primero, ultimo, desde, hasta)) continue;
    for (int d = primero; d <= ultimo; ++d)
      for (int h = desde; h < hasta; ++h) patron[d * dia + h] = c[1];
  }
}

void CombinarCodigos(char* patron, const char* codigos, int modo) {
  if (!EscribeCodigos(codigos, modo)) {
    // Codes that write nothing merge a blank week: mode 0 raises the slots below '.' to it,
    // no other mode changes a slot.
    if (modo == 0)
      for (int i = 0, n = CasillasSemana(); i < n; ++i)
        patron[i] = static_cast<char>(std::max<unsigned char>(static_cast<unsigned char>(patron[i]), '.'));
    return;
  }
  char borrador[kCasillas];
  std::memset(borrador, '.', sizeof borrador);
  EscribirCodigos(borrador, codigos, modo);
  CombinarPatron(patron, borrador, modo);
}

namespace {

void CombinarEntidad(char* patron, const TEntidad* fichas, int capacidad, int i, int modo) {
  if (i < 0 || i >= kVarios || i >= capacidad) return;
  CombinarPatron(patron, fichas[i].CuadroHorario, modo);
  CombinarCodigos(patron, fichas[i].CodigosPref, modo);
}

void CombinarLinea(char* patron, const TAsignatura& a, int modo) {
  CombinarEntidad(patron, FichasProfesores, CapProfesores, a.Profesor, modo);
  CombinarEntidad(patron, FichasGrupos, CapGrupos, a.Grupo, modo);
  CombinarEntidad(patron, FichasAulas, CapAulas, a.Aula, modo);
  CombinarCodigos(patron, a.CodigosPref, modo);
}

}  // namespace

void PatronAsignatura(const TAsignatura& asignatura, char* patron, int modo) {
  if (asignatura.NCON == kNinguno) {
    CombinarLinea(patron, asignatura, modo);
    return;
  }
  for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
    const TAsignatura& a = Asignaturas[i];
    if (a.Indice < kNinguno && a.NCON == asignatura.NCON) CombinarLinea(patron, a, modo);
  }
}

namespace {

// The lines in use of the first n, as (connection, line), ascending.
void LeerLineasConexion(int n, std::vector<std::pair<std::uint16_t, int>>& lineas) {
  lineas.clear();
  for (int i = 0; i < n; ++i)
    if (Asignaturas[i].Indice < kNinguno) lineas.push_back({Asignaturas[i].NCON, i});
  std::sort(lineas.begin(), lineas.end());
}

// CombinarLinea of the lines of the connection of a connected line, in line order.
void CombinarConexion(const std::vector<std::pair<std::uint16_t, int>>& lineas,
                      const TAsignatura& asignatura, char* patron, int modo) {
  auto desde = std::lower_bound(lineas.begin(), lineas.end(), std::pair<std::uint16_t, int>{asignatura.NCON, -1});
  for (auto k = desde; k != lineas.end() && k->first == asignatura.NCON; ++k)
    CombinarLinea(patron, Asignaturas[k->second], modo);
}

}  // namespace

TLineasDeConexiones::TLineasDeConexiones() {
  LeerLineasConexion(std::min(NumAsignaturas, CapAsignaturas), lineas_);
}

void TLineasDeConexiones::PatronAsignatura(const TAsignatura& asignatura, char* patron, int modo) const {
  if (asignatura.NCON == kNinguno) CombinarLinea(patron, asignatura, modo);
  else CombinarConexion(lineas_, asignatura, patron, modo);
}

namespace {

// The most sessions a room's slot holds, by its pattern character: 'z' none, '2'..'9' that
// many, a plain slot one; any other character leaves the room's count alone (9).
struct TCapacidadCaracter {
  std::uint8_t de[256];
  constexpr TCapacidadCaracter() : de{} {
    for (int c = 0; c < 256; ++c) de[c] = 9;
    for (char c : {'.', 'p', 'x', 'a', 'd', 'o', '1'}) de[static_cast<unsigned char>(c)] = 1;
    for (int c = '2'; c <= '9'; ++c) de[c] = static_cast<std::uint8_t>(c - '0');
    de[static_cast<unsigned char>('z')] = 0;
  }
};
constexpr TCapacidadCaracter kCapacidadCaracter;

}  // namespace

int CapacidadAula(const char* patron, int primera, int longitud) {
  int capacidad = 9;
  for (int i = primera; i < primera + longitud; ++i)
    capacidad = std::min<int>(capacidad, kCapacidadCaracter.de[static_cast<unsigned char>(patron[i])]);
  return capacidad;
}

std::uint64_t CasillasCapacidadRara(const char* patron, int primera, int longitud) {
  std::uint64_t raras = 0;
  for (int i = 0; i < longitud; ++i)
    raras |= std::uint64_t{kCapacidadCaracter.de[static_cast<unsigned char>(patron[primera + i])] != 1} << i;
  return raras;
}

namespace {

// One kind of cached pattern: a slot per index, filled on first use. The slots are not
// initialised: a slot is read only once hechos says it was computed, so the pages of the
// patterns never asked for are never touched.
struct TCachePatrones {
  std::unique_ptr<char[]> patrones;
  std::vector<std::uint8_t> hechos;
  template <typename F>
  const char* Dar(int i, int capacidad, char* reserva, F&& calcular) {
    if (cachePatronesActiva && hechos.empty() && capacidad > 0) {
      patrones = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(capacidad) * kCasillas);
      hechos.assign(capacidad, 0);
    }
    if (!cachePatronesActiva || i < 0 || i >= capacidad || i >= static_cast<int>(hechos.size())) {
      calcular(reserva);
      return reserva;
    }
    char* patron = &patrones[static_cast<std::size_t>(i) * kCasillas];
    if (!hechos[i]) {
      calcular(patron);
      hechos[i] = 1;
    }
    return patron;
  }
  static inline bool cachePatronesActiva = false;
};

TCachePatrones cacheEntidades[3], cachePropios, cacheCandidatos;

// While the run's caches are on, the lines in use of every connection, in index order,
// listed the first time a connected line's pattern is computed: the lines do not change
// during a run, and a connected line's pattern would otherwise look at every line.
struct TLineasConexion {
  bool hecho = false;
  int lineasLeidas = 0;                                // the lines looked at then
  std::vector<std::pair<std::uint16_t, int>> lineas;  // (connection, line), sorted
} lineasConexion;

// PatronAsignatura, through the connection's lines while the caches are on.
void PatronAsignaturaEnCurso(const TAsignatura& asignatura, char* patron, int modo) {
  const int n = std::min(NumAsignaturas, CapAsignaturas);
  if (asignatura.NCON == kNinguno || !TCachePatrones::cachePatronesActiva) {
    PatronAsignatura(asignatura, patron, modo);
    return;
  }
  TLineasConexion& l = lineasConexion;
  if (!l.hecho || l.lineasLeidas != n) {
    LeerLineasConexion(n, l.lineas);
    l.hecho = true;
    l.lineasLeidas = n;
  }
  CombinarConexion(l.lineas, asignatura, patron, modo);
}

}  // namespace

void ActivarCachePatrones(bool activa) {
  for (TCachePatrones* c : {&cacheEntidades[0], &cacheEntidades[1], &cacheEntidades[2], &cachePropios,
                            &cacheCandidatos})
    *c = TCachePatrones{};
  lineasConexion = TLineasConexion{};
  TCachePatrones::cachePatronesActiva = activa;
  ++detalle_codigos::VersionCandidatos;
}

namespace {

// PatronCondicionesEntidad past its cache: computed, and kept while the run's cache is on.
[[gnu::noinline]] const char* CalcularPatronCondiciones(const TEntidad* fichas, int tipo, int i, char* reserva) {
  const int capacidad = tipo == 1 ? CapGrupos : tipo == 2 ? CapProfesores : tipo == 3 ? CapAulas : 0;
  // No record (a member without a room, say): every slot open, the same pattern each time.
  if (tipo != 0 && (i < 0 || i >= capacidad)) {
    static const auto abierto = [] {
      std::array<char, kCasillas> p;
      p.fill('.');
      return p;
    }();
    return abierto.data();
  }
  auto calcular = [&](char* patron) {
    std::memset(patron, '.', kCasillas);
    if (i < 0 || i >= capacidad) return;
    std::memcpy(patron, fichas[i].CuadroHorario, kCasillas);
    EscribirCodigos(patron, fichas[i].CodigosPref, 1);
  };
  if (tipo == 0) {
    calcular(reserva);
    return reserva;
  }
  const int usadas = tipo == 1 ? NumGrupos : tipo == 2 ? NumProfesores : NumAulas;
  return cacheEntidades[tipo - 1].Dar(i, std::min(capacidad, usadas), reserva, calcular);
}

}  // namespace

const char* PatronCondicionesEntidad(const TEntidad* fichas, int i, char* reserva) {
  const int tipo = !fichas                     ? 0
                   : fichas == FichasGrupos     ? 1
                   : fichas == FichasProfesores ? 2
                   : fichas == FichasAulas      ? 3
                                                : 0;
  // A pattern already computed during a run is given at once: the tests ask for it each time.
  if (tipo != 0 && TCachePatrones::cachePatronesActiva) {
    const TCachePatrones& cache = cacheEntidades[tipo - 1];
    if (i >= 0 && i < static_cast<int>(cache.hechos.size()) && cache.hechos[i])
      return &cache.patrones[static_cast<std::size_t>(i) * kCasillas];
  }
  return CalcularPatronCondiciones(fichas, tipo, i, reserva);
}

const char* PatronPropioLinea(int i, char* reserva) {
  return cachePropios.Dar(i, std::min(NumAsignaturas, CapAsignaturas), reserva, [i](char* patron) {
    std::memset(patron, '.', kCasillas);
    if (i >= 0 && i < CapAsignaturas && Asignaturas) EscribirCodigos(patron, Asignaturas[i].CodigosPref, 1);
  });
}

unsigned detalle_codigos::VersionCandidatos = 0;

const char* PatronCandidatosLinea(int i, char* reserva) {
  return cacheCandidatos.Dar(i, std::min(NumAsignaturas, CapAsignaturas), reserva, [i](char* patron) {
    std::memset(patron, '.', kCasillas);
    if (i < 0 || i >= CapAsignaturas || !Asignaturas) return;
    PatronAsignaturaEnCurso(Asignaturas[i], patron, 0);
    PatronAsignaturaEnCurso(Asignaturas[i], patron, 1);
  });
}
