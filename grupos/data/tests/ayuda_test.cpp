// Grupos' help through its real windows: the bar's Ayuda button and F1 in its windows open
// their pages of Grupos' own help.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "grupos/data/gui/controla.h"
#include "grupos/data/gui/datos.h"
#include "grupos/data/tests/entorno_grupos.h"
#include "platform/dialogos.h"
#include "platform/gui/tests/ayuda_prueba.h"
#include "platform/rutas.h"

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

}  // namespace
