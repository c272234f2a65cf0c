#include <string>

#include "platform/estado.h"
#include "timetable/model/claves.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/numerar.h"
#include "timetable/model/preparacion/trabajo.h"

namespace {

constexpr std::uint8_t kTachado = '*';  // a SESI element taught inside the connection

// Writes the sessions one after another into Sesiones; refuses to go past the array.
class Pila {
 public:
  explicit Pila(int u) : u_(u) {}

  int Siguiente() const { return x_; }
  bool Lleno() const { return lleno_; }

  // The line's own session of e slots, as unit sessions chained backwards.
  bool SesionPropia(int linea, int e, int& unidad) {
    const int n = e / u_;
    const bool varias = e > u_;
    if (varias) ++ContadorIdSesion;
    int posicion = 0;
    for (int t = 0; t < e; t += u_, ++posicion) {
      TSesion* s = Nueva();
      if (!s) return false;
      DeLinea(*s, linea);
      s->Enlace = n < 2 ? x_ : posicion == 0 ? x_ + n - 1 : x_ - 1;
      s->Duracion = static_cast<std::uint8_t>(u_);
      s->Desplazamiento = 0;
      s->PosicionUnidad = static_cast<std::int16_t>(posicion);
      s->Unidades = static_cast<std::int16_t>(n);
      s->IdSesion = static_cast<std::uint16_t>(varias ? ContadorIdSesion : kNinguno);
      s->FilaMatriz = 0;
      s->ColumnaMatriz = static_cast<std::uint8_t>(unidad++);
      ++x_;
    }
    return true;
  }

  // The matrix of connection c, one chain per group of columns. linea is the line whose
  // reading met the connection: the fillers take its connection numbers until a cell's
  // line is read.
  bool Matriz(int c, int linea) {
    const TConexion& conexion = Conexiones[c];
    const int R = conexion.Filas, W = conexion.Columnas;
    if (!RefConexiones[c].Matriz) return true;
    int leida = linea;
    for (int k = 0; k < W;) {
      if (!ColumnaConLinea(c, R, k)) {
        ++k;
        continue;
      }
      const std::uint8_t g = ObtenerCeldaConex(c, R, k)->Duracion;
      int m = 1;
      while (k + m < W && ObtenerCeldaConex(c, R, k + m)->Duracion == g) ++m;
      int enlace = R * m + x_ - 1;
      for (int columna = k; columna < k + m; ++columna) {
        for (int fila = 0; fila < R; ++fila) {
          TSesion* s = Nueva();
          if (!s) return false;
          const TCeldaConex& celda = *ObtenerCeldaConex(c, fila, columna);
          if (EsLinea(celda.Asignatura)) {
            leida = celda.Asignatura;
            DeCelda(*s, celda);
          } else {
            Relleno(*s, leida);
          }
          s->FilaMatriz = static_cast<std::uint8_t>(fila);
          s->ColumnaMatriz = static_cast<std::uint8_t>(columna);
          s->Enlace = enlace;
          enlace = x_;
          ++x_;
        }
      }
      k += m;
    }
    return true;
  }

 private:
  static bool EsLinea(int a) { return a >= 0 && a < CapAsignaturas; }

  static bool ColumnaConLinea(int c, int R, int k) {
    for (int fila = 0; fila < R; ++fila)
      if (EsLinea(ObtenerCeldaConex(c, fila, k)->Asignatura)) return true;
    return false;
  }

  TSesion* Nueva() {
    if (x_ >= CapSesiones) {
      lleno_ = true;
      return nullptr;
    }
    return &Sesiones[x_];
  }

  static void SinElecciones(TSesion& s) {
    s.ProfesorElegido = s.ProfesorElegidoCopia = kNinguno;
    s.AulaElegida = s.AulaElegidaCopia = kNinguno;
    s.GrupoReasignado = s.ProfesorReasignado = s.AulaReasignada = kNinguno;
    s.Casilla = -1;
  }

  // The fields every session of a line takes from the line.
  static void DeLinea(TSesion& s, int linea) {
    const TAsignatura& a = Asignaturas[linea];
    s.Asignatura = linea;
    s.NombreAsig = a.NombreAsig;
    s.Grupo = a.Grupo;
    s.Profesor = a.Profesor;
    s.Aula = a.Aula;
    SinElecciones(s);
    s.FilaAsigProf = RepartosAsig ? RepartosAsig[linea].FilaAsigProf : kNinguno;
    s.Marcas = 0;
    s.Alumnos = a.NALUM;
    s.Tipo = a.TIPO;
    s.Edificio = a.EDIFICIO;
    if (s.Edificio == 0 && a.Aula >= 0 && a.Aula < CapAulas) s.Edificio = FichasAulas[a.Aula].EDIFICIO[0];
    s.Conexion = s.ConexionFlex = s.NivelConexion = kNinguno;
    s.Disgregada = 0;
  }

  static void DeCelda(TSesion& s, const TCeldaConex& celda) {
    const TAsignatura& a = Asignaturas[celda.Asignatura];
    DeLinea(s, celda.Asignatura);
    s.Duracion = celda.Duracion;
    s.Desplazamiento = celda.Desplazamiento;
    s.PosicionUnidad = celda.PosicionUnidad;
    s.Unidades = celda.Unidades;
    s.IdSesion = celda.IdSesion;
    s.Conexion = a.NCON;
    s.ConexionFlex = a.NCONFLEX;
    s.NivelConexion = a.NIVELCON;
  }

  // A filler keeps what emptying the solution left, but for its identity and connection.
  static void Relleno(TSesion& s, int leida) {
    s.Asignatura = s.NombreAsig = s.Grupo = s.Profesor = s.Aula = kNinguno;
    SinElecciones(s);
    s.Conexion = Asignaturas[leida].NCON;
    s.ConexionFlex = Asignaturas[leida].NCONFLEX;
  }

  int u_;
  int x_ = 0;
  bool lleno_ = false;
};

// The connection a line stacks: its flexible one when set, else its normal one; 0 none.
int ConexionDe(const TAsignatura& a) {
  if (a.NCONFLEX < kNinguno) return ConexionValida(a.NCONFLEX) ? a.NCONFLEX : 0;
  if (a.NCON < kNinguno) return ConexionValida(a.NCON) ? a.NCON : 0;
  return 0;
}

// The sessions taught inside the connection are crossed out of both element lists.
void TacharConectadas(TRepartoAsig& r) {
  for (int a = 0; a < 14; ++a) {
    const std::uint8_t e = r.ElementosSesi[a];
    if (e == 0 || e == kTachado) continue;
    for (int b = 0; b < 14; ++b)
      if (r.ElementosSesicon[b] == e) {
        r.ElementosSesi[a] = r.ElementosSesicon[b] = kTachado;
        break;
      }
  }
}

}  // namespace

int Apila() {
  if (!HuecosAsignaturas || !RepartosAsig) return 0;
  bool apilada[CapConexiones] = {};
  char texto[kLongitudMensaje];
  TextoIdioma("SOrganizando", "-Un momento... organizando", texto);
  plataforma::Estado().Texto(0, std::string(texto) + " 3");
  CursorPreparacion(true);

  long estimadas = 0;
  for (int i = 0; i < NumAsignaturas; ++i)
    for (int k = 0; k < NumDias && k < kElementosSesiones; ++k)
      if (static_cast<signed char>(RepartosAsig[i].ElementosSesi[k]) > 0) ++estimadas;

  auto fallar = [](const char* detalle) {
    AvisoMemoriaInsuficiente(detalle);
    delete[] HuecosAsignaturas;
    HuecosAsignaturas = nullptr;
    plataforma::Estado().Texto(0, "");
    CursorPreparacion(false);
    return 0;
  };
  if (estimadas > CapSesiones) {
    UltimaSesion = 0;
    return fallar("EN APILA");
  }

  Pila pila(DuracionUnidad());
  for (int k = 0; k < NumAsignaturas; ++k) {
    const int linea = HuecosAsignaturas[k].Asignatura;
    if (linea < 0 || linea >= CapAsignaturas) continue;
    TRepartoAsig& r = RepartosAsig[linea];
    const int c = ConexionDe(Asignaturas[linea]);
    if (c && !apilada[c]) {
      apilada[c] = true;
      if (!pila.Matriz(c, linea)) break;
    }
    TacharConectadas(r);
    int unidad = 0;
    for (int a = 0; a < 14 && r.ElementosSesi[a] != 0; ++a) {
      if (r.ElementosSesi[a] == kTachado) continue;
      if (!pila.SesionPropia(linea, r.ElementosSesi[a], unidad)) break;
    }
    if (pila.Lleno()) break;
  }
  // The estimate leaves out the connections' sessions and fillers, so building itself
  // may not fit: nothing is kept of what was written.
  if (pila.Lleno()) {
    VaciarSolucion(0);
    return fallar("EN APILA 2");
  }

  UltimaSesion = pila.Siguiente() - 1;
  delete[] HuecosAsignaturas;
  HuecosAsignaturas = nullptr;
  LimpiarOcupacion();
  HaySolucion = 1;
  plataforma::Estado().Texto(0, "");
  CursorPreparacion(false);
  return 1;
}
