// The SÉNECA export into the interchange tables, and its text helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "converters/common/tests/entorno_conversor.h"
#include "converters/seneca/cadenas.h"
#include "converters/seneca/exportacion.h"
#include "platform/dbase/dbase.h"

using pruebas_conversor::Columna;
using pruebas_conversor::Fila;
using pruebas_conversor::Filas;

namespace {

const char* const Fixture = "seneca_export.xml";  // tests run in this folder
using V = std::vector<std::string>;

// What the user enters in the course check: 6001 is 1º of ESO; the others get a course only
// (or 1º of otroNivel).
void AsignarCursos(const char* otroNivel = "") {
  plataforma::Tabla cursos(CarpetaIntercambio, "CURSOST");
  cursos.Open();
  for (cursos.First(); !cursos.Eof(); cursos.Next()) {
    cursos.Edit();
    cursos.FieldByName("NIVEL").SetAsString(cursos.FieldByName("CLAVE").AsString() == "6001" ? "ESO" : otroNivel);
    cursos.FieldByName("CURSO").SetAsString("1");
    cursos.Post();
  }
}

class ExportacionSeneca : public pruebas_conversor::EntornoConversor {
 protected:
  void SetUp() override {
    EntornoConversor::SetUp();
    // The reference table names one subject.
    CrearTablaIntercambio(EsquemaSeneMaterias(), Programa());
    plataforma::Tabla t(Programa(), TablaSeneMaterias);
    t.Open();
    t.Append();
    t.FieldByName("NOMBRE").SetAsString("Física y Química");
    t.FieldByName("COD").SetAsString("FyQ");
    t.Post();
  }
  void Exportar(const std::string& archivo) {
    ASSERT_TRUE(doc.Cargar(archivo)) << doc.Error();
    TExportacionSeneca e(doc, Programa(), listas);
    e.ControlarCursos = [&] {
      ++controles;
      AsignarCursos();
      return false;
    };
    e.Avisar = [&](const std::string& t) { avisos.push_back(t); };
    e.Ejecutar();
  }
  // The one row of PERIODOS: the year and its first and last day.
  static void ComprobarPeriodo(const char* anno, const char* inicio, const char* fin) {
    std::vector<Fila> periodos = Filas("PERIODOS");
    ASSERT_EQ(periodos.size(), 1u);
    EXPECT_EQ(periodos[0].at("CURSOANNO"), anno);
    EXPECT_EQ(periodos[0].at("F_INICIO"), inicio);
    EXPECT_EQ(periodos[0].at("F_FIN"), fin);
  }

  TDocumentoXML doc;
  TListasExportacion listas;
  int controles = 0;
  std::vector<std::string> avisos;
};

}  // namespace

TEST(CadenasSeneca, Ayudantes) {
  EXPECT_EQ(QuitarBlancos("  a b  "), "a b");
  EXPECT_EQ(QuitarBlancosDerecha(" a "), " a");
  EXPECT_EQ(QuitarBlancosIzquierda(" a "), "a ");
  EXPECT_EQ(UltimosCaracteres("12345678", 4), "5678");
  EXPECT_EQ(UltimosCaracteres("D2", 4), "D2");
  EXPECT_EQ(SoloMayusculas("Lengua Castellana y Literatura"), "LCL");
  EXPECT_EQ(SoloMayusculas("Ética"), "");
  EXPECT_EQ(Iniciales("educación física "), "f");
  struct Caso {
    const char* nombre;
    const char* codigo;
  };
  for (const Caso& c : {Caso{"Lengua Castellana y Literatura", "LCL"}, Caso{"música", "músi"},
                        Caso{"educación física", "ef"}, Caso{"1º Bachillerato", "1B"},
                        Caso{"Música", "Músi"}, Caso{"", ""}})
    EXPECT_EQ(CodigoDeNombre(c.nombre), c.codigo) << c.nombre;
}

TEST_F(ExportacionSeneca, PeriodosCursosMateriasYActividades) {
  Exportar(Fixture);
  EXPECT_EQ(controles, 1);
  // The year of its data group; its empty dates from the school-day template.
  ComprobarPeriodo("2023", "15/09/2023", "21/06/2024");

  std::vector<Fila> cursos = Filas("CURSOST");
  EXPECT_EQ(Columna(cursos, "CLAVE"), (V{"6001", "6002"}));
  EXPECT_EQ(cursos[0].at("ESTUD"), "1º de Educación Secundaria Obligatoria");

  std::vector<Fila> nom = Filas("ASIGNOMT");
  // The activity of the subject lines (1), which the export does not list, comes last.
  EXPECT_EQ(Columna(nom, "COD"), (V{"LCL", "músi", "ef", "LCL1", "FyQ", "GUA", "1"}));
  EXPECT_EQ(Columna(nom, "CODLARGO"),
            (V{"Lengua C", "música", "educació", "Latín Cl", "Física y", "Guardia", "Docencia"}));
  EXPECT_EQ(nom[6].at("CODTAREA"), "1");
  EXPECT_EQ(nom[6].at("ESTAREA"), "True");
  EXPECT_EQ(nom[5].at("NOMBRE"), "Guardia de recreo");
  EXPECT_EQ(nom[5].at("ESTAREA"), "True");
  std::vector<Fila> nom2 = Filas("ASIGNOMT2");
  EXPECT_EQ(Columna(nom2, "COD"), (V{"LCL", "LCL", "músi", "ef", "LCL1", "FyQ"}));
  EXPECT_EQ(Columna(nom2, "MATERIA"), (V{"M1", "M1b", "M2", "M3", "M4", "M5"}));
  EXPECT_EQ(nom2[1].at("OFERTAMATR"), "6002");
  EXPECT_TRUE(listas.CodigosUsados.Cuenta() == 0);  // released after the activities
}

TEST_F(ExportacionSeneca, ProfesoresAulasGruposLineasYTramos) {
  Exportar(Fixture);
  std::vector<Fila> prof = Filas("PROFT");
  EXPECT_EQ(Columna(prof, "ABREV"), (V{"AGL", "AGL1"}));
  EXPECT_EQ(prof[0].at("NOMBRE"), "Ana García López");
  EXPECT_EQ(prof[0].at("X_EMPLEADO"), "E1");
  EXPECT_EQ(prof[1].at("F_TOMAPOS"), "01/09/2012");
  EXPECT_EQ(prof[1].at("DEPART"), "Música");

  std::vector<Fila> aulas = Filas("AULAT");
  EXPECT_EQ(Columna(aulas, "ABREV"), (V{"5678", "D2"}));
  EXPECT_EQ(aulas[0].at("DEPCENTRO"), "12345678");

  // Groups named after the level and course entered in the check.
  std::vector<Fila> grupos = Filas("GRUPOST");
  EXPECT_EQ(Columna(grupos, "ABREV"), (V{"ES1A", "ES1B", "1A"}));
  EXPECT_EQ(Columna(grupos, "GRUPO"), (V{"A", "B", "A"}));
  EXPECT_EQ(Columna(grupos, "NIVEL"), (V{"ESO", "ESO", "NIV"}));
  EXPECT_EQ(grupos[0].at("DESCRIP"), "1º de Educación Secundaria Obligatoria");
  EXPECT_EQ(grupos[2].at("CLAVE"), "U3");
  EXPECT_EQ(grupos[2].at("CLAVECURSO"), "6002");

  std::vector<Fila> asig = Filas("ASIGT");
  EXPECT_EQ(Columna(asig, "CASIG"), (V{"LCL", "LCL", "LCL", "músi", "músi", "ef", "ef", "LCL1", "FyQ"}));
  EXPECT_EQ(Columna(asig, "CGRUP"), (V{"ES1A", "ES1B", "1A", "ES1A", "ES1B", "ES1A", "ES1B", "1A", "1A"}));
  for (const Fila& f : asig) {
    EXPECT_EQ(f.at("HORAS"), "4");
    EXPECT_EQ(f.at("SESIONES"), "1111");
    EXPECT_EQ(f.at("CTAREA"), "1");
  }
  EXPECT_EQ(asig[2].at("CLAVE"), "M1b");

  // One grid for every day: the hours are the teaching slots by their start, without the
  // break; the times as hh:mm.
  std::vector<Fila> tramos = Filas("DIASHORAST");
  ASSERT_EQ(tramos.size(), 14u);
  EXPECT_EQ(tramos[0].at("DIHO"), "11");
  EXPECT_EQ(tramos[0].at("HORA"), "1");
  EXPECT_EQ(tramos[0].at("TEXTOHOR"), "1ª");
  EXPECT_EQ(tramos[0].at("CODDIHO"), "T1");
  EXPECT_EQ(tramos[0].at("HORADESDE"), "08:00");
  EXPECT_EQ(tramos[0].at("HORAHASTA"), "08:55");
  EXPECT_EQ(tramos[0].at("MINUTOS"), "55");
  EXPECT_EQ(tramos[13].at("DIHO"), "72");
  EXPECT_EQ(tramos[13].at("DIA"), "7");
}

// A SÉNECA file whose data groups are given ("-": missing), with the groups the export needs
// present (a year, one slot, the others empty) when they are not.
std::string Escuela(std::map<std::string, std::string> grupos) {
  std::string xml = "<SERVICIO><BLOQUE_DATOS>";
  for (const char* seq : {"ANNO_ACADEMICO", "CURSOS_DEL_CENTRO", "MATERIAS", "EMPLEADOS", "DEPENDENCIAS", "UNIDADES",
                          "TRAMOS_HORARIOS"}) {
    auto g = grupos.find(seq);
    if (g != grupos.end() && g->second == "-") continue;
    if (g == grupos.end() && std::string(seq) == "ANNO_ACADEMICO")
      xml += "<grupo_datos seq=\"ANNO_ACADEMICO\"><dato nombre_dato=\"C_ANNO\">2024</dato></grupo_datos>";
    else if (g == grupos.end() && std::string(seq) == "TRAMOS_HORARIOS")
      xml += "<grupo_datos seq=\"TRAMOS_HORARIOS\"><grupo_datos><dato>T1</dato><dato>1</dato><dato>480</dato>"
             "<dato>540</dato></grupo_datos></grupo_datos>";
    else
      xml += "<grupo_datos seq=\"" + std::string(seq) + "\">" + (g == grupos.end() ? "" : g->second) + "</grupo_datos>";
  }
  return xml + "</BLOQUE_DATOS></SERVICIO>";
}

TEST_F(ExportacionSeneca, SinTablaDeReferenciaYSegundaPasada) {
  Exportar(Fixture);
  BorrarTablaIntercambio(TablaSeneMaterias, Programa());
  ASSERT_FALSE(ExisteTablaIntercambio(TablaSeneMaterias, Programa()));
  // A second run of another file: nothing of the first survives; without the reference
  // table the code is derived from the name.
  plataforma::pruebas::EscribirArchivo(
      Archivo("otro.xml"),
      Escuela({{"MATERIAS", "<grupo_datos><dato>7</dato><dato>X</dato><dato>Física y Química</dato></grupo_datos>"}}));
  Exportar(Archivo("otro.xml"));
  EXPECT_EQ(Columna(Filas("ASIGNOMT"), "COD"), (V{"FQ"}));
  EXPECT_EQ(Columna(Filas("PERIODOS"), "CURSOANNO"), (V{"2024"}));
  EXPECT_EQ(Filas("DIASHORAST").size(), 7u);
  for (const char* t : {"CURSOST", "PROFT", "AULAT", "GRUPOST", "ASIGT"}) EXPECT_TRUE(Filas(t).empty()) << t;
}

TEST_F(ExportacionSeneca, LeeCadaDatoPorSuNombre) {
  // Values in another order, one more value inside a record, the year after the others,
  // a teacher without a second surname, a mixed unit and two room keys ending alike.
  plataforma::pruebas::EscribirArchivo(
      Archivo("nombres.xml"),
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SERVICIO><BLOQUE_DATOS>"
      "<grupo_datos seq=\"CURSOS_DEL_CENTRO\">"
      "<grupo_datos><dato nombre_dato=\"D_OFERTAMATRIG\">1º ESO</dato><dato nombre_dato=\"X_OFERTAMATRIG\">6001</dato></grupo_datos>"
      "<grupo_datos><dato nombre_dato=\"X_OFERTAMATRIG\">6002</dato><dato nombre_dato=\"D_OFERTAMATRIG\">PMAR</dato></grupo_datos>"
      "</grupo_datos>"
      "<grupo_datos seq=\"MATERIAS\">"
      "<grupo_datos><dato nombre_dato=\"X_OFERTAMATRIG\">6001</dato><dato nombre_dato=\"X_MATERIAOMG\">M1</dato>"
      "<dato nombre_dato=\"D_MATERIAC\">Física y Química</dato></grupo_datos>"
      "<grupo_datos><dato nombre_dato=\"X_OFERTAMATRIG\">6002</dato><dato nombre_dato=\"X_MATERIAOMG\">M2</dato>"
      "<dato nombre_dato=\"D_MATERIAC\">Física y Química</dato></grupo_datos>"
      "<grupo_datos><dato nombre_dato=\"X_OFERTAMATRIG\">6002</dato><dato nombre_dato=\"X_MATERIAOMG\">M3</dato>"
      "<dato nombre_dato=\"D_MATERIAC\">Ámbito Práctico</dato></grupo_datos>"
      "<grupo_datos><dato nombre_dato=\"X_OFERTAMATRIG\">6099</dato><dato nombre_dato=\"X_MATERIAOMG\">M4</dato>"
      "<dato nombre_dato=\"D_MATERIAC\">Religión</dato></grupo_datos>"
      "</grupo_datos>"
      "<grupo_datos seq=\"EMPLEADOS\"><grupo_datos><dato nombre_dato=\"X_EMPLEADO\">2840</dato>"
      "<dato nombre_dato=\"X_OTRO\">E117</dato><dato nombre_dato=\"F_TOMAPOS\">01/09/2010</dato>"
      "<dato nombre_dato=\"D_PUESTO\">Física</dato><dato nombre_dato=\"APELLIDO1\">Domínguez</dato>"
      "<dato nombre_dato=\"APELLIDO2\"></dato><dato nombre_dato=\"NOMBRE\">Rosa</dato></grupo_datos></grupo_datos>"
      "<grupo_datos seq=\"DEPENDENCIAS\">"
      "<grupo_datos><dato nombre_dato=\"X_DEPENDENCIA\">29700110</dato><dato nombre_dato=\"D_DEPENDENCIA\">Lab</dato></grupo_datos>"
      "<grupo_datos><dato nombre_dato=\"X_DEPENDENCIA\">31000110</dato><dato nombre_dato=\"D_DEPENDENCIA\">Lab 2</dato></grupo_datos>"
      "<grupo_datos><dato nombre_dato=\"X_DEPENDENCIA\">29700111</dato><dato nombre_dato=\"D_DEPENDENCIA\">Aula</dato></grupo_datos>"
      "</grupo_datos>"
      "<grupo_datos seq=\"UNIDADES\">"
      "<grupo_datos><dato nombre_dato=\"X_UNIDAD\">U1</dato><dato nombre_dato=\"T_NOMBRE\">1A</dato><dato nombre_dato=\"X_OFERTAMATRIG\">6001</dato></grupo_datos>"
      "<grupo_datos><dato nombre_dato=\"X_UNIDAD\">U1</dato><dato nombre_dato=\"T_NOMBRE\">1A</dato><dato nombre_dato=\"X_OFERTAMATRIG\">6002</dato></grupo_datos>"
      "</grupo_datos>"
      "<grupo_datos seq=\"TRAMOS_HORARIOS\">"
      "<grupo_datos><dato nombre_dato=\"X_TRAMO\">T2</dato><dato nombre_dato=\"T_HORCEN\">2ª</dato>"
      "<dato nombre_dato=\"N_INICIO\">570</dato><dato nombre_dato=\"N_FIN\">630</dato></grupo_datos>"
      "<grupo_datos><dato nombre_dato=\"X_TRAMO\">TR</dato><dato nombre_dato=\"T_HORCEN\">RECREO</dato>"
      "<dato nombre_dato=\"N_INICIO\">540</dato><dato nombre_dato=\"N_FIN\">570</dato></grupo_datos>"
      "<grupo_datos><dato nombre_dato=\"N_FIN\">540</dato><dato nombre_dato=\"X_TRAMO\">T1</dato>"
      "<dato nombre_dato=\"N_INICIO\">480</dato><dato nombre_dato=\"T_HORCEN\">1ª</dato></grupo_datos>"
      "</grupo_datos>"
      "<grupo_datos seq=\"ANNO_ACADEMICO\"><dato nombre_dato=\"C_ANNO\">2024</dato>"
      "<dato nombre_dato=\"F_INIHORREG\">15/09/2024</dato><dato nombre_dato=\"F_FINHORREG\">22/06/2025</dato></grupo_datos>"
      "</BLOQUE_DATOS></SERVICIO>");
  Exportar(Archivo("nombres.xml"));
  ComprobarPeriodo("2024", "15/09/2024", "22/06/2025");
  EXPECT_EQ(Columna(Filas("CURSOST"), "ESTUD"), (V{"1º ESO", "PMAR"}));
  std::vector<Fila> prof = Filas("PROFT");
  ASSERT_EQ(prof.size(), 1u);
  EXPECT_EQ(prof[0].at("F_TOMAPOS"), "01/09/2010");
  EXPECT_EQ(prof[0].at("NOMBRE"), "Domínguez Rosa");
  EXPECT_EQ(prof[0].at("ABREV"), "DR");
  // 0110 is the first laboratory's; the second gets another code, and its key for the result.
  std::vector<Fila> aulas = Filas("AULAT");
  EXPECT_EQ(Columna(aulas, "ABREV"), (V{"0110", "0111", "0112"}));
  EXPECT_EQ(Columna(aulas, "DEPCENTRO"), (V{"29700110", "31000110", "29700111"}));
  // The unit of two offers is one group with the subjects of both, the common one once.
  std::vector<Fila> grupos = Filas("GRUPOST");
  ASSERT_EQ(grupos.size(), 1u);
  std::vector<Fila> asig = Filas("ASIGT");
  EXPECT_EQ(Columna(asig, "CASIG"), (V{"FyQ", "ÁP"}));
  EXPECT_EQ(Columna(asig, "CGRUP"), (V{grupos[0].at("ABREV"), grupos[0].at("ABREV")}));
  EXPECT_EQ(Columna(asig, "CLAVECURSO"), (V{"6001", "6002"}));
  // The subject of an offer that CURSOS_DEL_CENTRO does not list is told.
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_NE(avisos[0].find("Religión (oferta 6099)"), std::string::npos) << avisos[0];
  // The hours by their start; the break is none of them.
  std::vector<Fila> tramos = Filas("DIASHORAST");
  ASSERT_EQ(tramos.size(), 14u);
  EXPECT_EQ(Columna({tramos[0], tramos[1]}, "CODDIHO"), (V{"T1", "T2"}));
  EXPECT_EQ(Columna({tramos[0], tramos[1]}, "HORA"), (V{"1", "2"}));
  EXPECT_EQ(tramos[1].at("HORADESDE"), "09:30");
  EXPECT_EQ(tramos[1].at("MINUTOS"), "60");
}

// An EMPLEADOS record in the system's order of values, with `clave` in place of its key.
std::string Empleado(const std::string& clave) {
  return "<grupo_datos>" + clave +
         "<dato nombre_dato=\"F_TOMAPOS\">01/09/2010</dato><dato nombre_dato=\"D_PUESTO\">Matemáticas (P.E.S.)</dato>"
         "<dato nombre_dato=\"APELLIDO1\">García</dato><dato nombre_dato=\"APELLIDO2\">López</dato>"
         "<dato nombre_dato=\"NOMBRE\">Ana</dato></grupo_datos>";
}

TEST_F(ExportacionSeneca, LosNombresSeTomanSinMirarMayusculasYLoQueFaltaSeDice) {
  // The first teacher's names in another case, with a value inserted before F_TOMAPOS; the
  // second without D_PUESTO and APELLIDO2, which are taken empty and told.
  plataforma::pruebas::EscribirArchivo(
      Archivo("caso.xml"),
      Escuela({{"EMPLEADOS",
                "<grupo_datos><dato nombre_dato=\"x_empleado\">1170301</dato><dato nombre_dato=\"N_ORDEN\">E117</dato>"
                "<dato nombre_dato=\"f_TomaPos\">01/09/2010</dato><dato nombre_dato=\"D_Puesto\">Matemáticas</dato>"
                "<dato nombre_dato=\"Apellido1\">García</dato><dato nombre_dato=\"Apellido2\">López</dato>"
                "<dato nombre_dato=\"Nombre\">Ana</dato></grupo_datos>"
                "<grupo_datos><dato nombre_dato=\"X_EMPLEADO\">1170302</dato><dato nombre_dato=\"F_TOMAPOS\">"
                "01/09/2011</dato><dato nombre_dato=\"APELLIDO1\">Gómez</dato><dato nombre_dato=\"NOMBRE\">Luis</dato>"
                "</grupo_datos>"}}));
  Exportar(Archivo("caso.xml"));
  const std::vector<Fila> prof = Filas("PROFT");
  ASSERT_EQ(prof.size(), 2u);
  EXPECT_EQ(Columna(prof, "X_EMPLEADO"), (V{"1170301", "1170302"}));
  EXPECT_EQ(Columna(prof, "F_TOMAPOS"), (V{"01/09/2010", "01/09/2011"}));
  EXPECT_EQ(Columna(prof, "NOMBRE"), (V{"García López Ana", "Gómez Luis"}));
  EXPECT_EQ(Columna(prof, "DEPART"), (V{"Matemáticas", ""}));
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_EQ(avisos[0],
            "Sección EMPLEADOS: al registro 2 le falta el dato D_PUESTO, que se ha tomado vacío.\r\n"
            "Sección EMPLEADOS: al registro 2 le falta el dato APELLIDO2, que se ha tomado vacío.");
}

TEST_F(ExportacionSeneca, LoQueFaltaOSobraSeDiceAntesDeEscribir) {
  // Each file is refused before any table is written, with a message naming what is wrong.
  const struct {
    const char* caso;
    std::string xml;
    const char* mensaje;
  } casos[] = {
      {"sin tramos", Escuela({{"TRAMOS_HORARIOS", "-"}}), "no tiene la sección TRAMOS_HORARIOS"},
      {"solo materias", "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"MATERIAS\"/></BLOQUE_DATOS></SERVICIO>",
       "no tiene la sección CURSOS_DEL_CENTRO"},
      {"sin año", Escuela({{"ANNO_ACADEMICO", "-"}}), "no tiene la sección ANNO_ACADEMICO"},
      {"año vacío", Escuela({{"ANNO_ACADEMICO", ""}}), "no da el año académico (C_ANNO)"},
      {"dato que falta",
       Escuela({{"EMPLEADOS", "<grupo_datos><dato nombre_dato=\"X_EMPLEADO\">1</dato><dato nombre_dato=\"APELLIDO1\">"
                              "Gil</dato><dato nombre_dato=\"NOMBRE\">Ana</dato></grupo_datos>"}}),
       "Al registro 1 de la sección EMPLEADOS del archivo XML le falta el dato F_TOMAPOS"},
      {"fin antes del comienzo",
       Escuela({{"TRAMOS_HORARIOS", "<grupo_datos><dato>T1</dato><dato>1ª</dato><dato>540</dato><dato>480</dato>"
                                    "</grupo_datos>"}}),
       "El tramo horario 'T1' de TRAMOS_HORARIOS termina (N_FIN 480) antes de comenzar (N_INICIO 540)"},
      {"solo el recreo",
       Escuela({{"TRAMOS_HORARIOS", "<grupo_datos><dato>R</dato><dato>Recreo</dato><dato>660</dato><dato>690</dato>"
                                    "</grupo_datos>"}}),
       "no tiene ningún tramo lectivo"},
      {"tramo no numérico",
       Escuela({{"TRAMOS_HORARIOS", "<grupo_datos><dato>T</dato><dato>1</dato><dato>8:00</dato><dato>9:00</dato>"
                                    "</grupo_datos>"}}),
       "'8:00' no es un valor entero válido"},
      // Values read by name: a name twice, a record of one value, one that names nothing
      // among records that do, and one whose names are none of the format's.
      {"nombre repetido",
       Escuela({{"EMPLEADOS", Empleado("<dato nombre_dato=\"X_EMPLEADO\">9999999</dato><dato nombre_dato=\"X_EMPLEADO\">"
                                       "1170301</dato>")}}),
       "En el registro 1 de la sección EMPLEADOS del archivo XML el dato X_EMPLEADO aparece 2 veces"},
      {"registro de un dato",
       Escuela({{"EMPLEADOS", Empleado("<dato nombre_dato=\"X_EMPLEADO\">1170301</dato>") +
                                  "<grupo_datos><dato nombre_dato=\"X_EMPLEADO\">1170302</dato></grupo_datos>"}}),
       "Al registro 2 de la sección EMPLEADOS del archivo XML le falta el dato F_TOMAPOS"},
      {"registro sin nombres entre registros con ellos",
       Escuela({{"EMPLEADOS", Empleado("<dato nombre_dato=\"X_EMPLEADO\">1170301</dato>") +
                                  "<grupo_datos><dato>1170302</dato><dato>01/09/2011</dato><dato>Lengua</dato>"
                                  "<dato>Gil</dato><dato>Paz</dato><dato>Eva</dato></grupo_datos>"}}),
       "Al registro 2 de la sección EMPLEADOS del archivo XML le falta el dato X_EMPLEADO"},
      {"nombres desconocidos",
       Escuela({{"DEPENDENCIAS", "<grupo_datos><dato nombre_dato=\"D0\">29700101</dato><dato nombre_dato=\"D1\">Aula"
                                 "</dato></grupo_datos>"}}),
       "Al registro 1 de la sección DEPENDENCIAS del archivo XML le falta el dato X_DEPENDENCIA"},
      {"registro de un dato sin nombres",
       Escuela({{"DEPENDENCIAS", "<grupo_datos><dato>29700101</dato><dato>Aula</dato></grupo_datos>"
                                 "<grupo_datos><dato>29700102</dato></grupo_datos>"}}),
       "En el registro 2 de la sección DEPENDENCIAS del archivo XML hay un registro de un solo dato"},
  };
  for (const auto& c : casos) {
    plataforma::pruebas::EscribirArchivo(Archivo("malo.xml"), c.xml);
    ASSERT_TRUE(doc.Cargar(Archivo("malo.xml"))) << c.caso;
    TExportacionSeneca e(doc, Programa(), listas);
    e.ControlarCursos = [&] {
      ADD_FAILURE() << c.caso << ": the course check came before the refusal";
      return false;
    };
    try {
      e.Ejecutar();
      ADD_FAILURE() << c.caso << ": no error";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.mensaje), std::string::npos) << c.caso << ": " << error.what();
    }
    for (const char* t : {"PERIODOS", "CURSOST", "DIASHORAST"}) EXPECT_FALSE(ExisteTablaIntercambio(t)) << c.caso << t;
  }
}

TEST_F(ExportacionSeneca, JornadasUnidadMixtaYProfesorConDosPuestos) {
  // Two plans apart: the slots of both in one day by their start, without either "Patio";
  // U1 is the morning's, U2 and the mixed unit U3 the plan the user picks for units the file
  // ties to none (or every hour, when the user names none).
  for (const char* elegida : {"3002", ""}) {
    std::vector<std::string> preguntadas;
    ASSERT_TRUE(doc.Cargar("seneca_jornadas.xml")) << doc.Error();
    TExportacionSeneca e(doc, Programa(), listas);
    e.ControlarCursos = [] {
      AsignarCursos("ESP");
      return false;
    };
    e.ElegirJornada = [&](const std::vector<TExportacionSeneca::TJornada>& jornadas, const std::vector<std::string>& u) {
      for (const auto& j : jornadas) preguntadas.push_back(j.clave + " " + j.nombre);
      preguntadas.insert(preguntadas.end(), u.begin(), u.end());
      return std::string(elegida);
    };
    e.Ejecutar();
    EXPECT_EQ(preguntadas, (V{"3001 Mañana", "3002 Tarde", "U2", "U3"}));

    std::vector<Fila> tramos = Filas("DIASHORAST");
    ASSERT_EQ(tramos.size(), 28u);
    EXPECT_EQ(Columna(tramos, "CODDIHO"), (V{"T1", "T2", "T11", "T12", "T1", "T2", "T11", "T12", "T1", "T2", "T11", "T12",
                                             "T1", "T2", "T11", "T12", "T1", "T2", "T11", "T12", "T1", "T2", "T11",
                                             "T12", "T1", "T2", "T11", "T12"}));
    EXPECT_EQ(tramos[2].at("PLANTILLA"), "3002");
    EXPECT_EQ(tramos[1].at("PLANTILLA"), "3001");

    // ESP's groups do not read as ESO's; the mixed unit is one group.
    std::vector<Fila> grupos = Filas("GRUPOST");
    EXPECT_EQ(Columna(grupos, "ABREV"), (V{"ES1A", "ES1B", "EP1A"}));
    EXPECT_EQ(Columna(grupos, "PLANTILLA"), (V{"3001", elegida, elegida}));

    // The mixed unit's Lengua under its first-listed offer, 6002, though MATERIAS lists 6001's
    // first; each subject of one offer under that offer.
    std::map<std::string, std::string> deMixta;
    for (const Fila& f : Filas("ASIGT"))
      if (f.at("CGRUP") == "EP1A") deMixta[f.at("CASIG")] = f.at("CLAVECURSO") + "/" + f.at("CLAVE");
    EXPECT_EQ(deMixta, (std::map<std::string, std::string>{{"LCL", "6002/M1b"}, {"BG", "6001/B1"}, {"Latí", "6002/L2"}}));

    // One employee listed twice is one teacher.
    EXPECT_EQ(Columna(Filas("PROFT"), "X_EMPLEADO"), (V{"E1", "E2"}));
  }
}

TEST_F(ExportacionSeneca, TramoFueraDelDiaSeNombraSinDesbordar) {
  for (const char* fuera : {"<dato>-2147483648</dato><dato>2147483647</dato>", "<dato>480</dato><dato>1500</dato>"}) {
    plataforma::pruebas::EscribirArchivo(
        Archivo("fuera.xml"),
        Escuela({{"TRAMOS_HORARIOS", std::string("<grupo_datos><dato>T9</dato><dato>1</dato>") + fuera + "</grupo_datos>"}}));
    ASSERT_TRUE(doc.Cargar(Archivo("fuera.xml")));
    TExportacionSeneca otra(doc, Programa(), listas);
    try {
      otra.Ejecutar();
      ADD_FAILURE() << fuera << ": no error";
    } catch (const plataforma::ErrorConversion& error) {
      EXPECT_NE(std::string(error.what()).find("'T9' de TRAMOS_HORARIOS"), std::string::npos) << error.what();
    }
  }
}
