// Tempox's help through its real windows: the Ayuda menu, F1 in the main window and on the
// data tabs, and the Ayuda button of every wizard, each opening its page in the help window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/gui/ayuda.h"
#include "platform/gui/tests/ayuda_prueba.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/generation/gui/asistente_generar.h"
#include "timetable/interchange/gui/asistentes.h"
#include "timetable/shell/gui/asistente_entrar_datos.h"
#include "timetable/shell/gui/asistente_fusion.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"

namespace {

using plataforma::pruebas::CerrarAyuda;
using plataforma::pruebas::PaginaAyudaMostrada;

// Checks which help page opens from the menu, from F1 and from the wizards' Ayuda buttons. Each
// test acts on a real window, then asks the shared help window for its page or title. The fixture
// links the help into the test's start folder and points the cache below its temporary root.
// Wizards are built on demand by small factories, or run modally with the checks inside a callback
// that fires when the dialog opens.
class AyudaTempox : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    InstalarTransferencia();
    plataforma::pruebas::EnlazarAyuda(inicio_);
    ::setenv("XDG_CACHE_HOME", (raiz_.Ruta() / "cache").c_str(), 1);
  }
  void TearDown() override {
    // The help window goes before the base fixture is torn down. Deleting a null pointer does
    // nothing, so a test that opened no help can end here too.
    delete plataforma::VentanaAyuda();
    VentanaDePrueba::TearDown();
  }
  TMarcoDatos* M() const { return qobject_cast<TMarcoDatos*>(MarcoDatos); }

  // A wizard of the main window, and its Ayuda button.
  template <class T>
  std::function<std::unique_ptr<QWidget>(QPushButton*&)> Crear() {
    // The button is handed out separately because the caller gets only a QWidget, which has no
    // BAyuda. That pointer is valid only while the returned wizard lives.
    return [this](QPushButton*& ayuda) {
      auto w = std::make_unique<T>(ventana);
      ayuda = w->BAyuda;
      return std::unique_ptr<QWidget>(std::move(w));
    };
  }

  // F1 pressed on a widget that has the focus in the active main window.
  static void F1(QWidget* w) {
    // Keyboard focus belongs to the active window, so the window is activated before the widget
    // takes the focus.
    QApplication::setActiveWindow(w->window());
    w->setFocus();
    QTest::keyClick(w, Qt::Key_F1);
  }
};

TEST_F(AyudaTempox, ElMenuAyudaAbreElContenidoYComoUsarLaAyuda) {
  const struct {
    const char* item;
    const char* pagina;
  } casos[] = {{"MContenidos0", "temporixq11/indice.html"}, {"MComoUsarAyuda0", "comun/uso_ayuda.html"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.item);
    // Closing the help between cases keeps the page of the previous one from satisfying the next
    // check.
    CerrarAyuda();
    ventana->Item(c.item)->trigger();
    EXPECT_EQ(PaginaAyudaMostrada(), QLatin1String(c.pagina));
    EXPECT_TRUE(guion.Preguntas().empty());
  }
  // The title belongs to the last case of the loop, whose page is still open.
  EXPECT_EQ(plataforma::VentanaAyuda()->TituloPagina(), QStringLiteral("Cómo usar la ayuda"));
}

TEST_F(AyudaTempox, F1EnLaVentanaPrincipalYEnCadaPestanaDeDatosAbreSuPagina) {
  ventana->show();
  // At this point the key goes to the main window itself, before any data tab is chosen.
  F1(ventana);
  EXPECT_EQ(PaginaAyudaMostrada(), QStringLiteral("temporixq11/ventana_principal.html"));
  EXPECT_EQ(plataforma::VentanaAyuda()->TituloPagina(), QStringLiteral("La ventana principal"));

  NuevosDatos();
  ASSERT_NE(M(), nullptr);
  const struct {
    QWidget* pestana;
    const char* pagina;
    const char* titulo;
  } casos[] = {
      {M()->TabNomAsg, "temporixq11/nombres_asignaturas.html", "Nombres de asignaturas"},
      {M()->TabProfes, "temporixq11/profesores.html", "Profesores"},
      {M()->TabPGA, "temporixq11/cuadro_pga.html", "Cuadro de profesores frente a grupos"},
      {M()->TabAsig, "temporixq11/asignaturas.html", "Líneas de asignaturas"},
      {M()->TabConex, "temporixq11/conexiones.html", "Conexiones"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pagina);
    CerrarAyuda();
    M()->PageControl->setCurrentWidget(c.pestana);
    // F1 is pressed where a user's cursor could be: on the first descendant that accepts focus and
    // is not hidden within the tab. If there is none, the tab itself gets the key.
    QWidget* foco = c.pestana;
    for (QWidget* hijo : c.pestana->findChildren<QWidget*>())
      if (hijo->focusPolicy() != Qt::NoFocus && hijo->isVisibleTo(c.pestana)) {
        foco = hijo;
        break;
      }
    F1(foco);
    EXPECT_EQ(PaginaAyudaMostrada(), QLatin1String(c.pagina));
    EXPECT_EQ(plataforma::VentanaAyuda()->TituloPagina(), plataforma::DeCp1252(c.titulo));
  }
  // F1 inside the help tells how to use it.
  F1(plataforma::VentanaAyuda()->Visor());
  EXPECT_EQ(PaginaAyudaMostrada(), QStringLiteral("comun/uso_ayuda.html"));
}

TEST_F(AyudaTempox, ElBotonAyudaDeCadaAsistenteAbreSuPagina) {
  // The data-entry guide of the first menu.
  guion.ResponderMensaje(plataforma::RespuestaOK);
  // The callback has to be set before the menu item is triggered, because a modal dialog would
  // hold up the trigger until it closes.
  AlAbrirse([](QDialog* dialogo) { dialogo->reject(); });
  ventana->Item("MAsistenteEntrarDatos1")->trigger();
  ASSERT_NE(FormAsistenteEntrarDatos, nullptr);
  QTest::mouseClick(FormAsistenteEntrarDatos->BAyuda, Qt::LeftButton);
  EXPECT_EQ(PaginaAyudaMostrada(), QStringLiteral("temporixq11/asistente_entrar_datos.html"));

  // The table holds factories, not wizards, so each wizard is built inside the loop and destroyed
  // at the end of its own turn.
  const struct {
    const char* pagina;
    std::function<std::unique_ptr<QWidget>(QPushButton*&)> crear;
  } casos[] = {
      {"temporixq11/fusionar.html", Crear<TFormAsistenteFundirHorarios>()},
      {"temporixq11/asistente_generar.html", Crear<TFormAsistenteGenerar>()},
      {"temporixq11/importar.html", Crear<TFormAsistenteImportarDatos>()},
      {"temporixq11/exportar.html", Crear<TFormAsistenteExportar>()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pagina);
    CerrarAyuda();
    QPushButton* ayuda = nullptr;
    std::unique_ptr<QWidget> asistente = c.crear(ayuda);
    // Shown with show() rather than exec(), so control comes straight back and the button can be
    // clicked from the loop.
    asistente->show();
    QTest::mouseClick(ayuda, Qt::LeftButton);
    EXPECT_EQ(PaginaAyudaMostrada(), QLatin1String(c.pagina));
    EXPECT_FALSE(plataforma::VentanaAyuda()->TituloPagina().isEmpty());
  }
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// The modal dialog keeps the trigger from returning, so the help is checked from the callback
// while the dialog is still open.
TEST_F(AyudaTempox, LaAyudaAbiertaDesdeUnAsistenteModalSePuedeUsarMientrasEspera) {
  bool visto = false;
  AlAbrirse([&](QDialog* d) {
    visto = true;
    auto* asistente = qobject_cast<TFormAsistenteImportarDatos*>(d);
    ASSERT_NE(asistente, nullptr);
    QTest::mouseClick(asistente->BAyuda, Qt::LeftButton);
    EXPECT_EQ(PaginaAyudaMostrada(), QStringLiteral("temporixq11/importar.html"));
    // A window of the dialog, so that the dialog's modality does not block it.
    EXPECT_EQ(plataforma::VentanaAyuda()->parentWidget(), d);
    // The active modal widget may be the dialog or none at all, but not the help window: a modal
    // help would block the wizard beneath it.
    EXPECT_FALSE(QApplication::activeModalWidget() != d && QApplication::activeModalWidget() != nullptr);
    // Rejecting the dialog ends its modal loop and lets the trigger below return.
    d->reject();
  });
  ventana->Item("MImportarDatos0")->trigger();
  // Without this check the test would pass even if no dialog opened, since the other expectations
  // sit in the callback.
  EXPECT_TRUE(visto);
}

// The help of each wizard, shown modally as its command shows it: the window framed on the
// screen (its title bar and borders inside it, on a real display with a window manager as
// offscreen), and Escape closes it.
TEST_F(AyudaTempox, LaAyudaDeCadaAsistenteModalSeAbreEnteraYEscapeLaCierra) {
  ventana->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana));
  // Each entry is a function because these calls block until their dialog closes; they must start
  // only after the callback for that turn is in place.
  const struct {
    const char* nombre;
    std::function<void()> abrir;
  } casos[] = {
      {"generar", [this] { ventana->MAsistenteGenerarClick(nullptr); }},
      {"importar", [this] { TFormAsistenteImportarDatos(ventana).exec(); }},
      {"exportar", [this] { TFormAsistenteExportar(ventana).exec(); }},
      {"fusionar", [this] { TFormAsistenteFundirHorarios(ventana).exec(); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    CerrarAyuda();
    bool visto = false;
    AlAbrirse([&](QDialog* d) {
      visto = true;
      // One callback serves four wizard classes, so the button is looked up by its object name
      // instead of through a cast to each type.
      auto* ayuda = d->findChild<QPushButton*>(QStringLiteral("BAyuda"));
      ASSERT_NE(ayuda, nullptr);
      QTest::mouseClick(ayuda, Qt::LeftButton);
      plataforma::TFormAyuda* v = plataforma::VentanaAyuda();
      ASSERT_TRUE(v && v->isVisible());
      ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
      plataforma::pruebas::EsperarMarco(v);
      // The frame rectangle includes title bar and borders, which a window manager may add after
      // the window is exposed, hence the wait before measuring. The available geometry leaves out
      // areas such as task bars, so it is a stricter limit than the whole screen.
      const QRect pantalla = v->screen()->availableGeometry(), marco = v->frameGeometry();
      EXPECT_TRUE(pantalla.contains(marco)) << plataforma::pruebas::Rect(marco);
      // The key goes to the viewer inside the help, the widget a reader would be using, and the
      // whole window has to disappear.
      QTest::keyClick(v->Visor(), Qt::Key_Escape);
      EXPECT_FALSE(v->isVisible());
    });
    c.abrir();
    EXPECT_TRUE(visto);
  }
}

}  // namespace
