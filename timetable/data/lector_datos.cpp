// The reader of data files, versions "H" to "N".
//
// Nothing in a file is trusted: the header's week and counts, every index field, the
// chain links and the connection shapes are checked against the capacities, and every
// block against the bytes the file holds. A file that fails is refused and the model is
// left empty, as the reader emptied it before reading.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <vector>

#include "platform/estado.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/claves.h"
#include "timetable/model/codigos.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/model/medidas.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/datos.h"
#include "timetable/data/fusion_imagen.h"

namespace {

constexpr int kMaxFilasConexion = kMaxMiembrosConexion;
// A .JOM record is one type byte, five bytes of code and the text from offset 6, which leaves 316
// - 6 = 310 bytes for the text.
constexpr std::size_t kTamanoJom = 316;
constexpr std::size_t kCabeceraJom = 14;

// The bytes of a file and a reading position.
class Lector {
 public:
  explicit Lector(std::vector<char> bytes) : bytes_(std::move(bytes)) {}

  // The size is compared with what remains, not added to pos_, so a huge size cannot wrap around.
  // That needs pos_ never to pass the end, which Leer, Saltar and Situar all keep. A failed read
  // moves nothing and leaves the destination as it was. A read of zero bytes succeeds, even on an
  // empty file.
  bool Leer(void* destino, std::size_t tamano) {
    if (tamano > bytes_.size() - pos_) return false;
    if (tamano) std::memcpy(destino, bytes_.data() + pos_, tamano);
    pos_ += tamano;
    return true;
  }
  bool Saltar(std::size_t n) {
    if (n > bytes_.size() - pos_) return false;
    pos_ += n;
    return true;
  }
  std::size_t Restante() const { return bytes_.size() - pos_; }
  std::size_t Posicion() const { return pos_; }
  void Situar(std::size_t pos) { pos_ = std::min(pos, bytes_.size()); }
  const char* Datos() const { return bytes_.data(); }
  std::size_t Tamano() const { return bytes_.size(); }

 private:
  std::vector<char> bytes_;
  std::size_t pos_ = 0;
};

// False means that the file could not be opened. An empty file gives true and no bytes, and it is
// the header check that turns it down later.
bool LeerArchivo(const std::string& ruta, std::vector<char>& bytes) {
  std::FILE* f = plataforma::AbrirArchivo(ruta, "rb");
  if (!f) return false;
  char bloque[65536];
  std::size_t n;
  while ((n = std::fread(bloque, 1, sizeof bloque, f)) > 0) bytes.insert(bytes.end(), bloque, bloque + n);
  std::fclose(f);
  return true;
}

// The header line the way scanf reads "%s%d%d...": blanks skipped before every item, the
// word cut to kLongFirma characters, every number checked for overflow.
struct Cabecera {
  int enteros[kEnterosCabecera] = {};
  // Integers read whole. Fewer than were asked for means that the header ended, held something
  // else or had a number too large.
  int leidos = 0;
  std::size_t fin = 0;  // position right after the last integer read
};

// The cast matters: isspace is undefined for negative values, which a plain char above 127 may
// give.
bool EsBlanco(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Leaves the signature in the global FirmaDatos and the numbers in cab. With "WORD 5 -3x" the word
// is stored, then 5 and -3, and the third number fails at the "x": leidos is 2 and fin points at
// the "x".
void LeerCabecera(const char* datos, std::size_t tamano, int cuantos, Cabecera& cab) {
  std::size_t p = 0;
  while (p < tamano && EsBlanco(datos[p])) ++p;
  std::size_t n = 0;
  std::memset(FirmaDatos, 0, sizeof FirmaDatos);
  // The whole word is consumed even when it is longer than kLongFirma, so that its tail is not
  // taken for the first number. The memset above leaves the stored part terminated.
  while (p < tamano && !EsBlanco(datos[p]) && datos[p] != '\0') {
    if (n < static_cast<std::size_t>(kLongFirma)) FirmaDatos[n++] = datos[p];
    ++p;
  }
  cab.fin = p;
  for (cab.leidos = 0; cab.leidos < cuantos; ++cab.leidos) {
    while (p < tamano && EsBlanco(datos[p])) ++p;
    bool negativo = false;
    if (p < tamano && (datos[p] == '-' || datos[p] == '+')) negativo = datos[p++] == '-';
    if (p >= tamano || !std::isdigit(static_cast<unsigned char>(datos[p]))) return;
    long long valor = 0;
    while (p < tamano && std::isdigit(static_cast<unsigned char>(datos[p]))) {
      valor = valor * 10 + (datos[p++] - '0');
      // Tested after each digit, so valor stays far from the limit of a long long. Returning here
      // leaves leidos short, which the callers that need the full header refuse.
      if (valor > 0x7FFFFFFFLL) return;
    }
    cab.enteros[cab.leidos] = static_cast<int>(negativo ? -valor : valor);
    cab.fin = p;
  }
}

// An index field holds a row of its table or one of the two marks kVarios and kNinguno; anything
// else would index outside the table.
bool IndiceBien(int v, int capacidad) {
  return (v >= 0 && v < capacidad) || v == kVarios || v == kNinguno;
}
bool ConexionBien(int v) { return v < CapConexiones || v >= kVarios; }
bool OpcionBien(int v) { return v == 0 || v == 1; }

template <std::size_t N>
void Terminar(char (&campo)[N]) {
  campo[N - 1] = '\0';
}
template <std::size_t M, std::size_t N>
void Terminar(char (&campos)[M][N]) {
  for (auto& c : campos) c[N - 1] = '\0';
}

// Unknown marks become '.' and do not cause the file to be refused. Rooms may also hold digits:
// "p5x" stays as it is for a room and becomes "p.x" for a group or teacher. The default n is
// evaluated at each call, from the loaded week; the image passes its own.
void LimpiarPatron(TEntidad& e, bool aula, int n = CasillasSemana()) {
  for (int t = 0; t < n; ++t) {
    const char c = e.CuadroHorario[t];
    // strchr also finds the terminating zero of the list, so a zero byte has to be excluded apart.
    const bool bien = std::strchr(".pxzoad", c) != nullptr && c != '\0';
    if (!bien && !(aula && c >= '0' && c <= '9')) e.CuadroHorario[t] = '.';
  }
}

// One group, teacher or room: whole from "K", from the 432-byte record before.
bool LeerEntidad(Lector& lector, TEntidad& e, char version, int capacidad) {
  // Ocupacion belongs to the record in memory: the read below overwrites the whole record, and the
  // value kept here is put back afterwards, whatever the file holds.
  const std::uint32_t ocupacion = e.Ocupacion;
  if (version >= 'K') {
    if (!lector.Leer(&e, sizeof e)) return false;
  } else {
    char viejo[432];
    if (!lector.Leer(viejo, sizeof viejo)) return false;
    // Fields that the old record lacks end as zero and do not keep what was in memory.
    std::memset(&e, 0, sizeof e);
    std::memcpy(&e.Indice, viejo + 0, 4);
    std::memcpy(&e.N, viejo + 4, 4);
    std::memcpy(e.NOMBRE, viejo + 8, 40);
    std::memcpy(e.ABREV, viejo + 49, 4);
    std::memcpy(&e.MAXHDIA, viejo + 56, 4);
    std::memcpy(&e.MINHDIA, viejo + 60, 4);
    std::memcpy(e.DEPART, viejo + 64, 41);
    std::memcpy(e.CodigosPref, viejo + 105, 41);
    std::memcpy(e.CuadroHorario, viejo + 146, kCasillas);
  }
  e.Ocupacion = ocupacion;
  Terminar(e.NOMBRE);
  Terminar(e.ABREV);
  Terminar(e.DEPART);
  Terminar(e.CodigosPref);
  return IndiceBien(e.Indice, capacidad);
}

bool LeerEntidades(Lector& lector, TEntidad* fichas, int cuenta, char version, bool aula) {
  const int capacidad = CapacidadFichas(fichas);
  for (int i = 0; i < cuenta; ++i) {
    if (!LeerEntidad(lector, fichas[i], version, capacidad)) return false;
    LimpiarPatron(fichas[i], aula);
  }
  return true;
}

// A subject line of 156 ("H" to "J") or 168 bytes ("K", "L") into the current record.
void ConvertirLinea(const char* viejo, bool largo, TAsignatura& a) {
  // From offset 40 on, the longer record is the shorter one moved by 168 - 156 = 12 bytes: NALUM
  // is at 74 in one and at 86 in the other. The last field ends at 115 + 41 = 156, or 168, exactly
  // the record's length.
  const int d = largo ? 12 : 0;
  std::memset(&a, 0, sizeof a);
  std::memcpy(&a.Indice, viejo, 4);
  std::memcpy(a.ASIG, viejo + 4, 5);
  std::memcpy(a.GRUP, viejo + 9, 5);
  std::memcpy(a.PROF, viejo + 14, 5);
  // Only the first room code is taken from these records; the other entries of AULA stay empty
  // from the memset.
  std::memcpy(a.AULA[0], viejo + 19, 5);
  a.EDIFICIO = viejo[40 + d];
  std::memcpy(a.NHORAS, viejo + 41 + d, 4);
  std::memcpy(a.SESI, viejo + 45 + d, 29);
  std::memcpy(&a.NALUM, viejo + 74 + d, 2);
  a.TIPO = viejo[76 + d];
  std::memcpy(&a.NCON, viejo + 78 + d, 2);
  std::memcpy(&a.NCONFLEX, viejo + 80 + d, 2);
  a.Reservado3[0] = static_cast<std::uint8_t>(viejo[82 + d]);
  std::memcpy(&a.NIVELCON, viejo + 84 + d, 2);
  std::memcpy(a.SESICON, viejo + 86 + d, 29);
  std::memcpy(a.CodigosPref, viejo + 115 + d, 41);
  // Zero would name the first row of the subject names, so a line without an activity needs the
  // mark.
  a.Actividad = kNinguno;
}

// Zeroing alone does not free a line, because 0 is a valid row and connection number; the index
// and connection fields need kNinguno as well.
void LiberarLinea(TAsignatura& a) {
  std::memset(&a, 0, sizeof a);
  a.Indice = a.NombreAsig = a.Grupo = a.Profesor = a.Aula = a.Actividad = kNinguno;
  a.NCON = a.NCONFLEX = a.NIVELCON = kNinguno;
}

// Terminates the texts of a subject line and checks its index fields.
bool LineaBien(TAsignatura& a) {
  Terminar(a.ASIG);
  Terminar(a.GRUP);
  Terminar(a.PROF);
  Terminar(a.AULA);
  Terminar(a.ACTIV);
  Terminar(a.NHORAS);
  Terminar(a.SESI);
  Terminar(a.SESICON);
  Terminar(a.CodigosPref);
  return IndiceBien(a.Indice, CapAsignaturas) && IndiceBien(a.NombreAsig, CapNombresAsig) &&
         IndiceBien(a.Grupo, CapGrupos) && IndiceBien(a.Profesor, CapProfesores) &&
         IndiceBien(a.Aula, CapAulas) && IndiceBien(a.Actividad, CapNombresAsig);
}

bool LeerLineas(Lector& lector, char version) {
  for (int i = 0; i < NumAsignaturas; ++i) {
    TAsignatura& a = Asignaturas[i];
    if (version >= 'M') {
      if (!lector.Leer(&a, sizeof a)) return false;
    } else {
      const bool largo = version >= 'K';
      char viejo[168];
      if (!lector.Leer(viejo, largo ? 168 : 156)) return false;
      ConvertirLinea(viejo, largo, a);
    }
    if (!LineaBien(a)) return false;
    // A line without a subject code counts as free, whatever its other fields say. Its indexes are
    // checked first, so a bad one still refuses the file.
    if (a.ASIG[0] == '\0') LiberarLinea(a);
  }
  return true;
}

}  // namespace

// Rooms, indeterminate teachers, flexible connections, half hours and macros, from the data.
void AjustarOpciones() {
  for (int i = 0; i < NumAsignaturas; ++i) {
    TAsignatura& a = Asignaturas[i];
    // With no code or a single one the room is looked up by the first code; with two or more the
    // line has several possible rooms and gets kVarios.
    int codigos = 0;
    for (const auto& aula : a.AULA) codigos += aula[0] != '\0';
    // The search takes the table's count through this global, so it has to point at the count of
    // the same table before the call.
    CuentaBusqueda = &NumAulas;
    a.Aula = codigos < 2 ? BuscarEntidad(FichasAulas, a.AULA[0], -1) : kVarios;
  }
  // Has to follow the loop, because it looks for the kVarios that the loop has just written.
  AjustarOpcionesDatos();
}

// Options are only switched on here. One that the header already sets stays set even when no data
// use it.
void AjustarOpcionesDatos() {
  for (int i = 0; i < NumAsignaturas; ++i) {
    const TAsignatura& a = Asignaturas[i];
    if (a.Aula == kVarios) UsarAulaIndet = 1;
    if (a.Profesor == kVarios) UsarProfIndet = 1;
    // Read as a signed 16-bit number, anything below kVarios counts as a flexible connection; the
    // marks from kVarios up do not.
    if (static_cast<std::int16_t>(a.NCONFLEX) < kVarios) UsarConexFlex = 1;
  }
  if (DetectarMediasHoras() != 0) UsarMediasHoras = 1;
  for (const auto& [fichas, cuenta] :
       {std::pair{FichasProfesores, NumProfesores}, {FichasGrupos, NumGrupos}, {FichasAulas, NumAulas}})
    for (int i = 0; i < cuenta; ++i)
      if (fichas[i].CodigosPref[0] != '\0') UsarMacrosPref = 1;
}

namespace {

// The row's own Indice is not judged here: both callers compare it with the row's position.
bool FilaAsigProfBien(TAsigProf& f) {
  Terminar(f.ASIG);
  Terminar(f.NIVEL);
  Terminar(f.CURSO);
  Terminar(f.PR);
  if (!IndiceBien(f.NombreAsig, CapNombresAsig)) return false;
  for (int p : f.Profesores)
    if (!IndiceBien(p, CapProfesores)) return false;
  return true;
}

bool FilaAsigDepartBien(TAsigDepart& f) {
  Terminar(f.DEPART);
  Terminar(f.ASIG);
  Terminar(f.NIVEL);
  Terminar(f.CURSO);
  Terminar(f.NHORAS);
  Terminar(f.SESI);
  Terminar(f.GRUPOS);
  Terminar(f.PR);
  Terminar(f.GR);
  if (!IndiceBien(f.Indice, CapAsigDepart) || !IndiceBien(f.NombreAsig, CapNombresAsig)) return false;
  for (int p : f.Profesores)
    if (!IndiceBien(p, CapProfesores)) return false;
  return true;
}

bool LeerAsigProfs(Lector& lector) {
  if (!lector.Leer(AsigProfs, sizeof(TAsigProf) * NumAsigProf)) return false;
  // Past the records written so far every row is the free pattern: checking it would only
  // make each page of the array the program's own.
  int ultima = -1;
  for (int i = 0, fin = RegistrosEscritos(AsigProfs, CapAsigProf); i < fin; ++i) {
    TAsigProf& f = AsigProfs[i];
    // A row whose number is not its position is freed and the file goes on: row 4 holding Indice 7
    // becomes a free row. Clearing the teachers too leaves no stale index for the check below.
    if (f.Indice != i && f.Indice != kNinguno) {
      f.Indice = f.NombreAsig = kNinguno;
      for (auto& p : f.Profesores) p = kNinguno;
    }
    if (!FilaAsigProfBien(f)) return false;
    if (f.Indice != kNinguno) ultima = i;
  }
  // Free rows at the end are dropped from the count: of 10 rows with the last two free, 8 remain.
  // Free rows in the middle stay, since rows are addressed by position. With no row in use the
  // count is 0.
  NumAsigProf = ultima + 1;
  return true;
}

bool LeerAsigDeparts(Lector& lector, char version) {
  // Files before "L" have no such block, so nothing is read and the header's count is set aside.
  // Reading here would shift every later block.
  if (version < 'L') {
    NumAsigDepart = 0;
    return true;
  }
  if (!lector.Leer(AsigDeparts, sizeof(TAsigDepart) * NumAsigDepart)) return false;
  int ultima = -1;
  for (int i = 0, fin = RegistrosEscritos(AsigDeparts, CapAsigDepart); i < fin; ++i) {
    TAsigDepart& f = AsigDeparts[i];
    if (!FilaAsigDepartBien(f)) return false;
    if (f.Indice != kNinguno) ultima = i;
  }
  NumAsigDepart = ultima + 1;
  return true;
}

// IndiceSesion has one more accepted value than the other index fields, -1.
bool CeldaBien(const TCeldaConex& c) {
  return IndiceBien(c.Asignatura, CapAsignaturas) &&
         (c.IndiceSesion == -1 || IndiceBien(c.IndiceSesion, CapSesiones));
}

// 1 read, 0 refused, -1 out of memory.
int LeerConexiones(Lector& lector, char version) {
  // The file holds a header for every connection up to the capacity, used or not, so the size of
  // this block does not depend on any count.
  if (!lector.Leer(Conexiones, sizeof(TConexion) * CapConexiones)) return 0;
  for (int c = 0; c < CapConexiones; ++c) {
    // The matrix is reached through RefConexiones, so the values stored in these two fields are
    // discarded. This loop has to finish before matrices are attached below.
    Conexiones[c].Lista = Conexiones[c].Matriz = 0;
    LiberarReferencias(RefConexiones[c]);
  }
  if (version < 'K') return 1;
  const int w = UnidadesSemana();
  for (int c = 0; c < CapConexiones; ++c) {
    TConexion& con = Conexiones[c];
    const int filas = con.Filas, columnas = con.Columnas;
    // A connection without rows or columns has no cells in the file; reading any would take bytes
    // of the next one.
    if (filas <= 0 || columnas <= 0) continue;
    if (filas > kMaxFilasConexion || columnas > w) return 0;
    // In memory each row is a full week of w cells, while the file stores only columns + 1 per
    // row. With 2 rows, 3 columns and w = 60 the file holds 3 * 4 = 12 cells and the matrix 3 * 60
    // + 1 = 181.
    const long celdas = static_cast<long>(filas + 1) * w + 1;
    // Tested before the allocation, so a shape that the file cannot fill is refused without asking
    // for its memory.
    if (lector.Restante() < static_cast<std::size_t>(filas + 1) * (columnas + 1) * sizeof(TCeldaConex))
      return 0;
    TCeldaConex* matriz = new (std::nothrow) TCeldaConex[celdas];
    if (!matriz) return -1;
    // The file fills only the start of each row when the connection is narrower than the week; the
    // remaining cells need a valid empty state, and the check below goes over them too.
    for (long k = 0; k < celdas; ++k) IniciarCeldaConex(matriz[k]);
    // The table owns the matrix from here on, before the reads that may fail, which is why the
    // early returns below do not delete it.
    RefConexiones[c].Matriz = matriz;
    // When columns equals w, each read brings w + 1 cells and the last one falls on the first cell
    // of the next row, which the next read overwrites. For the last row it falls on the extra
    // cell: with 2 rows and w = 60, at 2 * 60 + 60 = 180, the end of the 181.
    for (int r = 0; r <= filas; ++r)
      if (!lector.Leer(matriz + static_cast<long>(r) * w, sizeof(TCeldaConex) * (columnas + 1)))
        return 0;
    for (long k = 0; k < celdas; ++k)
      if (!CeldaBien(matriz[k])) return 0;
    // The width now describes the matrix in memory, not the one in the file.
    con.Columnas = w;
  }
  return 1;
}

// Every link must point at a session within the ones read, since chains are followed through it.
// Casilla is left to OcuparSesion, which unplaces a session outside the week and does not refuse
// the file. The default for ultima is the loaded model's, taken at each call.
bool SesionBien(const TSesion& s, int ultima = UltimaSesion) {
  for (int v : {s.Grupo, s.GrupoReasignado})
    if (!IndiceBien(v, CapGrupos)) return false;
  for (int v : {s.Profesor, s.ProfesorElegido, s.ProfesorElegidoCopia, s.ProfesorReasignado})
    if (!IndiceBien(v, CapProfesores)) return false;
  for (int v : {s.Aula, s.AulaElegida, s.AulaElegidaCopia, s.AulaReasignada})
    if (!IndiceBien(v, CapAulas)) return false;
  return IndiceBien(s.Asignatura, CapAsignaturas) && IndiceBien(s.NombreAsig, CapNombresAsig) &&
         IndiceBien(s.FilaAsigProf, CapAsigProf) && s.Enlace >= 0 && s.Enlace <= ultima &&
         ConexionBien(s.Conexion) && ConexionBien(s.ConexionFlex);
}

// Writes the placed session s into the occupancy of its group, teacher and room.
void OcuparSesion(int s) {
  TSesion& sesion = Sesiones[s];
  const int semana = CasillasSemana();
  if (sesion.Casilla < 0 || sesion.Casilla >= semana) {
    sesion.Casilla = -1;
    return;
  }
  const int g = GrupoParaColocar(sesion);
  const int p = ProfesorParaColocar(sesion);
  const int a = AulaParaColocar(sesion);
  const int inicio = sesion.Casilla;
  // A room can hold several sessions at once, each in its own layer of cells; its pattern gives
  // how many for this stretch. Without a room there are no layers to search.
  const int capas = a >= 0 ? CapacidadAula(FichasAulas[a].CuadroHorario, inicio, sesion.Duracion) : 0;
  for (int u = 0; u < sesion.Duracion; ++u) {
    const int t = inicio + u;
    // A session that would run past the end of the week is written only up to its last cell.
    if (t >= semana) break;
    if (g >= 0) CeldasGrupos[g][t] = s;
    if (p >= 0) CeldasProfesores[p][t] = s;
    if (a < 0) continue;
    bool puesta = false;
    for (int k = 0; k < capas && k < kCapasAula && !puesta; ++k) {
      // Layers lie one after the other, kCasillas cells each: cell 10 of layer 2 is at 2 *
      // kCasillas + 10.
      std::int32_t& celda = CeldasAulas[a][k * kCasillas + t];
      // Sessions of one chain share a layer, so a cell already held by the same chain counts as
      // found and keeps its session. Otherwise the first free layer is taken.
      if (celda >= 0 && MismaCadena(celda, s)) puesta = true;
      else if (celda == -1) {
        celda = s;
        puesta = true;
      }
    }
    // No layer has space at this cell. The chain is withdrawn and the loop left, while the rest of
    // the file goes on loading.
    if (!puesta) {
      QuitarCadena(s);
      return;
    }
  }
}

bool LeerSesiones(Lector& lector) {
  // UltimaSesion is an index: -1 means no sessions, which gives a count of 0, and then neither
  // loop runs nor is anything divided by cuenta.
  const int cuenta = UltimaSesion + 1;
  if (!lector.Leer(Sesiones, sizeof(TSesion) * cuenta)) return false;
  // All sessions are checked before the first is placed, because placing one compares chains and
  // so may follow links to sessions further on.
  for (int s = 0; s < cuenta; ++s)
    if (!SesionBien(Sesiones[s])) return false;
  int mostrado = -1;
  for (int s = 0; s < cuenta; ++s) {
    if (Sesiones[s].Duracion == 1) UsarMediasHoras = 1;
    ContarProfIndet(s);
    const int porcentaje = static_cast<int>(static_cast<long>(s) * 100 / cuenta);
    // Shows even percentages once each. With 400 sessions, s = 8 gives 2 and is shown, 9 to 11
    // give 2 again and are passed over, and 12 gives 3, which is odd.
    if (porcentaje % 2 == 0 && porcentaje != mostrado) {
      plataforma::Estado().Progreso(porcentaje, 100);
      mostrado = porcentaje;
    }
    OcuparSesion(s);
  }
  return true;
}

// A text or comment belongs to one entity at most, so a code that means several is stored as none.
int Buscar(TEntidad* fichas, int& cuenta, const char* codigo) {
  CuentaBusqueda = &cuenta;
  const int i = BuscarEntidad(fichas, codigo, -1);
  return i == kVarios ? kNinguno : i;
}

bool TextoLibreBien(TTextoLibre& t) {
  Terminar(t.Lineas);
  return IndiceBien(t.Profesor, CapProfesores) && IndiceBien(t.Grupo, CapGrupos) &&
         IndiceBien(t.Aula, CapAulas);
}

bool LeerTextosLibres(Lector& lector, char version) {
  for (int i = 0; i < NumTextosLibres; ++i) {
    TTextoLibre& t = TextosLibres[i];
    // The "H" record names its entities by code: two bytes of Casilla, three codes of five bytes
    // at 2, 7 and 12, and the lines from 17. Turning codes into indexes needs the teachers, groups
    // and rooms already loaded.
    if (version == 'H') {
      char viejo[148];
      if (!lector.Leer(viejo, sizeof viejo)) return false;
      char codigos[3][5];
      for (int k = 0; k < 3; ++k) {
        std::memcpy(codigos[k], viejo + 2 + 5 * k, 5);
        codigos[k][4] = '\0';
      }
      std::memset(&t, 0, sizeof t);
      std::memcpy(&t.Casilla, viejo, 2);
      t.Profesor = Buscar(FichasProfesores, NumProfesores, codigos[0]);
      t.Grupo = Buscar(FichasGrupos, NumGrupos, codigos[1]);
      t.Aula = Buscar(FichasAulas, NumAulas, codigos[2]);
      std::memcpy(t.Lineas, viejo + 17, sizeof t.Lineas);
    } else if (!lector.Leer(&t, sizeof t)) {
      return false;
    }
    if (!TextoLibreBien(t)) return false;
  }
  return true;
}

std::string Recortado(const char* texto) {
  std::string s(texto);
  // Control characters count as blanks too. The parameter is unsigned so that accented letters
  // above 127 are not taken for negative values and trimmed.
  auto blanco = [](unsigned char c) { return c <= ' '; };
  while (!s.empty() && blanco(s.back())) s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && blanco(s[i])) ++i;
  return s.substr(i);
}

// Keeps the order in which the texts first appear.
void AnadirUnico(std::vector<std::string>& lista, const std::string& texto) {
  if (std::find(lista.begin(), lista.end(), texto) == lista.end()) lista.push_back(texto);
}

}  // namespace

// Teachers without a department get "-"; the departments go to the department table.
void PasoDepartamentos() {
  std::vector<std::string> departamentos;
  for (int i = 0; i < NumProfesores; ++i) {
    TEntidad& p = FichasProfesores[i];
    if (p.Indice == kNinguno) continue;
    if (Recortado(p.DEPART).empty()) std::strcpy(p.DEPART, "-");
    // The text goes in as stored, not trimmed, so two names that differ only in blanks are two
    // departments. The "-" is listed like any other.
    AnadirUnico(departamentos, p.DEPART);
  }
  if (ServiciosDatos.AnotarDepartamentos) ServiciosDatos.AnotarDepartamentos(departamentos);
}

void PasoTextosCelda() {
  std::vector<std::string> lineas;
  for (int i = 0; i < NumTextosLibres; ++i) {
    const TTextoLibre& t = TextosLibres[i];
    if (t.Casilla == -1) continue;
    for (const auto& linea : t.Lineas)
      if (linea[0] != '\0') AnadirUnico(lineas, linea);
  }
  if (ServiciosDatos.AnotarTextosCelda) ServiciosDatos.AnotarTextosCelda(lineas);
}

namespace {

// The legacy comments file <name>.JOM beside the data file, when there is one.
void LeerComentariosJom() {
  std::vector<char> bytes;
  // A missing file is normal and leaves the comments as they were.
  if (!LeerArchivo(ArchivoDatosConExtension(".JOM"), bytes)) return;
  Lector lector(std::move(bytes));
  if (!lector.Saltar(kCabeceraJom)) return;
  char registro[kTamanoJom];
  for (int i = 0; i < CapComentarios && lector.Leer(registro, sizeof registro); ++i) {
    const char tipo = registro[0];
    // An unknown type ends the reading and keeps the comments already taken. The type 0xFF is
    // accepted, but no code is looked up for it.
    if (tipo != 'P' && tipo != 'G' && tipo != 'A' && tipo != '\xFF') break;
    TComentario& c = Comentarios[i];
    c.Tipo = tipo;
    char codigo[5];
    std::memcpy(codigo, registro + 1, 5);
    codigo[4] = '\0';
    if (tipo == 'P') c.Entidad = Buscar(FichasProfesores, NumProfesores, codigo);
    if (tipo == 'G') c.Entidad = Buscar(FichasGrupos, NumGrupos, codigo);
    if (tipo == 'A') c.Entidad = Buscar(FichasAulas, NumAulas, codigo);
    // The text may fill its field without a terminator, so the length is bounded, leaving one byte
    // for the zero written below.
    const std::size_t n = strnlen(registro + 6, kLongComentario - 1);
    std::memcpy(c.Texto, registro + 6, n);
    c.Texto[n] = '\0';
  }
}

bool LeerComentarios(Lector& lector) {
  // The file holds one comment record for each teacher, group and room, with no count of its own.
  const int cuenta = NumProfesores + NumGrupos + NumAulas;
  if (!lector.Leer(Comentarios, sizeof(TComentario) * cuenta)) return false;
  for (int i = 0; i < cuenta; ++i) {
    Terminar(Comentarios[i].Texto);
    if (!IndiceBien(Comentarios[i].Entidad, CapProfesores)) return false;
  }
  return true;
}

void VaciarTodo() {
  VaciarModelo();
  VaciarSolucion(1);
  HayDatos = 0;
  HaySolucion = 0;
}

// Clears the progress and the status text; a reading that has put them up passes through here
// whether it ends well or not.
void TerminarLectura() {
  plataforma::Estado().Progreso(0, 0);
  plataforma::Estado().Texto(0, "");
}

// Refuses the file: the model is emptied again so that nothing half-read stays.
int Rechazar(const char* clave, const char* defecto) {
  VaciarTodo();
  TerminarLectura();
  MensajeDatos(clave, defecto);
  return 0;
}
int Rechazar() { return Rechazar("SArchivNoComp", "Archivo incompatible."); }

// Checks the ranges that hold for any model; the table capacities are compared by the callers.
// Entry 8 is the last session's index, so -1 is valid there, while the counts start at 0. The
// limits of 7 days and 20 hours keep a week within 140 hours, or 280 halves.
bool CabeceraValida(const int* v) {
  const int dias = v[0], horas = v[1];
  if (dias < 1 || dias > 7 || horas < 1 || horas > 20) return false;
  for (int k : {2, 3, 4, 5, 6, 7, 9, 26})
    if (v[k] < 0) return false;
  if (v[8] < -1) return false;
  for (int k = 10; k < 16; ++k)
    if (v[k] < 0 || v[k] > 20) return false;
  for (int k = 18; k < 26; ++k)
    if (!OpcionBien(v[k])) return false;
  return true;
}

}  // namespace

bool FirmaAceptada(const char* firma) {
  // Case is ignored in the file's letters only, so kFirmaDatos has to be in capitals. A short
  // signature stops at its terminator, and the version at position 8 is read only after eight real
  // characters.
  for (int i = 0; i < 8; ++i)
    if (std::toupper(static_cast<unsigned char>(firma[i])) != kFirmaDatos[i] || firma[i] == '\0')
      return false;
  const unsigned char version = static_cast<unsigned char>(firma[8]);
  return version >= '2' && version < 0x80;
}

// A later letter is read with the layout of "N": 'P' gives 'N', while 'K' stays 'K'.
char VersionLectura(char version) { return version > 'N' ? 'N' : version; }

namespace {

int LeerDatosDelArchivo() {
  std::FILE* f = plataforma::AbrirArchivo(ArchivoDatos, "rb");
  if (!f) {
    MensajeDatos("SImposibleAbrir", "Imposible abrir archivo.");
    return 0;
  }
  // Reached only once the file has opened: a file that cannot be opened leaves the loaded data in
  // place.
  HayErrores = 0;
  VaciarModelo();
  VaciarSolucion(1);

  // The start of the file is enough here, since only the signature is used, to choose the reader.
  // The chosen reader opens the file again and checks the header in full.
  char inicio[1024];
  const std::size_t n = std::fread(inicio, 1, sizeof inicio, f);
  std::fclose(f);
  Cabecera cab;
  LeerCabecera(inicio, n, 15, cab);
  VersionDatos = FirmaDatos[8];
  const unsigned char version = static_cast<unsigned char>(VersionDatos);
  int leido = 0;
  // 'K' goes to the new reader, which checks the rest of the signature itself; '5' goes to the
  // older one after the check here. A byte from 0x80 up fails that check and is refused.
  if (version >= 'H' && version < 0x80) {
    leido = LeerDatosNuevos(ArchivoDatos.c_str());
  } else {
    if (!FirmaAceptada(FirmaDatos)) return Rechazar();
    // Older versions: their own reader. A refused file leaves no data loaded.
    leido = LeerDatosAntiguos(ArchivoDatos.c_str());
    if (!leido) HayDatos = HaySolucion = 0;
  }
  return leido;
}

}  // namespace

int LeerDatos(const char* ruta) {
  // The configuration read is the one of the file open until now; its hour ranges are kept
  // only when it is the configuration of the file read.
  const std::string configuracion = ArchivoConfiguracion(2, {});
  const bool existia = plataforma::ExisteArchivo(configuracion);
  LeerConfiguracion(2);
  const bool conConfiguracion = existia && plataforma::ExisteArchivo(configuracion);  // not refused
  // A null path reads the file that ArchivoDatos already names.
  if (ruta) ArchivoDatos = ruta;
  const int leido = LeerDatosDelArchivo();
  if (!leido) return 0;
  // Only a file that was read goes into the history of opened files.
  ActualizarHistoria();
  // A file that brings no configuration of its own shows and prints every hour of its day.
  AjustarRangosHoras(!conConfiguracion || !plataforma::IgualesSinCaso(configuracion, ArchivoConfiguracion(2, {})));
  return leido;
}

int LeerDatosNuevos(const char* ruta) {
  if (ruta) ArchivoDatos = ruta;
  std::vector<char> bytes;
  if (!LeerArchivo(ArchivoDatos, bytes)) {
    MensajeDatos("SImposibleAbrir", "Imposible abrir archivo.");
    return 0;
  }
  return LeerContenidoDatos(std::move(bytes), true);
}

// Reads the blocks in the order of the file, each from where the last one ended, so a wrong size
// in one shifts all that follow. Returns 1 when loaded; on 0 the model has been emptied and the
// user told. The state flags are set only at the end, after the last block has passed.
int LeerContenidoDatos(std::vector<char> bytes, bool conComentariosJom) {
  Lector lector(std::move(bytes));
  Cabecera cab;
  LeerCabecera(lector.Datos(), lector.Tamano(), kEnterosCabecera, cab);
  VersionDatos = FirmaDatos[8];
  const int* v = cab.enteros;
  if (!FirmaAceptada(FirmaDatos) || cab.leidos < kEnterosCabecera || !CabeceraValida(v))
    return Rechazar();
  const char version = VersionLectura(VersionDatos);

  NumDias = v[0];
  NumHoras = v[1];
  Corte1 = v[10];
  Corte2 = v[11];
  Corte3 = v[12];
  Corte4 = v[13];
  Corte5 = v[14];
  Corte6 = v[15];
  MaxHorasProfDia = v[16];
  MinHorasProfDia = v[17];
  UsarMediasHoras = v[18];
  ColocarEnMediasHoras = v[19];
  UsarPrGrAs = v[20];
  UsarProfIndet = v[21];
  UsarAulaIndet = v[22];
  UsarConexFlex = v[23];
  UsarMacrosPref = v[24];
  ImpedirNombresNuevos = v[25];
  ReconstruirBandas();

  // Compared before the counts reach the globals, because the loops below fill fixed tables by
  // them. Entry 8 is an index and the rest are counts: with a capacity of 100, 100 groups fit, but
  // a last session of 100 does not.
  if (v[2] > CapNombresAsig || v[6] > CapAsignaturas || v[3] > CapGrupos ||
      v[4] > CapProfesores || v[5] > CapAulas || v[7] > CapAsigProf || v[26] > CapAsigDepart ||
      v[9] > CapTextosLibres || v[8] >= CapSesiones) {
    VaciarTodo();
    MensajeDatos("SArchivNoCabe", "Este archivo no cabe en la memoria.");
    return 0;
  }
  NumNombresAsig = v[2];
  NumGrupos = v[3];
  NumProfesores = v[4];
  NumAulas = v[5];
  NumAsignaturas = v[6];
  NumAsigProf = v[7];
  UltimaSesion = v[8];
  NumTextosLibres = v[9];
  NumAsigDepart = v[26];

  char trabajando[kLongitudMensaje];
  TextoIdioma("STrabajando", " - Trabajando . . .", trabajando);
  plataforma::Estado().Texto(0, std::string(trabajando) + ": " + plataforma::RutaMostrada(ArchivoDatos));
  plataforma::Ocupado ocupado;
  lector.Situar(cab.fin);
  // Exactly one separator byte lies between the last number and the records. Skipping blanks in
  // general would eat record bytes that happen to have the value of a blank.
  if (!lector.Saltar(1)) return Rechazar();

  for (int i = 0; i < NumNombresAsig; ++i) {
    TNombreAsig& nombre = NombresAsig[i];
    // The 72-byte record is the beginning of the current one, so it is read in place and only
    // ACTIV has to be filled in.
    if (!lector.Leer(&nombre, version >= 'K' ? sizeof nombre : 72)) return Rechazar();
    if (version < 'K') nombre.ACTIV = 0;
    Terminar(nombre.NOMBRE);
    Terminar(nombre.ABREV);
    Terminar(nombre.ABREV8);
    if (!IndiceBien(nombre.Indice, CapNombresAsig)) return Rechazar();
  }
  if (!LeerEntidades(lector, FichasGrupos, NumGrupos, version, false) ||
      !LeerEntidades(lector, FichasProfesores, NumProfesores, version, false) ||
      !LeerEntidades(lector, FichasAulas, NumAulas, version, true))
    return Rechazar();
  PasoDepartamentos();
  if (!LeerLineas(lector, version)) return Rechazar();
  // Needs both the rooms and the lines: it finds each line's room by code in the table loaded
  // above.
  AjustarOpciones();
  if (!LeerAsigProfs(lector) || !LeerAsigDeparts(lector, version)) return Rechazar();
  const int conexiones = LeerConexiones(lector, version);
  if (conexiones < 0) {
    VaciarTodo();
    TerminarLectura();
    AvisoMemoriaInsuficiente("EN LEER 8");
    return 0;
  }
  if (conexiones == 0 || !lector.Leer(ComentarioGeneral, sizeof ComentarioGeneral))
    return Rechazar();
  Terminar(ComentarioGeneral);
  // The rooms have to be loaded by now, since placing the sessions consults the room patterns.
  if (!LeerSesiones(lector) || !lector.Leer(ComentarioSolucion, sizeof ComentarioSolucion))
    return Rechazar();
  Terminar(ComentarioSolucion);
  if (!LeerTextosLibres(lector, version)) return Rechazar();
  PasoTextosCelda();
  // Goes before the data file's own comments, which are read over the same rows from 0 and
  // therefore prevail.
  if (conComentariosJom) LeerComentariosJom();
  if (!LeerComentarios(lector)) return Rechazar();

  HayDatos = 1;
  HaySolucion = 1;
  SolucionModificada = 0;
  SesionesAlDia = 0;
  DatosModificados = 0;
  ClavesPendientes = 1;
  // The parts and the data folder change only after a complete read, so a refused file does not
  // move them.
  DividirArchivoDatos();
  CarpetaDatos = CarpetaDe(ArchivoDatos);
  TerminarLectura();
  return 1;
}

// ---------------------------------------------------------------------------------------
// The merge's image of a data file.

namespace {

template <typename T>
bool LeerRegistros(Lector& lector, std::vector<T>& registros, int cuenta) {
  // The count must already be within the capacities, as LeerImagenDatos ensures, because the
  // memory is reserved before the file is known to hold the records.
  registros.resize(static_cast<std::size_t>(cuenta));
  return lector.Leer(registros.data(), sizeof(T) * registros.size());
}

bool LeerMatricesImagen(Lector& lector, TImagenDatos& im) {
  // Units in the week, halves when option 18 is set: 5 days of 8 hours give 40 * (1 + 1) = 80. It
  // comes from the image's header, not from the loaded model.
  const int w = im.Dias() * im.Horas() * (im.Cabecera[18] + 1);
  im.Matrices.assign(CapConexiones, {});
  for (int c = 0; c < CapConexiones; ++c) {
    TConexion& con = im.Conexiones[c];
    con.Lista = con.Matriz = 0;
    if (con.Filas <= 0 || con.Columnas <= 0) continue;
    if (con.Filas > kMaxFilasConexion || con.Columnas > w) return false;
    // The cells stay packed as in the file, and Columnas keeps its value, unlike in
    // LeerConexiones: cell c of row r is at r * (Columnas + 1) + c. With 3 rows and 4 columns
    // there are 4 * 5 = 20 cells.
    if (!LeerRegistros(lector, im.Matrices[c], (con.Filas + 1) * (con.Columnas + 1))) return false;
    for (const TCeldaConex& celda : im.Matrices[c])
      if (!CeldaBien(celda)) return false;
  }
  return true;
}

// Follows the same block order as LeerContenidoDatos, so a change in one layout has to be made in
// both. No old records are converted, because only versions from "M" on get here.
bool LeerCuerpoImagen(Lector& lector, TImagenDatos& im) {
  const int* v = im.Cabecera;
  if (!LeerRegistros(lector, im.Nombres, v[2])) return false;
  for (TNombreAsig& n : im.Nombres) {
    Terminar(n.NOMBRE);
    Terminar(n.ABREV);
    Terminar(n.ABREV8);
    if (!IndiceBien(n.Indice, CapNombresAsig)) return false;
  }
  for (auto [fichas, cuenta, capacidad, aula] :
       {std::tuple{&im.Grupos, v[3], CapGrupos, false}, {&im.Profesores, v[4], CapProfesores, false},
        {&im.Aulas, v[5], CapAulas, true}}) {
    // Fresh records matter because LeerEntidad keeps the Ocupacion it finds and does not take the
    // file's.
    fichas->assign(static_cast<std::size_t>(cuenta), TEntidad{});
    for (TEntidad& e : *fichas) {
      if (!LeerEntidad(lector, e, 'N', capacidad)) return false;
      // The pattern is checked over the week in half hours, whether or not the file uses them.
      LimpiarPatron(e, aula, im.Dias() * im.Horas() * 2);
    }
  }
  if (!LeerRegistros(lector, im.Lineas, v[6])) return false;
  for (TAsignatura& a : im.Lineas)
    if (!LineaBien(a)) return false;
  if (!LeerRegistros(lector, im.FilasAsigProf, v[7])) return false;
  for (std::size_t i = 0; i < im.FilasAsigProf.size(); ++i) {
    TAsigProf& f = im.FilasAsigProf[i];
    if (!FilaAsigProfBien(f)) return false;
    if (f.Indice != static_cast<int>(i)) f.Indice = kNinguno;  // the reader frees it too
  }
  if (!LeerRegistros(lector, im.FilasAsigDepart, v[26])) return false;
  for (TAsigDepart& f : im.FilasAsigDepart)
    if (!FilaAsigDepartBien(f)) return false;
  if (!LeerRegistros(lector, im.Conexiones, CapConexiones) || !LeerMatricesImagen(lector, im) ||
      !lector.Leer(im.ComentarioGeneral, sizeof im.ComentarioGeneral))
    return false;
  Terminar(im.ComentarioGeneral);
  // A last session of -1 gives no records.
  if (!LeerRegistros(lector, im.Sesiones, v[8] + 1)) return false;
  for (const TSesion& s : im.Sesiones)
    if (!SesionBien(s, v[8])) return false;
  if (!lector.Leer(im.ComentarioSolucion, sizeof im.ComentarioSolucion)) return false;
  Terminar(im.ComentarioSolucion);
  if (!LeerRegistros(lector, im.TextosLibres, v[9])) return false;
  for (TTextoLibre& t : im.TextosLibres)
    if (!TextoLibreBien(t)) return false;
  if (!LeerRegistros(lector, im.Comentarios, v[3] + v[4] + v[5])) return false;
  for (TComentario& c : im.Comentarios) {
    Terminar(c.Texto);
    if (!IndiceBien(c.Entidad, CapProfesores)) return false;
  }
  return true;
}

}  // namespace

// Shows no message and leaves the loaded tables alone; the result tells the caller what happened.
// The image may be partly filled after a failure, so it is to be used only with ImagenLeida.
ResultadoImagen LeerImagenDatos(const std::string& ruta, TImagenDatos& im) {
  std::vector<char> bytes;
  if (!LeerArchivo(ruta, bytes)) return ImagenSinAbrir;
  Lector lector(std::move(bytes));
  // The header parser writes the shared signature; the loaded data keep theirs.
  char firma[sizeof FirmaDatos];
  std::memcpy(firma, FirmaDatos, sizeof firma);
  Cabecera cab;
  LeerCabecera(lector.Datos(), lector.Tamano(), kEnterosCabecera, cab);
  std::memcpy(im.Firma, FirmaDatos, sizeof im.Firma);
  std::memcpy(FirmaDatos, firma, sizeof firma);
  std::memcpy(im.Cabecera, cab.enteros, sizeof im.Cabecera);
  const int* v = im.Cabecera;
  // Unsigned, so that a byte above 127 fails the upper limit and does not pass as a negative
  // value.
  const unsigned char version = static_cast<unsigned char>(im.Version());
  if (!FirmaAceptada(im.Firma) || version < 'M' || version >= 0x80 ||
      cab.leidos < kEnterosCabecera || !CabeceraValida(v))
    return ImagenIncompatible;
  if (v[2] > CapNombresAsig || v[6] > CapAsignaturas || v[3] > CapGrupos || v[4] > CapProfesores ||
      v[5] > CapAulas || v[7] > CapAsigProf || v[26] > CapAsigDepart || v[9] > CapTextosLibres ||
      v[8] >= CapSesiones)
    return ImagenIncompatible;
  lector.Situar(cab.fin);
  if (!lector.Saltar(1) || !LeerCuerpoImagen(lector, im)) return ImagenIncompatible;
  return ImagenLeida;
}
