// The session editor over a small school inside a real main window: opening on a session,
// reassigning an unplaced one, cancelling, following the subject-line grid, the
// distribution grid of a connection and of a plain line, and the split of a placed block.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <cstring>

#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/model/claves.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/medidas.h"
#include "timetable/model/tests/escuela.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"
#include "timetable/solution/gui/distribucion_grid.h"
#include "timetable/solution/gui/editor_sesion.h"
#include "timetable/solution/gui/rejilla_dibujo.h"

namespace {

// The model helpers of the model tests, without their fixture.
struct Modelo : Escuela {
  using Escuela::Aula;
  using Escuela::Linea;
  using Escuela::NombreAsig;
  using Escuela::Profesor;
  using Escuela::Grupo;
  using Escuela::Sesion;
  using Escuela::sesionesCreadas;
  // The body is pure virtual in gtest's Test, so this empty one keeps the type concrete. The
  // fixture below calls the helpers as static functions and creates no Modelo.
  void TestBody() override {}
};

QString Q(const char* t) { return plataforma::DeCp1252(t); }

}  // namespace

// Each test starts with a week of five days and six hours, two plain lines and three sessions or
// blocks. The school exists twice, in the model arrays and as rows of TablaAsig, joined by the
// row's ID, which is the line's index; a change to the lines in SetUp has to be made in both
// places.
class EditorSesion : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    NumDias = 5;
    NumHoras = 6;
    UsarMediasHoras = 0;
    UsarConexFlex = 0;
    ReconstruirBandas();
    VaciarModelo();
    VaciarSolucion(1);
    // This counter is static and outlives a test, so it goes back to zero together with the
    // emptied solution.
    Modelo::sesionesCreadas = 0;
    ana = Modelo::Profesor("ANA");
    luis = Modelo::Profesor("LUIS");
    g1a = Modelo::Grupo("1A");
    g1b = Modelo::Grupo("1B");
    a1 = Modelo::Aula("A1");
    a2 = Modelo::Aula("A2");
    for (int a : {a1, a2}) std::memset(FichasAulas[a].CuadroHorario, '1', kCasillas);
    mat = Modelo::NombreAsig("MAT");
    NombresAsig[mat].COLORFONDO = 0x00FF00;
    len = Modelo::NombreAsig("LEN");
    lineaMat = Modelo::Linea(mat, g1a, ana, a1, "3");
    lineaLen = Modelo::Linea(len, g1b, luis, a2, "2");
    // With no connection of either sort, both lines count as plain ones; the tests that need a
    // connection set it up themselves.
    for (int l : {lineaMat, lineaLen}) Asignaturas[l].NCON = Asignaturas[l].NCONFLEX = kNinguno;
    // MAT: an unplaced two-unit block and a placed single unit; LEN: one unplaced unit.
    bloque = Unidades(lineaMat, 2, 7);
    suelta = Unidades(lineaMat, 1, kNinguno);
    // Days count from 0 and a day starts at day * CasillasDia(), so day 2 gives the Wednesday
    // start.
    ColocarCadena(suelta, 2 * CasillasDia());  // Wednesday, first hour
    otra = Unidades(lineaLen, 1, kNinguno);
    HaySolucion = 1;
    // Cleared after the sessions are built and placed, so that a 1 seen later comes from the
    // test's own steps.
    SolucionModificada = 0;
    FilaAsig(lineaMat, "", "21");
    FilaAsig(lineaLen, "", "11");
  }
  void TearDown() override {
    // The last test hangs a matrix made with new[] on RefConexiones, a global that outlives the
    // fixture. Each entry is released here so that none reaches the next test.
    for (int c = 0; c < CapConexiones; ++c) LiberarReferencias(RefConexiones[c]);
    VentanaDePrueba::TearDown();
  }

  // A session of n units of a line chained together (block id, 29999 for none).
  static int Unidades(int linea, int n, int id) {
    int primera = -1, anterior = -1;
    for (int k = 0; k < n; ++k) {
      const TAsignatura& a = Asignaturas[linea];
      const int s = Modelo::Sesion(a.Grupo, a.Profesor, a.Aula, linea);
      TSesion& x = Sesiones[s];
      x.PosicionUnidad = static_cast<std::int16_t>(k);
      x.Unidades = static_cast<std::int16_t>(n);
      x.IdSesion = static_cast<std::uint16_t>(id);
      x.Conexion = x.ConexionFlex = x.NivelConexion = kNinguno;
      x.GrupoReasignado = x.ProfesorReasignado = x.AulaReasignada = kNinguno;
      x.ProfesorElegido = x.AulaElegida = kNinguno;
      // 255 in both places marks a unit outside any connection matrix; the last test replaces it
      // with real coordinates for one session.
      x.FilaMatriz = x.ColumnaMatriz = 255;
      x.Tipo = 'G';
      if (primera < 0) primera = s;
      // The units form a ring through Enlace. Each new unit first points back to the first one,
      // and the next pass redirects it: three units 10, 11 and 12 end as 10 to 11, 11 to 12 and 12
      // to 10. A single unit points to itself.
      if (anterior >= 0) Sesiones[anterior].Enlace = s;
      x.Enlace = primera;
      anterior = s;
    }
    return primera;
  }
  static void FilaAsig(int linea, const char* ncon, const char* sesi) {
    const TAsignatura& a = Asignaturas[linea];
    TwwTable& t = DataMod->TablaAsig;
    DataMod->CargandoTablas = 1;
    t.Open();
    t.Append();
    t.FieldByName("N").SetAsInteger(linea + 1);
    t.FieldByName("ID").SetAsInteger(linea);
    t.FieldByName("ASIG").SetAsString(a.ASIG);
    t.FieldByName("GRUP").SetAsString(a.GRUP);
    t.FieldByName("PROF").SetAsString(a.PROF);
    t.FieldByName("AULA0").SetAsString(FichasAulas[a.Aula].ABREV);
    t.FieldByName("NHORAS").SetAsString(a.NHORAS);
    t.FieldByName("SESI").SetAsString(sesi);
    t.FieldByName("NCON").SetAsString(ncon);
    t.Post();
    t.Close();
    DataMod->CargandoTablas = 0;
  }
  // Opens the editor on a session as the frame does and runs accion on it while it is shown.
  static int Abrir(int sesion, std::function<void(TFormEditarSesion1*)> accion) {
    // The session to edit travels in the global SesionEditada, not as an argument, so it must be
    // set before the call below.
    SesionEditada = sesion;
    TextoActual = -1;
    // The action has to be registered first, because EditarSesionMarco does not return until the
    // dialog closes. An action that leaves the editor open gets it rejected here, or the test
    // would hang. Since the call outlasts the action, lambdas may capture the test's locals by
    // reference.
    AlAbrirse([accion](QDialog* d) {
      auto* editor = qobject_cast<TFormEditarSesion1*>(d);
      ASSERT_NE(editor, nullptr);
      accion(editor);
      if (editor->isVisible()) editor->reject();
    });
    EditarSesionMarco(nullptr, 0, 0, 0);
    return 0;
  }

  int ana = 0, luis = 0, g1a = 0, g1b = 0, a1 = 0, a2 = 0, mat = 0, len = 0, lineaMat = 0, lineaLen = 0;
  // Each holds the index of a first unit; the block's second unit is bloque + 1, as Unidades
  // creates them in a row.
  int bloque = 0, suelta = 0, otra = 0;
};

TEST_F(EditorSesion, UnaSesionSinColocarSeReasignaAlCerrar) {
  Abrir(bloque, [&](TFormEditarSesion1* e) {
    EXPECT_EQ(e->SesionEditor, bloque);
    EXPECT_EQ(e->labNomAsg->text(), Q("MAT"));
    EXPECT_EQ(e->labProf->text(), Q("ANA"));
    EXPECT_TRUE(e->labses->text().startsWith(Q("Sesión actual - Duración :")));
    EXPECT_TRUE(e->wwDBLookupComboDlgProfesLib->isEnabled());
    EXPECT_TRUE(e->BDisgregar->isEnabled());
    // The grid shows the session's own line, on the described row.
    EXPECT_EQ(DataMod->TablaAsigEditSes.RecordCount(), 1);
    EXPECT_EQ(DataMod->TablaAsigEditSes.FieldByName("ID").AsInteger(), lineaMat);
    // The codes are only typed here; BCerrar turns them into the indices luis and a2 checked
    // below.
    e->wwDBLookupComboDlgProfesLib->setEditText(Q("LUIS"));
    e->wwDBLookupComboDlgAulasLib->setEditText(Q("A2"));
    e->BCerrar->click();
    EXPECT_FALSE(e->isVisible());
  });
  // Both units of the block, and nothing else.
  for (int s : {bloque, bloque + 1}) {
    // The editor was opened on the first unit, yet the reassignment must reach the whole block.
    // The group was not edited and keeps kNinguno.
    EXPECT_EQ(Sesiones[s].ProfesorReasignado, luis) << s;
    EXPECT_EQ(Sesiones[s].AulaReasignada, a2) << s;
    EXPECT_EQ(Sesiones[s].GrupoReasignado, kNinguno) << s;
  }
  EXPECT_EQ(Sesiones[suelta].ProfesorReasignado, kNinguno);
  EXPECT_EQ(SolucionModificada, 1);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(EditorSesion, CerrarLaVentanaOUnaSesionColocadaNoCambianNada) {
  Abrir(bloque, [](TFormEditarSesion1* e) {
    e->wwDBLookupComboDlgProfesLib->setEditText(Q("LUIS"));
    e->reject();  // the window's close button
  });
  EXPECT_EQ(Sesiones[bloque].ProfesorReasignado, kNinguno);

  Abrir(suelta, [](TFormEditarSesion1* e) {
    EXPECT_FALSE(e->wwDBLookupComboDlgProfesLib->isEnabled());
    EXPECT_FALSE(e->BDisgregar->isEnabled());  // one unit
    // setEditText works on a disabled box too, so this checks that closing ignores the text of a
    // placed session and does not rely on the box being disabled.
    e->wwDBLookupComboDlgProfesLib->setEditText(Q("LUIS"));
    e->BCerrar->click();
  });
  EXPECT_EQ(Sesiones[suelta].ProfesorReasignado, kNinguno);
  EXPECT_EQ(SolucionModificada, 0);
}

TEST_F(EditorSesion, LaFilaDeLaRejillaEligeLaSesionDeEsaLinea) {
  // Both lines in connection 1: the grid shows them both.
  DataMod->TablaAsig.Open();
  // The connection number goes into the table rows only; the NCON of Asignaturas is not touched
  // here.
  DataMod->CargandoTablas = 1;
  for (DataMod->TablaAsig.First(); !DataMod->TablaAsig.Eof(); DataMod->TablaAsig.Next()) {
    DataMod->TablaAsig.Edit();
    DataMod->TablaAsig.FieldByName("NCON").SetAsString("1");
    DataMod->TablaAsig.Post();
  }
  DataMod->CargandoTablas = 0;
  DataMod->TablaAsig.Close();
  Abrir(bloque, [&](TFormEditarSesion1* e) {
    TwwTable& t = DataMod->TablaAsigEditSes;
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.FieldByName("ASIG").AsString(), "MAT");
    EXPECT_EQ(ConexionDistribucion, 1);
    // Moving the table's cursor is enough to switch session, with no click on the grid. Both the
    // editor's own SesionEditor and the global SesionEditada must follow.
    ASSERT_TRUE(t.Locate("ASIG", {"LEN"}));
    EXPECT_EQ(e->SesionEditor, otra);
    EXPECT_EQ(SesionEditada, otra);
    EXPECT_EQ(e->labNomAsg->text(), Q("LEN"));
  });
}

TEST_F(EditorSesion, OtraSesionPasaALaSiguienteDeLaMismaClase) {
  Abrir(bloque, [&](TFormEditarSesion1* e) {
    // The step goes by block, not by unit: from bloque it skips bloque + 1 and lands on suelta,
    // the other session of the same line, and the next click returns to the start.
    e->BOtraSesion->click();
    EXPECT_EQ(e->SesionEditor, suelta);
    e->BOtraSesion->click();
    EXPECT_EQ(e->SesionEditor, bloque);  // cyclic
  });
}

TEST_F(EditorSesion, DisgregarUnBloqueColocadoDejaLaOcupacion) {
  const int tres = Unidades(lineaMat, 3, 8);
  ColocarCadena(tres, 0);  // Monday, hours 1 to 3
  // The pointer is taken once and read after each change, so it shows the teacher's live
  // occupancy.
  const std::int32_t* ocupacion = OcupacionDe(FichasProfesores, ana);
  SolucionModificada = 0;
  Abrir(tres, [&](TFormEditarSesion1* e) {
    ASSERT_TRUE(e->BDisgregar->isEnabled());
    e->BDisgregar->click();
  });
  EXPECT_EQ(SolucionModificada, 1);
  for (int k = 0; k < 3; ++k) {
    const TSesion& x = Sesiones[tres + k];
    // After the split each unit is a ring of its own, with Unidades 1 and position 0, but keeps
    // its slot. An hour takes two slots, so unit 1 stays at slot 2 and occupies 2 and 3.
    EXPECT_EQ(x.Enlace, tres + k);
    EXPECT_EQ(x.Unidades, 1);
    EXPECT_EQ(x.PosicionUnidad, 0);
    EXPECT_EQ(x.Disgregada, 1);
    EXPECT_EQ(x.Casilla, 2 * k);
    EXPECT_EQ(ocupacion[2 * k], tres + k);
    EXPECT_EQ(ocupacion[2 * k + 1], tres + k);
  }
  // Each unit now leaves the timetable alone.
  QuitarCadena(tres + 1);
  // Only slots 2 and 3 are freed. Had the units still been linked, removing one would have taken
  // the neighbours at 0 and 4 with it.
  EXPECT_EQ(ocupacion[2], -1);
  EXPECT_EQ(ocupacion[3], -1);
  EXPECT_EQ(ocupacion[0], tres);
  EXPECT_EQ(ocupacion[4], tres + 2);
  EXPECT_EQ(Sesiones[tres].Casilla, 0);
}

TEST_F(EditorSesion, RejillaDeDistribucionDeUnaLineaYDeUnaConexion) {
  // A plain line of three units: one row of three cells, the block's units joined.
  ConexionDistribucion = kNinguno;
  // The block of two plus the single unit give the three columns.
  const TTamanoDistribucion linea = TamanoDistribucion(bloque, false);
  EXPECT_EQ(linea.filas, 1);
  EXPECT_EQ(linea.columnas, 3);
  const TCeldaDistribucion primera = CeldaDistribucion(bloque, 0, 0, false);
  EXPECT_EQ(primera.texto, "MA");
  EXPECT_EQ(primera.fondo, 0x00FF00u);
  // ensanche is the number of columns a cell spans: the first covers two, and the one it covers
  // reports 0. The arguments after the session are column, then row.
  EXPECT_EQ(primera.ensanche, 2);
  EXPECT_FALSE(primera.colocada);
  EXPECT_EQ(CeldaDistribucion(bloque, 1, 0, false).ensanche, 0);
  EXPECT_TRUE(CeldaDistribucion(bloque, 2, 0, false).colocada);  // the placed single unit
  EXPECT_TRUE(CeldaDistribucion(bloque, 0, 0, true).texto.empty());
  EXPECT_EQ(SesionDeCeldaDistribucion(bloque, 2, 0), suelta);

  // A connection of two lines and three columns; columns 0 and 1 form group 1.
  const int c = 1;
  Conexiones[c].Filas = 2;
  Conexiones[c].Columnas = 4;
  // The matrix has one row more than Filas, so 3 rows of 4 cells. The extra row holds the group
  // number of each column in Duracion, with 255 for no group.
  RefConexiones[c].Matriz = new TCeldaConex[3 * 4];
  for (int k = 0; k < 12; ++k) IniciarCeldaConex(RefConexiones[c].Matriz[k]);
  for (int col = 0; col < 3; ++col) {
    ObtenerCeldaConex(c, 0, col)->Asignatura = lineaMat;
    ObtenerCeldaConex(c, 1, col)->Asignatura = lineaLen;
  }
  for (int col = 0; col < 4; ++col) ObtenerCeldaConex(c, 2, col)->Duracion = static_cast<std::uint8_t>(col < 2 ? 1 : 255);
  Sesiones[otra].Conexion = static_cast<std::uint16_t>(c);
  Sesiones[otra].FilaMatriz = 1;
  Sesiones[otra].ColumnaMatriz = 2;
  // The fill must run while Casilla is not -1. The cell still reports itself as placed after the
  // value is restored, because the link was made during the fill.
  Sesiones[otra].Casilla = 5;  // linked as placed, without touching the occupancy
  TDrawGrid rejilla;
  LlenarDistribucionPanel(&rejilla, otra);
  Sesiones[otra].Casilla = -1;
  EXPECT_EQ(ConexionDistribucion, c);
  // One thin group row above the two lines. Lines therefore start at grid row 1, and the session
  // at matrix row 1 and column 2 appears at column 2, row 2.
  EXPECT_EQ(rejilla.RowCount(), 3);
  EXPECT_EQ(rejilla.ColCount(), 3);
  EXPECT_EQ(rejilla.RowHeights(0), 3);
  EXPECT_EQ(CeldaDistribucion(otra, 0, 0, false).fondo, 0xFFFFFFu);  // odd group
  EXPECT_EQ(CeldaDistribucion(otra, 0, 0, false).ensanche, 2);       // joined to column 1
  EXPECT_EQ(CeldaDistribucion(otra, 1, 0, false).ensanche, 0);
  EXPECT_EQ(CeldaDistribucion(otra, 2, 0, false).fondo, 0x808080u);  // no group
  EXPECT_EQ(CeldaDistribucion(otra, 2, 2, false).texto, "LE");
  EXPECT_TRUE(CeldaDistribucion(otra, 2, 2, false).colocada);
  EXPECT_FALSE(CeldaDistribucion(otra, 1, 2, false).colocada);
  EXPECT_EQ(SesionDeCeldaDistribucion(otra, 2, 2), otra);
  EXPECT_EQ(SesionDeCeldaDistribucion(otra, 2, 0), -1);  // the group row selects nothing
  // This global outlives the test, so it is set back to the plain-line state.
  ConexionDistribucion = kNinguno;
}
