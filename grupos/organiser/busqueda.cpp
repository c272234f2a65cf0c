// The organiser's displacement search: the search tree, the three generators of
// alternatives that move other students out of a group to make room, and the operations
// that place, remove and restore blocks of students.
#include <algorithm>
#include <new>

#include "grupos/data/estado.h"
#include "grupos/organiser/organizador.h"

namespace {

// One more than kBloques because CreaArbol gives the last node of a level type -2: a full level is
// 200 blocks and an end mark that EnUso rejects.
constexpr int kNodosNivel = 201;
constexpr int kBloques = 200;

// The state of the generators between calls.
int Fase = 1;
// 1 makes the generator of the current phase start from its first position; 0 makes it resume
// where its last alternative left it.
int PrimeraFase = 1;
// The position of one generator. It outlives the call, so asking again with primera at 0 goes on
// from the same group, type or subject.
struct TGenerador {
  int grupo = 0, tipo = 0, asig = 0;
  // A node without subjects has one alternative per position: the next call moves on.
  bool avanzar = false;
  // One entry per subject slot, handed to ProbarConDesplazados at every try and set back to -1 and
  // 0 whenever a position is exhausted or a generator starts anew.
  std::vector<int> divisiones;
  std::vector<long long> ordenes;
  void Reiniciar() {
    divisiones.assign(static_cast<std::size_t>(NumAsigUsadas), -1);
    ordenes.assign(static_cast<std::size_t>(NumAsigUsadas), 0);
    avanzar = false;
  }
};
TGenerador Gen1, Gen2, Gen3;

TClaveAsig& Clave(int s) { return ClavesAsig[static_cast<std::size_t>(s)]; }
TColocacion& Reg(int i) { return ColocacionesOrg[static_cast<std::size_t>(i)]; }
// The subject is tested first because Clave indexes with it. An empty slot and a division of -1
// both give false, which is how Poner and Quitar skip them.
bool DivisionValida(int s, int v) { return s >= 0 && v >= 0 && v < Clave(s).ndiv; }
// The amount BuscarColocacion takes off MemoriaOrg while it runs and gives back at its end. With
// 10 subjects in use it is 1608 * 10 + 7236 = 23316.
int MemoriaNivel() { return 1608 * NumAsigUsadas + 7236; }

// Blocks fill a level from the front without gaps, so loops over a level stop at the first node
// that fails this test.
bool EnUso(const TNodoArbol& n) { return n.tipo != -2 && n.cuenta > 0; }

// Places or removes one student: the group, the divisions and connections given per slot.
void Poner(TColocacion& c, int g, const std::vector<TRanuraNodo>& ranuras, bool anteriores, char opcion) {
  // With a negative g the record's group and the counters per group stay untouched; the division
  // totals and the record's slots still change.
  if (g >= 0) {
    c.grupo = g;
    ++ClavesCurso[static_cast<std::size_t>(c.curso)].alu[static_cast<std::size_t>(g)];
  }
  for (int m = 0; m < NumAsigUsadas; ++m) {
    const TRanuraNodo& r = ranuras[static_cast<std::size_t>(m)];
    const int v = anteriores ? r.divAnterior : r.divNueva;
    const int con = anteriores ? r.conAnterior : r.conNueva;
    if (!DivisionValida(r.asig, v)) continue;
    TClaveAsig& k = Clave(r.asig);
    if (g >= 0) {
      ++k.cnt[static_cast<std::size_t>(v)][static_cast<std::size_t>(g)];
      // There is one connection per division and group, so the last student placed sets it for all
      // who share them.
      k.con[static_cast<std::size_t>(v)][static_cast<std::size_t>(g)] = con;
    }
    ++k.tot[static_cast<std::size_t>(v)];
    c.ranuras[m].division = v;
    c.ranuras[m].conexion = con;
  }
  // Options 'A' to 'J' use columns 0 to 9, so 'C' counts in column 2. Students with another option
  // value are not counted here.
  if (opcion >= 'A' && opcion <= 'J' && g >= 0)
    ++ClavesCurso[static_cast<std::size_t>(c.curso)].opc[static_cast<std::size_t>(g)][static_cast<std::size_t>(opcion - 'A')];
}

// The mirror of Poner. It must get the same group, slots and choice of old or new divisions that
// the student was placed with, or the counters no longer match the records.
void Quitar(TColocacion& c, int g, const std::vector<TRanuraNodo>& ranuras, bool anteriores, char opcion) {
  if (g >= 0) --ClavesCurso[static_cast<std::size_t>(c.curso)].alu[static_cast<std::size_t>(g)];
  // From here BuscarSinColocar can find the record again, which is what lets a block be moved and
  // later put back.
  c.grupo = -1;
  for (int m = 0; m < NumAsigUsadas; ++m) {
    const TRanuraNodo& r = ranuras[static_cast<std::size_t>(m)];
    const int v = anteriores ? r.divAnterior : r.divNueva;
    if (!DivisionValida(r.asig, v)) continue;
    TClaveAsig& k = Clave(r.asig);
    if (g >= 0) {
      int& n = k.cnt[static_cast<std::size_t>(v)][static_cast<std::size_t>(g)];
      // When the last student leaves, the division has no connection in that group, and the next
      // one placed there sets it afresh.
      if (--n == 0) k.con[static_cast<std::size_t>(v)][static_cast<std::size_t>(g)] = -1;
    }
    --k.tot[static_cast<std::size_t>(v)];
    c.ranuras[m].division = -1;
    c.ranuras[m].conexion = -1;
  }
  if (opcion >= 'A' && opcion <= 'J' && g >= 0)
    --ClavesCurso[static_cast<std::size_t>(c.curso)].opc[static_cast<std::size_t>(g)][static_cast<std::size_t>(opcion - 'A')];
}

// The first record not fixed, of the node's course, option and repeater flag, with no group
// and of the node's type.
int BuscarSinColocar(const TNodoArbol& nodo) {
  // Students equal in these fields are interchangeable: the first in record order is taken, so
  // putting a block back may use other records than those taken out.
  for (int i = 0; i < NumColocaciones; ++i) {
    const TColocacion& c = Reg(i);
    if (!c.fija && c.curso == nodo.curso && c.grupo < 0 && c.opcion == nodo.opcion && c.repite == nodo.repite &&
        c.tipo == nodo.tipo)
      return i;
  }
  return -1;
}

// The first record not fixed in group g carrying the node's subjects with the divisions given.
int BuscarColocado(const TNodoArbol& nodo, int g, bool anteriores) {
  if (g < 0) return -1;
  for (int i = 0; i < NumColocaciones; ++i) {
    const TColocacion& c = Reg(i);
    if (c.fija || c.curso != nodo.curso || c.grupo != g || c.opcion != nodo.opcion || c.repite != nodo.repite) continue;
    bool igual = true;
    // Slots are compared by position. Where the subject is negative only that has to agree, and
    // the divisions are ignored.
    for (int m = 0; m < NumAsigUsadas && igual; ++m) {
      const TRanuraNodo& r = nodo.ranuras[static_cast<std::size_t>(m)];
      igual = c.ranuras[m].asig == r.asig &&
              (r.asig < 0 || c.ranuras[m].division == (anteriores ? r.divAnterior : r.divNueva));
    }
    if (igual) return i;
  }
  return -1;
}

}  // namespace

int BuscarColocadoNuevo(const TNodoArbol& nodo) { return BuscarColocado(nodo, nodo.grupoNuevo, false); }
int BuscarColocadoAnterior(const TNodoArbol& nodo) { return BuscarColocado(nodo, nodo.grupoAnterior, true); }

void ColocarAlumnoNodo(const TNodoArbol& nodo, TColocacion& c) { Poner(c, nodo.grupoNuevo, nodo.ranuras, false, nodo.opcion); }
void DeshacerAlumnoNodo(const TNodoArbol& nodo, TColocacion& c) { Quitar(c, nodo.grupoNuevo, nodo.ranuras, false, nodo.opcion); }

// Each placement gives its record a group, so the next search finds another student; this needs
// grupoNuevo to be 0 or more. If the unplaced students run out, the loop ends with fewer than
// cuenta placed.
void ColocarNodo(const TNodoArbol& nodo) {
  for (int n = 0; n < nodo.cuenta; ++n) {
    const int i = BuscarSinColocar(nodo);
    if (i < 0) return;
    ColocarAlumnoNodo(nodo, Reg(i));
  }
}

// Takes records that have no group, so the students must have left their new group first.
void ReponerNodo(const TNodoArbol& nodo) {
  for (int n = 0; n < nodo.cuenta; ++n) {
    const int i = BuscarSinColocar(nodo);
    if (i < 0) return;
    Poner(Reg(i), nodo.grupoAnterior, nodo.ranuras, true, nodo.opcion);
  }
}

// Every student undone loses the group, so the same search then yields the next one of the block.
void DeshacerNodo(const TNodoArbol& nodo) {
  for (int n = 0; n < nodo.cuenta; ++n) {
    const int i = BuscarColocadoNuevo(nodo);
    if (i < 0) return;
    DeshacerAlumnoNodo(nodo, Reg(i));
  }
}

// Uses the old divisions and connections, and so must run while the block still sits in
// grupoAnterior.
void QuitarNodo(const TNodoArbol& nodo) {
  for (int n = 0; n < nodo.cuenta; ++n) {
    const int i = BuscarColocadoAnterior(nodo);
    if (i < 0) return;
    Quitar(Reg(i), nodo.grupoAnterior, nodo.ranuras, true, nodo.opcion);
  }
}

void DeshacerNivel(TNivelArbol& nivel) {
  for (std::size_t i = 0; i < nivel.size() && i < kBloques && EnUso(nivel[i]); ++i) {
    if (nivel[i].grupoNuevo >= 0) DeshacerNodo(nivel[i]);
    if (nivel[i].hijos) DeshacerNivel(*nivel[i].hijos);
  }
}

void ReponerNivel(TNivelArbol& nivel) {
  for (std::size_t i = 0; i < nivel.size() && i < kBloques && EnUso(nivel[i]); ++i) {
    if (nivel[i].grupoAnterior >= 0) ReponerNodo(nivel[i]);
    if (nivel[i].hijos) ReponerNivel(*nivel[i].hijos);
  }
}

// Two full passes over the subtree: all blocks leave their new groups before any returns to its
// old one. ReponerNodo only finds records without a group, so the order cannot be turned round.
void RestaurarNivel(TNivelArbol& nivel) {
  DeshacerNivel(nivel);
  ReponerNivel(nivel);
}

// A count of 0 takes the node out of use for EnUso. The slots are sized from NumAsigUsadas, so
// that must be set before any tree is made.
void IniciarNodo(TNodoArbol& nodo) {
  nodo.tipo = -1;
  nodo.cuenta = 0;
  nodo.curso = -1;
  nodo.opcion = 0;
  nodo.repite = false;
  nodo.grupoAnterior = nodo.grupoNuevo = -1;
  nodo.ranuras.assign(static_cast<std::size_t>(NumAsigUsadas + 1), TRanuraNodo{});
  nodo.hijos.reset();
}

void CopiarNodo(TNodoArbol& destino, const TNodoArbol& origen) {
  destino.tipo = origen.tipo;
  destino.cuenta = origen.cuenta;
  destino.curso = origen.curso;
  destino.opcion = origen.opcion;
  destino.repite = origen.repite;
  destino.grupoNuevo = origen.grupoNuevo;
  destino.grupoAnterior = origen.grupoAnterior;
  destino.ranuras = origen.ranuras;
  destino.hijos.reset();  // the blocks copied from the candidate buffer have no children
}

// n includes the end mark, so a caller who needs 3 blocks asks for 4. It must be at least 1, since
// back() needs an element, and anything above 201 is cut to 201.
std::unique_ptr<TNivelArbol> CreaArbol(int n) {
  n = std::min(n, kNodosNivel);
  try {
    auto nivel = std::make_unique<TNivelArbol>(static_cast<std::size_t>(n));
    for (TNodoArbol& nodo : *nivel) IniciarNodo(nodo);
    nivel->back().tipo = -2;
    return nivel;
  } catch (const std::bad_alloc&) {
    MemInsuf("EN CREA ARBOL 1");
    // Any state other than 0 ends the generators and the search loops. The -111 tells this case
    // from a stop by the user, so that BuscarColocacion does not overwrite state 2 with 1.
    EstadoOrg = 2;
    AlumnoActual = -111;
    return nullptr;
  }
}

// Adds m students like record c to a block of equal ones, or opens a new block, and returns the
// number of blocks in use. A block that has reached 3 takes no more: four equal students added one
// by one give blocks of 3 and 1.
int AgruparDesplazado(const TColocacion& c, TNivelArbol& candidatos, int m) {
  std::size_t i = 0;
  for (; i < kBloques && i < candidatos.size() && EnUso(candidatos[i]); ++i) {
    TNodoArbol& n = candidatos[i];
    if (n.cuenta >= 3 || n.curso != c.curso || n.grupoAnterior != c.grupo || n.opcion != c.opcion ||
        n.repite != c.repite)
      continue;
    bool igual = true;
    for (int k = 0; k < NumAsigUsadas && igual; ++k)
      igual = n.ranuras[static_cast<std::size_t>(k)].asig == c.ranuras[k].asig &&
              n.ranuras[static_cast<std::size_t>(k)].divAnterior == c.ranuras[k].division;
    if (!igual) continue;
    n.cuenta += m;
    // The match may lie before other blocks, so i is not the total and the blocks are counted.
    return static_cast<int>(std::count_if(candidatos.begin(), candidatos.begin() + static_cast<long>(std::min<std::size_t>(kBloques, candidatos.size())), EnUso));
  }
  // With all 200 blocks taken and no match, nothing is added and the count returned stays at 200.
  if (i < kBloques && i < candidatos.size() && candidatos[i].tipo != -2) {
    TNodoArbol& n = candidatos[i];
    n.tipo = c.tipo;
    n.curso = c.curso;
    n.grupoAnterior = c.grupo;
    n.grupoNuevo = -1;
    n.opcion = c.opcion;
    n.repite = c.repite;
    n.cuenta = m;
    for (int k = 0; k < NumAsigUsadas; ++k) {
      TRanuraNodo& r = n.ranuras[static_cast<std::size_t>(k)];
      r.asig = c.ranuras[k].asig;
      r.divAnterior = c.ranuras[k].division;
      r.conAnterior = c.ranuras[k].division >= 0 ? c.ranuras[k].conexion : -1;
      // Where the block goes is still open; the search one level down fills this in.
      r.divNueva = r.conNueva = -1;
    }
    ++i;
  }
  return static_cast<int>(i);
}

namespace {

void VaciarCandidatos(TNivelArbol& candidatos) {
  // Stops before the end mark at index 200, which IniciarNodo would turn into an ordinary node.
  for (std::size_t i = 0; i < kBloques && i < candidatos.size(); ++i) IniciarNodo(candidatos[i]);
}

// What every generator does at one position: gather the students to move, and try the node
// in group g without them. The number of blocks, or 0.
template <typename Desplazar>
int ProbarPosicion(TNodoArbol& nodo, TNivelArbol& candidatos, int g, TGenerador& gen, int a, int b, int c,
                   Desplazar desplazar) {
  // Without this the students gathered at the previous position would be mixed with those of this
  // one.
  VaciarCandidatos(candidatos);
  int bloques = 0;
  for (int i = 0; i < NumColocaciones; ++i)
    if (desplazar(Reg(i))) bloques = AgruparDesplazado(Reg(i), candidatos, 1);
  // With nobody to move, the position offers nothing that a direct placement would not, so it is
  // passed over.
  if (bloques < 1 || g < 0) return 0;
  std::vector<int> divisiones(static_cast<std::size_t>(NumAsigUsadas), -1), conexiones = divisiones;
  if (!ProbarConDesplazados(nodo, candidatos, g, nodo.curso, gen.divisiones, gen.ordenes, divisiones, conexiones, a, b,
                            c)) {
    // The position is exhausted: the next one must start from fresh divisions, not from where this
    // one ended.
    gen.Reiniciar();
    return 0;
  }
  nodo.grupoNuevo = g;
  // A slot with a subject clears this again, so the next call stays at the same position and goes
  // on from the divisions kept in gen until the try fails.
  gen.avanzar = true;
  for (int m = 0; m < NumAsigUsadas; ++m) {
    nodo.ranuras[static_cast<std::size_t>(m)].divNueva = divisiones[static_cast<std::size_t>(m)];
    nodo.ranuras[static_cast<std::size_t>(m)].conNueva = conexiones[static_cast<std::size_t>(m)];
    if (nodo.ranuras[static_cast<std::size_t>(m)].asig >= 0) gen.avanzar = false;
  }
  return bloques;
}

int GruposCurso(int curso) { return curso >= 0 ? ClavesCurso[static_cast<std::size_t>(curso)].NG : 0; }

}  // namespace

// Walks the pairs of group and type, moving all the students of one type out of one group. Returns
// the number of blocks left in candidatos, or -1 when the pairs are used up or the search was
// stopped.
int DesplazarTipoEnGrupo(TNodoArbol& nodo, int a, int b, int c, TNivelArbol& candidatos, int primera) {
  TGenerador& gen = Gen1;
  if (primera) {
    gen.grupo = gen.tipo = 0;
    gen.Reiniciar();
  }
  if (gen.avanzar) {
    gen.avanzar = false;
    ++gen.tipo;
  }
  const std::string curso = nodo.curso >= 0 ? CursosOrg[static_cast<std::size_t>(nodo.curso)].ABREV : std::string();
  // The type goes back to 0 in the step and not at the start, so that a resumed call keeps the
  // type it had reached in its group.
  for (; gen.grupo < GruposCurso(nodo.curso); ++gen.grupo, gen.tipo = 0)
    for (; gen.tipo < NumTiposOrg; ++gen.tipo) {
      if (EstadoOrg != 0) return -1;  // a stop: no further alternative
      const TTipoOrg& t = TiposOrg[static_cast<std::size_t>(gen.tipo)];
      if (t.curso != curso || t.numero == nodo.tipo) continue;
      const int g = gen.grupo;
      const int r = ProbarPosicion(nodo, candidatos, g, gen, a, b, c, [&](const TColocacion& x) {
        return !x.fija && x.tipo == t.numero && x.grupo == g;
      });
      if (r > 0) return r;
    }
  return -1;
}

// Empties one group at a time of all the course's students that are not fixed, whatever their
// type.
int DesplazarGrupo(TNodoArbol& nodo, int a, int b, int c, TNivelArbol& candidatos, int primera) {
  TGenerador& gen = Gen2;
  if (primera) {
    gen.grupo = 0;
    gen.Reiniciar();
  }
  if (gen.avanzar) {
    gen.avanzar = false;
    ++gen.grupo;
  }
  for (; gen.grupo < GruposCurso(nodo.curso); ++gen.grupo) {
    if (EstadoOrg != 0) return -1;
    const int g = gen.grupo;
    const int r = ProbarPosicion(nodo, candidatos, g, gen, a, b, c, [&](const TColocacion& x) {
      return !x.fija && x.curso == nodo.curso && x.grupo == g;
    });
    if (r > 0) return r;
  }
  return -1;
}

// Moves out every student of the course who carries one subject, from all groups at once, and
// tries the node in a single group g.
int DesplazarAsignatura(TNodoArbol& nodo, int a, int b, int c, TNivelArbol& candidatos, int primera) {
  TGenerador& gen = Gen3;
  if (primera) {
    gen.asig = 0;
    gen.Reiniciar();
  }
  if (gen.avanzar) {
    gen.avanzar = false;
    ++gen.asig;
  }
  int g = -1;
  // The last placed record wins: groups 2, 0, 1 in record order give g = 1. With nobody placed g
  // stays -1, and ProbarPosicion then returns 0 for every subject.
  for (int i = 0; i < NumColocaciones; ++i)
    if (!Reg(i).fija && Reg(i).curso == nodo.curso && Reg(i).grupo >= 0) g = Reg(i).grupo;
  for (; gen.asig < NumAsigCursoOrg; ++gen.asig) {
    if (EstadoOrg != 0) return -1;
    const int s = gen.asig;
    if (Clave(s).curso != nodo.curso) continue;
    const int r = ProbarPosicion(nodo, candidatos, g, gen, a, b, c, [&](const TColocacion& x) {
      if (x.fija || x.curso != nodo.curso || x.grupo < 0) return false;
      for (const TRanuraColocacion& e : x.ranuras)
        if (e.asig == s) return true;
      return false;
    });
    if (r > 0) return r;
  }
  return -1;
}

// A positive result is the number of blocks to displace, 0 a direct placement and a negative one
// the end of the alternatives. With d above 0 the three generators run one after another, each
// until it has nothing more to offer.
int GenerarAlternativa(TNodoArbol& nodo, int a, int b, int c, int d, TNivelArbol& candidatos, int primera) {
  if (d == 0) return ColocarDirecto(nodo, a, b, c);
  if (primera) {
    Fase = 1;
    PrimeraFase = 1;
  }
  using Generador = int (*)(TNodoArbol&, int, int, int, TNivelArbol&, int);
  const Generador generadores[] = {DesplazarTipoEnGrupo, DesplazarGrupo, DesplazarAsignatura};
  while (Fase <= 3) {
    // Emptying a group or moving a whole subject is tried only when a, b and c are all set;
    // otherwise the search ends after the first generator.
    if (Fase >= 2 && !(a && b && c)) return -1;
    const int r = generadores[Fase - 1](nodo, a, b, c, candidatos, PrimeraFase);
    if (r > 0) {
      PrimeraFase = 0;
      return r;
    }
    ++Fase;
    PrimeraFase = 1;
    if (Fase == 4) return -1;
  }
  return -1;
}

// Tries to place every block of the level, displacing others up to d levels deep, and returns 1
// only if all found a place. On 0 the blocks already placed stay where they are: the caller must
// undo them, as the recursive call below does with RestaurarNivel.
int BuscarColocacion(TNivelArbol& nivel, int a, int b, int c, int d) {
  // A negative student is the stop signal, except -111, for which the state is already set.
  if (AlumnoActual < 0 && AlumnoActual != -111) {
    EstadoOrg = 1;
    return 0;
  }
  RefrescarMemoria();
  std::unique_ptr<TNivelArbol> candidatos = CreaArbol(kNodosNivel);
  if (!candidatos) return 0;
  MemoriaOrg -= MemoriaNivel();
  bool todos = true;
  for (std::size_t n = 0; n < nivel.size() && n < kBloques && EnUso(nivel[n]); ++n) {
    if (!todos) break;  // once a node failed, the rest of the level is not tried
    TNodoArbol& nodo = nivel[n];
    bool exito = false;
    int primera = 1;
    for (;;) {
      if (EstadoOrg != 0) break;
      const int res = GenerarAlternativa(nodo, a, b, c, d, *candidatos, primera);
      primera = 0;
      if (res < 0) break;
      if (res == 0) {
        ColocarNodo(nodo);
        exito = true;
        break;
      }
      if (d == 0) break;
      // One node more than the blocks, for the end mark: 3 blocks need 4 nodes.
      std::unique_ptr<TNivelArbol> hijos = CreaArbol(res + 1);
      if (!hijos) break;
      // Copied out because the next alternative empties the candidate buffer, while the children
      // may have to stay in the tree.
      for (int i = 0; i < res; ++i) CopiarNodo((*hijos)[static_cast<std::size_t>(i)], (*candidatos)[static_cast<std::size_t>(i)]);
      // The displaced students leave before the node enters, so that the counters show the freed
      // room; only then are new places sought for them.
      for (int i = 0; i < res; ++i)
        if ((*hijos)[static_cast<std::size_t>(i)].cuenta > 0) QuitarNodo((*hijos)[static_cast<std::size_t>(i)]);
      ColocarNodo(nodo);
      // Each level has one displacement less to spend: with d = 2 the children may displace others
      // once more, and the grandchildren can only be placed directly.
      if (BuscarColocacion(*hijos, a, b, c, d - 1) == 1) {
        // The children stay attached to the node, so that undoing a level higher up also reaches
        // everything moved beneath it.
        nodo.hijos = std::move(hijos);
        exito = true;
        break;
      }
      // The node gives up its place first, and then the displaced students and all they displaced
      // go back to their old groups.
      DeshacerNodo(nodo);
      RestaurarNivel(*hijos);
    }
    todos = exito;
  }
  MemoriaOrg += MemoriaNivel();
  return todos ? 1 : 0;
}
