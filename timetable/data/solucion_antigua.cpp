// The legacy solution files of data files before version "H": <data>.Rnn with the
// sessions and the solution's comment, and <data>.Tnn with the free texts of the cells.
// They are only read; the next save stores the solution inside the data file.
#include <algorithm>
#include <cstring>

#include "platform/estado.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/claves.h"
#include "timetable/model/codigos.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/model/profindet.h"
#include "timetable/data/datos.h"
#include "timetable/data/legado.h"

std::string ArchivoSolucion;

namespace {

constexpr char kVersionMinima = '4';

// Turns a code into an index of fichas; a code that is blank after trimming gives kNinguno. The
// code is trimmed in place. BuscarEntidad gets no count as an argument, so CuentaBusqueda has to
// point to the count of this same table first.
int Buscar(TEntidad* fichas, int& cuenta, char* codigo) {
  RecortarDerecha(codigo);
  if (!codigo[0]) return kNinguno;
  CuentaBusqueda = &cuenta;
  return BuscarEntidad(fichas, codigo, -1);
}

// Connections of versions "B" to "D" outside 1..999 mean none.
std::uint16_t Conexion(std::int16_t v) { return v >= 1 && v <= 999 ? v : kNinguno; }

// Passes a number inside the connection table or one of the markers from kVarios up; LeerSesion
// refuses the record for anything between.
bool ConexionBien(int v) { return v < CapConexiones || v >= kVarios; }

void IniciarSesion(TSesion& s) {
  std::memset(&s, 0, sizeof s);
  // Zero would be a valid index, so these fields need kNinguno to say that there is none. Records
  // of older versions lack some of them and keep these values.
  s.Conexion = s.ConexionFlex = s.NivelConexion = s.IdSesion = kNinguno;
  s.PosicionUnidad = 0;
  s.Unidades = 1;
}

// The fields of the 78-byte record of version "E" and later.
bool LeerSesionNueva(BytesLegado& archivo, TSesion& s, char (&c)[9][5]) {
  // The record is taken whole, so a file that ends early fails before s gets any field. The nine
  // codes fill offsets 0 to 44; the numbers after them are copied with memcpy because r has no
  // alignment to rely on.
  char r[78];
  if (!archivo.Leer(r, sizeof r)) return false;
  for (int k = 0; k < 9; ++k) {
    std::memcpy(c[k], r + 5 * k, 5);
    c[k][4] = '\0';
  }
  // Read into signed 16-bit variables first, so that a stored -1 is still -1 when it is assigned
  // to the fields of s.
  std::int16_t enlace, casilla, alumnos;
  std::memcpy(&enlace, r + 46, 2);
  s.Marcas = static_cast<std::uint8_t>(r[48]);
  std::memcpy(&casilla, r + 50, 2);
  s.Duracion = static_cast<std::uint8_t>(r[52]);
  std::memcpy(&alumnos, r + 54, 2);
  s.Tipo = r[56];
  std::memcpy(&s.Conexion, r + 58, 2);
  std::memcpy(&s.Desplazamiento, r + 60, 2);
  std::memcpy(&s.PosicionUnidad, r + 62, 2);
  std::memcpy(&s.Unidades, r + 64, 2);
  std::memcpy(&s.IdSesion, r + 66, 2);
  std::memcpy(&s.NivelConexion, r + 70, 2);
  std::memcpy(&s.ConexionFlex, r + 72, 2);
  s.Disgregada = static_cast<std::uint8_t>(r[74]);
  s.FilaMatriz = static_cast<std::uint8_t>(r[75]);
  s.ColumnaMatriz = static_cast<std::uint8_t>(r[76]);
  s.Enlace = enlace;
  s.Casilla = casilla;
  s.Alumnos = alumnos;
  return true;
}

// The fields of the older records, one after another. The codes go to c in the order of
// the 78-byte record: subject, group, teacher, chosen teacher, room, chosen room,
// reassigned group, teacher and room.
bool LeerSesionVieja(BytesLegado& archivo, TSesion& s, char (&c)[9][5], char version, char& flexible) {
  auto leer = [&](void* d, std::size_t n) { return archivo.Leer(d, n); };
  auto saltar = [&](std::size_t n) { return archivo.Saltar(n); };
  // Versions compare as characters and digits sort before letters: '9' has 5 codes, 'C' has 6 and
  // 'D' has 9.
  const int codigos = version < 'A' ? 5 : version < 'D' ? 6 : 9;
  // Gives the slot in c for each code in file order. With 5 codes there is no chosen teacher: the
  // fourth code read goes to slot 4 (room) and the fifth to slot 5 (chosen room). Slot 3 stays
  // empty and becomes kNinguno in LeerSesion.
  static const int kOrden[3][9] = {{0, 1, 2, 4, 5}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5, 6, 7, 8}};
  const int* orden = kOrden[codigos == 5 ? 0 : codigos == 6 ? 1 : 2];
  for (int k = 0; k < codigos; ++k)
    if (!archivo.LeerCodigo(c[orden[k]])) return false;
  std::int16_t enlace = 0, casilla = 0, alumnos = 0, conexion = 0;
  // The skipped bytes hold nothing that is used, but they must be counted exactly or every later
  // record is read out of step. With them a record takes 33 bytes before '9', 34 in '9', 39 in
  // 'A', 48 in 'B' and 'C', and 68 in 'D'.
  if (version == 'D' && !saltar(1)) return false;
  if (!leer(&enlace, 2)) return false;
  if (version >= 'B' && !saltar(1)) return false;
  if (!leer(&s.Marcas, 1)) return false;
  if (version < '9') {
    std::uint8_t hora, duracion;
    if (!leer(&hora, 1) || !leer(&duracion, 1)) return false;
    // These versions count whole hours and the model counts half hours: hour 7 lasting 2 becomes
    // slot 14 with duration 4. 0xFF is a session without a place.
    casilla = hora == 0xFF ? -1 : hora * 2;
    s.Duracion = static_cast<std::uint8_t>(duracion * 2);
  } else if (!leer(&casilla, 2) || !leer(&s.Duracion, 1)) {
    return false;
  }
  if (!leer(&alumnos, 2)) return false;
  if (version == 'D' && !saltar(1)) return false;
  if (!leer(&s.Tipo, 1)) return false;
  if (version >= 'B') {
    if (version == 'D' && !saltar(1)) return false;
    if (!leer(&conexion, 2) || !leer(&s.PosicionUnidad, 2) || !leer(&s.IdSesion, 2)) return false;
    s.Conexion = Conexion(conexion);
    // Only 'D' stores the flexible mark and the connection level. The mark goes back to
    // LeerSesion, which acts on it after looking up the subject line; 'B' and 'C' leave
    // NivelConexion at kNinguno.
    if (version == 'D') {
      if (!saltar(1) || !leer(&flexible, 1) || !leer(&s.NivelConexion, 2)) return false;
    } else if (!saltar(2)) {
      return false;
    }
  }
  s.Enlace = enlace;
  s.Casilla = casilla;
  s.Alumnos = alumnos;
  return true;
}

// Enters placed session s into the occupancy of its group, teacher and room. A session
// whose room has no free layer loses its chain's placement.
void OcuparSesion(int s) {
  TSesion& sesion = Sesiones[s];
  const int semana = CasillasSemana();
  // Sessions without a place leave here too. The test must come before any cell is written, since
  // the slot is used as an index below.
  if (sesion.Casilla < 0 || sesion.Casilla >= semana) {
    sesion.Casilla = -1;
    return;
  }
  // Values from kVarios up are markers and no index, so the first candidate below it wins; -1
  // means that no cell is entered.
  auto primero = [](std::initializer_list<int> candidatos) {
    for (int c : candidatos)
      if (c < kVarios) return c;
    return -1;
  };
  const int g = primero({sesion.GrupoReasignado, sesion.Grupo});
  // A reassigned teacher goes before the planned one. The chosen teacher counts only where the
  // plan says kVarios; if Profesor is kNinguno, a chosen one is ignored and p is -1. The room
  // below follows the same rule.
  const int p = sesion.ProfesorReasignado < kVarios ? sesion.ProfesorReasignado
                : sesion.Profesor < kVarios       ? sesion.Profesor
                : sesion.Profesor == kVarios      ? primero({sesion.ProfesorElegido})
                                                  : -1;
  const int a = sesion.AulaReasignada < kVarios ? sesion.AulaReasignada
                : sesion.Aula < kVarios         ? sesion.Aula
                : sesion.Aula == kVarios        ? primero({sesion.AulaElegida})
                                                : -1;
  const int inicio = sesion.Casilla;
  // A room can hold several sessions at once, one per layer of kCasillas slots. The cap at
  // kCapasAula keeps the layer index within the room's layers, whatever its timetable allows.
  const int capas = a >= 0 ? std::min(kCapasAula, CapacidadAula(FichasAulas[a].CuadroHorario, inicio, sesion.Duracion)) : 0;
  for (int u = 0; u < sesion.Duracion && inicio + u < semana; ++u) {
    const int t = inicio + u;
    if (g >= 0) CeldasGrupos[g][t] = s;
    if (p >= 0) CeldasProfesores[p][t] = s;
    if (a < 0) continue;
    // The layer is searched anew for each slot, so one session may lie in different layers. Slot
    // 10 of layer 1 is cell kCasillas + 10.
    int k = 0;
    while (k < capas && CeldasAulas[a][k * kCasillas + t] != -1) ++k;
    if (k == capas) {
      QuitarCadena(s);
      // Going on would enter the remaining slots of a session whose placement has just been
      // removed.
      return;
    }
    CeldasAulas[a][k * kCasillas + t] = s;
  }
}

// The cell-text file: 1 read, 0 refused (it ends inside a record or has no signature).
int LeerTextos(BytesLegado& archivo) {
  int cuenta = 0;
  // This header overwrites FirmaDatos and VersionDatos, so from here on they describe the text
  // file and no longer the solution file. The byte skipped is the one right after the count.
  if (!archivo.LeerCabecera(&cuenta, 1) || !FirmaAceptada(FirmaDatos) || !archivo.Saltar(1)) return 0;
  const char version = VersionLectura(VersionDatos);
  // A negative count reads as 0; with more texts than fit, only the first CapTextosLibres are
  // read.
  NumTextosLibres = std::clamp(cuenta, 0, CapTextosLibres);
  for (int i = 0; i < NumTextosLibres; ++i) {
    TTextoLibre& t = TextosLibres[i];
    char codigos[3][5];
    std::uint16_t casilla = 0;
    // The slot takes 2 bytes in '9' and from 'B' on. Version 'A' has one byte and another that is
    // skipped; those before '9' have one byte alone.
    if (version == '9' || version >= 'B') {
      if (!archivo.Leer(&casilla, 2)) return 0;
    } else {
      std::uint8_t hora;
      if (!archivo.Leer(&hora, 1) || (version == 'A' && !archivo.Saltar(1))) return 0;
      casilla = hora == 0xFF ? kCasillaVacia16 : hora;
    }
    for (auto& c : codigos)
      if (!archivo.LeerCodigo(c)) return 0;
    if (!archivo.Leer(t.Lineas, sizeof t.Lineas)) return 0;
    t.Casilla = static_cast<std::int16_t>(casilla);
    t.Profesor = Buscar(FichasProfesores, NumProfesores, codigos[0]);
    t.Grupo = Buscar(FichasGrupos, NumGrupos, codigos[1]);
    t.Aula = Buscar(FichasAulas, NumAulas, codigos[2]);
    // A lookup may give the marker kVarios, which a text doesn't keep.
    for (int* indice : {&t.Profesor, &t.Grupo, &t.Aula})
      if (*indice == kVarios) *indice = kNinguno;
    for (auto& linea : t.Lineas) {
      // The terminator goes in before the conversion, which is given no length and would otherwise
      // run on past a full line.
      linea[sizeof linea - 1] = '\0';
      if (version < 'B') plataforma::Oem850ACp1252(linea);
    }
  }
  return 1;
}

// Hands the distinct nonempty lines of the texts in use to AnotarTextosCelda, in the order they
// first appear. Without that service the list is dropped.
void PasoTextosCelda() {
  std::vector<std::string> lineas;
  for (int i = 0; i < NumTextosLibres; ++i) {
    const TTextoLibre& t = TextosLibres[i];
    if (t.Casilla == -1) continue;
    for (const auto& linea : t.Lineas)
      if (linea[0] && std::find(lineas.begin(), lineas.end(), linea) == lineas.end()) lineas.push_back(linea);
  }
  if (ServiciosDatos.AnotarTextosCelda) ServiciosDatos.AnotarTextosCelda(lineas);
}

// Nothing half-read stays: the solution is emptied again.
int Rechazar(const char* clave, const char* defecto) {
  VaciarSolucion(1);
  // Loops here run up to and including UltimaSesion, so -1 is what stands for no session at all.
  UltimaSesion = -1;
  HaySolucion = 0;
  plataforma::Estado().Progreso(0, 0);
  plataforma::Estado().Texto(0, "");
  MensajeDatos(clave, defecto);
  return 0;
}

}  // namespace

bool LeerSesion(TSesion& s, BytesLegado& archivo) {
  const char version = VersionLectura(VersionDatos);
  IniciarSesion(s);
  char c[9][5] = {};
  char flexible = 0;
  if (!(version >= 'E' ? LeerSesionNueva(archivo, s, c) : LeerSesionVieja(archivo, s, c, version, flexible)))
    return false;
  // Codes before 'B' are in code page 850 and have to be converted before the lookups, or a code
  // with an accent would not match. Those versions fill only slots 0 to 5.
  if (version < 'B')
    for (int k = 0; k < 6; ++k) plataforma::Oem850ACp1252(c[k]);
  s.Asignatura = version < 'B' ? BuscarAsignatura(c[0], c[1], c[2])
                               : BuscarAsignaturaConex(c[0], c[1], c[2], s.Conexion);
  // What falls outside the table becomes kNinguno, so that the index below is within Asignaturas.
  if (s.Asignatura >= CapAsignaturas) s.Asignatura = kNinguno;
  s.NombreAsig = BuscarNombreAsig(c[0], -1);
  s.Grupo = Buscar(FichasGrupos, NumGrupos, c[1]);
  s.Profesor = Buscar(FichasProfesores, NumProfesores, c[2]);
  s.ProfesorElegido = s.ProfesorElegidoCopia = Buscar(FichasProfesores, NumProfesores, c[3]);
  s.Aula = Buscar(FichasAulas, NumAulas, c[4]);
  s.AulaElegida = s.AulaElegidaCopia = Buscar(FichasAulas, NumAulas, c[5]);
  s.GrupoReasignado = Buscar(FichasGrupos, NumGrupos, c[6]);
  s.ProfesorReasignado = Buscar(FichasProfesores, NumProfesores, c[7]);
  s.AulaReasignada = Buscar(FichasAulas, NumAulas, c[8]);
  // Records before 'B' carry no connection; it is taken from the subject line found.
  if (version < 'B' && s.Asignatura != kNinguno) s.Conexion = Asignaturas[s.Asignatura].NCON;
  // This has to follow the subject lookup, which still needs the number in Conexion.
  if (version == 'D' && flexible == 'F') {
    s.ConexionFlex = s.Conexion;
    s.Conexion = kNinguno;
  }
  // UltimaSesion must be set from the header before the first call, as links are checked against
  // it: with 10 sessions 0 to 9 pass.
  return s.Enlace >= 0 && s.Enlace <= UltimaSesion && ConexionBien(s.Conexion) && ConexionBien(s.ConexionFlex);
}

// The solution in memory is given up only once the file is open. After that the order is header,
// all records, occupancy, comment and cell texts, and a refusal at any of these stages goes
// through Rechazar.
int LeerSolucion(const char* ruta) {
  if (ruta) ArchivoSolucion = ruta;
  BytesLegado archivo;
  if (!archivo.Abrir(ArchivoSolucion)) {
    MensajeDatos("SImposibleAbrir", "Imposible abrir archivo.");
    return 0;
  }
  VaciarSolucion(1);
  HaySolucion = 0;
  AsignaClav();
  int ultima = -1;
  const bool cabecera = archivo.LeerCabecera(&ultima, 1);
  // The header holds the index of the last session, so -1 is valid and means a file without
  // sessions.
  if (!cabecera || !FirmaAceptada(FirmaDatos) || VersionDatos < kVersionMinima || ultima < -1)
    return Rechazar("SArchivNoComp", "Archivo incompatible.");
  if (ultima >= CapSesiones) return Rechazar("SArchivNoCabe", "Este archivo no cabe en la memoria.");
  UltimaSesion = ultima;
  const char version = VersionLectura(VersionDatos);

  char trabajando[kLongitudMensaje];
  TextoIdioma("STrabajando", " - Trabajando . . .", trabajando);
  plataforma::Estado().Texto(0, trabajando);
  plataforma::Ocupado ocupado;
  // One separator byte stands between the header and the first record.
  if (!archivo.Saltar(1)) return Rechazar("SArchivNoComp", "Archivo incompatible.");
  // Every record is read and checked before any enters the timetable, so that removing
  // a chain meets only sessions that are read.
  for (int s = 0; s <= UltimaSesion; ++s)
    if (!LeerSesion(Sesiones[s], archivo)) return Rechazar("SArchivNoComp", "Archivo incompatible.");
  const int cuenta = UltimaSesion + 1;
  for (int s = 0; s < cuenta; ++s) {
    // The model counts in half hours, so a duration of 1 shows that the solution uses them.
    if (Sesiones[s].Duracion == 1) UsarMediasHoras = 1;
    ContarProfIndet(s);
    const int porcentaje = static_cast<int>(static_cast<long>(s) * 100 / cuenta);
    // Only even percentages are shown: of 40 sessions, number 5 gives 12 and is shown, number 2
    // gives 5 and is not.
    if (porcentaje % 2 == 0) plataforma::Estado().Progreso(porcentaje, 100);
    OcuparSesion(s);
  }
  if (!archivo.Leer(ComentarioSolucion, sizeof ComentarioSolucion))
    return Rechazar("SArchivNoComp", "Archivo incompatible.");
  ComentarioSolucion[kLongComentarioGeneral - 1] = '\0';
  if (version < 'B') plataforma::Oem850ACp1252(ComentarioSolucion);

  plataforma::PartesRuta partes = plataforma::DividirRuta(ArchivoSolucion);
  // Index 0 is the dot, so .R01 becomes .T01. A solution without a text file is accepted.
  if (partes.extension.size() > 1) partes.extension[1] = 'T';
  const std::string textos = partes.unidad + partes.carpeta + partes.nombre + partes.extension;
  if (plataforma::ExisteArchivo(textos)) {
    BytesLegado celdas;
    if (!celdas.Abrir(textos)) return Rechazar("SImposibleAbrir", "Imposible abrir archivo.");
    if (!LeerTextos(celdas)) return Rechazar("SArchivNoComp", "Archivo incompatible.");
  }
  PasoTextosCelda();

  // Set only here, when nothing can be refused any more.
  HaySolucion = 1;
  SesionesAlDia = SolucionModificada = 0;
  ClavesPendientes = 1;
  plataforma::Estado().Progreso(0, 0);
  plataforma::Estado().Texto(0, "");
  return 1;
}

plataforma::PeticionArchivo PeticionAbrirSolucion() {
  char texto[kLongitudMensaje];
  TextoIdioma("SArchiSoluc", "Archivos de soluciones de Tempox", texto);
  plataforma::PeticionArchivo peticion;
  peticion.carpetaInicial = CarpetaDatos;
  const std::string patron = NombreDatos + ".R?" "?";
  peticion.filtro = std::string(texto) + " (" + patron + ")|" + patron;
  peticion.debeExistir = true;
  return peticion;
}

int AbrirSolucionElegida(const std::string& ruta) {
  // Upper case comes first, so that a name ending in .r01 passes the test for 'R' below.
  ArchivoSolucion = plataforma::MayusculasCp1252(ruta);
  const plataforma::PartesRuta partes = plataforma::DividirRuta(ArchivoSolucion);
  if (!plataforma::IgualesSinCaso(partes.nombre, NombreDatos)) {
    MensajeDatos("SIgualNombre", "El nombre del fichero 'solución', debe ser el mismo que el del fichero 'datos'.");
    return 0;
  }
  if (partes.extension.size() < 2 || partes.extension[1] != 'R') {
    MensajeDatos("SPriLetraR", "La primera letra de la extensión debe ser 'R'");
    return 0;
  }
  return LeerSolucion();
}
