// The organiser's placement rules: whether a group, a division and a connection may take a
// block of students, the direct placement, the placement with displaced students, the
// orderings of an option block and the numbering of connections.
#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "grupos/data/estado.h"
#include "grupos/organiser/organizador.h"

namespace {

TClaveAsig& Clave(int s) { return ClavesAsig[static_cast<std::size_t>(s)]; }
const TAsigCursoOrg& Asig(int s) { return AsigCursoOrg[static_cast<std::size_t>(s)]; }
TClaveCurso& ClaveC(int c) { return ClavesCurso[static_cast<std::size_t>(c)]; }
int& Celda(TMatrizOrg& m, int fila, int g) { return m[static_cast<std::size_t>(fila)][static_cast<std::size_t>(g)]; }

// The subjects of the option block of s, starting with s.
std::vector<int> Anillo(int s) {
  std::vector<int> r;
  int t = s;
  do {
    r.push_back(t);
    t = Clave(t).siguiente;
  } while (t >= 0 && t != s && r.size() <= ClavesAsig.size());
  return r;
}

int Filas(int s) { return Clave(s).ndiv + 1; }
int Grupos(int s) { return Clave(s).cnt.empty() ? 0 : static_cast<int>(Clave(s).cnt[0].size()); }

// The connection of a division row: its first working value, or -1.
int ConexionFila(int s, int fila) {
  for (int v : Clave(s).tra[static_cast<std::size_t>(fila)])
    if (v >= 0) return v;
  return -1;
}

bool AlumnosEnGrupo(int s, int g) {
  for (int f = 0; f < Filas(s); ++f)
    if (g < Grupos(s) && Celda(Clave(s).cnt, f, g) > 0) return true;
  return false;
}

void TrabajoDesdeComprometidas(int s) { Clave(s).tra = Clave(s).con; }

// The option block of a slot: the node's slots whose subject has the slot's BLOPT.
std::vector<int> Bloque(const TNodoArbol& nodo, int m) {
  std::vector<int> l;
  const int blopt = Asig(nodo.ranuras[static_cast<std::size_t>(m)].asig).BLOPT;
  for (int i = 0; i < NumAsigUsadas; ++i) {
    const int s = nodo.ranuras[static_cast<std::size_t>(i)].asig;
    if (s >= 0 && Asig(s).BLOPT == blopt) l.push_back(i);
  }
  return l;
}

int Maximo(int maxalum, const int* nmaxal, int g) {
  int m = maxalum;
  const int propio = g < 30 ? nmaxal[g] : 0;
  if (propio > 0 && propio < m) m = propio;
  return m;
}

// Tries to give the slot r of the block a division and a connection in group g, with the
// divisions from desde upwards; the division found, or -1.
int DivisionPara(const TNodoArbol& nodo, std::vector<int>& divisiones, std::vector<int>& conexiones, int r, int g,
                 int desde, int x, int y, int c, int q, int& ultima) {
  const int t = nodo.ranuras[static_cast<std::size_t>(r)].asig;
  for (int v = desde; v < Clave(t).usables; ++v) {
    ultima = v;
    RefrescarMemoria();
    if (!DivisionAbierta(t, v, g, x) || !MismaDivisionEnGrupo(t, v, g, y) || !CabeEnDivision(t, v, g, c, nodo.cuenta) ||
        !BloqueCompatible(t, v, g, x, y, c))
      continue;
    for (int k = 0; k < q; ++k) {
      if (!ConexionesSuficientes(t, v, g, k, x, y, c)) continue;
      if (AsignarConexion(nodo, divisiones, conexiones, t, v, g, k) > 0) {
        divisiones[static_cast<std::size_t>(r)] = v;
        conexiones[static_cast<std::size_t>(r)] = k;
        return v;
      }
    }
  }
  ultima = std::max(ultima, Clave(t).usables);
  return -1;
}

// Two slots of one student in an option block never share a connection, so a block of n
// slots needs n of the q bands: with fewer, none of its n! orderings can work.
bool SinConexionesBastantes(int n, int q) { return q < 1 || n > q; }

// Whether every slot of the block has, on its own, a division from its resume division on
// and a connection that the admission tests allow in group g. Those tests read only what is
// placed, never the other slots of the block, so a slot without one fails in every ordering.
bool CadaRanuraTieneSitio(const TNodoArbol& nodo, const std::vector<int>& l, int g, int a, int b, int c, int q,
                          const std::vector<int>& reanudarDiv) {
  for (int r : l) {
    const int t = nodo.ranuras[static_cast<std::size_t>(r)].asig;
    const int desde = reanudarDiv.empty() ? 0 : reanudarDiv[static_cast<std::size_t>(r)] + 1;
    bool sitio = false;
    for (int x = 0; x <= a && !sitio; ++x)
      for (int y = 0; y <= b && !sitio; ++y)
        for (int v = std::max(desde, 0); v < Clave(t).usables && !sitio; ++v) {
          if (!DivisionAbierta(t, v, g, x) || !MismaDivisionEnGrupo(t, v, g, y) ||
              !CabeEnDivision(t, v, g, c, nodo.cuenta) || !BloqueCompatible(t, v, g, x, y, c))
            continue;
          for (int k = 0; k < q && !sitio; ++k) sitio = ConexionesSuficientes(t, v, g, k, x, y, c) == 1;
        }
    if (!sitio) return false;
  }
  return true;
}

// The orderings a block walks in one group: all of them up to twelve slots (a block that
// fits nowhere because one of its slots has no place is refused before the walk, by
// CadaRanuraTieneSitio). A block of more slots, whose n! no longer fits in 32 bits, tries the
// first 6! = 720 only, so that its walk ends in a moment.
long long OrdenesBloque(int n) { return n <= 12 ? FactorialOrg(n) : FactorialOrg(6); }

void ReiniciarBloque(const TNodoArbol& nodo, const std::vector<int>& l, std::vector<int>& divisiones,
                     std::vector<int>& conexiones) {
  for (int r : l) {
    divisiones[static_cast<std::size_t>(r)] = conexiones[static_cast<std::size_t>(r)] = -1;
    TrabajoDesdeComprometidas(nodo.ranuras[static_cast<std::size_t>(r)].asig);
  }
}

}  // namespace

long long FactorialOrg(int n) {
  if (n > 20) return std::numeric_limits<long long>::max();  // 21! does not fit: bounded
  long long f = 1;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}

void PermutarBloque(int n, long long p, std::vector<int>& orden) {
  orden.assign(static_cast<std::size_t>(n), 0);
  std::vector<int> libres;
  for (int i = 0; i < n; ++i) libres.push_back(i);
  for (int j = n - 1; j >= 0; --j) {
    const long long f = FactorialOrg(j);
    const auto d = static_cast<std::size_t>(p / f);
    p %= f;
    orden[static_cast<std::size_t>(j)] = libres[d];
    libres.erase(libres.begin() + static_cast<long>(d));
  }
}

int CabeEnGrupo(int curso, int g, int c, int n) {
  const TCursoOrg& cur = CursosOrg[static_cast<std::size_t>(curso)];
  const int alu = ClaveC(curso).alu[static_cast<std::size_t>(g)];
  if (alu + n > Maximo(cur.MAXALUM, cur.NMAXAL, g)) return 0;
  return c == 1 || alu + n <= ClaveC(curso).objetivo ? 1 : 0;
}

int OpcionCompatible(int curso, int g, char opcion, int separar, int c) {
  if (separar == 0 && c == 1) return 1;
  if (opcion < 'A' || opcion > 'J') return 1;
  const std::vector<int>& opc = ClaveC(curso).opc[static_cast<std::size_t>(g)];
  if (opc[static_cast<std::size_t>(opcion - 'A')] >= 1) return 1;
  return std::all_of(opc.begin(), opc.end(), [](int v) { return v < 1; }) ? 1 : 0;
}

int DivisionAbierta(int s, int v, int g, int a) {
  return a == 1 || Clave(s).tot[static_cast<std::size_t>(v)] == 0 || Celda(Clave(s).cnt, v, g) > 0 ? 1 : 0;
}

int MismaDivisionEnGrupo(int s, int v, int g, int b) {
  return b == 1 || !AlumnosEnGrupo(s, g) || Celda(Clave(s).cnt, v, g) >= 1 ? 1 : 0;
}

int CabeEnDivision(int s, int v, int g, int c, int n) {
  const int tot = Clave(s).tot[static_cast<std::size_t>(v)];
  if (tot + n > Maximo(Asig(s).MAXALUM, Asig(s).NMAXAL, g)) return 0;
  return c == 1 || tot + n <= Clave(s).objetivo ? 1 : 0;
}

int BloqueCompatible(int s, int v, int g, int a, int b, int c) {
  if (a == 1 && b == 1 && c == 1) return 1;
  if (Celda(Clave(s).cnt, v, g) >= 1) return 1;
  int conAlumnos = 0;
  for (int t : Anillo(s))
    if (AlumnosEnGrupo(t, g)) ++conAlumnos;
  return conAlumnos <= 1 ? 1 : 0;
}

int ConexionesSuficientes(int s, int v, int g, int k, int a, int b, int c) {
  if (a == 1 && b == 1 && c == 1) return 1;
  if (Celda(Clave(s).cnt, v, g) >= 1) return 1;
  std::set<int> d{k};
  for (int f = 0; f < Filas(s); ++f)
    for (int h = 0; h < g && h < Grupos(s); ++h)
      if (Celda(Clave(s).con, f, h) >= 0) d.insert(Celda(Clave(s).con, f, h));
  const int necesarias = std::min({Asig(s).NASALUM, Clave(s).ndiv, g + 1});
  return static_cast<int>(d.size()) == necesarias ? 1 : 0;
}

int ConexionRepetida(const TNodoArbol& nodo, const std::vector<int>& divisiones, const std::vector<int>& conexiones,
                     int s, int k) {
  for (int m = 0; m < NumAsigUsadas; ++m) {
    const int t = nodo.ranuras[static_cast<std::size_t>(m)].asig;
    if (t < 0 || divisiones[static_cast<std::size_t>(m)] < 0) continue;
    if (Asig(t).BLOPT == Asig(s).BLOPT && conexiones[static_cast<std::size_t>(m)] == k) return 1;
  }
  return 0;
}

int PropagarConexion(int s, int v, int g, int valor, int marca) {
  int marcadas = 0;
  if (v < Clave(s).ndiv)
    for (int h = 0; h < Grupos(s); ++h) {
      if (h == g || Celda(Clave(s).tra, v, h) != valor || Celda(Clave(s).mar, v, h) != -1) continue;
      Celda(Clave(s).mar, v, h) = marca;
      ++marcadas;
      PropagarConexion(s, v, h, valor, marca);
    }
  for (int t : Anillo(s))
    for (int u = 0; u < Filas(t); ++u) {
      if ((t == s && u == v) || g >= Grupos(t)) continue;
      if (Celda(Clave(t).tra, u, g) != valor || Celda(Clave(t).mar, u, g) != -1) continue;
      Celda(Clave(t).mar, u, g) = marca;
      ++marcadas;
      PropagarConexion(t, u, g, valor, marca);
    }
  return marcadas;
}

int ConexionCruzada(int s, int v, int t, int g, int f) {
  if (Asig(s).NASALUM == 1 || Celda(Clave(s).cnt, v, g) >= 1) return 0;
  int gruposConConexion = 0;
  for (int h = 0; h < Grupos(s); ++h)
    if (Celda(Clave(s).tra, v, h) >= 0) ++gruposConConexion;
  if (gruposConConexion >= 2) return 0;

  bool juntas = false;
  if (s != t)
    for (int i = 0; i < NumColocaciones && !juntas; ++i) {
      const TColocacion& r = ColocacionesOrg[static_cast<std::size_t>(i)];
      if (r.curso != Clave(s).curso) continue;
      bool tieneS = false, tieneT = false;
      for (const TRanuraColocacion& e : r.ranuras) {
        tieneS = tieneS || e.asig == s;
        tieneT = tieneT || e.asig == t;
      }
      juntas = tieneS && tieneT;
    }

  auto conexiones = [](int x, std::vector<int>& lista, int& filas, int& distintas) {
    lista.clear();
    std::set<int> d;
    filas = 0;
    for (int u = 0; u < Filas(x); ++u) {
      const int c = ConexionFila(x, u);
      lista.push_back(c);
      if (c >= 0) {
        ++filas;
        d.insert(c);
      }
    }
    distintas = static_cast<int>(d.size());
  };
  std::vector<int> A, B;
  int ra = 0, da = 0, rb = 0, db = 0;
  conexiones(s, A, ra, da);
  if (Clave(s).ndiv >= 2 && ra == Clave(s).ndiv && da == 1) return 1;
  if (s == t || !juntas) return 0;
  conexiones(t, B, rb, db);
  if (ra < Clave(s).ndiv || rb < Clave(t).ndiv) return 0;
  if (f == 1 && da == 1 && db == 1) return 1;
  if (da == 2 && db == 2) {
    auto quitarRepetidas = [](std::vector<int>& l) {
      for (std::size_t i = 0; i < l.size(); ++i)
        for (std::size_t j = i + 1; j < l.size(); ++j)
          if (l[i] >= 0 && l[i] == l[j]) {
            l[i] = -1;
            break;
          }
    };
    quitarRepetidas(A);
    quitarRepetidas(B);
    A.resize(std::max<std::size_t>(A.size(), 2), -1);
    B.resize(std::max<std::size_t>(B.size(), 2), -1);
    auto enB = [&](int x) { return x == B[0] || x == B[1]; };
    if (enB(A[0]) && enB(A[1])) return 1;
  }
  return 0;
}

int AsignarConexion(const TNodoArbol& nodo, const std::vector<int>& divisiones, const std::vector<int>& conexiones, int s,
                    int v, int g, int k) {
  if (ConexionRepetida(nodo, divisiones, conexiones, s, k)) return -2;
  const int actual = ConexionFila(s, v);
  if (actual >= 0 && actual != k) return -2;
  if (actual == k && Celda(Clave(s).cnt, v, g) > 0) return 1;
  Celda(Clave(s).tra, v, g) = k;
  for (TClaveAsig& c : ClavesAsig)
    for (auto& fila : c.mar) std::fill(fila.begin(), fila.end(), -1);
  Celda(Clave(s).mar, v, g) = 100;
  PropagarConexion(s, v, g, k, 100);
  auto restaurar = [&] { Celda(Clave(s).tra, v, g) = Celda(Clave(s).con, v, g); };
  for (int t : Anillo(s)) {
    int filas = 0;
    std::vector<int> marcada;
    for (int u = 0; u < Filas(t); ++u) {
      const auto& fila = Clave(t).mar[static_cast<std::size_t>(u)];
      const bool m = std::find(fila.begin(), fila.end(), 100) != fila.end();
      marcada.push_back(m ? 1 : 0);
      if (m) ++filas;
    }
    if (Asig(t).NPROF < filas) {
      restaurar();
      return -1;
    }
    for (int u = 0; u < Filas(t); ++u)
      if (ConexionCruzada(s, v, t, g, marcada[static_cast<std::size_t>(u)]) == 1) {
        restaurar();
        return -1;
      }
  }
  return 1;
}

int ColocarDirecto(TNodoArbol& nodo, int a, int b, int c) {
  if (nodo.curso < 0) return -1;
  for (int s = 0; s < NumAsigCursoOrg; ++s) TrabajoDesdeComprometidas(s);
  const int K = NumAsigUsadas;
  std::vector<int> divisiones(static_cast<std::size_t>(K), -1), conexiones(static_cast<std::size_t>(K), -1);
  const int ng = ClaveC(nodo.curso).NG;
  int elegido = -1;
  for (int g = 0; g < ng && elegido < 0 && EstadoOrg == 0; ++g) {
    if (!CabeEnGrupo(nodo.curso, g, c, nodo.cuenta) ||
        !OpcionCompatible(nodo.curso, g, nodo.opcion, SepararOpcionesOrg, c))
      continue;
    std::fill(divisiones.begin(), divisiones.end(), -1);
    std::fill(conexiones.begin(), conexiones.end(), -1);
    bool grupoValido = true;
    for (int m = 0; m < K && grupoValido; ++m) {
      if (nodo.ranuras[static_cast<std::size_t>(m)].asig < 0 || divisiones[static_cast<std::size_t>(m)] >= 0) continue;
      const std::vector<int> l = Bloque(nodo, m);
      const int n = static_cast<int>(l.size());
      const int q = Asig(nodo.ranuras[static_cast<std::size_t>(m)].asig).NASALUM;
      if (SinConexionesBastantes(n, q) || !CadaRanuraTieneSitio(nodo, l, g, a, b, c, q, {})) {
        grupoValido = false;
        break;
      }
      bool hecho = false;
      std::vector<int> orden;
      const long long ordenes = OrdenesBloque(n);
      for (long long p = 0; p < ordenes && !hecho && EstadoOrg == 0; ++p) {
        PermutarBloque(n, p, orden);
        ReiniciarBloque(nodo, l, divisiones, conexiones);
        bool ok = true;
        for (int i = 0; i < n && ok; ++i) {
          const int r = l[static_cast<std::size_t>(orden[static_cast<std::size_t>(i)])];
          int hallada = -1;
          int ultima = -1;
          for (int x = 0; x <= a && hallada < 0; ++x)
            for (int y = 0; y <= b && hallada < 0; ++y)
              hallada = DivisionPara(nodo, divisiones, conexiones, r, g, 0, x, y, c, q, ultima);
          ok = hallada >= 0;
        }
        hecho = ok;
      }
      grupoValido = hecho;
    }
    if (grupoValido && EstadoOrg == 0) elegido = g;
  }
  if (elegido < 0) return -1;
  nodo.grupoNuevo = elegido;
  for (int m = 0; m < K; ++m) {
    nodo.ranuras[static_cast<std::size_t>(m)].divNueva = divisiones[static_cast<std::size_t>(m)];
    nodo.ranuras[static_cast<std::size_t>(m)].conNueva = conexiones[static_cast<std::size_t>(m)];
  }
  return 0;
}

int ProbarConDesplazados(TNodoArbol& nodo, TNivelArbol& candidatos, int g, int curso, std::vector<int>& reanudarDiv,
                         std::vector<long long>& reanudarOrden, std::vector<int>& divisiones, std::vector<int>& conexiones,
                         int a, int b, int c) {
  const int K = NumAsigUsadas;
  auto enUso = [&](const TNodoArbol& n) { return n.tipo != -2 && n.cuenta > 0; };
  for (std::size_t i = 0; i < candidatos.size() && i < 200 && enUso(candidatos[i]); ++i) QuitarNodo(candidatos[i]);
  int ok = CabeEnGrupo(curso, g, c, nodo.cuenta) && OpcionCompatible(curso, g, nodo.opcion, SepararOpcionesOrg, c);
  int ultimaV = -1;
  long long ultimoP = -1;
  if (ok) {
    std::fill(divisiones.begin(), divisiones.end(), -1);
    std::fill(conexiones.begin(), conexiones.end(), -1);
    for (int m = 0; m < K && ok; ++m) {
      if (nodo.ranuras[static_cast<std::size_t>(m)].asig < 0 || divisiones[static_cast<std::size_t>(m)] >= 0) continue;
      const std::vector<int> l = Bloque(nodo, m);
      const int n = static_cast<int>(l.size());
      const int q = Asig(nodo.ranuras[static_cast<std::size_t>(m)].asig).NASALUM;
      if (SinConexionesBastantes(n, q) || !CadaRanuraTieneSitio(nodo, l, g, a, b, c, q, reanudarDiv)) {
        ok = 0;
        break;
      }
      long long p = reanudarOrden[static_cast<std::size_t>(m)];
      std::vector<int> orden;
      bool hecho = false;
      const long long ordenes = OrdenesBloque(n);
      for (; p < ordenes && !hecho && EstadoOrg == 0;) {
        ultimoP = p;
        PermutarBloque(n, p, orden);
        ReiniciarBloque(nodo, l, divisiones, conexiones);
        bool todas = true;
        for (int i = 0; i < n && todas; ++i) {
          const int r = l[static_cast<std::size_t>(orden[static_cast<std::size_t>(i)])];
          todas = DivisionPara(nodo, divisiones, conexiones, r, g, reanudarDiv[static_cast<std::size_t>(r)] + 1, a, b, c,
                               q, ultimaV) >= 0;
        }
        hecho = todas;
        if (!hecho) ++p;
      }
      ok = hecho && EstadoOrg == 0;
    }
    if (ultimoP >= 0) {
      std::fill(reanudarDiv.begin(), reanudarDiv.end(), ultimaV);
      std::fill(reanudarOrden.begin(), reanudarOrden.end(), ultimoP);
    }
  }
  for (std::size_t i = 0; i < candidatos.size() && i < 200 && enUso(candidatos[i]); ++i) ReponerNodo(candidatos[i]);
  return ok ? 1 : 0;
}

void RenumerarConexiones() {
  for (TClaveAsig& k : ClavesAsig) {
    k.tra = k.con;
    for (auto& fila : k.con) std::fill(fila.begin(), fila.end(), -1);
    k.mar = k.con;
  }
  // The bands: cells linked through a division across groups or through a group across the
  // option block, labelled in the order they are met; a cell linked to no other gets none.
  struct TBanda {
    int anillo = 0;  // the option block, by its first subject
    int conexiones = 0;
    std::set<int> grupos;
    std::map<int, std::set<int>> filas;  // the division rows of each subject
  };
  std::vector<TBanda> bandas;
  for (int s = 0; s < NumAsigCursoOrg; ++s) {
    const std::vector<int> anillo = Anillo(s);
    const int id = *std::min_element(anillo.begin(), anillo.end());
    for (int t : anillo)
      for (int u = 0; u < Filas(t); ++u)
        for (int h = 0; h < Grupos(t); ++h) {
          // The first cell of a band takes its label too, so that the band is not met again
          // from one of its other cells.
          if (Celda(Clave(t).tra, u, h) < 0 || Celda(Clave(t).mar, u, h) != -1) continue;
          const int n = static_cast<int>(bandas.size());
          Celda(Clave(t).mar, u, h) = n;
          if (PropagarConexion(t, u, h, Celda(Clave(t).tra, u, h), n)) bandas.push_back({id, Asig(t).NASALUM, {}, {}});
          else Celda(Clave(t).mar, u, h) = -1;
        }
  }
  for (int t = 0; t < NumAsigCursoOrg; ++t)
    for (int u = 0; u < Filas(t); ++u)
      for (int h = 0; h < Grupos(t); ++h)
        if (const int b = Celda(Clave(t).mar, u, h); b >= 0) {
          bandas[static_cast<std::size_t>(b)].grupos.insert(h);
          bandas[static_cast<std::size_t>(b)].filas[t].insert(u);
        }
  // Each band is a connection of its block, from 0 to NASALUM - 1: the first that no band of
  // the block in one of its groups has, and that asks no subject for more teachers than it
  // has. The numbers are those of the block, so that the run can put students into its
  // bands; a band that fits none takes a number of its own beyond them.
  std::vector<int> numero(bandas.size(), -1);
  std::map<int, int> masAlla;
  for (std::size_t b = 0; b < bandas.size(); ++b) {
    const TBanda& banda = bandas[b];
    for (int j = 0; j < banda.conexiones && numero[b] < 0; ++j) {
      bool cabe = true;
      std::map<int, std::set<int>> filas = banda.filas;
      for (std::size_t o = 0; o < b && cabe; ++o) {
        if (numero[o] != j || bandas[o].anillo != banda.anillo) continue;
        for (int g : bandas[o].grupos) cabe = cabe && !banda.grupos.count(g);
        for (const auto& [t, f] : bandas[o].filas) filas[t].insert(f.begin(), f.end());
      }
      for (const auto& [t, f] : filas) cabe = cabe && static_cast<int>(f.size()) <= Asig(t).NPROF;
      if (cabe) numero[b] = j;
    }
    if (numero[b] < 0) numero[b] = std::max(banda.conexiones, 0) + masAlla[banda.anillo]++;
  }
  for (TClaveAsig& k : ClavesAsig)
    for (std::size_t u = 0; u < k.mar.size(); ++u)
      for (std::size_t h = 0; h < k.mar[u].size(); ++h)
        k.con[u][h] = k.mar[u][h] >= 0 ? numero[static_cast<std::size_t>(k.mar[u][h])] : -1;
  for (int i = 0; i < NumColocaciones; ++i)
    for (TRanuraColocacion& e : ColocacionesOrg[static_cast<std::size_t>(i)].ranuras) e.conexion = -1;
  for (int s = 0; s < NumAsigCursoOrg; ++s)
    for (int u = 0; u < Filas(s); ++u)
      for (int h = 0; h < Grupos(s); ++h) {
        if (Celda(Clave(s).cnt, u, h) == 0) continue;
        for (int i = 0; i < NumColocaciones; ++i) {
          TColocacion& r = ColocacionesOrg[static_cast<std::size_t>(i)];
          if (r.curso != Clave(s).curso || r.grupo != h) continue;
          for (TRanuraColocacion& e : r.ranuras)
            if (e.asig == s && e.division == u) e.conexion = Celda(Clave(s).con, u, h);
        }
      }
}

void UnirBandaDelGrupo() {
  // The rows of each subject that carry each connection number, over all groups.
  std::vector<std::map<int, std::set<int>>> filasCon(static_cast<std::size_t>(NumAsigCursoOrg));
  for (int t = 0; t < NumAsigCursoOrg; ++t)
    for (int u = 0; u < Filas(t); ++u)
      for (int h = 0; h < Grupos(t); ++h)
        if (const int x = Celda(Clave(t).con, u, h); x >= 0) filasCon[static_cast<std::size_t>(t)][x].insert(u);
  for (int s = 0; s < NumAsigCursoOrg; ++s) {
    const std::vector<int> anillo = Anillo(s);
    if (*std::min_element(anillo.begin(), anillo.end()) != s || Asig(s).NASALUM != 1) continue;
    for (int g = 0; g < Grupos(s); ++g) {
      // The band of the group: the lowest number its cells carry, or the block's one band.
      int banda = -1;
      for (int t : anillo)
        for (int u = 0; u < Filas(t) && g < Grupos(t); ++u)
          if (Celda(Clave(t).cnt, u, g) > 0 && Celda(Clave(t).con, u, g) >= 0)
            banda = banda < 0 ? Celda(Clave(t).con, u, g) : std::min(banda, Celda(Clave(t).con, u, g));
      if (banda < 0) banda = 0;
      for (int t : anillo)
        for (int u = 0; u < Filas(t) && g < Grupos(t); ++u) {
          if (Celda(Clave(t).cnt, u, g) == 0 || Celda(Clave(t).con, u, g) >= 0) continue;
          std::set<int>& filas = filasCon[static_cast<std::size_t>(t)][banda];
          if (!filas.count(u) && static_cast<int>(filas.size()) >= Asig(t).NPROF) continue;  // no teacher left
          filas.insert(u);
          Celda(Clave(t).con, u, g) = banda;
          for (int i = 0; i < NumColocaciones; ++i) {
            TColocacion& r = ColocacionesOrg[static_cast<std::size_t>(i)];
            if (r.curso != Clave(t).curso || r.grupo != g) continue;
            for (TRanuraColocacion& e : r.ranuras)
              if (e.asig == t && (e.division == u || (e.division < 0 && u == Clave(t).ndiv))) e.conexion = banda;
          }
        }
    }
  }
}

void CalcularMaxConexion() {
  for (int s = 0; s < NumAsigCursoOrg; ++s) {
    TClaveAsig& k = Clave(s);
    k.mar = k.con;
    int mayor = 1;
    for (int j = 0; j < 40; ++j) {
      int filas = 0;
      for (const auto& fila : k.mar)
        if (std::find(fila.begin(), fila.end(), j) != fila.end()) ++filas;
      mayor = std::max(mayor, filas);
    }
    k.maxConexion = mayor;
  }
}
