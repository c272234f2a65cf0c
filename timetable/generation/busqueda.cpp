#include "timetable/generation/busqueda.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "timetable/generation/ajustes.h"
#include "timetable/generation/informes.h"
#include "timetable/generation/pruebas_cadena.h"
#include "timetable/generation/valoracion.h"
#include "timetable/model/claves.h"
#include "timetable/model/codigos.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/distribucion.h"
#include "timetable/model/modelo.h"

TNodoBusqueda* RaizBusqueda = nullptr;
int RondaRaiz = 0;
TComprobacionPasos ComprobacionPasos;

namespace {

bool Determinado(int i) { return i >= 0 && i < kVarios; }

// Every real member of the chain of s.
template <typename F>
void ParaMiembros(int s, F&& hacer) {
  RecorrerCadena(s, [&](int j) {
    if (EsMiembroReal(Sesiones[j])) hacer(j, Sesiones[j]);
    return true;
  });
}

// A session whose teacher is several with neither a reassigned nor a chosen teacher.
bool ProfesorSinElegir(const TSesion& m) {
  return m.Profesor == kVarios && !Determinado(m.ProfesorReasignado) && !Determinado(m.ProfesorElegido);
}

const char* SiNo(int nivel) { return nivel != 0 ? "S" : "N"; }

void QuitarRemovida(TEntradaNodo& e) {
  QuitarCadena(e.Cadena);
  DesmarcarMovida(e.Cadena);
}

// A node's entries fill it from its first (NuevaRaiz gives a root one, a step its blockers
// in turn): its chains end at its first empty entry.
template <typename N, typename F>
void ParaEntradas(N* nodo, F&& hacer) {
  for (auto& e : nodo->Entradas) {
    if (e.Cadena < 0) return;
    hacer(e);
  }
}

// Takes out every chain the subtree placed.
void QuitarColocadas(TNodoBusqueda* nodo) {
  if (!nodo) return;
  ParaEntradas(nodo, [](TEntradaNodo& e) {
    if (e.Hijo) QuitarColocadas(e.Hijo);
    if (e.CasillaNueva >= 0) QuitarRemovida(e);
  });
}

// Puts back the chain an entry removed, with the choices it had.
void ReponerEntrada(const TEntradaNodo& e) {
  if (e.CasillaQuitada < 0) return;
  // One walk gives back the choices and clears the moved mark (placing reads no mark).
  RecorrerCadena(e.Cadena, [](int j) {
    TSesion& m = Sesiones[j];
    if (EsMiembroReal(m)) {
      m.AulaElegida = m.AulaElegidaCopia;
      m.ProfesorElegido = m.ProfesorElegidoCopia;
    }
    PonerMarcas(j, m.Marcas & ~kMarcaMovida);
    return true;
  });
  ColocarCadena(e.Cadena, e.CasillaQuitada);
}

// Puts back every chain the subtree removed, with the choices it had.
void ReponerQuitadas(TNodoBusqueda* nodo) {
  if (!nodo) return;
  ParaEntradas(nodo, [](TEntradaNodo& e) {
    if (e.Hijo) ReponerQuitadas(e.Hijo);
    ReponerEntrada(e);
  });
}

// The sessions MarcarMovida marked since the last round began. While the run's chain index
// stays the same no other code marks a session moved and nothing writes a stale negative
// into a room's cells, so a round after the first clears only these.
struct TMarcadasRonda {
  static constexpr std::size_t kMaximo = 65536;  // more are not kept
  std::vector<int> sesiones;
  unsigned version = 0;
  bool completa = false;  // a full clearing was done under this version
  // Taken once for the most it keeps: it never moves, and only the part used is touched.
  TMarcadasRonda() { sesiones.reserve(kMaximo); }
} marcadasRonda;

// The chains of the search tree the search grows from its own root, counted by chain id as
// entries are added and freed, so that a blocker is looked up without walking the tree. The
// counts are bits, which a blocker's look reads in a few cache lines: of each 64 chain ids a
// word for one entry or more beside a word for two or more, with the entries past the first
// counted apart.
struct TCadenasEnArbol {
  const TNodoBusqueda* raiz = nullptr;  // the root counted; null none
  struct TBits {
    std::uint64_t presentes = 0, repetidas = 0;
  };
  std::vector<TBits> bits;  // by chain id / 64
  std::vector<int> mas;     // of a chain id with two or more: entries past the first
  int vivas = 0;            // entries counted and not yet freed
  int sinIndice = 0;        // of them, outside the chain index
  unsigned version = 0;     // of the index the ids belong to

  void Contar(int id) {
    const std::size_t w = static_cast<unsigned>(id) >> 6;
    const std::uint64_t bit = std::uint64_t{1} << (id & 63);
    if (bits.size() <= w) bits.resize(w + 1);
    TBits& b = bits[w];
    if (!(b.presentes & bit)) {
      b.presentes |= bit;
    } else if (!(b.repetidas & bit)) {
      b.repetidas |= bit;
      if (mas.size() <= static_cast<std::size_t>(id)) mas.resize(static_cast<std::size_t>(id) + 1, 0);
      mas[id] = 1;
    } else {
      ++mas[id];
    }
  }
  // Nothing for a chain id without entries (its bits are clear).
  void Descontar(int id) {
    const std::size_t w = static_cast<unsigned>(id) >> 6;
    const std::uint64_t bit = std::uint64_t{1} << (id & 63);
    if (w >= bits.size()) return;
    TBits& b = bits[w];
    if (!(b.repetidas & bit)) b.presentes &= ~bit;
    else if (--mas[id] == 0) b.repetidas &= ~bit;
  }
} enArbol;

// CadenaIndexada read from the session's compact record: the occupancy test that listed a
// blocker has just read that line, where the index's own array is one more.
int CadenaCompacta(int s) {
  const TSesionCompacta* compactas = SesionesCompactas();
  return compactas && static_cast<unsigned>(s) < static_cast<unsigned>(detalle_indice::Cuenta) ? compactas[s].Cadena
                                                                                                 : -1;
}

void ContarEnArbol(TEntradaNodo& e) {
  if (e.Cadena < 0 || e.EnArbol != -2) return;
  TCadenasEnArbol& a = enArbol;
  if (a.vivas == 0) {
    a.version = VersionIndiceCadenas();
    a.sinIndice = 0;
  }
  const int id = CadenaCompacta(e.Cadena);
  if (id >= 0) a.Contar(id);
  else ++a.sinIndice;
  e.EnArbol = id;
  ++a.vivas;
}

void DescontarDeArbol(TEntradaNodo& e) {
  if (e.EnArbol == -2) return;
  TCadenasEnArbol& a = enArbol;
  if (e.EnArbol >= 0) a.Descontar(e.EnArbol);
  else if (e.EnArbol == -1 && a.sinIndice > 0) --a.sinIndice;
  if (a.vivas > 0) --a.vivas;
  e.EnArbol = -2;
}

// Whether the counts answer for the tree at RaizBusqueda: its root is the one counted, every
// entry counted is inside the index and the index is the one they were counted under.
bool CuentasDelArbol() {
  const TCadenasEnArbol& a = enArbol;
  return RaizBusqueda && a.raiz == RaizBusqueda && a.sinIndice == 0 && a.version == VersionIndiceCadenas();
}

}  // namespace

void PrepararRonda() {
  TMarcadasRonda& m = marcadasRonda;
  if (IndiceCadenasActivo() && m.completa && m.version == VersionIndiceCadenas()) {
    for (int j : m.sesiones)
      if (j <= UltimaSesion && j < CapSesiones) PonerMarcas(j, Sesiones[j].Marcas & ~kMarcaMovida);
    m.sesiones.clear();
    return;
  }
  for (int j = 0; j <= UltimaSesion && j < CapSesiones; ++j) PonerMarcas(j, Sesiones[j].Marcas & ~kMarcaMovida);
  for (int a = 0; a < NumAulas && a < CapAulas; ++a) {
    if (FichasAulas[a].Indice == kNinguno) continue;
    for (int c = 0; c < kCasillas; ++c)
      if (CeldasAulas[a][c] < -1) CeldasAulas[a][c] = -1;
  }
  m.sesiones.clear();
  m.version = VersionIndiceCadenas();
  m.completa = IndiceCadenasActivo();
}

namespace {

// The nodes freed, kept for the next ones: a search makes and frees a node per step.
struct TNodosLibres {
  static constexpr std::size_t kMaximo = 4096;
  std::vector<TNodoBusqueda*> nodos;
  TNodosLibres() { nodos.reserve(kMaximo); }
  ~TNodosLibres() {
    for (TNodoBusqueda* nodo : nodos) delete nodo;
  }
} nodosLibres;

}  // namespace

TNodoBusqueda* NuevoNodo() {
  TNodoBusqueda* nodo = nullptr;
  if (!nodosLibres.nodos.empty()) {
    nodo = nodosLibres.nodos.back();
    nodosLibres.nodos.pop_back();
  } else {
    nodo = new (std::nothrow) TNodoBusqueda{};
    if (!nodo) return nullptr;
  }
  for (TEntradaNodo& e : nodo->Entradas) e = {-1, -1, -1, nullptr, nullptr};
  MemoriaBusqueda += kMemoriaNodo;
  return nodo;
}

TNodoBusqueda* NuevaRaiz(int s, int casillaAnterior) {
  TNodoBusqueda* raiz = NuevoNodo();
  if (!raiz) return nullptr;
  raiz->Entradas[0].Cadena = CabezaCadena(s);
  raiz->Entradas[0].CasillaQuitada = casillaAnterior;
  RaizBusqueda = raiz;
  enArbol.raiz = raiz;
  ContarEnArbol(raiz->Entradas[0]);
  return raiz;
}

int CasillaBase(int s) {
  if (!SesionValida(s) || Sesiones[s].Casilla < 0) return -1;
  const TSesion& m = Sesiones[s];
  return m.Casilla - (m.Desplazamiento + m.PosicionUnidad) * DuracionUnidad();
}

// ---------------------------------------------------------------------------------------
// Chain routines

bool CadenasEquivalentes(int a, int b) {
  if (a < 0 || b < 0) return false;
  if (a == b) return true;
  if (const int incluidas = LineasIncluidas(a, b); incluidas >= 0) return incluidas == 1;
  bool todos = true;
  RecorrerCadena(a, [&](int i) {
    const TSesion& x = Sesiones[i];
    bool hallado = false;
    RecorrerCadena(b, [&](int j) {
      hallado = Sesiones[j].Asignatura == x.Asignatura && Sesiones[j].Duracion == x.Duracion;
      return !hallado;
    });
    todos = hallado;
    return todos;
  });
  return todos;
}

int IndiceReanudacion(int i) {
  int j = std::max(i + 1, 0);
  while (SesionValida(j + 1) && Sesiones[j + 1].Enlace == j) ++j;
  return j;
}

namespace {

// CadenaEnArbol with the chain of cadena in the index as id: a member of a closed chain
// shares its chain with exactly the sessions of the same id.
bool CadenaIndexadaEnArbol(const TNodoBusqueda* nodo, int cadena, int id) {
  if (!nodo) return false;
  for (const TEntradaNodo& e : nodo->Entradas) {
    if (e.Cadena < 0) continue;
    if (e.Cadena == cadena || CadenaIndexada(e.Cadena) == id || CadenaIndexadaEnArbol(e.Hijo, cadena, id))
      return true;
  }
  return false;
}

// Whether one of the first ten blockers has its chain in the search tree: the tree is
// walked once for the blockers in the index. The list ends at its first empty entry.
bool BloqueanteEnArbol(const int* bloqueantes) {
  if (CuentasDelArbol()) {
    // One pass over the blockers: the counts answer for those in the index. The chain is
    // read from the compact record, whose line the test that listed the blocker just read.
    const TSesionCompacta* compactas = SesionesCompactas();
    const unsigned indexadas = compactas ? static_cast<unsigned>(detalle_indice::Cuenta) : 0;
    const TCadenasEnArbol::TBits* bits = enArbol.bits.data();
    const std::size_t palabras = enArbol.bits.size();
    for (int b = 0; b < kBloqueantesPosibles; ++b) {
      const int x = bloqueantes[b];
      if (x < 0) break;
      const int id = static_cast<unsigned>(x) < indexadas ? compactas[x].Cadena : -1;
      if (id < 0) {
        if (CadenaEnArbol(RaizBusqueda, x)) return true;
        continue;
      }
      const std::size_t w = static_cast<unsigned>(id) >> 6;
      if (w < palabras && (bits[w].presentes >> (id & 63) & 1) != 0) return true;
    }
    return false;
  }
  int ids[kBloqueantesPosibles], cabezas[kBloqueantesPosibles];
  int n = 0;
  for (int b = 0; b < kBloqueantesPosibles; ++b) {
    const int x = bloqueantes[b];
    if (x < 0) break;
    const int id = CadenaIndexada(x);
    if (id < 0) {
      if (CadenaEnArbol(RaizBusqueda, x)) return true;
      continue;
    }
    ids[n] = id;
    cabezas[n++] = x;
  }
  if (n == 0) return false;
  auto buscar = [&](auto&& self, const TNodoBusqueda* nodo) -> bool {
    if (!nodo) return false;
    for (const TEntradaNodo& e : nodo->Entradas) {
      if (e.Cadena < 0) continue;
      const int id = CadenaIndexada(e.Cadena);
      for (int k = 0; k < n; ++k)
        if (e.Cadena == cabezas[k] || id == ids[k]) return true;
      if (self(self, e.Hijo)) return true;
    }
    return false;
  };
  return buscar(buscar, RaizBusqueda);
}

}  // namespace

bool CadenaEnArbol(const TNodoBusqueda* nodo, int cadena) {
  if (!nodo) return false;
  if (const int id = CadenaIndexada(cadena); id >= 0) return CadenaIndexadaEnArbol(nodo, cadena, id);
  for (const TEntradaNodo& e : nodo->Entradas) {
    if (e.Cadena < 0) continue;
    if (MismaCadena(e.Cadena, cadena) || CadenaEnArbol(e.Hijo, cadena)) return true;
  }
  return false;
}

void DeshacerArbol(TNodoBusqueda* nodo) {
  // Everything placed goes first, so the chains put back find their slots free.
  QuitarColocadas(nodo);
  ReponerQuitadas(nodo);
  RefrescarCuadritos();
}

namespace {

// A node whose entries are uncounted goes back to the free list.
void SoltarNodo(TNodoBusqueda* nodo) {
  if (enArbol.raiz == nodo) enArbol.raiz = nullptr;
  if (nodosLibres.nodos.size() < TNodosLibres::kMaximo) nodosLibres.nodos.push_back(nodo);
  else delete nodo;
  MemoriaBusqueda -= kMemoriaNodo;
}

// ReponerQuitadas and LiberarArbol in one walk, once everything the subtree placed is out:
// each entry's chain is put back, then the entry uncounted (placing reads no count).
void ReponerYLiberar(TNodoBusqueda* nodo) {
  ParaEntradas(nodo, [](TEntradaNodo& e) {
    if (e.Hijo) ReponerYLiberar(e.Hijo);
    ReponerEntrada(e);
    DescontarDeArbol(e);
  });
  SoltarNodo(nodo);
}

}  // namespace

void LiberarArbol(TNodoBusqueda* nodo) {
  if (!nodo) return;
  // An empty entry has no subtree and was never counted.
  ParaEntradas(nodo, [](TEntradaNodo& e) {
    if (e.Hijo) LiberarArbol(e.Hijo);
    DescontarDeArbol(e);
  });
  SoltarNodo(nodo);
}

void MarcarMovida(int s) {
  RecorrerCadena(s, [](int j) {
    PonerMarcas(j, Sesiones[j].Marcas | kMarcaMovida);
    if (marcadasRonda.sesiones.size() < TMarcadasRonda::kMaximo) marcadasRonda.sesiones.push_back(j);
    else marcadasRonda.completa = false;  // too many to keep: the next round clears all
    return true;
  });
}

void DesmarcarMovida(int s) {
  RecorrerCadena(s, [](int j) { return PonerMarcas(j, Sesiones[j].Marcas & ~kMarcaMovida), true; });
}

namespace {

// The teacher whose day loads choose the first day of the candidates of s; -1 none.
int ProfesorDeInicio(const TSesion& m) {
  for (int p : {m.ProfesorReasignado, m.Profesor, m.ProfesorElegido})
    if (Determinado(p) && p < CapProfesores) return p;
  return -1;
}

}  // namespace

namespace {

// A teacher's taken cells on a day, with the stamp of the row and day they were counted at
// (ocupadas -1: none counted); a teacher's eight days lie in one cache line.
struct TOcupadasDia {
  std::uint32_t sello = 0;
  std::int32_t ocupadas = -1;
};
struct alignas(64) TOcupadasProfesor {
  TOcupadasDia dias[8];
};
struct {
  unsigned version = 0;
  int porDia = 0;
  std::vector<TOcupadasProfesor> profesores;
} ocupadasDia;

// DiaInicioCandidatos, inline for the candidate list.
int DiaInicio(int s) {
  if (!SesionValida(s) || NumDias < 1) return 0;
  const int profesor = ProfesorDeInicio(Sesiones[s]);
  if (profesor < 0) return 0;
  // Drawn and not used: the ties go to the first day, as the draw sequence expects.
  Aleatorio(NumDias);
  int mejor = 0, menor = -1;
  const int porDia = CasillasDia();
  const std::int32_t* fila = CeldasProfesores[profesor];
  // During a run a day's count is kept beside the stamp of the teacher's row on that day.
  TOcupadasDia* guardadas = nullptr;
  const int filaSellos = FilaProfesor(profesor);
  if (IndiceCadenasActivo() && filaSellos >= 0 && NumDias <= 8) {
    if (ocupadasDia.version != VersionIndiceCadenas() || ocupadasDia.porDia != porDia) {
      ocupadasDia.version = VersionIndiceCadenas();
      ocupadasDia.porDia = porDia;
      ocupadasDia.profesores.assign(static_cast<std::size_t>(std::clamp(NumProfesores, 0, CapProfesores)),
                                    TOcupadasProfesor{});
    }
    if (static_cast<std::size_t>(profesor) < ocupadasDia.profesores.size())
      guardadas = ocupadasDia.profesores[static_cast<std::size_t>(profesor)].dias;
  }
  for (int d = 0; d < NumDias; ++d) {
    int ocupadas = 0;
    const std::uint32_t sello = guardadas ? SelloFila(filaSellos, d) : 0u;
    if (guardadas && guardadas[d].ocupadas >= 0 && guardadas[d].sello == sello) {
      ocupadas = guardadas[d].ocupadas;
    } else {
      for (int h = 0; h < porDia; ++h) ocupadas += fila[d * porDia + h] >= 0;
      if (guardadas) guardadas[d] = {sello, ocupadas};
    }
    if (menor < 0 || ocupadas < menor) {
      menor = ocupadas;
      mejor = d;
    }
  }
  return mejor;
}

}  // namespace

int DiaInicioCandidatos(int s) { return DiaInicio(s); }

bool CabeEnDia(int s, int posicion) {
  const int unidad = DuracionUnidad();
  bool cabe = true;
  RecorrerCadena(s, [&](int j) {
    const TSesion& m = Sesiones[j];
    if (!EsMiembroReal(m)) return true;
    const int fin = posicion + (m.IdSesion != kNinguno ? (m.Unidades + m.Desplazamiento) * unidad
                                                       : m.Duracion);
    cabe = fin <= CasillasDia();
    return cabe;
  });
  return cabe;
}

// ---------------------------------------------------------------------------------------
// Candidates

namespace {

// The slot classes the candidate order takes, in the order each day visit takes them.
constexpr char kClases[] = {'o', '.', 'a', 'd', 'p', 'x'};
constexpr int kNumClases = 6;

// Records by number (a session or a chain id, so below CapSesiones), made in place in number
// order as the search first asks for them and never moved: the storage for all of them is
// taken once and left unwritten, so a run touches the pages of the records it reaches only.
template <class T>
class TRegistros {
 public:
  TRegistros() = default;
  TRegistros(const TRegistros&) = delete;
  TRegistros& operator=(const TRegistros&) = delete;
  ~TRegistros() {
    std::destroy(registros_, registros_ + hechos_);
    if (registros_) ::operator delete(registros_, std::align_val_t{alignof(T)});
  }
  int Hechos() const { return hechos_; }
  T& operator[](int i) { return registros_[i]; }  // i < Hechos ()
  // Record i, with those before it made first.
  T& Dar(int i) {
    if (i >= hechos_) Hacer(i);
    return registros_[i];
  }
  T* begin() { return registros_; }
  T* end() { return registros_ + hechos_; }

 private:
  // Out of line: the searches that ask stay small.
  [[gnu::noinline]] void Hacer(int i) {
    if (!registros_)
      registros_ = static_cast<T*>(::operator new(sizeof(T) * CapSesiones, std::align_val_t{alignof(T)}));
    for (; hechos_ <= i; ++hechos_) ::new (static_cast<void*>(registros_ + hechos_)) T();
  }
  T* registros_ = nullptr;
  int hechos_ = 0;
};

// The days and day lengths a chain's kept candidates cover (a list never takes a day past
// the seventh); the '.' positions of a day lie in one 64-bit word.
constexpr int kDiasCandidatos = 7, kMaxPorDia = 64;
// The other classes' slots a record holds in its own lines.
constexpr int kEnLinea = (4 * 64 - 64 - 8 * kDiasCandidatos - 2 * (2 * kDiasCandidatos + 1)) / 2;

// What the candidate order of one chain takes from its line's pattern and its members'
// spans: for each day the slots a visit lists, in the order it lists them (the '.' ones
// apart, since the visit starts them at a drawn position). While a run's chain index stays
// the same the sessions and the patterns do not change, so this is kept per chain. A list
// reads the record's first three cache lines (a fourth for a week of many slots of other
// classes) and nothing else: asked for at the list's start, they come in together.
struct alignas(64) TCandidatosCadena {
  // The line's pattern the record was last found equal to, when it came from the pattern
  // cache, with the cache's version then: while both stay the same the pattern is the same
  // and need not be compared.
  const char* fuente = nullptr;
  // The slots of the week of every class but '.', by day, then class: enLinea, or aparte
  // when they do not fit there. Day d's 'o' ones lie from desdeOtras[2 d] to
  // desdeOtras[2 d + 1], the 'a', 'd', 'p', 'x' ones after them up to desdeOtras[2 d + 2].
  // Each slot of the week is among them or the '.' ones once at most, so a list never holds
  // more than a week.
  const std::uint16_t* otras = nullptr;
  std::vector<std::int16_t> todas;  // every slot a list may hold (filled on first use)
  unsigned version = 0;
  unsigned epoca = 0;    // VersionPatronCandidatos with fuente
  unsigned hechura = 0;  // a new number whenever the record is built again
  std::int32_t linea = -1;  // the subject line fuente is the pattern of
  std::int16_t paso = 0, porDia = 0, dias = 0;  // paso 0: never built
  std::int16_t largo = 0;  // the longest span of a real member: it fits from a position up to porDia - largo
  // By day, the positions of the '.' slots a visit may list (every one, or the even ones
  // when it steps by two): a visit lists those from its drawn start up, then the rest.
  // Kept for days of kMaxPorDia slots at most; longer days take the pattern's walk.
  std::uint64_t puntos[kDiasCandidatos] = {};
  std::uint16_t desdeOtras[2 * kDiasCandidatos + 1] = {};
  std::uint16_t enLinea[kEnLinea];
  std::vector<std::uint16_t> aparte;
  std::unique_ptr<char[]> patron;  // the pattern it was built from (kCasillas)
};
// What a list reads lies in the record's first four cache lines.
static_assert(offsetof(TCandidatosCadena, todas) + 2 * sizeof(void*) <= 64);
static_assert(offsetof(TCandidatosCadena, puntos) == 64);
static_assert(offsetof(TCandidatosCadena, enLinea) + sizeof(std::uint16_t) * kEnLinea == 4 * 64);
TRegistros<TCandidatosCadena> candidatosCadena;  // by session
unsigned hechurasCandidatos = 0;

// Builds the record of the chain of s anew from patron.
[[gnu::noinline]] void ConstruirCandidatos(TCandidatosCadena& c, int s, const char* patron, int paso, int porDia,
                                           int unidad) {
  c.version = VersionIndiceCadenas();
  c.hechura = ++hechurasCandidatos;
  c.paso = static_cast<std::int16_t>(paso);
  c.porDia = static_cast<std::int16_t>(porDia);
  c.dias = static_cast<std::int16_t>(NumDias);
  if (!c.patron) c.patron = std::make_unique<char[]>(kCasillas);
  std::memcpy(c.patron.get(), patron, kCasillas);
  // CabeEnDia (s, pos) for every position at once: the chain fits where its longest member does.
  int largo = 0;
  ParaMiembros(s, [&](int, const TSesion& m) {
    largo = std::max(largo, m.IdSesion != kNinguno ? (m.Unidades + m.Desplazamiento) * unidad : m.Duracion);
  });
  c.largo = static_cast<std::int16_t>(std::min(largo, kCasillas + 1));
  c.todas.clear();
  // One pass over each day sorts its positions into the classes, each in the order a visit
  // lists it: every paso-th position from the day's start up, 'd' from porDia - unidad
  // down; the '.' ones every position, or the even ones when it steps by two.
  static_assert(kClases[0] == 'o' && kClases[1] == '.' && kClases[2] == 'a' && kClases[3] == 'd' &&
                kClases[4] == 'p' && kClases[5] == 'x');
  std::uint16_t otras[kCasillas];
  int n = 0;
  std::int32_t deClase[kNumClases][kCasillas];
  const int ultimaD = porDia - unidad;
  const bool conPuntos = porDia <= kMaxPorDia;
  for (int dia = 0; dia < kDiasCandidatos; ++dia) {
    c.puntos[dia] = 0;
    c.desdeOtras[2 * dia] = c.desdeOtras[2 * dia + 1] = static_cast<std::uint16_t>(n);
    if (dia >= NumDias) continue;
    const char* fila = patron + dia * porDia;
    const int base = dia * porDia;
    int cuantas[kNumClases] = {};
    for (int pos = 0; pos < porDia; ++pos) {
      if (pos + largo > porDia || pos >= kCasillas) continue;
      const int casilla = base + pos;
      int k;
      switch (fila[pos]) {
        case '.':
          if ((paso == 1 || pos % 2 == 0) && conPuntos) c.puntos[dia] |= std::uint64_t{1} << pos;
          continue;
        case 'd':
          if (pos <= ultimaD && (ultimaD - pos) % paso == 0) deClase[3][cuantas[3]++] = casilla;
          continue;
        case 'o': k = 0; break;
        case 'a': k = 2; break;
        case 'p': k = 4; break;
        case 'x': k = 5; break;
        default: continue;
      }
      if (pos % paso == 0) deClase[k][cuantas[k]++] = casilla;
    }
    for (int k = 0; k < kNumClases; ++k) {
      for (int i = 0; i < cuantas[k] && n < kCasillas; ++i)
        otras[n++] = static_cast<std::uint16_t>(deClase[k][k == 3 ? cuantas[k] - 1 - i : i]);
      if (k == 0) c.desdeOtras[2 * dia + 1] = static_cast<std::uint16_t>(n);
    }
  }
  c.desdeOtras[2 * kDiasCandidatos] = static_cast<std::uint16_t>(n);
  if (n <= kEnLinea) {
    c.aparte.clear();
    std::copy(otras, otras + n, c.enLinea);
    c.otras = c.enLinea;
  } else {
    c.aparte.assign(otras, otras + n);
    c.otras = c.aparte.data();
  }
}

// The record of the chain of s when it answers without the line's pattern being asked for:
// built under this index, with the same step and days, and last found equal to the cached
// pattern of the same line in the cache's same version, which the cache still gives (a
// cached pattern is computed once, into its own place); null when the pattern must be asked.
TCandidatosCadena* CandidatosVigentes(int s, int linea, int paso, int porDia) {
  if (!IndiceCadenasActivo() || s > UltimaSesion || s >= candidatosCadena.Hechos()) return nullptr;
  TCandidatosCadena& c = candidatosCadena[s];
  const bool vigente = c.fuente && c.linea == linea && c.epoca == VersionPatronCandidatos() &&
                       c.version == VersionIndiceCadenas() && c.paso == paso && c.porDia == porDia &&
                       c.dias == NumDias && linea >= 0 && linea < std::min(NumAsignaturas, CapAsignaturas);
  return vigente ? &c : nullptr;
}

// guardado: patron comes from the pattern cache (it is not the caller's reserve); linea: the
// subject line it is the pattern of.
TCandidatosCadena* CandidatosDe(int s, int linea, const char* patron, bool guardado, int paso, int porDia,
                                int unidad) {
  if (!IndiceCadenasActivo() || s > UltimaSesion) return nullptr;
  TCandidatosCadena& c = candidatosCadena.Dar(s);
  const unsigned epoca = VersionPatronCandidatos();
  const bool igual = c.version == VersionIndiceCadenas() && c.paso == paso && c.porDia == porDia &&
                     c.dias == NumDias &&
                     ((guardado && c.fuente == patron && c.epoca == epoca) ||
                      std::memcmp(c.patron.get(), patron, kCasillas) == 0);
  if (!igual) ConstruirCandidatos(c, s, patron, paso, porDia, unidad);
  c.fuente = guardado ? patron : nullptr;
  c.epoca = epoca;
  c.linea = linea;
  return &c;
}

}  // namespace

namespace {

// The step between the candidate positions of the chain of s.
int PasoCandidatos(const TSesion& sesion, int unidad) {
  const int largo = sesion.Duracion > unidad ? sesion.Duracion
                                             : (sesion.Unidades - sesion.PosicionUnidad) * unidad;
  if (!UsarMediasHoras) return 2;
  return (ColocarEnMediasHoras || largo % 2 == 1) ? 1 : 2;
}

// The candidates of the chain of s kept for the run, null when none are kept.
TCandidatosCadena* CandidatosGuardados(int s) {
  if (!SesionValida(s)) return nullptr;
  const TSesion& sesion = Sesiones[s];
  const int unidad = DuracionUnidad(), paso = PasoCandidatos(sesion, unidad), porDia = CasillasDia();
  // The line's pattern is asked for only when the kept record cannot answer without it.
  if (TCandidatosCadena* c = CandidatosVigentes(s, sesion.Asignatura, paso, porDia)) return c;
  char reserva[kCasillas];
  const char* patronLinea = PatronCandidatosLinea(sesion.Asignatura, reserva);
  return CandidatosDe(s, sesion.Asignatura, patronLinea, patronLinea != reserva, paso, porDia, unidad);
}

// The candidates of the chain of s with every slot ListaCandidatos (s) may list in todas, in
// no particular order and without its draws (more '.' slots than a visit lists when it
// steps by two); null when the run keeps no candidates for the chain.
const TCandidatosCadena* CandidatosSinOrden(int s) {
  TCandidatosCadena* c = CandidatosGuardados(s);
  if (!c) return nullptr;
  if (c->todas.empty()) {
    const int semana = std::min(CasillasSemana(), kCasillas);
    const int porDia = c->porDia;
    std::int16_t todas[kCasillas];
    int n = 0;
    auto anadir = [&](int casilla) {
      if (n < semana) todas[n++] = static_cast<std::int16_t>(casilla);
    };
    for (int dia = 0; dia < c->dias && dia < kDiasCandidatos; ++dia) {
      for (int i = c->desdeOtras[2 * dia]; i < c->desdeOtras[2 * dia + 2]; ++i) anadir(c->otras[i]);
      const char* fila = c->patron.get() + dia * porDia;
      for (int pos = 0; pos < porDia && pos + c->largo <= porDia; ++pos)
        if (fila[pos] == '.') anadir(dia * porDia + pos);
    }
    c->todas.assign(todas, todas + n);
  }
  return c;
}

}  // namespace

namespace {

// The draws ListaCandidatos (s) makes, in their order, without the list.
void SorteosCandidatos(int s) {
  if (!SesionValida(s)) return;
  if (NumDias >= 1 && ProfesorDeInicio(Sesiones[s]) >= 0) Aleatorio(NumDias);
  const int vueltas = NumDias % 2 == 0 ? 2 : 1;
  const int porDia = CasillasDia();
  SaltarAleatorios(porDia, vueltas * NumDias);
}

}  // namespace

int ListaCandidatos(int s, int* lista) {
  const int semana = CasillasSemana();
  if (!SesionValida(s)) {
    std::fill(lista, lista + semana, -1);
    return 0;
  }
  // The kept record and the line's weekly count are asked for first: they come in while the
  // start day is worked out.
  if (IndiceCadenasActivo() && s < candidatosCadena.Hechos()) {
    const char* registro = reinterpret_cast<const char*>(&candidatosCadena[s]);
    for (int linea = 0; linea < 3 * 64; linea += 64) __builtin_prefetch(registro + linea);
  }
  const TSesion& sesion = Sesiones[s];
  if (RepartosAsig) __builtin_prefetch(&RepartosAsig[sesion.Asignatura]);
  // The slots are written from the start on; what follows them is emptied at the end.
  int* const comienzo = lista;
  auto vaciarResto = [&](int n) {
    if (n < semana) std::fill(comienzo + n, comienzo + semana, -1);
    return n;
  };
  int inicio = DiaInicio(s);
  const TRepartoAsig* reparto = ObtenerReparto(sesion.Asignatura);
  const int semanales = reparto ? reparto->SesionesSemana : 0;
  // 2, 3 or 4 sessions a week on 3, 5 or 7 days start on the first day (tested without a
  // branch: the count and the days vary from one chain to the next).
  const bool desdeElPrimero = (NumDias == 2 * semanales - 1) & (static_cast<unsigned>(semanales - 2) <= 2u);
  inicio &= -static_cast<int>(!desdeElPrimero);

  const int unidad = DuracionUnidad();
  const int paso = PasoCandidatos(sesion, unidad);

  const int porDia = CasillasDia();
  const int vueltas = NumDias % 2 == 0 ? 2 : 1;
  int n = 0;
  // The line's pattern is asked for only when the kept record cannot answer without it; a
  // record answers for days of kMaxPorDia slots at most.
  char reserva[kCasillas];
  const bool guardable = porDia <= kMaxPorDia;
  const TCandidatosCadena* c = guardable ? CandidatosVigentes(s, sesion.Asignatura, paso, porDia) : nullptr;
  const char* patronLinea = c ? nullptr : PatronCandidatosLinea(sesion.Asignatura, reserva);
  if (!c && guardable)
    c = CandidatosDe(s, sesion.Asignatura, patronLinea, patronLinea != reserva, paso, porDia, unidad);
  // Each day is listed on its first visit only (a second visit finds its slots taken), but
  // every visit draws its '.' start, as the draw sequence expects.
  if (c) {
    // The visits' draws, taken at once.
    const int visitas = vueltas * NumDias;
    int enPila[2 * kCasillas];
    std::vector<int> aparte;
    if (visitas > 2 * kCasillas) aparte.resize(static_cast<std::size_t>(visitas));
    int* const sorteos = aparte.empty() ? enPila : aparte.data();
    Aleatorios(porDia, visitas, sorteos);
    const int* sorteo = sorteos;
    bool visto[kDiasCandidatos] = {};
    const std::uint16_t* otras = c->otras;
    auto copiar = [&](int desde, int hasta) {
      for (int k = desde; k < hasta; ++k) *lista++ = otras[k];
    };
    // A day's '.' slots from position desde (even, below porDia) on, then from the day's
    // beginning up to it: the day's word turned desde bits down and listed in ascending
    // order, the same count of slots at every start.
    const std::uint64_t enDia = porDia == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << porDia) - 1;
    auto listarPuntos = [&](std::uint64_t puntos, int desde, int base) {
      std::uint64_t girados = ((puntos >> desde) | (puntos << (porDia - desde - 1) << 1)) & enDia;
      for (; girados != 0; girados &= girados - 1) {
        int pos = __builtin_ctzll(girados) + desde;
        if (pos >= porDia) pos -= porDia;
        *lista++ = base + pos;
      }
    };
    const int dosDias = NumDias > 2 ? 2 : 0;
    for (int vuelta = 0; vuelta < vueltas; ++vuelta)
      for (int v = 0, dia = NumDias > 0 ? (inicio + vuelta) % NumDias : 0; v < NumDias; ++v) {
        const int visitado = dia;
        // Two days on, round the week, without a branch: two days are 2 % NumDias on, which
        // leaves one subtraction at most, taken when it does not wrap below zero.
        const unsigned siguiente = static_cast<unsigned>(dia + dosDias);
        dia = static_cast<int>(std::min(siguiente, siguiente - static_cast<unsigned>(NumDias)));
        const int desde = *sorteo++ & ~1;
        if (visitado >= kDiasCandidatos || visto[visitado]) continue;
        visto[visitado] = true;
        // The 'o' slots, the '.' ones, then the classes after '.', which lie one after another.
        copiar(c->desdeOtras[2 * visitado], c->desdeOtras[2 * visitado + 1]);
        listarPuntos(c->puntos[visitado], desde, visitado * porDia);
        copiar(c->desdeOtras[2 * visitado + 1], c->desdeOtras[2 * visitado + 2]);
      }
    return vaciarResto(static_cast<int>(lista - comienzo));
  }

  char patron[kCasillas];
  std::memcpy(patron, patronLinea, kCasillas);
  auto tomar = [&](int dia, int pos, char clase) {
    if (pos < 0 || pos >= porDia) return;
    char& celda = patron[dia * porDia + pos];
    if (celda != clase) return;
    if (CabeEnDia(s, pos) && n < semana) lista[n++] = dia * porDia + pos;
    celda = ' ';  // never listed twice
  };
  for (int vuelta = 0; vuelta < vueltas; ++vuelta)
    for (int d = inicio + vuelta; d < inicio + vuelta + 2 * NumDias; d += 2) {
      const int dia = d % NumDias;
      for (int pos = 0; pos < porDia; pos += paso) tomar(dia, pos, 'o');
      int desde = Aleatorio(porDia);
      if (desde % 2 == 1) --desde;
      for (int k = 0; k < porDia; k += paso) tomar(dia, (desde + k) % porDia, '.');
      for (int pos = 0; pos < porDia; pos += paso) tomar(dia, pos, 'a');
      for (int pos = porDia - unidad; pos >= 0; pos -= paso) tomar(dia, pos, 'd');
      for (int pos = 0; pos < porDia; pos += paso) tomar(dia, pos, 'p');
      for (int pos = 0; pos < porDia; pos += paso) tomar(dia, pos, 'x');
    }
  return vaciarResto(n);
}

// ---------------------------------------------------------------------------------------
// The displacement search

namespace {

// A member the shortcut below can reason about: a plain group, teacher and room, no choice.
bool MiembroSinEleccion(const TSesion& m) {
  return m.Profesor != kVarios && m.Aula != kVarios && m.AulaElegida == kNinguno;
}

// The layers a room holds at once over a unit's slots, as the placement counts them.
int CapasUnidad(int aula, int primera, int longitud) {
  const int desde = std::max(primera, 0);
  const int hasta = std::min(primera + longitud, kCasillas);
  return std::min(CapacidadAulaEn(aula, desde, hasta - desde), kCapasAula);
}

// CapasUnidad for units on one day, with the room capacity words of that day read once: a
// unit inside the day on slots of capacity one gives one layer without the pattern.
class TCapasDia {
 public:
  TCapasDia(int dia, int porDia) {
    using namespace detalle_indice;
    if (!CapacidadRara || CapacidadPorDia != porDia || porDia <= 0 || dia < 0 || dia >= 8) return;
    rara_ = CapacidadRara + dia;
    inicio_ = dia * porDia;
    fin_ = std::min(inicio_ + porDia, kCasillas);
  }
  int operator()(int aula, int primera, int longitud) const {
    if (rara_ && longitud > 0 && longitud < 64 && primera >= inicio_ && primera + longitud <= fin_ &&
        (rara_[aula * 8] & (((std::uint64_t{1} << longitud) - 1) << (primera - inicio_))) == 0)
      return 1;
    return CapasUnidad(aula, primera, longitud);
  }

 private:
  const std::uint64_t* rara_ = nullptr;  // room 0's word of the day; eight words a room
  int inicio_ = 0, fin_ = 0;             // the day's slots
};

// The chains a step would remove, by chain id, with a mark per id for the lookups (one
// set is in use at a time: the marks of the last one sealed answer).
struct TQuitadas {
  int ids[kEntradasNodo];
  int n = 0;
  void Sellar() {
    if (++sello == 0) {
      std::fill(marcas.begin(), marcas.end(), 0u);
      sello = 1;
    }
    for (int k = 0; k < n; ++k) {
      if (static_cast<int>(marcas.size()) <= ids[k]) marcas.resize(static_cast<std::size_t>(ids[k]) + 1, 0u);
      marcas[ids[k]] = sello;
    }
  }
  bool quitada(int id) const {  // a chain id among these
    return id >= 0 && id < static_cast<int>(marcas.size()) && marcas[id] == sello;
  }
  bool libre(int x) const {  // a cell of one of these chains, free once they are removed
    return x >= 0 && quitada(CadenaIndexada(x));
  }
  // The free-slot test's view of the cells with these chains removed.
  TOcupadaSinEleccion::TCambiosPrevistos Cambios() const {
    return {marcas.data(), static_cast<int>(marcas.size()), sello};
  }

 private:
  static inline std::vector<unsigned> marcas;
  static inline unsigned sello = 0;
};

// Whether the head of the chain cabeza (at slot t, with the chains q removed) would find
// its cells free, so that ColocarCadena places the chain rather than taking it off again.
bool CabezaEntraria(int cabeza, int t, const TQuitadas& q) {
  const TSesion& m = Sesiones[cabeza];
  if (!EsMiembroReal(m)) return true;  // only a real head can collide
  const int semana = CasillasSemana(), porDia = CasillasDia();
  const int base = (m.Desplazamiento + m.PosicionUnidad) * DuracionUnidad() + t;
  const int finDia = (t / porDia + 1) * porDia;  // a cell past the chain's day is not written
  const int desde = std::max(base, 0), hasta = std::min({base + static_cast<int>(m.Duracion), semana, finDia});
  if (desde >= hasta) return true;
  // The chain of a cell read once, by id: free, cabeza's own, or one of the chains removed.
  // The shortcut asks only while cabeza is in the index; outside it the answer is no.
  const int id = CadenaIndexada(cabeza);
  if (id < 0) return false;
  const int g = GrupoParaColocar(m), p = ProfesorParaColocar(m), a = AulaParaColocar(m);
  const std::int32_t* cadenas = detalle_indice::Cadenas;
  const unsigned cuenta = static_cast<unsigned>(detalle_indice::Cuenta);
  const TOcupadaSinEleccion::TCambiosPrevistos quitadas = q.Cambios();
  auto quitada = [marcas = quitadas.marcas, nMarcas = static_cast<unsigned>(quitadas.nMarcas),
                  sello = quitadas.sello](int otra) {
    return static_cast<unsigned>(otra) < nMarcas && marcas[otra] == sello;
  };
  auto libre = [&](int celda) {  // held by a removed chain
    return static_cast<unsigned>(celda) < cuenta && quitada(cadenas[celda]);
  };
  auto disponible = [&](int celda) {
    if (celda == -1) return true;
    if (static_cast<unsigned>(celda) >= cuenta) return false;
    const int otra = cadenas[celda];
    return otra == id || quitada(otra);
  };
  auto filaDisponible = [&](const std::int32_t* fila) {
    for (int c = desde; c < hasta; ++c)
      if (!disponible(fila[c])) return false;
    return true;
  };
  if ((g >= 0 && !filaDisponible(CeldasGrupos[g])) || (p >= 0 && !filaDisponible(CeldasProfesores[p]))) return false;
  if (a < 0) return true;
  const int capas = TCapasDia(t / porDia, porDia)(a, base, m.Duracion);
  for (int c = desde; c < hasta; ++c) {
    // The layers as the removal leaves them: the removed cells drop out and the rest move down.
    int capa = 0;
    bool puesta = false;
    for (int k2 = 0; k2 < kCapasAula && capa < capas && !puesta; ++k2) {
      const int celda = CeldasAulas[a][k2 * kCasillas + c];
      if (libre(celda)) continue;
      puesta = disponible(celda);  // free or cabeza's own: the removed ones went on above
      ++capa;
    }
    if (!puesta && capa < capas) puesta = true;  // layers freed at the top
    if (!puesta) return false;
  }
  return true;
}

// The group and teacher cells ColocarCadena (cabeza, t) would write with the chains q
// removed: each member's span on the chain's day. A cell there held by another chain stays
// taken either way; valida() is false when one holds something else.
class TCeldasPuestas {
 public:
  TCeldasPuestas(int cabeza, int t, const TQuitadas& q) {
    const int semana = CasillasSemana(), porDia = CasillasDia(), unidad = DuracionUnidad();
    ParaMiembros(cabeza, [&](int, const TSesion& m) {
      const int base = (m.Desplazamiento + m.PosicionUnidad) * unidad + t;
      const int desde = std::max(base, 0);
      const int hasta = std::min({base + m.Duracion, semana, (t / porDia + 1) * porDia});
      const int filas[2] = {GrupoParaColocar(m), ProfesorParaColocar(m)};
      for (int f = 0; f < 2; ++f) {
        if (filas[f] < 0 || desde >= hasta) continue;
        const std::int32_t* fila = f == 0 ? CeldasGrupos[filas[f]] : CeldasProfesores[filas[f]];
        for (int c = desde; c < hasta; ++c)
          if (fila[c] != -1 && !SesionValida(fila[c])) valida_ = false;
        if (n_ < kMaximo) tramos_[n_++] = {fila, desde, hasta};
        else valida_ = false;
        primera_ = std::min(primera_, desde);
        ultima_ = std::max(ultima_, hasta);
      }
    });
    (void)q;
  }
  bool valida() const { return valida_; }
  int primera() const { return primera_; }  // the spans lie in [primera(), ultima())
  int ultima() const { return ultima_; }
  const TOcupadaSinEleccion::TTramo* tramos() const { return tramos_; }
  int tramosEscritos() const { return n_; }
  static bool Tomada(const std::int32_t* fila, int c, const void* datos) {
    const TCeldasPuestas& p = *static_cast<const TCeldasPuestas*>(datos);
    if (c < p.primera_ || c >= p.ultima_) return false;  // off the chain's day
    for (int k = 0; k < p.n_; ++k)
      if (p.tramos_[k].fila == fila && c >= p.tramos_[k].desde && c < p.tramos_[k].hasta) return true;
    return false;
  }

 private:
  using TTramo = TOcupadaSinEleccion::TTramo;
  static constexpr int kMaximo = 128;
  TTramo tramos_[kMaximo];
  int n_ = 0;
  int primera_ = kCasillas, ultima_ = 0;  // the cells the spans cover lie in [primera_, ultima_)
  bool valida_ = true;
};

// What MateriaEnDia's answer rests on: the chain it found (its index id, -1 none or outside
// the index) and whether it passed over a cell of a removed chain.
struct TMateriaLeida {
  int cadena = -1;
  bool pasadas = false;
};

// Whether a member of the chain of s at slot t would find, in one of its groups that day,
// another chain with a unit of its subject, in the cells as a step would leave them (the
// chains q removed, cabeza's cells written): the test of one subject a day in a group then
// gives a blocker or a fixed cell, so the chain cannot go there free.
bool MateriaEnDia(int s, int t, int cabeza, const TQuitadas& q, const TCeldasPuestas& puestas, TMateriaLeida& leida) {
  const int porDia = CasillasDia(), dia = t / porDia;
  bool hallada = false;
  ParaMiembros(s, [&](int j, const TSesion& m) {
    if (hallada || m.Tipo == 'B') return;
    // A member with no entity passes the occupancy test before this one is made.
    if (m.Tipo != 'G' && GrupoParaColocar(m) < 0 && ProfesorParaColocar(m) < 0 && AulaParaColocar(m) < 0)
      return;
    for (int grupo : {m.GrupoReasignado, m.Grupo}) {
      if (hallada || grupo < 0 || grupo >= kVarios || grupo >= CapGrupos) continue;
      const std::int32_t* fila = CeldasGrupos[grupo];
      int vista = -1;  // the session of the last chain walked: the next cells of a unit hold it too
      for (int h = 0; h < porDia && !hallada; ++h) {
        const int c = dia * porDia + h;
        int x = fila[c];
        // A cell left as it is holds the chain just walked, or nothing, or a removed one.
        if (TCeldasPuestas::Tomada(fila, c, &puestas)) {
          x = cabeza;
        } else if (x == vista || x == -1) {
          continue;
        } else if (q.libre(x)) {
          leida.pasadas = true;
          continue;
        }
        if (x == vista || !SesionValida(x) || MismaCadena(x, j)) continue;
        vista = x;
        RecorrerCadena(x, [&](int k) {
          const TSesion& o = Sesiones[k];
          hallada = EsMiembroReal(o) && o.NombreAsig == m.NombreAsig && GrupoParaQuitar(o) == grupo &&
                    !(m.Tipo == 'G' && o.Tipo == 'G');
          return !hallada;
        });
        if (hallada) leida.cadena = CadenaIndexada(x);
      }
    }
  });
  return hallada;
}

// The entity a member is placed and removed with, when both name the same (-1 none: nothing
// to place and kNinguno to remove); kVarios when they differ. a, b, c: the candidates in the
// order ParaColocar and Efectivo read them; fila: the kind's first row in detalle_indice::Usadas.
[[gnu::always_inline]] inline int EntidadComun(const TEntidad* fichas, int capacidad, int fila, int a, int b, int c) {
  const int candidatos[3] = {a, b, c};
  int k = 0;
  while (k < 3 && candidatos[k] >= kVarios) ++k;
  if (k == 3) return -1;
  const std::uint8_t* usadas = detalle_indice::Usadas;
  auto usada = [&](int i) {
    return i >= 0 && i < capacidad && (usadas ? usadas[fila + i] : fichas[i].Indice < kNinguno);
  };
  // Removal takes the first one below kVarios; placement the first one in use.
  if (const int primera = candidatos[k]; primera >= 0 && primera < capacidad) return usada(primera) ? primera : kVarios;
  for (++k; k < 3; ++k)
    if (candidatos[k] < kVarios && usada(candidatos[k])) return kVarios;
  return -1;
}

// What ReposicionExacta reads of a real member once its fields pass: its cells in the week,
// [desde, corte) written and [corte, hasta) past the base day not, in its group's, teacher's
// and room's rows (-1: none), and the room's layers over its span; with the first day of the
// span and its count (0, 1 or 2), to tell the rows' stamps by. Small, so that a kept answer
// of a few members lies in two cache lines.
struct TMiembroRepuesto {
  std::int32_t j;
  std::int16_t casilla, profesorElegido;
  std::int16_t g, p, a;
  std::int16_t desde, corte, hasta;
  std::int8_t capas, dia, dias;
  // The rows written since the stamp reloj was the last one given, as bits: 1 group,
  // 2 teacher, 4 room (a stamp is the last one given when its row and day were written).
  unsigned Escritas(std::uint32_t reloj) const {
    if (dias <= 0) return 0;
    const int filas[3] = {FilaGrupo(g), FilaProfesor(p), FilaAula(a)};
    unsigned escritas = 0;
    for (int f = 0; f < 3; ++f)
      if (filas[f] >= 0) {
        const std::uint32_t* sellos = detalle_celdas::Sellos + filas[f] * 8 + dia;
        if (sellos[0] > reloj || (dias > 1 && sellos[1] > reloj)) escritas |= 1u << f;
      }
    return escritas;
  }
};
static_assert(sizeof(TMiembroRepuesto) == 24);

// Whether the member's cells hold it as ReposicionExacta asks: its own in the written
// cells and none past the base day; in its room at the top of the layers, over other
// chains only. id: the chain's index id (-1 none), b the chain; filas: the rows looked at,
// as TMiembroRepuesto::Escritas gives them. Written into its callers: a kept answer asks it
// for most of the rows it reads again.
[[gnu::always_inline]] inline bool CeldasRepuestas(const TMiembroRepuesto& r, int b, int id, unsigned filas = 7) {
  const int j = r.j;
  const std::int32_t* grupo = filas & 1 && r.g >= 0 ? CeldasGrupos[r.g] : nullptr;
  const std::int32_t* profesor = filas & 2 && r.p >= 0 ? CeldasProfesores[r.p] : nullptr;
  const std::int32_t* aula = filas & 4 && r.a >= 0 ? CeldasAulas[r.a] : nullptr;
  const int usadas = aula ? std::min(CapasUsadasAula(r.a), kCapasAula) : 0;  // empty above
  for (int c = r.desde; c < r.hasta; ++c) {
    const bool escrita = c < r.corte;
    if ((grupo && (grupo[c] == j) != escrita) || (profesor && (profesor[c] == j) != escrita)) return false;
  }
  if (!aula || r.desde >= r.hasta) return true;
  // A cell of b's own chain: by id while b is in the index (a closed chain, so every member
  // shares it), else by the links.
  const std::int32_t* cadenas = detalle_indice::Cadenas;
  const unsigned cuenta = static_cast<unsigned>(detalle_indice::Cuenta);
  auto propiaCadena = [&](int x) {
    return id >= 0 ? static_cast<unsigned>(x) < cuenta && cadenas[x] == id : MismaCadena(b, x) != 0;
  };
  for (int c = r.corte; c < r.hasta; ++c)
    for (int capa = 0; capa < kCapasAula; ++capa)
      if (aula[capa * kCasillas + c] == j) return false;
  for (int c = r.desde; c < r.corte; ++c) {
    // Other chains' layers below, then the member's own within the room's layers, then
    // nothing above.
    const std::int32_t* columna = aula + c;
    int propia = 0;
    if (id < 0 || columna[0] != j)  // a member of an indexed chain is its own
      while (propia < kCapasAula && columna[propia * kCasillas] != -1 && !propiaCadena(columna[propia * kCasillas]))
        ++propia;
    if (propia >= r.capas || columna[propia * kCasillas] != j) return false;
    for (int capa = propia + 1; capa < usadas; ++capa)
      if (columna[capa * kCasillas] != -1) return false;
  }
  return true;
}

// A true answer of ReposicionExacta for an indexed chain, with what it read of each real
// member. The rest it reads (links, entities, offsets, capacities) stays while the chain
// index does. While the members' slots, choices and moved marks stay as kept, the answer
// is their cells': as kept in the rows not written since the stamp reloj, read again in
// the others. Beside it, by turn, the last answer given for the chain since the blockers'
// answers were last emptied (TDuenosCandidatos::Exacta): one record by chain id for both.
struct alignas(64) TExactaGuardada {
  static constexpr int kMiembros = 4;
  unsigned version = 0;  // of the chain index
  int cabeza = -1;       // -1: nothing kept
  std::uint32_t reloj = 0;
  std::int16_t casillaCabeza = -1, semana = 0, porDia = 0;
  std::int8_t unidad = 0, n = 0;
  unsigned vuelta = 0;  // the turn's answer: for cabezaVuelta, exactaVuelta
  int cabezaVuelta = -1;
  bool exactaVuelta = false;
  TMiembroRepuesto miembros[kMiembros];
  // ReposicionExacta (b) when this answers for b (id: its chain id), else -1.
  int Respuesta(int b, int id) {
    if (cabeza != b || version != VersionIndiceCadenas() || Sesiones[b].Casilla != casillaCabeza ||
        semana != CasillasSemana() || porDia != CasillasDia() || unidad != DuracionUnidad())
      return -1;
    for (int k = 0; k < n; ++k) {
      const TMiembroRepuesto& r = miembros[k];
      const TSesion& m = Sesiones[r.j];
      if (m.Casilla != r.casilla || (m.Marcas & kMarcaMovida) != 0 || m.AulaElegida != kNinguno ||
          m.AulaElegidaCopia != kNinguno || m.ProfesorElegido != r.profesorElegido ||
          m.ProfesorElegidoCopia != r.profesorElegido)
        return -1;
    }
    const std::uint32_t ahora = UltimoSello();
    if (ahora == reloj) return 1;  // no cell written since
    for (int k = 0; k < n; ++k) {
      const TMiembroRepuesto& r = miembros[k];
      const unsigned escritas = r.Escritas(reloj);
      if (escritas != 0 && !CeldasRepuestas(r, b, id, escritas)) return 0;
    }
    reloj = ahora;
    return 1;
  }
};
static_assert(sizeof(TExactaGuardada) == 128);
TRegistros<TExactaGuardada> exactasGuardadas;  // by chain id

// Whether removing the chain b and putting it back at its base slot, as a failed search step
// does, leaves every cell and field as it stands: each member holds exactly the cells of its
// span, at the top of its room's layers, with nothing to choose and nothing to restore.
// guardar (b indexed): where a true answer is kept; left for no chain when it cannot be.
// Out of line: the search loop stays small.
[[gnu::noinline]] bool ReposicionExacta(int b, TExactaGuardada* guardar = nullptr) {
  if (guardar) guardar->cabeza = -1;
  const int base = CasillaBase(b);
  if (base < 0) return false;
  const int semana = CasillasSemana(), porDia = CasillasDia(), unidad = DuracionUnidad();
  const int finDia = (base / porDia + 1) * porDia;  // the placement writes the cells of the base day
  const TCapasDia capasDia(base / porDia, porDia);
  const int id = CadenaIndexada(b);
  TMiembroRepuesto sobrante;  // a member past those kept
  int n = 0;
  bool guardable = guardar && id >= 0;
  // The members as RecorrerCadena walks them: a broken chain answers for those reached.
  int j = b;
  for (int pasos = 0; pasos <= UltimaSesion; ++pasos) {
    const TSesion& m = Sesiones[j];
    if (EsMiembroReal(m)) {
      const int casilla = m.Casilla;
      if (!MiembroSinEleccion(m) || (m.Marcas & kMarcaMovida) != 0 || m.AulaElegidaCopia != m.AulaElegida ||
          m.ProfesorElegidoCopia != m.ProfesorElegido ||
          casilla != base + (m.Desplazamiento + m.PosicionUnidad) * unidad)
        return false;
      const int g = EntidadComun(FichasGrupos, CapGrupos, 0, m.GrupoReasignado, m.Grupo, kNinguno);
      const int p =
          EntidadComun(FichasProfesores, CapProfesores, CapGrupos, m.ProfesorReasignado, m.Profesor, m.ProfesorElegido);
      const int a =
          EntidadComun(FichasAulas, CapAulas, CapGrupos + CapProfesores, m.AulaReasignada, m.Aula, m.AulaElegida);
      if (g == kVarios || p == kVarios || a == kVarios) return false;
      guardable = guardable && n < TExactaGuardada::kMiembros;
      TMiembroRepuesto& r = guardable ? guardar->miembros[n++] : sobrante;
      const int desde = std::max(casilla, 0), hasta = std::min(casilla + m.Duracion, semana);
      const int corte = std::min(std::max(finDia, desde), hasta);
      r.j = j;
      r.casilla = static_cast<std::int16_t>(casilla);
      r.profesorElegido = static_cast<std::int16_t>(m.ProfesorElegido);
      r.g = static_cast<std::int16_t>(g);
      r.p = static_cast<std::int16_t>(p);
      r.a = static_cast<std::int16_t>(a);
      r.desde = static_cast<std::int16_t>(desde);
      r.corte = static_cast<std::int16_t>(corte);
      r.hasta = static_cast<std::int16_t>(hasta);
      r.capas = static_cast<std::int8_t>(a >= 0 && desde < corte ? capasDia(a, casilla, m.Duracion) : 0);
      if (!CeldasRepuestas(r, b, id)) return false;
      if (guardable) {
        // The days of its span (a span of none reads no cell: no day), and fields that fit.
        const int dia = desde / porDia;
        const int dias = desde < hasta ? (hasta - 1) / porDia - dia + 1 : 0;
        r.dia = static_cast<std::int8_t>(dia);
        r.dias = static_cast<std::int8_t>(dias);
        guardable = dias <= 2 && dia + dias <= 8 && m.ProfesorElegido == r.profesorElegido;
      }
    }
    j = m.Enlace;
    if (j == b || !SesionValida(j)) break;
  }
  if (guardable) {
    guardar->version = VersionIndiceCadenas();
    guardar->cabeza = b;
    guardar->reloj = UltimoSello();
    guardar->casillaCabeza = static_cast<std::int16_t>(Sesiones[b].Casilla);
    guardar->semana = static_cast<std::int16_t>(semana);
    guardar->porDia = static_cast<std::int16_t>(porDia);
    guardar->unidad = static_cast<std::int8_t>(unidad);
    guardar->n = static_cast<std::int8_t>(n);
  }
  return true;
}

// The candidates of one chain (its own slot struck) and, for each, a cell of its span where
// another chain was found (null: none found): while that cell holds a chain other than this
// one, a step that does not remove that chain leaves the slot taken. Kept per chain for the
// run, with the owner found: while no row of the record was written on a candidate's day
// since (the rows' stamps tell), the cells it was found in stand and it holds the slot. On
// any other day the cell is read again, so whatever the steps wrote in between, the owner
// is one that holds the slot as the cells stand, or the slot is looked at again.
struct TDuenosGuardados {
  struct TFila {
    const std::int32_t* celdas;
    int desde, dur;
    bool operator==(const TFila&) const = default;
  };
  struct TCandidata {
    int casilla;
    int dueno;  // the owner's chain id as last found, -1 none
    const std::int32_t* testigo;
  };
  static constexpr int kFilas = 2 * 16, kDias = 8;  // kDias: as many as the stamps keep
  struct TDia {  // the candidates [desde, hasta) lie on day dia (kDias: not on one day)
    int desde, hasta, dia;
  };
  unsigned version = 0;  // of the chain index
  int cabeza = -1, quitada = -2, porDia = 0, semana = 0;
  const TCandidatosCadena* candidatos = nullptr;
  unsigned hechura = 0;
  TFila filas[kFilas];
  int nf = 0;
  std::vector<TCandidata> lista;
  TDia dias[kDias];
  int nd = 0;
  int sellos[kFilas];  // the stamp rows of filas, each once
  int ns = 0;
  // The last stamp given when the owners were last found (none found yet: halladas false).
  std::uint32_t reloj = 0;
  bool halladas = false;
  // A member reaches before its chain's slot: its span there is cut at the week's start, so
  // the owner is the first chain met, found again at every use.
  bool siempre = false;
};
// By head: a chain whose least offset more than one member shares has a head for each of
// them (the first met from each member), and each keeps its own record, numbered in the
// order the heads are first met (duenosPorCabeza: the head's number, -1 none yet).
TRegistros<TDuenosGuardados> duenosGuardados;
std::vector<std::int32_t> duenosPorCabeza;

// The record of b ready for its candidates: built again when the chain index, b's slot, its
// candidates or its rows changed. The rows: each member's group and teacher, as the
// free-slot test of b has them.
void ActualizarDuenos(TDuenosGuardados& d, int b, const TCandidatosCadena& candidatos,
                      const TOcupadaSinEleccion& ocupada) {
  const int semana = CasillasSemana(), porDia = CasillasDia();
  TDuenosGuardados::TFila filas[TDuenosGuardados::kFilas];
  int nf = 0;
  bool caben = true, antes = false;
  for (int k = 0; k < ocupada.Miembros() && caben; ++k) {
    const TOcupadaSinEleccion::TMiembro& m = ocupada.Miembro(k);
    if (nf + 2 > TDuenosGuardados::kFilas) {
      caben = false;
      break;
    }
    antes = antes || m.desde < 0;
    if (m.grupo) filas[nf++] = {m.grupo, m.desde, m.dur};
    if (m.profesor) filas[nf++] = {m.profesor, m.desde, m.dur};
  }
  if (!caben) nf = 0;  // nothing known: every slot goes to the full test
  const int quitada = CasillaBase(b);
  if (d.version == VersionIndiceCadenas() && d.cabeza == b && d.quitada == quitada && d.porDia == porDia &&
      d.semana == semana && d.candidatos == &candidatos && d.hechura == candidatos.hechura &&
      std::equal(filas, filas + nf, d.filas, d.filas + d.nf))
    return;
  d.version = VersionIndiceCadenas();
  d.cabeza = b;
  d.quitada = quitada;
  d.porDia = porDia;
  d.semana = semana;
  d.candidatos = &candidatos;
  d.hechura = candidatos.hechura;
  d.siempre = antes;
  std::copy(filas, filas + nf, d.filas);
  d.nf = porDia > 0 ? nf : 0;
  // The stamp rows, and the candidates by day. A cut span, a row without a stamp or more
  // days than kept leave the owners to be found again after any write.
  d.ns = 0;
  bool porDias = !antes && d.porDia > 0;
  for (int k = 0; k < ocupada.Miembros() && caben; ++k) {
    const TOcupadaSinEleccion::TMiembro& m = ocupada.Miembro(k);
    for (const int fila : {m.grupo ? FilaGrupo(m.g) : -2, m.profesor ? FilaProfesor(m.p) : -2}) {
      porDias = porDias && fila != -1;
      if (fila >= 0 && std::find(d.sellos, d.sellos + d.ns, fila) == d.sellos + d.ns) d.sellos[d.ns++] = fila;
    }
  }
  d.lista.resize(candidatos.todas.size());
  int n = 0, inicioDia = 0, finDia = 0;
  d.nd = 0;
  for (const std::int16_t u : candidatos.todas) {
    if (u == quitada) continue;
    if (porDias && (u < inicioDia || u >= finDia)) {  // a new day's run
      const int dia = u / d.porDia;
      inicioDia = dia * d.porDia, finDia = inicioDia + d.porDia;
      porDias = d.nd < TDuenosGuardados::kDias && dia < TDuenosGuardados::kDias;
      if (porDias) d.dias[d.nd++] = {n, n, dia};
    }
    d.lista[n++] = {u, -1, nullptr};
    if (porDias) d.dias[d.nd - 1].hasta = n;
  }
  d.lista.resize(static_cast<std::size_t>(n));
  if (!porDias) d.dias[0] = {0, n, TDuenosGuardados::kDias}, d.nd = 1;
  d.halladas = false;
}

// The first cell of the span of candidate u, row by row, held by a chain other than id;
// null when none.
const std::int32_t* CeldaAjena(const TDuenosGuardados& d, int u, int id) {
  const int cuenta = std::min(UltimaSesion + 1, CapSesiones);
  const std::int32_t* cadenas = detalle_indice::Cadenas;
  const int inicioDia = u / d.porDia * d.porDia;
  const int finDia = std::min(d.semana, inicioDia + d.porDia);
  for (int f = 0; f < d.nf; ++f) {
    const int v = u + d.filas[f].desde;
    const int fin = std::min(v + d.filas[f].dur, finDia);
    const std::int32_t* celdas = d.filas[f].celdas;
    for (int x = std::max(v, 0); x < fin; ++x) {
      const int o = celdas[x];
      if (o < 0 || o >= cuenta) continue;
      if (const int otra = cadenas[o]; otra >= 0 && otra != id) return celdas + x;
    }
  }
  return nullptr;
}

// Writes into abiertas the candidates of d a chain that stays does not hold, with the chains
// marked in quitadas removed; gives their count. id: d's chain id. An owner still in its
// cell answers; an owner kept from a day no row of d was written on since answers too; any
// other slot is read again.
int CandidatasAbiertas(TDuenosGuardados& d, int id, const TOcupadaSinEleccion::TCambiosPrevistos& quitadas,
                       int* abiertas) {
  const unsigned cuenta = static_cast<unsigned>(std::min(UltimaSesion + 1, CapSesiones));
  const std::int32_t* cadenas = detalle_indice::Cadenas;
  TDuenosGuardados::TCandidata* lista = d.lista.data();
  const bool siempre = d.siempre;
  // Whether no cell was written since the owners were found, and the days a row of d was
  // written on since (a stamp is the last one given when its row and day were written).
  const std::uint32_t reloj = UltimoSello();
  const bool quietas = d.halladas && d.reloj == reloj;
  unsigned escritos = quietas ? 0u : 0xFFu;
  if (d.halladas && !quietas && !siempre) {
    escritos = 0;
    for (int f = 0; f < d.ns; ++f) {
      const std::uint32_t* sellos = detalle_celdas::Sellos + d.sellos[f] * 8;
      for (int dia = 0; dia < TDuenosGuardados::kDias; ++dia)
        escritos |= static_cast<unsigned>(sellos[dia] > d.reloj) << dia;
    }
  }
  // No owner, or one removed: one compare tells an id with a mark from the rest.
  const unsigned* marcas = quitadas.marcas;
  const unsigned nMarcas = static_cast<unsigned>(quitadas.nMarcas), sello = quitadas.sello;
  auto abierta = [&](int dueno) {
    return static_cast<unsigned>(dueno) < nMarcas ? marcas[dueno] == sello : dueno < 0;
  };
  int n = 0;
  for (int r = 0; r < d.nd; ++r) {
    const TDuenosGuardados::TDia& dia = d.dias[r];
    if (dia.dia < TDuenosGuardados::kDias ? (escritos >> dia.dia & 1u) == 0 : quietas) {
      for (int k = dia.desde; k < dia.hasta; ++k)
        if (abierta(lista[k].dueno)) abiertas[n++] = lista[k].casilla;
      continue;
    }
    for (int k = dia.desde; k < dia.hasta; ++k) {
      TDuenosGuardados::TCandidata& c = lista[k];
      int dueno = -1;
      if (c.testigo && !siempre) {
        const unsigned o = static_cast<unsigned>(*c.testigo);
        if (o < cuenta && cadenas[o] >= 0 && cadenas[o] != id) dueno = cadenas[o];
      }
      if (dueno < 0) {
        c.testigo = CeldaAjena(d, c.casilla, id);
        if (c.testigo) dueno = cadenas[*c.testigo];
      }
      c.dueno = dueno;
      if (abierta(dueno)) abiertas[n++] = c.casilla;
    }
  }
  d.reloj = reloj;
  d.halladas = true;
  return n;
}

// For the first blockers met at one entry of a depth-1 node: their records of candidates
// and owners, and their free-slot tests. Emptied whenever the entry makes a step.
struct TDuenosCandidatos {
  static constexpr int kCadenas = 16;
  struct TCadena {
    int cabeza = -1, n = 0;
    int id = -1;  // its chain id, while n > 0
    TDuenosGuardados* duenos = nullptr;  // its record, while n > 0
    std::optional<TOcupadaSinEleccion> ocupada;  // its free-slot test
  } cadenas[kCadenas];
  int usadas = 0, siguiente = 0;
  // ReposicionExacta of the blockers met, kept by turn in exactasGuardadas, for the answers
  // given since the last emptying (reposiciones of them: none, and the next one starts a new
  // turn), and whether the entry's chain has nothing to choose.
  unsigned vueltaReposiciones = 0;
  int reposiciones = 0;
  int cabezaEntrada = -1;
  bool entradaSinEleccion = false;
  // MateriaEnDia's answers at this entry for the days where the step writes no cell of
  // cabeza's, so that they do not count, kept until the entry makes a step: no cell is
  // written meanwhile.
  struct TMateria {
    int s, dia;
    bool hallada;
    TMateriaLeida leida;
  };
  static constexpr int kMaterias = 16;
  TMateria materias[kMaterias];
  int nMaterias = 0;
  unsigned siguienteMateria = 0;  // the one to give up once all are in use
  void Vaciar() { usadas = siguiente = reposiciones = nMaterias = 0, cabezaEntrada = -1; }
  // null when the run keeps no candidates for b; no candidates listed when its free-slot
  // test always answers false (the shortcut gives up then).
  const TCadena* De(int b);
  bool Exacta(int b, int id) {  // id: b's chain id (CadenaIndexada)
    if (id < 0) return ReposicionExacta(b);
    if (reposiciones == 0 && ++vueltaReposiciones == 0) {  // the turns start over: none may look current
      for (TExactaGuardada& g : exactasGuardadas) g.vuelta = 0;
      vueltaReposiciones = 1;
    }
    TExactaGuardada& guardada = exactasGuardadas.Dar(id);
    if (guardada.vuelta == vueltaReposiciones && guardada.cabezaVuelta == b) return guardada.exactaVuelta;
    // Else the answer kept for the chain across entries, while it still answers for b.
    const int guardadaRespuesta = guardada.Respuesta(b, id);
    const bool exacta = guardadaRespuesta >= 0 ? guardadaRespuesta == 1 : ReposicionExacta(b, &guardada);
    guardada.vuelta = vueltaReposiciones;
    guardada.cabezaVuelta = b;
    guardada.exactaVuelta = exacta;
    ++reposiciones;
    return exacta;
  }
  // MateriaEnDia (s, u, cabeza, q, puestas). A kept answer holds while the cells, the index
  // and the chains' subjects and groups do: one found at a chain while the step leaves that
  // chain in place, one found passing over no removed chain's cell whatever the step removes
  // (removing more only passes over more cells). On a day the step writes cells of cabeza's
  // (its own, or the one before when a member reaches back) it is found again.
  bool MateriaGuardada(int s, int u, int cabeza, const TQuitadas& q, const TCeldasPuestas& puestas) {
    const int porDia = CasillasDia(), dia = u / porDia, inicio = dia * porDia;
    TMateriaLeida leida;
    if (puestas.primera() < inicio + porDia && puestas.ultima() > inicio)
      return MateriaEnDia(s, u, cabeza, q, puestas, leida);
    TMateria* guardada = nullptr;
    for (int k = 0; k < nMaterias && !guardada; ++k)
      if (materias[k].s == s && materias[k].dia == dia) guardada = &materias[k];
    if (guardada && (guardada->hallada ? !q.quitada(guardada->leida.cadena) : !guardada->leida.pasadas))
      return guardada->hallada;
    const bool hallada = MateriaEnDia(s, u, cabeza, q, puestas, leida);
    if (!guardada)
      guardada = nMaterias < kMaterias ? &materias[nMaterias++] : &materias[siguienteMateria++ % kMaterias];
    *guardada = {s, dia, hallada, leida};
    return hallada;
  }
  bool SinEleccion(int cabeza) {
    if (cabezaEntrada != cabeza) {
      cabezaEntrada = cabeza;
      entradaSinEleccion = true;
      ParaMiembros(cabeza, [&](int, const TSesion& m) { entradaSinEleccion = entradaSinEleccion && MiembroSinEleccion(m); });
    }
    return entradaSinEleccion;
  }
} duenosCandidatos;

const TDuenosCandidatos::TCadena* TDuenosCandidatos::De(int b) {
  for (int k = 0; k < usadas; ++k)
    if (cadenas[k].cabeza == b) return &cadenas[k];
  const int id = CadenaIndexada(b);
  if (static_cast<std::size_t>(b) < duenosPorCabeza.size() && duenosPorCabeza[b] >= 0) {
    // Its record is read after the free-slot test is built: asked for now, its lines come
    // in meanwhile.
    const char* d = reinterpret_cast<const char*>(&duenosGuardados[duenosPorCabeza[b]]);
    for (std::size_t linea = 0; linea < sizeof(TDuenosGuardados); linea += 64) __builtin_prefetch(d + linea);
  }
  const TCandidatosCadena* candidatos = id >= 0 ? CandidatosSinOrden(b) : nullptr;
  if (!candidatos) return nullptr;
  TCadena& c = cadenas[siguiente];
  siguiente = (siguiente + 1) % kCadenas;
  usadas = std::min(usadas + 1, kCadenas);
  c.cabeza = b;
  c.n = 0;
  c.ocupada.emplace(b);
  if (!c.ocupada->Valida()) return &c;
  if (static_cast<int>(duenosPorCabeza.size()) <= b)
    duenosPorCabeza.resize(static_cast<std::size_t>(std::max(b, UltimaSesion)) + 1, -1);
  std::int32_t& numero = duenosPorCabeza[b];
  if (numero < 0) numero = duenosGuardados.Hechos();
  TDuenosGuardados& d = duenosGuardados.Dar(numero);
  ActualizarDuenos(d, b, *candidatos, *c.ocupada);
  c.id = id;
  c.duenos = &d;
  c.n = static_cast<int>(d.lista.size());
  return &c;
}

// A step at depth 1 that would remove the blockers of cabeza at t, place it and search their
// chains again at depth 0 fails there, leaving everything as it was, when the first blocker
// finds every one of its candidates taken with the blockers' cells free and cabeza's not yet
// written (which only takes cells away). Known from the cells as they stand, that settles
// the step without making it. false: the step must be made. Out of line: the search loop
// stays small.
[[gnu::noinline]] bool PasoSinSitio(int cabeza, int t, const int* bloqueantes) {
  if (!IndiceCadenasActivo() || CadenaIndexada(cabeza) < 0) return false;
  TQuitadas q;
  int primera = -1;
  for (int b = 0; b < kMaxBloqueantes && q.n < kEntradasNodo; ++b) {
    const int x = bloqueantes[b];
    if (x < 0) break;  // the list ends at its first empty entry
    const int id = CadenaIndexada(x);
    if (id < 0) return false;
    if (primera < 0) primera = x;
    q.ids[q.n++] = id;
    // The blocker's kept put-back answer and its slot, read last: asked for now, they come
    // in while the slots are looked at.
    if (id < exactasGuardadas.Hechos()) __builtin_prefetch(&exactasGuardadas[id]);
    __builtin_prefetch(&Sesiones[x].Casilla);
  }
  if (primera < 0) return false;
  q.Sellar();
  const TDuenosCandidatos::TCadena* candidatos = duenosCandidatos.De(primera);
  if (!candidatos) return false;
  const TOcupadaSinEleccion& ocupada = *candidatos->ocupada;
  if (!ocupada.Valida() || !duenosCandidatos.SinEleccion(cabeza)) return false;
  // The slots a chain that stays holds need no further look.
  int abiertas[kCasillas];
  const int n = candidatos->n > 0 ? CandidatasAbiertas(*candidatos->duenos, candidatos->id,
                                                       q.Cambios(), abiertas)
                                  : 0;
  // The slots left open first: most steps that must be made show it there.
  if (n > 0) {
    const TCeldasPuestas puestas(cabeza, t, q);
    if (!puestas.valida()) return false;
    TOcupadaSinEleccion::TCambiosPrevistos cambios = q.Cambios();
    cambios.tomadas = puestas.tramos();
    cambios.nTomadas = puestas.tramosEscritos();
    cambios.tomadaDesde = puestas.primera();
    cambios.tomadaHasta = puestas.ultima();
    signed char materia[7] = {-1, -1, -1, -1, -1, -1, -1};  // by day: unknown, no, yes
    const int porDia = CasillasDia();
    // A slot of the last day found with the subject needs no look, free or taken (the open
    // slots come day by day).
    int desdeMateria = 0, hastaMateria = 0;
    for (int k = 0; k < n; ++k) {
      const int u = abiertas[k];
      if (u >= desdeMateria && u < hastaMateria) continue;
      if (ocupada(u, cambios)) continue;
      const int dia = u / porDia;
      if (dia >= 7) return false;
      if (materia[dia] < 0) materia[dia] = duenosCandidatos.MateriaGuardada(primera, u, cabeza, q, puestas);
      if (!materia[dia]) return false;
      desdeMateria = dia * porDia, hastaMateria = desdeMateria + porDia;
    }
  }
  if (!CabezaEntraria(cabeza, t, q)) return false;
  // q holds the blockers' chain ids in the list's order.
  for (int b = 0, k = 0; b < kMaxBloqueantes && k < q.n; ++b)
    if (bloqueantes[b] >= 0 && !duenosCandidatos.Exacta(bloqueantes[b], q.ids[k++])) return false;
  return true;
}

// What a step may change: every occupancy cell and the placement, choices and marks of
// every session.
std::vector<std::int32_t> FotoPaso() {
  std::vector<std::int32_t> foto;
  for (int g = 0; g < NumGrupos && g < CapGrupos; ++g) foto.insert(foto.end(), CeldasGrupos[g], CeldasGrupos[g] + kCasillas);
  for (int p = 0; p < NumProfesores && p < CapProfesores; ++p)
    foto.insert(foto.end(), CeldasProfesores[p], CeldasProfesores[p] + kCasillas);
  for (int a = 0; a < NumAulas && a < CapAulas; ++a) foto.insert(foto.end(), CeldasAulas[a], CeldasAulas[a] + kCeldasAula);
  for (int j = 0; j <= UltimaSesion && j < CapSesiones; ++j) {
    const TSesion& m = Sesiones[j];
    foto.insert(foto.end(), {m.Casilla, m.AulaElegida, m.ProfesorElegido, m.AulaElegidaCopia,
                             m.ProfesorElegidoCopia, static_cast<std::int32_t>(m.Marcas)});
  }
  return foto;
}

}  // namespace

TCuentasBusqueda CuentasBusqueda;

int BuscarRecursiva(TNodoBusqueda* nodo, int profundidad, signed char ponder, signed char alter,
                    signed char contig, signed char prefer) {
  if (ParadaGeneracion == 1) SesionGeneracion = kSesionFallida;
  const int semana = std::min(CasillasSemana(), kCasillas);
  int lista[kCasillas];
  MemoriaBusqueda += 2 * semana;
  const bool raizAvanzada = GeneracionAvanzada && profundidad == RondaRaiz;
  int bloqueantes[kMaxBloqueantes];

  // The node's chains in turn (they end at its first empty entry): the first that finds no
  // slot ends the search of the node.
  bool ok = true;
  for (int i = 0; i < kEntradasNodo && ok; ++i) {
    TEntradaNodo& e = nodo->Entradas[i];
    if (e.Cadena < 0) break;
    ok = false;
    const int cabeza = e.Cadena;
    const int listadas = std::min(ListaCandidatos(cabeza, lista), semana);
    const int quitada = e.CasillaQuitada;  // the slot it comes from is never tried
    const TOcupadaSinEleccion ocupada(profundidad == 0 ? cabeza : -1);
    if (profundidad == 1) duenosCandidatos.Vaciar();

    for (int k = 0; k < listadas; ++k) {
      if (ParadaGeneracion != 0) break;
      const int t = lista[k];
      if (t < 0 || t == quitada) continue;
      // At depth 0 only a free slot will do: a taken cell settles it without the full test,
      // which would give the same answer (the queue still gets its turn).
      if (profundidad == 0 && ocupada(t)) {
        ++CuentasBusqueda.Descartes;
        MostrarMemoria();
        continue;
      }
      ++CuentasBusqueda.Pruebas;
      int r = ProbarCadena(cabeza, t, ponder, alter, contig, prefer, bloqueantes);
      // At depth 0 a slot with blockers is passed over whatever the tree holds.
      if (r >= 1 && r <= kBloqueantesPosibles && profundidad > 0 && BloqueanteEnArbol(bloqueantes))
        r = kImposible;
      if (r >= kBloqueantesPosibles) continue;
      if (r > 0 && profundidad == 0) continue;
      if (GeneracionAvanzada && NumCombinaciones >= kMaxCombinaciones) continue;

      if (r == 0) {
        if (profundidad == 1) duenosCandidatos.Vaciar();
        ++CuentasBusqueda.Colocaciones;
        ColocarCadena(cabeza, t);
        if (Sesiones[cabeza].Casilla < 0) continue;  // the head collided after all
        e.CasillaNueva = t;
        if (!raizAvanzada) {
          RefrescarCuadritos();
          MarcarMovida(cabeza);
          ok = true;
          break;
        }
        RegistrarCombinacion(nodo);
        QuitarCadena(cabeza);
        e.CasillaNueva = -1;
        continue;
      }

      const bool sinSitio = profundidad == 1 && PasoSinSitio(cabeza, t, bloqueantes);
      std::vector<std::int32_t> foto;
      if (sinSitio && ComprobacionPasos.activa) {
        ++ComprobacionPasos.previstos;
        foto = FotoPaso();
      } else if (sinSitio) {
        // What the step would leave behind: its draws, its marks (the chain's cleared: marked
        // and unmarked again, it needs no place among the round's marked sessions), the look
        // at the clock.
        int primera = -1;
        for (int b = 0; b < kMaxBloqueantes && primera < 0; ++b) primera = bloqueantes[b];
        DesmarcarMovida(cabeza);
        SorteosCandidatos(primera);
        MostrarMemoria();
        SolucionModificada = 1;
        ++CuentasBusqueda.Atajos;
        continue;
      }

      if (profundidad == 1) duenosCandidatos.Vaciar();
      TNodoBusqueda* hijo = NuevoNodo();
      if (!hijo) {
        AvisoMemoriaGeneracion("EN RECURRE 2");
        ParadaGeneracion = 2;
        SesionGeneracion = kSesionFallida;
        continue;
      }
      // The blockers fill the list from its first entry: it ends at its first empty one.
      for (int b = 0, n = 0; b < kMaxBloqueantes && n < kEntradasNodo; ++b) {
        const int x = bloqueantes[b];
        if (x < 0) break;
        TEntradaNodo& h = hijo->Entradas[n++];
        h = {x, CasillaBase(x), -1, nullptr, nodo};
        ContarEnArbol(h);
        QuitarCadena(x);
        ParaMiembros(x, [](int, TSesion& m) {
          m.AulaElegidaCopia = m.AulaElegida;
          m.ProfesorElegidoCopia = m.ProfesorElegido;
        });
      }
      RefrescarCuadritos();
      e.Hijo = hijo;
      ++CuentasBusqueda.Pasos;
      ++CuentasBusqueda.Colocaciones;
      ColocarCadena(cabeza, t);
      RefrescarCuadritos();
      MarcarMovida(cabeza);
      e.CasillaNueva = t;
      const bool puesta = Sesiones[cabeza].Casilla >= 0;
      int res = puesta ? BuscarRecursiva(hijo, profundidad - 1, ponder, alter, contig, prefer) : 0;
      const bool comprobar = !foto.empty();
      if (comprobar && (res != 0 || !puesta)) ++ComprobacionPasos.distintos;
      if (raizAvanzada && res == 1) {
        RegistrarCombinacion(nodo);
        res = 0;
      }
      if (res == 1) {
        ok = true;
        break;
      }
      QuitarCadena(cabeza);
      DesmarcarMovida(cabeza);
      RefrescarCuadritos();
      // DeshacerArbol and LiberarArbol, the put-backs and the freeing in one walk.
      QuitarColocadas(hijo);
      ReponerYLiberar(hijo);
      RefrescarCuadritos();
      e.Hijo = nullptr;
      e.CasillaNueva = -1;
      if (comprobar && res == 0 && FotoPaso() != foto) ++ComprobacionPasos.distintos;
    }
  }
  MemoriaBusqueda -= 2 * semana;
  return ok ? 1 : 0;
}

int BuscarBasica(int s, int casillaAnterior) {
  for (signed char p = NivelPonderIni; p >= NivelPonderFin; --p)
    for (signed char a = NivelAlterIni; a >= NivelAlterFin; --a)
      for (signed char c = NivelContigIni; c >= NivelContigFin; --c)
        for (signed char f = NivelPreferIni; f >= NivelPreferFin; --f)
          for (NivelMinimoSesiones = static_cast<signed char>(MinimoSesionesProf);
               NivelMinimoSesiones >= 0; --NivelMinimoSesiones)
            for (int r = 0; r < Potencia; ++r) {
              FijarEtiqueta("labPot", std::to_string(r + 1));
              FijarEtiqueta("labPond", SiNo(p));
              FijarEtiqueta("labAlter", SiNo(a));
              FijarEtiqueta("labContig", SiNo(c));
              FijarEtiqueta("labPrefer", SiNo(f));
              FijarEtiqueta("labProhib", SiNo(UsarProhibiciones));
              PrepararRonda();
              TNodoBusqueda* raiz = NuevaRaiz(s, casillaAnterior);
              if (!raiz) {
                AvisoMemoriaGeneracion("EN COLOCA 2");
                ParadaGeneracion = 1;
                SesionGeneracion = kSesionFallida;
                return 0;
              }
              RondaRaiz = r;
              CuentasBusqueda.Ronda = std::max(CuentasBusqueda.Ronda, r + 1);
              const int hecho = BuscarRecursiva(raiz, r, p, a, c, f);
              LiberarArbol(raiz);
              RaizBusqueda = nullptr;
              if (hecho) return 1;
            }
  // A stop or a failed allocation during the search: the driver sees ParadaGeneracion.
  return SesionGeneracion <= kSesionFallida ? 1 : 0;
}

int BuscarCadena(int s, int casillaAnterior) {
  return GeneracionAvanzada ? BuscarAvanzada(s, casillaAnterior) : BuscarBasica(s, casillaAnterior);
}

// ---------------------------------------------------------------------------------------
// Teacher choices and other distributions

int AsignarProfesorVarios(int s, int eleccion) {
  if (!SesionValida(s)) return 0;
  if (eleccion != 0) return 0;  // the first-fit choice is the only one
  const TSesion& sesion = Sesiones[s];
  const TAsignatura* linea = ObtenerAsignatura(sesion.Asignatura);
  const bool conectada = linea && linea->NCON != kNinguno;
  auto afectada = [&](const TSesion& j) {
    if (!EsMiembroReal(j)) return false;
    return conectada ? j.Conexion == linea->NCON : j.Asignatura == sesion.Asignatura;
  };

  for (int j = 0; j <= UltimaSesion && j < CapSesiones; ++j) {
    TSesion& m = Sesiones[j];
    if (!afectada(m) || m.Casilla >= 0) continue;
    if (m.ConexionFlex != kNinguno && !CadenasEquivalentes(j, s)) continue;
    if (m.Aula == kVarios) m.AulaElegida = kNinguno;
    if (m.Profesor == kVarios) m.ProfesorElegido = kNinguno;
  }

  for (int j = 0; j <= UltimaSesion && j < CapSesiones; ++j) {
    TSesion& m = Sesiones[j];
    if (!afectada(m) || m.Profesor < kVarios || Determinado(m.ProfesorElegido)) continue;
    if (m.FilaAsigProf < 0 || m.FilaAsigProf >= NumAsigProf || m.FilaAsigProf >= CapAsigProf) continue;
    TAsigProf& fila = AsigProfs[m.FilaAsigProf];
    if (fila.Indice == kNinguno) continue;
    for (int k = 0; k < 10; ++k) {
      const int profesor = fila.Profesores[k];
      if (!Determinado(profesor) || profesor >= CapProfesores || fila.Usos[k] >= fila.NGR[k]) continue;
      // Taken when another member, met before one with the same room, already has it.
      bool tomado = false;
      RecorrerCadena(j, [&](int o) {
        if (o == j) return true;
        const TSesion& x = Sesiones[o];
        if (!EsMiembroReal(x)) return true;
        if (Determinado(m.Aula) && x.Aula == m.Aula) return false;
        tomado = x.Profesor == profesor || x.ProfesorReasignado == profesor ||
                 x.ProfesorElegido == profesor;
        return !tomado;
      });
      if (tomado) continue;
      for (int o = 0; o <= UltimaSesion && o < CapSesiones; ++o)
        if (o == j || (EsMiembroReal(Sesiones[o]) && Sesiones[o].Asignatura == m.Asignatura))
          Sesiones[o].ProfesorElegido = profesor;
      ++fila.Usos[k];
      break;
    }
  }
  return 1;
}

int ProbarOtraDistribucion(int s) {
  if (!SesionValida(s)) return 0;
  const int c = Sesiones[s].ConexionFlex;
  if (!ConexionValida(c) || Conexiones[c].Tipo == 2 || !RefConexiones[c].Matriz) return 0;
  const int filas = Conexiones[c].Filas, columnas = Conexiones[c].Columnas;
  if (filas < 1 || columnas < 1) return 0;

  // The present distribution: every session of the connection into its cell.
  int primera = -1, cuenta = 0;
  for (int j = 0; j <= UltimaSesion && j < CapSesiones; ++j) {
    const TSesion& m = Sesiones[j];
    if (m.ConexionFlex != c) continue;
    if (m.IdSesion != kNinguno) return 0;
    TCeldaConex* celda = ObtenerCeldaConex(c, m.FilaMatriz, m.ColumnaMatriz);
    if (!celda || m.FilaMatriz >= filas) continue;
    celda->Asignatura = m.Asignatura;
    celda->Duracion = m.Duracion;
    celda->PosicionUnidad = m.PosicionUnidad;
    celda->Unidades = m.Unidades;
    celda->Desplazamiento = m.Desplazamiento;
    celda->IdSesion = m.IdSesion;
    celda->CasillaColocada = m.Casilla;
    celda->IndiceSesion = j;
    if (primera < 0) primera = j;
    ++cuenta;
  }
  if (primera < 0) return 0;

  // The chain ending at s before the change.
  struct Huella {
    int asignatura, posicion;
  };
  auto huella = [&]() {
    std::vector<Huella> h;
    for (int j = s; j > s - filas && j >= 0; --j) h.push_back({Sesiones[j].Asignatura, Sesiones[j].PosicionUnidad});
    return h;
  };
  const std::vector<Huella> antes = huella();
  const int total = std::min(cuenta + 1, CapSesiones + 5 - primera);
  std::vector<TSesion> copia(Sesiones + primera, Sesiones + primera + total);

  for (int intento = 0; intento < 6 && DistribuirConexion(c); ++intento) {
    int ultima = -1;
    for (int col = 0; col < columnas; ++col)
      for (int f = 0; f < filas; ++f) {
        const TCeldaConex* celda = ObtenerCeldaConex(c, f, col);
        if (celda && celda->Asignatura < CapAsignaturas) ultima = std::max(ultima, col);
      }
    int indice = primera;
    bool valida = true;
    for (int col = 0; col <= ultima && valida; ++col)
      for (int f = 0; f < filas && valida; ++f, ++indice) {
        const TCeldaConex* celda = ObtenerCeldaConex(c, f, col);
        const int origen = celda ? celda->IndiceSesion - primera : -1;
        if (indice - primera >= total || origen < 0 || origen >= total) {
          valida = false;
          break;
        }
        Sesiones[indice] = copia[origen];
        Sesiones[indice].FilaMatriz = static_cast<std::uint8_t>(f);
        Sesiones[indice].ColumnaMatriz = static_cast<std::uint8_t>(col);
        Sesiones[indice].Enlace = f == 0 ? indice + filas - 1 : indice - 1;
      }
    if (!valida) {
      std::copy(copia.begin(), copia.end(), Sesiones + primera);
      ActualizarIndiceCadenas();
      continue;
    }
    // The columns are chains of their own now.
    ActualizarIndiceCadenas();
    const std::vector<Huella> despues = huella();
    const bool igual = std::equal(antes.begin(), antes.end(), despues.begin(), despues.end(),
                                  [](const Huella& x, const Huella& y) {
                                    return x.asignatura == y.asignatura && x.posicion == y.posicion;
                                  });
    if (!igual) return 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------
// One chain of a walk

int GenerarCadena(int s, int casillaAnterior) {
  RelojSesion(true);
  if (InformesEnCurso().LeerCondiciones) InformesEnCurso().LeerCondiciones();
  ParaMiembros(s, [](int, TSesion& m) {
    m.AulaElegida = kNinguno;
    if (ModoPoner == 1) m.ProfesorElegido = kNinguno;
  });
  auto terminar = [](int r) {
    RelojSesion(false);
    return r;
  };

  if (ModoPoner != 1) {
    const int r = BuscarCadena(s, casillaAnterior);
    if (r == 0) ParadaGeneracion = 1;
    return terminar(r);
  }

  std::memset(EstadoDistribucion, 0, sizeof EstadoDistribucion);
  for (;;) {
    EstadoBotones(true);
    bool varios = false;
    ParaMiembros(s, [&](int, TSesion& m) { varios = varios || ProfesorSinElegir(m); });

    if (!varios) {
      const int r = BuscarCadena(s, casillaAnterior);
      if (r == 0) {
        if (ProbarOtraDistribucion(s)) continue;
        ParadaGeneracion = 1;
      }
      return terminar(r);
    }

    // A placed chain equivalent to this one passes on its teacher choice.
    int equivalente = -1;
    for (int j = 0; j <= UltimaSesion && j < CapSesiones && equivalente < 0; ++j)
      if (Sesiones[j].Casilla >= 0 && EsMiembroReal(Sesiones[j]) && CadenasEquivalentes(j, s))
        equivalente = j;
    if (equivalente >= 0) {
      ParaMiembros(equivalente, [](int, TSesion& m) {
        if (m.Profesor != kVarios || !Determinado(m.ProfesorElegido)) return;
        for (int o = 0; o <= UltimaSesion && o < CapSesiones; ++o)
          if (Sesiones[o].Casilla < 0 && Sesiones[o].Asignatura == m.Asignatura)
            Sesiones[o].ProfesorElegido = m.ProfesorElegido;
      });
      const int r = BuscarCadena(s, casillaAnterior);
      if (r != 0) return terminar(r);
      if (ProbarOtraDistribucion(s)) continue;
      ParadaGeneracion = 1;
      return terminar(0);
    }

    // The teacher trial: each choice places chain after chain of the line; the choice
    // that placed most is tried again in the final pass.
    const int inicio = s;
    const int linea = Sesiones[s].Asignatura;
    int mejorCuenta = 0, mejorEleccion = 0, k = 0;
    bool final = false, otraDistribucion = false;
    while (!otraDistribucion) {
      std::vector<std::pair<int, int>> puestas;
      int cuenta = 0;
      bool fallo = false;
      if (AsignarProfesorVarios(s, k)) {
        for (;;) {
          MostrarProgresoGen(s);
          const int r = BuscarCadena(s, casillaAnterior);
          if (r == 0) {
            fallo = true;
            break;
          }
          // A search that stopped reports 1 without placing: the walk sees the stop, and the
          // chain is neither counted nor the resumption index overwritten.
          if (SesionGeneracion <= kSesionFallida && Sesiones[CabezaCadena(s)].Casilla < 0) return terminar(1);
          if (puestas.size() < 20) puestas.push_back({s, Sesiones[s].Casilla});
          ++cuenta;
          s = CadenaSiguiente(s);
          bool sigue = s > 0;
          if (sigue) {
            bool deLinea = false;
            ParaMiembros(s, [&](int, TSesion& m) { deLinea = deLinea || m.Asignatura == linea; });
            const bool flexible = Sesiones[s].ConexionFlex != kNinguno;
            sigue = flexible ? CadenasEquivalentes(s, inicio) : deLinea;
          }
          if (!sigue) {
            SesionGeneracion = IndiceReanudacion(s);
            return terminar(1);
          }
        }
        if (fallo && final) {
          otraDistribucion = true;
          break;
        }
        if (cuenta > mejorCuenta) {
          mejorCuenta = cuenta;
          mejorEleccion = k;
        }
        ParaMiembros(s, [](int, TSesion& m) {
          if (m.Profesor != kVarios || m.FilaAsigProf < 0 || m.FilaAsigProf >= CapAsigProf) return;
          TAsigProf& fila = AsigProfs[m.FilaAsigProf];
          for (int q = 0; q < 10; ++q)
            if (fila.Profesores[q] == m.ProfesorElegido && fila.Usos[q] > 0) {
              --fila.Usos[q];
              break;
            }
        });
        for (const auto& [cadena, casilla] : puestas) QuitarCadena(cadena);
        RefrescarCuadritos();
        s = inicio;
        ++k;
      } else {
        if (k == 0 && !final) return terminar(0);
        final = true;
        k = mejorEleccion;
      }
    }
    // The chain that failed is searched again under the new distribution: the chains the
    // final pass placed stay where they are.
    if (ProbarOtraDistribucion(s)) continue;
    ParadaGeneracion = 1;
    SesionGeneracion = s;
    return terminar(0);
  }
}
