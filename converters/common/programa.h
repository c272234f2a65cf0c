// What the three converter programs share outside their window: the command line with
// which Tempox's wizards start them, and the completion flag they leave for Tempox.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/tablas_intercambio.h"

// The command line: program path, the word "exportar" or "importar", the caller's window
// handle in hexadecimal digits.
struct TLineaOrdenes {
  bool dosParametros = false;  // exactly two parameters after the program
  std::string palabra;         // parameter 1, lower-cased
  std::string manejador;       // parameter 2 as given (the handle is kept as text)
  bool manejadorValido = false;  // parameter 2 reads as a hexadecimal number
  std::uintptr_t valorManejador = 0;  // and this is its value
  std::string carpetaPrograma;   // folder of parameter 0, with its trailing separator
};

// parametros[0] is the program's own path.
TLineaOrdenes LeerLineaOrdenes(const std::vector<std::string>& parametros);

// The message shown when the handle is not a hexadecimal number.
std::string ErrorManejador(const std::string& manejador);

// Completion flag: Temporix.ini in the program's folder, [Transformadores] Transformado.
// 1 after a finished run, -1 when the chosen XML file did not exist, 0 otherwise.
// False when the file could not be written.
bool EscribirTransformado(const std::string& carpetaPrograma, int resultado);
std::string RutaTransformado(const std::string& carpetaPrograma);
int LeerTransformado(const std::string& carpetaPrograma);  // 0 when absent

// The main of the small program that writes a converter's reference table, empty, into the
// folder given as its one argument (the build puts it beside the converter).
int CrearTablaReferencia(int argc, char** argv, const TTablaIntercambio& tabla);
