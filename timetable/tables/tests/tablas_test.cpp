// The working tables: their creation and layouts, the staging copies and the import folder,
// the data module's databases, VaciarTabla and the table events.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/dbase/dbase.h"
#include "platform/dialogos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/modelo.h"
#include "timetable/tables/creartablas.h"
#include "timetable/tables/esquemas.h"
#include "timetable/tables/modulo.h"

namespace fs = std::filesystem;
using plataforma::AbortoSilencioso;
using plataforma::DialogosGuion;
using plataforma::Tabla;

namespace {

// Reads in binary mode, so two results can be compared byte for byte. A file that cannot be opened
// gives an empty string, so equal results do not prove that either file exists.
std::string Leer(const fs::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Makes the parent folders first and replaces earlier contents. The stream is a temporary, so the
// file is flushed and closed before the function returns.
void Escribir(const fs::path& ruta, const std::string& contenido) {
  fs::create_directories(ruta.parent_path());
  std::ofstream(ruta, std::ios::binary) << contenido;
}

// The platform calls take paths in the program's own form, not the host's. The tests use
// plataforma::RutaLocal for the way back.
std::string Programa(const fs::path& ruta) { return plataforma::RutaPrograma(ruta); }

// "NAME", "NAME-" (descending) or "NAME=EXPRESSION" for each tag of the table.
std::string Etiquetas(const fs::path& dbf) {
  std::string salida;
  // LeerIndices wants folder and table name apart, hence parent_path and stem. The tags keep the
  // order in which it returns them.
  for (const plataforma::DefIndice& d :
       plataforma::LeerIndices(Programa(dbf.parent_path()), Programa(dbf.stem()))) {
    if (!salida.empty()) salida += ",";
    salida += d.nombre;
    // An expression that only repeats the tag name, in whatever case, is left out. A tag ABREV on
    // ABREV gives "ABREV", while TNCG gives "TNCG=TURNO+NIVEL+CURSO+GRUPO".
    if (!d.expresion.empty() && !plataforma::IgualesSinCaso(d.expresion, d.nombre))
      salida += "=" + d.expresion;
    // The minus goes last, so a descending tag with an expression reads "NAME=EXPRESSION-".
    if (d.descendente) salida += "-";
  }
  return salida;
}

// Gives each test its own start folder and unit folder on disk, but the model is global memory
// shared by the whole process. SetUp therefore has to undo what the previous test left in the
// model as well as prepare the files.
class Tablas : public ::testing::Test {
 protected:
  // The model is reserved once per suite, and SetUp only empties it. The fixtures derived from
  // this one inherit the pair, so each of their suites reserves and frees the model in turn.
  static void SetUpTestSuite() { ASSERT_EQ(ReservarModelo(), 1); }
  static void TearDownTestSuite() { LiberarModelo(); }

  void SetUp() override {
    // The process id keeps simultaneous runs apart, and the test name does the same for the tests
    // of one run.
    raiz_ = fs::temp_directory_path() /
            ("tablas-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that ended early may have left a folder of this name.
    fs::remove_all(raiz_);
    inicio_ = raiz_ / "inicio";
    unidad_ = raiz_ / "unidad";
    fs::create_directories(inicio_);
    fs::create_directories(unidad_ / "TTEMP");
    ::setenv("TEMPOX_UNIDAD", unidad_.c_str(), 1);
    // The working folder belongs to the whole process, so it is kept here for TearDown to restore.
    anterior_ = fs::current_path();
    // This must come before the module is made, because the module takes its database folders from
    // the working folder at construction.
    fs::current_path(inicio_);
    VaciarModelo();
    VaciarSolucion(1);
    // The tests read these two flags to see whether an action marked the data as changed, so each
    // one starts from zero.
    TablaModificada = DatosSinValidar = 0;
    modulo_ = std::make_unique<TDataMod>();
    InstalarTransferencia();
  }

  // The module goes first, while its folders still exist. The working folder is then moved out of
  // raiz_ before that tree is deleted. The reset does no harm when a test has already released the
  // module.
  void TearDown() override {
    modulo_.reset();
    fs::current_path(anterior_);
    fs::remove_all(raiz_);
  }

  // Runs the checker over the tables under raiz_ with the tags the engine reads back.
  void ComprobarEsquemas(const char* conjunto) {
    // The list lies inside the tree that is walked below, but its .txt extension keeps it out of
    // the result.
    const fs::path lista = raiz_ / "etiquetas.txt";
    std::ofstream f(lista);
    for (const auto& e : fs::recursive_directory_iterator(raiz_)) {
      std::string ext = e.path().extension().string();
      // Tables appear on disk as both .dbf and .DBF, so the extension is compared without regard
      // to case.
      if (!plataforma::IgualesSinCaso(ext, ".dbf")) continue;
      // One line per table: its path relative to raiz_, a tab, and its tags.
      f << fs::relative(e.path(), raiz_).string() << '\t' << Etiquetas(e.path()) << '\n';
    }
    // Closed by hand because the script reads the list while this stream would still be in scope,
    // with text possibly left in its buffer.
    f.close();
    // The last word, "trabajo" or "inicio", tells the script which set of tables to expect. A zero
    // exit status is the pass, and the full command is printed on failure.
    const std::string orden = "/usr/bin/python3 " CARPETA_PRUEBAS "/comprobar_esquemas.py " +
                              raiz_.string() + " " + lista.string() + " " + conjunto;
    EXPECT_EQ(std::system(orden.c_str()), 0) << orden;
  }

  TDataMod& M() { return *modulo_; }

  fs::path raiz_, inicio_, unidad_, anterior_;
  // Stands in for the user. A test queues its answers before the action that asks, then reads from
  // Preguntas() what was asked. It is declared before modulo_ and so is destroyed after it.
  DialogosGuion dialogos_;
  std::unique_ptr<TDataMod> modulo_;
};

// ---------------------------------------------------------------------------------------
// Creation

TEST_F(Tablas, CrearTablasDejaCadaTablaVaciaConSuEsquema) {
  // Tables of an earlier data set, one of them in another case and another layout.
  plataforma::CrearTabla(Programa(inicio_), "ASIG", {{"VIEJO", plataforma::TipoCampo::String, 3}},
                         {{"VIEJO", "VIEJO", false}});
  {
    // The inner block ends this table object before CrearTablas has to replace the file.
    Tabla t(Programa(inicio_), "ASIG");
    t.Open();
    t.Append();
    t.FieldByName("VIEJO").SetAsString("abc");
    t.Post();
  }
  CrearTablas();
  CrearTablas();  // a second call deletes and makes everything again
  // On a case-sensitive file system both spellings could exist side by side, which would leave two
  // tables of one name. Either one alone is accepted.
  EXPECT_FALSE(fs::exists(inicio_ / "ASIG.DBF") && fs::exists(inicio_ / "Asig.dbf"));
  ComprobarEsquemas("trabajo");
  for (TwwTable* t : M().Tablas()) EXPECT_FALSE(t->Active()) << t->TableName;
  EXPECT_TRUE(dialogos_.Preguntas().empty());
}

TEST_F(Tablas, LoQueNoEsTablaDeTrabajoQuedaIntacto) {
  // Near misses on purpose: a table with an upper-case extension, an index without its table, a
  // template in a subfolder and a table of an unrelated name. The contents are plain text, so any
  // rewriting as a real table would show.
  const std::map<fs::path, std::string> ajenos = {
      {inicio_ / "confgen.DBF", "presets"},
      {inicio_ / "errores.mdx", "stray index"},
      {inicio_ / "plantillas" / "general" / "NivCurPl.dbf", "template"},
      {inicio_ / "otra.dbf", "other"},
  };
  for (const auto& [ruta, contenido] : ajenos) Escribir(ruta, contenido);
  CrearTablas();
  for (const auto& [ruta, contenido] : ajenos) EXPECT_EQ(Leer(ruta), contenido) << ruta;
  // The import folder is seeded from a fixed choice of tables, not from whatever lies in the start
  // folder.
  EXPECT_FALSE(fs::exists(inicio_ / "Import" / "otra.dbf"));
  EXPECT_FALSE(fs::exists(inicio_ / "Import" / "stocup.dbf"));
}

TEST_F(Tablas, LasCopiasDeTrabajoPasanPorTTEMP) {
  // Three leftovers with different fates: SOLUC.DBF must survive, while the base table and its
  // index, one in upper and one in lower case, must go.
  Escribir(unidad_ / "TTEMP" / "SOLUC.DBF", "interchange");
  Escribir(unidad_ / "TTEMP" / "ASIG.DBF", "a base table left there");
  Escribir(unidad_ / "TTEMP" / "asig.mdx", "its index");
  CrearTablas();
  for (const char* b : {"asig", "prof", "grup", "aula"}) {
    const std::string t = std::string(b) + "temp";
    // Only the number of fields is compared here. The tags are compared in full on the next check.
    EXPECT_EQ(plataforma::LeerCampos(Programa(inicio_), t).size(),
              plataforma::LeerCampos(Programa(inicio_), b).size());
    EXPECT_EQ(Etiquetas(inicio_ / (t + ".dbf")), Etiquetas(inicio_ / (std::string(b) + ".dbf")));
  }
  // The comparison above would also hold if both tag lists were empty, so one known tag with a
  // compound expression is looked for by its text.
  EXPECT_NE(Etiquetas(inicio_ / "gruptemp.dbf").find("TNCG=TURNO+NIVEL+CURSO+GRUPO"),
            std::string::npos);
  // The renamed copies stay in \TTEMP; the base names are gone; the interchange is untouched.
  for (const char* r : {"AsigTemp", "profTemp", "grupTemp", "aulaTemp"}) {
    // fs::exists looks for this exact spelling on a case-sensitive system, so the mixed case of
    // the names is part of what is tested.
    EXPECT_TRUE(fs::exists(unidad_ / "TTEMP" / (std::string(r) + ".dbf"))) << r;
    EXPECT_TRUE(fs::exists(unidad_ / "TTEMP" / (std::string(r) + ".mdx"))) << r;
    // The copy in the start folder is the same table, file for file.
    for (const char* ext : {".dbf", ".mdx"})
      EXPECT_EQ(Leer(plataforma::RutaEnCarpeta(inicio_, std::string(r) + ext)),
                Leer(unidad_ / "TTEMP" / (std::string(r) + ext)))
          << r << ext;
  }
  // Both spellings are checked, since the leftover was written in upper case and the copies start
  // from lower-case base names.
  EXPECT_FALSE(fs::exists(unidad_ / "TTEMP" / "asig.dbf"));
  EXPECT_FALSE(fs::exists(unidad_ / "TTEMP" / "ASIG.DBF"));
  EXPECT_FALSE(fs::exists(unidad_ / "TTEMP" / "asig.mdx"));
  EXPECT_EQ(Leer(unidad_ / "TTEMP" / "SOLUC.DBF"), "interchange");
}

TEST_F(Tablas, SinTTEMPSeAvisaNombrandoLaCarpetaYLasCopiasSeHacenIgual) {
  fs::remove_all(unidad_ / "TTEMP");
  // The answer has to be queued before CrearTablas, which shows the warning while it runs.
  dialogos_.ResponderMensaje(plataforma::RespuestaOK);
  CrearTablas();
  ASSERT_EQ(dialogos_.Preguntas().size(), 1u);  // once, not once per staging table
  const std::string& texto = dialogos_.Preguntas()[0].texto;
  // The message must hold the short folder name and also the full path in the program's form, so
  // the user can tell which unit is meant.
  EXPECT_NE(texto.find("\\TTEMP"), std::string::npos) << texto;
  EXPECT_NE(texto.find(Programa(unidad_ / "TTEMP")), std::string::npos) << texto;
  for (const char* b : {"asig", "prof", "grup", "aula"})
    EXPECT_EQ(Etiquetas(inicio_ / (std::string(b) + "temp.dbf")),
              Etiquetas(inicio_ / (std::string(b) + ".dbf")));
  // The missing folder must not stop the steps that do not depend on it, such as seeding the
  // import folder.
  EXPECT_TRUE(plataforma::ExisteArchivo(Programa(inicio_ / "Import" / "asig.dbf")));
  EXPECT_FALSE(fs::exists(unidad_ / "TTEMP"));  // never created by the program
}

TEST_F(Tablas, LaCarpetaImportSeSiembraArchivoPorArchivoSinSobrescribir) {
  const fs::path imp = inicio_ / "Import";
  fs::create_directories(imp);
  // prof.dbf with a row but no index; an asig.dbf of the import layout with a row.
  const TEsquemaTabla prof = EsquemaProf();
  // The empty index list makes a table without an .mdx, the case where only the index is missing.
  plataforma::CrearTabla(Programa(imp), "prof", prof.campos, {});
  const TEsquemaTabla asig = EsquemaAsigImportacion();
  plataforma::CrearTabla(Programa(imp), "asig", asig.campos, asig.indices);
  for (const char* tabla : {"prof", "asig"}) {
    Tabla t(Programa(imp), tabla);
    t.Open();
    t.Append();
    // One row is enough to make each file differ from a newly created empty one, so an overwrite
    // would show in the byte comparison below.
    t.FieldByName("N").SetAsInteger(7);
    t.Post();
  }
  const std::string profAntes = Leer(imp / "prof.dbf"), asigAntes = Leer(imp / "asig.dbf");
  CrearTablas();
  EXPECT_EQ(Leer(imp / "prof.dbf"), profAntes);
  // The missing index is added beside the table, while the check above shows that the .dbf itself
  // has not changed by a byte.
  EXPECT_TRUE(plataforma::ExisteArchivo(Programa(imp / "prof.mdx")));
  EXPECT_EQ(Leer(imp / "asig.dbf"), asigAntes);
  // The listed spelling is kept.
  EXPECT_TRUE(fs::exists(imp / "NomAsg.dbf"));

  // An asig.dbf without TIPOCON is replaced by an empty one of the import layout.
  const TEsquemaTabla trabajo = EsquemaAsig();
  plataforma::CrearTabla(Programa(imp), "asig", trabajo.campos, trabajo.indices);
  {
    // The row is there so that an empty table at the end proves a replacement and not merely an
    // added field.
    Tabla t(Programa(imp), "asig");
    t.Open();
    t.Append();
    t.FieldByName("ASIG").SetAsString("MAT");
    t.Post();
  }
  CrearTablas();
  const auto campos = plataforma::LeerCampos(Programa(imp), "asig");
  // An ASSERT, because the next line indexes the list. TIPOCON is the twelfth of the fifteen
  // fields, at index 11.
  ASSERT_EQ(campos.size(), 15u);
  EXPECT_EQ(campos[11].nombre, "TIPOCON");
  Tabla t(Programa(imp), "asig");
  t.Open();
  EXPECT_TRUE(t.IsEmpty());
}

// ---------------------------------------------------------------------------------------
// Data module

TEST_F(Tablas, LasBasesDeDatosApuntanBajoLaCarpetaDeInicio) {
  // The module built by SetUp points at inicio_, so it is released and a new one made once the
  // working folder has changed.
  modulo_.reset();
  // The space in the name checks that the paths are carried through whole.
  const fs::path otra = raiz_ / "Otra Carpeta";
  fs::create_directories(otra / "plantillas" / "general");
  fs::create_directories(otra / "Departamentos");
  fs::current_path(otra);
  modulo_ = std::make_unique<TDataMod>();
  EXPECT_EQ(DataMod, modulo_.get());
  EXPECT_EQ(plataforma::RutaLocal(CarpetaInicio), otra);
  // The three database names are asked for in different cases, since the lookup must not depend on
  // case.
  EXPECT_EQ(plataforma::RutaLocal(plataforma::CarpetaBasedatos("TEMPOX")), otra);
  EXPECT_EQ(plataforma::RutaLocal(plataforma::CarpetaBasedatos("TempoxPl")),
            otra / "plantillas" / "general");
  EXPECT_EQ(plataforma::RutaLocal(plataforma::CarpetaBasedatos("tempoxdepart")),
            otra / "Departamentos");
  EXPECT_EQ(M().Database.DriverName, "STANDARD");
  CrearTablas();
  EXPECT_TRUE(fs::exists(otra / "Asig.dbf"));
  // Nothing may land in the folder that was current when the test began.
  EXPECT_FALSE(fs::exists(inicio_ / "Asig.dbf"));
  M().TablaProf.Open();
  EXPECT_TRUE(M().TablaProf.IsEmpty());
}

TEST_F(Tablas, VaciarTablaConservaCamposEIndices) {
  CrearTablas();
  M().TablaProf.Open();
  M().TablaProf.Append();  // the new-row event posts the row
  M().TablaProf.Append();
  // Two rows without a call to Post, because each Append is completed by the event.
  EXPECT_EQ(M().TablaProf.RecordCount(), 2);
  M().TablaProf.Close();
  const std::string etiquetas = Etiquetas(inicio_ / "Prof.dbf");
  // The first argument may be a database name, as here, as well as a folder path.
  const auto campos = plataforma::LeerCampos("Tempox", "prof");
  VaciarTabla(M().TablaProf);
  EXPECT_EQ(Etiquetas(inicio_ / "Prof.dbf"), etiquetas);
  EXPECT_EQ(plataforma::LeerCampos("Tempox", "prof").size(), campos.size());
  M().TablaProfList.Open();
  EXPECT_TRUE(M().TablaProfList.IsEmpty());
  // Opening through a second component also checks that the ABREV order can still be used after
  // the table was emptied.
  EXPECT_EQ(M().TablaProfList.IndexName(), "ABREV");
}

TEST_F(Tablas, LosComponentesLlevanLosAjustesDeSusRejillas) {
  CrearTablas();
  M().TablaAsig.Open();
  M().TablaAsig.AjustarCampos();
  EXPECT_EQ(M().TablaAsig.FieldByName("NALUM").DisplayLabel, "Nº~Alum");
  // The field numbers start at 0 and the labels at 1, so AULA4 is shown as Aula5.
  EXPECT_EQ(M().TablaAsig.FieldByName("AULA4").DisplayLabel, "Aula5");
  EXPECT_FALSE(M().TablaAsig.FieldByName("PROFN").Visible);
  // The mask holds the single byte 0xBD, not a UTF-8 sequence. The escape ends at the dot, which
  // is not a hex digit.
  EXPECT_EQ(M().TablaAsig.FieldByName("SESI").EditMask, "[0-9\xBD.]{0,14}");
  // This title and the next differ only in the dot after Prof, so the two lists of columns cannot
  // share one text.
  EXPECT_EQ(M().TablaSinColocar.Columnas[3].titulo, "Prof~Reasig");
  EXPECT_EQ(M().TablaFijas.Columnas[3].titulo, "Prof.~Reasig");
  EXPECT_EQ(M().TablaAsigEstruct.Columnas[0].titulo, "Nº");
}

// ---------------------------------------------------------------------------------------
// New rows

class EventosTablas : public Tablas {
 protected:
  // The base SetUp has to run first, as CrearTablas needs the working folder and the module that
  // it prepares.
  void SetUp() override {
    Tablas::SetUp();
    CrearTablas();
  }
};

TEST_F(EventosTablas, UnProfesorNuevoTomaNumeroAbreviaturaYFicha) {
  // Values other than zero, so that the checks on MAXHDIA and MINHDIA show the limits being copied
  // into the new card.
  MaxHorasProfDia = 6;
  MinHorasProfDia = 1;
  TwwTable& t = M().TablaProf;
  t.Open();
  t.Append();
  EXPECT_EQ(t.State(), plataforma::EstadoTabla::Navegacion);  // posted by the event
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 10);
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "10");
  // ID is the teacher's slot in FichasProfesores, not the visible number N. This field links the
  // table row to the model.
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 0);
  EXPECT_EQ(t.FieldByName("CUAD1").AsString(), std::string(200, '.'));
  const TEntidad& f = FichasProfesores[0];
  // A slot in use holds its own position in Indice, and a free one holds kNinguno.
  EXPECT_EQ(f.Indice, 0);
  EXPECT_EQ(f.N, 10);
  EXPECT_STREQ(f.ABREV, "10");
  EXPECT_EQ(f.MAXHDIA, 6);
  EXPECT_EQ(f.MINHDIA, 1);
  // Only the first CasillasSemana() characters are compared, while the table field above is filled
  // to its 200 characters.
  EXPECT_EQ(std::string(f.CuadroHorario, CasillasSemana()), std::string(CasillasSemana(), '.'));
  EXPECT_EQ(NumProfesores, 1);
  EXPECT_EQ(M().RegistroNuevo, -1);
  EXPECT_EQ(TablaModificada, 1);
  EXPECT_EQ(DatosSinValidar, 1);

  // 10, 20, 30; deleting 20 frees its slot, and the next teacher still gets 40.
  t.Append();
  t.Append();
  ASSERT_TRUE(t.FindKey({20}));
  t.Delete();
  t.Append();
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 40);
  // Slot and number part ways here: the slots were 0, 1 and 2 and the freed slot 1 is used again,
  // while the number 20 is not.
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 1);
  EXPECT_EQ(FichasProfesores[1].N, 40);
}

TEST_F(EventosTablas, SinSitioEnElModeloOConNombresBloqueadosNoHayFilaNueva) {
  TwwTable& t = M().TablaGrup;
  t.Open();
  // Marking every slot as taken leaves the event no place for the new group.
  for (int i = 0; i < CapGrupos; ++i) FichasGrupos[i].Indice = i;
  t.Append();
  // With the model full, Append returns normally and the unfinished row is dropped. With names
  // blocked, as tested below, it throws instead.
  EXPECT_EQ(t.State(), plataforma::EstadoTabla::Navegacion);
  EXPECT_TRUE(t.IsEmpty());
  for (int i = 0; i < CapGrupos; ++i) FichasGrupos[i].Indice = kNinguno;

  ImpedirNombresNuevos = 1;
  EXPECT_THROW(t.Append(), AbortoSilencioso);
  EXPECT_TRUE(t.IsEmpty());
  // A refused row must not leave a slot taken in the model.
  EXPECT_EQ(FichasGrupos[0].Indice, kNinguno);
  ImpedirNombresNuevos = 0;
  t.Append();
  ImpedirNombresNuevos = 1;
  EXPECT_THROW(t.Delete(), AbortoSilencioso);
  EXPECT_EQ(t.RecordCount(), 1);
  ImpedirNombresNuevos = 0;
  EXPECT_TRUE(dialogos_.Preguntas().empty());

  // While tables are loaded in bulk the event stays out of the way.
  M().CargandoTablas = 1;
  t.Append();
  EXPECT_TRUE(t.FieldByName("N").IsNull() || t.FieldByName("N").AsInteger() == 0);
  // The event did not post this row, so it is still being inserted and has to be dropped by hand.
  t.Cancel();
  M().CargandoTablas = 0;
}

TEST_F(EventosTablas, UnaLineaNuevaTomaLosValoresDeLosFiltros) {
  // The type of the connection decides the field: the number goes to NCONFLEX for type 1 and to
  // NCON for type 0.
  Conexiones[5].Tipo = 1;  // flexible
  Conexiones[7].Tipo = 0;
  M().Marco.CBAulaFiltro = "A12";
  M().Marco.CBProfFiltro = "P1";
  M().Marco.CBGrupFiltro = "   ";  // blank: no filter
  // The leading blank matters: the text is read as the number 5 to find the connection, yet it is
  // stored as typed, " 5".
  M().Marco.CBConexFiltro = " 5";
  TwwTable& t = M().TablaAsig;
  t.Open();
  t.Append();
  EXPECT_EQ(t.IndexName(), "ASIG");  // the first line keeps the order
  t.Post();
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 1);
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 0);
  // Without a subject filter the line gets a dot as its subject. With the filter set to MAT below,
  // it gets MAT.
  EXPECT_EQ(t.FieldByName("ASIG").AsString(), ".");
  EXPECT_EQ(t.FieldByName("AULA0").AsString(), "A12");
  EXPECT_EQ(t.FieldByName("PROF").AsString(), "P1");
  EXPECT_EQ(t.FieldByName("GRUP").AsString(), "");
  EXPECT_EQ(t.FieldByName("NCONFLEX").AsString(), " 5");
  EXPECT_EQ(t.FieldByName("NCON").AsString(), "");

  M().Marco.CBConexFiltro = "7";
  M().Marco.CBAsigFiltro = "MAT";
  // Without this the slot would still count as free and the second line would be given ID 0 again.
  Asignaturas[0].Indice = 0;  // the first line's slot is taken now
  t.Append();
  EXPECT_EQ(t.IndexName(), "N");
  EXPECT_EQ(t.RecordCount(), 2);
  // FindKey searches in the current order, which the event has just changed from ASIG to N.
  ASSERT_TRUE(t.FindKey({2}));
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 1);
  EXPECT_EQ(t.FieldByName("ASIG").AsString(), "MAT");
  EXPECT_EQ(t.FieldByName("NCON").AsString(), "7");

  M().Marco.CBConexFiltro = "abc";
  // A filter that is not a number fails inside the event. The checks after it show that no
  // half-made row stays and that RegistroNuevo returns to -1.
  EXPECT_THROW(t.Append(), plataforma::ErrorConversion);
  EXPECT_EQ(t.RecordCount(), 2);
  EXPECT_EQ(M().RegistroNuevo, -1);
}

TEST_F(EventosTablas, UnaLineaNuevaDeLaPestanaDeAulasTomaElAulaActual) {
  M().TablaAula.Open();
  M().TablaAula.Append();  // room 10
  // The active tab decides where the default comes from: here the current row of TablaAula, whose
  // abbreviation is still its number, "10".
  M().Marco.PestanaActiva = TGanchosMarcoDatos::Pestana::TabAulas;
  // The new line is expected to take this value as its N.
  M().UltimoN = 3;
  TwwTable& t = M().TablaAsigEstruct;
  t.Open();
  t.Append();
  EXPECT_EQ(t.IndexName(), "N");
  EXPECT_EQ(t.FieldByName("AULA0").AsString(), "10");
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 3);
  // The event may suspend the linked controls while it works, but it must leave them enabled.
  EXPECT_FALSE(t.ControlsDisabled());
}

TEST_F(EventosTablas, UnNombreNuevoTomaElColorDeSuNumero) {
  TwwTable& t = M().TablaNomAsg;
  t.Open();
  t.Append();
  EXPECT_EQ(M().UltimoN, 1);
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 1);
  // The colour is stored as the decimal text of ColorConexion for the row's number.
  EXPECT_EQ(t.FieldByName("COLORFONDO").AsString(), std::to_string(ColorConexion(1)));
  EXPECT_EQ(t.FieldByName("ESTILOFOND").AsInteger(), 4);
  EXPECT_EQ(t.FieldByName("POND").AsInteger(), 1);
  EXPECT_EQ(ColorConexion(23), ColorConexion(0));
}

// ---------------------------------------------------------------------------------------
// Deletes

// Teacher P1 (slot 0) teaches line 0, is the second teacher of teacher–subject row 0 and
// gives session 0, placed at slot 3.
class BorradoProfesor : public EventosTablas {
 protected:
  void SetUp() override {
    EventosTablas::SetUp();
    TwwTable& prof = M().TablaProf;
    prof.Open();
    // The event posts this row at once, so renaming it to P1 takes a separate Edit and Post.
    prof.Append();
    prof.Edit();
    prof.FieldByName("ABREV").SetAsString("P1");
    prof.Post();
    // The append gave the card the abbreviation "10", so the renamed row is read into slot 0
    // again.
    LeerFilaProf(0);

    // The teacher is held twice, as the text PROF and as the slot Profesor, and both must agree
    // for the setup to be valid.
    TAsignatura& a = Asignaturas[0];
    a.Indice = 0;
    std::strcpy(a.ASIG, "MAT");
    std::strcpy(a.PROF, "P1");
    a.Profesor = 0;
    NumAsignaturas = 1;
    TAsigProf& ap = AsigProfs[0];
    ap.Indice = 0;
    std::strcpy(ap.ASIG, "MAT");
    // Index 1 in the model is field PR2 in the table, as the fields count from 1.
    std::strcpy(ap.PR[1], "P1");
    ap.Profesores[1] = 0;
    ap.NGR[1] = 2;
    NumAsigProf = 1;
    TSesion& s = Sesiones[0];
    s.Asignatura = 0;
    s.Profesor = 0;
    s.Enlace = 0;
    s.Casilla = 3;
    s.Duracion = 2;
    // The session starts at slot 3 and lasts 2, so it fills cells 3 and 4. Each cell holds the
    // session number, here 0.
    CeldasProfesores[0][3] = CeldasProfesores[0][4] = 0;
    UltimaSesion = 0;
    // The two arrays are written out so that a delete can be checked in the tables as well as in
    // the model.
    EscribirTablaAsig();
    EscribirTablaAsigProf();
    // Building the data may set these flags, so they are cleared to show only what the delete
    // does.
    TablaModificada = DatosSinValidar = 0;
    // Delete acts on the current row, so the cursor has to stand on P1 before each test.
    ASSERT_TRUE(prof.Locate("ABREV", {"P1"}));
  }

  // Moves the cursor to the first row, which is the only one in these tables. The table must be
  // open.
  std::string Campo(TwwTable& t, const char* campo) {
    t.First();
    return t.FieldByName(campo).AsString();
  }
};

TEST_F(BorradoProfesor, ConRespuestaNoNadaCambia) {
  // Whole copies are taken before the delete, so the byte comparison below catches a change in any
  // field.
  const TEntidad ficha = FichasProfesores[0];
  const TSesion sesion = Sesiones[0];
  dialogos_.ResponderMensaje(plataforma::RespuestaNo);
  // A refusal reaches the caller as the silent abort exception, and no second dialog follows.
  EXPECT_THROW(M().TablaProf.Delete(), AbortoSilencioso);
  ASSERT_EQ(dialogos_.Preguntas().size(), 1u);
  const auto& p = dialogos_.Preguntas()[0];
  EXPECT_EQ(p.texto,
            "Hay asignaturas que usan este nombre. Si lo borra, será eliminado de ellas. "
            "Puede cambiar la abreviatura. ¿Borrar?");
  EXPECT_EQ(p.titulo, "Atención");
  EXPECT_EQ(p.icono, plataforma::Icono::Pregunta);
  EXPECT_EQ(p.botones, plataforma::Botones::SiNo);
  EXPECT_EQ(M().TablaProf.RecordCount(), 1);
  EXPECT_EQ(std::memcmp(&ficha, &FichasProfesores[0], sizeof ficha), 0);
  EXPECT_EQ(std::memcmp(&sesion, &Sesiones[0], sizeof sesion), 0);
  EXPECT_EQ(Asignaturas[0].Profesor, 0);
  EXPECT_EQ(Campo(M().TablaAsig, "PROF"), "P1");
  EXPECT_EQ(Campo(M().TablaAsigProf, "PR2"), "P1");
  EXPECT_EQ(TablaModificada, 0);
}

TEST_F(BorradoProfesor, ConRespuestaSiSeQuitaDeTablasYModelo) {
  dialogos_.ResponderMensaje(plataforma::RespuestaSi);
  M().TablaProf.Delete();
  EXPECT_TRUE(M().TablaProf.IsEmpty());
  EXPECT_EQ(FichasProfesores[0].Indice, kNinguno);
  EXPECT_EQ(CeldasProfesores[0][3], -1);
  EXPECT_EQ(NumProfesores, 0);
  EXPECT_STREQ(Asignaturas[0].PROF, "");
  // Text and slot must be cleared together, or the line would still refer to a teacher who is
  // gone.
  EXPECT_EQ(Asignaturas[0].Profesor, kNinguno);
  EXPECT_EQ(AsigProfs[0].Profesores[1], kNinguno);
  EXPECT_STREQ(AsigProfs[0].PR[1], "");
  EXPECT_EQ(Sesiones[0].Profesor, kNinguno);
  // The session itself stays but loses its place, as the cell it stood in has been emptied.
  EXPECT_EQ(Sesiones[0].Casilla, -1);
  EXPECT_EQ(Campo(M().TablaAsig, "PROF"), "");
  // Only the teacher is taken off the line, which keeps its subject. In the same way NGR2 keeps
  // its value below.
  EXPECT_EQ(Campo(M().TablaAsig, "ASIG"), "MAT");
  EXPECT_EQ(Campo(M().TablaAsigProf, "PR2"), "");
  EXPECT_EQ(Campo(M().TablaAsigProf, "NGR2"), "2");
  EXPECT_TRUE(M().TablaAsigEstruct.Active());
  EXPECT_EQ(TablaModificada, 1);
  EXPECT_EQ(DatosSinValidar, 1);
  // The flag for bulk loading must be back at 0, or the row events would stay switched off.
  EXPECT_EQ(M().CargandoTablas, 0);
}

TEST_F(BorradoProfesor, UnProfesorSinUsoSeBorraSinPreguntar) {
  // Use is judged by these slot numbers in the model, not by the texts. PROF still says P1, yet no
  // question is asked.
  Asignaturas[0].Profesor = kNinguno;
  AsigProfs[0].Profesores[1] = kNinguno;
  Sesiones[0].Profesor = kNinguno;
  M().TablaProf.Delete();
  EXPECT_TRUE(dialogos_.Preguntas().empty());
  EXPECT_TRUE(M().TablaProf.IsEmpty());
  EXPECT_EQ(FichasProfesores[0].Indice, kNinguno);
  EXPECT_EQ(Campo(M().TablaAsig, "PROF"), "P1");  // the lines were not rewritten
}

TEST_F(BorradoProfesor, ElProfesorIndeterminadoNoSeBorra) {
  TwwTable& t = M().TablaProf;
  t.Edit();
  // The abbreviation "*" marks the teacher who cannot be deleted. The refusal comes before any
  // question, although this teacher is in use.
  t.FieldByName("ABREV").SetAsString("*");
  t.Post();
  EXPECT_THROW(t.Delete(), AbortoSilencioso);
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_TRUE(dialogos_.Preguntas().empty());
}

TEST_F(BorradoProfesor, BorrarUnNombreDejaSusLineasConGuionSinPreguntar) {
  NombresAsig[4].Indice = 4;
  Asignaturas[0].NombreAsig = 4;
  AsigProfs[0].NombreAsig = 4;
  Sesiones[0].NombreAsig = 4;
  // Slot 4 is the only one in use and the count is 5, one past the highest used slot. Freeing that
  // slot brings the count to 0.
  NumNombresAsig = 5;
  TwwTable& t = M().TablaNomAsg;
  t.Open();
  t.Append();
  t.Edit();
  // ID ties the row to its slot in the model, so it is set to 4 to make the delete act on the name
  // prepared above.
  t.FieldByName("ID").SetAsInteger(4);
  t.Post();
  t.Delete();
  EXPECT_TRUE(dialogos_.Preguntas().empty());
  EXPECT_EQ(NombresAsig[4].Indice, kNinguno);
  EXPECT_EQ(NumNombresAsig, 0);
  // A deleted name leaves a dash, unlike a deleted teacher, who leaves an empty text.
  EXPECT_STREQ(Asignaturas[0].ASIG, "-");
  EXPECT_EQ(Sesiones[0].NombreAsig, kNinguno);
  EXPECT_EQ(Campo(M().TablaAsig, "ASIG"), "-");
  EXPECT_EQ(Campo(M().TablaAsigProf, "ASIG"), "-");
}

// ---------------------------------------------------------------------------------------
// Template tables

class Plantillas : public EventosTablas {
 protected:
  void SetUp() override {
    EventosTablas::SetUp();
    // The TempoxPl database points at this folder, so it must exist before the tables are created
    // through that name.
    fs::create_directories(inicio_ / "plantillas" / "general");
    for (const TEsquemaTabla& e : {EsquemaNomAsgPl(), EsquemaNivCurPl(), EsquemaAsigCurPl()})
      plataforma::CrearTabla("TempoxPl", e.nombre, e.campos, e.indices);
  }

  // A new level/course; true when it was posted.
  bool NuevoCurso(const char* nivel, const char* curso) {
    // The table must already be open. The duplicate check runs in Post, so the fields are filled
    // in first.
    TwwTable& t = M().TablaNivCurPl;
    t.Append();
    t.FieldByName("NIVEL").SetAsString(nivel);
    t.FieldByName("CURSO").SetAsString(curso);
    try {
      t.Post();
      return true;
    } catch (const AbortoSilencioso&) {
      EXPECT_EQ(t.State(), plataforma::EstadoTabla::Insercion);  // left for correction
      // The refused row would otherwise still be in insertion when the next one is appended.
      t.Cancel();
      return false;
    }
  }

  // Takes only the abbreviation. The course comes from the current row of TablaNivCurPl, so the
  // course last added decides where the subject goes.
  bool NuevaAsignatura(const char* abrev) {
    TwwTable& t = M().TablaAsigCurPl;
    t.Append();
    t.FieldByName("ABREV").SetAsString(abrev);
    try {
      t.Post();
      return true;
    } catch (const AbortoSilencioso&) {
      t.Cancel();
      return false;
    }
  }
};

TEST_F(Plantillas, UnCursoRepetidoSeRehusa) {
  M().TablaNivCurPl.Open();
  EXPECT_TRUE(NuevoCurso("1ESO", "A"));
  // The key joins level and course with nothing between them: "1ESO" and "A" give "1ESOA".
  EXPECT_EQ(M().TablaNivCurPl.FieldByName("NIVCUR").AsString(), "1ESOA");
  dialogos_.ResponderMensaje(plataforma::RespuestaOK);
  EXPECT_FALSE(NuevoCurso("1ESO", "A"));
  ASSERT_EQ(dialogos_.Preguntas().size(), 1u);
  EXPECT_EQ(dialogos_.Preguntas()[0].texto, "Este curso ya existe.");
  EXPECT_EQ(dialogos_.Preguntas()[0].icono, plataforma::Icono::Aviso);
  EXPECT_TRUE(NuevoCurso("2ESO", ""));  // no check and no key
  EXPECT_EQ(M().TablaNivCurPl.FieldByName("NIVCUR").AsString(), "");
  EXPECT_EQ(M().TablaNivCurPl.RecordCount(), 2);
}

// The course key reaches the lookup as a value, so a quote in it changes nothing.
TEST_F(Plantillas, UnaAsignaturaSeAdmiteUnaVezPorCurso) {
  M().TablaNivCurPl.Open();
  M().TablaAsigCurPl.Open();
  ASSERT_TRUE(NuevoCurso("O'1", "A"));
  EXPECT_TRUE(NuevaAsignatura("MAT"));
  EXPECT_EQ(M().TablaAsigCurPl.FieldByName("NIVCUR").AsString(), "O'1A");
  dialogos_.ResponderMensaje(plataforma::RespuestaOK);
  EXPECT_FALSE(NuevaAsignatura("MAT"));
  EXPECT_EQ(dialogos_.Preguntas().size(), 1u);
  // Adding a course makes it the current one, so the same MAT now belongs to 1ESOB and is no
  // longer a repeat.
  ASSERT_TRUE(NuevoCurso("1ESO", "B"));
  EXPECT_TRUE(NuevaAsignatura("MAT"));
  EXPECT_EQ(M().TablaAsigCurPl.RecordCount(), 2);
  EXPECT_TRUE(dialogos_.Inesperadas().empty());
}

TEST_F(Plantillas, UnNombreDePlantillaRepetidoSeRehusa) {
  TwwTable& t = M().TablaNomAsgPl;
  t.Open();
  M().UltimoN = 5;
  t.Append();
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 5);
  EXPECT_EQ(t.FieldByName("COLORFONDO").AsString(), std::to_string(ColorConexion(5)));
  t.FieldByName("ABREV").SetAsString("LEN");
  t.Post();
  t.Edit();  // editing an existing row is never checked
  t.FieldByName("NOMBRE").SetAsString("Lengua");
  t.Post();
  dialogos_.ResponderMensaje(plataforma::RespuestaOK);
  t.Append();
  t.FieldByName("ABREV").SetAsString("LEN");
  EXPECT_THROW(t.Post(), AbortoSilencioso);
  EXPECT_EQ(dialogos_.Preguntas().at(0).texto, "Esta asignatura ya existe.");
}

// ---------------------------------------------------------------------------------------
// The tables a start folder ships with

TEST_F(Tablas, ElProgramaDeInicioCreaLasTablasQueFaltanYRespetaLasQueHay) {
  // The start program works on the same folder as a separate process, so the module is released
  // before it runs.
  modulo_.reset();
  const std::string orden = std::string(PROGRAMA_INICIO) + " " + inicio_.string() + " > /dev/null";
  ASSERT_EQ(std::system(orden.c_str()), 0);
  {
    Tabla t(Programa(inicio_), "confgen");
    t.Open();
    t.Append();
    // The added row makes the table differ from a new one, so the second run would show if it
    // created the table again.
    t.FieldByName("DESCRIP").SetAsString("Mínimo de huecos");
    t.Post();
  }
  const std::string antes = Leer(inicio_ / "confgen.dbf");
  ASSERT_EQ(std::system(orden.c_str()), 0);
  EXPECT_EQ(Leer(inicio_ / "confgen.dbf"), antes);
  {
    Tabla t(Programa(inicio_), "confgen");
    t.Open();
    // The row has served its purpose, and the table goes back to being empty before the layouts
    // are checked.
    t.Delete();
  }
  // The checker walks all of raiz_, so the unit folder is removed to leave only the start folder's
  // tables.
  fs::remove_all(unidad_);
  ComprobarEsquemas("inicio");
}

}  // namespace
