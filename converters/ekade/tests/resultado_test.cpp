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
}

TEST_F(ResultadoEkade, ProfesoresDeCodigoLargoVuelvenConSuCodigoEntero) {
  // Two teacher codes alike in their first four characters: Tempox knows them as PROF and
  // PRO1, PINCEL-Ekade by their whole codes.
  plataforma::pruebas::EscribirArchivo(
      Archivo("largo.xml"),
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Centro Codigo=\"1\" Nombre=\"IES\" CursoEscolar=\"2024\" "
      "Version=\"1\"><Materias><Materia Codigo=\"MAT\" Denominacion=\"Mates\"/><Materia Codigo=\"LEN\" "
      "Denominacion=\"Lengua\"/></Materias><Profesores><Profesor Codigo=\"PROF0001\" Nombre=\"Ana\"/>"
      "<Profesor Codigo=\"PROF0002\" Nombre=\"Luis\"/></Profesores><Grupos><Grupo Codigo=\"1A\"/>"
      "<Grupo Codigo=\"1B\"/></Grupos><Sesiones><Sesion Dia=\"L\" HoraInicio=\"08:00\" HoraFin=\"08:55\"/>"
      "<Sesion Dia=\"M\" HoraInicio=\"08:00\" HoraFin=\"08:55\"/></Sesiones></Centro>");
  TDocumentoXML exportado;
  ASSERT_TRUE(exportado.Cargar(Archivo("largo.xml")));
  TListasEkade listas;
  TExportacionEkade(exportado, listas).Ejecutar();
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
