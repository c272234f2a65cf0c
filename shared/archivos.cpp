#include "shared/archivos.h"

#include "platform/rutas.h"

#include <cstdio>
#include <filesystem>

int CopiarArchivo(std::string_view destino, std::string_view origen) {
  // A file copied onto itself (the same file under another spelling) is already equal;
  // opening it for writing would empty it.
  // Each path is resolved once.
  const std::filesystem::path desde = plataforma::RutaLocal(origen), hacia = plataforma::RutaLocal(destino);
  if (desde.empty() || hacia.empty()) return 0;
  std::error_code ec;
  if (std::filesystem::equivalent(desde, hacia, ec)) return 1;
  std::FILE* entrada = std::fopen(desde.c_str(), "rb");
  if (!entrada) return 0;
  std::FILE* salida = std::fopen(hacia.c_str(), "wb");
  if (!salida) {
    std::fclose(entrada);
    return 0;
  }
  bool bien = true;
  char bloque[65536];
  std::size_t leidos;
  while (bien && (leidos = std::fread(bloque, 1, sizeof bloque, entrada)) > 0)
    bien = std::fwrite(bloque, 1, leidos, salida) == leidos;
  if (std::ferror(entrada)) bien = false;
  std::fclose(entrada);
  if (std::fclose(salida) != 0) bien = false;
  return bien ? 1 : 0;
}

int CopiarSinSobrescribir(std::string_view origen, std::string_view destino) {
  return plataforma::CopiarArchivoSiNoExiste(origen, destino) ? 1 : 0;
}
