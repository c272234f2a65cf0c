// Grupos' help through its real windows: the bar's Ayuda button and F1 in its windows open
// their pages of Grupos' own help, in a window framed below the bar.
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "grupos/data/carpetas.h"
#include "grupos/data/gui/controla.h"
#include "grupos/data/gui/datos.h"
#include "grupos/data/tests/entorno_grupos.h"
#include "platform/dialogos.h"
#include "platform/gui/tests/ayuda_prueba.h"
#include "platform/rutas.h"
#include "platform/tests/dialogo_modal.h"

namespace {

using plataforma::pruebas::CerrarAyuda;
using plataforma::pruebas::PaginaAyudaMostrada;

class AyudaGrupos : public pruebas_grupos::EntornoGrupos {
 protected:
  void SetUp() override {
    EntornoGrupos::SetUp();
    const std::filesystem::path programa = plataforma::RutaLocal(estado_.CarpetaPrograma);
    std::filesystem::create_directories(programa);
    plataforma::pruebas::EnlazarAyuda(programa);
    ::setenv("XDG_CACHE_HOME", (programa / "cache").c_str(), 1);
    antes_ = std::filesystem::current_path();
    std::filesystem::current_path(programa);  // Grupos' program folder is where it starts
    barra_ = std::make_unique<TControlaForm>();
  }
  void TearDown() override {
    delete plataforma::VentanaAyuda();
    barra_.reset();
    if (!antes_.empty()) std::filesystem::current_path(antes_);
    EntornoGrupos::TearDown();
  }
  static void F1(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w->window());
    QTest::keyClick(w, Qt::Key_F1);
  }

  plataforma::DialogosGuion guion;
  std::unique_ptr<TControlaForm> barra_;
  std::filesystem::path antes_;
};

TEST_F(AyudaGrupos, ElBotonAyudaYF1AbrenLaPaginaDeCadaVentana) {
  barra_->show();
  QTest::mouseClick(barra_->BAyuda, Qt::LeftButton);
  EXPECT_EQ(PaginaAyudaMostrada(), QStringLiteral("temporixq8/controlador.html"));

  TDatosForm datos(barra_.get());
  TSelecDatosForm carpetas(barra_.get());
  const struct {
    QWidget* ventana;
    const char* pagina;
  } casos[] = {{barra_.get(), "temporixq8/controlador.html"},
               {&datos, "temporixq8/datos.html"},
               {&carpetas, "temporixq8/seleccionar_datos.html"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pagina);
    CerrarAyuda();
    F1(c.ventana);
    EXPECT_EQ(PaginaAyudaMostrada(), QLatin1String(c.pagina));
    EXPECT_FALSE(plataforma::VentanaAyuda()->TituloPagina().isEmpty());
  }
  EXPECT_TRUE(guion.Preguntas().empty());
}

// The help window from the bar kept on top, from a modal dialog and from a step window:
// framed on the screen, below the bar (on a real display with a window manager as
// offscreen), and Escape closes it.
TEST_F(AyudaGrupos, LaAyudaSeAbreEnteraBajoLaBarraYEscapeLaCierra) {
  // As its user sees it: a window manager places the new bar where it likes, the bar's
  // activation takes it back to the top of the screen, and a step collapses it there. Only
  // then is there a band to keep clear of.
  barra_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(barra_.get()));
  barra_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(barra_.get()));
  plataforma::pruebas::EsperarMarco(barra_.get());
  barra_->SalirPaso();  // the collapsed bar of the steps
  const QPoint arriba = barra_->screen()->availableGeometry().topLeft();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return barra_->frameGeometry().topLeft() == arriba && barra_->frameGeometry().height() < 100; }, 5000))
      << plataforma::pruebas::Rect(barra_->frameGeometry());
  auto comprobar = [&](QWidget* desde, const char* nombre) {
    SCOPED_TRACE(nombre);
    CerrarAyuda();
    F1(desde);
    plataforma::TFormAyuda* v = plataforma::VentanaAyuda();
    ASSERT_TRUE(v && v->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
    plataforma::pruebas::EsperarMarco(v);
    plataforma::pruebas::EsperarMarco(barra_.get());
    const QRect pantalla = v->screen()->availableGeometry(), marco = v->frameGeometry();
    EXPECT_TRUE(pantalla.contains(marco)) << plataforma::pruebas::Rect(marco);
    EXPECT_FALSE(marco.intersects(barra_->frameGeometry()))
        << plataforma::pruebas::Rect(marco) << " " << plataforma::pruebas::Rect(barra_->frameGeometry());
    QTest::keyClick(v->Visor(), Qt::Key_Escape);
    EXPECT_FALSE(v->isVisible());
  };
  // First from a modal dialog, whose own window it becomes, then from the bar.
  bool visto = false;
  plataforma::pruebas::AlAbrirse([&](QDialog* d) {
    visto = true;
    comprobar(d, "DatosForm");
  });
  TDatosForm(barra_.get()).exec();
  EXPECT_TRUE(visto);
  comprobar(barra_.get(), "barra");
  EXPECT_TRUE(guion.Preguntas().empty());
}

// Started in a folder without the help (as from the checkout), Grupos finds the help the
// build puts beside it; the help's folder is never listed as a data folder.
TEST_F(AyudaGrupos, SinAyudaEnSuCarpetaLaEncuentraJuntoAlProgramaYNoEsUnaCarpetaDeDatos) {
  const std::filesystem::path programa = plataforma::RutaLocal(estado_.CarpetaPrograma);
  std::filesystem::remove(programa / "ayuda");
  barra_->show();
  QTest::mouseClick(barra_->BAyuda, Qt::LeftButton);
  EXPECT_EQ(PaginaAyudaMostrada(), QStringLiteral("temporixq8/controlador.html"));
  EXPECT_TRUE(guion.Preguntas().empty());

  std::filesystem::create_directories(programa / "Ayuda");
  std::ofstream(programa / "Ayuda" / "tempox.qch") << "qch";
  std::filesystem::create_directories(programa / "curso2024");
  const std::vector<std::string> carpetas = ListarCarpetasDatos(estado_.CarpetaPrograma);
  EXPECT_EQ(std::count(carpetas.begin(), carpetas.end(), "Ayuda"), 0);
  EXPECT_EQ(std::count(carpetas.begin(), carpetas.end(), "curso2024"), 1);
}

}  // namespace
