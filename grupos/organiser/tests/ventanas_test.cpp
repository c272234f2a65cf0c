// The organiser's window and the two editors of the workbench, driven through their
// controls: the two options of a run and what the run then stores, the clock and the boxes
// of each new window, and the edits of the unplaced types and of the types in groups.
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

#include "grupos/data/gui/controla.h"
#include "grupos/data/tests/entorno_grupos.h"
#include "grupos/organiser/gui/editores_tipos.h"
#include "grupos/organiser/gui/organizar_form.h"
#include "grupos/organiser/gui/tipos_form.h"
#include "platform/dialogos.h"
#include "platform/gui/tests/pintura_prueba.h"
#include "platform/gui/tests/rejilla_prueba.h"
#include "platform/tests/dialogo_modal.h"
#include "platform/texto.h"

using namespace pruebas_grupos;
using plataforma::pruebas::AlAbrirse;

namespace {

const std::string kTNC = "1ESO2";

// Students per group of a table of types in groups (NALUM summed), or of alum (rows counted).
std::map<std::string, int> PorGrupo(const char* tabla) {
  plataforma::Tabla t(AliasGrupos, tabla);
  t.Open();
  std::map<std::string, int> n;
  const bool alumnos = std::string(tabla) == "alum";
  for (t.First(); !t.Eof(); t.Next())
    n[t.FieldByName("GRUPO").AsString()] += alumnos ? 1 : t.FieldByName("NALUM").AsInteger();
  return n;
}

// The option letters met in each group of alum.
std::map<std::string, std::string> OpcionesPorGrupo() {
  plataforma::Tabla t(AliasGrupos, "alum");
  t.Open();
  std::map<std::string, std::string> o;
  for (t.First(); !t.Eof(); t.Next()) {
    std::string& letras = o[t.FieldByName("GRUPO").AsString()];
    const std::string op = t.FieldByName("OPCION").AsString();
    if (letras.find(op) == std::string::npos) letras += op;
  }
  return o;
}

void Pulsar(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

class VentanasOrganizador : public EntornoGrupos {
 protected:
  // A course of two groups of up to 10 students; every student takes MAT, common, and FRA,
  // optional, taught in two divisions of up to 10; opciones gives each student's option letter.
  void Curso(const std::string& opciones, const std::string& carpeta = "Datos") {
    NuevaCarpeta(carpeta);
    AgregarFilas(AliasGrupos, "cursos",
                 {{{"N", 1}, {"ABREV", "E1"}, {"TNC", kTNC}, {"NGRUP", 2}, {"MAXALUM", 10}}});
    auto asig = [](int n, const char* a, bool cuenta, int tipo, int ndiv, int nprof) {
      return Fila{{"N", n},         {"TNC", kTNC},    {"ASIG", a},    {"CUENTA", cuenta}, {"TIPO", tipo},
                  {"NDIV", ndiv},   {"MAXALUM", 10},  {"NPROF", nprof}, {"BLOPT", 1},     {"NASALUM", 1},
                  {"HORAS", 2}};
    };
    AgregarFilas(AliasGrupos, "asigcur",
                 {asig(1, "MAT", false, 2, 0, 0), asig(2, "FRA", true, 1, 2, 2), asig(3, "ALE", true, 1, 1, 1)});
    std::vector<Fila> alumnos;
    for (std::size_t i = 0; i < opciones.size(); ++i) {
      Fila f = Alumno(static_cast<int>(i + 1), "Al" + std::to_string(i + 1), kTNC, {"MAT", "FRA"});
      f.push_back({"OPCION", std::string(1, opciones[i])});
      alumnos.push_back(f);
    }
    AgregarFilas(AliasGrupos, "alum", alumnos);
    InstalarOrganizador();
    barra_ = std::make_unique<TControlaForm>();
    barra_->CarpetaPrograma = estado_.CarpetaPrograma;
    barra_->CarpetaActual = estado_.CarpetaActual;
    barra_->TNCActual = kTNC;
    barra_->MITipos->trigger();
    tipos_ = qobject_cast<TTiposForm*>(TiposForm);
    ASSERT_NE(tipos_, nullptr);
  }
  void TearDown() override {
    barra_.reset();
    EntornoGrupos::TearDown();
  }

  // The organiser's window opened from the workbench; accion acts on it, then it is left
  // with "Salir".
  void Organizador(const std::function<void(TFormOrganizar*)>& accion) {
    bool abierto = false;
    AlAbrirse([&](QDialog* d) {
      auto* f = qobject_cast<TFormOrganizar*>(d);
      ASSERT_NE(f, nullptr);
      abierto = true;
      accion(f);
      if (f->isVisible()) Pulsar(f->BSalir);
    });
    Pulsar(tipos_->BOrgAuto);
    EXPECT_TRUE(abierto);
  }

  plataforma::DialogosGuion guion_;
  std::unique_ptr<TControlaForm> barra_;
  TTiposForm* tipos_ = nullptr;
};

}  // namespace

// "Intentar números óptimos" fills the groups to the course's balanced size instead of up to
// its maximum; "Separar opciones" keeps one option letter per group. What the run stores
// (tipgrup2, and the students' groups in alum) follows the boxes ticked in the window.
TEST_F(VentanasOrganizador, LasDosOpcionesDecidenLosGruposGuardados) {
  struct Caso {
    const char* nombre;
    std::string opciones;
    bool optimos, separar;
    std::map<std::string, int> grupos;
    std::map<std::string, std::string> letras;
  };
  const Caso casos[] = {
      {"ninguna", "AAAAAABB", false, false, {{"A", 8}}, {{"A", "AB"}}},
      {"optimos", "AAAAAAAA", true, false, {{"A", 4}, {"B", 4}}, {{"A", "A"}, {"B", "A"}}},
      {"separar", "AAAAAABB", false, true, {{"A", 6}, {"B", 2}}, {{"A", "A"}, {"B", "B"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Curso(c.opciones, c.nombre);
    // The option letter counts when the types are computed.
    Pulsar(tipos_->CBOpcion);
    Pulsar(tipos_->BCalcularTipos);
    Organizador([&](TFormOrganizar* f) {
      if (c.optimos) Pulsar(f->CBOptimos);
      if (c.separar) Pulsar(f->CBOpciones);
      Pulsar(f->BOrganizarTodos);
      EXPECT_EQ(plataforma::ACp1252(f->LabSinColAlum->text()), "0");
    });
    EXPECT_EQ(PorGrupo("tipgrup2"), c.grupos);
    EXPECT_EQ(PorGrupo("alum"), c.grupos);
    EXPECT_EQ(OpcionesPorGrupo(), c.letras);
    barra_.reset();
    EXPECT_EQ(PorGrupo("tipgrup"), c.grupos);  // saved when the step is left
    EXPECT_TRUE(guion_.Inesperadas().empty());
  }
}

// The clock stands at zero until a run starts and stops at the end text; each window opens
// with both boxes clear, whatever the last one had ticked.
TEST_F(VentanasOrganizador, CadaVentanaEmpiezaConElRelojParadoYLasCasillasSinMarcar) {
  Curso("AAAAAAAA");
  Pulsar(tipos_->BCalcularTipos);
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    Organizador([&](TFormOrganizar* f) {
      EXPECT_FALSE(f->CBOptimos->isChecked());
      EXPECT_FALSE(f->CBOpciones->isChecked());
      QCoreApplication::processEvents();
      EXPECT_FALSE(f->OvcClockTotal->EnMarcha());
      EXPECT_EQ(f->OvcClockTotal->Lectura(), 0.0);
      Pulsar(f->CBOptimos);
      Pulsar(f->CBOpciones);
      Pulsar(vez == 0 ? f->BOrganizarTodos : f->BOrganizarNoCol);
      EXPECT_NE(plataforma::ACp1252(f->LabTextoGen->text()).find("F I N"), std::string::npos);
      EXPECT_FALSE(f->OvcClockTotal->EnMarcha());
      const double alFin = f->OvcClockTotal->Lectura();
      EXPECT_GT(alFin, 0.0);
      QCoreApplication::processEvents();
      EXPECT_EQ(f->OvcClockTotal->Lectura(), alFin);
    });
  }
  EXPECT_TRUE(guion_.Inesperadas().empty());
}

// The editor of the unplaced types: the number and the repeater flag typed and ticked in the
// grid, a subject picked from the course's list; "Cerrar edición" stores the row, and the
// workbench shows it.
TEST_F(VentanasOrganizador, ElEditorDeTiposGuardaLoEditadoEnLaRejilla) {
  Curso("AAAAAAAA");
  Pulsar(tipos_->BCalcularTipos);
  AlAbrirse([](QDialog* d) {
    auto* e = qobject_cast<TEdiTiposForm2*>(d);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(plataforma::ACp1252(e->windowTitle()), "Edición de tipos en grupos");
    plataforma::RejillaDatos& g = *e->Rejilla;
    ASSERT_EQ(g.model()->rowCount(), 1);
    // One heading over the subject columns, each titled by its number.
    EXPECT_EQ(plataforma::ACp1252(e->LabCabecera->text()), "ASIGNATURAS");
    EXPECT_EQ(g.model()->headerData(g.ColumnaDeCampo("ASIG1"), Qt::Horizontal).toString(), QStringLiteral("1"));
    EXPECT_EQ(g.model()->headerData(g.ColumnaDeCampo("ASIG20"), Qt::Horizontal).toString(), QStringLiteral("20"));
    plataforma::pruebas::TeclearCelda(g, 0, "NALUM", "5");
    // A click on the box ticks it.
    plataforma::pruebas::PulsarCelda(g, 0, "REPITE");
    QWidget* editor = plataforma::pruebas::AbrirCelda(g, 0, "ASIG3");
    auto* lista = qobject_cast<QComboBox*>(editor);
    ASSERT_NE(lista, nullptr);
    // Only the course's subjects are offered.
    QStringList codigos;
    for (int i = 0; i < lista->count(); ++i) codigos << lista->itemText(i);
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("ALE"), QStringLiteral("FRA"), QStringLiteral("MAT")}));
    ASSERT_TRUE(plataforma::pruebas::ElegirEnLista(lista, QStringLiteral("ALE")));
    Pulsar(e->BCerrar);
  });
  Pulsar(tipos_->BEditarTipos);
  plataforma::Tabla t(AliasGrupos, "tipos2");
  t.Open();
  ASSERT_EQ(t.RecordCount(), 1);
  t.First();
  EXPECT_EQ(t.FieldByName("NALUM").AsInteger(), 5);
  EXPECT_TRUE(t.FieldByName("REPITE").AsBoolean());
  EXPECT_EQ(t.FieldByName("ASIG3").AsString(), "ALE");
  EXPECT_EQ(t.FieldByName("TNC").AsString(), kTNC);
  ASSERT_EQ(tipos_->ODBRVTipos->topLevelItemCount(), 1);
  EXPECT_EQ(tipos_->ODBRVTipos->topLevelItem(0)->text(1), QStringLiteral("5"));
  EXPECT_TRUE(guion_.Inesperadas().empty());
}

// The editor of the types in groups: a division and a connection typed for FRA reach the
// students and the connections; the subject cells take no keys.
TEST_F(VentanasOrganizador, ElEditorDeTiposEnGruposLlevaDivisionYConexionALosAlumnos) {
  Curso("AAAAAAAA");
  Pulsar(tipos_->BCalcularTipos);
  Organizador([](TFormOrganizar* f) { Pulsar(f->BOrganizarTodos); });
  ASSERT_EQ(PorGrupo("tipgrup2"), (std::map<std::string, int>{{"A", 8}}));
  int ranura = 0;
  {
    TTablaGrupos t("tipgrup2");
    t.First();
    for (int k = 1; k <= 20 && !ranura; ++k)
      if (t.Txt(Campo("ASIG", k)) == "FRA") ranura = k;
  }
  ASSERT_GT(ranura, 0);
  AlAbrirse([ranura](QDialog* d) {
    auto* e = qobject_cast<TEdiTipGrupForm2*>(d);
    ASSERT_NE(e, nullptr);
    plataforma::RejillaDatos& g = *e->Rejilla;
    ASSERT_EQ(g.model()->rowCount(), 1);
    plataforma::pruebas::TeclearCelda(g, 0, Campo("DIV", ranura).c_str(), "z");
    plataforma::pruebas::TeclearCelda(g, 0, Campo("CON", ranura).c_str(), "k");
    plataforma::pruebas::TeclearCelda(g, 0, Campo("ASIG", ranura).c_str(), "ALE");
    Pulsar(e->BCerrar);
  });
  Pulsar(tipos_->BEditarTipGrup);
  EXPECT_EQ(Columna(AliasGrupos, "tipgrup2", Campo("ASIG", ranura).c_str()), std::vector<std::string>{"FRA"});
  EXPECT_EQ(Columna(AliasGrupos, "tipgrup2", Campo("DIV", ranura).c_str()), std::vector<std::string>{"z"});
  // Each student's FRA is in division z.
  {
    TTablaGrupos alum("alum");
    for (alum.First(); !alum.Eof(); alum.Next())
      for (int k = 1; k <= 20; ++k)
        if (alum.Txt(Campo("ASIG", k)) == "FRA") EXPECT_EQ(alum.Txt(Campo("DIV", k)), "z") << alum.Txt("NOMBRE");
  }
  const std::vector<std::string> divisiones = Columna(AliasGrupos, "conex", "ASIGDIV");
  EXPECT_NE(std::find(divisiones.begin(), divisiones.end(), "FRA .z"), divisiones.end());
  const std::vector<std::string> conexiones = Columna(AliasGrupos, "conex", "CON");
  EXPECT_NE(std::find(conexiones.begin(), conexiones.end(), "k"), conexiones.end());
  EXPECT_TRUE(guion_.Inesperadas().empty());
}

// The editor of the types in groups as drawn: the subject cells silver with their codes
// readable, the division cells in the grid's own colours.
TEST_F(VentanasOrganizador, ElEditorDeTiposEnGruposPintaDePlataLasAsignaturas) {
  Curso("AAAAAAAA");
  Pulsar(tipos_->BCalcularTipos);
  Organizador([](TFormOrganizar* f) { Pulsar(f->BOrganizarTodos); });
  AlAbrirse([](QDialog* d) {
    auto* e = qobject_cast<TEdiTipGrupForm2*>(d);
    ASSERT_NE(e, nullptr);
    plataforma::RejillaDatos& g = *e->Rejilla;
    ASSERT_EQ(g.model()->rowCount(), 1);
    namespace pp = plataforma::pruebas;
    const pp::ColoresDeCelda asignatura = pp::LeerColores(g, 0, "ASIG1");
    EXPECT_EQ(asignatura.fondo, QColor(192, 192, 192));  // 12632256
    EXPECT_GT(pp::Distancia(asignatura.tinta, asignatura.fondo), 300);
    EXPECT_GT(asignatura.pixelesTinta, 8);
    const QPalette::ColorGroup grupo = g.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    EXPECT_EQ(pp::LeerColores(g, 0, "DIV1").fondo, g.palette().color(grupo, QPalette::Base));
    Pulsar(e->BCerrar);
  });
  Pulsar(tipos_->BEditarTipGrup);
  EXPECT_TRUE(guion_.Inesperadas().empty());
}

// After a run the workbench's views are filled again with no line chosen: the editor of the
// types in groups opens on the group of the first row, not on "Todos", and its heading
// stands once over the subject columns, each titled by its number and the letters d and c.
// The organiser's window carries its product label.
TEST_F(VentanasOrganizador, TrasUnaRunElEditorDeGruposMuestraUnGrupoBajoUnaCabecera) {
  Curso("AAAAAAAAAAAAAAAA");
  Pulsar(tipos_->BCalcularTipos);
  Organizador([](TFormOrganizar* f) {
    EXPECT_EQ(plataforma::ACp1252(f->fcLabel2->text()), "TEMPORIX Q-10");
    Pulsar(f->BOrganizarTodos);
  });
  ASSERT_EQ(PorGrupo("tipgrup2").size(), 2u);  // groups A and B
  ASSERT_EQ(tipos_->ODBRVTipGrup->currentItem(), nullptr);
  const int filas = static_cast<int>(Columna(AliasGrupos, "tipgrup2", "GRUPO").size());
  const std::string primero = Columna(AliasGrupos, "tipgrup2", "GRUPO", "N").front();
  int filasPrimero = 0;
  for (const std::string& g : Columna(AliasGrupos, "tipgrup2", "GRUPO")) filasPrimero += g == primero;
  bool abierto = false;
  AlAbrirse([&, filas](QDialog* d) {
    auto* e = qobject_cast<TEdiTipGrupForm2*>(d);
    ASSERT_NE(e, nullptr);
    abierto = true;
    plataforma::RejillaDatos& g = *e->Rejilla;
    EXPECT_EQ(plataforma::ACp1252(e->CBMostrar->currentText()), primero);
    EXPECT_EQ(g.model()->rowCount(), filasPrimero);
    QAbstractItemModel* m = g.model();
    auto titulo = [&](const char* campo) {
      return plataforma::ACp1252(m->headerData(g.ColumnaDeCampo(campo), Qt::Horizontal).toString());
    };
    EXPECT_EQ(titulo("ASIG1"), "As1");
    EXPECT_EQ(titulo("DIV1"), "d");
    EXPECT_EQ(titulo("CON20"), "c");
    EXPECT_EQ(titulo("ASIG20"), "As20");
    EXPECT_EQ(plataforma::ACp1252(e->LabCabecera->text()), "ASIGNATURA - DIVISIÓN - CONEXIÓN");
    EXPECT_TRUE(e->LabCabecera->isVisible());
    // The heading starts over the first subject column.
    const int x = g.viewport()->mapTo(e, QPoint(g.columnViewportPosition(g.ColumnaDeCampo("ASIG1")), 0)).x();
    EXPECT_EQ(e->LabCabecera->x() + e->LabCabecera->indent(), x);
    // "Todos" shows every row; the first group again only its own.
    e->CBMostrar->setCurrentIndex(0);
    EXPECT_EQ(g.model()->rowCount(), filas);
    e->CBMostrar->setCurrentText(plataforma::DeCp1252(primero));
    EXPECT_EQ(g.model()->rowCount(), filasPrimero);
    Pulsar(e->BCerrar);
  });
  Pulsar(tipos_->BEditarTipGrup);
  EXPECT_TRUE(abierto);
  EXPECT_TRUE(guion_.Inesperadas().empty());
}
