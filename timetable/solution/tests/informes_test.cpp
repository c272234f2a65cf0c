// The session-list and teacher report tables filled from a small school with a timetable
// made by hand: the rows of each list, a row leading back to its session, and the hours,
// gaps, presence, daily limits and free hours of the teachers.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/rutas.h"
#include "platform/tests/carpeta_temporal.h"
#include "timetable/solution/informes_profesores.h"
#include "timetable/solution/informes_sesiones.h"
#include "timetable/solution/tests/escuela_solucion.h"
#include "timetable/tables/esquemas.h"

namespace {

constexpr const char* kBase = "PruebaInformes";

void Crear(const TEsquemaTabla& esquema) {
  plataforma::Tabla t;
  t.DatabaseName = kBase;
  t.TableName = esquema.nombre;
  t.FieldDefs = esquema.campos;
  t.IndexDefs = esquema.indices;
  t.CreateTable();
}

// The rows of a report, their fields (but POSICION) joined by "|".
std::vector<std::string> Filas(plataforma::Tabla& t, bool conPosicion = false) {
  std::vector<std::string> filas;
  for (int r = 0; r < t.RowCount(); ++r) {
    std::string fila;
    for (int c = conPosicion ? 0 : 1; c < t.FieldCount(); ++c) fila += (fila.empty() ? "" : "|") + t.TextAt(r, c);
    filas.push_back(fila);
  }
  return filas;
}

}  // namespace

class Informes : public EscuelaSolucion {
 protected:
  void SetUp() override {
    EscuelaSolucion::SetUp();
    plataforma::DefinirBasedatos(kBase, plataforma::RutaPrograma(carpeta_.Ruta()));
    Crear(EsquemaListaSesiones("lista"));
    Crear(EsquemaInfoProf());
    Crear(EsquemaProfDisp());
    std::strcpy(NombresDias[2], "Miércoles");
    for (int l : {lineaMat, lineaLen}) Asignaturas[l].NIVELCON = kNinguno;
    TAsignatura& len = Asignaturas[lineaLen];
    len.NCON = 12;
    len.NCONFLEX = 3;
    len.NIVELCON = 1;
    // MAT of 1A with ANA: two hours on Tuesday from hour 3 (fixed), one on Wednesday at
    // hour 1. LEN of 1B with LUIS: one unplaced and reassigned to ANA, one on Monday at
    // hour 1 (marked, of type B).
    doble = SesionDe(lineaMat, 2, 1, 2);
    Sesiones[doble].Marcas = kMarcaFija;
    sinColocar = SesionDe(lineaLen, 1, 0, -1);
    Sesiones[sinColocar].ProfesorReasignado = ana;
    lunes = SesionDe(lineaLen, 1, 0, 0);
    Sesiones[lunes].Marcas = kMarcaMarcada;
    Sesiones[lunes].Tipo = 'B';
    miercoles = SesionDe(lineaMat, 1, 2, 0);
    // The alternation of MAT counts two sessions a week: Tuesday and Wednesday break it.
    LiberarRepartos();
    ASSERT_EQ(ReservarRepartos(), 1);
    RepartosAsig[lineaMat].SesionesSemana = 2;
    // LUIS may not teach on Monday at hour 1; ANA would rather not on Wednesday at hour 1.
    FichasProfesores[luis].CuadroHorario[0] = 'x';
    FichasProfesores[ana].CuadroHorario[2 * CasillasDia()] = 'p';
  }
  void TearDown() override {
    lista_.Close();
    plataforma::OlvidarBasedatos(kBase);
  }

  std::vector<std::string> Lista(const char* clave) {
    lista_.Close();
    lista_.DatabaseName = kBase;
    lista_.TableName = "lista";
    RellenarListaSesiones(lista_, clave);
    return Filas(lista_);
  }

  plataforma::pruebas::CarpetaTemporal carpeta_;
  plataforma::Tabla lista_;
  int doble = 0, sinColocar = 0, lunes = 0, miercoles = 0;
};

TEST_F(Informes, CadaListaTieneSusFilas) {
  const std::string mat2 = "MAT|ANA||1A||A1||2.0|||||Martes (3.0)";
  const std::string matX = "MAT|ANA||1A||A1||1.0|||||Miércoles (1.0)";
  const std::string lenL = "LEN|LUIS||1B||A2||1.0|B|12|3|1|Lunes (1.0)";
  const std::string lenS = "LEN|LUIS|ANA|1B||A2||1.0||12|3|1|.......";
  const std::map<std::string, std::vector<std::string>> esperadas = {
      {"sincolocar", {"1|" + lenS}},
      {"colocadas", {"1|" + mat2, "2|" + lenL, "3|" + matX}},
      {"fijas", {"1|" + mat2}},
      {"marcadas", {"1|" + lenL}},
      {"libres", {"1|" + lenS}},
      {"noprohib", {"1|" + lenL}},
      {"nopref", {"1|" + matX}},
      {"noalter", {"1|" + mat2, "2|" + matX}},
  };
  for (const auto& [clave, filas] : esperadas) EXPECT_EQ(Lista(clave.c_str()), filas) << clave;
  EXPECT_TRUE(Lista("otra").empty());
}

TEST_F(Informes, UnaFilaLlevaASuSesion) {
  Lista("colocadas");
  lista_.First();
  EXPECT_EQ(SesionDeFila(lista_), doble);
  lista_.Next();
  lista_.Next();
  EXPECT_EQ(SesionDeFila(lista_), miercoles);
  Lista("marcadas");
  EXPECT_EQ(SesionDeFila(lista_), lunes);
  // Sorted by teacher, the row numbers keep the filling order.
  Lista("colocadas");
  lista_.SetIndexName("PROF");
  lista_.First();
  EXPECT_EQ(lista_.FieldByName("PROF").AsString(), "ANA");
  lista_.Last();
  EXPECT_EQ(lista_.FieldByName("NUM").AsInteger(), 2);
  EXPECT_EQ(SesionDeFila(lista_), lunes);
}

TEST_F(Informes, ProfesorElegidoMediasHorasYSolucionVacia) {
  // An indeterminate teacher shows the chosen one, or nothing.
  Sesiones[lunes].Profesor = kVarios;
  Sesiones[lunes].ProfesorElegido = kNinguno;
  EXPECT_EQ(Lista("marcadas"), std::vector<std::string>{"1|LEN|||1B||A2||1.0|B|12|3|1|Lunes (1.0)"});
  Sesiones[lunes].ProfesorElegido = ana;
  EXPECT_EQ(Lista("marcadas"), std::vector<std::string>{"1|LEN|ANA||1B||A2||1.0|B|12|3|1|Lunes (1.0)"});
  // With half hours a unit of two slots lasts an hour, and a start on the second half of
  // hour 2 shows 2.5.
  UsarMediasHoras = 1;
  Sesiones[lunes].Casilla = 3;
  EXPECT_EQ(Lista("marcadas"), std::vector<std::string>{"1|LEN|ANA||1B||A2||1.0|B|12|3|1|Lunes (2.5)"});
  UsarMediasHoras = 0;
  VaciarSolucion(1);
  UltimaSesion = 0;
  for (const char* clave : kClavesListas) EXPECT_TRUE(Lista(clave).empty()) << clave;
}

TEST_F(Informes, CifrasDeLosProfesores) {
  // Ana also teaches Wednesday at hour 3: a gap of an hour on that day.
  SesionDe(lineaMat, 1, 2, 2);
  const int eva = Profesor("EVA");
  std::strcpy(FichasProfesores[eva].NOMBRE, "Eva Sanz");
  FichasProfesores[luis].Indice = kNinguno;  // a free record gives no row
  MaxHorasProfDia = 2;
  MinHorasProfDia = 1;
  plataforma::Tabla info(kBase, "infoprof");
  RellenarInfoProf(info);
  const int sinPonerAna = std::max(0, HorasClase(2, ana) - 8);
  EXPECT_EQ(Filas(info, true),
            (std::vector<std::string>{
                "1|ANA|Ana Ruiz|4|" + plataforma::Valor(sinPonerAna * 0.5).Texto() + "|1|5|25|Si / No",
                "3|EVA|Eva Sanz|0|0|0|0|30|Si / No"}));
  info.Close();
  MaxHorasProfDia = 1;
  MinHorasProfDia = 0;
  EXPECT_EQ(TextoMaxMin(ana), "No / Si");

  plataforma::Tabla disp(kBase, "profdisp");
  RellenarProfDisp(disp);
  ASSERT_EQ(disp.RowCount(), 2);
  disp.First();
  const std::map<std::string, std::string> ana = {{"L1", "D"}, {"M2", "D"}, {"M3", ""}, {"M4", ""}, {"X1", ""},
                                                  {"X2", "D"}, {"X3", ""},  {"V6", "D"}, {"L7", ""}, {"S1", ""}};
  for (const auto& [campo, valor] : ana) EXPECT_EQ(disp.FieldByName(campo).AsString(), valor) << campo;
  disp.Last();
  EXPECT_EQ(disp.FieldByName("NUM").AsInteger(), 3);
  EXPECT_EQ(disp.FieldByName("X3").AsString(), "D");
}
