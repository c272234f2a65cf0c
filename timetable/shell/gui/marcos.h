// The frames and tool windows of the main window, and the calls the main window makes into
// the subsystems that own them. What the frames use of the main window is plugged in
// servicios.cpp.
#pragma once

class QWidget;
class TMainForm;

constexpr int kMarcosSoluc = 10;

// Shared form pointers; null while the window does not exist.
extern QWidget* MarcoDatos;
extern QWidget* MarcoSoluc;
extern QWidget* ListaMarcoSoluc[kMarcosSoluc];
extern QWidget* FormBuscar;
extern QWidget* FormPref;
extern QWidget* FormInfoSesion;  // defined with the panel
extern QWidget* FormColorNomAsg;
extern QWidget* FormDistriConex;
extern QWidget* FormGenerar;  // the generation window while one exists

// The data frame TMarcoDatos with the main window as owner (direction in its Tag).
QWidget* CrearMarcoDatos(TMainForm* duenio);
// One solution frame TMarcoSoluc with the main window as owner.
QWidget* CrearMarcoSoluc(TMainForm* duenio);

// Operations of the data frame.
void OcultarVentanaBuscar(QWidget* marcoDatos);
int ValidarDatos(QWidget* marcoDatos);
void FuenteMarcoDatos(QWidget* marcoDatos);  // FuenteGeneral onto its grids and memo
// The frame's texts beyond its captions in the current language, and its tabs as the
// general options show them.
void TraducirMarcoDatos(QWidget* marcoDatos);
// Operations of a solution frame.
void ResumenHorario(QWidget* marcoSoluc);
void FuenteMarcoSoluc(QWidget* marcoSoluc);  // FuenteGeneral onto its list grids
// The columns and column titles of its list grids in the current language.
void ColumnasInformes(QWidget* marcoSoluc);
// Puts the solution frame on the teacher, group or room current in the data frame, when
// both show the same kind.
void SincronizarVista(QWidget* marcoDatos, QWidget* marcoSoluc);

// The general-parameters dialog TFormParaGen, created, translated, shown modally (again
// while it gives 3) and freed; the result is its last modal result.
int MostrarParametrosGenerales(TMainForm* duenio);

// Preparation of the sessions for a new solution: ordering with the pre-generation checks,
// then the session chains. Each gives 1 when done.
int NumerarSesiones();
int ApilarSesiones();
// Rebuilds the sessions from the current data before the solution is used (generation).
int ComprobarSolucionActual();
