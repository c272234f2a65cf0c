// Writing a whole file so that a failure never costs the old one: the bytes go to a
// temporary file in the same folder, which replaces the target only when every write,
// the flush and the close succeeded.
#pragma once

#include <string>
#include <string_view>

enum class ResultadoEscritura { Escrito, NoSeAbre, FalloEscritura };

ResultadoEscritura EscribirArchivoSeguro(std::string_view ruta, const std::string& datos);
