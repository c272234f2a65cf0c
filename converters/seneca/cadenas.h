// Small text helpers of the SÉNECA converter, which derives codes from names.
#pragma once

#include <string>
#include <string_view>

std::string QuitarBlancosDerecha(std::string_view texto);
std::string QuitarBlancosIzquierda(std::string_view texto);
std::string QuitarBlancos(std::string_view texto);  // both ends
// The last n characters; the whole text when it has n or fewer.
std::string UltimosCaracteres(std::string_view texto, std::size_t n);
// The characters A to Z of the text, in order (accented letters are not among them).
std::string SoloMayusculas(std::string_view texto);
// Every character that follows a blank, in order.
std::string Iniciales(std::string_view texto);
