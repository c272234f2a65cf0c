// Hours and minutes as the converters write them into the interchange tables.
#pragma once

#include <string>

// Session lengths of a subject line of n weekly hours: n times "1" for n below 14, else the
// rest in front of thirteen "1" so that the digits add up to n (a rest above 9 takes
// several digits). Fewer than 1 hour counts as 1.
std::string TextoSesionesDeHoras(int horas);
// 510 minutes give "08:30".
std::string HoraMinutos(int minutos);
// "08:30" and "8:30" give 510; an empty text 0 (ErrorConversion when not numeric).
int MinutosDeHora(const std::string& texto);
// A slot's start or end in minutes after midnight: a whole number from 0 to 1440.
// ErrorConversion naming the slot (its key and data group) when it is not one.
int MinutosDelDia(const std::string& texto, const char* que, const std::string& tramo);
