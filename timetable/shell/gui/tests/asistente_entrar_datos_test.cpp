// The data-entry guide through a real main window: the step's tab alone with its grid
// current, the menu and tool bar hidden while it is open, and everything back on "Cerrar".
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <string>
#include <vector>

#include "platform/gui/rejilla.h"
#include "platform/tests/carpeta_temporal.h"
#include "platform/texto.h"
#include "timetable/dataentry/marco_datos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/shell/gui/asistente_entrar_datos.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"

namespace {

using plataforma::DeCp1252;

class AsistenteEntrarDatos : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    InstalarTransferencia();
  }
  TMarcoDatos* M() const { return qobject_cast<TMarcoDatos*>(MarcoDatos); }
  TFormAsistenteEntrarDatos* G() const { return FormAsistenteEntrarDatos; }
  // The data tabs shown, by name.
  std::vector<std::string> Visibles() const {
    std::vector<std::string> nombres;
    QTabWidget* p = M()->PageControl;
    for (int i = 0; i < p->count(); ++i)
      if (p->isTabVisible(i)) nombres.push_back(p->widget(i)->objectName().toStdString());
    return nombres;
  }
  // "Entrada de datos" of the first menu: new data, then the guide.
  void Abrir() {
    guion.ResponderMensaje(plataforma::RespuestaOK);
    AlAbrirse([](QDialog* dialogo) { dialogo->reject(); });
    ventana->Item("MAsistenteEntrarDatos1")->trigger();
    ASSERT_NE(M(), nullptr);
    ASSERT_NE(G(), nullptr);
  }
};

TEST_F(AsistenteEntrarDatos, CadaPasoMuestraSoloSuPestanaConSuTextoYSuRejilla) {
  EXPECT_TRUE(ventana->Item("MAsistenteEntrarDatos1")->isEnabled());
  Abrir();
  EXPECT_FALSE(G()->isHidden());
  EXPECT_EQ(ventana->Menu(), ventana->MenuDatos);
  EXPECT_TRUE(ventana->menuWidget()->isHidden());
  EXPECT_TRUE(ventana->SpeedBarInicio->isHidden());
  EXPECT_EQ(ventana->AltoPanel(ventana->PanelSol), 0);  // "Ver solo Datos"

  struct Paso {
    const char* pestana;
    const char* texto;
    int ayuda;
  };
  const Paso pasos[10] = {
      {"TabNomAsg", "Escriba las abreviaturas y los nombres de todas las asignaturas que vaya a usar.", 1032},
      {"TabProfes", "Complete la ficha de todos los profesores, incluyendo las preferencias.", 1033},
      {"TabGrupos", "Complete la ficha de todos los grupos, incluyendo las preferencias.", 1034},
      {"TabAulas", "Complete la ficha de todas las aulas, incluyendo las preferencias.", 1035},
      {"TabDepart", "Escriba asignaturas de los departamentos. Consulte la ayuda para elegir entre las distintas vías posibles",
       1036},
      {"TabAsig", "Escriba una línea para cada asignatura de cada grupo.", 1038},
      {"TabConex", "Revise las conexiones.", 1040},
      {"TabProfes", "Revise las horas de todos los profesores, comprobando las sumas.", 1033},
      {"TabGrupos", "Revise las horas de todos los grupos, comprobando las sumas.", 1034},
      {"TabAulas", "Revise las horas de todas las aulas, comprobando las sumas.", 1035}};
  for (int k = 0; k < 10; ++k) {
    if (k > 0) G()->BSiguiente->click();
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(G()->Paso, k + 1);
    EXPECT_EQ(Visibles(), std::vector<std::string>{pasos[k].pestana});
    EXPECT_EQ(M()->PageControl->currentWidget()->objectName().toStdString(), pasos[k].pestana);
    EXPECT_EQ(G()->LTexto->text(), DeCp1252(pasos[k].texto));
    EXPECT_EQ(G()->HelpContext(), pasos[k].ayuda);
  }
  // The step's grid is the frame's current one.
  G()->Paso = 5;
  G()->BSiguienteClick();
  EXPECT_EQ(M()->RejillaActual, M()->DBGridAsig);
  G()->Paso = 2;
  G()->BAnteriorClick();
  G()->BAnteriorClick();
  EXPECT_EQ(G()->Paso, 1);
  EXPECT_EQ(M()->RejillaActual, M()->DBGridNomAsg);
  // A tab the user shows in between is hidden again by the next step.
  M()->PageControl->setTabVisible(M()->PageControl->indexOf(M()->TabConex), true);
  for (int k = 0; k < 12; ++k) G()->BSiguiente->click();
  EXPECT_EQ(G()->Paso, 10);
  EXPECT_EQ(Visibles(), std::vector<std::string>{"TabAulas"});

  G()->BCerrar->click();
  EXPECT_TRUE(G()->isHidden());
  // Every tab is back, but for those the general parameters leave out.
  EXPECT_EQ(Visibles(), (std::vector<std::string>{"TabNomAsg", "TabProfes", "TabGrupos", "TabAulas", "TabDepart",
                                                  "TabAsig", "TabConex", "TabResPref", "TabComent"}));
  EXPECT_FALSE(ventana->menuWidget()->isHidden());
  EXPECT_EQ(ventana->Menu(), ventana->MenuDatos);
  EXPECT_FALSE(ventana->SpeedBarInicio->isHidden());
  EXPECT_GT(ventana->AltoPanel(ventana->PanelSol), 0);  // "Ver Datos y Solución"
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(AsistenteEntrarDatos, ConDatosElSegundoMenuNoCreaDatosNuevosYElIdiomaDaLosTextos) {
  plataforma::pruebas::EscribirArchivo(inicio_ / "castellano.IDI",
                                       "[AsistenteEntrarDatos]\nLTextoConex=Mire las conexiones.\n");
  ventana->AbrirArchivoIdioma();
  NuevosDatos();
  QWidget* marco = MarcoDatos;
  DatosModificados = 1;  // new data would ask first
  ventana->Item("MAsistenteEntrarDatos2")->trigger();
  EXPECT_EQ(MarcoDatos, marco);
  EXPECT_EQ(DatosModificados, 1);
  ASSERT_NE(G(), nullptr);
  G()->Paso = 6;
  G()->BSiguienteClick();
  EXPECT_EQ(G()->LTexto->text(), QStringLiteral("Mire las conexiones."));
  EXPECT_EQ(Visibles(), std::vector<std::string>{"TabConex"});
  UsarPrGrAs = UsarProfIndet = 1;
  G()->BCerrarClick();
  EXPECT_EQ(Visibles().size(), 11u);
  UsarPrGrAs = UsarProfIndet = 0;
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(AsistenteEntrarDatos, SeArrastraPorSuFondoYNoSaleDeLaPantalla) {
  Abrir();
  const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(G()->x(), pantalla.width() - G()->width() - 10);
  EXPECT_EQ(G()->y(), pantalla.height() - 150);
  // Beyond the right edge: flush with it; above the top: at 0.
  G()->Draw3D1MouseDown(10, 10);
  G()->Draw3D1MouseUp(10 + 500, 10 - 5000);
  EXPECT_EQ(G()->x(), pantalla.width() - G()->width());
  EXPECT_EQ(G()->y(), 0);
  G()->Draw3D1MouseDown(100, 10);
  G()->Draw3D1MouseUp(40, 50);
  EXPECT_EQ(G()->x(), pantalla.width() - G()->width() - 60);
  EXPECT_EQ(G()->y(), 40);
  G()->BCerrarClick();
}

}  // namespace
