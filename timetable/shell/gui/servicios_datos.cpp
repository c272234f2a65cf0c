/*
 * Fills the global service structs through which the data frame, its tool windows, the department
 * tab, the checks and the transfer code reach the main window and one another.
 * ConectarServiciosDatos runs the three groups of assignments, then hooks up the data module if
 * there is one. Hooks that go through MainForm read that global at each call, not when they are
 * assigned, and do nothing or return zero, false or an empty list while it is null. Disconnecting
 * clears only the owner pointer; the other hooks stay assigned and rely on those checks.
 */
#include "timetable/shell/gui/servicios_datos.h"

#include <QAction>
#include <QMenu>

#include <string>
#include <vector>

#include "timetable/dataentry/gui/detalles.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/gui/pref.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/departments/gui/pestana_depart.h"
#include "timetable/departments/planificacion.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/tables/modulo.h"

namespace {

// Returns a reference to the global pointer itself, so a caller can clear or replace the window as
// well as read it. The name must match exactly and must not be null, since it is copied into a
// std::string.
QWidget*& PunteroVentanaLateral(const char* nombre) {
  static QWidget* ninguna = nullptr;
  const std::string n = nombre;
  if (n == "FormBuscar") return FormBuscar;
  if (n == "FormPref") return FormPref;
  if (n == "FormInfoSesion") return FormInfoSesion;
  if (n == "FormColorNomAsg") return FormColorNomAsg;
  if (n == "FormDistriConex") return FormDistriConex;
  // All unknown names share this slot. A caller may have stored something in it through the
  // reference, so it is emptied before being lent again.
  ninguna = nullptr;
  return ninguna;
}

void ColocarMarcos() {
  if (MainForm) MainForm->ColocarMarcos();
}

// After a connection's distribution is rebuilt: the generation items follow the data, and
// the current solution frame's summary the timetable.
void ActualizarMenus() {
  if (!MainForm) return;
  // HaySolucion 1 with HayErrores 0 enables the items; HayErrores 1, or no solution, greys them.
  const bool generar = HaySolucion != 0 && HayErrores != 1;
  for (const char* nombre : {"MMover", "MPonerNoColocadas", "MPonerEditada", "MMoverNoCondic", "MMoverMarcadas",
                             "MMoverEditada", "MReorganizarSistema", "MPonerActual"}) {
    // A name may belong to an item or to a submenu. A submenu is greyed through its menuAction,
    // and a name found as neither is skipped.
    if (QAction* a = MainForm->Item(nombre)) a->setEnabled(generar);
    else if (auto* m = MainForm->findChild<QMenu*>(QString::fromLatin1(nombre))) m->menuAction()->setEnabled(generar);
  }
}

// Collects one table from each solution frame in use, in slot order: groups for tipo 1, teachers
// for 2, rooms for any other value. With slots 0 and 2 in use, tipo 2 gives two TablaProf
// pointers. They point into the frames, so they must not be kept after a frame is destroyed.
std::vector<plataforma::Tabla*> TablasMarcosSoluc(int tipo) {
  std::vector<plataforma::Tabla*> tablas;
  for (int i = 0; MainForm && i < kMarcosSoluc; ++i) {
    auto* m = qobject_cast<TMarcoSoluc*>(ListaMarcoSoluc[i]);
    if (!m || !MainForm->MarcoSolucEnUso[i]) continue;
    tablas.push_back(tipo == 1 ? &m->TablaGrup : tipo == 2 ? &m->TablaProf : &m->TablaAula);
  }
  return tablas;
}

// What the data frame asks of the main window.
void ConectarPrincipal(TMainForm* ventana) {
  TServiciosMarcoDatos& s = ServiciosMarcoDatos;
  s.principal = ventana;
  s.Direccion = [] { return MainForm ? MainForm->Tag : 0; };
  // The search starts at slot 1, so a solution shown only in slot 0 does not count as separate.
  s.SolucionSeparada = [] {
    for (int i = 1; MainForm && i < kMarcosSoluc; ++i)
      if (MainForm->MarcoSolucEnUso[i]) return true;
    return false;
  };
  s.ColocarMarcos = ColocarMarcos;
  s.ActualizarTitulo = [] {
    if (MainForm) MainForm->ActualizarTitulo();
  };
  s.SincronizarMarcos = [] {
    if (MainForm) MainForm->SincronizarMarcos();
  };
  s.Traducir = [](QWidget* formulario) { ::TraducirFormulario(formulario); };
  s.VaciarErrores = ::VaciarErrores;
  s.VentanaLateral = [](const char* nombre) { return PunteroVentanaLateral(nombre); };
  s.PunteroVentanaLateral = [](const char* nombre) { return &PunteroVentanaLateral(nombre); };
  // The loop works on references to the globals: setting each to null keeps VentanaLateral from
  // handing out a deleted window and makes a second call harmless.
  s.LiberarVentanasLaterales = [] {
    for (const char* nombre : {"FormBuscar", "FormPref", "FormColorNomAsg", "FormDistriConex", "FormInfoSesion"}) {
      QWidget*& w = PunteroVentanaLateral(nombre);
      delete w;
      w = nullptr;
    }
  };
  ServiciosValidacion.ColocarMarcos = ColocarMarcos;
  ServiciosHerramientas.ActualizarMenus = ActualizarMenus;
  ServiciosHerramientas.ResumenHorario = [] {
    if (auto* m = qobject_cast<TMarcoSoluc*>(MarcoSoluc)) ResumenHorario(m);
  };
  ServiciosTransferencia.TablasMarcosSoluc = TablasMarcosSoluc;
}

// What the checks, the copies between the model and the tables, the table events and the
// tool windows ask of the data frame: each reaches the frame there is, and does nothing
// while there is none.
void ConectarMarcoDatos() {
  ServiciosFiltroAsig.TablaActual = TablaActualMarcoDatos;
  ServiciosFiltroAsig.VaciarDialogoFiltro = VaciarDialogoFiltroMarcoDatos;
  ServiciosFiltroAsig.Mostrar = MostrarFiltroMarcoDatos;
  ServiciosHerramientas.TablaActual = TablaActualMarcoDatos;
  ServiciosHerramientas.TablaEntidadActual = TablaEntidadActualMarcoDatos;
  ServiciosValidacion.MostrarTabAsigProf = MostrarTabAsigProfMarcoDatos;
  ServiciosTransferencia.GuardarFiltroAsig = GuardarFiltroAsigMarcoDatos;
  ServiciosTransferencia.RestaurarFiltroAsig = RestaurarFiltroAsigMarcoDatos;
  ServiciosTransferencia.ConstruirFiltroAsig = ConstruirFiltroAsigMarcoDatos;
  ServiciosTransferencia.MostrarRejillaConex = MostrarRejillaConexMarcoDatos;
}

}  // namespace

void ConectarDepartamentosDatos() {
  TServiciosMarcoDatos& s = ServiciosMarcoDatos;
  s.CrearPestanaDepart = CrearPestanaDepart;
  s.TabDepartShow = TabDepartShow;
  s.EnviarDepart = EnviarDepart;
  s.EscribirTablaAsigDepart = EscribirTablaAsigDepart;
  s.LeerTablaAsigDepart = LeerTablaAsigDepart;
  s.LeerFilaAsigDepart = LeerFilaAsigDepart;
  s.AnadirProfes = AnadirProfes;
  s.AnadirAulas = AnadirAulas;
  s.AnadirGrupo = AnadirGrupo;
  ServiciosDepart.VaciarErrores = ::VaciarErrores;
  ServiciosDepart.ColocarMarcos = ColocarMarcos;
  PrepararRejillaDepart();
}

// With DataMod null the service structs are still filled, but the transfer code and the preference
// refresh are left out; creating the module later does not add them by itself.
void ConectarServiciosDatos(TMainForm* ventana) {
  ConectarPrincipal(ventana);
  ConectarMarcoDatos();
  ConectarDepartamentosDatos();
  // The table events of the data module copy the rows they change into the model, and
  // refresh the preference window of the data frame.
  if (!DataMod) return;
  InstalarTransferencia();
  DataMod->Marco.RefrescarPreferencias = RefrescarPreferenciasMarcoDatos;
}

void DesconectarServiciosDatos() { ServiciosMarcoDatos.principal = nullptr; }
