// The result for PINCEL-Ekade from the interchange tables and a solution.
#include <gtest/gtest.h>

#include <filesystem>

#include "converters/common/tests/entorno_conversor.h"
#include "converters/ekade/exportacion.h"
#include "platform/dbase/dbase.h"

using plataforma::pruebas::LeerArchivo;

namespace {

class ResultadoEkade : public pruebas_conversor::EntornoConversor {
 protected:
  void SetUp() override {
    EntornoConversor::SetUp();
    std::filesystem::copy_file("pincel_export.xml", Archivo("pincel.xml"));
    TDocumentoXML exportado;
    ASSERT_TRUE(exportado.Cargar(Archivo("pincel.xml")));
    TListasEkade listas;
    TExportacionEkade(exportado, listas).Ejecutar();
    pruebas_conversor::EscribirSoluc({{"P1", "GUA", "ZZ", "", "GUA", 1, 3},     // activity
                                    {"P1", "MA1A", "1EOA", "AU1", "CCM", 1, 1},
                                    {"P1", "MA1A", "1EOA", "AU1", "CCM", 0, 0},  // no place
                                    {"XX", "LEN", "1EOA", "", "CCM", 3, 1},      // unknown teacher
                                    {"P11", "ING1", "XXX", "", "CCM", 1, 2},     // unknown group
                                    {"P11", "MA1B", "1EOB", "Labo", "CCM", 2, 1.5},
                                    {"P11", "MA1B", "1EOB", "", "CCM", 5, 1},    // no slot
                                    {"P11", "GUA", "1EOA", "", "GUA", 3, 1}});   // a group's activity
  }
  // The export direction on the file `nombre` written with xml.
  static void Exportar(const std::string& archivo, const std::string& xml) {
    plataforma::pruebas::EscribirArchivo(archivo, xml);
    TDocumentoXML exportado;
    ASSERT_TRUE(exportado.Cargar(archivo)) << exportado.Error();
    TListasEkade listas;
    TExportacionEkade(exportado, listas).Ejecutar();
  }
  // The result from the export file `nombre` is refused with the message and not written.
  void Rechazado(const char* nombre, const std::string& mensaje) {
    TDocumentoXML doc;
    ASSERT_TRUE(doc.Cargar(Archivo(nombre))) << doc.Error();
    try {
      TResultadoEkade(doc, Archivo(nombre)).Ejecutar();
      ADD_FAILURE() << nombre << ": no error";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(mensaje), std::string::npos) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(RutaResultado(Archivo(nombre))));
  }
};

}  // namespace

TEST_F(ResultadoEkade, CentroNuevoConElHorario) {
  ASSERT_TRUE(TResultadoEkade::ExisteSolucion());
  TDocumentoXML doc;
  ASSERT_TRUE(doc.Cargar(Archivo("pincel.xml")));
  TResultadoEkade r(doc, Archivo("pincel.xml"));
  r.Fecha = "15/01/2024 12:00:00";
  r.Ejecutar();
  // Only the school's identification and the timetable; teaching sessions first, then the
  // activities; every group under PINCEL-Ekade's code (1ESOA, which Tempox knows as 1EOA),
  // a group Tempox's tables do not know (ZZ) as SOLUC has it; the teachers under theirs (the
  // second P1, which Tempox knows as P11).
  EXPECT_EQ(LeerArchivo(Archivo("ResultadoTempoxpincel.xml")),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
            "<Centro Codigo=\"38000001\" Nombre=\"IES Prueba\" CursoEscolar=\"2023-2024\" "
            "FechaExportacion=\"15/01/2024 12:00:00\" Version=\"1.2\"><horario>"
            "<actividad tipo=\"CCM\" codigoProfesor=\"P1\" codigoGrupo=\"1ESOA\" codigoMateria=\"MAT1A\" "
            "codigoAula=\"AULA12\" dia=\"L\" HoraInicio=\"08:00\" HoraFin=\"08:50\"/>"
            "<actividad tipo=\"CCM\" codigoProfesor=\"\" codigoGrupo=\"1ESOA\" codigoMateria=\"LEN\" "
            "codigoAula=\"\" dia=\"X\" HoraInicio=\"08:00\" HoraFin=\"08:55\"/>"
            "<actividad tipo=\"CCM\" codigoProfesor=\"P1\" codigoGrupo=\"1ESOB\" codigoMateria=\"MAT1B\" "
            "codigoAula=\"\" dia=\"M\" HoraInicio=\"08:00\" HoraFin=\"08:50\"/>"
            "<actividad tipo=\"GUA\" codigoProfesor=\"P1\" codigoGrupo=\"ZZ\" codigoMateria=\"\" "
            "codigoAula=\"\" dia=\"L\" HoraInicio=\"08:55\" HoraFin=\"09:45\"/>"
            "<actividad tipo=\"GUA\" codigoProfesor=\"P1\" codigoGrupo=\"1ESOA\" codigoMateria=\"\" "
            "codigoAula=\"\" dia=\"X\" HoraInicio=\"08:00\" HoraFin=\"08:55\"/>"
            "</horario></Centro>");
  EXPECT_EQ(pruebas_conversor::QuejaDeOtroLector(Archivo("ResultadoTempoxpincel.xml")), "");
}

TEST_F(ResultadoEkade, ProfesoresDeCodigoLargoVuelvenConSuCodigoEntero) {
  // Two teacher codes alike in their first four characters: Tempox knows them as PROF and
  // PRO1, PINCEL-Ekade by their whole codes.
  Exportar(
      Archivo("largo.xml"),
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Centro Codigo=\"1\" Nombre=\"IES\" CursoEscolar=\"2024\" "
      "Version=\"1\"><Materias><Materia Codigo=\"MAT\" Denominacion=\"Mates\"/><Materia Codigo=\"LEN\" "
      "Denominacion=\"Lengua\"/></Materias><Profesores><Profesor Codigo=\"PROF0001\" Nombre=\"Ana\"/>"
      "<Profesor Codigo=\"PROF0002\" Nombre=\"Luis\"/></Profesores><Grupos><Grupo Codigo=\"1A\"/>"
      "<Grupo Codigo=\"1B\"/></Grupos><Sesiones><Sesion Dia=\"L\" HoraInicio=\"08:00\" HoraFin=\"08:55\"/>"
      "<Sesion Dia=\"M\" HoraInicio=\"08:00\" HoraFin=\"08:55\"/></Sesiones></Centro>");
  EXPECT_EQ(pruebas_conversor::Columna(pruebas_conversor::Filas("PROFT"), "ABREV"),
            (std::vector<std::string>{"PROF", "PRO1"}));
  pruebas_conversor::EscribirSoluc({{"PROF", "MAT", "1A", "", "CCM", 1, 1}, {"PRO1", "LEN", "1B", "", "CCM", 2, 1}});
  TDocumentoXML doc;
  ASSERT_TRUE(doc.Cargar(Archivo("largo.xml")));
  TResultadoEkade(doc, Archivo("largo.xml")).Ejecutar();
  const std::string resultado = LeerArchivo(Archivo("ResultadoTempoxlargo.xml"));
  EXPECT_NE(resultado.find("codigoProfesor=\"PROF0001\" codigoGrupo=\"1A\""), std::string::npos) << resultado;
  EXPECT_NE(resultado.find("codigoProfesor=\"PROF0002\" codigoGrupo=\"1B\""), std::string::npos) << resultado;
}

namespace {

// A PINCEL-Ekade export in the system's order of elements: a teacher code of 12 characters,
// a group whose code Tempox shortens and which has no subject line (its tutor's hour only).
const char* const ExportacionPmar =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Centro Codigo=\"38011234\" Nombre=\"IES\" CursoEscolar=\"2024-2025\" "
    "Version=\"3.1\"><Materias><Materia Codigo=\"MAT\" Denominacion=\"Matemáticas\"/><Materia Codigo=\"LCL\" "
    "Denominacion=\"Lengua\"/></Materias><TiposActividad><TipoActividad Codigo=\"CCM\" Denominacion=\"Clase\"/>"
    "<TipoActividad Codigo=\"TUT\" Denominacion=\"Tutoría\"/></TiposActividad><Profesores>"
    "<Profesor Codigo=\"P01\" Nombre=\"Ana\" Apellido1=\"García\" Apellido2=\"López\"/>"
    "<Profesor Codigo=\"JEFATURA0001\" Nombre=\"Luis\" Apellido1=\"Gil\" Apellido2=\"Paz\"/></Profesores>"
    "<Grupos><Grupo Codigo=\"1ESOA\" Denominacion=\"1º ESO A\" CodigoEnsenanza=\"ESO\" Curso=\"1\" Letra=\"A\">"
    "<MateriasGrupo><MateriaGrupo Codigo=\"MAT\" Horas=\"04,00\"/></MateriasGrupo></Grupo>"
    "<Grupo Codigo=\"PMAR2ESO\" Denominacion=\"2º PMAR\" CodigoEnsenanza=\"ESO\" Curso=\"2\" Letra=\"P\" "
    "CodigoTutor=\"JEFATURA0001\"/></Grupos><Ensenanzas><Ensenanza Codigo=\"ESO\" Denominacion=\"ESO\"/>"
    "<Ensenanza Codigo=\"BAC\" Denominacion=\"Bachillerato\"/></Ensenanzas><Sesiones>"
    "<Sesion Dia=\"L\" HoraInicio=\"08:00\" HoraFin=\"08:55\"/><Sesion Dia=\"M\" HoraInicio=\"08:00\" HoraFin=\"08:55\"/>"
    "</Sesiones></Centro>";

// PROFT as a converter wrote it before it kept the system's codes: ABREV, NOMBRE and DEPART.
void ProftDeLaVersionAnterior() {
  std::vector<pruebas_conversor::Fila> filas = pruebas_conversor::Filas("PROFT");
  BorrarTablaIntercambio("PROFT");
  TTablaIntercambio anterior = TablasIntercambio::ProfT(TConvertidor::PEkade);
  anterior.campos.resize(3);
  CrearTablaIntercambio(anterior);
  plataforma::Tabla prof(CarpetaIntercambio, "PROFT");
  prof.Open();
  for (const auto& f : filas) {
    prof.Append();
    for (const char* campo : {"ABREV", "NOMBRE", "DEPART"}) prof.FieldByName(campo).SetAsString(f.at(campo));
    prof.Post();
  }
}

}  // namespace

TEST_F(ResultadoEkade, GruposSinLineasYCarpetasAnterioresVuelvenConLosCodigosDelCentro) {
  Exportar(Archivo("pmar.xml"), ExportacionPmar);
  EXPECT_EQ(pruebas_conversor::Columna(pruebas_conversor::Filas("GRUPOST"), "ABREV"),
            (std::vector<std::string>{"1EOA", "PMSO"}));
  EXPECT_EQ(pruebas_conversor::Columna(pruebas_conversor::Filas("PROFT"), "ABREV"),
            (std::vector<std::string>{"P01", "JEFA"}));
  pruebas_conversor::EscribirSoluc({{"P01", "MAT", "1EOA", "", "CCM", 1, 1}, {"JEFA", "TUT", "PMSO", "", "TUT", 2, 1}});
  const std::string esperado =
      "<horario><actividad tipo=\"CCM\" codigoProfesor=\"P01\" codigoGrupo=\"1ESOA\" codigoMateria=\"MAT\" "
      "codigoAula=\"\" dia=\"L\" HoraInicio=\"08:00\" HoraFin=\"08:55\"/><actividad tipo=\"TUT\" "
      "codigoProfesor=\"JEFATURA0001\" codigoGrupo=\"PMAR2ESO\" codigoMateria=\"\" codigoAula=\"\" dia=\"M\" "
      "HoraInicio=\"08:00\" HoraFin=\"08:55\"/></horario>";
  // Today's folder, then one whose PROFT does not keep the system's codes: the same result.
  for (const char* carpeta : {"actual", "anterior"}) {
    if (std::string(carpeta) == "anterior") ProftDeLaVersionAnterior();
    TDocumentoXML doc;
    ASSERT_TRUE(doc.Cargar(Archivo("pmar.xml")));
    TResultadoEkade(doc, Archivo("pmar.xml")).Ejecutar();
    const std::string resultado = LeerArchivo(Archivo("ResultadoTempoxpmar.xml"));
    EXPECT_NE(resultado.find(esperado), std::string::npos) << carpeta << ": " << resultado;
    EXPECT_EQ(pruebas_conversor::QuejaDeOtroLector(Archivo("ResultadoTempoxpmar.xml")), "") << carpeta;
  }
  // With the older PROFT a teacher the file does not hold would go back under Tempox's
  // code: the result is refused, naming it, and not written.
  std::filesystem::remove(Archivo("ResultadoTempoxpmar.xml"));
  {
    plataforma::Tabla prof(CarpetaIntercambio, "PROFT");
    prof.Open();
    prof.Append();
    prof.FieldByName("ABREV").SetAsString("NUEV");
    prof.FieldByName("NOMBRE").SetAsString("Eva, Ruiz Sanz");
    prof.Post();
  }
  pruebas_conversor::EscribirSoluc({{"P01", "MAT", "1EOA", "", "CCM", 1, 1}, {"NUEV", "MAT", "1EOA", "", "CCM", 2, 1}});
  Rechazado("pmar.xml", "es de una versión anterior, que no guarda el código de Pincel-eKade de cada profesor, y "
                        "el archivo XML no tiene a estos profesores: NUEV.");
}

TEST_F(ResultadoEkade, UnCentroConCaracteresDeControlNoDaUnArchivoIlegible) {
  // The school's name is copied into the result: a control character in it is refused.
  std::string xml = LeerArchivo(Archivo("pincel.xml"));
  xml.replace(xml.find("IES Prueba"), 10, "IES&#2;Prueba");
  plataforma::pruebas::EscribirArchivo(Archivo("control.xml"), xml);
  Rechazado("control.xml", "el atributo Nombre de <Centro> (\"IES<0x02>Prueba\") contiene un carácter de control");
}

// Tempox exported with half hours (see the SÉNECA result): each half-hour session goes back
// at its half hour's times.
TEST_F(ResultadoEkade, UnaSesionDeMediaHoraVuelveEnSusHoras) {
  pruebas_conversor::EscribirSoluc({{"P1", "MA1A", "1EOA", "", "CCM", 1, 1.5}, {"P1", "MA1A", "1EOA", "", "CCM", 1, 2}});
  pruebas_conversor::ExportadaEnMediasHoras({{"08:00", "08:25"}, {"08:25", "08:50"}, {"08:55", "09:20"},
                                             {"09:20", "09:45"}, {"09:45", "10:10"}, {"10:10", "10:35"}});
  TDocumentoXML doc;
  ASSERT_TRUE(doc.Cargar(Archivo("pincel.xml")));
  TResultadoEkade(doc, Archivo("pincel.xml")).Ejecutar();
  pugi::xml_document x;
  ASSERT_TRUE(x.load_file(Archivo("ResultadoTempoxpincel.xml").c_str()));
  std::vector<std::string> horas;
  for (pugi::xml_node a : x.child("Centro").child("horario").children("actividad"))
    horas.push_back(std::string(a.attribute("HoraInicio").value()) + "-" + a.attribute("HoraFin").value());
  EXPECT_EQ(horas, (std::vector<std::string>{"08:25-08:50", "08:55-09:20"}));
}
