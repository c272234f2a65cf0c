// The services of data entry, plugged in once when the main window is made: what the data
// frame, its tool windows, its department tab, the checks and the copies between the model
// and the working tables ask of the main window and of each other. Every hook of
// ServiciosMarcoDatos, ServiciosDepart, ServiciosValidacion, FiltroAsignaturas,
// ServiciosHerramientas, ServiciosTransferencia and DataMod->Marco is set here and nowhere else.
#pragma once

class TMainForm;

// Called by the main window's constructor, after the data module exists.
void ConectarServiciosDatos(TMainForm* ventana);
// The department tab's part alone, for a data frame made beside the main window.
void ConectarDepartamentosDatos();
// Called by DesconectarServicios as the main window goes: the data frame's services no longer
// name it as the owner of windows.
void DesconectarServiciosDatos();
