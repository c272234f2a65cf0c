// Call points into the subsystems that own the frames, the tool windows and the dialogs of
// the main window. Each subsystem replaces its call points here when it is built.
#include "timetable/shell/gui/marcos.h"

#include <QApplication>

#include "timetable/dataentry/marco_datos.h"
#include "timetable/dataentry/paragen.h"
#include "timetable/departments/gui/planti.h"
#include "timetable/generation/gui/generar.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/numerar.h"
#include "timetable/model/preparacion/trabajo.h"
#include "timetable/printing/gui/celda.h"
#include "timetable/shell/datos.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/gui/traducir.h"
#include "timetable/solution/edicion_gui.h"
#include "timetable/solution/editor_sesion.h"
#include "timetable/solution/info_sesion.h"
#include "timetable/solution/marco_soluc.h"

QWidget* MarcoDatos = nullptr;
QWidget* MarcoSoluc = nullptr;
QWidget* ListaMarcoSoluc[kMarcosSoluc] = {};
QWidget* FormBuscar = nullptr;
QWidget* FormPref = nullptr;
QWidget* FormInfoSesion = nullptr;
QWidget* FormColorNomAsg = nullptr;
QWidget* FormDistriConex = nullptr;

// Data entry: the data frame.
QWidget* CrearMarcoDatos(TMainForm* duenio) {
  auto* marco = new TMarcoDatos(duenio);
  // Destroyed with the main window, the frame leaves no pointer behind for the focus
  // handlers of the windows that go after it.
  QObject::connect(marco, &QObject::destroyed, [marco] {
    if (MarcoDatos == marco) MarcoDatos = nullptr;
  });
  return marco;
}
void OcultarVentanaBuscar(QWidget* marco) {
  if (auto* m = qobject_cast<TMarcoDatos*>(marco)) m->OcultarVentanaBuscar();
}
int ValidarDatos(QWidget* marco) {
  auto* m = qobject_cast<TMarcoDatos*>(marco);
  return m ? m->ValidarDatos() : 1;
}
void FuenteMarcoDatos(QWidget* marco) {
  if (auto* m = qobject_cast<TMarcoDatos*>(marco)) m->AplicarFuenteGeneral();
}
void TraducirMarcoDatos(QWidget* marco) {
  if (auto* m = qobject_cast<TMarcoDatos*>(marco)) m->TraducirMarcoDatos();
}
int MostrarParametrosGenerales(TMainForm* ventana) { return EjecutarParametrosGenerales(ventana); }

// Departments: the templates frame.
void TMainForm::MConfigurarplantillas0Click() { MostrarMarcoPlanti(this); }

// Solution workspace: the solution frames, and what they use of the main window.
namespace {

void InstalarServiciosMarco(TMainForm* ventana) {
  TServiciosMarco& s = ServiciosMarco;
  s.principal = ventana;
  s.Marco = [](int i) -> QWidget* {
    return MainForm && i >= 0 && i < kMarcosSoluc && MainForm->MarcoSolucEnUso[i] ? ListaMarcoSoluc[i] : nullptr;
  };
  s.Activado = [](TMarcoSoluc* marco) {
    const int i = marco->Tag();
    if (i >= 0 && i < kMarcosSoluc && ListaMarcoSoluc[i]) MarcoSoluc = ListaMarcoSoluc[i];
  };
  s.SinContarComoCambio = [](const std::function<void()>& cambio) {
    // What is still being typed in the data frame is a change: it reaches the model first.
    const bool sinCambios = HayDatos && MainForm && !MainForm->HayCambiosSinGuardar();
    cambio();
    if (sinCambios) {
      AnotarReconstruccion();
      DatosModificados = SolucionModificada = 0;
    }
  };
  s.Cerrado = [](TMarcoSoluc* marco) {
    const int i = marco->Tag();
    if (MainForm && i >= 0 && i < kMarcosSoluc && ListaMarcoSoluc[i] == marco) MainForm->MarcoSolucEnUso[i] = 0;
    MarcoSoluc = ListaMarcoSoluc[0];
  };
  // A frame that is gone leaves no pointer behind, whichever way it went.
  s.Destruido = [](TMarcoSoluc* marco) {
    for (int i = 0; i < kMarcosSoluc; ++i) {
      if (ListaMarcoSoluc[i] != marco) continue;
      ListaMarcoSoluc[i] = nullptr;
      if (MainForm) MainForm->MarcoSolucEnUso[i] = 0;
    }
    if (MarcoSoluc == marco) MarcoSoluc = ListaMarcoSoluc[0];
  };
  s.OcultarBuscar = [] {
    if (MainForm) MainForm->OcultarBuscar();
  };
  s.ActualizarTitulo = [] {
    if (MainForm) MainForm->ActualizarTitulo();
  };
  s.Traducir = [](QWidget* formulario) { ::TraducirFormulario(formulario); };
  s.InfoSesion = [] { return FormInfoSesion; };
  // Leaving a solution frame for anything but the data frame leaves no data grid current,
  // so that coming back shows the tab afresh. The subject-names grid stays: coming back to
  // that tab shows nothing again, and its commands would be left without a grid.
  s.SalirDatos = [] {
    auto* datos = qobject_cast<TMarcoDatos*>(MarcoDatos);
    QWidget* foco = QApplication::focusWidget();
    if (!datos || (foco && datos->isAncestorOf(foco))) return;
    if (datos->RejillaActual != datos->DBGridNomAsg) datos->RejillaActual = nullptr;
  };
  s.MarcoActual = [] { return qobject_cast<TMarcoSoluc*>(MarcoSoluc); };
}

}  // namespace

QWidget* CrearMarcoSoluc(TMainForm* duenio) {
  InstalarServiciosMarco(duenio);
  InstalarEdicionGui();
  InstalarEditorSesion();
  InstalarInfoSesion(FormInfoSesion);
  InstalarConfCelda();
  auto* marco = new TMarcoSoluc(duenio);
  QObject::connect(marco, &QObject::destroyed, [marco] {
    if (MarcoSoluc == marco) MarcoSoluc = nullptr;
    for (QWidget*& m : ListaMarcoSoluc)
      if (m == marco) m = nullptr;
  });
  return marco;
}
void ResumenHorario(QWidget* marco) {
  if (auto* m = qobject_cast<TMarcoSoluc*>(marco)) ResumenHorario(m);
}
void FuenteMarcoSoluc(QWidget* marco) {
  if (auto* m = qobject_cast<TMarcoSoluc*>(marco)) m->AplicarFuenteGeneral();
}
// The column titles belong to the report grids, which are not built yet.
void ColumnasInformes(QWidget* marco) {
  auto* m = qobject_cast<TMarcoSoluc*>(marco);
  if (m && ServiciosMarco.ColumnasInformes) ServiciosMarco.ColumnasInformes(m);
}
// The solution frame's table of the kind both frames show moves to the data frame's row.
void SincronizarVista(QWidget* marcoDatos, QWidget* marcoSoluc) {
  auto* datos = qobject_cast<TMarcoDatos*>(marcoDatos);
  auto* soluc = qobject_cast<TMarcoSoluc*>(marcoSoluc);
  if (!datos || !soluc || !DataMod || !soluc->PageControl) return;
  const struct {
    QWidget* pestanaDatos;
    QWidget* pestanaSoluc;
    TwwTable& propia;
    TwwTable& comun;
  } pares[] = {{datos->TabProfes, soluc->TabProfe, soluc->TablaProf, DataMod->TablaProf},
               {datos->TabGrupos, soluc->TabGrupo, soluc->TablaGrup, DataMod->TablaGrup},
               {datos->TabAulas, soluc->TabAula, soluc->TablaAula, DataMod->TablaAula}};
  for (const auto& p : pares) {
    if (datos->PageControl->currentWidget() != p.pestanaDatos || soluc->PageControl->currentWidget() != p.pestanaSoluc)
      continue;
    if (!p.propia.Active() || !p.comun.Active() || p.comun.IsEmpty()) return;
    // Floating solution frames are not followed, nor the pseudo-row "*" of teachers and rooms.
    if (ServiciosMarcoDatos.SolucionSeparada && ServiciosMarcoDatos.SolucionSeparada()) return;
    const std::string abrev = p.comun.FieldByName("ABREV").AsString();
    if (abrev == "*" && &p.comun != &DataMod->TablaGrup) return;
    DataMod->Sincronizando = 1;
    p.propia.SetIndexName("ABREV");
    p.propia.FindKey({abrev});
    DataMod->Sincronizando = 0;
    return;
  }
}

// Preparation of sessions for a new solution: no warnings are offered for it.
int NumerarSesiones() {
  PreguntarComprobaciones = 0;
  return Numerar();
}
int ApilarSesiones() { return Apila(); }

// Generation (FormGenerar is defined with the generation window).
int ComprobarSolucionActual() { return ComprobarSolucion(); }
