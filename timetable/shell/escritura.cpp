#include "timetable/shell/escritura.h"

#include <unistd.h>

#include <filesystem>

#include "platform/rutas.h"

namespace fs = std::filesystem;

ResultadoEscritura EscribirArchivoSeguro(std::string_view ruta, const std::string& datos) {
  const fs::path destino = plataforma::RutaLocal(ruta);
  std::error_code ec;
  // A target that exists but may not be written is refused, as opening it would be.
  if (fs::exists(destino, ec) &&
      (fs::is_directory(destino, ec) || ::access(destino.c_str(), W_OK) != 0))
    return ResultadoEscritura::NoSeAbre;
  return plataforma::EscribirArchivoEntero(destino, datos, true);
}
