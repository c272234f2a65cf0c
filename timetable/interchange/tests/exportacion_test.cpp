// The export folder, the update of the interchange tables, SOLUC and DIASHORAST.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/rutas.h"
#include "timetable/interchange/exportacion.h"
#include "timetable/interchange/importacion.h"
#include "timetable/interchange/tests/fixture_intercambio.h"
#include "timetable/model/idioma.h"
#include "timetable/data/configuracion.h"

using plataforma::Valor;
using V = std::vector<std::string>;

namespace {

template <std::size_t N>
void Poner(char (&destino)[N], const char* texto) {
  std::memset(destino, 0, N);
  std::memcpy(destino, texto, std::min(std::strlen(texto), N - 1));
}

TSesion Sesion(int casilla, int duracion) {
  TSesion s{};
  s.Asignatura = 0;
  s.NombreAsig = 0;
  s.Grupo = 0;
  s.Profesor = 0;
  s.Aula = kVarios;  // several rooms: the chosen one is written
  s.AulaElegida = 0;
  s.ProfesorElegido = s.GrupoReasignado = s.ProfesorReasignado = s.AulaReasignada = kNinguno;
  s.Casilla = casilla;
  s.Duracion = static_cast<std::uint8_t>(duracion);
  return s;
}

class Exportacion : public PruebaIntercambio {
 protected:
  void SetUp() override {
    PruebaIntercambio::SetUp();
    NumDias = 5;
    NumHoras = 6;
    UsarMediasHoras = 0;
    Poner(NombresAsig[0].ABREV, "MAT");
    NumNombresAsig = 1;
    Poner(FichasProfesores[0].ABREV, "PR1");
    Poner(FichasProfesores[1].ABREV, "PR2");
    NumProfesores = 2;
    Poner(FichasGrupos[0].ABREV, "1A");
    Poner(FichasGrupos[0].G.TURNO, "D");
    Poner(FichasGrupos[0].G.NIVEL, "ESO");
    Poner(FichasGrupos[0].G.CURSO, "1");
    Poner(FichasGrupos[0].G.GRUPO, "A");
    NumGrupos = 1;
    Poner(FichasAulas[0].ABREV, "AU1");
    NumAulas = 1;
    Poner(Asignaturas[0].ACTIV, "TUT");
    NumAsignaturas = 1;
    Sesiones[0] = Sesion(16, 2);
    Sesiones[1] = Sesion(17, 1);
    Sesiones[1].ProfesorReasignado = 1;
    Sesiones[2] = Sesion(-1, 2);
    Sesiones[3] = Sesion(20, 2);
    Sesiones[3].Asignatura = kNinguno;  // the filler of an empty connection cell
    UltimaSesion = 3;

    for (const char* p : {"PR1", "*", "*", "PR9"}) Fila("Tempox", "PROF", {{"ABREV", p}, {"NOMBRE", p}});
    for (const char* a : {"AU1", "*"}) Fila("Tempox", "AULA", {{"ABREV", a}});
    Fila("Tempox", "NOMASG", {{"ABREV", "MAT"}, {"NOMBRE", "Matemáticas"}, {"ABREV8", "MATEMAT"}});
    Fila("Tempox", "GRUP", {{"ABREV", "1A"}, {"TURNO", "D"}, {"NIVEL", "ESO"}});
  }
  std::string Export() const { return plataforma::UnirRuta(CarpetaInicio, "Export"); }
};

TEST_F(Exportacion, LaCarpetaExportRecibeLasSeisTablasSinIndeterminadosYLaSolucion) {
  ASSERT_EQ(Exportar(), 1);
  for (const char* t : {"nomasg", "prof", "grup", "aula", "asig", "soluc"}) {
    EXPECT_TRUE(plataforma::ExisteTabla(Export(), t)) << t;
    EXPECT_TRUE(plataforma::ExisteArchivo(plataforma::UnirRuta(Export(), std::string(t) + ".mdx"))) << t;
  }
  EXPECT_EQ(Columna(Export(), "prof", "ABREV"), (V{"PR1", "PR9"}));
  EXPECT_EQ(Columna(Export(), "aula", "ABREV"), (V{"AU1"}));
  EXPECT_EQ(Columna(Export(), "Soluc", "PROF"), (V{"PR1", "PR2", "PR1"}));
  EXPECT_EQ(Columna(Export(), "Soluc", "TAREA"), (V{"", "", ""}));
  // The working tables keep their undetermined rows.
  EXPECT_EQ(Columna("Tempox", "PROF", "ABREV").size(), 4u);

  ASSERT_EQ(Exportar(), 1);  // a second export gives the same contents
  EXPECT_EQ(Columna(Export(), "prof", "ABREV"), (V{"PR1", "PR9"}));
  EXPECT_EQ(Columna(Export(), "Soluc", "DIA").size(), 3u);
}

TEST_F(Exportacion, LasTablasDeIntercambioRecibenLoQueLesFaltaYSolucSeLeeDeVuelta) {
  Crear(TablasIntercambio::ProfT(TConvertidor::Yedra));
  Fila("\\TTEMP", "PROFT", {{"ABREV", "PR1"}, {"NOMBRE", "Ana"}});
  Crear(TablasIntercambio::AulaT(TConvertidor::Yedra));
  Crear(TablasIntercambio::AsigNomT(TConvertidor::Yedra));
  Crear(TablasIntercambio::GruposT(TConvertidor::Yedra));

  ASSERT_EQ(Exportar2(), 1);
  ASSERT_EQ(Exportar2(), 1);  // nothing is appended twice

  EXPECT_EQ(Columna("\\TTEMP", "PROFT", "ABREV"), (V{"PR1", "PR9"}));
  EXPECT_EQ(Columna("\\TTEMP", "PROFT", "NOMBRE"), (V{"Ana", "PR9"}));
  EXPECT_EQ(Columna("\\TTEMP", "AULAT", "ABREV"), (V{"AU1"}));
  EXPECT_EQ(Columna("\\TTEMP", "ASIGNOMT", "CODLARGO"), (V{"MATEMAT"}));
  EXPECT_EQ(Columna("\\TTEMP", "GRUPOST", "NIVEL"), (V{"ESO"}));

  // One row per session unit; the filler is left out.
  EXPECT_EQ(Columna("\\TTEMP", "SOLUC", "ASIG"), (V{"MAT", "MAT", "MAT"}));
  EXPECT_EQ(Columna("\\TTEMP", "SOLUC", "PROF"), (V{"PR1", "PR2", "PR1"}));
  EXPECT_EQ(Columna("\\TTEMP", "SOLUC", "CODGRUPO"), (V{"1A", "1A", "1A"}));
  EXPECT_EQ(Columna("\\TTEMP", "SOLUC", "NIVEL")[0], "ESO");
  EXPECT_EQ(Columna("\\TTEMP", "SOLUC", "AULA")[0], "AU1");
  EXPECT_EQ(Columna("\\TTEMP", "SOLUC", "TAREA")[0], "TUT");
  EXPECT_EQ(Columna("\\TTEMP", "SOLUC", "DIA"), (V{"2", "2", "0"}));
  EXPECT_EQ(Columna("\\TTEMP", "SOLUC", "HORA"), (V{"3", "3.5", "0"}));
  EXPECT_EQ(Columna("\\TTEMP", "SOLUC", "SESIONES"), (V{"1", "0.5", "1"}));
  EXPECT_TRUE(plataforma::ExisteArchivo("\\TTEMP\\SOLUC.MDX"));
}

TEST_F(Exportacion, DiasHorasSeEditaDondeEstaYSeAnadeDondeFalta) {
  Crear(TablasIntercambio::DiasHorasT(TConvertidor::Yedra));
  for (int i = 0; i < 2; ++i) Fila("\\TTEMP", "DiasHorast", {{"DIA", "1"}, {"HORA", "2"}, {"TEXTODIA", "viejo"}});
  NumDias = 1;
  NumHoras = 2;
  std::strcpy(NombresDias[0], "Lunes");
  std::memset(EtiquetasHoras, 0, sizeof EtiquetasHoras);
  for (int k : {0, 2}) {
    TEtiquetaHora& e = EtiquetasHoras[k];
    std::strcpy(e.Etiqueta, k ? "Segunda" : "Primera");
    std::memcpy(e.Inicio, k ? "9:20" : "8:30", 4);
    e.LongInicio = 4;
    std::memcpy(e.Duracion, "50", 2);
    e.LongDuracion = 2;
  }
  ASSERT_EQ(Exportar2(), 1);
  EXPECT_EQ(Columna("\\TTEMP", "DiasHorast", "DIHO"), (V{"", "", "11"}));
  EXPECT_EQ(Columna("\\TTEMP", "DiasHorast", "TEXTODIA"), (V{"Lunes", "Lunes", "Lunes"}));
  EXPECT_EQ(Columna("\\TTEMP", "DiasHorast", "TEXTOHOR"), (V{"Segunda", "Segunda", ""}));
  EXPECT_EQ(Columna("\\TTEMP", "DiasHorast", "HORADESDE"), (V{"09:20", "09:20", "8:30"}));
  EXPECT_EQ(Columna("\\TTEMP", "DiasHorast", "HORAHASTA"), (V{"10:10", "10:10", "9:20"}));
  EXPECT_EQ(Columna("\\TTEMP", "DiasHorast", "MINUTOS"), (V{"50", "50", "50"}));
}

// SÉNECA's slots keep their times as numbers (0480); the export writes them back unchanged.
TEST_F(Exportacion, UnComienzoQueNoEsUnaHoraVuelveSinCeroDelante) {
  Crear(TablasIntercambio::DiasHorasT(TConvertidor::Seneca));
  Fila("\\TTEMP", "DiasHorast", {{"DIHO", "11"}, {"DIA", "1"}, {"HORA", "1"}, {"HORADESDE", "0480"}, {"HORAHASTA", "0535"}});
  NumDias = 1;
  NumHoras = 1;
  std::memset(EtiquetasHoras, 0, sizeof EtiquetasHoras);
  std::memcpy(EtiquetasHoras[0].Inicio, "0480", 4);
  EtiquetasHoras[0].LongInicio = 4;
  std::memcpy(EtiquetasHoras[0].Duracion, "55", 2);
  EtiquetasHoras[0].LongDuracion = 2;
  ASSERT_EQ(Exportar2(), 1);
  EXPECT_EQ(Columna("\\TTEMP", "DiasHorast", "HORADESDE"), (V{"0480"}));
  EXPECT_EQ(Columna("\\TTEMP", "DiasHorast", "HORAHASTA"), (V{"0535"}));
}

// With half hours Tempox's export numbers the half hours in DIASHORAST (HORA 1 to 12 for six
// hours). Imported again, the folder proposes the school's six hours with half hours; a
// converter run since, for a school of twelve slots a day, keeps its twelve beside the old
// solution in half hours.
TEST_F(Exportacion, LaPropuestaDeHorasDeUnaExportacionEnMediasHorasSonLasHorasDelCentro) {
  // The converter's folder: seven days of as many slots a day as given, each with its key.
  const auto tramosDelConvertidor = [](int horas) {
    Crear(TablasIntercambio::DiasHorasT(TConvertidor::Seneca));
    for (int d = 1; d <= 7; ++d)
      for (int h = 1; h <= horas; ++h)
        Fila("\\TTEMP", "DIASHORAST",
             {{"DIHO", std::to_string(d) + std::to_string(h)}, {"CODDIHO", "7" + std::to_string(100 * d + h)},
              {"DIA", std::to_string(d)}, {"HORA", std::to_string(h)}, {"TEXTOHOR", std::to_string(h) + "ª"},
              {"HORADESDE", "08:00"}, {"MINUTOS", "60"}});
  };
  struct Caso {
    int medias;           // the half-hour option of the export
    int despues;          // slots a day of a converter run after the export (0: none)
    int horas, propuesta;  // hours and half-hour option proposed
  } casos[] = {{0, 0, 6, 0}, {1, 0, 6, 1}, {1, 12, 12, 0}};
  for (const Caso& c : casos) {
    tramosDelConvertidor(6);
    NumHoras = 6;
    UsarMediasHoras = c.medias;
    for (int s = 0; s < 3; ++s) Sesiones[s].Duracion = static_cast<std::uint8_t>(2 - c.medias);
    Sesiones[0].Casilla = 16;
    Sesiones[1].Casilla = 17;
    std::memset(EtiquetasHoras, 0, sizeof EtiquetasHoras);
    for (int k = 0; k < 12; ++k) {
      TEtiquetaHora& e = EtiquetasHoras[k];
      Poner(e.Etiqueta, ("L" + std::to_string(k)).c_str());
      std::memcpy(e.Inicio, "9:00", 4);
      e.LongInicio = 4;
      std::memcpy(e.Duracion, "30", 2);
      e.LongDuracion = 2;
    }
    ASSERT_EQ(Exportar2(), 1);
    if (c.despues) tramosDelConvertidor(c.despues);

    NumHoras = 8;  // as the data set before the import had it
    UsarMediasHoras = 0;
    std::memset(EtiquetasHoras, 0, sizeof EtiquetasHoras);
    ProponerHorasIntercambio();
    EXPECT_EQ(NumHoras, c.horas) << c.medias << " " << c.despues;
    EXPECT_EQ(UsarMediasHoras, c.propuesta) << c.medias << " " << c.despues;
    // No hour is left out; with half hours the twelfth row labels the last half hour.
    EXPECT_EQ(ImportarDiasHoras(), "") << c.medias << " " << c.despues;
    if (c.propuesta) {
      EXPECT_EQ(std::string(EtiquetasHoras[11].Inicio, EtiquetasHoras[11].LongInicio), "9:00");
    }
    // The converter's six rows a day carry the labels and times Tempox exported for its days,
    // not the converter's of the days Tempox does not use (6 and 7), left as they were.
    if (!c.despues)
      for (int k = 0, paso = c.medias ? 1 : 2; k / paso < 6; k += paso) {
        EXPECT_STREQ(EtiquetasHoras[k].Etiqueta, ("L" + std::to_string(k)).c_str()) << c.medias << " " << k;
        EXPECT_EQ(std::string(EtiquetasHoras[k].Inicio, EtiquetasHoras[k].LongInicio), "09:00") << c.medias << " " << k;
      }
  }
  NumHoras = 6;
  UsarMediasHoras = 0;
}

// The files of \TTEMP, name to bytes.
std::map<std::string, std::string> ContenidoTtemp() {
  std::map<std::string, std::string> contenido;
  for (const auto& e : std::filesystem::directory_iterator(plataforma::RutaLocal("\\TTEMP"))) {
    std::ifstream f(e.path(), std::ios::binary);
    contenido[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(f), {});
  }
  return contenido;
}

TEST_F(Exportacion, UnaExportacionQueSeDetieneDejaTtempComoEstaba) {
  // The teachers, rooms and solution are written before the hour labels stop the export with
  // a duration that is not a number: none of it reaches \TTEMP.
  Crear(TablasIntercambio::ProfT(TConvertidor::Yedra));
  Fila("\\TTEMP", "PROFT", {{"ABREV", "PR1"}, {"NOMBRE", "Ana"}});
  Crear(TablasIntercambio::AulaT(TConvertidor::Yedra));
  Crear(TablasIntercambio::DiasHorasT(TConvertidor::Yedra));
  Fila("\\TTEMP", "DiasHorast", {{"DIA", "1"}, {"HORA", "1"}, {"TEXTODIA", "viejo"}});
  std::memset(EtiquetasHoras, 0, sizeof EtiquetasHoras);
  std::memcpy(EtiquetasHoras[0].Inicio, "8:30", 4);
  EtiquetasHoras[0].LongInicio = 4;
  std::memcpy(EtiquetasHoras[0].Duracion, "xx", 2);
  EtiquetasHoras[0].LongDuracion = 2;
  const auto antes = ContenidoTtemp();
  EXPECT_THROW(Exportar2(), plataforma::ErrorConversion);
  EXPECT_EQ(ContenidoTtemp(), antes);
  EXPECT_EQ(Columna("\\TTEMP", "PROFT", "ABREV"), (V{"PR1"}));

  // Mended, the export writes it all at once.
  std::memcpy(EtiquetasHoras[0].Duracion, "50", 2);
  ASSERT_EQ(Exportar2(), 1);
  EXPECT_EQ(Columna("\\TTEMP", "PROFT", "ABREV"), (V{"PR1", "PR9"}));
  EXPECT_EQ(Columna("\\TTEMP", "SOLUC", "PROF").size(), 3u);
  EXPECT_EQ(Columna("\\TTEMP", "DiasHorast", "HORAHASTA")[0], "09:20");
}

TEST(HoraFinal, ComienzoMasDuracionSinSegundos) {
  struct Caso {
    const char *inicio, *duracion, *fin;
  } casos[] = {{"8:30", "50", "9:20"}, {"08:30:00", "60", "9:30"}, {"23:50", "20", "0:10"},
               {"0:00", "50", ""},     {"25:00", "10", ""},         {"8:30", "", ""},
               {"", "50", ""}};
  for (const Caso& c : casos) EXPECT_EQ(HoraFinal(c.inicio, c.duracion), c.fin) << c.inicio << " " << c.duracion;
  EXPECT_THROW(HoraFinal("8:30", "x"), plataforma::ErrorConversion);
}

}  // namespace
