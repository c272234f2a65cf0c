// The wizards with the real converter programs: an import and an export through
// TransTempoxYedra on a YEDRA export written here, and the converter's window inside the
// wizard's panel. The program starts its own virtual X display (Xvfb); where none can be
// started it runs headless and only the embedding is skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/dbase/dbase.h"
#include "platform/rutas.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/interchange/gui/asistentes.h"
#include "timetable/interchange/gui/importar.h"
#include "timetable/interchange/tests/parametros_prueba.h"
#include "timetable/model/modelo.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"

namespace fs = std::filesystem;

namespace {

// The virtual display of this program: its process and, when it could not be started, why.
pid_t servidorX = 0;
std::string sinServidorX;

// Starts Xvfb on a free display and points DISPLAY and Qt at it. Seconds at most.
void ArrancarXvfb() {
  int tubo[2];
  if (::pipe(tubo) != 0) {
    sinServidorX = "no se pudo crear una tubería";
    return;
  }
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // the display ends with the tests
    ::close(tubo[0]);
    const int nulo = ::open("/dev/null", O_WRONLY);
    ::dup2(nulo, 1);
    ::dup2(nulo, 2);
    const std::string fd = std::to_string(tubo[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(tubo[1]);
  std::string numero;
  pollfd espera{tubo[0], POLLIN, 0};
  while (hijo > 0 && ::poll(&espera, 1, 5000) == 1) {
    char c;
    if (::read(tubo[0], &c, 1) != 1 || c == '\n') break;
    numero += c;
  }
  ::close(tubo[0]);
  if (numero.empty()) {
    sinServidorX = "no se pudo arrancar Xvfb";
    if (hijo > 0) {
      ::kill(hijo, SIGTERM);
      ::waitpid(hijo, nullptr, 0);
    }
    return;
  }
  servidorX = hijo;
  ::setenv("DISPLAY", (":" + numero).c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  ::unsetenv("WAYLAND_DISPLAY");
}

// A YEDRA export with one school-day template and every teacher complete, so that neither
// the template choice nor the teacher check is asked.
const char* const kYedra =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<SERVICIO modulo=\"EXPORTACION\" tipo=\"E\" autor=\"YEDRA\"><BLOQUE_DATOS>\n"
    "<grupo_datos seq=\"ANNO_ACADEMICO\"><dato nombre_dato=\"C_ANNO\">2023/2024</dato></grupo_datos>\n"
    "<grupo_datos seq=\"MATERIAS\">"
    "<grupo_datos><dato nombre_dato=\"D0\">101</dato><dato nombre_dato=\"D1\">M1</dato>"
    "<dato nombre_dato=\"D2\">Matemáticas</dato><dato nombre_dato=\"D3\">MATE</dato><dato nombre_dato=\"D4\">240</dato></grupo_datos>"
    "<grupo_datos><dato nombre_dato=\"D0\">101</dato><dato nombre_dato=\"D1\">M2</dato>"
    "<dato nombre_dato=\"D2\">Lengua</dato><dato nombre_dato=\"D3\">LENG</dato><dato nombre_dato=\"D4\">180</dato></grupo_datos>"
    "</grupo_datos>\n"
    "<grupo_datos seq=\"EMPLEADOS\">"
    "<grupo_datos><dato nombre_dato=\"D0\">1001</dato><dato nombre_dato=\"D1\">01/09/2010</dato><dato nombre_dato=\"D2\">Matemáticas</dato>"
    "<dato nombre_dato=\"D3\">García</dato><dato nombre_dato=\"D4\">López</dato><dato nombre_dato=\"D5\">Ana</dato><dato nombre_dato=\"D6\"></dato></grupo_datos>"
    "<grupo_datos><dato nombre_dato=\"D0\">1002</dato><dato nombre_dato=\"D1\">01/09/2011</dato><dato nombre_dato=\"D2\">Lengua</dato>"
    "<dato nombre_dato=\"D3\">Gómez</dato><dato nombre_dato=\"D4\">Luna</dato><dato nombre_dato=\"D5\">Alberto</dato><dato nombre_dato=\"D6\"></dato></grupo_datos>"
    "</grupo_datos>\n"
    "<grupo_datos seq=\"DEPENDENCIAS\"><grupo_datos><dato nombre_dato=\"D0\">A12</dato><dato nombre_dato=\"D1\">Aula 12</dato></grupo_datos></grupo_datos>\n"
    "<grupo_datos seq=\"CURSOS_DEL_CENTRO\"><grupo_datos><dato nombre_dato=\"D0\">101</dato><dato nombre_dato=\"D1\">1º de ESO</dato></grupo_datos></grupo_datos>\n"
    "<grupo_datos seq=\"UNIDADES\">"
    "<grupo_datos><dato nombre_dato=\"D0\">U1</dato><dato nombre_dato=\"D1\">1º ESO A</dato><dato nombre_dato=\"D2\">101</dato></grupo_datos>"
    "<grupo_datos><dato nombre_dato=\"D0\">U2</dato><dato nombre_dato=\"D1\">1º ESO B</dato><dato nombre_dato=\"D2\">101</dato></grupo_datos>"
    "</grupo_datos>\n"
    "<grupo_datos seq=\"JORNADAS_ESCOLARES\"><grupo_datos><dato nombre_dato=\"D0\">J1</dato><dato nombre_dato=\"D1\">Jornada de mañana</dato>"
    "<dato nombre_dato=\"D2\">01/09/2023</dato><dato nombre_dato=\"D3\">30/06/2024</dato></grupo_datos></grupo_datos>\n"
    "<grupo_datos seq=\"TRAMOS_HORARIOS\">"
    "<grupo_datos><dato nombre_dato=\"D0\">T1</dato><dato nombre_dato=\"D1\">1ª</dato><dato nombre_dato=\"D2\">510</dato>"
    "<dato nombre_dato=\"D3\">565</dato><dato nombre_dato=\"D4\">J1</dato></grupo_datos>"
    "<grupo_datos><dato nombre_dato=\"D0\">T2</dato><dato nombre_dato=\"D1\">2ª</dato><dato nombre_dato=\"D2\">565</dato>"
    "<dato nombre_dato=\"D3\">620</dato><dato nombre_dato=\"D4\">J1</dato></grupo_datos>"
    "</grupo_datos>\n"
    "</BLOQUE_DATOS></SERVICIO>\n";

// What the X server knows of the first child window of a window.
struct VentanaHija {
  bool hay = false;
  bool visible = false;
  int x = -1, y = -1, ancho = 0, alto = 0;
};

VentanaHija HijaDe(WId ventana) {
  VentanaHija hija;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return hija;
  }
  if (xcb_query_tree_reply_t* arbol = xcb_query_tree_reply(c, xcb_query_tree(c, ventana), nullptr)) {
    if (xcb_query_tree_children_length(arbol) > 0) {
      const xcb_window_t w = xcb_query_tree_children(arbol)[0];
      hija.hay = true;
      if (auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr)) {
        hija.x = g->x, hija.y = g->y, hija.ancho = g->width, hija.alto = g->height;
        std::free(g);
      }
      if (auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr)) {
        hija.visible = a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
      }
    }
    std::free(arbol);
  }
  xcb_disconnect(c);
  return hija;
}

// Whether a window of the screen that is shown belongs to this one (WM_TRANSIENT_FOR), as a
// dialog belongs to the window it is shown for.
bool HayDialogoDe(WId dueno) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  bool hay = false;
  const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  if (xcb_query_tree_reply_t* arbol = xcb_query_tree_reply(c, xcb_query_tree(c, raiz), nullptr)) {
    const xcb_window_t* hijas = xcb_query_tree_children(arbol);
    for (int i = 0; i < xcb_query_tree_children_length(arbol) && !hay; ++i) {
      auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, hijas[i]), nullptr);
      const bool visible = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
      std::free(a);
      auto* p = xcb_get_property_reply(
          c, xcb_get_property(c, 0, hijas[i], XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr);
      hay = visible && p && xcb_get_property_value_length(p) == 4 &&
            *static_cast<xcb_window_t*>(xcb_get_property_value(p)) == dueno;
      std::free(p);
    }
    std::free(arbol);
  }
  xcb_disconnect(c);
  return hay;
}

class Conversores : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    InstalarTransferencia();
    std::ofstream(raiz_ / "yedra.xml", std::ios::binary) << kYedra;
  }
  void TearDown() override {
    ::unsetenv("TEMPOX_GUION_DIALOGOS");
    VentanaDePrueba::TearDown();
  }

  // The real program, and the files it keeps beside it, in the start folder: a converter
  // writes its completion flag in its own folder, which must be the start folder.
  void Instalar(const char* programa, std::vector<const char*> junto = {}) {
    junto.push_back(programa);
    for (const char* nombre : junto) {
      const fs::path origen = fs::path(CARPETA_CONVERSORES) / nombre;
      ASSERT_TRUE(fs::exists(origen)) << origen;
      std::error_code ec;
      fs::create_hard_link(origen, inicio_ / nombre, ec);
      if (ec) fs::copy_file(origen, inicio_ / nombre);
    }
  }
  // The answers the converter's file dialog and message boxes get.
  void Guion(const std::vector<std::string>& lineas) {
    const fs::path archivo = raiz_ / "guion.txt";
    std::ofstream f(archivo);
    for (const std::string& l : lineas) f << l << '\n';
    ::setenv("TEMPOX_GUION_DIALOGOS", archivo.c_str(), 1);
  }
  std::string Xml() const { return (raiz_ / "yedra.xml").string(); }

  // Chooses the item in the wizard that opens next and goes on to its second step; a wait
  // that has not ended within seconds is ended with Cerrar, so the test fails instead of
  // hanging.
  static void EnElAsistente(int indice) {
    AlAbrirse([indice](QDialog* d) {
      auto* asistente = qobject_cast<TFormAsistenteConversor*>(d);
      ASSERT_NE(asistente, nullptr);
      asistente->SetItemIndex(indice);
      QTimer::singleShot(10000, asistente, [asistente] {
        ADD_FAILURE() << "el conversor no ha terminado a tiempo";
        asistente->BCerrar->click();
      });
      asistente->BSiguiente->click();
    });
  }
};

TEST_F(Conversores, ImportarYExportarConTransTempoxYedra) {
  Instalar("TransTempoxYedra", {"NIVELCAN.dbf"});

  // The import through a converter whose platform cannot embed a window: it shows on its
  // own and the run goes on.
  Guion({"archivo " + Xml(), "mensaje 1"});
  const std::string plataformaX = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  EnElAsistente(14);  // "Yedra"
  CancelarParametros();
  MImportardatosClick(ventana, nullptr);
  ::setenv("QT_QPA_PLATFORM", plataformaX.c_str(), 1);
  EXPECT_EQ(LeerTransformadoInicio(), 1);
  ASSERT_EQ(NumProfesores, 2);
  ASSERT_EQ(NumGrupos, 2);
  EXPECT_EQ(NumNombresAsig, 3);  // the two subjects and the activity of their lines
  EXPECT_NE(MarcoDatos, nullptr);
  // The lines passed the checks: their sessions were built and a solution frame opened.
  EXPECT_NE(MarcoSoluc, nullptr);
  EXPECT_TRUE(plataforma::ExisteArchivo("\\TTEMP\\PERIODOS.DBF"));

  // The export: Tempox writes the interchange tables, the converter the result file.
  Guion({"archivo " + Xml(), "mensaje 1"});
  EnElAsistente(14);
  MExportarClick(ventana, nullptr);
  EXPECT_EQ(LeerTransformadoInicio(), 1);
  EXPECT_EQ(FormAsistenteExportar, nullptr);
  pugi::xml_document resultado;
  ASSERT_TRUE(resultado.load_file((raiz_ / "ResultadoTempoxyedra.xml").c_str()));
  EXPECT_STREQ(resultado.child("SERVICIO").attribute("modulo").value(), "HORARIOS");
  // The two teachers went through Tempox and back, with their employee keys.
  pugi::xpath_node_set profesores =
      resultado.select_nodes("//grupo_datos[@seq='HORARIOS_REGULARES']/grupo_datos/dato[@nombre_dato='X_EMPLEADO']");
  std::vector<std::string> claves;
  for (const pugi::xpath_node& n : profesores) claves.push_back(n.node().text().get());
  std::sort(claves.begin(), claves.end());
  EXPECT_EQ(claves, (std::vector<std::string>{"1001", "1002"}));
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(Conversores, LaVentanaDelConversorVaDentroDelPanelDelAsistente) {
  if (QGuiApplication::platformName() != u"xcb") GTEST_SKIP() << "Sin servidor X: " << sinServidorX;
  Instalar("TransTempoxP_Ekade");
  // PINCEL-Ekade shows the named direction and waits for its button, embedded.
  TFormAsistenteExportar asistente(ventana);
  asistente.show();
  asistente.SetItemIndex(17);  // "Pincel-Ekade"
  VentanaHija hija;
  QSize panel;
  QTimer mirar;
  QElapsedTimer reloj;
  reloj.start();
  QObject::connect(&mirar, &QTimer::timeout, [&] {
    hija = HijaDe(asistente.PanelTransformador->winId());
    panel = asistente.PanelTransformador->size() * asistente.devicePixelRatio();
    if ((hija.visible && hija.ancho == panel.width()) || reloj.elapsed() > 8000) asistente.BCerrar->click();
  });
  mirar.start(50);
  asistente.BSiguienteClick();
  mirar.stop();
  ASSERT_TRUE(hija.hay) << "el panel no recibió ninguna ventana";
  EXPECT_TRUE(hija.visible);
  EXPECT_EQ(hija.x, 0);
  EXPECT_EQ(hija.y, 0);
  EXPECT_EQ(QSize(hija.ancho, hija.alto), panel);
  EXPECT_EQ(asistente.ProcesoTransformador, nullptr);  // Cerrar ended it
  EXPECT_FALSE(HijaDe(asistente.PanelTransformador->winId()).hay);
}

TEST_F(Conversores, LosDialogosDelConversorIncrustadoSonDelAsistente) {
  if (QGuiApplication::platformName() != u"xcb") GTEST_SKIP() << "Sin servidor X: " << sinServidorX;
  Instalar("TransTempoxYedra", {"NIVELCAN.dbf"});
  // No answers: the converter shows its real file dialog, which must stay above the wizard
  // (an always-on-top window) under a window manager.
  TFormAsistenteImportarDatos asistente(ventana);
  asistente.show();
  asistente.SetItemIndex(14);
  bool visto = false;
  QTimer mirar;
  QElapsedTimer reloj;
  reloj.start();
  QObject::connect(&mirar, &QTimer::timeout, [&] {
    visto = HayDialogoDe(asistente.winId());
    if (visto || reloj.elapsed() > 8000) asistente.BCerrar->click();
  });
  mirar.start(50);
  asistente.BSiguienteClick();
  mirar.stop();
  EXPECT_TRUE(visto);
  EXPECT_EQ(asistente.ProcesoTransformador, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  bool listar = false;
  for (int i = 1; i < argc; ++i) listar = listar || std::string(argv[i]) == "--gtest_list_tests";
  if (!listar) ArrancarXvfb();
  int codigo;
  {
    QApplication aplicacion(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    codigo = RUN_ALL_TESTS();
  }
  if (servidorX > 0) {
    ::kill(servidorX, SIGTERM);
    ::waitpid(servidorX, nullptr, 0);
  }
  return codigo;
}
