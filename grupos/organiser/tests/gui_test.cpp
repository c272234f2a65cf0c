// The workbench and the organiser's window, headless: step 5 opens the workbench, the types
// are computed, the organiser runs from its window, a group is moved back by hand and
// leaving the step saves the work tables.
#include <QApplication>

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "grupos/data/gui/controla.h"
#include "grupos/data/importar.h"
#include "grupos/data/tests/entorno_grupos.h"
#include "grupos/organiser/gui/organizar_form.h"
#include "grupos/organiser/gui/tipos_form.h"
#include "grupos/organiser/gui/trasladar_form.h"
#include "grupos/organiser/tests/escuela_generada.h"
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

// The sum of NALUM over the rows of a table, and the students of alum of a course per group
// ("" for those without one).
int Alumnos(const char* tabla) {
  int n = 0;
  for (const std::string& v : Columna(AliasGrupos, tabla, "NALUM")) n += std::stoi(v);
  return n;
}

std::map<std::string, int> PorGrupo(const char* basedatos, const char* tabla, const std::string& tnc = {}) {
  plataforma::Tabla t(basedatos, tabla);
  t.Open();
  std::map<std::string, int> n;
  for (t.First(); !t.Eof(); t.Next()) {
    if (!tnc.empty() && t.FieldByName("TNC").AsString() != tnc) continue;
    ++n[t.FieldByName("GRUPO").AsString()];
  }
  return n;
}

// The students of the rows of tipgrup2 per group.
std::map<std::string, int> TipGrupPorGrupo() {
  plataforma::Tabla t(AliasGrupos, "tipgrup2");
  t.Open();
  std::map<std::string, int> n;
  for (t.First(); !t.Eof(); t.Next()) n[t.FieldByName("GRUPO").AsString()] += t.FieldByName("NALUM").AsInteger();
  return n;
}

// Runs the next transfer dialog with n students (and a group when one is asked for).
void Trasladar(int n, const std::string& grupo = {}) {
  AlAbrirse([n, grupo](QDialog* d) {
    auto* t = qobject_cast<TTrasladarForm*>(d);
    ASSERT_NE(t, nullptr);
    t->SENumero->setValue(n);
    t->EdGrupo->setText(plataforma::DeCp1252(grupo));
    t->BOK->click();
  });
}

}  // namespace

// A school of 300 students in six courses, through the whole of Grupos: imported from the
// interchange tables, the subjects prepared in step 4, and at step 5 of every course the
// types computed and organised automatically; in one course students moved by hand back to
// the types and into a group again; the workbench left and the export run. At every step each
// student is counted once.
TEST_F(EntornoGrupos, EscuelaDeExtremoAExtremo) {
  plataforma::DialogosGuion guion;
  const std::vector<pruebas_grupos::TCursoGenerado> cursos = pruebas_grupos::GenerarIntercambio(300, 7);
  InstalarOrganizador();
  auto* barra = new TControlaForm();
  barra->CarpetaPrograma = estado_.CarpetaPrograma;
  guion.ResponderTexto("Centro");
  ASSERT_TRUE(ImportarDatos(*barra));
  AbrirAliasGrupos(barra->CarpetaActual);
  int total = 0;
  for (const auto& c : cursos) {
    EXPECT_EQ(PorGrupo(AliasGrupos, "alum", c.tnc)[""], c.alumnos) << c.tnc;
    total += c.alumnos;
  }
  ASSERT_EQ(total, 300);
  // Two students of the first course annulled in step 3: they form no type and get no group.
  {
    TTablaGrupos alum("alum");
    alum.FiltrarCurso(cursos[0].tnc);
    alum.First();
    for (int i = 0; i < 2; ++i, alum.Next()) {
      alum.Edit();
      alum.PonerLogico("ANULAR", true);
      alum.Post();
    }
  }
  pruebas_grupos::PrepararAsignaturas(cursos);

  int colocados = 0;
  for (const auto& c : cursos) {
    SCOPED_TRACE(c.tnc);
    const int anulados = &c == &cursos[0] ? 2 : 0;
    barra->TNCActual = c.tnc;  // as the course editor leaves it when it closes
    barra->MITipos->trigger();
    auto* tipos = qobject_cast<TTiposForm*>(TiposForm);
    ASSERT_NE(tipos, nullptr);
    tipos->BCalcularTipos->click();
    EXPECT_EQ(Alumnos("tipos2"), c.alumnos - anulados);
    EXPECT_EQ(Alumnos("tipgrup2"), 0);

    AlAbrirse([](QDialog* d) {
      auto* f = qobject_cast<TFormOrganizar*>(d);
      ASSERT_NE(f, nullptr);
      f->BOrganizarTodos->click();
      f->BSalir->click();
    });
    tipos->BOrgAuto->click();
    // Each student who is not annulled is either in one group or still in a type: as many in
    // alum with a group as tipgrup2 places, group by group, and as many without as tipos2
    // holds. The school is built on an organisation that places everyone: so does the run.
    const int sinColocar = Alumnos("tipos2");
    EXPECT_EQ(Alumnos("tipgrup2") + sinColocar, c.alumnos - anulados);
    EXPECT_EQ(sinColocar, 0);
    std::map<std::string, int> enAlum = PorGrupo(AliasGrupos, "alum", c.tnc);
    EXPECT_EQ(enAlum[""], anulados + sinColocar);
    enAlum.erase("");
    EXPECT_EQ(enAlum, TipGrupPorGrupo());
    const pruebas_grupos::TCifrasCurso cifras = pruebas_grupos::CifrasCurso(c.tnc);
    EXPECT_EQ(cifras.gruposEnCapacidad, cifras.grupos);
    EXPECT_EQ(cifras.divisionesEnCapacidad, cifras.divisiones);
    EXPECT_GT(cifras.divisiones, cifras.grupos);  // the optional subjects are divided

    if (&c == &cursos[0]) {
      // Two students of a type in a group back to the types, then into their group again.
      QTreeWidgetItem* linea = nullptr;
      for (int i = 0; i < tipos->ODBRVTipGrup->topLevelItemCount() && !linea; ++i)
        for (int j = 0; j < tipos->ODBRVTipGrup->topLevelItem(i)->childCount() && !linea; ++j)
          if (tipos->ODBRVTipGrup->topLevelItem(i)->child(j)->text(1).toInt() >= 3)
            linea = tipos->ODBRVTipGrup->topLevelItem(i)->child(j);
      ASSERT_NE(linea, nullptr);
      const std::string grupo = plataforma::ACp1252(linea->parent()->text(0));
      tipos->ODBRVTipGrup->setCurrentItem(linea);
      Trasladar(2);
      tipos->BTrasladarArriba->click();
      EXPECT_EQ(Alumnos("tipos2"), sinColocar + 2);
      EXPECT_EQ(Alumnos("tipgrup2"), c.alumnos - anulados - sinColocar - 2);
      EXPECT_EQ(PorGrupo(AliasGrupos, "alum", c.tnc)[""], anulados + sinColocar + 2);

      QTreeWidgetItem* subtipo = nullptr;
      for (int i = 0; i < tipos->ODBRVTipos->topLevelItemCount() && !subtipo; ++i)
        for (int j = 0; j < tipos->ODBRVTipos->topLevelItem(i)->childCount() && !subtipo; ++j)
          if (tipos->ODBRVTipos->topLevelItem(i)->child(j)->text(1) == QStringLiteral("2"))
            subtipo = tipos->ODBRVTipos->topLevelItem(i)->child(j);
      ASSERT_NE(subtipo, nullptr);
      tipos->ODBRVTipos->setCurrentItem(subtipo);
      Trasladar(2, grupo);
      tipos->BTrasladarAbajo->click();
      EXPECT_EQ(Alumnos("tipos2"), sinColocar);
      EXPECT_EQ(Alumnos("tipgrup2"), c.alumnos - anulados - sinColocar);
      enAlum = PorGrupo(AliasGrupos, "alum", c.tnc);
      EXPECT_EQ(enAlum[""], anulados + sinColocar);
      enAlum.erase("");
      EXPECT_EQ(enAlum, TipGrupPorGrupo());
    }
    // Leaving the step writes the work tables back.
    barra->BSiguiente->click();
    EXPECT_EQ(TiposForm, nullptr);
    const pruebas_grupos::TCifrasCurso guardadas = pruebas_grupos::CifrasCurso(c.tnc);
    EXPECT_EQ(guardadas.enTiposGrupo, c.alumnos - anulados - sinColocar);
    EXPECT_EQ(guardadas.sinColocar, sinColocar);
    EXPECT_EQ(guardadas.conGrupo, c.alumnos - anulados - sinColocar);
    colocados += guardadas.conGrupo;
  }

  // The export: every student once in ALUMNOST, with the group alum gives it.
  AlAbrirse([](QDialog* d) {
    ASSERT_EQ(d->objectName(), QStringLiteral("ExportarForm"));
    d->findChild<QPushButton*>(QStringLiteral("BOK"))->click();
  });
  barra->MIExportar->trigger();
  EXPECT_EQ(barra->Paso, 6);
  const std::vector<std::string> expedientes = Columna(CarpetaIntercambio, "ALUMNOST", "EXPED");
  EXPECT_EQ(expedientes.size(), 300u);
  EXPECT_EQ(std::set<std::string>(expedientes.begin(), expedientes.end()).size(), 300u);
  EXPECT_EQ(PorGrupo(CarpetaIntercambio, "ALUMNOST"), PorGrupo(AliasGrupos, "alum"));
  EXPECT_EQ(PorGrupo(CarpetaIntercambio, "ALUMNOST")[""], 300 - colocados);
  EXPECT_TRUE(fs::exists(TTemp("TIPGRUP.DBF")));
  EXPECT_TRUE(guion.Inesperadas().empty());
  delete barra;
}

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

// ---------------------------------------------------------------------------------------
// The organiser's run modes and its stop, through the workbench and the organiser's window.

namespace {

// A course of 60 students in two groups of 30 with two option blocks: two subjects of four
// in two bands (the pairs chosen let every group teach them), two divisions each; and one
// language in one band, one division each, which the two groups share. Six types of 10
// students.
class VentanaOrganizador : public EntornoGrupos {
 protected:
  void TearDown() override {
    delete barra_;
    EntornoGrupos::TearDown();
  }

  static Fila Asig(const std::string& a, int blopt, int nasalum, int ndiv, int nprof, int maxalum = 30,
                   int nmaxal1 = 0) {
    return {{"TNC", kTNC},          {"ASIG", a},          {"CUENTA", true}, {"TIPO", 1},
            {"NDIV", ndiv},         {"MAXALUM", maxalum}, {"NPROF", nprof}, {"BLOPT", blopt},
            {"NASALUM", nasalum},   {"NMAXAL1", nmaxal1}, {"HORAS", 2}};
  }

  void CursoDeDosBloques(const std::string& carpeta = "Datos") {
    NuevaCarpeta(carpeta);
    AgregarFilas(AliasGrupos, "cursos", {{{"N", 1}, {"ABREV", "E1"}, {"TNC", kTNC}, {"NGRUP", 2}, {"MAXALUM", 30}}});
    AgregarFilas(AliasGrupos, "asigcur",
                 {Asig("FIS", 1, 2, 3, 3), Asig("QUI", 1, 2, 3, 3), Asig("BIO", 1, 2, 3, 3), Asig("ECO", 1, 2, 3, 3),
                  Asig("FRA", 2, 1, 1, 1), Asig("ALE", 2, 1, 1, 1)});
    const std::vector<std::vector<std::string>> pares{{"FIS", "QUI"}, {"QUI", "BIO"}, {"BIO", "ECO"}};
    std::vector<Fila> alumnos;
    for (int i = 0; i < 60; ++i) {
      std::vector<std::string> asigs = pares[static_cast<std::size_t>(i % 3)];
      asigs.push_back(i / 3 % 2 ? "ALE" : "FRA");
      alumnos.push_back(Alumno(i + 1, "Al" + std::to_string(i + 1), kTNC, asigs));
    }
    AgregarFilas(AliasGrupos, "alum", alumnos);
  }

  // One block of twelve subjects in twelve bands, one group, three students taking them all,
  // placed one by one (divisions of one place); the last subject has one division that takes
  // one student of the group: the second and third students fit nowhere, and the run searches
  // for them in every attempt before it ends.
  void BloqueGrande(const std::string& carpeta) {
    NuevaCarpeta(carpeta);
    AgregarFilas(AliasGrupos, "cursos", {{{"N", 1}, {"ABREV", "E1"}, {"TNC", kTNC}, {"NGRUP", 1}, {"MAXALUM", 30}}});
    std::vector<Fila> asigs;
    std::vector<std::string> codigos;
    for (int i = 1; i <= 12; ++i) {
      codigos.push_back("C" + std::to_string(i));
      asigs.push_back(i < 12 ? Asig(codigos.back(), 1, 12, 3, 3, 1) : Asig(codigos.back(), 1, 12, 1, 1, 30, 1));
    }
    AgregarFilas(AliasGrupos, "asigcur", asigs);
    AgregarFilas(AliasGrupos, "alum",
                 {Alumno(1, "A", kTNC, codigos), Alumno(2, "B", kTNC, codigos), Alumno(3, "C", kTNC, codigos)});
  }

  TTiposForm* AbrirBanco() {
    InstalarOrganizador();
    barra_ = new TControlaForm();
    barra_->CarpetaPrograma = estado_.CarpetaPrograma;
    barra_->CarpetaActual = estado_.CarpetaActual;
    barra_->TNCActual = kTNC;
    barra_->MITipos->trigger();
    auto* tipos = qobject_cast<TTiposForm*>(TiposForm);
    if (tipos) tipos->BCalcularTipos->click();
    return tipos;
  }

  // "&Org. Automática" with accion done in the organiser's window.
  static void Organizar(TTiposForm* tipos, std::function<void(TFormOrganizar*)> accion) {
    AlAbrirse([accion](QDialog* d) {
      auto* f = qobject_cast<TFormOrganizar*>(d);
      ASSERT_NE(f, nullptr);
      accion(f);
    });
    tipos->BOrgAuto->click();
  }

  // A group of the types-in-groups view back to the types, all its students.
  static void GrupoATipos(TTiposForm* tipos, const char* grupo) {
    QTreeWidgetItem* g = Cabecera(tipos->ODBRVTipGrup, grupo);
    ASSERT_NE(g, nullptr);
    tipos->ODBRVTipGrup->setCurrentItem(g);
    Trasladar(g->text(1).toInt());
    tipos->BTrasladarArriba->click();
  }

  static int ConGrupo() {
    int n = 0;
    for (const std::string& g : Columna(AliasGrupos, "alum", "GRUPO")) n += !g.empty();
    return n;
  }

  TControlaForm* barra_ = nullptr;
};

}  // namespace

// Organised, a group of 30 moved back by hand: "No colocados" places all 30 into the divisions
// and bands of both blocks; moved back again, "Selección" places the selected subtype only,
// and "No colocados" the others beside it, in the divisions its result left.
TEST_F(VentanaOrganizador, NoColocadosYSeleccionColocanEnUnCursoOrganizado) {
  plataforma::DialogosGuion guion;
  CursoDeDosBloques();
  TTiposForm* tipos = AbrirBanco();
  ASSERT_NE(tipos, nullptr);
  Organizar(tipos, [](TFormOrganizar* f) { f->BOrganizarTodos->click(); });
  ASSERT_EQ(ConGrupo(), 60);
  ASSERT_EQ(Alumnos("tipgrup2"), 60);

  GrupoATipos(tipos, "A");
  ASSERT_EQ(Alumnos("tipos2"), 30);
  Organizar(tipos, [](TFormOrganizar* f) {
    EXPECT_TRUE(f->BOrganizarTodos->isHidden());
    f->BOrganizarNoCol->click();
    EXPECT_EQ(f->LabSinColAlum->text(), QStringLiteral("0"));
  });
  EXPECT_EQ(Alumnos("tipos2"), 0);
  EXPECT_EQ(Alumnos("tipgrup2"), 60);
  EXPECT_EQ(ConGrupo(), 60);
  pruebas_grupos::TCifrasCurso cifras = pruebas_grupos::CifrasCurso(kTNC);
  EXPECT_EQ(cifras.gruposEnCapacidad, cifras.grupos);
  EXPECT_EQ(cifras.divisionesEnCapacidad, cifras.divisiones);

  GrupoATipos(tipos, "A");
  ASSERT_EQ(Alumnos("tipos2"), 30);
  QTreeWidgetItem* subtipo = nullptr;  // the first subtype with students
  for (int i = 0; i < tipos->ODBRVTipos->topLevelItemCount() && !subtipo; ++i)
    for (int j = 0; j < tipos->ODBRVTipos->topLevelItem(i)->childCount() && !subtipo; ++j)
      if (tipos->ODBRVTipos->topLevelItem(i)->child(j)->text(1).toInt() > 0)
        subtipo = tipos->ODBRVTipos->topLevelItem(i)->child(j);
  ASSERT_NE(subtipo, nullptr);
  const int seleccionados = subtipo->text(1).toInt();
  std::string asigsSeleccion;
  {
    TTablaGrupos t("tipos2");
    ASSERT_TRUE(t.Locate("N", {plataforma::Valor(subtipo->data(0, Qt::UserRole).toInt())}));
    asigsSeleccion = t.Txt("ASIGSCU");
  }
  tipos->ODBRVTipos->clearSelection();
  subtipo->setSelected(true);
  Organizar(tipos, [](TFormOrganizar* f) { f->BOrganizarActual->click(); });
  EXPECT_EQ(Alumnos("tipos2"), 30 - seleccionados);
  EXPECT_EQ(Alumnos("tipgrup2"), 30 + seleccionados);
  EXPECT_EQ(ConGrupo(), 30 + seleccionados);
  {
    TTablaGrupos t("tipos2");
    for (t.First(); !t.Eof(); t.Next())
      if (t.Ent("NALUM") > 0) EXPECT_NE(t.Txt("ASIGSCU"), asigsSeleccion);
  }
  Organizar(tipos, [](TFormOrganizar* f) { f->BOrganizarNoCol->click(); });
  EXPECT_EQ(Alumnos("tipos2"), 0);
  EXPECT_EQ(ConGrupo(), 60);
  cifras = pruebas_grupos::CifrasCurso(kTNC);
  EXPECT_EQ(cifras.gruposEnCapacidad, cifras.grupos);
  EXPECT_EQ(cifras.divisionesEnCapacidad, cifras.divisiones);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// "Parar" and closing the window, pressed from the event loop that the run pumps, while the
// main loop goes through the course and while one block walks its orderings: the run ends
// at once, the end text shows, and what was placed is saved with every student counted once.
TEST_F(VentanaOrganizador, PararYCerrarTerminanLaRunGuardandoLoColocado) {
  const struct {
    const char* caso;
    bool bloqueGrande;
    bool cerrar;
    int alumnos;
  } casos[] = {
      {"Parar en el bucle", false, false, 60},
      {"cerrar en el bucle", false, true, 60},
      {"Parar en los órdenes de un bloque", true, false, 3},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    plataforma::DialogosGuion guion;
    delete barra_;
    barra_ = nullptr;
    const std::string carpeta = "Datos" + std::to_string(&c - casos);
    c.bloqueGrande ? BloqueGrande(carpeta) : CursoDeDosBloques(carpeta);
    TTiposForm* tipos = AbrirBanco();
    ASSERT_NE(tipos, nullptr);
    bool parado = false;
    Organizar(tipos, [&](TFormOrganizar* f) {
      // The stop comes once a block has been placed (or, in the large block, once the first
      // student is in and the next block's search has begun).
      auto* reloj = new QTimer(f);
      QObject::connect(reloj, &QTimer::timeout, f, [&, f, reloj] {
        const int sinColocar = f->LabSinColAlum->text().toInt();
        if (sinColocar >= c.alumnos - (c.bloqueGrande ? 0 : 1)) return;
        reloj->stop();
        parado = true;
        if (c.cerrar) f->close();
        else f->BParar->click();
      });
      reloj->start(0);
      f->BOrganizarTodos->click();
      EXPECT_TRUE(parado);
      EXPECT_EQ(plataforma::ACp1252(f->LabTextoGen->text()), " \n* * *   F I N   * * * ");
      EXPECT_TRUE(f->BParar->isHidden());
      EXPECT_FALSE(f->BSalir->isHidden());
    });
    const int colocados = Alumnos("tipgrup2");
    EXPECT_GT(colocados, 0);
    EXPECT_LT(colocados, c.alumnos);
    EXPECT_EQ(colocados + Alumnos("tipos2"), c.alumnos);
    EXPECT_EQ(ConGrupo(), colocados);
    for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
  }
}
