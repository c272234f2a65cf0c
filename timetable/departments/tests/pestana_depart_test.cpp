// The planning tab in a real main window: the department shown with its totals, an edit
// read into the model, and the placeholder row of a department without rows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>

#include <cstring>

#include "platform/gui/controles_datos.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/departments/gui/pestana_depart.h"
#include "timetable/departments/planificacion.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"

namespace {

// Seeds one teacher, one planning row and two departments, then opens the data frame over them, so
// each test starts with the tab already filled. The teacher and planning row go straight into the
// global model arrays, while the departments go through their table. The test then edits through
// the table and checks both the model and the panel's labels.
class PestanaDepart : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    InstalarTransferencia();
    TEntidad& p = FichasProfesores[NumProfesores];
    // The reference p was bound before the increment, so the record's Indice is its own slot and
    // the count then covers it.
    p.Indice = NumProfesores++;
    std::strcpy(p.ABREV, "P1");
    std::strcpy(p.DEPART, "CIENCIAS");
    std::memset(p.CuadroHorario, '.', kCasillas);
    TAsigDepart& r = AsigDeparts[0];
    VaciarAsigDepart(r);
    r.Indice = 0;
    r.MARCA = 1;
    std::strcpy(r.DEPART, "CIENCIAS");
    std::strcpy(r.ASIG, "MAT");
    std::strcpy(r.NHORAS, "2\xBD");
    r.NGRUPOS = 3;
    NumAsigDepart = 1;
    TwwTable& d = DataMod->TablaDepart;
    d.Open();
    for (const char* dep : {"-", "CIENCIAS"}) {
      d.Append();
      d.FieldByName("DEP").SetAsString(dep);
      d.Post();
    }
    d.Close();
    ventana->MostrarMarcoDatos(0);
    marco = qobject_cast<TMarcoDatos*>(MarcoDatos);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both
    // pointers unchecked.
    ASSERT_NE(marco, nullptr);
    panel = marco->TabDepart->findChild<TPanelDepart*>();
    ASSERT_NE(panel, nullptr);
  }
  TMarcoDatos* marco = nullptr;
  TPanelDepart* panel = nullptr;
};

TEST_F(PestanaDepart, MuestraElDepartamentoConSusTotalesYLeeCadaEdicion) {
  marco->CambiarPestana(marco->TabDepart);
  EXPECT_EQ(marco->TablaActual, &DataMod->TablaAsigDepart);
  EXPECT_EQ(panel->LDepartDepart2->text(), QStringLiteral("CIENCIAS"));  // "-" is skipped
  EXPECT_EQ(panel->LNumProfDepart2->text(), QStringLiteral("1"));
  // 2½ hours for each of 3 groups: 2.5 x 3 = 7.5, written with the system locale's decimal sign.
  EXPECT_EQ(panel->LTotalHorasDepart2->text(), QLocale::system().toString(7.5));

  TwwTable& t = DataMod->TablaAsigDepart;
  // Zeroed so that the 1 checked below can only come from this edit.
  DatosModificados = 0;
  t.First();
  t.Edit();
  t.FieldByName("NGRUPOS").SetAsInteger(2);
  t.Post();
  EXPECT_EQ(AsigDeparts[0].NGRUPOS, 2);
  EXPECT_EQ(DatosModificados, 1);
  // Lets any refresh queued by the post run before the label is read; the total is now 2.5 x 2 =
  // 5.
  QCoreApplication::processEvents();
  EXPECT_EQ(panel->LTotalHorasDepart2->text(), QLocale::system().toString(5.0));

  // The department "-" has no rows: it gets a placeholder that never reaches the model.
  panel->wwDBNavigator4->Pulsar(plataforma::BotonNavegador::Primero);
  EXPECT_EQ(panel->LDepartDepart2->text(), QStringLiteral("-"));
  ASSERT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(t.FieldByName("ASIG").AsString(), ".");
  // Reads the table back while it holds only the placeholder: the count stays 1 for the CIENCIAS
  // row, and the placeholder stays on show.
  LeerTablaAsigDepart();
  EXPECT_EQ(NumAsigDepart, 1);
  EXPECT_EQ(t.RecordCount(), 1);
}

}  // namespace
