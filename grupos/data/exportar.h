// Export of Grupos' data to the interchange tables of C:\TTEMP.
#pragma once

#include <string>

// Rebuilds grupos from tipgrup and cursos: one row per group the organiser used, in TNCG
// order, numbered from 1; a group whose course is gone is dropped.
void ReconstruirGrupos();

// Rebuilds conex from a table of types in groups (tipgrup2 for the workbench's course, tipgrup
// for every course): one row per subject of a row that has a division or a connection; the
// connection names are stored back into that table without blanks.
void ReconstruirConexiones(const char* tiposEnGrupos);

// The whole export from the data folder carpeta (the alias points at it): grupos rebuilt, the
// interchange tables that exist updated by key (GRUPOST rebuilt, each unit the converter
// wrote keeping the fields Grupos does not write), conex rebuilt from tipgrup
// for every course, the files of tipgrup and conex copied. Returns the files that could not be copied (empty when all were).
std::string ExportarIntercambio(const std::string& carpeta);
