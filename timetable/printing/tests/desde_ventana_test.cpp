// The reports printed from their tabs in a real main window: the print command of the
// data frame's connections, cross-table and teachers' tabs, of the solution frame's two
// teacher reports, and the subject timetable from its menu item. Each preview's pages
// are read for the report's texts.
#include <gtest/gtest.h>

#include <QTest>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include <cstring>
#include <limits>

#include "platform/informe/gui/vista_previa.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/model/modelo.h"
#include "timetable/printing/gui/confimp.h"
#include "timetable/printing/gui/selecasig.h"
#include "timetable/printing/gui/selecimp.h"
#include "timetable/data/configuracion.h"
#include "timetable/solution/gui/rejilla_dibujo.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"
#include "timetable/solution/gui/marco_soluc.h"

namespace {

using plataforma::informe::PaginaInforme;
using plataforma::informe::Pieza;
using plataforma::informe::VentanaVistaPrevia;

class ImpresionDesdeVentana : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    std::ofstream(inicio_ / "Temporix.ini") << "[Centro]\r\nNombre=IES Ventana\r\n";
    // Ana teaches MAT to 1A in A1 and Luis LEN to 1B in A2, both lines in connection 1.
    auto entidad = [](TEntidad* fichas, int& cuenta, const char* abrev, const char* nombre) {
      const int i = cuenta++;
      fichas[i].Indice = i;
      std::strcpy(fichas[i].ABREV, abrev);
      std::strcpy(fichas[i].NOMBRE, nombre);
      std::memset(fichas[i].CuadroHorario, '.', kCasillas);
      return i;
    };
    entidad(FichasProfesores, NumProfesores, "ANA", "Ana Ruiz");
    entidad(FichasProfesores, NumProfesores, "LUIS", "Luis Gil");
    entidad(FichasGrupos, NumGrupos, "1A", "");
    entidad(FichasGrupos, NumGrupos, "1B", "");
    entidad(FichasAulas, NumAulas, "A1", "Aula uno");
    entidad(FichasAulas, NumAulas, "A2", "Aula dos");
    for (const char* n : {"MAT", "LEN"}) {
      const int i = NumNombresAsig++;
      NombresAsig[i].Indice = i;
      std::strcpy(NombresAsig[i].ABREV, n);
      std::strcpy(NombresAsig[i].NOMBRE, i == 0 ? "Matemáticas" : "Lengua");
      NombresAsig[i].POND = 1;
    }
    const char* lineas[2][4] = {{"MAT", "1A", "ANA", "A1"}, {"LEN", "1B", "LUIS", "A2"}};
    for (int k = 0; k < 2; ++k) {
      TAsignatura& a = Asignaturas[NumAsignaturas];
      a.Indice = NumAsignaturas++;
      std::strcpy(a.ASIG, lineas[k][0]);
      std::strcpy(a.GRUP, lineas[k][1]);
      std::strcpy(a.PROF, lineas[k][2]);
      std::strcpy(a.AULA[0], lineas[k][3]);
      std::strcpy(a.NHORAS, "2");
      std::strcpy(a.SESI, "11");
      a.NCON = 1;
      a.NCONFLEX = 29999;
    }
    UsarPrGrAs = 1;  // the cross-table tab is shown
    HayDatos = 1;
    ASSERT_EQ(SalvarDatos(Inicio("ESCUELA.DAT").c_str()), 1);
    guion.ResponderArchivo(plataforma::DialogosGuion::Tipo::AbrirArchivo, Inicio("ESCUELA.DAT"));
    ventana->FileOpen();
    ventana->show();
    // A window manager activates the window when it gets to it; "Imprimir" prints from the
    // frame that holds the focus, which each test gives to the frame it prints from.
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
    datos = qobject_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_TRUE(datos);
    datos->setFocus();
    QApplication::processEvents();
  }

  // Runs the print command: OK in the print options, then the preview's pages are kept.
  std::vector<PaginaInforme> Imprimir() {
    std::vector<PaginaInforme> paginas;
    bool vista = false;
    AlAbrirse([&](QDialog* dialogo) {
      auto* opciones = qobject_cast<TFormConfImp*>(dialogo);
      ASSERT_TRUE(opciones) << dialogo->metaObject()->className();
      AlAbrirse([&](QDialog* previa) {
        auto* ventanaPrevia = qobject_cast<VentanaVistaPrevia*>(previa);
        ASSERT_TRUE(ventanaPrevia);
        vista = true;
        paginas = ventanaPrevia->Paginas();
        previa->accept();
      });
      opciones->BOK->click();
    });
    ventana->FilePrint();
    EXPECT_TRUE(vista);
    return paginas;
  }
  // The texts of the pages in drawing order, each between bars.
  static std::string TextoDe(const std::vector<PaginaInforme>& paginas) {
    std::string texto = "|";
    for (const auto& p : paginas)
      for (const Pieza& pz : p.piezas)
        if (pz.clase == Pieza::Clase::Texto) texto += pz.texto + "|";
    return texto;
  }

  TMarcoDatos* datos = nullptr;
};

TEST_F(ImpresionDesdeVentana, LasPestanasDeDatosImprimenConexionesCuadroYEstructura) {
  datos->PageControl->setCurrentWidget(datos->TabConex);
  std::string texto = TextoDe(Imprimir());
  EXPECT_NE(texto.find("|Conexiones|"), std::string::npos) << texto;
  EXPECT_NE(texto.find("|IES Ventana|"), std::string::npos);
  EXPECT_NE(texto.find("|Conexión nº:|001|"), std::string::npos) << texto;
  EXPECT_NE(texto.find("|LEN|1B|LUIS|A2|"), std::string::npos) << texto;

  datos->PageControl->setCurrentWidget(datos->TabPGA);
  texto = TextoDe(Imprimir());
  EXPECT_NE(texto.find("|Cuadro de asignaturas por profesor y grupo|"), std::string::npos) << texto;
  EXPECT_NE(texto.find("|ANA|MAT|"), std::string::npos) << texto;

  // The teachers' tab asks whether to include the lines: yes is the structure report.
  datos->PageControl->setCurrentWidget(datos->TabProfes);
  guion.ResponderMensaje(plataforma::RespuestaSi);
  const std::vector<PaginaInforme> estructura = Imprimir();
  ASSERT_EQ(estructura.size(), 2u);  // one teacher a page
  texto = TextoDe(estructura);
  EXPECT_NE(texto.find("|Lista de profesores|"), std::string::npos);
  EXPECT_NE(texto.find("|ANA|Ana Ruiz|"), std::string::npos) << texto;
  EXPECT_NE(texto.find("|Matemáticas|1A|ANA|A1|"), std::string::npos) << texto;
  EXPECT_EQ(guion.Preguntas().back().texto, "¿Incluir lista de asignaturas?");
  // No is the plain list of the tab.
  guion.ResponderMensaje(plataforma::RespuestaNo);
  texto = TextoDe(Imprimir());
  EXPECT_NE(texto.find("|Lista de profesores|"), std::string::npos);
  EXPECT_EQ(texto.find("Matemáticas"), std::string::npos);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(ImpresionDesdeVentana, LosInformesDeProfesoresDelMarcoDeSolucionesYElHorarioPorAsignatura) {
  ventana->MostrarMarcoSoluciones();
  auto* marco = qobject_cast<TMarcoSoluc*>(MarcoSoluc);
  ASSERT_TRUE(marco);
  marco->PageControl->setCurrentWidget(marco->TabOtros);
  for (QWidget* pestana : {marco->TabInfHorProf, marco->TabProfDisp}) {
    // The user clicks the frame's tab: its window active and the focus in it, which the
    // window manager may have given back to the main window when the last preview closed.
    marco->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == marco; }));
    marco->PageControlOtros->setCurrentWidget(pestana);
    marco->PageControlOtros->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ventana->PanelSBSoluc->isVisible(); }));
    const std::string texto = TextoDe(Imprimir());
    const bool cifras = pestana == marco->TabInfHorProf;
    SCOPED_TRACE(cifras ? "infoprof" : "profdisp");
    EXPECT_NE(texto.find(cifras ? "|Informe de horarios de profesores|" : "|Disponibilidad de horas de profesores|"),
              std::string::npos)
        << texto;
    EXPECT_NE(texto.find("|Nombre|"), std::string::npos);
    EXPECT_NE(texto.find("|Luis Gil|"), std::string::npos) << texto;
  }

  // The subject timetable from its menu item: MAT, with its report over horarioasig.dbf.
  QAction* menu = ventana->Item("MHorarioAsignat");
  ASSERT_TRUE(menu);
  std::string texto;
  AlAbrirse([&](QDialog* dialogo) {
    auto* seleccion = qobject_cast<TFormSelecAsig*>(dialogo);
    ASSERT_TRUE(seleccion);
    EXPECT_EQ(FormSelecAsig, seleccion);
    AlAbrirse([&](QDialog* previa) {
      texto = TextoDe(qobject_cast<VentanaVistaPrevia*>(previa)->Paginas());
      previa->accept();
    });
    seleccion->wwDBLookupComboDlgNomAsg->setEditText(QStringLiteral("MAT"));
    seleccion->BOK->click();
  });
  menu->trigger();
  EXPECT_NE(texto.find("|HORARIO - Matemáticas|"), std::string::npos) << texto;
  EXPECT_NE(texto.find("|IES Ventana|"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(inicio_ / "horarioasig.dbf"));
  EXPECT_EQ(FormSelecAsig, nullptr);
}

// A data file's configuration with every layout of the teacher view out of range, from the
// other end of the numbers: the file is read clamped, the teacher grid keeps rows the window
// can scroll through and draws, and the timetable prints.
TEST_F(ImpresionDesdeVentana, UnaPlantillaFueraDeRangoSeLeeAcotadaYLaRejillaYElHorarioSeDibujan) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // The open frames draw with the layouts in memory, which only reading a file clamps.
  ventana->CerrarMarcos();
  TConfCelda& c = ConfCeldas[2];
  c.NumLineas = kMax;
  c.AltoCelda = kMax;
  c.AnchoCelda = kMin;
  c.AltoCabecera = kMax;
  c.AnchoCabecera = -1;
  for (auto& r : c.RectCelda) r[0] = r[1] = kMin, r[2] = r[3] = kMax;
  for (auto& r : c.RectCabecera) r[0] = r[1] = kMax, r[2] = r[3] = kMin;
  c.AnchoPapel = std::numeric_limits<float>::quiet_NaN();
  c.AltoPapel = std::numeric_limits<float>::infinity();
  for (float& m : c.Margenes) m = -1e30f;
  c.Pagina464 = kMax;
  c.Pagina480 = kMin;
  TFuentesConfCelda& fuentes = FuentesConfCeldas[2];
  for (plataforma::Fuente& f : fuentes.Extra) f.tamano = kMin;
  for (int k = 0; k < kElementosConf; ++k) fuentes.Celda[k].tamano = fuentes.Cabecera[k].tamano = kMin;
  SalvarConfiguracion(2);
  guion.ResponderArchivo(plataforma::DialogosGuion::Tipo::AbrirArchivo, Inicio("ESCUELA.DAT"));
  ventana->FileOpen();

  EXPECT_EQ(c.NumLineas, kMaxLineasCelda);
  EXPECT_EQ(c.AltoCelda, kMaxMaqueta);
  EXPECT_EQ(c.AnchoCelda, kMinMaqueta);
  EXPECT_EQ(c.AltoCabecera, kMaxMaqueta);
  EXPECT_EQ(c.RectCelda[0][0], -kMaxMaqueta);
  EXPECT_EQ(c.RectCabecera[0][2], kMaxMaqueta);
  EXPECT_EQ(c.AnchoPapel, 210.0f);
  EXPECT_EQ(c.AltoPapel, 297.0f);
  EXPECT_EQ(c.Margenes[0], 0.0f);
  EXPECT_EQ(FuentesConfCeldas[2].Celda[0].tamano, 1);

  ventana->MostrarMarcoSoluciones();
  auto* marco = qobject_cast<TMarcoSoluc*>(MarcoSoluc);
  ASSERT_TRUE(marco);
  marco->FormActivate();
  marco->PageControl->setCurrentWidget(marco->TabProfe);
  QApplication::processEvents();
  TDrawGrid* rejilla = marco->DrawGridProf;
  ASSERT_GT(rejilla->RowCount(), 1);
  EXPECT_GT(rejilla->RowHeights(1), 0);
  EXPECT_LE(rejilla->RowHeights(1), 2 * kMaxLineasCelda * kMaxMaqueta);
  EXPECT_GT(rejilla->ColWidths(1), 0);
  EXPECT_FALSE(rejilla->grab().isNull());

  std::vector<PaginaInforme> paginas;
  AlAbrirse([&](QDialog* dialogo) {
    auto* seleccion = qobject_cast<TFormSelecImprimir*>(dialogo);
    ASSERT_TRUE(seleccion) << dialogo->metaObject()->className();
    AlAbrirse([&](QDialog* previa) {
      paginas = qobject_cast<VentanaVistaPrevia*>(previa)->Paginas();
      previa->accept();
    });
    seleccion->BOK->click();
  });
  ventana->FilePrint();
  ASSERT_FALSE(paginas.empty());
  for (const PaginaInforme& p : paginas) EXPECT_FALSE(plataforma::informe::ImagenPagina(p, 0.25).isNull());
  EXPECT_NE(TextoDe(paginas).find("|Ana Ruiz|"), std::string::npos) << TextoDe(paginas);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

}  // namespace
