// File copies of the programs, on program paths (see platform/rutas.h).
#pragma once

#include <string_view>

// Copies origen to destino byte for byte, creating or truncating destino. 1 when done,
// 0 when the source cannot be read or the target cannot be written.
int CopiarArchivo(std::string_view destino, std::string_view origen);

// Copies origen to destino unless destino exists: 1 when the copy was made, 0 otherwise.
int CopiarSinSobrescribir(std::string_view origen, std::string_view destino);
