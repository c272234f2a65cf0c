// A small school for the data-file tests, and a temporary folder per test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dialogos.h"
#include "platform/estado.h"
#include "timetable/model/claves.h"
#include "timetable/model/medidas.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/datos.h"

// Records what the status line was told.
class EstadoAnotado : public plataforma::ServicioEstado {
 public:
  // Texts in the order they arrived, so a test can check both their wording and their sequence.
  std::vector<std::string> textos;
  void Texto(int, const std::string& texto) override { textos.push_back(texto); }
  void Ocupado(bool) override {}
  void Progreso(int, int) override {}
  void ProcesarEventos() override {}
};

// Binary mode keeps line ends and zero bytes as they are. A file that cannot be opened gives an
// empty string, not an error, so a size check is what tells a missing file.
inline std::string LeerBytes(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
inline void EscribirBytes(const std::string& ruta, const std::string& bytes) {
  // Replaces whatever the file held. The stream is a temporary that closes at the end of the
  // statement, so the bytes can be read back on the next line.
  std::ofstream(ruta, std::ios::binary) << bytes;
}

// Base for tests that work on the program's global model. The tables are reserved once, and SetUp
// brings the globals listed there to a known state before each test; a global not listed there
// keeps what the last test left in it.
class EscuelaDatos : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Runs for each suite built on this fixture. The model stays reserved for the life of the
    // process, so a later suite finds Asignaturas set and does not reserve it again.
    if (!Asignaturas) {
      ASSERT_EQ(ReservarModelo(), 1);
    }
  }

  void SetUp() override {
    // Process id and test name together keep test processes running at the same time out of each
    // other's folders.
    carpeta = std::filesystem::temp_directory_path() /
              ("tempox_datos_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id and test may have left.
    std::filesystem::remove_all(carpeta);
    std::filesystem::create_directories(carpeta);
    plataforma::EstablecerEstado(&estado);
    NumDias = 5;
    NumHoras = 6;
    Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    MaxHorasProfDia = 5;
    MinHorasProfDia = 2;
    UsarMediasHoras = ColocarEnMediasHoras = UsarPrGrAs = UsarProfIndet = 0;
    UsarAulaIndet = UsarConexFlex = UsarMacrosPref = ImpedirNombresNuevos = 0;
    ReconstruirBandas();
    VaciarModelo();
    VaciarSolucion(1);
    HaySolucion = HayDatos = 0;
    DatosModificados = SolucionModificada = 0;
    std::memset(Historia, 0, sizeof Historia);
    // The path is set first and then split, so the parts derived from it point into this test's
    // folder.
    ArchivoDatos = Ruta("ESCUELA.DAT");
    DividirArchivoDatos();
  }

  void TearDown() override {
    // The service is a member of the fixture, so the global pointer must be dropped before the
    // fixture is destroyed.
    plataforma::EstablecerEstado(nullptr);
    std::filesystem::remove_all(carpeta);
  }

  std::string Ruta(const std::string& nombre) const { return (carpeta / nombre).string(); }

  // Clears the whole field before copying, so nothing of a longer old value stays after the new
  // text. At most N - 1 characters are taken, which leaves the last byte as the terminator.
  template <std::size_t N>
  static void CopiarEnCampo(char (&campo)[N], const char* texto) {
    std::memset(campo, 0, N);
    std::strncpy(campo, texto, N - 1);
  }
  // Copies without clearing or adding a terminator, so the field must already be zeroed: writing
  // "P1" over "Luis" would give "P1is". Text longer than n - 1 is cut.
  static void Texto(char* campo, std::size_t n, const char* texto) {
    std::memcpy(campo, texto, std::min(std::strlen(texto), n - 1));
  }
  // Takes the size from the array itself; a plain pointer does not match and needs the form with
  // an explicit length.
  template <std::size_t N>
  static void Texto(char (&campo)[N], const char* texto) {
    Texto(campo, N, texto);
  }

  // Adds a card at the end of a table and moves its counter, which is passed by reference. N goes
  // up in tens: 10 for the first card, 20 for the second. Groups get no NOMBRE, so the name passed
  // for them is ignored.
  static int Entidad(TEntidad* fichas, int& cuenta, const char* abrev, const char* nombre) {
    const int i = cuenta++;
    TEntidad& e = fichas[i];
    e.Indice = i;
    e.N = 10 * (i + 1);
    Texto(e.ABREV, abrev);
    if (fichas != FichasGrupos) Texto(e.NOMBRE, nombre);
    return i;
  }

  // Places session s at slot t in the occupancy of its group, teacher and room (layer 0).
  static void Ocupar(int s, int t) {
    TSesion& x = Sesiones[s];
    x.Casilla = t;
    // A session fills one slot per unit of Duracion: one of length 2 placed at 14 takes 14 and 15.
    // Slots already taken are overwritten, so the caller must choose free ones.
    for (int u = 0; u < x.Duracion; ++u) {
      CeldasGrupos[x.Grupo][t + u] = s;
      CeldasProfesores[x.Profesor][t + u] = s;
      // A room index of CapAulas or more has no row in the table, so the room is skipped. Group
      // and teacher have no such check and must be valid.
      if (x.Aula < CapAulas) CeldasAulas[x.Aula][t + u] = s;
    }
  }

  static int Sesion(int linea, int enlace, int duracion = 2) {
    // UltimaSesion is the index of the last session, not a count, so it moves on before use and -1
    // means there are none.
    const int s = ++UltimaSesion;
    TSesion& x = Sesiones[s];
    const TAsignatura& a = Asignaturas[linea];
    x.Asignatura = linea;
    x.NombreAsig = a.NombreAsig;
    x.Grupo = a.Grupo;
    x.Profesor = a.Profesor;
    x.Aula = a.Aula;
    // A negative enlace links the session to itself, which marks it as standing alone.
    x.Enlace = enlace < 0 ? s : enlace;
    x.Duracion = static_cast<std::uint8_t>(duracion);
    // Not placed yet; Ocupar fills this in.
    x.Casilla = -1;
    x.Alumnos = a.NALUM;
    x.Tipo = a.TIPO;
    x.Unidades = 1;
    return s;
  }

  // Two groups, two teachers, two rooms, three names, four lines (two in connection 5),
  // a teacher–subject row, a department row, placed sessions, free texts and comments.
  void LlenarEscuela() {
    for (const char* n : {"MAT", "LEN", "HIS"}) {
      const int i = NumNombresAsig++;
      NombresAsig[i].Indice = i;
      Texto(NombresAsig[i].ABREV, n);
      Texto(NombresAsig[i].NOMBRE, n);
      Texto(NombresAsig[i].ABREV8, n);
      NombresAsig[i].POND = 1;
      NombresAsig[i].COLORFONDO = ColorConexion(i);
      NombresAsig[i].ESTILOFOND = 5;
    }
    const int g1 = Entidad(FichasGrupos, NumGrupos, "1A", "");
    const int g2 = Entidad(FichasGrupos, NumGrupos, "1B", "");
    Texto(FichasGrupos[g1].G.NIVEL, "ESO");
    Texto(FichasGrupos[g1].G.CURSO, "1");
    const int p1 = Entidad(FichasProfesores, NumProfesores, "P1", "Ana");
    const int p2 = Entidad(FichasProfesores, NumProfesores, "P2", "Luis");
    Texto(FichasProfesores[p1].DEPART, "CIENCIAS");
    Texto(FichasProfesores[p2].DEPART, "LETRAS");
    Texto(FichasProfesores[p2].CodigosPref, "Ax26");
    UsarMacrosPref = 1;
    std::memcpy(FichasProfesores[p2].CuadroHorario, "xxpp", 4);
    const int a1 = Entidad(FichasAulas, NumAulas, "A1", "Aula 1");
    const int a2 = Entidad(FichasAulas, NumAulas, "A2", "Aula 2");
    std::memcpy(FichasAulas[a2].CuadroHorario, "22z", 3);

    // Columns are subject name, group, teacher and room, as indexes. Each line stores these and
    // also the matching short codes, and the two must agree.
    const int lineas[4][4] = {{0, g1, p1, a1}, {1, g1, p2, a2}, {2, g1, p1, a1}, {2, g2, p2, a2}};
    for (const auto& l : lineas) {
      const int i = NumAsignaturas++;
      TAsignatura& a = Asignaturas[i];
      a.Indice = i;
      a.NombreAsig = l[0];
      a.Grupo = l[1];
      a.Profesor = l[2];
      a.Aula = l[3];
      Texto(a.ASIG, NombresAsig[l[0]].ABREV);
      Texto(a.GRUP, FichasGrupos[l[1]].ABREV);
      Texto(a.PROF, FichasProfesores[l[2]].ABREV);
      Texto(a.AULA[0], FichasAulas[l[3]].ABREV);
      Texto(a.NHORAS, "2");
      Texto(a.SESI, "11");
      a.NALUM = 25;
      a.TIPO = 'N';
    }
    for (int i : {2, 3}) {
      Asignaturas[i].NCON = 5;
      Asignaturas[i].NIVELCON = 1;
      Texto(Asignaturas[i].SESICON, "1");
    }

    TAsigProf& ap = AsigProfs[NumAsigProf++];
    ap.Indice = 0;
    ap.NombreAsig = 0;
    Texto(ap.ASIG, "MAT");
    Texto(ap.NIVEL, "ESO");
    Texto(ap.CURSO, "1");
    ap.Profesores[0] = p1;
    Texto(ap.PR[0], "P1");
    ap.NGR[0] = 2;

    TAsigDepart& ad = AsigDeparts[NumAsigDepart++];
    ad.Indice = 0;
    ad.NombreAsig = 1;
    Texto(ad.DEPART, "LETRAS");
    Texto(ad.ASIG, "LEN");
    ad.NGRUPOS = 3;

    // Connection 5: two rows, its lines in columns 0 to 4 only.
    const int w = UnidadesSemana();
    TConexion& con = Conexiones[5];
    con.Filas = 2;
    con.Columnas = w;
    con.Tipo = 0;
    // One row more than Filas and one cell more at the end: 3 * w + 1 cells here. Instantanea
    // works out the same size, so the two must change together.
    RefConexiones[5].Matriz = new TCeldaConex[(con.Filas + 1) * w + 1];
    // The extra cells are set up as well, because Instantanea compares the bytes of the whole
    // block.
    for (int k = 0; k < (con.Filas + 1) * w + 1; ++k) IniciarCeldaConex(RefConexiones[5].Matriz[k]);
    for (int f = 0; f < 2; ++f)
      for (int k = 0; k < 5; ++k) {
        TCeldaConex* celda = ObtenerCeldaConex(5, f, k);
        celda->Asignatura = 2 + f;
        celda->Duracion = 2;
      }
    // Fills the extra row, index 2, with a different value in each column, so that a shifted
    // column shows up after a round trip.
    for (int k = 0; k < 5; ++k) ObtenerCeldaConex(5, 2, k)->Duracion = static_cast<std::uint8_t>(k);

    // Sessions: line 0 as one two-unit chain, line 1 alone, lines 2 and 3 in one column.
    UltimaSesion = -1;
    // Numbering starts at 0, and the link arguments rely on it: 0 and 1 point at each other, as do
    // 3 and 4, while 2 points at itself. Changing the order of these calls breaks the links.
    const int s0 = Sesion(0, 1);
    const int s1 = Sesion(0, 0);
    const int s2 = Sesion(1, -1);
    const int s3 = Sesion(2, 4);
    const int s4 = Sesion(3, 3);
    Sesiones[s0].Marcas = 7;
    Sesiones[s0].Unidades = Sesiones[s1].Unidades = 2;
    Sesiones[s1].PosicionUnidad = 1;
    // The two units of the chain lie one after the other, in slots 0 to 1 and 2 to 3.
    Ocupar(s0, 0);
    Ocupar(s1, 2);
    Ocupar(s2, 14);
    Sesiones[s3].Conexion = Sesiones[s4].Conexion = 5;
    // Both sessions of connection 5 share slot 24. They do not overwrite each other because their
    // groups, teachers and rooms differ.
    Ocupar(s3, 24);
    Ocupar(s4, 24);
    HaySolucion = 1;

    Texto(ComentarioGeneral, "Comentario general");
    Texto(ComentarioSolucion, "Solucion 1");
    for (int i : {0, 1}) {
      TTextoLibre& t = TextosLibres[i];
      t.Casilla = static_cast<std::int16_t>(30 + i);
      t.Profesor = p1;
      t.Grupo = g2;
      Texto(t.Lineas[0], "RECREO");
    }
    Comentarios[0].Tipo = 'P';
    Comentarios[0].Entidad = p2;
    Texto(Comentarios[0].Texto, "Solo por la tarde");
  }

  // Every block the file stores, as bytes: what a round trip must give back.
  static std::string Instantanea() {
    // Whole tables are taken at full capacity, not just the rows in use, so stray bytes in unused
    // rows also count as a difference.
    std::string s;
    auto anadir = [&](const void* p, std::size_t n) { s.append(static_cast<const char*>(p), n); };
    const int cuentas[] = {NumDias, NumHoras, NumNombresAsig, NumGrupos, NumProfesores, NumAulas,
                           NumAsignaturas, NumAsigProf, NumAsigDepart, UltimaSesion, NumTextosLibres,
                           UsarMediasHoras, UsarMacrosPref};
    anadir(cuentas, sizeof cuentas);
    anadir(NombresAsig, sizeof(TNombreAsig) * CapNombresAsig);
    anadir(FichasGrupos, sizeof(TEntidad) * CapGrupos);
    anadir(FichasProfesores, sizeof(TEntidad) * CapProfesores);
    anadir(FichasAulas, sizeof(TEntidad) * CapAulas);
    anadir(Asignaturas, sizeof(TAsignatura) * CapAsignaturas);
    anadir(AsigProfs, sizeof(TAsigProf) * CapAsigProf);
    anadir(AsigDeparts, sizeof(TAsigDepart) * CapAsigDepart);
    anadir(Conexiones, sizeof(TConexion) * CapConexiones);
    // Matrices are added by content, sized from the connection's own rows and columns. Their
    // addresses stay out, since they change when a file is loaded again.
    for (int c = 0; c < CapConexiones; ++c)
      if (RefConexiones[c].Matriz)
        anadir(RefConexiones[c].Matriz,
               sizeof(TCeldaConex) * ((Conexiones[c].Filas + 1) * Conexiones[c].Columnas + 1));
    anadir(ComentarioGeneral, sizeof ComentarioGeneral);
    anadir(Sesiones, sizeof(TSesion) * CapSesiones);
    anadir(ComentarioSolucion, sizeof ComentarioSolucion);
    anadir(TextosLibres, sizeof(TTextoLibre) * NumTextosLibres);
    anadir(Comentarios, sizeof(TComentario) * CapComentarios);
    anadir(CeldasGrupos, sizeof(CeldasEntidad) * CapGrupos);
    anadir(CeldasProfesores, sizeof(CeldasEntidad) * CapProfesores);
    anadir(CeldasAulas, sizeof(CeldasAula) * CapAulas);
    return s;
  }

  std::filesystem::path carpeta;
  EstadoAnotado estado;
};
