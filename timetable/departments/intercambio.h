// The exchange with the department-planning program TempoxDep through the folder
// <CarpetaInicio>\Departamentos (database TempoxDepart) and a folder the user picks.
//
// Tables of the exchange folder: Depart.dbf (the department and the week's structure),
// Profe.dbf (the department's teachers), asigdepart.dbf (its active planning rows) and
// AsigDeProf.dbf (one row per teacher and active row). dBase keeps 10 characters of a field
// name, so NGRUPOSUSADOS and NGRUPOSPROF are stored cut (CampoDbf): NGRUPOSUSA, NGRUPOSPRO.
#pragma once

#include <string>
#include <vector>

#include "platform/dbase/dbase.h"

struct TEsquemaTabla;

// The layouts of the exchange tables, in the order the export creates them.
std::vector<TEsquemaTabla> EsquemasIntercambioDepart();

// The exchange folder.
std::string CarpetaDepartamentos();

enum class TResultadoIntercambio { Hecho, Cancelado, CarpetaNoValida, SinDatos, SinDatosDepart, Error };

// "Exportar hacia TempoxDep": the four tables re-created for the department, then every file
// of the exchange folder copied under its lower-case name into the folder the user picks.
TResultadoIntercambio ExportarDepart(const std::string& departamento);

// "Importar desde TempoxDep": the .dbf and .mdx files of the folder the user picks copied
// into the exchange folder (a cancelled dialog uses what is there), then AsigDeProf.dbf
// applied to the teacher slots of the department's active planning rows and Profe.dbf to
// the patterns of its teachers in prof.dbf.
TResultadoIntercambio ImportarDepart(const std::string& departamento);
