/*
 * Reads data, solution and cell-text files of earlier versions and checks what reaches the global
 * model. Each test describes a small school or session list as a struct, lets the legado::
 * builders turn it into bytes of the wanted version, writes them to the fixture's folder and opens
 * them through the normal loading functions. A solution names groups, teachers and rooms by code,
 * so its data file must be loaded first. Damaged files must be refused with the right message and
 * leave nothing half loaded. The last test builds a version "K" file out of a current one.
 */
#include <gmock/gmock.h>

#include "timetable/data/legado.h"
#include "timetable/data/tests/escuela_datos.h"
#include "timetable/data/tests/legado_archivos.h"

using legado::DatosViejos;
using plataforma::DialogosGuion;

namespace {

// Base fixture: Leer writes a described school and loads it, while guion captures the dialogs so
// that Mensaje can return the last one.
class Legado : public EscuelaDatos {
 protected:
  void SetUp() override {
    EscuelaDatos::SetUp();
    // Installed after the base has been set up and removed before it is torn down, so no dialog
    // can reach guion once the fixture is destroyed.
    plataforma::EstablecerDialogos(&guion);
  }
  void TearDown() override {
    plataforma::EstablecerDialogos(nullptr);
    EscuelaDatos::TearDown();
  }
  // Always uses the name ESCUELA.DAT; solution and text files opened later must have the same base
  // name.
  int Leer(const DatosViejos& d) {
    EscribirBytes(Ruta("ESCUELA.DAT"), legado::ArchivoDatosViejo(d));
    return LeerDatos(Ruta("ESCUELA.DAT").c_str());
  }
  // Empty when no dialog has appeared, so it can also be printed when an assertion fails.
  std::string Mensaje() const { return guion.Preguntas().empty() ? "" : guion.Preguntas().back().texto; }
  // A small school in any version: two names, groups 1A and ES1A, three teachers, a room,
  // one line of MAT for 1A with teacher P1 in room A1.
  static DatosViejos Escuela(char version) {
    DatosViejos d;
    d.version = version;
    d.nombres = {{"Matematicas", "MAT", "MATEM", 3}, {"Lengua", "LEN", "LENGU", 2}};
    d.grupos = {{"", "1A"}, {"", "ES1A"}};
    // P1 has a minimum of 4 and a maximum of 6 hours a day in its record. Version "2" must ignore
    // them in favour of the header's limits.
    d.profesores = {{"Ana", "P1", 4 * 256 + 6}, {"Blas", "P2"}, {"Carla", "P3"}};
    d.aulas = {{"Aula uno", "A1"}};
    legado::LineaVieja l;
    l.asig = "MAT";
    l.grup = "1A";
    l.prof = "P1";
    l.aula = "A1";
    // The same 3 hours as text and as a number, since the version decides which of the two is
    // written.
    l.nhoras = "3";
    l.horas = 3;
    l.nalum = 25;
    l.ncon = 7;
    d.lineas = {l};
    d.comentario = "Curso";
    return d;
  }
  DialogosGuion guion;
};

TEST_F(Legado, VersionGCortesColoresYRegistrosCompletos) {
  DatosViejos d = Escuela('G');
  // One header number carries two breaks: 46 is read as Corte1 = 4 and Corte5 = 2, and two breaks
  // make three bands.
  d.corte1 = 46;
  d.nombres[0].fondo = 0x123456;
  d.nombres[0].estilo = 2;
  d.nombres[0].fuente = 7;
  d.profesores[0].n = 55;
  d.profesores[0].depart = "CIENCIAS";
  d.lineas[0].nconflex = 4;
  d.lineas[0].marca = 'X';
  // The unknown ZZ must leave a gap rather than pull P3 forward: P3 stays at position 2 with its
  // group count 1, and the numbers stored for ZZ are dropped.
  d.asigProfs = {{"MAT", "ESO", "1", {"P2", "ZZ", "P3"}, {2, 9, 1}, {1, 9, 0}}};
  d.conexionColor = 5;
  d.color = 0x00ABCDEF;
  ASSERT_EQ(Leer(d), 1) << Mensaje();
  EXPECT_EQ(Corte1, 4);
  EXPECT_EQ(Corte5, 2);
  EXPECT_EQ(NumBandas, 3);
  EXPECT_EQ(NombresAsig[0].COLORFONDO, 0x123456);
  EXPECT_EQ(NombresAsig[0].ESTILOFOND, 2);
  EXPECT_STREQ(NombresAsig[0].ABREV8, "MATEM");
  EXPECT_EQ(NombresAsig[0].POND, 3);
  EXPECT_EQ(FichasProfesores[0].N, 55);  // from "C" the numbers are the file's
  EXPECT_EQ(FichasProfesores[0].MAXHDIA, 6);
  EXPECT_EQ(FichasProfesores[0].MINHDIA, 4);
  EXPECT_STREQ(FichasProfesores[0].DEPART, "CIENCIAS");
  // An empty department is read as "-".
  EXPECT_STREQ(FichasProfesores[1].DEPART, "-");
  const TAsignatura& a = Asignaturas[0];
  EXPECT_EQ(a.NombreAsig, 0);
  EXPECT_EQ(a.Grupo, 0);
  EXPECT_EQ(a.Profesor, 0);
  EXPECT_EQ(a.Aula, 0);
  EXPECT_STREQ(a.NHORAS, "3");
  EXPECT_EQ(a.NALUM, 25);
  EXPECT_EQ(a.NCON, 7);
  EXPECT_EQ(a.NCONFLEX, 4);
  EXPECT_EQ(a.Reservado3[0], 'X');
  // No header value sets this; a line with a flexible connection, 4 here, is enough to turn it on.
  EXPECT_EQ(UsarConexFlex, 1);
  const TAsigProf& f = AsigProfs[0];
  EXPECT_EQ(f.NombreAsig, 0);
  EXPECT_EQ(f.Profesores[0], 1);
  EXPECT_EQ(f.Profesores[1], kNinguno);  // ZZ names no teacher
  EXPECT_EQ(f.Profesores[2], 2);
  EXPECT_STREQ(f.PR[2], "P3");
  EXPECT_EQ(f.NGR[0], 2);
  EXPECT_EQ(f.NGR[1], 0);
  EXPECT_EQ(f.Usos[0], 1);
  EXPECT_EQ(Conexiones[5].Color, 0x00ABCDEF);
  EXPECT_EQ(Conexiones[5].EstiloFondo, 3);
  EXPECT_EQ(Conexiones[5].Filas, 0);
  EXPECT_STREQ(ComentarioGeneral, "Curso");
  EXPECT_EQ(HayDatos, 1);
  // Loading a data file alone gives no solution, even though HayDatos is 1.
  EXPECT_EQ(HaySolucion, 0);
  EXPECT_EQ(ClavesPendientes, 1);
}

TEST_F(Legado, Version8GruposPatronesNumerosYOem) {
  DatosViejos d = Escuela('8');
  d.nombres[1].nombre = "Espa\xA4ol";  // "ñ" in code page 850
  // This version stores one character per hour and the model holds one per half hour, so this "x"
  // must fill slots 0 and 1 and leave 2 free of it.
  d.grupos[0].patron = "x";             // first hour of the first day
  ASSERT_EQ(Leer(d), 1) << Mensaje();
  const TEntidad& g0 = FichasGrupos[0];
  // This version has no separate level, course and group, so they come from the code: "ES1A" gives
  // ES, 1 and A. The code "1A" has no letters in front, and its 1 serves as both level and course.
  EXPECT_STREQ(g0.G.NIVEL, "1");
  EXPECT_STREQ(g0.G.CURSO, "1");
  EXPECT_STREQ(g0.G.GRUPO, "A");
  EXPECT_STREQ(FichasGrupos[1].G.NIVEL, "ES");
  EXPECT_STREQ(FichasGrupos[1].G.CURSO, "1");
  EXPECT_STREQ(FichasGrupos[1].G.GRUPO, "A");
  EXPECT_EQ(g0.CuadroHorario[0], 'x');
  EXPECT_EQ(g0.CuadroHorario[1], 'x');
  EXPECT_EQ(g0.CuadroHorario[2], '.');
  // 5 × 6 × 2 = 60 slots are in use, 0 to 59. The rest of the 280 must hold dots, not leftovers.
  EXPECT_EQ(g0.CuadroHorario[60], '.');   // beyond the week of 5 × 6 hours
  EXPECT_EQ(g0.CuadroHorario[279], '.');
  // Before "C" no record number is stored, so records are numbered in tens by position: third
  // teacher 30, second group 20, first room 10.
  EXPECT_EQ(FichasProfesores[2].N, 30);
  EXPECT_EQ(FichasGrupos[1].N, 20);
  EXPECT_EQ(FichasAulas[0].N, 10);
  EXPECT_STREQ(NombresAsig[1].NOMBRE, "Espa\xF1ol");
  EXPECT_EQ(NombresAsig[1].POND, 2);
  EXPECT_EQ(NombresAsig[1].ESTILOFOND, 4);
  // Colours are stored from "D" on; an older name gets one derived from its position.
  EXPECT_EQ(NombresAsig[1].COLORFONDO, ColorConexion(1));
  EXPECT_STREQ(Asignaturas[0].NHORAS, "3");
  EXPECT_EQ(Asignaturas[0].Profesor, 0);
  EXPECT_EQ(NumAsigProf, 0);
}

TEST_F(Legado, Version9DiasYNombreDeGrupo) {
  DatosViejos d = Escuela('9');
  // Here the group has a name, and level and course are taken from it instead of the code: the
  // first three characters give "1ES".
  d.grupos[0].nombre = "1ESO  BACHIA";
  d.grupos[0].patron = "px";  // one character per slot from "9"
  // The digit at the start of each group of four becomes a letter, 3 to C and 4 to D. The digits 1
  // and 2 in third place stay as they are.
  d.lineas[0].pref = "3A1p4B2x";
  ASSERT_EQ(Leer(d), 1) << Mensaje();
  EXPECT_STREQ(Asignaturas[0].CodigosPref, "CA1pDB2x");
  const TEntidad& g = FichasGrupos[0];
  EXPECT_STREQ(g.G.NIVEL, "BACHI");  // from the seventh character, cut to the field
  EXPECT_STREQ(g.G.CURSO, "1ES");
  EXPECT_STREQ(g.G.GRUPO, "A");
  EXPECT_EQ(g.CuadroHorario[0], 'p');
  EXPECT_EQ(g.CuadroHorario[1], 'x');
  EXPECT_EQ(FichasGrupos[1].N, 20);
}

TEST_F(Legado, VersionBNombresLargosOCortosYNumeros) {
  // In "B" the eleventh signature character tells 21-byte names from 41-byte ones. A reader that
  // took the wrong width would lose its place, which the checks on LEN and on the later records
  // would show.
  for (char undecimo : {'0', '1'}) {
    DatosViejos d = Escuela('B');
    d.undecimo = undecimo;
    d.nombres[0].nombre = "Matematicas aplicadas a las ciencias";
    d.asigProfs = {{"LEN", "ESO", "2", {"P1"}, {3}, {0}}};
    ASSERT_EQ(Leer(d), 1) << Mensaje();
    EXPECT_STREQ(NombresAsig[0].NOMBRE,
                 undecimo == '0' ? "Matematicas aplicada" : "Matematicas aplicadas a las ciencias");
    EXPECT_STREQ(NombresAsig[1].ABREV, "LEN");
    EXPECT_EQ(FichasProfesores[2].N, 30);
    EXPECT_EQ(Asignaturas[0].NCON, 7);
    // NALUM and NCON lie behind padding bytes of this version's line, so correct values show that
    // these are skipped.
    EXPECT_EQ(Asignaturas[0].NALUM, 25);
    EXPECT_EQ(AsigProfs[0].NombreAsig, 1);
    EXPECT_EQ(AsigProfs[0].NGR[0], 3);
  }
}

TEST_F(Legado, VersionDConexionFlexible) {
  DatosViejos d = Escuela('D');
  // In "D" a line has one connection number, and this mark says that it is a flexible one. So 12
  // must arrive in NCONFLEX and leave NCON empty.
  d.lineas[0].marca = 'F';
  d.lineas[0].ncon = 12;
  d.lineas[0].nivelcon = 2;
  ASSERT_EQ(Leer(d), 1) << Mensaje();
  EXPECT_EQ(Asignaturas[0].NCON, kNinguno);
  EXPECT_EQ(Asignaturas[0].NCONFLEX, 12);
  EXPECT_EQ(Asignaturas[0].NIVELCON, 2);
  EXPECT_EQ(UsarConexFlex, 1);
  EXPECT_STREQ(NombresAsig[0].ABREV8, "MATEM");
}

TEST_F(Legado, Version2LimitesDelEncabezado) {
  DatosViejos d = Escuela('2');
  // The header's limits, 7 and 1, apply to each teacher and win over the 6 and 4 in P1's record.
  d.maxh = 7;
  d.minh = 1;
  ASSERT_EQ(Leer(d), 1) << Mensaje();
  EXPECT_EQ(NombresAsig[0].POND, 1);  // before "5" not stored
  EXPECT_EQ(FichasProfesores[0].MAXHDIA, 7);
  EXPECT_EQ(FichasProfesores[0].MINHDIA, 1);
  EXPECT_EQ(ComentarioGeneral[0], '\0');  // no comment before "4"
}

// Every truncation of a file is refused and leaves no data.
TEST_F(Legado, ArchivoCortadoSeRechaza) {
  for (char v : {'3', '8', '9', 'A', 'B', 'C', 'D', 'G'}) {
    const std::string entero = legado::ArchivoDatosViejo(Escuela(v));
    // The cuts fall in different parts. The header of this school takes 44 bytes, so 60 lies in
    // the first name. The last byte belongs to a line in "3", to the comment from "8" to "C" and
    // to the connection table in "D" and "G".
    for (std::size_t corte : {entero.size() - 1, entero.size() / 2, std::size_t{60}}) {
      EscribirBytes(Ruta("ESCUELA.DAT"), entero.substr(0, corte));
      EXPECT_EQ(LeerDatos(Ruta("ESCUELA.DAT").c_str()), 0) << v << " " << corte;
      EXPECT_EQ(Mensaje(), "Archivo incompatible.");
      EXPECT_EQ(HayDatos, 0);
      EXPECT_EQ(NumAsignaturas, 0);
      // The records already read before the cut must be cleared too, not just the counters.
      EXPECT_EQ(FichasProfesores[0].Indice, kNinguno);
    }
  }
}

TEST_F(Legado, EncabezadoImposibleOCapacidad) {
  DatosViejos d = Escuela('G');
  d.dias = 9;
  EXPECT_EQ(Leer(d), 0);
  EXPECT_EQ(Mensaje(), "Archivo incompatible.");
  d = Escuela('G');
  std::string b = legado::ArchivoDatosViejo(d);
  // The three numbers are teachers, rooms and lines. The file holds no 1001 rooms, so the memory
  // message shows that capacity is checked before the records are read.
  b.replace(b.find(" 3 1 1 "), 7, " 3 1001 1 ");  // rooms above the capacity
  EscribirBytes(Ruta("ESCUELA.DAT"), b);
  EXPECT_EQ(LeerDatos(Ruta("ESCUELA.DAT").c_str()), 0);
  EXPECT_EQ(Mensaje(), "Este archivo no cabe en la memoria.");
  EXPECT_EQ(HayDatos, 0);
}

// ---------------------------------------------------------------------------------------
// Legacy solutions

class SolucionVieja : public Legado {
 protected:
  // Loads the data file a solution needs: version "8" for solutions before "B", otherwise the same
  // version. ASSERT_ macros return without a value, hence the void result.
  void Cargar(char version) {
    ASSERT_EQ(Leer(Escuela(version < 'B' ? '8' : version)), 1) << Mensaje();
  }
  legado::SesionVieja Sesion() const {
    legado::SesionVieja s;
    s.asig = "MAT";
    s.grup = "1A";
    s.prof = "P1";
    s.aula = "A1";
    return s;
  }
  // Written in capitals but opened in lower case, so each call also checks that the case of the
  // name does not matter.
  int LeerR(char version, const std::vector<legado::SesionVieja>& s, const std::string& c = "") {
    EscribirBytes(Ruta("ESCUELA.R01"), legado::ArchivoSolucionViejo(version, s, c));
    return AbrirSolucionElegida(Ruta("escuela.r01"));
  }
};

TEST_F(SolucionVieja, Version8HorasDobladasYSinArchivoDeTextos) {
  Cargar('8');
  auto a = Sesion(), b = Sesion(), c = Sesion();
  // Stored in hours before "9": hour 3 and a length of 1 become slot 6 and a length of 2, which
  // fills cells 6 and 7.
  a.casilla = 3;
  a.duracion = 1;
  // Each session links to its own index. A link must point inside the file, so it cannot be left
  // out of account when sessions are added.
  b.enlace = 1;
  // 0xFF, the one-byte mark for unplaced, must become -1 and not slot 510.
  b.casilla = 0xFF;
  c.enlace = 2;
  c.casilla = 0;
  c.grup = "ES1A";
  c.aula = "A1";  // the room is taken by a at slot 6 only
  ASSERT_EQ(LeerR('8', {a, b, c}, "Sol\xA4"), 1) << Mensaje();
  EXPECT_EQ(Sesiones[0].Casilla, 6);
  EXPECT_EQ(Sesiones[0].Duracion, 2);
  EXPECT_EQ(Sesiones[1].Casilla, -1);
  EXPECT_EQ(Sesiones[0].Asignatura, 0);
  EXPECT_EQ(Sesiones[0].Conexion, 7);  // before "B" the line's connection
  EXPECT_EQ(Sesiones[0].ProfesorElegido, kNinguno);
  EXPECT_EQ(CeldasGrupos[0][6], 0);
  EXPECT_EQ(CeldasGrupos[0][7], 0);
  EXPECT_EQ(CeldasProfesores[0][6], 0);
  EXPECT_EQ(CeldasAulas[0][6], 0);
  EXPECT_EQ(CeldasGrupos[1][0], 2);
  EXPECT_STREQ(ComentarioSolucion, "Sol\xF1");
  EXPECT_EQ(NumTextosLibres, 0);
  EXPECT_EQ(HaySolucion, 1);
  EXPECT_EQ(SolucionModificada, 0);
  EXPECT_EQ(VersionDatos, '8');
}

TEST_F(SolucionVieja, VersionBConexionFueraDeRango) {
  Cargar('B');
  auto a = Sesion(), b = Sesion(), c = Sesion();
  // Both 0 and 1000 lie outside the valid numbers and are read as no connection; 7 is kept.
  a.conexion = 0;
  b.enlace = 1;
  b.conexion = 1000;
  c.enlace = 2;
  c.conexion = 7;
  c.casilla = 4;
  ASSERT_EQ(LeerR('B', {a, b, c}), 1) << Mensaje();
  EXPECT_EQ(Sesiones[0].Conexion, kNinguno);
  EXPECT_EQ(Sesiones[1].Conexion, kNinguno);
  EXPECT_EQ(Sesiones[2].Conexion, 7);
  EXPECT_EQ(Sesiones[2].Casilla, 4);  // from "9" slots are stored as slots
}

TEST_F(SolucionVieja, VersionDFlexibleYReasignados) {
  Cargar('D');
  auto a = Sesion();
  // The single stored number is a flexible connection here, so 12 goes to ConexionFlex and
  // Conexion stays empty.
  a.marcaFlex = 'F';
  a.conexion = 12;
  a.grupR = "ES1A";
  a.casilla = 2;
  ASSERT_EQ(LeerR('D', {a}), 1) << Mensaje();
  EXPECT_EQ(Sesiones[0].ConexionFlex, 12);
  EXPECT_EQ(Sesiones[0].Conexion, kNinguno);
  EXPECT_EQ(Sesiones[0].GrupoReasignado, 1);
  // The session occupies the cells of the reassigned group, ES1A, and leaves those of its original
  // group free.
  EXPECT_EQ(CeldasGrupos[1][2], 0);
  EXPECT_EQ(CeldasGrupos[0][2], -1);
}

TEST_F(SolucionVieja, VersionEConTextosDeCelda) {
  Cargar('G');
  auto a = Sesion();
  a.profElegido = "P2";
  a.casilla = 5;
  a.unidades = 2;
  a.fila = 1;
  // Opened first without a text file; the same solution is opened again below once ESCUELA.T01
  // exists.
  ASSERT_EQ(LeerR('G', {a}), 1) << Mensaje();
  EXPECT_EQ(Sesiones[0].ProfesorElegidoCopia, 1);
  EXPECT_EQ(Sesiones[0].Unidades, 2);
  EXPECT_EQ(Sesiones[0].FilaMatriz, 1);
  // A cell-text file announcing more texts than fit is read up to the capacity.
  std::vector<legado::TextoViejo> textos(CapTextosLibres + 2, {3, "P1", "1A", "A1", {"RECREO"}});
  EscribirBytes(Ruta("ESCUELA.T01"), legado::ArchivoTextosViejo('G', textos));
  std::vector<std::string> anotadas;
  // The hook receives the texts without repeats: many equal RECREO entries arrive as one. It
  // refers to a local variable, so it is cleared again before that goes out of scope.
  ServiciosDatos.AnotarTextosCelda = [&](const std::vector<std::string>& l) { anotadas = l; };
  ASSERT_EQ(AbrirSolucionElegida(Ruta("ESCUELA.R01")), 1) << Mensaje();
  ServiciosDatos.AnotarTextosCelda = nullptr;
  EXPECT_EQ(NumTextosLibres, CapTextosLibres);
  EXPECT_EQ(TextosLibres[0].Casilla, 3);
  EXPECT_EQ(TextosLibres[0].Profesor, 0);
  EXPECT_EQ(TextosLibres[0].Aula, 0);
  EXPECT_STREQ(TextosLibres[0].Lineas[0], "RECREO");
  EXPECT_EQ(anotadas, std::vector<std::string>{"RECREO"});
}

TEST_F(SolucionVieja, TextosViejosDeUnByte) {
  Cargar('8');
  // Written before the solution, because opening R01 also loads the T01 of the same number.
  EscribirBytes(Ruta("ESCUELA.T01"),
                legado::ArchivoTextosViejo('8', {{0xFF, "P1", "", "", {"A"}}, {4, "", "1A", "", {"\xA4"}}}));
  ASSERT_EQ(LeerR('8', {Sesion()}), 1) << Mensaje();
  EXPECT_EQ(TextosLibres[0].Casilla, -1);
  // Stays 4: the slot of a cell text is not doubled, unlike the hour of a session in the same
  // version.
  EXPECT_EQ(TextosLibres[1].Casilla, 4);
  EXPECT_EQ(TextosLibres[1].Grupo, 0);
  EXPECT_EQ(TextosLibres[1].Profesor, kNinguno);
  EXPECT_STREQ(TextosLibres[1].Lineas[0], "\xF1");
}

TEST_F(SolucionVieja, NombresRechazadosYArchivosMalos) {
  Cargar('8');
  // The contents are good; the base name alone causes the refusal.
  EscribirBytes(Ruta("OTRO.R01"), legado::ArchivoSolucionViejo('8', {Sesion()}));
  EXPECT_EQ(AbrirSolucionElegida(Ruta("OTRO.R01")), 0);
  EXPECT_EQ(Mensaje(), "El nombre del fichero 'solución', debe ser el mismo que el del fichero 'datos'.");
  EXPECT_EQ(AbrirSolucionElegida(Ruta("ESCUELA.S01")), 0);
  EXPECT_EQ(Mensaje(), "La primera letra de la extensión debe ser 'R'");
  EXPECT_EQ(AbrirSolucionElegida(Ruta("ESCUELA.R09")), 0);
  EXPECT_EQ(Mensaje(), "Imposible abrir archivo.");

  auto roto = Sesion();
  // The file has a single session, index 0, so 5 would lead past the end of the loaded sessions.
  roto.enlace = 5;  // a link outside the file's sessions
  EXPECT_EQ(LeerR('8', {roto}), 0);
  EXPECT_EQ(Mensaje(), "Archivo incompatible.");
  EXPECT_EQ(LeerR('3', {Sesion()}), 0);  // below "4"
  EXPECT_EQ(Mensaje(), "Archivo incompatible.");
  const std::string entero = legado::ArchivoSolucionViejo('D', {Sesion(), Sesion()});
  // Cuts one byte from the closing comment. The sessions before it are complete, yet none may
  // remain loaded.
  EscribirBytes(Ruta("ESCUELA.R01"), entero.substr(0, entero.size() - 1));
  EXPECT_EQ(AbrirSolucionElegida(Ruta("ESCUELA.R01")), 0);
  EXPECT_EQ(HaySolucion, 0);
  EXPECT_EQ(UltimaSesion, -1);
  std::string grande = entero;
  // Two sessions give a last index of 1 in the header. The larger number must be refused for its
  // size before the reader looks for that many records.
  grande.replace(grande.find(" 1\n"), 3, " 20000\n");
  EscribirBytes(Ruta("ESCUELA.R01"), grande);
  EXPECT_EQ(AbrirSolucionElegida(Ruta("ESCUELA.R01")), 0);
  EXPECT_EQ(Mensaje(), "Este archivo no cabe en la memoria.");
}

}  // namespace

// Version "K" stored subject lines of 168 bytes, with one room code, and no department rows.
TEST_F(Legado, VersionKLineasDe168Bytes) {
  LlenarEscuela();
  // Version "K" has no department rows, so the current image must have none either, or they would
  // remain in the copied tail.
  NumAsigDepart = 0;
  Asignaturas[1].EDIFICIO = 'B';
  Texto(Asignaturas[1].CodigosPref, "Ap04");
  Asignaturas[1].NCONFLEX = 7;
  Texto(Asignaturas[1].AULA[1], "A1");  // a second room code the old record cannot hold
  // A copy is needed because VaciarModelo wipes the global lines before the file is read back.
  std::vector<TAsignatura> antes(Asignaturas, Asignaturas + NumAsignaturas);

  const std::string actual = ContenidoArchivoDatos();
  // The header is text of varying length, so its end is found by stepping past 31 spaces; the
  // records start right after the last one.
  std::size_t cabecera = 0;
  for (int i = 0; i < 31; ++i) cabecera = actual.find(' ', cabecera) + 1;
  const std::size_t lineas = cabecera + sizeof(TNombreAsig) * NumNombresAsig +
                             sizeof(TEntidad) * (NumGrupos + NumProfesores + NumAulas);
  // Header, names and entities are taken over as they are; only the version letter changes.
  std::string k = actual.substr(0, lineas);
  k[8] = 'K';
  for (const TAsignatura& a : antes) {
    // Fields are copied to the offsets of the old record, up to 127 + 41 = 168. Bytes without a
    // field here, such as 24 to 51, stay zero.
    std::string r(168, '\0');
    auto poner = [&r](std::size_t en, const void* de, std::size_t n) { std::memcpy(&r[en], de, n); };
    poner(0, &a.Indice, 4);
    poner(4, a.ASIG, 5);
    poner(9, a.GRUP, 5);
    poner(14, a.PROF, 5);
    poner(19, a.AULA[0], 5);
    poner(52, &a.EDIFICIO, 1);
    poner(53, a.NHORAS, 4);
    poner(57, a.SESI, 29);
    poner(86, &a.NALUM, 2);
    poner(88, &a.TIPO, 1);
    poner(90, &a.NCON, 2);
    poner(92, &a.NCONFLEX, 2);
    poner(96, &a.NIVELCON, 2);
    poner(98, a.SESICON, 29);
    poner(127, a.CodigosPref, 41);
    k += r;
  }
  // Skips the current, differently sized lines and appends what follows them unchanged.
  k += actual.substr(lineas + sizeof(TAsignatura) * antes.size());
  EscribirBytes(ArchivoDatos, k);

  // Emptied first, so that the values compared below can come only from the file.
  VaciarModelo();
  VaciarSolucion(1);
  ASSERT_EQ(LeerDatos(), 1);
  EXPECT_EQ(VersionDatos, 'K');
  ASSERT_EQ(NumAsignaturas, static_cast<int>(antes.size()));
  for (int i = 0; i < NumAsignaturas; ++i) {
    const TAsignatura& a = Asignaturas[i];
    const TAsignatura& e = antes[static_cast<std::size_t>(i)];
    SCOPED_TRACE(i);
    EXPECT_STREQ(a.ASIG, e.ASIG);
    EXPECT_STREQ(a.GRUP, e.GRUP);
    EXPECT_STREQ(a.PROF, e.PROF);
    EXPECT_STREQ(a.AULA[0], e.AULA[0]);
    // The second room was set before saving, but the old record has space for one, so it must come
    // back empty.
    EXPECT_STREQ(a.AULA[1], "");
    EXPECT_EQ(a.EDIFICIO, e.EDIFICIO);
    EXPECT_STREQ(a.NHORAS, e.NHORAS);
    EXPECT_STREQ(a.SESI, e.SESI);
    EXPECT_EQ(a.NALUM, e.NALUM);
    EXPECT_EQ(a.TIPO, e.TIPO);
    EXPECT_EQ(a.NCON, e.NCON);
    EXPECT_EQ(a.NCONFLEX, e.NCONFLEX);
    EXPECT_EQ(a.NIVELCON, e.NIVELCON);
    EXPECT_STREQ(a.SESICON, e.SESICON);
    EXPECT_STREQ(a.CodigosPref, e.CodigosPref);
    EXPECT_EQ(a.Actividad, kNinguno);
  }
  EXPECT_EQ(NumAsigDepart, 0);
}
