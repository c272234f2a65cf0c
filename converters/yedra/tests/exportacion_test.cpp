// The YEDRA export into the interchange tables, and the result from a solution.
#include <gtest/gtest.h>

#include <filesystem>

#include "converters/common/tests/entorno_conversor.h"
#include "converters/yedra/exportacion.h"
#include "platform/dbase/dbase.h"

using pruebas_conversor::Columna;
using pruebas_conversor::Fila;
using pruebas_conversor::Filas;

namespace {

const char* const Fixture = "yedra_export.xml";  // tests run in this folder

// Runs the whole export in the test environment's folders and records what the hooks receive: how
// often a template was asked for and which notices were given.
class ExportacionYedra : public pruebas_conversor::EntornoConversor {
 protected:
  // With only offer 101 in the catalogue, courses of offer 102 exercise the path without level or
  // studies.
  void SetUp() override {
    EntornoConversor::SetUp();
    // The catalogue knows offer 101 only.
    CrearTablaIntercambio(EsquemaNivelCan(), Programa());
    plataforma::Tabla n(Programa(), "NIVELCAN");
    n.Open();
    n.Append();
    n.FieldByName(CampoDbf("X_OFERTAMATRIG")).SetAsInteger(101);
    n.FieldByName(CampoDbf("NIVEL_ABREV")).SetAsString("ESO");
    n.FieldByName("ESTUDIO").SetAsString("Educación Secundaria Obligatoria");
    n.Post();
  }
  // ASSERT_TRUE inside this helper leaves the helper only; the test that called it goes on with
  // its own checks.
  void Exportar(const std::string& archivo, const char* plantilla = "J1") {
    ASSERT_TRUE(doc.Cargar(archivo)) << doc.Error();
    TExportacionYedra e(doc, Programa(), listas);
    e.ElegirPlantilla = [&] {
      ++elecciones;
      return std::string(plantilla);
    };
    // Replaces the default notice, which would open a message box during the tests.
    e.Avisar = [&](const std::string& t) { avisos.push_back(t); };
    e.Ejecutar();
  }
  using V = std::vector<std::string>;

  TDocumentoXML doc;
  // Kept for the whole test and not emptied between exports, unlike in the main window.
  TListasExportacion listas;
  int elecciones = 0;
  std::vector<std::string> avisos;
};

}  // namespace

TEST_F(ExportacionYedra, MateriasActividadesProfesoresYAulas) {
  Exportar(Fixture);
  std::vector<Fila> nom = Filas("ASIGNOMT");
  // The export does not list the activity of the subject lines (513): the lines step adds it.
  EXPECT_EQ(Columna(nom, "COD"), (V{"MATE", "MAT1", "Leng", "EF", "PROY", "GUA", "513"}));
  // The long code keeps what the short one loses: MATEA is cut to MATE, which is taken, and so has
  // MAT1 as its short code. Leng comes from the name, as that subject has no abbreviation.
  EXPECT_EQ(Columna(nom, "CODLARGO"), (V{"MATE", "MATEA", "Leng", "EF", "PROY", "Guardia", "Docencia"}));
  EXPECT_EQ(nom[6].at("CODTAREA"), "513");
  EXPECT_EQ(nom[6].at("ESTAREA"), "True");
  EXPECT_EQ(nom[2].at("NOMBRE"), "Lengua castellana");
  EXPECT_EQ(nom[5].at("CODTAREA"), "GUA");
  EXPECT_EQ(nom[5].at("ESTAREA"), "True");
  EXPECT_EQ(nom[0].at("ESTAREA"), "False");
  // One subject offered to two courses: two offer rows with one code.
  std::vector<Fila> nom2 = Filas("ASIGNOMT2");
  EXPECT_EQ(Columna(nom2, "COD"), (V{"MATE", "MATE", "MAT1", "Leng", "EF", "PROY"}));
  EXPECT_EQ(Columna(nom2, "OFERTAMATR"), (V{"101", "102", "101", "101", "102", "102"}));
  EXPECT_EQ(nom2[1].at("MATERIA"), "M1b");

  std::vector<Fila> prof = Filas("PROFT");
  // Two teachers have the initials GLA, and the second gets a number.
  EXPECT_EQ(Columna(prof, "ABREV"), (V{"GLA", "GLA1", "PERU"}));
  EXPECT_EQ(prof[0].at("NOMBRE"), "García López, Ana");
  EXPECT_EQ(prof[1].at("X_EMPLEADO"), "1002");
  EXPECT_EQ(prof[1].at("F_TOMAPOS"), "01/09/2011");
  EXPECT_EQ(prof[1].at("DEPART"), "Lengua");
  // Two rooms without a key take their code from the name: Labo, then La1, where two letters stay
  // before the number. Their DEPCENTRO is empty, as the next check expects.
  EXPECT_EQ(Columna(Filas("AULAT"), "ABREV"), (V{"Labo", "La1", "A12"}));
  EXPECT_EQ(Columna(Filas("AULAT"), "DEPCENTRO"), (V{"", "", "A12"}));
}

TEST_F(ExportacionYedra, AulasDeClaveLargaGuardanSuClave) {
  // Keys alike in their first four characters: two codes, each room with its whole key for
  // the result.
  plataforma::pruebas::EscribirArchivo(
      Archivo("aulas.xml"),
      "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"JORNADAS_ESCOLARES\"><grupo_datos><dato>J1</dato><dato>J</dato>"
      "</grupo_datos></grupo_datos><grupo_datos seq=\"DEPENDENCIAS\"><grupo_datos><dato>AULA12</dato><dato>Aula 12</dato>"
      "</grupo_datos><grupo_datos><dato>AULA13</dato><dato>Aula 13</dato></grupo_datos></grupo_datos>"
      "</BLOQUE_DATOS></SERVICIO>");
  Exportar(Archivo("aulas.xml"));
  std::vector<Fila> aulas = Filas("AULAT");
  // Both keys cut to four characters give AULA, so the second becomes AU plus 1.
  EXPECT_EQ(Columna(aulas, "ABREV"), (V{"AULA", "AU1"}));
  EXPECT_EQ(Columna(aulas, "DEPCENTRO"), (V{"AULA12", "AULA13"}));
}

TEST_F(ExportacionYedra, CursosGruposYLineas) {
  Exportar(Fixture);
  std::vector<Fila> cursos = Filas("CURSOST");
  // Offer 102 is not in the catalogue, hence "Niv".
  EXPECT_EQ(Columna(cursos, "NIVEL"), (V{"ESO", "Niv"}));
  EXPECT_EQ(Columna(cursos, "CURSO"), (V{"1", "2"}));
  std::vector<Fila> grupos = Filas("GRUPOST");
  // "1º ESO A" and "1º ESO B" share their first four characters once the blanks are gone, so the
  // second gets a number in place of its last character.
  EXPECT_EQ(Columna(grupos, "ABREV"), (V{"1ºES", "1ºE1", "2ºES"}));
  EXPECT_EQ(Columna(grupos, "GRUPO"), (V{"A", "B", "A"}));
  // The unit in brackets with its blank takes 11 characters and the studies 32, 43 in all, so the
  // last three are lost.
  EXPECT_EQ(grupos[0].at("DESCRIP"), "(1º ESO A) Educación Secundaria Obligato");  // cut to 40
  // Without studies the description is built from level, course and letter, and its leading blank
  // is part of the expected text.
  EXPECT_EQ(grupos[2].at("DESCRIP"), " Niv 2 A");
  EXPECT_EQ(grupos[2].at("CLAVECURSO"), "102");

  std::vector<Fila> asig = Filas("ASIGT");
  ASSERT_EQ(asig.size(), 9u);  // offer 101: three subjects x two groups; offer 102: three x one
  EXPECT_EQ(Columna(asig, "CASIG"), (V{"MATE", "MATE", "MATE", "MAT1", "MAT1", "Leng", "Leng", "EF", "PROY"}));
  EXPECT_EQ(Columna(asig, "CGRUP"), (V{"1ºES", "1ºE1", "2ºES", "1ºES", "1ºE1", "1ºES", "1ºE1", "2ºES", "2ºES"}));
  EXPECT_EQ(Columna(asig, "HORAS"), (V{"4", "4", "4", "1", "1", "4", "4", "20", "25"}));
  // The digits add up to the weekly hours: 240 minutes are 4 hours, in four sessions of one.
  EXPECT_EQ(asig[5].at("SESIONES"), "1111");  // no minutes: 240
  // Twenty hours in 14 digits: a 7 and thirteen ones, 7 + 13 = 20.
  EXPECT_EQ(asig[7].at("SESIONES"), "7" + std::string(13, '1'));
  EXPECT_EQ(asig[0].at("CTAREA"), "513");
  EXPECT_EQ(asig[2].at("CLAVE"), "M1b");
  EXPECT_EQ(asig[0].at("CPROF"), "");
}

// Checks the choice of template, the numbering of hours by start and the periods, then repeats the
// export with a key that does not exist.
TEST_F(ExportacionYedra, TramosDeLaPlantillaElegida) {
  Exportar(Fixture, "J1");
  EXPECT_EQ(elecciones, 1);  // two templates: the choice is asked for
  std::vector<Fila> tramos = Filas("DIASHORAST");
  ASSERT_EQ(tramos.size(), 21u);  // three slots of J1 on seven days
  std::map<std::string, std::vector<Fila>> porDiho;
  // Grouped by day and hour because the two are not unique together: slots that start at the same
  // time share a DIHO.
  for (const Fila& f : tramos) porDiho[f.at("DIHO")].push_back(f);
  // T1 and the break start together at 510: both are hour 1; T2 is hour 2.
  ASSERT_EQ(porDiho["31"].size(), 2u);
  EXPECT_EQ(porDiho["31"][0].at("CODDIHO"), "T1");
  EXPECT_EQ(porDiho["31"][0].at("HORADESDE"), "08:30");
  EXPECT_EQ(porDiho["31"][0].at("HORAHASTA"), "09:25");
  EXPECT_EQ(porDiho["31"][0].at("MINUTOS"), "55");
  EXPECT_EQ(porDiho["31"][0].at("DIA"), "3");
  EXPECT_EQ(porDiho["31"][0].at("HORA"), "1");
  EXPECT_EQ(porDiho["72"].at(0).at("CODDIHO"), "T2");
  // Three slots but only two different starts, so no day has an hour 3.
  EXPECT_EQ(porDiho.count("13"), 0u);
  std::vector<Fila> periodos = Filas("PERIODOS");
  ASSERT_EQ(periodos.size(), 1u);
  EXPECT_EQ(periodos[0].at("CJORNADA"), "J1");
  EXPECT_EQ(periodos[0].at("JORNADA"), "Jornada de mañana");
  EXPECT_EQ(periodos[0].at("FECFIN"), "30/06/2024");
  EXPECT_TRUE(avisos.empty());

  // A typed key that matches no template: empty slots and periods, and the user is told.
  Exportar(Fixture, "J7");
  EXPECT_TRUE(Filas("DIASHORAST").empty());
  EXPECT_TRUE(Filas("PERIODOS").empty());
  // Just the notice of the second run, since the list was still empty after the first.
  EXPECT_EQ(avisos.size(), 1u);
}

// The only template has blanks round its key while its slot says K1 without them, so the slot is
// found only if both are trimmed.
TEST_F(ExportacionYedra, UnaSolaPlantillaYSegundaPasada) {
  std::string xml =
      "<SERVICIO><BLOQUE_DATOS>"
      "<grupo_datos seq=\"JORNADAS_ESCOLARES\"><grupo_datos><dato> K1 </dato><dato>Única</dato></grupo_datos></grupo_datos>"
      "<grupo_datos seq=\"TRAMOS_HORARIOS\"><grupo_datos><dato>S1</dato><dato>1ª</dato><dato>480</dato>"
      "<dato>535</dato><dato>K1</dato></grupo_datos></grupo_datos>"
      "</BLOQUE_DATOS></SERVICIO>";
  // This first run fills the tables, so that finding them empty after the second proves they were
  // made anew.
  Exportar(Fixture);
  plataforma::pruebas::EscribirArchivo(Archivo("una.xml"), xml);
  EXPECT_TRUE(std::filesystem::exists(Ttemp("SOLUC.DBF")) == false);
  Exportar(Archivo("una.xml"));
  // The counter stays at 1 because an export with one template does not call the hook.
  EXPECT_EQ(elecciones, 1);  // only the first run asked
  // One slot repeated on seven days.
  EXPECT_EQ(Filas("DIASHORAST").size(), 7u);
  // Every table of the run is new: nothing of the first run survives.
  for (const char* t : {"ASIGNOMT", "ASIGNOMT2", "PROFT", "AULAT", "CURSOST", "GRUPOST", "ASIGT"})
    EXPECT_TRUE(Filas(t).empty()) << t;
}

TEST_F(ExportacionYedra, NumeroErroneoDetieneLaPasada) {
  std::string xml =
      "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"CURSOS_DEL_CENTRO\">"
      "<grupo_datos><dato>10x</dato><dato>1º</dato></grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>";
  plataforma::pruebas::EscribirArchivo(Archivo("malo.xml"), xml);
  ASSERT_TRUE(doc.Cargar(Archivo("malo.xml")));
  // No hooks are set: the run throws in the groups step, before a template choice or a notice
  // could be needed.
  TExportacionYedra e(doc, Programa(), listas);
  try {
    e.Ejecutar();
    FAIL() << "no error";
  } catch (const plataforma::ErrorConversion& error) {
    EXPECT_NE(std::string(error.what()).find("'10x'"), std::string::npos);
  }
  // The courses table is created before the first key is read, so it is there although the step
  // failed.
  EXPECT_TRUE(std::filesystem::exists(Ttemp("CURSOST.dbf")) || ExisteTablaIntercambio("CURSOST"));
  EXPECT_FALSE(ExisteTablaIntercambio("ASIGT"));  // the steps after it did not run
}

TEST_F(ExportacionYedra, TramoFueraDelDiaDetieneLaPasadaNombrandoloSinDesbordar) {
  // The first pair would overflow an int when the length is worked out: 2147483647 + 2147483648 =
  // 4294967295. The second ends one minute after the 1440 of a day, and the third starts before
  // it.
  const struct {
    const char* desde;
    const char* hasta;
  } casos[] = {{"-2147483648", "2147483647"}, {"480", "1441"}, {"-1", "60"}};
  for (const auto& c : casos) {
    plataforma::pruebas::EscribirArchivo(
        Archivo("fuera.xml"),
        std::string("<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"TRAMOS_HORARIOS\"><grupo_datos><dato>S7</dato>"
                    "<dato>1ª</dato><dato>") + c.desde + "</dato><dato>" + c.hasta +
            "</dato><dato>K1</dato></grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>");
    // The document has no templates, so the slot of K1 is not one to export. The error is expected
    // all the same, because times are checked before the template is compared.
    ASSERT_TRUE(doc.Cargar(Archivo("fuera.xml")));
    TExportacionYedra e(doc, Programa(), listas);
    try {
      e.Ejecutar();
      // ADD_FAILURE records the miss and lets the other cases run, where FAIL would leave the
      // test.
      ADD_FAILURE() << c.desde << " " << c.hasta << ": no error";
    } catch (const plataforma::ErrorConversion& error) {
      EXPECT_NE(std::string(error.what()).find("'S7' de TRAMOS_HORARIOS"), std::string::npos) << error.what();
    }
    // DIASHORAST has already been created, but its rows are written only after all slots have been
    // read, so it stays empty.
    EXPECT_TRUE(Filas("DIASHORAST").empty());
  }
}
