/*
 * Defines the model's global arrays, counters and parameters, and controls how they are reserved,
 * emptied and released. Large arrays sit in repeated-record reserves that start as copies of a
 * free record, while the connection arrays are plain zeroed allocations that own further lists and
 * matrices. ReservarModelo has to succeed before VaciarModelo or VaciarSolucion runs, because
 * those write through the global pointers without testing most of them. The remaining functions
 * read that shared state: bounds-checked accessors, effective entities of a session, walks over
 * session chains and the search for half-hour use.
 */
#include "timetable/model/modelo.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>

#include "platform/dialogos.h"
#include "platform/memoria.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"

// These pointers double as the allocation state: null means not reserved, and both the accessors
// and the release code rely on that.
TNombreAsig* NombresAsig = nullptr;
TEntidad* FichasGrupos = nullptr;
TEntidad* FichasProfesores = nullptr;
TEntidad* FichasAulas = nullptr;
TAsignatura* Asignaturas = nullptr;
TAsigProf* AsigProfs = nullptr;
TAsigDepart* AsigDeparts = nullptr;
TSesion* Sesiones = nullptr;
TTextoLibre* TextosLibres = nullptr;
TComentario* Comentarios = nullptr;
TConexion* Conexiones = nullptr;
TConexion* ConexionesCopia = nullptr;
TReferenciasConexion* RefConexiones = nullptr;
TReferenciasConexion* RefConexionesCopia = nullptr;
TRepartoAsig* RepartosAsig = nullptr;
CeldasEntidad* CeldasGrupos = nullptr;
CeldasEntidad* CeldasProfesores = nullptr;
CeldasAula* CeldasAulas = nullptr;

int NumNombresAsig = 0, NumGrupos = 0, NumProfesores = 0, NumAulas = 0, NumAsignaturas = 0;
int NumAsigProf = 0, NumAsigDepart = 0, NumTextosLibres = 0;
int UltimaSesion = 0;

char ComentarioGeneral[kLongComentarioGeneral];
char ComentarioSolucion[kLongComentarioGeneral];
char ComentarioActual[kLongComentario];

int NumDias = 5, NumHoras = 6;
int Corte1 = 0, Corte2 = 0, Corte3 = 0, Corte4 = 0, Corte5 = 0, Corte6 = 0;
int MaxHorasProfDia = 5, MinHorasProfDia = 2;
int UsarMediasHoras = 0, ColocarEnMediasHoras = 0, UsarPrGrAs = 0, UsarProfIndet = 0;
int UsarAulaIndet = 0, UsarConexFlex = 0, UsarMacrosPref = 0, ImpedirNombresNuevos = 0;

int NumBandas = 1;
// The initial band matches NumHoras = 6: one band from half hour 0 up to 12, which is 2 × 6. The
// remaining limits hold -1.
int LimitesBanda[10] = {0, 12, -1, -1, -1, -1, -1, -1, -1, -1};

int HaySolucion = 0;
int SolucionModificada = 0;
int ClavesPendientes = 1;
int* CuentaBusqueda = &NumGrupos;
int SesionEditada = -1, SesionActual = -1, TextoActual = -1, TextoLibreActual = -1;
int SesionesActualizadas = 0;
int SesionPegar = -1;
std::int32_t TablaColores[kNumColores];

namespace {

// Order matters here: ColorConexion picks connection colours by position, starting at entry 2, so
// white and black at the front are never given to a connection.
constexpr std::int32_t kColores[kNumColores] = {
    0xFFFFFF, 0x000000, 0xFF2020, 0xFF4040, 0xFF6060, 0xFF8080, 0x00FF00,
    0x00DF00, 0x00BF00, 0x009F00, 0x2020FF, 0x4040FF, 0x6060FF, 0x8080FF,
    0xFFFF00, 0xFFFF40, 0xFFFF80, 0xFFFFC0, 0x00FFFF, 0x40FFFF, 0x80FFFF,
    0xC0FFFF, 0xFF00FF, 0xFF40FF, 0xFF80FF, 0xFFC0FF};

// The trailing () value-initialises the elements, so connection headers start at zero and
// references start null. LiberarModelo depends on those nulls when it walks the references after a
// partial reservation.
template <typename T>
bool Reservar(T*& p, std::size_t n) {
  p = new (std::nothrow) T[n]();
  return p != nullptr;
}

// Nulling the pointer makes a repeated release harmless, since delete[] on null does nothing.
template <typename T>
void Liberar(T*& p) {
  delete[] p;
  p = nullptr;
}

// The free records. The big arrays start as copies of them and go back to them when they
// are emptied; only the pages a data set wrote are written again.
TNombreAsig NombreLibre() {
  TNombreAsig n{};
  n.Indice = kNinguno;
  return n;
}

TEntidad EntidadLibre() {
  TEntidad e{};
  e.Indice = kNinguno;
  // The availability pattern is text without a terminator: all 280 cells hold '.', so it must be
  // handled by length and not as a C string.
  std::memset(e.CuadroHorario, '.', kCasillas);
  return e;
}

// One template serves both record types because they share the field names Indice, NombreAsig and
// Profesores.
template <typename T>
T FilaProfesoresLibre() {  // TAsigProf, TAsigDepart
  T a{};
  a.Indice = a.NombreAsig = kNinguno;
  for (auto& p : a.Profesores) p = kNinguno;
  return a;
}

TAsignatura AsignaturaLibre() {
  TAsignatura a{};
  a.Indice = a.NombreAsig = a.Grupo = a.Profesor = a.Aula = a.Actividad = kNinguno;
  a.NCON = a.NCONFLEX = a.NIVELCON = kNinguno;
  return a;
}

TComentario ComentarioLibre() {
  TComentario c{};
  c.Entidad = kNinguno;
  return c;
}

TSesion SesionLibre() {
  TSesion s{};
  s.Asignatura = s.NombreAsig = s.Grupo = s.Profesor = kNinguno;
  s.ProfesorElegido = s.ProfesorElegidoCopia = kNinguno;
  s.Aula = s.AulaElegida = s.AulaElegidaCopia = kNinguno;
  s.GrupoReasignado = s.ProfesorReasignado = s.AulaReasignada = kNinguno;
  s.Conexion = s.ConexionFlex = s.NivelConexion = kNinguno;
  // The matrix coordinates are 8-bit fields and cannot hold 29999, so they have their own
  // sentinel, 255.
  s.FilaMatriz = s.ColumnaMatriz = kSinFila;
  s.PosicionUnidad = 0;
  // A free session counts as a single unit at position 0, not as a session of zero units.
  s.Unidades = 1;
  s.IdSesion = kNinguno;
  return s;
}

TTextoLibre TextoLibreVacio() {
  TTextoLibre t{};
  t.Profesor = t.Grupo = t.Aula = kNinguno;
  t.Casilla = -1;
  return t;
}

// The storage of each big array.
struct TReservas {
  plataforma::ArregloRepetido NombresAsig, FichasGrupos, FichasProfesores, FichasAulas, Asignaturas, AsigProfs,
      AsigDeparts, Sesiones, TextosLibres, Comentarios, CeldasGrupos, CeldasProfesores, CeldasAulas, Repartos;
};
// Never destroyed: the system takes the pages back when the program ends.
TReservas& reservas = *new TReservas;

// The typed global pointer mirrors the reserve's data address. Both must change together, because
// RegistrosEscritos recognises an array by comparing the two.
template <typename T>
bool Reservar(plataforma::ArregloRepetido& reserva, T*& p, const T& libre, std::size_t n) {
  p = reserva.Reservar(&libre, sizeof(T), n) ? static_cast<T*>(reserva.Datos()) : nullptr;
  return p != nullptr;
}

// Occupancy arrays: n entities of celdas cells, every cell -1.
template <typename Celdas>
bool ReservarCeldas(plataforma::ArregloRepetido& reserva, Celdas*& p, std::size_t n) {
  // The repeated record is a single -1 cell, not a whole entity, so the count is multiplied by the
  // cells per entity: 1000 rooms × 2800 cells gives 2,800,000 records.
  const std::int32_t libre = -1;
  p = reserva.Reservar(&libre, sizeof libre, n * (sizeof(Celdas) / sizeof libre))
          ? static_cast<Celdas*>(reserva.Datos())
          : nullptr;
  return p != nullptr;
}

template <typename T>
void Liberar(plataforma::ArregloRepetido& reserva, T*& p) {
  reserva.Liberar();
  p = nullptr;
}

// True when the field (of at most n bytes, NUL-terminated or full) holds "½".
bool ContieneMedia(const char* campo, std::size_t n) {
  // The length is tested before the byte is read because a full field has no NUL to stop at.
  for (std::size_t i = 0; i < n && campo[i] != '\0'; ++i)
    if (campo[i] == '\xBD') return true;
  return false;
}

// Odd slots within a day are the second halves of hours. With NumHoras = 6 a day has 12 slots, so
// slot 15 gives 15 % 12 = 3, a half hour, and slot 14 gives 2, a full hour. NumHoras must not be
// 0, and callers exclude negative slots first.
bool EsMediaHora(int casilla) { return (casilla % CasillasDia()) % 2 == 1; }

// The first candidate below 29998; -1 when none or when it lies outside the array.
int Mostrado(int capacidad, std::initializer_list<int> candidatos) {
  // The first value below 29998 settles the answer even when it is unusable. {29999, 12} gives 12,
  // but {-3, 12} gives -1 without trying 12.
  for (int c : candidatos)
    if (c < kVarios) return (c >= 0 && c < capacidad) ? c : -1;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------

TAsignatura* ObtenerAsignatura(int i) {
  return (Asignaturas && i >= 0 && i < CapAsignaturas) ? &Asignaturas[i] : nullptr;
}

TSesion* ObtenerSesion(int i) {
  return (Sesiones && i >= 0 && i < CapSesiones) ? &Sesiones[i] : nullptr;
}

TRepartoAsig* ObtenerReparto(int i) {
  return (RepartosAsig && i >= 0 && i < CapAsignaturas) ? &RepartosAsig[i] : nullptr;
}

TTextoLibre* ObtenerTextoLibre(int i) {
  return (TextosLibres && i >= 0 && i < CapTextosLibres) ? &TextosLibres[i] : nullptr;
}

// The dimensions come from the header and the cells from the parallel reference, so both must be
// updated together. Row Filas itself is accepted because the matrix has one extra row. With 4
// columns, row 2 and column 3 give cell 2 × 4 + 3 = 11.
TCeldaConex* ObtenerCeldaConex(int c, int fila, int columna) {
  if (!Conexiones || c < 0 || c >= CapConexiones) return nullptr;
  const TConexion& con = Conexiones[c];
  TCeldaConex* matriz = RefConexiones[c].Matriz;
  if (!matriz || fila < 0 || fila > con.Filas || columna < 0 || columna >= con.Columnas)
    return nullptr;
  return &matriz[static_cast<long>(fila) * con.Columnas + columna];
}

int TipoFichas(const TEntidad* fichas) {
  // Null is rejected first; otherwise, before anything is reserved, it would equal the null
  // FichasGrupos and be reported as groups.
  if (!fichas) return 0;
  if (fichas == FichasGrupos) return 1;
  if (fichas == FichasProfesores) return 2;
  if (fichas == FichasAulas) return 3;
  return 0;
}

// The kind is found by comparing base addresses, so a pointer to a later record or to a copied
// array has capacity 0.
int CapacidadFichas(const TEntidad* fichas) {
  switch (TipoFichas(fichas)) {
    case 1: return CapGrupos;
    case 2: return CapProfesores;
    case 3: return CapAulas;
    default: return 0;
  }
}

std::int32_t* OcupacionDe(const TEntidad* fichas, int i) {
  // A pointer that is not an entity array has capacity 0, so this test already rejects every index
  // for it.
  if (i < 0 || i >= CapacidadFichas(fichas)) return nullptr;
  switch (TipoFichas(fichas)) {
    case 1: return CeldasGrupos[i];
    case 2: return CeldasProfesores[i];
    case 3: return CeldasAulas[i];
    default: return nullptr;
  }
}

// ---------------------------------------------------------------------------------------

int ReservarModelo() {
  // Releasing first lets the function be called again without leaking the connection arrays or the
  // lists and matrices they own.
  LiberarModelo();
  TReservas& r = reservas;
  // The && chain stops at the first failure, leaving later pointers null. The 5 extra records of
  // some arrays lie beyond the capacity, and the Obtener accessors refuse them.
  bool ok = Reservar(r.Asignaturas, Asignaturas, AsignaturaLibre(), CapAsignaturas + 5) &&
            Reservar(r.Sesiones, Sesiones, SesionLibre(), CapSesiones + 5) &&
            Reservar(r.AsigProfs, AsigProfs, FilaProfesoresLibre<TAsigProf>(), CapAsigProf + 5) &&
            Reservar(r.AsigDeparts, AsigDeparts, FilaProfesoresLibre<TAsigDepart>(), CapAsigDepart + 5) &&
            Reservar(r.NombresAsig, NombresAsig, NombreLibre(), CapNombresAsig + 5) &&
            Reservar(r.FichasProfesores, FichasProfesores, EntidadLibre(), CapProfesores) &&
            ReservarCeldas(r.CeldasProfesores, CeldasProfesores, CapProfesores) &&
            Reservar(r.FichasGrupos, FichasGrupos, EntidadLibre(), CapGrupos) &&
            ReservarCeldas(r.CeldasGrupos, CeldasGrupos, CapGrupos) &&
            Reservar(r.FichasAulas, FichasAulas, EntidadLibre(), CapAulas) &&
            ReservarCeldas(r.CeldasAulas, CeldasAulas, CapAulas) &&
            Reservar(r.TextosLibres, TextosLibres, TextoLibreVacio(), CapTextosLibres) &&
            Reservar(Conexiones, CapConexiones) && Reservar(ConexionesCopia, CapConexiones) &&
            Reservar(RefConexiones, CapConexiones) && Reservar(RefConexionesCopia, CapConexiones) &&
            Reservar(r.Comentarios, Comentarios, ComentarioLibre(), CapComentarios);
  if (!ok) {
    LiberarModelo();
    return 0;
  }
  // These repeat the initial values of the globals, so a new reservation does not inherit the grid
  // of the previous data. A changed default has to be changed in both places.
  NumDias = 5;
  NumHoras = 6;
  Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
  MaxHorasProfDia = 5;
  MinHorasProfDia = 2;
  // This must come after the check on ok, because it indexes the connection arrays directly.
  VaciarModelo();
  return 1;
}

void LiberarReferencias(TReferenciasConexion& ref) {
  Liberar(ref.Lista);
  Liberar(ref.Matriz);
}

void LiberarModelo() {
  // The lists and matrices go before the arrays holding their only pointers, or they would leak.
  // The null test covers a first call and a reservation that failed early.
  for (TReferenciasConexion* refs : {RefConexiones, RefConexionesCopia})
    if (refs)
      for (int i = 0; i < CapConexiones; ++i) LiberarReferencias(refs[i]);
  TReservas& r = reservas;
  Liberar(r.Asignaturas, Asignaturas);
  Liberar(r.Sesiones, Sesiones);
  Liberar(r.AsigProfs, AsigProfs);
  Liberar(r.AsigDeparts, AsigDeparts);
  Liberar(r.NombresAsig, NombresAsig);
  Liberar(r.FichasProfesores, FichasProfesores);
  Liberar(r.CeldasProfesores, CeldasProfesores);
  Liberar(r.FichasGrupos, FichasGrupos);
  Liberar(r.CeldasGrupos, CeldasGrupos);
  Liberar(r.FichasAulas, FichasAulas);
  Liberar(r.CeldasAulas, CeldasAulas);
  Liberar(r.TextosLibres, TextosLibres);
  Liberar(Conexiones);
  Liberar(ConexionesCopia);
  Liberar(RefConexiones);
  Liberar(RefConexionesCopia);
  Liberar(r.Comentarios, Comentarios);
  LiberarRepartos();
}

// Every record goes back to the free record up to the capacity, occupancy cells included;
// a record the data set never wrote costs nothing.
void VaciarModelo() {
  // Sesiones and TextosLibres are not restored here; VaciarSolucion does that, the texts only on
  // request.
  TReservas& r = reservas;
  for (plataforma::ArregloRepetido* a :
       {&r.NombresAsig, &r.FichasProfesores, &r.CeldasProfesores, &r.FichasGrupos, &r.CeldasGrupos,
        &r.FichasAulas, &r.CeldasAulas, &r.AsigProfs, &r.AsigDeparts, &r.Asignaturas})
    a->Restablecer();
  std::memset(ComentarioGeneral, 0, sizeof ComentarioGeneral);
  std::memset(ComentarioSolucion, 0, sizeof ComentarioSolucion);
  r.Comentarios.Restablecer();
  // The palette has to be in place before the loop below, since ColorConexion reads TablaColores.
  std::memcpy(TablaColores, kColores, sizeof TablaColores);
  for (int i = 0; i < CapConexiones; ++i) {
    LiberarReferencias(RefConexiones[i]);
    LiberarReferencias(RefConexionesCopia[i]);
    TConexion& c = Conexiones[i];
    // Clearing the header also sets Filas and Columnas to 0, in keeping with the matrix just
    // freed. The non-zero defaults must therefore be written afterwards.
    std::memset(&c, 0, sizeof c);
    c.Color = ColorConexion(i);
    c.EstiloFondo = 5;
    c.ColorTexto = 0;
    // Only the two reference fields of the copied header are cleared; its colours, type and
    // dimensions keep their values.
    ConexionesCopia[i].Lista = ConexionesCopia[i].Matriz = 0;
  }
  NumNombresAsig = NumAsignaturas = NumGrupos = NumProfesores = NumAulas = 0;
  NumAsigProf = NumAsigDepart = NumTextosLibres = 0;
}

void VaciarSolucion(int conTextos) {
  TReservas& r = reservas;
  for (plataforma::ArregloRepetido* a : {&r.CeldasGrupos, &r.CeldasProfesores, &r.CeldasAulas, &r.Sesiones})
    a->Restablecer();
  UltimaSesion = 0;
  // Read first: a row whose counters are already 0 is left untouched; rows never written are.
  for (int i = 0, n = RegistrosEscritos(AsigProfs, CapAsigProf + 5); i < n; ++i) {
    // Binding a reference to the array keeps its size, so sizeof below is 10 bytes and not the
    // size of a pointer.
    std::uint8_t (&usos)[10] = AsigProfs[i].Usos;
    if (std::any_of(std::begin(usos), std::end(usos), [](std::uint8_t u) { return u != 0; }))
      std::memset(usos, 0, sizeof usos);
  }
  if (conTextos) r.TextosLibres.Restablecer();
  VaciarRepartos();
  // These indices could point at sessions or texts that have just been emptied, so the current
  // selection is dropped with them.
  SesionEditada = SesionActual = TextoActual = TextoLibreActual = -1;
}

void VaciarRepartos() {
  if (RepartosAsig) reservas.Repartos.Restablecer();
}

int ReservarRepartos() {
  // An array that is already reserved keeps its contents; call VaciarRepartos when zeros are
  // needed.
  if (!RepartosAsig) Reservar(reservas.Repartos, RepartosAsig, TRepartoAsig{}, CapAsignaturas + 5);
  return RepartosAsig ? 1 : 0;
}

void LiberarRepartos() { Liberar(reservas.Repartos, RepartosAsig); }

int RegistrosEscritos(const void* arreglo, int capacidad) {
  TReservas& r = reservas;
  for (const plataforma::ArregloRepetido* a :
       {&r.NombresAsig, &r.FichasGrupos, &r.FichasProfesores, &r.FichasAulas, &r.Asignaturas, &r.AsigProfs,
        &r.AsigDeparts, &r.Sesiones, &r.TextosLibres, &r.Comentarios})
    if (arreglo && a->Datos() == arreglo)
      return static_cast<int>(std::min<std::size_t>(a->RegistrosEscritos(), static_cast<std::size_t>(capacidad)));
  return capacidad;
}

std::int32_t ColorConexion(int i) {
  // The double remainder keeps negative numbers in range: i = -1 gives (-1 + 23) % 23 = 22, hence
  // entry 24. For i = 25 the result is entry 4. Entries 2 to 24 are the ones reachable.
  return TablaColores[2 + ((i % 23) + 23) % 23];
}

void AvisoMemoriaInsuficiente(const char* detalle) {
  char texto[kLongitudMensaje];
  TextoIdioma("SMemoriaInsuf", "MEMORIA INSUFICIENTE ", texto);
  plataforma::MostrarMensaje(std::string(texto) + (detalle ? detalle : ""), TituloAtencion,
                             plataforma::Icono::Aviso, plataforma::Botones::OK);
}

// ---------------------------------------------------------------------------------------

int GrupoEfectivo(const TSesion& s) { return Mostrado(CapGrupos, {s.GrupoReasignado, s.Grupo}); }
// The chosen teacher counts only when the session's own teacher is 29998. With own 29998 and
// chosen 7 the result is 7; with own 29999 and chosen 7 it is -1. ProfesorParaColocar differs: it
// tries the chosen teacher in both cases.
int ProfesorEfectivo(const TSesion& s) {
  return Mostrado(CapProfesores,
                  {s.ProfesorReasignado, s.Profesor, s.Profesor == kVarios ? s.ProfesorElegido : kNinguno});
}
int AulaEfectiva(const TSesion& s) {
  return Mostrado(CapAulas, {s.AulaReasignada, s.Aula, s.Aula == kVarios ? s.AulaElegida : kNinguno});
}

bool CadenaIntacta(int s) {
  // A non-negative answer from the index is taken as proof of an intact chain. Otherwise the chain
  // is walked with a visitor that never stops it, so true can only mean that the links came back
  // to s.
  if (CadenaIndexada(s) >= 0) return true;
  return RecorrerCadena(s, [](int) { return true; });
}

int CabezaCadena(int s) {
  if (const int indexada = CabezaIndexada(s); indexada >= 0) return indexada;
  int cabeza = s;
  // This starting value is also a ceiling: a member whose offset plus position is 1000 or more can
  // never become the head.
  int menor = 1000;
  bool intacta = RecorrerCadena(s, [&](int j) {
    const TSesion& m = Sesiones[j];
    // Offset 2 with position 1 gives 3 and beats offset 4 with position 0. The strict comparison
    // keeps the first member met on a tie, so the result can depend on the starting session.
    if (EsMiembroReal(m) && m.Desplazamiento + m.PosicionUnidad < menor) {
      menor = m.Desplazamiento + m.PosicionUnidad;
      cabeza = j;
    }
    return true;
  });
  // A broken chain may have been visited only in part, so the minimum found so far is discarded in
  // favour of s.
  return intacta ? cabeza : s;
}

int ElegirMiembroCadena(int s) {
  int elegido = s;
  bool intacta = RecorrerCadena(s, [&](int j) {
    // Each real member overwrites the previous one. If s links to 4, 4 to 9 and 9 back to s, all
    // real, the result is 9.
    if (EsMiembroReal(Sesiones[j])) elegido = j;
    return true;
  });
  return intacta ? elegido : s;
}

int DetectarMediasHoras() {
  // The checks run in order of precedence and the first hit is returned, so half hours in the
  // subject lines hide those of placed sessions or texts.
  for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
    const TAsignatura& a = Asignaturas[i];
    if (ContieneMedia(a.NHORAS, sizeof a.NHORAS) || ContieneMedia(a.SESI, sizeof a.SESI) ||
        ContieneMedia(a.SESICON, sizeof a.SESICON))
      return 1;
  }
  // Without a solution the session array is not consulted, and free texts are not examined either.
  if (!HaySolucion) return 0;
  for (int i = 0; i <= UltimaSesion && i < CapSesiones; ++i)
    if (Sesiones[i].Casilla >= 0 && EsMediaHora(Sesiones[i].Casilla)) return 2;
  DepurarTextosLibres();
  // The whole capacity is scanned, not just NumTextosLibres records; empty ones drop out through
  // their Casilla of -1.
  for (int i = 0; i < CapTextosLibres; ++i)
    if (TextosLibres[i].Casilla >= 0 && EsMediaHora(TextosLibres[i].Casilla)) return 3;
  return 0;
}
