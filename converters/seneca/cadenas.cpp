/*
 * Scans text byte by byte to trim blanks or pick out the characters that codes are built from.
 */
#include "converters/seneca/cadenas.h"

std::string QuitarBlancosDerecha(std::string_view texto) {
  std::size_t fin = texto.find_last_not_of(' ');
  return fin == std::string_view::npos ? std::string() : std::string(texto.substr(0, fin + 1));
}

std::string QuitarBlancosIzquierda(std::string_view texto) {
  std::size_t inicio = texto.find_first_not_of(' ');
  // Empty or all-blank text gives npos, on which substr would throw.
  return inicio == std::string_view::npos ? std::string() : std::string(texto.substr(inicio));
}

std::string QuitarBlancos(std::string_view texto) {
  return QuitarBlancosIzquierda(QuitarBlancosDerecha(texto));
}

std::string UltimosCaracteres(std::string_view texto, std::size_t n) {
  // The size test keeps the unsigned subtraction from wrapping on short text.
  return std::string(texto.size() <= n ? texto : texto.substr(texto.size() - n));
}

std::string SoloMayusculas(std::string_view texto) {
  std::string letras;
  for (char c : texto)
    if (c >= 'A' && c <= 'Z') letras += c;
  return letras;
}

std::string Iniciales(std::string_view texto) {
  std::string iniciales;
  // Starting at 1 leaves out the first character, which CodigoDeNombre prepends: "educación
  // física" gives "f" here, then "ef".
  for (std::size_t i = 1; i < texto.size(); ++i)
    if (texto[i - 1] == ' ') iniciales += texto[i];
  return iniciales;
}
