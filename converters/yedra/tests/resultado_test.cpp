// The result for YEDRA from the interchange tables and a solution.
#include <gtest/gtest.h>

#include <filesystem>

#include "converters/common/tests/entorno_conversor.h"
#include "converters/yedra/exportacion.h"
#include "platform/dbase/dbase.h"

using pruebas_conversor::Datos;
using pruebas_conversor::Filas;

namespace {

// Each test starts from what Tempox would hand back: an export already run, then changes by hand
// to PROFT and ASIGT, and a written SOLUC. Generar runs the result direction over it, leaving in
// controles how often the teacher check was asked for and in avisos the texts shown.
class ResultadoYedra : public pruebas_conversor::EntornoConversor {
 protected:
  void SetUp() override {
    EntornoConversor::SetUp();
    CrearTablaIntercambio(EsquemaNivelCan(), Programa());
    // The tables of an export of the fixture, then what Tempox adds: a teacher of its own
    // and the solution.
    std::filesystem::copy_file("yedra_export.xml", Archivo("horario.xml"));
    // A document apart from doc, used just for the export; Generar loads the same file again for
    // the result.
    TDocumentoXML exportado;
    ASSERT_TRUE(exportado.Cargar(Archivo("horario.xml")));
    TListasExportacion listas;
    TExportacionYedra e(exportado, Programa(), listas);
    // Answers in place of the template form. J1 has three slots, so an hour such as 5 in SOLUC has
    // no line in DIASHORAST.
    e.ElegirPlantilla = [] { return std::string("J1"); };
    e.Ejecutar();
    plataforma::Tabla prof(CarpetaIntercambio, "PROFT");
    prof.Open();
    prof.Append();
    // The quote tests that a lookup by teacher code copes with it. Its key and date are filled in,
    // so PERU is the teacher left incomplete.
    prof.FieldByName("ABREV").SetAsString("O'Do");
    prof.FieldByName("X_EMPLEADO").SetAsString("1004");
    prof.FieldByName("F_TOMAPOS").SetAsString("01/09/2015");
    prof.Post();
    // A subject line without the system's keys.
    plataforma::Tabla asig(CarpetaIntercambio, "ASIGT");
    asig.Open();
    // Two fields, two values: MATE also exists for 1ºES, and that line must keep its keys. A fatal
    // failure here in SetUp keeps the test body from running.
    ASSERT_TRUE(asig.Locate("CASIG;CGRUP", {"MATE", "2ºES"}));
    asig.Edit();
    asig.FieldByName("CLAVE").SetAsString("");
    asig.FieldByName("CLAVECURSO").SetAsString("");
    asig.Post();

    // The last two values are day and hour. Day 1 with hour 1.0 gives T1, day 2 with hour 2.5
    // gives T2, 0 and 0 is a session not placed, and hour 5 lies outside the template.
    pruebas_conversor::EscribirSoluc({{"GLA", "MATE", "1ºES", "A12", "", 1, 1.0},
                                      {"GLA", "MATE", "1ºES", "", "", 0, 0},
                                      {"GLA", "MAT1", "1ºES", " ", "", 2, 2.5},
                                      {"GLA1", "GUA", "2ºES", "", "GUA", 3, 5},
                                      {"O'Do", "MATE", "2ºES", "", "", 4, 2}});
  }

  // Runs the result direction; the teacher check answers with completar.
  TFinResultado Generar(std::function<int()> completar) {
    // EXPECT and not ASSERT, since gtest's fatal checks return without a value and so need a void
    // function.
    EXPECT_TRUE(TResultadoYedra::ExistenPeriodos());
    EXPECT_TRUE(doc.Cargar(Archivo("horario.xml")));
    TResultadoYedra r(doc, Archivo("horario.xml"));
    // Fixed, so that the fecha attribute of the result can be compared as text.
    r.Fecha = "15/01/2024 12:00:00";
    // Counts the call before answering. An answer of 1 lets the result go on to Terminado; 0 ends
    // it with ProfesoresIncompletos.
    r.ControlarProfesores = [&] {
      ++controles;
      return completar();
    };
    r.Avisar = [&](const std::string& t) { avisos.push_back(t); };
    return r.Ejecutar();
  }

  TDocumentoXML doc;
  int controles = 0;
  std::vector<std::string> avisos;
};

// Does what the user would do in the teacher form: fills in the one date that is missing, while
// the result direction waits for its check.
void CompletarPeru() {
  plataforma::Tabla prof(CarpetaIntercambio, "PROFT");
  prof.Open();
  ASSERT_TRUE(prof.Locate("ABREV", {"PERU"}));
  prof.Edit();
  prof.FieldByName("F_TOMAPOS").SetAsString("01/09/2020");
  prof.Post();
}

}  // namespace

TEST_F(ResultadoYedra, HorarioDeCadaProfesor) {
  ASSERT_EQ(Generar([] {
              CompletarPeru();
              return 1;
            }),
            TFinResultado::Terminado);
  EXPECT_EQ(controles, 1);  // PERU had no date of taking up the post

  pugi::xml_document r;
  std::string ruta = Archivo("ResultadoTempoxhorario.xml");
  // pugixml drops the XML declaration by default; without parse_declaration the first child would
  // be SERVICIO and the encoding could not be checked.
  ASSERT_TRUE(r.load_file(ruta.c_str(), pugi::parse_default | pugi::parse_declaration));
  EXPECT_STREQ(r.first_child().attribute("encoding").value(), "ISO-8859-1");  // the declaration stays
  pugi::xml_node servicio = r.child("SERVICIO");
  std::vector<std::string> atributos;
  for (pugi::xml_attribute a : servicio.attributes()) atributos.push_back(a.name() + std::string("=") + a.value());
  EXPECT_EQ(atributos, (std::vector<std::string>{"modulo=HORARIOS", "tipo=I", "autor=HORARIOS",
                                                 "fecha=15/01/2024 12:00:00"}));
  pugi::xml_node bloque = servicio.child("BLOQUE_DATOS");
  EXPECT_EQ(Datos(bloque.find_child_by_attribute("seq", "ANNO_ACADEMICO")),
            (std::vector<std::string>{"C_ANNO=2023"}));
  pugi::xml_node horarios = bloque.find_child_by_attribute("seq", "HORARIOS_REGULARES");
  // Three teachers from the export plus O'Do. Teachers without placed sessions count too.
  EXPECT_STREQ(horarios.attribute("registros").value(), "4");

  pugi::xml_node gla = horarios.find_child_by_attribute("seq", "HORARIO_REGULAR_PROFESOR_1");
  EXPECT_STREQ(gla.attribute("registros").value(), "2");  // the session without a place is left out
  EXPECT_EQ(Datos(gla), (std::vector<std::string>{"X_EMPLEADO=1001", "F_TOMAPOS=01/09/2010"}));
  // Compared as a whole list, so the order of the fields is fixed as well; the indexes used
  // further down follow this order.
  EXPECT_EQ(Datos(gla.find_child_by_attribute("seq", "ACTIVIDAD_1")),
            (std::vector<std::string>{"N_DIASEMANA=1", "X_TRAMO=T1", "X_DEPENDENCIA=A12", "X_UNIDAD=U1",
                                      "X_OFERTAMATRIG=101", "X_MATERIAOMG=M1", "F_INICIO=01/09/2023",
                                      "F_FIN=30/06/2024", "N_HORINI=510", "N_HORFIN=565",
                                      "X_ACTIVIDAD=153"}));
  pugi::xml_node segunda = gla.find_child_by_attribute("seq", "ACTIVIDAD_2");
  EXPECT_EQ(Datos(segunda)[1], "X_TRAMO=T2");  // hour 2.5 is in hour 2
  EXPECT_EQ(Datos(segunda)[2], "X_DEPENDENCIA=");
  EXPECT_EQ(Datos(segunda)[5], "X_MATERIAOMG=M2");
  // Numbers go to the sessions written, not to the lines of SOLUC: the third line became
  // ACTIVIDAD_2 because the second was left out.
  EXPECT_FALSE(gla.find_child_by_attribute("seq", "ACTIVIDAD_3"));

  // A slot that is not in DIASHORAST: empty day and slot, 0 minutes.
  pugi::xml_node gla1 = horarios.find_child_by_attribute("seq", "HORARIO_REGULAR_PROFESOR_2");
  // Unlike the 0 and 0 session, one with a day and hour outside the template is still written.
  // Numbering starts again at 1 for each teacher.
  std::vector<std::string> guardia = Datos(gla1.find_child_by_attribute("seq", "ACTIVIDAD_1"));
  EXPECT_EQ(guardia[0], "N_DIASEMANA=");
  EXPECT_EQ(guardia[1], "X_TRAMO=");
  EXPECT_EQ(guardia[8], "N_HORINI=0");
  EXPECT_EQ(guardia[9], "N_HORFIN=0");
  EXPECT_EQ(guardia[10], "X_ACTIVIDAD=GUA");

  // A teacher without sessions; a teacher code with a quote, whose line has no keys.
  pugi::xml_node peru = horarios.find_child_by_attribute("seq", "HORARIO_REGULAR_PROFESOR_3");
  EXPECT_STREQ(peru.attribute("registros").value(), "0");
  EXPECT_EQ(Datos(peru).size(), 2u);
  EXPECT_FALSE(peru.child("grupo_datos"));
  pugi::xml_node odo = horarios.find_child_by_attribute("seq", "HORARIO_REGULAR_PROFESOR_4");
  std::vector<std::string> mate = Datos(odo.find_child_by_attribute("seq", "ACTIVIDAD_1"));
  EXPECT_EQ(mate[3], "X_UNIDAD=U3");
  EXPECT_EQ(mate[4], "X_OFERTAMATRIG=102");
  EXPECT_EQ(mate[5], "X_MATERIAOMG=M1b");  // through ASIGNOMT2 and the group's course offer
}

TEST_F(ResultadoYedra, ProfesoresIncompletosNoEscribenNada) {
  EXPECT_EQ(Generar([] { return 0; }), TFinResultado::ProfesoresIncompletos);
  EXPECT_EQ(controles, 1);
  ASSERT_EQ(avisos.size(), 1u);
  // Just the start of the text is compared; whatever follows it is not fixed by this test.
  EXPECT_EQ(avisos[0].rfind("¡Atención! Sigue habiendo algún Profesor sin todos los DATOS.\n\r", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(Archivo("ResultadoTempoxhorario.xml")));
}
