/*
 * Measures a timetable: class hours of groups, teachers and rooms, gaps between sessions, slots a
 * pattern leaves open, and condition codes that are not met. Occupancies and patterns are
 * addressed as day * CasillasDia() + half hour, and a negative occupancy cell is free. Both
 * evaluations of a slot share Evaluar and differ only in which cells count as occupied. The "B"
 * codes read LimitesBanda, so ReconstruirBandas must run after a change of breaks or hours, while
 * the gap count refreshes its own band masks. The hour totals run over the whole model or over the
 * lines TLineasPorEntidad has grouped.
 */
#include "timetable/model/medidas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <numeric>
#include <vector>

#include "platform/estado.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/codigos.h"
#include "timetable/model/idioma.h"

namespace {

int Cortes(int k) {
  const int cortes[6] = {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6};
  return cortes[k];
}

bool EsDigitoDia(char c) { return c >= '1' && c <= '9'; }

// The half-hour range [desde, hasta) of a code inside the day.
void Rango(const char* codigo, int& desde, int& hasta) {
  // Each boundary is one character counted from '0', so ':' is 10 and later characters go on from
  // there. An empty code gives a hasta below desde, and every loop over such a range runs zero
  // times.
  desde = std::max(codigo[2] - '0', 0);
  hasta = std::min(codigo[3] - '0', CasillasDia());
}

// The day index of a code's day letter, or -1 (also for a day beyond the week).
int DiaDeCodigo(char dia) {
  // '@' sorts just before 'A' and so gives -1. Callers must test for '@' first when it has a
  // meaning of its own.
  const int d = dia - 'A';
  return (dia >= 'A' && d < NumDias) ? d : -1;
}

// ocupada(celda) tells whether a cell counts as occupied for an evaluation.
template <typename Ocupada>
bool RangoOcupado(const std::int32_t* ocupacion, const Ocupada& ocupada, int dia, int desde,
                  int hasta) {
  for (int h = desde; h < hasta; ++h)
    if (ocupada(ocupacion[dia * CasillasDia() + h])) return true;
  return false;
}

bool Contiene(int t, int dia, int desde, int hasta) {
  const int base = dia * CasillasDia();
  return t >= base + desde && t < base + hasta;
}

// Days of the week whose range is free and does not contain t (-1: no slot added).
template <typename Ocupada>
int DiasLibres(const std::int32_t* ocupacion, const Ocupada& ocupada, int desde, int hasta, int t) {
  // The day of t is treated as if t were already taken, which answers what would remain free after
  // placing a session there.
  int libres = 0;
  for (int d = 0; d < NumDias; ++d)
    if (!RangoOcupado(ocupacion, ocupada, d, desde, hasta) && !Contiene(t, d, desde, hasta))
      ++libres;
  return libres;
}

// The number of free bands a "B" code asks for, lowered when it exceeds the day's bands.
int BandasPedidas(const char* codigo) {
  // With 3 bands, a code asking for 5 is lowered to 2, while one asking for 3 keeps its 3.
  int n = codigo[2] - '0';
  if (n > NumBandas) n = NumBandas - 1;
  return n;
}

template <typename Ocupada>
bool BandaOcupada(const std::int32_t* ocupacion, const Ocupada& ocupada, int dia, int b) {
  return RangoOcupado(ocupacion, ocupada, dia, std::max(LimitesBanda[b], 0),
                      std::min(LimitesBanda[b + 1], CasillasDia()));
}

template <typename Ocupada>
int Evaluar(const std::int32_t* ocupacion, const Ocupada& ocupada, const char* codigos, int t,
            char nivel) {
  // The result is the shortfall of the first code that would not be met with t taken, and 0 when
  // all of them hold. Later codes are not looked at once one fails.
  if (!ocupacion || !codigos || codigos[0] == '\0' || t < 0 || t >= CasillasSemana()) return 0;
  const int D = t / CasillasDia();
  // Empty codes do not end the loop: their zero characters match none of the branches below.
  for (int k = 0; k < kMaxCodigos; ++k) {
    const char* c = codigos + 4 * k;
    const char dia = c[0], tipo = c[1];
    int desde, hasta;
    Rango(c, desde, hasta);
    if (EsDigitoDia(dia)) {
      // Only these day-count codes are filtered by nivel. Their type letter is compared as an
      // unsigned character, and a lower one is skipped.
      if (static_cast<unsigned char>(tipo) < static_cast<unsigned char>(nivel)) continue;
      // A code that wants 3 free days when only 2 would remain free returns 1.
      const int n = dia - '0';
      const int libres = DiasLibres(ocupacion, ocupada, desde, hasta, t);
      if (libres < n) return n - libres;
    } else if (tipo == 'I' && k + 1 < kMaxCodigos && c[5] == 'i') {
      const char* c2 = c + 4;
      int desde2, hasta2;
      Rango(c2, desde2, hasta2);
      // With '@' both ranges are looked for on the day of t. Otherwise each half has its own day,
      // and the pair matters only when t falls on one of them.
      int dia1 = D, dia2 = D;
      if (dia != '@') {
        dia1 = DiaDeCodigo(dia);
        dia2 = DiaDeCodigo(c2[0]);
        if (D != dia1 && D != dia2) continue;
      }
      // Counts the halves of the pair that would stay free, and one is enough. If the first range
      // is occupied and t lies in the second, ok goes from 2 to 1 to 0 and the result is 2. A half
      // whose day is beyond the week counts as free.
      int ok = 2;
      if (dia1 >= 0) {
        if (RangoOcupado(ocupacion, ocupada, dia1, desde, hasta)) ok = 1;
        else if (Contiene(t, dia1, desde, hasta)) --ok;
      }
      if (dia2 >= 0 && (RangoOcupado(ocupacion, ocupada, dia2, desde2, hasta2) ||
                        Contiene(t, dia2, desde2, hasta2)))
        --ok;
      if (ok < 1) return 2 - ok;
    } else if (tipo == 'B') {
      if (dia != '@' && DiaDeCodigo(dia) != D) continue;
      const int n = BandasPedidas(c);
      // A band is lost as soon as one of its slots is occupied or t falls in it, however many of
      // its slots remain free.
      int libres = NumBandas;
      for (int b = 0; b < NumBandas; ++b) {
        const int lo = LimitesBanda[b], hi = LimitesBanda[b + 1];
        if (BandaOcupada(ocupacion, ocupada, D, b) || Contiene(t, D, lo, hi)) --libres;
      }
      if (libres < n) return n - libres;
    }
  }
  return 0;
}

// The occupancy EvaluarCondicionesSesion looks at (rooms: layer 0); null when none.
const std::int32_t* OcupacionDeSesion(const TSesion& s) {
  // The chosen teacher or room counts only while the session's own one is kVarios. The loops below
  // then fix the priority: group before teacher before room, and within each the reassigned one
  // first. The first index below kVarios decides.
  const int profElegido = s.Profesor == kVarios ? s.ProfesorElegido : kNinguno;
  const int aulaElegida = s.Aula == kVarios ? s.AulaElegida : kNinguno;
  for (int g : {s.GrupoReasignado, s.Grupo})
    if (g < kVarios) return OcupacionDe(FichasGrupos, g);
  for (int p : {s.ProfesorReasignado, s.Profesor, profElegido})
    if (p < kVarios) return OcupacionDe(FichasProfesores, p);
  for (int a : {s.AulaReasignada, s.Aula, aulaElegida})
    if (a < kVarios) return OcupacionDe(FichasAulas, a);
  return nullptr;
}

// Sum of the lengths of a session text, separators not counted.
int SumaSesiones(const char* texto) {
  int suma = 0;
  for (int k = 0;; ++k) {
    const signed char e = ElementoSesiones(texto, k);
    if (e == 0) return suma;
    if (e != '.' && e != '(' && e != ')') suma += e;
  }
}

// The lines in use of the model, in order: the positions 0 .. n - 1.
struct TLineasModelo {
  // A minimal iterator whose value is the position itself, so the templates below accept either
  // the whole model or a list of line numbers without building a vector for the first case.
  struct TPosicion {
    int i;
    int operator*() const { return i; }
    TPosicion& operator++() { return ++i, *this; }
    bool operator!=(const TPosicion& otra) const { return i != otra.i; }
  };
  int n = std::clamp(NumAsignaturas, 0, CapAsignaturas);
  TPosicion begin() const { return {0}; }
  TPosicion end() const { return {n}; }
};
TLineasModelo LineasModelo() { return {}; }

// Class half hours of the lines whose entity (taken by campo) is e, among the given lines
// (ascending; any others are passed over).
template <typename Lineas>
int HorasClaseDe(int e, std::int32_t TAsignatura::*campo, const Lineas& lineas) {
  // Several lines of an entity may share a connection, whose matrix must be added only once. Lines
  // of other entities are passed over before anything is marked, so a list holding only the lines
  // of e gives the same total as the whole model.
  bool marcada[CapConexiones] = {};
  int total = 0;
  for (const int i : lineas) {
    const TAsignatura& a = Asignaturas[i];
    if (a.Indice >= kNinguno || a.*campo != e) continue;
    // The flexible connection takes precedence when a line has both.
    const int c = a.NCONFLEX != kNinguno ? a.NCONFLEX : a.NCON;
    if (c == kNinguno) {
      total += LeerHoras(a.NHORAS);
      continue;
    }
    // Sessions of the line that are not in the connection are added for every line, so this comes
    // before the test that skips a connection already counted.
    const int propias = SumaSesiones(a.SESI), conectadas = SumaSesiones(a.SESICON);
    if (propias > conectadas) total += propias - conectadas;
    if (c >= CapConexiones || marcada[c]) continue;
    // The matrix read in place: every cell of its rows and columns is inside it.
    int suma = 0;
    const TCeldaConex* matriz = RefConexiones[c].Matriz;
    const int filas = Conexiones[c].Filas, columnas = Conexiones[c].Columnas;
    // Cells of one column are taught at the same time, so a column counts only its longest cell
    // among the lines of e. Two lines of one teacher with durations 2 and 3 in the same column add
    // 3, not 5.
    for (int col = 0; matriz && col < columnas; ++col) {
      int mayor = 0;
      for (int fila = 0; fila < filas; ++fila) {
        const TCeldaConex& celda = matriz[static_cast<long>(fila) * columnas + col];
        const TAsignatura* linea = ObtenerAsignatura(celda.Asignatura);
        if (linea && linea->*campo == e) mayor = std::max<int>(mayor, celda.Duracion);
      }
      suma += mayor;
    }
    total += suma;
    marcada[c] = true;
  }
  return total;
}

bool MismoCampo(const char* a, const char* b, std::size_t n) { return std::strncmp(a, b, n) == 0; }

// The marks of ResumenPreferencias over the subject lines; null outside it.
std::uint8_t* MarcasResumen = nullptr;

void CombinarEntidadResumen(char* patron, const TEntidad* fichas, int i) {
  if (i >= 0 && i < CapacidadFichas(fichas)) CombinarPatron(patron, fichas[i].CuadroHorario, 0);
}

// An index outside the records passes the filter, so a line without such an entity is not rejected
// for lacking it.
bool CoincideFiltro(const TEntidad* fichas, int i, const char* filtro) {
  return i < 0 || i >= CapacidadFichas(fichas) || CoincideComodin(filtro, fichas[i].ABREV, 0);
}

void Marcar(int linea) {
  if (MarcasResumen && linea >= 0 && linea < CapAsignaturas) MarcasResumen[linea] = 1;
}

}  // namespace

// With 6 hours and breaks after hours 2 and 4 the limits become 0, 4, 8, 12 and NumBandas 3. Each
// break writes the end of the day after its own limit, and the next break overwrites it. The
// limits are indexed by k and not by the count, so the breaks in use must come first among the
// six, in ascending order.
void ReconstruirBandas() {
  std::fill(std::begin(LimitesBanda), std::end(LimitesBanda), -1);
  NumBandas = 1;
  LimitesBanda[0] = 0;
  LimitesBanda[1] = 2 * NumHoras;
  for (int k = 1; k <= 6; ++k) {
    if (Cortes(k - 1) > 0) {
      ++NumBandas;
      LimitesBanda[k] = 2 * Cortes(k - 1);
      LimitesBanda[k + 1] = 2 * NumHoras;
    }
  }
}

// The codes are written over a copy, so the entity's own pattern stays as drawn. The buffer must
// hold kCasillas characters.
void PatronHuecos(const TEntidad* fichas, int i, char* patron) {
  std::memcpy(patron, fichas[i].CuadroHorario, kCasillas);
  EscribirCodigos(patron, fichas[i].CodigosPref, 1);
}

namespace {

// Where a band of the day starts (position 0, a break at h) and where one ends (a break at
// h + 1, or the day's end): the slots of band b are the bits of mascara[b]. Kept until the
// breaks or the day's length change.
struct TLimitesBandas {
  // The breaks and the day's length the masks were made from. The -1 for the length matches no
  // real day, which forces a reading on the first use.
  int clave[7] = {-1, -1, -1, -1, -1, -1, -1};
  bool empieza[kCasillas] = {};
  int bandas = 0;
  std::uint64_t mascara[8] = {};  // of each band, its slots as bits
};
// Reads the bands again from the breaks and the day's length, out of line: it is rarely
// needed, and the check before it is made for every day counted.
[[gnu::noinline]] void LeerBandas(TLimitesBandas& b) {
  const int porDia = CasillasDia();
  const int actual[7] = {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6, porDia};
  std::copy(std::begin(actual), std::end(actual), std::begin(b.clave));
  std::fill(std::begin(b.empieza), std::end(b.empieza), false);
  for (int h = 0; h < porDia && h < kCasillas; ++h) {
    for (int k = 0; k < 6; ++k) {
      if (Cortes(k) <= 0) continue;
      b.empieza[h] = b.empieza[h] || h == 2 * Cortes(k);
    }
    b.empieza[h] = b.empieza[h] || h == 0;
  }
  b.bandas = 0;
  std::fill(std::begin(b.mascara), std::end(b.mascara), 0);
  // Slot 0 always starts a band, so bandas is at least 1 before it is used as an index. With 6
  // hours and a single break after hour 2, bits 0 to 3 go to the first mask and bits 4 to 11 to
  // the second. The limit of 64 is the width of a mask.
  for (int h = 0; h < porDia && h < 64; ++h) {
    b.bandas += b.empieza[h];
    b.mascara[b.bandas - 1] |= std::uint64_t{1} << h;
  }
}
// One table serves all callers, and a call after a change of breaks rewrites it in place, also for
// a reference obtained earlier.
const TLimitesBandas& LimitesBandas() {
  static TLimitesBandas b;
  if (b.clave[0] != Corte1 || b.clave[1] != Corte2 || b.clave[2] != Corte3 || b.clave[3] != Corte4 ||
      b.clave[4] != Corte5 || b.clave[5] != Corte6 || b.clave[6] != CasillasDia()) [[unlikely]]
    LeerBandas(b);
  return b;
}

}  // namespace

void HuecosDia(const std::int32_t* ocupacion, const char* patron, int d, int* huecos, int* enX, int* enP) {
  *huecos = *enX = *enP = 0;
  if (!ocupacion) return;
  const int porDia = CasillasDia();
  const TLimitesBandas& bandas = LimitesBandas();
  const std::int32_t* dia = ocupacion + d * porDia;
  const char* cuadro = patron + d * porDia;
  // Of each pattern code, what a taken cell there counts for: the low byte the 'x' count ('x'
  // or 'z'), the next the 'p' count ('p' or stricter), the third the cell itself; a day's
  // sums stay below 256 in each.
  static constexpr auto pesos = [] {
    // A taken 'x' or 'z' adds to all three counts and a taken 'p' to two, so enP includes what enX
    // counts. One addition per slot thus keeps three sums at once.
    std::array<std::uint32_t, 256> t{};
    t.fill(0x10000);
    t[static_cast<unsigned char>('p')] = 0x10100;
    t[static_cast<unsigned char>('x')] = t[static_cast<unsigned char>('z')] = 0x10101;
    return t;
  }();
  // Taken and free cells mix with no order, so each cell is taken without a branch on it:
  // the taken ones as bits (a day has at most 40 slots), from the last slot so that each
  // goes in at the bottom, and counted with their codes.
  std::uint64_t ocupadas = 0;
  std::uint32_t codigos = 0;
  for (int k = porDia - 1; k >= 0; --k) {
    const std::uint32_t todos = ~static_cast<std::uint32_t>(dia[k] >> 31);  // all bits when taken, else none
    ocupadas = ocupadas << 1 | (todos & 1u);
    codigos += pesos[static_cast<unsigned char>(cuadro[k])] & todos;
  }
  const int x = static_cast<int>(codigos & 0xFFu), p = static_cast<int>(codigos >> 8 & 0xFFu);
  // A band's gaps are its free slots between its first and its last taken one: the spans
  // of the bands with one taken, less the taken slots.
  int h = -static_cast<int>(codigos >> 16);
  // With slots 0 and 3 taken in one band, the span is 4 and h goes from -2 to 2 gaps. If a break
  // at slot 2 separates them, the two spans are 1 each and h ends at 0. The masks together cover
  // the whole day, so each taken slot subtracted above lies in some span.
  for (int b = 0; b < bandas.bandas; ++b) {
    const std::uint64_t banda = ocupadas & bandas.mascara[b];
    const std::uint64_t medida = banda | (banda == 0);  // an empty band's span is left out below
    const int tramo = (63 - std::countl_zero(medida)) - std::countr_zero(medida) + 1;  // first to last
    h += tramo & -static_cast<int>(banda != 0);
  }
  *huecos = h;
  *enX = x;
  *enP = p;
}

void HuecosOcupacion(const std::int32_t* ocupacion, const char* patron, int* huecos, int* enX, int* enP) {
  *huecos = *enX = *enP = 0;
  for (int d = 0; d < NumDias && ocupacion; ++d) {
    int h = 0, x = 0, p = 0;
    HuecosDia(ocupacion, patron, d, &h, &x, &p);
    *huecos += h;
    *enX += x;
    *enP += p;
  }
}

void HuecosEntidad(const TEntidad* fichas, int i, int* huecos, int* enX, int* enP) {
  *huecos = *enX = *enP = 0;
  // Without an occupancy the three results stay 0 and no pattern is prepared.
  const std::int32_t* ocupacion = OcupacionDe(fichas, i);
  if (!ocupacion) return;
  char patron[kCasillas];
  PatronHuecos(fichas, i, patron);
  HuecosOcupacion(ocupacion, patron, huecos, enX, enP);
}

int HuecosPermitidos(const char* patron, const char* codigos) {
  const int n = CasillasSemana();
  char copia[kCasillas];
  std::memcpy(copia, patron, n);
  if (codigos) CombinarCodigos(copia, codigos, 0);
  int cuenta = 0;
  for (int i = 0; i < n; ++i) {
    // A digit in the pattern adds its own value instead of one, so '4' adds 4. Characters outside
    // both tests add nothing.
    const char c = copia[i];
    if (c == '.' || c == 'p' || c == 'o' || c == 'a' || c == 'd') ++cuenta;
    else if (c >= '1' && c <= '9') cuenta += c - '0';
  }
  if (!codigos) return cuenta;
  for (int k = 0; k < kMaxCodigos; ++k) {
    const char* c = codigos + 4 * k;
    if (!EsDigitoDia(c[0])) continue;
    int desde, hasta;
    Rango(c, desde, hasta);
    const int dias = std::min(c[0] - '0', NumDias);
    // The slots the code wants kept free on its number of days, capped at the days of the week.
    // The lower bound of 0 keeps an inverted range from raising the count.
    const int necesita = std::max(hasta - desde, 0) * dias;
    cuenta -= necesita;
    // Blocked slots inside the range were never counted above, so taking them off again would
    // subtract them twice. A code for 2 days over 4 half hours needs 8; with 3 blocked slots in
    // its range the count falls by 5. No more than necesita is given back.
    int devueltas = 0;
    for (int d = 0; d < NumDias; ++d)
      for (int h = desde; h < hasta && devueltas < necesita; ++h) {
        const char x = copia[d * CasillasDia() + h];
        if (x == 'x' || x == 'z') ++devueltas;
      }
    cuenta += devueltas;
  }
  return cuenta;
}

namespace {

// The hours of teacher p from the teacher–subject rows, added to total.
int HorasAsigProf(int p, int total) {
  // A blank abbreviation must stop here, since it would compare equal to every blank teacher field
  // of the rows.
  if (p < 0 || p >= CapProfesores || FichasProfesores[p].ABREV[0] == '\0') return total;
  const char* abrev = FichasProfesores[p].ABREV;
  for (int i = 0; i < NumAsigProf && i < CapAsigProf; ++i) {
    const TAsigProf& fila = AsigProfs[i];
    if (fila.Indice >= kNinguno) continue;
    // A teacher named in several of the ten fields is added once for each. The sum is cut to a
    // whole number after every addition, not at the end.
    for (int k = 0; k < 10; ++k)
      if (MismoCampo(fila.PR[k], abrev, 5))
        total = static_cast<int>(total + HorasAsigNivelCurso(fila.ASIG, fila.NIVEL, fila.CURSO) *
                                             fila.NGR[k]);
  }
  return total;
}

std::int32_t TAsignatura::*CampoDe(int tipo) {
  switch (tipo) {
    case 1: return &TAsignatura::Grupo;
    case 2: return &TAsignatura::Profesor;
    case 3: return &TAsignatura::Aula;
    default: return nullptr;
  }
}

template <typename Lineas>
int HorasClaseEn(int tipo, int i, const Lineas& lineas) {
  // CampoDe gives a null member pointer for other types, so they must leave before the sum uses
  // it.
  if (tipo < 1 || tipo > 3) return 0;
  const int total = HorasClaseDe(i, CampoDe(tipo), lineas);
  return tipo == 2 ? HorasAsigProf(i, total) : total;
}

template <typename Lineas>
int FactorGrupoEn(int g, int horas, const Lineas& lineas) {
  bool marcada[CapConexiones] = {};
  int suma = 0;
  for (const int i : lineas) {
    const TAsignatura& a = Asignaturas[i];
    if (a.Indice >= kNinguno || a.Grupo != g || a.NombreAsig < 0 || a.NombreAsig > NumNombresAsig ||
        a.NombreAsig >= CapNombresAsig)
      continue;
    // Only a real connection number is marked (29999 means none).
    const bool conexion = a.NCON < CapConexiones;
    if (conexion && marcada[a.NCON]) continue;
    suma += LeerHoras(a.NHORAS) * NombresAsig[a.NombreAsig].POND;
    if (conexion) marcada[a.NCON] = true;
  }
  // The division drops the remainder: 4 hours of weight 3 and 6 of weight 1 make 18, which over 10
  // hours gives 1 + 1 = 2. Without hours the factor is 1, which also avoids a division by zero.
  return horas < 1 ? 1 : suma / horas + 1;
}

}  // namespace

int HorasClaseGrupo(int g) { return HorasClase(1, g); }
int HorasClaseAula(int a) { return HorasClase(3, a); }
int HorasClaseProfesor(int p) { return HorasClase(2, p); }
// Every call scans all subject lines. For many entities in a row, TLineasPorEntidad groups the
// lines once instead.
int HorasClase(int tipo, int i) { return HorasClaseEn(tipo, i, LineasModelo()); }
int FactorGrupo(int g, int horas) { return FactorGrupoEn(g, horas, LineasModelo()); }

TLineasPorEntidad::TLineasPorEntidad(int tipo, int cuenta) : tipo_(tipo) {
  std::int32_t TAsignatura::*campo = CampoDe(tipo);
  const int n = campo ? std::max(cuenta, 0) : 0;
  auto entidad = [&](const TAsignatura& a) { return a.Indice < kNinguno ? a.*campo : -1; };
  // Each line of e is counted at e + 1, so that the running sum turns the counts into starts.
  // Entities with 2, 0 and 3 lines give 0, 2, 2, 5, and the lines of e lie between inicio_[e] and
  // inicio_[e + 1].
  inicio_.assign(n + 1, 0);
  for (const int i : LineasModelo()) {
    const int e = entidad(Asignaturas[i]);
    if (e >= 0 && e < n) ++inicio_[e + 1];
  }
  std::partial_sum(inicio_.begin(), inicio_.end(), inicio_.begin());
  lineas_.resize(inicio_[n]);
  // A separate write position per entity leaves inicio_ intact. The second pass goes through the
  // model in order, which keeps the lines of each entity ascending as HorasClaseDe requires. Lines
  // given to an entity afterwards are not seen until the object is built again.
  std::vector<int> siguiente(inicio_.begin(), inicio_.end() - 1);
  for (const int i : LineasModelo()) {
    const int e = entidad(Asignaturas[i]);
    if (e >= 0 && e < n) lineas_[siguiente[e]++] = i;
  }
}

// Does not check e, so Tiene(e) must hold. The span points into this object and must not outlive
// it.
std::span<const int> TLineasPorEntidad::De(int e) const {
  return {lineas_.data() + inicio_[e], lineas_.data() + inicio_[e + 1]};
}

bool TLineasPorEntidad::Tiene(int e) const {
  return e >= 0 && e + 1 < static_cast<int>(inicio_.size());
}

int TLineasPorEntidad::HorasClase(int e) const {
  // An entity outside the grouped ones falls back to the scan of the whole model, with the same
  // meaning but more work.
  return Tiene(e) ? HorasClaseEn(tipo_, e, De(e)) : ::HorasClase(tipo_, e);
}

int TLineasPorEntidad::FactorGrupo(int g, int horas) const {
  return tipo_ == 1 && Tiene(g) ? FactorGrupoEn(g, horas, De(g)) : ::FactorGrupo(g, horas);
}

double HorasAsigNivelCurso(const char* asig, const char* nivel, const char* curso) {
  // Several groups may share the level and course. The first one with a line for the subject whose
  // teacher is exactly "*" decides, and the others are not added; 0 when there is none.
  for (int g = 0; g < NumGrupos && g < CapGrupos; ++g) {
    const TEntidad& grupo = FichasGrupos[g];
    if (grupo.Indice >= kNinguno || !MismoCampo(grupo.G.NIVEL, nivel, 6) ||
        !MismoCampo(grupo.G.CURSO, curso, 4))
      continue;
    for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
      const TAsignatura& a = Asignaturas[i];
      if (a.Indice < kNinguno && std::strcmp(a.PROF, "*") == 0 && MismoCampo(a.ASIG, asig, 5) &&
          MismoCampo(a.GRUP, grupo.ABREV, 5))
        return LeerHoras(a.NHORAS);
    }
  }
  return 0;
}

void ResumenPreferencias(const char* fAsig, const char* fGrup, const char* fProf,
                         const char* fAula, int tipo, int* resumen) {
  char texto[kLongitudMensaje];
  TextoIdioma("STrabajando", " - Trabajando . . .", texto);
  plataforma::Estado().Texto(0, texto);
  plataforma::Ocupado ocupado;
  // The caller's array needs four counters for each hour of the week, which AcumularResumen only
  // adds to.
  std::fill(resumen, resumen + NumDias * NumHoras * 4, 0);
  char patron[kCasillas];
  if (tipo == 0) {
    std::vector<std::uint8_t> marcas(CapAsignaturas, 0);
    // PatronResumen marks through this pointer the lines it has already covered, and the loop then
    // passes over them, so their shared pattern is not added again for each line.
    MarcasResumen = marcas.data();
    for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
      const TAsignatura& a = Asignaturas[i];
      if (marcas[i] || a.Indice >= kNinguno) continue;
      if (!CoincideComodin(fAsig, a.ASIG, 0) || !CoincideComodin(fProf, a.PROF, 0) ||
          !CoincideComodin(fGrup, a.GRUP, 0))
        continue;
      bool aula = false;
      // A line may name several rooms, and one match with the filter is enough.
      for (const auto& codigo : a.AULA) aula = aula || CoincideComodin(fAula, codigo, 0);
      if (!aula) continue;
      PatronResumen(i, fGrup, fProf, fAula, patron);
      AcumularResumen(patron, resumen);
    }
    // The marks belong to a vector of this block, so the pointer has to be cleared before the
    // vector is destroyed.
    MarcasResumen = nullptr;
  } else {
    const TEntidad* fichas = tipo == 1 ? FichasGrupos : tipo == 2 ? FichasProfesores : FichasAulas;
    const int cuenta = tipo == 1 ? NumGrupos : tipo == 2 ? NumProfesores : NumAulas;
    const char* filtro = tipo == 1 ? fGrup : tipo == 2 ? fProf : fAula;
    if (tipo <= 3)
      for (int i = 0; i < cuenta && i < CapacidadFichas(fichas); ++i)
        if (fichas[i].Indice < kNinguno && CoincideComodin(filtro, fichas[i].ABREV, 0))
          AcumularResumen(fichas[i].CuadroHorario, resumen);
  }
  plataforma::Estado().Texto(0, " ");
}

void PatronResumen(int linea, const char* fGrup, const char* fProf, const char* fAula,
                   char* patron) {
  std::memset(patron, '.', CasillasSemana());
  const TAsignatura* propia = ObtenerAsignatura(linea);
  if (!propia) return;
  // Combines into one pattern the restrictions of everything a line needs: teacher, group, room
  // and its own condition codes. Indices outside the records are skipped.
  auto combinar = [&](const TAsignatura& a) {
    CombinarEntidadResumen(patron, FichasProfesores, a.Profesor);
    CombinarEntidadResumen(patron, FichasGrupos, a.Grupo);
    CombinarEntidadResumen(patron, FichasAulas, a.Aula);
    CombinarCodigos(patron, a.CodigosPref, 0);
  };
  if (propia->NCON == kNinguno) {
    combinar(*propia);
    Marcar(linea);
    return;
  }
  // The lines of a connection are combined whether or not they pass the filters, because they all
  // restrict its slots. The filters decide only which of them are marked as done.
  for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
    const TAsignatura& a = Asignaturas[i];
    if (a.Indice >= kNinguno || a.NCON != propia->NCON) continue;
    combinar(a);
    if (CoincideFiltro(FichasProfesores, a.Profesor, fProf) &&
        CoincideFiltro(FichasGrupos, a.Grupo, fGrup) && CoincideFiltro(FichasAulas, a.Aula, fAula))
      Marcar(i);
  }
}

void AcumularResumen(const char* patron, int* resumen) {
  for (int d = 0; d < NumDias; ++d)
    for (int h = 0; h < NumHoras; ++h)
      for (int mitad = 0; mitad < 2; ++mitad) {
        const char c = patron[d * CasillasDia() + 2 * h + mitad];
        // Each hour has four counters: open and blocked for its first half, then the same for its
        // second. With 6 hours a day, the second half of hour 2 on day 1 starts at (6 + 2) * 4 + 2
        // = 34.
        int* celda = resumen + (d * NumHoras + h) * 4 + 2 * mitad;
        if (c == '.' || c == 'a' || c == 'd' || c == 'o' || c == 'p') ++celda[0];
        else if (c == 'x' || c == 'z') ++celda[1];
      }
}

int EvaluarCondiciones(const std::int32_t* ocupacion, const char* codigos, int t, char nivel) {
  return Evaluar(ocupacion, [](std::int32_t celda) { return celda >= 0; }, codigos, t, nivel);
}

int EvaluarCondicionesSesion(const TSesion& sesion, const char* codigos, int t, char nivel) {
  const std::int32_t* ocupacion = OcupacionDeSesion(sesion);
  // Without a group, teacher or room to look at, there is nothing to evaluate and the slot passes.
  if (!ocupacion) return 0;
  const int linea = sesion.Asignatura;
  return Evaluar(ocupacion,
                 [linea](std::int32_t celda) {
                   // Only sessions of the same subject line count as occupied here, whereas
                   // EvaluarCondiciones counts every session. The validity test must come first,
                   // since the cell is then used as an index.
                   return SesionValida(celda) && Sesiones[celda].Asignatura == linea;
                 },
                 codigos, t, nivel);
}

int ContarIncumplimientos(const std::int32_t* ocupacion, const char* codigos) {
  if (!ocupacion || !codigos || codigos[0] == '\0') return 0;
  auto ocupada = [](std::int32_t celda) { return celda >= 0; };
  int total = 0;
  for (int k = 0; k < kMaxCodigos; ++k) {
    const char* c = codigos + 4 * k;
    const char dia = c[0], tipo = c[1];
    int desde, hasta;
    Rango(c, desde, hasta);
    if (EsDigitoDia(dia)) {
      // No slot is being tried here, and -1 lies in no range, so the days are judged by the
      // occupancy alone.
      total += (dia - '0') - DiasLibres(ocupacion, ocupada, desde, hasta, -1);
    } else if (tipo == 'I' && k + 1 < kMaxCodigos && c[5] == 'i') {
      const char* c2 = c + 4;
      int desde2, hasta2;
      Rango(c2, desde2, hasta2);
      if (dia == '@') {
        for (int d = 0; d < NumDias; ++d)
          total += RangoOcupado(ocupacion, ocupada, d, desde, hasta) +
                   RangoOcupado(ocupacion, ocupada, d, desde2, hasta2);
      } else {
        const int d1 = DiaDeCodigo(dia), d2 = DiaDeCodigo(c2[0]);
        if (d1 >= 0) total += RangoOcupado(ocupacion, ocupada, d1, desde, hasta);
        if (d2 >= 0) total += RangoOcupado(ocupacion, ocupada, d2, desde2, hasta2);
      }
      // The "i" half was counted together with its "I", so it is stepped over.
      ++k;
    } else if (tipo == 'B') {
      const int n = BandasPedidas(c);
      for (int d = 0; d < 7; ++d) {
        int libres = NumBandas;
        if (d < NumDias && (dia == '@' || DiaDeCodigo(dia) == d))
          for (int b = 0; b < NumBandas; ++b)
            if (BandaOcupada(ocupacion, ocupada, d, b)) --libres;
        total += n - libres;
      }
    }
  }
  return std::max(total, 0);
}
