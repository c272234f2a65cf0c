// A new school typed from nothing with the mouse and the keys, as a head of studies does:
// the rows the empty grids offer by themselves, the codes the new records come with, and
// the file saved by each command and opened again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <string>

#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"
#include "platform/gui/tests/rejilla_prueba.h"
#include "timetable/dataentry/gui/tests/marco_prueba.h"
#include "timetable/data/datos.h"
#include "timetable/data/estados.h"
#include "timetable/shell/gui/asistente_entrar_datos.h"
#include "timetable/shell/gui/tests/teclado_prueba.h"

namespace {

using Tipo = plataforma::DialogosGuion::Tipo;

// How the row typed is left before the save, and the command that saves.
enum class Salida { EditorAbierto, Confirmada, OtraPestana, PasoDelAsistente };
enum class Orden { Menu, Boton, Pregunta, Estado };
struct TCasoEntrada {
  Salida salida;
  Orden orden;
};

class NuevaEscuela : public MarcoDePrueba {
 protected:
  void SetUp() override {
    MarcoDePrueba::SetUp();
    ventana->resize(1280, 800);
    ventana->show();
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
  }

  // New data ("Datos nuevos", or "Entrada de datos" of the first menu with the guide).
  void Nuevos(bool asistente) {
    guion.ResponderMensaje(plataforma::RespuestaOK);  // "Se ha habilitado espacio ..."
    AlAbrirse([](QDialog* d) { d->accept(); });        // the general parameters as they come
    if (asistente) ventana->Item("MAsistenteEntrarDatos1")->trigger();
    else ventana->FileNew();
    ASSERT_NE(M(), nullptr);
    // The main window the active one again once the dialogs are gone, as its user finds it.
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
  }
  // A button of the guide clicked, the main window active again afterwards.
  void EnAsistente(QPushButton* boton) {
    QTest::mouseClick(boton, Qt::LeftButton);
    ventana->activateWindow();
    QTest::qWaitForWindowActive(ventana);
  }

  // A click on the cell and the keys, the editor left open (no Return).
  static void TeclearSinConfirmar(plataforma::RejillaDatos* g, int fila, const char* campo, const char* texto) {
    ASSERT_TRUE(plataforma::pruebas::PulsarCelda(*g, fila, campo)) << campo;
    QTest::keyClicks(g, QString::fromLatin1(texto, 1));
    QApplication::processEvents();
    QWidget* editor = plataforma::pruebas::EditorAbierto(*g);
    ASSERT_NE(editor, nullptr) << campo;
    QTest::keyClicks(plataforma::pruebas::DestinoTeclas(editor), QString::fromLatin1(texto + 1));
  }

  // "Salvar datos" chosen in the "Archivos" menu with the mouse.
  void SalvarPorMenu() {
    QMenuBar* barra = ventana->MenuDatos;
    auto* menu = ventana->findChild<QMenu*>(QStringLiteral("MArchivos"));
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    QAction* salvar = ventana->Item("MSalvarDatos");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(salvar).center());
    QApplication::processEvents();
  }
  void SalvarPorBoton() { QTest::mouseClick(ventana->Boton("SpeedButton3"), Qt::LeftButton); }

  // The lines in use as "ASIG NHORAS".
  static std::vector<std::string> Lineas() {
    std::vector<std::string> v;
    for (int i = 0; i < NumAsignaturas; ++i)
      if (Asignaturas[i].Indice != kNinguno) v.push_back(std::string(Asignaturas[i].ASIG) + " " + Asignaturas[i].NHORAS);
    return v;
  }
};

class EntradaNueva : public NuevaEscuela, public ::testing::WithParamInterface<TCasoEntrada> {};

// The first line of a new school typed into the row the lines tab offers by itself reaches
// the file whichever command saves (the menu, the tool button, the question before another
// file is opened, a saved state) and however the row was left: its last cell still in its
// editor, confirmed with Return, the tab left for another, or the guide's next step.
TEST_P(EntradaNueva, LaPrimeraLineaTecleadaEnLaFilaQueOfreceLaPestanaSeGuarda) {
  const TCasoEntrada c = GetParam();
  const bool asistente = c.salida == Salida::PasoDelAsistente;
  ASSERT_NO_FATAL_FAILURE(Nuevos(asistente));
  TMarcoDatos* m = M();
  // The subject's name in the row the names tab offers, then the line in that of the lines tab.
  teclado::Teclear(m->DBGridNomAsg, 0, "ABREV", "MAT");
  if (asistente) {
    for (int paso = 2; paso <= 6; ++paso) EnAsistente(FormAsistenteEntrarDatos->BSiguiente);
    ASSERT_EQ(FormAsistenteEntrarDatos->Paso, 6);
  } else {
    teclado::PulsarPestana(m->PageControl, m->TabAsig);
  }
  ASSERT_EQ(m->RejillaActual, m->DBGridAsig);
  ASSERT_EQ(D().TablaAsig.State(), plataforma::EstadoTabla::Insercion);  // the row offered
  teclado::Teclear(m->DBGridAsig, 0, "ASIG", "MAT");
  if (c.salida == Salida::EditorAbierto) {
    TeclearSinConfirmar(m->DBGridAsig, 0, "NHORAS", "3");
  } else {
    teclado::Teclear(m->DBGridAsig, 0, "NHORAS", "3");
    if (c.salida == Salida::OtraPestana) teclado::PulsarPestana(m->PageControl, m->TabNomAsg);
    if (asistente) {
      EnAsistente(FormAsistenteEntrarDatos->BSiguiente);
      EnAsistente(FormAsistenteEntrarDatos->BCerrar);
    }
  }

  // Saved as NUEVA.DAT through save-as; at the question before another file is opened
  // ("¿Salvar?" answered Yes, and Yes again to keeping the name ANONIMO) as anonimo.dat.
  const std::string ruta = Inicio(c.orden == Orden::Pregunta ? "anonimo.dat" : "NUEVA.DAT");
  if (c.orden == Orden::Estado) {
    // "Salvar estado actual": the state file holds what the grid shows.
    ventana->Item("MSalvarestadoactual")->trigger();
    ASSERT_EQ(LeerDatos(RutaEstado(1).c_str()), 1);
    EXPECT_EQ(Lineas(), std::vector<std::string>{"MAT 3"});
    return;
  }
  if (c.orden == Orden::Pregunta) {
    guion.ResponderMensaje(plataforma::RespuestaSi);
    guion.ResponderMensaje(plataforma::RespuestaSi);
  } else {
    guion.ResponderArchivo(Tipo::GuardarArchivo, ruta);
    if (c.orden == Orden::Menu) SalvarPorMenu();
    else SalvarPorBoton();
    ASSERT_EQ(ArchivoDatos, ruta);
  }
  guion.ResponderArchivo(Tipo::AbrirArchivo, ruta);
  ventana->FileOpen();
  EXPECT_EQ(Lineas(), std::vector<std::string>{"MAT 3"});
  EXPECT_EQ(NumNombresAsig, 1);
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EntradaNueva,
    ::testing::Values(TCasoEntrada{Salida::EditorAbierto, Orden::Boton}, TCasoEntrada{Salida::EditorAbierto, Orden::Menu},
                      TCasoEntrada{Salida::Confirmada, Orden::Boton}, TCasoEntrada{Salida::Confirmada, Orden::Menu},
                      TCasoEntrada{Salida::OtraPestana, Orden::Boton}, TCasoEntrada{Salida::Confirmada, Orden::Pregunta},
                      TCasoEntrada{Salida::PasoDelAsistente, Orden::Menu},
                      TCasoEntrada{Salida::PasoDelAsistente, Orden::Boton},
                      TCasoEntrada{Salida::EditorAbierto, Orden::Estado}));

// A new teacher, group or room comes with its number as its code ("10"): a click into the
// code and the keys typed replace it, as a user expects, and the record keeps what was typed;
// the preference window beside the panel follows the corrected code.
TEST_F(NuevaEscuela, ElCodigoPropuestoDeUnaFichaNuevaSeSustituyeAlTeclear) {
  using B = plataforma::BotonNavegador;
  ASSERT_NO_FATAL_FAILURE(Nuevos(false));
  TMarcoDatos* m = M();
  const struct {
    QWidget* pestana;
    plataforma::NavegadorDatos* navegador;
    plataforma::EditorCampo* abrev;
    plataforma::EditorCampo* numero;
    TEntidad* fichas;
    const char* codigo;
  } casos[] = {{m->TabProfes, m->wwDBNavigator1, m->wwDBEditAbrevProf, m->wwDBEditNumProf, FichasProfesores, "GAR"},
               {m->TabGrupos, m->wwDBNavigator2, m->wwDBEditAbrevGrup, m->wwDBEditNumGrup, FichasGrupos, "1A"},
               {m->TabAulas, m->wwDBNavigator3, m->wwDBEditAbrevAula, m->wwDBEditNumAula, FichasAulas, "LAB"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    teclado::PulsarPestana(m->PageControl, c.pestana);
    teclado::Pulsar(c.navegador, B::Insertar);
    ASSERT_EQ(c.abrev->text(), QStringLiteral("10"));
    QTest::mouseClick(c.abrev, Qt::LeftButton, {}, c.abrev->rect().center());
    QTest::keyClicks(c.abrev, QString::fromLatin1(c.codigo));
    QTest::mouseClick(c.numero, Qt::LeftButton, {}, c.numero->rect().center());
    QTest::keyClicks(c.numero, QStringLiteral("7"));
    teclado::Pulsar(c.navegador, B::Grabar);
    EXPECT_STREQ(c.fichas[0].ABREV, c.codigo);
    EXPECT_EQ(c.fichas[0].N, 7);
    // Corrected again: the preference window beside the panel names the record by its new code.
    QTest::mouseClick(c.abrev, Qt::LeftButton, {}, c.abrev->rect().center());
    QTest::keyClicks(c.abrev, QStringLiteral("X"));
    teclado::Pulsar(c.navegador, B::Grabar);
    EXPECT_STREQ(c.fichas[0].ABREV, "X");
    ASSERT_NE(FormPref, nullptr);
    EXPECT_TRUE(FormPref->windowTitle().endsWith(QStringLiteral(": X"))) << FormPref->windowTitle().toStdString();
  }
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

// Rows added with the Insert key to the names and the lines of a new school each show a
// number of their own at once, in the order the grid shows them, the tab never left.
TEST_F(NuevaEscuela, CadaFilaInsertadaMuestraSuPropioNumero) {
  ASSERT_NO_FATAL_FAILURE(Nuevos(false));
  TMarcoDatos* m = M();
  // A new name or line goes before the current one.
  using Vs = std::vector<std::string>;
  const struct {
    plataforma::RejillaDatos* g;
    const char* campo;
    Vs esperadas;
  } casos[] = {{m->DBGridNomAsg, "ABREV", {"1 FIS", "2 LEN", "3 MAT"}},
               {m->DBGridAsig, "ASIG", {"1 FIS", "2 LEN", "3 MAT"}}};
  for (const auto& [g, campo, esperadas] : casos) {
    SCOPED_TRACE(campo);
    if (g == m->DBGridAsig) teclado::PulsarPestana(m->PageControl, m->TabAsig);
    teclado::Teclear(g, 0, campo, "MAT");  // the row the empty grid offers
    for (const char* codigo : {"LEN", "FIS"}) {
      g->setFocus();
      QTest::keyClick(g, Qt::Key_Insert);
      QApplication::processEvents();
      teclado::TeclearActual(g, campo, codigo);
    }
    std::vector<std::string> vistas;
    for (int r = 0; r < g->model()->rowCount(); ++r)
      vistas.push_back(plataforma::ACp1252(g->model()->index(r, g->ColumnaDeCampo("N")).data().toString()) + " " +
                       plataforma::ACp1252(g->model()->index(r, g->ColumnaDeCampo(campo)).data().toString()));
    EXPECT_EQ(vistas, esperadas);
  }
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

// A row added with the Insert key to the names, the lines or a teacher's lines of a new school
// is kept only when something is typed into it: Escape drops it, and nothing of it reaches
// the model, the read-back before a run or the file saved; a row typed into is saved as typed.
enum class Rejilla { Nombres, Lineas, LineasDelProfesor };
struct TCasoInsercion {
  Rejilla rejilla;
  bool teclea;
};
class FilaInsertada : public NuevaEscuela, public ::testing::WithParamInterface<TCasoInsercion> {};

TEST_P(FilaInsertada, SeGuardaSoloLoTecleado) {
  using B = plataforma::BotonNavegador;
  const TCasoInsercion c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Nuevos(false));
  TMarcoDatos* m = M();
  teclado::Teclear(m->DBGridNomAsg, 0, "ABREV", "MAT");
  plataforma::RejillaDatos* g = m->DBGridNomAsg;
  const char* campo = "ABREV";
  if (c.rejilla == Rejilla::Lineas) {
    teclado::PulsarPestana(m->PageControl, m->TabAsig);
    g = m->DBGridAsig;
    campo = "ASIG";
    teclado::Teclear(g, 0, "ASIG", "MAT");
    teclado::Teclear(g, 0, "NHORAS", "3");
  } else if (c.rejilla == Rejilla::LineasDelProfesor) {
    teclado::PulsarPestana(m->PageControl, m->TabProfes);
    teclado::Pulsar(m->wwDBNavigator1, B::Insertar);  // teacher "10"
    teclado::Pulsar(m->wwDBNavigator1, B::Grabar);
    g = m->DBGridAsigProf;
    campo = "ASIG";
  }
  const int filas = g->model()->rowCount();
  if (filas > 0) ASSERT_TRUE(plataforma::pruebas::PulsarCelda(*g, 0, campo));
  else g->setFocus();
  QTest::keyClick(g, Qt::Key_Insert);
  QApplication::processEvents();
  ASSERT_EQ(g->model()->rowCount(), filas + 1);
  if (c.teclea) {
    teclado::TeclearActual(g, campo, "LEN");
    if (c.rejilla != Rejilla::Nombres) teclado::TeclearActual(g, "NHORAS", "2");
  } else {
    QTest::keyClick(g, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(g->model()->rowCount(), filas);
  }
  m->GuardarDatosEnMemoria();  // what a run reads back first
  const std::string ruta = Inicio("NUEVA.DAT");
  guion.ResponderArchivo(Tipo::GuardarArchivo, ruta);
  SalvarPorMenu();
  guion.ResponderArchivo(Tipo::AbrirArchivo, ruta);
  ventana->FileOpen();
  std::vector<std::string> nombres;
  for (int i = 0; i < NumNombresAsig; ++i)
    if (NombresAsig[i].Indice != kNinguno) nombres.push_back(NombresAsig[i].ABREV);
  using Vs = std::vector<std::string>;
  switch (c.rejilla) {
    case Rejilla::Nombres:
      EXPECT_EQ(nombres, c.teclea ? (Vs{"MAT", "LEN"}) : Vs{"MAT"});
      break;
    case Rejilla::Lineas:
      EXPECT_EQ(nombres, Vs{"MAT"});
      EXPECT_EQ(Lineas(), c.teclea ? (Vs{"MAT 3", "LEN 2"}) : Vs{"MAT 3"});
      break;
    case Rejilla::LineasDelProfesor:
      EXPECT_EQ(Lineas(), c.teclea ? Vs{"LEN 2"} : Vs{});
      if (c.teclea) EXPECT_STREQ(Asignaturas[0].PROF, "10");
      break;
  }
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

std::string NombreCaso(const ::testing::TestParamInfo<TCasoInsercion>& i) {
  const char* rejillas[] = {"Nombres", "Lineas", "LineasDelProfesor"};
  return std::string(rejillas[static_cast<int>(i.param.rejilla)]) + (i.param.teclea ? "Tecleada" : "Escape");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FilaInsertada,
    ::testing::Values(TCasoInsercion{Rejilla::Nombres, false}, TCasoInsercion{Rejilla::Nombres, true},
                      TCasoInsercion{Rejilla::Lineas, false}, TCasoInsercion{Rejilla::Lineas, true},
                      TCasoInsercion{Rejilla::LineasDelProfesor, false},
                      TCasoInsercion{Rejilla::LineasDelProfesor, true}),
    NombreCaso);

}  // namespace
