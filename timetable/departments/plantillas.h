// Curriculum templates: the folders under <start>\Plantillas, one per template, each with
// NomAsgpl.dbf, NivCurPl.dbf and AsigCurPl.DBF; the database TempoxPl pointed at one of them;
// new templates made as copies of the model tables that lie in Plantillas itself.
#pragma once

#include <string>
#include <vector>

// The templates: the folders of <CarpetaInicio>\Plantillas in listing order, leaving out
// "." and "..", hidden folders and folders the user may not write (read-only).
std::vector<std::string> ListarPlantillas();
// The position of nombre in the list, compared without regard to case; -1 when absent.
int BuscarPlantilla(const std::vector<std::string>& lista, const std::string& nombre);
// The template to open: NombrePlantilla when listed, else the first one; empty without any.
std::string PlantillaInicial(const std::vector<std::string>& lista);

// Points DatabasePlanti at <CarpetaInicio>\plantillas\<nombre>: the template tables are
// closed, the database closed, named "TempoxPl" with driver "STANDARD" and its one
// "Path=" line, and opened again.
void ApuntarPlantilla(const std::string& nombre);
// Closes every template table of DataMod and the database TempoxPl.
void CerrarPlantilla();

// A name a template folder may have: not empty, at most 40 characters, no folder
// separators or drive colon, not "." or "..".
bool NombrePlantillaValido(const std::string& nombre);
// Makes the folder of a template (with missing parents; an existing one counts) and copies
// into it the model's *.dbf and then *.mdx files that it lacks; nothing is overwritten.
// False when the name is not valid or the folder cannot be made.
bool CrearCarpetaPlantilla(const std::string& nombre);
