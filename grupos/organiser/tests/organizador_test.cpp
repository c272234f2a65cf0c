// The types workbench's engine and the automatic organiser, over a small data folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <fstream>

#include "grupos/data/tests/entorno_grupos.h"
#include "grupos/organiser/organizador.h"
#include "grupos/organiser/tipos.h"
#include "platform/dialogos.h"
#include "platform/tests/disco_lleno.h"

using namespace pruebas_grupos;
using plataforma::DialogosGuion;

namespace {

const std::string kTNC = "1ESO2";

Fila AsigCur(const std::string& asig, bool cuenta, int tipo, int ndiv = 0, int maxalum = 0, int nprof = 0,
             int blopt = 0, int nasalum = 0, double horas = 3) {
  return {{"TNC", kTNC}, {"ASIG", asig}, {"CUENTA", cuenta}, {"TIPO", tipo}, {"NDIV", ndiv},
          {"MAXALUM", maxalum}, {"NPROF", nprof}, {"BLOPT", blopt}, {"NASALUM", nasalum}, {"HORAS", horas}};
}

Fila Curso(int ngrup, int maxalum) {
  return {{"N", 1}, {"ABREV", "E1"}, {"TURNO", "1"}, {"NIVEL", "ESO"}, {"CURSO", "2"},
          {"TNC", kTNC}, {"NGRUP", ngrup}, {"MAXALUM", maxalum}};
}

Fila ConOpcion(Fila f, const std::string& opcion, bool repite = false) {
  f.push_back({"OPCION", opcion});
  f.push_back({"REPITE", repite});
  return f;
}

class Tipos : public EntornoGrupos {
 protected:
  void SetUp() override {
    EntornoGrupos::SetUp();
    NuevaCarpeta("Datos");
  }
  // One column of a table's rows in N order.
  static std::vector<std::string> PorN(const char* tabla, const char* campo) {
    return Columna(AliasGrupos, tabla, campo, "N");
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Types, lists and texts

TEST_F(Tipos, CalcularTiposListasYTextos) {
  AgregarFilas(AliasGrupos, "asigcur",
               {AsigCur("MAT", false, 2), AsigCur("FIS", false, 1), AsigCur("ING", true, 1), AsigCur("LAT", true, 1)});
  AgregarFilas(AliasGrupos, "alum",
               {ConOpcion(Alumno(1, "Ana", kTNC, {"MAT", "FIS", "ING"}), "A"),
                ConOpcion(Alumno(2, "Blas", kTNC, {"ING", "MAT", "FIS"}), "A"),  // same type, other order
                ConOpcion(Alumno(3, "Carla", kTNC, {"MAT"}), "A"),
                ConOpcion(Alumno(4, "Dani", kTNC, {"MAT", "fis", "ING"}), "a"),  // the option's case counts
                ConOpcion(Alumno(5, "Eva", kTNC, {"MAT", "LAT"}, true), "A"),   // annulled: no type
                ConOpcion(Alumno(6, "Otro", "2BACH", {"MAT"}), "A")});
  TTiposTrabajo w(kTNC);
  w.TenerOpcion = w.TenerRepite = true;
  ASSERT_TRUE(w.CalcularTipos());
  w.ComponerTextosTipos();

  EXPECT_EQ(PorN("tipos2", "N"), (std::vector<std::string>{"10000", "10001", "10002"}));
  EXPECT_EQ(PorN("tipos2", "NALUM"), (std::vector<std::string>{"2", "1", "1"}));
  EXPECT_EQ(w.AsigsAlumnos, (std::vector<std::string>{"MAT", "FIS", "ING", "fis"}));
  EXPECT_EQ(w.AsigsTodas, (std::vector<std::string>{"MAT", "FIS", "ING", "fis", "LAT"}));
  EXPECT_EQ(w.AsigsComunes, std::vector<std::string>{"MAT"});
  EXPECT_EQ(w.AsigsComunesTodas, std::vector<std::string>{"MAT"});  // the annulled student has MAT too
  EXPECT_EQ(w.AsigsCuenta, std::vector<std::string>{"ING"});  // LAT is in no type: CONTADOR 0
  EXPECT_EQ(w.AsigsCuentaOptativas, std::vector<std::string>{"ING"});

  // The first type: common MAT hidden, FIS and ING shown, only ING counted.
  EXPECT_EQ(PorN("tipos2", "ASIGS")[0], "SubTp: Op:A Rep:NO--FIS  ING");
  EXPECT_EQ(PorN("tipos2", "ASIGSCU")[0], "Op:A Rep:NO--ING");
  EXPECT_EQ(PorN("tipos2", "ASIGSCOL")[0], "SubTp: Op:A Rep:NO--FIS  ING");
  EXPECT_EQ(PorN("tipos2", "ASIGSCUCOL")[0], "Op:A Rep:NO--     ING");
  EXPECT_EQ(PorN("tipos2", "ASIGS")[1], "SubTp: Op:A Rep:NO--");
  w.TenerRepite = false;
  w.ComponerTextosTipos();
  EXPECT_EQ(PorN("tipos2", "ASIGSCU")[0], "Op:A       --ING");

  // Answering No counts the students again on top, under numbers of their own.
  DialogosGuion guion;
  guion.ResponderMensaje(plataforma::RespuestaNo);
  ASSERT_TRUE(w.CalcularTipos());
  EXPECT_EQ(PorN("tipos2", "NALUM"), (std::vector<std::string>{"4", "2", "2"}));
  guion.ResponderMensaje(plataforma::RespuestaCancelar);
  EXPECT_FALSE(w.CalcularTipos());
  EXPECT_EQ(guion.Preguntas().back().texto, "Borrar tipos?");
  guion.ResponderMensaje(plataforma::RespuestaNo);
  AgregarFilas(AliasGrupos, "alum", {ConOpcion(Alumno(7, "Fede", kTNC, {"LAT"}), "B")});
  ASSERT_TRUE(w.CalcularTipos());
  EXPECT_EQ(PorN("tipos2", "N").back(), "10003");
}

TEST_F(Tipos, CargarYGuardarRenumeranSinPerderFilas) {
  AgregarFilas(AliasGrupos, "tipos",
               {{{"N", 7}, {"NALUM", 2}, {"TNC", "0OTRO"}},
                {{"N", 3}, {"NALUM", 4}, {"TNC", kTNC}, {"ASIG1", "FRA"}},
                {{"N", 9}, {"NALUM", 1}, {"TNC", kTNC}, {"ASIG1", "ALE"}}});
  AgregarFilas(AliasGrupos, "tipgrup", {{{"N", 1}, {"NALUM", 5}, {"TNC", kTNC}, {"GRUPO", "A"}, {"TNCG", kTNC + "A"}}});
  TTiposTrabajo w(kTNC);
  w.CargarTiposTrabajo();
  EXPECT_EQ(Columna(AliasGrupos, "tipos", "N", "TNC"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(PorN("tipos2", "N"), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(PorN("tipgrup2", "N"), std::vector<std::string>{"4"});
  // The counters stay above every number in use, so a move never reuses one.
  EXPECT_GE(w.ContadorTipos, 3);
  EXPECT_GE(w.ContadorTipGrup, 4);

  ASSERT_TRUE(w.TrasladarSubtipo(2, 4, "B"));  // FRA to group B: a new row of tipgrup2
  ASSERT_TRUE(w.TrasladarTipoEnGrupo(4, 5));  // the whole A row back: a new type
  w.GuardarTiposTrabajo();
  TTiposTrabajo otra(kTNC);
  otra.CargarTiposTrabajo();
  EXPECT_EQ(Columna(AliasGrupos, "tipos", "NALUM", "TNC"), (std::vector<std::string>{"2", "0", "1", "5"}));
  EXPECT_EQ(Columna(AliasGrupos, "tipgrup2", "GRUPO", "N"), std::vector<std::string>{"B"});
  EXPECT_EQ(Columna(AliasGrupos, "tipgrup2", "NALUM", "N"), std::vector<std::string>{"4"});
}

// ---------------------------------------------------------------------------------------
// Moves and write-back

TEST_F(Tipos, TrasladosEscribenAlumnosYConex) {
  AgregarFilas(AliasGrupos, "asigcur",
               {AsigCur("MAT", false, 2, 0, 0, 0, 0, 0, 4), AsigCur("FRA", false, 1, 0, 0, 0, 0, 0, 2),
                AsigCur("ALE", false, 1, 0, 0, 0, 0, 0, 3)});
  std::vector<Fila> alumnos;
  int n = 1;
  auto alumnosDe = [&](int cuantos, std::vector<std::string> asigs, bool anulado = false) {
    for (int i = 0; i < cuantos; ++i, ++n)
      alumnos.push_back(ConOpcion(Alumno(n, "Al" + std::to_string(n), kTNC, asigs, anulado), "A"));
  };
  alumnosDe(5, {"MAT", "FRA"});
  alumnosDe(1, {"MAT", "FRA"}, true);  // annulled, before the last students of its type
  alumnosDe(3, {"MAT", "ALE"});
  alumnosDe(4, {"MAT", "FRA", "ALE"});
  alumnosDe(1, {"MAT", "FRA"});
  AgregarFilas(AliasGrupos, "alum", alumnos);
  TTiposTrabajo w(kTNC);
  w.CalcularTipos();
  w.ComponerTextosTipos();
  // No subject counts for the type: the three subtypes (6, 3, 4 students) form one type.
  EXPECT_EQ(PorN("tipos2", "NALUM"), (std::vector<std::string>{"6", "3", "4"}));
  EXPECT_EQ(w.AlumnosDeTipo(10001), 13);

  // Seven students of the type: 6 from the first subtype, 1 from the second, in N order.
  ASSERT_TRUE(w.TrasladarTipo(10001, 7, "A"));
  EXPECT_EQ(PorN("tipos2", "NALUM"), (std::vector<std::string>{"0", "2", "4"}));
  EXPECT_EQ(PorN("tipgrup2", "NALUM"), (std::vector<std::string>{"6", "1"}));
  EXPECT_EQ(PorN("tipgrup2", "ASIG2"), (std::vector<std::string>{"FRA", "ALE"}));
  ASSERT_TRUE(w.TrasladarSubtipo(10001, 1, "B"));
  EXPECT_FALSE(w.TrasladarSubtipo(555, 1, "B"));

  // Divisions and a connection set by hand reach conex and the students.
  {
    TTablaGrupos t("tipgrup2", "N");
    t.First();
    t.Edit();
    t.Poner("DIV2", "a");
    t.Poner("CON2", " x ");
    t.Post();
  }
  w.RehacerConexiones();
  w.ComponerTextosTipos();
  w.AsignarGruposAlumnos(true);
  EXPECT_EQ(Columna(AliasGrupos, "conex", "ASIGDIV"), std::vector<std::string>{"FRA .a"});
  EXPECT_EQ(Columna(AliasGrupos, "conex", "TNCCON"), std::vector<std::string>{kTNC + "x"});
  EXPECT_EQ(PorN("tipgrup2", "CON2")[0], "x");
  EXPECT_EQ(PorN("tipgrup2", "ASIGSDCM")[0], "Op:A Rep:NO--FRA .a:x");
  // The six places of the FRA row go to the six students who are not annulled.
  const std::vector<std::string> grupos = PorN("alum", "GRUPO");
  EXPECT_EQ(grupos, (std::vector<std::string>{"A", "A", "A", "A", "A", "", "A", "B", "", "", "", "", "", "A"}));
  EXPECT_EQ(PorN("alum", "DIV2")[0], "a");
  EXPECT_EQ(w.AlumnosGrupo(0, "A", true).size(), 7u);

  // Group hours: MAT 4 + FRA 2 + ALE 3.
  const std::vector<TFilaRejilla> g = w.RellenarRejillaGrupos("A");
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].alumnos, 7);
  EXPECT_EQ(g[0].horas, 5);  // MAT is common and not shown: FRA 2 + ALE 3

  // The whole group A back: its rows go, the students return to their types.
  ASSERT_TRUE(w.TrasladarGrupo(std::stoi(PorN("tipgrup2", "N")[0]), 7));
  EXPECT_EQ(PorN("tipgrup2", "GRUPO"), std::vector<std::string>{"B"});
  EXPECT_EQ(PorN("tipos2", "NALUM"), (std::vector<std::string>{"6", "2", "4"}));
}

// ---------------------------------------------------------------------------------------
// The organiser

namespace {

class Organizador : public Tipos {
 protected:
  // 8 students of French and 4 of German in two groups of 6.
  static void FrancesYAleman() {
    AgregarFilas(AliasGrupos, "cursos", {Curso(2, 6)});
    AgregarFilas(AliasGrupos, "nomasg", {{{"N", 1}, {"ABREV", "FRA"}}, {{"N", 2}, {"ABREV", "ALE"}}});
    AgregarFilas(AliasGrupos, "asigcur",
                 {AsigCur("MAT", false, 2), AsigCur("FRA", true, 1, 2, 6, 2, 1, 1), AsigCur("ALE", true, 1, 1, 6, 1, 1, 1)});
    std::vector<Fila> alumnos;
    for (int i = 1; i <= 12; ++i) alumnos.push_back(Alumno(i, "Al" + std::to_string(i), kTNC, {"MAT", i <= 8 ? "FRA" : "ALE"}));
    AgregarFilas(AliasGrupos, "alum", alumnos);
  }
  void TearDown() override {
    MostrarFormOrganizar = nullptr;
    LiberarClaves();
    LiberarMemoFija();
    SepararOpcionesOrg = 0;
    SinOptimos = 1;
    Tipos::TearDown();
  }
  // Types from the students and the organiser's hand-over from the workbench.
  void Preparar(TTiposTrabajo& w) {
    w.CalcularTipos();
    w.ComponerTextosTipos();
    TNCOrg = kTNC;
    AsigsNoComunesOrg = w.AsigsNoComunes;
    AsigsCuentaOrg = w.AsigsCuentaOptativas;
  }
  // A course of two groups of four with types told apart by their option letter (no option
  // test applies to K, L, M), loaded with its keys.
  void TiposPorOpcion(const std::vector<std::pair<const char*, int>>& tipos) {
    AgregarFilas(AliasGrupos, "cursos", {Curso(2, 4)});
    std::vector<Fila> alumnos;
    int n = 1;
    for (auto [opcion, cuantos] : tipos)
      for (int i = 0; i < cuantos; ++i, ++n) alumnos.push_back(ConOpcion(Alumno(n, "Al", kTNC, {"MAT"}), opcion));
    AgregarFilas(AliasGrupos, "alum", alumnos);
    TTiposTrabajo w(kTNC);
    Preparar(w);
    CargarClaves();
  }
  // The arrays and the keys of a run, without the window.
  void CargarClaves() {
    CargarDatosOrganizador();
    ConstruirTipos();
    NumTiposOrg = ContarTipos();
    ASSERT_EQ(AsignaClavGrupos(), 1);
    AlumnoActual = 0;
    EstadoOrg = 0;
  }
};

// A block of n students of the type of the record at i, placed in group g by hand.
std::unique_ptr<TNivelArbol> Bloque(int i, int n, int g = -1) {
  std::unique_ptr<TNivelArbol> nivel = CreaArbol(2);
  TNodoArbol& nodo = (*nivel)[0];
  const TColocacion& r = ColocacionesOrg[static_cast<std::size_t>(i)];
  nodo.tipo = r.tipo;
  nodo.cuenta = n;
  nodo.curso = r.curso;
  nodo.opcion = r.opcion;
  nodo.repite = r.repite;
  nodo.grupoNuevo = g;
  return nivel;
}

int PrimerRegistro(char opcion) {
  for (int i = 0; i < NumColocaciones; ++i)
    if (ColocacionesOrg[static_cast<std::size_t>(i)].opcion == opcion) return i;
  return -1;
}

std::vector<int> GruposDe(char opcion) {
  std::vector<int> g;
  for (int i = 0; i < NumColocaciones; ++i)
    if (ColocacionesOrg[static_cast<std::size_t>(i)].opcion == opcion) g.push_back(ColocacionesOrg[static_cast<std::size_t>(i)].grupo);
  return g;
}

}  // namespace

TEST(ReglasOrganizador, OrdenesDeBloqueYLetras) {
  std::vector<int> o;
  const std::vector<std::vector<int>> esperadas{{2, 1, 0}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {0, 1, 2}};
  for (int p = 0; p < 6; ++p) {
    PermutarBloque(3, p, o);
    EXPECT_EQ(o, esperadas[static_cast<std::size_t>(p)]) << p;
  }
  EXPECT_EQ(Letra(AlfabetoN, 0), "1");
  EXPECT_EQ(Letra(AlfabetoN, 9), "0");
  EXPECT_EQ(Letra(AlfabetoN, 10), "a");
  EXPECT_EQ(Letra(AlfabetoA, 62), "");
  EXPECT_EQ(Letra(AlfabetoA, -1), "");
  for (int v = 0; v <= 61; ++v) EXPECT_EQ(ValorLetra(AlfabetoL, Letra(AlfabetoL, v)), v);
  EXPECT_EQ(ValorLetra(AlfabetoA, ""), -1);
  EXPECT_EQ(ValorLetra(AlfabetoA, "-"), -1);
}

TEST_F(Organizador, EntradaRechazaSinAbrirLaVentana) {
  bool abierta = false;
  MostrarFormOrganizar = [&] { abierta = true; };
  DialogosGuion guion;
  TTiposTrabajo w(kTNC);
  AgregarFilas(AliasGrupos, "cursos", {Curso(0, 30)});
  AgregarFilas(AliasGrupos, "asigcur", {AsigCur("FRA", true, 1, 2, 10, 2, 1, 0)});  // NASALUM 0
  Preparar(w);
  EXPECT_EQ(OrganizarAutomatico(), 0);  // no students, no types
  AgregarFilas(AliasGrupos, "alum",
               {Alumno(1, "A", kTNC, {"MAT", "FRA"}), Alumno(2, "B", kTNC, {"MAT"})});
  Preparar(w);
  EXPECT_EQ(OrganizarAutomatico(), 0);  // zero groups
  {
    TTablaGrupos t("cursos");
    t.First();
    t.Edit();
    t.Poner("NGRUP", 2);
    t.Post();
  }
  EXPECT_EQ(OrganizarAutomatico(), 0);  // an optional subject with an empty column
  ASSERT_EQ(guion.Preguntas().size(), 3u);
  EXPECT_EQ(guion.Preguntas()[0].texto, "Imposible generar. No hay tipos.");
  EXPECT_EQ(guion.Preguntas()[1].texto, "El curso tiene cero grupos. Imposible generar.");
  EXPECT_EQ(guion.Preguntas()[2].texto,
            "Para utilizar el organizador automático, deben rellenarse todas las columnas de las asignaturas "
            "optativas en ASIGNATURAS POR CURSO.");
  EXPECT_EQ(guion.Preguntas()[2].icono, plataforma::Icono::Aviso);
  EXPECT_FALSE(abierta);
}

// 8 students of French and 4 of German (one option block, one band) in two groups of 6.
TEST_F(Organizador, ColocaTodosConLasReglasYGuardaElResultado) {
  FrancesYAleman();

  auto organizar = [&] {
    TTiposTrabajo w(kTNC);
    w.CargarTiposTrabajo();
    Preparar(w);
    MostrarFormOrganizar = [] {
      ModoOrg = "todos";
      OrganizarTodos();
    };
    EXPECT_EQ(OrganizarAutomatico(), 1);
    w.CargarTiposTrabajo();
    w.ComponerTextosTipos();
    w.AsignarGruposAlumnos(true);
    w.RehacerConexiones();
    w.GuardarTiposTrabajo();
  };
  organizar();
  // Largest type first: six French students fill group A, the rest share group B, and the
  // band of group B (French and German taught together) gets one connection.
  EXPECT_EQ(PorN("tipgrup2", "GRUPO"), (std::vector<std::string>{"B", "A", "B"}));
  EXPECT_EQ(PorN("tipgrup2", "NALUM"), (std::vector<std::string>{"4", "6", "2"}));
  EXPECT_EQ(PorN("tipgrup2", "ASIG1"), (std::vector<std::string>{"ALE", "FRA", "FRA"}));
  EXPECT_EQ(PorN("tipgrup2", "ASIG2"), (std::vector<std::string>{"MAT", "MAT", "MAT"}));
  EXPECT_EQ(PorN("tipgrup2", "CON1"), (std::vector<std::string>{"a", "", "a"}));
  EXPECT_EQ(PorN("tipgrup2", "DIV1"), (std::vector<std::string>{"", "", ""}));  // no division tells anything
  EXPECT_EQ(PorN("tipos2", "NALUM"), (std::vector<std::string>{"0", "0", "0"}));
  const std::vector<std::string> grupos = PorN("alum", "GRUPO");
  EXPECT_EQ(grupos, (std::vector<std::string>{"A", "A", "A", "A", "A", "A", "B", "B", "B", "B", "B", "B"}));
  EXPECT_EQ(Columna(AliasGrupos, "conex", "GRUPO"), (std::vector<std::string>{"B", "B"}));

  // Back to the types and organised again: the same result.
  {
    TTiposTrabajo w(kTNC);
    w.CargarTiposTrabajo();
    DialogosGuion guion;
    guion.ResponderMensaje(plataforma::RespuestaSi);
    w.CalcularTipos();
    w.GuardarTiposTrabajo();
  }
  organizar();
  EXPECT_EQ(PorN("tipgrup2", "NALUM"), (std::vector<std::string>{"4", "6", "2"}));
  EXPECT_EQ(PorN("alum", "GRUPO"), grupos);
}

TEST_F(Organizador, DesplazamientoLiberaUnaPlaza) {
  TiposPorOpcion({{"K", 2}, {"L", 2}, {"M", 3}});

  ColocarNodo((*Bloque(PrimerRegistro('K'), 2, 0))[0]);
  ColocarNodo((*Bloque(PrimerRegistro('L'), 2, 1))[0]);
  EXPECT_EQ(ClavesCurso[0].alu, (std::vector<int>{2, 2}));

  // Three more students fit in no group directly; moving K out of group 0 to group 1 makes room.
  std::unique_ptr<TNivelArbol> m = Bloque(PrimerRegistro('M'), 3);
  EXPECT_EQ(BuscarColocacion(*m, 0, 0, 1, 0), 0);
  EXPECT_EQ(ClavesCurso[0].alu, (std::vector<int>{2, 2}));
  m = Bloque(PrimerRegistro('M'), 3);
  EXPECT_EQ(BuscarColocacion(*m, 0, 0, 1, 1), 1);
  EXPECT_EQ(GruposDe('M'), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(GruposDe('K'), (std::vector<int>{1, 1}));
  EXPECT_EQ(GruposDe('L'), (std::vector<int>{1, 1}));
  EXPECT_EQ(ClavesCurso[0].alu, (std::vector<int>{3, 4}));
}

TEST_F(Organizador, DesplazamientoImposibleLoDeshaceTodo) {
  TiposPorOpcion({{"K", 3}, {"L", 3}, {"M", 3}});
  ColocarNodo((*Bloque(PrimerRegistro('K'), 3, 0))[0]);
  ColocarNodo((*Bloque(PrimerRegistro('L'), 3, 1))[0]);

  // Every alternative displaces a block that then finds no place: all of them are undone.
  std::unique_ptr<TNivelArbol> m = Bloque(PrimerRegistro('M'), 3);
  EXPECT_EQ(BuscarColocacion(*m, 1, 1, 1, 1), 0);
  EXPECT_EQ(GruposDe('K'), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(GruposDe('L'), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(GruposDe('M'), (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ(ClavesCurso[0].alu, (std::vector<int>{3, 3}));
}

// The cells of one band (French and German of group B) share one number; a cell alone gets none.
TEST_F(Organizador, RenumeracionDaUnNumeroPorBanda) {
  FrancesYAleman();
  TTiposTrabajo w(kTNC);
  Preparar(w);
  CargarClaves();
  OrganizarTipos("E1");
  const int fra = BuscarAsignaturaCurso("E1", "FRA"), ale = BuscarAsignaturaCurso("E1", "ALE");
  ASSERT_GE(fra, 0);
  ASSERT_GE(ale, 0);
  EXPECT_EQ(AlumnosSinGrupo(), 0);
  RenumerarConexiones();
  const TMatrizOrg& cf = ClavesAsig[static_cast<std::size_t>(fra)].con;
  const TMatrizOrg& ca = ClavesAsig[static_cast<std::size_t>(ale)].con;
  EXPECT_EQ(cf[0][0], -1);   // French in A: alone in its band
  EXPECT_EQ(cf[1][1], 0);    // French in B ...
  EXPECT_EQ(ca[0][1], 0);    // ... with German in B
  CalcularMaxConexion();
  EXPECT_EQ(ComprobarProfesores("E1"), 1);
}

// Students of a row of tipgrup2 with a division but no group match no type once loaded (their
// placement records carry no division); the saved result still counts every one of them.
TEST_F(Organizador, RegistrosSinTipoSeGuardan) {
  FrancesYAleman();
  TTiposTrabajo w(kTNC);
  Preparar(w);
  {
    TTablaGrupos tipos2("tipos2");
    ASSERT_TRUE(tipos2.Locate("ASIG2", {plataforma::Valor("FRA")}));
    ASSERT_EQ(tipos2.Ent("NALUM"), 8);
    tipos2.Delete();
  }
  AgregarFilas(AliasGrupos, "tipgrup2",
               {{{"N", 50}, {"NALUM", 8}, {"TNC", kTNC}, {"TNCG", kTNC}, {"ASIG1", "MAT"}, {"ASIG2", "FRA"}, {"DIV2", "a"}}});
  int sinTipo = -1;
  MostrarFormOrganizar = [&] {
    ASSERT_EQ(AsignaClavGrupos(), 1);
    sinTipo = 0;
    for (int i = 0; i < NumColocaciones; ++i) sinTipo += ColocacionesOrg[static_cast<std::size_t>(i)].tipo < 0;
    ModoOrg = "todos";
    OrganizarTodos();
  };
  EXPECT_EQ(OrganizarAutomatico(), 1);
  EXPECT_EQ(sinTipo, 8);
  int guardados = 0;
  for (const char* tabla : {"tipos", "tipgrup"})
    for (const std::string& n : Columna(AliasGrupos, tabla, "NALUM")) guardados += std::stoi(n);
  EXPECT_EQ(guardados, 12);
}

// Subjects every student takes, counted for the types while the subjects window never
// classified them (no block, no bands): no student can take a connection, so the run ends at
// the first type, at once, without trying the 10! orderings of the block in every group.
TEST_F(Organizador, BloqueSinBandasTerminaEnseguida) {
  AgregarFilas(AliasGrupos, "cursos", {Curso(2, 30)});
  std::vector<std::string> asigs;
  std::vector<Fila> filas;
  for (int i = 1; i <= 10; ++i) {
    asigs.push_back("C" + std::to_string(i));
    filas.push_back(AsigCur(asigs.back(), true, 1, 2, 30, 2, 0, 0));
  }
  AgregarFilas(AliasGrupos, "asigcur", filas);
  std::vector<Fila> alumnos;
  for (int i = 1; i <= 6; ++i) alumnos.push_back(Alumno(i, "Al", kTNC, asigs));
  AgregarFilas(AliasGrupos, "alum", alumnos);
  TTiposTrabajo w(kTNC);
  Preparar(w);
  ASSERT_EQ(AsigsCuentaOrg.size(), 10u);
  MostrarFormOrganizar = [] {
    ModoOrg = "todos";
    OrganizarTodos();
  };
  EXPECT_EQ(OrganizarAutomatico(), 1);
  EXPECT_EQ(Columna(AliasGrupos, "tipos", "NALUM"), std::vector<std::string>{"6"});
  EXPECT_TRUE(Columna(AliasGrupos, "tipgrup", "NALUM").empty());
}

// ---------------------------------------------------------------------------------------
// Capacities, failed runs and a failed write-back

namespace {

// The saved result of the course: every row of tipos and tipgrup, field by field.
std::vector<std::vector<std::string>> Resultado() {
  std::vector<std::vector<std::string>> filas;
  for (const char* tabla : {"tipos", "tipgrup"}) {
    TTablaGrupos t(tabla);
    for (t.First(); !t.Eof(); t.Next()) {
      std::vector<std::string> f{tabla};
      for (const char* campo : {"N", "NALUM", "TNC", "OPCION", "ASIG1", "ASIG2"}) f.push_back(t.Txt(campo));
      if (std::string(tabla) == "tipgrup")
        for (const char* campo : {"GRUPO", "TNCG", "DIV1", "CON1", "DIV2", "CON2"}) f.push_back(t.Txt(campo));
      filas.push_back(f);
    }
  }
  return filas;
}

class ResultadoOrganizador : public Organizador {
 protected:
  // The course organised once, its result saved and taken into the work tables.
  void OrganizadoUnaVez() {
    FrancesYAleman();
    TTiposTrabajo w(kTNC);
    Preparar(w);
    MostrarFormOrganizar = [] {
      ModoOrg = "todos";
      OrganizarTodos();
    };
    ASSERT_EQ(OrganizarAutomatico(), 1);
    w.CargarTiposTrabajo();
    antes_ = Resultado();
    ASSERT_FALSE(antes_.empty());
  }
  std::vector<std::vector<std::string>> antes_;
};

}  // namespace

// Counts beyond what the organiser holds are refused when the course is loaded, with a
// message, before a record per student is made or the window opens.
TEST_F(Organizador, CuentasFueraDeCapacidadSeRechazanAlCargar) {
  const struct {
    const char* tabla;
    const char* buscar;  // the row: a field and its value
    const char* valor;
    const char* campo;   // what is made too large
    int cuenta;
    const char* mensaje;
  } casos[] = {
      {"tipos2", "ASIG2", "FRA", "NALUM", 999999,
       "El curso tiene 1000003 alumnos en los tipos y el organizador admite hasta 600. Imposible generar."},
      {"cursos", "ABREV", "E1", "NGRUP", 30000,
       "El curso tiene 30000 grupos y el organizador admite hasta 62. Imposible generar."},
      {"asigcur", "ASIG", "FRA", "NDIV", 30000,
       "La asignatura FRA tiene 30000 divisiones y el organizador admite hasta 62. Imposible generar."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    NuevaCarpeta(std::string("Datos") + c.campo);
    FrancesYAleman();
    TTiposTrabajo w(kTNC);
    Preparar(w);
    {
      TTablaGrupos t(c.tabla);
      ASSERT_TRUE(t.Locate(c.buscar, {plataforma::Valor(c.valor)}));
      t.Edit();
      t.Poner(c.campo, c.cuenta);
      t.Post();
    }
    bool abierta = false;
    MostrarFormOrganizar = [&] { abierta = true; };
    DialogosGuion guion;
    EXPECT_EQ(OrganizarAutomatico(), 0);
    EXPECT_FALSE(abierta);
    ASSERT_EQ(guion.Preguntas().size(), 1u);
    EXPECT_EQ(guion.Preguntas()[0].texto, c.mensaje);
    EXPECT_EQ(guion.Preguntas()[0].icono, plataforma::Icono::Aviso);
    EXPECT_TRUE(AlumnosOrg.empty());
  }
}

// Each capacity of the organiser at its limit and one past it: at the limit the course is
// loaded and the window opens; one past, the course is refused with the message naming the
// count and the capacity, and the window stays shut.
TEST_F(Organizador, CadaCapacidadAlLimiteYUnoMas) {
  // The fixture's course has 2 subject names, 1 course row, 3 course subjects, 12 students
  // (8 of FRA, 4 of ALE) and 2 groups; each case brings one count to n.
  auto editar = [](const char* tabla, const char* campo, const char* valor, const char* cambiado, int n) {
    TTablaGrupos t(tabla);
    ASSERT_TRUE(t.Locate(campo, {plataforma::Valor(valor)}));
    t.Edit();
    t.Poner(cambiado, n);
    t.Post();
  };
  auto filas = [](int desde, int hasta, const std::function<Fila(int)>& fila) {
    std::vector<Fila> v;
    for (int i = desde; i < hasta; ++i) v.push_back(fila(i));
    return v;
  };
  auto codigo = [](int i) {
    char c[5];
    std::snprintf(c, sizeof c, "X%03d", i);
    return std::string(c);
  };
  const struct {
    const char* capacidad;
    int limite;
    std::function<void(int)> llevarA;
    std::string mensaje;  // for limite + 1
  } casos[] = {
      {"nombres de asignaturas", kMaxNombresOrg,
       [&](int n) {
         AgregarFilas(AliasGrupos, "nomasg", filas(2, n, [&](int i) { return Fila{{"N", i + 1}, {"ABREV", codigo(i)}}; }));
       },
       "Hay 401 nombres de asignaturas y el organizador admite hasta 400. Imposible generar."},
      {"cursos", kMaxCursosOrg,
       [&](int n) { AgregarFilas(AliasGrupos, "cursos", filas(1, n, [](int) { return Curso(2, 6); })); },
       "Hay 11 cursos de clave 1ESO2 y el organizador admite hasta 10. Imposible generar."},
      {"asignaturas del curso", kMaxAsigCursoOrg,
       [&](int n) {
         AgregarFilas(AliasGrupos, "asigcur",
                      filas(3, n, [&](int i) { return AsigCur(codigo(i), true, 1, 1, 6, 1, 2, 1); }));
       },
       "El curso tiene 101 asignaturas y el organizador admite hasta 100. Imposible generar."},
      {"alumnos", kMaxAlumnosOrg, [&](int n) { editar("tipos2", "ASIG2", "FRA", "NALUM", n - 4); },
       "El curso tiene 601 alumnos en los tipos y el organizador admite hasta 600. Imposible generar."},
      {"grupos", kMaxGruposOrg, [&](int n) { editar("cursos", "ABREV", "E1", "NGRUP", n); },
       "El curso tiene 63 grupos y el organizador admite hasta 62. Imposible generar."},
      {"divisiones", kMaxDivisionesOrg, [&](int n) { editar("asigcur", "ASIG", "FRA", "NDIV", n); },
       "La asignatura FRA tiene 63 divisiones y el organizador admite hasta 62. Imposible generar."},
  };
  int carpeta = 0;
  for (const auto& c : casos)
    for (int n : {c.limite, c.limite + 1}) {
      SCOPED_TRACE(std::string(c.capacidad) + " " + std::to_string(n));
      NuevaCarpeta("Limite" + std::to_string(++carpeta));
      FrancesYAleman();
      TTiposTrabajo w(kTNC);
      Preparar(w);
      c.llevarA(n);
      bool abierta = false;
      MostrarFormOrganizar = [&] { abierta = true; };
      DialogosGuion guion;
      EXPECT_EQ(OrganizarAutomatico(), 0);  // no run is started in either case
      if (n == c.limite) {
        EXPECT_TRUE(abierta);
        EXPECT_TRUE(guion.Preguntas().empty()) << guion.Preguntas()[0].texto;
      } else {
        EXPECT_FALSE(abierta);
        ASSERT_EQ(guion.Preguntas().size(), 1u);
        EXPECT_EQ(guion.Preguntas()[0].texto, c.mensaje);
        EXPECT_EQ(guion.Preguntas()[0].icono, plataforma::Icono::Aviso);
      }
    }
}

// A run whose keys cannot be allocated ("MEMORIA INSUFICIENTE EN ASIGNACLAV 4": a course of
// 30,000 groups and subjects of 30,000 divisions, within a bounded address space) places
// nobody and saves nothing: the earlier result stays.
TEST_F(ResultadoOrganizador, RunSinMemoriaNoGuardaNada) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs an unbounded address space";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer needs an unbounded address space";
#endif
#endif
  OrganizadoUnaVez();
  DialogosGuion guion;
  MostrarFormOrganizar = [] {
    CursosOrg[0].NGRUP = 30000;
    for (int s = 0; s < NumAsigCursoOrg; ++s) AsigCursoOrg[static_cast<std::size_t>(s)].NDIV = 30000;
    long paginas = 0;
    std::ifstream("/proc/self/statm") >> paginas;
    rlimit antes{};
    ::getrlimit(RLIMIT_AS, &antes);
    rlimit limite = antes;
    limite.rlim_cur = static_cast<rlim_t>(paginas) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (128u << 20);
    ::setrlimit(RLIMIT_AS, &limite);
    ModoOrg = "todos";
    OrganizarTodos();
    ::setrlimit(RLIMIT_AS, &antes);
  };
  EXPECT_EQ(OrganizarAutomatico(), 0);
  ASSERT_EQ(guion.Preguntas().size(), 1u);
  EXPECT_EQ(guion.Preguntas()[0].texto, "MEMORIA INSUFICIENTE EN ASIGNACLAV 4");
  EXPECT_EQ(Resultado(), antes_);
}

// The write-back of a second run fails halfway (the disk fills after one new row of tipos):
// the course keeps its earlier result, row for row, and the error reaches the caller.
TEST_F(ResultadoOrganizador, EscrituraFallidaDejaElResultadoAnterior) {
  OrganizadoUnaVez();
  std::filesystem::path tipos;
  for (const auto& e : std::filesystem::directory_iterator(Prog("Datos")))
    if (e.path().filename().string() == "tipos.dbf" || e.path().filename().string() == "TIPOS.DBF") tipos = e.path();
  ASSERT_FALSE(tipos.empty());
  unsigned char cabecera[12] = {};
  std::ifstream(tipos, std::ios::binary).read(reinterpret_cast<char*>(cabecera), sizeof cabecera);
  const auto largoRegistro = static_cast<rlim_t>(cabecera[10] | cabecera[11] << 8);
  const auto cabe = static_cast<rlim_t>(std::filesystem::file_size(tipos)) + largoRegistro;
  {
    plataforma::pruebas::DiscoLleno lleno(cabe);
    EXPECT_THROW(OrganizarAutomatico(), plataforma::ErrorDbase);
  }
  EXPECT_EQ(Resultado(), antes_);
  // With room again, the next run replaces the result whole: each student once.
  EXPECT_EQ(OrganizarAutomatico(), 1);
  int enGrupo = 0;
  for (const std::string& n : Columna(AliasGrupos, "tipgrup", "NALUM")) enGrupo += std::stoi(n);
  EXPECT_EQ(enGrupo, 12);
  EXPECT_EQ(Resultado().size(), antes_.size());
}

// ---------------------------------------------------------------------------------------
// Students placed by hand, then "No colocados"

namespace {

// A course of 24 students in two groups of 12 with two option blocks of one band each:
// languages (FRA, ALE) and arts (MUS, INF), two divisions of 6 each; six students of every
// pair. Or, with dosBandas, one block of two subjects of four in two bands (the pairs FIS and
// QUI, QUI and BIO, BIO and ECO, eight students each), three divisions of 6 each.
class ColocadosAMano : public Organizador {
 protected:
  void Curso(const std::string& carpeta, bool dosBandas) {
    NuevaCarpeta(carpeta);
    AgregarFilas(AliasGrupos, "cursos", {::Curso(2, 12)});
    std::vector<std::vector<const char*>> pares;
    std::vector<Fila> asigs{AsigCur("MAT", false, 2)};
    if (dosBandas) {
      for (const char* a : {"FIS", "QUI", "BIO", "ECO"}) asigs.push_back(AsigCur(a, true, 1, 3, 6, 3, 1, 2));
      pares = {{"FIS", "QUI"}, {"QUI", "BIO"}, {"BIO", "ECO"}};
    } else {
      for (const char* a : {"FRA", "ALE"}) asigs.push_back(AsigCur(a, true, 1, 2, 6, 2, 1, 1));
      for (const char* a : {"MUS", "INF"}) asigs.push_back(AsigCur(a, true, 1, 2, 6, 2, 2, 1));
      pares = {{"FRA", "MUS"}, {"FRA", "INF"}, {"ALE", "MUS"}, {"ALE", "INF"}};
    }
    AgregarFilas(AliasGrupos, "asigcur", asigs);
    std::vector<Fila> alumnos;
    int n = 1;
    for (const auto& par : pares)
      for (int i = 0; i < 24 / static_cast<int>(pares.size()); ++i, ++n)
        alumnos.push_back(Alumno(n, "Al" + std::to_string(n), kTNC, {"MAT", par[0], par[1]}));
    AgregarFilas(AliasGrupos, "alum", alumnos);
  }

  // One run of the organiser in a mode, as the workbench does it.
  static void Organizar(TTiposTrabajo& w, const char* modo) {
    MostrarFormOrganizar = [modo] {
      ModoOrg = modo;
      if (ModoOrg == "todos") OrganizarTodos();
      else OrganizarNoColocados();
    };
    TNCOrg = kTNC;
    if (w.Organizar({})) w.CargarTiposTrabajo();
    MostrarFormOrganizar = nullptr;
    w.ComponerTextosTipos();
    w.AsignarGruposAlumnos(true);
    w.RehacerConexiones();
  }

  // The N of the rows of a work table (of a group, for tipgrup2) holding both subjects.
  static std::vector<int> FilasCon(const char* tabla, const std::string& grupo, const std::string& a,
                                   const std::string& b) {
    std::vector<int> filas;
    TTablaGrupos t(tabla, "N");
    for (t.First(); !t.Eof(); t.Next()) {
      const std::vector<std::string> asigs = AsignaturasFila(t);
      if ((grupo.empty() || t.Txt("GRUPO") == grupo) && std::count(asigs.begin(), asigs.end(), a) &&
          std::count(asigs.begin(), asigs.end(), b))
        filas.push_back(t.Ent("N"));
    }
    return filas;
  }

  // The classes (subject and division) of a block in a group over the rows of tipgrup2, and
  // the connections they carry ("" for a class without one).
  static void Bloque(const std::string& grupo, const std::set<std::string>& bloque, std::set<std::string>& clases,
                     std::set<std::string>& conexiones) {
    TTablaGrupos t("tipgrup2", "N");
    for (t.First(); !t.Eof(); t.Next()) {
      if (t.Txt("GRUPO") != grupo || t.Ent("NALUM") == 0) continue;
      for (int k = 1; k <= 20; ++k)
        if (bloque.count(t.Txt(Campo("ASIG", k)))) {
          clases.insert(t.Txt(Campo("ASIG", k)) + "." + t.Txt(Campo("DIV", k)));
          conexiones.insert(t.Txt(Campo("CON", k)));
        }
    }
  }
};

}  // namespace

// Organised with "Todos"; group B moved back to the types; the students of its first type placed
// by hand (no divisions, no connections) into B again, or into A beside the students the
// organiser put there. "No colocados" places the others and leaves the hand-placed students
// as they were, and each block of one band is taught in one band in each group.
TEST_F(ColocadosAMano, NoColocadosLosDejaComoEstanConUnaConexionPorBloqueYGrupo) {
  for (const bool dosBandas : {false, true})
    for (const char* destino : {"B", "A"}) {
      SCOPED_TRACE(std::string(dosBandas ? "dos bandas " : "una banda ") + destino);
      DialogosGuion guion;
      Curso(std::string("Datos") + destino + (dosBandas ? "2" : "1"), dosBandas);
      TTiposTrabajo w(kTNC);
      w.CargarTiposTrabajo();
      Preparar(w);
      Organizar(w, "todos");
      auto sinColocar = [] {
        int n = 0;
        for (const std::string& v : Columna(AliasGrupos, "tipos2", "NALUM")) n += std::stoi(v);
        return n;
      };
      ASSERT_EQ(sinColocar(), 0);
      const std::vector<int> b = FilasCon("tipgrup2", "B", "MAT", "MAT");
      ASSERT_FALSE(b.empty());
      ASSERT_TRUE(w.TrasladarGrupo(b[0], w.AlumnosDeGrupo(b[0])));
      // The first type of B's students that the group they go to does not hold.
      int tipo = -1, aMano = 0;
      std::string primera, segunda;
      {
        TTablaGrupos t("tipos2", "N");
        for (t.First(); !t.Eof() && tipo < 0; t.Next())
          if (t.Ent("NALUM") > 0 && FilasCon("tipgrup2", destino, t.Txt("ASIG1"), t.Txt("ASIG2")).empty()) {
            tipo = t.Ent("N");
            aMano = t.Ent("NALUM");
            primera = t.Txt("ASIG1");
            segunda = t.Txt("ASIG2");
          }
      }
      ASSERT_GT(aMano, 0);
      ASSERT_TRUE(w.TrasladarSubtipo(tipo, aMano, destino));
      w.ComponerTextosTipos();
      w.AsignarGruposAlumnos(true);
      w.RehacerConexiones();
      ASSERT_EQ(FilasCon("tipgrup2", destino, primera, segunda).size(), 1u);

      Organizar(w, "nocol");
      EXPECT_EQ(sinColocar(), 0);
      // The students placed by hand: where they were put, without divisions.
      const std::vector<int> mano = FilasCon("tipgrup2", destino, primera, segunda);
      ASSERT_EQ(mano.size(), 1u);
      {
        TTablaGrupos t("tipgrup2", "N");
        ASSERT_TRUE(t.Locate("N", {plataforma::Valor(mano[0])}));
        EXPECT_EQ(t.Ent("NALUM"), aMano);
        for (int k = 1; k <= 20; ++k) EXPECT_EQ(t.Txt(Campo("DIV", k)), "") << t.Txt(Campo("ASIG", k));
      }
      // A block of one band taught to two classes or more of a group is one connection there.
      if (!dosBandas)
        for (const char* g : {"A", "B"})
          for (const std::set<std::string>& bloque :
               {std::set<std::string>{"FRA", "ALE"}, std::set<std::string>{"MUS", "INF"}}) {
            std::set<std::string> clases, conexiones;
            Bloque(g, bloque, clases, conexiones);
            EXPECT_EQ(conexiones.size(), 1u) << g << " " << *bloque.begin();
            if (clases.size() > 1) EXPECT_FALSE(conexiones.count("")) << g << " " << *bloque.begin();
          }
      EXPECT_TRUE(guion.Inesperadas().empty());
    }
}

// A block of n subjects in n bands, one group, three students taking them all; the divisions
// take one student each and the last subject one student of the group: the first student is
// placed, the other two fit nowhere, and the run ends by itself (no Parar) with them unplaced,
// however large the block.
TEST_F(Organizador, BloqueQueNoCabeTerminaSinParar) {
  for (int n : {8, 12, 20}) {
    SCOPED_TRACE(n);
    NuevaCarpeta("Bloque" + std::to_string(n));
    AgregarFilas(AliasGrupos, "cursos", {Curso(1, 30)});
    std::vector<std::string> asigs;
    std::vector<Fila> filas;
    for (int i = 1; i <= n; ++i) {
      asigs.push_back("C" + std::to_string(i));
      Fila f = i < n ? AsigCur(asigs.back(), true, 1, 3, 1, 3, 1, n) : AsigCur(asigs.back(), true, 1, 1, 30, 1, 1, n);
      if (i == n) f.push_back({"NMAXAL1", 1});
      filas.push_back(f);
    }
    AgregarFilas(AliasGrupos, "asigcur", filas);
    AgregarFilas(AliasGrupos, "alum", {Alumno(1, "A", kTNC, asigs), Alumno(2, "B", kTNC, asigs), Alumno(3, "C", kTNC, asigs)});
    TTiposTrabajo w(kTNC);
    Preparar(w);
    ASSERT_EQ(AsigsCuentaOrg.size(), static_cast<std::size_t>(n));
    MostrarFormOrganizar = [] {
      ModoOrg = "todos";
      OrganizarTodos();
    };
    EXPECT_EQ(OrganizarAutomatico(), 1);
    EXPECT_EQ(Columna(AliasGrupos, "tipgrup", "NALUM"), std::vector<std::string>{"1"});
    EXPECT_EQ(Columna(AliasGrupos, "tipos", "NALUM"), (std::vector<std::string>{"0", "2"}));
  }
}
