#include "timetable/model/preparacion/numerar.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/estado.h"
#include "platform/memoria.h"
#include "shared/ordenar.h"
#include "timetable/model/claves.h"
#include "timetable/model/codigos.h"
#include "timetable/model/idioma.h"
#include "timetable/model/medidas.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/trabajo.h"

namespace {

bool cursorOcupado = false;

template <typename T>
void Liberar(T*& p) {
  delete[] p;
  p = nullptr;
}

template <typename T>
bool Reservar(T*& p, int n, const char* detalle) {
  p = new (std::nothrow) T[std::max(n, 0)]();
  if (!p) AvisoMemoriaInsuficiente(detalle);
  return p != nullptr;
}

void LiberarTrabajoGeneracion() {
  Liberar(TrabajoAulasGen);
  Liberar(TrabajoProfesGen);
  Liberar(HorasClaseDeProfesores);
  Liberar(HorasClaseDeGrupos);
  Liberar(HorasClaseDeAulas);
  Liberar(FactoresGrupos);
}

void LiberarTrabajoOrden() {
  Liberar(OcupacionGrupos);
  Liberar(OcupacionProfesores);
  Liberar(OcupacionAulas);
  Liberar(TamanoConexiones);
}

// True when i names a record in use among the first cuenta of fichas.
bool EnUso(const TEntidad* fichas, int cuenta, int i) {
  return i >= 0 && i < cuenta && fichas[i].Indice < kNinguno;
}

// The load of the entity of a line: its occupation when in use, else 0; 0.5 for "several".
float Carga(const float* ocupacion, const TEntidad* fichas, int cuenta, int i, bool aplica) {
  float carga = aplica && EnUso(fichas, cuenta, i) ? ocupacion[i] : 0.0f;
  if (i == kVarios) carga = 0.5f;
  return carga;
}

bool AlgunaAulaComodin(const TAsignatura& a) {
  for (const auto& aula : a.AULA)
    if (std::memchr(aula, '*', sizeof aula)) return true;
  return false;
}

// Size of connection n in the priority; 0 for no connection.
float Tamano(int n) { return n >= 0 && n < CapConexiones ? TamanoConexiones[n] : 0.0f; }

float Prioridad(int i) {
  const TAsignatura& a = Asignaturas[i];
  const float g = Carga(OcupacionGrupos, FichasGrupos, NumGrupos, a.Grupo, a.GRUP[0] != '\0');
  const float p = Carga(OcupacionProfesores, FichasProfesores, NumProfesores, a.Profesor,
                        a.PROF[0] != '\0' && a.PROF[0] != '*');
  const float au = Carga(OcupacionAulas, FichasAulas, NumAulas, a.Aula,
                         a.AULA[0][0] != '\0' && !AlgunaAulaComodin(a));
  float huecos = static_cast<float>(HuecosAsignaturas[i].Huecos);
  if (huecos == 0.0f) huecos = 1.0f;
  const float q = static_cast<float>(LeerHoras(a.NHORAS)) / huecos;
  float base = q >= 1.0f ? q * 20.0f : q >= 0.5f ? q * 10.0f : q * 2.0f;
  const int ncon = static_cast<std::int16_t>(a.NCON);
  if (ncon < kNinguno) base += Tamano(ncon);
  if (a.NCONFLEX < kNinguno) base += 2.0f * Tamano(a.NCONFLEX);
  return DificultadAsig(i) + g + p + au + base;
}

}  // namespace

void CursorPreparacion(bool ocupado) {
  if (ocupado == cursorOcupado) return;
  cursorOcupado = ocupado;
  plataforma::Estado().Ocupado(ocupado);
}

float DificultadAsig(int linea) {
  const TRepartoAsig* r = ObtenerReparto(linea);
  if (!r) return 0.0f;
  const auto* el = reinterpret_cast<const signed char*>(r->ElementosSesi);
  int n = 0;
  while (n < kElementosSesiones && el[n] != 0) ++n;
  double d = static_cast<double>(n) / NumDias;

  int mx = 0;
  for (int k = 0; k < 7; ++k) mx = std::max<int>(mx, el[k]);
  d += static_cast<double>(mx) * NumDias * 2;

  for (int k = 0; k < 14; ++k)
    if (el[k] % 2 != 0) {
      d *= 10;
      break;
    }

  int b = 0;
  for (int k = 0; k < 14; ++k) {
    const std::uint8_t e = r->ElementosSesicon[k];
    if (e == '(') ++b;
    if (b != 0) ++b;
    if (e == ')') break;
  }
  if (b != 0) d *= 10.0 * b;
  return static_cast<float>(d);
}

int CompararPrioridad(int i, int j) {
  const float a = HuecosAsignaturas[i].Prioridad, b = HuecosAsignaturas[j].Prioridad;
  return a > b ? 1 : a < b ? -1 : 0;
}

void IntercambiarPrioridad(int i, int j) {
  std::swap(HuecosAsignaturas[i], HuecosAsignaturas[j]);
}

namespace {

// Read first: a block of cells already free is left untouched, so that the pages of a week
// emptied before are not written again. A block (a cache line of cells) is tested at once:
// one branch a block rather than one a cell.
void LiberarCeldas(std::int32_t* celdas, int n) {
  constexpr int kBloque = 16;
  int k = 0;
  for (; k + kBloque <= n; k += kBloque) {
    std::int32_t libres = -1;  // all bits set only when every cell is -1
    for (int j = 0; j < kBloque; ++j) libres &= celdas[k + j];
    if (libres != -1) std::fill_n(celdas + k, kBloque, -1);
  }
  for (; k < n; ++k)
    if (celdas[k] != -1) celdas[k] = -1;
}

// The weeks of the entities in use of one array (each of its `capas` layers). The cells of a
// run of consecutive entities in use are made the program's own in one go, since the
// placements that follow write them: read first and written later, each page would cost
// two faults.
template <typename Celdas>
void LimpiarFichas(const TEntidad* fichas, int capacidad, Celdas* celdas, int capas) {
  const int n = CasillasSemana();
  // Records never written are free: the walk stops where the written ones end.
  const int fin = RegistrosEscritos(fichas, capacidad);
  for (int i = 0; i < fin;) {
    if (fichas[i].Indice >= capacidad) {
      ++i;
      continue;
    }
    int j = i;
    while (j < fin && fichas[j].Indice < capacidad) ++j;
    plataforma::PrepararEscritura(celdas[i],
                                  static_cast<std::size_t>(j - i - 1) * sizeof(Celdas) + n * sizeof(std::int32_t));
    for (; i < j; ++i)
      for (int capa = 0; capa < capas; ++capa) LiberarCeldas(celdas[i] + capa * kCasillas, n);
  }
}

}  // namespace

void LimpiarOcupacion() {
  LimpiarFichas(FichasGrupos, CapGrupos, CeldasGrupos, 1);
  LimpiarFichas(FichasProfesores, CapProfesores, CeldasProfesores, 1);
  LimpiarFichas(FichasAulas, CapAulas, CeldasAulas, kCapasAula);
}

int Numerar() {
  if (!AsignaClav()) return 0;
  char texto[kLongitudMensaje];
  TextoIdioma("SOrganizando", "-Un momento... organizando", texto);
  const std::string organizando(texto);
  plataforma::Estado().Texto(0, organizando + " 1");
  CursorPreparacion(true);

  LiberarTrabajoGeneracion();
  const bool generacion = Reservar(TrabajoAulasGen, NumAulas + 5, "EN NUMERAR 6") &&
                          Reservar(TrabajoProfesGen, NumProfesores, "EN NUMERAR 7") &&
                          Reservar(HorasClaseDeProfesores, NumProfesores, "EN NUMERAR 8") &&
                          Reservar(HorasClaseDeGrupos, NumGrupos, "EN NUMERAR 9") &&
                          Reservar(HorasClaseDeAulas, NumAulas, "EN NUMERAR 10") &&
                          Reservar(FactoresGrupos, NumGrupos, "EN NUMERAR 11");
  if (!generacion) {
    CursorPreparacion(false);
    return 0;
  }
  LiberarTrabajoOrden();
  Liberar(HuecosAsignaturas);
  const bool orden = Reservar(OcupacionGrupos, NumGrupos + 5, "EN NUMERAR 1") &&
                     Reservar(OcupacionProfesores, NumProfesores + 5, "EN NUMERAR 2") &&
                     Reservar(OcupacionAulas, NumAulas + 5, "EN NUMERAR 3") &&
                     Reservar(TamanoConexiones, 1000, "EN NUMERAR 4") &&
                     Reservar(HuecosAsignaturas, NumAsignaturas + 5, "EN NUMERAR 5");
  if (!orden) {
    LiberarTrabajoOrden();
    Liberar(HuecosAsignaturas);
    CursorPreparacion(false);
    return 0;
  }

  // The arrays come zeroed from the allocation. Record i names line i until the sort.
  for (int i = 0; i < NumAsignaturas; ++i) HuecosAsignaturas[i].Asignatura = i;
  for (int i = 0; i < std::min(NumAsigProf, CapAsigProf); ++i)
    std::memset(AsigProfs[i].Usos, 0, sizeof AsigProfs[i].Usos);

  if (!Pruebas()) {
    LiberarTrabajoGeneracion();
    LiberarTrabajoOrden();
    Liberar(HuecosAsignaturas);
    plataforma::Estado().Texto(0, "");
    CursorPreparacion(false);
    return 0;
  }
  plataforma::Estado().Texto(0, organizando + " 2");
  CursorPreparacion(true);

  // A factor above 255 does not fit its byte: it is kept at the largest value instead of
  // wrapping round to a small one.
  const TLineasPorEntidad grupos(1, NumGrupos);
  for (int g = 0; g < NumGrupos; ++g)
    FactoresGrupos[g] = static_cast<std::uint8_t>(
        std::clamp(grupos.FactorGrupo(g, HorasClaseDeGrupos[g]), 0, 255));

  for (int i = 0; i < NumAsignaturas; ++i) HuecosAsignaturas[i].Prioridad = Prioridad(i);
  OrdenarShell(NumAsignaturas, CompararPrioridad, IntercambiarPrioridad);

  LiberarTrabajoOrden();
  return 1;
}
