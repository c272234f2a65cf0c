// The workbench and the organiser's window, headless: step 5 opens the workbench, the types
// are computed, the organiser runs from its window, a group is moved back by hand and
// leaving the step saves the work tables.
#include <QApplication>

#include <gtest/gtest.h>

#include "grupos/data/gui/controla.h"
#include "grupos/data/tests/entorno_grupos.h"
#include "grupos/organiser/gui/organizar_form.h"
#include "grupos/organiser/gui/tipos_form.h"
#include "grupos/organiser/gui/trasladar_form.h"
#include "platform/dialogos.h"
#include "platform/tests/dialogo_modal.h"
#include "platform/texto.h"

using namespace pruebas_grupos;
using plataforma::pruebas::AlAbrirse;

namespace {

const std::string kTNC = "1ESO2";

QTreeWidgetItem* Cabecera(QTreeWidget* vista, const char* texto) {
  for (int i = 0; i < vista->topLevelItemCount(); ++i)
    if (vista->topLevelItem(i)->text(0) == plataforma::DeCp1252(texto)) return vista->topLevelItem(i);
  return nullptr;
}

}  // namespace

TEST_F(EntornoGrupos, BancoDeTiposYOrganizador) {
  plataforma::DialogosGuion guion;
  NuevaCarpeta("Datos");
  AgregarFilas(AliasGrupos, "cursos",
               {{{"N", 1}, {"ABREV", "E1"}, {"TNC", kTNC}, {"NGRUP", 2}, {"MAXALUM", 6}}});
  auto asig = [](const char* a, bool cuenta, int tipo, int ndiv, int nprof) {
    return Fila{{"TNC", kTNC}, {"ASIG", a},       {"CUENTA", cuenta}, {"TIPO", tipo},    {"NDIV", ndiv},
                {"MAXALUM", 6}, {"NPROF", nprof}, {"BLOPT", 1},       {"NASALUM", 1},    {"HORAS", 2}};
  };
  AgregarFilas(AliasGrupos, "asigcur", {asig("MAT", false, 2, 0, 0), asig("FRA", true, 1, 2, 2), asig("ALE", true, 1, 1, 1)});
  std::vector<Fila> alumnos;
  for (int i = 1; i <= 12; ++i) alumnos.push_back(Alumno(i, "Al" + std::to_string(i), kTNC, {"MAT", i <= 8 ? "FRA" : "ALE"}));
  AgregarFilas(AliasGrupos, "alum", alumnos);

  InstalarOrganizador();
  auto* barra = new TControlaForm();
  barra->CarpetaPrograma = estado_.CarpetaPrograma;
  barra->CarpetaActual = estado_.CarpetaActual;
  barra->TNCActual = kTNC;
  barra->TurnoActual = "1";
  barra->NivelActual = "ESO";
  barra->CursoActual = "2";
  barra->MITipos->trigger();
  ASSERT_EQ(barra->Paso, 5);
  auto* tipos = qobject_cast<TTiposForm*>(TiposForm);
  ASSERT_NE(tipos, nullptr);
  EXPECT_EQ(plataforma::ACp1252(tipos->windowTitle()), "Tipos de 1 ESO 2");

  tipos->BCalcularTipos->click();
  ASSERT_EQ(tipos->ODBRVTipos->topLevelItemCount(), 2);  // one type per counted subject
  EXPECT_EQ(plataforma::ACp1252(tipos->SGTipos->item(1, 1)->text()), "12");

  // The organiser: "Todos", the end text, "Salir"; the workbench reloads what it saved.
  AlAbrirse([](QDialog* d) {
    auto* f = qobject_cast<TFormOrganizar*>(d);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(plataforma::ACp1252(f->LabTotAlum->text()), "   12");
    EXPECT_FALSE(f->BOrganizarTodos->isHidden());
    f->BOrganizarTodos->click();
    EXPECT_EQ(plataforma::ACp1252(f->LabTextoGen->text()), " \n* * *   F I N   * * * ");
    EXPECT_TRUE(f->BOrganizarTodos->isHidden());
    EXPECT_EQ(plataforma::ACp1252(f->LabSinColAlum->text()), "0");
    f->BSalir->click();
  });
  tipos->BOrgAuto->click();
  EXPECT_EQ(Columna(AliasGrupos, "alum", "GRUPO", "N"),
            (std::vector<std::string>{"A", "A", "A", "A", "A", "A", "B", "B", "B", "B", "B", "B"}));
  QTreeWidgetItem* a = Cabecera(tipos->ODBRVTipGrup, "A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(1), QStringLiteral("6"));

  // Group A back to the types, all six students.
  tipos->ODBRVTipGrup->setCurrentItem(a);
  EXPECT_EQ(tipos->ListBoxAlum->count(), 6);
  AlAbrirse([](QDialog* d) {
    auto* t = qobject_cast<TTrasladarForm*>(d);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(plataforma::ACp1252(t->windowTitle()), "Trasladar Grupo a Tipos");
    EXPECT_EQ(t->SENumero->value(), 6);
    EXPECT_TRUE(t->EdGrupo->isHidden());
    t->BOK->click();
  });
  tipos->BTrasladarArriba->click();
  EXPECT_EQ(Cabecera(tipos->ODBRVTipGrup, "A"), nullptr);
  // The students are placed again from scratch: the two French places of B go to the first two.
  EXPECT_EQ(Columna(AliasGrupos, "alum", "GRUPO", "N"),
            (std::vector<std::string>{"B", "B", "", "", "", "", "", "", "B", "B", "B", "B"}));

  // Leaving the step saves the work tables.
  barra->BSiguiente->click();
  EXPECT_EQ(TiposForm, nullptr);
  EXPECT_EQ(Columna(AliasGrupos, "tipgrup", "GRUPO", "N"), (std::vector<std::string>{"B", "B"}));
  EXPECT_TRUE(guion.Inesperadas().empty());
  delete barra;
}
