// Every window and dialog of Tempox at a screen of 1280 × 800: the main window maximised
// before and after data are opened, every dialog and window its menus open, the solution
// frame and the change viewer, each inside the screen with every text whole.
#include "timetable/shell/gui/tests/uso_datos.h"

#include <QMenu>
#include <QLayout>
#include <QMenuBar>
#include <QSet>
#include <QSplitter>

#include "platform/gui/tests/encaje_prueba.h"

namespace {

using plataforma::pruebas::FaltasDeEncaje;

class Encaje : public UsoDatos {
 protected:
  // The faults of a window once shown and laid out, each line led by where it was seen.
  void Revisar(QWidget* w, const QString& donde) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << donde.toStdString();
    ++revisadas_;
    for (const QString& f : FaltasDeEncaje(w)) faltas_ << donde + QStringLiteral(": ") + f;
  }
  // The modal dialogs the action opens (and those they open in turn) and the windows it
  // shows, each checked and then closed.
  void Accion(const QString& donde, const std::function<void()>& accion) {
    QSet<QWidget*> antes;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) antes.insert(w);
    auto* reloj = new QTimer;
    QSet<QWidget*> vistos;
    QObject::connect(reloj, &QTimer::timeout, reloj, [&, donde] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || vistos.contains(d)) return;
      vistos.insert(d);
      Revisar(d, donde + u'/' + QString::fromLatin1(d->metaObject()->className()));
      d->reject();
    });
    reloj->start(5);
    accion();
    delete reloj;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || antes.contains(w) || qobject_cast<QMenu*>(w)) continue;
      Revisar(w, donde + u'/' + QString::fromLatin1(w->metaObject()->className()));
      // A window without a frame is left with its own button, as its user does.
      if (auto* cerrar = w->findChild<QPushButton*>(QStringLiteral("BCerrar"))) cerrar->click();
      else w->close();
    }
  }
  // Every command of the menu bar shown, but those named.
  std::vector<QAction*> Ordenes(const QSet<QString>& fuera) const {
    std::vector<QAction*> ordenes;
    std::function<void(QMenu*)> recorrer = [&](QMenu* m) {
      for (QAction* a : m->actions()) {
        if (a->menu()) recorrer(a->menu());
        else if (!a->isSeparator() && a->isEnabled() && a->isVisible() && !fuera.contains(a->objectName()))
          ordenes.push_back(a);
      }
    };
    for (QAction* a : ventana->Menu()->actions())
      if (a->menu()) recorrer(a->menu());
    return ordenes;
  }
  QStringList faltas_;
  int revisadas_ = 0;
};

TEST_F(Encaje, CadaVentanaYDialogoCabeEnLaPantallaConSusTextosEnteros) {
  ASSERT_EQ(plataforma::pruebas::PantallaNoEsDe1280x800(), QString());
  const std::string escuela = Escuela();
  Revisar(ventana, QStringLiteral("al arrancar"));
  EXPECT_TRUE(ventana->isMaximized());
  // The commands that leave the program or replace what is open are tried where they open
  // their dialog; the merge wizard has a test of its own.
  const QSet<QString> fuera = {QStringLiteral("MSalir"), QStringLiteral("MSalir1"),
                               QStringLiteral("MAsistenteCombinarHorarios1"),
                               QStringLiteral("MAsistenteCombinarHorarios2")};
  for (QAction* a : Ordenes(fuera))
    Accion(QStringLiteral("sin datos ") + a->objectName(), [a] { a->trigger(); });

  Nuevos();
  Revisar(ventana, QStringLiteral("tras Nuevos datos"));
  EXPECT_TRUE(ventana->isMaximized());
  Abrir(escuela);
  Revisar(ventana, QStringLiteral("tras abrir"));
  EXPECT_TRUE(ventana->isMaximized());
  for (QAction* a : Ordenes(fuera)) {
    if (!HayDatos) Abrir(escuela);
    Accion(QStringLiteral("con datos ") + a->objectName(), [a] { a->trigger(); });
  }
  // A new solution window opens below the menus and the tool bar.
  QWidget* nueva = nullptr;
  Accion(QStringLiteral("otra ventana de soluciones"), [&] {
    ventana->Item("MMarcoSoluciones")->trigger();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->inherits("TMarcoSoluc")) nueva = w;
    ASSERT_NE(nueva, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(nueva));
    EXPECT_GE(nueva->frameGeometry().top(), ventana->SplitVert->mapToGlobal(QPoint(0, 0)).y());
  });
  EXPECT_TRUE(faltas_.isEmpty()) << faltas_.join(u'\n').toStdString();
  EXPECT_GE(revisadas_, 30);  // every window the menus open was seen
}

// With data open the tool bar is as tall as the buttons of the frame in use need: the
// solution panel, hidden or shown, takes no more lines than the data panel does.
TEST_F(Encaje, LaBarraNoGuardaLineasVaciasConElMarcoDeDatosNiConElDeSoluciones) {
  ASSERT_EQ(plataforma::pruebas::PantallaNoEsDe1280x800(), QString());
  Abrir(Escuela());
  ASSERT_NE(MarcoDatos, nullptr);
  ASSERT_NE(MarcoSoluc, nullptr);
  QWidget* barra = ventana->SpeedBarInicio;
  auto clic = [](QWidget* marco) {
    for (auto* zona : marco->findChildren<QAbstractScrollArea*>())
      if (zona->isVisible() && (zona->focusPolicy() & Qt::ClickFocus) && zona->viewport()->width() > 20 &&
          zona->viewport()->height() > 20) {
        QTest::mouseClick(zona->viewport(), Qt::LeftButton, {}, zona->viewport()->rect().center());
        return;
      }
    ADD_FAILURE() << "sin rejilla visible en " << marco->objectName().toStdString();
  };
  int alto = -1;
  for (QWidget* marco : {static_cast<QWidget*>(MarcoSoluc), static_cast<QWidget*>(MarcoDatos),
                         static_cast<QWidget*>(MarcoSoluc)}) {
    clic(marco);
    for (int i = 0; i < 3; ++i) {  // the layout requests the switch posted, handled
      QCoreApplication::sendPostedEvents();
      QApplication::processEvents();
    }
    const bool datos = marco == MarcoDatos;
    const QString donde = QString::fromLatin1(datos ? "marco de datos" : "marco de soluciones");
    ASSERT_EQ(ventana->PanelSBDatos->isVisible(), datos) << donde.toStdString();
    ASSERT_EQ(ventana->PanelSBSoluc->isVisible(), !datos) << donde.toStdString();
    for (const QString& f : FaltasDeEncaje(ventana)) faltas_ << donde + QStringLiteral(": ") + f;
    // The lowest of the bar's buttons and boxes shown ends where the bar's margin starts.
    int fondo = 0;
    for (QWidget* w : barra->findChildren<QWidget*>()) {
      if (w->isVisibleTo(barra) && w->parentWidget() != barra)
        fondo = qMax(fondo, w->mapTo(barra, QPoint(0, w->height())).y());
    }
    EXPECT_LE(barra->height() - fondo, barra->layout()->contentsMargins().bottom()) << donde.toStdString();
    // Nor does the bar change its height as the frames take turns: nothing below it moves.
    if (alto >= 0) {
      EXPECT_EQ(barra->height(), alto) << donde.toStdString();
    }
    alto = barra->height();
  }
  EXPECT_TRUE(faltas_.isEmpty()) << faltas_.join(u'\n').toStdString();
}

}  // namespace
