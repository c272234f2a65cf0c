#include "timetable/model/claves.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "platform/dialogos.h"
#include "platform/estado.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/codigos.h"
#include "timetable/model/idioma.h"

std::int8_t NumMiembrosConexion[CapConexiones];
std::int32_t ContadorIdSesion = -1;
int ConexionSinRestaurar = kNinguno;

namespace {

constexpr std::uint8_t kAbre = '(';
constexpr std::uint8_t kCierra = ')';
constexpr std::uint8_t kPunto = '.';
constexpr std::uint8_t kMarcaHueco = 1;  // length byte of a "." inside a bracketed block
constexpr std::uint8_t kSinDuracion = 255;

// The outcome of one matrix build.
enum class Construccion { Hecha, SinMatriz, SinMemoria };

bool EsLongitud(std::uint8_t e) { return e != 0 && e != kAbre && e != kCierra && e != kPunto; }

bool Ocupada(const TCeldaConex& celda) {
  return celda.Asignatura >= 0 && celda.Asignatura < CapAsignaturas;
}

int LineasEnUso() { return std::clamp(NumAsignaturas, 0, CapAsignaturas); }

// A code of a record (5 bytes, perhaps without terminator) as a terminated text.
struct Codigo {
  char texto[6] = {};
  explicit Codigo(const char (&campo)[5]) { std::memcpy(texto, campo, 5); }
};

// The index of the entity with the code of campo among the first cuenta of fichas;
// 29999 for an empty code.
int BuscarEn(TEntidad* fichas, int& cuenta, const char (&campo)[5]) {
  CuentaBusqueda = &cuenta;
  return BuscarEntidad(fichas, Codigo(campo).texto, -1);
}

bool MismoTexto(const char* a, const char* b, std::size_t n) { return std::strncmp(a, b, n) == 0; }

// Stores the elements of a session text until the first 0 (stored too); at most
// kElementosSesiones - 1 elements, so the array always ends with 0.
int GuardarElementos(const char* texto, std::uint8_t (&elementos)[kElementosSesiones]) {
  int n = 0;
  while (n < kElementosSesiones - 1) {
    const std::uint8_t e = static_cast<std::uint8_t>(ElementoSesiones(texto, n));
    if (e == 0) break;
    elementos[n++] = e;
  }
  elementos[n] = 0;
  return n;
}

void ResolverCodigos(TAsignatura& a) {
  a.NombreAsig = BuscarNombreAsig(Codigo(a.ASIG).texto, -1);
  a.Grupo = BuscarEn(FichasGrupos, NumGrupos, a.GRUP);
  a.Profesor = BuscarEn(FichasProfesores, NumProfesores, a.PROF);
  int aulas = 0;
  for (const auto& aula : a.AULA)
    if (aula[0] != '\0') ++aulas;
  a.Aula = aulas >= 2 ? kVarios : BuscarEn(FichasAulas, NumAulas, a.AULA[0]);
  if (a.Aula == kVarios) UsarAulaIndet = 1;
  if (a.Profesor == kVarios) UsarProfIndet = 1;
  if (a.NCONFLEX < kVarios) UsarConexFlex = 1;
}

void LlenarReparto(int i) {
  const TAsignatura& a = Asignaturas[i];
  TRepartoAsig& r = RepartosAsig[i];
  r.FilaAsigProf = kNinguno;
  if (a.PROF[0] == '*' && a.Grupo >= 0 && a.Grupo < CapGrupos) {
    const TCamposGrupo& g = FichasGrupos[a.Grupo].G;
    const int filas = std::clamp(NumAsigProf, 0, CapAsigProf);
    for (int f = 0; f < filas; ++f) {
      const TAsigProf& ap = AsigProfs[f];
      if (ap.NombreAsig == a.NombreAsig && MismoTexto(ap.NIVEL, g.NIVEL, sizeof g.NIVEL) &&
          MismoTexto(ap.CURSO, g.CURSO, sizeof g.CURSO)) {
        r.FilaAsigProf = f;
        break;
      }
    }
  }
  r.NumElementosSesi = GuardarElementos(a.SESI, r.ElementosSesi);
  GuardarElementos(a.SESICON, r.ElementosSesicon);
  r.NumSesionesSesicon = 0;
  for (std::uint8_t e : r.ElementosSesicon)
    if (EsLongitud(e)) ++r.NumSesionesSesicon;
}

// Sessions a week of every line with a group: the SESI counts of all lines of the same
// subject name and group. Computed over the lines sorted by that pair.
void ContarSesionesSemana() {
  static int orden[CapAsignaturas];
  int n = 0;
  for (int i = 0; i < LineasEnUso(); ++i)
    if (Asignaturas[i].Grupo != kNinguno) orden[n++] = i;
  auto clave = [](int i) {
    return std::pair(Asignaturas[i].NombreAsig, Asignaturas[i].Grupo);
  };
  std::sort(orden, orden + n, [&](int x, int y) { return clave(x) < clave(y); });
  for (int ini = 0; ini < n;) {
    int fin = ini, suma = 0;
    for (; fin < n && clave(orden[fin]) == clave(orden[ini]); ++fin)
      suma += RepartosAsig[orden[fin]].NumElementosSesi;
    for (int j = ini; j < fin; ++j) RepartosAsig[orden[j]].SesionesSemana = suma;
    ini = fin;
  }
  // A connected line counts the longest connected part once, plus the sessions of every
  // line of its subject and group outside the connection.
  for (int i = 0; i < LineasEnUso(); ++i) {
    const TAsignatura& a = Asignaturas[i];
    if (!ConexionValida(a.NCON)) continue;
    const std::int32_t* lista = RefConexiones[a.NCON].Lista;
    int maximo = 0, fuera = 0;
    for (int k = 0; lista && lista[k] >= 0; ++k) {
      const TAsignatura& b = Asignaturas[lista[k]];
      if (b.NombreAsig != a.NombreAsig || b.Grupo != a.Grupo) continue;
      const TRepartoAsig& rb = RepartosAsig[lista[k]];
      maximo = std::max(maximo, rb.NumSesionesSesicon);
      fuera += rb.NumElementosSesi - rb.NumSesionesSesicon;
    }
    RepartosAsig[i].SesionesSemana = maximo + fuera;
  }
}

TCeldaConex* NuevaMatriz(long celdas) {
  TCeldaConex* matriz = new (std::nothrow) TCeldaConex[celdas + 1];
  if (matriz)
    for (long k = 0; k <= celdas; ++k) IniciarCeldaConex(matriz[k]);
  return matriz;
}

long CeldasMatriz(const TConexion& con) {
  return static_cast<long>(con.Filas + 1) * con.Columnas;
}

// Keeps the arrangement of every connection in ConexionesCopia. false: out of memory.
bool GuardarCopias() {
  for (int c = 0; c < CapConexiones; ++c) {
    const TConexion& con = Conexiones[c];
    TConexion& copia = ConexionesCopia[c];
    copia.Color = con.Color;
    copia.EstiloFondo = con.EstiloFondo;
    copia.ColorTexto = con.ColorTexto;
    copia.Tipo = con.Tipo;
    copia.Filas = con.Filas;
    copia.Columnas = con.Columnas;
    LiberarReferencias(RefConexionesCopia[c]);
    if (con.Filas > 0 && con.Columnas > 0 && RefConexiones[c].Matriz) {
      TCeldaConex* matriz = NuevaMatriz(CeldasMatriz(con));
      if (!matriz) return false;
      std::copy_n(RefConexiones[c].Matriz, CeldasMatriz(con), matriz);
      RefConexionesCopia[c].Matriz = matriz;
    }
  }
  return true;
}

void SoltarCopias() {
  for (int c = 0; c < CapConexiones; ++c) {
    ConexionesCopia[c].Filas = ConexionesCopia[c].Columnas = ConexionesCopia[c].Tipo = 0;
    LiberarReferencias(RefConexionesCopia[c]);
  }
}

void AvisoMemoria2() {
  AvisoMemoriaInsuficiente("EN ASIGNACLAV 2");
  LiberarRepartos();
}

// Counts the members of every connection. false (after the message) when one would get
// more than 100 lines.
bool ContarMiembros() {
  std::fill(std::begin(NumMiembrosConexion), std::end(NumMiembrosConexion), 0);
  enum Paso { SoloNormal, Flexible, Ambas };
  for (Paso paso : {SoloNormal, Flexible, Ambas}) {
    for (int i = 0; i < LineasEnUso(); ++i) {
      const TAsignatura& a = Asignaturas[i];
      const bool normal = ConexionValida(a.NCON), flexible = ConexionValida(a.NCONFLEX);
      int c;
      if (paso == SoloNormal && normal && !flexible) c = a.NCON;
      else if (paso == Flexible && flexible) c = a.NCONFLEX;
      else if (paso == Ambas && normal && flexible) c = a.NCON;
      else continue;
      if (NumMiembrosConexion[c] >= kMaxMiembrosConexion) {
        char formato[kLongitudMensaje];
        TextoIdioma("SDemasAsigConect",
                    "Demasiadas asignaturas conectadas (mas de 100) en conexión %d", formato);
        std::snprintf(TextoMensaje2, sizeof TextoMensaje2, formato, c);
        plataforma::MostrarMensaje(TextoMensaje2, TituloAtencion, plataforma::Icono::Error);
        return false;
      }
      ++NumMiembrosConexion[c];
    }
  }
  return true;
}

// Rebuilds the member lists (ascending line order) and the kinds. false: out of memory.
bool LlenarListas() {
  for (int c = 0; c < CapConexiones; ++c) {
    Conexiones[c].Filas = Conexiones[c].Columnas = Conexiones[c].Tipo = 0;
    LiberarReferencias(RefConexiones[c]);
  }
  for (int c = 0; c < CapConexiones; ++c) {
    if (NumMiembrosConexion[c] <= 0) continue;
    std::int32_t* lista = new (std::nothrow) std::int32_t[NumMiembrosConexion[c] + 1];
    if (!lista) return false;
    std::fill_n(lista, NumMiembrosConexion[c] + 1, -1);
    RefConexiones[c].Lista = lista;
  }
  int posicion[CapConexiones] = {};
  auto anadir = [&](int c, int linea) { RefConexiones[c].Lista[posicion[c]++] = linea; };
  for (int i = 0; i < LineasEnUso(); ++i) {
    const TAsignatura& a = Asignaturas[i];
    if (ConexionValida(a.NCON)) {
      anadir(a.NCON, i);
      Conexiones[a.NCON].Tipo = 0;
    }
    if (ConexionValida(a.NCONFLEX)) {
      anadir(a.NCONFLEX, i);
      Conexiones[a.NCONFLEX].Tipo = ConexionesCopia[a.NCONFLEX].Tipo == 2 ? 2 : 1;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Matrix construction

// A session laid into one cell.
void Ocupar(TCeldaConex& celda, int linea, int u, int p, int n, int conexion) {
  celda.Asignatura = linea;
  celda.Duracion = static_cast<std::uint8_t>(u);
  celda.PosicionUnidad = static_cast<std::int16_t>(p);
  celda.Unidades = static_cast<std::int16_t>(n);
  celda.Conexion = static_cast<std::uint16_t>(conexion);
  celda.IdSesion = static_cast<std::uint16_t>(n > 1 ? ContadorIdSesion : kNinguno);
}

// Units of the elements after desde up to the next ")" (or "." when hastaPunto).
int UnidadesHasta(const std::uint8_t* el, int desde, bool hastaPunto, int u) {
  int n = 0;
  for (int j = desde; j < kElementosSesiones; ++j) {
    if (el[j] == kCierra || (hastaPunto && el[j] == kPunto)) break;
    n += el[j] / u;
  }
  return n;
}

// The state of a walk over the connected sessions of a line.
struct Recorrido {
  int p = 0;  // unit position of the next cell
  int n = 1;  // units of the session (or block) being laid
  bool bloque = false;
};

// Walks the SESICON elements of a line as both kinds of matrix lay them: punto(r, i)
// handles a "." at element i, poner(r, e) lays a session of length e (false stops the
// walk and gives false). A block's units run up to its ")" (or a "." when hastaPunto).
template <typename Punto, typename Poner>
bool RecorrerSesicon(const std::uint8_t* el, int u, bool hastaPunto, Punto punto, Poner poner) {
  Recorrido r;
  for (int i = 0; i < kElementosSesiones && el[i] != 0; ++i) {
    const int e = el[i];
    if (e == kPunto) {
      r.p = 0;
      r.n = 1;
      punto(r, i);
    } else if (e == kAbre) {
      r.n = UnidadesHasta(el, i + 1, hastaPunto, u);
      r.p = 0;
      ++ContadorIdSesion;
      r.bloque = true;
    } else if (e == kCierra) {
      r.p = 0;
      r.n = 1;
      r.bloque = false;
    } else {
      if (e > u) {
        r.n = e / u;
        if (r.n >= 2 && !r.bloque) {
          r.p = 0;
          ++ContadorIdSesion;
        }
      }
      if (!poner(r, e)) return false;
      if (e > u && !r.bloque) {
        r.p = 0;
        r.n = 1;
      }
    }
  }
  return true;
}

// Lays the connected sessions of one member into row fila of a normal matrix, from
// column 0 on: a "." skips a column, and inside a block leaves a gap marker there.
void LlenarFilaNormal(TCeldaConex* fila, int W, int u, int linea, int c, const std::uint8_t* el) {
  int k = 0;
  RecorrerSesicon(
      el, u, true,
      [&](Recorrido& r, int i) {
        if (r.bloque) {
          if (k < W) fila[k].Duracion = kMarcaHueco;
          r.n = std::max(1, UnidadesHasta(el, i + 1, true, u));
        }
        ++k;
      },
      [&](Recorrido& r, int e) {
        for (int t = 0; t < e && k < W; t += u, ++k) {
          Ocupar(fila[k], linea, u, r.p, r.n, c);
          if (r.n > 1) ++r.p;
        }
        return true;
      });
}

int NconDe(int linea) { return Asignaturas[linea].NCON; }

// Lays the members of one level into one row of a flexible matrix.
class FilaFlexible {
 public:
  FilaFlexible(int c, int fila, int W, int u) : c_(c), fila_(fila), W_(W), u_(u) {}

  TCeldaConex& Celda(int fila, int k) const { return *ObtenerCeldaConex(c_, fila, k); }

  void Vaciar() const {
    for (int k = 0; k < W_; ++k) IniciarCeldaConex(Celda(fila_, k));
  }

  // The highest column of the row holding a line; 0 when none.
  int Ultima() const {
    for (int k = W_ - 1; k > 0; --k)
      if (Ocupada(Celda(fila_, k))) return k;
    return 0;
  }

  // Lays every connected session of the member (a "." takes no column); false at the
  // first that finds no room.
  bool Poner(int linea) {
    return RecorrerSesicon(
        RepartosAsig[linea].ElementosSesicon, u_, false, [](Recorrido&, int) {},
        [&](Recorrido& r, int e) { return Colocar(linea, e, r.p, r.n); });
  }

 private:
  // True when an earlier row holds a line of normal connection ncon in column k.
  bool EnFilaAnterior(int ncon, int k) const {
    for (int f = 0; f < fila_; ++f) {
      const TCeldaConex& celda = Celda(f, k);
      if (Ocupada(celda) && NconDe(celda.Asignatura) == ncon) return true;
    }
    return false;
  }

  // The session of length e at the first run of free columns that suits it.
  bool Colocar(int linea, int e, int& p, int n) {
    const int q = (e + u_ - 1) / u_;
    const int ncon = NconDe(linea);
    bool atada = false;  // its normal connection already lies in an earlier row
    for (int k = 0; ncon != kNinguno && k < W_ && !atada; ++k) atada = EnFilaAnterior(ncon, k);
    auto sirve = [&](int k) {
      if (Celda(fila_, k).Asignatura != kNinguno) return false;
      return atada ? EnFilaAnterior(ncon, k) : ConflictoEnColumna(c_, linea, k) == 0;
    };
    for (int inicio = 0; inicio + q <= W_; ++inicio) {
      int k = inicio;
      while (k < inicio + q && sirve(k)) ++k;
      if (k < inicio + q) continue;
      for (k = inicio; k < inicio + q; ++k) {
        Ocupar(Celda(fila_, k), linea, u_, p, n, ncon);
        if (n > 1) ++p;
      }
      return true;
    }
    return false;
  }

  int c_, fila_, W_, u_;
};

// Gives connection c an empty matrix of filas rows (and the extra one) of W columns.
bool ReservarMatriz(int c, int filas, int W) {
  TConexion& con = Conexiones[c];
  con.Filas = filas;
  con.Columnas = W;
  RefConexiones[c].Matriz = NuevaMatriz(CeldasMatriz(con));
  if (RefConexiones[c].Matriz) return true;
  con.Filas = con.Columnas = 0;
  return false;
}

Construccion ConstruirNormal(int c, int W, int u) {
  const TConexion& con = Conexiones[c];
  if (!ReservarMatriz(c, NumMiembrosConexion[c], W)) return Construccion::SinMemoria;
  TCeldaConex* matriz = RefConexiones[c].Matriz;
  const std::int32_t* lista = RefConexiones[c].Lista;
  for (int r = 0; r < con.Filas; ++r)
    LlenarFilaNormal(matriz + static_cast<long>(r) * W, W, u, lista[r], c,
                     RepartosAsig[lista[r]].ElementosSesicon);
  return Construccion::Hecha;
}

int NivelDe(int linea) { return static_cast<std::int16_t>(Asignaturas[linea].NIVELCON); }

Construccion ConstruirFlexible(int c, int W, int u) {
  TConexion& con = Conexiones[c];
  const std::int32_t* lista = RefConexiones[c].Lista;
  const int miembros = NumMiembrosConexion[c];
  int L = NivelDe(lista[0]);
  for (int i = 1; i < miembros; ++i) L = std::max(L, NivelDe(lista[i]));
  if (L < 1 || L > kMaxNivelConexion) return Construccion::SinMatriz;

  // Provisional rows: one per level 0..L; the rows without lines are dropped at the end.
  if (!ReservarMatriz(c, L + 1, W)) return Construccion::SinMemoria;

  // The level table holds levels 0..20, so every level the check lets through is laid.
  int suma[kMaxNivelConexion + 1] = {};
  int nivel[kMaxNivelConexion + 1][kMaxPorNivel];
  int enNivel[kMaxNivelConexion + 1] = {};
  for (int i = 0; i < miembros; ++i) {
    const int v = NivelDe(lista[i]);
    if (v < 0 || v > L) continue;
    for (std::uint8_t e : RepartosAsig[lista[i]].ElementosSesicon)
      if (EsLongitud(e)) suma[v] += e;
    if (enNivel[v] < kMaxPorNivel) nivel[v][enNivel[v]++] = lista[i];
  }
  const int M = *std::max_element(std::begin(suma), std::end(suma)) / u;

  int R = 0;
  for (int v = 0; v <= L; ++v) {
    const int n = enNivel[v];
    if (n == 0) continue;
    FilaFlexible fila(c, R, W, u);
    std::uint8_t orden[kMaxPorNivel];
    for (int i = 0; i < kMaxPorNivel; ++i) orden[i] = static_cast<std::uint8_t>(i);
    const std::uint32_t factorial = Factorial(n);
    int k = 0, fase = 1;
    for (;;) {
      bool fallo = false;
      for (int i = 0; i < n && !fallo; ++i) fallo = !fila.Poner(nivel[v][orden[i]]);
      if (M > W) fase = 3;
      if ((fase >= 3 || !fallo) && (fase != 1 || fila.Ultima() < M)) break;
      fila.Vaciar();
      if (k < 1000 && static_cast<std::uint32_t>(k) + 1 < factorial) {
        ++k;
      } else {
        k = 0;
        ++fase;
      }
      Permutacion(n, k, orden);
    }
    ++R;
  }
  con.Filas = R;
  return Construccion::Hecha;
}

// True when, in some column of the copy of c, two lines of different rows share a
// teacher or a room (lines of one normal connection excepted).
bool CopiaConChoque(int c) {
  const TConexion& copia = ConexionesCopia[c];
  const TCeldaConex* m = RefConexionesCopia[c].Matriz;
  for (int k = 0; k < copia.Columnas; ++k)
    for (int f1 = 0; f1 < copia.Filas; ++f1) {
      const TCeldaConex& x = m[static_cast<long>(f1) * copia.Columnas + k];
      if (!Ocupada(x)) continue;
      for (int f2 = f1 + 1; f2 < copia.Filas; ++f2) {
        const TCeldaConex& y = m[static_cast<long>(f2) * copia.Columnas + k];
        if (!Ocupada(y)) continue;
        const TAsignatura& a = Asignaturas[x.Asignatura];
        const TAsignatura& b = Asignaturas[y.Asignatura];
        if (a.NCON != kNinguno && a.NCON == b.NCON) continue;
        if ((b.Profesor != kNinguno && a.Profesor == b.Profesor) ||
            (b.Aula != kNinguno && a.Aula == b.Aula))
          return true;
      }
    }
  return false;
}

bool Emparejan(const TCeldaConex& a, const TCeldaConex& b) {
  if (a.Asignatura == kNinguno && b.Asignatura == kNinguno) return true;
  return a.Asignatura == b.Asignatura && a.Duracion == b.Duracion &&
         a.PosicionUnidad == b.PosicionUnidad && a.Unidades == b.Unidades &&
         a.IdSesion == b.IdSesion;
}

// Puts the previous arrangement of c back when it holds exactly the cells of the new one,
// row by row.
void RestaurarCopia(int c) {
  TConexion& con = Conexiones[c];
  const TConexion& copia = ConexionesCopia[c];
  TCeldaConex* nueva = RefConexiones[c].Matriz;
  const TCeldaConex* vieja = RefConexionesCopia[c].Matriz;
  if (c == ConexionSinRestaurar || !nueva || !vieja || copia.Filas != con.Filas ||
      copia.Columnas != con.Columnas || CopiaConChoque(c))
    return;
  const int W = con.Columnas;
  bool usada[kCasillas];
  for (int f = 0; f < con.Filas; ++f) {
    const TCeldaConex* filaNueva = nueva + static_cast<long>(f) * W;
    const TCeldaConex* filaVieja = vieja + static_cast<long>(f) * W;
    std::fill_n(usada, W, false);
    for (int k = 0; k < W; ++k) {
      int j = 0;
      while (j < W && (usada[j] || !Emparejan(filaNueva[k], filaVieja[j]))) ++j;
      if (j == W) return;
      usada[j] = true;
    }
  }
  std::copy_n(vieja, CeldasMatriz(con), nueva);
}

Construccion Construir(int c) {
  ContadorIdSesion = -1;
  if (c < 0 || c >= CapConexiones) return Construccion::SinMatriz;
  delete[] RefConexiones[c].Matriz;
  RefConexiones[c].Matriz = nullptr;
  Conexiones[c].Filas = Conexiones[c].Columnas = 0;
  const int W = UnidadesSemana();
  if (NumMiembrosConexion[c] <= 0 || !RefConexiones[c].Lista || W <= 0 || W > kCasillas)
    return Construccion::SinMatriz;
  const Construccion hecha = Conexiones[c].Tipo == 0 ? ConstruirNormal(c, W, DuracionUnidad())
                                                     : ConstruirFlexible(c, W, DuracionUnidad());
  if (hecha == Construccion::Hecha) RestaurarCopia(c);
  return hecha;
}

}  // namespace

// ---------------------------------------------------------------------------------------

void IniciarCeldaConex(TCeldaConex& celda) {
  celda.Asignatura = kNinguno;
  celda.Duracion = kSinDuracion;
  celda.Reservado = 0;
  celda.PosicionUnidad = -1;
  celda.Unidades = -1;
  celda.Desplazamiento = 0;
  celda.Conexion = kNinguno;
  celda.IdSesion = kNinguno;
  celda.CasillaColocada = -1;
  celda.IndiceSesion = -1;
}

double ContarAsigConexion(int c) {
  if (c < 0 || c >= CapConexiones || !RefConexiones[c].Lista) return 0;
  int n = 0;
  while (n < kMaxMiembrosConexion && RefConexiones[c].Lista[n] >= 0) ++n;
  return n;
}

int ConstruirMatrizConex(int c) {
  const Construccion hecha = Construir(c);
  if (hecha == Construccion::SinMemoria) AvisoMemoria2();
  return hecha == Construccion::Hecha ? 1 : 0;
}

int AsignaClav() {
  if (!ClavesPendientes) return 1;
  char trabajando[kLongitudMensaje];
  TextoIdioma("STrabajando", " - Trabajando . . .", trabajando);
  plataforma::Estado().Texto(0, trabajando);
  // The busy cursor is balanced on every way out: the status text stays after a stop.
  plataforma::Ocupado ocupado;

  if (!ReservarRepartos()) {
    AvisoMemoriaInsuficiente("EN ASIGNACLAV 1");
    return 0;
  }
  {
    const TIndiceCodigos indice;  // resolving changes no entity
    for (int i = 0; i < LineasEnUso(); ++i) ResolverCodigos(Asignaturas[i]);
  }
  for (int i = 0; i < LineasEnUso(); ++i) {
    TRepartoAsig& r = RepartosAsig[i];
    r.NumElementosSesi = r.NumSesionesSesicon = r.SesionesSemana = 0;
    std::memset(r.ElementosSesi, 0, sizeof r.ElementosSesi);
    std::memset(r.ElementosSesicon, 0, sizeof r.ElementosSesicon);
    std::memset(r.Reservado, 0, sizeof r.Reservado);
  }
  for (int i = 0; i < LineasEnUso(); ++i) LlenarReparto(i);

  if (!GuardarCopias()) {
    SoltarCopias();
    AvisoMemoria2();
    return 0;
  }
  if (!ContarMiembros()) {
    SoltarCopias();
    VaciarRepartos();
    return 0;
  }
  if (!LlenarListas()) {
    SoltarCopias();
    AvisoMemoria2();
    return 0;
  }
  ContarSesionesSemana();
  for (int c = 0; c < CapConexiones; ++c) {
    if (Construir(c) == Construccion::SinMemoria) {
      SoltarCopias();
      AvisoMemoria2();
      return 0;
    }
  }
  for (int c = 0; c < CapConexiones; ++c) AgruparColumnasConex(c);
  SoltarCopias();
  plataforma::Estado().Texto(0, "");
  return 1;
}

void AgruparColumnasConex(int c) {
  if (c < 0 || c >= CapConexiones || !RefConexiones[c].Matriz) return;
  const TConexion& con = Conexiones[c];
  auto celda = [&](int f, int k) -> TCeldaConex& { return *ObtenerCeldaConex(c, f, k); };
  auto esInicio = [&](int k) {
    for (int f = 0; f < con.Filas; ++f)
      if (Ocupada(celda(f, k)) && celda(f, k).PosicionUnidad > 0) return false;
    return true;
  };
  auto tieneHueco = [&](int k) {
    for (int f = 0; f < con.Filas; ++f)
      if (!Ocupada(celda(f, k)) && celda(f, k).Duracion == kMarcaHueco) return true;
    return false;
  };
  int grupo = 1;
  for (int desde = 0;;) {
    int s = desde;
    while (s < con.Columnas && !esInicio(s)) ++s;
    if (s >= con.Columnas) return;
    int e = s + 1;
    while (e < con.Columnas && !(esInicio(e) && !tieneHueco(e))) ++e;
    if (e >= con.Columnas) return;
    for (int k = s; k < e; ++k) {
      bool usada = false;
      for (int f = 0; f < con.Filas; ++f) {
        TCeldaConex& x = celda(f, k);
        if (k == 0) x.Desplazamiento = 0;
        else if (x.PosicionUnidad == 0) x.Desplazamiento = static_cast<std::int16_t>(k - s);
        else x.Desplazamiento = celda(f, k - 1).Desplazamiento;
        if (x.Duracion != kSinDuracion) usada = true;
      }
      if (usada) celda(con.Filas, k).Duracion = static_cast<std::uint8_t>(grupo);
    }
    ++grupo;
    desde = e;
  }
}

int ConflictoEnColumna(int c, int linea, int columna) {
  if (c < 0 || c >= CapConexiones || linea < 0 || linea >= CapAsignaturas) return 0;
  const std::int32_t* lista = RefConexiones[c].Lista;
  const TAsignatura& a = Asignaturas[linea];
  // A teacher or room of a member of normal connection ncon equal to that of x.
  auto comparteConMiembro = [&](int ncon, const TAsignatura& x) {
    for (int i = 0; lista && lista[i] >= 0; ++i) {
      const TAsignatura& m = Asignaturas[lista[i]];
      if (m.NCON != ncon) continue;
      if ((m.Profesor != kNinguno && m.Profesor == x.Profesor) ||
          (m.Aula != kNinguno && m.Aula == x.Aula))
        return true;
    }
    return false;
  };
  for (int f = 0; f < Conexiones[c].Filas; ++f) {
    const TCeldaConex* celda = ObtenerCeldaConex(c, f, columna);
    if (!celda || !Ocupada(*celda) || celda->Asignatura == linea) continue;
    const TAsignatura& b = Asignaturas[celda->Asignatura];
    const bool conA = a.NCON != kNinguno, conB = b.NCON != kNinguno;
    bool choque;
    if (conB && a.NCON == b.NCON) choque = false;
    else if (!conA && conB) choque = comparteConMiembro(b.NCON, a);
    else if (conA && !conB) choque = comparteConMiembro(a.NCON, b);
    else if (conA && conB) {
      choque = false;
      for (int i = 0; lista && lista[i] >= 0 && !choque; ++i)
        if (Asignaturas[lista[i]].NCON == a.NCON)
          choque = comparteConMiembro(b.NCON, Asignaturas[lista[i]]);
    } else {
      choque = (b.Profesor != kNinguno && b.Profesor == a.Profesor) ||
               (b.Aula != kNinguno && b.Aula == a.Aula);
    }
    if (choque) return 1;
  }
  return 0;
}
