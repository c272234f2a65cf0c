// The windows of Grupos' data side, headless: the step controller's walk, the editors writing
// to their tables, the line menu, the export dialog and the listings laid out.
#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include "grupos/data/exportar.h"
#include "grupos/data/gui/controla.h"
#include "grupos/data/gui/datos.h"
#include "grupos/data/gui/editores_form.h"
#include "grupos/data/gui/exportar_form.h"
#include "grupos/data/gui/listados_form.h"
#include "grupos/data/tests/entorno_grupos.h"
#include "platform/dialogos.h"
#include "platform/gui/colocacion_ventana.h"
#include "platform/gui/tests/rejilla_prueba.h"
#include "platform/informe/tests/lectores.h"
#include "platform/informe/gui/vista_previa.h"
#include "platform/tests/dialogo_modal.h"
#include "platform/texto.h"

using namespace pruebas_grupos;
using plataforma::DialogosGuion;
using plataforma::RespuestaOK;
using plataforma::Tabla;
using plataforma::pruebas::AlAbrirse;

namespace {

class VentanasGrupos : public EntornoGrupos {
 protected:
  void SetUp() override {
    EntornoGrupos::SetUp();
    barra_ = new TControlaForm();
    barra_->CarpetaPrograma = estado_.CarpetaPrograma;
  }
  // The bar shown as its user finds it: mapped and placed by the window manager, which
  // would otherwise answer its first size after the bar has changed it.
  void MostrarBarra() {
    barra_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(barra_));
    QTest::qWait(50);
  }
  void TearDown() override {
    delete barra_;
    EXPECT_EQ(ControlaForm, nullptr);
    EntornoGrupos::TearDown();
  }
  // The data folder of the fixture made the controller's.
  void CarpetaEnBarra(const std::string& nombre) {
    NuevaCarpeta(nombre);
    barra_->CarpetaActual = estado_.CarpetaActual;
    barra_->RutaDatos = estado_.RutaDatos;
  }
  static bool Escribir(plataforma::RejillaDatos* rejilla, int fila, const char* campo, const char* valor) {
    return rejilla->model()->setData(rejilla->model()->index(fila, rejilla->ColumnaDeCampo(campo)),
                                     plataforma::DeCp1252(valor), Qt::EditRole);
  }

  TControlaForm* barra_ = nullptr;
};

// The texts of every page, in drawing order.
std::vector<std::vector<std::string>> Textos(const std::vector<plataforma::informe::PaginaInforme>& paginas) {
  std::vector<std::vector<std::string>> textos;
  for (const auto& p : paginas) {
    textos.emplace_back();
    for (const auto& pieza : p.piezas)
      if (pieza.clase == plataforma::informe::Pieza::Clase::Texto) textos.back().push_back(pieza.texto);
  }
  return textos;
}

}  // namespace

TEST_F(VentanasGrupos, RecorridoDePasos) {
  DialogosGuion guion;
  LlenarIntercambio();
  MostrarBarra();
  EXPECT_EQ(barra_->Paso, 0);

  // "Anterior" on the start screen: step 5 refused without a data folder, so step 1; the data
  // dialog imports a folder and the controller goes on to step 2.
  guion.ResponderMensaje(RespuestaOK);
  guion.ResponderTexto("Curso");
  guion.ResponderMensaje(RespuestaOK);
  AlAbrirse([](QDialog* d) {
    auto* datos = qobject_cast<TDatosForm*>(d);
    ASSERT_NE(datos, nullptr);
    datos->BImportar->click();
  });
  barra_->BAnterior->click();
  ASSERT_GE(guion.Preguntas().size(), 2u);
  EXPECT_EQ(guion.Preguntas()[0].texto, "Antes de continuar debe importar o seleccionar una carpeta de datos");
  EXPECT_EQ(guion.Preguntas().back().texto, "Proceso terminado");
  EXPECT_EQ(barra_->Paso, 2);
  EXPECT_EQ(DatosForm, nullptr);
  EXPECT_EQ(barra_->height(), 61);
  EXPECT_FALSE(barra_->LabTemporix->isVisible());
  ASSERT_NE(CursosForm, nullptr);
  EXPECT_EQ(barra_->CarpetaActual, estado_.CarpetaPrograma + "Curso\\");
  std::vector<std::string> indices;
  for (const auto& d : plataforma::LeerIndices(AliasGrupos, "alum")) indices.push_back(d.nombre);
  EXPECT_EQ(indices.size(), 6u);  // GRUPO and OPCION added by step 1

  // Closing the course window on a row chooses that course.
  ASSERT_TRUE(CursosForm->TCursos.Locate("TNC", {"MESO1"}));
  barra_->BSiguiente->click();
  EXPECT_EQ(barra_->Paso, 3);
  EXPECT_EQ(CursosForm, nullptr);
  EXPECT_EQ(barra_->TNCActual, "MESO1");
  EXPECT_EQ(barra_->TurnoActual, "M");
  ASSERT_NE(AlumForm, nullptr);
  EXPECT_EQ(AlumForm->TAlum.RecordCount(), 30);

  // The export, cancelled, goes back to the students (step 6).
  AlAbrirse([](QDialog* d) {
    auto* exportar = qobject_cast<TExportarForm*>(d);
    ASSERT_NE(exportar, nullptr);
    exportar->BCancelar->click();
  });
  barra_->MIExportar->trigger();
  EXPECT_EQ(barra_->Paso, 6);
  EXPECT_EQ(ExportarForm, nullptr);
  EXPECT_NE(AlumForm, nullptr);

  // A side step, then "Siguiente" goes to step 5 (the workbench is not installed here).
  barra_->Grupos1->trigger();
  EXPECT_EQ(barra_->Paso, 22);
  EXPECT_EQ(AlumForm, nullptr);
  ASSERT_NE(GrupForm, nullptr);
  barra_->BSiguiente->click();
  EXPECT_EQ(barra_->Paso, 5);
  EXPECT_EQ(GrupForm, nullptr);

  // Without a course the students are refused and the course window opens.
  barra_->TNCActual.clear();
  guion.ResponderMensaje(RespuestaOK);
  barra_->MIAlumnos->trigger();
  EXPECT_EQ(guion.Preguntas().back().texto, "Antes de continuar debe seleccionar un Curso");
  EXPECT_EQ(barra_->Paso, 2);
  EXPECT_NE(CursosForm, nullptr);

  // The data dialog again from the menu; closed, the controller goes on to step 2.
  AlAbrirse([](QDialog* d) { d->reject(); });
  barra_->MIDatos->trigger();
  EXPECT_EQ(barra_->Paso, 2);
  EXPECT_EQ(DatosForm, nullptr);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// The folder list and the export open whole on the screen and leave the step bar, which
// stays on top of them, uncovered.
TEST_F(VentanasGrupos, LaListaDeCarpetasYLaExportacionNoTapanLaBarra) {
  CarpetaEnBarra("Curso");
  MostrarBarra();
  barra_->Profesores1->trigger();  // a side step: the bar collapsed at the top
  ASSERT_TRUE(QTest::qWaitFor([this] { return barra_->geometry().top() < 50 && barra_->height() < 100; }));
  const QRect pantalla = barra_->screen()->availableGeometry();
  int vistos = 0;
  auto mirar = [&](QDialog* d) {
    ++vistos;
    SCOPED_TRACE(d->objectName().toStdString());
    const QRect barra = barra_->geometry().marginsAdded(plataforma::MarcoDeVentana(barra_));
    // Once the window manager has framed and placed it.
    auto bien = [&] { return !d->frameGeometry().intersects(barra) && pantalla.contains(d->frameGeometry()); };
    EXPECT_TRUE(QTest::qWaitFor(bien, 3000)) << d->frameGeometry().y() << " / " << barra.bottom() << ", "
                                             << d->frameGeometry().bottom();
    d->reject();
  };
  AlAbrirse(mirar);
  TDatosForm datos(barra_);
  datos.BSelecClick();
  AlAbrirse(mirar);
  TExportarForm(barra_).exec();
  EXPECT_EQ(vistos, 2);
}

// From the start screen, Siguiente and a folder chosen in the data dialog's list lead to the
// course window (step 2), with no course chosen until it closes.
TEST_F(VentanasGrupos, SeleccionarDatosLlevaAElegirCurso) {
  DialogosGuion guion;
  NuevaCarpeta("Curso");
  MostrarBarra();
  AlAbrirse([](QDialog* d) {
    auto* datos = qobject_cast<TDatosForm*>(d);
    ASSERT_NE(datos, nullptr);
    AlAbrirse([](QDialog* lista) {
      auto* s = qobject_cast<TSelecDatosForm*>(lista);
      ASSERT_NE(s, nullptr);
      ASSERT_EQ(s->ListBox1->count(), 1);
      s->ListBox1->setCurrentRow(0);
      QTest::mouseClick(s->BOK, Qt::LeftButton);
    });
    QTest::mouseClick(datos->BSelec, Qt::LeftButton);
  });
  QTest::mouseClick(barra_->BSiguiente, Qt::LeftButton);
  EXPECT_EQ(barra_->Paso, 2);
  ASSERT_NE(CursosForm, nullptr);
  EXPECT_TRUE(CursosForm->isVisible());
  EXPECT_EQ(AlumForm, nullptr);
  EXPECT_EQ(barra_->TNCActual, "");
  EXPECT_EQ(barra_->CarpetaActual, estado_.CarpetaPrograma + "Curso\\");
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(VentanasGrupos, CancelarLosDatosSinCarpetaVuelveAlPrincipio) {
  DialogosGuion guion;
  MostrarBarra();
  guion.ResponderMensaje(RespuestaOK);  // "Antes de continuar debe importar o seleccionar ..."
  int abiertos = 0;
  AlAbrirse([&abiertos](QDialog* d) {
    ++abiertos;
    ASSERT_NE(qobject_cast<TDatosForm*>(d), nullptr);
    qobject_cast<TDatosForm*>(d)->BSalir->click();
  });
  barra_->BAnterior->click();
  EXPECT_EQ(abiertos, 1);
  EXPECT_EQ(barra_->Paso, 0);
  EXPECT_EQ(DatosForm, nullptr);
  EXPECT_EQ(guion.Preguntas().size(), 1u);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(VentanasGrupos, CursosEscribenEnSuTablaYEligenCurso) {
  CarpetaEnBarra("D");
  AgregarFilas(AliasGrupos, "cursos", {{{"N", 4}, {"ABREV", "E2"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "2"}},
                                       {{"N", 9}, {"ABREV", "E1"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}}});
  CursosForm = new TCursosForm(barra_);
  EXPECT_EQ(Columna(AliasGrupos, "cursos", "N"), (std::vector<std::string>{"2", "1"}));
  ASSERT_TRUE(Escribir(CursosForm->DBGridCursos, 0, "TURNO", "T"));  // row 0 in N order: E1
  EXPECT_EQ(Columna(AliasGrupos, "cursos", "TNC"), (std::vector<std::string>{"", "TESO1"}));
  EXPECT_FALSE(Escribir(CursosForm->DBGridCursos, 0, "N", "7"));  // the number is read-only
  CursosForm->close();
  EXPECT_EQ(barra_->TNCActual, "TESO1");
  EXPECT_EQ(barra_->CursoActual, "1");
  delete CursosForm;
  CursosForm = nullptr;
}

// The caption names the current course until the grid moves, then the row's course: also
// after a mouse click on another row while another window was active, when the window
// manager's activation comes after the press that moved the grid.
TEST_F(VentanasGrupos, ElTituloDeCursosSigueLaFilaTrasElPrimerClic) {
  CarpetaEnBarra("D");
  std::vector<Fila> cursos;
  for (int i = 1; i <= 3; ++i)
    cursos.push_back({{"N", i}, {"ABREV", "E" + std::to_string(i)}, {"TURNO", "M"}, {"NIVEL", "ESO"},
                      {"CURSO", std::to_string(i)}, {"TNC", "MESO" + std::to_string(i)}});
  AgregarFilas(AliasGrupos, "cursos", cursos);
  barra_->TNCActual = "MESO3";
  const std::string delante = "Cursos [" + barra_->RutaDatos + "] ";
  CursosForm = new TCursosForm(barra_);
  CursosForm->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(CursosForm));
  EXPECT_EQ(plataforma::ACp1252(CursosForm->windowTitle()), delante + "MESO3");
  // Another window takes the activation, as the user's other work does.
  QWidget otra;
  otra.setGeometry(900, 560, 200, 120);
  otra.show();
  otra.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
  plataforma::RejillaDatos& g = *CursosForm->DBGridCursos;
  for (int fila : {1, 0}) {
    SCOPED_TRACE(fila);
    const QModelIndex i = g.model()->index(fila, g.ColumnaDeCampo("ABREV"));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(i).center());
    ASSERT_EQ(g.currentIndex().row(), fila);
    CursosForm->activateWindow();  // what the desktop does after the press
    ASSERT_TRUE(QTest::qWaitForWindowActive(CursosForm));
    EXPECT_EQ(plataforma::ACp1252(CursosForm->windowTitle()), delante + "MESO" + std::to_string(fila + 1));
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
  }
  CursosForm->close();
  EXPECT_EQ(barra_->TNCActual, "MESO1");
  delete CursosForm;
  CursosForm = nullptr;
}

TEST_F(VentanasGrupos, AsignaturasDelCursoBloquesYCapacidades) {
  CarpetaEnBarra("D");
  barra_->TNCActual = "C1";
  AgregarFilas(AliasGrupos, "cursos", {{{"N", 1}, {"TNC", "C1"}, {"NGRUP", 2}}});
  AgregarFilas(AliasGrupos, "asigcur",
               {{{"N", 1}, {"TNC", "C1"}, {"ASIG", "A"}, {"BLOPT", 2}, {"CUENTA", true}},
                {{"N", 2}, {"TNC", "C1"}, {"ASIG", "B"}, {"BLOPT", 2}, {"CUENTA", true}},
                {{"N", 3}, {"TNC", "C1"}, {"ASIG", "C"}, {"BLOPT", 0}, {"CUENTA", true}},
                {{"N", 4}, {"TNC", "C1"}, {"ASIG", "D"}}});
  AgregarFilas(AliasGrupos, "alum", {Alumno(1, "X", "C1", {"A", "C", "D"}), Alumno(2, "Y", "C1", {"B", "D"})});
  AsigCurForm = new TAsigCurForm(barra_);
  AsigCurForm->FormActivate();
  EXPECT_EQ(AsigCurForm->TAsigCurOpt.RecordCount(), 3);
  EXPECT_EQ(AsigCurForm->TAsigCurCom.RecordCount(), 1);  // D, held by both
  auto oculta = [](int k) {
    return AsigCurForm->DBGridAsigCurOpt->isColumnHidden(AsigCurForm->DBGridAsigCurOpt->ColumnaDeCampo(Campo("NMAXAL", k)));
  };
  EXPECT_FALSE(oculta(2));
  EXPECT_TRUE(oculta(3));

  // A, block 2, unchecked with a click and Space.
  AsigCurForm->show();
  ASSERT_TRUE(plataforma::pruebas::PulsarCelda(*AsigCurForm->DBGridAsigCurOpt, 0, "CUENTA"));
  QTest::keyClick(AsigCurForm->DBGridAsigCurOpt, Qt::Key_Space);
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "CUENTA"), (std::vector<std::string>{"False", "False", "True", ""}));
  // A row added in the grid numbers after every N the course had.
  AsigCurForm->TAsigCurOpt.Append();
  AsigCurForm->TAsigCurOpt.FieldByName("ASIG").SetAsString("NUE");
  AsigCurForm->TAsigCurOpt.Post();
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "N").back(), "5");

  AsigCurForm->close();
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "NDIV"), (std::vector<std::string>{"", "", "", "2", ""}));
  EXPECT_EQ(Columna(AliasGrupos, "asigcur", "NPROF")[3], "2");
  delete AsigCurForm;
  AsigCurForm = nullptr;
}

// The editors' grids as a user types into them: a row inserted from the line menu is typed
// cell by cell with Enter and stored when left; one left untyped is not stored; logical
// fields are check boxes.
TEST_F(VentanasGrupos, LasRejillasSeEscribenComoUnUsuario) {
  DialogosGuion guion;
  CarpetaEnBarra("D");
  barra_->TNCActual = "C1";
  AgregarFilas(AliasGrupos, "nomasg", {{{"N", 1}, {"ABREV", "AA"}, {"NOMBRE", "Uno"}}, {{"N", 2}, {"ABREV", "BB"}}});
  NomAsgForm = new TNomAsgForm(barra_);
  NomAsgForm->show();
  QApplication::setActiveWindow(NomAsgForm);
  plataforma::RejillaDatos& g = *NomAsgForm->Rejilla;
  ASSERT_TRUE(plataforma::pruebas::PulsarCelda(g, 1, "ABREV"));  // BB: the grid's table is the line menu's
  barra_->Inserta->trigger();
  ASSERT_EQ(g.model()->rowCount(), 3);
  const int nueva = g.currentIndex().row();
  plataforma::pruebas::TeclearCelda(g, nueva, "ABREV", "CC");
  EXPECT_EQ(g.CampoDeColumna(g.currentIndex().column()), "ABREV8");  // Enter went on
  for (const char* c : {"C", "C", "8"}) QTest::keyClick(QApplication::focusWidget(), *c);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(g.CampoDeColumna(g.currentIndex().column()), "NOMBRE");
  EXPECT_EQ(Columna(AliasGrupos, "nomasg", "ABREV").size(), 2u);  // not stored while on its row
  plataforma::pruebas::PulsarCelda(g, nueva == 0 ? 1 : 0, "NOMBRE");
  EXPECT_EQ(Columna(AliasGrupos, "nomasg", "ABREV"), (std::vector<std::string>{"AA", "BB", "CC"}));
  EXPECT_EQ(Columna(AliasGrupos, "nomasg", "ABREV8").back(), "CC8");
  EXPECT_EQ(Columna(AliasGrupos, "nomasg", "N").back(), std::to_string(barra_->NLinea));
  // Inserted and left untyped: nothing is stored.
  barra_->Inserta->trigger();
  EXPECT_EQ(g.model()->rowCount(), 4);
  plataforma::pruebas::PulsarCelda(g, g.currentIndex().row() == 0 ? 1 : 0, "NOMBRE");
  EXPECT_EQ(g.model()->rowCount(), 3);
  // A new row typed into and not left is stored when the window closes.
  barra_->Inserta->trigger();
  plataforma::pruebas::TeclearCelda(g, g.currentIndex().row(), "ABREV", "DD");
  NomAsgForm->close();
  EXPECT_EQ(Columna(AliasGrupos, "nomasg", "ABREV"), (std::vector<std::string>{"AA", "BB", "CC", "DD"}));
  delete NomAsgForm;
  NomAsgForm = nullptr;

  // The students' Rep and Anular columns are check boxes; Space toggles one.
  AgregarFilas(AliasGrupos, "alum", {Alumno(1, "X", "C1", {"A"}), Alumno(2, "Y", "C1", {"B"})});
  {
    Tabla alum(AliasGrupos, "alum");
    alum.Open();
    alum.First();
    alum.Edit();
    alum.FieldByName("REPITE").SetAsBoolean(true);
    alum.Post();
  }
  AlumForm = new TAlumForm(barra_);
  AlumForm->show();
  QApplication::setActiveWindow(AlumForm);
  plataforma::RejillaDatos& a = *AlumForm->DBGridAlum;
  const QModelIndex rep = a.model()->index(0, a.ColumnaDeCampo("REPITE"));
  EXPECT_EQ(rep.data(Qt::DisplayRole).toString(), QString());
  EXPECT_EQ(rep.data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(a.model()->index(1, a.ColumnaDeCampo("REPITE")).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  ASSERT_TRUE(plataforma::pruebas::PulsarCelda(a, 0, "ANULAR"));
  QTest::keyClick(&a, Qt::Key_Space);
  EXPECT_EQ(Columna(AliasGrupos, "alum", "ANULAR", "N"), (std::vector<std::string>{"True", "False"}));
  AlumForm->close();
  delete AlumForm;
  AlumForm = nullptr;
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// Every grid of the editors, at 1280 x 800: no title and no usual value cut by its column.
TEST_F(VentanasGrupos, LosTitulosCabenEnSusColumnas) {
  CarpetaEnBarra("D");
  barra_->TNCActual = "MESO1";
  AgregarFilas(AliasGrupos, "cursos", {{{"N", 1}, {"ABREV", "1ESO"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"},
                                        {"TNC", "MESO1"}, {"NGRUP", 3}, {"MAXALUM", 30}, {"NMAXAL1", 30}}});
  AgregarFilas(AliasGrupos, "asigcur", {{{"N", 1}, {"TNC", "MESO1"}, {"ASIG", "FRAN"}, {"HORAS", 2}, {"CUENTA", true},
                                         {"NDIV", 2}, {"MAXALUM", 30}, {"NPROF", 2}, {"BLOPT", 1}, {"NASALUM", 1}}});
  AgregarFilas(AliasGrupos, "alum", {Alumno(1, "García López, María", "MESO1", {"FRAN", "MATE", "LENG"}, false, "A")});
  AgregarFilas(AliasGrupos, "nomasg", {{{"N", 1}, {"ABREV", "MATE"}, {"ABREV8", "MATEMAT"}, {"NOMBRE", "Matemáticas"}}});
  AgregarFilas(AliasGrupos, "prof", {{{"N", 1}, {"ABREV", "PR01"}, {"NOMBRE", "Profesor 1"}, {"DEPART", "Ciencias"}}});
  AgregarFilas(AliasGrupos, "aulas", {{{"N", 1}, {"ABREV", "AU01"}, {"NOMBRE", "Aula 1"}, {"EDIFICIO", "A"}}});
  std::vector<TEditorGrupos*> ventanas{new TCursosForm(barra_), new TAlumForm(barra_), new TAsigCurForm(barra_),
                                       new TNomAsgForm(barra_), new TProfesForm(barra_), new TAulasForm(barra_),
                                       new TGrupForm(barra_)};
  int rejillas = 0;
  for (TEditorGrupos* v : ventanas) {
    v->resize(1280, 800);
    v->show();
    for (auto* g : v->findChildren<plataforma::RejillaDatos*>()) {
      ++rejillas;
      EXPECT_EQ(plataforma::pruebas::TitulosCortados(*g), std::vector<std::string>{});
      EXPECT_EQ(plataforma::pruebas::CeldasCortadas(*g), std::vector<std::string>{});
    }
    v->close();
    delete v;
  }
  EXPECT_EQ(rejillas, 9);
}

// Scrolled to its right end, the students' grid still shows its first column at the left,
// in step with the rows, and a click there makes that row current.
TEST_F(VentanasGrupos, LaPrimeraColumnaQuedaAlDesplazarALaDerecha) {
  CarpetaEnBarra("D");
  barra_->TNCActual = "MESO1";
  AgregarFilas(AliasGrupos, "alum", {Alumno(1, "Zoe", "MESO1", {"MATE"}), Alumno(2, "Ana", "MESO1", {"LENG"})});
  auto* v = new TAlumForm(barra_);
  v->resize(420, 400);
  v->show();
  QApplication::processEvents();
  auto* g = v->findChild<plataforma::RejillaDatos*>();
  ASSERT_NE(g, nullptr);
  g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
  QApplication::processEvents();
  ASSERT_LT(g->columnViewportPosition(0), 0);  // the grid's own first column is scrolled out
  auto* fija = g->findChild<QTableView*>(QStringLiteral("ColumnaFija"));
  ASSERT_NE(fija, nullptr);
  ASSERT_TRUE(fija->isVisible());
  EXPECT_EQ(fija->mapTo(g, QPoint(0, 0)).x(), g->viewport()->mapTo(g, QPoint(0, 0)).x());
  const QModelIndex segunda = fija->model()->index(1, 0);
  const QRect celda = fija->visualRect(segunda);
  ASSERT_TRUE(celda.isValid());
  EXPECT_EQ(fija->indexAt(celda.center()), segunda);
  EXPECT_EQ(fija->visualRect(segunda).top(), g->visualRect(g->model()->index(1, g->model()->columnCount() - 1)).top());
  QTest::mouseClick(fija->viewport(), Qt::LeftButton, {}, celda.center());
  EXPECT_EQ(g->currentIndex().row(), 1);
  v->close();
  delete v;
}

TEST_F(VentanasGrupos, MenuDeLineasSuprimeYRecupera) {
  CarpetaEnBarra("D");
  AgregarFilas(AliasGrupos, "nomasg", {{{"N", 1}, {"ABREV", "AA"}, {"NOMBRE", "Uno"}}, {{"N", 2}, {"ABREV", "BB"}},
                                       {{"N", 3}, {"ABREV", "CC"}}});
  NomAsgForm = new TNomAsgForm(barra_);
  barra_->TablaActual = &NomAsgForm->TablaLista;
  NomAsgForm->TablaLista.First();
  barra_->Suprime->trigger();
  EXPECT_TRUE(barra_->Recupera->isEnabled());
  EXPECT_EQ(Columna(AliasGrupos, "nomasg", "ABREV", "N"), (std::vector<std::string>{"BB", "CC"}));
  NomAsgForm->TablaLista.Last();
  barra_->Recupera->trigger();
  EXPECT_EQ(Columna(AliasGrupos, "nomasg", "ABREV"), (std::vector<std::string>{"BB", "CC", "AA"}));
  EXPECT_EQ(Columna(AliasGrupos, "nomasg", "N"), (std::vector<std::string>{"2", "3", "3"}));
  barra_->Inserta->trigger();
  EXPECT_EQ(NomAsgForm->TablaLista.State(), plataforma::EstadoTabla::Insercion);
  EXPECT_EQ(NomAsgForm->TablaLista.FieldByName("N").AsInteger(), barra_->NLinea);
  NomAsgForm->TablaLista.Cancel();
  delete NomAsgForm;
  NomAsgForm = nullptr;
  EXPECT_EQ(barra_->TablaActual, nullptr);
}

TEST_F(VentanasGrupos, ExportarDesdeElDialogo) {
  CarpetaEnBarra("D");
  AgregarFilas(AliasGrupos, "cursos", {{{"N", 1}, {"ABREV", "E1"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"},
                                        {"TNC", "MESO1"}}});
  AgregarFilas(AliasGrupos, "tipgrup", {{{"N", 1}, {"TNC", "MESO1"}, {"TNCG", "MESO1A"}, {"GRUPO", "A"}}});
  CrearTablaIntercambio(TablasIntercambio::GruposT(TConvertidor::Seneca));
  TExportarForm exportar(barra_);
  exportar.BOK->click();
  EXPECT_EQ(exportar.result(), QDialog::Accepted);
  EXPECT_EQ(Columna(CarpetaIntercambio, "GRUPOST", "ABREV"), std::vector<std::string>{"E1A"});
  EXPECT_TRUE(fs::exists(TTemp("TIPGRUP.DBF")));
}

class Listados : public VentanasGrupos {
 protected:
  void SetUp() override {
    VentanasGrupos::SetUp();
    CarpetaEnBarra("D");
    barra_->TNCActual = "C1";
    AgregarFilas(AliasGrupos, "alum",
                 {Alumno(1, "Zoe", "C1", {"MAT:2"}, false, "B"), Alumno(2, "Ana", "C1", {"", "MAT:1", "FRA"}, true, "A"),
                  Alumno(3, "Luis", "C1", {"MAT:2"}, false, "A"), Alumno(4, "Otro", "C2", {"MAT:2"}, false, "A")});
    SelecListadosForm = new TSelecListadosForm(barra_);
  }
  void TearDown() override {
    delete SelecListadosForm;
    SelecListadosForm = nullptr;
    VentanasGrupos::TearDown();
  }
};

TEST_F(Listados, UnaListaPorGrupoEnPaginasPropias) {
  TListadosbForm listado(barra_);
  const auto textos = Textos(listado.QR.Maquetar());
  ASSERT_EQ(textos.size(), 2u);
  EXPECT_EQ(textos[0], (std::vector<std::string>{"Listado de alumnos de C1", "Grupo:", "A", "Nº", "Nombre", "Asignaturas",
                                                 "1", "Ana", "MAT, FRA", "2", "Luis", "MAT"}));
  EXPECT_EQ(textos[1], (std::vector<std::string>{"Grupo:", "B", "Nº", "Nombre", "Asignaturas", "3", "Zoe", "MAT"}));
  EXPECT_EQ(Textos(listado.QR.Maquetar()), textos);  // a second run (the preview's) gives the same
}

TEST_F(Listados, FiltrosYSinAsignaturas) {
  SelecListadosForm->EditAsig->setText(QStringLiteral("MAT"));
  SelecListadosForm->EditDiv->setText(QStringLiteral("2"));
  SelecListadosForm->CBMostrarAsig->setChecked(false);
  SelecListadosForm->CBSepararGrupos->setChecked(false);
  TListadosForm listado(barra_);
  EXPECT_EQ(listado.LabelTitulo->Texto, "Listado de alumnos de C1 con la asignatura MAT división 2");
  const auto textos = Textos(listado.QR.Maquetar());
  ASSERT_EQ(textos.size(), 1u);
  EXPECT_EQ(textos[0], (std::vector<std::string>{listado.LabelTitulo->Texto, "Nº", "Grupo", "Nombre", "Asignaturas", "1",
                                                 "A", "Luis", "", "2", "B", "Zoe", ""}));

  SelecListadosForm->EditGrup->setText(QStringLiteral("Q"));
  SelecListadosForm->CBSepararGrupos->setChecked(true);
  TListadosbForm vacio(barra_);
  EXPECT_TRUE(vacio.QR.Maquetar().empty());  // no student of group Q: no page
}

// A listing exported from its preview keeps its title whole in the spreadsheets and tables,
// as Debian's readers read them (libwps' wks2csv and LibreOffice): a title of 40
// characters, the group's letter last.
TEST_F(Listados, ElTituloLlegaEnteroALasHojasExportadas) {
  using plataforma::informe::Formato;
  barra_->TNCActual = "1BACH1";
  AgregarFilas(AliasGrupos, "alum", {Alumno(5, "Eva", "1BACH1", {"MAT"}, false, "A")});
  SelecListadosForm->EditGrup->setText(QStringLiteral("A"));
  SelecListadosForm->CBSepararGrupos->setChecked(false);
  TListadosForm listado(barra_);
  const std::string titulo = "Listado de alumnos de 1BACH1 del grupo A";
  ASSERT_EQ(listado.LabelTitulo->Texto, titulo);
  ASSERT_EQ(titulo.size(), 40u);
  plataforma::informe::VentanaVistaPrevia vista(listado.QR.Maquetar(), titulo);
  DialogosGuion guion;
  const fs::path carpeta = unidad_ / "exportes";
  fs::create_directory(carpeta);
  std::vector<fs::path> hojas;
  for (Formato f : {Formato::QuattroPro, Formato::Lotus, Formato::Csv, Formato::Dif}) {
    const std::string ext = plataforma::informe::DatosDe(f).extension;
    const fs::path archivo = carpeta / ("lista_" + ext + "." + ext);
    guion.ResponderArchivo(DialogosGuion::Tipo::GuardarArchivo, plataforma::RutaPrograma(archivo));
    ASSERT_TRUE(vista.Exportar(f)) << ext;
    if (f != Formato::Csv) hojas.push_back(archivo);
  }
  EXPECT_NE(plataforma::pruebas::LeerArchivo(carpeta / "lista_csv.csv").find(titulo), std::string::npos);
  if (!plataforma::pruebas::HayWks2csv()) GTEST_SKIP() << "falta wks2csv (libwps-tools)";
  for (const char* hoja : {"lista_wb1.wb1", "lista_WK1.WK1"})
    EXPECT_NE(plataforma::pruebas::HojaConWks2csv(carpeta / hoja).find("\"" + titulo + "\""), std::string::npos)
        << hoja;
  if (!plataforma::pruebas::HayLibreOffice()) GTEST_SKIP() << "falta LibreOffice (libreoffice-calc-nogui)";
  const fs::path leidas = carpeta / "leidas";
  ASSERT_TRUE(plataforma::pruebas::ConvertirConLibreOffice(hojas, leidas, "csv:Text - txt - csv (StarCalc):44,34,76",
                                                           unidad_ / "perfil"));
  for (const char* leida : {"lista_wb1.csv", "lista_WK1.csv", "lista_DIF.csv"}) {
    const std::string texto = plataforma::pruebas::LeerArchivo(leidas / leida);
    EXPECT_NE(texto.find(titulo), std::string::npos) << leida << ": " << texto;
  }
  EXPECT_TRUE(guion.Inesperadas().empty());
}
