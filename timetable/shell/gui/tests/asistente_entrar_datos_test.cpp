// The data-entry guide through a real main window: the step's tab alone with its grid
// current, the menu and tool bar hidden while it is open, and everything back on "Cerrar";
// what is typed into the data frame while the guide leads is kept, and the grid steps take
// new rows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/rejilla.h"
#include "platform/tests/carpeta_temporal.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/shell/gui/asistente_entrar_datos.h"
#include "timetable/model/modelo.h"
#include "timetable/data/datos.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/teclado_prueba.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"

namespace {

using plataforma::DeCp1252;

class AsistenteEntrarDatos : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    InstalarTransferencia();
  }
  TMarcoDatos* M() const { return qobject_cast<TMarcoDatos*>(MarcoDatos); }
  TFormAsistenteEntrarDatos* G() const { return FormAsistenteEntrarDatos; }
  // The data tabs shown, by name.
  std::vector<std::string> Visibles() const {
    std::vector<std::string> nombres;
    QTabWidget* p = M()->PageControl;
    for (int i = 0; i < p->count(); ++i)
      if (p->isTabVisible(i)) nombres.push_back(p->widget(i)->objectName().toStdString());
    return nombres;
  }
  // "Entrada de datos" of the first menu: new data, then the guide.
  void Abrir() {
    guion.ResponderMensaje(plataforma::RespuestaOK);
    AlAbrirse([](QDialog* dialogo) { dialogo->reject(); });
    ventana->Item("MAsistenteEntrarDatos1")->trigger();
    ASSERT_NE(M(), nullptr);
    ASSERT_NE(G(), nullptr);
  }
};

TEST_F(AsistenteEntrarDatos, CadaPasoMuestraSoloSuPestanaConSuTextoYSuRejilla) {
  EXPECT_TRUE(ventana->Item("MAsistenteEntrarDatos1")->isEnabled());
  Abrir();
  EXPECT_FALSE(G()->isHidden());
  EXPECT_EQ(ventana->Menu(), ventana->MenuDatos);
  EXPECT_TRUE(ventana->menuWidget()->isHidden());
  EXPECT_TRUE(ventana->SpeedBarInicio->isHidden());
  EXPECT_EQ(ventana->AltoPanel(ventana->PanelSol), 0);  // "Ver solo Datos"

  struct Paso {
    const char* pestana;
    const char* texto;
    int ayuda;
  };
  const Paso pasos[10] = {
      {"TabNomAsg", "Escriba las abreviaturas y los nombres de todas las asignaturas que vaya a usar.", 1032},
      {"TabProfes", "Complete la ficha de todos los profesores, incluyendo las preferencias.", 1033},
      {"TabGrupos", "Complete la ficha de todos los grupos, incluyendo las preferencias.", 1034},
      {"TabAulas", "Complete la ficha de todas las aulas, incluyendo las preferencias.", 1035},
      {"TabDepart", "Escriba asignaturas de los departamentos. Consulte la ayuda para elegir entre las distintas vías posibles",
       1036},
      {"TabAsig", "Escriba una línea para cada asignatura de cada grupo.", 1038},
      {"TabConex", "Revise las conexiones.", 1040},
      {"TabProfes", "Revise las horas de todos los profesores, comprobando las sumas.", 1033},
      {"TabGrupos", "Revise las horas de todos los grupos, comprobando las sumas.", 1034},
      {"TabAulas", "Revise las horas de todas las aulas, comprobando las sumas.", 1035}};
  for (int k = 0; k < 10; ++k) {
    if (k > 0) G()->BSiguiente->click();
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(G()->Paso, k + 1);
    EXPECT_EQ(Visibles(), std::vector<std::string>{pasos[k].pestana});
    EXPECT_EQ(M()->PageControl->currentWidget()->objectName().toStdString(), pasos[k].pestana);
    EXPECT_EQ(G()->LTexto->text(), DeCp1252(pasos[k].texto));
    EXPECT_EQ(G()->HelpContext(), pasos[k].ayuda);
  }
  // The step's grid is the frame's current one.
  G()->Paso = 5;
  G()->BSiguienteClick();
  EXPECT_EQ(M()->RejillaActual, M()->DBGridAsig);
  G()->Paso = 2;
  G()->BAnteriorClick();
  G()->BAnteriorClick();
  EXPECT_EQ(G()->Paso, 1);
  EXPECT_EQ(M()->RejillaActual, M()->DBGridNomAsg);
  // A tab the user shows in between is hidden again by the next step.
  M()->PageControl->setTabVisible(M()->PageControl->indexOf(M()->TabConex), true);
  for (int k = 0; k < 12; ++k) G()->BSiguiente->click();
  EXPECT_EQ(G()->Paso, 10);
  EXPECT_EQ(Visibles(), std::vector<std::string>{"TabAulas"});

  G()->BCerrar->click();
  EXPECT_TRUE(G()->isHidden());
  // Every tab is back, but for those the general parameters leave out.
  EXPECT_EQ(Visibles(), (std::vector<std::string>{"TabNomAsg", "TabProfes", "TabGrupos", "TabAulas", "TabDepart",
                                                  "TabAsig", "TabConex", "TabResPref", "TabComent"}));
  EXPECT_FALSE(ventana->menuWidget()->isHidden());
  EXPECT_EQ(ventana->Menu(), ventana->MenuDatos);
  EXPECT_FALSE(ventana->SpeedBarInicio->isHidden());
  EXPECT_GT(ventana->AltoPanel(ventana->PanelSol), 0);  // "Ver Datos y Solución"
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(AsistenteEntrarDatos, ConDatosElSegundoMenuNoCreaDatosNuevosYElIdiomaDaLosTextos) {
  plataforma::pruebas::EscribirArchivo(inicio_ / "castellano.IDI",
                                       "[AsistenteEntrarDatos]\nLTextoConex=Mire las conexiones.\n");
  ventana->AbrirArchivoIdioma();
  NuevosDatos();
  QWidget* marco = MarcoDatos;
  DatosModificados = 1;  // new data would ask first
  ventana->Item("MAsistenteEntrarDatos2")->trigger();
  EXPECT_EQ(MarcoDatos, marco);
  EXPECT_EQ(DatosModificados, 1);
  ASSERT_NE(G(), nullptr);
  G()->Paso = 6;
  G()->BSiguienteClick();
  EXPECT_EQ(G()->LTexto->text(), QStringLiteral("Mire las conexiones."));
  EXPECT_EQ(Visibles(), std::vector<std::string>{"TabConex"});
  UsarPrGrAs = UsarProfIndet = 1;
  G()->BCerrarClick();
  EXPECT_EQ(Visibles().size(), 11u);
  UsarPrGrAs = UsarProfIndet = 0;
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(AsistenteEntrarDatos, SeArrastraPorSuFondoYNoSaleDeLaPantalla) {
  Abrir();
  const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(G()->x(), pantalla.width() - G()->width() - 10);
  EXPECT_EQ(G()->y(), pantalla.height() - 150);
  // Beyond the right edge: flush with it; above the top: at 0.
  G()->Draw3D1MouseDown(10, 10);
  G()->Draw3D1MouseUp(10 + 500, 10 - 5000);
  EXPECT_EQ(G()->x(), pantalla.width() - G()->width());
  EXPECT_EQ(G()->y(), 0);
  G()->Draw3D1MouseDown(100, 10);
  G()->Draw3D1MouseUp(40, 50);
  EXPECT_EQ(G()->x(), pantalla.width() - G()->width() - 60);
  EXPECT_EQ(G()->y(), 40);
  G()->BCerrarClick();
}

// ---------------------------------------------------------------------------------------
// Entering a school with the guide, as a user does: the guide's buttons clicked in its own
// window, then a click back into the main window to type there.

using plataforma::BotonNavegador;
using teclado::Pulsar;
using teclado::Teclear;
using teclado::TeclearActual;
using Tipo = plataforma::DialogosGuion::Tipo;

class EntradaGuiada : public AsistenteEntrarDatos {
 protected:
  void SetUp() override {
    AsistenteEntrarDatos::SetUp();
    UsarProfIndet = UsarAulaIndet = UsarConexFlex = UsarPrGrAs = UsarMacrosPref = ImpedirNombresNuevos = 0;
    HayErrores = ErroresEnAsignaturas = 0;
    ventana->show();
    Abrir();
    Activar(ventana);
  }

  // A click on a window brings it to the front, when it takes the focus at all. Under a
  // window manager the activation comes later: what the test does next waits for it, as a
  // user's typing goes to the window in front.
  static void Activar(QWidget* w) {
    if (!(w->windowFlags() & Qt::WindowDoesNotAcceptFocus)) {
      w->activateWindow();
      QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 5000);
    }
    QApplication::processEvents();
  }
  // A button of the guide clicked in the guide's window; then back into the main window.
  void EnAsistente(QPushButton* boton) {
    Activar(G());
    QTest::mouseClick(boton, Qt::LeftButton);
    Activar(ventana);
  }
  void IrAlPaso(int paso) {
    for (int k = 0; k < 10 && G()->Paso < paso; ++k) EnAsistente(G()->BSiguiente);
    for (int k = 0; k < 10 && G()->Paso > paso; ++k) EnAsistente(G()->BAnterior);
    ASSERT_EQ(G()->Paso, paso);
  }
  // A teacher, group or room through its tab's panel: the navigator's insert (or the row in
  // view), the fields typed, the navigator's check mark.
  using Campos = std::vector<std::pair<plataforma::EditorCampo*, const char*>>;
  static void Ficha(plataforma::NavegadorDatos* navegador, const Campos& campos, bool nueva = true) {
    if (nueva) Pulsar(navegador, BotonNavegador::Insertar);
    for (const auto& [editor, texto] : campos) Teclear(editor, texto);
    Pulsar(navegador, BotonNavegador::Grabar);
  }
  // What the panel shows, field by field.
  static std::vector<std::string> Mostrado(const Campos& campos) {
    std::vector<std::string> v;
    for (const auto& c : campos) v.push_back(plataforma::ACp1252(c.first->text()));
    return v;
  }
  // The records in use by code: teachers "NOMBRE|MAXHDIA", groups
  // "NIVEL|CURSO|GRUPO|MAXALUM|DESCRIP", rooms "NOMBRE|MAXALUM|EDIFICIO".
  static std::map<std::string, std::string> Fichas(const TEntidad* fichas, int cuenta) {
    std::map<std::string, std::string> v;
    for (int i = 0; i < cuenta; ++i) {
      const TEntidad& e = fichas[i];
      if (e.Indice == kNinguno) continue;
      const std::string n = std::to_string(e.MAXALUM);
      v[e.ABREV] = fichas == FichasProfesores ? std::string(e.NOMBRE) + "|" + n
                   : fichas == FichasGrupos
                       ? std::string(e.G.NIVEL) + "|" + e.G.CURSO + "|" + e.G.GRUPO + "|" + n + "|" + e.DESCRIP
                       : std::string(e.NOMBRE) + "|" + n + "|" + e.EDIFICIO;
    }
    return v;
  }
  // Insert pressed in a grid, as on the keyboard: a new row shown besides the stored ones,
  // stored once typed into.
  static void Insertar(plataforma::RejillaDatos* g) {
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Insert);
    QApplication::processEvents();
    ASSERT_EQ(g->DataSource()->State(), plataforma::EstadoTabla::Insercion) << g->objectName().toStdString();
    ASSERT_EQ(g->model()->rowCount(), g->DataSource()->RecordCount() + 1) << g->objectName().toStdString();
  }
  static std::map<std::string, std::string> Nombres() {
    std::map<std::string, std::string> v;
    for (int i = 0; i < NumNombresAsig; ++i)
      if (NombresAsig[i].Indice != kNinguno) v[NombresAsig[i].ABREV] = NombresAsig[i].NOMBRE;
    return v;
  }
  // Lines in use as "ASIG GRUP PROF AULA0 NHORAS".
  static std::set<std::string> Lineas() {
    std::set<std::string> v;
    for (int i = 0; i < NumAsignaturas; ++i) {
      const TAsignatura& a = Asignaturas[i];
      if (a.Indice == kNinguno) continue;
      v.insert(std::string(a.ASIG) + " " + a.GRUP + " " + a.PROF + " " + a.AULA[0] + " " + a.NHORAS);
    }
    return v;
  }
};

// Groups and rooms typed into their panels while the guide leads, new and edited, confirmed
// or left for the guide's next step, reach the model as the panel shows them.
TEST_F(EntradaGuiada, LasFichasTecleadasEnElAsistenteSonLasQueSeGuardan) {
  TMarcoDatos* m = M();
  const Campos grupo1 = {{m->wwDBEditAbrevGrup, "1A"}, {m->wwDBEditNivel, "ESO"}, {m->wwDBEditCurso, "1"},
                         {m->wwDBEditGrupo, "A"}, {m->wwDBEditAlumGrup, "25"}};
  const Campos grupo2 = {{m->wwDBEditAbrevGrup, "1B"}, {m->wwDBEditNivel, "ESO"}, {m->wwDBEditCurso, "1"},
                         {m->wwDBEditGrupo, "B"}, {m->wwDBEditAlumGrup, "24"}};
  const Campos aula = {{m->wwDBEditAbrevAula, "A1"}, {m->wwDBEditNomAula, "Aula uno"}, {m->wwDBEditMaxAAula, "30"},
                       {m->wwDBEditEdif, "B"}};
  IrAlPaso(3);
  Ficha(m->wwDBNavigator2, grupo1);
  EXPECT_EQ(Mostrado(grupo1), (std::vector<std::string>{"1A", "ESO", "1", "A", "25"}));
  // Another program in front and back again: the frame left and activated anew.
  {
    QWidget otra;
    otra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&otra));
    Activar(&otra);
    Activar(ventana);
  }
  Ficha(m->wwDBNavigator2, grupo2);
  IrAlPaso(4);
  Ficha(m->wwDBNavigator3, aula);
  // A second room typed and not confirmed: the guide's next step keeps it, as a tab change does.
  Pulsar(m->wwDBNavigator3, BotonNavegador::Insertar);
  Teclear(m->wwDBEditAbrevAula, "LAB");
  Teclear(m->wwDBEditNomAula, "Laboratorio");
  EnAsistente(G()->BSiguiente);
  // An existing group edited at the review of the groups.
  IrAlPaso(9);
  Pulsar(m->wwDBNavigator2, BotonNavegador::Primero);
  ASSERT_EQ(m->wwDBEditAbrevGrup->text(), QStringLiteral("1A"));
  Ficha(m->wwDBNavigator2, {{m->wwDBEditNivel, "BACH"}, {m->wwDBEditAlumGrup, "28"}}, false);

  using M = std::map<std::string, std::string>;
  EXPECT_EQ(Fichas(FichasGrupos, NumGrupos), (M{{"1A", "BACH|1|A|28|"}, {"1B", "ESO|1|B|24|"}}));
  EXPECT_EQ(Fichas(FichasAulas, NumAulas), (M{{"A1", "Aula uno|30|B"}, {"LAB", "Laboratorio|0|"}}));
  EXPECT_TRUE(guion.Inesperadas().empty());
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

// The grid steps take new rows with the Insert key, as the data frame's grids do, though
// the guide hides the main menu and the tool bar (on new data the grids start empty).
TEST_F(EntradaGuiada, LosPasosDeRejillaAnadenFilasConLaTeclaInsertar) {
  TMarcoDatos* m = M();
  ASSERT_EQ(G()->Paso, 1);
  ASSERT_TRUE(ventana->menuWidget()->isHidden());
  plataforma::RejillaDatos* nombres = m->DBGridNomAsg;
  for (const char* abrev : {"MAT", "LEN"}) {
    ASSERT_NO_FATAL_FAILURE(Insertar(nombres));
    TeclearActual(nombres, "ABREV", abrev);
  }
  TeclearActual(nombres, "NOMBRE", "Lengua");
  QTest::keyClick(nombres, Qt::Key_Down);  // the new row left for the one below: stored
  ASSERT_EQ(DataMod->TablaNomAsg.RecordCount(), 2);
  EXPECT_EQ(Nombres(), (std::map<std::string, std::string>{{"LEN", "Lengua"}, {"MAT", ""}}));

  IrAlPaso(6);
  plataforma::RejillaDatos* lineas = m->DBGridAsig;
  ASSERT_EQ(m->RejillaActual, lineas);
  for (const char* asig : {"MAT", "LEN"}) {
    ASSERT_NO_FATAL_FAILURE(Insertar(lineas));
    TeclearActual(lineas, "ASIG", asig);
    TeclearActual(lineas, "NHORAS", "2");
  }
  IrAlPaso(7);  // the lines tab left: its rows stored and read back
  EXPECT_EQ(DataMod->TablaAsig.RecordCount(), 2);
  EXPECT_EQ(Lineas(), (std::set<std::string>{"LEN    2", "MAT    2"}));
  EXPECT_TRUE(guion.Inesperadas().empty());
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

// new data → the guide's ten steps: subject names, teachers, groups, rooms and lines typed
// with mouse and keys → the guide closed → saved → new data → the file opened again: every
// value typed is in the model the reader rebuilt.
TEST_F(EntradaGuiada, UnColegioEntradoConElAsistenteSeGuardaYSeReabreEntero) {
  TMarcoDatos* m = M();
  // 1: subject names.
  for (const auto& [abrev, nombre] : {std::pair{"MAT", "Matematicas"}, std::pair{"LEN", "Lengua"}}) {
    ASSERT_NO_FATAL_FAILURE(Insertar(m->DBGridNomAsg));
    TeclearActual(m->DBGridNomAsg, "ABREV", abrev);
    TeclearActual(m->DBGridNomAsg, "NOMBRE", nombre);
  }
  // 2: teachers.
  EnAsistente(G()->BSiguiente);
  Ficha(m->wwDBNavigator1,
        {{m->wwDBEditAbrevProf, "P1"}, {m->wwDBEditNomProf, "Zoe Gil"}, {m->wwDBEditMaxHProf, "5"}});
  Ficha(m->wwDBNavigator1, {{m->wwDBEditAbrevProf, "P2"}, {m->wwDBEditNomProf, "Ana Mar"}});
  // 3: groups.
  EnAsistente(G()->BSiguiente);
  Ficha(m->wwDBNavigator2, {{m->wwDBEditAbrevGrup, "1A"}, {m->wwDBEditNivel, "ESO"}, {m->wwDBEditCurso, "1"},
                            {m->wwDBEditGrupo, "A"}, {m->wwDBEditAlumGrup, "25"}, {m->wwDBEditDescrip, "Primero A"}});
  // 4: rooms.
  EnAsistente(G()->BSiguiente);
  Ficha(m->wwDBNavigator3,
        {{m->wwDBEditAbrevAula, "A1"}, {m->wwDBEditNomAula, "Aula uno"}, {m->wwDBEditMaxAAula, "30"}});
  // 5: departments, 6: lines.
  EnAsistente(G()->BSiguiente);
  EnAsistente(G()->BSiguiente);
  ASSERT_EQ(G()->Paso, 6);
  const std::vector<std::vector<std::pair<const char*, const char*>>> lineas = {
      {{"ASIG", "MAT"}, {"GRUP", "1A"}, {"PROF", "P1"}, {"AULA0", "A1"}, {"NHORAS", "3"}},
      {{"ASIG", "LEN"}, {"GRUP", "1A"}, {"PROF", "P2"}, {"AULA0", "A1"}, {"NHORAS", "2"}},
  };
  for (const auto& linea : lineas) {
    ASSERT_NO_FATAL_FAILURE(Insertar(m->DBGridAsig));
    for (const auto& [campo, texto] : linea) TeclearActual(m->DBGridAsig, campo, texto);
  }
  // 7 to 10: connections and the reviews.
  for (int paso = 7; paso <= 10; ++paso) {
    EnAsistente(G()->BSiguiente);
    ASSERT_EQ(G()->Paso, paso);
  }
  EnAsistente(G()->BCerrar);
  ASSERT_TRUE(G()->isHidden());

  const std::string colegio = Inicio("COLEGIO.DAT");
  guion.ResponderArchivo(Tipo::GuardarArchivo, colegio);
  ventana->Item("MSalvarDatos")->trigger();  // anonimo: through save-as
  ASSERT_EQ(ArchivoDatos, colegio);
  NuevosDatos();  // nothing left in memory
  ASSERT_EQ(NumProfesores + NumGrupos + NumAulas + NumNombresAsig + NumAsignaturas, 0);
  guion.ResponderArchivo(Tipo::AbrirArchivo, colegio);
  ventana->Item("MAbrirDatos")->trigger();
  ASSERT_EQ(ArchivoDatos, colegio);

  EXPECT_EQ(Nombres(), (std::map<std::string, std::string>{{"LEN", "Lengua"}, {"MAT", "Matematicas"}}));
  using M = std::map<std::string, std::string>;
  const std::string horas = std::to_string(MaxHorasProfDia);  // the default of a new teacher
  EXPECT_EQ(Fichas(FichasProfesores, NumProfesores), (M{{"P1", "Zoe Gil|5"}, {"P2", "Ana Mar|" + horas}}));
  EXPECT_EQ(Fichas(FichasGrupos, NumGrupos), (M{{"1A", "ESO|1|A|25|Primero A"}}));
  EXPECT_EQ(Fichas(FichasAulas, NumAulas), (M{{"A1", "Aula uno|30|"}}));
  EXPECT_EQ(Lineas(), (std::set<std::string>{"LEN 1A P2 A1 2", "MAT 1A P1 A1 3"}));
  // Every code of the lines names a record: no "Grupo desconocido", no "Aula desconocida".
  for (int i = 0; i < NumAsignaturas; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(Asignaturas[i].NombreAsig, kVarios);
    EXPECT_LT(Asignaturas[i].Grupo, kVarios);
    EXPECT_LT(Asignaturas[i].Profesor, kVarios);
    EXPECT_LT(Asignaturas[i].Aula, kVarios);
  }
  EXPECT_TRUE(guion.Inesperadas().empty());
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

}  // namespace
