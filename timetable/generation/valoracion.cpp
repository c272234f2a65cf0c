#include "timetable/generation/valoracion.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shared/ordenar.h"
#include "timetable/generation/ajustes.h"
#include "timetable/generation/busqueda.h"
#include "timetable/generation/informes.h"
#include "timetable/generation/pruebas_cadena.h"
#include "timetable/model/medidas.h"
#include "timetable/data/configuracion.h"

int NumCombinaciones = 0;

namespace {
TCombinacion registros[kRegistrosCombinaciones];
// Records 0 to this count − 1 may hold something; the rest are empty (at the start nothing
// has been emptied yet).
int registrosEscritos = kMaxCombinaciones;
// Of each record: from this move on, and from its move count on, every move is {-1, -1, -1}
// (the moves of a list are only ever appended), so that emptying, copying and exchanging
// records touch only the moves in use (at the start nothing has been emptied yet).
int usados[kRegistrosCombinaciones] = {};
bool usadosLeidos = false;

// Of records 0 to this count − 1: a fingerprint of their moves as they were last written
// here, read in place of the records to pass over those with other moves (a record is a few
// kilobytes, so its move count alone is a cache line of its own).
std::uint64_t huellas[kMaxCombinaciones];
int huellasAlDia = 0;

std::uint64_t HuellaMovimientos(const TCombinacion& c) {
  constexpr std::uint64_t kMezcla = 0x9E3779B97F4A7C15u;
  std::uint64_t h = static_cast<std::uint32_t>(c.NumMovimientos);
  for (int k = 0; k < c.NumMovimientos; ++k) {
    const TMovimiento& m = c.Movimientos[k];
    h = (h ^ (static_cast<std::uint32_t>(m.Sesion) |
              std::uint64_t{static_cast<std::uint32_t>(m.CasillaNueva)} << 32)) * kMezcla;
    h = (h ^ static_cast<std::uint32_t>(m.CasillaAnterior)) * kMezcla;
  }
  return h;
}

int& Usados(const TCombinacion& c) {
  if (!usadosLeidos) {
    std::fill(std::begin(usados), std::end(usados), kMaxMovimientos);
    usadosLeidos = true;
  }
  return usados[&c - registros];
}

// The moves of c that may be other than {-1, -1, -1}.
int EnUso(const TCombinacion& c) {
  return std::max(Usados(c), std::clamp<int>(c.NumMovimientos, 0, kMaxMovimientos));
}

void Vaciar(TCombinacion& c) {
  std::fill_n(c.Movimientos, EnUso(c), TMovimiento{-1, -1, -1});
  Usados(c) = 0;
  c.NumMovimientos = 0;
  for (float& f : c.Cifras) f = 0;
  c.Valor = 0;
}

// destino = origen, both records.
void Copiar(TCombinacion& destino, const TCombinacion& origen) {
  const int n = std::max(EnUso(destino), EnUso(origen));
  std::copy_n(origen.Movimientos, n, destino.Movimientos);
  Usados(destino) = EnUso(origen);
  destino.NumMovimientos = origen.NumMovimientos;
  std::copy(std::begin(origen.Cifras), std::end(origen.Cifras), destino.Cifras);
  destino.Valor = origen.Valor;
}

void Recoger(const TNodoBusqueda* nodo, TCombinacion& lista) {
  if (!nodo) return;
  for (const TEntradaNodo& e : nodo->Entradas) {
    if (e.Cadena < 0) continue;
    if (lista.NumMovimientos < kMaxMovimientos)
      lista.Movimientos[lista.NumMovimientos++] = {e.Cadena, e.CasillaNueva, e.CasillaQuitada};
    Recoger(e.Hijo, lista);
  }
}

bool MismosMovimientos(const TCombinacion& a, const TCombinacion& b) {
  if (a.NumMovimientos != b.NumMovimientos) return false;
  for (int k = 0; k < a.NumMovimientos; ++k) {
    const TMovimiento &x = a.Movimientos[k], &y = b.Movimientos[k];
    if (x.Sesion != y.Sesion || x.CasillaNueva != y.CasillaNueva || x.CasillaAnterior != y.CasillaAnterior)
      return false;
  }
  return true;
}

bool EnConexionFlexible(int s) {
  return SesionValida(s) && Sesiones[s].ConexionFlex != kNinguno;
}

// The rows a valuation finds changed, each once with the days it changed on (bit per day,
// all bits: any day), in the order met.
struct TFilasTocadas {
  std::vector<int> filas;
  std::vector<std::uint8_t> dias;  // of each row id
  void Anadir() {  // one more row id
    vuelta_.push_back(0);
    dias.push_back(0);
  }
  void Empezar() {
    filas.clear();
    if (++actual_ == 0) {  // the count starts over: no row may look met
      std::fill(vuelta_.begin(), vuelta_.end(), 0u);
      actual_ = 1;
    }
  }
  void Notar(int f, std::uint8_t enDias) {
    if (vuelta_[f] != actual_) {
      vuelta_[f] = actual_;
      dias[f] = 0;
      filas.push_back(f);
    }
    dias[f] |= enDias;
  }

 private:
  std::vector<unsigned> vuelta_;  // of each row id: the valuation that last met it
  unsigned actual_ = 0;
};

// What the terms of a session were valued from: its slot and shift, and the cells they read
// (row * 8 + day, as SelloFila numbers them) with the stamps those had. While the session
// stands there and the stamps stay, the terms stand. n −1: not told, valued every time.
struct TClaveTerminos {
  int casilla = 0, desplazamiento = 0, n = -1;
  int celda[3] = {};
  std::uint32_t sello[3] = {};
};

// The valuation kept from one combination to the next while a run's chain index is active:
// the figures of every teacher and the ponderación and alternation terms of every session,
// each with the stamps of the cells it was read from. A valuation values again only the
// teacher days and the sessions whose stamps moved. The figures are integers summed exactly,
// so the floats are those of a full recount.
struct TValoracionViva {
  struct TProfesor {
    int cifras[5] = {};  // gaps, 'p' hours, 'x' hours, broken conditions, minimum failed
    // Of each day: in half hours the gaps, the cells 'x' or 'z' and those 'p' or stricter;
    // the sessions and their length the minimum test counts.
    int dias[8][5] = {};
    std::uint32_t sellos[8] = {};  // of the teacher's row on each day, when read
  };
  struct TSesionViva {
    bool real = false;
    bool alternanciaFija = true;  // read from its group: the choices of a run do not change it
    bool alternanciaSinCeldas = false;  // its line gives the alternation test's answer (AlternanciaSinCeldas)
    // Its terms read cells: else they follow only whether it is placed.
    bool leeFilas = true;
    unsigned selloArbol = 0;
    // The stamp rows its ponderación and alternation read: -1 none, -2 not an entity's.
    int filaPonderacion = -1, filaAlternancia = -1;
    int ponderacion = 0, deficit = 0;
    TClaveTerminos clave;
  };

  bool valida = false;
  // The figures are those of the timetable a search started from, and no valuation moved
  // them since: a combination is that timetable with its tree's moves made.
  bool base = false;
  // What the figures depend on besides the timetable.
  unsigned version = 0;
  const TSesion* sesiones = nullptr;
  int ultima = -1, profesores = 0, grupos = 0, semana = 0, dias = 0;
  signed char nivelPonder = 0;
  char ponderacionAlta = 0;
  unsigned char minimo = 0;
  bool ponder = false, alter = false;

  // The rows somebody reads: the teacher whose figures come from it (-1 none) and the
  // sessions whose tests read it.
  std::vector<int> filaEntidad[3];  // of each group, teacher and room
  std::unordered_map<const std::int32_t*, int> idFila;  // of other cells
  std::vector<int> profesorDeFila;
  std::vector<std::vector<int>> lectores;
  // For the valuation of a tree against the figures held: the rows it changed and its
  // sessions.
  TFilasTocadas tocadasArbol;
  std::vector<int> sesionesArbol;
  // Of each subject name (the last entry: none): the tree whose chains have a member of it.
  std::vector<unsigned> nombresArbol;
  unsigned selloArbol = 0;

  std::vector<TProfesor> profesor;
  std::vector<char> patrones;  // of each teacher, kCasillas cells: its pattern and codes
  std::vector<TSesionViva> sesion;
  // Of each session: the days its terms read where it was last valued (DiasLeidos), apart
  // from its record so that a row's readers are passed over at a byte each.
  std::vector<std::uint8_t> leidos;
  std::vector<int> sinGrupo;  // real sessions whose alternation row follows their choices and reads cells
  long long total[kCifrasValoracion] = {};
};
TValoracionViva viva;

bool VivaAlDia() {
  const TValoracionViva& v = viva;
  return v.valida && IndiceCadenasActivo() && v.version == VersionIndiceCadenas() && v.sesiones == Sesiones &&
         v.ultima == UltimaSesion &&
         v.profesores == NumProfesores && v.grupos == NumGrupos && v.semana == CasillasSemana() && v.dias == NumDias &&
         v.nivelPonder == NivelPonderFin && v.ponderacionAlta == PonderacionAlta && v.minimo == MinimoSesionesProf &&
         v.ponder == (PesoPonder != 0) && v.alter == (PesoAlter != 0);
}

// Where the cells lie among the occupancy rows: 0 a group's, 1 a teacher's, 2 a room's
// (its first layer), with the entity's index; false for other cells.
bool Entidad(const std::int32_t* celdas, int& clase, int& i) {
  auto en = [&](const std::int32_t* base, int cap, int largo) {
    if (!base || celdas < base || celdas >= base + static_cast<std::ptrdiff_t>(cap) * largo) return false;
    const std::ptrdiff_t d = celdas - base;
    if (d % largo != 0) return false;
    i = static_cast<int>(d / largo);
    return true;
  };
  if (CeldasGrupos && en(CeldasGrupos[0], CapGrupos, kCasillas)) clase = 0;
  else if (CeldasProfesores && en(CeldasProfesores[0], CapProfesores, kCasillas)) clase = 1;
  else if (CeldasAulas && en(CeldasAulas[0], CapAulas, kCeldasAula)) clase = 2;
  else return false;
  return true;
}

// The row of those cells, -1 for none; with nueva, added the first time.
int Fila(const std::int32_t* celdas, bool nueva = true) {
  if (!celdas) return -1;
  TValoracionViva& v = viva;
  int clase = 0, i = 0;
  int* id = nullptr;
  if (Entidad(celdas, clase, i)) {
    std::vector<int>& filas = v.filaEntidad[clase];
    if (static_cast<int>(filas.size()) <= i) {
      if (!nueva) return -1;
      filas.resize(static_cast<std::size_t>(i) + 1, -1);
    }
    id = &filas[i];
  } else if (!nueva) {
    const auto it = v.idFila.find(celdas);
    return it == v.idFila.end() ? -1 : it->second;
  } else {
    id = &v.idFila.try_emplace(celdas, -1).first->second;
  }
  if (*id < 0 && nueva) {
    *id = static_cast<int>(v.profesorDeFila.size());
    v.profesorDeFila.push_back(-1);
    v.lectores.emplace_back();
    v.tocadasArbol.Anadir();
  }
  return *id;
}

// The figures of teacher p, its day counts (gaps, cells, the minimum test's loads) taken
// again on the days of dias only (bit per day, all bits: every day): the others' stand.
// The stamps they were read with are left to the caller that keeps them (SellosProfesor).
void CifrasProfesor(int p, unsigned dias, TValoracionViva::TProfesor& f) {
  const std::int32_t* ocupacion = CeldasProfesores[p];  // p lies inside the capacity
  const char* patron = viva.patrones.data() + static_cast<std::size_t>(p) * kCasillas;
  const int semana = std::clamp(NumDias, 0, 8);
  // The days taken again, by their bits: one pass over those alone.
  for (unsigned quedan = dias & ((1u << semana) - 1u); quedan != 0; quedan &= quedan - 1u) {
    const int d = std::countr_zero(quedan);
    int* dia = f.dias[d];
    HuecosDia(ocupacion, patron, d, &dia[0], &dia[1], &dia[2]);
    if (MinimoSesionesProf) CargaDiaMinimo(p, d, dia[3], dia[4]);
  }
  int h = 0, x = 0, enP = 0;
  for (int d = 0; d < semana; ++d) {
    h += f.dias[d][0];
    x += f.dias[d][1];
    enP += f.dias[d][2];
  }
  int* cifras = f.cifras;
  cifras[0] = h / 2;
  cifras[1] = enP / 2;
  cifras[2] = x / 2;
  cifras[3] = ContarIncumplimientos(CeldasProfesores[p], FichasProfesores[p].CodigosPref);
  cifras[4] = 0;
  if (MinimoSesionesProf) {
    int cuenta[8], largo[8];
    for (int d = 0; d < semana; ++d) {
      cuenta[d] = f.dias[d][3];
      largo[d] = f.dias[d][4];
    }
    cifras[4] = !MinimoSesionesConCargas(p, -1, -1, cuenta, largo);
  }
}

// The stamps of teacher p's row on the days of dias, as CifrasProfesor read them into f.
void SellosProfesor(int p, unsigned dias, TValoracionViva::TProfesor& f) {
  const int fila = FilaProfesor(p);
  for (int d = 0; d < 8; ++d)
    if (dias >> d & 1u) f.sellos[d] = SelloFila(fila, d);
}

// The days of teacher p's row whose stamps moved since f was read (bit per day).
unsigned DiasCambiados(int p, const TValoracionViva::TProfesor& f) {
  const int fila = FilaProfesor(p);
  unsigned dias = 0;
  for (int d = 0; d < 8; ++d) dias |= static_cast<unsigned>(SelloFila(fila, d) != f.sellos[d]) << d;
  return dias;
}

// The ponderación failure and the alternation deficit of a real session (e its record) where
// it stands.
void TerminosSesion(int s, const TValoracionViva::TSesionViva& e, int& ponderacion, int& deficit) {
  ponderacion = deficit = 0;
  const TSesion& m = Sesiones[s];
  if (m.Casilla < 0) return;
  // The tests take the chain's start slot, as in the search.
  const int t = m.Casilla - (m.Desplazamiento + m.PosicionUnidad) * DuracionUnidad();
  if (PesoPonder != 0 && !ComprobarPonderacion(s, t, NivelPonderFin)) ponderacion = 1;
  if (PesoAlter != 0)
    deficit = 2 - (e.alternanciaSinCeldas ? 3 : ComprobarAlternancia(m, m.Casilla, 2));
}

// The days whose cells the terms of a placed session read (bit per day, all bits for any):
// the ponderación its unit's day in its group, the alternation the days either side of its
// own in its alternation row.
std::uint8_t DiasLeidos(const TSesion& m, int porDia) {
  if (m.Casilla < 0 || porDia <= 0) return 0;  // unplaced: no terms
  const int dia = m.Casilla / porDia;
  const int diaUnidad = (m.Casilla - m.PosicionUnidad * DuracionUnidad()) / porDia;
  if (dia > 6 || diaUnidad < 0 || diaUnidad > 7) return 0xFF;
  unsigned dias = 0;
  if (PesoPonder != 0) dias |= 1u << diaUnidad;
  if (PesoAlter != 0) dias |= (dia > 0 ? 1u << (dia - 1) : 0u) | 1u << (dia + 1);
  return static_cast<std::uint8_t>(dias);
}

// The stamp row of an entity's cells: -1 for none, -2 for cells outside the entities.
int FilaSello(const std::int32_t* celdas) {
  int clase = 0, i = 0;
  if (!celdas) return -1;
  if (!Entidad(celdas, clase, i)) return -2;
  return clase == 0 ? FilaGrupo(i) : clase == 1 ? FilaProfesor(i) : FilaAula(i);
}

// What the terms of real session s (e its record) read where it stands, into k: the
// ponderación its unit's day in its group (level 0 asks nothing), the alternation the days
// either side of its own in its alternation row. n −1 when that cannot be told: a row that
// follows the run's choices, or cells outside the entities or the week.
void LeerClave(int s, const TValoracionViva::TSesionViva& e, TClaveTerminos& k) {
  const TSesion& m = Sesiones[s];
  k.casilla = m.Casilla;
  k.desplazamiento = m.Desplazamiento;
  k.n = 0;
  if (m.Casilla < 0) return;  // unplaced: no terms
  const int porDia = CasillasDia();
  const int dia = porDia > 0 ? m.Casilla / porDia : -1;
  const int diaUnidad = porDia > 0 ? (m.Casilla - m.PosicionUnidad * DuracionUnidad()) / porDia : -1;
  const bool ponder = PesoPonder != 0 && NivelPonderFin != 0, alter = PesoAlter != 0;
  if (dia < 0 || dia > 6 || diaUnidad < 0 || diaUnidad > 7 || !e.alternanciaFija ||
      (ponder && e.filaPonderacion == -2) || (alter && e.filaAlternancia == -2)) {
    k.n = -1;
    return;
  }
  auto leer = [&](int fila, int d) {
    k.celda[k.n] = fila * 8 + d;
    k.sello[k.n++] = SelloFila(fila, d);
  };
  if (ponder && e.filaPonderacion >= 0) leer(e.filaPonderacion, diaUnidad);
  if (alter && e.filaAlternancia >= 0) {
    if (dia > 0) leer(e.filaAlternancia, dia - 1);
    leer(e.filaAlternancia, dia + 1);
  }
}

// Whether the terms valued with k stand for session s: it stands where it stood and the
// cells they read kept their stamps.
bool Vigente(int s, const TClaveTerminos& k) {
  if (k.n < 0) return false;
  const TSesion& m = Sesiones[s];
  if (m.Casilla != k.casilla || m.Desplazamiento != k.desplazamiento) return false;
  for (int i = 0; i < k.n; ++i)
    if (detalle_celdas::Sellos[k.celda[i]] != k.sello[i]) return false;
  return true;
}

// The terms of real session s (e its record), valued again unless they stand; true when
// valued again.
bool TerminosAlDia(int s, const TValoracionViva::TSesionViva& e, int& ponderacion, int& deficit,
                   TClaveTerminos& clave) {
  if (Vigente(s, clave)) return false;
  TerminosSesion(s, e, ponderacion, deficit);
  LeerClave(s, e, clave);
  return true;
}

void SumarProfesor(const TValoracionViva::TProfesor& f, int signo) {
  // Order of Cifras: gaps, 'p' hours, 'x' hours, conditions, minimum.
  for (int k = 0; k < 5; ++k) viva.total[k] += signo * f.cifras[k];
}

void SumarSesion(const TValoracionViva::TSesionViva& e, int signo) {
  viva.total[5] += signo * e.ponderacion;
  viva.total[6] += signo * e.deficit;
}

// The group row the ponderación test reads for the session; null when it reads none.
const std::int32_t* FilaPonderacion(const TSesion& m) {
  return m.Grupo >= 0 && m.Grupo < NumGrupos && m.Grupo < CapGrupos ? CeldasGrupos[m.Grupo] : nullptr;
}

void ConstruirViva() {
  TValoracionViva& v = viva;
  v = {};
  v.version = VersionIndiceCadenas();
  v.sesiones = Sesiones;
  v.ultima = UltimaSesion;
  v.profesores = NumProfesores;
  v.grupos = NumGrupos;
  v.semana = CasillasSemana();
  v.dias = NumDias;
  v.nivelPonder = NivelPonderFin;
  v.ponderacionAlta = PonderacionAlta;
  v.minimo = MinimoSesionesProf;
  v.ponder = PesoPonder != 0;
  v.alter = PesoAlter != 0;
  v.profesor.resize(std::max(std::min(NumProfesores, CapProfesores), 0));
  v.patrones.assign(v.profesor.size() * kCasillas, '.');
  for (int p = 0; p < static_cast<int>(v.profesor.size()); ++p) {
    if (FichasProfesores[p].Indice == kNinguno) continue;
    PatronHuecos(FichasProfesores, p, v.patrones.data() + static_cast<std::size_t>(p) * kCasillas);
    v.profesorDeFila[Fila(CeldasProfesores[p])] = p;
    SellosProfesor(p, 0xFFu, v.profesor[p]);
    CifrasProfesor(p, 0xFFu, v.profesor[p]);
    SumarProfesor(v.profesor[p], 1);
  }
  v.sesion.resize(std::max(std::min(UltimaSesion + 1, CapSesiones), 0));
  v.leidos.assign(v.sesion.size(), 0);
  const bool conPonderacion = v.ponder && NivelPonderFin != 0;
  for (int s = 0; s < static_cast<int>(v.sesion.size()); ++s) {
    const TSesion& m = Sesiones[s];
    if (!EsMiembroReal(m)) continue;
    TValoracionViva::TSesionViva& e = v.sesion[s];
    e.real = true;
    e.alternanciaSinCeldas = AlternanciaSinCeldas(m);
    // Without a ponderación level, and with an alternation its line answers (or none), the
    // session's terms read no cells: while it stays they stand, so it reads no row.
    const bool leeFilas = e.leeFilas = conPonderacion || (v.alter && !e.alternanciaSinCeldas);
    const int grupo = Fila(FilaPonderacion(m));
    if (grupo >= 0 && leeFilas) v.lectores[grupo].push_back(s);
    e.filaPonderacion = FilaSello(FilaPonderacion(m));
    e.alternanciaFija = m.GrupoReasignado < kVarios || m.Grupo < kVarios;
    if (e.alternanciaFija) {
      const int alternancia = Fila(OcupacionAlternancia(m));
      if (alternancia >= 0 && alternancia != grupo && leeFilas) v.lectores[alternancia].push_back(s);
      e.filaAlternancia = FilaSello(OcupacionAlternancia(m));
    } else if (leeFilas) {
      v.sinGrupo.push_back(s);
    }
    TerminosSesion(s, e, e.ponderacion, e.deficit);
    LeerClave(s, e, e.clave);
    v.leidos[s] = DiasLeidos(m, CasillasDia());
    SumarSesion(e, 1);
  }
  v.valida = true;
}

// Brings the figures held to the current timetable: the teacher days and the sessions whose
// cells' stamps moved since they were read are valued again.
void ActualizarViva() {
  TValoracionViva& v = viva;
  for (int p = 0; p < static_cast<int>(v.profesor.size()); ++p) {
    if (FichasProfesores[p].Indice == kNinguno) continue;
    TValoracionViva::TProfesor& f = v.profesor[p];
    if (const unsigned dias = DiasCambiados(p, f)) {
      SumarProfesor(f, -1);
      SellosProfesor(p, dias, f);
      CifrasProfesor(p, dias, f);
      SumarProfesor(f, 1);
    }
  }
  const int porDia = CasillasDia();
  for (int s = 0; s < static_cast<int>(v.sesion.size()); ++s) {
    TValoracionViva::TSesionViva& e = v.sesion[s];
    if (!e.real) continue;
    const int ponderacion = e.ponderacion, deficit = e.deficit;
    if (!TerminosAlDia(s, e, e.ponderacion, e.deficit, e.clave)) continue;
    v.total[5] += e.ponderacion - ponderacion;
    v.total[6] += e.deficit - deficit;
    v.leidos[s] = DiasLeidos(Sesiones[s], porDia);
  }
}

void Ponderar(TCombinacion& r) {
  const float huecos = r.Cifras[0], horasP = r.Cifras[1], horasX = r.Cifras[2], condiciones = r.Cifras[3],
              minimo = r.Cifras[4], ponderacion = r.Cifras[5], alternancia = r.Cifras[6];
  float valor = static_cast<float>(PesoHuecos) * huecos;
  valor += 100.0f * condiciones;
  valor += 1000.0f * minimo;
  valor += static_cast<float>(PesoProhib) * horasX;
  valor += static_cast<float>(PesoPrefer) * horasP;
  valor += static_cast<float>(PesoPonder) * ponderacion;
  valor += static_cast<float>(PesoAlter) * alternancia;
  r.Valor = valor;
}

// The valuation of the current timetable into r: from what changed since the last one while
// a run's chain index is active, else a full recount.
void Valorar(TCombinacion& r) {
  if (!IndiceCadenasActivo()) {
    viva.valida = false;
    ValorarEn(r);
    return;
  }
  if (VivaAlDia()) ActualizarViva();
  else ConstruirViva();
  for (int k = 0; k < kCifrasValoracion; ++k) r.Cifras[k] = static_cast<float>(viva.total[k]);
  Ponderar(r);
}

// The valuation of the current timetable into r as the figures held plus what the tree
// changed, when they are those of the timetable the search started from: the rows its
// chains left and took, on those days, are the only ones whose cells differ (every step
// that failed was undone), so only the teachers of those rows, the chains' own sessions and
// the sessions whose terms read those rows on those days are valued again, against the
// figures held, which stay as they are. false: r was not valued.
bool ValorarArbol(const TNodoBusqueda* arbol, TCombinacion& r) {
  TValoracionViva& v = viva;
  if (!v.base || !VivaAlDia()) return false;
  if (++v.selloArbol == 0) {  // the marks' count starts over: none may look current
    for (TValoracionViva::TSesionViva& e : v.sesion) e.selloArbol = 0;
    std::fill(v.nombresArbol.begin(), v.nombresArbol.end(), 0u);
    v.selloArbol = 1;
  }
  const unsigned sello = v.selloArbol;
  const int unidad = DuracionUnidad();
  TFilasTocadas& tocadas = v.tocadasArbol;
  std::vector<int>& sesiones = v.sesionesArbol;
  tocadas.Empezar();
  sesiones.clear();
  v.nombresArbol.resize(CapNombresAsig + 1, 0u);
  auto nombre = [&](const TSesion& m) -> unsigned& {
    return v.nombresArbol[m.NombreAsig >= 0 && m.NombreAsig < CapNombresAsig ? m.NombreAsig : CapNombresAsig];
  };
  auto sesion = [&](int s) {
    if (s < 0 || s >= static_cast<int>(v.sesion.size())) return;
    TValoracionViva::TSesionViva& e = v.sesion[s];
    if (!e.real || e.selloArbol == sello) return;
    // Terms that read no cells stand while it stays placed, or unplaced (clave: where it was).
    if (!e.leeFilas && (e.clave.casilla >= 0) == (Sesiones[s].Casilla >= 0)) return;
    e.selloArbol = sello;
    sesiones.push_back(s);
  };
  // The row of group or teacher i (clase 0 or 1), as Fila (its cells, false) finds it.
  auto fila = [&](int clase, int i, std::uint8_t dias) {
    const std::vector<int>& filas = v.filaEntidad[clase];
    if (const int f = i < static_cast<int>(filas.size()) ? filas[i] : -1; f >= 0) tocadas.Notar(f, dias);
  };
  bool cabe = true;
  auto recorrer = [&](auto&& self, const TNodoBusqueda* nodo) -> void {
    if (!nodo) return;
    for (const TEntradaNodo& e : nodo->Entradas) {
      if (e.Cadena < 0) continue;
      cabe = RecorrerCadena(e.Cadena, [&](int j) {
        const TSesion& m = Sesiones[j];
        nombre(m) = sello;
        if (!EsMiembroReal(m)) return true;
        sesion(j);
        // The days of the member's cells where it was and where it is, on each of its rows.
        const int desde = (m.Desplazamiento + m.PosicionUnidad) * unidad;
        const int largo = std::max<int>(m.Duracion, 1) - 1;
        std::uint8_t dias = 0;
        for (int casilla : {e.CasillaQuitada, e.CasillaNueva})
          if (casilla >= 0) dias |= DiasDe(casilla + desde, casilla + desde + largo);
        if (dias == 0) return true;
        const int g = GrupoParaColocar(m), gq = GrupoParaQuitar(m);
        const int p = ProfesorParaColocar(m), pq = ProfesorParaQuitar(m);
        if (CeldasGrupos) {
          if (g >= 0 && g < CapGrupos) fila(0, g, dias);
          if (gq != g && gq >= 0 && gq < CapGrupos) fila(0, gq, dias);
        }
        if (CeldasProfesores) {
          if (p >= 0 && p < CapProfesores) fila(1, p, dias);
          if (pq != p && pq >= 0 && pq < CapProfesores) fila(1, pq, dias);
        }
        return true;
      }) && cabe;
      self(self, e.Hijo);
    }
  };
  recorrer(recorrer, arbol);
  if (!cabe) return false;

  // Without ponderación a session that stays reads only whether the days beside its own hold
  // a chain with a member of its subject name and group: that changes only when the tree
  // moved a chain with a member of its subject name.
  const bool conPonderacion = PesoPonder != 0 && NivelPonderFin != 0;
  auto mueveSuLinea = [&](int s) { return nombre(Sesiones[s]) == sello; };
  long long total[kCifrasValoracion];
  std::copy(std::begin(v.total), std::end(v.total), total);
  for (int f : tocadas.filas) {
    const unsigned dias = tocadas.dias[f];
    if (const int p = v.profesorDeFila[f]; p >= 0) {
      TValoracionViva::TProfesor ahora = v.profesor[p];
      CifrasProfesor(p, dias, ahora);
      for (int k = 0; k < 5; ++k) total[k] += ahora.cifras[k] - v.profesor[p].cifras[k];
    }
    // The readers whose terms, where they were last valued, read a day of those.
    for (int s : v.lectores[f])
      if ((v.leidos[s] & dias) != 0 && (conPonderacion || mueveSuLinea(s))) sesion(s);
  }
  for (int s : v.sinGrupo) sesion(s);
  for (int s : sesiones) {
    const TValoracionViva::TSesionViva& e = v.sesion[s];
    int ponderacion = 0, deficit = 0;
    TerminosSesion(s, e, ponderacion, deficit);
    total[5] += ponderacion - e.ponderacion;
    total[6] += deficit - e.deficit;
  }
  for (int k = 0; k < kCifrasValoracion; ++k) r.Cifras[k] = static_cast<float>(total[k]);
  Ponderar(r);
  return true;
}
}  // namespace

void ReservarCombinaciones() {
  Combinaciones = registros;
  CapCombinaciones = kRegistrosCombinaciones;
}

TCombinacion& ListaCambios() {
  ReservarCombinaciones();
  return registros[kRegistroCambios];
}

void LimpiarCombinaciones(int modo) {
  ReservarCombinaciones();
  if (modo != 1) {
    for (int c = 0; c < registrosEscritos; ++c) Vaciar(registros[c]);
    registrosEscritos = 0;
    huellasAlDia = 0;
  }
  Vaciar(registros[kRegistroCambios]);
  NumCombinaciones = 0;
}

void ValorarEn(TCombinacion& r) {
  for (float& f : r.Cifras) f = 0;
  float& huecos = r.Cifras[0];
  float& horasP = r.Cifras[1];
  float& horasX = r.Cifras[2];
  float& condiciones = r.Cifras[3];
  float& minimo = r.Cifras[4];
  float& ponderacion = r.Cifras[5];
  float& alternancia = r.Cifras[6];
  for (int p = 0; p < NumProfesores && p < CapProfesores; ++p) {
    if (FichasProfesores[p].Indice == kNinguno) continue;
    int h = 0, x = 0, enP = 0;
    HuecosEntidad(FichasProfesores, p, &h, &x, &enP);
    huecos += static_cast<float>(h / 2);
    horasX += static_cast<float>(x / 2);
    horasP += static_cast<float>(enP / 2);
    condiciones += static_cast<float>(
        ContarIncumplimientos(CeldasProfesores[p], FichasProfesores[p].CodigosPref));
    if (MinimoSesionesProf &&
        !ComprobarMinimoSesiones(p, -1, -1, static_cast<signed char>(MinimoSesionesProf)))
      minimo += 1;
  }
  const int unidad = DuracionUnidad();
  for (int s = 0; s <= UltimaSesion && s < CapSesiones; ++s) {
    const TSesion& m = Sesiones[s];
    if (m.Casilla < 0 || !EsMiembroReal(m)) continue;
    // The tests take the chain's start slot, as in the search.
    const int t = m.Casilla - (m.Desplazamiento + m.PosicionUnidad) * unidad;
    if (PesoPonder != 0 && !ComprobarPonderacion(s, t, NivelPonderFin)) ponderacion += 1;
    if (PesoAlter != 0) alternancia += static_cast<float>(2 - ComprobarAlternancia(m, m.Casilla, 2));
  }
  Ponderar(r);
}

void ValorarEstadoActual() {
  ReservarCombinaciones();
  TCombinacion& r = registros[kRegistroValoracion];
  Usados(r) = EnUso(r);
  r.NumMovimientos = 0;
  Valorar(r);
  viva.base = true;
}

void RecogerMovimientos(const TNodoBusqueda* nodo) { Recoger(nodo, ListaCambios()); }

void RegistrarCombinacion(const TNodoBusqueda* nodo) {
  const int n = NumCombinaciones;
  LimpiarCombinaciones(1);
  NumCombinaciones = n;
  RecogerMovimientos(nodo);
  const TCombinacion& cambios = registros[kRegistroCambios];
  const std::uint64_t huella = HuellaMovimientos(cambios);
  for (int c = 0; c < n; ++c)
    if ((c >= huellasAlDia || huellas[c] == huella) && MismosMovimientos(registros[c], cambios)) return;
  if (n >= kMaxCombinaciones) return;
  TCombinacion& nueva = registros[n];
  registrosEscritos = std::max(registrosEscritos, n + 1);
  Copiar(nueva, cambios);
  if (n <= huellasAlDia) {
    huellas[n] = huella;
    huellasAlDia = std::max(huellasAlDia, n + 1);
  }
  if (!ValorarArbol(nodo, nueva)) {
    Valorar(nueva);
    viva.base = false;  // the figures held are this timetable's now
  }
  NumCombinaciones = n + 1;
  FijarEtiqueta("labCombEncontradas", std::to_string(NumCombinaciones));
}

int CompararCombinaciones(int a, int b) {
  if (registros[a].Valor > registros[b].Valor) return 1;
  if (registros[a].Valor < registros[b].Valor) return -1;
  return 0;
}

void IntercambiarCombinaciones(int a, int b) {
  TCombinacion &x = registros[a], &y = registros[b];
  std::swap_ranges(x.Movimientos, x.Movimientos + std::max(EnUso(x), EnUso(y)), y.Movimientos);
  std::swap(Usados(x), Usados(y));
  std::swap(x.NumMovimientos, y.NumMovimientos);
  std::swap(x.Cifras, y.Cifras);
  std::swap(x.Valor, y.Valor);
  if (a < huellasAlDia && b < huellasAlDia) std::swap(huellas[a], huellas[b]);
  else huellasAlDia = std::min({huellasAlDia, a, b});
  if (a < kMaxCombinaciones && b < kMaxCombinaciones) registrosEscritos = std::max({registrosEscritos, a + 1, b + 1});
}

int BuscarAvanzada(int s, int casillaAnterior) {
  ValorarEstadoActual();
  LimpiarCombinaciones(0);
  NivelAlterIni = NivelAlterFin = 0;
  NivelMinimoSesiones = 0;
  for (const char* etiqueta : {"labPond", "labAlter", "labContig", "labPrefer", "labProhib"})
    FijarEtiqueta(etiqueta, "");

  for (int r = 0; r < Potencia; ++r) {
    FijarEtiqueta("labPot", std::to_string(r + 1));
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
    BuscarRecursiva(raiz, r, 0, 0, 0, 0);
    LiberarArbol(raiz);
    RaizBusqueda = nullptr;
  }

  const bool flexible = EnConexionFlexible(s);
  if (NumCombinaciones == 0) {
    if (!flexible) EstadoBotones(false);
    return 0;
  }
  OrdenarShell(NumCombinaciones, CompararCombinaciones, IntercambiarCombinaciones);
  const bool editada = ModoGeneracion == "PonerEditada" || ModoGeneracion == "MoverEditada";
  if (OpcionMostrarCambios && InformesEnCurso().MostrarCambios) {
    const int r = InformesEnCurso().MostrarCambios(2);
    if (r == 3) {
      PararComoBoton();
      return 0;
    }
    if (r == 2) {
      if (editada) SalirComoBoton();
      return 0;
    }
    if (-r >= 0 && -r < NumCombinaciones) AplicarCombinacion(-r);
    if (editada) {
      SalirComoBoton();
      return 0;
    }
    if (ParadaGeneracion == 1) ParadaGeneracion = 3;
  } else {
    AplicarCombinacion(0);
  }
  if (!flexible) EstadoBotones(true);
  return 1;
}
