#include "timetable/model/colocacion.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "timetable/model/codigos.h"

TCombinacion* Combinaciones = nullptr;
int CapCombinaciones = 0;

namespace detalle_indice {
unsigned Version = 0;
}  // namespace detalle_indice

namespace detalle_celdas {
std::uint32_t Reloj = 0;
std::uint32_t Sellos[(CapGrupos + CapProfesores + CapAulas) * 8] = {};
}  // namespace detalle_celdas

namespace {

// A cell the chain of i may take: free or holding one of its members.
bool CeldaDisponible(int celda, int i) { return celda == -1 || MismaCadena(i, celda); }

// The slots a removal looks at: every slot of the week, or only those listed.
struct TCasillasQuitar {
  const int* lista = nullptr;  // null: the whole week
  int cuenta = 0;
  template <typename F>
  void ParaCada(F&& hacer) const {
    if (!lista) {
      const int n = CasillasSemana();
      for (int c = 0; c < n; ++c) hacer(c);
    } else {
      for (int k = 0; k < cuenta; ++k) hacer(lista[k]);
    }
  }
};

// Clears, in the given slots of one occupancy layer, every cell for which esMiembro holds.
template <typename F>
void LimpiarCeldas(std::int32_t* celdas, const TCasillasQuitar& casillas, F&& esMiembro) {
  casillas.ParaCada([&](int c) {
    if (celdas[c] != -1 && esMiembro(celdas[c])) celdas[c] = -1;
  });
}

// The same over a room's layers: a removed cell lets the layers above it move down.
// capas: the layers that may hold a session (the others are empty and stay so).
template <typename F>
void LimpiarCeldasAula(std::int32_t* celdas, const TCasillasQuitar& casillas, F&& esMiembro,
                       int capas = kCapasAula) {
  if (capas == 1) return LimpiarCeldas(celdas, casillas, esMiembro);  // nothing above moves down
  casillas.ParaCada([&](int c) {
    std::int32_t* columna = celdas + c;
    // The cells kept (empty ones too) keep their order; the freed layers end on top.
    int quedan = 0;
    bool quitada = false;
    for (int capa = 0; capa < capas; ++capa) {
      const std::int32_t x = columna[capa * kCasillas];
      if (x != -1 && esMiembro(x)) {
        quitada = true;
        continue;
      }
      if (quitada) columna[quedan * kCasillas] = x;
      ++quedan;
    }
    if (quitada)
      for (int capa = quedan; capa < capas; ++capa) columna[capa * kCasillas] = -1;
  });
}

std::uint32_t& reloj = detalle_celdas::Reloj;
unsigned& versionIndice = detalle_indice::Version;

// Every row a new stamp. Past the last stamp the count starts over: what was kept beside
// the index (its version changes) is dropped with the stamps it was read with.
void SellarTodo() {
  if (++reloj == 0) {
    ++versionIndice;
    reloj = 1;
  }
  std::fill(std::begin(detalle_celdas::Sellos), std::end(detalle_celdas::Sellos), reloj);
}

// New stamps for a row on the days of bits (one per day, all bits: any day).
inline void Sellar(int fila, unsigned dias, std::uint32_t sello) {
  std::uint32_t* sellos = detalle_celdas::Sellos + fila * 8;
  if (dias == 0xFF) {
    std::fill(sellos, sellos + 8, sello);
    return;
  }
  for (; dias != 0; dias &= dias - 1) sellos[__builtin_ctz(dias)] = sello;
}

// Every placement routine that writes or clears cells notes it here, with the group,
// teacher and room (an index, or negative or 29999 for none) and the days of the cells:
// the rows get a new stamp on those days.
inline void Anotar(int g, int p, int a, std::uint8_t dias) {
  if (reloj == UINT32_MAX) SellarTodo();
  const std::uint32_t sello = ++reloj;
  const bool hayG = static_cast<unsigned>(g) < static_cast<unsigned>(CapGrupos);
  const bool hayP = static_cast<unsigned>(p) < static_cast<unsigned>(CapProfesores);
  const bool hayA = static_cast<unsigned>(a) < static_cast<unsigned>(CapAulas);
  if (dias != 0 && (dias & (dias - 1)) == 0) {
    // One day, as nearly every unit: one stamp a row.
    std::uint32_t* sellos = detalle_celdas::Sellos + __builtin_ctz(dias);
    if (hayG) sellos[FilaGrupo(g) * 8] = sello;
    if (hayP) sellos[FilaProfesor(p) * 8] = sello;
    if (hayA) sellos[FilaAula(a) * 8] = sello;
    return;
  }
  if (hayG) Sellar(FilaGrupo(g), dias, sello);
  if (hayP) Sellar(FilaProfesor(p), dias, sello);
  if (hayA) Sellar(FilaAula(a), dias, sello);
}

// The real sessions left unplaced (Casilla -1), one bit each, kept by the placement routines
// while the run's chain index stays the same (during a run only they place or remove), so
// that the progress shown at every chain does not look at every session.
struct TSinColocar {
  bool hecho = false;
  unsigned version = 0;  // of the index it was read under
  int cuenta = 0;        // sessions read: UltimaSesion + 1 then
  std::vector<std::uint64_t> bits;
} sinColocar;

bool SinColocarAlDia() {
  const TSinColocar& k = sinColocar;
  return k.hecho && k.version == VersionIndiceCadenas() && k.cuenta == UltimaSesion + 1 && IndiceCadenasActivo();
}

// Session j (m) was at slot antes and is now at m.Casilla. The bits are looked at only
// while the index and the session count they were read under stand (SinColocarAlDia), and
// under them only the placement routines place and remove: a write under others changes
// bits that will be read again.
inline void NotarCasilla(int j, const TSesion& m, int antes) {
  TSinColocar& k = sinColocar;
  if (k.hecho && (antes == -1) != (m.Casilla == -1) && static_cast<unsigned>(j) < static_cast<unsigned>(k.cuenta) &&
      EsMiembroReal(m))
    k.bits[static_cast<unsigned>(j) >> 6] ^= std::uint64_t{1} << (j & 63);
}

template <typename F>
void LimpiarEntidades(const TSesion& sesion, const TCasillasQuitar& casillas, F&& esMiembro) {
  const int g = GrupoParaQuitar(sesion);
  if (g != kNinguno) LimpiarCeldas(CeldasGrupos[g], casillas, esMiembro);
  const int p = ProfesorParaQuitar(sesion);
  if (p != kNinguno) LimpiarCeldas(CeldasProfesores[p], casillas, esMiembro);
  const int a = AulaParaQuitar(sesion);
  if (a != kNinguno) LimpiarCeldasAula(CeldasAulas[a], casillas, esMiembro);
  std::uint8_t dias = casillas.lista ? 0 : 0xFF;
  casillas.ParaCada([&](int c) {
    if (casillas.lista) dias |= DiasDe(c, c);
  });
  Anotar(g, p, a, dias);
}

template <typename F>
void LimpiarEntidades(const TSesion& sesion, F&& esMiembro) {
  LimpiarEntidades(sesion, TCasillasQuitar{}, esMiembro);
}

// Clears the unit's entities of the members of the chain of s in the given slots.
int QuitarUnaSesionEn(TSesion& sesion, int s, int conservar, const TCasillasQuitar& casillas) {
  if (conservar == -1) conservar = sesion.Casilla;
  const int antes = sesion.Casilla;
  sesion.Casilla = -1;
  NotarCasilla(Sesiones && &sesion >= Sesiones ? static_cast<int>(&sesion - Sesiones) : -1, sesion, antes);
  LimpiarEntidades(sesion, casillas,
                   [s](int celda) { return celda == s || MismaCadena(s, celda); });
  return conservar;
}

inline int CapasUsadas(int a);

// QuitarCadena for a chain in the index, of chain id id. The members' rows are cleared over
// the slots of the members' spans as QuitarUnaSesionEn does for each member in turn, but
// each distinct row only once: a cleared cell stays cleared and a room's layers are
// filtered stably, so the cells end as they would.
int QuitarCadenaIndexada(int s, int id) {
  // A slot or a row is listed once: its stamp is the call's. Both are listed without a
  // branch on whether they were met before (the entry is written, and counted when new).
  static std::uint32_t sellos[kCasillas] = {};
  static std::uint32_t sellosFila[CapGrupos + CapProfesores + CapAulas] = {};
  static std::uint32_t sello = 0;
  if (++sello == 0) {
    std::fill(std::begin(sellos), std::end(sellos), 0u);
    std::fill(std::begin(sellosFila), std::end(sellosFila), 0u);
    sello = 1;
  }
  int lista[kCasillas + 1];  // one more: an entry is written before it is counted
  int cuenta = 0;
  const int semana = std::min(CasillasSemana(), kCasillas);
  std::uint8_t dias = 0;
  constexpr int kFilas = 3 * kMaxMovimientos;
  std::int32_t* filas[kFilas + 1];
  int aulas[kFilas + 1];
  int numFilas = 0, numAulas = 0;
  bool todas = true;  // every row kept (a longer chain clears as QuitarUnaSesionEn does)
  // false when the row is new and there is no room left for it.
  auto anadir = [](auto* arreglo, int& n, auto valor, int fila) {
    const bool nueva = sellosFila[fila] != sello;
    const bool cabe = n < kFilas;
    sellosFila[fila] = sello;
    arreglo[n] = valor;
    n += nueva & cabe;
    return cabe | !nueva;
  };
  // The real members met, with their rows, for the second pass (while they fit).
  struct TReal {
    std::int32_t j, g, p, a;
  } reales[kFilas];
  int numReales = 0;
  RecorrerCadena(s, [&](int j) {
    const TSesion& m = Sesiones[j];
    if (m.Casilla >= 0) {
      const int fin = std::min(m.Casilla + static_cast<int>(m.Duracion), semana);
      if (m.Casilla < fin) dias |= DiasDe(m.Casilla, fin - 1);
      for (int c = m.Casilla; c < fin; ++c) {
        lista[cuenta] = c;
        cuenta += sellos[c] != sello;
        sellos[c] = sello;
      }
    }
    if (!EsMiembroReal(m)) return true;
    const int g = GrupoParaQuitar(m), p = ProfesorParaQuitar(m), a = AulaParaQuitar(m);
    if (g != kNinguno) todas = anadir(filas, numFilas, CeldasGrupos[g], FilaGrupo(g)) && todas;
    if (p != kNinguno) todas = anadir(filas, numFilas, CeldasProfesores[p], FilaProfesor(p)) && todas;
    // A room of one layer in use is cleared as the other rows; the rest filter their layers.
    // (Its layers are read before any of its cells is cleared, as a removal reads them.)
    if (a != kNinguno && CapasUsadas(a) == 1)
      todas = anadir(filas, numFilas, CeldasAulas[a], FilaAula(a)) && todas;
    else if (a != kNinguno)
      todas = anadir(aulas, numAulas, a, FilaAula(a)) && todas;
    if (numReales < kFilas) reales[numReales] = {j, g, p, a};
    ++numReales;
    return true;
  });
  const TCasillasQuitar casillas{lista, cuenta};
  int casilla = -1;
  if (!todas) {
    RecorrerCadena(s, [&](int j) {
      if (EsMiembroReal(Sesiones[j])) casilla = QuitarUnaSesionEn(Sesiones[j], s, casilla, casillas);
      return true;
    });
    return casilla;
  }
  const std::int32_t* cadenas = detalle_indice::Cadenas;
  const int indexadas = detalle_indice::Cuenta;
  auto esMiembro = [id, cadenas, indexadas](int celda) {
    return celda >= 0 && celda < indexadas && cadenas[celda] == id;
  };
  for (int k = 0; k < numFilas; ++k) LimpiarCeldas(filas[k], casillas, esMiembro);
  for (int k = 0; k < numAulas; ++k)
    LimpiarCeldasAula(CeldasAulas[aulas[k]], casillas, esMiembro, CapasUsadas(aulas[k]));
  auto quitar = [&](int j, int g, int p, int a) {
    TSesion& m = Sesiones[j];
    if (casilla == -1) casilla = m.Casilla;
    const int antes = m.Casilla;
    m.Casilla = -1;
    NotarCasilla(j, m, antes);
    Anotar(g, p, a, dias);
  };
  if (numReales <= kFilas) {
    for (int k = 0; k < numReales; ++k) quitar(reales[k].j, reales[k].g, reales[k].p, reales[k].a);
  } else {
    RecorrerCadena(s, [&](int j) {
      const TSesion& m = Sesiones[j];
      if (EsMiembroReal(m)) quitar(j, GrupoParaQuitar(m), ProfesorParaQuitar(m), AulaParaQuitar(m));
      return true;
    });
  }
  return casilla;
}

// QuitarCadenaIndexada for a chain of one member: its cells are those holding s, in the
// slots of its span.
[[gnu::always_inline]] inline int QuitarCadenaSola(int s) {
  TSesion& m = Sesiones[s];
  if (!EsMiembroReal(m)) return -1;
  const int casilla = m.Casilla;
  const int semana = std::min(CasillasSemana(), kCasillas);
  const int fin = casilla >= 0 ? std::min(casilla + static_cast<int>(m.Duracion), semana) : casilla;
  const int g = GrupoParaQuitar(m), p = ProfesorParaQuitar(m), a = AulaParaQuitar(m);
  const int capas = a != kNinguno ? CapasUsadas(a) : 0;  // read (the room measured) as a removal does
  std::uint8_t dias = 0;
  if (casilla < fin) {
    dias = DiasDe(casilla, fin - 1);
    auto limpiar = [&](std::int32_t* celdas) {
      for (int c = casilla; c < fin; ++c)
        if (celdas[c] == s) celdas[c] = -1;
    };
    if (g != kNinguno) limpiar(CeldasGrupos[g]);
    if (p != kNinguno) limpiar(CeldasProfesores[p]);
    if (a != kNinguno && capas == 1) {
      limpiar(CeldasAulas[a]);  // one layer: no layer above moves down
    } else if (a != kNinguno) {
      int lista[kCasillas];
      for (int c = casilla; c < fin; ++c) lista[c - casilla] = c;
      LimpiarCeldasAula(
          CeldasAulas[a], TCasillasQuitar{lista, fin - casilla}, [s](int celda) { return celda == s; }, capas);
    }
  }
  m.Casilla = -1;
  NotarCasilla(s, m, casilla);
  Anotar(g, p, a, dias);
  return casilla;
}

// A broken chain is removed one session at a time: only the cells holding s.
int QuitarSesionSola(int s) {
  TSesion& sesion = Sesiones[s];
  const int casilla = sesion.Casilla;
  sesion.Casilla = -1;
  NotarCasilla(s, sesion, casilla);
  LimpiarEntidades(sesion, [s](int celda) { return celda == s; });
  return casilla;
}

// How many sessions the room holds at once over a unit's slots (inside the 280).
int CapacidadUnidad(int aula, int primera, int longitud) {
  const int desde = std::max(primera, 0);
  const int hasta = std::min(primera + longitud, kCasillas);
  return CapacidadAulaEn(aula, desde, hasta - desde);
}

void Separar(TSesion& s) {
  s.PosicionUnidad = 0;
  s.Unidades = 1;
  s.IdSesion = kNinguno;
  s.Disgregada = 1;
  s.Desplazamiento = 0;
}

// The real members of chain s placed at slot t for which incluir holds (at most 200).
// false when s is negative or its chain is broken.
template <typename F>
bool MiembrosEn(int s, int t, std::vector<int>& miembros, F&& incluir) {
  miembros.clear();
  if (s < 0) return false;
  return RecorrerCadena(s, [&](int j) {
    const TSesion& m = Sesiones[j];
    if (EsMiembroReal(m) && m.Casilla == t && incluir(m)) miembros.push_back(j);
    return miembros.size() < kMaxMovimientos;
  });
}

bool Involucra(const TSesion& m, const TEntidad* fichas, int e) {
  switch (TipoFichas(fichas)) {
    case 1: return m.GrupoReasignado == e || m.Grupo == e;
    case 2: return m.ProfesorReasignado == e || m.Profesor == e || m.ProfesorElegido == e;
    case 3: return m.AulaReasignada == e || m.Aula == e || m.AulaElegida == e;
    default: return false;
  }
}

// Every member of a has a partner in b for which iguales holds, and conversely.
template <typename F>
bool Emparejados(const std::vector<int>& a, const std::vector<int>& b, F&& iguales) {
  auto cubre = [&](const std::vector<int>& x, const std::vector<int>& y) {
    return std::all_of(x.begin(), x.end(), [&](int i) {
      return std::any_of(y.begin(), y.end(), [&](int j) { return iguales(Sesiones[i], Sesiones[j]); });
    });
  };
  return a.size() == b.size() && cubre(a, b) && cubre(b, a);
}

int CompararEntidad(int a, int b, int ta, int tb, const TEntidad* fichas, int e, bool conAula) {
  std::vector<int> ma, mb;
  auto incluir = [&](const TSesion& m) { return Involucra(m, fichas, e); };
  if (!MiembrosEn(a, ta, ma, incluir) || !MiembrosEn(b, tb, mb, incluir)) return 0;
  return Emparejados(ma, mb, [conAula](const TSesion& x, const TSesion& y) {
    return x.Asignatura == y.Asignatura && GrupoParaQuitar(x) == GrupoParaQuitar(y) &&
           ProfesorParaQuitar(x) == ProfesorParaQuitar(y) &&
           (!conAula || AulaParaQuitar(x) == AulaParaQuitar(y));
  });
}

// The chain index (see IndexarCadenas). Built for one session count: a model whose count
// changed since is walked as if no index were active.
struct TIndiceCadenas {
  bool activo = false;
  int ultima = -1;
  std::vector<std::int32_t> cadena;     // chain number of each session; -1 on no closed chain
  std::vector<std::int32_t> cabeza;     // CabezaCadena from each session
  std::vector<std::int32_t> miembros;   // members of each chain
  std::vector<std::int32_t> firmaDesde; // of each chain, into firmas (one more entry)
  std::vector<std::int64_t> firmas;     // each chain's (line, unit length) pairs, sorted
  std::vector<std::uint64_t> huellas;   // of each chain, one bit per pair (a quick refusal)
  std::vector<std::int32_t> registroDesde;  // of each chain, into registros (one more entry)
  std::vector<TMiembroIndice> registros;    // each chain's members, in link order
  std::vector<std::int16_t> posicion;       // PosicionUnidad of each session
  std::vector<TSesionCompacta> compactas;   // of each session
  std::vector<std::uint8_t> usadas;         // of each row: its record in use
  std::vector<std::uint64_t> capacidadRara; // of each room and day: slots of capacity other than 1
  int capacidadPorDia = 0;
  // Of each room, how many layers from the bottom may hold a session: the layers above
  // are empty. Read from the cells the first time a removal looks at the room while the
  // index lives, then raised by every placement (only the placement routines write cells
  // during a run).
  std::vector<std::uint8_t> capasUsadas;
};
TIndiceCadenas indice;

constexpr std::uint8_t kSinMedir = 0xFF;

}  // namespace

int CapasUsadasAula(int a) { return CapasUsadas(a); }

namespace {

// The layers of room a holding a session, read from its cells. A layer is empty when the
// AND of its cells is -1 (every bit set only if every cell is -1): one pass without a
// branch a cell.
[[gnu::noinline]] std::uint8_t MedirCapas(int a) {
  for (int capa = kCapasAula; capa > 0; --capa) {
    const std::int32_t* celdas = CeldasAulas[a] + (capa - 1) * kCasillas;
    std::int32_t libres = -1;
    for (int c = 0; c < kCasillas; ++c) libres &= celdas[c];
    if (libres != -1) return static_cast<std::uint8_t>(capa);
  }
  return 0;
}

// The layers of room a a removal looks at (inline: every removal asks for each room).
inline int CapasUsadas(int a) {
  if (a < 0 || a >= static_cast<int>(indice.capasUsadas.size())) return kCapasAula;
  std::uint8_t& capas = indice.capasUsadas[a];
  if (capas == kSinMedir) capas = MedirCapas(a);
  return capas;
}

// The rooms in use only (a room past them is looked at whole): the capacity's untouched
// pages stay so.
void PrepararCapasUsadas() {
  indice.capasUsadas.assign(CeldasAulas ? std::clamp(NumAulas, 0, CapAulas) : 0, kSinMedir);
}

// A placement wrote layer capa of room a.
void UsarCapa(int a, int capa) {
  if (a < 0 || a >= static_cast<int>(indice.capasUsadas.size())) return;
  std::uint8_t& capas = indice.capasUsadas[a];
  if (capas != kSinMedir && capas <= capa) capas = static_cast<std::uint8_t>(capa + 1);
}

}  // namespace

namespace {

// The occupancy the alternation test looks at, and its row for SelloFila (-1 none).
const std::int32_t* FilaAlternancia(const TSesion& s, int& fila) {
  fila = -1;
  for (int g : {s.GrupoReasignado, s.Grupo})
    if (g < kVarios) {
      if (g < 0 || g >= CapGrupos) return nullptr;
      fila = FilaGrupo(g);
      return CeldasGrupos[g];
    }
  for (int p : {s.ProfesorReasignado, s.Profesor, s.ProfesorElegido})
    if (p < kVarios) {
      if (p < 0 || p >= CapProfesores) return nullptr;
      fila = FilaProfesor(p);
      return CeldasProfesores[p];
    }
  for (int a : {s.AulaReasignada, s.Aula, s.AulaElegida})
    if (a < kVarios) {
      if (a < 0 || a >= CapAulas) return nullptr;
      fila = FilaAula(a);
      return CeldasAulas[a];
    }
  return nullptr;
}

}  // namespace

const std::int32_t* OcupacionAlternancia(const TSesion& s) {
  int fila;
  return FilaAlternancia(s, fila);
}

namespace detalle_indice {
const std::int32_t* Cadenas = nullptr;
const std::int32_t* Cabezas = nullptr;
const std::uint64_t* Huellas = nullptr;
int Cuenta = 0;
int Ultima = INT_MIN;
const std::int32_t* RegistroDesde = nullptr;
const TMiembroIndice* Registros = nullptr;
const std::int16_t* Posiciones = nullptr;
TSesionCompacta* Compactas = nullptr;
const std::uint8_t* Usadas = nullptr;
const std::uint64_t* CapacidadRara = nullptr;
int CapacidadPorDia = 0;
}  // namespace detalle_indice

namespace {

bool Indexada(int s) { return CadenaIndexada(s) >= 0; }

// The compact record of s when s is in the index, else null: its chain and head in one
// line the placement routines' callers mostly have in hand, where CadenaIndexada and
// CabezaIndexada read two arrays more.
inline const TSesionCompacta* CompactaIndexada(int s) {
  const TSesionCompacta* compactas = SesionesCompactas();
  return compactas && static_cast<unsigned>(s) < static_cast<unsigned>(detalle_indice::Cuenta) &&
                 compactas[s].Cadena >= 0
             ? &compactas[s]
             : nullptr;
}

// Publishes the index for CadenaIndexada.
void Publicar() {
  const bool hay = indice.activo && !indice.cadena.empty();
  detalle_indice::Cadenas = hay ? indice.cadena.data() : nullptr;
  detalle_indice::Cabezas = hay ? indice.cabeza.data() : nullptr;
  detalle_indice::Huellas = hay ? indice.huellas.data() : nullptr;
  detalle_indice::RegistroDesde = hay ? indice.registroDesde.data() : nullptr;
  detalle_indice::Registros = hay ? indice.registros.data() : nullptr;
  detalle_indice::Posiciones = hay ? indice.posicion.data() : nullptr;
  detalle_indice::Compactas = hay ? indice.compactas.data() : nullptr;
  detalle_indice::Usadas = hay && !indice.usadas.empty() ? indice.usadas.data() : nullptr;
  detalle_indice::CapacidadRara = hay && !indice.capacidadRara.empty() ? indice.capacidadRara.data() : nullptr;
  detalle_indice::CapacidadPorDia = indice.capacidadPorDia;
  detalle_indice::Cuenta = hay ? static_cast<int>(indice.cadena.size()) : 0;
  detalle_indice::Ultima = indice.activo ? indice.ultima : INT_MIN;
  ++versionIndice;
  // What was read with the old chains no longer holds.
  SellarTodo();
}

std::int64_t Firma(const TSesion& m) {
  return (static_cast<std::int64_t>(m.Asignatura) << 8) | m.Duracion;
}

std::uint64_t BitFirma(std::int64_t firma) {
  const std::uint64_t h = static_cast<std::uint64_t>(firma) * 0x9E3779B97F4A7C15ull;
  return std::uint64_t{1} << (h >> 58);
}

// Indexes the closed chain whose members are ciclo, in link order.
void IndexarCiclo(const std::vector<int>& ciclo) {
  const int numero = static_cast<int>(indice.miembros.size());
  const int n = static_cast<int>(ciclo.size());
  indice.miembros.push_back(n);
  // The head from each member: the first real member met from it with the least offset +
  // unit position (below 1000); the member itself when none has one.
  int menor = 1000;
  for (int j : ciclo) {
    const TSesion& m = Sesiones[j];
    if (EsMiembroReal(m)) menor = std::min(menor, m.Desplazamiento + m.PosicionUnidad);
  }
  int siguiente = -1;
  for (int k = 2 * n - 1; k >= 0; --k) {
    const int j = ciclo[k % n];
    const TSesion& m = Sesiones[j];
    if (EsMiembroReal(m) && m.Desplazamiento + m.PosicionUnidad == menor) siguiente = j;
    if (k < n) indice.cabeza[j] = siguiente >= 0 ? siguiente : j;
  }
  const std::size_t desde = indice.firmas.size();
  std::uint64_t huella = 0;
  for (int j : ciclo) {
    const TSesion& m = Sesiones[j];
    indice.registros.push_back({m.NombreAsig, m.Grupo, GrupoParaQuitar(m), EsMiembroReal(m), m.Tipo == 'G'});
    indice.cadena[j] = numero;
    indice.firmas.push_back(Firma(Sesiones[j]));
    huella |= BitFirma(Firma(Sesiones[j]));
  }
  indice.huellas.push_back(huella);
  std::sort(indice.firmas.begin() + static_cast<std::ptrdiff_t>(desde), indice.firmas.end());
  indice.firmas.erase(std::unique(indice.firmas.begin() + static_cast<std::ptrdiff_t>(desde),
                                  indice.firmas.end()),
                      indice.firmas.end());
  indice.firmaDesde.push_back(static_cast<std::int32_t>(indice.firmas.size()));
  indice.registroDesde.push_back(static_cast<std::int32_t>(indice.registros.size()));
}

void ConstruirIndice() {
  const int n = Sesiones ? std::clamp(UltimaSesion + 1, 0, CapSesiones) : 0;
  indice.ultima = UltimaSesion;
  indice.cadena.assign(n, -1);
  indice.cabeza.assign(n, -1);
  indice.posicion.resize(n);
  for (int j = 0; j < n; ++j) indice.posicion[j] = Sesiones[j].PosicionUnidad;
  indice.miembros.clear();
  indice.firmas.clear();
  indice.huellas.clear();
  indice.firmaDesde.assign(1, 0);
  indice.registros.clear();
  indice.registroDesde.assign(1, 0);
  // 0 not seen, 1 on the walk in hand, 2 done. Each session is walked over once.
  std::vector<std::uint8_t> estado(n, 0);
  std::vector<int> camino, ciclo;
  for (int i = 0; i < n; ++i) {
    if (estado[i] != 0) continue;
    camino.clear();
    int j = i;
    while (SesionValida(j) && estado[j] == 0) {
      estado[j] = 1;
      camino.push_back(j);
      j = Sesiones[j].Enlace;
    }
    if (SesionValida(j) && estado[j] == 1) {
      const auto inicio = std::find(camino.begin(), camino.end(), j);
      ciclo.assign(inicio, camino.end());
      IndexarCiclo(ciclo);
    }
    for (int k : camino) estado[k] = 2;
  }
  // The records past those ever written are free (not in use): they are not read, so that
  // the pages of the capacity are not mapped for them.
  const int gruposEscritos = RegistrosEscritos(FichasGrupos, CapGrupos);
  const int profesoresEscritos = RegistrosEscritos(FichasProfesores, CapProfesores);
  const int aulasEscritas = RegistrosEscritos(FichasAulas, CapAulas);
  indice.usadas.clear();
  if (FichasGrupos && FichasProfesores && FichasAulas) {
    indice.usadas.resize(CapGrupos + CapProfesores + CapAulas);
    for (int i = 0; i < gruposEscritos; ++i) indice.usadas[FilaGrupo(i)] = FichasGrupos[i].Indice < kNinguno;
    for (int i = 0; i < profesoresEscritos; ++i)
      indice.usadas[FilaProfesor(i)] = FichasProfesores[i].Indice < kNinguno;
    for (int i = 0; i < aulasEscritas; ++i) indice.usadas[FilaAula(i)] = FichasAulas[i].Indice < kNinguno;
  }
  // The rooms' patterns, day by day (days of up to 64 slots).
  indice.capacidadRara.clear();
  indice.capacidadPorDia = CasillasDia();
  if (FichasAulas && indice.capacidadPorDia > 0 && indice.capacidadPorDia <= 64) {
    const int porDia = indice.capacidadPorDia;
    // A room not in use keeps every bit: its pattern is read as ever.
    indice.capacidadRara.assign(static_cast<std::size_t>(CapAulas) * 8, ~std::uint64_t{0});
    for (int a = 0; a < aulasEscritas; ++a) {
      if (FichasAulas[a].Indice >= kNinguno) continue;
      std::fill_n(indice.capacidadRara.begin() + static_cast<std::ptrdiff_t>(a) * 8, 8, 0);
      for (int d = 0; d < 8 && d * porDia < kCasillas; ++d)
        indice.capacidadRara[static_cast<std::size_t>(a) * 8 + d] =
            CasillasCapacidadRara(FichasAulas[a].CuadroHorario, d * porDia, std::min(porDia, kCasillas - d * porDia));
    }
  }
  indice.compactas.resize(n);
  for (int j = 0; j < n; ++j) {
    const TSesion& m = Sesiones[j];
    const int cadena = indice.cadena[j];
    const int miembros = cadena >= 0 ? std::min(indice.miembros[cadena], 32767) : 0;
    const std::uint8_t huella = cadena >= 0 ? HuellaCorta(indice.huellas[cadena]) : 0;
    indice.compactas[j] = {cadena, indice.cabeza[j], m.PosicionUnidad, static_cast<std::int16_t>(miembros),
                           m.Marcas, m.Tipo, m.Duracion, huella};
  }
}

}  // namespace

void IndexarCadenas() {
  indice.activo = true;
  ConstruirIndice();
  PrepararCapasUsadas();
  Publicar();
  ActivarCachePatrones(true);
}

void OlvidarIndiceCadenas() {
  indice = TIndiceCadenas{};
  Publicar();
  ActivarCachePatrones(false);
}


void ActualizarIndiceCadenas() {
  if (!indice.activo) return;
  ConstruirIndice();
  Publicar();
}

int MiembrosCadena(int s) {
  if (Indexada(s)) return indice.miembros[indice.cadena[s]];
  int miembros = 0;
  RecorrerCadena(s, [&](int) { return ++miembros, true; });
  return miembros;
}

// The lines of chain ca all among those of chain cb (both ids of the index).
int LineasComparadas(int ca, int cb) {
  const auto& f = indice.firmas;
  const auto& d = indice.firmaDesde;
  return std::includes(f.begin() + d[cb], f.begin() + d[cb + 1], f.begin() + d[ca],
                       f.begin() + d[ca + 1])
             ? 1
             : 0;
}

int MismaCadenaRecorrida(int a, int b) {
  if (a < 0 || b < 0) return 0;
  if (a == b) return 1;
  if (!SesionValida(a) || !SesionValida(b)) return 0;
  if (Sesiones[a].Enlace == a || Sesiones[b].Enlace == b) return 0;
  bool encontrada = false;
  RecorrerCadena(a, [&](int j) {
    encontrada = j == b;
    return !encontrada;
  });
  return encontrada;
}

namespace {

// What a placement at slot t (of a week of semana slots) reads of the week and the day,
// the same for every member of the chain: read once.
struct TDiaColocar {
  int t, semana, porDia, unidad, dia, finDia;
  const std::uint64_t* rara;  // detalle_indice::CapacidadRara when its days are these; else null
  TDiaColocar(int t, int semana)
      : t(t), semana(semana), porDia(CasillasDia()), unidad(DuracionUnidad()), dia(t / porDia),
        finDia((dia + 1) * porDia),  // cells past the chain's day stay
        rara(detalle_indice::CapacidadPorDia == porDia ? detalle_indice::CapacidadRara : nullptr) {}
};

// ColocarUnaSesion past its checks: i a session, at the slot of d.
[[gnu::always_inline]] inline int ColocarMiembro(TSesion& sesion, int i, const TDiaColocar& d, int primera) {
  const int t = d.t, semana = d.semana, porDia = d.porDia, dia = d.dia, finDia = d.finDia;
  const int base = (sesion.Desplazamiento + sesion.PosicionUnidad) * d.unidad + t;
  const int antes = sesion.Casilla;
  sesion.Casilla = base;
  if (&sesion == Sesiones + i) NotarCasilla(i, sesion, antes);
  const int g = GrupoParaColocar(sesion);
  const int p = ProfesorParaColocar(sesion);
  const int a = AulaParaColocar(sesion);
  // A unit inside the chain's day (as nearly all are) has that day's bit, and its room's
  // capacity is read from the day's word without working the day out again.
  const int ultima = base + sesion.Duracion - 1;
  const bool enElDia = sesion.Duracion > 0 && base >= finDia - porDia && ultima < finDia && dia < 8 &&
                       ultima < kCasillas;
  int capacidad = 0;
  if (a >= 0) {
    const std::uint64_t* rara = d.rara;
    if (enElDia && rara) {
      const int pos = base - (finDia - porDia), largo = sesion.Duracion;
      const std::uint64_t tramo = (largo >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << largo) - 1) << pos;
      capacidad = (rara[a * 8 + dia] & tramo) == 0 ? 1 : CapacidadAula(FichasAulas[a].CuadroHorario, base, largo);
    } else {
      capacidad = CapacidadUnidad(a, base, sesion.Duracion);
    }
  }
  Anotar(g, p, a, enElDia ? static_cast<std::uint8_t>(1u << dia) : DiasDe(base, ultima));

  // A taken cell stops the head (the whole chain is removed); another unit leaves it.
  auto tomar = [&](std::int32_t& celda) {
    if (celda != -1 && !CeldaDisponible(celda, i)) return false;
    celda = i;
    return true;
  };
  std::int32_t* const celdasG = g >= 0 ? CeldasGrupos[g] : nullptr;
  std::int32_t* const celdasP = p >= 0 ? CeldasProfesores[p] : nullptr;
  std::int32_t* const celdasA = a >= 0 ? CeldasAulas[a] : nullptr;
  // The highest room layer written, told to UsarCapa once (before a removal reads it).
  int capaMayor = -1;
  const int hasta = std::min({base + static_cast<int>(sesion.Duracion), semana, finDia});
  for (int c = std::max(base, 0); c < hasta; ++c) {
    bool choque = false;
    if (celdasG && !tomar(celdasG[c])) choque = true;
    if (celdasP && !tomar(celdasP[c])) choque = true;
    if (celdasA && capacidad == 1) {
      // One place: the layer is taken when free, the unit's own or another member's.
      if (tomar(celdasA[c])) capaMayor = 0;
      else choque = true;
    } else if (celdasA) {
      // A free layer (or the unit's own) first: a layer held by another member of the chain
      // is taken only when there is none, so two members sharing a room of several places
      // never write over each other.
      int puesta = -1;
      for (int capa = 0; capa < capacidad && puesta < 0; ++capa) {
        std::int32_t& celda = celdasA[capa * kCasillas + c];
        if (celda == -1 || celda == i) celda = i, puesta = capa;
      }
      for (int capa = 0; capa < capacidad && puesta < 0; ++capa)
        if (tomar(celdasA[capa * kCasillas + c])) puesta = capa;
      if (puesta < 0) choque = true;
      capaMayor = std::max(capaMayor, puesta);
    }
    if (choque && primera) {
      if (capaMayor >= 0) UsarCapa(a, capaMayor);
      QuitarCadena(i);
      return 0;
    }
  }
  if (capaMayor >= 0) UsarCapa(a, capaMayor);
  return 1;
}

}  // namespace

void ColocarCadena(int s, int t) {
  const int semana = CasillasSemana();
  if (!SesionValida(s) || t < 0 || t >= semana) return;
  // A chain in the index is closed and its head is known, from the session's compact
  // record (its line is mostly in hand: the test or the put-back just read it).
  const TSesionCompacta* compacta = CompactaIndexada(s);
  int cabeza = compacta ? compacta->Cabeza : -1;
  if (cabeza < 0) {
    if (!CadenaIntacta(s)) return;
    cabeza = CabezaCadena(s);
  }
  const TDiaColocar dia(t, semana);
  RecorrerCadena(cabeza, [&](int j) {
    if (!EsMiembroReal(Sesiones[j])) return true;
    return ColocarMiembro(Sesiones[j], j, dia, j == cabeza) == 1;
  });
  SolucionModificada = 1;
}

int ColocarUnaSesion(TSesion& sesion, int i, int t, int primera) {
  const int semana = CasillasSemana();
  if (!SesionValida(i) || t < 0 || t >= semana) return 0;
  return ColocarMiembro(sesion, i, TDiaColocar(t, semana), primera);
}

int QuitarCadena(int s) {
  if (!SesionValida(s)) return -1;
  int casilla = -1;
  if (const TSesionCompacta* compacta = CompactaIndexada(s)) {
    // A chain in the index is closed. During a run a placed member holds cells only inside
    // its span (ColocarUnaSesion writes no other), so only the slots of the members' spans
    // are looked at; a chain of one member is removed without listing them.
    casilla = compacta->Miembros == 1 ? QuitarCadenaSola(s) : QuitarCadenaIndexada(s, compacta->Cadena);
  } else if (!CadenaIntacta(s)) {
    casilla = QuitarSesionSola(s);
  } else {
    RecorrerCadena(s, [&](int j) {
      if (EsMiembroReal(Sesiones[j])) casilla = QuitarUnaSesion(Sesiones[j], s, casilla);
      return true;
    });
  }
  SolucionModificada = 1;
  return casilla;
}

int QuitarUnaSesion(TSesion& sesion, int s, int conservar) {
  return QuitarUnaSesionEn(sesion, s, conservar, TCasillasQuitar{});
}

int SinColocarDesde(int desde) {
  desde = std::max(desde, 0);
  const int hasta = std::min(UltimaSesion + 1, CapSesiones);
  if (desde >= hasta) return 0;
  if (!IndiceCadenasActivo() || hasta != UltimaSesion + 1) {
    int n = 0;
    for (int s = desde; s < hasta; ++s) n += EsMiembroReal(Sesiones[s]) && Sesiones[s].Casilla == -1;
    return n;
  }
  TSinColocar& k = sinColocar;
  if (!SinColocarAlDia()) {
    k.bits.assign(static_cast<std::size_t>(hasta + 63) / 64, 0);
    for (int s = 0; s < hasta; ++s)
      if (EsMiembroReal(Sesiones[s]) && Sesiones[s].Casilla == -1) k.bits[s >> 6] |= std::uint64_t{1} << (s & 63);
    k.hecho = true;
    k.version = VersionIndiceCadenas();
    k.cuenta = hasta;
  }
  // The words are counted with shifts and adds only, which the compiler does for several
  // words at once (the count is asked at every chain, over the whole run's sessions).
  auto cuenta = [](std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555ull;
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    x += x >> 8;
    x += x >> 16;
    x += x >> 32;
    return x & 0x7F;
  };
  std::uint64_t n = cuenta(k.bits[desde >> 6] & (~std::uint64_t{0} << (desde & 63)));
  for (std::size_t w = static_cast<std::size_t>(desde >> 6) + 1; w < k.bits.size(); ++w) n += cuenta(k.bits[w]);
  return static_cast<int>(n);
}

void AplicarCombinacion(int c) {
  if (!Combinaciones || c < 0 || c >= CapCombinaciones) return;
  const TCombinacion& comb = Combinaciones[c];
  const int n = std::clamp<int>(comb.NumMovimientos, 0, kMaxMovimientos);
  for (int m = n - 1; m >= 0; --m) {
    const TMovimiento& mov = comb.Movimientos[m];
    if (mov.Sesion >= 0 && mov.CasillaAnterior != -1) QuitarCadena(mov.Sesion);
  }
  for (int m = n - 1; m >= 0; --m) {
    const TMovimiento& mov = comb.Movimientos[m];
    if (mov.Sesion >= 0 && mov.CasillaNueva != -1) ColocarCadena(mov.Sesion, mov.CasillaNueva);
  }
}

int CadenasIguales(int a, int b, int ta, int tb) {
  std::vector<int> ma, mb;
  auto todas = [](const TSesion&) { return true; };
  if (!MiembrosEn(a, ta, ma, todas) || !MiembrosEn(b, tb, mb, todas)) return 0;
  return Emparejados(ma, mb, [](const TSesion& x, const TSesion& y) {
    return x.Asignatura == y.Asignatura;
  });
}

int CadenasIgualesEntidad(int a, int b, int ta, int tb, const TEntidad* fichas, int e) {
  return CompararEntidad(a, b, ta, tb, fichas, e, true);
}

int CadenasIgualesSinAula(int a, int b, int ta, int tb, const TEntidad* fichas, int e) {
  return CompararEntidad(a, b, ta, tb, fichas, e, false);
}

namespace {

// The index of a record of Sesiones; -1 for a record elsewhere.
int IndiceSesion(const TSesion& sesion) {
  const auto x = reinterpret_cast<std::uintptr_t>(&sesion), desde = reinterpret_cast<std::uintptr_t>(Sesiones);
  if (!Sesiones || x < desde) return -1;
  const std::uintptr_t i = (x - desde) / sizeof(TSesion);
  // The record at that index is the one given only when it starts where the session does.
  return i < static_cast<std::uintptr_t>(CapSesiones) && &Sesiones[i] == &sesion ? static_cast<int>(i) : -1;
}

// What the alternation test reads of a session's line, and of the days of its row.
struct TLineaAlternancia {
  bool alt = false;     // the line asks for alternation ('T' code)
  bool tipoG = false;   // of kind 'G'
  int sesiones = 0;     // the line's sessions a week
};
bool PideAlternanciaLinea(const TAsignatura* linea) {
  if (linea)
    for (int k = 0; k < kMaxCodigos; ++k)
      if (linea->CodigosPref[4 * k] == 'T') return true;
  return false;
}
TLineaAlternancia LeerLineaAlternancia(const TSesion& sesion) {
  TLineaAlternancia l;
  const TAsignatura* linea = ObtenerAsignatura(sesion.Asignatura);
  l.alt = PideAlternanciaLinea(linea);
  l.tipoG = (linea ? linea->TIPO : sesion.Tipo) == 'G';
  const TRepartoAsig* reparto = ObtenerReparto(sesion.Asignatura);
  l.sesiones = reparto ? reparto->SesionesSemana : 0;
  return l;
}
// Whether the line alone gives the test's answer, 3, at every slot of the week: a line of
// kind 'G', or of too few or too many sessions for the week's days.
bool SinCeldasLinea(const TLineaAlternancia& l) {
  const int k = l.sesiones;
  return l.tipoG || k < 2 || NumDias < 3 || (NumDias == 3 && k != 2) || (NumDias >= 4 && NumDias - k < 2);
}

// Whether a day of the row holds a session of a chain with a member of the session's subject
// name and group.
bool LeerDiaAlternancia(const TSesion& sesion, const std::int32_t* celdas, int d) {
  const int porDia = CasillasDia();
  const std::int32_t* dia = celdas + d * porDia;
  // SesionValida as one unsigned comparison.
  const unsigned sesiones = static_cast<unsigned>(std::clamp(UltimaSesion + 1, 0, CapSesiones));
  int anterior = -1, cadenaAnterior = -1;  // the session and indexed chain already looked at
  for (int h = 0; h < porDia; ++h) {
    const int ocupante = dia[h];
    if (ocupante == anterior || static_cast<unsigned>(ocupante) >= sesiones) continue;
    anterior = ocupante;
    // The next unit of a chain just looked at gives the same answer.
    const int cadena = CadenaIndexada(ocupante);
    if (cadena >= 0 && cadena == cadenaAnterior) continue;
    cadenaAnterior = cadena;
    bool misma = false;
    int n = 0;
    if (const TMiembroIndice* miembros = MiembrosIndexados(ocupante, n)) {
      misma = std::any_of(miembros, miembros + n, [&](const TMiembroIndice& o) {
        return o.NombreAsig == sesion.NombreAsig && o.Grupo == sesion.Grupo;
      });
    } else {
      RecorrerCadena(ocupante, [&](int j) {
        misma = Sesiones[j].NombreAsig == sesion.NombreAsig && Sesiones[j].Grupo == sesion.Grupo;
        return !misma;
      });
    }
    if (misma) return true;
  }
  return false;
}

// During a run, of each session: its line's part, read once, and each day's answer beside
// the stamp of the row it was read from.
struct TAlternanciaSesion {
  unsigned version = 0;  // of the index it was read with; 0 never read
  TLineaAlternancia linea;
  int fila = -1;
  std::uint8_t leidos = 0, anotados = 0;  // one bit per day
  std::uint32_t sellos[8] = {};
};
std::vector<TAlternanciaSesion> alternancias;

}  // namespace

bool PideAlternancia(const TSesion& sesion) { return PideAlternanciaLinea(ObtenerAsignatura(sesion.Asignatura)); }

bool AlternanciaSinCeldas(const TSesion& sesion) { return SinCeldasLinea(LeerLineaAlternancia(sesion)); }

int ComprobarAlternancia(const TSesion& sesion, int t, int nivel) {
  const int propia = IndiceSesion(sesion);
  TAlternanciaSesion* guardada = nullptr;
  if (CadenaIndexada(propia) >= 0) {
    if (static_cast<std::size_t>(propia) >= alternancias.size())
      alternancias.resize(static_cast<std::size_t>(detalle_indice::Cuenta));
    guardada = &alternancias[propia];
    if (guardada->version != VersionIndiceCadenas()) {
      *guardada = {};
      guardada->version = VersionIndiceCadenas();
      guardada->linea = LeerLineaAlternancia(sesion);
    }
  }
  const TLineaAlternancia linea = guardada ? guardada->linea : LeerLineaAlternancia(sesion);
  const bool alt = linea.alt;
  if (nivel == 0 && !alt) return 3;  // what every answer below would give as well

  // Every answer that needs no cells, before the cells are looked for.
  const int k = linea.sesiones;
  if (t < 0 || t >= CasillasSemana() || SinCeldasLinea(linea)) return 3;
  int filaCeldas;
  const std::int32_t* celdas = FilaAlternancia(sesion, filaCeldas);
  if (!celdas) return 3;

  const int dia = t / CasillasDia();
  const int fila = guardada ? filaCeldas : -1;
  if (guardada && guardada->fila != fila) {
    guardada->fila = fila;
    guardada->leidos = 0;
  }
  auto anotado = [&](int d) {
    if (d < 0 || d >= NumDias) return false;
    if (fila < 0 || d >= 8) return LeerDiaAlternancia(sesion, celdas, d);
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << d);
    const std::uint32_t sello = SelloFila(fila, d);
    if (!(guardada->leidos & bit) || guardada->sellos[d] != sello) {
      guardada->leidos |= bit;
      guardada->sellos[d] = sello;
      if (LeerDiaAlternancia(sesion, celdas, d)) guardada->anotados |= bit;
      else guardada->anotados &= static_cast<std::uint8_t>(~bit);
    }
    return (guardada->anotados & bit) != 0;
  };
  // Each day is read only when the answer needs it.
  if (alt) {
    if (NumDias - k == 2 && NumDias % 2 == 1) return dia % 2 == 1 ? -1 : 2;
    return (anotado(dia - 1) || anotado(dia + 1)) ? -1 : 2;
  }
  const bool m1 = anotado(dia - 1);
  if (nivel != 1) return (m1 || anotado(dia + 1)) ? 0 : 3;
  const bool p1 = anotado(dia + 1);
  return ((m1 && p1) || (m1 && anotado(dia - 2)) || (p1 && anotado(dia + 2))) ? 0 : 1;
}

int CadenaSiguiente(int i) {
  if (i < 0 || !Sesiones) return i;
  for (int j = std::min(i, CapSesiones - 1); j >= 0; --j)
    if (Sesiones[j].Enlace >= j) return j - 1;
  return -1;
}

void DepurarTextosLibres() {
  const int semana = CasillasSemana();
  auto ocupada = [](const std::int32_t* celdas, int c) { return celdas && celdas[c] >= 0; };
  for (int i = 0; i < CapTextosLibres; ++i) {
    TTextoLibre& texto = TextosLibres[i];
    const int c = texto.Casilla;
    if (c == -1) continue;
    const bool mal = c < 0 || c >= semana || ocupada(OcupacionDe(FichasProfesores, texto.Profesor), c) ||
                     ocupada(OcupacionDe(FichasGrupos, texto.Grupo), c) ||
                     ocupada(OcupacionDe(FichasAulas, texto.Aula), c);
    if (!mal) continue;
    std::memset(&texto, 0, sizeof texto);
    texto.Profesor = texto.Grupo = texto.Aula = kNinguno;
    texto.Casilla = -1;
    SolucionModificada = 1;
  }
}

void DisgregarSesion(int s) {
  if (!SesionValida(s)) return;
  const TSesion& enMano = Sesiones[s];
  if (enMano.Conexion == kNinguno && enMano.ConexionFlex == kNinguno) {
    // The members reached from s, each once (a broken chain is split as far as it goes).
    std::vector<int> miembros;
    std::vector<char> visto(UltimaSesion + 1, 0);
    for (int j = s; SesionValida(j) && !visto[j]; j = Sesiones[j].Enlace) {
      visto[j] = 1;
      miembros.push_back(j);
    }
    for (int j : miembros) {
      Separar(Sesiones[j]);
      Sesiones[j].Enlace = j;
    }
  } else if (enMano.Conexion != kNinguno) {
    // Each column of the connection becomes a chain of its own, linked downward.
    const int conexion = enMano.Conexion;
    int primero[256], ultimo[256];
    std::fill(std::begin(primero), std::end(primero), -1);
    for (int j = 0; j <= UltimaSesion; ++j) {
      TSesion& m = Sesiones[j];
      if (m.Conexion != conexion) continue;
      Separar(m);
      const int columna = m.ColumnaMatriz;
      if (columna == kSinFila || primero[columna] < 0) {
        m.Enlace = j;
        if (columna != kSinFila) primero[columna] = j;
      } else {
        m.Enlace = ultimo[columna];
      }
      if (columna != kSinFila) ultimo[columna] = j;
      if (TCeldaConex* celda = ObtenerCeldaConex(conexion, m.FilaMatriz, m.ColumnaMatriz)) {
        celda->PosicionUnidad = 0;
        celda->Unidades = 1;
      }
    }
    for (int columna = 0; columna < 256; ++columna)
      if (primero[columna] >= 0) Sesiones[primero[columna]].Enlace = ultimo[columna];
  }
  ActualizarIndiceCadenas();
  SolucionModificada = 1;
}
