// The fit checker of the GUI tests: each kind of fault is found, and a window laid out by
// Qt's layouts at its size hint has none.
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/gui/tests/encaje_prueba.h"

namespace {

using plataforma::pruebas::FaltasDeEncaje;

// A dialog with its contents at fixed positions, as the forms placed by pixel are.
struct Caso {
  // Printed with a failed expectation, to tell which case of the table it was.
  const char* nombre;
  // Fills the empty dialog before it is shown. What it creates becomes a child of the dialog and
  // is deleted with it at the end of the case.
  std::function<void(QDialog&)> montar;
  const char* falta;  // part of the first fault expected; null when it fits
  // Not looked at when falta is null, since then no fault at all is accepted.
  int cuantas = 1;    // faults expected
};

// Far too long for the 60, 80 and 120 pixel widths that the cases give it on one line.
QString Largo() { return QStringLiteral("Un texto bastante más largo que su control"); }

TEST(Encaje, CadaFaltaSeNombraYLoQueCabeNoSeNombra) {
  // An empty string means the screen is the one expected. The last case depends on it: a dialog at
  // least 1400 wide has to stick out of a screen 1280 wide.
  ASSERT_EQ(plataforma::pruebas::PantallaNoEsDe1280x800(), QString());
  const Caso casos[] = {
      {"cabe", [](QDialog& d) {
         auto* l = new QLabel(Largo(), &d);
         l->adjustSize();
         auto* b = new QPushButton(QStringLiteral("&Aceptar"), &d);
         // Moved below the label, because covering it would be a fault of its own.
         b->move(0, 40);
         b->adjustSize();
       }, nullptr},
      {"label estrecho", [](QDialog& d) { (new QLabel(Largo(), &d))->setGeometry(0, 0, 60, 20); }, "QLabel"},
      {"label partido sin alto", [](QDialog& d) {
         // With word wrap the width of 120 is no fault, but the text then needs several lines and
         // 20 pixels of height do not hold them. The next case differs only in its height of 120,
         // and fits.
         auto* l = new QLabel(Largo(), &d);
         l->setWordWrap(true);
         l->setGeometry(0, 0, 120, 20);
       }, "de alto"},
      {"label partido que cabe", [](QDialog& d) {
         auto* l = new QLabel(Largo(), &d);
         l->setWordWrap(true);
         l->setGeometry(0, 0, 120, 120);
       }, nullptr},
      {"boton estrecho", [](QDialog& d) { (new QPushButton(Largo(), &d))->setGeometry(0, 0, 80, 30); }, "QPushButton"},
      {"casilla estrecha", [](QDialog& d) { (new QCheckBox(Largo(), &d))->setGeometry(0, 0, 80, 30); }, "QCheckBox"},
      {"titulo de recuadro", [](QDialog& d) { (new QGroupBox(Largo(), &d))->setGeometry(0, 0, 80, 60); }, "QGroupBox"},
      {"cortado por quien lo contiene", [](QDialog& d) {
         // The label spans x 70 to 170 inside a parent 100 wide, so only its first 30 pixels show.
         // The fault lies in the parent's edge and not in the label's own size.
         auto* marco = new QWidget(&d);
         marco->setGeometry(0, 0, 100, 40);
         auto* l = new QLabel(QStringLiteral("Texto"), marco);
         l->setGeometry(70, 0, 100, 20);
       }, "cortado"},
      {"textos que se tapan", [](QDialog& d) {
         (new QLabel(QStringLiteral("Versión 1.0"), &d))->setGeometry(0, 0, 200, 20);
         (new QLabel(QStringLiteral("F1 AYUDA"), &d))->setGeometry(10, 0, 100, 20);
       }, "se tapan"},
      {"ventana hija, que se revisa aparte", [](QDialog& d) {
         // The child dialog holds a label that is too narrow and another on top of it, both faults
         // elsewhere in this table. Checking the outer dialog must report neither.
         auto* hija = new QDialog(&d);
         hija->setGeometry(150, 150, 300, 200);
         (new QLabel(Largo(), hija))->setGeometry(0, 0, 60, 20);
         (new QLabel(QStringLiteral("Texto de la hija"), hija))->setGeometry(0, 0, 200, 20);
         // A child that is a window is not shown along with its parent. Shown here, it is left out
         // for being a window and not for being hidden.
         hija->show();
       }, nullptr},
      {"marco mayor que la pantalla", [](QDialog& d) { d.setMinimumSize(1400, 300); }, "sale de la pantalla", 2},
  };
  for (const Caso& c : casos) {
    QDialog d;
    d.setGeometry(100, 100, 400, 300);
    // Runs after setGeometry, so a case can still change the dialog's size, as the minimum of 1400
    // does.
    c.montar(d);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d)) << c.nombre;
    const QStringList faltas = FaltasDeEncaje(&d);
    if (!c.falta) {
      EXPECT_TRUE(faltas.isEmpty()) << c.nombre << ": " << faltas.join(u'\n').toStdString();
    } else {
      // Has to stop the test on a wrong count, because faltas[0] is read next and an empty list
      // has no first element.
      ASSERT_EQ(faltas.size(), c.cuantas) << c.nombre << ": " << faltas.join(u'\n').toStdString();
      EXPECT_TRUE(faltas[0].contains(QString::fromUtf8(c.falta))) << c.nombre << ": " << faltas[0].toStdString();
    }
  }
}

// A dialog built with layouts, tabs and a group box, at its size hint, fits; narrowed below
// its minimum by hand it does not.
TEST(Encaje, UnDialogoConDisposicionesCabeASuTamanoYNoMasEstrecho) {
  // No size is given, so show() uses the size hint worked out from the layouts. The widgets made
  // without a parent get theirs on being added to a layout or a tab.
  QDialog d;
  auto* capa = new QVBoxLayout(&d);
  auto* pestanas = new QTabWidget;
  auto* pagina = new QWidget;
  auto* capaPagina = new QVBoxLayout(pagina);
  auto* recuadro = new QGroupBox(QStringLiteral("Opciones de la impresión"));
  auto* capaRecuadro = new QVBoxLayout(recuadro);
  capaRecuadro->addWidget(new QCheckBox(QStringLiteral("Imprimir también las observaciones")));
  capaPagina->addWidget(recuadro);
  capaPagina->addWidget(new QLabel(Largo()));
  pestanas->addTab(pagina, QStringLiteral("&General"));
  pestanas->addTab(new QWidget, QStringLiteral("Profesores y grupos"));
  capa->addWidget(pestanas);
  auto* botones = new QHBoxLayout;
  botones->addWidget(new QPushButton(QStringLiteral("&Aceptar")));
  botones->addWidget(new QPushButton(QStringLiteral("&Cancelar")));
  capa->addLayout(botones);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  EXPECT_TRUE(FaltasDeEncaje(&d).isEmpty()) << FaltasDeEncaje(&d).join(u'\n').toStdString();

  // The layout would otherwise keep the dialog at its own minimum size. That constraint is lifted
  // first, then the minimums already set are cleared; with either still in force, the resize to
  // 120 would be widened again and no fault would appear.
  capa->setSizeConstraint(QLayout::SetNoConstraint);
  d.setMinimumSize(0, 0);
  for (QWidget* w : d.findChildren<QWidget*>()) w->setMinimumSize(0, 0);
  d.resize(120, d.height());
  // Lets the pending resize and layout events through, so that the check measures the controls at
  // the narrow width.
  QApplication::processEvents();
  EXPECT_FALSE(FaltasDeEncaje(&d).isEmpty());
}

}  // namespace
