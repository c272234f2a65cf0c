/*
 * Checks a target and hands its content to the platform's whole-file writer, and turns a failed
 * write into a message for the user. The string form wraps its text as one piece, so both forms
 * pass the same checks. Failures travel through errno, which the caller must pick up before
 * another call changes it and then pass to the message functions.
 */
#include "timetable/data/escritura.h"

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
  const std::string_view pieza = datos;
  return EscribirArchivoSeguro(ruta, std::span<const std::string_view>(&pieza, 1));
}

ResultadoEscritura EscribirArchivoSeguro(std::string_view ruta, std::span<const std::string_view> piezas) {
  const fs::path destino = plataforma::RutaLocal(ruta);
  std::error_code ec;
  // A target that exists but may not be written is refused, as opening it would be.
  if (fs::exists(destino, ec)) {
    // A directory can pass the W_OK test below, so it is refused here. The filesystem calls report
    // through ec, hence errno is set by hand.
    if (fs::is_directory(destino, ec)) {
      errno = EISDIR;
      return ResultadoEscritura::NoSeAbre;
    }
    if (::access(destino.c_str(), W_OK) != 0) return ResultadoEscritura::NoSeAbre;
  }
  return plataforma::EscribirArchivoEntero(destino, piezas, true);
}

std::string CausaEscritura(int error) {
  const plataforma::MotivoEscritura* motivo = plataforma::BuscarMotivoEscritura(error);
  if (!motivo) return plataforma::TextoMotivoEscritura(error);
  char texto[kLongitudMensaje];
  TextoIdioma(motivo->clave, motivo->texto, texto);
  return texto;
}

void AvisarEscrituraFallida(std::string_view ruta, int error, bool conservado, plataforma::Icono icono) {
  char formato[kLongitudMensaje];
  TextoIdioma("SNoSeEscribe", "No se ha podido escribir el archivo %s: %s.", formato);
  // Twice a message's length leaves room for path and cause; snprintf cuts anything longer. The
  // sentence on the kept file is joined afterwards, outside this limit.
  char texto[kLongitudMensaje * 2];
  const std::string archivo = plataforma::RutaMostrada(ruta);
  std::snprintf(texto, sizeof texto, formato, archivo.c_str(), CausaEscritura(error).c_str());
  std::string mensaje = texto;
  if (conservado) {
    char anterior[kLongitudMensaje];
    TextoIdioma("SSeConservaAnterior", "Se conserva el archivo anterior.", anterior);
    mensaje += std::string(" ") + anterior;
  }
  plataforma::MostrarMensaje(mensaje, TituloAtencion, icono);
}
