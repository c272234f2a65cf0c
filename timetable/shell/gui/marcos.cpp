// Call points into the subsystems that own the frames, the tool windows and the dialogs of
// the main window. Each subsystem replaces its call points here when it is built.
#include "timetable/shell/gui/marcos.h"

#include "timetable/dataentry/paragen.h"
#include "timetable/model/preparacion/numerar.h"
#include "timetable/model/preparacion/trabajo.h"
#include "timetable/shell/gui/mainform.h"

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

// Solution workspace: the solution frames are not built yet.
QWidget* CrearMarcoSoluc(TMainForm*) { return nullptr; }
void ResumenHorario(QWidget*) {}
void FuenteMarcoSoluc(QWidget*) {}
void ColumnasInformes(QWidget*) {}
void SincronizarVista(QWidget*, QWidget*) {}

// Preparation of sessions for a new solution: no warnings are offered for it.
int NumerarSesiones() {
  PreguntarComprobaciones = 0;
  return Numerar();
}
int ApilarSesiones() { return Apila(); }

// Generation: not built yet.
int ComprobarSolucionActual() { return 0; }
