// The run-time sizer on a small form: a click picks a control and drags it at once, the
// form and refused controls are not taken, corners resize within the minimum, the grid
// snaps released edges, the arrow keys move and resize (also aligned targets), and Tab,
// Shift+Tab and Escape walk the controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

#include "timetable/printing/gui/sizercontrol.h"
#include "timetable/printing/tests/raton_prueba.h"

namespace {

class Sizer : public ::testing::Test {
 protected:
  void SetUp() override {
    forma.resize(400, 300);
    contenedor = new QFrame(&forma);
    contenedor->setObjectName(QStringLiteral("contenedor"));
    contenedor->setGeometry(10, 10, 200, 150);
    a = Etiqueta(contenedor, "a", QRect(20, 20, 50, 20));
    b = Etiqueta(contenedor, "b", QRect(100, 20, 50, 20));
    c = Etiqueta(&forma, "c", QRect(16, 200, 40, 16));
    boton = new QPushButton(QStringLiteral("x"), &forma);
    boton->setGeometry(250, 10, 60, 25);
    sizer = new TSizeControl(&forma);
    sizer->OnTargetChanging = [this](TSizeControl*, QWidget* nuevo, bool& valido) {
      ++propuestas;
      if (nuevo == boton || rechazados.contains(nuevo)) valido = false;
    };
    sizer->OnTargetChanged = [this](TSizeControl*, QWidget*) { ++cambios; };
    sizer->OnMoved = [this](TSizeControl*, const QRect&) { ++movidos; };
    sizer->OnResized = [this](TSizeControl*, const QRect& r) {
      ++redimensionados;
      ultimo = r;
    };
    forma.show();
    // The form active, as the designer a user works in: a window manager activates it
    // when it gets to it.
    forma.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forma));
    Procesar();
  }
  static QLabel* Etiqueta(QWidget* padre, const char* nombre, QRect r) {
    auto* e = new QLabel(QString::fromLatin1(nombre), padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setGeometry(r);
    return e;
  }
  // A drag on the sizer from one point of it to another.
  void Arrastrar(QPoint desde, QPoint hasta) { ::Arrastrar(sizer, desde, hasta); }

  QDialog forma;
  QFrame* contenedor = nullptr;
  QLabel *a = nullptr, *b = nullptr, *c = nullptr;
  QPushButton* boton = nullptr;
  TSizeControl* sizer = nullptr;
  QList<QWidget*> rechazados;
  int propuestas = 0, cambios = 0, movidos = 0, redimensionados = 0;
  QRect ultimo;
};

TEST_F(Sizer, SoloUnaFormaPuedeSerSuDuenia) {
  try {
    TSizeControl s(contenedor);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "TSizeControl.create - Owner must be a TCustomFrom");
  }
}

TEST_F(Sizer, UnaPulsacionEligeElControlYLoArrastraALaVez) {
  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(10, 10));
  Procesar();
  EXPECT_EQ(sizer->Target(), a);
  EXPECT_EQ(sizer->parentWidget(), contenedor);
  EXPECT_EQ(sizer->geometry(), a->geometry());
  EXPECT_EQ(sizer->MouseOp(), moMoving);
  EXPECT_EQ(cambios, 2);  // directly and by the posted change notice
  QTest::mouseMove(sizer, QPoint(40, 20));
  QTest::mouseRelease(sizer, Qt::LeftButton, {}, QPoint(40, 20));
  EXPECT_EQ(a->geometry(), QRect(50, 30, 50, 20));
  EXPECT_EQ(sizer->geometry(), a->geometry());
  EXPECT_EQ(movidos, 1);
  EXPECT_EQ(sizer->MouseOp(), moNone);

  // A change made by the program is told once.
  cambios = 0;
  sizer->SetTarget(b);
  Procesar();
  EXPECT_EQ(cambios, 1);
}

TEST_F(Sizer, ElFondoDeLaFormaQuitaElMarcoYUnControlRechazadoNoSeToma) {
  sizer->SetTarget(a);
  Procesar();
  QTest::mousePress(boton, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(boton, Qt::LeftButton, {}, QPoint(5, 5));
  Procesar();
  EXPECT_EQ(sizer->Target(), a);
  QTest::mousePress(&forma, Qt::LeftButton, {}, QPoint(350, 250));
  QTest::mouseRelease(&forma, Qt::LeftButton, {}, QPoint(350, 250));
  Procesar();
  EXPECT_EQ(sizer->Target(), nullptr);
  EXPECT_TRUE(sizer->isHidden());
}

TEST_F(Sizer, LasEsquinasRedimensionanSinBajarDelMinimo) {
  sizer->SetTarget(a);
  Procesar();
  Arrastrar(QPoint(48, 18), QPoint(58, 23));  // the bottom-right corner
  EXPECT_EQ(a->geometry(), QRect(20, 20, 60, 25));
  EXPECT_EQ(redimensionados, 1);
  EXPECT_EQ(ultimo, a->geometry());
  // The top-left corner pulled past the opposite one stops short of it.
  sizer->MinWidth = 20;
  sizer->MinHeight = 10;
  Arrastrar(QPoint(1, 1), QPoint(150, 150));
  EXPECT_EQ(a->x() + a->width(), 80);
  EXPECT_EQ(a->y() + a->height(), 45);
  EXPECT_GE(a->width(), 20);
  EXPECT_GE(a->height(), 10);
  // In size-only mode the left and top edges do not size and the inside does not move.
  sizer->SetControlActions(caSizeOnly);
  const QRect antes = a->geometry();
  Arrastrar(QPoint(1, 8), QPoint(-10, 8));
  Arrastrar(QPoint(10, 6), QPoint(30, 20));
  EXPECT_EQ(a->geometry(), antes);
}

TEST_F(Sizer, LaRejillaAjustaLosBordesAlSoltar) {
  sizer->SnapToGrid = true;
  struct Caso {
    int rejilla, dx;
    int izquierda;
  } casos[] = {{8, 3, 16}, {8, 4, 24}, {8, -4, 16}, {1, 3, 19}, {0, 3, 19}};
  for (const Caso& k : casos) {
    c->setGeometry(16, 200, 40, 16);
    sizer->SetGridSize(k.rejilla);
    sizer->SetTarget(c);
    Procesar();
    Arrastrar(QPoint(20, 8), QPoint(20 + k.dx, 8));
    EXPECT_EQ(c->x(), k.izquierda) << k.rejilla << " " << k.dx;
    EXPECT_EQ(c->width(), 40) << k.rejilla << " " << k.dx;
    EXPECT_EQ(c->y(), 200) << k.rejilla << " " << k.dx;
    sizer->SetTarget(nullptr);
  }
  sizer->SetGridSize(51);  // ignored
  EXPECT_EQ(sizer->GridSize(), 0);
}

TEST_F(Sizer, LasFlechasMuevenYConMayusculasRedimensionan) {
  sizer->SetTarget(a);
  Procesar();
  QTest::keyClick(sizer, Qt::Key_Right);
  QTest::keyClick(sizer, Qt::Key_Down);
  EXPECT_EQ(a->geometry(), QRect(21, 21, 50, 20));
  EXPECT_EQ(movidos, 2);
  QTest::keyClick(sizer, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(a->geometry(), QRect(21, 21, 51, 20));
  EXPECT_EQ(redimensionados, 1);
  for (int i = 0; i < 60; ++i) QTest::keyClick(sizer, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(a->width(), sizer->MinWidth);
  EXPECT_EQ(sizer->geometry(), a->geometry());
  // Size only: plain arrows resize.
  sizer->SetControlActions(caSizeOnly);
  QTest::keyClick(sizer, Qt::Key_Down);
  EXPECT_EQ(a->geometry(), QRect(21, 21, 5, 21));

  // A right-aligned target sizes only on its left edge, and grows to the left.
  sizer->SetControlActions(caSizeMove);
  b->setProperty("Align", static_cast<int>(alRight));
  sizer->SetTarget(b);
  Procesar();
  MoverSobre(sizer, QPoint(48, 10));
  EXPECT_EQ(sizer->SizingBorder(), sbNone);
  MoverSobre(sizer, QPoint(1, 10));
  EXPECT_EQ(sizer->SizingBorder(), sbLeft);
  QTest::keyClick(sizer, Qt::Key_Left);  // aligned: no move
  EXPECT_EQ(b->geometry(), QRect(100, 20, 50, 20));
  QTest::keyClick(sizer, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(b->geometry(), QRect(99, 20, 51, 20));
}

TEST_F(Sizer, TabYEscapeRecorrenLosControles) {
  sizer->SetTarget(a);
  Procesar();
  QTest::keyClick(sizer, Qt::Key_Tab);
  EXPECT_EQ(sizer->Target(), b);
  QTest::keyClick(sizer, Qt::Key_Backtab);
  EXPECT_EQ(sizer->Target(), a);
  // From b past the refused button and a refused container back to a.
  rechazados = {contenedor, c};
  sizer->SetTarget(b);
  QTest::keyClick(sizer, Qt::Key_Tab);
  EXPECT_EQ(sizer->Target(), a);
  // Escape climbs to the container when it is accepted.
  rechazados = {c};
  QTest::keyClick(sizer, Qt::Key_Escape);
  EXPECT_EQ(sizer->Target(), contenedor);
  // With every other control refused the walk ends where it began.
  rechazados = {contenedor, a, b, c};
  sizer->SetTarget(nullptr);
  rechazados = {contenedor, b, c};
  sizer->SetTarget(a);
  rechazados = {contenedor, a, b, c};
  QTest::keyClick(sizer, Qt::Key_Tab);
  EXPECT_EQ(sizer->Target(), a);
}

}  // namespace
