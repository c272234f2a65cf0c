// The result for SÉNECA from the interchange tables and a solution.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "converters/common/tests/entorno_conversor.h"
#include "converters/seneca/exportacion.h"
#include "platform/dbase/dbase.h"

using pruebas_conversor::Datos;

namespace {

class ResultadoSeneca : public pruebas_conversor::EntornoConversor {
 protected:
  void SetUp() override {
    EntornoConversor::SetUp();
    // The tables of an export of the fixture (no reference table: FQ), then the solution.
    std::filesystem::copy_file("seneca_export.xml", Archivo("horario.xml"));
    TDocumentoXML exportado;
    ASSERT_TRUE(exportado.Cargar(Archivo("horario.xml")));
    TListasExportacion listas;
    TExportacionSeneca e(exportado, Programa(), listas);
    e.ControlarCursos = [] {
      plataforma::Tabla cursos(CarpetaIntercambio, "CURSOST");
      cursos.Open();
      for (cursos.First(); !cursos.Eof(); cursos.Next()) {
        cursos.Edit();
        cursos.FieldByName("NIVEL").SetAsString("ESO");
        cursos.FieldByName("CURSO").SetAsString(cursos.FieldByName("CLAVE").AsString() == "6001" ? "1" : "2");
        cursos.Post();
      }
      return false;
    };
    e.Ejecutar();
    pruebas_conversor::EscribirSoluc({{"AGL", "LCL", "ES1A", "5678", "", 1, 1.0},
                   {"AGL", "LCL", "ES1A", "", "", 0, 0},
                   {"AGL", "ef", "ES1B", " ", "", 3, 2.5},
                   {"AGL1", "GUA", "ES2A", "", "GUA", 5, 3},
                   {"AGL1", "FQ", "ES2A", "", "", 2, 9}});
  }
};

}  // namespace

TEST_F(ResultadoSeneca, HorarioDeCadaProfesorSinPreguntar) {
  ASSERT_TRUE(TResultadoSeneca::ExistenPeriodos());
  TDocumentoXML doc;
  ASSERT_TRUE(doc.Cargar(Archivo("horario.xml")));
  TResultadoSeneca r(doc, Archivo("horario.xml"));
  r.Fecha = "15/01/2024 12:00:00";
  r.Ejecutar();

  pugi::xml_document x;
  std::string ruta = Archivo("ResultadoTempoxhorario.xml");
  ASSERT_TRUE(x.load_file(ruta.c_str(), pugi::parse_default | pugi::parse_declaration));
  EXPECT_STREQ(x.first_child().attribute("encoding").value(), "ISO-8859-1");
  pugi::xml_node servicio = x.child("SERVICIO");
  EXPECT_STREQ(servicio.attribute("autor").value(), "TEMPORIX");
  EXPECT_STREQ(servicio.attribute("fecha").value(), "15/01/2024 12:00:00");
  pugi::xml_node bloque = servicio.child("BLOQUE_DATOS");
  EXPECT_EQ(Datos(bloque.find_child_by_attribute("seq", "ANNO_ACADEMICO")),
            (std::vector<std::string>{"C_ANNO=2023"}));
  pugi::xml_node horarios = bloque.find_child_by_attribute("seq", "HORARIOS_REGULARES");
  EXPECT_STREQ(horarios.attribute("registros").value(), "2");

  pugi::xml_node agl = horarios.find_child_by_attribute("seq", "HORARIO_REGULAR_PROFESOR_1");
  EXPECT_STREQ(agl.attribute("registros").value(), "2");
  // The room 5678 goes back under SÉNECA's key of it; the slot's times in minutes, as SÉNECA
  // gave them.
  EXPECT_EQ(Datos(agl.find_child_by_attribute("seq", "ACTIVIDAD_1")),
            (std::vector<std::string>{"N_DIASEMANA=1", "X_TRAMO=T1", "X_DEPENDENCIA=12345678", "X_UNIDAD=U1",
                                      "X_OFERTAMATRIG=6001", "X_MATERIAOMG=M1", "F_INICIO=15/09/2023",
                                      "F_FIN=21/06/2024", "N_HORINI=480", "N_HORFIN=535",
                                      "X_ACTIVIDAD=1"}));
  std::vector<std::string> ef = Datos(agl.find_child_by_attribute("seq", "ACTIVIDAD_2"));
  EXPECT_EQ(ef[1], "X_TRAMO=T2");  // hour 2.5 lies in hour 2
  EXPECT_EQ(ef[2], "X_DEPENDENCIA=");
  EXPECT_EQ(ef[3], "X_UNIDAD=U2");

  // A teacher without an employee key is written without any question.
  pugi::xml_node agl1 = horarios.find_child_by_attribute("seq", "HORARIO_REGULAR_PROFESOR_2");
  EXPECT_EQ(Datos(agl1), (std::vector<std::string>{"X_EMPLEADO=", "F_TOMAPOS=01/09/2012"}));
  std::vector<std::string> guardia = Datos(agl1.find_child_by_attribute("seq", "ACTIVIDAD_1"));
  EXPECT_EQ(guardia[10], "X_ACTIVIDAD=GUA");
  EXPECT_EQ(guardia[3], "X_UNIDAD=U3");
  EXPECT_EQ(guardia[4], "X_OFERTAMATRIG=6002");  // from the group: no subject line for GUA
  // A slot that is not in DIASHORAST: empty day, slot and times.
  std::vector<std::string> fuera = Datos(agl1.find_child_by_attribute("seq", "ACTIVIDAD_2"));
  EXPECT_EQ(fuera[0], "N_DIASEMANA=");
  EXPECT_EQ(fuera[8], "N_HORINI=");
  EXPECT_EQ(fuera[9], "N_HORFIN=");
  EXPECT_EQ(fuera[5], "X_MATERIAOMG=M5");
}

TEST_F(ResultadoSeneca, ElAnnoEsElDeSuGrupoDondeQuieraQueEste) {
  // The year's group after the others: the data block's first child is a list of courses.
  std::string xml = plataforma::pruebas::LeerArchivo(Archivo("horario.xml"));
  const std::size_t inicio = xml.find("<grupo_datos seq=\"ANNO_ACADEMICO\"");
  const std::size_t fin = xml.find("</grupo_datos>", inicio) + std::strlen("</grupo_datos>");
  const std::string anno = xml.substr(inicio, fin - inicio);
  xml.erase(inicio, fin - inicio);
  xml.insert(xml.find("</BLOQUE_DATOS>"), anno);
  plataforma::pruebas::EscribirArchivo(Archivo("orden.xml"), xml);
  TDocumentoXML doc;
  ASSERT_TRUE(doc.Cargar(Archivo("orden.xml")));
  TResultadoSeneca(doc, Archivo("orden.xml")).Ejecutar();
  pugi::xml_document x;
  ASSERT_TRUE(x.load_file(Archivo("ResultadoTempoxorden.xml").c_str()));
  EXPECT_EQ(Datos(x.child("SERVICIO").child("BLOQUE_DATOS").find_child_by_attribute("seq", "ANNO_ACADEMICO")),
            (std::vector<std::string>{"C_ANNO=2023"}));
}

// Tempox exported with half hours: DIASHORAST numbers the half hours (the slots' keys stay on
// the rows of the whole hours) while SOLUC counts whole hours (1.5 is the second half of hour
// 1). Each half-hour session goes back in its slot, at its half hour's times.
TEST_F(ResultadoSeneca, UnaSesionDeMediaHoraVuelveEnSuTramoYSusHoras) {
  pruebas_conversor::EscribirSoluc({{"AGL", "LCL", "ES1A", "", "", 1, 1.5}, {"AGL", "LCL", "ES1A", "", "", 1, 2.0}});
  pruebas_conversor::ExportadaEnMediasHoras({{"08:00", "08:30"}, {"08:30", "08:55"}, {"08:55", "09:25"}, {"09:25", "09:50"}});
  TDocumentoXML doc;
  ASSERT_TRUE(doc.Cargar(Archivo("horario.xml")));
  TResultadoSeneca(doc, Archivo("horario.xml")).Ejecutar();
  pugi::xml_document x;
  ASSERT_TRUE(x.load_file(Archivo("ResultadoTempoxhorario.xml").c_str()));
  pugi::xml_node agl = x.child("SERVICIO")
                           .child("BLOQUE_DATOS")
                           .find_child_by_attribute("seq", "HORARIOS_REGULARES")
                           .find_child_by_attribute("seq", "HORARIO_REGULAR_PROFESOR_1");
  struct Caso {
    const char *actividad, *tramo, *inicio, *fin;
  } casos[] = {{"ACTIVIDAD_1", "X_TRAMO=T1", "N_HORINI=510", "N_HORFIN=535"},
               {"ACTIVIDAD_2", "X_TRAMO=T2", "N_HORINI=535", "N_HORFIN=565"}};
  for (const Caso& c : casos) {
    const std::vector<std::string> d = Datos(agl.find_child_by_attribute("seq", c.actividad));
    ASSERT_EQ(d.size(), 11u) << c.actividad;
    EXPECT_EQ(d[1], c.tramo) << c.actividad;
    EXPECT_EQ(d[8], c.inicio) << c.actividad;
    EXPECT_EQ(d[9], c.fin) << c.actividad;
  }
}
