// Export of Grupos' data to the interchange tables of C:\TTEMP.
#pragma once

#include <string>

// Rebuilds grupos from tipgrup and cursos: one row per group the organiser used, in TNCG
// order, numbered from 1; a group whose course is gone is dropped.
void ReconstruirGrupos();

// The whole export from the data folder carpeta (the alias points at it): grupos rebuilt, the
// interchange tables that exist updated by key (GRUPOST rebuilt), the files of tipgrup and
// conex copied. Returns the files that could not be copied (empty when all were).
std::string ExportarIntercambio(const std::string& carpeta);
