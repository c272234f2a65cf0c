// The data frame following its tables: a renamed teacher carried into the lines, the
// preference window fed and docked, the jump from a problem row, the reordering of
// teachers, the default sessions of a line and the translation of the field titles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QToolButton>
#include <QTabWidget>

#include <algorithm>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"
#include "timetable/dataentry/gui/detalles.h"
#include "timetable/dataentry/gui/errores_datos.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/gui/pref.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/dataentry/gui/tests/marco_prueba.h"

namespace {

using Vs = std::vector<std::string>;

// Fixture for tests that change a table, tab or button of the data frame and then check what
// followed in the model, the other tables or the docked windows. The model is filled before the
// frame is shown, so every test starts with the same three lines at indices 0 to 2 of Asignaturas:
// MAT P1, LEN P1 and MAT P2.
class Detalles : public MarcoDePrueba {
 protected:
  void SetUp() override {
    MarcoDePrueba::SetUp();
    // Teachers P1 "Zoe" and P2 "Ana", group G1, room A1, and three lines.
    Ficha(FichasProfesores, NumProfesores, "P1", "Zoe");
    Ficha(FichasProfesores, NumProfesores, "P2", "Ana");
    Ficha(FichasGrupos, NumGrupos, "G1");
    Ficha(FichasAulas, NumAulas, "A1");
    Nombre("MAT");
    Nombre("LEN");
    for (auto [asig, prof] : {std::pair{"MAT", "P1"}, {"LEN", "P1"}, {"MAT", "P2"}})
      Linea(asig, "G1", prof, {"A1"}, "2", "11");
    ventana->MostrarMarcoDatos(0);
    ASSERT_NE(M(), nullptr);
  }

  // Scans from the first row, testing the end before reading the field. The assertion leaves only
  // this helper, so after a missing code the test goes on with the table at its end.
  static void IrA(TwwTable& t, const std::string& abrev) {
    for (t.First(); !t.Eof() && t.FieldByName("ABREV").AsString() != abrev;) t.Next();
    ASSERT_FALSE(t.Eof()) << abrev;
  }
  // Adds one row to the problem table, opening it if needed. The row is what gridErroresDblClick
  // later reads to know where to jump.
  void Problema(const char* tabla, int linea, int item) {
    TwwTable& e = D().TablaErrores;
    if (!e.Active()) e.Open();
    e.Append();
    e.FieldByName("TEXTO").SetAsString("problema");
    e.FieldByName("TABLA").SetAsString(tabla);
    e.FieldByName("LINEA").SetAsInteger(linea);
    e.FieldByName("ITEM").SetAsInteger(item);
    e.Post();
  }
};

TEST_F(Detalles, UnProfesorRenombradoLlegaALasLineasYAlModelo) {
  TMarcoDatos& m = *M();
  m.ActivarPestana(m.TabProfes);
  TwwTable& prof = D().TablaProf;
  IrA(prof, "P1");
  prof.Edit();
  prof.FieldByName("ABREV").SetAsString("PX");
  // Posting is the whole trigger: nothing else is called before the model, asig.dbf and the tab's
  // line table are checked.
  prof.Post();

  EXPECT_STREQ(FichasProfesores[0].ABREV, "PX");
  EXPECT_EQ(transferencia::Texto(Asignaturas[0].PROF), "PX");
  EXPECT_EQ(transferencia::Texto(Asignaturas[1].PROF), "PX");
  EXPECT_EQ(transferencia::Texto(Asignaturas[2].PROF), "P2");
  Vs escritos = Columna("asig.dbf", "PROF");
  // Sorted because the order of the rows in the file is not under test.
  std::sort(escritos.begin(), escritos.end());
  EXPECT_EQ(escritos, (Vs{"P2", "PX", "PX"}));
  // The tab still shows the renamed teacher's lines, numbered from 1.
  EXPECT_EQ(Columna(D().TablaAsigEstruct, "PROF"), (Vs{"PX", "PX"}));
  EXPECT_EQ(Columna(D().TablaAsigEstruct, "N"), (Vs{"1", "2"}));
  EXPECT_EQ(DatosSinValidar, 1);
}

TEST_F(Detalles, LaVentanaDePreferenciasSeAcoplaConElProfesorActualYSeLiberaConElMarco) {
  TMarcoDatos& m = *M();
  m.ActivarPestana(m.TabProfes);
  MostrarPreferencias(m);
  auto* pref = qobject_cast<TFormPref*>(FormPref);
  ASSERT_NE(pref, nullptr);
  EXPECT_EQ(pref->parentWidget(), ventana->PanelInfo);
  EXPECT_FALSE(pref->isHidden());
  EXPECT_EQ(pref->TipoPref, 'p');

  // Moving the table's cursor is enough to feed the open window; MostrarPreferencias is not called
  // again. The code is read with a bound of 5, so one that fills those characters needs no
  // terminator.
  IrA(D().TablaProf, "P2");
  EXPECT_EQ(std::string(pref->CodigoPref, strnlen(pref->CodigoPref, 5)), "P2");
  EXPECT_EQ(pref->CuadroPref[0], '.');

  // Another tab without preferences hides it; the frame's end frees it.
  m.ActivarPestana(m.TabComent);
  MostrarPreferencias(m);
  EXPECT_TRUE(pref->isHidden());
  // After this call the local pref no longer points to a live window; only the global FormPref may
  // be looked at.
  ventana->CerrarMarcos();
  EXPECT_EQ(FormPref, nullptr);
}

TEST_F(Detalles, UnDobleClicEnUnProblemaLlevaASuPestanaFilaYColumna) {
  TMarcoDatos& m = *M();
  struct Caso {
    const char* tabla;
    int linea, item;
    // Pointers to members let the cases name a tab and a table without an object; they are applied
    // below to the frame and the data module.
    QWidget* TMarcoDatos::*pestana;
    TwwTable TDataMod::*datos;
    std::string abrev;  // field ABREV (or ASIG) of the row reached
  };
  // Problem rows count from 0, so PROFES 1 is the second teacher, P2. Row -1 lands on the first
  // teacher and 99 on the last.
  const Caso casos[] = {
      {"PROFES", 1, -1, &TMarcoDatos::TabProfes, &TDataMod::TablaProf, "P2"},
      {"PROFES", -1, -1, &TMarcoDatos::TabProfes, &TDataMod::TablaProf, "P1"},  // heading row
      {"ASIG", 2, 2, &TMarcoDatos::TabAsig, &TDataMod::TablaAsig, "MAT"},
      {"PROFES", 99, -1, &TMarcoDatos::TabProfes, &TDataMod::TablaProf, "P2"},  // past the end: the last
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tabla) + " " + std::to_string(c.linea));
    // Starting from another tab proves that the double click itself changes the tab. The problem
    // table is emptied so that First finds this case's row and not an earlier one.
    m.ActivarPestana(m.TabComent);
    D().TablaErrores.Close();
    VaciarTabla(D().TablaErrores);
    Problema(c.tabla, c.linea, c.item);
    D().TablaErrores.First();
    gridErroresDblClick(m);
    EXPECT_EQ(m.PageControl->currentWidget(), m.*c.pestana);
    TwwTable& t = D().*c.datos;
    EXPECT_EQ(t.FieldByName(&t == &D().TablaAsig ? "ASIG" : "ABREV").AsString(), c.abrev);
    if (&t == &D().TablaAsig) {
      // In subject order the lines are LEN, MAT, MAT, so row 2 counted from 0 is number 3. Item 2
      // puts the cursor on the column of field 3, one past the item.
      EXPECT_EQ(t.FieldByName("N").AsInteger(), 3);  // renumbered in the lines' order first
      EXPECT_EQ(m.DBGridAsig->CampoDeColumna(m.DBGridAsig->currentIndex().column()), t.Fields(3).FieldName());
    }
  }
}

TEST_F(Detalles, OrdenarProfesoresPorNombreOrdenaSusTablasYElModelo) {
  TMarcoDatos& m = *M();
  m.ActivarPestana(m.TabProfes);
  m.BNombreProf->click();
  // The list and the temporary table must change index along with the main one. By name, Ana (P2)
  // comes before Zoe (P1).
  for (TwwTable* t : {&D().TablaProf, &D().TablaProfList, &D().TablaProfTemp}) EXPECT_EQ(t->IndexName(), "NOMBRE");
  EXPECT_EQ(Columna(D().TablaProf, "ABREV"), (Vs{"P2", "P1"}));
  m.BNumProf->click();
  EXPECT_EQ(D().TablaProf.IndexName(), "N");
  EXPECT_EQ(Columna(D().TablaProf, "ABREV"), (Vs{"P1", "P2"}));
}

TEST_F(Detalles, UnaLineaGrabadaSinSesionesRecibeLasDeSusHorasYElPuntoEsGuion) {
  // Short totals are split into ones, longer ones into twos with a 1 for an odd hour and the half
  // last: 15½ is seven 2s, a 1 and ½. 28 fills fourteen marks; 28½ would need fifteen and gives an
  // empty string.
  EXPECT_EQ(SesionesPorDefecto("4"), "1111");
  EXPECT_EQ(SesionesPorDefecto("5½"), "11111½");
  EXPECT_EQ(SesionesPorDefecto("14½"), "2222222½");
  EXPECT_EQ(SesionesPorDefecto("15½"), "22222221½");
  EXPECT_EQ(SesionesPorDefecto("28"), std::string(14, '2'));
  EXPECT_EQ(SesionesPorDefecto("28½"), "");
  EXPECT_EQ(SesionesPorDefecto("16"), std::string(8, '2'));

  TMarcoDatos& m = *M();
  m.ActivarPestana(m.TabAsig);
  TwwTable& t = D().TablaAsig;
  t.First();
  // ID is the line's index in Asignaturas, taken before the edit so the same line can be found in
  // the model afterwards.
  const int id = t.FieldByName("ID").AsInteger();
  t.Edit();
  t.FieldByName("ASIG").SetAsString(".");
  t.FieldByName("NHORAS").SetAsString("3");
  t.FieldByName("SESI").SetAsString("");
  t.Post();
  EXPECT_EQ(t.FieldByName("ASIG").AsString(), "-");
  EXPECT_EQ(t.FieldByName("SESI").AsString(), "111");
  EXPECT_EQ(transferencia::Texto(Asignaturas[id].ASIG), "-");  // read back into the model
  EXPECT_STREQ(Asignaturas[id].SESI, "111");
}

TEST_F(Detalles, ElCambioDeIdiomaRetitulaLasColumnasDeLasLineas) {
  std::ofstream(inicio_ / "ingles.IDI") << "[Otros]\nSNalum=Num~Pupils\nSFlex=Flx\nSAula=Room\n";
  char antes[sizeof NombreIdioma];
  // NombreIdioma is a global that outlives the test, so the whole buffer is saved here and put
  // back at the end.
  std::memcpy(antes, NombreIdioma, sizeof antes);
  std::strcpy(NombreIdioma, "ingles");
  ventana->AbrirArchivoIdioma();
  // 0 goes first so that the second pass also shows AULA4 staying hidden. The single room title
  // gains a number only with 1: Room becomes Room1. SFlex is a fragment, reused inside both the
  // NCONFLEX and NIVELCON titles.
  for (int indet : {0, 1}) {
    SCOPED_TRACE(indet);
    UsarAulaIndet = indet;
    TraducirMarcoDatos(MarcoDatos);
    TwwTable& t = D().TablaAsig;
    EXPECT_EQ(t.FieldByName("NALUM").DisplayLabel, "Num~Pupils");
    EXPECT_EQ(t.FieldByName("NCONFLEX").DisplayLabel, "Conex~Flx");
    EXPECT_EQ(t.FieldByName("NIVELCON").DisplayLabel, "Nivel~ConFlx");
    EXPECT_EQ(t.FieldByName("AULA0").DisplayLabel, indet ? "Room1" : "Room");
    EXPECT_EQ(D().TablaAsigEstruct.FieldByName("AULA4").DisplayLabel, "Room5");
    EXPECT_FALSE(t.FieldByName("AULA4").Visible);  // once hidden, not shown again
  }
  // The same translation call also applies UsarPrGrAs to the visibility of the cross table's tab.
  UsarPrGrAs = 1;
  TraducirMarcoDatos(MarcoDatos);
  EXPECT_TRUE(M()->PageControl->isTabVisible(M()->PageControl->indexOf(M()->TabPGA)));
  std::memcpy(NombreIdioma, antes, sizeof antes);
}

}  // namespace

TEST_F(Detalles, LosNavegadoresLlevanElFocoALaFichaTrasMoverseOInsertar) {
  TMarcoDatos& m = *M();
  ventana->show();
  ventana->activateWindow();
  m.ActivarPestana(m.TabProfes);
  D().TablaProf.First();
  // Disabled beforehand so that the check after the click shows the move enabling it again.
  m.wwDBEditNomProf->setEnabled(false);
  m.wwDBNavigator1->Boton(plataforma::BotonNavegador::Siguiente)->click();
  EXPECT_TRUE(m.wwDBEditNomProf->isEnabled());
  QApplication::processEvents();
  // Where the window system gives the program no focus, focusWidget is null and the check is
  // skipped instead of failing.
  if (QApplication::focusWidget()) EXPECT_EQ(QApplication::focusWidget(), m.wwDBEditAbrevProf);
  // With new names prevented, moving focuses the number.
  ImpedirNombresNuevos = 1;
  m.wwDBNavigator1->Boton(plataforma::BotonNavegador::Anterior)->click();
  QApplication::processEvents();
  if (QApplication::focusWidget()) EXPECT_EQ(QApplication::focusWidget(), m.wwDBEditNumProf);
  ImpedirNombresNuevos = 0;
  m.ActivarPestana(m.TabGrupos);
  m.wwDBNavigator2->Boton(plataforma::BotonNavegador::Insertar)->click();
  QApplication::processEvents();
  if (QApplication::focusWidget()) EXPECT_EQ(QApplication::focusWidget(), m.wwDBEditNumGrup);
  // The inserted row is dropped, so no half-filled group is left pending when the frame closes.
  D().TablaGrup.Cancel();
  EXPECT_EQ(m.wwDBNavigator3->Boton(plataforma::BotonNavegador::Insertar)->toolTip(), QStringLiteral("Insertar nueva aula"));
  ventana->hide();  // as the program closes it, before the model is freed
}

TEST_F(Detalles, LeerLasLineasConservaLosCriteriosDelFiltroDeLineas) {
  TMarcoDatos& m = *M();
  // The criteria are set directly on the frame, so rereading the lines is the only step that could
  // change them.
  m.CriteriosFiltroAsig = {"ASIG=MAT"};
  LeerTablaAsig();
  EXPECT_EQ(m.CriteriosFiltroAsig, Vs{"ASIG=MAT"});
}
