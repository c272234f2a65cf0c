// The main window's generation items run their action; "Generar" on a school whose checks
// stop the run says so and leaves the problem list in view.
#include <QAction>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gui/rejilla.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/generation/ajustes.h"
#include "timetable/generation/gui/generar.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"
#include "timetable/tables/esquemas.h"

namespace {

using MenuGenerar = VentanaDePrueba;

TEST_F(MenuGenerar, CadaElementoDelMenuEjecutaSuModo) {
  const std::pair<const char*, const char*> items[] = {
      {"MPonerTodas", "PonerTodas"},       {"MPonerNoColocadas", "PonerNoColocadas"},
      {"MPonerEditada", "PonerEditada"},   {"MMoverNoCondic", "MoverNoCondic"},
      {"MMoverMarcadas", "MoverMarcadas"}, {"MMoverEditada", "MoverEditada"}};
  for (const auto& [nombre, modo] : items) {
    QAction* a = ventana->Item(nombre);
    ASSERT_NE(a, nullptr) << nombre;
    a->setEnabled(true);  // the frames enable some of them while a solution exists
    std::string visto;
    bool propia = false;
    AlAbrirse([&](QDialog* d) {
      auto* f = qobject_cast<TFormGenerar*>(d);
      ASSERT_NE(f, nullptr);
      visto = ModoGeneracion;
      propia = f->parent() == ventana;
    });
    a->trigger();
    EXPECT_EQ(visto, modo);
    EXPECT_TRUE(propia);
    EXPECT_EQ(FormGenerar, nullptr);
  }
  EXPECT_TRUE(ventana->Item("MAsistenteGenerar")->isEnabled());
}

// A school of one group free only at the first two hours of Monday, with three hours of
// mathematics: the warnings find too few slots. With a second line whose hours and sessions
// disagree, the data have an error too.
class ComprobacionesGenerar : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    InstalarTransferencia();
    CrearConfGen();
    ventana->show();
  }
  void TearDown() override {
    FormGenerar = nullptr;
    VentanaDePrueba::TearDown();
  }

  void Escuela(bool conError) {
    NuevosDatos();
    auto ficha = [](TEntidad* fichas, int& cuenta, const char* abrev) {
      TEntidad& e = fichas[cuenta];
      e.Indice = cuenta;
      e.N = ++cuenta;
      std::strcpy(e.ABREV, abrev);
      std::strcpy(e.NOMBRE, abrev);
      std::memset(e.CuadroHorario, '.', kCasillas);
      e.MAXHDIA = 6;
    };
    ficha(FichasGrupos, NumGrupos, "G1");
    std::strcpy(FichasGrupos[0].G.NIVEL, "ESO");
    std::strcpy(FichasGrupos[0].G.CURSO, "1");
    std::strcpy(FichasGrupos[0].G.GRUPO, "A");
    std::memset(FichasGrupos[0].CuadroHorario, 'x', kCasillas);
    std::memset(FichasGrupos[0].CuadroHorario, '.', 4);
    ficha(FichasProfesores, NumProfesores, "P1");
    ficha(FichasAulas, NumAulas, "A1");
    TNombreAsig& n = NombresAsig[NumNombresAsig];
    n.Indice = NumNombresAsig++;
    std::strcpy(n.ABREV, "MAT");
    std::strcpy(n.NOMBRE, "MAT");
    n.POND = 1;
    auto linea = [](const char* horas, const char* sesi) {
      TAsignatura& a = Asignaturas[NumAsignaturas];
      std::memset(&a, 0, sizeof a);
      a.Indice = NumAsignaturas++;
      std::strcpy(a.ASIG, "MAT");
      std::strcpy(a.GRUP, "G1");
      std::strcpy(a.PROF, "P1");
      std::strcpy(a.AULA[0], "A1");
      std::strcpy(a.NHORAS, horas);
      std::strcpy(a.SESI, sesi);
      a.NCON = a.NCONFLEX = a.NIVELCON = kNinguno;
    };
    linea("3", "111");
    if (conError) linea("3", "11");
    const std::string ruta = Inicio("AVISOS.DAT");
    ASSERT_EQ(SalvarDatos(ruta.c_str()), 1);
    guion.ResponderMensaje(plataforma::RespuestaNo);  // the new school is not saved
    guion.ResponderArchivo(plataforma::DialogosGuion::Tipo::AbrirArchivo, ruta);
    ventana->FileOpen();
    ASSERT_EQ(guion.Pendientes(), 0u);
    HayErrores = 0;
  }

  static std::vector<std::string> Problemas() {
    plataforma::Tabla t("Tempox", "errores");
    t.Open();
    std::vector<std::string> filas;
    for (t.First(); !t.Eof(); t.Next()) filas.push_back(t.FieldByName("TEXTO").AsString());
    return filas;
  }
  static bool Contiene(const std::vector<std::string>& filas, const std::string& texto) {
    for (const std::string& f : filas)
      if (f.find(texto) != std::string::npos) return true;
    return false;
  }
};

struct CasoComprobaciones {
  const char* nombre;
  bool conError;
  int respuesta;          // to " ¿ HACER COMPROBACIONES ? "
  const char* aviso;      // the start of the message that stops the run; null: it runs
};
void PrintTo(const CasoComprobaciones& c, std::ostream* os) { *os << c.nombre; }

class ComprobacionesAntesDeGenerar : public ComprobacionesGenerar,
                                     public ::testing::WithParamInterface<CasoComprobaciones> {};

TEST_P(ComprobacionesAntesDeGenerar, ParanConUnAvisoYLaListaALaVistaOGeneran) {
  const CasoComprobaciones& c = GetParam();
  Escuela(c.conError);
  guion.ResponderMensaje(c.respuesta);
  if (c.aviso) guion.ResponderMensaje(plataforma::RespuestaOK);
  bool cerradaAlGenerar = false;
  std::string texto;
  AlAbrirse([&](QDialog* d) {
    auto* f = qobject_cast<TFormGenerar*>(d);
    ASSERT_NE(f, nullptr);
    f->EdTiempoParada->setValue(0);
    f->BGenerar->click();
    cerradaAlGenerar = !f->isVisible();
    texto = plataforma::ACp1252(f->labTextoGen->text());
  });
  ventana->Item("MPonerTodas")->trigger();
  EXPECT_EQ(FormGenerar, nullptr);
  EXPECT_EQ(guion.Pendientes(), 0u);
  for (const auto& q : guion.Inesperadas()) ADD_FAILURE() << plataforma::Utf8DeCp1252(q.texto);
  const auto& preguntas = guion.Preguntas();
  ASSERT_FALSE(preguntas.empty());
  auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(marco, nullptr);
  if (!c.aviso) {
    // Declined checks: the run goes to its end, with the sessions that cannot go unplaced.
    EXPECT_FALSE(cerradaAlGenerar);
    EXPECT_NE(texto.find("F I N"), std::string::npos) << texto;
    return;
  }
  EXPECT_TRUE(cerradaAlGenerar);
  const auto& aviso = preguntas.back();
  EXPECT_EQ(aviso.texto.rfind(c.aviso, 0), 0u) << plataforma::Utf8DeCp1252(aviso.texto);
  EXPECT_EQ(aviso.botones, plataforma::Botones::OK);
  EXPECT_EQ(HayErrores, 1);
  // The data frame shows the problem list with what stopped the run.
  const auto filas = Problemas();
  EXPECT_EQ(Contiene(filas, "ADVERTENCIAS"), c.respuesta == plataforma::RespuestaSi);
  EXPECT_EQ(Contiene(filas, "Nº de huecos menor que nº de horas de clase en grupo:  G1"),
            c.respuesta == plataforma::RespuestaSi);
  EXPECT_TRUE(marco->isVisible());
  EXPECT_TRUE(marco->gridErrores->isVisible());
  EXPECT_GT(marco->SplitErrores->sizes().value(1), 0);
}

// A generation shows the data frame's subject names while it runs, and the lines it rewrote
// before the run keep the order their tab shows them in.
TEST_F(ComprobacionesGenerar, LaGeneracionMuestraLosNombresYLasLineasGuardanSuOrden) {
  Escuela(false);
  auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(marco, nullptr);
  marco->CambiarPestana(marco->TabAsig);
  ASSERT_EQ(marco->PageControl->currentWidget(), marco->TabAsig);
  const std::string orden = DataMod->TablaAsig.IndexName();
  ASSERT_FALSE(orden.empty());
  guion.ResponderMensaje(plataforma::RespuestaNo);  // no checks
  QWidget* pestanaDuranteLaGeneracion = nullptr;
  std::string ordenDuranteLaGeneracion;
  AlAbrirse([&](QDialog* d) {
    auto* f = qobject_cast<TFormGenerar*>(d);
    ASSERT_NE(f, nullptr);
    pestanaDuranteLaGeneracion = marco->PageControl->currentWidget();
    // The lines rewritten before the run are shown again in the tab's order.
    ordenDuranteLaGeneracion = DataMod->TablaAsig.IndexName();
    f->EdTiempoParada->setValue(0);
    f->BGenerar->click();
    f->BSalir->click();
  });
  ventana->Item("MPonerTodas")->trigger();
  for (const auto& q : guion.Inesperadas()) ADD_FAILURE() << plataforma::Utf8DeCp1252(q.texto);
  EXPECT_EQ(pestanaDuranteLaGeneracion, marco->TabNomAsg);
  EXPECT_EQ(ordenDuranteLaGeneracion, orden);
  EXPECT_EQ(marco->DBGridAsig->model()->rowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ComprobacionesAntesDeGenerar,
    ::testing::Values(
        CasoComprobaciones{"SoloAdvertenciasConComprobaciones", false, plataforma::RespuestaSi,
                           "Las comprobaciones han dado advertencias: no se genera."},
        CasoComprobaciones{"ErroresSinComprobaciones", true, plataforma::RespuestaNo,
                           "Los datos tienen errores: no se genera."},
        CasoComprobaciones{"ErroresYAdvertencias", true, plataforma::RespuestaSi,
                           "Los datos tienen errores: no se genera."},
        CasoComprobaciones{"SoloAdvertenciasSinComprobaciones", false, plataforma::RespuestaNo, nullptr}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
