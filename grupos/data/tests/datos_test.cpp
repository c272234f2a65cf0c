// The engine of Grupos' data side: steps, data folders, import, conversion, export, the
// editors' rules, the line store and the listings' rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "grupos/data/carpetas.h"
#include "grupos/data/convertir.h"
#include "grupos/data/deposito.h"
#include "grupos/data/editores.h"
#include "grupos/data/exportar.h"
#include "grupos/data/importar.h"
#include "grupos/data/listados.h"
#include "grupos/data/tests/entorno_grupos.h"
#include "platform/dialogos.h"
#include "platform/rutas.h"
#include "platform/tests/tabla_danada.h"
#include "shared/tablas_intercambio.h"

using namespace pruebas_grupos;
using plataforma::DialogosGuion;
using plataforma::RespuestaCancelar;
using plataforma::RespuestaOK;
using plataforma::RutaMostrada;

// ---------------------------------------------------------------------------------------
// Steps

TEST(Pasos, SiguienteYAnterior) {
  // The rows cover the plain moves, such as 2 going on to 3 and back to 1, and the ends: 7, 19, 20
  // and 24 all go on to 5, and 5 is also what comes before 0, 20 and 24.
  struct Caso {
    int paso, siguiente, anterior;
  } casos[] = {{0, 1, 5}, {1, 2, 0}, {2, 3, 1}, {6, 7, 5}, {7, 5, 6}, {19, 5, 18}, {20, 5, 5}, {24, 5, 5}};
  for (const Caso& c : casos) {
    EXPECT_EQ(PasoSiguiente(c.paso), c.siguiente) << c.paso;
    EXPECT_EQ(PasoAnterior(c.paso), c.anterior) << c.paso;
  }
}

// ---------------------------------------------------------------------------------------
// Data folders and tables

using CarpetasDatos = EntornoGrupos;

TEST_F(CarpetasDatos, CrearTablasCreaLasQueFaltanYVaciaLasDeTrabajo) {
  NuevaCarpeta("Curso2024");
  for (const TLayoutTabla& t : TablasCarpeta()) {
    EXPECT_TRUE(ExisteEnCarpeta(estado_.CarpetaActual, t.nombre, "dbf")) << t.nombre;
    EXPECT_TRUE(ExisteEnCarpeta(estado_.CarpetaActual, t.nombre, "mdx")) << t.nombre;
  }
  EXPECT_EQ(TablasCarpeta().size(), 12u);
  // These totals pin the layouts: a field added to one or dropped from it shows up here. A
  // converted older folder is checked against the same three numbers further down.
  EXPECT_EQ(plataforma::LeerCampos(AliasGrupos, "cursos").size(), 38u);
  EXPECT_EQ(plataforma::LeerCampos(AliasGrupos, "asigcur").size(), 43u);
  EXPECT_EQ(plataforma::LeerCampos(AliasGrupos, "alum").size(), 48u);
  // Field 5 is ASIGS, after the five leading fields. Its width of 256 is one more than a single
  // byte holds, so a width cut to one byte would come back as 0.
  EXPECT_EQ(plataforma::LeerCampos(AliasGrupos, "tipos2")[5].tamano, 256);

  // One data table and two work tables get a row, so that the second creation shows which rows
  // stay and which go.
  AgregarFilas(AliasGrupos, "cursos", {{{"N", 1}, {"ABREV", "E1"}, {"TNC", "1ESO2"}}});
  AgregarFilas(AliasGrupos, "tipos2", {{{"N", 1}, {"TNC", "1ESO2"}}});
  AgregarFilas(AliasGrupos, "conex", {{{"TNC", "1ESO2"}}});
  // tipgrup loses both of its files and has to be created anew. It is a data table, so the second
  // call makes it because it is missing and not because it empties it.
  fs::remove(Prog("Curso2024/tipgrup.dbf"));
  fs::remove(Prog("Curso2024/tipgrup.mdx"));
  fs::remove(Prog("Curso2024/cursos.mdx"));  // a lost index is built again, its rows stay

  // This call meets every case at once: cursos has rows but no index, tipgrup is not there, tipos2
  // and conex are work tables with rows, and the others are complete.
  CrearTablasCarpeta(estado_.CarpetaActual);
  // Reading in TNC order needs the rebuilt tag, so this line checks the index as well as the
  // surviving row.
  EXPECT_EQ(Columna(AliasGrupos, "cursos", "TNC", "TNC"), std::vector<std::string>{"1ESO2"});
  EXPECT_TRUE(Columna(AliasGrupos, "tipos2", "TNC").empty());
  EXPECT_TRUE(Columna(AliasGrupos, "conex", "TNC").empty());
  EXPECT_TRUE(ExisteEnCarpeta(estado_.CarpetaActual, "tipgrup", "dbf"));
}

TEST_F(CarpetasDatos, ListaSoloCarpetasCorrientes) {
  EXPECT_TRUE(ListarCarpetasDatos(estado_.CarpetaPrograma).empty());
  // B is made before A, so the expected list also shows that the names come back sorted and not in
  // the order of creation.
  fs::create_directory(Prog("B"));
  fs::create_directory(Prog("A"));
  fs::create_directory(Prog(".oculta"));
  fs::create_directory(Prog("solo_lectura"));
  plataforma::pruebas::EscribirArchivo(Prog("archivo.dbf"), "x");
  // Without its owner's write permission the folder cannot take a user's data, and the list has to
  // leave it out.
  fs::permissions(Prog("solo_lectura"), fs::perms::owner_write, fs::perm_options::remove);
  std::vector<std::string> esperadas{"A", "B"};
  // For root the permission bits do not forbid writing, so access succeeds and the folder is
  // rightly listed. Asking access here keeps the expectation correct for either kind of user.
  if (::access(Prog("solo_lectura").c_str(), W_OK) == 0) esperadas.push_back("solo_lectura");  // root
  EXPECT_EQ(ListarCarpetasDatos(estado_.CarpetaPrograma), esperadas);
  fs::permissions(Prog("solo_lectura"), fs::perms::owner_all, fs::perm_options::add);
}

TEST_F(CarpetasDatos, SeleccionComprobandoElFormato) {
  DialogosGuion guion;
  NuevaCarpeta("Actual");
  // A row in a work table, put there so that its disappearance proves that selecting a folder
  // recreates those tables.
  AgregarFilas(AliasGrupos, "tipgrup2", {{{"N", 1}}});
  // Cleared so that the value checked below can only come from the selection.
  estado_.CarpetaActual.clear();
  EXPECT_TRUE(SeleccionarCarpetaDatos(estado_, "Actual"));
  // The state holds the folder in two forms: CarpetaActual with backslashes and a closing one,
  // ready for a table name to be added, and RutaDatos as the user sees it on this machine.
  EXPECT_EQ(estado_.CarpetaActual, estado_.CarpetaPrograma + "Actual\\");
  EXPECT_EQ(estado_.RutaDatos, RutaMostrada(estado_.CarpetaActual));
  EXPECT_EQ(estado_.RutaDatos.find('\\'), std::string::npos);
  EXPECT_TRUE(Columna(AliasGrupos, "tipgrup2", "N").empty());  // the work tables start empty

  fs::create_directory(Prog("Vacia"));
  // Answers are queued before the call that needs them, because the message is shown and answered
  // inside that call.
  guion.ResponderMensaje(RespuestaOK);
  EXPECT_FALSE(SeleccionarCarpetaDatos(estado_, "Vacia"));
  // A refused folder leaves none selected: the earlier choice, Actual, is not kept.
  EXPECT_TRUE(estado_.CarpetaActual.empty());
  ASSERT_EQ(guion.Preguntas().size(), 1u);
  EXPECT_EQ(guion.Preguntas()[0].texto, "Formato de datos desconocido");
  EXPECT_EQ(guion.Preguntas()[0].titulo, "Atención");

  fs::create_directory(Prog("Rara"));
  // A cursos table with the single field N fits neither the current layout nor the older one, so
  // the presence of the file alone is not enough.
  plataforma::CrearTabla(estado_.CarpetaPrograma + "Rara", "cursos", {{"N", TipoCampo::SmallInt}}, {});
  guion.ResponderMensaje(RespuestaOK);
  EXPECT_FALSE(SeleccionarCarpetaDatos(estado_, "Rara"));
  EXPECT_EQ(guion.Preguntas().back().texto, "Formato de datos desconocido");
}

TEST_F(CarpetasDatos, IndicesGrupoYOpcionSeAnadenUnaVez) {
  NuevaCarpeta("D");
  // The rows go in as Zoe of group B and then Ana of group A, the reverse of their group order.
  // Reading them through the new GRUPO tag must therefore turn them round.
  AgregarFilas(AliasGrupos, "alum", {Alumno(1, "Zoe", "1ESO2", {}, false, "B"), Alumno(2, "Ana", "1ESO2", {}, false, "A")});
  AsegurarIndicesAlum(estado_.CarpetaActual);
  std::vector<std::string> nombres;
  for (const auto& d : plataforma::LeerIndices(AliasGrupos, "alum")) nombres.push_back(d.nombre);
  // The new tags come after the four that the table was created with, which shows that the rebuilt
  // index did not lose any.
  EXPECT_EQ(nombres, (std::vector<std::string>{"N", "EXPED", "NOMBRE", "TNC", "GRUPO", "OPCION"}));
  EXPECT_EQ(Columna(AliasGrupos, "alum", "NOMBRE", "GRUPO"), (std::vector<std::string>{"Ana", "Zoe"}));
  // Both tags are there now, so the second call has nothing to add: six definitions, not eight.
  AsegurarIndicesAlum(estado_.CarpetaActual);
  EXPECT_EQ(plataforma::LeerIndices(AliasGrupos, "alum").size(), 6u);
  EXPECT_FALSE(fs::exists(Prog("D/alum.mdx.ant")));
}

TEST_F(CarpetasDatos, SalvarComoCopiaLasTablas) {
  DialogosGuion guion;
  NuevaCarpeta("Origen");
  AgregarFilas(AliasGrupos, "prof", {{{"N", 1}, {"ABREV", "P1"}}});
  fs::create_directory(Prog("Destino"));
  // A file that is not one of the tables, to show that copying into an existing folder does not
  // clear it.
  plataforma::pruebas::EscribirArchivo(Prog("Destino/notas.txt"), "se queda");

  guion.ResponderTexto("Origen");  // the current folder: nothing to do
  EXPECT_EQ(PedirCarpetaCopia(estado_), "");
  // An empty name is answered with a message and the request ends with an empty result; the box is
  // not shown a second time within the same call.
  guion.ResponderTexto("");
  guion.ResponderMensaje(RespuestaOK);
  EXPECT_EQ(PedirCarpetaCopia(estado_), "");
  EXPECT_EQ(guion.Preguntas().back().texto, "Debe escribir un nombre para la carpeta.");
  // A name that climbs out of the program folder is refused with a message, and the caller gets
  // the same empty result as for a cancelled copy.
  guion.ResponderTexto("..\\fuera");
  guion.ResponderMensaje(RespuestaOK);
  EXPECT_EQ(PedirCarpetaCopia(estado_), "");
  // The folder exists, so a name and then a confirmation are needed. Only the path comes back; the
  // copying is done by CopiarDatosA below.
  guion.ResponderTexto("Destino");
  guion.ResponderMensaje(RespuestaOK);
  const std::string nueva = PedirCarpetaCopia(estado_);
  EXPECT_EQ(guion.Preguntas().back().texto, "Esta carpeta ya existe ¿Continuar?");
  ASSERT_EQ(nueva, estado_.CarpetaPrograma + "Destino\\");

  ASSERT_TRUE(CopiarDatosA(estado_, nueva));
  // After the copy the user goes on working in the new folder, so the alias used in the next check
  // already reads from Destino.
  EXPECT_EQ(estado_.CarpetaActual, nueva);
  EXPECT_EQ(Columna(AliasGrupos, "prof", "ABREV"), std::vector<std::string>{"P1"});
  EXPECT_TRUE(fs::exists(Prog("Destino/tipgrup2.dbt")));  // the memo file goes with its table
  EXPECT_TRUE(fs::exists(Prog("Destino/notas.txt")));
  // Catches any dialog that appeared without a queued answer.
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// ---------------------------------------------------------------------------------------
// Import

class Importacion : public EntornoGrupos {
 protected:
  // Each import test starts with the interchange tables filled. Those that need one missing,
  // damaged or shorter change it before calling ImportarDatos.
  void SetUp() override {
    EntornoGrupos::SetUp();
    LlenarIntercambio();
  }
};

TEST_F(Importacion, LlenaLaCarpetaNueva) {
  DialogosGuion guion;
  guion.ResponderTexto("Curso 2024");
  ASSERT_TRUE(ImportarDatos(estado_));
  EXPECT_TRUE(guion.Inesperadas().empty());
  EXPECT_EQ(estado_.CarpetaActual, estado_.CarpetaPrograma + "Curso 2024\\");
  EXPECT_EQ(estado_.RutaDatos, RutaMostrada(estado_.CarpetaActual));
  EXPECT_EQ(estado_.RutaDatos.find('\\'), std::string::npos);

  EXPECT_EQ(Columna(AliasGrupos, "nomasg", "ABREV8"), (std::vector<std::string>{"MATEMAT", "FRANCES"}));
  EXPECT_EQ(Columna(AliasGrupos, "cursos", "TNC"), (std::vector<std::string>{"MESO1", "TESO1", "BACH2"}));
  // N is not taken from the interchange tables' order of keys: it counts the rows as they are
  // written, here 1 to 3.
  EXPECT_EQ(Columna(AliasGrupos, "cursos", "N"), (std::vector<std::string>{"1", "2", "3"}));
  // Each course of ESO 1 takes both subjects, whatever its shift; BACH 2 none.
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "TNC"), (std::vector<std::string>{"MESO1", "MESO1", "TESO1", "TESO1"}));
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "ASIG"), (std::vector<std::string>{"MAT", "FRAN", "MAT", "FRAN"}));
  // The count runs on through the courses, so the subjects of TESO1 are 3 and 4 and do not start
  // again at 1.
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "N"), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "HORAS")[0], "4.5");
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "TIPO")[0], "1");
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "CUENTA")[0], "True");
  EXPECT_TRUE(Columna(AliasGrupos, "grupos", "N").empty());  // no GRUPT
  EXPECT_EQ(Columna(AliasGrupos, "prof", "DEPART"), std::vector<std::string>{"Ciencias"});
  EXPECT_EQ(Columna(AliasGrupos, "aulas", "EDIFICIO"), std::vector<std::string>{"B"});

  TTablaGrupos alum("alum");
  // The table holds the 30 students of MESO1 and one of ZESO9, a course that cursos does not have.
  // That student is imported all the same, with its key.
  ASSERT_EQ(alum.RecordCount(), 31);
  alum.First();
  EXPECT_EQ(alum.Txt("TNC"), "MESO1");
  EXPECT_TRUE(alum.Log("REPITE"));
  EXPECT_FALSE(alum.Log("ANULAR"));
  EXPECT_EQ(alum.Txt("DIV1"), "");  // divisions are not imported
  // The last of the twenty slots, which a copy loop ending one short would leave blank.
  EXPECT_EQ(alum.Txt("ASIG20"), "MAT");
  alum.Last();
  EXPECT_EQ(alum.Txt("TNC"), "ZESO9");
  // Fifty characters are the whole width of NOMBRE, so a name can fill the field to its end.
  EXPECT_EQ(alum.Txt("NOMBRE"), std::string(50, 'n'));

  // 30 students: two groups; MAT held 31 times: two divisions; FRAN by none of them: one.
  TTablaGrupos cursos("cursos");
  // The results fit the whole-number sum n / 30 + 1: 30 students give 2 and none gives 1. The
  // first NGRUP of the NMAXAL fields hold 30 and the rest hold 0.
  cursos.First();
  EXPECT_EQ(cursos.Ent("NGRUP"), 2);
  EXPECT_EQ(cursos.Ent("MAXALUM"), 30);
  EXPECT_EQ(cursos.Ent("NMAXAL2"), 30);
  EXPECT_EQ(cursos.Ent("NMAXAL3"), 0);
  cursos.Next();
  EXPECT_EQ(cursos.Ent("NGRUP"), 1);  // TESO1 has no students
  TTablaGrupos asigcur("asigcur");
  // The first row is MAT of MESO1. Its 31 holders give 31 / 30 + 1 = 2 divisions, with one teacher
  // for each; FRAN, with none, still gets one of both.
  asigcur.First();
  EXPECT_EQ(asigcur.Ent("NDIV"), 2);
  EXPECT_EQ(asigcur.Ent("NPROF"), 2);
  EXPECT_EQ(asigcur.Ent("NMAXAL2"), 30);
  asigcur.Next();
  EXPECT_EQ(asigcur.Ent("NDIV"), 1);
  EXPECT_EQ(asigcur.Ent("NPROF"), 1);
}

TEST_F(Importacion, UnCambioDeLaCarpetaDeIntercambioDejadoAMitadSeCompletaAntes) {
  // A converter ended between moving TTEMP aside and putting its new folder in its place,
  // on a file system that cannot exchange two folders in one step.
  const pid_t terminado = ::fork();
  // _exit leaves the child without running the test program's own cleanup, which belongs to the
  // parent alone.
  if (terminado == 0) ::_exit(0);
  // Waiting for the child also removes its entry from the process table; until then its number
  // would still look like that of a living process.
  ASSERT_EQ(::waitpid(terminado, nullptr, 0), terminado);
  // From here on there is no TTEMP, only the prepared folder under its temporary name. An import
  // that did not finish the change first would find no tables.
  fs::rename(TTemp(), unidad_ / (".TTEMP.nueva-" + std::to_string(terminado)));
  DialogosGuion guion;
  guion.ResponderTexto("C");
  ASSERT_TRUE(ImportarDatos(estado_));
  EXPECT_TRUE(guion.Inesperadas().empty());
  EXPECT_EQ(Columna(AliasGrupos, "nomasg", "ABREV8"), (std::vector<std::string>{"MATEMAT", "FRANCES"}));
  EXPECT_TRUE(fs::is_directory(TTemp()));
}

TEST_F(Importacion, CapacidadesCon29Alumnos) {
  DialogosGuion guion;
  {
    // The block closes the table before the import opens it.
    plataforma::Tabla alumnos(CarpetaIntercambio, "ALUMNOST");
    alumnos.Open();
    alumnos.Last();
    // The last row is the student of ZESO9 and the first is one of MESO1, so exactly 29 of MESO1
    // are left.
    alumnos.Delete();
    alumnos.First();
    alumnos.Delete();
  }
  guion.ResponderTexto("C");
  ASSERT_TRUE(ImportarDatos(estado_));
  TTablaGrupos cursos("cursos");
  cursos.First();
  // 29 / 30 + 1 = 1. Together with the 30 students of the full import this fixes the limit: the
  // thirtieth student is the one that opens a second group.
  EXPECT_EQ(cursos.Ent("NGRUP"), 1);
  EXPECT_EQ(cursos.Ent("NMAXAL1"), 30);
  EXPECT_EQ(cursos.Ent("NMAXAL2"), 0);
}

// An interchange table whose header disagrees with itself or with its file is refused with
// the engine's message naming it, before the new folder is made: nothing is imported.
TEST_F(Importacion, UnaTablaDanadaSeRechazaSinImportarNada) {
  // One table of subjects and one of students, each with every kind of header damage, so the check
  // cannot be limited to the first table it opens.
  for (const char* tabla : {"ASIGNOMT", "ALUMNOST"}) {
    for (const auto& dano : plataforma::pruebas::DanosDeEncabezado()) {
      SCOPED_TRACE(std::string(tabla) + ": " + dano.nombre);
      // A new script for each case, so that the count of questions below starts from zero.
      DialogosGuion guion;
      plataforma::pruebas::Danada danada(
          plataforma::RutaLocal(plataforma::UnirRuta(CarpetaIntercambio, std::string(tabla) + ".DBF")), dano.cambio);
      guion.ResponderTexto("Nueva");
      guion.ResponderMensaje(RespuestaOK);
      EXPECT_FALSE(ImportarDatos(estado_));
      ASSERT_EQ(guion.Preguntas().size(), 2u);  // the folder's name, then the refusal
      // The message has to name the table at fault, since the user sees no other hint of which one
      // it is.
      EXPECT_THAT(guion.Preguntas().back().texto, ::testing::HasSubstr(tabla));
      EXPECT_THAT(guion.Preguntas().back().texto,
                  ::testing::AnyOf(::testing::HasSubstr("está dañada"), ::testing::HasSubstr("está truncada")));
      // The folder is not made and the state stays empty, so the same name can be tried again
      // without being asked about an existing folder.
      EXPECT_FALSE(fs::exists(Prog("Nueva")));
      EXPECT_TRUE(estado_.CarpetaActual.empty());
      EXPECT_TRUE(guion.Inesperadas().empty());
    }
  }
}

TEST_F(Importacion, CarpetaExistenteYTablasQueFaltan) {
  DialogosGuion guion;
  fs::create_directory(Prog("Vieja"));
  plataforma::pruebas::EscribirArchivo(Prog("Vieja/otro.txt"), "se queda");
  // Not a table at all, and in capitals. If the user goes on with this folder, it must give way to
  // a new alum that can be read.
  plataforma::pruebas::EscribirArchivo(Prog("Vieja/ALUM.DBF"), "basura");

  guion.ResponderTexto("Vieja");
  // Cancel answers the question about the existing folder, and the import stops before it selects
  // anything.
  guion.ResponderMensaje(RespuestaCancelar);
  EXPECT_FALSE(ImportarDatos(estado_));
  EXPECT_EQ(guion.Preguntas().back().texto, "Esta carpeta ya existe ¿Continuar?");
  EXPECT_TRUE(estado_.CarpetaActual.empty());

  // Now the folder's name is new, so the only message expected is the one about the missing table.
  fs::remove(TTemp("ALUMNOST.dbf"));
  guion.ResponderTexto("Nueva");
  guion.ResponderMensaje(RespuestaOK);
  EXPECT_FALSE(ImportarDatos(estado_));
  EXPECT_NE(guion.Preguntas().back().texto.find("ALUMNOST"), std::string::npos);
  // The missing table is named by its path on this machine, not by a drive letter.
  EXPECT_NE(guion.Preguntas().back().texto.find(plataforma::RutaPrograma(unidad_.Ruta() / "TTEMP")), std::string::npos)
      << guion.Preguntas().back().texto;
  EXPECT_EQ(guion.Preguntas().back().texto.find("C:"), std::string::npos);
  EXPECT_FALSE(fs::exists(Prog("Nueva")));

  // Put back without rows, which is why the import below ends with an empty alum: a table that is
  // empty is accepted, one that is missing is not.
  plataforma::CrearTabla(CarpetaIntercambio, "ALUMNOST", CamposAlumnosT(), {});
  // The same folder as in the cancelled attempt, this time confirmed.
  guion.ResponderTexto("Vieja");
  guion.ResponderMensaje(RespuestaOK);
  ASSERT_TRUE(ImportarDatos(estado_));
  EXPECT_TRUE(fs::exists(Prog("Vieja/otro.txt")));
  // Reading alum at all shows that the file of plain text was replaced by a real table.
  EXPECT_TRUE(Columna(AliasGrupos, "alum", "N").empty());

  guion.Cancelar(DialogosGuion::Tipo::PedirTexto);  // the box's Cancel answers its proposal
  EXPECT_TRUE(ImportarDatos(estado_));
  // The proposed name is used, so here Cancel in the name box does not stop the import.
  EXPECT_TRUE(fs::exists(Prog("Nueva Carpeta/cursos.dbf")));
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// ---------------------------------------------------------------------------------------
// Conversion of an older folder

class Conversion : public EntornoGrupos {
 protected:
  // Builds a folder in the older layout and leaves it as the current one. conIndiceAlum decides
  // whether alum gets its index on N, the difference on which the two conversion tests turn.
  void CrearAntigua(bool conIndiceAlum) {
    fs::create_directory(Prog("Q2"));
    const std::string carpeta = estado_.CarpetaPrograma + "Q2\\";
    // The alias has to point at the folder before the tables are created, because CrearTabla
    // reaches it through the alias.
    AbrirAliasGrupos(carpeta);
    estado_.CarpetaActual = carpeta;
    plataforma::CrearTabla(AliasGrupos, "cursos",
                           {{"N", TipoCampo::SmallInt}, {"ABREV", TipoCampo::String, 3}, {"TURNO", TipoCampo::String, 1},
                            {"NIVEL", TipoCampo::String, 5}, {"CURSO", TipoCampo::String, 3}, {"TNC", TipoCampo::String, 9}},
                           {{"N", "", false}});
    plataforma::CrearTabla(AliasGrupos, "asigcur",
                           {{"N", TipoCampo::SmallInt}, {"TNC", TipoCampo::String, 9}, {"ASIG", TipoCampo::String, 4},
                            {"HORAS", TipoCampo::Float}, {"CUENTA", TipoCampo::Boolean}, {"MOSTRAR", TipoCampo::Boolean},
                            {"CONTADOR", TipoCampo::SmallInt}},
                           {{"N", "", false}});
    // All the current fields but ANULAR: 7 + 2 * 20 = 47, one fewer than the 48 of today's alum.
    std::vector<DefCampo> alum{{"N", TipoCampo::SmallInt},     {"EXPED", TipoCampo::String, 20},
                               {"NOMBRE", TipoCampo::String, 50}, {"GRUPO", TipoCampo::String, 2},
                               {"TNC", TipoCampo::String, 9},     {"OPCION", TipoCampo::String, 1},
                               {"REPITE", TipoCampo::Boolean}};
    for (int k = 1; k <= 20; ++k) {
      alum.push_back({Campo("ASIG", k), TipoCampo::String, 4});
      alum.push_back({Campo("DIV", k), TipoCampo::String, 1});
    }
    plataforma::CrearTabla(AliasGrupos, "alum", alum, conIndiceAlum ? std::vector<plataforma::DefIndice>{{"N", "", false}}
                                                                    : std::vector<plataforma::DefIndice>{});
    // The N values, 7 and then 3, are out of order on purpose: a conversion that renumbered or
    // sorted the rows would show in the checks.
    AgregarFilas(AliasGrupos, "cursos",
                 {{{"N", 7}, {"ABREV", "E1"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"TNC", "MESO1"}},
                  {{"N", 3}, {"ABREV", "E2"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "2"}, {"TNC", "MESO2"}}});
    AgregarFilas(AliasGrupos, "asigcur",
                 {{{"N", 2}, {"TNC", "MESO1"}, {"ASIG", "MAT"}, {"HORAS", 2.5}, {"CUENTA", true}, {"CONTADOR", 4}}});
    // One student uses the first slot and the other the twentieth, so both ends of the numbered
    // fields have to be carried over. Luis has no GRUPO and no REPITE, which covers blank values.
    AgregarFilas(AliasGrupos, "alum",
                 {{{"N", 5}, {"EXPED", "X1"}, {"NOMBRE", "Ana"}, {"GRUPO", "A"}, {"TNC", "MESO1"}, {"REPITE", true},
                   {"ASIG1", "MAT"}, {"DIV1", "1"}},
                  {{"N", 4}, {"EXPED", "X2"}, {"NOMBRE", "Luis"}, {"TNC", "MESO1"}, {"ASIG20", "MAT"}}});
  }
};

TEST_F(Conversion, ReescribeLasTresTablasConservandoFilas) {
  DialogosGuion guion;
  CrearAntigua(true);
  // OK accepts the question about transforming the data.
  guion.ResponderMensaje(RespuestaOK);
  ASSERT_TRUE(SeleccionarCarpetaDatos(estado_, "Q2"));
  EXPECT_EQ(guion.Preguntas().at(0).texto, "Datos versión Q2 ¿Transformar?");
  EXPECT_EQ(plataforma::LeerCampos(AliasGrupos, "cursos").size(), 38u);
  EXPECT_EQ(plataforma::LeerCampos(AliasGrupos, "asigcur").size(), 43u);
  EXPECT_EQ(plataforma::LeerCampos(AliasGrupos, "alum").size(), 48u);
  // Row order and numbers are as they were written, 7 before 3.
  EXPECT_EQ(Columna(AliasGrupos, "cursos", "N"), (std::vector<std::string>{"7", "3"}));
  EXPECT_EQ(Columna(AliasGrupos, "cursos", "TNC", "TNC"), (std::vector<std::string>{"MESO1", "MESO2"}));
  EXPECT_EQ(Columna(AliasGrupos, "alum", "NOMBRE"), (std::vector<std::string>{"Ana", "Luis"}));
  EXPECT_EQ(Columna(AliasGrupos, "alum", "N"), (std::vector<std::string>{"5", "4"}));
  // The older table had no such field; the conversion gives it a definite False instead of leaving
  // it blank.
  EXPECT_EQ(Columna(AliasGrupos, "alum", "ANULAR"), (std::vector<std::string>{"False", "False"}));
  EXPECT_EQ(Columna(AliasGrupos, "alum", "DIV1")[0], "1");
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "HORAS"), std::vector<std::string>{"2.5"});
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "CONTADOR"), std::vector<std::string>{"4"});
  // Capacities from the students; TIPO, BLOPT and NASALUM stay empty.
  EXPECT_EQ(Columna(AliasGrupos, "cursos", "MAXALUM"), (std::vector<std::string>{"30", "30"}));
  // MESO1 has two students and MESO2 none, and both come to one group, as n / 30 + 1 gives for any
  // number below 30.
  EXPECT_EQ(Columna(AliasGrupos, "cursos", "NGRUP"), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "NDIV"), std::vector<std::string>{"1"});
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "TIPO"), std::vector<std::string>{""});
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "BLOPT"), std::vector<std::string>{""});
  // Names that the conversion might leave behind; afterwards the folder must hold no table under
  // any of them.
  for (const char* resto : {"cursosb", "cursosq2", "alumb", "asigcurq2"})
    EXPECT_FALSE(ExisteEnCarpeta(estado_.CarpetaActual, resto, "dbf")) << resto;
  // Selected again: the current format, no question.
  EXPECT_TRUE(SeleccionarCarpetaDatos(estado_, "Q2"));
  // Still the one question from the first selection.
  EXPECT_EQ(guion.Preguntas().size(), 1u);
}

TEST_F(Conversion, SinIndiceDeAlumnosQuedaAntiguaYRechazoDeja) {
  DialogosGuion guion;
  CrearAntigua(false);
  // Refusing the conversion leaves the folder unselected and its tables untouched: cursos keeps
  // its six fields.
  guion.ResponderMensaje(RespuestaCancelar);
  EXPECT_FALSE(SeleccionarCarpetaDatos(estado_, "Q2"));
  EXPECT_TRUE(estado_.CarpetaActual.empty());
  EXPECT_EQ(plataforma::LeerCampos(AliasGrupos, "cursos").size(), 6u);

  // The refusal cleared the current folder, so it is set again by hand to call the conversion
  // directly, without the question.
  estado_.CarpetaActual = estado_.CarpetaPrograma + "Q2\\";
  ConvertirVersionAnterior(estado_.CarpetaActual);
  EXPECT_EQ(plataforma::LeerCampos(AliasGrupos, "cursos").size(), 38u);
  EXPECT_EQ(plataforma::LeerCampos(AliasGrupos, "asigcur").size(), 43u);
  // Without an index alum is left as it was, with 47 fields and no ANULAR, while cursos and
  // asigcur are rewritten.
  EXPECT_EQ(plataforma::LeerCampos(AliasGrupos, "alum").size(), 47u);
}

// ---------------------------------------------------------------------------------------
// Export

class Exportacion : public EntornoGrupos {
 protected:
  void SetUp() override {
    EntornoGrupos::SetUp();
    NuevaCarpeta("D");
    // MAT is also in the interchange table, under an older name, and NUE is not. One is there to
    // be updated and the other to be added.
    AgregarFilas(AliasGrupos, "nomasg", {{{"N", 1}, {"ABREV", "MAT"}, {"ABREV8", "MATES"}, {"NOMBRE", "Matemáticas II"}},
                                         {{"N", 2}, {"ABREV", "NUE"}, {"ABREV8", "NUEVA"}, {"NOMBRE", "Nueva"}}});
    AgregarFilas(AliasGrupos, "cursos",
                 {{{"N", 1}, {"ABREV", "E1"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"TNC", "MESO1"}}});
    // The third row belongs to TESO1, which cursos does not have, and must not reach ASIGCURT.
    AgregarFilas(AliasGrupos, "asigcur", {{{"N", 1}, {"TNC", "MESO1"}, {"ASIG", "MAT"}, {"HORAS", 5}},
                                          {{"N", 2}, {"TNC", "MESO1"}, {"ASIG", "ING"}, {"HORAS", 3.5}},
                                          {{"N", 3}, {"TNC", "TESO1"}, {"ASIG", "MAT"}, {"HORAS", 9}}});
    // Two types in group A, one in B, one of a course that is gone.
    AgregarFilas(AliasGrupos, "tipgrup",
                 {{{"N", 1}, {"TNC", "MESO1"}, {"TNCG", "MESO1B"}, {"GRUPO", "B"}, {"NALUM", 3}},
                  {{"N", 2}, {"TNC", "MESO1"}, {"TNCG", "MESO1A"}, {"GRUPO", "A"}, {"NALUM", 4}, {"ASIG1", "MAT"},
                   {"DIV1", "1"}, {"CON1", " a"}},
                  {{"N", 3}, {"TNC", "MESO1"}, {"TNCG", "MESO1A"}, {"GRUPO", "A"}, {"NALUM", 2}},
                  {{"N", 4}, {"TNC", "XESO9"}, {"TNCG", "XESO9A"}, {"GRUPO", "A"}, {"NALUM", 2}}});
    // conex as the workbench of another course left it: the export takes it again from tipgrup.
    AgregarFilas(AliasGrupos, "conex", {{{"TNC", "XESO9"}, {"CON", "z"}, {"ASIGDIV", "LAT .1"}}});
    AgregarFilas(AliasGrupos, "prof", {{{"N", 1}, {"ABREV", "P1"}, {"NOMBRE", "Nuevo nombre"}, {"DEPART", "Ciencias"}}});
    // Each subject is written with its division after the colon, filling the slots in order: Ana
    // has MAT in division 1 and ING in division 2. The third student's course, QQQ, is not in
    // cursos.
    AgregarFilas(AliasGrupos, "alum",
                 {Alumno(1, "Ana", "MESO1", {"MAT:1", "ING:2"}, false, "A"), Alumno(2, "Luis", "MESO1", {"MAT:2"}, false, "B"),
                  Alumno(3, "Sin curso", "QQQ", {}, false, "A")});

    CrearTablaIntercambio(TablasIntercambio::AsigNomT(TConvertidor::Yedra));
    CrearTablaIntercambio(TablasIntercambio::CursosT(TConvertidor::Yedra));
    CrearTablaIntercambio(TablasIntercambio::GruposT(TConvertidor::Yedra));
    CrearTablaIntercambio(TablasIntercambio::ProfT(TConvertidor::Yedra));
    plataforma::CrearTabla(CarpetaIntercambio, "ASIGCURT", CamposAsigCurT(), {});
    plataforma::CrearTabla(CarpetaIntercambio, "ALUMNOST", CamposAlumnosT(), {});
    // CODTAREA has no counterpart in the data folder, so the export can keep it only by changing
    // the existing row and not writing it anew.
    AgregarFilas(CarpetaIntercambio, "ASIGNOMT",
                 {{{"COD", "MAT"}, {"CODLARGO", "M"}, {"NOMBRE", "Viejo"}, {"CODTAREA", "T1"}}});
    // The same abbreviation as the course in the data folder but another shift. The export has to
    // correct TURNO to M and keep CLAVE.
    AgregarFilas(CarpetaIntercambio, "CURSOST",
                 {{{"ABREV", "E1"}, {"TURNO", "T"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"CLAVE", "K"}}});
    AgregarFilas(CarpetaIntercambio, "ASIGCURT", {{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", 1}}});
    // A group that the data folder does not have; after the export it must be gone.
    AgregarFilas(CarpetaIntercambio, "GRUPOST", {{{"ABREV", "VIEJ"}, {"GRUPO", "Z"}}});
    AgregarFilas(CarpetaIntercambio, "PROFT", {{{"ABREV", "P1"}, {"NOMBRE", "Viejo"}, {"DEPART", "Letras"}}});
    // Student E1 is already there with shift T, although its course in the data folder is of shift
    // M. The checks below depend on that difference.
    AgregarFilas(CarpetaIntercambio, "ALUMNOST",
                 {{{"EXPED", "E1"}, {"NOMBRE", "Ana vieja"}, {"TURNO", "T"}, {"NIVEL", "ESO"}, {"CURSO", "1"}}});
  }

  // Everything that must hold after an export, gathered here so that it can be checked again after
  // a second one.
  void ComprobarIntercambio() {
    // The groups come from tipgrup joined with cursos: abbreviation E1 plus the group letter. The
    // two types of group A give a single row, and XESO9 gives none because its course does not
    // exist.
    EXPECT_EQ(Columna(AliasGrupos, "grupos", "ABREV"), (std::vector<std::string>{"E1A", "E1B"}));
    EXPECT_EQ(Columna(AliasGrupos, "grupos", "N"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Columna(AliasGrupos, "grupos", "TNCG"), (std::vector<std::string>{"MESO1A", "MESO1B"}));

    EXPECT_EQ(Columna(CarpetaIntercambio, "ASIGNOMT", "COD"), (std::vector<std::string>{"MAT", "NUE"}));
    EXPECT_EQ(Columna(CarpetaIntercambio, "ASIGNOMT", "NOMBRE"), (std::vector<std::string>{"Matemáticas II", "Nueva"}));
    EXPECT_EQ(Columna(CarpetaIntercambio, "ASIGNOMT", "CODLARGO"), (std::vector<std::string>{"MATES", "NUEVA"}));
    // T1 survives on the row that was updated; the added subject has nothing to put there.
    EXPECT_EQ(Columna(CarpetaIntercambio, "ASIGNOMT", "CODTAREA"), (std::vector<std::string>{"T1", ""}));
    EXPECT_EQ(Columna(CarpetaIntercambio, "CURSOST", "TURNO"), std::vector<std::string>{"M"});
    EXPECT_EQ(Columna(CarpetaIntercambio, "CURSOST", "CLAVE"), std::vector<std::string>{"K"});
    // The subjects of MESO1 under ESO 1; the one of TESO1 does not belong to the course.
    EXPECT_EQ(Columna(CarpetaIntercambio, "ASIGCURT", "ASIG"), (std::vector<std::string>{"MAT", "ING"}));
    // MAT goes from the old 1 hour to 5, and 3.5 shows that half hours are not rounded.
    EXPECT_EQ(Columna(CarpetaIntercambio, "ASIGCURT", "HORAS"), (std::vector<std::string>{"5", "3.5"}));
    EXPECT_EQ(Columna(CarpetaIntercambio, "GRUPOST", "ABREV"), (std::vector<std::string>{"E1A", "E1B"}));
    EXPECT_EQ(Columna(CarpetaIntercambio, "GRUPOST", "NIVEL"), (std::vector<std::string>{"ESO", "ESO"}));
    EXPECT_EQ(Columna(CarpetaIntercambio, "PROFT", "DEPART"), std::vector<std::string>{"Ciencias"});

    // A student already there keeps its course; a new one takes it from cursos, or none.
    EXPECT_EQ(Columna(CarpetaIntercambio, "ALUMNOST", "EXPED"), (std::vector<std::string>{"E1", "E2", "E3"}));
    EXPECT_EQ(Columna(CarpetaIntercambio, "ALUMNOST", "NOMBRE")[0], "Ana");
    // In order: E1 keeps the T it had, E2 takes M from cursos, and E3 stays blank because QQQ
    // leads to no course.
    EXPECT_EQ(Columna(CarpetaIntercambio, "ALUMNOST", "TURNO"), (std::vector<std::string>{"T", "M", ""}));
    EXPECT_EQ(Columna(CarpetaIntercambio, "ALUMNOST", "GRUPO"), (std::vector<std::string>{"A", "B", "A"}));
    // Ana's second slot held ING in division 2; the other two students have no second subject.
    EXPECT_EQ(Columna(CarpetaIntercambio, "ALUMNOST", "DIV2"), (std::vector<std::string>{"2", "", ""}));
    EXPECT_EQ(Columna(CarpetaIntercambio, "ALUMNOST", "ASIG1"), (std::vector<std::string>{"MAT", "MAT", ""}));

    // Tempox reads tipgrup as it is in the data folder, and conex rebuilt from it for every
    // course, the connection names without blanks.
    EXPECT_EQ(Columna(CarpetaIntercambio, "TIPGRUP", "NALUM", "TNCG"), (std::vector<std::string>{"4", "2", "3", "2"}));
    // The name was stored as " a" in the data folder.
    EXPECT_EQ(Columna(CarpetaIntercambio, "TIPGRUP", "CON1", "TNCG"), (std::vector<std::string>{"a", "", "", ""}));
    // Only one slot has a connection, so conex has one row and the LAT row left there before is
    // gone. The text is the subject filled to four characters, a point and the division.
    EXPECT_EQ(Columna(CarpetaIntercambio, "CONEX", "ASIGDIV"), std::vector<std::string>{"MAT .1"});
    // The course key with the connection name joined to it, again without its blank.
    EXPECT_EQ(Columna(CarpetaIntercambio, "CONEX", "TNCCON"), std::vector<std::string>{"MESO1a"});
    // The index travels with the table and has to match the folder's own byte for byte.
    EXPECT_EQ(plataforma::pruebas::LeerArchivo(TTemp("TIPGRUP.MDX")), plataforma::pruebas::LeerArchivo(Prog("D/tipgrup.mdx")));
  }
};

// The second export starts from what the first one wrote. Rows added twice, or kept values lost on
// a rewrite, would show only then.
TEST_F(Exportacion, EscribeYSeLeeDeNuevoIgualDosVeces) {
  EXPECT_EQ(ExportarIntercambio(estado_.CarpetaActual), "");
  ComprobarIntercambio();
  EXPECT_EQ(ExportarIntercambio(estado_.CarpetaActual), "");
  ComprobarIntercambio();
}

// GRUPOST as the SÉNECA converter wrote it: the units' keys, descriptions and school-day
// plans stay on each unit's row, found by shift, level, course and group whatever Grupos calls
// it; a unit Grupos adds has them blank, one it no longer has is gone. Twice gives the same.
TEST_F(Exportacion, LasUnidadesDelConvertidorConservanClavesYJornada) {
  // The rows from SetUp are of a course with a shift; this case needs one without, whose key is
  // therefore just ESO1.
  plataforma::VaciarTabla(AliasGrupos, "cursos");
  plataforma::VaciarTabla(AliasGrupos, "tipgrup");
  AgregarFilas(AliasGrupos, "cursos",
               {{{"N", 1}, {"ABREV", "E1"}, {"TURNO", ""}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"TNC", "ESO1"}}});
  // The groups are given as C, A, B, while the export has to write them as A, B, C.
  AgregarFilas(AliasGrupos, "tipgrup",
               {{{"N", 1}, {"TNC", "ESO1"}, {"TNCG", "ESO1C"}, {"GRUPO", "C"}},
                {{"N", 2}, {"TNC", "ESO1"}, {"TNCG", "ESO1A"}, {"GRUPO", "A"}},
                {{"N", 3}, {"TNC", "ESO1"}, {"TNCG", "ESO1B"}, {"GRUPO", "B"}}});
  CrearTablaIntercambio(TablasIntercambio::GruposT(TConvertidor::Seneca));
  // The abbreviations, ES1A and ES1B, differ from the E1A and E1B that Grupos forms, so a match by
  // name would find nothing. ES2A has group A as well, but in course 2, so a match by group alone
  // would take the wrong keys.
  AgregarFilas(CarpetaIntercambio, "GRUPOST",
               {{{"ABREV", "ES2A"}, {"NIVEL", "ESO"}, {"CURSO", "2"}, {"GRUPO", "A"}, {"CLAVE", "9000201"},
                 {"CLAVECURSO", "6102"}, {"DESCRIP", "2º ESO"}, {"PLANTILLA", "7001"}},
                {{"ABREV", "ES1B"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "B"}, {"CLAVE", "9000102"},
                 {"CLAVECURSO", "6101"}, {"DESCRIP", "1º ESO"}, {"PLANTILLA", "7002"}},
                {{"ABREV", "ES1A"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}, {"CLAVE", "9000101"},
                 {"CLAVECURSO", "6101"}, {"DESCRIP", "1º ESO"}, {"PLANTILLA", "7001"}}});
  for (int vez = 1; vez <= 2; ++vez) {
    ASSERT_EQ(ExportarIntercambio(estado_.CarpetaActual), "");
    EXPECT_EQ(Columna(CarpetaIntercambio, "GRUPOST", "ABREV"), (std::vector<std::string>{"E1A", "E1B", "E1C"})) << vez;
    EXPECT_EQ(Columna(CarpetaIntercambio, "GRUPOST", "GRUPO"), (std::vector<std::string>{"A", "B", "C"})) << vez;
    // A and B get back the keys of their own rows although those stood in another order. C has no
    // earlier row and stays blank; the key of 2A appears nowhere.
    EXPECT_EQ(Columna(CarpetaIntercambio, "GRUPOST", "CLAVE"),
              (std::vector<std::string>{"9000101", "9000102", ""})) << vez;
    EXPECT_EQ(Columna(CarpetaIntercambio, "GRUPOST", "CLAVECURSO"), (std::vector<std::string>{"6101", "6101", ""}))
        << vez;
    EXPECT_EQ(Columna(CarpetaIntercambio, "GRUPOST", "DESCRIP"), (std::vector<std::string>{"1º ESO", "1º ESO", ""}))
        << vez;
    EXPECT_EQ(Columna(CarpetaIntercambio, "GRUPOST", "PLANTILLA"), (std::vector<std::string>{"7001", "7002", ""}))
        << vez;
  }
  // The table keeps the columns of the converter that made it: the export must not cut it down to
  // the fields it knows.
  EXPECT_EQ(plataforma::LeerCampos(CarpetaIntercambio, "GRUPOST").size(),
            TablasIntercambio::GruposT(TConvertidor::Seneca).campos.size());
}

TEST_F(Exportacion, TablasQueFaltanSeSaltanSinCrearlas) {
  // With ASIGCURT and with AULAT, which SetUp never made, five tables are missing. The export
  // still counts as done, with an empty result.
  for (const char* t : {"ASIGNOMT", "GRUPOST", "PROFT"}) BorrarTablaIntercambio(t);
  fs::remove(TTemp("ASIGCURT.dbf"));  // CURSOST goes with it
  EXPECT_EQ(ExportarIntercambio(estado_.CarpetaActual), "");
  for (const char* t : {"ASIGNOMT", "GRUPOST", "PROFT", "AULAT", "ASIGCURT"}) EXPECT_FALSE(ExisteTablaIntercambio(t)) << t;
  // Still the old T. In a full export this course is changed to M, so the value shows that CURSOST
  // was passed over.
  EXPECT_EQ(Columna(CarpetaIntercambio, "CURSOST", "TURNO"), std::vector<std::string>{"T"});
  // The other tables do not depend on the missing ones: the one student already there and the two
  // new ones.
  EXPECT_EQ(Columna(CarpetaIntercambio, "ALUMNOST", "EXPED").size(), 3u);
  EXPECT_TRUE(fs::exists(TTemp("TIPGRUP.DBF")));
}

TEST_F(Exportacion, SinTiposEnGruposYSinCarpetaDeIntercambio) {
  // Groups are derived from the types, so with no types both group tables must end empty,
  // including the old row of GRUPOST.
  plataforma::VaciarTabla(AliasGrupos, "tipgrup");
  EXPECT_EQ(ExportarIntercambio(estado_.CarpetaActual), "");
  EXPECT_TRUE(Columna(AliasGrupos, "grupos", "N").empty());
  EXPECT_TRUE(Columna(CarpetaIntercambio, "GRUPOST", "ABREV").empty());

  fs::remove_all(TTemp());
  // The result lists the files that could not be written. The tables that are only updated when
  // present are not named, since their absence is no error.
  EXPECT_EQ(ExportarIntercambio(estado_.CarpetaActual), "TIPGRUP.DBF, TIPGRUP.MDX, CONEX.DBF, CONEX.MDX");
}

// ---------------------------------------------------------------------------------------
// The editors' rules

using ReglasEditores = EntornoGrupos;

TEST_F(ReglasEditores, RenumeracionEstable) {
  NuevaCarpeta("D");
  AgregarFilas(AliasGrupos, "prof", {{{"N", 9}, {"ABREV", "ZZ"}}, {{"N", 1}, {"ABREV", "AA"}}, {{"N", 5}, {"ABREV", "MM"}}});
  // The second argument gives the order for the numbers: AA gets 1, MM 2 and ZZ 3. The rows do not
  // move, so read in table order they show 3, 1, 2.
  RenumerarTabla("prof", "ABREV");
  EXPECT_EQ(Columna(AliasGrupos, "prof", "N"), (std::vector<std::string>{"3", "1", "2"}));
  // A second pass starts from numbers that are already right and has to leave them so.
  RenumerarTabla("prof", "ABREV");
  EXPECT_EQ(Columna(AliasGrupos, "prof", "N"), (std::vector<std::string>{"3", "1", "2"}));
}

TEST_F(ReglasEditores, ClasificaLasAsignaturasDelCurso) {
  NuevaCarpeta("D");
  AgregarFilas(AliasGrupos, "asigcur",
               {{{"N", 7}, {"TNC", "C1"}, {"ASIG", "MAT"}, {"HORAS", 4}},
                {{"N", 3}, {"TNC", "C1"}, {"ASIG", "REL"}, {"HORAS", 1}},
                {{"N", 2}, {"TNC", "C1"}, {"ASIG", "ZOO"}},
                {{"N", 4}, {"TNC", "C1"}, {"ASIG", "   "}},
                {{"N", 1}, {"TNC", "C2"}, {"ASIG", ""}},
                {{"N", 1}, {"TNC", "C2"}, {"ASIG", "LAT"}}});
  // MAT for every unannulled student; FRA and ING for some; ZOO only for an annulled one.
  AgregarFilas(AliasGrupos, "alum", {Alumno(1, "A", "C1", {"", "MAT", "FRA"}), Alumno(2, "B", "C1", {"ING", "MAT", "REL"}),
                                     Alumno(3, "C", "C1", {"ZOO"}, true)});
  // The value returned is the highest N of the course before the subjects of type 1 are numbered
  // again, which is why it is 9 although no row ends with that number.
  EXPECT_EQ(ClasificarAsignaturas("C1"), 9);  // 7, then FRA and ING appended
  TTablaGrupos asigcur("asigcur", "ASIG");
  asigcur.FiltrarCurso("C1");
  std::vector<std::string> filas;
  for (asigcur.First(); !asigcur.Eof(); asigcur.Next())
    filas.push_back(asigcur.Txt("ASIG") + " " + asigcur.Txt("TIPO") + " " + asigcur.Txt("N") + " " + asigcur.Txt("HORAS") +
                    " " + asigcur.Txt("CUENTA"));
  // TIPO is 1 for a subject that some students take, 2 for one that all take and 3 for one that
  // none takes, annulled students not counted. Those of type 1 are numbered by name, so REL goes
  // from 3 to 3 after FRA and ING; MAT and ZOO keep 7 and 2. The added rows start with 0 hours and
  // CUENTA true.
  EXPECT_EQ(filas, (std::vector<std::string>{"FRA 1 1 0 True", "ING 1 2 0 True", "MAT 2 7 4 ", "REL 1 3 1 ", "ZOO 3 2  "}));
  // Blank subjects are gone from every course.
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "ASIG").size(), 6u);
}

TEST_F(ReglasEditores, CursoSinAlumnosOTodosAnulados) {
  NuevaCarpeta("D");
  AgregarFilas(AliasGrupos, "asigcur", {{{"N", 5}, {"TNC", "C1"}, {"ASIG", "B"}}, {{"N", 8}, {"TNC", "C1"}, {"ASIG", "A"}},
                                        {{"N", 1}, {"TNC", "C2"}, {"ASIG", "A"}}});
  // With no students at all both subjects are of type 1 and are numbered by name: A gets 1 and B
  // gets 2. The 8 returned is the old highest number, and C2 is not touched.
  EXPECT_EQ(ClasificarAsignaturas("C1"), 8);
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "TIPO"), (std::vector<std::string>{"1", "1", ""}));
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "N"), (std::vector<std::string>{"2", "1", "1"}));

  // One student who is annulled is not the same as no students: the subject then counts as taken
  // by nobody and becomes type 3.
  AgregarFilas(AliasGrupos, "alum", {Alumno(1, "X", "C2", {"A"}, true)});
  EXPECT_EQ(ClasificarAsignaturas("C2"), 1);
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "TIPO")[2], "3");
}

TEST_F(ReglasEditores, CapacidadesAlCerrarYBloques) {
  NuevaCarpeta("D");
  AgregarFilas(AliasGrupos, "cursos", {{{"N", 1}, {"TNC", "C1"}, {"NGRUP", 3}}});
  // Each row differs from the first in one respect that matters: C has no block, D and E are of
  // other types, and F is of another course.
  AgregarFilas(AliasGrupos, "asigcur",
               {{{"TNC", "C1"}, {"ASIG", "A"}, {"TIPO", 1}, {"BLOPT", 2}, {"CUENTA", true}, {"NDIV", 5}},
                {{"TNC", "C1"}, {"ASIG", "B"}, {"TIPO", 1}, {"BLOPT", 2}, {"CUENTA", true}},
                {{"TNC", "C1"}, {"ASIG", "C"}, {"TIPO", 1}, {"BLOPT", 0}, {"CUENTA", true}},
                {{"TNC", "C1"}, {"ASIG", "D"}, {"TIPO", 2}, {"BLOPT", 2}, {"CUENTA", true}, {"MAXALUM", 30}},
                {{"TNC", "C1"}, {"ASIG", "E"}, {"TIPO", 3}},
                {{"TNC", "C2"}, {"ASIG", "F"}, {"TIPO", 1}, {"BLOPT", 2}, {"CUENTA", true}}});
  EXPECT_EQ(GruposDelCurso("C1"), 3);
  // A course that is not there gives -1, which cannot be confused with a number of groups.
  EXPECT_EQ(GruposDelCurso("NO"), -1);
  // Reaches A and B, the subjects of type 1 in block 2 of this course. D has the same block number
  // but is of type 2, and F belongs to C2.
  PropagarBloque("C1", 2, "CUENTA", false);
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "CUENTA"), (std::vector<std::string>{"False", "False", "True", "True", "", "True"}));
  // Block 0 stands for no block, so C is not changed although its own number is 0.
  PropagarBloque("C1", 0, "CUENTA", false);
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "CUENTA")[2], "True");

  // The subjects of types 2 and 3 get as many divisions and teachers as the course has groups,
  // here 3, and D's limit of 30 students becomes 0. Type 1 is left alone: A keeps its 5 divisions.
  CapacidadesAlCerrar("C1", 3);
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "NDIV"), (std::vector<std::string>{"5", "", "", "3", "3", ""}));
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "NPROF"), (std::vector<std::string>{"", "", "", "3", "3", ""}));
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "MAXALUM")[3], "0");
}

TEST_F(ReglasEditores, BotonesDeAlumnos) {
  NuevaCarpeta("D");
  AgregarFilas(AliasGrupos, "alum", {Alumno(1, "A", "C1", {"MAT:1", "FRA:2"}, false, "A"),
                                     Alumno(2, "B", "C1", {"ING:1"}, true, "B"), Alumno(3, "C", "C2", {"MAT:1"}, false, "A")});
  AsegurarIndicesAlum(estado_.CarpetaActual);
  TTablaGrupos alum("alum", "GRUPO");  // an order that the change itself alters
  alum.FiltrarCurso("C1");
  auto anular = [] { return Columna(AliasGrupos, "alum", "ANULAR"); };
  // Neither a blank subject nor one that nobody takes annuls anyone, even though the students have
  // empty slots that would equal a blank.
  AnularConAsignatura(alum, "");
  AnularConAsignatura(alum, "XXX");
  EXPECT_EQ(anular(), (std::vector<std::string>{"False", "True", "False"}));
  // The filter limits the change to C1: its two students swap values and the one of C2 stays as it
  // was.
  InvertirAnular(alum);
  EXPECT_EQ(anular(), (std::vector<std::string>{"True", "False", "False"}));
  InvertirAnular(alum);
  EXPECT_EQ(anular(), (std::vector<std::string>{"False", "True", "False"}));
  // Ana is annulled for having FRA; B, annulled before, stays so without having it. The call adds
  // to the marks and does not remove any.
  AnularConAsignatura(alum, "FRA");
  EXPECT_EQ(anular(), (std::vector<std::string>{"True", "True", "False"}));
  LimpiarAnular(alum);
  EXPECT_EQ(anular(), (std::vector<std::string>{"False", "False", "False"}));
  // Emptying GRUPO moves each row within the index that the table is being read by. Both students
  // of the course must be reached all the same, and the one of C2 must keep its group and
  // division.
  LimpiarGruposYDivisiones(alum);
  EXPECT_EQ(Columna(AliasGrupos, "alum", "GRUPO"), (std::vector<std::string>{"", "", "A"}));
  EXPECT_EQ(Columna(AliasGrupos, "alum", "DIV2"), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(Columna(AliasGrupos, "alum", "DIV1"), (std::vector<std::string>{"", "", "1"}));
  // Only the divisions are cleared; the subjects stay.
  EXPECT_EQ(Columna(AliasGrupos, "alum", "ASIG2")[0], "FRA");
}

// ---------------------------------------------------------------------------------------
// The line store

using Deposito = EntornoGrupos;

TEST_F(Deposito, SuprimirYRecuperarEnOtraFila) {
  NuevaCarpeta("D");
  AgregarFilas(AliasGrupos, "prof", {{{"N", 1}, {"ABREV", "P1"}, {"NOMBRE", "Uno"}}, {{"N", 2}, {"ABREV", "P2"}},
                                     {{"N", 3}, {"ABREV", "P3"}}});
  TTablaGrupos prof("prof", "N");
  // The number given to new rows on this table. Restoring adds a row, so 99 would appear below if
  // the restored values were not set after it.
  prof.OnNewRecord = [](plataforma::Tabla& t) { t.FieldByName("N").SetAsInteger(99); };
  TDeposito deposito;
  EXPECT_FALSE(deposito.RecuperarLinea(prof, 1));  // nothing stored yet
  prof.First();
  // Stores the current row, P1, before deleting it; the store is a table in the data folder
  // itself.
  ASSERT_TRUE(deposito.SuprimirLinea(prof));
  EXPECT_TRUE(fs::exists(Prog("D/deposito.dbf")));
  EXPECT_EQ(Columna(AliasGrupos, "prof", "ABREV", "N"), (std::vector<std::string>{"P2", "P3"}));

  prof.Last();  // on P3, N 3
  // The second argument is the number for the restored row, so P1 comes back with 3 instead of the
  // 1 it was stored with.
  ASSERT_TRUE(deposito.RecuperarLinea(prof, 3));
  ASSERT_TRUE(deposito.RecuperarLinea(prof, 3));  // the stored row can be restored again
  // A second view without an index shows the rows in table order, with the restored ones at the
  // end.
  TTablaGrupos todos("prof");
  std::vector<std::string> filas;
  for (todos.First(); !todos.Eof(); todos.Next()) filas.push_back(todos.Txt("ABREV") + todos.Txt("N") + todos.Txt("NOMBRE"));
  // Each text is abbreviation, number and name run together: "P13Uno" is P1, 3, Uno.
  EXPECT_EQ(filas, (std::vector<std::string>{"P22", "P33", "P13Uno", "P13Uno"}));

  // Another table's structure: nothing restored.
  TTablaGrupos aulas("aulas");
  // aulas shares N, ABREV and NOMBRE with prof but has EDIFICIO where prof has DEPART. That one
  // field is enough to refuse the row.
  EXPECT_FALSE(deposito.RecuperarLinea(aulas, 1));
  EXPECT_TRUE(aulas.IsEmpty());
  EXPECT_FALSE(deposito.SuprimirLinea(aulas));  // empty: nothing deleted
  EXPECT_TRUE(EstructuraDistinta(prof, aulas));
  EXPECT_FALSE(EstructuraDistinta(prof, todos));
}

// ---------------------------------------------------------------------------------------
// The listings' rules

using ReglasListados = EntornoGrupos;

TEST_F(ReglasListados, TituloTextoYFilas) {
  TOpcionesListado o;
  EXPECT_EQ(TituloListado("MESO1", o), "Listado de alumnos de MESO1");
  // A division without a subject has no effect on the title, just as it has none on the rows
  // chosen below.
  o.div = "2";
  EXPECT_EQ(TituloListado("MESO1", o), "Listado de alumnos de MESO1");
  o = {"A", "MAT", "2", true, true};
  EXPECT_EQ(TituloListado("MESO1", o), "Listado de alumnos de MESO1 del grupo A con la asignatura MAT división 2");

  NuevaCarpeta("D");
  std::vector<std::string> veinte;
  // The codes AB10 to AB29 fill all twenty slots, enough text to reach the cut in TextoAsigs.
  for (int k = 0; k < 20; ++k) veinte.push_back("AB" + std::to_string(10 + k));
  AgregarFilas(AliasGrupos, "alum", {Alumno(1, "Ana", "C", {"", "", "MAT:2", "FRA:1"}, false, "A"),
                                     Alumno(2, "Bea", "C", {"MAT:1"}, false, "A"), Alumno(3, "Eva", "C", veinte, false, "B")});
  TTablaGrupos alum("alum");
  alum.First();
  // Ana's first two slots are blank and leave no separator behind.
  EXPECT_EQ(TextoAsigs(alum, true), "MAT, FRA");
  EXPECT_EQ(TextoAsigs(alum, false), "");
  alum.Last();
  EXPECT_EQ(TextoAsigs(alum, true).size(), 100u);

  // The three results of each case are for Ana, Bea and Eva. "A " finds nobody because groups are
  // compared exactly; MAT with division 2 leaves out Bea, who has it in division 1; and AB29 sits
  // in Eva's twentieth slot, the last one searched.
  struct Caso {
    TOpcionesListado o;
    std::vector<bool> filas;
  } casos[] = {
      {{}, {true, true, true}},
      {{"A", "", "", true, true}, {true, true, false}},
      {{"A ", "", "", true, true}, {false, false, false}},
      {{"", "MAT", "", true, true}, {true, true, false}},
      {{"", "MAT", "2", true, true}, {true, false, false}},
      {{"", "", "2", true, true}, {true, true, true}},
      {{"", "AB29", "", false, true}, {false, false, true}},
  };
  for (const Caso& c : casos) {
    std::vector<bool> filas;
    // FilaListada looks at the current row only, so the loop does the moving and collects one
    // answer for each student.
    for (alum.First(); !alum.Eof(); alum.Next()) filas.push_back(FilaListada(alum, c.o));
    EXPECT_EQ(filas, c.filas) << c.o.grupo << "/" << c.o.asig << "/" << c.o.div;
  }
}
