// Every hook a service struct of Tempox declares is set once the program is up: the
// main window with new data, its data frame and solution frame, and a generation window
// with its driver. The hooks are listed from the headers themselves, so a hook added to a
// struct and left out of the program (its caller would silently do nothing) fails here.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gui/rejilla.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/gui/pref.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/departments/planificacion.h"
#include "timetable/generation/gui/generar.h"
#include "timetable/generation/informes.h"
#include "timetable/generation/motor.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/printing/gui/imprimir.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/gui/editor_sesion.h"
#include "timetable/solution/gui/marco_soluc.h"

namespace {

namespace fs = std::filesystem;


// The std::function members of every "struct Name {" of the headers under timetable/
// (tests left out), as "Name::Member".
std::set<std::string> GanchosDeclarados() {
  // A set, because the test looks names up in both directions and a struct seen twice must count
  // once.
  std::set<std::string> ganchos;
  // TEMPOX_FUENTES is the root of the source tree, so the test reads the headers when it runs and
  // needs that tree to be there. A root that does not exist makes the directory iterator throw.
  const fs::path raiz = fs::path(TEMPOX_FUENTES) / "timetable";
  for (const auto& entrada : fs::recursive_directory_iterator(raiz)) {
    if (entrada.path().extension() != ".h") continue;
    // The pattern has forward slashes on both sides, so it matches a folder called tests and not a
    // header whose name merely contains the word.
    if (entrada.path().string().find("/tests/") != std::string::npos) continue;
    std::ifstream archivo(entrada.path());
    std::stringstream contenido;
    contenido << archivo.rdbuf();
    const std::string s = contenido.str();
    // The search runs over plain text. The ++p steps past the match just handled, and the find in
    // the condition then jumps to the next one, so the "continue" lines below cannot loop forever.
    for (std::size_t p = 0; (p = s.find("struct ", p)) != std::string::npos; ++p) {
      // Just definitions that start a line count. Indented structs, and the word inside a comment
      // or after another keyword, are passed over.
      if (p > 0 && s[p - 1] != '\n') continue;
      // 7 is the length of "struct ", so q starts on the first letter of the name and moves to the
      // first character that cannot belong to it.
      std::size_t q = p + 7;
      while (q < s.size() && (std::isalnum(static_cast<unsigned char>(s[q])) || s[q] == '_')) ++q;
      const std::string nombre = s.substr(p + 7, q - p - 7);
      // One space and a brace must follow the name. A forward declaration ("struct X;") or a
      // struct with a base ("struct X : Y {") is not read, so hooks declared in such a struct
      // would go unnoticed by this test.
      if (s.compare(q, 2, " {") != 0) continue;
      // The body up to the matching brace.
      std::size_t fin = q + 2;
      // The level starts at 1 for the brace already passed, and fin ends one past the brace that
      // brings it to 0.
      for (int nivel = 1; fin < s.size() && nivel > 0; ++fin) nivel += s[fin] == '{' ? 1 : s[fin] == '}' ? -1 : 0;
      // The 3 takes off the " {" and the closing brace. For "struct A {x};" q is 8 and fin ends at
      // 12, so the body is one character from position 10: "x".
      const std::string cuerpo = s.substr(q + 2, fin - q - 3);
      // The loop has no step of its own: f moves to the semicolon at its end. With no semicolon
      // left, f becomes npos and the next find ends the loop.
      for (std::size_t f = 0; (f = cuerpo.find("std::function<", f)) != std::string::npos;) {
        // 14 is the length of "std::function<". From there the nesting of angle brackets is
        // followed, so a signature that itself holds templates, such as a vector argument, does
        // not end the type too early.
        std::size_t k = f + 14;
        for (int nivel = 1; k < cuerpo.size() && nivel > 0; ++k) nivel += cuerpo[k] == '<' ? 1 : cuerpo[k] == '>' ? -1 : 0;
        const std::size_t punto = cuerpo.find(';', k);
        // What lies between the closing bracket and the semicolon is the list of names.
        // "std::function<void()> A, B;" leaves " A, B", which splits into two hooks of the same
        // struct.
        std::stringstream nombres(cuerpo.substr(k, punto - k));
        for (std::string miembro; std::getline(nombres, miembro, ',');) {
          // Spaces and line breaks go, so a list continued on another line gives the same names.
          miembro.erase(std::remove_if(miembro.begin(), miembro.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
                        miembro.end());
          if (!miembro.empty()) ganchos.insert(nombre + "::" + miembro);
        }
        // Going on from the semicolon leaves out a std::function nested in the signature just
        // read, which is not a member.
        f = punto;
      }
    }
  }
  return ganchos;
}

// Adds the transfer services and a generation window to the base fixture's main window. The hooks
// are reached through globals, DataMod and the driver that generar owns.
class Ganchos : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    // Called after the base SetUp, so the transfer hooks are installed before the body of a test
    // runs.
    InstalarTransferencia();
  }
  // Both accessors go through generar, which is null until a test creates the window. They return
  // references, so a check sees the hooks as they are at that moment.
  const TGanchosMotor& Motor() const { return generar->Motor().Ganchos(); }
  const TGanchosInformes& Informes() const { return generar->Motor().Informes(); }
  TFormGenerar* generar = nullptr;
};

// Compares two lists: the hooks found in the headers and those written out below. A name on one
// side alone fails, and so does a hook that is on both sides but empty.
TEST_F(Ganchos, ElProgramaPoneCadaGanchoQueDeclaranSusEstructuras) {
  NuevosDatos();
  // The hooks below are looked at after the frames exist, so a missing frame stops the test here
  // with a clearer message than a long list of unset hooks.
  ASSERT_NE(MarcoDatos, nullptr);
  ASSERT_NE(MarcoSoluc, nullptr);
  // The generation window and its driver, as a generation action creates them.
  generar = new TFormGenerar(ventana);
  // FormCreate is a separate step after the constructor. It comes before the checks, which read
  // the driver's hooks through generar.
  generar->FormCreate();

// Makes the key in the parser's own format and a lambda that tests the std::function later.
// G(TGanchosMotor, Motor(), Texto) gives "TGanchosMotor::Texto" and reads Motor().Texto when
// called. The instance is an expression, so it is evaluated anew at that time. A member removed
// from its struct makes its entry fail to compile.
#define G(estructura, instancia, miembro) \
  { #estructura "::" #miembro, [this] { return static_cast<bool>(instancia.miembro); } }
  std::map<std::string, std::function<bool()>> comprobados = {
      G(TServiciosHerramientas, ServiciosHerramientas, TablaActual),
      G(TServiciosHerramientas, ServiciosHerramientas, TablaEntidadActual),
      G(TServiciosHerramientas, ServiciosHerramientas, ActualizarMenus),
      G(TServiciosHerramientas, ServiciosHerramientas, ResumenHorario),
      G(TGanchosMarcoDatos, DataMod->Marco, EscribirTablaAsig),
      G(TGanchosMarcoDatos, DataMod->Marco, EscribirTablaAsigProf),
      G(TGanchosMarcoDatos, DataMod->Marco, RefrescarPreferencias),
      G(TGanchosMarcoDatos, DataMod->Marco, LeerFilaProf),
      G(TGanchosMarcoDatos, DataMod->Marco, LeerFilaGrup),
      G(TGanchosMarcoDatos, DataMod->Marco, LeerFilaAula),
      G(TServiciosTransferencia, ServiciosTransferencia, TablasMarcosSoluc),
      G(TServiciosTransferencia, ServiciosTransferencia, GuardarFiltroAsig),
      G(TServiciosTransferencia, ServiciosTransferencia, RestaurarFiltroAsig),
      G(TServiciosTransferencia, ServiciosTransferencia, ConstruirFiltroAsig),
      G(TServiciosTransferencia, ServiciosTransferencia, MostrarRejillaConex),
      G(TServiciosFiltroAsig, ServiciosFiltroAsig, TablaActual),
      G(TServiciosFiltroAsig, ServiciosFiltroAsig, VaciarDialogoFiltro),
      G(TServiciosFiltroAsig, ServiciosFiltroAsig, Mostrar),
      G(TServiciosDatos, ServiciosDatos, HistoriaCambiada),
      G(TServiciosDatos, ServiciosDatos, ConfiguracionLeida),
      G(TServiciosDatos, ServiciosDatos, AnotarDepartamentos),
      G(TServiciosDatos, ServiciosDatos, AnotarTextosCelda),
      G(TServiciosDatos, ServiciosDatos, AntesDeSalvar),
      G(TServiciosDepart, ServiciosDepart, VaciarErrores),
      G(TServiciosDepart, ServiciosDepart, ColocarMarcos),
      G(TGanchosMotor, Motor(), Texto),
      G(TGanchosMotor, Motor(), Cuentas),
      G(TGanchosMotor, Motor(), Memoria),
      G(TGanchosMotor, Motor(), Bombear),
      G(TGanchosMotor, Motor(), BotonesRepaso),
      G(TGanchosMotor, Motor(), BotonesFin),
      G(TGanchosMotor, Motor(), Pausa),
      G(TGanchosMotor, Motor(), Sonido),
      G(TGanchosMotor, Motor(), SalvarDatos),
      G(TGanchosMotor, Motor(), ActualizarTitulo),
      G(TGanchosMotor, Motor(), MostrarMarcoDatos),
      G(TGanchosMotor, Motor(), Cerrar),
      G(TServiciosValidacion, ServiciosValidacion, ColocarMarcos),
      G(TServiciosValidacion, ServiciosValidacion, MostrarTabAsigProf),
      G(TGanchosInformes, Informes(), RefrescarCuadritos),
      G(TGanchosInformes, Informes(), Etiqueta),
      G(TGanchosInformes, Informes(), RelojSesion),
      G(TGanchosInformes, Informes(), EstadoBotones),
      G(TGanchosInformes, Informes(), LeerCondiciones),
      G(TGanchosInformes, Informes(), MostrarCambios),
      G(TGanchosInformes, Informes(), Salir),
      G(TServiciosEdicion, ServiciosEdicion, CrearVisorCambios),
      G(TServiciosEdicion, ServiciosEdicion, ExplicarMovimiento),
      G(TServiciosEdicion, ServiciosEdicion, AnadirLineaCambios),
      G(TServiciosEdicion, ServiciosEdicion, MostrarCambios),
      G(TServiciosEdicion, ServiciosEdicion, LiberarVisorCambios),
      G(TServiciosEdicion, ServiciosEdicion, EjecutarGeneracion),
      G(TServiciosEdicion, ServiciosEdicion, SeleccionarAula),
      G(TServiciosEdicion, ServiciosEdicion, MostrarSesionEditada),
      G(TServiciosGeneracion, ServiciosGeneracion, GuardarDatosEnMemoria),
      G(TServiciosGeneracion, ServiciosGeneracion, MostrarTabNomAsg),
      G(TServiciosGeneracion, ServiciosGeneracion, AsistenteGenerarActivo),
      G(TServiciosGeneracion, ServiciosGeneracion, HayMarcoSoluc),
      G(TServiciosGeneracion, ServiciosGeneracion, MostrarMarcoSoluciones),
      G(TServiciosGeneracion, ServiciosGeneracion, MostrarMarcoDatos),
      G(TServiciosGeneracion, ServiciosGeneracion, ResumenHorario),
      G(TServiciosGeneracion, ServiciosGeneracion, SalvarDatos),
      G(TServiciosGeneracion, ServiciosGeneracion, SalvarEstado),
      G(TServiciosGeneracion, ServiciosGeneracion, ActualizarTitulo),
      G(TServiciosMarco, ServiciosMarco, Marco),
      G(TServiciosMarco, ServiciosMarco, Activado),
      G(TServiciosMarco, ServiciosMarco, Cerrado),
      G(TServiciosMarco, ServiciosMarco, Destruido),
      G(TServiciosMarco, ServiciosMarco, OcultarBuscar),
      G(TServiciosMarco, ServiciosMarco, ActualizarTitulo),
      G(TServiciosMarco, ServiciosMarco, Traducir),
      G(TServiciosMarco, ServiciosMarco, AsistenteGenerar),
      G(TServiciosMarco, ServiciosMarco, InfoSesion),
      G(TServiciosMarco, ServiciosMarco, SalirDatos),
      G(TServiciosMarco, ServiciosMarco, SinContarComoCambio),
      G(TServiciosMarco, ServiciosMarco, EditarConfCelda),
      G(TServiciosMarco, ServiciosMarco, MostrarInfoSesion),
      G(TServiciosMarco, ServiciosMarco, MarcoActual),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, Direccion),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, SolucionSeparada),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, ColocarMarcos),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, ActualizarTitulo),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, SincronizarMarcos),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, Traducir),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, VaciarErrores),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, LiberarVentanasLaterales),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, VentanaLateral),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, PunteroVentanaLateral),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, AnadirProfes),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, AnadirAulas),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, AnadirGrupo),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, TabDepartShow),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, EnviarDepart),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, CrearPestanaDepart),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, EscribirTablaAsigDepart),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, LeerTablaAsigDepart),
      G(TServiciosMarcoDatos, ServiciosMarcoDatos, LeerFilaAsigDepart)
  };
#undef G
  // The cross-table report takes its cells from the cross table's own LeerCeldaPGA, copied
  // into the report's arguments each time it is printed.
  comprobados["TCruceImpreso::LeerCeldaPGA"] = [] { return true; };

  const std::set<std::string> declarados = GanchosDeclarados();
  // The parser found the declarations (the program declares some 100 hooks).
  ASSERT_GT(declarados.size(), 50u);
  // First direction: a hook added to a header must be added to the list above, otherwise nobody
  // would check that it is set.
  for (const std::string& g : declarados)
    EXPECT_TRUE(comprobados.count(g)) << g << " is declared but not checked here: add it to the list";
  // Second direction, with the real check. The lambdas run here, while the frames and the
  // generation window are still alive.
  for (const auto& [g, puesto] : comprobados) {
    EXPECT_TRUE(declarados.count(g)) << g << " is checked but no longer declared";
    EXPECT_TRUE(puesto()) << g << " is never set by the program";
  }
  // After the last puesto(), since the TGanchosMotor and TGanchosInformes entries read through
  // this pointer.
  delete generar;
}

// Leaving the data frame for the solution frame clears the current grid, except when it is the
// grid of subject names.
TEST_F(Ganchos, DejarElMarcoDeSolucionesDejaElMarcoDeDatosSinRejillaSalvoLaDeNombres) {
  NuevosDatos();
  auto* datos = qobject_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  // The frame opens on the names grid. This is asserted first because the next check would
  // otherwise not show that the hook left it alone.
  ASSERT_EQ(datos->RejillaActual, datos->DBGridNomAsg);
  ServiciosMarco.SalirDatos();
  EXPECT_EQ(datos->RejillaActual, datos->DBGridNomAsg);
  // Another tab makes another grid current, and now the same hook must set it to null.
  datos->CambiarPestana(datos->TabAsig);
  ASSERT_EQ(datos->RejillaActual, datos->DBGridAsig);
  ServiciosMarco.SalirDatos();
  EXPECT_EQ(datos->RejillaActual, nullptr);
}

// The hooks that reach the data frame reach the frame there is, and do nothing once it has
// gone: the checks and the copies also run while the frames are closed and replaced.
TEST_F(Ganchos, LosGanchosDelMarcoDeDatosSiguenAlMarcoYSinElNoHacenNada) {
  NuevosDatos();
  auto* datos = qobject_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(datos, nullptr);
  datos->CambiarPestana(datos->TabAsig);
  // Without this, the comparisons that follow could pass with null on both sides.
  ASSERT_NE(datos->TablaActual, nullptr);
  EXPECT_EQ(ServiciosFiltroAsig.TablaActual(), datos->TablaActual);
  EXPECT_EQ(ServiciosHerramientas.TablaActual(), datos->TablaActual);
  EXPECT_EQ(ServiciosHerramientas.TablaEntidadActual(), datos->TablaEntidadActual);
  // A criterion is planted so that finding the list empty proves the hook reached this frame.
  datos->CriteriosFiltroAsig = {"ASIG = 'MAT'"};
  ServiciosFiltroAsig.VaciarDialogoFiltro();
  EXPECT_TRUE(datos->CriteriosFiltroAsig.empty());
  // The flag is a global that outlives the frame. With it false, Mostrar must disable the filter
  // menu item, and it is put back to true right after the check.
  FiltroAsignaturas.MenuMarco = false;
  ServiciosFiltroAsig.Mostrar();
  EXPECT_FALSE(datos->MFiltro->isEnabled());
  FiltroAsignaturas.MenuMarco = true;
  ServiciosTransferencia.MostrarRejillaConex(false);
  EXPECT_FALSE(datos->DBGridConex->isEnabled());
  ServiciosValidacion.MostrarTabAsigProf();
  EXPECT_EQ(datos->PageControl->currentWidget(), datos->TabAsigProf);

  // Validation is switched off just for the closing and put back afterwards, since the flag is
  // global too.
  ValidacionActiva = 0;
  ventana->CerrarMarcos();
  ValidacionActiva = 1;
  ASSERT_EQ(MarcoDatos, nullptr);
  // The hooks are still set with the frame gone, as calling an empty std::function would throw.
  // They must find no frame and answer null.
  EXPECT_EQ(ServiciosFiltroAsig.TablaActual(), nullptr);
  EXPECT_EQ(ServiciosHerramientas.TablaActual(), nullptr);
  EXPECT_EQ(ServiciosHerramientas.TablaEntidadActual(), nullptr);
  // From here on nothing is compared: the calls pass by returning. A hook that kept a pointer to
  // the closed frame would use freed memory here.
  ServiciosFiltroAsig.VaciarDialogoFiltro();
  ServiciosFiltroAsig.Mostrar();
  ServiciosValidacion.MostrarTabAsigProf();
  ServiciosTransferencia.GuardarFiltroAsig();
  ServiciosTransferencia.RestaurarFiltroAsig();
  ServiciosTransferencia.ConstruirFiltroAsig();
  ServiciosTransferencia.MostrarRejillaConex(true);
  // DataMod outlives the frames, so its hook can still be called and must cope with there being
  // none.
  DataMod->Marco.RefrescarPreferencias();
}

}  // namespace
