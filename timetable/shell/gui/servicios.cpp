#include "timetable/shell/gui/servicios.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>

#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/generation/gui/generar.h"
#include "timetable/generation/gui/inciden.h"
#include "timetable/model/estructura.h"
#include "timetable/model/preparacion/regenerar.h"
#include "timetable/printing/gui/celda.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/datos.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/servicios_datos.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/shell/ventanas/traduccion.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/gui/edicion_gui.h"
#include "timetable/solution/gui/info_sesion.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/tables/modulo.h"

namespace {

// ServiciosMarco: what the solution frames use of the main window, of its slots of frames
// and of printing's cell layout dialog.
void ConectarMarcosSoluc(TMainForm* ventana) {
  ServiciosMarco.principal = ventana;
  ServiciosMarco.Marco = [](int i) -> QWidget* {
    return MainForm && i >= 0 && i < kMarcosSoluc && MainForm->MarcoSolucEnUso[i] ? ListaMarcoSoluc[i] : nullptr;
  };
  ServiciosMarco.Activado = [](TMarcoSoluc* marco) {
    const int i = marco->Tag();
    if (i >= 0 && i < kMarcosSoluc && ListaMarcoSoluc[i]) MarcoSoluc = ListaMarcoSoluc[i];
  };
  ServiciosMarco.SinContarComoCambio = [](const std::function<void()>& cambio) {
    // What is still being typed in the data frame is a change: it reaches the model first.
    const bool sinCambios = HayDatos && MainForm && !MainForm->HayCambiosSinGuardar();
    cambio();
    if (sinCambios) {
      AnotarReconstruccion();
      DatosModificados = SolucionModificada = 0;
    }
  };
  ServiciosMarco.Cerrado = [](TMarcoSoluc* marco) {
    const int i = marco->Tag();
    if (MainForm && i >= 0 && i < kMarcosSoluc && ListaMarcoSoluc[i] == marco) MainForm->MarcoSolucEnUso[i] = 0;
    MarcoSoluc = ListaMarcoSoluc[0];
  };
  // A frame that is gone leaves no pointer behind, whichever way it went.
  ServiciosMarco.Destruido = [](TMarcoSoluc* marco) {
    for (int i = 0; i < kMarcosSoluc; ++i) {
      if (ListaMarcoSoluc[i] != marco) continue;
      ListaMarcoSoluc[i] = nullptr;
      if (MainForm) MainForm->MarcoSolucEnUso[i] = 0;
    }
    if (MarcoSoluc == marco) MarcoSoluc = ListaMarcoSoluc[0];
  };
  ServiciosMarco.OcultarBuscar = [] {
    if (MainForm) MainForm->OcultarBuscar();
  };
  ServiciosMarco.ActualizarTitulo = [] {
    if (MainForm) MainForm->ActualizarTitulo();
  };
  ServiciosMarco.Traducir = [](QWidget* formulario) { ::TraducirFormulario(formulario); };
  ServiciosMarco.AsistenteGenerar = [ventana](QAction* item) { ventana->MAsistenteGenerarClick(item); };
  ServiciosMarco.InfoSesion = [] { return FormInfoSesion; };
  // Leaving a solution frame for anything but the data frame leaves no data grid current,
  // so that coming back shows the tab afresh. The subject-names grid stays: coming back to
  // that tab shows nothing again, and its commands would be left without a grid.
  ServiciosMarco.SalirDatos = [] {
    auto* datos = qobject_cast<TMarcoDatos*>(MarcoDatos);
    QWidget* foco = QApplication::focusWidget();
    if (!datos || (foco && datos->isAncestorOf(foco))) return;
    if (datos->RejillaActual != datos->DBGridNomAsg) datos->RejillaActual = nullptr;
  };
  ServiciosMarco.MarcoActual = [] { return qobject_cast<TMarcoSoluc*>(MarcoSoluc); };
  ServiciosMarco.EditarConfCelda = EditarConfCelda;
  ServiciosMarco.MostrarInfoSesion = MostrarInfoSesion;
}

// ServiciosDatos: what the data-file code has the main window do at its steps. Reset when the
// main window goes (its FormDestroy).
void ConectarDatos(TMainForm* ventana) {
  ServiciosDatos.HistoriaCambiada = [ventana] { ventana->ActualizarMenusHistoria(); };
  ServiciosDatos.ConfiguracionLeida = [ventana] {
    ventana->CBSincro->setChecked(SincronizarVistas != 0);
    ventana->Item("MReorganizarAutomat")->setChecked(ReorganizacionAutomatica != 0);
    ventana->FijarAnchoPanelInfo(AnchoPanelInfo);
    ventana->FijarAltoPanelSol(AltoPanelSol);
  };
  ServiciosDatos.AnotarDepartamentos = [ventana](const std::vector<std::string>& d) {
    if (DataMod) ventana->AnotarEnTabla(DataMod->TablaDepart, "DEP", d, "-");
  };
  ServiciosDatos.AnotarTextosCelda = [ventana](const std::vector<std::string>& t) {
    if (DataMod) ventana->AnotarEnTabla(DataMod->TablaTextosCelda, "TEXTO", t, nullptr);
  };
  ServiciosDatos.AntesDeSalvar = [ventana] {
    for (int i = 0; i < kMarcosSoluc; ++i)
      if (auto* marco = qobject_cast<TMarcoSoluc*>(ListaMarcoSoluc[i]); marco && ventana->MarcoSolucEnUso[i])
        marco->GuardarComentarios();
  };
}

// ServiciosGeneracion: what the generation windows use of the main window and of the data
// frame, and the main window's print command for the incidences list.
void ConectarGeneracion(TMainForm* ventana) {
  ServiciosGeneracion.principal = ventana;
  ServiciosGeneracion.AsistenteGenerarActivo = [ventana] { return ventana->AsistenteGenerarActivo != 0; };
  ServiciosGeneracion.HayMarcoSoluc = [] {
    for (QWidget* marco : ListaMarcoSoluc)
      if (marco) return true;
    return false;
  };
  ServiciosGeneracion.MostrarMarcoSoluciones = [ventana] { ventana->MostrarMarcoSoluciones(); };
  ServiciosGeneracion.MostrarMarcoDatos = [ventana](int modo) { ventana->MostrarMarcoDatos(modo); };
  ServiciosGeneracion.ResumenHorario = [] {
    if (MarcoSoluc) ResumenHorario(MarcoSoluc);
  };
  ServiciosGeneracion.SalvarDatos = [ventana] { ventana->MSalvarDatosClick(); };
  ServiciosGeneracion.SalvarEstado = [ventana] { ventana->MSalvarestadoactualClick(); };
  ServiciosGeneracion.ActualizarTitulo = [ventana] { ventana->ActualizarTitulo(); };
  ServiciosGeneracion.GuardarDatosEnMemoria = [] {
    if (auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos)) marco->GuardarDatosEnMemoria();
  };
  ServiciosGeneracion.MostrarTabNomAsg = [] {
    auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos);
    if (marco && marco->PageControl && marco->TabNomAsg) marco->PageControl->setCurrentWidget(marco->TabNomAsg);
  };
  ImpresionPrincipal = [] {
    if (MainForm) MainForm->FilePrint();
  };
}

// ServiciosEdicion: what editing by hand shows of the windows, and the generator it hands
// the displaced sessions to.
void ConectarEdicion() {
  ServiciosEdicion.CrearVisorCambios = CrearVisorMovimiento;
  ServiciosEdicion.ExplicarMovimiento = ExplicarMovimientoEnVisor;
  ServiciosEdicion.AnadirLineaCambios = AnadirLineaVisor;
  ServiciosEdicion.MostrarCambios = MostrarVisorMovimiento;
  ServiciosEdicion.LiberarVisorCambios = LiberarVisorMovimiento;
  ServiciosEdicion.EjecutarGeneracion = EjecutarGeneracion;
  ServiciosEdicion.SeleccionarAula = SeleccionarAulaMovimiento;
  ServiciosEdicion.MostrarSesionEditada = MostrarSesionEditadaEnPanel;
}

}  // namespace

void ConectarServicios(TMainForm* ventana) {
  // The dialogs of the shell and of data entry are translated like the main window.
  TraduccionVentanas = ::TraducirFormulario;
  // A change of the week's structure rebuilds the solution.
  RegeneracionEstructura = Regenerar;
  ConectarDatos(ventana);
  ConectarGeneracion(ventana);
  ConectarMarcosSoluc(ventana);
  ConectarEdicion();
  ConectarServiciosDatos(ventana);
}

void DesconectarServicios() {
  ServiciosDatos = TServiciosDatos{};
  DesconectarServiciosDatos();
}
