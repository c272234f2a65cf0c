// The cross table of the "Pr/Gr/As" tab in a real data frame: what the cells show for each
// pair of kinds, a line created for an empty cell reaching the model and asig.dbf, a line
// edited through the controls, a line dragged to another cell, and several lines in one cell,
// and the frame closed in the middle of a drag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/texto.h"
#include "timetable/dataentry/gui/cruce.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/dataentry/gui/tests/marco_prueba.h"

namespace {

class CuadroPrueba : public MarcoDePrueba {
 protected:
  void SetUp() override {
    MarcoDePrueba::SetUp();
    UsarPrGrAs = 1;
    FilaPGA = ColumnaPGA = 1;
  }
  // The shown window is hidden while the frame and its tables are all there.
  void TearDown() override {
    if (ventana) ventana->hide();
    MarcoDePrueba::TearDown();
  }

  static void Linea(const char* asig, const char* grup, const char* prof) {
    MarcoDePrueba::Linea(asig, grup, prof, {}, "2");
  }
  // Teachers P1, P2; groups G1, G2; names LEN, MAT; lines 0 MAT G1 P1, 1 LEN G2 P2.
  void Mostrar() {
    Ficha(FichasProfesores, NumProfesores, "P1");
    Ficha(FichasProfesores, NumProfesores, "P2");
    Ficha(FichasGrupos, NumGrupos, "G1");
    Ficha(FichasGrupos, NumGrupos, "G2");
    Nombre("LEN");
    Nombre("MAT");
    Linea("MAT", "G1", "P1");
    Linea("LEN", "G2", "P2");
    MostrarCuadro();
  }
  void MostrarCuadro() {
    ventana->MostrarMarcoDatos(0);
    ASSERT_NE(M(), nullptr);
    ventana->resize(1200, 800);
    ventana->show();
    M()->CambiarPestana(M()->TabPGA);  // the codes are resolved when the names tab is left
    QApplication::processEvents();
    ASSERT_NE(C(), nullptr);
    // The first release after showing only ends the editing state.
    C()->OvcTablePGAMouseUp({});
  }

  TCuadroPGA* C() const { return M()->findChild<TCuadroPGA*>(); }

  // A press and a release near the top-left corner of two cells.
  void Arrastrar(int fila, int columna, int filaSuelta, int columnaSuelta) {
    C()->OvcTablePGAMouseDown(C()->RectanguloCelda(fila, columna).topLeft() + QPoint(2, 2));
    C()->OvcTablePGAMouseUp(C()->RectanguloCelda(filaSuelta, columnaSuelta).topLeft() + QPoint(2, 2));
  }
  void Elegir(int fila, int columna) { Arrastrar(fila, columna, fila, columna); }

  // Typing into one of the line's controls and leaving it.
  void Escribir(QLineEdit* edit, const char* texto) {
    C()->EditValoresPGAEnter(edit);
    edit->setText(plataforma::DeCp1252(texto));
    C()->EditValoresPGAExit(edit);
    C()->OvcTablePGAMouseUp({});
  }
  void ElegirEnCombo(QComboBox* combo, const char* codigo) {
    C()->EditValoresPGAEnter(combo);
    combo->setEditText(plataforma::DeCp1252(codigo));
    C()->wwDBLookupComboDlgPGAExit(combo);
    C()->OvcTablePGAMouseUp({});
  }

  static std::vector<std::string> LineasArchivo() {
    plataforma::Tabla t("Tempox", "asig.dbf");
    t.Open();
    std::vector<std::string> filas;
    for (t.First(); !t.Eof(); t.Next())
      filas.push_back(t.FieldByName("ASIG").AsString() + " " + t.FieldByName("GRUP").AsString() + " " +
                      t.FieldByName("PROF").AsString() + " " + t.FieldByName("NHORAS").AsString());
    std::sort(filas.begin(), filas.end());
    return filas;
  }
};

using Vs = std::vector<std::string>;

TEST_F(CuadroPrueba, CadaCeldaMuestraElCodigoDeLaTerceraClase) {
  Mostrar();
  struct Caso {
    int filas, columnas;  // button tags: 1 teachers, 2 groups, 3 names
    Vs encabezados;       // of the rows, then of the columns
    Vs celdas;            // row by row
  };
  const Caso casos[] = {
      {1, 2, {"P1", "P2", "G1", "G2"}, {"MAT", "", "", "LEN"}},
      {2, 3, {"G1", "G2", "LEN", "MAT"}, {"", "P1", "P2", ""}},
      {1, 3, {"P1", "P2", "LEN", "MAT"}, {"", "G1", "G2", ""}},
  };
  for (const Caso& caso : casos) {
    for (int vez = 0; vez < 2; ++vez) {  // the third kind in the rows frees the wanted columns
      C()->BFilasPGAClick(6 - caso.filas - caso.columnas);
      C()->BColumPGAClick(caso.columnas);
      C()->BFilasPGAClick(caso.filas);
    }
    ASSERT_EQ(C()->TipoFilasPGA, " PGA"[caso.filas]);
    ASSERT_EQ(C()->TipoColumnasPGA, " PGA"[caso.columnas]);
    Vs encabezados, celdas;
    for (int f = 1; f <= C()->Entidades(true); ++f) encabezados.push_back(C()->CodigoPGA(true, f));
    for (int c = 1; c <= C()->Entidades(false); ++c) encabezados.push_back(C()->CodigoPGA(false, c));
    for (int f = 1; f <= C()->Entidades(true); ++f)
      for (int c = 1; c <= C()->Entidades(false); ++c) celdas.push_back(C()->OvcTablePGAGetCellData(f, c));
    EXPECT_EQ(encabezados, caso.encabezados) << caso.filas << caso.columnas;
    EXPECT_EQ(celdas, caso.celdas) << caso.filas << caso.columnas;
  }
  // The rows' button of the columns' kind leaves the rows as they were.
  C()->BFilasPGAClick(3);
  EXPECT_EQ(C()->TipoFilasPGA, 'P');
  EXPECT_TRUE(C()->BProfFilas->isChecked());
  EXPECT_FALSE(C()->BAsigFilas->isChecked());
  EXPECT_FALSE(C()->wwDBLookupComboDlgProf2->isEnabled());
  EXPECT_TRUE(C()->wwDBLookupComboDlgGrup2->isEnabled());
}

TEST_F(CuadroPrueba, ElegirLaAsignaturaDeUnaCeldaVaciaCreaLaLineaConLosValoresEscritos) {
  Mostrar();
  Elegir(1, 2);  // P1 and G2
  EXPECT_EQ(plataforma::ACp1252(C()->wwDBLookupComboDlgProf2->currentText()), "P1");
  EXPECT_EQ(plataforma::ACp1252(C()->wwDBLookupComboDlgGrup2->currentText()), "G2");
  Escribir(C()->EdNHoras, "3");
  EXPECT_EQ(NumAsignaturas, 2) << "values typed for an empty cell create no line";
  ElegirEnCombo(C()->wwDBLookupComboDlgAsig2, "XYZ");
  EXPECT_EQ(NumAsignaturas, 2) << "a code that is no subject name creates no line";

  TablaModificada = DatosSinValidar = 0;
  ElegirEnCombo(C()->wwDBLookupComboDlgAsig2, "LEN");
  ASSERT_EQ(NumAsignaturas, 3);
  const TAsignatura& a = Asignaturas[2];
  EXPECT_EQ(a.Indice, 2);
  EXPECT_STREQ(a.ASIG, "LEN");
  EXPECT_STREQ(a.GRUP, "G2");
  EXPECT_STREQ(a.PROF, "P1");
  EXPECT_STREQ(a.NHORAS, "3");
  EXPECT_EQ(a.NCON, kNinguno);
  EXPECT_EQ(C()->LeerCeldaPGA(1, 2), 2);
  EXPECT_EQ(C()->OvcTablePGAGetCellData(1, 2), "LEN");
  EXPECT_EQ(TablaModificada, 1);
  EXPECT_EQ(DatosSinValidar, 1);

  M()->CambiarPestana(M()->TabAsig);  // leaving the tab rewrites asig.dbf
  EXPECT_EQ(LineasArchivo(), (Vs{"LEN G2 P1 3", "LEN G2 P2 2", "MAT G1 P1 2"}));
}

TEST_F(CuadroPrueba, LosControlesEditanLaLineaDeLaCelda) {
  Mostrar();
  Elegir(1, 1);  // MAT of P1 and G1
  EXPECT_EQ(plataforma::ACp1252(C()->wwDBLookupComboDlgAsig2->currentText()), "MAT");
  EXPECT_EQ(C()->EdNCon->text(), QString()) << "no connection shows empty";
  DatosSinValidar = 0;
  Escribir(C()->EdNCon, "5");
  Escribir(C()->EdNAlum, "25");
  Escribir(C()->EdSesion, "11");
  C()->EditValoresPGAEnter(C()->wwDBLookupComboDlgAulas2);
  C()->wwDBLookupComboDlgAulas2->setEditText(QStringLiteral("A1"));
  C()->EditValoresPGAExit(C()->wwDBLookupComboDlgAulas2);
  ElegirEnCombo(C()->wwDBLookupComboDlgAsig2, "LEN");
  const TAsignatura& a = Asignaturas[0];
  EXPECT_EQ(a.NCON, 5);
  EXPECT_EQ(a.NALUM, 25);
  EXPECT_STREQ(a.SESI, "11");
  EXPECT_STREQ(a.AULA[0], "A1");
  EXPECT_STREQ(a.ASIG, "LEN");
  EXPECT_STREQ(a.NHORAS, "2");
  EXPECT_EQ(DatosSinValidar, 1);
  Escribir(C()->EdNCon, "");
  EXPECT_EQ(a.NCON, kNinguno) << "an empty connection is none";
  EXPECT_EQ(NumAsignaturas, 2);
}

TEST_F(CuadroPrueba, ArrastrarUnaLineaLeDaLasEntidadesDeLaCeldaDondeSeSuelta) {
  Mostrar();
  Arrastrar(1, 2, 2, 1);  // from an empty cell: no drag
  EXPECT_EQ(M()->ArrastrandoPGA, 0);
  EXPECT_EQ(C()->LeerCeldaPGA(2, 1), kNinguno);
  Arrastrar(1, 1, 1, 1);  // released where pressed
  EXPECT_EQ(C()->LeerCeldaPGA(1, 1), 0);
  EXPECT_STREQ(Asignaturas[0].PROF, "P1");

  DatosModificados = 0;
  Arrastrar(1, 1, 2, 2);  // MAT of P1 and G1 onto P2 and G2, which shows LEN
  EXPECT_EQ(M()->ArrastrandoPGA, 0);
  const TAsignatura& a = Asignaturas[0];  // its own slot is the first free one
  EXPECT_STREQ(a.ASIG, "MAT");
  EXPECT_STREQ(a.PROF, "P2");
  EXPECT_STREQ(a.GRUP, "G2");
  EXPECT_STREQ(a.NHORAS, "2");
  EXPECT_EQ(C()->LeerCeldaPGA(2, 2), 0);
  EXPECT_EQ(C()->LeerCeldaPGA(1, 1), kNinguno);
  EXPECT_STREQ(Asignaturas[1].ASIG, "LEN") << "the line the drop cell showed stays";
  EXPECT_EQ(FilaPGA, 2);
  EXPECT_EQ(ColumnaPGA, 2);
  EXPECT_EQ(DatosModificados, 1);

  M()->CambiarPestana(M()->TabAsig);
  EXPECT_EQ(LineasArchivo(), (Vs{"LEN G2 P2 2", "MAT G2 P2 2"}));
}

// The frame closed with a line still held, by closing the frames and with the main window:
// the drag cursor goes once, and the cursor set before it stays.
TEST_F(CuadroPrueba, CerrarElMarcoEnMedioDeUnArrastreDevuelveElCursorUnaVez) {
  Mostrar();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::function<void()> cierres[] = {[this] { ventana->CerrarMarcos(); },
                                           [this] { delete ventana; ventana = nullptr; }};
  for (const auto& cerrar : cierres) {
    if (!M()) MostrarCuadro();
    C()->OvcTablePGAMouseDown(C()->RectanguloCelda(1, 1).topLeft() + QPoint(2, 2));
    ASSERT_EQ(M()->ArrastrandoPGA, 1);
    ASSERT_EQ(QApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
    cerrar();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CuadroPrueba, VariasLineasEnUnaCeldaSeRecorrenConOtraAsig) {
  Mostrar();
  Linea("LEN", "G1", "P1");  // a second line of P1 and G1
  C()->BFilasPGAClick(1);    // rebuilt: the cell shows the higher line
  Elegir(1, 1);
  EXPECT_EQ(C()->LeerCeldaPGA(1, 1), 2);
  QColor fondo, texto;
  C()->OvcTablePGAGetCellAttributes(1, 1, fondo, texto);
  EXPECT_EQ(fondo, QColor(128, 128, 128));
  EXPECT_EQ(texto, QColor(255, 255, 0));

  C()->BOtraAsigClick();
  EXPECT_EQ(C()->LeerCeldaPGA(1, 1), 0);
  C()->BOtraAsigClick();
  EXPECT_EQ(C()->LeerCeldaPGA(1, 1), 2);
  C()->BNuevaAsigClick();
  EXPECT_EQ(C()->LeerCeldaPGA(1, 1), kNinguno);
  EXPECT_STREQ(Asignaturas[2].ASIG, "LEN") << "the line stays in the model";
  EXPECT_TRUE(C()->EdNHoras->text().isEmpty());
  EXPECT_EQ(plataforma::ACp1252(C()->wwDBLookupComboDlgProf2->currentText()), "P1");

  // The frame's cut reaches the cell through the hooks and shows the cell's other line.
  C()->BOtraAsigClick();
  const int cortada = C()->LeerCeldaPGA(1, 1);
  ASSERT_NE(cortada, kNinguno);
  M()->CortarSeleccion();
  EXPECT_EQ(Asignaturas[cortada].ASIG[0], '\0');
  EXPECT_EQ(C()->LeerCeldaPGA(1, 1), cortada == 0 ? 2 : 0);
}

}  // namespace
