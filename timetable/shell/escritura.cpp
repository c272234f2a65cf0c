/*
 * Writes a file in one piece and, when that fails, tells the user why. EscribirArchivoSeguro
 * rejects targets it can see are unwritable, then leaves the work to the platform writer. A
 * refusal made here leaves its reason in errno, so the caller must pick it up before another call
 * changes it. AvisarEscrituraFallida takes that number, has CausaEscritura word it, and shows the
 * message.
 */
#include "timetable/shell/escritura.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"

namespace fs = std::filesystem;

ResultadoEscritura EscribirArchivoSeguro(std::string_view ruta, const std::string& datos) {
  const fs::path destino = plataforma::RutaLocal(ruta);
  std::error_code ec;
  // A target that exists but may not be written is refused, as opening it would be.
  if (fs::exists(destino, ec)) {
    // This comes before the access test because a folder can be writable and would pass it. errno
    // is set by hand, since is_directory reports through ec.
    if (fs::is_directory(destino, ec)) {
      errno = EISDIR;
      return ResultadoEscritura::NoSeAbre;
    }
    if (::access(destino.c_str(), W_OK) != 0) return ResultadoEscritura::NoSeAbre;
  }
  return plataforma::EscribirArchivoEntero(destino, datos, true);
}

std::string CausaEscritura(int error) {
  struct Causa {
    int error;
    const char* clave;
    const char* texto;
  };
  // Codes with the same meaning to the user share a key, so a full disk and an exhausted quota
  // read alike.
  static const Causa kCausas[] = {
      {EACCES, "SCausaPermiso", "no hay permiso para escribir allí"},
      {EPERM, "SCausaPermiso", "no hay permiso para escribir allí"},
      {EROFS, "SCausaSoloLectura", "el disco es de solo lectura"},
      {ENOSPC, "SCausaDiscoLleno", "el disco está lleno"},
      {EDQUOT, "SCausaDiscoLleno", "el disco está lleno"},
      {EFBIG, "SCausaDemasiadoGrande", "el archivo no cabe en el disco"},
      {ENOENT, "SCausaSinCarpeta", "la carpeta no existe"},
      {ENOTDIR, "SCausaSinCarpeta", "la carpeta no existe"},
      {EISDIR, "SCausaEsCarpeta", "ese nombre es el de una carpeta"},
      {EIO, "SCausaDisco", "el disco ha dado un error"},
  };
  for (const Causa& c : kCausas)
    if (c.error == error) {
      char texto[kLongitudMensaje];
      TextoIdioma(c.clave, c.texto, texto);
      return texto;
    }
  // Any other reason, as the system gives it.
  char sistema[128];
  std::snprintf(sistema, sizeof sistema, "%s (%d)", std::strerror(error), error);
  return plataforma::Cp1252DeUtf8(sistema);
}

void AvisarEscrituraFallida(std::string_view ruta, int error, bool conservado, plataforma::Icono icono) {
  char formato[kLongitudMensaje];
  TextoIdioma("SNoSeEscribe", "No se ha podido escribir el archivo %s: %s.", formato);
  char texto[kLongitudMensaje * 2];
  const std::string archivo = plataforma::RutaMostrada(ruta);
  // A translated format must keep two %s, path first and cause second. Text longer than the buffer
  // is cut.
  std::snprintf(texto, sizeof texto, formato, archivo.c_str(), CausaEscritura(error).c_str());
  std::string mensaje = texto;
  if (conservado) {
    char anterior[kLongitudMensaje];
    TextoIdioma("SSeConservaAnterior", "Se conserva el archivo anterior.", anterior);
    mensaje += std::string(" ") + anterior;
  }
  plataforma::MostrarMensaje(mensaje, TituloAtencion, icono);
}
