// The reader of data files of versions "2" to "G". These files hold the school's data
// only, each record in the layout of its release; the solution lives in the legacy
// solution files. Every index is found again from the codes; only counts, patterns and
// texts come from the file, and a file that ends inside a block is refused.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/estado.h"
#include "platform/rutas.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/codigos.h"
#include "timetable/model/idioma.h"
#include "timetable/model/medidas.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/datos.h"
#include "timetable/data/fusion_imagen.h"
#include "timetable/data/legado.h"

namespace {

// The integers of the header, used by position: 0 days, 1 hours, 2 and 3 packed breaks, 4 and 5
// daily limits of teachers, 6 to 10 the counts of names, groups, teachers, rooms and lines, 11 and
// 12 two more breaks, 13 half hours on or off, 14 the count of AsigProfs.
constexpr int kEnterosAntiguos = 15;

// Where the fields of a teacher, group or room record lie (-1: not in this version).
struct FormaEntidad {
  int tamano, numero, nombre, largoNombre, abrev, limites, depart, pref;
};

// Digits sort before letters, so < 'A' takes versions "2" to "9". "B" differs from "A" only in two
// more bytes per record, which must be read though nothing uses them. No tamano may exceed the 144
// bytes of registro in LeerEntidades.
FormaEntidad FormaDe(char version) {
  if (version < 'A') return {37, -1, 0, 20, 21, 26, -1, -1};
  if (version == 'A') return {98, -1, 0, 40, 41, 46, -1, 49};
  if (version == 'B') return {100, -1, 0, 40, 41, 46, -1, 49};
  return {144, 0, 2, 40, 43, 48, 50, 92};
}

// Copies at most N - 1 characters and adds the terminator, so a text too long is cut. It does not
// look for an end in the source: origen must have that many bytes.
template <std::size_t N>
void CopiarTexto(char (&campo)[N], const char* origen, std::size_t largo) {
  const std::size_t n = largo < N ? largo : N - 1;
  std::memcpy(campo, origen, n);
  campo[n] = '\0';
}

bool LeerNombres(BytesLegado& archivo, char version) {
  // Names take 21 bytes before "5", and also from "5" to "B" when the eleventh character of the
  // signature is '0'; otherwise they take 41. A wrong choice would shift everything read
  // afterwards.
  const bool corto = version < '5' || (version <= 'B' && FirmaDatos[10] == '0');
  for (int i = 0; i < NumNombresAsig; ++i) {
    TNombreAsig& n = NombresAsig[i];
    n.Indice = i;
    // Values for files that lack these fields: POND is stored from "5" on, the colours from "D"
    // on.
    n.POND = 1;
    n.COLORFONDO = ColorConexion(i);
    n.ESTILOFOND = 4;
    n.COLORFUENT = 0;
    if (!archivo.Leer(n.NOMBRE, corto ? 21 : 41) || !archivo.Leer(n.ABREV, 5)) return false;
    n.NOMBRE[corto ? 20 : 40] = '\0';
    n.ABREV[4] = '\0';
    if (version >= 'C' && !archivo.Leer(n.ABREV8, 9)) return false;
    n.ABREV8[8] = '\0';
    if (version >= '5' && !archivo.Leer(&n.POND, 1)) return false;
    if (version >= 'D' && (!archivo.Leer(&n.COLORFONDO, 4) || !archivo.Leer(&n.ESTILOFOND, 4) ||
                           !archivo.Leer(&n.COLORFUENT, 4)))
      return false;
  }
  return true;
}

// The records of one kind, then their patterns. Before "9" a pattern holds one character
// per hour, put into both half-hour slots; from "9" one per slot.
bool LeerEntidades(BytesLegado& archivo, TEntidad* fichas, int cuenta, char version) {
  const FormaEntidad forma = FormaDe(version);
  char registro[144];
  for (int i = 0; i < cuenta; ++i) {
    if (!archivo.Leer(registro, forma.tamano)) return false;
    TEntidad& e = fichas[i];
    std::memset(&e, 0, sizeof e);
    std::memset(e.CuadroHorario, '.', kCasillas);
    e.Indice = i;
    if (forma.numero >= 0) {
      std::int16_t n;
      std::memcpy(&n, registro + forma.numero, 2);
      e.N = n;
    }
    CopiarTexto(e.NOMBRE, registro + forma.nombre, forma.largoNombre);
    CopiarTexto(e.ABREV, registro + forma.abrev, 4);
    std::int16_t limites;
    // Two limits share one 16-bit number, the maximum in the low byte: 518 = 2 * 256 + 6 gives
    // MAXHDIA 6 and MINHDIA 2. memcpy is used because the offset need not be aligned.
    std::memcpy(&limites, registro + forma.limites, 2);
    e.MAXHDIA = limites % 256;
    e.MINHDIA = limites / 256;
    if (forma.depart >= 0) CopiarTexto(e.DEPART, registro + forma.depart, 41);
    if (forma.pref >= 0) CopiarTexto(e.CodigosPref, registro + forma.pref, 41);
  }
  const int horas = NumDias * NumHoras;
  for (int i = 0; i < cuenta; ++i) {
    char* patron = fichas[i].CuadroHorario;
    if (version >= '9') {
      if (!archivo.Leer(patron, 2 * horas)) return false;
      continue;
    }
    for (int h = 0; h < horas; ++h) {
      char c;
      if (!archivo.Leer(&c, 1)) return false;
      // Hour h fills slots 2h and 2h + 1: a week of 5 days of 6 hours has 30 characters and gives
      // 60 slots.
      patron[2 * h] = patron[2 * h + 1] = c;
    }
  }
  return true;
}

// Level, course and group letter of the groups: from the old name in version "9", else
// from the code when the three are empty.
void CompletarGrupos(char version) {
  for (int i = 0; i < NumGrupos; ++i) {
    TEntidad& g = FichasGrupos[i];
    if (version < '9') std::memset(g.NOMBRE, 0, sizeof g.NOMBRE);
    if (version == '9') {
      char viejo[21];
      // Copied first, because NOMBRE is cleared before the parts are written. A name of 1
      // character gives only the group letter, one of 2 to 6 also the course, a longer one the
      // level too.
      CopiarTexto(viejo, g.NOMBRE, 20);
      const std::size_t largo = std::strlen(viejo);
      std::memset(g.NOMBRE, 0, sizeof g.NOMBRE);
      if (largo > 6) CopiarTexto(g.G.NIVEL, viejo + 6, largo - 6);
      if (largo > 1) CopiarTexto(g.G.CURSO, viejo, largo - 1);
      if (largo > 0) CopiarTexto(g.G.GRUPO, viejo + largo - 1, 1);
    }
    if (g.G.NIVEL[0] || g.G.CURSO[0] || g.G.GRUPO[0]) continue;
    const std::size_t l = std::strlen(g.ABREV);
    if (l == 0) continue;
    // ABREV has at most 4 characters: "ES1A" gives ES, 1 and A; "E1A" gives E, 1 and A; "1A" gives
    // 1, 1 and A; a single character goes to all three.
    CopiarTexto(g.G.NIVEL, g.ABREV, l == 4 ? 2 : 1);
    CopiarTexto(g.G.CURSO, g.ABREV + (l <= 2 ? 0 : l - 2), 1);
    CopiarTexto(g.G.GRUPO, g.ABREV + l - 1, 1);
  }
}

int Buscar(TEntidad* fichas, int& cuenta, const char* codigo) {
  // BuscarEntidad is passed no count, so this shared pointer must lead to the count that belongs
  // to fichas before the call.
  CuentaBusqueda = &cuenta;
  return BuscarEntidad(fichas, codigo, -1);
}

// Reads a line of the versions before "E" field by field. The single bytes skipped are part of the
// record; missing one would shift every field and line after it.
bool LeerCampos(BytesLegado& archivo, TAsignatura& a, char version) {
  auto leer = [&](void* d, std::size_t n) { return archivo.Leer(d, n); };
  auto saltar = [&] { return archivo.Saltar(1); };
  if (!archivo.LeerCodigo(a.ASIG) || !archivo.LeerCodigo(a.GRUP) || !archivo.LeerCodigo(a.PROF) ||
      !archivo.LeerCodigo(a.AULA[0]))
    return false;
  if (version < '9') {
    std::uint8_t horas;
    if (!leer(&horas, 1) || !leer(a.SESI, 8) || !leer(&a.NALUM, 2) || !leer(&a.TIPO, 1) ||
        !leer(&a.NCON, 2) || !leer(a.SESICON, 8))
      return false;
    // The hours come as one byte and are kept as text: 3 becomes "3", and 255, the highest, still
    // fits with its terminator in four bytes.
    std::snprintf(a.NHORAS, sizeof a.NHORAS, "%d", horas);
    return true;
  }
  if (version >= 'C' && !saltar()) return false;
  if (!leer(a.NHORAS, 4) || !leer(a.SESI, 15)) return false;
  if (version == 'B' && !saltar()) return false;
  if (!leer(&a.NALUM, 2) || !leer(&a.TIPO, 1)) return false;
  if (version >= 'B' && !saltar()) return false;
  if (!leer(&a.NCON, 2)) return false;
  if (version == 'D') {
    if (!leer(&a.Reservado3[0], 1) || !saltar() || !leer(&a.NIVELCON, 2)) return false;
    // With the mark 'F' the number just read into NCON belongs in NCONFLEX, and NCON is left as
    // none.
    if (a.Reservado3[0] == 'F') {
      a.NCONFLEX = a.NCON;
      a.NCON = kNinguno;
    }
  }
  return leer(a.SESICON, 15) && leer(a.CodigosPref, 41);
}

bool LeerLineaNueva(BytesLegado& archivo, TAsignatura& a) {
  char r[136];
  // Read whole before anything is stored, so a file that ends here leaves the line as it was.
  // Bytes 20, 57 and 63 are not used.
  if (!archivo.Leer(r, sizeof r)) return false;
  std::memcpy(a.ASIG, r, 5);
  std::memcpy(a.GRUP, r + 5, 5);
  std::memcpy(a.PROF, r + 10, 5);
  std::memcpy(a.AULA[0], r + 15, 5);
  std::memcpy(a.NHORAS, r + 21, 4);
  std::memcpy(a.SESI, r + 25, 29);
  std::memcpy(&a.NALUM, r + 54, 2);
  a.TIPO = r[56];
  std::memcpy(&a.NCON, r + 58, 2);
  std::memcpy(&a.NCONFLEX, r + 60, 2);
  a.Reservado3[0] = static_cast<std::uint8_t>(r[62]);
  std::memcpy(&a.NIVELCON, r + 64, 2);
  std::memcpy(a.SESICON, r + 66, 29);
  std::memcpy(a.CodigosPref, r + 95, 41);
  return true;
}

// Names, groups, teachers and rooms must be loaded already, since each code is looked up in them.
// The terminators are set before the searches, so a full field cannot run into the next one. In
// version "9" a day '1' becomes 'A' (49 + 16 = 65) and '9' becomes 'I'.
bool LeerLineas(BytesLegado& archivo, char version) {
  for (int i = 0; i < NumAsignaturas; ++i) {
    TAsignatura& a = Asignaturas[i];
    if (!(version >= 'E' ? LeerLineaNueva(archivo, a) : LeerCampos(archivo, a, version))) return false;
    a.ASIG[4] = a.GRUP[4] = a.PROF[4] = a.AULA[0][4] = '\0';
    a.NHORAS[3] = a.SESI[28] = a.SESICON[28] = a.CodigosPref[40] = '\0';
    a.Indice = i;
    a.NombreAsig = BuscarNombreAsig(a.ASIG, -1);
    a.Grupo = Buscar(FichasGrupos, NumGrupos, a.GRUP);
    a.Profesor = Buscar(FichasProfesores, NumProfesores, a.PROF);
    a.Aula = Buscar(FichasAulas, NumAulas, a.AULA[0]);
    // Version "9" wrote the day of a condition code as a digit.
    if (version == '9')
      for (int k = 0; k < 40; k += 4)
        if (a.CodigosPref[k] >= '1' && a.CodigosPref[k] <= '9') a.CodigosPref[k] += 16;
  }
  return true;
}

bool LeerAsigProfs(BytesLegado& archivo) {
  for (int i = 0; i < NumAsigProf; ++i) {
    // The 85 bytes are the subject code (5), level (6), course (4), ten teacher codes of 5, then
    // ten bytes for NGR and ten for Usos. For k = 2 they lie at 25, 67 and 77.
    char r[85];
    if (!archivo.Leer(r, sizeof r)) return false;
    TAsigProf& f = AsigProfs[i];
    std::memset(&f, 0, sizeof f);
    f.Indice = i;
    char codigo[5];
    CopiarTexto(codigo, r, 4);
    f.NombreAsig = BuscarNombreAsig(codigo, -1);
    if (f.NombreAsig < kVarios) std::memcpy(f.ASIG, NombresAsig[f.NombreAsig].ABREV, 5);
    else f.NombreAsig = kNinguno;
    CopiarTexto(f.NIVEL, r + 5, 6);
    CopiarTexto(f.CURSO, r + 11, 4);
    for (int k = 0; k < 10; ++k) {
      f.Profesores[k] = kNinguno;
      CopiarTexto(codigo, r + 15 + 5 * k, 4);
      if (!codigo[0]) continue;
      const int p = Buscar(FichasProfesores, NumProfesores, codigo);
      // An unknown teacher does not make the file fail: place k stays kNinguno with zero counts,
      // and the later ones do not move up.
      if (p >= kVarios) continue;
      std::memcpy(f.PR[k], FichasProfesores[p].ABREV, 5);
      f.Profesores[k] = p;
      f.NGR[k] = static_cast<std::uint8_t>(r[65 + k]);
      f.Usos[k] = static_cast<std::uint8_t>(r[75 + k]);
    }
  }
  return true;
}

bool LeerColores(BytesLegado& archivo, char version) {
  for (int c = 0; c < CapConexiones; ++c) {
    TConexion& con = Conexiones[c];
    if (version >= 'D' && !archivo.Leer(&con, 16)) return false;
    con.Lista = con.Matriz = 0;
    con.Tipo = con.Filas = con.Columnas = 0;
  }
  return true;
}

// A header with a week, breaks and counts the model can hold.
bool CabeceraValida(const int* v) {
  if (v[0] < 1 || v[0] > 7 || v[1] < 1 || v[1] > 20) return false;
  // Each of these packs two breaks as 21 * a + b, both from 0 to 20, so the highest value is 440.
  for (int k : {2, 3}) if (v[k] < 0 || v[k] > 20 * 21 + 20) return false;
  // Only negative counts fail here; counts beyond the capacities get their own message in
  // LeerDatosAntiguos.
  for (int k : {6, 7, 8, 9, 10, 14}) if (v[k] < 0) return false;
  for (int k : {11, 12}) if (v[k] < 0 || v[k] > 20) return false;
  return v[13] == 0 || v[13] == 1;
}

void Vaciar() {
  VaciarModelo();
  VaciarSolucion(1);
  HayDatos = HaySolucion = 0;
  plataforma::Estado().Texto(0, "");
}

// The readers fill the global model as they go, so a refusal has to empty it. The 0 serves the
// caller as its own result.
int Rechazar() {
  Vaciar();
  MensajeDatos("SArchivNoComp", "Archivo incompatible.");
  return 0;
}

}  // namespace

// Returns 1 with the data loaded, or 0 after a message. A null ruta reads ArchivoDatos again. When
// the file cannot be opened the model stays as it was; after any later failure it is empty.
int LeerDatosAntiguos(const char* ruta) {
  if (ruta) ArchivoDatos = ruta;
  BytesLegado archivo;
  if (!archivo.Abrir(ArchivoDatos)) {
    MensajeDatos("SImposibleAbrir", "Imposible abrir archivo.");
    return 0;
  }
  int v[kEnterosAntiguos];
  if (!archivo.LeerCabecera(v, kEnterosAntiguos) || !CabeceraValida(v)) return Rechazar();
  NumDias = v[0];
  NumHoras = v[1];
  MaxHorasProfDia = v[4];
  MinHorasProfDia = v[5];
  Corte3 = v[11];
  Corte4 = v[12];
  UsarMediasHoras = v[13];
  ImpedirNombresNuevos = UsarMacrosPref = UsarConexFlex = UsarAulaIndet = UsarProfIndet = UsarPrGrAs = 0;
  // Unpacks the breaks: 69 gives 69 / 21 = 3 for Corte5 and 69 % 21 = 6 for Corte1.
  Corte5 = v[2] / 21;
  Corte1 = v[2] % 21;
  Corte6 = v[3] / 21;
  Corte2 = v[3] % 21;
  ReconstruirBandas();
  if (!FirmaAceptada(FirmaDatos)) return Rechazar();
  const char version = VersionDatos;
  // Checked before the counts are stored, because the reading loops run over arrays of fixed size.
  if (v[6] > CapNombresAsig || v[10] > CapAsignaturas || v[7] > CapGrupos ||
      v[8] > CapProfesores || v[9] > CapAulas || v[14] > CapAsigProf) {
    Vaciar();
    MensajeDatos("SArchivNoCabe", "Este archivo no cabe en la memoria.");
    return 0;
  }
  NumNombresAsig = v[6];
  NumGrupos = v[7];
  NumProfesores = v[8];
  NumAulas = v[9];
  NumAsignaturas = v[10];
  // With 0, LeerAsigProfs reads nothing from files older than "A".
  NumAsigProf = version >= 'A' ? v[14] : 0;

  char trabajando[kLongitudMensaje];
  TextoIdioma("STrabajando", " - Trabajando . . .", trabajando);
  plataforma::Estado().Texto(0, std::string(trabajando) + ": " + plataforma::RutaMostrada(ArchivoDatos));
  plataforma::Ocupado ocupado;
  if (!archivo.Saltar(1) || !LeerNombres(archivo, version) ||
      !LeerEntidades(archivo, FichasGrupos, NumGrupos, version))
    return Rechazar();
  CompletarGrupos(version);
  if (!LeerEntidades(archivo, FichasProfesores, NumProfesores, version)) return Rechazar();
  // The limits read from each teacher's record give way to the general ones of the header.
  if (version == '2')
    for (int i = 0; i < NumProfesores; ++i) {
      FichasProfesores[i].MAXHDIA = MaxHorasProfDia;
      FichasProfesores[i].MINHDIA = MinHorasProfDia;
    }
  PasoDepartamentos();
  if (!LeerEntidades(archivo, FichasAulas, NumAulas, version) || !LeerLineas(archivo, version))
    return Rechazar();
  AjustarOpcionesDatos();
  if (!LeerAsigProfs(archivo)) return Rechazar();
  if (version >= '4' && !archivo.Leer(ComentarioGeneral, sizeof ComentarioGeneral)) return Rechazar();
  ComentarioGeneral[kLongComentarioGeneral - 1] = '\0';
  if (!LeerColores(archivo, version)) return Rechazar();
  plataforma::Estado().Texto(0, "");

  // Left until the texts are read and the codes looked up, so both sides of each search were still
  // in the file's encoding.
  if (version < 'B') ConvertirTextosOem();
  if (version < 'C')
    for (TEntidad* fichas : {FichasProfesores, FichasGrupos, FichasAulas}) {
      const int cuenta = fichas == FichasProfesores ? NumProfesores : fichas == FichasGrupos ? NumGrupos : NumAulas;
      // Records before "C" carry no number, so they get 10, 20, 30 and so on in file order.
      for (int i = 0; i < cuenta; ++i) fichas[i].N = (i + 1) * 10;
    }
  HayDatos = 1;
  HaySolucion = SolucionModificada = SesionesAlDia = DatosModificados = 0;
  ClavesPendientes = 1;
  DividirArchivoDatos();
  CarpetaDatos = CarpetaDe(ArchivoDatos);
  return 1;
}
