// The two layout designers driven with the mouse: the page header of the print selection
// dialog (set-up by view, placing, moving and sizing an element and reading it back from
// the .CFG, the ten-element limit, what the sizer may take, deleting and the defaults,
// and the designed header in the printed page) and the cell layout editor (loading,
// deleting in place, the defaults of each view, snapping and Cancel, the placing rules
// and a designed cell on the screen and in print).
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <cstring>

#include "platform/texto.h"

#include "timetable/printing/conf_impresion.h"
#include "timetable/printing/gui/celda.h"
#include "timetable/printing/gui/maqueta.h"
#include "timetable/printing/gui/selecimp.h"
#include "timetable/printing/gui/sizercontrol.h"
#include "timetable/printing/tests/impresion_prueba.h"
#include "timetable/printing/tests/raton_prueba.h"
#include "timetable/data/globales.h"

using plataforma::ACp1252;
using plataforma::informe::MmAPixeles;
using plataforma::informe::PaginaInforme;

namespace {

class Disenadores : public EscuelaImpresion {
 protected:
  static QPushButton* Boton(QWidget* d, const char* nombre) {
    auto* b = d->findChild<QPushButton*>(QString::fromLatin1(nombre));
    EXPECT_NE(b, nullptr) << nombre;
    return b;
  }
  static std::vector<std::string> Mostrados(const TMaqueta& m) {
    std::vector<std::string> t;
    for (QLabel* e : m.Elementos)
      if (!e->isHidden()) t.push_back(ACp1252(e->text()));
    return t;
  }
  static int Visibles(const TMaqueta& m) { return static_cast<int>(Mostrados(m).size()); }
  static QPoint Centro(const QWidget* w) { return QPoint(w->width() / 2, w->height() / 2); }
  // A click at the middle of a control that picks it with the sizer, without a drag; it
  // lands on what lies on top there (the sizer when it frames the control's container).
  static void Elegir(QWidget* w) {
    QWidget* ventana = w->window();
    const QPoint p = w->mapTo(ventana, Centro(w));
    QWidget* arriba = ventana->childAt(p);
    QTest::mouseClick(arriba, Qt::LeftButton, {}, arriba->mapFrom(ventana, p));
    Procesar();
  }
  // An element button, then a press on the mock-up at a point.
  static void Colocar(TMaqueta& m, QWidget* d, const char* boton, QPoint punto) {
    QTest::mouseClick(Boton(d, boton), Qt::LeftButton);
    QTest::mouseClick(m.PanelCelda, Qt::LeftButton, {}, punto);
    Procesar();
  }
  static std::string Codigo(const char (&c)[5]) { return std::string(c, strnlen(c, 5)); }
  static std::array<int, 4> Rect(const std::int32_t (&r)[4]) { return {r[0], r[1], r[2], r[3]}; }
};

// ---------------------------------------------------------------------------------------
// Page header

TEST_F(Disenadores, LaCabeceraAbreConSusMedidasYLosElementosDeLaVista) {
  ConfCeldas[2].AnchoCabecera = 0;
  ConfCeldas[2].AltoCabecera = 5;
  TFormSelecImprimir d(nullptr, kVistaProfesor);
  d.show();
  Procesar();
  const TMaqueta& m = *d.Cabecera;
  EXPECT_EQ(m.PanelCelda->size(), QSize(650, 80));
  EXPECT_EQ(Mostrados(m), (std::vector<std::string>{"Temporix Q11", "IES Prueba", "HORARIO - PROFESOR", "Pag: --",
                                                    "Nº: --", "Abrev", "Nombre PROFESOR", "Departamento"}));
  EXPECT_EQ(m.Elementos[2]->geometry(), QRect(0, 20, 150, 18));
  EXPECT_EQ(m.SizeControl1->Target(), nullptr);
  EXPECT_FALSE(m.BFuente->isEnabled());
  EXPECT_FALSE(m.BBorrar->isEnabled());

  // The element buttons each view offers.
  struct Caso {
    int vista;
    std::vector<const char*> visibles;
  } casos[] = {
      {kVistaProfesor, {"BTitulo", "BPagina", "BNumero", "BAbrev", "BNombre", "BDepartamento", "BTutor"}},
      {kVistaGrupo, {"BTitulo", "BPagina", "BNumero", "BAbrev", "BTNCG", "BTutor"}},
      {kVistaAula, {"BTitulo", "BPagina", "BNumero", "BAbrev", "BNombre", "BTutor"}},
      {kVistaProfesores, {"BTitulo", "BPagina"}},
      {kVistaGrupos, {"BTitulo", "BPagina"}},
      {kVistaAulas, {"BTitulo", "BPagina"}},
  };
  for (const Caso& k : casos) {
    TFormSelecImprimir v(nullptr, k.vista);
    std::vector<std::string> visibles;
    for (QAbstractButton* b : v.Cabecera->Botones->buttons())
      if (!b->isHidden()) visibles.push_back(b->objectName().toStdString());
    EXPECT_EQ(visibles, std::vector<std::string>(k.visibles.begin(), k.visibles.end())) << k.vista;
    EXPECT_EQ(v.BFuenteListados->isHidden(), VistaDeTodos(k.vista)) << k.vista;
  }
}

TEST_F(Disenadores, LosValoresPorDefectoDeLaCabeceraPorVista) {
  struct Caso {
    int vista;
    int elementos, alto;
  } casos[] = {{kVistaProfesor, 8, 80}, {kVistaGrupo, 8, 80}, {kVistaAula, 7, 60},
               {kVistaProfesores, 4, 40}, {kVistaGrupos, 4, 40}, {kVistaAulas, 4, 40}};
  for (const Caso& k : casos) {
    const int conf = ConfDeVista(k.vista);
    for (auto& codigo : ConfCeldas[conf].CodigosCabecera) std::strcpy(codigo, ".");
    ConfCeldas[conf].AnchoCabecera = 300;
    TFormSelecImprimir d(nullptr, k.vista);
    EXPECT_EQ(Visibles(*d.Cabecera), 0) << k.vista;
    d.BDefectoClick();
    EXPECT_EQ(Visibles(*d.Cabecera), k.elementos) << k.vista;
    EXPECT_EQ(d.Cabecera->PanelCelda->size(), QSize(700, k.alto)) << k.vista;
    EXPECT_EQ(Codigo(ConfCeldas[conf].CodigosCabecera[0]), "TRQ") << k.vista;  // at once
  }
}

TEST_F(Disenadores, UnElementoSeColocaSeMueveYSeDimensionaYVuelveDelCfg) {
  TFormSelecImprimir d(nullptr, kVistaProfesor);
  d.show();
  Procesar();
  TMaqueta& m = *d.Cabecera;
  QTest::mouseClick(Boton(&d, "BTutor"), Qt::LeftButton);
  EXPECT_EQ(m.ElementoPendiente, 7);
  EXPECT_TRUE(Boton(&d, "BTutor")->isChecked());
  QTest::mouseClick(m.PanelCelda, Qt::LeftButton, {}, QPoint(500, 62));
  Procesar();
  QLabel* tutor = m.Elementos[7];
  EXPECT_EQ(m.ElementoPendiente, -1);
  EXPECT_FALSE(Boton(&d, "BTutor")->isChecked());
  ASSERT_FALSE(tutor->isHidden());
  EXPECT_EQ(ACp1252(tutor->text()), "Tutor");
  EXPECT_EQ(tutor->pos(), QPoint(500, 62));
  const QSize tamano = tutor->size();

  // Picked and dragged by one press, then sized by its bottom-right corner.
  Arrastrar(tutor, Centro(tutor), Centro(tutor) + QPoint(-40, -20), m.SizeControl1);
  EXPECT_EQ(m.SizeControl1->Target(), tutor);
  EXPECT_EQ(tutor->geometry(), QRect(QPoint(460, 42), tamano));
  EXPECT_TRUE(m.BBorrar->isEnabled());
  const QPoint esquina(tamano.width() - 2, tamano.height() - 2);
  Arrastrar(m.SizeControl1, esquina, esquina + QPoint(20, 6));
  EXPECT_EQ(tutor->geometry(), QRect(460, 42, tamano.width() + 20, tamano.height() + 6));

  d.BOKClick();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  ArchivoDatos = "C:\\ESCUELA.DAT";
  SalvarConfiguracion(2);
  std::memset(ConfCeldas[2].RectCabecera, 0, sizeof ConfCeldas[2].RectCabecera);
  std::strcpy(ConfCeldas[2].CodigosCabecera[7], ".");
  LeerConfiguracion(2);
  // Stored in label order: the seven elements before it, then the tutor, then the department.
  EXPECT_EQ(Codigo(ConfCeldas[2].CodigosCabecera[7]), "Tut");
  EXPECT_EQ(Rect(ConfCeldas[2].RectCabecera[7]),
            (std::array<int, 4>{460, 42, 460 + tamano.width() + 20, 42 + tamano.height() + 6}));
  EXPECT_EQ(Codigo(ConfCeldas[2].CodigosCabecera[8]), "Dep");
  EXPECT_EQ(Codigo(ConfCeldas[2].CodigosCabecera[9]), ".");
}

TEST_F(Disenadores, ElTituloDelProgramaNoSeTomaYElCentroSoloSeDimensiona) {
  TFormSelecImprimir d(nullptr, kVistaProfesor);
  d.show();
  Procesar();
  TMaqueta& m = *d.Cabecera;
  Elegir(m.Elementos[0]);
  EXPECT_EQ(m.SizeControl1->Target(), nullptr);
  Elegir(m.Elementos[1]);
  EXPECT_EQ(m.SizeControl1->Target(), m.Elementos[1]);
  EXPECT_EQ(m.SizeControl1->ControlActions(), caSizeOnly);
  EXPECT_TRUE(m.BFuente->isEnabled());
  EXPECT_FALSE(m.BBorrar->isEnabled());
  // The mock-up itself: size only, at least 400 x 40, no font commands.
  QTest::mouseClick(m.PanelCelda, Qt::LeftButton, {}, QPoint(650, 70));
  Procesar();
  EXPECT_EQ(m.SizeControl1->Target(), m.PanelCelda);
  EXPECT_EQ(m.SizeControl1->MinWidth, 400);
  EXPECT_FALSE(m.BFuente->isEnabled());

  // Two more elements make ten; then a button adds nothing and all buttons are raised.
  Colocar(m, &d, "BTitulo", QPoint(500, 62));
  Colocar(m, &d, "BPagina", QPoint(600, 62));
  EXPECT_EQ(Visibles(m), 10);
  QTest::mouseClick(Boton(&d, "BNumero"), Qt::LeftButton);
  EXPECT_EQ(m.ElementoPendiente, -1);
  for (QAbstractButton* b : m.Botones->buttons()) EXPECT_FALSE(b->isChecked());
  // After a placement the mock-up can still be sized.
  QTest::mouseClick(m.PanelCelda, Qt::LeftButton, {}, QPoint(680, 75));
  Procesar();
  EXPECT_EQ(m.SizeControl1->Target(), m.PanelCelda);
  // A click into an edit field leaves the keyboard there, not with the sizer.
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  QTest::mouseClick(d.EdDesde, Qt::LeftButton, {}, QPoint(5, 5));
  Procesar();
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.EdDesde));
  EXPECT_EQ(m.SizeControl1->Target(), m.PanelCelda);
}

TEST_F(Disenadores, BorrarEsInmediatoYElOkCompacta) {
  {
    TFormSelecImprimir d(nullptr, kVistaProfesor);
    d.show();
    Procesar();
    TMaqueta& m = *d.Cabecera;
    // A second button while one waits takes over the waiting element.
    QTest::mouseClick(Boton(&d, "BTitulo"), Qt::LeftButton);
    QTest::mouseClick(Boton(&d, "BPagina"), Qt::LeftButton);
    EXPECT_EQ(ACp1252(m.Elementos[m.ElementoPendiente]->text()), "Página");
    d.TerminarColocacion();

    Elegir(m.Elementos[5]);
    ASSERT_EQ(m.SizeControl1->Target(), m.Elementos[5]);
    QTest::mouseClick(m.BBorrar, Qt::LeftButton);
    EXPECT_TRUE(m.Elementos[5]->isHidden());
    d.reject();
  }
  EXPECT_EQ(Codigo(ConfCeldas[2].CodigosCabecera[5]), ".");
  TFormSelecImprimir d(nullptr, kVistaProfesor);
  EXPECT_EQ(Visibles(*d.Cabecera), 7);
  d.BOKClick();
  std::vector<std::string> codigos;
  for (const auto& c : ConfCeldas[2].CodigosCabecera) codigos.push_back(Codigo(c));
  EXPECT_EQ(codigos, (std::vector<std::string>{"TRQ", "Cen", "Tit", "Pag", "Num", "Nom", "Dep", ".", ".", "."}));
}

TEST_F(Disenadores, LaCabeceraDisenadaSeImprimeEnSuSitio) {
  {
    TFormSelecImprimir d(nullptr, kVistaProfesor);
    d.show();
    Procesar();
    QLabel* titulo = d.Cabecera->Elementos[2];
    Arrastrar(titulo, QPoint(75, 9), QPoint(175, 29), d.Cabecera->SizeControl1);
    EXPECT_EQ(titulo->pos(), QPoint(100, 40));
    d.BOKClick();
  }
  TEleccionHorario e;
  e.AbrevHorarios = ListaAbreviaturas("ANA");
  const std::vector<PaginaInforme> paginas = Maquetar(1, e);
  ASSERT_EQ(paginas.size(), 1u);
  const auto titulos = Textos(paginas[0], "HORARIO - PROFESOR");
  ASSERT_EQ(titulos.size(), 1u);
  const double margen = MmAPixeles(10);
  EXPECT_DOUBLE_EQ(titulos[0]->rect.izq, margen + 100);
  EXPECT_DOUBLE_EQ(titulos[0]->rect.sup, margen + 40);
}

// ---------------------------------------------------------------------------------------
// Cell layout

TEST_F(Disenadores, LaMaquetaDeCeldaAbreConSusMedidasYGuardaLoQueMuestra) {
  ConfCeldas[2].AnchoCelda = 5;
  ConfCeldas[2].AltoCelda = 3;
  std::strcpy(ConfCeldas[2].CodigosCelda[1], "Xyz");
  TFormConfCelda d(nullptr, 2);
  d.show();
  Procesar();
  EXPECT_EQ(ACp1252(d.windowTitle()), "Configuración de celda de Profesor");
  EXPECT_FALSE(d.CBAcumularGrupos->isHidden());
  EXPECT_TRUE(d.CBLineas->isHidden());
  const TMaqueta& m = *d.Maqueta;
  EXPECT_EQ(m.PanelCelda->size(), QSize(150, 25));
  EXPECT_EQ(Mostrados(m), (std::vector<std::string>{"ASIG", "GRUPO"}));
  d.CBAcumularGrupos->setChecked(true);
  d.SpinNLin->setValue(3);
  d.BOKClick();
  const TConfCelda& c = ConfCeldas[2];
  EXPECT_EQ(c.AnchoCelda, 150);
  EXPECT_EQ(c.AltoCelda, 25);
  EXPECT_EQ(c.NumLineas, 3);
  EXPECT_EQ(Codigo(c.CodigosCelda[1]), ".");
  EXPECT_TRUE(Opcion(c, kCBAcumularGrupos));
  EXPECT_TRUE(Opcion(c, kCBLineas));  // carried through the hidden box

  TFormConfCelda grupo(nullptr, 1);
  grupo.show();
  EXPECT_EQ(ACp1252(grupo.windowTitle()), "Configuración de celda de Grupos");
  EXPECT_TRUE(grupo.CBAcumularGrupos->isHidden());
}

TEST_F(Disenadores, BorrarElSegundoDeTresDejaLosDemasEnSuSitio) {
  TFormConfCelda d(nullptr, 0);
  d.show();
  Procesar();
  TMaqueta& m = *d.Maqueta;
  Elegir(m.Elementos[1]);
  ASSERT_EQ(m.SizeControl1->Target(), m.Elementos[1]);
  EXPECT_TRUE(m.BFuente->isEnabled());
  QTest::mouseClick(m.BBorrar, Qt::LeftButton);
  EXPECT_EQ(Codigo(ConfCeldas[0].CodigosCelda[1]), ".");  // at once
  d.BOKClick();
  const TConfCelda& c = ConfCeldas[0];
  EXPECT_EQ(Codigo(c.CodigosCelda[0]), "As4");
  EXPECT_EQ(Codigo(c.CodigosCelda[1]), ".");
  EXPECT_EQ(Codigo(c.CodigosCelda[2]), "Gr");
  EXPECT_EQ(Rect(c.RectCelda[2]), (std::array<int, 4>{60, 0, 88, 20}));
}

TEST_F(Disenadores, LosValoresPorDefectoDeCadaVistaDeCelda) {
  struct Caso {
    int conf;
    std::vector<std::string> codigos;
    std::array<int, 4> primero;
    int ancho;
  } casos[] = {
      {0, {"As4", "Pr4", "."}, {4, 4, 44, 20}, 92},  {1, {"As4", "Pr4", "."}, {4, 4, 42, 20}, 92},
      {2, {"As4", ".", "Gr"}, {4, 4, 44, 20}, 92},   {3, {"As4", ".", "Gr"}, {4, 4, 44, 20}, 92},
      {4, {"As4", "Pr4", "Gr"}, {4, 4, 44, 20}, 136}, {5, {"As4", "Pr4", "Gr"}, {4, 4, 44, 20}, 136},
  };
  for (const Caso& k : casos) {
    {
      TFormConfCelda d(nullptr, k.conf);
      d.BDefectoClick();
      EXPECT_EQ(d.Maqueta->PanelCelda->width(), k.ancho) << k.conf;
      EXPECT_EQ(Visibles(*d.Maqueta), k.conf >= 4 ? 3 : 2) << k.conf;
      d.reject();
    }
    const TConfCelda& c = ConfCeldas[k.conf];
    std::vector<std::string> codigos;
    for (int i = 0; i < 3; ++i) codigos.push_back(Codigo(c.CodigosCelda[i]));
    EXPECT_EQ(codigos, k.codigos) << k.conf;
    EXPECT_EQ(Rect(c.RectCelda[0]), k.primero) << k.conf;
    EXPECT_EQ(c.AnchoCelda, k.ancho) << k.conf;
  }
}

TEST_F(Disenadores, MoverAjustaALaRejillaYCancelarNoCambiaNada) {
  for (bool aceptar : {false, true}) {
    TFormConfCelda d(nullptr, 0);
    d.show();
    Procesar();
    TMaqueta& m = *d.Maqueta;
    QLabel* e = m.Elementos[0];
    Arrastrar(e, Centro(e), Centro(e) + QPoint(11, 0), m.SizeControl1);
    const QPoint origen = m.PanelCelda->mapTo(&d, QPoint(0, 0));
    EXPECT_EQ((e->x() + origen.x()) % 8, 0);
    EXPECT_EQ(((e->x() + e->width()) + origen.x()) % 8, 0);
    EXPECT_NE(e->x(), 0);
    const QRect nuevo = e->geometry();
    if (!aceptar) {
      d.reject();
      EXPECT_EQ(Rect(ConfCeldas[0].RectCelda[0]), (std::array<int, 4>{0, 0, 30, 20}));
    } else {
      d.BOKClick();
      EXPECT_EQ(Rect(ConfCeldas[0].RectCelda[0]),
                (std::array<int, 4>{nuevo.x(), nuevo.y(), nuevo.x() + nuevo.width(), nuevo.y() + nuevo.height()}));
    }
  }
}

TEST_F(Disenadores, ColocarUnElementoDeCeldaYSusFuentes) {
  TFormConfCelda d(nullptr, 0);
  d.show();
  Procesar();
  TMaqueta& m = *d.Maqueta;
  // A click on the dialog's background gives the placement up.
  QTest::mouseClick(Boton(&d, "BAbrevAula"), Qt::LeftButton);
  EXPECT_EQ(m.ElementoPendiente, 3);
  QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(2, d.height() - 2));
  Procesar();
  EXPECT_EQ(m.ElementoPendiente, -1);
  // A press on the mock-up while an element waits places it instead of picking the mock-up.
  Colocar(m, &d, "BAbrevAula", QPoint(2, 21));
  EXPECT_FALSE(m.Elementos[3]->isHidden());
  EXPECT_EQ(m.Elementos[3]->pos(), QPoint(2, 21));
  EXPECT_EQ(m.SizeControl1->Target(), nullptr);
  // The mock-up takes the sizer in size-only mode and disables the font controls.
  QTest::mouseClick(m.PanelCelda, Qt::LeftButton, {}, QPoint(90, 10));
  Procesar();
  EXPECT_EQ(m.SizeControl1->Target(), m.PanelCelda);
  EXPECT_EQ(m.SizeControl1->ControlActions(), caSizeOnly);
  EXPECT_FALSE(m.FontSizeCombo->isEnabled());
  // An element: its font in the controls; a typed size applies, text without digits is 0.
  Elegir(m.Elementos[0]);
  ASSERT_EQ(m.SizeControl1->Target(), m.Elementos[0]);
  EXPECT_TRUE(m.FontSizeCombo->isEnabled());
  EXPECT_EQ(m.FontSizeCombo->currentText(), QString::number(FuentesConfCeldas[0].Celda[0].tamano));
  m.FontSizeCombo->setEditText(QStringLiteral("14"));
  EXPECT_EQ(m.Fuentes[0].tamano, 14);
  m.FontSizeCombo->setEditText(QStringLiteral("x"));
  EXPECT_EQ(m.Fuentes[0].tamano, 0);
  plataforma::Fuente times;
  times.nombre = "Times";
  times.tamano = 12;
  guion.ResponderFuente(times);
  m.BFuente->click();
  EXPECT_EQ(m.Fuentes[0].nombre, "Times");
  d.BOKClick();
  EXPECT_EQ(FuentesConfCeldas[0].Celda[0].nombre, "Times");
  EXPECT_EQ(Codigo(ConfCeldas[0].CodigosCelda[3]), "Au4");
}

TEST_F(Disenadores, UnaCeldaCambiadaCambiaLaPantallaYLaImpresion) {
  {
    TFormConfCelda d(nullptr, 0);
    d.show();
    Procesar();
    TMaqueta& m = *d.Maqueta;
    Elegir(m.Elementos[2]);
    QTest::mouseClick(m.BBorrar, Qt::LeftButton);
    Colocar(m, &d, "BAbrevAula", QPoint(60, 2));
    EXPECT_EQ(m.Elementos[2]->size(), QSize(28, 20));  // a deleted element keeps its size
    d.CBRepEnCadaCelda->setChecked(true);
    d.BOKClick();
  }
  // On the screen: the room where the group was, also in the second hour of the session.
  TEstadoVista e = Vista(kVistaGrupo, g1a);
  for (int fila : {1, 2}) {
    TLienzoCelda lienzo;
    PintarCelda(e, lienzo, 1, fila, TRect{0, 0, 112, 48});
    std::vector<std::string> textos;
    for (const TOrdenDibujo& o : lienzo.ordenes)
      if (o.tipo == TOrdenDibujo::Tipo::Texto) textos.push_back(o.texto);
    EXPECT_EQ(textos, (std::vector<std::string>{"MAT", "ANA", "A1"})) << fila;
  }
  // In print: in every row of the two-hour session and on Wednesday; the group only in the header.
  TEleccionHorario eleccion;
  eleccion.AbrevHorarios = ListaAbreviaturas("1A");
  const std::vector<PaginaInforme> paginas = Maquetar(2, eleccion);
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(Textos(paginas[0], "A1").size(), 3u);
  EXPECT_EQ(Textos(paginas[0], "1A").size(), 1u);
}

}  // namespace
