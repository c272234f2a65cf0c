/*
 * Tests the saving and reading of the data file through the global model. A test usually fills the
 * model, writes a file with SalvarDatos or takes its bytes from ContenidoArchivoDatos, often
 * patches them, and reads them back with LeerDatos. The helpers replace one integer of the text
 * header and leave the binary blocks alone. DialogosGuion answers and records the dialogs, and its
 * last message tells why a file was refused. Block offsets are computed from the counts in memory,
 * so they hold only while the model matches the file.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <tuple>

#include "platform/tests/disco_lleno.h"
#include "timetable/data/comandos_datos.h"
#include "timetable/data/tests/escuela_datos.h"

using plataforma::DialogosGuion;
using ::testing::HasSubstr;

namespace {

// The position right after the header line (the blank after the 30th integer).
std::size_t FinCabecera(const std::string& bytes) {
  // The header is 31 words, the signature and 30 integers, with one blank after each. Stepping
  // past the 31st blank gives the first binary byte; a second blank anywhere between would shift
  // the result.
  std::size_t p = 0;
  for (int campos = 0; campos < 31; ++campos) p = bytes.find(' ', p) + 1;
  return p;
}

// The header with integer k (0-based, after the signature) replaced.
std::string CambiarEntero(const std::string& bytes, int k, const std::string& valor) {
  const std::size_t fin = FinCabecera(bytes);
  std::vector<std::string> campos;
  std::size_t p = 0;
  for (int i = 0; i < 31; ++i) {
    const std::size_t q = bytes.find(' ', p);
    campos.push_back(bytes.substr(p, q - p));
    p = q + 1;
  }
  // campos[0] is the signature, so integer k is word k + 1: k = 3, the number of groups, is
  // campos[4].
  campos[k + 1] = valor;
  std::string cabecera;
  for (const std::string& c : campos) cabecera += c + " ";
  // The value may be longer or shorter than the old one; the binary blocks simply follow the new
  // header.
  return cabecera + bytes.substr(fin);
}

// Text of the last dialog, or an empty string when there was none, so that a missing message fails
// the comparison instead of reading an empty list.
std::string UltimoMensaje(const DialogosGuion& guion) {
  return guion.Preguntas().empty() ? std::string() : guion.Preguntas().back().texto;
}

}  // namespace

class Datos : public EscuelaDatos {};

TEST_F(Datos, UnaEscuelaVuelveIgualByteAByte) {
  LlenarEscuela();
  ASSERT_EQ(SalvarDatos(), 1);
  // Taken after the save, because writing itself changes the model: it drops the moved mark of
  // sessions, as the next test shows.
  const std::string antes = Instantanea();
  const std::string archivo = LeerBytes(ArchivoDatos);

  // Emptied first, so that what is compared below can only come from the file.
  VaciarModelo();
  VaciarSolucion(1);
  // Raised so that the zeros expected below prove that reading clears them.
  DatosModificados = SolucionModificada = 1;
  ASSERT_EQ(LeerDatos(), 1);
  EXPECT_TRUE(Instantanea() == antes);
  EXPECT_EQ(HayDatos, 1);
  EXPECT_EQ(HaySolucion, 1);
  EXPECT_EQ(DatosModificados, 0);
  EXPECT_EQ(SolucionModificada, 0);
  EXPECT_EQ(ClavesPendientes, 1);
  EXPECT_EQ(VersionDatos, 'N');

  // Writing the read data again gives the same file.
  ASSERT_EQ(SalvarDatos(Ruta("OTRA.DAT").c_str()), 1);
  // Equal bytes show that reading lost nothing that the writer stores.
  EXPECT_TRUE(LeerBytes(Ruta("OTRA.DAT")) == archivo);
}

TEST_F(Datos, LaEscrituraDejaMarcasYColumnasComoDice) {
  LlenarEscuela();
  const std::string bytes = ContenidoArchivoDatos();
  EXPECT_EQ(Sesiones[0].Marcas, 3);  // fixed and marked kept, moved dropped
  // In memory the matrix keeps the width of the week; the narrower width is only in the stored
  // header checked below.
  EXPECT_EQ(Conexiones[5].Columnas, UnidadesSemana());
  // Connection 5 stored with 5 columns: 3 runs of 6 cells.
  const std::size_t cabeceras = FinCabecera(bytes) + NumNombresAsig * sizeof(TNombreAsig) +
                                (NumGrupos + NumProfesores + NumAulas) * sizeof(TEntidad) +
                                NumAsignaturas * sizeof(TAsignatura) + NumAsigProf * sizeof(TAsigProf) +
                                NumAsigDepart * sizeof(TAsigDepart);
  TConexion guardada;
  std::memcpy(&guardada, bytes.data() + cabeceras + 5 * sizeof(TConexion), sizeof guardada);
  EXPECT_EQ(guardada.Columnas, 5);
  // One term for each block after the connection headers. All CapConexiones headers are stored,
  // used or not, but cells only for connection 5. Its header says 2 rows and 5 columns, and the
  // cells are 3 runs of 6, one more each way.
  const std::size_t esperado = cabeceras + CapConexiones * sizeof(TConexion) + 3 * 6 * sizeof(TCeldaConex) +
                               2 * kLongComentarioGeneral + (UltimaSesion + 1) * sizeof(TSesion) +
                               2 * sizeof(TTextoLibre) + (NumGrupos + NumProfesores + NumAulas) * sizeof(TComentario);
  EXPECT_EQ(bytes.size(), esperado);
  // A second build gives the same bytes, so what the first one changed in the model doesn't add up
  // from save to save.
  EXPECT_EQ(ContenidoArchivoDatos(), bytes);
}

TEST_F(Datos, UnaCopiaGuardaCadaCabeceraYTextoLibreEnSuSitio) {
  LlenarEscuela();
  // Beside connection 5 (cut to 5 columns): one whose matrix is missing (stored empty), and
  // headers kept as they are on both sides of them; free texts with gaps, up to the last.
  Conexiones[4].Color = 44;
  Conexiones[6].Color = 66;
  // This connection claims 3 by 3 without having a matrix. It must be stored as 0 by 0, or a
  // reader would expect cells that the file doesn't hold.
  Conexiones[7].Filas = Conexiones[7].Columnas = 3;
  Conexiones[7].Color = 77;
  Conexiones[CapConexiones - 1].Color = 99;
  // Texts 0 and 1 come from LlenarEscuela, so 2 and 3 stay free as a gap and five are in use.
  for (int i : {4, 5, CapTextosLibres - 1}) {
    TextosLibres[i] = TextosLibres[0];
    // A slot other than -1 puts the text in use; 4 gets slot 44 and 5 gets slot 45.
    TextosLibres[i].Casilla = static_cast<std::int16_t>(40 + i % 10);
  }
  ASSERT_EQ(SalvarDatos(Ruta("COPIA.DAT").c_str()), 1);
  const std::string bytes = LeerBytes(Ruta("COPIA.DAT"));
  EXPECT_TRUE(bytes == ContenidoArchivoDatos());

  const std::size_t cabeceras = FinCabecera(bytes) + NumNombresAsig * sizeof(TNombreAsig) +
                                (NumGrupos + NumProfesores + NumAulas) * sizeof(TEntidad) +
                                NumAsignaturas * sizeof(TAsignatura) + NumAsigProf * sizeof(TAsigProf) +
                                NumAsigDepart * sizeof(TAsigDepart);
  // Reads header c back from the file. The headers lie at a fixed distance from each other, which
  // lets c index them directly. The copy goes through memcpy because the offset in the string need
  // not be aligned.
  const auto guardada = [&](int c) {
    TConexion con;
    std::memcpy(&con, bytes.data() + cabeceras + c * sizeof(TConexion), sizeof con);
    return std::tuple{con.Color, con.Filas, con.Columnas};
  };
  const int w = UnidadesSemana();
  EXPECT_EQ(guardada(4), std::tuple(44, 0, 0));
  EXPECT_EQ(guardada(5), std::tuple(Conexiones[5].Color, 2, 5));
  EXPECT_EQ(guardada(6), std::tuple(66, 0, 0));
  EXPECT_EQ(guardada(7), std::tuple(77, 0, 0));
  EXPECT_EQ(guardada(CapConexiones - 1), std::tuple(99, 0, 0));
  EXPECT_EQ(Conexiones[5].Columnas, w);
  EXPECT_EQ(Conexiones[7].Columnas, 3);  // kept in memory as it was

  // The free texts in use, one after another, before the entities' comments.
  const std::size_t comentarios = (NumGrupos + NumProfesores + NumAulas) * sizeof(TComentario);
  // The count was brought up to date by the save; the test never sets it.
  ASSERT_EQ(NumTextosLibres, 5);
  // Counted back from the end of the file, so the offset doesn't depend on the size of the
  // matrices or on the number of sessions.
  const std::size_t textos = bytes.size() - comentarios - 5 * sizeof(TTextoLibre);
  const int esperados[] = {0, 1, 4, 5, CapTextosLibres - 1};
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(std::memcmp(bytes.data() + textos + k * sizeof(TTextoLibre), &TextosLibres[esperados[k]],
                          sizeof(TTextoLibre)),
              0)
        << k;
}

// Pins the header text of an empty model: 5 days and 6 hours first, then counts of zero.
TEST_F(Datos, CabeceraDeUnDatoVacio) {
  const std::string bytes = ContenidoArchivoDatos();
  const std::string cabecera =
      "TEMPOX-VN.00E 5 6 0 0 0 0 0 0 0 0 0 0 0 0 0 0 5 2 0 0 0 0 0 0 0 0 0 0 0 0 ";
  ASSERT_EQ(bytes.substr(0, cabecera.size()), cabecera);
  // One session record is written even here, because UltimaSesion is 0 in an empty model and the
  // file holds UltimaSesion + 1 records.
  EXPECT_EQ(bytes.size(), cabecera.size() + CapConexiones * sizeof(TConexion) + 2 * kLongComentarioGeneral +
                              sizeof(TSesion));
}

// Texts 0 and 2 are in use with a gap at 1.
TEST_F(Datos, TextosLibresConHuecoSeGuardanSeguidos) {
  TextosLibres[0].Casilla = 3;
  TextosLibres[2].Casilla = 5;
  const std::string bytes = ContenidoArchivoDatos();
  EXPECT_EQ(NumTextosLibres, 2);
  // The 2 is integer 9 of the header, the number of free texts; the zero before it is the index of
  // the last session.
  EXPECT_THAT(bytes.substr(0, 60), HasSubstr(" 0 2 0 0 0 0 0 0 5 2 "));
}

TEST_F(Datos, ReglasDeVersion) {
  LlenarEscuela();
  ASSERT_EQ(SalvarDatos(), 1);
  const std::string antes = Instantanea();
  const std::string original = LeerBytes(ArchivoDatos);
  // Letter case doesn't matter and a letter after N is accepted. A digit, a byte outside ASCII or
  // another name before the version is refused. All these signatures are 13 characters long, so
  // replacing one doesn't move the blocks.
  struct Caso {
    const char* firma;
    bool aceptada;
  } casos[] = {{"tempox-vn.00e", true}, {"TEMPOX-VP.00E", true}, {"Tempox-vN.00E", true},
               {"TEMPOX-V1.00E", false}, {"TEMPOX-V\xC8.00E", false}, {"TEMPOZ-VN.00E", false}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.firma);
    std::string bytes = original;
    bytes.replace(0, 13, caso.firma);
    EscribirBytes(ArchivoDatos, bytes);
    DialogosGuion guion;
    EXPECT_EQ(LeerDatos(), caso.aceptada ? 1 : 0);
    if (caso.aceptada) {
      // The whole model must be equal, so an accepted version letter has no influence on how the
      // blocks are read.
      EXPECT_TRUE(Instantanea() == antes);
      EXPECT_TRUE(guion.Preguntas().empty());
    } else {
      EXPECT_EQ(UltimoMensaje(guion), "Archivo incompatible.");
      // A refusal leaves the model empty; it doesn't bring back what was loaded before.
      EXPECT_EQ(NumAsignaturas, 0);
      EXPECT_EQ(HayDatos, 0);
    }
  }
}

// Checks both sides of the limit: a file with CapGrupos groups loads, and a count one above its
// capacity is refused.
TEST_F(Datos, ExactamenteLaCapacidadEntraYUnoMasNo) {
  for (int i = 0; i < CapGrupos; ++i) Entidad(FichasGrupos, NumGrupos, "G", "");
  ASSERT_EQ(SalvarDatos(), 1);
  ASSERT_EQ(LeerDatos(), 1);
  EXPECT_EQ(NumGrupos, CapGrupos);

  const std::string bytes = LeerBytes(ArchivoDatos);
  // These integers are counts with a capacity of their own. Integer 8 is tested after the loop
  // because it holds the index of the last session, so there CapSesiones itself is already one too
  // many.
  for (int k : {2, 3, 4, 5, 6, 7, 9, 26}) {
    SCOPED_TRACE(k);
    // Indexed by the integer's place in the header; places that the loop doesn't visit are 0.
    const int capacidades[27] = {0, 0, CapNombresAsig, CapGrupos, CapProfesores, CapAulas, CapAsignaturas,
                                 CapAsigProf, 0, CapTextosLibres, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0, 0, CapAsigDepart};
    EscribirBytes(ArchivoDatos, CambiarEntero(bytes, k, std::to_string(capacidades[k] + 1)));
    DialogosGuion guion;
    EXPECT_EQ(LeerDatos(), 0);
    // The file doesn't hold the blocks for the larger count either. This message, and not the one
    // for an incompatible file, shows that the capacity is checked before the blocks are missed.
    EXPECT_EQ(UltimoMensaje(guion), "Este archivo no cabe en la memoria.");
    EXPECT_EQ(HayDatos, 0);
    EXPECT_EQ(NumGrupos, 0);  // no count above its capacity is left behind
  }
  EscribirBytes(ArchivoDatos, CambiarEntero(bytes, 8, std::to_string(CapSesiones)));
  DialogosGuion guion;
  EXPECT_EQ(LeerDatos(), 0);
  EXPECT_EQ(UltimoMensaje(guion), "Este archivo no cabe en la memoria.");
}

// A large school read, worked on at the far ends of every array, then a small one read:
// nothing of the first is left past what the second uses, up to every capacity.
TEST_F(Datos, UnaEscuelaMenorNoGuardaNadaDeLaAnterior) {
  // The small school is saved to a file of its own first, because the model is then refilled to
  // capacity and saved under ArchivoDatos.
  LlenarEscuela();
  const std::string pequena = Ruta("PEQUENA.DAT");
  ASSERT_EQ(SalvarDatos(pequena.c_str()), 1);
  VaciarModelo();
  VaciarSolucion(1);
  for (int i = 0; i < CapGrupos; ++i) Entidad(FichasGrupos, NumGrupos, "G", "");
  for (int i = 0; i < CapProfesores; ++i) Entidad(FichasProfesores, NumProfesores, "P", "Profesor");
  for (int i = 0; i < CapAulas; ++i) Entidad(FichasAulas, NumAulas, "A", "Aula");
  for (int i = 0; i < CapNombresAsig; ++i) {
    NombresAsig[i].Indice = i;
    Texto(NombresAsig[i].ABREV, "N");
  }
  NumNombresAsig = CapNombresAsig;
  ASSERT_EQ(SalvarDatos(), 1);
  ASSERT_EQ(LeerDatos(), 1);
  ASSERT_EQ(NumAulas, CapAulas);
  // What editing and a generation write beyond what the file held.
  Asignaturas[CapAsignaturas + 4].Indice = 1;
  AsigProfs[CapAsigProf + 4].Profesores[9] = 1;
  // Inside the capacity but beyond what the small school uses; the last loop of the test looks for
  // it.
  AsigProfs[CapAsigProf - 1].Usos[9] = 4;
  AsigDeparts[CapAsigDepart + 4].NombreAsig = 1;
  NombresAsig[CapNombresAsig + 4].Indice = 1;
  Sesiones[CapSesiones + 4].Casilla = 3;
  TextosLibres[CapTextosLibres - 1].Casilla = 3;
  Comentarios[CapComentarios - 1].Entidad = 1;
  CeldasGrupos[CapGrupos - 1][kCasillas - 1] = 1;
  CeldasProfesores[CapProfesores - 1][0] = 1;
  CeldasAulas[CapAulas - 1][kCeldasAula - 1] = 1;
  // Has to succeed before RepartosAsig is written below.
  ASSERT_EQ(ReservarRepartos(), 1);
  RepartosAsig[CapAsignaturas + 4].N = 1;
  RepartosAsig[CapAsignaturas / 2].SesionesSemana = 3;

  ArchivoDatos = pequena;
  ASSERT_EQ(LeerDatos(), 1);
  ASSERT_EQ(NumAulas, 2);

  // The bytes of one free record. Their number also serves as the distance between records in the
  // comparison below.
  auto libre = [](auto registro) {
    const auto* p = reinterpret_cast<const unsigned char*>(&registro);
    return std::string(p, p + sizeof registro);
  };
  // From here on the free form of each record type is built by hand, not taken from the emptying
  // code, so that a mistake there can't hide itself. For an entity it is no index and a timetable
  // full of dots.
  TEntidad entidad{};
  entidad.Indice = kNinguno;
  std::memset(entidad.CuadroHorario, '.', kCasillas);
  TNombreAsig nombre{};
  nombre.Indice = kNinguno;
  TAsignatura linea{};
  linea.Indice = linea.NombreAsig = linea.Grupo = linea.Profesor = linea.Aula = linea.Actividad = kNinguno;
  linea.NCON = linea.NCONFLEX = linea.NIVELCON = kNinguno;
  TAsigProf asigProf{};
  asigProf.Indice = asigProf.NombreAsig = kNinguno;
  std::fill(std::begin(asigProf.Profesores), std::end(asigProf.Profesores), kNinguno);
  TAsigDepart asigDepart{};
  asigDepart.Indice = asigDepart.NombreAsig = kNinguno;
  std::fill(std::begin(asigDepart.Profesores), std::end(asigDepart.Profesores), kNinguno);
  TTextoLibre texto{};
  texto.Casilla = -1;
  texto.Profesor = texto.Grupo = texto.Aula = kNinguno;
  TComentario comentario{};
  comentario.Entidad = kNinguno;
  // Bytes of 0xFF make each cell -1, which means that no session is there.
  const std::string celdas(sizeof(CeldasEntidad), '\xFF'), celdasAula(sizeof(CeldasAula), '\xFF');

  // desde is the first record that the small school doesn't use. Comments go by entity, so theirs
  // is the sum of groups, teachers and rooms; the arrays with spare records are checked up to
  // capacity + 5.
  const struct {
    const char* arreglo;
    const void* datos;
    std::string libre;
    int desde, hasta;  // the records that must be free
  } arreglos[] = {
      {"NombresAsig", NombresAsig, libre(nombre), NumNombresAsig, CapNombresAsig + 5},
      {"FichasGrupos", FichasGrupos, libre(entidad), NumGrupos, CapGrupos},
      {"FichasProfesores", FichasProfesores, libre(entidad), NumProfesores, CapProfesores},
      {"FichasAulas", FichasAulas, libre(entidad), NumAulas, CapAulas},
      {"Asignaturas", Asignaturas, libre(linea), NumAsignaturas, CapAsignaturas + 5},
      {"AsigProfs", AsigProfs, libre(asigProf), NumAsigProf, CapAsigProf + 5},
      {"AsigDeparts", AsigDeparts, libre(asigDepart), NumAsigDepart, CapAsigDepart + 5},
      {"TextosLibres", TextosLibres, libre(texto), NumTextosLibres, CapTextosLibres},
      {"Comentarios", Comentarios, libre(comentario), NumGrupos + NumProfesores + NumAulas, CapComentarios},
      {"CeldasGrupos", CeldasGrupos, celdas, NumGrupos, CapGrupos},
      {"CeldasProfesores", CeldasProfesores, celdas, NumProfesores, CapProfesores},
      {"CeldasAulas", CeldasAulas, celdasAula, NumAulas, CapAulas},
      {"RepartosAsig", RepartosAsig, libre(TRepartoAsig{}), NumAsignaturas, CapAsignaturas + 5},
  };
  for (const auto& a : arreglos) {
    const auto* p = static_cast<const char*>(a.datos);
    // Counts the differing records and remembers the first, so that one failure per array tells
    // how far the leftovers reach.
    int distintos = 0, primero = -1;
    for (int i = a.desde; i < a.hasta; ++i)
      if (std::memcmp(p + static_cast<std::size_t>(i) * a.libre.size(), a.libre.data(), a.libre.size()) != 0) {
        ++distintos;
        if (primero < 0) primero = i;
      }
    EXPECT_EQ(distintos, 0) << a.arreglo << ", el primero " << primero;
  }
  // Sessions past the last one are empty (their fields as emptying the solution leaves them).
  for (int i = UltimaSesion + 1; i < CapSesiones + 5; ++i) {
    const TSesion& x = Sesiones[i];
    ASSERT_TRUE(x.Asignatura == kNinguno && x.Casilla == 0 && x.IdSesion == kNinguno && x.Unidades == 1 &&
                x.FilaMatriz == kSinFila)
        << "sesion " << i;
  }
  // This goes over the records in use as well, since Usos must be 0 in them too after reading.
  for (int i = 0; i < CapAsigProf + 5; ++i)
    for (std::uint8_t u : AsigProfs[i].Usos) ASSERT_EQ(u, 0) << "AsigProfs " << i;
}

// Files that lie about their contents are refused and leave the model empty.
TEST_F(Datos, UnArchivoQueMienteSeRechaza) {
  LlenarEscuela();
  ASSERT_EQ(SalvarDatos(), 1);
  const std::string bytes = LeerBytes(ArchivoDatos);
  // Offset of the first session, counted back from the end past the entity comments, two free
  // texts and one general comment. The other general comment lies before the sessions and doesn't
  // count here.
  const std::size_t sesiones = bytes.size() - (NumGrupos + NumProfesores + NumAulas) * sizeof(TComentario) -
                               2 * sizeof(TTextoLibre) - kLongComentarioGeneral -
                               (UltimaSesion + 1) * sizeof(TSesion);
  // Returns a copy of the file with the 4 bytes at offset campo of session s overwritten; bytes
  // itself stays good for the next case.
  auto conSesion = [&](int s, std::size_t campo, std::int32_t valor) {
    std::string b = bytes;
    std::memcpy(b.data() + sesiones + s * sizeof(TSesion) + campo, &valor, 4);
    return b;
  };
  // Each case has one fault: the file is cut, a header integer is out of range, or a session
  // points outside the model. Integer 2 is a count with a capacity, but 99999999999 must give the
  // message for an incompatible file and not the one for a file that doesn't fit.
  struct Caso {
    const char* nombre;
    std::string bytes;
  } casos[] = {
      {"truncado", bytes.substr(0, bytes.size() - 10)},
      {"sin bloques", bytes.substr(0, FinCabecera(bytes))},
      {"cuenta negativa", CambiarEntero(bytes, 3, "-1")},
      {"sin horas", CambiarEntero(bytes, 1, "0")},
      {"demasiados dias", CambiarEntero(bytes, 0, "8")},
      {"corte fuera", CambiarEntero(bytes, 10, "21")},
      {"opcion rara", CambiarEntero(bytes, 18, "5")},
      {"numero enorme", CambiarEntero(bytes, 2, "99999999999")},
      {"faltan enteros", bytes.substr(0, 40)},
      {"enlace fuera", conSesion(0, offsetof(TSesion, Enlace), 5)},
      {"enlace negativo", conSesion(1, offsetof(TSesion, Enlace), -3)},
      {"grupo fuera", conSesion(2, offsetof(TSesion, Grupo), 1000)},
      {"aula negativa", conSesion(2, offsetof(TSesion, AulaReasignada), -2)},
      {"linea fuera", conSesion(3, offsetof(TSesion, Asignatura), 10000)},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    EscribirBytes(ArchivoDatos, caso.bytes);
    DialogosGuion guion;
    EXPECT_EQ(LeerDatos(), 0);
    EXPECT_EQ(UltimoMensaje(guion), "Archivo incompatible.");
    EXPECT_EQ(HayDatos, 0);
    // UltimaSesion is 0 in an emptied model, so it can be part of the sum.
    EXPECT_EQ(NumNombresAsig + NumGrupos + NumProfesores + NumAsignaturas + UltimaSesion, 0);
    // The week is back at 5 days of 6 hours, also after the case whose header says 8 days.
    EXPECT_EQ(NumDias, 5);
    EXPECT_EQ(NumHoras, 6);
    // No matrix may stay attached, whichever block the reading stopped at.
    for (int c = 0; c < CapConexiones; ++c) ASSERT_EQ(RefConexiones[c].Matriz, nullptr);
  }
}

TEST_F(Datos, UnaMatrizMasAnchaQueLaSemanaSeRechaza) {
  LlenarEscuela();
  const std::string bytes = ContenidoArchivoDatos();
  const std::size_t cabeceras = FinCabecera(bytes) + NumNombresAsig * sizeof(TNombreAsig) +
                                (NumGrupos + NumProfesores + NumAulas) * sizeof(TEntidad) +
                                NumAsignaturas * sizeof(TAsignatura) + NumAsigProf * sizeof(TAsigProf) +
                                NumAsigDepart * sizeof(TAsigDepart);
  // Both values are just past what is accepted: one column more than the week has units, and 101
  // rows. The header of connection 5 is patched, as it is the one stored with a matrix.
  for (const auto& [campo, valor] : {std::pair{offsetof(TConexion, Columnas), UnidadesSemana() + 1},
                                     std::pair{offsetof(TConexion, Filas), 101}}) {
    std::string b = bytes;
    std::memcpy(b.data() + cabeceras + 5 * sizeof(TConexion) + campo, &valor, 4);
    EscribirBytes(ArchivoDatos, b);
    DialogosGuion guion;
    EXPECT_EQ(LeerDatos(), 0);
    EXPECT_EQ(UltimoMensaje(guion), "Archivo incompatible.");
  }
}

// The first word grows to 513 characters. Its first 13 are a valid signature, so the file still
// loads; what doesn't fit in FirmaDatos is dropped.
TEST_F(Datos, UnaFirmaLargaNoDesborda) {
  std::string bytes = ContenidoArchivoDatos();
  bytes.replace(0, 13, "TEMPOX-VN.00E" + std::string(500, 'X'));
  EscribirBytes(ArchivoDatos, bytes);
  DialogosGuion guion;
  EXPECT_EQ(LeerDatos(), 1);
  EXPECT_EQ(std::strlen(FirmaDatos), static_cast<std::size_t>(kLongFirma));
}

// Occupancy isn't taken from the file but built again from the sessions. Three sessions use one
// room: the first is placed, the second wants the same slot, and the third lies outside the week.
TEST_F(Datos, OcupacionRehecha) {
  const int g1 = Entidad(FichasGrupos, NumGrupos, "1A", "");
  const int g2 = Entidad(FichasGrupos, NumGrupos, "1B", "");
  const int p1 = Entidad(FichasProfesores, NumProfesores, "P1", "");
  const int p2 = Entidad(FichasProfesores, NumProfesores, "P2", "");
  const int a1 = Entidad(FichasAulas, NumAulas, "A1", "");
  std::memset(FichasAulas[a1].CuadroHorario, '.', kCasillas);  // holds one session
  // A character that a group's timetable may not hold is read back as a dot, while the '7' in the
  // room's timetable stays.
  FichasGrupos[g1].CuadroHorario[3] = 'q';
  FichasAulas[a1].CuadroHorario[4] = '7';
  const int n = NumNombresAsig++;
  NombresAsig[n].Indice = n;
  Texto(NombresAsig[n].ABREV, "MAT");
  // Three subject lines in room A1: group 1A with P1, 1B with P2, and 1A with P2.
  for (const auto& [g, p] : {std::pair{g1, p1}, {g2, p2}, {g1, p2}}) {
    const int i = NumAsignaturas++;
    TAsignatura& a = Asignaturas[i];
    a.Indice = i;
    a.NombreAsig = n;
    a.Grupo = g;
    a.Profesor = p;
    a.Aula = a1;
    Texto(a.ASIG, "MAT");
    Texto(a.AULA[0], "A1");
    a.NCON = a.NCONFLEX = a.NIVELCON = kNinguno;
  }
  UltimaSesion = -1;
  const int s0 = Sesion(0, -1);
  const int s1 = Sesion(1, -1);  // another chain in the same room and slot
  const int s2 = Sesion(2, -1);  // stored on the first slot after the week
  Sesiones[s0].Casilla = 10;
  Sesiones[s1].Casilla = 10;
  // The week's slots run from 0 to 2 * NumDias * NumHoras - 1, two for each hour, so this is the
  // first invalid one.
  Sesiones[s2].Casilla = 2 * NumDias * NumHoras;
  HaySolucion = 1;
  ASSERT_EQ(SalvarDatos(), 1);
  ASSERT_EQ(LeerDatos(), 1);

  EXPECT_EQ(Sesiones[s0].Casilla, 10);
  EXPECT_EQ(CeldasGrupos[g1][10], s0);
  // The session lasts two half hours, so it fills slots 10 and 11.
  EXPECT_EQ(CeldasGrupos[g1][11], s0);
  EXPECT_EQ(CeldasAulas[a1][10], s0);
  EXPECT_EQ(Sesiones[s1].Casilla, -1);  // the later chain is removed
  EXPECT_EQ(CeldasGrupos[g2][10], -1);
  // The second session had to leave the cells of its group and teacher too, not only give up the
  // room.
  EXPECT_EQ(CeldasProfesores[p2][10], -1);
  // Slot 10 of the room's second layer; it stays empty because the room holds one session at a
  // time.
  EXPECT_EQ(CeldasAulas[a1][kCasillas + 10], -1);
  EXPECT_EQ(Sesiones[s2].Casilla, -1);
  EXPECT_EQ(FichasGrupos[g1].CuadroHorario[3], '.');
  EXPECT_EQ(FichasAulas[a1].CuadroHorario[4], '7');
}

// Saving under the name anonimo, in any letter case, asks first. The whole name is compared, so
// ANONIMO2 is written without a question.
TEST_F(Datos, PreguntaAnonimo) {
  struct Caso {
    const char* nombre;
    bool pregunta;
  } casos[] = {{"anonimo.dat", true}, {"AnOnImO.DaT", true}, {"ANONIMO2.DAT", false}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    DialogosGuion guion;
    // The answer has to be queued before the save that asks for it. After a No the save returns 0
    // and no file appears.
    if (caso.pregunta) guion.ResponderMensaje(plataforma::RespuestaNo);
    DatosModificados = 1;
    EXPECT_EQ(SalvarDatos(Ruta(caso.nombre).c_str()), caso.pregunta ? 0 : 1);
    EXPECT_EQ(guion.Preguntas().size(), caso.pregunta ? 1u : 0u);
    EXPECT_EQ(std::filesystem::exists(Ruta(caso.nombre)), !caso.pregunta);
    EXPECT_EQ(DatosModificados, 1);  // declined, or written as a copy beside the data file
    std::filesystem::remove(Ruta(caso.nombre));
  }
}

TEST_F(Datos, UnaEscrituraFallidaConservaElArchivoYLasMarcas) {
  EscribirBytes(ArchivoDatos, "VIEJO");
  LlenarEscuela();
  DatosModificados = SolucionModificada = 1;

  DialogosGuion guion;
  int resultado;
  {
    plataforma::pruebas::DiscoLleno lleno(1000);  // writes beyond a few bytes fail
    resultado = SalvarDatos();
  }

  EXPECT_EQ(resultado, 0);
  EXPECT_EQ(UltimoMensaje(guion), "No se ha podido escribir el archivo " + ArchivoDatos +
                                      ": el archivo no cabe en el disco. Se conserva el archivo anterior.");
  // The old content is still there, so the new file can't have been written over it directly.
  EXPECT_EQ(LeerBytes(ArchivoDatos), "VIEJO");
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_EQ(SolucionModificada, 1);
  // The data file is the only entry left in the folder, so the temporary was removed after the
  // failure.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta), {}), 1);  // no leftovers

  DialogosGuion otro;
  // A missing folder fails with a reason of its own and leaves the modified mark as it was.
  EXPECT_EQ(SalvarDatos(Ruta("NOHAY/X.DAT").c_str()), 0);
  EXPECT_EQ(UltimoMensaje(otro), "No se ha podido escribir el archivo " + Ruta("NOHAY/X.DAT") + ": la carpeta no existe.");
  EXPECT_EQ(DatosModificados, 1);
}

TEST_F(Datos, GuardarQuitaLosTemporalesQueDejoUnaGrabacionCortada) {
  // A save killed halfway left its hidden temporary, as large as the data file; another
  // program's save is writing its own right now.
  namespace fs = std::filesystem;
  const fs::path cortada = carpeta / ".ESCUELA.DAT.Ab12Cd", enCurso = carpeta / ".ESCUELA.DAT.tmp-Zz9Zz9";
  EscribirBytes(cortada.string(), std::string(100000, 'x'));
  // Made three hours old, while the other temporary has just been written. Only the old one may
  // go, since removing the fresh one would spoil a save in progress.
  fs::last_write_time(cortada, fs::file_time_type::clock::now() - std::chrono::hours(3));
  EscribirBytes(enCurso.string(), "x");
  LlenarEscuela();
  ASSERT_EQ(SalvarDatos(), 1);
  EXPECT_FALSE(fs::exists(cortada));
  EXPECT_TRUE(fs::exists(enCurso));
  EXPECT_EQ(LeerDatos(), 1);
}

// Comments come from two places: the .JOM file beside the data file and the data file itself. For
// the first comment the data file must win.
TEST_F(Datos, ComentariosJomYDelArchivo) {
  LlenarEscuela();
  ASSERT_EQ(SalvarDatos(), 1);
  // A legacy comments file for P1 and (in the second record) P2.
  std::string jom(14, '\0');
  // Builds records of 316 bytes after a head of 14: the kind 'P' at offset 0, the code from 1 and
  // the text from 6. The rest stays zero, which also ends the strings.
  for (const auto& [codigo, texto] : {std::pair{"P1", "del jom uno"}, {"P2", "del jom dos"}}) {
    std::string registro(316, '\0');
    registro[0] = 'P';
    std::memcpy(registro.data() + 1, codigo, 2);
    std::memcpy(registro.data() + 6, texto, std::strlen(texto));
    jom += registro;
  }
  EscribirBytes(ArchivoDatosConExtension(".JOM"), jom);
  // The data file holds 6 comment records; the first (P2) replaces the first of the .JOM.
  ASSERT_EQ(LeerDatos(), 1);
  EXPECT_STREQ(Comentarios[0].Texto, "Solo por la tarde");
  EXPECT_EQ(Comentarios[0].Entidad, 1);
}

TEST_F(Datos, AbrirYGuardarComo) {
  LlenarEscuela();
  ASSERT_EQ(SalvarDatos(), 1);
  // A folder apart from the data, where the last data folder is remembered; it has to exist before
  // anything is opened.
  const std::string carpetaInicio = Ruta("inicio");
  std::filesystem::create_directories(carpetaInicio);

  // A refused extension changes nothing: the next save still goes to the real file.
  const std::string actual = ArchivoDatos;
  {
    DialogosGuion guion;
    EXPECT_EQ(AbrirDatosElegidos(Ruta("otro.txt"), carpetaInicio), 0);
    EXPECT_EQ(UltimoMensaje(guion), "La extensión debe ser  'DAT'");
    EXPECT_EQ(ArchivoDatos, actual);
  }
  EXPECT_EQ(AbrirDatosElegidos(actual, carpetaInicio), 1);
  // Opening a file stores its folder, and it is read back here as the next start would find it.
  EXPECT_EQ(LeerCarpetaDatosIni(carpetaInicio), CarpetaDe(ArchivoDatos));

  EscribirBytes(Ruta("ESCUELA.JOM"), std::string(14, '\0'));
  const std::string jomViejo = Ruta("ESCUELA.JOM");
  // The extension given is replaced by .DAT, and the current file and NombreDatos change to the
  // new name. A .CFG is written beside it and the .JOM moves to the new name, so the old one is
  // gone.
  ASSERT_EQ(GuardarDatosComo(Ruta("NUEVO.TXT"), carpetaInicio), 1);
  EXPECT_EQ(ArchivoDatos, Ruta("NUEVO.DAT"));
  EXPECT_EQ(NombreDatos, "NUEVO");
  EXPECT_TRUE(std::filesystem::exists(Ruta("NUEVO.DAT")));
  EXPECT_TRUE(std::filesystem::exists(Ruta("NUEVO.CFG")));
  EXPECT_FALSE(std::filesystem::exists(jomViejo));
  EXPECT_TRUE(std::filesystem::exists(Ruta("NUEVO.JOM")));

  // With this name a plain save isn't enough and a new name has to be asked for.
  NombreDatos = "anonimo";
  EXPECT_TRUE(DebeGuardarComo());
}

TEST_F(Datos, PreguntaDeModificadoNoPierdeNadaSiFallaLaGrabacion) {
  DatosModificados = 1;
  // The folder doesn't exist, so the save that follows a Yes must fail. DividirArchivoDatos has to
  // run after the change, or the question would still show the old name instead of X.
  ArchivoDatos = Ruta("NOHAY/X.DAT");
  DividirArchivoDatos();
  DialogosGuion guion;
  guion.ResponderMensaje(plataforma::RespuestaSi);
  // 0 tells the caller not to go on: the user wanted to save and the changes are still only in
  // memory.
  EXPECT_EQ(PreguntarSalvarModificado(), 0);
  // The question is the first entry; the failed save may add its own message after it.
  EXPECT_EQ(guion.Preguntas()[0].texto, "Archivo actual (X) ha sido modificado. ¿Salvar?");
  guion.ResponderMensaje(plataforma::RespuestaNo);
  // With a No the changes are given up on purpose, so the caller may go on.
  EXPECT_EQ(PreguntarSalvarModificado(), 1);
}
