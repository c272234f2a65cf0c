// The in-memory timetable model: records, arrays, capacities, sentinels, the time grid
// and the global parameters.
//
// The records are the data file's records, byte for byte: every field sits at a fixed
// offset, little-endian. A field that held a pointer in the file format keeps its 4 bytes
// (always 0 here); the real reference lives beside the record in a parallel array
// (CeldasGrupos, CeldasProfesores, CeldasAulas, RefConexiones, RefConexionesCopia).
// Texts are CP1252.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------
// Sentinels and the time grid

constexpr int kNinguno = 29999;  // none, or a free record, in every index field
constexpr int kVarios = 29998;   // several or any (teacher "*", several rooms, wildcard)
constexpr std::uint8_t kSinFila = 255;   // no row or column in 8-bit matrix coordinates
constexpr std::uint16_t kCasillaVacia16 = 65535;  // an empty 16-bit slot field

constexpr int kCasillas = 280;           // slots of a pattern or occupancy layer (7 × 20 × 2)
constexpr int kCapasAula = 10;           // occupancy layers of a room
constexpr int kCeldasAula = kCasillas * kCapasAula;

// ---------------------------------------------------------------------------------------
// Capacities

constexpr int CapNombresAsig = 2000;
constexpr int CapGrupos = 1000;
constexpr int CapProfesores = 1000;
constexpr int CapAulas = 1000;
constexpr int CapAsignaturas = 10000;
constexpr int CapAsigProf = 1000;
constexpr int CapAsigDepart = 1000;
constexpr int CapSesiones = 20000;
constexpr int CapTextosLibres = 3000;
constexpr int CapConexiones = 1000;
constexpr int CapComentarios = CapProfesores + CapGrupos + CapAulas + 2;
constexpr int kNumColores = 26;

constexpr int kLongComentarioGeneral = 1200;
constexpr int kLongComentario = 300;

// ---------------------------------------------------------------------------------------
// Records

// One subject line (a row of asig.dbf). Codes: at most 4 characters and a NUL.
struct TAsignatura {
  std::int32_t Indice;          // own index; 29999 free
  char ASIG[5];                 // subject-name code
  char GRUP[5];                 // group code
  char PROF[5];                 // teacher code; "*" = indeterminate teacher
  char AULA[5][5];              // AULA0..AULA4, used ones first
  char ACTIV[5];                // activity code (a subject-name code)
  std::uint8_t Reservado1[3];
  std::int32_t NombreAsig;      // TNombreAsig of ASIG; 29999 none
  std::int32_t Grupo;           // 29999 none
  std::int32_t Profesor;        // 29998 indeterminate, 29999 none
  std::int32_t Aula;            // 29998 several rooms or a wildcard code, 29999 none
  std::int32_t Actividad;       // TNombreAsig of ACTIV; 29999 none
  char EDIFICIO;                // building letter of the line
  char NHORAS[4];               // weekly hours as text (may hold "½")
  char SESI[29];                // session lengths of all the line's sessions
  std::uint16_t NALUM;          // number of students
  char TIPO;                    // "G" exempts the line from the alternation test
  std::uint8_t Reservado2;
  std::uint16_t NCON;           // connection number 1..999; 29999 none
  std::uint16_t NCONFLEX;       // flexible connection number 1..999; 29999 none
  std::uint8_t Reservado3[2];   // older readers leave a byte of their own here
  std::uint16_t NIVELCON;       // level inside the connection 1..20; 29999 none
  char SESICON[29];             // session lengths taught inside the connection
  char CodigosPref[41];         // condition codes packed from PREF
};

// One session unit to place. Units of one session, and the sessions of one connection
// column with their fillers, form a circular chain through Enlace.
struct TSesion {
  std::int32_t Asignatura;          // its TAsignatura; 29999 = filler of an empty cell
  std::int32_t NombreAsig;
  std::int32_t Grupo;
  std::int32_t Profesor;            // 29998 indeterminate
  std::int32_t ProfesorElegido;     // chosen for an indeterminate teacher; 29999 none
  std::int32_t ProfesorElegidoCopia;
  std::int32_t Aula;                // 29998 several
  std::int32_t AulaElegida;         // chosen among several; 29999 none
  std::int32_t AulaElegidaCopia;
  std::int32_t GrupoReasignado;     // 29999 none
  std::int32_t ProfesorReasignado;  // 29999 none
  std::int32_t AulaReasignada;      // 29999 none
  std::int32_t FilaAsigProf;        // TAsigProf row of an indeterminate teacher
  std::int32_t Enlace;              // next session of its chain (itself when alone)
  std::uint8_t Marcas;              // bit 0 fixed, bit 1 marked, bit 2 moved by the search
  std::uint8_t Reservado1[3];
  std::int32_t Casilla;             // first slot of this unit; -1 unplaced
  std::uint8_t Duracion;            // slots per unit
  std::uint8_t Reservado2[3];
  std::int32_t Alumnos;             // the line's NALUM
  char Tipo;                        // the line's TIPO
  std::uint8_t Reservado3;
  std::int16_t Desplazamiento;      // offset, in units, of the unit's block in its chain
  std::int16_t PosicionUnidad;      // 0-based position of the unit inside its session
  std::int16_t Unidades;            // number of units of its session
  std::uint16_t IdSesion;           // shared by the units of one session; 29999 alone
  char Edificio;
  std::uint8_t Reservado4;
  std::uint16_t Conexion;           // NCON for connection sessions; 29999 otherwise
  std::uint16_t ConexionFlex;       // NCONFLEX, as for the connection
  std::uint16_t NivelConexion;      // NIVELCON for connection sessions; 29999 otherwise
  std::uint8_t Disgregada;          // 1 once detached from its session
  std::uint8_t FilaMatriz;          // row of its connection cell; 255 none
  std::uint8_t ColumnaMatriz;       // column of its connection cell; 255 none
  std::uint8_t Reservado5[3];
  std::int32_t MarcaRegen;          // work field of the regeneration
};

constexpr std::uint8_t kMarcaFija = 1;
constexpr std::uint8_t kMarcaMarcada = 2;
constexpr std::uint8_t kMarcaMovida = 4;

// The fields of a group inside the NOMBRE area of its TEntidad.
struct TCamposGrupo {
  char TURNO[2];
  char NIVEL[6];
  char CURSO[4];
  char GRUPO[2];
  char TUTOR[5];
};

// One teacher, group or room.
struct TEntidad {
  std::int32_t Indice;  // own index; 29999 free
  std::int32_t N;       // the N value of its table row
  union {
    char NOMBRE[41];    // teachers, rooms
    TCamposGrupo G;     // groups (the rest of the area zero)
  };
  char ABREV[5];        // the entity's code
  std::uint8_t Reservado1[2];
  union {
    std::int32_t MAXHDIA;  // teachers
    std::int32_t MAXALUM;  // groups and rooms
  };
  std::int32_t MINHDIA;
  union {
    char DEPART[41];    // teachers
    char DESCRIP[41];   // groups
    char EDIFICIO[41];  // rooms
  };
  char CodigosPref[41];
  char CuadroHorario[kCasillas];  // availability pattern
  std::uint8_t Reservado2[2];
  std::uint32_t Ocupacion;        // 0; the occupancy is CeldasGrupos/Profesores/Aulas[i]
  std::int32_t Reservado3;
  std::int32_t Reservado4;
};

// One subject name.
struct TNombreAsig {
  std::int32_t Indice;  // 29999 free
  char NOMBRE[41];
  char ABREV[5];
  char ABREV8[9];
  std::uint8_t POND;
  std::int32_t COLORFONDO;  // 0x00BBGGRR
  std::int32_t ESTILOFOND;  // brush style 0..7
  std::int32_t COLORFUENT;
  std::int32_t ACTIV;       // 1 when some line uses the name as its activity
};

// One teacher–subject row (AsigProf.DBF).
struct TAsigProf {
  std::int32_t Indice;      // 29999 free
  std::int32_t NombreAsig;  // 29999 none
  char ASIG[5];
  char NIVEL[6];
  char CURSO[4];
  std::uint8_t Reservado1;
  std::int32_t Profesores[10];  // indices of PR1..PR10; 29999 none
  char PR[10][5];
  std::uint8_t NGR[10];         // groups given to each teacher
  std::uint8_t Usos[10];        // use counters of a run; zeroed with the solution
  std::uint8_t Reservado2[2];
};

// One department planning row (AsigDepart.DBF).
struct TAsigDepart {
  std::int32_t Indice;  // 29999 free
  std::uint8_t MARCA;
  char DEPART[43];
  std::int32_t NombreAsig;  // of ASIG; 29999 none
  char ASIG[5];
  char NIVEL[6];
  char CURSO[4];
  char NHORAS[4];
  char SESI[29];
  char TIPO;
  std::uint8_t Reservado1[3];
  std::int32_t NGRUPOS;
  std::int32_t THORAS;      // whole part
  char GRUPOS[41];
  std::uint8_t PROFINDET;
  std::uint8_t Reservado2[2];
  std::int32_t Profesores[10];  // of PR1..PR10; 29999 none
  char PR[10][5];
  std::uint8_t Reservado3[2];
  std::int32_t NGR[10];
  char GR[10][21];
  std::uint8_t Reservado4[2];
};

// The comment of one teacher ("P"), group ("G") or room ("A").
struct TComentario {
  char Tipo;
  std::uint8_t Reservado[3];
  std::int32_t Entidad;  // entity index; 29999 free record
  char Texto[kLongComentario];
};

// A free text placed in one timetable cell.
struct TTextoLibre {
  std::int16_t Casilla;  // -1 empty record
  std::uint8_t Reservado1[2];
  std::int32_t Profesor;  // 29999 none
  std::int32_t Grupo;
  std::int32_t Aula;
  char Lineas[5][26];
  std::uint8_t Reservado2[2];
};

// One cell of a connection matrix. The bracketed values are those of an empty cell.
struct TCeldaConex {
  std::int32_t Asignatura;       // 29999 empty
  std::uint8_t Duracion;         // slots (255 empty; extra row: the column's group)
  std::uint8_t Reservado;
  std::int16_t PosicionUnidad;   // (-1)
  std::int16_t Unidades;         // (-1)
  std::int16_t Desplazamiento;   // (0)
  std::uint16_t Conexion;        // (29999)
  std::uint16_t IdSesion;        // (29999)
  std::int32_t CasillaColocada;  // (-1)
  std::int32_t IndiceSesion;     // (-1)
};

// The header of one connection (up to 100 subject lines taught at the same time).
struct TConexion {
  std::uint32_t Lista;  // 0; the member list is RefConexiones[c].Lista
  std::int32_t Color;
  std::int32_t EstiloFondo;
  std::int32_t ColorTexto;
  std::int32_t Tipo;    // 0 normal, 1 flexible, 2 flexible keeping its distribution
  std::uint32_t Matriz; // 0; the matrix is RefConexiones[c].Matriz
  std::int32_t Filas;
  std::int32_t Columnas;
};

// Work record of one subject line during preparation (not stored in the data file).
struct TRepartoAsig {
  std::int32_t N;
  std::int32_t FilaAsigProf;      // 29999 none
  std::int32_t NumElementosSesi;
  std::int32_t NumSesionesSesicon;
  std::int32_t SesionesSemana;    // counted for the alternation test
  std::uint8_t ElementosSesi[15];
  std::uint8_t ElementosSesicon[15];
  std::uint8_t Reservado[2];
};

// The in-memory references of a connection. Both are allocated with new[] and freed
// with delete[] (the model frees them when it is emptied or released).
struct TReferenciasConexion {
  std::int32_t* Lista = nullptr;      // asignatura indices ended by -1; null when empty
  TCeldaConex* Matriz = nullptr;      // (Filas + 1) rows of Columnas cells, row-major
};

// ---------------------------------------------------------------------------------------
// Arrays (allocated once by ReservarModelo)

extern TNombreAsig* NombresAsig;        // CapNombresAsig + 5
extern TEntidad* FichasGrupos;          // CapGrupos
extern TEntidad* FichasProfesores;      // CapProfesores
extern TEntidad* FichasAulas;           // CapAulas
extern TAsignatura* Asignaturas;        // CapAsignaturas + 5
extern TAsigProf* AsigProfs;            // CapAsigProf + 5
extern TAsigDepart* AsigDeparts;        // CapAsigDepart + 5
extern TSesion* Sesiones;               // CapSesiones + 5
extern TTextoLibre* TextosLibres;       // CapTextosLibres
extern TComentario* Comentarios;        // CapComentarios
extern TConexion* Conexiones;           // CapConexiones, indexed by connection number
extern TConexion* ConexionesCopia;      // the previous build's headers
extern TReferenciasConexion* RefConexiones;       // parallel to Conexiones
extern TReferenciasConexion* RefConexionesCopia;  // parallel to ConexionesCopia
// CapAsignaturas + 5 records of zeros, reserved by the code resolution (ReservarRepartos),
// freed by LiberarRepartos and LiberarModelo; null until reserved.
extern TRepartoAsig* RepartosAsig;

// Occupancy, parallel to the entity arrays: a cell holds the index of the session that
// occupies the slot, or -1. A room has 10 layers: cell of layer k and slot t is k × 280 + t.
using CeldasEntidad = std::int32_t[kCasillas];
using CeldasAula = std::int32_t[kCeldasAula];
extern CeldasEntidad* CeldasGrupos;
extern CeldasEntidad* CeldasProfesores;
extern CeldasAula* CeldasAulas;

// Counts of records in use.
extern int NumNombresAsig, NumGrupos, NumProfesores, NumAulas, NumAsignaturas;
extern int NumAsigProf, NumAsigDepart, NumTextosLibres;
extern int UltimaSesion;  // index of the last session; loops run 0..UltimaSesion

extern char ComentarioGeneral[kLongComentarioGeneral];
extern char ComentarioSolucion[kLongComentarioGeneral];
extern char ComentarioActual[kLongComentario];

// ---------------------------------------------------------------------------------------
// General parameters

extern int NumDias;   // 1..7
extern int NumHoras;  // 1..20
extern int Corte1, Corte2, Corte3, Corte4, Corte5, Corte6;  // breaks in hours, 0 none
extern int MaxHorasProfDia, MinHorasProfDia;
extern int UsarMediasHoras, ColocarEnMediasHoras, UsarPrGrAs, UsarProfIndet;
extern int UsarAulaIndet, UsarConexFlex, UsarMacrosPref, ImpedirNombresNuevos;

// Bands of a day, derived from the breaks (ReconstruirBandas).
extern int NumBandas;
extern int LimitesBanda[10];

// Further model globals.
extern int HaySolucion;         // a session array exists for the current data
extern int SolucionModificada;  // set by every placement and removal
extern int ClavesPendientes;    // codes must be resolved again
extern int* CuentaBusqueda;     // the count BuscarEntidad searches up to
extern int SesionEditada, SesionActual, TextoActual, TextoLibreActual, SesionPegar;
// Set when the sessions were built from the current data (generation, regeneration);
// cleared when the data are edited.
extern int SesionesActualizadas;
extern std::int32_t TablaColores[kNumColores];

// ---------------------------------------------------------------------------------------
// Time grid helpers

inline int CasillasDia() { return 2 * NumHoras; }
inline int CasillasSemana() { return NumDias * 2 * NumHoras; }
inline int DuracionUnidad() { return 2 - UsarMediasHoras; }

// ---------------------------------------------------------------------------------------
// Accessors: null for a negative index or one at or beyond the capacity.

TAsignatura* ObtenerAsignatura(int i);
TSesion* ObtenerSesion(int i);
TRepartoAsig* ObtenerReparto(int i);  // also null while RepartosAsig is not allocated
TTextoLibre* ObtenerTextoLibre(int i);
// Cell of connection c at (fila, columna); fila == Filas is the extra row. Null when the
// connection has no matrix or the coordinates are outside it.
TCeldaConex* ObtenerCeldaConex(int c, int fila, int columna);

// The kind of an entity array: 1 groups, 2 teachers, 3 rooms, 0 none of them.
int TipoFichas(const TEntidad* fichas);
int CapacidadFichas(const TEntidad* fichas);
// The occupancy of entity i of an entity array (rooms: all 10 layers); null when i is
// outside the array.
std::int32_t* OcupacionDe(const TEntidad* fichas, int i);

// ---------------------------------------------------------------------------------------
// Lifecycle

int ReservarModelo();   // 1 done, 0 out of memory (everything freed)
void LiberarModelo();
void VaciarModelo();
void VaciarSolucion(int conTextos);
// Every record of RepartosAsig back to zeros; only the pages written are written again.
void VaciarRepartos();
// Reserves RepartosAsig when it is not (1), 0 out of memory; frees it.
int ReservarRepartos();
void LiberarRepartos();
// How many leading records of one of the model's big arrays (its pointer, e.g. Asignaturas)
// may differ from a free record: every record from there up to `capacidad` is free, so a
// search for records in use can stop there. `capacidad` for any other pointer, or when it
// cannot be known.
int RegistrosEscritos(const void* arreglo, int capacidad);
// Frees and nulls the list and matrix of one connection's references.
void LiberarReferencias(TReferenciasConexion& ref);

std::int32_t ColorConexion(int i);  // TablaColores[2 + i mod 23]

// Shows "MEMORIA INSUFICIENTE " and the detail ("EN ASIGNACLAV 1") in a message box.
void AvisoMemoriaInsuficiente(const char* detalle);

// ---------------------------------------------------------------------------------------
// Chains

// The effective group, teacher and room of a session for placement: the first candidate
// (reassigned, assigned, chosen) below 29998 that names a used record; -1 when none.
// Inline: the search asks for them at every test.
namespace detalle_indice {
// Whether each group, teacher and room record is in use, by row (groups, then teachers, then
// rooms), as it was when the chain index was built; null while no index is active
// (colocacion.h).
extern const std::uint8_t* Usadas;
}  // namespace detalle_indice
namespace detalle_entidades {
// fila: the row of record 0 of that kind in detalle_indice::Usadas.
inline int ParaColocar(const TEntidad* fichas, int capacidad, int fila, int a, int b, int c = kNinguno) {
  const std::uint8_t* usadas = detalle_indice::Usadas;
  const int candidatos[3] = {a, b, c};
  for (int i : candidatos)
    if (i < kVarios && i >= 0 && i < capacidad && (usadas ? usadas[fila + i] : fichas[i].Indice < kNinguno))
      return i;
  return -1;
}
// The first candidate below 29998; none when it lies outside the array.
inline int Efectivo(int capacidad, int a, int b, int c = kNinguno) {
  const int candidatos[3] = {a, b, c};
  for (int i : candidatos)
    if (i < kVarios) return (i >= 0 && i < capacidad) ? i : kNinguno;
  return kNinguno;
}
}  // namespace detalle_entidades
inline int GrupoParaColocar(const TSesion& s) {
  return detalle_entidades::ParaColocar(FichasGrupos, CapGrupos, 0, s.GrupoReasignado, s.Grupo);
}
inline int ProfesorParaColocar(const TSesion& s) {
  return detalle_entidades::ParaColocar(FichasProfesores, CapProfesores, CapGrupos, s.ProfesorReasignado,
                                        s.Profesor, s.ProfesorElegido);
}
inline int AulaParaColocar(const TSesion& s) {
  return detalle_entidades::ParaColocar(FichasAulas, CapAulas, CapGrupos + CapProfesores, s.AulaReasignada,
                                        s.Aula, s.AulaElegida);
}
// The same for removal and comparisons: the first candidate below 29998 (and inside the
// array), without looking at the record; 29999 when none.
inline int GrupoParaQuitar(const TSesion& s) {
  return detalle_entidades::Efectivo(CapGrupos, s.GrupoReasignado, s.Grupo);
}
inline int ProfesorParaQuitar(const TSesion& s) {
  return detalle_entidades::Efectivo(CapProfesores, s.ProfesorReasignado, s.Profesor, s.ProfesorElegido);
}
inline int AulaParaQuitar(const TSesion& s) {
  return detalle_entidades::Efectivo(CapAulas, s.AulaReasignada, s.Aula, s.AulaElegida);
}
// The effective entities that painting, printing, the move checks and the reports show:
// reassigned, else own, else (teacher and room) the one chosen when the own one is
// several; values of 29998 or more are skipped; -1 when none.
int GrupoEfectivo(const TSesion& s);
int ProfesorEfectivo(const TSesion& s);
int AulaEfectiva(const TSesion& s);

// The real members of a chain are those whose asignatura is below CapAsignaturas.
inline bool EsMiembroReal(const TSesion& s) {
  return s.Asignatura >= 0 && s.Asignatura < CapAsignaturas;
}

// True when i is a session index 0..UltimaSesion.
inline bool SesionValida(int i) {
  return i >= 0 && i <= UltimaSesion && i < CapSesiones;
}

// Visits the chain of s from s on, following the links: visitar(j) for each member.
// visitar returns false to stop. Every walk is bounded: the result is false when the
// chain is broken (s invalid, a link outside 0..UltimaSesion, or no way back to s within
// UltimaSesion + 1 steps); the members reached so far have been visited.
template <typename F>
bool RecorrerCadena(int s, F&& visitar) {
  if (!SesionValida(s)) return false;
  int j = s;
  for (int pasos = 0; pasos <= UltimaSesion; ++pasos) {
    if (!visitar(j)) return true;
    j = Sesiones[j].Enlace;
    if (j == s) return true;
    if (!SesionValida(j)) return false;
  }
  return false;
}

// True when the chain of s comes back to s.
bool CadenaIntacta(int s);

// The unit of the chain of s placed first: the real member with the least offset + unit
// position (first met on ties); s when none qualifies or the chain is broken.
int CabezaCadena(int s);
// The last real member met walking from s; s when none or the chain is broken.
int ElegirMiembroCadena(int s);

// 0 none, 1 the data use half hours, 2 a placed session, 3 a free text starts on one.
int DetectarMediasHoras();

// ---------------------------------------------------------------------------------------
// The layouts are a file format: every size and offset is fixed.

static_assert(sizeof(TAsignatura) == 188);
static_assert(offsetof(TAsignatura, Indice) == 0);
static_assert(offsetof(TAsignatura, ASIG) == 4);
static_assert(offsetof(TAsignatura, GRUP) == 9);
static_assert(offsetof(TAsignatura, PROF) == 14);
static_assert(offsetof(TAsignatura, AULA) == 19);
static_assert(offsetof(TAsignatura, ACTIV) == 44);
static_assert(offsetof(TAsignatura, Reservado1) == 49);
static_assert(offsetof(TAsignatura, NombreAsig) == 52);
static_assert(offsetof(TAsignatura, Grupo) == 56);
static_assert(offsetof(TAsignatura, Profesor) == 60);
static_assert(offsetof(TAsignatura, Aula) == 64);
static_assert(offsetof(TAsignatura, Actividad) == 68);
static_assert(offsetof(TAsignatura, EDIFICIO) == 72);
static_assert(offsetof(TAsignatura, NHORAS) == 73);
static_assert(offsetof(TAsignatura, SESI) == 77);
static_assert(offsetof(TAsignatura, NALUM) == 106);
static_assert(offsetof(TAsignatura, TIPO) == 108);
static_assert(offsetof(TAsignatura, Reservado2) == 109);
static_assert(offsetof(TAsignatura, NCON) == 110);
static_assert(offsetof(TAsignatura, NCONFLEX) == 112);
static_assert(offsetof(TAsignatura, Reservado3) == 114);
static_assert(offsetof(TAsignatura, NIVELCON) == 116);
static_assert(offsetof(TAsignatura, SESICON) == 118);
static_assert(offsetof(TAsignatura, CodigosPref) == 147);

static_assert(sizeof(TSesion) == 100);
static_assert(offsetof(TSesion, Asignatura) == 0);
static_assert(offsetof(TSesion, NombreAsig) == 4);
static_assert(offsetof(TSesion, Grupo) == 8);
static_assert(offsetof(TSesion, Profesor) == 12);
static_assert(offsetof(TSesion, ProfesorElegido) == 16);
static_assert(offsetof(TSesion, ProfesorElegidoCopia) == 20);
static_assert(offsetof(TSesion, Aula) == 24);
static_assert(offsetof(TSesion, AulaElegida) == 28);
static_assert(offsetof(TSesion, AulaElegidaCopia) == 32);
static_assert(offsetof(TSesion, GrupoReasignado) == 36);
static_assert(offsetof(TSesion, ProfesorReasignado) == 40);
static_assert(offsetof(TSesion, AulaReasignada) == 44);
static_assert(offsetof(TSesion, FilaAsigProf) == 48);
static_assert(offsetof(TSesion, Enlace) == 52);
static_assert(offsetof(TSesion, Marcas) == 56);
static_assert(offsetof(TSesion, Reservado1) == 57);
static_assert(offsetof(TSesion, Casilla) == 60);
static_assert(offsetof(TSesion, Duracion) == 64);
static_assert(offsetof(TSesion, Reservado2) == 65);
static_assert(offsetof(TSesion, Alumnos) == 68);
static_assert(offsetof(TSesion, Tipo) == 72);
static_assert(offsetof(TSesion, Reservado3) == 73);
static_assert(offsetof(TSesion, Desplazamiento) == 74);
static_assert(offsetof(TSesion, PosicionUnidad) == 76);
static_assert(offsetof(TSesion, Unidades) == 78);
static_assert(offsetof(TSesion, IdSesion) == 80);
static_assert(offsetof(TSesion, Edificio) == 82);
static_assert(offsetof(TSesion, Reservado4) == 83);
static_assert(offsetof(TSesion, Conexion) == 84);
static_assert(offsetof(TSesion, ConexionFlex) == 86);
static_assert(offsetof(TSesion, NivelConexion) == 88);
static_assert(offsetof(TSesion, Disgregada) == 90);
static_assert(offsetof(TSesion, FilaMatriz) == 91);
static_assert(offsetof(TSesion, ColumnaMatriz) == 92);
static_assert(offsetof(TSesion, Reservado5) == 93);
static_assert(offsetof(TSesion, MarcaRegen) == 96);

static_assert(sizeof(TEntidad) == 440);
static_assert(offsetof(TEntidad, Indice) == 0);
static_assert(offsetof(TEntidad, N) == 4);
static_assert(offsetof(TEntidad, NOMBRE) == 8);
static_assert(offsetof(TEntidad, G.TURNO) == 8);
static_assert(offsetof(TEntidad, G.NIVEL) == 10);
static_assert(offsetof(TEntidad, G.CURSO) == 16);
static_assert(offsetof(TEntidad, G.GRUPO) == 20);
static_assert(offsetof(TEntidad, G.TUTOR) == 22);
static_assert(offsetof(TEntidad, ABREV) == 49);
static_assert(offsetof(TEntidad, Reservado1) == 54);
static_assert(offsetof(TEntidad, MAXHDIA) == 56);
static_assert(offsetof(TEntidad, MAXALUM) == 56);
static_assert(offsetof(TEntidad, MINHDIA) == 60);
static_assert(offsetof(TEntidad, DEPART) == 64);
static_assert(offsetof(TEntidad, DESCRIP) == 64);
static_assert(offsetof(TEntidad, EDIFICIO) == 64);
static_assert(offsetof(TEntidad, CodigosPref) == 105);
static_assert(offsetof(TEntidad, CuadroHorario) == 146);
static_assert(offsetof(TEntidad, Reservado2) == 426);
static_assert(offsetof(TEntidad, Ocupacion) == 428);
static_assert(offsetof(TEntidad, Reservado3) == 432);
static_assert(offsetof(TEntidad, Reservado4) == 436);

static_assert(sizeof(TNombreAsig) == 76);
static_assert(offsetof(TNombreAsig, Indice) == 0);
static_assert(offsetof(TNombreAsig, NOMBRE) == 4);
static_assert(offsetof(TNombreAsig, ABREV) == 45);
static_assert(offsetof(TNombreAsig, ABREV8) == 50);
static_assert(offsetof(TNombreAsig, POND) == 59);
static_assert(offsetof(TNombreAsig, COLORFONDO) == 60);
static_assert(offsetof(TNombreAsig, ESTILOFOND) == 64);
static_assert(offsetof(TNombreAsig, COLORFUENT) == 68);
static_assert(offsetof(TNombreAsig, ACTIV) == 72);

static_assert(sizeof(TAsigProf) == 136);
static_assert(offsetof(TAsigProf, Indice) == 0);
static_assert(offsetof(TAsigProf, NombreAsig) == 4);
static_assert(offsetof(TAsigProf, ASIG) == 8);
static_assert(offsetof(TAsigProf, NIVEL) == 13);
static_assert(offsetof(TAsigProf, CURSO) == 19);
static_assert(offsetof(TAsigProf, Reservado1) == 23);
static_assert(offsetof(TAsigProf, Profesores) == 24);
static_assert(offsetof(TAsigProf, PR) == 64);
static_assert(offsetof(TAsigProf, NGR) == 114);
static_assert(offsetof(TAsigProf, Usos) == 124);
static_assert(offsetof(TAsigProf, Reservado2) == 134);

static_assert(sizeof(TAsigDepart) == 500);
static_assert(offsetof(TAsigDepart, Indice) == 0);
static_assert(offsetof(TAsigDepart, MARCA) == 4);
static_assert(offsetof(TAsigDepart, DEPART) == 5);
static_assert(offsetof(TAsigDepart, NombreAsig) == 48);
static_assert(offsetof(TAsigDepart, ASIG) == 52);
static_assert(offsetof(TAsigDepart, NIVEL) == 57);
static_assert(offsetof(TAsigDepart, CURSO) == 63);
static_assert(offsetof(TAsigDepart, NHORAS) == 67);
static_assert(offsetof(TAsigDepart, SESI) == 71);
static_assert(offsetof(TAsigDepart, TIPO) == 100);
static_assert(offsetof(TAsigDepart, Reservado1) == 101);
static_assert(offsetof(TAsigDepart, NGRUPOS) == 104);
static_assert(offsetof(TAsigDepart, THORAS) == 108);
static_assert(offsetof(TAsigDepart, GRUPOS) == 112);
static_assert(offsetof(TAsigDepart, PROFINDET) == 153);
static_assert(offsetof(TAsigDepart, Reservado2) == 154);
static_assert(offsetof(TAsigDepart, Profesores) == 156);
static_assert(offsetof(TAsigDepart, PR) == 196);
static_assert(offsetof(TAsigDepart, Reservado3) == 246);
static_assert(offsetof(TAsigDepart, NGR) == 248);
static_assert(offsetof(TAsigDepart, GR) == 288);
static_assert(offsetof(TAsigDepart, Reservado4) == 498);

static_assert(sizeof(TComentario) == 308);
static_assert(offsetof(TComentario, Tipo) == 0);
static_assert(offsetof(TComentario, Reservado) == 1);
static_assert(offsetof(TComentario, Entidad) == 4);
static_assert(offsetof(TComentario, Texto) == 8);

static_assert(sizeof(TTextoLibre) == 148);
static_assert(offsetof(TTextoLibre, Casilla) == 0);
static_assert(offsetof(TTextoLibre, Reservado1) == 2);
static_assert(offsetof(TTextoLibre, Profesor) == 4);
static_assert(offsetof(TTextoLibre, Grupo) == 8);
static_assert(offsetof(TTextoLibre, Aula) == 12);
static_assert(offsetof(TTextoLibre, Lineas) == 16);
static_assert(offsetof(TTextoLibre, Reservado2) == 146);

static_assert(sizeof(TConexion) == 32);
static_assert(offsetof(TConexion, Lista) == 0);
static_assert(offsetof(TConexion, Color) == 4);
static_assert(offsetof(TConexion, EstiloFondo) == 8);
static_assert(offsetof(TConexion, ColorTexto) == 12);
static_assert(offsetof(TConexion, Tipo) == 16);
static_assert(offsetof(TConexion, Matriz) == 20);
static_assert(offsetof(TConexion, Filas) == 24);
static_assert(offsetof(TConexion, Columnas) == 28);

static_assert(sizeof(TCeldaConex) == 24);
static_assert(offsetof(TCeldaConex, Asignatura) == 0);
static_assert(offsetof(TCeldaConex, Duracion) == 4);
static_assert(offsetof(TCeldaConex, Reservado) == 5);
static_assert(offsetof(TCeldaConex, PosicionUnidad) == 6);
static_assert(offsetof(TCeldaConex, Unidades) == 8);
static_assert(offsetof(TCeldaConex, Desplazamiento) == 10);
static_assert(offsetof(TCeldaConex, Conexion) == 12);
static_assert(offsetof(TCeldaConex, IdSesion) == 14);
static_assert(offsetof(TCeldaConex, CasillaColocada) == 16);
static_assert(offsetof(TCeldaConex, IndiceSesion) == 20);

static_assert(sizeof(TRepartoAsig) == 52);
static_assert(offsetof(TRepartoAsig, N) == 0);
static_assert(offsetof(TRepartoAsig, FilaAsigProf) == 4);
static_assert(offsetof(TRepartoAsig, NumElementosSesi) == 8);
static_assert(offsetof(TRepartoAsig, NumSesionesSesicon) == 12);
static_assert(offsetof(TRepartoAsig, SesionesSemana) == 16);
static_assert(offsetof(TRepartoAsig, ElementosSesi) == 20);
static_assert(offsetof(TRepartoAsig, ElementosSesicon) == 35);
static_assert(offsetof(TRepartoAsig, Reservado) == 50);
