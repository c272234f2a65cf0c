// Writing a whole file so that a failure never costs the old one (platform/escritura.h),
// on a program path, flushed to disk before it replaces the target.
#pragma once

#include <string>
#include <string_view>

#include "platform/escritura.h"

using plataforma::ResultadoEscritura;

ResultadoEscritura EscribirArchivoSeguro(std::string_view ruta, const std::string& datos);
