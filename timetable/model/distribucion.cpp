#include "timetable/model/distribucion.h"

#include <algorithm>
#include <iterator>

#include "timetable/model/claves.h"

int EstadoDistribucion[10];
int ColumnaMovible[kCasillas];

namespace {

constexpr int kFilasMovibles = 9;  // rows 1..9 move; row 0 and rows from 10 on stay
constexpr int kMaxFilas = 256;     // matrix rows are 8-bit coordinates

// Every column may move until a distribution finds placed sessions.
const bool kMoviblesIniciadas = (std::fill(std::begin(ColumnaMovible), std::end(ColumnaMovible), 1), true);

bool TieneLinea(const TCeldaConex& celda) {
  return celda.Asignatura >= 0 && celda.Asignatura < CapAsignaturas;
}

TCeldaConex& Celda(int c, int fila, int k) { return *ObtenerCeldaConex(c, fila, k); }

// 1 + the highest column in which some row holds a line.
int AnchoUsado(int c) {
  int w = 0;
  for (int f = 0; f < Conexiones[c].Filas; ++f)
    for (int k = w; k < Conexiones[c].Columnas; ++k)
      if (TieneLinea(Celda(c, f, k))) w = k + 1;
  return w;
}

// One arrangement of the rows that move with row fila.
class Rotacion {
 public:
  Rotacion(int c, int fila, int w) : c_(c), fila_(fila), w_(w) {
    for (int k = 0; k < w; ++k)
      if (ColumnaMovible[k]) movibles_[m_++] = k;
  }

  // Marks the rows tied to fila; false when one of them lies above it.
  bool MarcarAtadas() {
    std::fill(std::begin(mueve_), std::end(mueve_), false);
    mueve_[fila_] = true;
    for (int i = 0; i < m_; ++i) {
      const TCeldaConex& propia = Celda(c_, fila_, movibles_[i]);
      if (!TieneLinea(propia)) continue;
      const int ncon = Asignaturas[propia.Asignatura].NCON;
      if (ncon == kNinguno) continue;
      for (int f = 0; f < Conexiones[c_].Filas; ++f) {
        const TCeldaConex& otra = Celda(c_, f, movibles_[i]);
        if (TieneLinea(otra) && Asignaturas[otra.Asignatura].NCON == ncon) mueve_[f] = true;
      }
    }
    for (int f = 0; f < fila_; ++f)
      if (mueve_[f]) return false;
    return true;
  }

  // Each movable column takes the cell of the next one; the last takes the first's.
  void Girar() {
    if (m_ == 0) return;
    for (int f = 0; f < Conexiones[c_].Filas; ++f) {
      if (!mueve_[f]) continue;
      const TCeldaConex libre = Celda(c_, f, movibles_[0]);
      for (int i = 0; i + 1 < m_; ++i) Celda(c_, f, movibles_[i]) = Celda(c_, f, movibles_[i + 1]);
      Celda(c_, f, movibles_[m_ - 1]) = libre;
    }
  }

  bool Valida() const {
    const int filas = Conexiones[c_].Filas;
    for (int j = 0; j + 1 < w_; ++j) {
      if (!TieneLinea(Celda(c_, fila_, j))) continue;
      for (int f = 0; f < filas; ++f)
        if (mueve_[f] && SesionCortada(Celda(c_, f, j), Celda(c_, f, j + 1), j)) return false;
    }
    for (int f = 0; f < filas; ++f) {
      if (!mueve_[f]) continue;
      for (int k = 0; k < w_; ++k) {
        const TCeldaConex& x = Celda(c_, f, k);
        if (TieneLinea(x) && ConflictoEnColumna(c_, x.Asignatura, k)) return false;
      }
    }
    return true;
  }

 private:
  // Whether cells a (column j) and b (column j + 1) of one row break a session.
  bool SesionCortada(const TCeldaConex& a, const TCeldaConex& b, int j) const {
    if (!TieneLinea(a) || !TieneLinea(b) || (a.Unidades <= 1 && b.Unidades <= 1)) return false;
    if (j == 0 && a.PosicionUnidad > 0) return true;
    if (j == w_ - 2 && b.PosicionUnidad < b.Unidades - 1) return true;
    if (a.IdSesion == kNinguno) return false;
    if (b.IdSesion == a.IdSesion) return b.PosicionUnidad != a.PosicionUnidad + 1 || a.CasillaColocada >= 0;
    return a.PosicionUnidad < a.Unidades - 1 || a.CasillaColocada >= 0;
  }

  int c_, fila_, w_;
  int movibles_[kCasillas];
  int m_ = 0;
  bool mueve_[kMaxFilas];
};

// The odometer over rows 1..9: K[k] counts the rotations of row k.
class Odometro {
 public:
  Odometro(int c, int m) : c_(c), m_(m) { std::copy_n(EstadoDistribucion, 10, K_); }

  // Runs row k's loop; true when a new distribution was found.
  bool Bucle(int k) {
    while (K_[k] < m_)
      if (Paso(k)) return true;
    return false;
  }

  void PonerACero(int desde) { std::fill(K_ + desde, K_ + kFilasMovibles + 1, 0); }
  int K(int k) const { return K_[k]; }
  void Guardar() const { std::copy_n(K_ + 1, kFilasMovibles, EstadoDistribucion + 1); }
  int r = 0;  // the last result of ProbarDistribucion

 private:
  bool Existe(int k) const { return k <= kFilasMovibles && k < Conexiones[c_].Filas; }

  bool Paso(int k) {
    if (Existe(k + 1) && Bucle(k + 1)) return true;
    r = ProbarDistribucion(c_, k);
    K_[k] += r;
    if (Existe(k + 1) && K_[k + 1] == m_) PonerACero(k + 1);
    if (r > 0 && r < m_) return true;
    K_[k] += 1;
    return false;
  }

  int c_, m_;
  int K_[10];
};

}  // namespace

int ProbarDistribucion(int c, int fila) {
  if (c < 0 || c >= CapConexiones || !RefConexiones[c].Matriz) return 0;
  if (fila < 0 || fila >= Conexiones[c].Filas || Conexiones[c].Filas > kMaxFilas) return 0;
  const int w = AnchoUsado(c);
  Rotacion rotacion(c, fila, w);
  if (!rotacion.MarcarAtadas()) return w;
  for (int giros = 1;; ++giros) {
    rotacion.Girar();
    if (giros >= w) return w;
    if (rotacion.Valida()) return giros;
  }
}

int DistribuirConexion(int c) {
  if (c < 0 || c >= CapConexiones || Conexiones[c].Tipo == 0 || !RefConexiones[c].Matriz) return 0;
  const TConexion& con = Conexiones[c];
  std::fill(std::begin(ColumnaMovible), std::end(ColumnaMovible), 1);
  const int w = AnchoUsado(c);
  int fijas = 0;
  for (int k = 0; k < w; ++k) {
    for (int f = 0; f < con.Filas; ++f)
      if (Celda(c, f, k).CasillaColocada >= 0) ColumnaMovible[k] = 0;
    if (!ColumnaMovible[k]) ++fijas;
  }
  Odometro odometro(c, w - fijas);
  if (con.Filas < 2) odometro.PonerACero(1);
  else if (odometro.K(1) >= w - fijas) odometro.PonerACero(2);
  else odometro.Bucle(1);

  // Column groups: a column joins the next one while a session goes on into it.
  int grupo = 1;
  for (int j = 0; j < con.Columnas; ++j) {
    Celda(c, con.Filas, j).Duracion = static_cast<std::uint8_t>(grupo);
    bool sigue = false;
    for (int f = 0; f < con.Filas && !sigue; ++f) {
      const TCeldaConex& x = Celda(c, f, j);
      sigue = TieneLinea(x) && x.PosicionUnidad < x.Unidades - 1;
    }
    if (!sigue) ++grupo;
  }
  odometro.Guardar();
  return odometro.r != 0 ? 1 : 0;
}
