// The SÉNECA export into the interchange tables, and its text helpers.
#include <gtest/gtest.h>

#include <filesystem>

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

// What the user enters in the course check: 6001 is 1º of ESO; 6002 gets a course only.
void AsignarCursos() {
  plataforma::Tabla cursos(CarpetaIntercambio, "CURSOST");
  cursos.Open();
  for (cursos.First(); !cursos.Eof(); cursos.Next()) {
    cursos.Edit();
    if (cursos.FieldByName("CLAVE").AsString() == "6001") cursos.FieldByName("NIVEL").SetAsString("ESO");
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
    e.Ejecutar();
  }

  TDocumentoXML doc;
  TListasExportacion listas;
  int controles = 0;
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
  // The year of the first data group; its empty dates from the school-day template.
  std::vector<Fila> periodos = Filas("PERIODOS");
  ASSERT_EQ(periodos.size(), 1u);
  EXPECT_EQ(periodos[0].at("CURSOANNO"), "2023");
  EXPECT_EQ(periodos[0].at("F_INICIO"), "15/09/2023");
  EXPECT_EQ(periodos[0].at("F_FIN"), "21/06/2024");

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

  // One grid for every day.
  std::vector<Fila> tramos = Filas("DIASHORAST");
  ASSERT_EQ(tramos.size(), 21u);
  EXPECT_EQ(tramos[0].at("DIHO"), "11");
  EXPECT_EQ(tramos[0].at("HORA"), "1ª");
  EXPECT_EQ(tramos[0].at("TEXTOHOR"), "1ª");
  EXPECT_EQ(tramos[0].at("CODDIHO"), "T1");
  EXPECT_EQ(tramos[0].at("HORADESDE"), "0480");
  EXPECT_EQ(tramos[0].at("HORAHASTA"), "0535");
  EXPECT_EQ(tramos[0].at("MINUTOS"), "55");
  EXPECT_EQ(tramos[20].at("DIHO"), "73");
  EXPECT_EQ(tramos[20].at("DIA"), "7");
}

TEST_F(ExportacionSeneca, SinTablaDeReferenciaYSegundaPasada) {
  Exportar(Fixture);
  std::filesystem::remove(Programa() + "SENEMATERIAS.DBF");
  // A second run of another file: nothing of the first survives; without the reference
  // table the code is derived from the name.
  plataforma::pruebas::EscribirArchivo(
      Archivo("otro.xml"),
      "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"MATERIAS\"><grupo_datos><dato>7</dato><dato>X</dato>"
      "<dato>Física y Química</dato></grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>");
  Exportar(Archivo("otro.xml"));
  EXPECT_EQ(Columna(Filas("ASIGNOMT"), "COD"), (V{"FQ"}));
  EXPECT_TRUE(Filas("PERIODOS").empty());  // no year and no template
  for (const char* t : {"CURSOST", "PROFT", "AULAT", "GRUPOST", "ASIGT", "DIASHORAST"})
    EXPECT_TRUE(Filas(t).empty()) << t;
}

TEST_F(ExportacionSeneca, TramoNoNumericoDetieneLaPasada) {
  plataforma::pruebas::EscribirArchivo(
      Archivo("malo.xml"),
      "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"TRAMOS_HORARIOS\"><grupo_datos><dato>T</dato>"
      "<dato>1</dato><dato>8:00</dato><dato>9:00</dato></grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>");
  ASSERT_TRUE(doc.Cargar(Archivo("malo.xml")));
  TExportacionSeneca e(doc, Programa(), listas);
  EXPECT_THROW(e.Ejecutar(), plataforma::ErrorConversion);

  // Times outside a day: refused by the slot's name before they overflow the difference.
  for (const char* fuera : {"<dato>-2147483648</dato><dato>2147483647</dato>", "<dato>480</dato><dato>1500</dato>"}) {
    plataforma::pruebas::EscribirArchivo(
        Archivo("fuera.xml"),
        std::string("<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"TRAMOS_HORARIOS\"><grupo_datos><dato>T9</dato>"
                    "<dato>1</dato>") + fuera + "</grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>");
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
