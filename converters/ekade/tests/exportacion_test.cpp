// The PINCEL-Ekade export into the interchange tables.
#include <gtest/gtest.h>

#include <filesystem>

#include "converters/common/tests/entorno_conversor.h"
#include "converters/ekade/exportacion.h"
#include "platform/dbase/dbase.h"

using pruebas_conversor::Columna;
using pruebas_conversor::Fila;
using pruebas_conversor::Filas;

namespace {

const char* const Fixture = "pincel_export.xml";  // tests run in this folder
using V = std::vector<std::string>;

class ExportacionEkade : public pruebas_conversor::EntornoConversor {
 protected:
  // ASSERT_TRUE leaves this helper alone, not the test that called it, so after a failed load the
  // caller goes on with the durations of its previous export. The exporter is local; its three
  // lengths are copied out because nothing else of it outlives the call.
  void Exportar(const std::string& archivo) {
    ASSERT_TRUE(doc.Cargar(archivo)) << doc.Error();
    TExportacionEkade e(doc, listas);
    e.Ejecutar();
    duraciones = {e.Duracion1, e.Duracion2, e.Duracion3};
  }

  TDocumentoXML doc;
  // Shared by successive Exportar calls of one test, so codes left over from a first run would
  // disturb the second.
  TListasEkade listas;
  std::vector<int> duraciones;
};

}  // namespace

TEST(HorasEkade, SesionesDeLasDuracionesHabituales) {
  // Session lengths in minutes, as the exporter finds them; 0 marks an unused place.
  const int cincuenta[3] = {50, 55, 0}, cincuentaYCinco[3] = {55, 0, 0};
  // 180 minutes are a multiple of neither 50 nor 55, and the three hours stay three sessions.
  EXPECT_DOUBLE_EQ(HorasDeMateria("03,00", cincuenta), 3);
  EXPECT_DOUBLE_EQ(HorasDeMateria("02,50", cincuenta), 3);  // 150 minutes: 3 sessions of 50
  EXPECT_DOUBLE_EQ(HorasDeMateria("01,50", cincuentaYCinco), 2);  // 90 minutes fit no length
  // A subject with zero hours still counts as one session.
  EXPECT_DOUBLE_EQ(HorasDeMateria("00,00", cincuenta), 1);
  // Text that is no number must throw, not pass as zero hours.
  EXPECT_THROW(HorasDeMateria("tres", cincuenta), plataforma::ErrorConversion);
}

TEST_F(ExportacionEkade, MateriasProfesoresAulasYGrupos) {
  // CURSOST of an earlier run of another converter does not survive.
  CrearTablaIntercambio(TablasIntercambio::CursosT(TConvertidor::Yedra));
  Exportar(Fixture);
  EXPECT_FALSE(ExisteTablaIntercambio("CURSOST"));

  std::vector<Fila> nom = Filas("ASIGNOMT");
  // The activity type of the subject lines (CCM), which the export does not list, comes last.
  EXPECT_EQ(Columna(nom, "COD"), (V{"MA1A", "MA1B", "LEN", "ING1", "ING2", "GUA", "CCM"}));
  // dBase field names hold ten characters, so ABREV_GESTION is read here as ABREV_GEST. It keeps
  // the system's code beside the short one: MAT1A next to MA1A, its first two and last two
  // characters.
  EXPECT_EQ(Columna(nom, "ABREV_GEST"), (V{"MAT1A", "MAT1B", "LEN", "ING1", "ING2", "GUA", "CCM"}));
  // Cut to eight characters, the accented letter counting as one.
  EXPECT_EQ(nom[0].at("CODLARGO"), "Matemáti");
  EXPECT_EQ(Columna(nom, "ESTAREA"), (V{"False", "False", "False", "False", "False", "True", "True"}));
  EXPECT_EQ(nom[6].at("CODTAREA"), "");
  EXPECT_EQ(listas.CodigosUsados.Cuenta(), 0u);  // released after the activity types

  std::vector<Fila> prof = Filas("PROFT");
  // Both teachers have the code P1 in the fixture. The second becomes P11, because SOLUC names a
  // teacher by ABREV alone and two equal codes could not be told apart on the way back.
  EXPECT_EQ(Columna(prof, "ABREV"), (V{"P1", "P11"}));
  EXPECT_EQ(prof[0].at("NOMBRE"), "Ana, García López");
  EXPECT_EQ(Columna(prof, "DEPART"), (V{"Matemáticas", "D9"}));

  std::vector<Fila> aulas = Filas("AULAT");
  EXPECT_EQ(Columna(aulas, "ABREV"), (V{"Labo", "AU1"}));
  // An empty code here is also what the result writes as codigoAula for a session placed in Labo.
  EXPECT_EQ(Columna(aulas, "ABREV_GEST"), (V{"", "AULA12"}));

  std::vector<Fila> grupos = Filas("GRUPOST");
  // 1ESOA becomes 1EOA: the first two and the last two characters, to fit in four.
  EXPECT_EQ(Columna(grupos, "ABREV"), (V{"1EOA", "1EOB"}));
  EXPECT_EQ(grupos[0].at("DESCRIP"), "1º A (Educación Secundaria)");
  EXPECT_EQ(Columna(grupos, "TUTOR"), (V{"P1", ""}));
  EXPECT_EQ(grupos[1].at("TURNO"), "M");
  EXPECT_EQ(grupos[1].at("NIVEL"), "ESO");
  EXPECT_EQ(grupos[1].at("GRUPO"), "B");
}

TEST_F(ExportacionEkade, TramosDuracionesYLineas) {
  Exportar(Fixture);
  std::vector<Fila> tramos = Filas("DIASHORAST");
  // The repeated Monday session is kept (the day by its first letter); 8:00 reads as 08:00.
  EXPECT_EQ(Columna(tramos, "DIHO"), (V{"11", "12", "13", "21", "31"}));
  EXPECT_EQ(Columna(tramos, "HORADESDE"), (V{"08:00", "08:00", "08:55", "08:00", "08:00"}));
  EXPECT_EQ(Columna(tramos, "MINUTOS"), (V{"50", "50", "50", "50", "55"}));
  EXPECT_EQ(tramos[2].at("TEXTOHOR"), "08:55-09:45");
  EXPECT_EQ(tramos[2].at("HORAHASTA"), "09:45");
  EXPECT_EQ(tramos[4].at("TEXTODIA"), "Miércoles");
  EXPECT_EQ(tramos[4].at("HORA"), "1");
  // Four slots last 50 minutes and one lasts 55, which are the counts COUNTSES holds below; the
  // third length stays 0.
  EXPECT_EQ(duraciones, (std::vector<int>{50, 55, 0}));
  std::vector<Fila> cuenta = Filas("COUNTSES");
  EXPECT_EQ(Columna(cuenta, "NSES"), (V{"4", "1"}));

  // The lines carry the codes written for the subjects and groups.
  std::vector<Fila> asig = Filas("ASIGT");
  EXPECT_EQ(Columna(asig, "CASIG"), (V{"MA1A", "LEN", "ING1", "MA1B"}));
  EXPECT_EQ(Columna(asig, "CGRUP"), (V{"1EOA", "1EOA", "1EOA", "1EOB"}));
  // ASIG_GESTION under its ten-character name. It holds the group's code in PINCEL-Ekade, not the
  // subject's, and TResultadoEkade falls back on it when the file does not give the group.
  EXPECT_EQ(Columna(asig, "ASIG_GESTI"), (V{"1ESOA", "1ESOA", "1ESOA", "1ESOB"}));
  EXPECT_EQ(Columna(asig, "HORAS"), (V{"3", "3", "1", "2"}));
  // One digit per session of one hour: 3 hours give 111, 2 hours give 11.
  EXPECT_EQ(Columna(asig, "SESIONES"), (V{"111", "111", "1", "11"}));
  EXPECT_EQ(asig[0].at("CTAREA"), "CCM");
  EXPECT_EQ(asig[0].at("TURNO"), "M");
  EXPECT_EQ(asig[3].at("GRUPO"), "B");
}

TEST_F(ExportacionEkade, ListasDeUnElementoYSegundaPasada) {
  Exportar(Fixture);
  // One element of each kind is written too; nothing of the first run survives.
  plataforma::pruebas::EscribirArchivo(
      Archivo("uno.xml"),
      "<Centro><Aulas><Aula Codigo=\"A1\" Denominacion=\"Aula\"/></Aulas>"
      "<Sesiones><Sesion Dia=\"Viernes\" HoraInicio=\"10:00\" HoraFin=\"11:00\"/></Sesiones></Centro>");
  Exportar(Archivo("uno.xml"));
  EXPECT_EQ(Columna(Filas("AULAT"), "ABREV"), (V{"A1"}));
  // Friday is day 5 and this is its first slot, hence 51. The day comes here as a whole word,
  // while other exports write a single letter.
  EXPECT_EQ(Columna(Filas("DIASHORAST"), "DIHO"), (V{"51"}));
  EXPECT_EQ(duraciones, (std::vector<int>{60, 0, 0}));
  // Sections the second file lacks must leave no rows of the fixture behind.
  for (const char* t : {"ASIGNOMT", "PROFT", "GRUPOST", "ASIGT"}) EXPECT_TRUE(Filas(t).empty()) << t;
}

TEST_F(ExportacionEkade, CodigosQueNoVolveriaEnterosSeRechazanSinEscribir) {
  // Each code could not go back to PINCEL-Ekade as it is: longer than the field that keeps it
  // (two teachers alike in their first 20 characters would go back as one), or holding a
  // control character that no XML reader admits.
  const std::string dos = "<Profesor Codigo=\"P2\" Nombre=\"Luis\"/>";
  // The elements go inside a Centro; the message is a part of the expected text. The position it
  // quotes counts from 1 among elements of the same kind, so the long group code, second in its
  // list, is reported as element 2. For groups the limit comes from ASIGT, which keeps the whole
  // code.
  const struct {
    const char* caso;
    std::string elementos;
    // One control character arrives as a character reference and the other as a raw byte, and both
    // must be caught. The raw one is written as two adjacent literals because a hexadecimal escape
    // would otherwise take the following 2 as another digit.
    const char* mensaje;
  } casos[] = {
      {"profesores iguales en sus 20 primeros",
       "<Profesores><Profesor Codigo=\"DEPARTAMENTO-MATES-001\" Nombre=\"Ana\" Apellido1=\"Gil\"/>"
       "<Profesor Codigo=\"DEPARTAMENTO-MATES-002\" Nombre=\"Luis\"/></Profesores>",
       "El código \"DEPARTAMENTO-MATES-001\" del profesor Ana Gil (elemento 1 de /Centro/Profesores/Profesor) tiene 22 "
       "caracteres, y la tabla PROFT guarda 20"},
      {"materia de 11", "<Materias><Materia Codigo=\"MATEMATICAS\" Denominacion=\"Mates\"/><Materia Codigo=\"L\"/></Materias>",
       "El código \"MATEMATICAS\" de la materia Mates (elemento 1 de /Centro/Materias/Materia) tiene 11 caracteres, y la "
       "tabla ASIGNOMT guarda 10"},
      {"grupo de 11", "<Grupos><Grupo Codigo=\"G1\"/><Grupo Codigo=\"1BACHCIENCI\" Denominacion=\"1º Bach\"/></Grupos>",
       "El código \"1BACHCIENCI\" del grupo 1º Bach (elemento 2 de /Centro/Grupos/Grupo) tiene 11 caracteres, y la tabla "
       "ASIGT guarda 10"},
      {"profesor con un control", "<Profesores><Profesor Codigo=\"P&#1;01\" Nombre=\"Ana\" Apellido1=\"Gil\"/>" + dos +
       "</Profesores>",
       "El código \"P<0x01>01\" del profesor Ana Gil (elemento 1 de /Centro/Profesores/Profesor) contiene un carácter de "
       "control"},
      {"aula con un control", "<Aulas><Aula Codigo=\"A1\"/><Aula Codigo=\"A\x1F" "2\" Denominacion=\"Taller\"/></Aulas>",
       "El código \"A<0x1F>2\" del aula Taller (elemento 2 de /Centro/Aulas/Aula) contiene un carácter de control"},
  };
  for (const auto& c : casos) {
    plataforma::pruebas::EscribirArchivo(Archivo("malo.xml"), "<Centro>" + c.elementos + "</Centro>");
    ASSERT_TRUE(doc.Cargar(Archivo("malo.xml"))) << c.caso << ": " << doc.Error();
    try {
      TExportacionEkade(doc, listas).Ejecutar();
      // Not fatal, so the remaining cases still run.
      ADD_FAILURE() << c.caso << ": no error";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.mensaje), std::string::npos) << c.caso << ": " << error.what();
    }
    // No case here exports successfully, so a table found now was written before its codes had
    // been checked.
    for (const char* t : {"ASIGNOMT", "PROFT", "AULAT", "GRUPOST"}) EXPECT_FALSE(ExisteTablaIntercambio(t)) << c.caso << t;
  }
}
