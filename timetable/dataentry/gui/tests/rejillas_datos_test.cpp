// The data frame's grids typed into as a timetable maker does, through the real main window
// with key and mouse events: the key filter of the line grids, the lookups of subjects (by
// the line's level and course), teachers and departments, the errors grid's enter rule,
// and every grid of the frame readable at 1280 × 800.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QSpinBox>
#include <QSplitter>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <variant>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbase/dbase.h"
#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"
#include "platform/gui/tests/pintura_prueba.h"
#include "platform/gui/tests/rejilla_prueba.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/dataentry/gui/tests/marco_prueba.h"
#include "timetable/shell/gui/tests/teclado_prueba.h"

namespace {

namespace pruebas = plataforma::pruebas;
using Vs = std::vector<std::string>;

class RejillasDatos : public MarcoDePrueba {
 protected:
  static void Entidad(TEntidad* fichas, int& cuenta, const char* abrev, const char* nombre) {
    Ficha(fichas, cuenta, abrev, nombre).MAXHDIA = 6;
  }
  static void Linea(const char* asig, const char* grup, const char* prof) {
    MarcoDePrueba::Linea(asig, grup, prof, {"A1"}, "2", "11");
  }

  // Two teachers with departments, two groups of two levels, a room, four subject names,
  // a line of each group and a teacher–subject row of ESO 1; MatIB.dbf in the interchange
  // folder gives the subjects of ESO 1 (MAT, FIS) and of BAC 2 (HIS).
  void Escuela() {
    Entidad(FichasProfesores, NumProfesores, "P1", "Pilar Ortega");
    Entidad(FichasProfesores, NumProfesores, "P2", "Pablo Ruiz");
    std::strcpy(FichasProfesores[0].DEPART, "Ciencias");
    std::strcpy(FichasProfesores[1].DEPART, "Letras");
    Grupo("G1", "ESO", "1").MAXHDIA = 6;
    Grupo("G2", "BAC", "2").MAXHDIA = 6;
    Entidad(FichasAulas, NumAulas, "A1", "Aula uno");
    Nombre("MAT", "Matemáticas");
    Nombre("LEN", "Lengua castellana y literatura");
    Nombre("FIS", "Física y química");
    Nombre("HIS", "Historia");
    Linea("MAT", "G1", "P1");
    Linea("LEN", "G2", "P2");
    TAsigProf& r = AsigProfs[NumAsigProf++];
    std::memset(&r, 0, sizeof r);
    r.Indice = 0;
    r.NombreAsig = 0;
    std::strcpy(r.ASIG, "MAT");
    std::strcpy(r.NIVEL, "ESO");
    std::strcpy(r.CURSO, "1");
    for (std::int32_t& p : r.Profesores) p = kNinguno;

    const std::string ttemp = (raiz_.Ruta() / "unidad" / "TTEMP").string();
    plataforma::CrearTabla(ttemp, "MatIB",
                           {{"ABREV", plataforma::TipoCampo::String, 4},
                            {"NIVEL", plataforma::TipoCampo::String, 5},
                            {"CURSO", plataforma::TipoCampo::String, 3}},
                           {{"ABREV"}});
    plataforma::Tabla matib(ttemp, "MatIB");
    matib.Open();
    for (auto [abrev, nivel, curso] : {std::tuple{"MAT", "ESO", "1"}, {"FIS", "ESO", "1"}, {"HIS", "BAC", "2"}}) {
      matib.Append();
      matib.FieldByName("ABREV").SetAsString(abrev);
      matib.FieldByName("NIVEL").SetAsString(nivel);
      matib.FieldByName("CURSO").SetAsString(curso);
      matib.Post();
    }
    matib.Close();
  }

  // The frame over the school in a main window of 1280 × 800 on the screen.
  void Mostrar() {
    Escuela();
    ventana->resize(1280, 800);
    ventana->show();
    // The window active, as the one a user types in: a window manager activates it when it
    // gets to it.
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
    ventana->MostrarMarcoDatos(0);
    ASSERT_NE(M(), nullptr);
  }

  // The grid row whose field holds the value (-1 none).
  static int Fila(plataforma::RejillaDatos* g, const char* campo, const char* valor) {
    plataforma::Tabla* t = g->DataSource();
    const plataforma::Campo* c = t ? t->FindField(campo) : nullptr;
    for (int r = 0; c && r < t->RowCount(); ++r)
      if (t->TextAt(r, c->Index()) == valor) return r;
    return -1;
  }
  // A field of the row of a working table whose key field holds the value, read through a
  // cursor of its own.
  static std::string Leido(const char* tabla, const char* clave, const char* valor, const char* campo) {
    plataforma::Tabla t("Tempox", tabla);
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByName(clave).AsString() == valor) return t.FieldByName(campo).AsString();
    return "<none>";
  }
  static const TAsignatura* LineaDe(const char* asig) {
    for (int i = 0; i < NumAsignaturas; ++i)
      if (Asignaturas[i].Indice != kNinguno && std::strcmp(Asignaturas[i].ASIG, asig) == 0) return &Asignaturas[i];
    return nullptr;
  }
  // The codes a combo editor offers.
  static Vs Codigos(QComboBox* c) {
    Vs v;
    for (int k = 0; k < c->count(); ++k) v.push_back(plataforma::ACp1252(c->itemText(k)));
    return v;
  }
};

// ---------------------------------------------------------------------------------------

// The key filter of the line grids, typed into the lines tab and into a detail tab: the
// double quote becomes "½" in hours and sessions, a letter is refused in the numbers.
TEST_F(RejillasDatos, LasRejillasDeLineasFiltranLoQueSeTeclea) {
  Mostrar();
  struct Caso {
    const char* campo;
    const char* tecleado;
    const char* guardado;
  };
  const Caso casos[] = {{"NHORAS", "2\"", "2\xBD"},
                        {"NALUM", "x9", "9"},
                        {"SESI", "1\"1a", "1\xBD" "1"},
                        {"SESICON", "(1\")", "(1\xBD)"},
                        {"NCON", "7b", "007"},
                        {"EDIFICIO", "B", "B"}};
  M()->CambiarPestana(M()->TabAsig);
  plataforma::RejillaDatos* g = M()->DBGridAsig;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    pruebas::TeclearCelda(*g, Fila(g, "ASIG", "MAT"), c.campo, c.tecleado);
    EXPECT_EQ(Leido("asig.dbf", "ASIG", "MAT", c.campo), c.guardado);
  }
  ASSERT_NE(LineaDe("MAT"), nullptr);
  EXPECT_STREQ(LineaDe("MAT")->NHORAS, "2\xBD");
  EXPECT_EQ(LineaDe("MAT")->NALUM, 9);

  // The teacher tab's lines grid filters the same keys.
  M()->CambiarPestana(M()->TabProfes);
  g = M()->DBGridAsigProf;
  D().TablaProf.First();  // P1, who teaches MAT
  pruebas::TeclearCelda(*g, Fila(g, "ASIG", "MAT"), "NHORAS", "3\"");
  EXPECT_EQ(Leido("asig.dbf", "ASIG", "MAT", "NHORAS"), "3\xBD");
}

// The subject of a line offered by the level and course of its group (MatIB.dbf), picked
// with the mouse and stored as its code; a code can still be typed.
TEST_F(RejillasDatos, LaAsignaturaSeEligeEntreLasDeSuNivelYCurso) {
  Mostrar();
  ASSERT_NE(M()->TablaMatIB, nullptr);
  M()->CambiarPestana(M()->TabAsig);
  plataforma::RejillaDatos* g = M()->DBGridAsig;
  // BAC 2, the level and course of the group G2 in the group list.
  auto* combo = qobject_cast<QComboBox*>(pruebas::AbrirCelda(*g, Fila(g, "GRUP", "G2"), "ASIG"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(Codigos(combo), Vs{"HIS"});
  QTest::keyClick(combo->lineEdit(), Qt::Key_Escape);
  QCoreApplication::processEvents();
  // Typed in full: kept as typed.
  pruebas::TeclearCelda(*g, Fila(g, "GRUP", "G2"), "ASIG", "HIS");
  EXPECT_EQ(Leido("asig.dbf", "GRUP", "G2", "ASIG"), "HIS");

  // ESO 1: picked with the mouse.
  combo = qobject_cast<QComboBox*>(pruebas::AbrirCelda(*g, Fila(g, "GRUP", "G1"), "ASIG"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->objectName(), QStringLiteral("wwDBLookupComboDlgNomAsg"));
  EXPECT_EQ(Codigos(combo), (Vs{"FIS", "MAT"}));
  ASSERT_TRUE(pruebas::ElegirEnLista(combo, QStringLiteral("FIS")));
  EXPECT_EQ(Leido("asig.dbf", "GRUP", "G1", "ASIG"), "FIS");
  ASSERT_NE(LineaDe("FIS"), nullptr);
  EXPECT_EQ(LineaDe("FIS")->NombreAsig, 2);
}

// Teachers picked from their lists: in a line, in a teacher–subject row (the column's
// slot), and the teacher's department in the detail panel.
TEST_F(RejillasDatos, ElProfesorYSuDepartamentoSeEligenDeSusListas) {
  Mostrar();
  M()->CambiarPestana(M()->TabGrupos);
  plataforma::RejillaDatos* g = M()->DBGridAsigGrup;
  D().TablaGrup.First();  // G1
  auto* combo = qobject_cast<QComboBox*>(pruebas::AbrirCelda(*g, Fila(g, "ASIG", "MAT"), "PROF"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(Codigos(combo), (Vs{"P1", "P2"}));
  EXPECT_EQ(combo->model()->index(1, 1).data().toString(), QStringLiteral("Pablo Ruiz"));
  ASSERT_TRUE(pruebas::ElegirEnLista(combo, QStringLiteral("P2")));
  EXPECT_EQ(Leido("asig.dbf", "ASIG", "MAT", "PROF"), "P2");
  ASSERT_NE(LineaDe("MAT"), nullptr);
  EXPECT_EQ(LineaDe("MAT")->Profesor, 1);

  M()->CambiarPestana(M()->TabAsigProf);
  g = M()->DBGridAsigDeProf;
  combo = qobject_cast<QComboBox*>(pruebas::AbrirCelda(*g, 0, "PR1"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->objectName(), QStringLiteral("wwDBLookupComboDlgProfes2"));
  ASSERT_TRUE(pruebas::ElegirEnLista(combo, QStringLiteral("P2")));
  EXPECT_EQ(Leido("AsigProf.DBF", "ASIG", "MAT", "PR1"), "P2");
  EXPECT_EQ(AsigProfs[0].Profesores[0], 1);
  // Its subject: the subjects of the row's level and course.
  combo = qobject_cast<QComboBox*>(pruebas::AbrirCelda(*g, 0, "ASIG"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(Codigos(combo), (Vs{"FIS", "MAT"}));
  QTest::keyClick(combo->lineEdit(), Qt::Key_Escape);

  // The department, from the departments' list of the teacher panel.
  {
    TwwTable& departamentos = D().TablaDepart;
    if (!departamentos.Active()) departamentos.Open();
    for (const char* dep : {"Ciencias", "Letras"}) {
      departamentos.Append();
      departamentos.FieldByName("DEP").SetAsString(dep);
      departamentos.Post();
    }
  }
  M()->CambiarPestana(M()->TabProfes);
  D().TablaProf.First();
  plataforma::EditorCampo* depart = M()->wwDBLookupDepartProf;
  depart->setFocus();
  QTest::keyClick(depart, Qt::Key_F4);
  QCompleter* lista = depart->ListaAbierta();
  ASSERT_NE(lista, nullptr);
  QAbstractItemView* vista = lista->popup();
  ASSERT_TRUE(vista->isVisible());
  // Every department shows in the open list, none hidden behind a scroll bar.
  const int filas = vista->model()->rowCount();
  ASSERT_GE(filas, 2);
  EXPECT_GE(vista->viewport()->height(), filas * vista->visualRect(vista->model()->index(0, 0)).height());
  const QModelIndexList letras = vista->model()->match(vista->model()->index(0, 0), Qt::DisplayRole,
                                                       QStringLiteral("Letras"), 1, Qt::MatchExactly);
  ASSERT_EQ(letras.size(), 1);
  QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(letras.first()).center());
  QCoreApplication::processEvents();
  EXPECT_EQ(depart->text(), QStringLiteral("Letras"));
  D().TablaProf.Post();
  EXPECT_EQ(Leido("prof.dbf", "ABREV", "P1", "DEPART"), "Letras");
}

// Check box columns: a click on the box of a subject name makes it an activity, and the
// lines' activity list offers it then.
TEST_F(RejillasDatos, UnaCasillaSeMarcaConElRaton) {
  Mostrar();
  plataforma::RejillaDatos* g = M()->DBGridNomAsg;
  const int fila = Fila(g, "ABREV", "HIS");
  const QModelIndex i = g->model()->index(fila, g->ColumnaDeCampo("ACTIV"));
  ASSERT_EQ(i.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  QStyleOptionViewItem opcion;
  opcion.initFrom(g);
  opcion.rect = g->visualRect(i);
  opcion.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect caja = g->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcion, g);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, caja.center());
  QCoreApplication::processEvents();
  EXPECT_EQ(Leido("Nomasg.dbf", "ABREV", "HIS", "ACTIV"), "1");
  EXPECT_EQ(i.data(Qt::CheckStateRole).toInt(), Qt::Checked);

  // The tab changed while the focus is outside the frame: the lines tab is the current one.
  ventana->setFocus();
  M()->CambiarPestana(M()->TabAsig);
  EXPECT_EQ(M()->TablaActual, &D().TablaAsig);
  auto* combo = qobject_cast<QComboBox*>(pruebas::AbrirCelda(*M()->DBGridAsig, 0, "ACTIV"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(Codigos(combo), Vs{"HIS"});
}

// Without errors the errors grid cannot be entered; with errors it can.
TEST_F(RejillasDatos, LaRejillaDeErroresSoloSeEntraConErrores) {
  Mostrar();
  M()->gridErrores->setFocus();
  QCoreApplication::processEvents();
  EXPECT_FALSE(M()->gridErrores->isEnabled());
  transferencia::Copiar(Asignaturas[1].GRUP, "NOPE");  // a line with an unknown group
  Asignaturas[1].Grupo = kNinguno;
  EXPECT_EQ(M()->ValidarDatos(), 1);
  ASSERT_GE(D().TablaErrores.RecordCount(), 2);
  EXPECT_TRUE(M()->gridErrores->isEnabled());
  M()->gridErrores->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(M()->gridErrores->isEnabled());
}

// A subject's weight is edited in a spin editor: typed over, or moved with the arrow keys.
TEST_F(RejillasDatos, LaPonderacionSeEditaConSuEditorGiratorio) {
  Mostrar();
  plataforma::RejillaDatos* g = M()->DBGridNomAsg;
  const struct {
    const char* abrev;
    std::vector<std::variant<const char*, Qt::Key>> teclas;
    const char* esperado;
  } casos[] = {{"MAT", {"3"}, "3"}, {"LEN", {Qt::Key_Up, Qt::Key_Up}, "3"}, {"FIS", {Qt::Key_Down}, "0"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.abrev);
    auto* giratorio = qobject_cast<QSpinBox*>(pruebas::AbrirCelda(*g, Fila(g, "ABREV", c.abrev), "POND"));
    ASSERT_NE(giratorio, nullptr);
    EXPECT_EQ(giratorio->objectName(), QStringLiteral("wwDBSpinEditPond"));
    EXPECT_EQ(giratorio->value(), 1);
    QWidget* teclado = pruebas::DestinoTeclas(giratorio);
    for (const auto& t : c.teclas) {
      if (std::holds_alternative<Qt::Key>(t)) QTest::keyClick(giratorio, std::get<Qt::Key>(t));
      else QTest::keyClicks(teclado, QString::fromLatin1(std::get<const char*>(t)));
    }
    QTest::keyClick(giratorio, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Leido("Nomasg.dbf", "ABREV", c.abrev, "POND"), c.esperado);
  }
}

// With the option that keeps the names as they are, the subject names grid neither adds nor
// deletes rows with its keys, and the number and the code stand fixed at its left, not
// editable, while the other columns are.
TEST_F(RejillasDatos, SinNombresNuevosLaRejillaDeNombresFijaNumeroYCodigo) {
  ImpedirNombresNuevos = 1;
  Mostrar();
  plataforma::RejillaDatos* g = M()->DBGridNomAsg;
  const int filas = D().TablaNomAsg.RecordCount();
  // The insert and delete commands of the frame switched on, as another tab may leave them.
  for (const char* c : {"MInsertar", "MBorrar", "MSuprimirLinea"}) M()->HabilitarComando(c, true);
  ASSERT_TRUE(pruebas::PulsarCelda(*g, Fila(g, "ABREV", "MAT"), "NOMBRE"));
  for (QKeyCombination k : {QKeyCombination(Qt::Key_Insert), Qt::CTRL | Qt::Key_Delete, Qt::CTRL | Qt::Key_S}) {
    QTest::keyClick(g, k.key(), k.keyboardModifiers());
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(D().TablaNomAsg.RecordCount(), filas);

  teclado::Teclear(g, Fila(g, "ABREV", "MAT"), "NOMBRE", "Mates");
  EXPECT_EQ(Leido("Nomasg.dbf", "ABREV", "MAT", "NOMBRE"), "Mates");
  EXPECT_EQ(pruebas::AbrirCelda(*g, Fila(g, "ABREV", "MAT"), "ABREV"), nullptr);
  auto* fija = g->findChild<QTableView*>(QStringLiteral("ColumnaFija"));
  ASSERT_NE(fija, nullptr);
  EXPECT_TRUE(fija->isVisible());
  std::vector<int> columnas;
  for (int c = 0; c < fija->model()->columnCount(); ++c)
    if (!fija->isColumnHidden(c)) columnas.push_back(c);
  EXPECT_EQ(columnas, (std::vector<int>{g->ColumnaDeCampo("N"), g->ColumnaDeCampo("ABREV")}));
  EXPECT_EQ(fija->width(), g->columnWidth(0) + g->columnWidth(1));
}

// With errors, the errors grid's splitter dragged to the bottom goes back to 150 pixels above
// it; without errors the grid stays collapsed.
TEST_F(RejillasDatos, ConErroresElDivisorArrastradoAbajoVuelve) {
  Mostrar();
  QSplitter* s = M()->SplitErrores;
  ventana->resize(1280, 700);
  QCoreApplication::processEvents();
  EXPECT_EQ(s->sizes().value(1), 0);
  transferencia::Copiar(Asignaturas[1].GRUP, "NOPE");  // a line with an unknown group
  Asignaturas[1].Grupo = kNinguno;
  ASSERT_EQ(M()->ValidarDatos(), 1);
  const int alto = s->height();
  ASSERT_GT(s->sizes().value(1), 0);
  QSplitterHandle* asa = s->handle(1);
  const QPoint desde = asa->rect().center();
  const QPoint hasta = asa->mapFromGlobal(s->mapToGlobal(QPoint(desde.x(), alto - 20)));
  QTest::mousePress(asa, Qt::LeftButton, {}, desde);
  QTest::mouseMove(asa, hasta);
  QTest::mouseRelease(asa, Qt::LeftButton, {}, hasta);
  // Where the splitter stands as the button is released.
  EXPECT_NEAR(s->sizes().value(1), 150, s->handleWidth()) << s->sizes().value(0) << " of " << alto;
}

// Every grid of the frame, on every tab, at 1280 × 800 with the default font: no title
// and no value of the school cut by its column.
TEST_F(RejillasDatos, CadaTituloYValorCabeEnSuColumna) {
  UsarAulaIndet = UsarConexFlex = 1;  // every column of the line grids
  Mostrar();
  TMarcoDatos& m = *M();
  struct Pestana {
    QWidget* pestana;
    std::vector<plataforma::RejillaDatos*> rejillas;
  };
  const std::vector<Pestana> pestanas = {
      {m.TabNomAsg, {m.DBGridNomAsg}},     {m.TabProfes, {m.DBGridAsigProf}},
      {m.TabGrupos, {m.DBGridAsigGrup}},   {m.TabAulas, {m.DBGridAsigAula}},
      {m.TabDepart, {m.DBGridAsigDepart}}, {m.TabAsig, {m.DBGridAsig}},
      {m.TabAsigProf, {m.DBGridAsigDeProf}}, {m.TabConex, {m.DBGridConex}}};
  for (const Pestana& p : pestanas) {
    m.CambiarPestana(p.pestana);
    QCoreApplication::processEvents();
    std::vector<plataforma::RejillaDatos*> rejillas = p.rejillas;
    for (plataforma::RejillaDatos* g : p.pestana->findChildren<plataforma::RejillaDatos*>())
      if (std::find(rejillas.begin(), rejillas.end(), g) == rejillas.end()) rejillas.push_back(g);
    for (plataforma::RejillaDatos* g : rejillas) {
      SCOPED_TRACE(plataforma::ACp1252(g->objectName()));
      EXPECT_GT(g->model()->columnCount(), 0);
      EXPECT_EQ(pruebas::TitulosCortados(*g), Vs{});
      EXPECT_EQ(pruebas::CeldasCortadas(*g), Vs{});
    }
  }
}

// The lines grid as drawn: a row selected with Ctrl+click in blue with white text (its
// current cell readable too), a subject's cell in the subject's colours and a connection's
// number in the connection's.
TEST_F(RejillasDatos, LasFilasSeleccionadasYLosColoresSeVen) {
  Mostrar();
  M()->CambiarPestana(M()->TabAsig);
  plataforma::RejillaDatos* g = M()->DBGridAsig;
  pruebas::TeclearCelda(*g, Fila(g, "ASIG", "MAT"), "NCON", "1");
  NombresAsig[0].COLORFONDO = 0x00FFFF;  // MAT: yellow, red text (low byte red)
  NombresAsig[0].COLORFUENT = 0x0000FF;
  Conexiones[1].Color = 0x00C000;  // green, black text
  Conexiones[1].ColorTexto = 0;
  const int len = Fila(g, "ASIG", "LEN"), mat = Fila(g, "ASIG", "MAT");
  const QModelIndex celda = g->model()->index(len, g->ColumnaDeCampo("GRUP"));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(celda).center());
  ASSERT_TRUE(g->FilaSeleccionada(len));
  struct Caso {
    int fila;
    const char* campo;
    QColor fondo, texto;
  };
  for (const Caso& c : {Caso{len, "PROF", QColor(0, 0, 255), Qt::white}, Caso{len, "SESI", QColor(0, 0, 255), Qt::white},
                        Caso{mat, "ASIG", QColor(255, 255, 0), QColor(255, 0, 0)},
                        Caso{mat, "NCON", QColor(0, 192, 0), Qt::black}}) {
    SCOPED_TRACE(std::to_string(c.fila) + " " + c.campo);
    const pruebas::ColoresDeCelda leidos = pruebas::LeerColores(*g, c.fila, c.campo);
    EXPECT_EQ(leidos.fondo, c.fondo);
    EXPECT_LT(pruebas::Distancia(leidos.tinta, c.texto), 120) << leidos.tinta.name().toStdString();
    EXPECT_GT(leidos.pixelesTinta, 8);
  }
  const pruebas::ColoresDeCelda actual = pruebas::LeerColores(*g, len, "GRUP");
  EXPECT_GT(pruebas::Distancia(actual.tinta, actual.fondo), 300);
  EXPECT_GT(actual.pixelesTinta, 8);
}

}  // namespace
