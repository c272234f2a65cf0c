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
  // a group Tempox's tables do not know (ZZ) as SOLUC has it.
  EXPECT_EQ(LeerArchivo(Archivo("ResultadoTempoxpincel.xml")),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
            "<Centro Codigo=\"38000001\" Nombre=\"IES Prueba\" CursoEscolar=\"2023-2024\" "
            "FechaExportacion=\"15/01/2024 12:00:00\" Version=\"1.2\"><horario>"
            "<actividad tipo=\"CCM\" codigoProfesor=\"P1\" codigoGrupo=\"1ESOA\" codigoMateria=\"MAT1A\" "
            "codigoAula=\"AULA12\" dia=\"L\" HoraInicio=\"08:00\" HoraFin=\"08:50\"/>"
            "<actividad tipo=\"CCM\" codigoProfesor=\"\" codigoGrupo=\"1ESOA\" codigoMateria=\"LEN\" "
            "codigoAula=\"\" dia=\"X\" HoraInicio=\"08:00\" HoraFin=\"08:55\"/>"
            "<actividad tipo=\"CCM\" codigoProfesor=\"P11\" codigoGrupo=\"1ESOB\" codigoMateria=\"MAT1B\" "
            "codigoAula=\"\" dia=\"M\" HoraInicio=\"08:00\" HoraFin=\"08:50\"/>"
            "<actividad tipo=\"GUA\" codigoProfesor=\"P1\" codigoGrupo=\"ZZ\" codigoMateria=\"\" "
            "codigoAula=\"\" dia=\"L\" HoraInicio=\"08:55\" HoraFin=\"09:45\"/>"
            "<actividad tipo=\"GUA\" codigoProfesor=\"P11\" codigoGrupo=\"1ESOA\" codigoMateria=\"\" "
            "codigoAula=\"\" dia=\"X\" HoraInicio=\"08:00\" HoraFin=\"08:55\"/>"
            "</horario></Centro>");
}
