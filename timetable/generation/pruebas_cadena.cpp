#include "timetable/generation/pruebas_cadena.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dbase/dbase.h"
#include "timetable/generation/ajustes.h"
#include "timetable/generation/busqueda.h"
#include "timetable/generation/informes.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/codigos.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/medidas.h"
#include "timetable/model/preparacion/trabajo.h"

namespace {

constexpr int kSinUso = 30000;  // free seats and load of a room not considered

int PreferenciasMiembro(int j, int t, signed char nivel, int g, int p, int a);
// ComprobarOcupacion, giving through entidades the member's group, teacher and room for
// placement as the test read them (the room kSegunEleccion where it is the chosen one, which
// the test may choose), so that the chain test need not look them up again.
constexpr std::int32_t kSegunEleccion = -2;
// cuenta: the entries the list holds before the test.
int OcupacionMiembro(int miembro, int t, int* bloqueantes, int cuenta, signed char prefer, int (&entidades)[3]);

// The work records of the rooms and teachers (UsoAulas, AlumnosProfesor); null outside
// the arrays Numerar allocated.
TTrabajoAula* UsoAula(int a) {
  return (TrabajoAulasGen && a >= 0 && a < NumAulas + 5) ? &TrabajoAulasGen[a] : nullptr;
}
std::int32_t* AlumnosDe(int p) {
  return (TrabajoProfesGen && p >= 0 && p < NumProfesores) ? &TrabajoProfesGen[p] : nullptr;
}

bool Determinado(int i) { return i >= 0 && i < kVarios; }

// DuracionMiembro, written where the tests ask for it at every slot.
inline int Duracion(const TSesion& m) {
  const int unidad = DuracionUnidad();
  return m.Duracion > unidad ? m.Duracion : (m.Unidades - m.PosicionUnidad) * unidad;
}

// A work array every chain test clears (the rooms' teacher marks, the teachers' students).
// During a run (its index covering the sessions) only the entries written since the last
// clearing are cleared again: the others still hold the cleared value while the array, its
// length and the run's chain index stay the same. Outside a run, or after too many writes, every entry is cleared.
class TBorrado {
 public:
  template <typename F>
  void Borrar(const void* arreglo, int cuenta, F&& borrar) {
    const bool parcial = SesionesCompactas() && arreglo == arreglo_ && cuenta == cuenta_ &&
                         version_ == VersionIndiceCadenas() && !desbordado_;
    if (parcial) {
      for (int k = 0; k < n_; ++k)
        if (escritos_[k] < cuenta) borrar(escritos_[k]);
    } else {
      for (int i = 0; i < cuenta; ++i) borrar(i);
    }
    arreglo_ = arreglo;
    cuenta_ = cuenta;
    version_ = VersionIndiceCadenas();
    desbordado_ = false;
    n_ = 0;
  }
  void Escrito(int i) {
    if (n_ < kEscritos) escritos_[n_++] = i;
    else desbordado_ = true;
  }

 private:
  static constexpr int kEscritos = 64;
  int escritos_[kEscritos];
  int n_ = 0;
  const void* arreglo_ = nullptr;
  int cuenta_ = -1;
  unsigned version_ = 0;
  bool desbordado_ = true;
};
TBorrado borradoMarcas, borradoAlumnos;

// The teacher mark of a room in UsoAulas.
void MarcarAula(int a, int profesor) {
  if (!TrabajoAulasGen || a < 0 || a >= NumAulas + 5) return;
  TrabajoAulasGen[a].Valores[0] = profesor < 0 ? kNinguno : profesor;
  borradoMarcas.Escrito(a);
}

// The real members of a chain in the order a test walks them from the head it is given, and
// what the tests read of them that a run does not change: kept by head while the run's chain
// index stays the same (the links, the members' lines and their own entities stay under it).
struct TCadenaProbada {
  static constexpr int kMiembros = 16;
  int s = -1;
  unsigned version = 0;
  bool eleccion = false;  // a member with a several teacher or room
  int n = 0;
  int miembros[kMiembros];
  bool alternancia[kMiembros];  // the member's line asks for alternation
};
TCadenaProbada cadenasProbadas[256];

// The record of the chain from head s during a run; null outside the index or for a chain of
// more real members than a record holds (the test walks the links).
const TCadenaProbada* CadenaProbada(int s) {
  if (CadenaIndexada(s) < 0) return nullptr;
  TCadenaProbada& c = cadenasProbadas[static_cast<unsigned>(s) % std::size(cadenasProbadas)];
  if (c.s == s && c.version == VersionIndiceCadenas()) return &c;
  c.s = -1;
  c.eleccion = false;
  c.n = 0;
  bool caben = true;
  RecorrerCadena(s, [&](int j) {
    const TSesion& m = Sesiones[j];
    if (!EsMiembroReal(m)) return true;
    if (c.n == TCadenaProbada::kMiembros) return caben = false;
    c.eleccion = c.eleccion || m.Aula == kVarios || m.Profesor == kVarios;
    c.alternancia[c.n] = PideAlternancia(m);
    c.miembros[c.n++] = j;
    return true;
  });
  if (!caben) return nullptr;
  c.s = s;
  c.version = VersionIndiceCadenas();
  return &c;
}

// The work arrays as the last placing test left them when it marked a chain without a choice
// (its rooms and teachers fixed): testing that chain again would clear and write the same
// entries. Forgotten when anything else writes them.
struct TMarcasCadena {
  const TCadenaProbada* cadena = nullptr;
  int s = -1;
  unsigned version = 0;
  const void* aulas = nullptr;
  const void* profesores = nullptr;
  int numAulas = -1, numProfesores = -1;
  bool Iguales(const TCadenaProbada* c) const {
    return c && c == cadena && c->s == s && c->version == version && aulas == TrabajoAulasGen &&
           profesores == TrabajoProfesGen && numAulas == NumAulas && numProfesores == NumProfesores;
  }
  void Anotar(const TCadenaProbada* c) {
    if (!c || c->eleccion) return Olvidar();
    *this = {c, c->s, c->version, TrabajoAulasGen, TrabajoProfesGen, NumAulas, NumProfesores};
  }
  void Olvidar() { cadena = nullptr; }
};
TMarcasCadena marcasCadena;

// Assigned, else chosen teacher (-1 none).
int ProfesorAsignadoOElegido(const TSesion& m) {
  if (Determinado(m.Profesor)) return m.Profesor;
  if (m.Profesor == kVarios && Determinado(m.ProfesorElegido)) return m.ProfesorElegido;
  return -1;
}


// What the occupancy test reads of the session in a cell: from the index's compact records
// while they cover the sessions (compactas not null, x a valid session), else from the
// session and the chain routines.
struct TLeidas {
  const TSesionCompacta* compactas = SesionesCompactas();
  bool Bloqueada(int x) const {
    return ((compactas ? compactas[x].Marcas : Sesiones[x].Marcas) & (kMarcaFija | kMarcaMovida)) != 0;
  }
  const TSesionCompacta* Indexada(int x) const {
    return compactas && compactas[x].Cadena >= 0 ? &compactas[x] : nullptr;
  }
  int Posicion(int x) const {
    const TSesionCompacta* c = Indexada(x);
    return c ? c->Posicion : Sesiones[x].PosicionUnidad;
  }
  char Tipo(int x) const {
    const TSesionCompacta* c = Indexada(x);
    return c ? c->Tipo : Sesiones[x].Tipo;
  }
  int Duracion(int x) const {
    const TSesionCompacta* c = Indexada(x);
    return c ? c->Duracion : Sesiones[x].Duracion;
  }
  // Whether the chain of x, another chain of the index than cadena (of folded fingerprint
  // huella; -1 a session outside the index), surely has a subject line and length that one
  // lacks, so that they are not equivalent; false says nothing. The folded fingerprints in
  // the records mostly answer, without reading the chains' own.
  bool LineaAjena(int x, int cadena, std::uint8_t huella) const {
    const TSesionCompacta* c = Indexada(x);
    return c && cadena >= 0 && c->Cadena != cadena &&
           ((c->Huella & ~huella) != 0 ||
            (detalle_indice::Huellas[c->Cadena] & ~detalle_indice::Huellas[cadena]) != 0);
  }
  int Miembros(int x) const {
    const TSesionCompacta* c = Indexada(x);
    return c && c->Miembros < 32767 ? c->Miembros : MiembrosCadena(x);
  }
};

// The entries are filled from the first (AnadirBloqueante): the list ends at its first empty one.
int NumBloqueantes(const int* bloqueantes) {
  int n = 0;
  while (n < kMaxBloqueantes && bloqueantes[n] >= 0) ++n;
  return n;
}

// The bands of a day: their limits in slots (0, the breaks in order, the day's end) and the
// length of the longest. Kept until the breaks or the day's length change: the tests ask at
// every call, so the check is inline and the bands are built apart.
struct TBandasDia {
  std::vector<int> limites;
  std::vector<int> fin;  // of each slot of the day, the end of its band
  int mayor = 0;
  int clave[7] = {-1, -1, -1, -1, -1, -1, -1};  // the breaks and the day's slots built with
};
TBandasDia bandasDia;

[[gnu::noinline]] const TBandasDia& RehacerBandasDia() {
  TBandasDia& bandas = bandasDia;
  const int actual[7] = {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6, CasillasDia()};
  std::copy(std::begin(actual), std::end(actual), std::begin(bandas.clave));
  std::vector<int>& limites = bandas.limites;
  limites.assign(1, 0);
  for (int c : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6})
    if (c > 0 && 2 * c < CasillasDia()) limites.push_back(2 * c);
  std::sort(limites.begin(), limites.end());
  limites.erase(std::unique(limites.begin(), limites.end()), limites.end());
  limites.push_back(CasillasDia());
  bandas.mayor = 0;
  bandas.fin.clear();
  for (std::size_t k = 0; k + 1 < limites.size(); ++k) {
    bandas.mayor = std::max(bandas.mayor, limites[k + 1] - limites[k]);
    bandas.fin.insert(bandas.fin.end(), limites[k + 1] - limites[k], limites[k + 1]);
  }
  return bandas;
}
inline const TBandasDia& BandasDia() {
  const int* c = bandasDia.clave;
  if (c[0] == Corte1 && c[1] == Corte2 && c[2] == Corte3 && c[3] == Corte4 && c[4] == Corte5 &&
      c[5] == Corte6 && c[6] == CasillasDia())
    return bandasDia;
  return RehacerBandasDia();
}
const std::vector<int>& LimitesDia() { return BandasDia().limites; }

// The band [desde, hasta) of a day that holds position p.
void BandaDe(int p, int& desde, int& hasta) {
  const std::vector<int>& limites = LimitesDia();
  for (std::size_t k = 0; k + 1 < limites.size(); ++k)
    if (p >= limites[k] && p < limites[k + 1]) {
      desde = limites[k];
      hasta = limites[k + 1];
      return;
    }
  desde = 0;
  hasta = CasillasDia();
}

const char* CodigosLinea(const TSesion& m) {
  const TAsignatura* a = ObtenerAsignatura(m.Asignatura);
  return a ? a->CodigosPref : "";
}

int Peso(const TSesion& m) {
  return (m.NombreAsig >= 0 && m.NombreAsig < CapNombresAsig) ? NombresAsig[m.NombreAsig].POND : 0;
}

// A blocker at cell x: 33 when it cannot move, else it is listed. The number of entries
// listed afterwards, through nuevo whether it was new.
// AnadirBloqueante for a list of n entries; repetible tells whether adding s again would
// change nothing: its chain stands among the first ten entries (where duplicates are looked
// for), or the list is full.
bool AnadirBloqueanteRepetible(int* bloqueantes, int n, int s, bool& repetible) {
  for (int k = 0; k < std::min(n, kBloqueantesPosibles); ++k)
    if (MismaCadena(bloqueantes[k], s)) {
      repetible = true;
      return false;
    }
  repetible = n == kMaxBloqueantes || n < kBloqueantesPosibles;
  if (n == kMaxBloqueantes) return false;
  bloqueantes[n] = CabezaCadena(s);
  return true;
}

// The blocker list of one occupancy test. The cells of a span mostly hold the same few
// sessions: one added where adding it again changes nothing is not looked up again (the
// list only grows during the test, and no mark changes). The list's length is kept in
// the list itself, so that neither adding nor the answer walks the entries to their end.
class TListaBloqueantes {
 public:
  // cuenta: the entries lista holds.
  TListaBloqueantes(const TLeidas& leidas, int* lista, int cuenta) : leidas_(leidas), lista_(lista), cuenta_(cuenta) {}
  // A blocker at cell x: 33 when it cannot move, else it is listed; through nuevo whether
  // it was added.
  int Bloquear(int x, bool* nuevo = nullptr) {
    if (leidas_.Bloqueada(x)) return kOcupaFija;
    const bool anadido = Anadir(x);
    if (nuevo) *nuevo = anadido;
    return 0;
  }
  bool Anadir(int x) {
    for (int k = 0; k < n_; ++k)
      if (vistas_[k] == x) return false;
    bool repetible = false;
    const TSesionCompacta* c = leidas_.Indexada(x);
    const bool anadido =
        c ? AnadirIndexada(*c, x, repetible) : AnadirBloqueanteRepetible(lista_, cuenta_, x, repetible);
    if (repetible) vistas_[n_ < kVistas ? n_++ : (n_ - 1)] = x;
    cuenta_ += anadido;
    return anadido;
  }
  int* Lista() const { return lista_; }
  int Cuenta() const { return cuenta_; }

 private:
  // AnadirBloqueanteRepetible for x in the index (c its record): an entry in the index is
  // the same chain when it has the same id, and the head is the record's.
  bool AnadirIndexada(const TSesionCompacta& c, int x, bool& repetible) {
    const unsigned sesiones = static_cast<unsigned>(UltimaSesion + 1);  // the records' count
    const int n = cuenta_;
    for (int k = 0; k < std::min(n, kBloqueantesPosibles); ++k) {
      const int e = lista_[k];
      const TSesionCompacta* d = static_cast<unsigned>(e) < sesiones ? leidas_.Indexada(e) : nullptr;
      if (d ? d->Cadena == c.Cadena : MismaCadena(e, x) != 0) {
        repetible = true;
        return false;
      }
    }
    repetible = n == kMaxBloqueantes || n < kBloqueantesPosibles;
    if (n == kMaxBloqueantes) return false;
    lista_[n] = c.Cabeza;
    return true;
  }

  static constexpr int kVistas = 6;
  const TLeidas& leidas_;
  int* lista_;
  int cuenta_;
  int vistas_[kVistas];
  int n_ = 0;
};

// Gaps of one teacher over every band of the week; ocupada tells whether a cell is taken.
template <typename F>
int HuecosSemana(F&& ocupada) {
  const std::vector<int>& limites = LimitesDia();
  int huecos = 0;
  for (int d = 0; d < NumDias; ++d)
    for (std::size_t k = 0; k + 1 < limites.size(); ++k) {
      int primera = -1, ultima = -1, cuenta = 0;
      for (int h = limites[k]; h < limites[k + 1]; ++h)
        if (ocupada(d * CasillasDia() + h)) {
          if (primera < 0) primera = h;
          ultima = h;
          ++cuenta;
        }
      if (primera >= 0) huecos += ultima - primera + 1 - cuenta;
    }
  return huecos;
}

// Of each chain of the index, the subject names of its real members as bits (name mod 64):
// a chain without the member's bit has no member of its subject, and its records are not
// read. Made again for each index; null while none is active.
std::uint64_t BitNombre(int nombre) { return std::uint64_t{1} << (static_cast<unsigned>(nombre) & 63u); }
const std::uint64_t* NombresCadenas() {
  static std::vector<std::uint64_t> nombres;
  static unsigned version = 0;
  static const TMiembroIndice* registros = nullptr;
  const TSesionCompacta* compactas = SesionesCompactas();
  if (!compactas || !detalle_indice::Registros) return nullptr;
  if (version != VersionIndiceCadenas() || registros != detalle_indice::Registros || nombres.empty()) {
    int cadenas = 0;
    for (int s = 0; s <= UltimaSesion; ++s) cadenas = std::max(cadenas, compactas[s].Cadena + 1);
    nombres.assign(static_cast<std::size_t>(cadenas) + 1, 0);
    for (int c = 0; c < cadenas; ++c)
      for (int k = detalle_indice::RegistroDesde[c]; k < detalle_indice::RegistroDesde[c + 1]; ++k)
        if (detalle_indice::Registros[k].Real) nombres[c] |= BitNombre(detalle_indice::Registros[k].NombreAsig);
    version = VersionIndiceCadenas();
    registros = detalle_indice::Registros;
  }
  return nombres.data();
}

// The first session of the base day, in the member's reassigned group and then its assigned
// group, whose chain (not the member's) has a member of the same subject name and group
// (two of kind 'G' excepted); -1 none. indexada: whether every chain looked at was read
// from the chain index.
int MismaAsignaturaDiaLeida(int miembro, int dia, bool& indexada) {
  const TSesion& m = Sesiones[miembro];
  const int porDia = CasillasDia();
  const int propia = CadenaIndexada(miembro);
  const std::uint64_t* nombres = NombresCadenas();
  const std::uint64_t bit = BitNombre(m.NombreAsig);
  // SesionValida as one unsigned comparison, and the chain ids, read once for the day's cells.
  const unsigned sesiones = static_cast<unsigned>(std::clamp(UltimaSesion + 1, 0, CapSesiones));
  // With the names the index is active for every valid session: its chain is read directly.
  const std::int32_t* cadenas = nombres ? detalle_indice::Cadenas : nullptr;
  indexada = true;
  for (int grupo : {m.GrupoReasignado, m.Grupo}) {
    if (!Determinado(grupo) || grupo >= CapGrupos) continue;
    const std::int32_t* celdas = CeldasGrupos[grupo] + dia * porDia;
    int anterior = -1;  // the chain of the cell before, already looked at
    for (int h = 0; h < porDia; ++h) {
      const int x = celdas[h];
      if (x == anterior) continue;
      anterior = x;
      if (static_cast<unsigned>(x) >= sesiones) continue;
      if (cadenas) {
        const int cadena = cadenas[x];
        if (cadena >= 0 && (nombres[cadena] & bit) == 0) continue;
      }
      // A chain of the index is the member's when it has the member's id.
      int n = 0;
      const TMiembroIndice* otros = MiembrosIndexados(x, n);
      if (otros ? CadenaIndexada(x) == propia : MismaCadena(x, miembro) != 0) continue;
      bool igual = false;
      if (otros) {
        igual = std::any_of(otros, otros + n, [&](const TMiembroIndice& o) {
          return o.Real && o.NombreAsig == m.NombreAsig && o.GrupoQuitar == grupo && !(m.Tipo == 'G' && o.TipoG);
        });
      } else {
        indexada = false;
        RecorrerCadena(x, [&](int k) {
          const TSesion& o = Sesiones[k];
          igual = EsMiembroReal(o) && o.NombreAsig == m.NombreAsig && GrupoParaQuitar(o) == grupo &&
                  !(m.Tipo == 'G' && o.Tipo == 'G');
          return !igual;
        });
      }
      if (igual) return x;
    }
  }
  return -1;
}

// The same, kept per member and day during a run with the member's kept record (forgotten
// when it is made anew: whenever the index, the member's entities or the day's length
// change) beside the stamps of the two group rows on that day and a copy of their cells
// there: read again only when the cells changed (a new stamp over the same cells, as a step
// undone leaves them, keeps the answer), nor looked at while no cell was written since it
// was read or last confirmed (the tests of a chain at slot after slot of a day ask again).
// An answer that needed a chain outside the index is not kept.
constexpr int kSinLeer = -2;
struct TMateriaDia {  // trivial: its table is taken unwritten
  std::uint32_t sellos[2];
  std::uint32_t reloj;  // UltimoSello when the answer was read or last confirmed
  int resultado;
  bool Leida() const { return resultado != kSinLeer; }
};
constexpr TMateriaDia kMateriaSinLeer{{0, 0}, 0, kSinLeer};

// A member's places in the answers' table by day (a place + 1; 0 none), of one generation.
struct TMateriaMiembro {
  unsigned generacion = 0;
  std::uint32_t lugares[8] = {};
};

// The answers and their cells, each given its place when its member and day are first asked
// for: the table is taken once for a run's members and not written beforehand, so a run
// touches the pages of the answers it keeps only. A new day's length, or a full table,
// starts a new generation: every place given before is forgotten.
class TMaterias {
 public:
  TMateriaDia& De(TMateriaMiembro& miembro, int dia, int porDia) {
    if (porDia != porDia_) Empezar(porDia);
    if (miembro.generacion != generacion_) Olvidar(miembro);
    std::uint32_t& lugar = miembro.lugares[dia];
    if (lugar == 0) {
      if (dadas_ == capacidad_) {
        Empezar(porDia);
        Olvidar(miembro);
      }
      dias_[dadas_] = kMateriaSinLeer;
      lugar = static_cast<std::uint32_t>(++dadas_);
    }
    return dias_[lugar - 1];
  }
  // The copy of the two rows' cells beside an answer of De.
  std::int32_t* Celdas(const TMateriaDia& e) {
    return celdas_.get() + static_cast<std::size_t>(&e - dias_.get()) * 2 * static_cast<std::size_t>(porDia_);
  }
  // The member's answers read again.
  void Vaciar(const TMateriaMiembro& miembro) {
    if (miembro.generacion != generacion_) return;
    for (const std::uint32_t lugar : miembro.lugares)
      if (lugar != 0) dias_[lugar - 1] = kMateriaSinLeer;
  }

 private:
  void Olvidar(TMateriaMiembro& miembro) const {
    miembro.generacion = generacion_;
    std::fill(std::begin(miembro.lugares), std::end(miembro.lugares), 0u);
  }
  void Empezar(int porDia) {
    ++generacion_;
    porDia_ = porDia;
    dadas_ = 0;
    const std::size_t lugares = (static_cast<std::size_t>(std::max(UltimaSesion, 0)) + 1) * 8;
    if (lugares > capacidad_) {
      dias_.reset(new TMateriaDia[lugares]);
      capacidad_ = lugares;
      celdasCapacidad_ = 0;
    }
    const std::size_t celdas = capacidad_ * 2 * static_cast<std::size_t>(std::max(porDia, 0));
    if (celdas > celdasCapacidad_) {
      celdas_.reset(new std::int32_t[celdas]);
      celdasCapacidad_ = celdas;
    }
  }
  unsigned generacion_ = 0;
  int porDia_ = -1;
  std::size_t dadas_ = 0, capacidad_ = 0, celdasCapacidad_ = 0;
  std::unique_ptr<TMateriaDia[]> dias_;
  std::unique_ptr<std::int32_t[]> celdas_;
} materias;

// materia: the member's kept answers, null outside a run or for a member outside the index.
int MismaAsignaturaDia(TMateriaMiembro* materia, int miembro, int dia) {
  bool indexada = false;
  if (!materia || dia < 0 || dia >= 8) return MismaAsignaturaDiaLeida(miembro, dia, indexada);
  const int porDia = CasillasDia();
  TMateriaDia& e = materias.De(*materia, dia, porDia);
  const std::uint32_t ahora = UltimoSello();
  if (e.Leida() && e.reloj == ahora) return e.resultado;
  const TSesion& m = Sesiones[miembro];
  const int grupos[2] = {m.GrupoReasignado, m.Grupo};
  // The rows the answer is read from: those of each group the reading looks at.
  int filas[2];
  std::uint32_t sellos[2];
  for (int k = 0; k < 2; ++k) {
    filas[k] = Determinado(grupos[k]) ? FilaGrupo(grupos[k]) : -1;
    sellos[k] = filas[k] >= 0 ? SelloFila(filas[k], dia) : 0u;
  }
  if (e.Leida() && e.sellos[0] == sellos[0] && e.sellos[1] == sellos[1]) {
    e.reloj = ahora;
    return e.resultado;
  }
  const std::int32_t* celdas[2] = {};
  for (int k = 0; k < 2; ++k)
    if (filas[k] >= 0) celdas[k] = CeldasGrupos[grupos[k]] + dia * porDia;
  std::int32_t* copia = materias.Celdas(e);
  const std::size_t bytes = static_cast<std::size_t>(porDia) * sizeof(std::int32_t);
  if (e.Leida()) {
    bool iguales = true;
    for (int k = 0; k < 2 && iguales; ++k)
      iguales = !celdas[k] || std::memcmp(celdas[k], copia + k * porDia, bytes) == 0;
    if (iguales) {
      std::copy(std::begin(sellos), std::end(sellos), e.sellos);
      e.reloj = ahora;
      return e.resultado;
    }
  }
  const int x = MismaAsignaturaDiaLeida(miembro, dia, indexada);
  e.resultado = kSinLeer;
  if (indexada) {
    std::copy(std::begin(sellos), std::end(sellos), e.sellos);
    for (int k = 0; k < 2; ++k)
      if (celdas[k]) std::memcpy(copia + k * porDia, celdas[k], bytes);
    e.resultado = x;
    e.reloj = ahora;
  }
  return x;
}

// The teacher's taken cells on the day; when more than limite, only those of sessions not
// of kind 'G' (the daily maximum's count).
int OcupadasDia(const TLeidas& leidas, int p, int dia, int limite) {
  const int porDia = CasillasDia();
  const std::int32_t* dias = CeldasProfesores[p] + dia * porDia;
  // SesionValida as one unsigned comparison, so that the count is made several cells at a time.
  const unsigned sesiones = static_cast<unsigned>(std::clamp(UltimaSesion + 1, 0, CapSesiones));
  int tomadas = 0;
  for (int h = 0; h < porDia; ++h) tomadas += static_cast<unsigned>(dias[h]) < sesiones;
  if (tomadas <= limite) return tomadas;
  int ocupadas = 0;
  for (int h = 0; h < porDia; ++h)
    if (SesionValida(dias[h]) && leidas.Tipo(dias[h]) != 'G') ++ocupadas;
  return ocupadas;
}

}  // namespace

int DuracionMiembro(const TSesion& m) { return Duracion(m); }

bool AnadirBloqueante(int* bloqueantes, int s) {
  // The entries are filled in order: the list ends at the first empty one.
  int k = 0;
  while (k < kMaxBloqueantes && bloqueantes[k] >= 0) {
    if (k < kBloqueantesPosibles && MismaCadena(bloqueantes[k], s)) return false;
    ++k;
  }
  if (k == kMaxBloqueantes) return false;
  bloqueantes[k] = CabezaCadena(s);
  return true;
}

int ProbarCadena(int s, int t, signed char ponder, signed char alter, signed char contig,
                 signed char prefer, int* bloqueantes) {
  if (t < 0 || t >= CasillasSemana() || !SesionValida(s)) return kImposible;
  std::fill(bloqueantes, bloqueantes + kMaxBloqueantes, -1);
  int cuenta = 0;  // the list's entries
  const TCadenaProbada* cadena = CadenaProbada(s);
  // The real members in chain order, k their place in the record (-1 without one).
  auto recorrer = [&](auto&& visitar) {
    if (!cadena) {
      RecorrerCadena(s, [&](int j) { return !EsMiembroReal(Sesiones[j]) || visitar(-1, j); });
      return;
    }
    for (int k = 0; k < cadena->n; ++k)
      if (!visitar(k, cadena->miembros[k])) return;
  };
  // Placing the chain the last test marked leaves the work arrays as they are.
  const bool marcada = ModoPoner == 1 && marcasCadena.Iguales(cadena);
  if (TrabajoAulasGen && !marcada)
    borradoMarcas.Borrar(TrabajoAulasGen, NumAulas, [](int a) { TrabajoAulasGen[a].Valores[0] = kNinguno; });
  MostrarMemoria();

  if (ModoPoner == 1 && !marcada) {
    // One walk marks the rooms and counts the students; only a several-rooms member takes
    // the room of another, so without one the second walk is not made.
    if (TrabajoProfesGen)
      borradoAlumnos.Borrar(TrabajoProfesGen, NumProfesores, [](int p) { TrabajoProfesGen[p] = 0; });
    bool hayVarias = false;
    recorrer([&](int, int j) {
      const TSesion& m = Sesiones[j];
      hayVarias = hayVarias || m.Aula == kVarios;
      const int profesor = ProfesorAsignadoOElegido(m);
      if (Determinado(m.Aula)) MarcarAula(m.Aula, profesor);
      if (std::int32_t* alumnos = AlumnosDe(profesor)) {
        *alumnos += m.Alumnos;
        borradoAlumnos.Escrito(profesor);
      }
      return true;
    });
    if (hayVarias)
      recorrer([&](int, int j) {
        const TSesion& m = Sesiones[j];
        if (!Determinado(m.Aula)) return true;
        const int profesor = ProfesorAsignadoOElegido(m);
        RecorrerCadena(s, [&](int k) {
          TSesion& otro = Sesiones[k];
          if (EsMiembroReal(otro) && otro.Aula == kVarios && ProfesorAsignadoOElegido(otro) == profesor)
            otro.AulaElegida = m.Aula;
          return true;
        });
        return true;
      });
    marcasCadena.Anotar(cadena);
  } else if (!marcada) {
    marcasCadena.Olvidar();
  }

  bool falla = false;
  recorrer([&](int k, int j) {
    const TSesion& m = Sesiones[j];
    // At level 0 only a line that asks for alternation can break it; every test below passes
    // at level 0.
    if ((alter != 0 || k < 0 || cadena->alternancia[k]) && ComprobarAlternancia(m, t, alter) < alter) falla = true;
    int entidades[3];
    if (!falla) {
      const int r = OcupacionMiembro(j, t, bloqueantes, cuenta, prefer, entidades);
      falla = r == kOcupaEquivalente || r >= kBloqueantesPosibles;
      cuenta = r;  // below ten, the list's entries
    }
    falla = falla || (ponder != 0 && !ComprobarPonderacion(j, t, ponder)) ||
            (contig != 0 && !ComprobarContiguidad(j, t, contig));
    if (!falla) {
      // The entities as the occupancy test left them (it may choose the member's room).
      const int p = entidades[1];
      const int a = entidades[2] == kSegunEleccion ? AulaParaColocar(m) : entidades[2];
      falla = !PreferenciasMiembro(j, t, prefer, entidades[0], p, a) ||
              (NivelMinimoSesiones != 0 && !ComprobarMinimoSesiones(p, j, t, NivelMinimoSesiones));
    }
    return !falla;
  });
  if (falla) {
    if (!GeneracionAvanzada)
      recorrer([](int, int j) {
        Sesiones[j].AulaElegida = kNinguno;
        return true;
      });
    return kImposible;
  }
  return cuenta;
}

namespace {

// What the occupancy test reads of the member itself: its entities for placement, its offset
// and unit position, what its span's length is worked out from (DuracionMiembro), its kind,
// and the building its line asks for when the test looks at the teacher's band (its own
// teacher, not reassigned; 0 none).
static_assert(CapGrupos < 32767 && CapProfesores < 32767 && CapAulas < 32767);
struct TMiembroLeido {
  std::int16_t g, p, a;   // entity indexes, or negative for none
  std::int16_t posicion;
  std::int32_t profesor;  // the teacher whose band the building test reads
  std::int32_t desde;     // (offset + unit position) * unit: the span's start from the chain's slot
  std::int32_t dur;       // DuracionMiembro
  char tipo, edificio;
  bool profesorVarios, aulaVarias;  // several teacher or rooms, not reassigned
  // The member's chain in the index and its folded fingerprint, read once while kept in a
  // run; cadena -1 otherwise (the test reads the member's record).
  std::int32_t cadena = -1;
  std::uint8_t huella = 0;
};

TMiembroLeido LeerMiembro(const TSesion& m, int g, int p, int a) {
  const TAsignatura* linea = ObtenerAsignatura(m.Asignatura);
  const bool banda = Determinado(m.Profesor) && !Determinado(m.ProfesorReasignado) && m.Profesor < CapProfesores;
  return {static_cast<std::int16_t>(g),
          static_cast<std::int16_t>(p),
          static_cast<std::int16_t>(a),
          m.PosicionUnidad,
          m.Profesor,
          (m.Desplazamiento + m.PosicionUnidad) * DuracionUnidad(),
          DuracionMiembro(m),
          m.Tipo,
          linea && banda ? linea->EDIFICIO : '\0',
          m.Profesor == kVarios && !Determinado(m.ProfesorReasignado),
          m.Aula == kVarios && !Determinado(m.AulaReasignada)};
}

// The same kept per member during a run, with the index's version (the member's unit, kind
// and line stay while the index lives, as its records assume), the unit and the entity fields
// it was read from (own and reassigned group, teacher and room): while they stay, the
// member's record is only read for those fields and for the teacher or room it chose, which
// the search changes (p and a kSegunEleccion: the chosen one, if any, is the entity).
// What every test reads fills the record's first cache line.
struct alignas(64) TMiembroGuardado {
  unsigned version = 0;
  std::int32_t clave[6] = {};
  std::int16_t porDia = -1;  // the day's length and the unit it was made with
  std::int16_t unidad = -1;
  TMiembroLeido leido{};
  TMateriaMiembro materia;  // MismaAsignaturaDia's answers by day
};
static_assert(offsetof(TMiembroGuardado, materia) == 64 && sizeof(TMiembroGuardado) == 128);
std::vector<TMiembroGuardado> miembrosGuardados;

void ClaveMiembro(const TSesion& m, std::int32_t (&clave)[6]) {
  clave[0] = m.Grupo;
  clave[1] = m.Profesor;
  clave[2] = m.Aula;
  clave[3] = m.GrupoReasignado;
  clave[4] = m.ProfesorReasignado;
  clave[5] = m.AulaReasignada;
}

[[gnu::noinline]] TMiembroGuardado& GuardarMiembro(int miembro) {
  const TSesion& m = Sesiones[miembro];
  if (miembrosGuardados.size() <= static_cast<std::size_t>(miembro))
    miembrosGuardados.resize(static_cast<std::size_t>(std::max(UltimaSesion, miembro)) + 1);
  TMiembroGuardado& e = miembrosGuardados[miembro];
  e.version = VersionIndiceCadenas();
  ClaveMiembro(m, e.clave);
  e.porDia = static_cast<std::int16_t>(CasillasDia());
  e.unidad = static_cast<std::int16_t>(DuracionUnidad());
  materias.Vaciar(e.materia);
  using detalle_entidades::ParaColocar;
  const int p = ParaColocar(FichasProfesores, CapProfesores, CapGrupos, m.ProfesorReasignado, m.Profesor);
  const int a = ParaColocar(FichasAulas, CapAulas, CapGrupos + CapProfesores, m.AulaReasignada, m.Aula);
  e.leido = LeerMiembro(m, GrupoParaColocar(m), p >= 0 ? p : kSegunEleccion, a >= 0 ? a : kSegunEleccion);
  const TSesionCompacta* compactas = SesionesCompactas();
  if (compactas && static_cast<unsigned>(miembro) <= static_cast<unsigned>(UltimaSesion) && compactas[miembro].Cadena >= 0) {
    e.leido.cadena = compactas[miembro].Cadena;
    e.leido.huella = compactas[miembro].Huella;
  }
  return e;
}

// Whether the member's entity fields are those its kept record was read from: compared as
// the words they make in the session (group and teacher side by side, as are the three
// reassigned ones), with one branch.
static_assert(offsetof(TSesion, Profesor) == offsetof(TSesion, Grupo) + 4 &&
              offsetof(TSesion, ProfesorReasignado) == offsetof(TSesion, GrupoReasignado) + 4 &&
              offsetof(TSesion, AulaReasignada) == offsetof(TSesion, GrupoReasignado) + 8);
bool MismaClave(const TSesion& m, const std::int32_t (&clave)[6]) {
  std::uint64_t sesion[2], guardada[2];
  std::memcpy(&sesion[0], &m.Grupo, 8);
  std::memcpy(&sesion[1], &m.GrupoReasignado, 8);
  std::memcpy(&guardada[0], &clave[0], 8);
  std::memcpy(&guardada[1], &clave[3], 8);
  const std::uint32_t distintas = static_cast<std::uint32_t>(m.Aula ^ clave[2]) |
                                  static_cast<std::uint32_t>(m.AulaReasignada ^ clave[5]);
  return ((sesion[0] ^ guardada[0]) | (sesion[1] ^ guardada[1]) | distintas) == 0;
}

// The member's kept record during a run (its p and a may be kSegunEleccion).
TMiembroGuardado& MiembroGuardado(int miembro) {
  const TSesion& m = Sesiones[miembro];
  TMiembroGuardado* e =
      static_cast<std::size_t>(miembro) < miembrosGuardados.size() ? &miembrosGuardados[miembro] : nullptr;
  return e && e->version == VersionIndiceCadenas() && MismaClave(m, e->clave) && e->unidad == DuracionUnidad() &&
                 e->porDia == CasillasDia()
             ? *e
             : GuardarMiembro(miembro);
}

// The teacher (or room) of a kept record: kSegunEleccion gives the chosen one, if any.
inline int ProfesorLeido(int p, const TSesion& m) {
  using detalle_entidades::ParaColocar;
  return p == kSegunEleccion ? ParaColocar(FichasProfesores, CapProfesores, CapGrupos, m.ProfesorElegido, kNinguno) : p;
}
inline int AulaLeida(int a, const TSesion& m) {
  using detalle_entidades::ParaColocar;
  return a == kSegunEleccion ? ParaColocar(FichasAulas, CapAulas, CapGrupos + CapProfesores, m.AulaElegida, kNinguno)
                             : a;
}

int OcupacionMiembro(int miembro, int t, int* bloqueantes, int cuenta, signed char prefer, int (&entidades)[3]) {
  const TSesion& m = Sesiones[miembro];
  const int porDia = CasillasDia();
  const TLeidas leidas;
  // The member as the test reads it: from the kept record during a run, else from the session.
  TMiembroGuardado* guardado = leidas.compactas ? &MiembroGuardado(miembro) : nullptr;
  TMiembroLeido fuera;
  if (!guardado) fuera = LeerMiembro(m, GrupoParaColocar(m), ProfesorParaColocar(m), AulaParaColocar(m));
  const TMiembroLeido& r = guardado ? guardado->leido : fuera;
  const int u = t + r.desde;
  const int dur = r.dur;
  const int dia = t / porDia;
  const int g = r.g, p = ProfesorLeido(r.p, m), a = AulaLeida(r.a, m);
  entidades[0] = g;
  entidades[1] = p;
  entidades[2] = guardado && r.a != kSegunEleccion ? a : kSegunEleccion;
  const bool dentro = u >= 0 && u < CasillasSemana();
  // SesionValida with the count read once: the blocker list written below may alias it.
  const unsigned sesiones = static_cast<unsigned>(std::min(UltimaSesion + 1, CapSesiones));
  auto valida = [sesiones](int x) { return static_cast<unsigned>(x) < sesiones; };
  TListaBloqueantes lista(leidas, bloqueantes, cuenta);

  // An equivalent chain with a unit at the same position already holds the cell.
  if (r.tipo != 'G') {
    if (g < 0 && p < 0 && a < 0) return 0;
    if (!dentro) return kOcupaDia;
    auto equivalente = [&](int x) {
      return valida(x) && leidas.Posicion(x) == r.posicion && !leidas.LineaAjena(x, r.cadena, r.huella) &&
             CadenasEquivalentes(x, miembro);
    };
    if ((g >= 0 && equivalente(CeldasGrupos[g][u])) || (p >= 0 && equivalente(CeldasProfesores[p][u])) ||
        (a >= 0 && equivalente(CeldasAulas[a][u])))
      return kOcupaEquivalente;
  }

  // The day's end, the base day and the breaks.
  if (!dentro) return kOcupaDia;
  const int inicioDia = dia * porDia;
  if (u >= inicioDia + porDia) return kOcupaDia;
  const int pos = u >= inicioDia ? u - inicioDia : u % porDia;
  if (pos + dur > porDia) return kOcupaDia;
  // A span that fits in some band must not run past the end of its own (the day's end it
  // cannot pass, checked above). The bands end at even slots (twice a break's hour): a span
  // of one slot, or of two from an even one, ends within its band without looking.
  if (dur > 2 - (pos & 1)) {
    const TBandasDia& bandas = BandasDia();
    if (dur <= bandas.mayor && bandas.fin[pos] < pos + dur) return kOcupaDia;
  }

  // A teacher changes building only across a break.
  if (EdificioSoloEnCortes && r.edificio != 0) {
    int desde, hasta;
    BandaDe(pos, desde, hasta);
    const std::int32_t* celdas = CeldasProfesores[r.profesor];
    for (int h = desde; h < hasta; ++h) {
      const int x = celdas[dia * porDia + h];
      if (!valida(x)) continue;
      const char edificio = Sesiones[x].Edificio;
      if (edificio != 0 && edificio != r.edificio && lista.Bloquear(x) == kOcupaFija)
        return kOcupaFija;
    }
  }

  // The same subject once a day in a group.
  if (r.tipo != 'B') {
    const bool indexado = r.cadena >= 0;
    const int x = MismaAsignaturaDia(guardado && indexado ? &guardado->materia : nullptr, miembro, dia);
    if (x >= 0 && lista.Bloquear(x) == kOcupaFija) return kOcupaFija;
  }

  // The cells of the span.
  int liberadas = 0;
  const bool profesorVarios = r.profesorVarios;
  const bool aulaVarias = r.aulaVarias;
  const int capasAula = a >= 0 ? std::min(CapacidadAulaEn(a, u, dur), kCapasAula) : 0;
  const int fin = std::min({u + dur, CasillasSemana(), (dia + 1) * porDia});
  for (int c = u; c < fin; ++c) {
    const bool ultima = c == u + dur - 1;
    if (g >= 0) {
      const int x = CeldasGrupos[g][c];
      if (valida(x) && lista.Bloquear(x) == kOcupaFija) return kOcupaFija;
    }
    if (p >= 0) {
      const int x = CeldasProfesores[p][c];
      bool nuevo = false;
      if (valida(x)) {
        if (lista.Bloquear(x, &nuevo) == kOcupaFija) return kOcupaFija;
        if (nuevo && leidas.Tipo(x) != 'G') liberadas += leidas.Duracion(x);
      }
    }
    if (profesorVarios && !Determinado(m.ProfesorElegido) && ultima) {
      AnotarIncidencia(miembro);
      return kOcupaSinProfesor;
    }
    if (a >= 0 && capasAula == 1) {
      // One layer: the session in it makes room, unless it cannot move.
      const int x = CeldasAulas[a][c];
      if (valida(x) && lista.Bloquear(x) == kOcupaFija) return kOcupaFija;
    } else if (a >= 0) {
      const int capas = capasAula;
      // Among the movable layers, the one whose chain has fewest members (10 each); the
      // first movable layer when every one weighs 100 or more. A fixed or moving chain is
      // never chosen to make room.
      int ocupadas = 0, fijas = 0, elegida = -1, primeraMovible = -1, menor = 100;
      for (int capa = 0; capa < capas; ++capa) {
        const int x = CeldasAulas[a][capa * kCasillas + c];
        if (!valida(x)) continue;
        ++ocupadas;
        if (leidas.Bloqueada(x)) {
          ++fijas;
          continue;
        }
        if (primeraMovible < 0) primeraMovible = capa;
        const int miembros = leidas.Miembros(x);
        if (10 * miembros < menor) {
          menor = 10 * miembros;
          elegida = capa;
        }
      }
      if (elegida < 0) elegida = primeraMovible;
      if (capas == 0 || fijas == capas) return kOcupaFija;
      if (ocupadas == capas && elegida >= 0)
        lista.Anadir(CeldasAulas[a][elegida * kCasillas + c]);
    }
    if (aulaVarias && !Determinado(m.AulaElegida) && ultima &&
        ElegirAulaVarias(miembro, u, dur, prefer) < 0)
      return kOcupaSinAula;
  }

  // The teacher's daily maximum.
  if (r.tipo != 'G' && p >= 0) {
    // Every taken cell first: when even that count keeps within the maximum, the sessions
    // of kind 'G' among them need not be looked up.
    const int limite = 2 * FichasProfesores[p].MAXHDIA - dur + liberadas;
    if (OcupadasDia(leidas, p, dia, limite) > limite) return kOcupaMaximo;
  }
  return lista.Cuenta();
}

}  // namespace

int ComprobarOcupacion(int miembro, int t, int* bloqueantes, signed char prefer) {
  int entidades[3];
  return OcupacionMiembro(miembro, t, bloqueantes, NumBloqueantes(bloqueantes), prefer, entidades);
}

TOcupadaSinEleccion::TOcupadaSinEleccion(int s) : s_(s), id_(CadenaIndexada(s)) {
  if (!SesionValida(s)) return;
  const int unidad = DuracionUnidad();
  // A choice anywhere leaves the answer to the full test; a chain of more real members than
  // kept is walked by OcupadaSinEleccion's own answer, false (the full test decides).
  bool caben = true;
  RecorrerCadena(s, [&](int j) {
    const TSesion& m = Sesiones[j];
    if (!EsMiembroReal(m)) return true;
    conEleccion_ = m.Profesor == kVarios || m.Aula == kVarios || m.AulaElegida != kNinguno;
    if (conEleccion_) return false;
    if (n_ == kMiembros) {
      caben = false;
      return false;
    }
    const int g = GrupoParaColocar(m), p = ProfesorParaColocar(m), a = AulaParaColocar(m);
    miembros_[n_++] = {j,
                       g,
                       p,
                       a,
                       (m.Desplazamiento + m.PosicionUnidad) * unidad,
                       Duracion(m),
                       g >= 0 ? CeldasGrupos[g] : nullptr,
                       p >= 0 ? CeldasProfesores[p] : nullptr};
    hayAulas_ = hayAulas_ || a >= 0;
    return true;
  });
  valida_ = !conEleccion_ && caben;
  // The first cell the test reads at slot t, when it is the first member's group cell at t,
  // with what tells that s keeps its chain id.
  if (valida_ && id_ >= 0 && n_ > 0 && miembros_[0].desde == 0 && miembros_[0].dur > 0 && UltimaSesion < CapSesiones) {
    primeraCelda_ = miembros_[0].grupo;
    version_ = VersionIndiceCadenas();
    ultima_ = UltimaSesion;
  }
}

template <bool kCambios>
bool TOcupadaSinEleccion::Ocupada(int t, const TCambiosPrevistos& cambios) const {
  const int semana = CasillasSemana();
  if (!valida_ || t < 0 || t >= semana) return false;
  const int porDia = CasillasDia();
  const int finDia = std::min((t / porDia + 1) * porDia, semana);
  const int s = s_, id = id_;
  // A member of the index is told apart by its chain id alone; any other walks the links.
  const std::int32_t* cadenas = id >= 0 && CadenaIndexada(s) == id ? detalle_indice::Cadenas : nullptr;
  const unsigned cuenta = static_cast<unsigned>(std::min(UltimaSesion + 1, CapSesiones));
  auto ajena = [s, id, cadenas, cuenta, &cambios](int x) {
    if (static_cast<unsigned>(x) >= cuenta) return false;
    // With s in the index, x's chain id is its index entry (the own chain is never foreign).
    if (cadenas && cadenas[x] >= 0) {
      if constexpr (kCambios) return cadenas[x] != id && !cambios.Libre(cadenas[x]);
      return cadenas[x] != id;
    }
    if constexpr (kCambios)
      if (!cadenas && cambios.Libre(CadenaIndexada(x))) return false;
    return !MismaCadena(x, s);
  };
  // The answer is whether any cell of any member is taken, so the group and teacher cells
  // of every member, the cheapest, are read first, then the spans a step takes there (a few
  // compares of slot ranges).
  for (int k = 0; k < n_; ++k) {
    const TMiembro& m = miembros_[k];
    const int u = t + m.desde;
    if (u < 0 || u >= semana) continue;
    const int fin = std::min(u + m.dur, finDia);
    const std::int32_t* grupo = m.grupo;
    const std::int32_t* profesor = m.profesor;
    for (int c = u; c < fin; ++c)
      if ((grupo && ajena(grupo[c])) || (profesor && ajena(profesor[c]))) return true;
    if constexpr (kCambios) {
      if (std::max(u, cambios.tomadaDesde) >= std::min(fin, cambios.tomadaHasta)) continue;
      for (int j = 0; j < cambios.nTomadas; ++j) {
        const TTramo& r = cambios.tomadas[j];
        if ((r.fila == grupo || r.fila == profesor) && std::max(u, r.desde) < std::min(fin, r.hasta)) return true;
      }
    }
  }
  if (!hayAulas_) return false;
  for (int k = 0; k < n_; ++k) {
    const TMiembro& m = miembros_[k];
    const int u = t + m.desde;
    if (m.a < 0 || u < 0 || u >= semana) continue;
    const int fin = std::min(u + m.dur, finDia);
    if (u >= fin) continue;
    // A room with no layer free there (or none at all) gives a blocker or makes it impossible.
    const int capas = std::min(CapacidadAulaEn(m.a, u, m.dur), kCapasAula);
    if (capas == 0) return true;
    const std::int32_t* aula = CeldasAulas[m.a];
    for (int c = u; c < fin; ++c) {
      bool llena = true;
      for (int capa = 0; capa < capas && llena; ++capa) llena = ajena(aula[capa * kCasillas + c]);
      if (llena) return true;
    }
  }
  return false;
}

bool TOcupadaSinEleccion::Completa(int t) const { return Ocupada<false>(t, TCambiosPrevistos{}); }

bool TOcupadaSinEleccion::operator()(int t, const TCambiosPrevistos& cambios) const {
  return Ocupada<true>(t, cambios);
}

bool OcupadaSinEleccion(int s, int t) { return TOcupadaSinEleccion(s)(t); }

int AulasDisponibles(const TSesion& sesion, int t, int n, int* lista) {
  std::fill(lista, lista + kMaxAulasDisponibles, -1);
  if (sesion.Aula != kVarios) return 0;
  const TAsignatura* linea = ObtenerAsignatura(sesion.Asignatura);
  if (!linea) return 0;
  int cuenta = 0;
  bool deLinea = false;
  for (int j = 0; j <= UltimaSesion && j < CapSesiones; ++j) {
    const TSesion& o = Sesiones[j];
    if (o.Asignatura == sesion.Asignatura && o.Casilla >= 0 && Determinado(o.AulaElegida) &&
        o.AulaElegida < NumAulas) {
      lista[cuenta++] = o.AulaElegida;
      deLinea = true;
      break;
    }
  }
  for (int i = 0; i < NumAulas && i < CapAulas && cuenta < kMaxAulasDisponibles; ++i) {
    if (FichasAulas[i].Indice == kNinguno) continue;
    for (const char* codigo : linea->AULA)
      if (codigo[0] != '\0' && CoincideComodin(codigo, FichasAulas[i].ABREV, 0)) {
        lista[cuenta++] = i;
        break;
      }
  }
  // The session's own index, to find the rooms the other members of its chain took.
  const std::ptrdiff_t indice = &sesion - Sesiones;
  const int propia = (indice >= 0 && indice <= UltimaSesion) ? static_cast<int>(indice) : -1;
  const int profesor = ProfesorAsignadoOElegido(sesion);
  for (int k = 0; k < cuenta; ++k) {
    const int aula = lista[k];
    if (aula < 0) continue;
    if (deLinea && k > 0 && aula == lista[0]) {
      lista[k] = -1;
      continue;
    }
    bool tomada = false;
    if (propia >= 0)
      RecorrerCadena(propia, [&](int j) {
        const TSesion& o = Sesiones[j];
        tomada = j != propia && EsMiembroReal(o) && o.AulaElegida == aula &&
                 (profesor < 0 || ProfesorAsignadoOElegido(o) != profesor);
        return !tomada;
      });
    const int capas = std::min(CapacidadAula(FichasAulas[aula].CuadroHorario, t, sesion.Duracion),
                               kCapasAula);
    bool llena = false;
    for (int c = t; c < t + n && !llena; ++c) {
      if (c < 0 || c >= kCasillas) {
        llena = true;
        break;
      }
      bool libre = false;
      for (int capa = 0; capa < capas && !libre; ++capa)
        libre = CeldasAulas[aula][capa * kCasillas + c] == -1;
      llena = !libre;
    }
    if (tomada || llena) lista[k] = -1;
  }
  return cuenta;
}

void CargaAulasAsignatura(int miembro) {
  const TSesion& m = Sesiones[miembro];
  for (int j = 0; j <= UltimaSesion && j < CapSesiones; ++j) {
    const TSesion& o = Sesiones[j];
    if (j != miembro && o.Asignatura == m.Asignatura && o.Casilla >= 0 &&
        Determinado(o.AulaElegida)) {
      if (TTrabajoAula* uso = UsoAula(o.AulaElegida)) uso->Valores[2] = 0;
      return;
    }
  }
  const TAsignatura* linea = ObtenerAsignatura(m.Asignatura);
  if (!linea) return;
  for (int i = 0; i < NumAulas && i < CapAulas; ++i) {
    if (FichasAulas[i].Indice == kNinguno) continue;
    bool coincide = false;
    for (const char* codigo : linea->AULA)
      coincide = coincide || (codigo[0] != '\0' && CoincideComodin(codigo, FichasAulas[i].ABREV, 0));
    if (!coincide) continue;
    int ocupadas = 0;
    for (int c = 0; c < CasillasSemana(); ++c) ocupadas += CeldasAulas[i][c] >= 0;
    if (TTrabajoAula* uso = UsoAula(i)) uso->Valores[2] = ocupadas;
  }
}

int ElegirAulaVarias(int miembro, int u, int dur, signed char prefer) {
  TSesion& m = Sesiones[miembro];
  for (int a = 0; a < NumAulas; ++a)
    if (TTrabajoAula* uso = UsoAula(a)) uso->Valores[1] = uso->Valores[2] = kSinUso;
  CargaAulasAsignatura(miembro);
  int lista[kMaxAulasDisponibles];
  const int cuenta = AulasDisponibles(m, u, dur, lista);
  const char tope = prefer != 0 ? 'o' : 'p';
  for (int k = 0; k < cuenta; ++k) {
    const int a = lista[k];
    TTrabajoAula* uso = UsoAula(a);
    if (a < 0 || !uso) continue;
    bool vetada = false;
    for (int c = u; c < u + dur && c < kCasillas; ++c)
      vetada = vetada || FichasAulas[a].CuadroHorario[c] > tope;
    if (vetada || uso->Valores[0] != kNinguno) continue;
    const int maximo = FichasAulas[a].MAXALUM;
    const std::int32_t* alumnos = Determinado(m.Profesor) ? AlumnosDe(m.Profesor) : nullptr;
    uso->Valores[1] = (maximo == 0 || !alumnos) ? kNinguno : maximo - *alumnos;
  }
  int elegida = -1, plazas = kNinguno, carga = kSinUso;
  for (int a = 0; a < NumAulas; ++a) {
    const TTrabajoAula* uso = UsoAula(a);
    if (!uso || FichasAulas[a].Indice == kNinguno) continue;
    const int libres = uso->Valores[1];
    if (libres < 0 || libres > kNinguno) continue;
    if (libres <= plazas && uso->Valores[2] <= carga) {
      elegida = a;
      plazas = libres;
      carga = uso->Valores[2];
    }
  }
  if (elegida < 0) return -1;
  const int profesor = ProfesorAsignadoOElegido(m);
  MarcarAula(elegida, profesor);
  marcasCadena.Olvidar();
  m.AulaElegida = elegida;
  RecorrerCadena(miembro, [&](int j) {
    TSesion& o = Sesiones[j];
    if (EsMiembroReal(o) && o.Aula == kVarios && ProfesorAsignadoOElegido(o) == profesor)
      o.AulaElegida = elegida;
    return true;
  });
  return elegida;
}

namespace {

// What PreferenciasMiembro read for a member, with the line and entities it read it for: the
// patterns (the line's own last), which of its group, teacher and room (bits 0 to 2)
// have condition codes and whether its line has.
struct TPatronesMiembro {
  unsigned version = 0;  // of the index they were read with; 0 none
  int asignatura = -1, g = -1, p = -1, a = -1;
  const char* patrones[4] = {};
  std::uint8_t conCodigos = 0;
  bool lineaConCodigos = false;
};
// By session, one cache line each: the kept test reads a single line.
struct alignas(64) TPatronesGuardados {
  TPatronesMiembro leidos;
};
std::vector<TPatronesGuardados> patronesMiembros;

// ComprobarPreferencias of member j with its group, teacher and room for placement given.
int PreferenciasMiembro(int j, int t, signed char nivel, int g, int p, int a) {
  const TSesion& m = Sesiones[j];
  const int s = t + m.Desplazamiento * DuracionUnidad();
  if (s < 0 || s >= kCasillas) return 0;
  const int fin = std::min(s + Duracion(m), kCasillas);
  auto ficha = [&](int k) -> const TEntidad& {
    return k == 0 ? FichasGrupos[g] : k == 1 ? FichasProfesores[p] : FichasAulas[a];
  };
  // The search asks for a member's patterns at slot after slot: during a run what it reads,
  // for the entities it was last asked with, is kept while the run's pattern caches hold
  // the patterns (an index built or dropped starts or stops those caches).
  TPatronesMiembro* guardados = nullptr;
  if (SesionesCompactas() && j >= 0 && j <= UltimaSesion) {
    if (patronesMiembros.size() <= static_cast<std::size_t>(j))
      patronesMiembros.resize(static_cast<std::size_t>(UltimaSesion) + 1);
    guardados = &patronesMiembros[static_cast<std::size_t>(j)].leidos;
  }
  const TPatronesMiembro* leidos = guardados;
  std::optional<TPatronesMiembro> aparte;  // read for this call only
  char reservas[4][kCasillas];
  if (!guardados || guardados->version != VersionIndiceCadenas() || guardados->asignatura != m.Asignatura ||
      guardados->g != g || guardados->p != p || guardados->a != a) {
    aparte = TPatronesMiembro{VersionIndiceCadenas(), m.Asignatura, g, p, a};
    const char** patrones = aparte->patrones;
    const int filas[3] = {g, p, a};
    const TEntidad* const fichas[3] = {FichasGrupos, FichasProfesores, FichasAulas};
    for (int k = 0; k < 3; ++k) {
      patrones[k] = PatronCondicionesEntidad(fichas[k], filas[k], reservas[k]);
      if (filas[k] >= 0 && fichas[k][filas[k]].CodigosPref[0] != '\0')
        aparte->conCodigos = static_cast<std::uint8_t>(aparte->conCodigos | (1u << k));
    }
    patrones[3] = PatronPropioLinea(m.Asignatura, reservas[3]);
    aparte->lineaConCodigos = CodigosLinea(m)[0] != '\0';
    // Only patterns that outlive this call are kept.
    bool duran = guardados != nullptr;
    for (int k = 0; k < 4; ++k) duran = duran && patrones[k] != reservas[k];
    if (duran) *guardados = *aparte;
    else leidos = &*aparte;
  }
  const char* g0 = leidos->patrones[0];
  const char* p0 = leidos->patrones[1];
  const char* a0 = leidos->patrones[2];
  const char* propio = leidos->patrones[3];

  // Only the entities with codes can break a condition (no codes evaluate to nothing).
  auto celdas = [&](int k) -> const std::int32_t* {
    return k == 0 ? CeldasGrupos[g] : k == 1 ? CeldasProfesores[p] : CeldasAulas[a];
  };
  auto condiciones = [&](int c, char limite) {
    if (!leidos->conCodigos) return true;
    for (int k = 0; k < 3; ++k)
      if ((leidos->conCodigos >> k & 1) &&
          EvaluarCondiciones(celdas(k), ficha(k).CodigosPref, c, limite) > 0)
        return false;
    return true;
  };
  auto condicionesSesion = [&](char limite) {
    return !leidos->lineaConCodigos || EvaluarCondicionesSesion(m, CodigosLinea(m), s, limite) == 0;
  };

  auto maximo = [&](int c) { return std::max({g0[c], p0[c], a0[c]}); };
  if (UsarProhibiciones == 0 || GeneracionAvanzada) {
    for (int c = s; c < fin; ++c)
      if (std::max(propio[c], maximo(c)) > 'x') return 0;
    return condiciones(s, 'z') && condicionesSesion('z') ? 1 : 0;
  }
  // Each cell read once: whether it breaks the level, then whether it touches an 'o' cell.
  bool tocaO = false;
  for (int c = s; c < fin; ++c) {
    const char entidades = maximo(c);
    if (nivel == 0 ? std::max(propio[c], entidades) > 'p' : propio[c] > 'p' || entidades >= 'p') return 0;
    tocaO = tocaO || propio[c] == 'o' || g0[c] == 'o' || p0[c] == 'o' || a0[c] == 'o';
  }
  if (nivel == 0) {
    if (leidos->conCodigos)
      for (int c = s; c < fin; ++c)
        if (!condiciones(c, 'x')) return 0;
    if (!condicionesSesion('x')) return 0;
  } else {
    if (!condiciones(s, 'p') || !condicionesSesion('p')) return 0;
  }
  return tocaO ? 2 : 1;
}

}  // namespace

int ComprobarPreferencias(int miembro, int t, signed char nivel) {
  const TSesion& m = Sesiones[miembro];
  return PreferenciasMiembro(miembro, t, nivel, GrupoParaColocar(m), ProfesorParaColocar(m), AulaParaColocar(m));
}

int ComprobarContiguidad(int miembro, int t, signed char nivel) {
  if (nivel == 0) return 1;
  const TSesion& m = Sesiones[miembro];
  const int porDia = CasillasDia();
  const int s = t + m.Desplazamiento * DuracionUnidad();
  const int dia = s / porDia, p = s % porDia;
  const int dur = DuracionMiembro(m);
  const int profesor = ProfesorParaColocar(m);

  int resultado = 1;
  if (profesor >= 0) {
    const std::int32_t* celdas = CeldasProfesores[profesor];
    bool ocupadoDia = false;
    for (int h = 0; h < porDia; ++h) ocupadoDia = ocupadoDia || celdas[dia * porDia + h] >= 0;
    if (ocupadoDia) {
      int desde, hasta;
      BandaDe(p, desde, hasta);
      bool acompanado = false;
      for (int h = desde; h < hasta; ++h)
        if ((h < p || h >= p + dur) && celdas[dia * porDia + h] >= 0) acompanado = true;
      if (!acompanado) return 0;
      auto antes = [&](int c) { return celdas[c] >= 0; };
      auto despues = [&](int c) { return celdas[c] >= 0 || (c >= s && c < s + dur); };
      const int huecosAntes = HuecosSemana(antes);
      const int huecosDespues = HuecosSemana(despues);
      if (nivel == 100 && huecosDespues >= 1) return 0;
      int ocupadas = dur;
      for (int c = 0; c < CasillasSemana(); ++c) ocupadas += celdas[c] >= 0;
      const int carga = (HorasClaseDeProfesores && profesor < NumProfesores)
                            ? HorasClaseDeProfesores[profesor]
                            : 0;
      if (carga - ocupadas < huecosDespues + 4 * (NivelContigIni - nivel)) resultado = 0;
      if ((nivel == 2 && huecosAntes > huecosDespues) || (nivel == 1 && huecosAntes >= huecosDespues))
        resultado = 1;
    }
  }

  // A session of odd length fills a half hour its group left free beside another session.
  if (dur % 2 == 1 && Determinado(m.Grupo) && m.Grupo < CapGrupos) {
    const std::int32_t* grupo = CeldasGrupos[m.Grupo] + dia * porDia;
    const bool antes = p % 2 == 1 && grupo[p - 1] >= 0 && grupo[p] < 0;
    const int f = p + dur;
    const bool despues = f % 2 == 1 && f < porDia && grupo[f] >= 0 && grupo[f - 1] < 0;
    return (antes || despues) ? 1 : 0;
  }
  return resultado;
}

void CargaDiaMinimo(int profesor, int d, int& cuenta, int& largo) {
  cuenta = largo = 0;
  if (profesor < 0 || profesor >= CapProfesores) return;
  const int unidad = DuracionUnidad();
  const int porDia = CasillasDia();
  const std::int32_t* celdas = CeldasProfesores[profesor] + d * porDia;
  // Free and taken cells mix with no order: the taken unit starts are first taken as bits
  // without a branch on each (a day has at most 40 slots), then their sessions alone read.
  std::uint64_t ocupadas = 0;
  for (int h = 0; h < porDia; h += unidad) ocupadas |= std::uint64_t{celdas[h] >= 0} << h;
  int n = 0, suma = 0;
  for (; ocupadas != 0; ocupadas &= ocupadas - 1) {
    const int x = celdas[std::countr_zero(ocupadas)];
    if (!SesionValida(x) || Sesiones[x].Tipo == 'G') continue;
    ++n;
    suma += Sesiones[x].Duracion;
  }
  cuenta = n;
  largo = suma;
}

int ComprobarMinimoSesiones(int profesor, int miembro, int t, signed char nivel) {
  if (nivel == 0) return 1;
  const TSesion* m = SesionValida(miembro) ? &Sesiones[miembro] : nullptr;
  if (m && m->PosicionUnidad != 0) return 1;
  if (profesor < 0) profesor = m ? ProfesorParaColocar(*m) : -1;
  if (profesor < 0 || profesor >= NumProfesores || profesor >= kCapHorasClaseCache) return 1;
  // Kept between calls: the test runs for every candidate of the search.
  static std::vector<int> cuenta, largo;
  cuenta.assign(NumDias, 0);
  largo.assign(NumDias, 0);
  for (int d = 0; d < NumDias; ++d) CargaDiaMinimo(profesor, d, cuenta[d], largo[d]);
  return MinimoSesionesConCargas(profesor, miembro, t, cuenta.data(), largo.data());
}

int MinimoSesionesConCargas(int profesor, int miembro, int t, int* cuenta, int* largo) {
  const TSesion* m = SesionValida(miembro) ? &Sesiones[miembro] : nullptr;
  if (m && m->PosicionUnidad != 0) return 1;
  if (profesor < 0 || profesor >= NumProfesores || profesor >= kCapHorasClaseCache) return 1;
  const TEntidad& ficha = FichasProfesores[profesor];
  const int unidad = DuracionUnidad();
  const int porDia = CasillasDia();
  const int maximo = ficha.MAXHDIA * unidad, minimo = ficha.MINHDIA * unidad;
  int diaMiembro = -1;
  if (m && t >= 0 && m->Tipo != 'G') {
    diaMiembro = (t + m->Desplazamiento * unidad) / porDia;
    if (diaMiembro < NumDias) {
      ++cuenta[diaMiembro];
      largo[diaMiembro] += DuracionMiembro(*m);
    }
  }
  if (t < 0) {
    // Days over the maximum are rare and come in no order: every day is taken without a
    // branch on each.
    bool excede = false;
    for (int d = 0; d < NumDias; ++d) excede |= (cuenta[d] > 1) & (largo[d] > maximo);
    if (excede) return 0;
  } else if (diaMiembro >= 0 && diaMiembro < NumDias) {
    if (cuenta[diaMiembro] >= 2 && largo[diaMiembro] > maximo) return 0;
    if (largo[diaMiembro] <= minimo || cuenta[diaMiembro] == 0) return 1;
  }

  if (HorasClaseCache[profesor] < 0) HorasClaseCache[profesor] = HorasClaseProfesor(profesor);
  const int carga = HorasClaseCache[profesor];
  if (carga < NumDias * minimo) return 1;
  if (DiasSinMinimo[profesor] < 0) {
    char patron[kCasillas];
    std::memcpy(patron, ficha.CuadroHorario, kCasillas);
    EscribirCodigos(patron, ficha.CodigosPref, 0);
    int dias = 0;
    for (int d = 0; d < NumDias; ++d) {
      int utiles = 0;
      for (int h = 0; h < porDia; ++h) utiles += patron[d * porDia + h] < 'x';
      dias += utiles < minimo;
    }
    DiasSinMinimo[profesor] = dias;
  }
  int total = 0, cumplidos = 0;
  for (int d = 0; d < NumDias; ++d) {
    total += largo[d];
    cumplidos += largo[d] >= minimo;
  }
  const int quedan = NumDias - DiasSinMinimo[profesor] - cumplidos;
  if (quedan < 1) return 1;
  return (carga - total) / quedan >= minimo ? 1 : 0;
}

int ComprobarPonderacion(int miembro, int t, signed char nivel) {
  const TSesion& m = Sesiones[miembro];
  if (nivel == 0 || !Determinado(m.Grupo) || m.Grupo >= NumGrupos || !FactoresGrupos ||
      FichasGrupos[m.Grupo].Indice == kNinguno)
    return 1;
  const int factor = FactoresGrupos[m.Grupo];
  if (factor == 2) return 1;
  const int porDia = CasillasDia();
  const int s = t + m.Desplazamiento * DuracionUnidad();
  const int dia = s / porDia, p = s % porDia;
  const int dur = DuracionMiembro(m);
  const int peso = Peso(m);
  const std::int32_t* celdas = CeldasGrupos[m.Grupo] + dia * porDia;
  const char* patron = FichasGrupos[m.Grupo].CuadroHorario + dia * porDia;

  int suma = 0, utiles = 0;
  for (int h = 0; h < porDia; ++h) {
    if (SesionValida(celdas[h])) suma += Peso(Sesiones[celdas[h]]);
    utiles += patron[h] < 'x';
  }
  if (factor * utiles < peso * dur + suma) return 0;
  int limite = factor * 2 * NumHoras / 5;
  if (limite == 0) limite = NumHoras;

  switch (PonderacionAlta) {
    case 'P':
      if (peso > 3 && p > limite) return 0;
      return (peso >= 3 || p >= limite) ? 1 : 0;
    case 'F':
      if (peso > 3 && p < porDia - limite) return 0;
      return (peso >= 3 || p <= porDia - limite) ? 1 : 0;
    case 'A': {
      // The group's sessions just before the member and just after its span.
      for (int h : {p - 1, p + dur}) {
        if (h < 0 || h >= porDia || !SesionValida(celdas[h])) continue;
        const int vecino = Peso(Sesiones[celdas[h]]);
        if ((peso > 3 && vecino > 3) || (peso < 3 && vecino < 3)) return 0;
      }
      return 1;
    }
    default:
      return 1;
  }
}

void AnotarIncidencia(int s) {
  if (!SesionValida(s)) return;
  const int linea = Sesiones[s].Asignatura;
  try {
    plataforma::Tabla tabla("Tempox", "inciden.dbf");
    tabla.Open();
    tabla.SetIndexName("NASIG");
    if (!tabla.FindKey({plataforma::Valor(linea)})) {
      char descripcion[kLongDescripcion];
      DescripcionSesion(s, descripcion);
      tabla.Append();
      tabla.FieldByName("NASIG").SetAsInteger(linea);
      tabla.FieldByName("TEXTO").SetAsString(std::string("Compruebe si el profesor de la asignatura ") +
                                             descripcion + " es correcto.");
      tabla.Post();
    }
    tabla.Close();
  } catch (const plataforma::ErrorDbase&) {
    // Without the working tables of a data set there is nowhere to write the incidence.
  }
}

void VaciarIncidencias() {
  try {
    plataforma::VaciarTabla("Tempox", "inciden.dbf");
  } catch (const plataforma::ErrorDbase&) {
  }
}
