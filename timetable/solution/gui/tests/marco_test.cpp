// The solution frame inside a real main window: creation through MostrarMarcoSoluciones,
// the placed session in its cell, keyboard selection, popup enabling, the summary and
// closing.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstring>

#include "platform/gui/buscar.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/medidas.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/printing/gui/celda.h"
#include "timetable/data/configuracion.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"
#include "timetable/solution/celdas.h"
#include "timetable/solution/gui/dibujo.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/solution/gui/rejilla_dibujo.h"
#include "platform/gui/controles_datos.h"

// Fixture with two teachers and one MAT session, which belongs to the second teacher, so the frame
// opens on an empty timetable and a test has to move to Luis to meet the session. The frame is not
// created in SetUp: the tests call Crear themselves and can add teachers before it.
class MarcoSolucPrueba : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    NumDias = 5;
    NumHoras = 6;
    UsarMediasHoras = 0;
    ReconstruirBandas();
    VaciarModelo();
    VaciarSolucion(1);
    for (int v = 0; v < kVistasConf; ++v) PlantillaPorDefecto(v, 0);
    // The selections are global and outlive a frame, so a cell selected by an earlier test is
    // dropped here.
    for (TSeleccionCelda& s : SeleccionesConf) s = TSeleccionCelda{};
    // Two teachers in prof.dbf: the frame follows its table to the teacher it shows.
    Profesor(0, "ANA", "Ana Ruiz");
    Profesor(1, "LUIS", "Luis Gil");
    NumGrupos = 1;
    FichasGrupos[0].Indice = 0;
    std::strcpy(FichasGrupos[0].ABREV, "1A");
    NumNombresAsig = 1;
    NombresAsig[0].Indice = 0;
    std::strcpy(NombresAsig[0].ABREV, "MAT");
    NumAsignaturas = 1;
    TAsignatura& a = Asignaturas[0];
    a.Indice = 0;
    // The line holds its subject, group and teacher as codes, while the session below holds them
    // as indexes. Both must name the same records: LUIS here and Profesor 1 there.
    std::strcpy(a.ASIG, "MAT");
    std::strcpy(a.GRUP, "1A");
    std::strcpy(a.PROF, "LUIS");
    std::strcpy(a.NHORAS, "2");
    a.NCON = a.NCONFLEX = a.NIVELCON = kNinguno;
    TSesion& s = Sesiones[0];
    s.Asignatura = 0;
    s.NombreAsig = 0;
    s.Grupo = 0;
    s.Profesor = 1;
    // The session has no room, and kNinguno says so, since 0 is a valid index.
    s.Aula = s.ProfesorElegido = s.AulaElegida = kNinguno;
    s.GrupoReasignado = s.ProfesorReasignado = s.AulaReasignada = kNinguno;
    s.Conexion = s.ConexionFlex = s.NivelConexion = kNinguno;
    // Pointing at itself makes the session a complete chain of one, which ColocarCadena is then
    // given to place.
    s.Enlace = 0;
    s.Duracion = 2;
    s.Unidades = 1;
    UltimaSesion = 0;
    ColocarCadena(0, 1 * CasillasDia() + 2 * 3);  // Tuesday, fourth hour
    HaySolucion = 1;
    HayErrores = 0;
    SesionesActualizadas = 1;
  }
  // Writes a teacher both to the model array and to the table. Rows are appended, so the calls
  // must follow the index order: the frame takes its teacher from the table, and the navigator
  // test expects row and index to be equal.
  void Profesor(int i, const char* abrev, const char* nombre) {
    FichasProfesores[i].Indice = i;
    std::strcpy(FichasProfesores[i].ABREV, abrev);
    std::strcpy(FichasProfesores[i].NOMBRE, nombre);
    // Taking the maximum means that writing an earlier teacher again does not shorten the list.
    NumProfesores = std::max(NumProfesores, i + 1);
    TwwTable& t = DataMod->TablaProf;
    // The loading flag is raised only while the row is written and is lowered again after the
    // table is closed.
    DataMod->CargandoTablas = 1;
    t.Open();
    t.Append();
    t.FieldByName("ID").SetAsInteger(i);
    // ID is the index counted from zero, N the position counted from one.
    t.FieldByName("N").SetAsInteger(i + 1);
    t.FieldByName("ABREV").SetAsString(abrev);
    t.FieldByName("NOMBRE").SetAsString(nombre);
    t.Post();
    t.Close();
    DataMod->CargandoTablas = 0;
  }
  // Opens a frame through the main window and returns the one in slot 0, or null if that slot
  // holds no solution frame.
  TMarcoSoluc* Crear() {
    ventana->MostrarMarcoSoluciones();
    return qobject_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  }
  // The colour the frame paints at the middle of cell (c, r) of a grid.
  static QColor ColorEn(TMarcoSoluc* marco, TDrawGrid* rejilla, int c, int r) {
    QImage imagen(200, 120, QImage::Format_RGB32);
    // Red is none of the colours the tests expect, so a cell that was left unpainted cannot pass
    // for a white or grey one.
    imagen.fill(Qt::red);
    QPainter pintor(&imagen);
    marco->DrawGridDrawCell(rejilla, pintor, c, r, QRect(0, 0, 200, 120));
    pintor.end();
    // The pixel lies ten short of the right and bottom edges of the 200 by 120 cell, near its
    // lower right corner, so the colour read is the one painted there.
    return imagen.pixelColor(190, 110);
  }
};

TEST_F(MarcoSolucPrueba, LaVentanaPrincipalCreaElMarcoQueMuestraLaSesionEnSuCelda) {
  TMarcoSoluc* marco = Crear();
  ASSERT_NE(marco, nullptr);
  EXPECT_EQ(MarcoSoluc, marco);
  EXPECT_EQ(ventana->MarcoSolucEnUso[0], 1);
  EXPECT_EQ(marco->windowTitle(), QStringLiteral("Soluciones"));
  EXPECT_EQ(marco->PageControl->currentWidget(), marco->TabProfe);
  EXPECT_EQ(marco->Estado.Vista, kVistaProfesor);
  EXPECT_EQ(marco->RejillaVista, marco->DrawGridProf);
  // One extra column for the hours and one extra row for the days.
  EXPECT_EQ(marco->DrawGridProf->ColCount(), NumDias + 1);
  EXPECT_EQ(marco->DrawGridProf->RowCount(), NumHoras + 1);
  // Ana first: her timetable is empty. Luis's has the session on Tuesday, fourth hour.
  EXPECT_EQ(marco->Estado.EntidadVista, 0);
  // The frame is not told of the new teacher: moving its table is enough to change the entity
  // shown.
  marco->TablaProf.Next();
  EXPECT_EQ(marco->Estado.EntidadVista, 1);
  EXPECT_EQ(marco->DBTAbrevProf->text(), QStringLiteral("LUIS"));
  // Tuesday is day 1 and the fourth hour is index 3; with the headers this gives column 2, row 4.
  // The cell above it is free and stays white, and column 0 has the header colour.
  EXPECT_EQ(ColorEn(marco, marco->DrawGridProf, 2, 4), QColor(0xE0, 0xE0, 0xE0));
  EXPECT_EQ(ColorEn(marco, marco->DrawGridProf, 2, 3), QColor(Qt::white));
  EXPECT_EQ(ColorEn(marco, marco->DrawGridProf, 0, 4), ColorDe(kColorCabecera));
  // The all-teachers view: one row per teacher in table order.
  marco->PageControl->setCurrentWidget(marco->TabProfes);
  EXPECT_EQ(marco->Estado.Vista, kVistaProfesores);
  EXPECT_EQ(NumOrdenEntidades, 2);
  // The header row plus the two teachers.
  EXPECT_EQ(marco->DrawGridProfes->RowCount(), 3);
  // The days lie side by side here, NumHoras columns each, after one header column. Tuesday's
  // fourth hour is 1 + 6 + 3 = 10, which is NumHoras + 4, and Luis is in row 2.
  EXPECT_EQ(ColorEn(marco, marco->DrawGridProfes, NumHoras + 4, 2), QColor(0xE0, 0xE0, 0xE0));
  EXPECT_EQ(ColorEn(marco, marco->DrawGridProfes, NumHoras + 4, 1), QColor(Qt::white));
}

// The header row of every timetable view holds the day names whole, at the templates' font
// and at bigger ones, in points and in pixels.
TEST_F(MarcoSolucPrueba, LaFilaDeLosDiasTieneElAltoDeSuTexto) {
  TMarcoSoluc* marco = Crear();
  ASSERT_NE(marco, nullptr);
  for (int tamano : {10, 18, -24}) {
    // Every template gets the new size, so each tab finds it whichever template it uses.
    for (auto& f : FuentesConfCeldas) f.Extra[0].tamano = tamano;
    for (QWidget* pestana : {marco->TabProfe, marco->TabGrupo, marco->TabAula, marco->TabProfes, marco->TabGrupos,
                             marco->TabAulas}) {
      // The detour through another tab makes the next line a real change. Selecting the tab that
      // is already current, as TabProfe is at the start, sends no signal and would leave the old
      // row height in place.
      marco->PageControl->setCurrentWidget(marco->TabComent);
      marco->PageControl->setCurrentWidget(pestana);
      // RejillaVista follows the current tab, so it is read again after each change.
      TDrawGrid* rejilla = marco->RejillaVista;
      ASSERT_NE(rejilla, nullptr);
      // The height is measured for the grid as paint device, with the template of the view now
      // shown, so points and pixels are converted as they are for painting.
      const QFontMetrics medida(ComoQFont(FuentesConfCeldas[marco->Estado.ConfCeldaVista].Extra[0]), rejilla);
      EXPECT_GE(rejilla->RowHeights(0), medida.height()) << tamano << ' ' << pestana->objectName().toStdString();
    }
  }
}

TEST_F(MarcoSolucPrueba, LasTeclasMuevenLaSeleccion) {
  TMarcoSoluc* marco = Crear();
  ASSERT_NE(marco, nullptr);
  marco->TablaProf.Next();
  TDrawGrid* rejilla = marco->DrawGridProf;
  rejilla->SetCol(2);
  rejilla->SetRow(3);
  QTest::keyClick(rejilla, Qt::Key_Down);
  // This is a reference, so the checks below read the selection as each key leaves it. Index 2 is
  // the template of the teacher view.
  const TSeleccionCelda& sel = SeleccionesConf[2];
  EXPECT_EQ(rejilla->Row(), 4);
  EXPECT_EQ(sel.DiaSeleccionado, 1);
  // Rows count hours but slots count half hours: row 4 is hour index 3, slot 6 of the day.
  EXPECT_EQ(sel.FranjaSeleccionada, 6);
  EXPECT_EQ(sel.SesionSeleccionada, 0);
  int dia, franja, entidad;
  ASSERT_TRUE(CeldaSeleccionada(marco, dia, franja, entidad));
  EXPECT_EQ(entidad, 1);
  QTest::keyClick(rejilla, Qt::Key_Left);
  EXPECT_EQ(sel.DiaSeleccionado, 0);
  // Monday's cell is empty, and -1 says that the selection holds no session.
  EXPECT_EQ(sel.SesionSeleccionada, -1);
  // With half hours the down arrow first selects the lower half of the same hour.
  UsarMediasHoras = 1;
  QTest::keyClick(rejilla, Qt::Key_Down);
  EXPECT_EQ(rejilla->Row(), 4);
  // The row stays at 4 because only the half changes; the next key goes on to row 5 and back to
  // the upper half.
  EXPECT_EQ(sel.MitadSeleccionada, 1);
  QTest::keyClick(rejilla, Qt::Key_Down);
  EXPECT_EQ(rejilla->Row(), 5);
  EXPECT_EQ(sel.MitadSeleccionada, 0);
}

TEST_F(MarcoSolucPrueba, LasFlechasDeLasBarrasAvanzanUnaFilaOUnaColumna) {
  TMarcoSoluc* marco = Crear();
  ASSERT_NE(marco, nullptr);
  TDrawGrid* rejilla = marco->DrawGridProf;
  ASSERT_GT(rejilla->RowCount(), 1);
  // A step is one body row plus the line below it; without the line, each click would drift from
  // the row edges by its thickness. Row and column 1 are measured because index 0 is the header.
  EXPECT_EQ(rejilla->verticalScrollBar()->singleStep(), rejilla->RowHeights(1) + TDrawGrid::kLineaRejilla);
  EXPECT_EQ(rejilla->horizontalScrollBar()->singleStep(), rejilla->ColWidths(1) + TDrawGrid::kLineaRejilla);
}

TEST_F(MarcoSolucPrueba, LosMenusEmergentesSeHabilitanConSolucionYSinErrores) {
  TMarcoSoluc* marco = Crear();
  ASSERT_NE(marco, nullptr);
  // The editing actions need both a solution and no errors, so each of the two conditions is
  // broken once.
  struct Caso {
    int solucion, errores;
    bool activos;
  } casos[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}};
  for (const Caso& k : casos) {
    HaySolucion = k.solucion;
    HayErrores = k.errores;
    // The popup handlers set the enabled state, so they are called again for each case before the
    // actions are read.
    marco->PopupMenuSolPopup();
    marco->PopupMenuSinColocarPopup();
    marco->PopupMenuOtrosInformesPopup();
    for (QAction* a : {marco->MQuitar, marco->MPoner, marco->MFijar, marco->MConfigurarcelda, marco->MMoverGenerar,
                       marco->MEditar2, marco->MPonerGenerar, marco->MEditar1, marco->MMoverGenerar1})
      EXPECT_EQ(a->isEnabled(), k.activos) << a->objectName().toStdString();
    // Copying and this assistant stay available in all three cases.
    EXPECT_TRUE(marco->MCopiar->isEnabled());
    EXPECT_TRUE(marco->MAsistenteMoverGenerar2->isEnabled());
  }
  EXPECT_EQ(marco->MFijarHorario->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
}

TEST_F(MarcoSolucPrueba, ElResumenVaAlPanelYCerrarLiberaElHueco) {
  TMarcoSoluc* marco = Crear();
  ASSERT_NE(marco, nullptr);
  // A plain widget with a label named labHoras is enough here, as the summary is written to the
  // label with that name.
  QWidget panel;
  auto* horas = new QLabel(&panel);
  horas->setObjectName(QStringLiteral("labHoras"));
  FormInfoSesion = &panel;
  marco->TablaProf.Next();
  // The session lasts two half hours, so 1.0 is placed; the line asks for 2 hours, which leaves
  // 1.0 to place. A single session has no gaps, and the stay equals its length.
  EXPECT_EQ(horas->text(),
            QStringLiteral("Profesor: Luis Gil\nPuestas: 1.0    Sin poner: 1.0 \nHuecos: 0.0    Reasig : 0.0 \nPermanencia: 1.0 "));
  // The panel is a local widget, so the global pointer is cleared before the test ends and before
  // closing can use it.
  FormInfoSesion = nullptr;

  marco->close();
  // The slot is given back by the close itself, before the frame object is destroyed.
  EXPECT_EQ(ventana->MarcoSolucEnUso[0], 0);
  // A deferred deletion waits for an event loop, which the test does not run, so it is forced
  // here. The global pointers become null only after this.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ListaMarcoSoluc[0], nullptr);
  EXPECT_EQ(MarcoSoluc, nullptr);
  // The slot is free for the next frame.
  EXPECT_NE(Crear(), nullptr);
}

TEST_F(MarcoSolucPrueba, ConfigurarCeldaAbreElEditorDeLaVistaYRedimensionaLaRejilla) {
  TMarcoSoluc* marco = Crear();
  ASSERT_NE(marco, nullptr);
  int abiertos = 0;
  // The editor opens modally from the menu action, so everything done in it has to be prepared
  // beforehand.
  plataforma::pruebas::AlAbrirse([&](QDialog* d) {
    auto* editor = qobject_cast<TFormConfCelda*>(d);
    ASSERT_NE(editor, nullptr);
    ++abiertos;
    EXPECT_EQ(editor->Conf(), 2);
    editor->SpinNLin->setValue(3);
    editor->BOKClick();
  });
  // The popup handler runs first, as it would when the menu opens, and enables the action for a
  // valid solution.
  marco->PopupMenuSolPopup();
  marco->MConfigurarcelda->trigger();
  EXPECT_EQ(abiertos, 1);
  EXPECT_EQ(ConfCeldas[2].NumLineas, 3);
  // AltoCelda is the height of one line, so three lines give three times that value.
  EXPECT_EQ(marco->DrawGridProf->RowHeights(1), ConfCeldas[2].AltoCelda * 3);
}

TEST_F(MarcoSolucPrueba, ElNavegadorSaltaDeDiezEnDiezGuardaUnaMarcaYBusca) {
  // With the two teachers of SetUp this makes 14 rows, 0 to 13, enough for one full jump of ten
  // and one that has to stop short.
  for (int i = 2; i < 14; ++i) {
    const std::string abrev = "T" + std::to_string(i);
    Profesor(i, abrev.c_str(), abrev.c_str());
  }
  TMarcoSoluc* marco = Crear();
  ASSERT_NE(marco, nullptr);
  auto boton = [marco](const char* nombre) {
    auto* b = marco->wwDBNavigatorProf->findChild<QToolButton*>(QString::fromLatin1(nombre));
    // ASSERT_NE cannot be used in a function that returns a value, so a missing button is only
    // reported here.
    EXPECT_NE(b, nullptr) << nombre;
    return b;
  };
  TwwTable& t = marco->TablaProf;
  boton("Adelante10")->click();
  EXPECT_EQ(t.CurrentRow(), 10);
  EXPECT_EQ(marco->Estado.EntidadVista, 10);  // the view follows its table
  boton("Adelante10")->click();
  EXPECT_EQ(t.CurrentRow(), 13);  // no further than the last row
  // The jump starts from the row really reached: 13 - 10 = 3. Row 3 is then marked, and the next
  // jump back stops at 0 instead of going to -7.
  boton("Atras10")->click();
  EXPECT_EQ(t.CurrentRow(), 3);
  boton("Marcar")->click();
  boton("Atras10")->click();
  EXPECT_EQ(t.CurrentRow(), 0);
  boton("IrMarca")->click();
  EXPECT_EQ(t.CurrentRow(), 3);
  EXPECT_EQ(marco->Estado.EntidadVista, 3);

  std::string titulo;
  AlAbrirse([&titulo](QDialog* d) {
    titulo = d->windowTitle().toStdString();
    auto* buscar = qobject_cast<plataforma::DialogoBuscar*>(d);
    ASSERT_NE(buscar, nullptr);
    // The search is typed in lower case and still has to find T12.
    buscar->EBuscar->setText(QStringLiteral("t12"));
    d->accept();
  });
  boton("wwSearchDialogProf")->click();
  EXPECT_EQ(titulo, "Buscar profesor");
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "T12");
  EXPECT_EQ(marco->Estado.EntidadVista, 12);
  // Cancelled, the search leaves the table where it was.
  AlAbrirse([](QDialog* d) { d->reject(); });
  boton("wwSearchDialogProf")->click();
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "T12");
  for (const char* otro : {"wwSearchDialogGrup", "wwSearchDialogAula"})
    EXPECT_NE(marco->findChild<QToolButton*>(QString::fromLatin1(otro)), nullptr) << otro;
}

// The summary after a generation or a move paints every frame's view again, not only the
// current frame's: a frame left behind would show the timetable as it was.
TEST_F(MarcoSolucPrueba, ElResumenPintaDeNuevoLasVistasDeTodosLosMarcos) {
  TMarcoSoluc* primero = Crear();
  ASSERT_NE(primero, nullptr);
  ventana->MostrarMarcoSoluciones();
  auto* segundo = qobject_cast<TMarcoSoluc*>(ListaMarcoSoluc[1]);
  ASSERT_NE(segundo, nullptr);
  ventana->show();
  // Qt sends no paint events to a window that is not exposed, so the count would stay at 0 without
  // this wait.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana));
  // The floating frame is the active one: the summary is about it.
  segundo->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(segundo));
  QApplication::processEvents();
  struct Contador : QObject {
    int pintadas = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      // Adds 1 for a paint event and 0 for others. Returning false lets the event go on to the
      // grid, so counting does not stop the painting.
      pintadas += e->type() == QEvent::Paint;
      return false;
    }
  } contador;
  // A scroll area paints on its viewport, so the filter is installed there and not on the grid
  // itself.
  primero->RejillaVista->viewport()->installEventFilter(&contador);
  QTest::qWait(100);  // the paints of showing the frames are done
  contador.pintadas = 0;
  QTest::qWait(50);
  // Proves that the first frame is quiet, so that paints counted later come from the summary and
  // not from showing the windows.
  ASSERT_EQ(contador.pintadas, 0);
  ResumenHorario(segundo);
  // A repaint request is only queued, so the events must run before the count is read.
  QApplication::processEvents();
  EXPECT_GT(contador.pintadas, 0);
  primero->RejillaVista->viewport()->removeEventFilter(&contador);
}

TEST_F(MarcoSolucPrueba, EditarEnUnaListaAbreElEditorDeLaSesionDeSuFila) {
  TMarcoSoluc* marco = Crear();
  ASSERT_NE(marco, nullptr);
  marco->PageControl->setCurrentWidget(marco->TabColocadas);
  bool abierto = false;
  // The dialog is recognised by its object name, so the test needs no access to the editor's
  // class.
  AlAbrirse([&abierto](QDialog* d) { abierto = d->objectName() == QStringLiteral("FormEditarSesion1"); });
  // The click enters through the main window by the button's name, which has to lead it to the
  // list shown in the frame.
  ventana->BotonSolucionClick("SpeedButtonEditar");
  EXPECT_TRUE(abierto);
}
