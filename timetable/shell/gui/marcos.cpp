// Call points into the subsystems that own the frames, the tool windows and the dialogs of
// the main window. Each subsystem replaces its call points here when it is built.
#include "timetable/shell/gui/marcos.h"

#include "timetable/dataentry/paragen.h"
#include "timetable/model/preparacion/numerar.h"
#include "timetable/model/preparacion/trabajo.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/gui/traducir.h"
#include "timetable/solution/marco_soluc.h"

QWidget* MarcoDatos = nullptr;
QWidget* MarcoSoluc = nullptr;
QWidget* ListaMarcoSoluc[kMarcosSoluc] = {};
QWidget* FormBuscar = nullptr;
QWidget* FormPref = nullptr;
QWidget* FormInfoSesion = nullptr;
QWidget* FormColorNomAsg = nullptr;
QWidget* FormDistriConex = nullptr;
QWidget* FormGenerar = nullptr;

// Data entry: the data frame is not built yet.
QWidget* CrearMarcoDatos(TMainForm*) { return nullptr; }
void OcultarVentanaBuscar(QWidget*) {}
int ValidarDatos(QWidget*) { return 1; }
void FuenteMarcoDatos(QWidget*) {}
void TraducirMarcoDatos(QWidget*) {}
int MostrarParametrosGenerales(TMainForm* ventana) { return EjecutarParametrosGenerales(ventana); }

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
}

}  // namespace

QWidget* CrearMarcoSoluc(TMainForm* duenio) {
  InstalarServiciosMarco(duenio);
  return new TMarcoSoluc(duenio);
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
// Following the data frame comes with the data frame.
void SincronizarVista(QWidget*, QWidget*) {}

// Preparation of sessions for a new solution: no warnings are offered for it.
int NumerarSesiones() {
  PreguntarComprobaciones = 0;
  return Numerar();
}
int ApilarSesiones() { return Apila(); }

// Generation: not built yet.
int ComprobarSolucionActual() { return 0; }
