// The presets window of the advanced generation and the incidences list.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/dbase/dbase.h"
#include "platform/dialogos.h"
#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"
#include "platform/rutas.h"
#include "platform/tests/carpeta_temporal.h"
#include "timetable/generation/criterios.h"
#include "timetable/generation/gui/confgen2.h"
#include "timetable/generation/gui/inciden.h"
#include "timetable/data/configuracion.h"
#include "timetable/tables/esquemas.h"
#include "timetable/tables/modulo.h"

namespace {

using plataforma::BotonNavegador;

// Every test gets its own temporary folder, which serves both as TEMPOX_UNIDAD and as the current
// directory, with freshly created ConfGen and Inciden tables. DataMod and the five weights are
// globals shared with the windows, so SetUp gives them known values for each test.
class VentanasGeneracion : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept so that TearDown can leave the test folder before carpeta_ is destroyed with the
    // fixture.
    antes_ = std::filesystem::current_path();
    ::setenv("TEMPOX_UNIDAD", carpeta_.Ruta().c_str(), 1);
    std::filesystem::current_path(carpeta_.Ruta());
    const std::string inicio = plataforma::RutaPrograma(carpeta_.Ruta());
    // The tables have to be on disk before ConfGen is opened below. Inciden is opened by the test
    // that fills it.
    for (const TEsquemaTabla& e : {EsquemaConfGen(), EsquemaInciden()})
      plataforma::CrearTabla(inicio, e.nombre, e.campos, e.indices);
    DataMod = new TDataMod();
    confgen().Open();
    // These five values are the row called "la actual" in the first test. They are set again each
    // time because confirming the window changes them.
    PesoHuecos = 50, PesoProhib = 20, PesoPrefer = 10, PesoAlter = 50, PesoPonder = 5;
  }
  void TearDown() override {
    // The module goes while the current directory is still the folder its tables were created in.
    delete DataMod;
    DataMod = nullptr;
    std::filesystem::current_path(antes_);
  }

  static plataforma::Tabla& confgen() { return DataMod->TablaConfGen; }

  // Weights and fields are paired by position, so the arguments must keep the order of campos.
  static void AnadirPreset(const char* descripcion, int huecos, int prohib, int prefer, int alter, int ponder) {
    plataforma::Tabla& t = confgen();
    t.Append();
    t.FieldByName("DESCRIP").SetAsString(descripcion);
    const char* campos[] = {"HUECOS", "PROHIB", "PREFER", "ALTER", "PONDER"};
    const int valores[] = {huecos, prohib, prefer, alter, ponder};
    for (int i = 0; i < 5; ++i) t.FieldByName(campos[i]).SetAsInteger(valores[i]);
    t.Post();
  }

  // Reads whichever row the shared table stands on, and so tells where a window has moved the
  // cursor.
  static std::string Descripcion() { return confgen().FieldByName("DESCRIP").AsString(); }

  plataforma::DialogosGuion guion_;
  plataforma::pruebas::CarpetaTemporal carpeta_;
  std::filesystem::path antes_;
};

TEST_F(VentanasGeneracion, LosPresetsSeAbrenEnLaFilaDeLosPesosActualesOEnLaPrimera) {
  AnadirPreset("otra", 50, 20, 10, 5, 50);  // alternation and ponderación the other way round
  // This second row agrees with the weights of SetUp in all five fields. The first holds the same
  // numbers with the last two swapped, so a comparison that mixed those fields would stop too
  // early.
  AnadirPreset("la actual", 50, 20, 10, 50, 5);
  AnadirPreset("tercera", 1, 2, 3, 4, 5);
  {
    TFormConfGenAv2 f;
    EXPECT_EQ(f.objectName(), QStringLiteral("FormConfGenAv2"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Configurar generación avanzada"));
    EXPECT_EQ(Descripcion(), "la actual");
    EXPECT_EQ(f.wwDBEditDescrip->text(), QStringLiteral("la actual"));
    EXPECT_EQ(f.wwDBSpinEditAlter->value(), 50);
    EXPECT_EQ(f.wwDBSpinEditPonder->value(), 5);
    EXPECT_EQ(f.wwDBNavigator1->Boton(BotonNavegador::Insertar)->toolTip(), QStringLiteral("Insertar registro nuevo"));
    EXPECT_TRUE(f.wwDBNavigator1->Boton(BotonNavegador::Grabar)->isHidden());
    // Moving the table from the second row to the third must refresh the bound editors too.
    f.wwDBNavigator1->Pulsar(BotonNavegador::Siguiente);
    EXPECT_EQ(f.wwDBSpinEditHuecos->value(), 1);
    EXPECT_EQ(f.wwDBEditDescrip->text(), QStringLiteral("tercera"));
  }
  // No row has 6 in PONDER, so the new window goes to the first row, although the previous one
  // left the table on "tercera".
  PesoPonder = 6;
  TFormConfGenAv2 f;
  EXPECT_EQ(Descripcion(), "otra");
}

TEST_F(VentanasGeneracion, UnaFilaInsertadaYConfirmadaConOKQuedaGrabadaYEsElPresetActual) {
  AnadirPreset("una", 10, 10, 10, 10, 10);
  TControlesCondiciones controles;
  controles.TablaConfGen = &confgen();
  // The window opens modally: fill a new row and confirm it.
  QTimer::singleShot(0, [] {
    // This runs inside the event loop of the modal window, which is why the window can be found as
    // the active modal widget.
    auto* f = qobject_cast<TFormConfGenAv2*>(QApplication::activeModalWidget());
    ASSERT_NE(f, nullptr);
    f->wwDBNavigator1->Pulsar(BotonNavegador::Insertar);
    f->wwDBEditDescrip->setText(QStringLiteral("Nueva"));
    // QLineEdit::setText clears the modified mark. Setting it by hand makes the text count as
    // typed.
    f->wwDBEditDescrip->setModified(true);
    f->wwDBSpinEditHuecos->setValue(70);
    f->wwDBSpinEditProhib->setValue(60);
    f->wwDBSpinEditPrefer->setValue(40);
    f->wwDBSpinEditAlter->setValue(30);
    f->wwDBSpinEditPonder->setValue(20);
    f->BOK->click();
  });
  // Blocks until the queued lambda presses OK, so the timer has to be set before this call.
  AbrirConfGenAv(nullptr, controles);
  EXPECT_EQ(confgen().State(), plataforma::EstadoTabla::Navegacion);
  EXPECT_EQ(confgen().RecordCount(), 2);
  EXPECT_EQ(Descripcion(), "Nueva");
  // The five values differ from one another, so a weight read from the wrong field would show.
  EXPECT_EQ(PesoHuecos, 70);
  EXPECT_EQ(PesoProhib, 60);
  EXPECT_EQ(PesoPrefer, 40);
  EXPECT_EQ(PesoAlter, 30);
  EXPECT_EQ(PesoPonder, 20);
  EXPECT_TRUE(guion_.Inesperadas().empty());
}

TEST_F(VentanasGeneracion, SalirSinOKDejaLaFilaComoEstaba) {
  AnadirPreset("una", 10, 10, 10, 10, 10);
  {
    TFormConfGenAv2 f;
    // Changing the value is enough to put the table into edit. Leaving with reject must then drop
    // the 99 and keep the 10.
    f.wwDBSpinEditHuecos->setValue(99);
    EXPECT_EQ(confgen().State(), plataforma::EstadoTabla::Edicion);
    f.reject();
  }
  EXPECT_EQ(confgen().State(), plataforma::EstadoTabla::Navegacion);
  EXPECT_EQ(confgen().FieldByName("HUECOS").AsInteger(), 10);
}

TEST_F(VentanasGeneracion, SinFilasLosHuecosEmpiezanEnCincuentaYUnValorAnadeLaFila) {
  TFormConfGenAv2 f;
  EXPECT_EQ(f.wwDBSpinEditHuecos->value(), 50);
  // Insertar is not pressed: with an empty table the change of value itself starts the row, and OK
  // records it.
  f.wwDBSpinEditProhib->setValue(15);
  f.BOK->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  ASSERT_EQ(confgen().RecordCount(), 1);
  EXPECT_EQ(confgen().FieldByName("PROHIB").AsInteger(), 15);
}

TEST_F(VentanasGeneracion, LasIncidenciasSeListanPorNumeroDeAsignatura) {
  {
    // The inner scope ends this table object before the window under test is built.
    plataforma::Tabla inciden("Tempox", "Inciden");
    inciden.Open();
    // Added as 3, 1, 2, so that listing in the order of insertion would fail the checks below.
    for (auto [n, texto] : {std::pair{3, "tercera"}, {1, "primera"}, {2, "segunda"}}) {
      inciden.Append();
      inciden.FieldByName("NASIG").SetAsInteger(n);
      inciden.FieldByName("TEXTO").SetAsString(texto);
      inciden.Post();
    }
  }
  // Static, so that the lambda can count without capturing anything.
  static int impresiones = 0;
  ImpresionPrincipal = [] { ++impresiones; };
  TFormIncidencias f;
  EXPECT_EQ(f.objectName(), QStringLiteral("FormIncidencias"));
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Incidencias en la generación"));
  QAbstractItemModel* m = f.RejillaIncidencias->model();
  ASSERT_EQ(m->columnCount(), 1);
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Advertencias"));
  ASSERT_EQ(m->rowCount(), 3);
  EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("primera"));
  EXPECT_EQ(m->index(2, 0).data().toString(), QStringLiteral("tercera"));
  f.BImprimir->click();
  EXPECT_EQ(impresiones, 1);
  // The hook is a global that outlives the test, so it must not keep the lambda.
  ImpresionPrincipal = nullptr;
  f.BImprimir->click();  // nothing to print with until the main window installs it
  f.BRecuperar->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
}

}  // namespace
