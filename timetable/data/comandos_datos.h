// The engine side of the open, save and save-as commands of the main window: what they
// do with files, the model and Temporix.ini [Path]. The window shows the dialogs (with
// the requests built here), closes its frames and rebuilds the tables around these calls.
#pragma once

#include <string>
#include <string_view>

#include "platform/dialogos.h"

// "Archivo actual (%s) ha sido modificado. ¿Salvar?" when the data changed (or, with
// tambienSolucion, the solution): 1 go on (saved or No), 0 stop (Cancel, or the save
// failed, so nothing unsaved is thrown away).
int PreguntarSalvarModificado(int tambienSolucion = 0);

// Temporix.ini in the start folder, [Path] Path. A write that fails is told (which file,
// why) and the command that wrote goes on.
std::string LeerCarpetaDatosIni(std::string_view carpetaInicio);
bool EscribirCarpetaDatosIni(std::string_view carpetaInicio);
// The school's name, Temporix.ini [Centro] Nombre; empty when it is not set.
std::string NombreCentro(std::string_view carpetaInicio);

// The open dialog: reads CarpetaDatos from Temporix.ini and starts there.
plataforma::PeticionArchivo PeticionAbrirDatos(std::string_view carpetaInicio);
// The save-as dialog: starts in CarpetaDatos and proposes ArchivoDatos.
plataforma::PeticionArchivo PeticionGuardarDatosComo();

// Opens the data file chosen in the open dialog. A name whose extension is not ".DAT" is
// refused with a message and changes nothing. 1 loaded, 0 not.
int AbrirDatosElegidos(const std::string& ruta, std::string_view carpetaInicio);

// The save command saves through the save-as dialog while the data set is named ANONIMO.
bool DebeGuardarComo();

// Saves under the name chosen in the save-as dialog (its extension made ".DAT"), then
// records its folder in Temporix.ini and moves the legacy comments file <name>.JOM along.
// 1 saved; 0 not, and then the data set keeps its name and folder.
int GuardarDatosComo(const std::string& ruta, std::string_view carpetaInicio);
