// The commands "Importar Datos" and "Exportar" of the main window, and the import routines
// the import dispatcher runs for the wizard's choice.
#pragma once

class QObject;
class TMainForm;

// Replaces the data set by one imported from outside: the import wizard, the routine of the
// chosen source, then the data frame reads the working tables into the model, the sessions
// are built and a solution frame opens.
void MImportardatosClick(TMainForm* principal, QObject* Sender);

// The import routines: the general parameters, then the working tables filled from the
// interchange tables (ImportardatosGestion), the older interchange folder
// (ImportarDatosGestionQ10) or the group organiser's tables (ImportarDatosGrupos).
// Cancelar in the general parameters keeps them as they were and goes on. 1 done; 0 when
// the table layer refused (its message was shown, the rows copied so far stay).
int ImportardatosGestion(TMainForm* principal, QObject* Sender);
int ImportarDatosGestionQ10(TMainForm* principal, QObject* Sender);
int ImportarDatosGrupos(TMainForm* principal, QObject* Sender);

// Writes the export folder and the interchange tables, then shows the export wizard. An
// error of the table layer is shown and the wizard is not.
void MExportarClick(TMainForm* principal, QObject* Sender);
