// What a user types into the data frame and has not yet left is kept by whichever command
// reads the frame back next, through the real main window: the value is in the model and in
// the reopened file.
#include "platform/gui/tests/rejilla_prueba.h"
#include <QSignalSpy>

#include <QTableWidget>

#include "timetable/dataentry/gui/pref.h"
#include "timetable/printing/gui/confimp.h"
#include "timetable/shell/gui/tests/uso_datos.h"

namespace {

using plataforma::RejillaDatos;

// The keys typed into the cell of the field in that row as a user does, the editor left
// open: a click on the cell, the first key opens its editor with that key.
// On a desktop the window manager's late focus events for a file just opened can still reach
// the frame, which puts the grid back on its first row: the user would type again, so does
// this, a few times at most.
void TeclearSinSalir(RejillaDatos* g, int fila, const char* campo, const std::string& texto) {
  const int columna = g->ColumnaDeCampo(campo);
  ASSERT_GE(columna, 0) << campo;
  const QModelIndex i = g->model()->index(fila, columna);
  for (int intento = 0; intento < 5; ++intento) {
    if (intento > 0) QTest::qWait(100);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    ASSERT_EQ(g->currentIndex(), i) << campo;
    QTest::keyClicks(g, QString::fromLatin1(texto.substr(0, 1).c_str()));
    QCoreApplication::processEvents();
    QWidget* editor = plataforma::pruebas::EditorAbierto(*g);
    if (!editor || g->currentIndex() != i) continue;
    QTest::keyClicks(plataforma::pruebas::DestinoTeclas(editor), QString::fromLatin1(texto.substr(1).c_str()));
    QCoreApplication::processEvents();
    if (g->Editando() && g->currentIndex() == i) return;
  }
  ADD_FAILURE() << campo << ": the editor of the cell did not stay open";
}

// The row of the lines grid that holds that subject.
int FilaDe(RejillaDatos* g, const char* asig) {
  for (int r = 0; r < g->model()->rowCount(); ++r)
    if (g->TextoDeFila(r, "ASIG") == asig) return r;
  return -1;
}

const TAsignatura* LineaDe(const char* asig) {
  for (int i = 0; i < NumAsignaturas; ++i)
    if (Asignaturas[i].Indice != kNinguno && std::strcmp(Asignaturas[i].ASIG, asig) == 0) return &Asignaturas[i];
  return nullptr;
}

class LecturaMarco : public UsoDatos {
 public:
  using UsoDatos::ventana;
  // A click in the docked solution frame: the focus leaves the data frame for it.
  void PulsarSoluciones() {
    QWidget* destino = nullptr;
    for (QWidget* w : ventana->PanelSol->findChildren<QWidget*>())
      if (!destino && w->isVisible() && (w->focusPolicy() & Qt::ClickFocus)) destino = w;
    ASSERT_NE(destino, nullptr);
    QTest::mouseClick(destino, Qt::LeftButton);
  }
};

// Generar › Poner › Todas las sesiones with the number of students of a line still in its
// cell's editor: the run reads it, the lines grid is whole afterwards, and the value is saved.
TEST_F(LecturaMarco, LaGeneracionGuardaLaCeldaAbierta) {
  const std::string escuela = Escuela();
  Abrir(escuela);
  TMarcoDatos& m = *M();
  PulsarPestana(m.PageControl, m.TabAsig);
  RejillaDatos* g = m.DBGridAsig;
  const int fila = FilaDe(g, "MAT");
  ASSERT_GE(fila, 0);
  TeclearSinSalir(g, fila, "NALUM", "27");
  guion.ResponderMensaje(plataforma::RespuestaNo);  // no optional checks
  Generar("MPonerTodas");
  ASSERT_NE(LineaDe("MAT"), nullptr);
  EXPECT_EQ(LineaDe("MAT")->NALUM, 27);
  EXPECT_EQ(Colocadas().size(), 5u);
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;

  // The frame goes on working: its lines grid shows the lines, and the data are saved.
  PulsarPestana(m.PageControl, m.TabAsig);
  EXPECT_EQ(g->model()->rowCount(), 2);
  EXPECT_GT(g->model()->columnCount(), 0);
  ventana->Item("MSalvarDatos")->trigger();
  Abrir(escuela);
  ASSERT_NE(LineaDe("MAT"), nullptr);
  EXPECT_EQ(LineaDe("MAT")->NALUM, 27);
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

// Every other command that reads the frame back, each started as a user starts it, with the
// number of students of a line still in its cell's editor: the value is in the model after
// the command and in the file, whether the command saves it (its question answered Yes) or
// the user saves afterwards.
TEST_F(LecturaMarco, CadaOrdenQueLeeElMarcoGuardaLaCeldaAbierta) {
  auto cerrarDialogo = [](QDialog* d) { d->reject(); };
  struct Caso {
    const char* caso;
    bool pregunta;  // the command asks "... ha sido modificado. ¿Salvar?", answered Yes
    std::function<void(LecturaMarco&, int alumnos)> orden;
  };
  const Caso casos[] = {
      {"validar", false,
       [](LecturaMarco& p, int) { p.PulsarSoluciones(); }},  // the focus into the solution panel
      {"imprimir", false,
       [&](LecturaMarco& p, int alumnos) {
         // OK in the print options; the list of lines in the preview shows the number typed.
         bool visto = false;
         AlAbrirse([&](QDialog* d) {
           auto* opciones = qobject_cast<TFormConfImp*>(d);
           ASSERT_NE(opciones, nullptr) << d->metaObject()->className();
           AlAbrirse([&](QDialog* previa) {
             if (auto* v = qobject_cast<plataforma::informe::VentanaVistaPrevia*>(previa))
               for (const auto& pagina : v->Paginas())
                 for (const auto& pieza : pagina.piezas) visto = visto || pieza.texto == std::to_string(alumnos);
             previa->accept();
           });
           opciones->BOK->click();
         });
         p.ventana->Item("MImprimir")->trigger();
         EXPECT_TRUE(visto);
       }},
      {"exportar", false,
       [&](LecturaMarco& p, int) {
         AlAbrirse(cerrarDialogo);
         p.ventana->Item("MExportar")->trigger();
       }},
      {"combinar", true,
       [](LecturaMarco& p, int) {
         AlAbrirse([](QDialog* d) { qobject_cast<TFormAsistenteFundirHorarios*>(d)->BCerrar->click(); });
         p.ventana->Item("MAsistenteCombinarHorarios2")->trigger();
       }},
      {"importar", true,
       [](LecturaMarco& p, int) {
         AlAbrirse([](QDialog* d) { qobject_cast<TFormAsistenteImportarDatos*>(d)->BCerrar->click(); });
         p.ventana->Item("MImportarDatos")->trigger();
       }},
      {"salir", true, [](LecturaMarco& p, int) { p.ventana->Item("MSalir1")->trigger(); }},
  };
  std::vector<std::string> escuelas;
  for (const Caso& c : casos) escuelas.push_back(Escuela(6, 0, (std::string(c.caso) + ".DAT").c_str()));
  int alumnos = 20;
  for (std::size_t k = 0; k < std::size(casos); ++k) {
    const Caso& c = casos[k];
    SCOPED_TRACE(c.caso);
    ++alumnos;
    Abrir(escuelas[k]);
    ventana->activateWindow();  // as the desktop gives it back after the last dialog
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
    TMarcoDatos& m = *M();
    PulsarPestana(m.PageControl, m.TabAsig);
    TeclearSinSalir(m.DBGridAsig, FilaDe(m.DBGridAsig, "MAT"), "NALUM", std::to_string(alumnos));
    if (c.pregunta) guion.ResponderMensaje(plataforma::RespuestaSi);
    c.orden(*this, alumnos);
    ASSERT_NE(LineaDe("MAT"), nullptr);
    EXPECT_EQ(LineaDe("MAT")->NALUM, alumnos);
    if (!c.pregunta) ventana->Item("MSalvarDatos")->trigger();
    ASSERT_EQ(LeerDatos(escuelas[k].c_str()), 1);
    ASSERT_NE(LineaDe("MAT"), nullptr);
    EXPECT_EQ(LineaDe("MAT")->NALUM, alumnos);
    for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
    if (!ventana->isVisible()) break;
  }
}

// With the option that keeps the names as they are, a subject name selected and deleted with
// Ctrl+Delete or Editar › Borrar stays, silently, as the table's refusal is; the keys reach no
// item of the main window; and a name typed afterwards reaches the model and the file.
TEST_F(LecturaMarco, UnNombreQueNoSePuedeBorrarSigueYLoTecleadoDespuesSeGuarda) {
  ImpedirNombresNuevos = 1;
  const std::string escuela = Escuela();
  Abrir(escuela);
  ASSERT_EQ(ImpedirNombresNuevos, 1);
  TMarcoDatos& m = *M();
  RejillaDatos* g = m.DBGridNomAsg;
  TwwTable& nombres = DataMod->TablaNomAsg;
  auto fila = [&] {
    for (int r = 0; r < g->model()->rowCount(); ++r)
      if (g->TextoDeFila(r, "ABREV") == "MAT") return r;
    return -1;
  };
  const int filas = nombres.RecordCount();
  std::vector<std::unique_ptr<QSignalSpy>> items;
  for (const char* n : {"MBorrar", "MInsertar", "MSuprimirLinea"})
    items.push_back(std::make_unique<QSignalSpy>(ventana->Item(n), &QAction::triggered));

  // Ctrl+click selects the row.
  const QModelIndex i = g->model()->index(fila(), g->ColumnaDeCampo("NOMBRE"));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
  ASSERT_EQ(g->Seleccionadas().size(), 1u);
  for (QKeyCombination k : {Qt::CTRL | Qt::Key_Delete, QKeyCombination(Qt::Key_Insert), Qt::CTRL | Qt::Key_S}) {
    QTest::keyClick(g, k.key(), k.keyboardModifiers());
    QCoreApplication::processEvents();
  }
  for (const auto& item : items) EXPECT_EQ(item->count(), 0);
  QAction* borrar = ventana->Item("MBorrar");
  ASSERT_TRUE(borrar->isEnabled());  // the selection switched it on
  borrar->trigger();
  EXPECT_EQ(nombres.RecordCount(), filas);
  EXPECT_FALSE(nombres.ControlsDisabled());
  EXPECT_EQ(g->Seleccionadas().size(), 1u);
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;

  Teclear(g, fila(), "NOMBRE", "Mates nuevas");
  EXPECT_EQ(MarcoDePrueba::Columna("Nomasg", "NOMBRE", "ABREV"), (std::vector<std::string>{"LEN", "Mates nuevas"}));
  auto nombreMat = [] {
    for (int k = 0; k < NumNombresAsig; ++k)
      if (NombresAsig[k].Indice != kNinguno && std::strcmp(NombresAsig[k].ABREV, "MAT") == 0) return std::string(NombresAsig[k].NOMBRE);
    return std::string("(ninguno)");
  };
  EXPECT_EQ(nombreMat(), "Mates nuevas");
  ventana->Item("MSalvarDatos")->trigger();
  Abrir(escuela);
  EXPECT_EQ(nombreMat(), "Mates nuevas");
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

// On the lines tab the preference window follows the current cell: the group, teacher or
// room of its column, else the line. A pattern typed there for the group, the focus then back
// in the grid, and one typed for the teacher and saved at once from the menu, are both in the
// model and in the reopened file.
TEST_F(LecturaMarco, LaVentanaDePreferenciasSigueLaCeldaDeLasLineasYGuardaLoTecleado) {
  const std::string escuela = Escuela();
  Abrir(escuela);
  TMarcoDatos& m = *M();
  PulsarPestana(m.PageControl, m.TabAsig);
  PulsarSoluciones();  // and back to the lines below: the preference window comes with them
  ASSERT_TRUE(plataforma::pruebas::PulsarCelda(*m.DBGridAsig, 0, "N"));
  auto* pref = ventana->findChild<TFormPref*>();
  ASSERT_NE(pref, nullptr);
  ASSERT_TRUE(pref->isVisible());
  RejillaDatos* g = m.DBGridAsig;
  const int fila = FilaDe(g, "MAT");
  struct Caso {
    const char* campo;
    char tipo;
    const char* codigo;
  };
  for (const Caso& c : {Caso{"GRUP", 'g', "G1"}, Caso{"PROF", 'p', "P1"}, Caso{"AULA0", 'a', "A1"},
                        Caso{"NHORAS", 's', "MAT"}, Caso{"GRUP", 'g', "G1"}}) {
    SCOPED_TRACE(c.campo);
    ASSERT_TRUE(plataforma::pruebas::PulsarCelda(*g, fila, c.campo));
    EXPECT_EQ(pref->TipoPref, c.tipo);
    EXPECT_EQ(std::string(pref->CodigoPref), c.codigo);
    EXPECT_TRUE(pref->stNombre->text().startsWith(QString::fromLatin1(c.codigo) + QStringLiteral(" >>")))
        << pref->stNombre->text().toStdString();
  }
  // "x" typed into the first hour of Monday in the window.
  auto teclearX = [&] {
    QTableWidgetItem* celda = pref->gridPref->item(0, 0);
    QTest::mouseClick(pref->gridPref->viewport(), Qt::LeftButton, {}, pref->gridPref->visualItemRect(celda).center());
    QTest::keyClicks(pref->gridPref, QStringLiteral("x"));
    QCoreApplication::processEvents();
    EXPECT_EQ(pref->CeldaVista(0), 'x');
  };
  teclearX();  // the group G1, shown
  ASSERT_TRUE(plataforma::pruebas::PulsarCelda(*g, fila, "PROF"));
  EXPECT_EQ(FichasGrupos[0].CuadroHorario[0], 'x');
  EXPECT_EQ(std::string(pref->CodigoPref), "P1");
  teclearX();  // the teacher P1, and straight to the menu
  ventana->Item("MSalvarDatos")->trigger();
  Abrir(escuela);
  // The first hour of Monday (both halves) of each entity by its code.
  auto lunes1 = [](TEntidad* fichas, int cuenta, const char* abrev) {
    for (int k = 0; k < cuenta; ++k)
      if (fichas[k].Indice != kNinguno && std::strcmp(fichas[k].ABREV, abrev) == 0)
        return std::string(fichas[k].CuadroHorario, 2);
    return std::string("(ninguno)");
  };
  EXPECT_EQ(lunes1(FichasGrupos, NumGrupos, "G1"), "xx");
  EXPECT_EQ(lunes1(FichasProfesores, NumProfesores, "P1"), "xx");
  EXPECT_EQ(lunes1(FichasProfesores, NumProfesores, "P2"), "..");
  EXPECT_EQ(lunes1(FichasAulas, NumAulas, "A1"), "..");
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

// An insert the table refuses for want of a free line (the model full) leaves the numbers of
// the lines as they were, on the lines tab and in a teacher's lines, and says nothing.
TEST_F(LecturaMarco, UnaLineaNuevaRechazadaDejaLaNumeracionComoEstaba) {
  const std::string escuela = Escuela();
  Abrir(escuela);
  TMarcoDatos& m = *M();
  // No line record free while the insert runs.
  auto lleno = [](bool si) {
    for (int i = NumAsignaturas; i < CapAsignaturas; ++i) Asignaturas[i].Indice = si ? i : kNinguno;
  };
  struct Caso {
    QWidget* pestana;
    RejillaDatos* rejilla;
  };
  for (const Caso& c : {Caso{m.TabAsig, m.DBGridAsig}, Caso{m.TabProfes, m.DBGridAsigProf}}) {
    SCOPED_TRACE(c.rejilla->objectName().toStdString());
    PulsarPestana(m.PageControl, c.pestana);
    const int ultima = c.rejilla->model()->rowCount() - 1;
    ASSERT_GE(ultima, 0);
    ASSERT_TRUE(plataforma::pruebas::PulsarCelda(*c.rejilla, ultima, "ASIG"));
    const std::vector<std::string> antes = MarcoDePrueba::Columna("asig", "N", "ID");
    QAction* insertar = ventana->Item("MInsertar");
    ASSERT_TRUE(insertar->isEnabled());
    lleno(true);
    insertar->trigger();
    lleno(false);
    EXPECT_EQ(MarcoDePrueba::Columna("asig", "N", "ID"), antes);
    EXPECT_EQ(c.rejilla->model()->rowCount(), ultima + 1);
  }
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

}  // namespace
