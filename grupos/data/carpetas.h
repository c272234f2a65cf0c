// The data folders of Grupos: the subfolders of the program folder.
#pragma once

#include <string>
#include <vector>

// The names of the program folder's subfolders that are plain folders: a hidden folder
// (name starting with ".") or one the user cannot write into (read-only) is not listed.
std::vector<std::string> ListarCarpetasDatos(const std::string& carpetaPrograma);

// A folder name typed by the user names a folder below the program folder: not empty of
// parts, no drive, no leading separator, no "." or ".." part.
bool NombreCarpetaValido(const std::string& nombre);

// Creates a folder and any missing parent folders; false when it cannot.
bool CrearCarpetas(const std::string& carpeta);

// Copies every table file (.dbf, .mdx and the memo files .dbt) of origen into destino,
// replacing files of the same names; folders and hidden files are passed over. False when
// a copy failed.
bool CopiarCarpetaDatos(const std::string& origen, const std::string& destino);

// The number of fields of cursos in the folder, or -1 when it has no cursos.dbf.
int CamposDeCursos(const std::string& carpeta);

struct TEstadoGrupos;

// "&Seleccionar datos" once a folder of the list is chosen: points the alias at it, checks
// its format (converting an older folder when the user agrees) and makes it the current data
// folder. False, with the data folder emptied, when the folder is refused.
bool SeleccionarCarpetaDatos(TEstadoGrupos& estado, const std::string& nombre);

// "Salvar datos &como": asks for the name of the copy; the folder to copy to, or empty when
// the user stopped it (or gave the current folder's name).
std::string PedirCarpetaCopia(const TEstadoGrupos& estado);
// Copies the current data folder into nueva (created with its parents) and makes the copy
// the current data folder. False, told with a message, when the copy failed.
bool CopiarDatosA(TEstadoGrupos& estado, const std::string& nueva);
