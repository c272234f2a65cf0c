// Conversion of a data folder of the older format (cursos of 6 fields) to the current one.
#pragma once

#include <string>

// Rewrites cursos, asigcur and alum of the folder (the alias points at it) in the current
// layouts, each only when both its .dbf and .mdx are there. Rows keep their order and values;
// fields the older table lacks stay empty; alum's ANULAR becomes false. The old table is set
// aside until its replacement carries its name, so a failure loses no row.
void ConvertirVersionAnterior(const std::string& carpeta);
