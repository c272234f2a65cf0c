// Code pages at the edges of the programs.
//
// Every narrow string inside the suite is Windows-1252 (CP1252). Texts cross into Qt,
// pugixml or a terminal only through these conversions.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace plataforma {

// CP1252 <-> Qt. Bytes without a character in CP1252 (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the control characters of the same value, as Windows does, so every byte
// survives a round trip. Characters outside CP1252 become '?'.
QString DeCp1252(std::string_view texto);
std::string ACp1252(const QString& texto);

// CP1252 <-> UTF-8 (pugixml, file names on Linux, terminal output). Invalid UTF-8
// sequences become '?'.
std::string Utf8DeCp1252(std::string_view texto);
std::string Cp1252DeUtf8(std::string_view texto);

// Upper and lower case in CP1252 (ñ <-> Ñ, á <-> Á, š <-> Š, ÿ <-> Ÿ; ß and µ stay).
char MayusculaCp1252(char c);
char MinusculaCp1252(char c);
std::string MayusculasCp1252(std::string_view texto);
std::string MinusculasCp1252(std::string_view texto);
void MayusculasEnSitio(char* texto);  // in place, zero-terminated

// Case-insensitive comparison in CP1252: <0, 0 or >0 like strcmp.
int CompararSinCaso(std::string_view a, std::string_view b);
inline bool IgualesSinCaso(std::string_view a, std::string_view b) { return CompararSinCaso(a, b) == 0; }

// Code page 850 (the old DOS files) to CP1252, in place. Box-drawing characters that
// CP1252 lacks become '+', '-' or '|'; any other missing one becomes '?'.
void Oem850ACp1252(char* texto);
void Oem850ACp1252(char* texto, std::size_t longitud);

}  // namespace plataforma
