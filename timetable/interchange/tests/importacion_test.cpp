// Imports into the working tables: the interchange tables of \TTEMP, the organiser's types
// and connections, and the older folder <start>\Import.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/interchange/importacion.h"
#include "timetable/interchange/tests/fixture_intercambio.h"
#include "timetable/model/idioma.h"
#include "timetable/data/configuracion.h"
#include "timetable/tables/esquemas.h"

using plataforma::Valor;
using V = std::vector<std::string>;

namespace {

// The free timetable square that the tests expect in a CUAD field for which the source gave
// nothing: 200 dots, one character per half-hour slot. A closed slot holds "z" instead.
const std::string kLibre(200, '.');

// Adds nothing to the base fixture, but gives these tests a suite name of their own.
class Importacion : public PruebaIntercambio {};

TEST_F(Importacion, LasTablasDeIntercambioLlenanLasDeTrabajoNumeradasYConSusValoresPorDefecto) {
  Crear(TablasIntercambio::AsigNomT(TConvertidor::Yedra));
  // Twenty-four rows are the fewest that reach index 23, where the background colour must equal
  // the first row's again. ESTAREA is true only for the second row, so a flag copied to the wrong
  // row shows up.
  for (int i = 0; i < 24; ++i)
    Fila("\\TTEMP", "AsigNomt", {{"COD", "A" + std::to_string(i)}, {"NOMBRE", "Nombre"}, {"ESTAREA", i == 1}});
  Crear(TablasIntercambio::GruposT(TConvertidor::PEkade));
  Fila("\\TTEMP", "GRUPOST", {{"ABREV", "1A"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"TUTOR", "PR1"}, {"DESCRIP", "Primero"}});
  // A row with just its key shows what the import fills in by itself: here an empty TUTOR and free
  // squares.
  Fila("\\TTEMP", "GRUPOST", {{"ABREV", "1B"}});
  Crear(TablasIntercambio::ProfT(TConvertidor::Yedra));
  Fila("\\TTEMP", "PROFT", {{"ABREV", "PR1"}, {"NOMBRE", "Ana"}, {"DEPART", "Lengua"}});
  // A room table is missing: its working table keeps what it had.
  Fila("Tempox", "AULA", {{"ABREV", "VIEJ"}});
  // Unlike the room, this old row has an interchange table to replace it, so it must disappear
  // rather than stay in front of the imported ones.
  Fila("Tempox", "NOMASG", {{"ABREV", "OLD"}});

  ImportarTablasIntercambio();

  EXPECT_EQ(Columna("Tempox", "NOMASG", "ABREV").size(), 24u);  // the old row is gone
  // N counts from 1 while ID counts from 0, so the third row carries ID 2.
  EXPECT_EQ(Columna("Tempox", "NOMASG", "N")[0], "1");
  EXPECT_EQ(Columna("Tempox", "NOMASG", "ID")[2], "2");
  const V actividades = Columna("Tempox", "NOMASG", "ACTIV");
  // ACTIV comes from ESTAREA: of the first three rows only the second was marked, hence 0, 1, 0.
  EXPECT_EQ((V{actividades.begin(), actividades.begin() + 3}), (V{"0", "1", "0"}));
  const V colores = Columna("Tempox", "NOMASG", "COLORFONDO");
  EXPECT_EQ(colores[23], colores[0]);
  EXPECT_NE(colores[1], colores[0]);
  EXPECT_EQ(Columna("Tempox", "NOMASG", "ESTILOFOND")[0], "5");
  // Groups are numbered in steps of ten, unlike the subject names above, which go up by one.
  EXPECT_EQ(Columna("Tempox", "GRUP", "N"), (V{"10", "20"}));
  EXPECT_EQ(Columna("Tempox", "GRUP", "TUTOR"), (V{"PR1", ""}));
  EXPECT_EQ(Columna("Tempox", "GRUP", "DESCRIP")[0], "Primero");
  EXPECT_EQ(Columna("Tempox", "GRUP", "CUAD1")[1], kLibre);
  // PROFT was given no daily limits, so 5 and 2 are the import's own defaults for the most and
  // fewest hours a day.
  EXPECT_EQ(Columna("Tempox", "PROF", "MAXHDIA"), (V{"5"}));
  EXPECT_EQ(Columna("Tempox", "PROF", "MINHDIA"), (V{"2"}));
  EXPECT_EQ(Columna("Tempox", "PROF", "DEPART"), (V{"Lengua"}));
  EXPECT_EQ(Columna("Tempox", "AULA", "ABREV"), (V{"VIEJ"}));
}

// This names table has no ESTAREA field at all, which is not the same as a field left empty. The
// import has to do without it and write 0, and it still takes the long code CODLARGO into ABREV8.
TEST_F(Importacion, UnaTablaDeNombresSinEstareaNoMarcaActividades) {
  Crear({"ASIGNOMT", {{"COD", plataforma::TipoCampo::String, 4}, {"CODLARGO", plataforma::TipoCampo::String, 8},
                      {"NOMBRE", plataforma::TipoCampo::String, 40}}, {}});
  Fila("\\TTEMP", "AsigNomt", {{"COD", "MAT"}, {"CODLARGO", "MATEMAT"}});
  ImportarTablasIntercambio();
  EXPECT_EQ(Columna("Tempox", "NOMASG", "ACTIV"), (V{"0"}));
  EXPECT_EQ(Columna("Tempox", "NOMASG", "ABREV8"), (V{"MATEMAT"}));
}

TEST_F(Importacion, LasLineasTomanHorasEnterasYSesionesCortadas) {
  Crear(TablasIntercambio::AsigT(TConvertidor::Yedra));
  struct Caso {
    double horas;
    // Hours lose their fraction and are then raised to at least 1: 3.7 gives 3, while 0.5 falls to
    // 0 and so becomes 1.
    const char* nhoras;
  } casos[] = {{0, "1"}, {0.5, "1"}, {3.7, "3"}, {4, "4"}};
  for (const Caso& c : casos)
    Fila("\\TTEMP", "ASIGT", {{"CASIG", "MAT"}, {"CPROF", "PR1"}, {"CGRUP", "1A"}, {"CAULA", "AU1"},
                              {"HORAS", c.horas}, {"SESIONES", "12345678901234567890"}, {"CTAREA", "TUT"}});
  ImportarAsignaturasIntercambio();
  EXPECT_EQ(Columna("Tempox", "ASIG", "NHORAS"), (V{"1", "1", "3", "4"}));
  // SESI keeps the first 14 characters, so the twenty digits written above end at the second 4.
  EXPECT_EQ(Columna("Tempox", "ASIG", "SESI")[0], "12345678901234");
  EXPECT_EQ(Columna("Tempox", "ASIG", "N"), (V{"1", "2", "3", "4"}));
  // CAULA lands in AULA0 and CTAREA in ACTIV. The student count has no source value and starts at
  // 0.
  EXPECT_EQ(Columna("Tempox", "ASIG", "AULA0")[0], "AU1");
  EXPECT_EQ(Columna("Tempox", "ASIG", "ACTIV")[0], "TUT");
  EXPECT_EQ(Columna("Tempox", "ASIG", "NALUM")[0], "0");
}

TEST_F(Importacion, DiasHorasDaNombresDeDiaYEtiquetasSegunLaMediaHora) {
  Crear(TablasIntercambio::DiasHorasT(TConvertidor::Yedra));
  Fila("\\TTEMP", "DIASHORAST", {{"DIA", "2"}, {"TEXTODIA", "Martes"}, {"HORA", "2"}, {"TEXTOHOR", "Segunda"},
                                 {"HORADESDE", "9:00"}, {"MINUTOS", "55"}});
  // An empty TEXTODIA must leave the day's present name alone. DIA 3 is index 2 of NombresDias,
  // which is set to "Miercoles" below to prove it.
  Fila("\\TTEMP", "DIASHORAST", {{"DIA", "3"}, {"TEXTODIA", ""}, {"HORA", "7"}, {"TEXTOHOR", "Septima"}});
  // A DIA that is not a number discards the whole row, its hour label included. An empty DIA, as
  // in the next row, only means that no day is named, and the hour is still labelled.
  Fila("\\TTEMP", "DIASHORAST", {{"DIA", "x"}, {"TEXTODIA", "Nada"}, {"HORA", "1"}, {"TEXTOHOR", "Nada"}});
  Fila("\\TTEMP", "DIASHORAST", {{"DIA", ""}, {"HORA", "3"}, {"TEXTOHOR", "Tercera"}});
  std::strcpy(NombresDias[2], "Miercoles");
  // The labels are global and outlive a test, so they are cleared before each import that is
  // checked; otherwise an old label could pass for a new one.
  std::memset(EtiquetasHoras, 0, sizeof EtiquetasHoras);
  NumHoras = 6;
  UsarMediasHoras = 0;
  // Hour 7 does not fit six hours: it is named, not dropped in silence.
  EXPECT_NE(ImportarDiasHoras().find("quedan fuera las horas 7 (Septima)"), std::string::npos);
  EXPECT_STREQ(NombresDias[1], "Martes");
  EXPECT_STREQ(NombresDias[2], "Miercoles");
  // The label array has two slots per hour. With whole hours, hour h goes to index 2 * (h - 1):
  // hour 2 to index 2 and hour 3 to index 4.
  EXPECT_STREQ(EtiquetasHoras[2].Etiqueta, "Segunda");
  // Start and duration are read with their stored lengths, not as null-terminated strings.
  EXPECT_EQ(std::string(EtiquetasHoras[2].Inicio, EtiquetasHoras[2].LongInicio), "9:00");
  EXPECT_EQ(std::string(EtiquetasHoras[2].Duracion, EtiquetasHoras[2].LongDuracion), "55");
  EXPECT_STREQ(EtiquetasHoras[4].Etiqueta, "Tercera");
  EXPECT_STREQ(EtiquetasHoras[0].Etiqueta, "");  // the row with a day that is no number
  for (const TEtiquetaHora& e : EtiquetasHoras) EXPECT_STRNE(e.Etiqueta, "Septima");

  // With half hours HORA n labels slot n - 1, and hour 7 fits.
  std::memset(EtiquetasHoras, 0, sizeof EtiquetasHoras);
  UsarMediasHoras = 1;
  EXPECT_EQ(ImportarDiasHoras(), "");
  // Put back at once, because the setting is global and the tests that follow count in whole
  // hours.
  UsarMediasHoras = 0;
  EXPECT_STREQ(EtiquetasHoras[1].Etiqueta, "Segunda");
  EXPECT_STREQ(EtiquetasHoras[6].Etiqueta, "Septima");
}

TEST_F(Importacion, LosParametrosPropuestosTienenTodasLasHorasDeLasTablas) {
  Crear(TablasIntercambio::DiasHorasT(TConvertidor::Seneca));
  // Twenty-five hours go past the 20 that can be proposed, so the last case has something to leave
  // out.
  for (int h = 1; h <= 25; ++h)
    Fila("\\TTEMP", "DIASHORAST", {{"DIA", "1"}, {"HORA", std::to_string(h)}, {"TEXTOHOR", std::to_string(h) + "ª (tarde)"}});
  struct Caso {
    int filas, horas;  // rows kept, hours proposed
    const char* fuera;
  } casos[] = {{11, 11, ""}, {3, 3, ""}, {25, 20, "quedan fuera las horas 21 (21ª (tarde)), 22 (22ª (tarde)), 23"}};
  for (const Caso& c : casos) {
    {
      // Rewrites the same 25 rows for each case: hours up to "filas" get day 1, the rest a day
      // that is no number, which the import ignores. The inner block destroys this table object
      // before the import functions read the table.
      plataforma::Tabla t("\\TTEMP", "DIASHORAST");
      t.Open();
      for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        t.FieldByName("DIA").SetAsString(std::stoi(t.FieldByName("HORA").AsString()) <= c.filas ? "1" : "x");
        t.Post();
      }
    }
    // Every case starts from 6, so the result must come from the table. The proposal has to be
    // able to go down (6 to 3) as well as up (6 to 11).
    NumHoras = 6;
    ProponerHorasIntercambio();
    EXPECT_EQ(NumHoras, c.horas) << c.filas;
    const std::string aviso = ImportarDiasHoras();
    if (*c.fuera) EXPECT_NE(aviso.find(c.fuera), std::string::npos) << plataforma::Utf8DeCp1252(aviso);
    else EXPECT_EQ(aviso, "") << c.filas;
    // The last hour kept must have its label: for 11 hours that is index 20, for 20 hours index
    // 38.
    EXPECT_STREQ(EtiquetasHoras[2 * (c.horas - 1)].Etiqueta, (std::to_string(c.horas) + "ª (tarde)").c_str());
  }
  // The user then takes fewer hours in the dialog: the others are named.
  NumHoras = 18;
  // The table still holds the 25 valid rows of the last case, so with 18 hours the list of those
  // left out begins at 19.
  EXPECT_NE(ImportarDiasHoras().find("las horas 19 (19ª (tarde)), 20"), std::string::npos);
  NumHoras = 6;
}

TEST_F(Importacion, CadaGrupoQuedaEnLasHorasDeSuJornada) {
  // Hours 1 and 2 are the morning plan's, hour 3 the evening's, every day.
  Crear(TablasIntercambio::DiasHorasT(TConvertidor::Seneca));
  Crear(TablasIntercambio::GruposT(TConvertidor::Seneca));
  for (int d = 1; d <= 5; ++d)
    for (int h = 1; h <= 3; ++h)
      Fila("\\TTEMP", "DIASHORAST",
           {{"DIA", std::to_string(d)}, {"HORA", std::to_string(h)}, {"PLANTILLA", h < 3 ? "M" : "T"}});
  Fila("\\TTEMP", "GRUPOST", {{"ABREV", "ES1A"}, {"PLANTILLA", "M"}});
  Fila("\\TTEMP", "GRUPOST", {{"ABREV", "EP1A"}, {"PLANTILLA", "T"}});
  Fila("\\TTEMP", "GRUPOST", {{"ABREV", "ES1B"}});
  // Days and hours are set before the import because they give the square its layout: 5 days of 3
  // hours with two slots each make the 30 characters compared below.
  NumDias = 5;
  NumHoras = 3;
  ImportarTablasIntercambio();
  // Runs after the import, since it closes slots in the squares of group rows that must already be
  // in GRUP.
  CerrarHorasDeOtrasJornadas();
  std::string manana, tarde, libre(30, '.');
  for (int d = 0; d < 5; ++d) {
    // One day of six slots. The morning group keeps hours 1 and 2 ("....") and loses hour 3
    // ("zz"); the evening group is the reverse.
    manana += "....zz";
    tarde += "zzzz..";
  }
  const std::vector<std::string> cuadros = Columna("Tempox", "GRUP", "CUAD1");
  // An assertion rather than an expectation, because the lines below index three elements.
  ASSERT_EQ(cuadros.size(), 3u);
  EXPECT_EQ(cuadros[0].substr(0, 30), manana);
  EXPECT_EQ(cuadros[1].substr(0, 30), tarde);
  EXPECT_EQ(cuadros[2].substr(0, 30), libre);  // a unit the file ties to no plan
  NumHoras = 6;
}

TEST_F(Importacion, UnGrupoDeDosOfertasQueNoCabeDiceQueHacer) {
  Crear(TablasIntercambio::AsigT(TConvertidor::Seneca));
  Crear(TablasIntercambio::AsigNomT2());
  Crear(TablasIntercambio::GruposT(TConvertidor::Seneca));
  Fila("\\TTEMP", "GRUPOST", {{"ABREV", "ES2B"}});
  Fila("\\TTEMP", "GRUPOST", {{"ABREV", "ES2A"}});
  // ES2B: six subjects of 2º (6102), Mate and LCL also of 1º (6101), BG, EF and Tecn of 1º only;
  // ES2A as many hours, of one offer (the general check tells about it).
  const struct {
    const char *cod, *ofertas;
  } materias[] = {{"Mate", "6102 6101"}, {"LCL", "6102 6101"}, {"PLEI", "6102"}, {"GH", "6102"},
                  {"FQ", "6102"},        {"Músi", "6102"},      {"BG", "6101"},   {"EF", "6101"}, {"Tecn", "6101"}};
  for (const auto& m : materias) {
    const std::string ofertas = m.ofertas;
    // Writes one name row for each offer that teaches the subject, so Mate and LCL appear twice,
    // under 6101 and 6102.
    for (const std::string o : {"6101", "6102"})
      if (ofertas.find(o) != std::string::npos) Fila("\\TTEMP", "ASIGNOMT2", {{"COD", m.cod}, {"OFERTAMATR", o}});
    // The first offer listed is the one ES2B's line carries. ES2A's lines all carry 6102, which
    // makes it a group of a single offer.
    const std::string propia = ofertas.substr(0, 4);
    for (const char* g : {"ES2B", "ES2A"})
      Fila("\\TTEMP", "ASIGT",
           {{"CASIG", m.cod}, {"CGRUP", g}, {"HORAS", 4.0}, {"CLAVECURSO", std::string(g) == "ES2A" ? "6102" : propia}});
  }
  // The week has 5 * 6 = 30 hours, while nine subjects of 4 hours add up to 36.
  NumDias = 5;
  NumHoras = 6;
  ImportarTablasIntercambio();
  const std::string aviso = AvisoGruposMixtos();
  EXPECT_NE(aviso.find("El grupo ES2B reúne las materias de 2 ofertas y tiene 36 horas de clase para 30 horas"),
            std::string::npos)
      << plataforma::Utf8DeCp1252(aviso);
  // Only subjects taught by a single offer are listed. Mate and LCL belong to both and are left
  // out.
  EXPECT_NE(aviso.find("oferta 6102: PLEI, GH, FQ, Músi\n  oferta 6101: BG, EF, Tecn"), std::string::npos)
      << plataforma::Utf8DeCp1252(aviso);
  EXPECT_EQ(aviso.find("ES2A"), std::string::npos);
}

// Up to one hour a day gives single sessions. Above that the hours are paired and an odd one is
// added at the end: with 5 days, 7 hours make 2221. The text has a limit, so 40 hours do not give
// twenty doubles.
TEST(SesionesDeHoras, UnaPorDiaHastaLosDiasYDoblesPorEncima) {
  struct Caso {
    double horas;
    const char* sesi;
  } casos[] = {{4, "1111"}, {5, "11111"}, {6, "222"}, {7, "2221"}, {40, "22222222222222"}, {29, "222222222222221"}};
  for (const Caso& c : casos) EXPECT_EQ(SesionesDeHoras(c.horas, 5), c.sesi) << c.horas;
}

// Sets up what the organiser leaves in \TTEMP: student types, connections and hours per course,
// beside two groups of the same course.
class ImportacionGrupos : public PruebaIntercambio {
 protected:
  void SetUp() override {
    PruebaIntercambio::SetUp();
    using plataforma::TipoCampo;
    std::vector<plataforma::DefCampo> tipos{{"TNC", TipoCampo::String, 9}, {"TNCG", TipoCampo::String, 11}};
    // A type has 20 numbered places, each with a subject, its division and its connection.
    for (int k = 1; k <= 20; ++k)
      for (const char* base : {"ASIG", "DIV", "CON"})
        tipos.push_back({base + std::to_string(k), TipoCampo::String, 4});
    Crear({"TIPGRUP", tipos, {}});
    // TNCCON joins the course key and the connection name: shift D, level ESO, course 1 and
    // connection C1 give DESO1C1. The table is indexed by it.
    Crear({"CONEX", {{"TNCCON", TipoCampo::String, 12}, {"NCON", TipoCampo::Integer}}, {{"TNCCON", "TNCCON"}}});
    Crear({"ASIGCURT", {{"NIVEL", TipoCampo::String, 5}, {"CURSO", TipoCampo::String, 3},
                        {"ASIG", TipoCampo::String, 4}, {"HORAS", TipoCampo::Float}}, {}});
    Crear(TablasIntercambio::GruposT(TConvertidor::Yedra));
    Fila("\\TTEMP", "GRUPOST", {{"ABREV", "1A"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}});
    Fila("\\TTEMP", "GRUPOST", {{"ABREV", "1B"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "B"}});
    // Five rows for just two connections, all with the false number 77, so that it is plain
    // whether the import renumbered them.
    for (const char* clave : {"DESO1C1", "DESO1C1", "DESO1C1", "DESO1C2", "DESO1C2"})
      Fila("\\TTEMP", "CONEX", {{"TNCCON", clave}, {"NCON", 77}});
    // FRA is deliberately given no hours in this course, which the line test relies on.
    Fila("\\TTEMP", "ASIGCURT", {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", 7.0}});
    Fila("\\TTEMP", "ASIGCURT", {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "ING"}, {"HORAS", 3.0}});
  }
};

TEST_F(ImportacionGrupos, LosTiposDeCadaGrupoDanUnaLineaPorAsignaturaYDivision) {
  // Two types of 1A take MAT in division 1 (one line) and ING in two divisions (two lines).
  Fila("\\TTEMP", "TIPGRUP", {{"TNC", "DESO1"}, {"TNCG", "DESO1A"}, {"ASIG1", "MAT"}, {"DIV1", "1"}, {"CON1", "C1"},
                              {"ASIG2", "ING"}, {"DIV2", "1"}});
  // ING stands in place 3 here and in place 2 in the type above; lines are told apart by subject
  // and division, not by place.
  Fila("\\TTEMP", "TIPGRUP", {{"TNC", "DESO1"}, {"TNCG", "DESO1A"}, {"ASIG1", "MAT"}, {"DIV1", "1"},
                              {"ASIG3", "ING"}, {"DIV3", "2"}, {"ASIG4", "FRA"}, {"CON4", "C2"}});
  Fila("\\TTEMP", "TIPGRUP", {{"TNC", "DESO2"}, {"TNCG", "DESO2Z"}, {"ASIG1", "MAT"}});  // no such group

  ImportarLineasGrupos();

  // Rows with the same TNCCON share one number, and the numbers are written back into CONEX
  // itself.
  EXPECT_EQ(Columna("\\TTEMP", "CONEX", "NCON"), (V{"1", "1", "1", "2", "2"}));
  EXPECT_EQ(Columna("Tempox", "ASIG", "ASIG"), (V{"MAT", "ING", "ING", "FRA"}));
  EXPECT_EQ(Columna("Tempox", "ASIG", "N"), (V{"1", "2", "3", "4"}));
  EXPECT_EQ(Columna("Tempox", "ASIG", "GRUP"), (V{"1A", "1A", "1A", "1A"}));
  EXPECT_EQ(Columna("Tempox", "ASIG", "NHORAS"), (V{"7", "3", "3", ""}));
  // Sessions follow from the course hours over five days: 7 become 2221 and 3 become 111.
  EXPECT_EQ(Columna("Tempox", "ASIG", "SESI"), (V{"2221", "111", "111", ""}));
  EXPECT_EQ(Columna("Tempox", "ASIG", "NCON"), (V{"1", "", "", ""}));  // FRA has no hours: unconnected
  // A connected line has all its sessions in the connection, so SESICON repeats SESI; lines
  // without a connection leave it empty.
  EXPECT_EQ(Columna("Tempox", "ASIG", "SESICON"), (V{"2221", "", "", ""}));
}

TEST_F(ImportacionGrupos, SinTipgrupSoloSeImportanLasEntidades) {
  // Without the types no lines can be built. The old line must then survive and CONEX keep its 77,
  // which shows that the import stops before it empties or renumbers anything.
  plataforma::BorrarTabla("\\TTEMP", "TIPGRUP");
  Fila("Tempox", "ASIG", {{"ASIG", "OLD"}});
  ImportarLineasGrupos();
  EXPECT_EQ(Columna("Tempox", "ASIG", "ASIG"), (V{"OLD"}));
  EXPECT_EQ(Columna("\\TTEMP", "CONEX", "NCON")[0], "77");
}

TEST_F(Importacion, LaCarpetaAntiguaSeCopiaConNumeracionYValoresPorDefecto) {
  const std::string carpeta = plataforma::UnirRuta(CarpetaInicio, "Import");
  // CrearTablas left five empty tables of the older layouts there.
  for (const char* t : {"ASIG", "NOMASG", "GRUP", "PROF", "AULA"}) ASSERT_TRUE(plataforma::ExisteTabla(carpeta, t)) << t;
  // Zero and negative hours become 1, and 2.5 loses its fraction and becomes 2.
  for (const char* nhoras : {"0", "-2", "3", "2.5"})
    Fila(carpeta, "ASIG", {{"ASIG", "MAT"}, {"GRUP", "1A"}, {"PROF", "PR1"}, {"AULA", "AU1"}, {"NHORAS", nhoras},
                           {"SESI", "12345678901234567890"}, {"NCON", "3"}, {"TIPO", "G"}, {"PREF", "L1"}});
  Fila(carpeta, "NOMASG", {{"ABREV", "MAT"}, {"ABREV8", "MATEMAT"}, {"NOMBRE", "Matemáticas"}});
  // CUAD1 is copied as it stands, even though it is shorter than a full square, while the missing
  // CUAD2 is filled with the free one.
  Fila(carpeta, "GRUP", {{"ABREV", "1A"}, {"MAXALUM", 30}, {"CUAD1", "xx"}});
  // A MAXHDIA of 0 counts as not given and becomes 5, while MINHDIA keeps its 3. The next two
  // teachers lack one limit and then both.
  Fila(carpeta, "PROF", {{"ABREV", "PR1"}, {"MAXHDIA", 0}, {"MINHDIA", 3}});
  Fila(carpeta, "PROF", {{"ABREV", "PR2"}, {"MAXHDIA", 4}});
  Fila(carpeta, "PROF", {{"ABREV", "PR3"}});
  // The source table is removed, not just left empty, so the rooms already in Tempox must stay.
  plataforma::BorrarTabla(carpeta, "AULA");
  Fila("Tempox", "AULA", {{"ABREV", "VIEJ"}});

  ImportarCarpetaAntigua();

  EXPECT_EQ(Columna("Tempox", "ASIG", "NHORAS"), (V{"1", "1", "3", "2"}));
  EXPECT_EQ(Columna("Tempox", "ASIG", "N"), (V{"1", "2", "3", "4"}));
  EXPECT_EQ(Columna("Tempox", "ASIG", "ID")[2], "2");
  EXPECT_EQ(Columna("Tempox", "ASIG", "SESI")[0], "12345678901234");
  EXPECT_EQ(Columna("Tempox", "ASIG", "AULA0")[0], "AU1");
  EXPECT_EQ(Columna("Tempox", "ASIG", "NCON")[0], "3");
  EXPECT_EQ(Columna("Tempox", "ASIG", "PREF")[0], "L1");
  EXPECT_EQ(Columna("Tempox", "NOMASG", "ABREV8"), (V{"MATEMAT"}));
  EXPECT_EQ(Columna("Tempox", "NOMASG", "POND"), (V{"1"}));
  EXPECT_EQ(Columna("Tempox", "GRUP", "MAXALUM"), (V{"30"}));
  EXPECT_EQ(Columna("Tempox", "GRUP", "CUAD1"), (V{"xx"}));
  EXPECT_EQ(Columna("Tempox", "GRUP", "CUAD2"), (V{kLibre}));
  EXPECT_EQ(Columna("Tempox", "PROF", "N"), (V{"10", "20", "30"}));
  EXPECT_EQ(Columna("Tempox", "PROF", "MAXHDIA"), (V{"5", "4", "5"}));
  EXPECT_EQ(Columna("Tempox", "PROF", "MINHDIA"), (V{"3", "2", "2"}));
  EXPECT_EQ(Columna("Tempox", "AULA", "ABREV"), (V{"VIEJ"}));
}

TEST_F(Importacion, UnNhorasQueNoEsNumeroDetieneLaCopiaConservandoLoCopiado) {
  const std::string carpeta = plataforma::UnirRuta(CarpetaInicio, "Import");
  Fila(carpeta, "ASIG", {{"ASIG", "MAT"}, {"NHORAS", "2"}});
  // Text that is no number is not treated like 0 or -2, which are corrected to 1: it raises a
  // conversion error.
  Fila(carpeta, "ASIG", {{"ASIG", "ING"}, {"NHORAS", "x"}});
  EXPECT_THROW(ImportarCarpetaAntigua(), plataforma::ErrorConversion);
  // Rows are copied one by one with no undoing, so the line before the bad one stays and the bad
  // one leaves nothing behind.
  EXPECT_EQ(Columna("Tempox", "ASIG", "ASIG"), (V{"MAT"}));
}

}  // namespace
