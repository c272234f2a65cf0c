// Writing a whole file so that a failure never costs the old one (platform/escritura.h),
// on a program path, flushed to disk before it replaces the target; and the message that
// says which file could not be written and why.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/dialogos.h"
#include "platform/escritura.h"

using plataforma::ResultadoEscritura;

// On failure errno says why.
ResultadoEscritura EscribirArchivoSeguro(std::string_view ruta, const std::string& datos);
// The same for a file made of pieces written one after another.
ResultadoEscritura EscribirArchivoSeguro(std::string_view ruta, std::span<const std::string_view> piezas);

// Why a write failed, in the user's words, from the errno it left.
std::string CausaEscritura(int error);

// "No se ha podido escribir el archivo <ruta>: <why>.", and, when the file was there
// before, that it is kept as it was. Caption TituloAtencion.
void AvisarEscrituraFallida(std::string_view ruta, int error, bool conservado,
                            plataforma::Icono icono = plataforma::Icono::Error);
